// The dialogs of the sales statistics: "过滤" of the first page and the two advanced queries.
#include "docfields.h"
#include "gridkit.h"
#include "listwindow.h"
#include "spxstj.h"
#include "ui_spxstj_cx.h"
#include "ui_spxstj_ghs.h"
#include "ui_spxstj_kh.h"
#include "uikit.h"
#include <QEvent>

using namespace spxstj;

// The filter dialog.

TF_Spxstj_Cx::TF_Spxstj_Cx(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Spxstj_Cx) {
    ui->setupUi(this);
    // The picker model is filled in FormActivate, not here; the constructor only ties its columns
    // to the grid.
    m_customers = new ListModel(this);
    BindGrid(ui->gridCustomerPick, m_customers,
             SourceGridColumns({SourceColumn("sn", QStringLiteral("客户编号"), 80),
                                SourceColumn("name", QStringLiteral("客户名称"), 180)}));
    InstallSearchKeyFilter(ui->tCustomer);
    ui->tCustomer->installEventFilter(this);
    ui->comKind->addItems({QStringLiteral("所有单据"), QStringLiteral("销售单"), QStringLiteral("退货单")});
    // Typing drops the code picked earlier, since the text no longer belongs to it; a name that is
    // typed but not picked leaves m_customerSn empty. textEdited reports the user's edits and not
    // setText, so pickCustomer can write the name without losing the code it has just stored.
    onSignal(ui->tCustomer, &QLineEdit::textEdited, [this](const QString& t) {
        m_customerSn.clear();
        m_customers->setSearch(t.trimmed().toLower(), {"name", "jm", "sn"});
        ui->pnlCustomer->show();
    });
    onClick(ui->btnPickOK, &TF_Spxstj_Cx::pickCustomer);
    onSignal(ui->gridCustomerPick, &QTableView::doubleClicked, [this] { pickCustomer(); });
    connect(ui->btnPickExit, &QPushButton::clicked, ui->pnlCustomer, &QWidget::hide);
    // The flag is set before accept() closes the dialog, so confirmed() tells OK from leaving by
    // the exit button.
    onClick(ui->btnOK, [this] {
        m_confirmed = true;
        accept();
    });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ui->btnOK, ui->btnExit);
}

// The Ui object is not a QObject, so the parent chain does not free it; the widgets it points to
// belong to the dialog.
TF_Spxstj_Cx::~TF_Spxstj_Cx() {
    delete ui;
}

// Starts the dialog without the last confirmation and customer, and reloads the choices. The
// document kind is kept from the previous use; it is set to entry 0 only when nothing is selected.
void TF_Spxstj_Cx::FormActivate() {
    m_confirmed = false;
    FillCombo(ui->comCk, SourceWarehouses(true));
    FillCombo(ui->comUser, SalesmanChoices());
    if (ui->comKind->currentIndex() < 0) ui->comKind->setCurrentIndex(0);
    const SourceRows rows = PartyPickerRows(false);
    m_customers->setRows(rows.fields, rows.rows);
    // An empty search lifts the filter that earlier typing left on the picker.
    m_customers->setSearch(QString(), {"name"});
    m_customerSn.clear();
    ui->tCustomer->clear();
    ui->pnlCustomer->hide();
    ui->tCustomer->setFocus();
}

bool TF_Spxstj_Cx::eventFilter(QObject* watched, QEvent* e) {
    // A double click opens the picker without touching the text or the stored code, and the event
    // still goes on to the base class.
    if (watched == ui->tCustomer && e->type() == QEvent::MouseButtonDblClick) ui->pnlCustomer->show();
    return TF_Base::eventFilter(watched, e);
}

void TF_Spxstj_Cx::pickCustomer() {
    const int r = FocusedRow(ui->gridCustomerPick, *m_customers);
    // Without a focused row the panel stays open and the earlier customer is kept.
    if (r < 0) return;
    m_customerSn = m_customers->text(r, "sn");
    ui->tCustomer->setText(m_customers->text(r, "name"));
    ui->pnlCustomer->hide();
}

QString TF_Spxstj_Cx::warehouseSn() const {
    return ComboCode(ui->comCk);
}

QString TF_Spxstj_Cx::warehouseText() const {
    return ui->comCk->currentText();
}

SalesFilter TF_Spxstj_Cx::filter() const {
    SalesFilter f;
    const int kind = ui->comKind->currentIndex();
    // Entry 1 gives "xs" and entry 2 gives "xt"; entry 0, or no selection at all, gives an empty
    // kind.
    f.kind = kind == 1 ? QStringLiteral("xs") : kind == 2 ? QStringLiteral("xt") : QString();
    const QString user = ComboCode(ui->comUser);
    // Both an empty code and "-1" leave the salesman of the filter unset.
    if (!user.isEmpty() && user != QLatin1String("-1")) f.salesman = user;
    return f;
}

// The advanced queries.

void TStatAdvancedQuery::setUp(QComboBox* zone, QComboBox* type, QAbstractButton* ok, QAbstractButton* exit,
                               bool suppliers) {
    // Has to run after the derived constructor's setupUi and before FormActivate or filter(),
    // which use these pointers unchecked; until then they are null.
    m_zone = zone;
    m_type = type;
    m_suppliers = suppliers;
    // Either button just closes; the page takes the choices in any case.
    connect(ok, &QAbstractButton::clicked, this, &QDialog::accept);
    connect(exit, &QAbstractButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

void TStatAdvancedQuery::FormActivate() {
    FillCombo(m_zone, RegionChoices());
    // m_suppliers decides whether the supplier or the customer types are offered.
    FillCombo(m_type, PartyTypeChoices(m_suppliers));
}

PartyFilter TStatAdvancedQuery::filter() const {
    PartyFilter f;
    const QString zone = ComboCode(m_zone);
    const QString type = ComboCode(m_type);
    // The code "-1" leaves its field as a new PartyFilter has it, so region and type can narrow
    // the list independently of each other.
    if (zone != QLatin1String("-1")) f.region = zone;
    if (type != QLatin1String("-1")) f.type = type;
    return f;
}

TF_Spxstj_Ghs::TF_Spxstj_Ghs(QWidget* parent) : TStatAdvancedQuery(parent), ui(new Ui::TF_Spxstj_Ghs) {
    ui->setupUi(this);
    setUp(ui->comZone, ui->comType, ui->btnOK, ui->btnExit, true);
}

TF_Spxstj_Ghs::~TF_Spxstj_Ghs() {
    delete ui;
}

TF_Spxstj_Kh::TF_Spxstj_Kh(QWidget* parent) : TStatAdvancedQuery(parent), ui(new Ui::TF_Spxstj_Kh) {
    ui->setupUi(this);
    setUp(ui->comZone, ui->comType, ui->btnOK, ui->btnExit, false);
}

TF_Spxstj_Kh::~TF_Spxstj_Kh() {
    delete ui;
}
