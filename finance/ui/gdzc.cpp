/*
 * Shows the fixed-asset total and the movements of a date range, and books new amounts through
 * three modal dialogs. The dialogs hand their figures to the core functions and accept only when
 * the outcome passes refuse; otherwise they stay open with what was typed. Increase and decrease
 * share one base class and differ by the flag it passes on. Back in the window, totals and list
 * are read again, since both come from the core functions and not from the dialog. The chosen kind
 * lives in a member, so later searches keep filtering by it until the window is activated again.
 */
#include "gdzc.h"
#include "clock.h"
#include "core/xjyh.h"
#include "datemenu.h"
#include "docfields.h"
#include "financelist.h"
#include "gridkit.h"
#include "ui_gdzc.h"
#include "ui_gdzc_js.h"
#include "ui_gdzc_qc.h"
#include "ui_gdzc_zj.h"
#include "uikit.h"
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <QTableView>

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Goes through text with exactly two decimals, so the binary rounding tail of a double never
// reaches the Decimal: a box holding 12.3 gives "12.30".
Decimal amountOf(const QDoubleSpinBox* box) {
    return Decimal::fromString(QString::number(box->value(), 'f', 2));
}
} // namespace

// ---- opening amount ----

TF_Gdzc_Qc::TF_Gdzc_Qc(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Gdzc_Qc) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Gdzc_Qc::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Gdzc_Qc::~TF_Gdzc_Qc() {
    delete ui;
}

void TF_Gdzc_Qc::FormActivate() {
    ui->edtAmount->setValue(0);
    ui->edtAmount->setFocus();
    // With the zero selected, the first digit typed replaces it instead of being added to it.
    ui->edtAmount->selectAll();
}

void TF_Gdzc_Qc::btnOKClick() {
    if (!refuse(SetAssetOpening(amountOf(ui->edtAmount)))) return;
    ShowInfo(QStringLiteral("保存成功！"));
    accept();
}

// ---- increase and decrease ----

TAssetMovementDialog::TAssetMovementDialog(bool increase, QWidget* parent)
    : TRecordDialog(parent), m_increase(increase) {}

// The widgets belong to the derived form and do not exist while the base constructor runs, so each
// derived constructor calls this after its setupUi. FormActivate and btnOKClick use the three
// pointers without a check and depend on that order.
void TAssetMovementDialog::bindFields(QDoubleSpinBox* amount, QComboBox* handler, QLineEdit* note,
                                      QPushButton* ok, QPushButton* exit) {
    m_amount = amount;
    m_handler = handler;
    m_note = note;
    // The note refuses these characters as they are typed.
    note->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("[^!\"%&',=?@\\[\\]\\\\^]*")), note));
    bindButtons(ok, exit);
    onClick(ok, &TAssetMovementDialog::btnOKClick);
    connect(exit, &QPushButton::clicked, this, [this] { reject(); });
}

void TAssetMovementDialog::FormActivate() {
    // The handlers are read again at each activation, so the choice reflects the current list.
    // With no handlers the index is -1, which btnOKClick turns into an empty name.
    ComboItems items;
    FillHandlerItems(items);
    FillCombo(m_handler, items);
    m_handler->setCurrentIndex(m_handler->count() > 0 ? 0 : -1);
    m_amount->setValue(0);
    m_note->clear();
    m_amount->setFocus();
    m_amount->selectAll();
}

void TAssetMovementDialog::btnOKClick() {
    const QString handler = m_handler->currentIndex() >= 0 ? m_handler->currentText() : QString();
    // The amount is passed as it was entered, without a sign; m_increase alone tells the two
    // directions apart.
    if (!refuse(AddAssetMovement(m_increase, amountOf(m_amount), handler, m_note->text()))) return;
    accept();
}

TF_Gdzc_Zj::TF_Gdzc_Zj(QWidget* parent) : TAssetMovementDialog(true, parent), ui(new Ui::TF_Gdzc_Zj) {
    ui->setupUi(this);
    bindFields(ui->edtAmount, ui->cbHandler, ui->edtNote, ui->btnOK, ui->btnExit);
}

TF_Gdzc_Zj::~TF_Gdzc_Zj() {
    delete ui;
}

TF_Gdzc_Js::TF_Gdzc_Js(QWidget* parent) : TAssetMovementDialog(false, parent), ui(new Ui::TF_Gdzc_Js) {
    ui->setupUi(this);
    bindFields(ui->edtAmount, ui->cbHandler, ui->edtNote, ui->btnOK, ui->btnExit);
}

TF_Gdzc_Js::~TF_Gdzc_Js() {
    delete ui;
}

// ---- the window ----

TF_Gdzc::TF_Gdzc(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Gdzc), m_movements(new ListModel(this)) {
    ui->setupUi(this);
    ColumnSpec id;
    id.field = QStringLiteral("id");
    id.hidden = true;
    ColumnSpec date{QStringLiteral("zc_rq"), QStringLiteral("发生日期"), 100};
    date.footer = FooterKind::Count;
    date.footerText = QStringLiteral("记录数：");
    ColumnSpec amount{QStringLiteral("zc_je"), QStringLiteral("金额"), 110, kFinanceMoneyFormat,
                      FooterKind::Sum};
    BindGrid(ui->gridMovements, m_movements,
             {id,
              date,
              {QStringLiteral("zc_lx"), QStringLiteral("类型"), 90},
              amount,
              {QStringLiteral("u_name"), QStringLiteral("经办人"), 80},
              {QStringLiteral("zc_note"), QStringLiteral("附加说明"), 220}});
    // Connected before the first search, so that the load made by FormActivate already fills the
    // footer label. Later loads update it the same way, without a call from search.
    connect(m_movements, &ListModel::viewChanged, this,
            [this] { ui->lblFooter->setText(GridFooterText(*m_movements)); });

    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("popupKinds"));
    // The second value of each pair is the filter given to showKind; the empty string of the last
    // one stands for all kinds.
    const QList<QPair<QString, QString>> kinds{{QStringLiteral("显示增加资产(&X)"), kAssetIncreaseKind},
                                               {QStringLiteral("显示减少资产(&Y)"), kAssetDecreaseKind},
                                               {QStringLiteral("显示所有(&Z)"), QString()}};
    for (const auto& [caption, kind] : kinds) {
        QAction* a = m_menu->addAction(caption);
        // A lambda cannot capture a structured binding before C++20, hence the plain copy. It is
        // captured by value because the action outlives the loop.
        const QString k = kind;
        onTriggered(a, [this, k] { showKind(k); });
    }
    ui->gridMovements->setContextMenuPolicy(Qt::CustomContextMenu);
    // The signal gives the position in viewport coordinates, so it is the viewport, not the table
    // with its headers, that maps it to the screen.
    connect(ui->gridMovements, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_menu->popup(ui->gridMovements->viewport()->mapToGlobal(p)); });
    // Choosing a preset runs the search at once; dates changed by hand wait for the search button
    // or F2.
    ui->btnDate->setMenu(DatePresetMenu(ui->btnDate, ui->dtpDate1, ui->dtpDate2, [this] { search(); }));

    onClick(ui->btnSearch, &TF_Gdzc::search);
    onClick(ui->btnZj, &TF_Gdzc::btnZjClick);
    onClick(ui->btnJs, &TF_Gdzc::btnJsClick);
    onClick(ui->btnQc, &TF_Gdzc::btnQcClick);
    onClick(ui->btnPrint, &TF_Gdzc::btnPrintClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Gdzc::~TF_Gdzc() {
    delete ui;
}

void TF_Gdzc::FormActivate() {
    // The period starts as the current month up to today: opened on 17 March, it runs from 1 March
    // to 17 March. The dates and the cleared kind must be in place before search, which reads all
    // three.
    const QDate today = Clock::now().date();
    ui->dtpDate1->setDate(QDate(today.year(), today.month(), 1));
    ui->dtpDate2->setDate(today);
    m_kind.clear();
    showTotals();
    search();
    ApplyColumnRules(ui->gridMovements, *m_movements);
}

bool TF_Gdzc::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    // Guard wraps the search here because a key press does not come through onClick. Returning
    // false for other keys tells the caller that they were not used.
    Guard([this] { search(); });
    return true;
}

void TF_Gdzc::showTotals() {
    const AssetTotals t = ReadAssetTotals();
    // Without a totals record both labels keep the text they have.
    if (!t.exists) return;
    ui->lblTotal->setText(QStringLiteral("固定资产总额：") + t.total.toString() + QStringLiteral("元"));
    ui->lblOpening->setText(QStringLiteral("期初金额：") + t.opening.toString() + QStringLiteral("元"));
}

void TF_Gdzc::search() {
    m_movements->load(AssetMovements(ui->dtpDate1->date().toString(kDateFormat),
                                     ui->dtpDate2->date().toString(kDateFormat), m_kind));
}

void TF_Gdzc::showKind(const QString& kind) {
    m_kind = kind;
    search();
}

void TF_Gdzc::btnZjClick() {
    if (WindowRegistry::showModal<TF_Gdzc_Zj>() != QDialog::Accepted) return;
    // The new movement joins the list as it is filtered; the labels show the new total.
    showTotals();
    search();
}

void TF_Gdzc::btnJsClick() {
    if (WindowRegistry::showModal<TF_Gdzc_Js>() != QDialog::Accepted) return;
    showTotals();
    search();
}

void TF_Gdzc::btnQcClick() {
    // The check comes before the dialog, so a refused opening amount is reported before anything
    // can be typed. The dialog's result is not looked at: the totals and the list are read again
    // even after a cancel.
    if (!refuse(CheckAssetOpening())) return;
    WindowRegistry::showModal<TF_Gdzc_Qc>();
    showTotals();
    search();
}

void TF_Gdzc::btnPrintClick() {
    const QString period = QStringLiteral("统计日期：") + ui->dtpDate1->date().toString(kDateFormat) +
                           QStringLiteral("至") + ui->dtpDate2->date().toString(kDateFormat);
    // The rows come from the loaded list without a new query, and the two total lines repeat the
    // labels on screen. The column order is the report's own: the handler comes last here but
    // before the note in the grid.
    FinanceListReport(*m_movements, *ui->gridMovements, QStringLiteral("固定资产明细表"),
                      {period, ui->lblTotal->text(), ui->lblOpening->text()},
                      {{"zc_rq", QStringLiteral("日期")},
                       {"zc_lx", QStringLiteral("类型")},
                       {"zc_je", QStringLiteral("金额")},
                       {"zc_note", QStringLiteral("附加说明")},
                       {"u_name", QStringLiteral("经办人")}},
                      {QStringLiteral("zc_je")}, {QStringLiteral("打印时间：") + NowText()})
        .preview(this);
}
