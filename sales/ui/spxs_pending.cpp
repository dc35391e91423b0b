// The sale window's page of pending sales: the pending page of kind XS with the customer filter, the
// approval and date dialogs of sales, the line changes through the picker and the line editors, and the
// unapproved state shown in red.
#include "docreport.h"
#include "menuregistry.h"
#include "modidatexs.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "spxs.h"
#include "spxs_add.h"
#include "spxs_check.h"
#include "ui_spxs.h"
#include "uikit.h"
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

using namespace sales;

namespace {
bool canSeeSalesPrice() {
    return SysParams().CanSeeSalesPrice;
}
// The part after the semicolon is for negative amounts and puts the minus behind the currency
// sign, so -5 reads ￥-5.00.
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
} // namespace

// An invalid colour stands for "no change". initStyleOption tests for it and then leaves the
// palette alone.
QColor SaleStateDelegate::textColour(const QModelIndex& index) const {
    return index.data(Qt::DisplayRole).toString() == kUnapprovedText ? QColor(Qt::red) : QColor();
}

void SaleStateDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor c = textColour(index);
    if (!c.isValid()) return;
    option->palette.setColor(QPalette::Text, c);
    // Selected rows are drawn with HighlightedText, so without this line the red would vanish on
    // the focused sale.
    option->palette.setColor(QPalette::HighlightedText, c);
}

// Describes the pending page in a spec and a set of hooks, has it built, and then adds the
// customer filter and label. The order counts: m_pendingPage is set by makePendingPage, so
// everything that adds to the page comes after that call, while the hooks reach it through this
// and must not run earlier.
void TF_Spxs::buildPendingPage() {
    const auto price = [] { return canSeeSalesPrice(); };
    // As with the price rule, these conditions are callables, so a changed setting can take effect
    // without rebuilding the columns.
    const auto express = [] { return StrIsTrue(SysParam("cs_kddy")); };
    const auto contract = [] { return StrIsTrue(SysParam("cs_ht")); };
    PendingPageSpec s;
    // The first column of both lists is the row's id; the hooks for changing lines and the dialogs
    // find their records by it.
    s.docColumns = {
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"ls_xsrq", QStringLiteral("开单日期"), 90},
        {"kh_name", QStringLiteral("客户名称"), 140},
        {"ck_name", QStringLiteral("仓库名称"), 90},
        {"ls_yfje",
         QStringLiteral("应收金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("应收金额："),
         {},
         price},
        {"ls_sfje",
         QStringLiteral("实收金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("实收金额："),
         {},
         price},
        {"ls_yhje",
         QStringLiteral("优惠金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("优惠金额："),
         {},
         price},
        {"wfje",
         QStringLiteral("欠款金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("欠款金额："),
         {},
         price},
        {"ls_kmmc", QStringLiteral("付款方式"), 80},
        {"ls_yf", QStringLiteral("运费"), 70, "0.00", FooterKind::None, {}, {}, express},
        {"ls_bzf", QStringLiteral("包装费"), 70, "0.00", FooterKind::None, {}, {}, express},
        {"ls_yffs", QStringLiteral("付费方式"), 80, "", FooterKind::None, {}, {}, express},
        {"ht_sn", QStringLiteral("合同编号"), 100, "", FooterKind::None, {}, {}, contract},
        {"u_name", QStringLiteral("经办人"), 70},
        {"a_name", QStringLiteral("操作员"), 70},
        {"gl_djh2", QStringLiteral("原始单号"), 90},
        {"ls_note", QStringLiteral("备注"), 120}};
    // Cost columns follow a right of their own, so a user may see sales prices but no costs, or
    // the other way round.
    const auto cost = [] { return SysParams().CanSeeCostPrice; };
    s.lineColumns = {
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"g_name", QStringLiteral("商品名称"), 150},
        {"gg_name", QStringLiteral("规格型号"), 80},
        {"color_name", QStringLiteral("颜色"), 60},
        {"dw_name", QStringLiteral("单位"), 50},
        {"ls_cbj", QStringLiteral("成本价"), 80, kMoney, FooterKind::None, {}, {}, cost},
        {"ls_lsj", QStringLiteral("零售价"), 80, kMoney, FooterKind::None, {}, {}, price},
        {"ls_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, price},
        {"ls_dzl", QStringLiteral("打折率"), 60, "0.0000", FooterKind::None, {}, {}, price},
        {"ls_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")},
        {"ls_zcb",
         QStringLiteral("总成本"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("总成本："),
         {},
         cost},
        {"ls_je", QStringLiteral("金额"), 80, kMoney, FooterKind::Sum, QStringLiteral("金额："), {}, price},
        {"ls_tax", QStringLiteral("税率"), 60, "0.##", FooterKind::None, {}, {}, price},
        {"ls_taxdj", QStringLiteral("含税单价"), 80, kMoney, FooterKind::None, {}, {}, price},
        {"ls_taxje",
         QStringLiteral("税额"),
         80,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("税额："),
         {},
         price},
        {"ls_zje",
         QStringLiteral("总金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("总金额："),
         {},
         price},
        {"g_xlh", QStringLiteral("串号"), 150}};

    s.kind = QStringLiteral("XS");
    s.keyCaption = QStringLiteral("请输入单据相关信息进行查询：");
    s.listTitle = QStringLiteral("销售审核单据清单");
    s.listColumns = {{"gl_djh", QStringLiteral("单据号")},    {"ls_xsrq", QStringLiteral("开单日期")},
                     {"kh_name", QStringLiteral("客户名称")}, {"ck_name", QStringLiteral("仓库")},
                     {"ls_yfje", QStringLiteral("应收金额")}, {"ls_sfje", QStringLiteral("实收金额")},
                     {"u_name", QStringLiteral("经办人")},    {"a_name", QStringLiteral("操作员")},
                     {"gl_djh2", QStringLiteral("原始单号")}};
    // Names the amount fields among listColumns; both have to match field names used there.
    s.listMoney = {"ls_yfje", "ls_sfje"};
    s.moneyFormat = kMoney;
    s.objectNames = {{"btnShSerials", "btnShSerial"}};
    using Action = PendingPageSpec::Action;
    s.menu = {{Action::Approve, QStringLiteral("单据审核(&W)")},
              {Action::View, QStringLiteral("查看单据(&X)")},
              {Action::DeleteDoc, QStringLiteral("删除单据(&Y)")},
              {Action::Redate, QStringLiteral("更改日期(&Z)")},
              {Action::Export, QStringLiteral("导出Excel表(&E)")}};
    using Line = PendingPageSpec::LineAction;
    s.linesMenu = {{Line::Add, QStringLiteral("增加商品(&X)")},
                   {Line::Change, QStringLiteral("修改商品(&Y)")},
                   {Line::Delete, QStringLiteral("删除商品(&Z)")}};

    PendingPageHooks h;
    // The customer text is read at each fetch, so a search always uses what is in the box now.
    // There is no null test: the list must not be fetched before m_pendingCustomer is created
    // further down.
    h.list = [this](const QString& key) { return PendingSales(m_pendingCustomer->text(), key); };
    h.lines = [](qint64 id, const QString&) { return PendingLines(id); };
    h.approveDialog = [this](int row) {
        // Created for each use and destroyed after it.
        TF_Spxs_Check check(this);
        // The row has to be handed over before the run, because the dialog fills its fields from
        // it on activation. A refusal is reported by the dialog itself, so its outcome is not read
        // here.
        check.setSale(m_pendingPage->list(), row);
        Modal().run(check);
    };
    // The approval itself refuses what a stocktake holds back.
    h.approve = [this](int row) { return CheckDj(m_pendingPage->list().text(row, "gl_djh")); };
    h.deleteDoc = DeletePendingSale;
    h.redateDialog = [this](int row) {
        // This dialog comes from the registry and is reused, so setSale must replace the previous
        // sale's row each time.
        TF_ModiDateXs& dlg = WindowRegistry::get<TF_ModiDateXs>();
        dlg.setSale(m_pendingPage->list(), row);
        Modal().run(dlg);
    };
    h.view = [this](qint64 id) {
        // The preview closing does not reset the entry page.
        m_printReturn = QStringLiteral("1");
        // The preview goes by document number, so the id is translated first. The flag around the
        // call has to be in place before the preview opens.
        PreviewStoredDoc(PendingDocNo(id), this);
        m_printReturn = QStringLiteral("0");
    };
    // The id parameter is not needed: the picker takes the document number, warehouse and customer
    // from the sales window's context once SubModuleCode says "spxssh". The code is put back after
    // the modal run, or the entry page's next picker would add to the pending sale.
    h.addLine = [](qint64) {
        session().SubModuleCode = QStringLiteral("spxssh");
        WindowRegistry::showModal<TF_Spxs_Add>();
        session().SubModuleCode = QStringLiteral("spxs");
    };
    h.changeLine = [this](qint64, int r) {
        const ListModel& lines = m_pendingPage->lines();
        session().ModuleCode = QStringLiteral("spxs_modish");
        session().SubModuleCode = QStringLiteral("spxssh");
        // The line is passed by its id and goods number and not by its row, so the editor doesn't
        // depend on the grid's order.
        editLine(LineMode::Pending, lines.value(r, "id").toLongLong(), lines.text(r, "g_sn"));
        session().SubModuleCode = QStringLiteral("spxs");
    };
    h.deleteLine = DeletePendingLine;
    // Amounts in the sale's header depend on its lines, so they are brought up to date after a
    // line change.
    h.linesChanged = UpdatePendingAmounts;
    h.focused = [this](int r) {
        // The label is created after the page, so a focus change during the building finds it
        // null. A row below 0 means no sale is focused and clears the name.
        if (m_lblShKh) m_lblShKh->setText(r < 0 ? QString() : m_pendingPage->list().text(r, "kh_name"));
    };
    h.canApprove = [] { return HasRight("xsgl", 7); };
    // The printed list contains the receivable and received amounts, so it is tied to the right to
    // see sales prices.
    h.canPrintList = [] { return canSeeSalesPrice(); };

    makePendingPage(s, h, ui->cxTab2);
    ui->layout_26->addWidget(m_pendingPage);
    // A view does not take ownership of its delegate; giving the grid as parent makes the delegate
    // go away with it.
    m_pendingPage->grid()->setItemDelegate(new SaleStateDelegate(m_pendingPage->grid()));
    m_pendingPage->linesGrid()->setItemDelegate(new SaleStateDelegate(m_pendingPage->linesGrid()));
    // The customer filter before the search box, the focused sale's customer over its lines.
    m_pendingCustomer = new QLineEdit(m_pendingPage);
    m_pendingCustomer->setObjectName("tGhsName");
    // Inserted at 0 and 1, label and box stand in front of what the bar already holds.
    m_pendingPage->filterBar()->insertWidget(0, new QLabel(QStringLiteral("客户名称："), m_pendingPage));
    m_pendingPage->filterBar()->insertWidget(1, m_pendingCustomer);
    m_lblShKh = new QLabel(m_pendingPage);
    m_lblShKh->setObjectName("lblShKh");
    m_pendingPage->linesBar()->insertWidget(0, new QLabel(QStringLiteral("客户名称："), m_pendingPage));
    m_pendingPage->linesBar()->insertWidget(1, m_lblShKh);
}

void TF_Spxs::searchPending() {
    m_pendingPage->search();
}

// Callers treat 0 as "no sale focused" and give up, so a real sale must never be reported with
// that value.
qint64 TF_Spxs::currentPendingId() const {
    return m_pendingPage->currentId();
}

void TF_Spxs::setShspList() {
    m_pendingPage->showFocusedLines();
}

// Called after goods were added to the focused pending sale. The amounts are updated first and the
// list is searched afterwards, so the rows shown already carry the new values.
void TF_Spxs::updateCheckShdjYfje() {
    const qint64 id = currentPendingId();
    if (id == 0) return;
    UpdatePendingAmounts(id);
    // Passing the id keeps the focus on this sale when the list is filled again, so the user can
    // go on with its lines.
    m_pendingPage->searchKeeping(id);
}
