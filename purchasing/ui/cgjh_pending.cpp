// The purchase window's page of pending receipts: the pending page of kind CJ with the supplier
// filter, the approval dialog, the header editor, the line changes through the picker and the line
// editor, and "查看合同".
#include "cgjh.h"
#include "cgjh_check.h"
#include "gridkit.h"
#include "menuregistry.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "supplierpanel.h"
#include "ui_cgjh.h"
#include "uikit.h"
#include <QMenu>
#include <QSignalBlocker>

using namespace purchasing;

// Describes the page as data: columns, captions, printed list and menus. The visibility conditions
// are functions, not values, so a setting is read when the page asks and not when this is built.
PendingPageSpec TF_Cgjh::pendingSpec() const {
    // The part after the semicolon is for negative amounts and puts the minus behind the currency
    // sign.
    const QString money = QStringLiteral("￥,0.00;￥-,0.00");
    const auto cost = [] { return SysParams().CanSeeCostPrice; };
    const auto express = [] { return StrIsTrue(SysParam("cs_kddy")); };
    // Builds an amount column that is summed in the footer and shown only to users who may see
    // cost prices. For example, 应付金额 gets the footer text "应付金额：". It captures the locals by
    // reference, so it must not be kept beyond this function; the specs it returns hold their own
    // copies.
    const auto sum = [&](const char* field, const QString& caption) {
        return ColumnSpec{.field = field,
                          .caption = caption,
                          .width = 90,
                          .format = money,
                          .footer = FooterKind::Sum,
                          .footerText = caption + QStringLiteral("："),
                          .visible = cost};
    };
    PendingPageSpec s;
    s.kind = QStringLiteral("CJ");
    s.docColumns = {
        {.field = "id", .caption = "id", .width = 40, .hidden = true},
        {.field = "zt", .caption = QStringLiteral("状态"), .width = 60},
        {.field = "j_sn",
         .caption = QStringLiteral("单据号"),
         .width = 120,
         .footer = FooterKind::Count,
         .footerText = QStringLiteral("记录数：")},
        {.field = "j_jhrq", .caption = QStringLiteral("开单日期"), .width = 90},
        {.field = "ghs_name", .caption = QStringLiteral("供货商"), .width = 140},
        {.field = "ck_name", .caption = QStringLiteral("仓库名称"), .width = 90},
        sum("j_yfje", QStringLiteral("应付金额")),
        sum("j_sfje", QStringLiteral("实付金额")),
        sum("j_yhje", QStringLiteral("优惠金额")),
        sum("wfje", QStringLiteral("欠款金额")),
        {.field = "j_kmmc", .caption = QStringLiteral("付款方式"), .width = 80},
        {.field = "j_yf",
         .caption = QStringLiteral("运费"),
         .width = 70,
         .format = "0.00",
         .visible = express},
        {.field = "j_bzf",
         .caption = QStringLiteral("包装费"),
         .width = 70,
         .format = "0.00",
         .visible = express},
        {.field = "j_yffs", .caption = QStringLiteral("付费方式"), .width = 80, .visible = express},
        {.field = "ht_sn",
         .caption = QStringLiteral("合同编号"),
         .width = 100,
         .visible = [] { return StrIsTrue(SysParam("cs_ht")); }},
        {.field = "u_name", .caption = QStringLiteral("经办人"), .width = 70},
        {.field = "a_name", .caption = QStringLiteral("操作员"), .width = 70},
        {.field = "j_sn2",
         .caption = QStringLiteral("原始单号"),
         .width = 90,
         .visible = [] { return StrIsTrue(SysParam("cs_ysdh")); }},
        {.field = "j_note", .caption = QStringLiteral("备注"), .width = 120}};
    s.lineColumns = lineColumns();
    s.keyCaption = QStringLiteral("请输入单据相关信息进行查询：");
    s.note = QStringLiteral("说明：“待审核”的采购单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
                            "“已审核”状态的单据不允许再修改，“待审核”的允许修改。");
    s.listTitle = QStringLiteral("采购审核单据清单");
    // These columns have no visibility condition although two of them are amounts. The cost price
    // right is asked for the whole list instead, by canPrintList in pendingHooks().
    s.listColumns = {{"j_sn", QStringLiteral("单据号")},     {"j_jhrq", QStringLiteral("开单日期")},
                     {"ghs_name", QStringLiteral("供货商")}, {"ck_name", QStringLiteral("仓库")},
                     {"j_yfje", QStringLiteral("应付金额")}, {"j_sfje", QStringLiteral("实付金额")},
                     {"u_name", QStringLiteral("经办人")},   {"a_name", QStringLiteral("操作员")},
                     {"j_sn2", QStringLiteral("原始单号")}};
    s.listMoney = {"j_yfje", "j_sfje"};
    s.moneyFormat = money;
    s.captions = {{"btnShCheck", QStringLiteral("单据审核")}, {"btnShModiDate", QStringLiteral("修改")}};
    using Action = PendingPageSpec::Action;
    s.menu = {{Action::Approve, QStringLiteral("单据审核(&W)")},
              {Action::View, QStringLiteral("查看单据(&X)")},
              {Action::DeleteDoc, QStringLiteral("删除单据(&Y)")},
              {Action::Redate, QStringLiteral("更改日期(&Z)")},
              {Action::Export, QStringLiteral("导出Excel表(&E)")}};
    using Line = PendingPageSpec::LineAction;
    s.linesMenu = {{Line::Add, QStringLiteral("增加商品(&X)")},
                   {Line::Change, QStringLiteral("修改商品(&Y)")},
                   {Line::Delete, QStringLiteral("删除商品 (&Z)")}};
    return s;
}

// Connects the page to this window's data and dialogs. The lambdas capture this, so the hooks must
// not outlive the window. A row argument is an index into pendingList() or pendingLines() as now
// loaded; it means nothing after a reload, while an id stays valid.
PendingPageHooks TF_Cgjh::pendingHooks() {
    PendingPageHooks h;
    // The supplier name is read from the field at each call, so whoever changes the filter sets
    // the text first and then searches.
    h.list = [this](const QString& key) { return PendingPurchases(ui->tGhsName->text(), key); };
    h.lines = [](qint64 id, const QString&) { return PendingLines(id); };
    h.approveDialog = [this](int row) {
        // Created for each use and destroyed after it.
        TF_Cgjh_Check check(this);
        // The receipt has to be handed over before the dialog runs.
        check.setReceipt(pendingList(), row);
        Modal().run(check);
    };
    // Approval goes by the document number of the row, unlike the line query, which goes by id.
    h.approve = [this](int row) { return CheckDj(pendingList().text(row, "j_sn")); };
    h.deleteDoc = DeletePendingPurchase;
    h.redateDialog = [this](int row) {
        // This dialog comes from the window registry and is not a local object like the approval
        // dialog, so it needs the receipt set anew before each run.
        TF_ModiDateJh& dlg = WindowRegistry::get<TF_ModiDateJh>();
        dlg.setReceipt(pendingList(), row);
        Modal().run(dlg);
    };
    h.addLine = [this](qint64) {
        // Marks the goods picker as working for a pending receipt. The form is modal, so the code
        // is put back only after it closes; left in place, it would still apply to goods added on
        // the entry page. It is reset to the fixed "cgjh", not to whatever it was before.
        session().SubModuleCode = QStringLiteral("cgjhsh");
        show_Add_Form();
        session().SubModuleCode = QStringLiteral("cgjh");
    };
    h.changeLine = [this](qint64, int r) {
        session().SubModuleCode = QStringLiteral("cgjhsh");
        // editEntryLine() sets and clears ModuleCode and PickedKey itself, so only SubModuleCode
        // is handled here. The line's id becomes the target's rowId, where a new line passes 0,
        // and "cgjh_modish" selects the editing mode.
        editEntryLine(pendingLines().value(r, "id").toLongLong(), pendingLines().text(r, "g_sn"),
                      QStringLiteral("cgjh_modish"));
        session().SubModuleCode = QStringLiteral("cgjh");
    };
    h.deleteLine = DeletePendingLine;
    h.linesChanged = UpdatePendingAmounts;
    h.focused = [this](int r) {
        // A negative row means that no receipt has the focus, and the label is emptied.
        ui->lblShGhs->setText(r < 0 ? QString() : pendingList().text(r, "ghs_name"));
    };
    h.canRedate = [] { return HasRight("qtcz", 8); };
    // The printed list includes the payable and paid amounts, so it needs the same right as the
    // amount columns on screen.
    h.canPrintList = [] { return SysParams().CanSeeCostPrice; };
    return h;
}

// Creates the page and then moves widgets of the window's own form into its bars. The page must
// come first, since the insertions and the supplier filter's search all use m_pendingPage.
void TF_Cgjh::buildPendingPage() {
    makePendingPage(pendingSpec(), pendingHooks(), ui->cxTab2);
    ui->layPending->addWidget(m_pendingPage);
    // The supplier filter before the search box, its panel under the search row, the focused
    // receipt's supplier over its lines, "查看合同" before "退出".
    m_pendingPage->filterBar()->insertWidget(0, ui->pnlShFilter);
    m_pendingPage->panels()->addWidget(ui->pnlShGhs);
    m_pendingPage->linesBar()->insertWidget(0, ui->pnlShParty);
    QBoxLayout* buttons = m_pendingPage->buttonsBar();
    // If the exit button is not in this bar, indexOf() gives -1 and insertWidget() appends the
    // contract button at the end.
    buttons->insertWidget(buttons->indexOf(m_pendingPage->findChild<QWidget*>("btnShExit")),
                          ui->btnShContract);
    ui->pnlShGhs->hide();
    InstallSearchKeyFilter(ui->tGhsName);
    // The supplier filter: typing or its button opens the supplier panel; a supplier taken there,
    // or "全部供货商" ticked, searches the list.
    m_filterPanel = new TSupplierPanel({.name = ui->tGhsName,
                                        .open = ui->btnShGhs,
                                        .panel = ui->pnlShGhs,
                                        .grid = ui->gridShGhs,
                                        .ok = ui->btnShGhsOK,
                                        .close = ui->btnShGhsExit},
                                       {.picksCurrent = false,
                                        .trimTyped = true,
                                        .allTexts = {QStringLiteral("全部供货商"), QStringLiteral("当前供货商")}},
                                       this);
    // Opening the panel starts the choice of a single supplier, so the "all" tick is dropped. The
    // blocker keeps this from emitting toggled. Once unticked, the box can be ticked again, and
    // that change starts a new search.
    m_filterPanel->onOpening([this] {
        const QSignalBlocker quiet(ui->chkAllGhs);
        ui->chkAllGhs->setChecked(false);
    });
    // The search reads the supplier from tGhsName through the list hook, so nothing is passed
    // here.
    m_filterPanel->onTaken([this] { m_pendingPage->search(); });
    onClick(ui->btnShContract, &TF_Cgjh::btnShContractClick);
    onSignal(ui->chkAllGhs, &QCheckBox::toggled, [this](bool on) { allSuppliersToggled(on); });
}

// ---- the supplier filter ----

void TF_Cgjh::allSuppliersToggled(bool on) {
    // Unticking changes neither the supplier text nor the list; the next supplier taken from the
    // panel does.
    if (!on) return;
    // Has to be set before the search, because the list hook takes the supplier from this field.
    ui->tGhsName->setText(QStringLiteral("全部供货商"));
    ui->pnlShGhs->hide();
    m_pendingPage->search();
}

// The contract viewer belongs to the contract windows; it reads the contract from the hand-over
// field and opens only once registered.
void TF_Cgjh::btnShContractClick() {
    // Empty when the receipt has no contract; then no viewer opens and the session stays
    // untouched.
    const QString contract = m_pendingPage->currentText("ht_sn");
    if (contract.isEmpty()) return;
    // As the sale hands a contract to its viewer.
    session().ContextCode = contract;
    OpenMenuWindow(QStringLiteral("TF_Htgl_Chakan"));
    // Goes back to the fixed value "1", not to the value held before the call.
    session().ContextCode = QStringLiteral("1");
}
