/*
 * Offers a list of customers or suppliers and reports the choice through signals, leaving it to
 * the owner to use it. The party set by setParty() decides the field prefix, the captions and the
 * data slot. After that reload() fills the model, showFiltered() narrows it at each edit, and the
 * choice leaves through picked or allPicked.
 */
#include "bjgl.h"
#include "bjgl_parts.h"
#include "commonroutines.h"
#include "datamodule.h"
#include "errorhandler.h"
#include "gridkit.h"
#include "picklists.h"
#include "ui_bjgl_party.h"

using namespace sales;
using namespace bjgl;

TPartyPanel::TPartyPanel(QWidget* parent) : QFrame(parent), ui(new Ui::TPartyPanel), m_model(new ListModel(this)) {
    ui->setupUi(this);
    setParty(QuoteParty::Customer);
    ConnectGuarded(ui->btnPartyOK, &QPushButton::clicked, this, [this] { pickCurrent(); });
    ConnectGuarded(ui->gridParty, &QTableView::doubleClicked, this, [this] { pickCurrent(); });
    connect(ui->btnPartyExit, &QPushButton::clicked, this, &QWidget::hide);
    // clicked comes from the user only, so the setChecked(false) in showFiltered() cannot end up
    // here.
    connect(ui->chkAll, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) return;
        hide();
        emit allPicked();
    });
    hide();
}

TPartyPanel::~TPartyPanel() {
    delete ui;
}

// Changes columns and captions but loads no rows. reload() has to follow, since the fields of the
// two parties differ: kh_name against ghs_name.
void TPartyPanel::setParty(QuoteParty party) {
    m_party = party;
    const bool cust = customers(party);
    setObjectName(cust ? "pnlKh" : "pnlGhs");
    const QString prefix = cust ? "kh_" : "ghs_";
    BindGrid(ui->gridParty, m_model,
             {{prefix + "sn", QStringLiteral("编号"), 70},
              {prefix + "name", cust ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), 150},
              {prefix + "lxr", QStringLiteral("联系人"), 70},
              {prefix + "tele", QStringLiteral("联系电话"), 90},
              {prefix + "address", QStringLiteral("联系地址"), 150}});
    ui->chkAll->setText(cust ? QStringLiteral("查询全部客户") : QStringLiteral("查询全部供货商"));
}

void TPartyPanel::reload() {
    if (customers(m_party))
        OpenCustomerListForOperator();
    else
        OpenSupplierListForOperator();
    QuerySlot& s = DataModule().slot(customers(m_party) ? "Khxx" : "Ghsxx");
    m_model->load(s.query());
    s.close();
}

void TPartyPanel::showFiltered(const QString& text) {
    const QString p = customers(m_party) ? "kh_" : "ghs_";
    // The jm field is searched although the grid has no column for it.
    m_model->setSearch(text, {p + "name", p + "jm", p + "sn"});
    ui->chkAll->setChecked(false);
    show();
    raise();
}

bool TPartyPanel::pickCurrent() {
    const int r = FocusedRow(ui->gridParty, *m_model);
    // Without a focused row nothing is emitted and the panel stays open.
    if (r < 0) return false;
    const QString p = customers(m_party) ? "kh_" : "ghs_";
    // Hidden before the signal, so the receiver already finds the panel closed.
    hide();
    emit picked(m_model->text(r, p + "sn"), m_model->text(r, p + "name"));
    return true;
}

// False leaves the key to the owner. F5 counts as used even if no row was focused, and goes
// through the button so that it runs the same guarded handler as a click.
bool TPartyPanel::panelKey(int key) {
    if (!isVisible() || (key != Qt::Key_Escape && key != Qt::Key_F5)) return false;
    if (key == Qt::Key_Escape)
        hide();
    else
        ui->btnPartyOK->click();
    return true;
}
