// The page of pending customer returns: its lists, its actions through the pending page, and the
// customer filter laid into the page's search row.
#include "xsth.h"
#include "core/pendingdocs.h"
#include "formkit.h"
#include "session.h"
#include "settingscache.h"
#include "ui_xsth.h"
#include "uikit.h"
#include "xsth_add.h"
#include "xsth_check.h"
#include <QBoxLayout>
#include <QCheckBox>

using namespace sales;
using namespace formkit;

namespace {
// The part after the semicolon formats negative amounts and puts the minus behind the currency
// sign, as in ￥-1,234.50.
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
// Reads the setting at each call, so the columns and hooks that keep it as a function follow the
// current value and not the one at construction.
bool canSeeSalesPrice() {
    return SysParams().CanSeeSalesPrice;
}
} // namespace

// Makes the page first, because the tab, the filter bar and the panel area used below all belong
// to it, then moves the customer widgets designed in the form into that page.
void TF_Xsth::buildPendingPage() {
    makePendingPage(pendingSpec(), pendingHooks(), ui->cxPage);
    ui->cxPage->addTab(m_pendingPage, QStringLiteral("待审核退货单"));
    // The page's customer parts, laid out in the form: the filter before the search box, its panel
    // under the search row.
    m_pendingPage->filterBar()->insertWidget(0, ui->pnlShFilter);
    m_pendingPage->panels()->addWidget(ui->pnlShKh);
    ui->pnlShKh->hide();
    // The grid lists the customers offered for the filter; the typing handler below narrows it
    // through the model's search, and pendingCustomerOK takes the name from it.
    BindGrid(ui->gridShKh, m_pendingCustomers,
             {{"kh_sn", QStringLiteral("编号"), 70},
              {"kh_name", QStringLiteral("客户名称"), 150},
              {"kh_tele", QStringLiteral("联系电话"), 90},
              {"kh_address", QStringLiteral("联系地址"), 150}});
    onClick(ui->btnShKhOK, &TF_Xsth::pendingCustomerOK);
    connect(ui->btnShKhExit, &QPushButton::clicked, ui->pnlShKh, &QWidget::hide);
    onSignal(ui->gridShKh, &QTableView::doubleClicked, [this] { pendingCustomerOK(); });
    // textEdited is raised by typing only. The setText calls made when a customer is picked or all
    // customers are chosen therefore neither reopen the panel nor clear the check box.
    connect(ui->tGhsName, &QLineEdit::textEdited, this, [this](const QString& t) {
        ui->pnlShKh->show();
        // Clearing the box raises toggled(false), which the handler below ignores. It also means
        // that ticking the box again counts as a change and starts a search.
        ui->chkAllKh->setChecked(false);
        const QString key = PendingCustomerKey(t);
        m_pendingCustomers->setSearch(key, {"kh_name", "kh_jm", "kh_sn", "kh_tele", "kh_address"});
    });
    onSignal(ui->chkAllKh, &QCheckBox::toggled, [this](bool on) {
        // Switching off does nothing by itself, so typing can clear the box without its text being
        // overwritten.
        if (!on) return;
        // The text has to be set before searchPending, because the list hook reads the customer
        // filter straight from this edit.
        ui->tGhsName->setText(QStringLiteral("全部客户"));
        ui->pnlShKh->hide();
        searchPending();
    });
    m_pendingPage->searchWhenShownIn(ui->cxPage);
}

// Collects the columns of the document and line grids, the note and the list's title and columns.
// The column keys have to match the field names delivered by the queries behind pendingHooks.
PendingPageSpec TF_Xsth::pendingSpec() {
    // Sale price, retail price and cost are three separate permissions. They are passed on as
    // functions, so a changed setting counts without building the specification again.
    const auto price = [] { return canSeeSalesPrice(); };
    const auto retail = [] { return StrIsTrue(SysParam("cs_lsj")); };
    const auto cost = [] { return SysParams().CanSeeCostPrice; };
    PendingPageSpec s;
    s.kind = QStringLiteral("XT");
    s.docColumns = {
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"th_xsrq", QStringLiteral("开单日期"), 90},
        {"kh_name", QStringLiteral("客户名称"), 140},
        {"ck_name", QStringLiteral("仓库名称"), 90},
        {"th_yfje", QStringLiteral("应付金额"), 90, kMoney, FooterKind::None, {}, {}, price},
        {"th_sfje", QStringLiteral("实付金额"), 90, kMoney, FooterKind::None, {}, {}, price},
        {"wfje", QStringLiteral("欠款金额"), 90, kMoney, FooterKind::None, {}, {}, price},
        {"th_jsfs", QStringLiteral("结算方式"), 70},
        {"u_name", QStringLiteral("经办人"), 70},
        {"a_name", QStringLiteral("操作员"), 70},
        {"th_note", QStringLiteral("备注"), 120}};
    // The cost columns depend on the cost permission, the retail price on its own setting, and the
    // return price and total on the sale price permission. The quantity has no condition.
    s.lineColumns = {
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"g_name", QStringLiteral("商品名称"), 150},
        {"gg_name", QStringLiteral("规格型号"), 80},
        {"color_name", QStringLiteral("颜色"), 60},
        {"dw_name", QStringLiteral("单位"), 50},
        {"th_cbj", QStringLiteral("成本价"), 80, kMoney, FooterKind::None, {}, {}, cost},
        {"th_lsj", QStringLiteral("零售价"), 80, kMoney, FooterKind::None, {}, {}, retail},
        {"th_dj", QStringLiteral("退货单价"), 80, kMoney, FooterKind::None, {}, {}, price},
        {"th_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")},
        {"th_zcb", QStringLiteral("总成本"), 90, kMoney, FooterKind::None, {}, {}, cost},
        {"th_zje",
         QStringLiteral("总金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("总金额："),
         {},
         price},
        {"g_xlh", QStringLiteral("串号"), 150}};
    s.note = QStringLiteral(
        "说明：\n“待审核”的退货单不会使库存变化，\n不影响帐务，且允许修改。“已审核”的单据会影响\n"
        "帐务，且不允许修改。");
    s.listTitle = QStringLiteral("销售退货待审核单据清单");
    s.listColumns = {{"gl_djh", QStringLiteral("单据号")},    {"th_xsrq", QStringLiteral("开单日期")},
                     {"kh_name", QStringLiteral("客户名称")}, {"ck_name", QStringLiteral("仓库名称")},
                     {"th_yfje", QStringLiteral("应付金额")}, {"th_sfje", QStringLiteral("实付金额")},
                     {"wfje", QStringLiteral("欠款金额")},    {"u_name", QStringLiteral("经办人")},
                     {"a_name", QStringLiteral("操作员")},    {"th_note", QStringLiteral("备注")}};
    s.listMoney = {"th_yfje", "th_sfje"};
    s.moneyFormat = kMoney;
    return s;
}

// Connects the page's actions to the return routines. Several hooks capture this, so the form has
// to exist for as long as the page can call them.
PendingPageHooks TF_Xsth::pendingHooks() {
    PendingPageHooks h;
    // Two filters meet here: the customer text is read from the form's edit at each search, while
    // the key is handed in by the page.
    h.list = [this](const QString& key) { return PendingReturns(ui->tGhsName->text(), key); };
    h.lines = [](qint64 id, const QString&) { return PendingReturnLines(id); };
    h.approveDialog = [this](int row) {
        // Created for each use and destroyed after it.
        TF_Xsth_Check check(this);
        // The row is copied before the dialog runs, so reloading the list meanwhile cannot change
        // which return is approved.
        check.setReturn(m_pendingPage->list(), row);
        Modal().run(check);
    };
    h.deleteDoc = DeletePendingReturn;
    h.addLine = [](qint64) {
        // The sub-module code is switched only around the modal window and put back once it
        // returns, so later actions on this page run under xsth again.
        session().SubModuleCode = QStringLiteral("xsthsh");
        WindowRegistry::showModal<TF_Xsth_Add>();
        session().SubModuleCode = QStringLiteral("xsth");
    };
    h.changeLine = [this](qint64, int r) {
        session().ModuleCode = QStringLiteral("xsth_modish");
        session().SubModuleCode = QStringLiteral("xsthsh");
        const ListModel& lines = m_pendingPage->lines();
        // The line's id and goods number are taken from the row while it is still valid; editLine
        // gets plain values and does not depend on the list's position afterwards.
        editLine(LineMode::Pending, lines.value(r, "id").toLongLong(), lines.text(r, "g_sn"));
        session().SubModuleCode = QStringLiteral("xsth");
    };
    h.deleteLine = DeletePendingReturnLine;
    h.linesChanged = UpdatePendingReturnAmounts;
    h.canPrintList = [] { return canSeeSalesPrice(); };
    return h;
}

// Reached from the button and from a double click. With no current row it returns early and leaves
// the panel open for another try.
void TF_Xsth::pendingCustomerOK() {
    const int r = currentRow(ui->gridShKh, *m_pendingCustomers);
    if (r < 0) return;
    // The filter works on the customer's name, not on an id, so the name goes into the edit before
    // the search reads it.
    ui->tGhsName->setText(m_pendingCustomers->text(r, "kh_name"));
    ui->pnlShKh->hide();
    searchPending();
}

void TF_Xsth::searchPending() {
    m_pendingPage->search();
}
