// The purchase-return window's page of pending returns: the pending page of kind CT with the
// supplier filter, the approval dialog and the line changes through the picker and the line editor.
#include "cgth.h"
#include "cgth_add.h"
#include "cgth_check.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "supplierpanel.h"
#include "ui_cgth.h"
#include "uikit.h"

using namespace purchasing;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
bool cost() {
    return SysParams().CanSeeCostPrice;
}
} // namespace

void TF_Cgth::buildPendingPage() {
    makePendingPage(pendingSpec(), pendingHooks(), ui->cxPage);
    ui->cxPage->addTab(m_pendingPage, QStringLiteral("待审核退货单"));
    // The page's supplier parts, laid out in the form: the filter before the search box, its panel
    // under the search row, the focused return's supplier over its lines.
    m_pendingPage->filterBar()->insertWidget(0, ui->pnlShFilter);
    m_pendingPage->panels()->addWidget(ui->pnlShGhs);
    m_pendingPage->linesBar()->insertWidget(0, ui->pnlShParty);
    // The supplier filter: its button opens the supplier panel; a supplier taken there searches the
    // list.
    m_filterPanel = new TSupplierPanel({.name = ui->tShGhs,
                                        .panel = ui->pnlShGhs,
                                        .grid = ui->gridShGhs,
                                        .ok = ui->btnShGhsOK,
                                        .close = ui->btnShGhsExit},
                                       {.columns = SupplierListColumns().mid(0, 4), .picksCurrent = false},
                                       this);
    m_filterPanel->onTaken([this] { searchPending(); });
    onClick(ui->btnShGhs, [this] { ui->pnlShGhs->show(); });
    m_pendingPage->searchWhenShownIn(ui->cxPage);
}

PendingPageSpec TF_Cgth::pendingSpec() {
    PendingPageSpec s;
    s.kind = QStringLiteral("CT");
    s.docColumns = {
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"th_thrq", QStringLiteral("开单日期"), 90},
        {"ghs_name", QStringLiteral("供货商"), 140},
        {"ck_name", QStringLiteral("仓库名称"), 90},
        {"th_yfje", QStringLiteral("应付金额"), 90, kMoney, FooterKind::None, {}, {}, cost},
        {"th_sfje", QStringLiteral("实付金额"), 90, kMoney, FooterKind::None, {}, {}, cost},
        {"th_kmmc", QStringLiteral("付款方式"), 80},
        {"u_name", QStringLiteral("经办人"), 70},
        {"a_name", QStringLiteral("操作员"), 70},
        {"th_note", QStringLiteral("备注"), 120}};
    s.lineColumns = lineColumns(true);
    s.keyCaption = QStringLiteral("请输入单据相关信息进行查询：");
    s.note =
        QStringLiteral("说明：\n“待审核”的退货单只有变成“已审核”状态后，\n才能使库存量、账务等信息发生变化。"
                       "“已审核”状态\n的单据不允许再修改，“待审核”的允许修改。");
    s.listTitle = QStringLiteral("采购退货审核单据清单");
    s.listColumns = {{"gl_djh", QStringLiteral("单据号")},    {"th_thrq", QStringLiteral("开单日期")},
                     {"ghs_name", QStringLiteral("供货商")},  {"ck_name", QStringLiteral("仓库")},
                     {"th_yfje", QStringLiteral("应付金额")}, {"th_sfje", QStringLiteral("实付金额")},
                     {"u_name", QStringLiteral("经办人")},    {"a_name", QStringLiteral("操作员")},
                     {"th_kmmc", QStringLiteral("付款方式")}};
    s.listMoney = {"th_yfje", "th_sfje"};
    s.moneyFormat = kMoney;
    return s;
}

PendingPageHooks TF_Cgth::pendingHooks() {
    PendingPageHooks h;
    h.list = [this](const QString& key) { return PendingReturns(ui->tShGhs->text(), key); };
    h.lines = [](qint64 id, const QString&) { return PendingReturnLines(id); };
    h.approveDialog = [this](int row) {
        // Created for each use and destroyed after it.
        TF_Cgth_Check check(this);
        check.setReturn(m_pendingPage->list(), row);
        Modal().run(check);
    };
    h.deleteDoc = DeletePendingReturn;
    h.redate = RedatePendingReturn;
    h.addLine = [](qint64) {
        session().SubModuleCode = QStringLiteral("cgthsh");
        WindowRegistry::showModal<TF_Cgth_Add>();
        session().SubModuleCode = QStringLiteral("cgth");
    };
    h.changeLine = [this](qint64, int r) {
        session().SubModuleCode = QStringLiteral("cgthsh");
        const ListModel& lines = m_pendingPage->lines();
        editLine(QStringLiteral("cgth_modish"), lines.value(r, "id").toLongLong(), lines.text(r, "g_sn"));
        session().SubModuleCode = QStringLiteral("cgth");
    };
    h.deleteLine = DeletePendingReturnLine;
    h.linesChanged = UpdatePendingReturnAmounts;
    h.focused = [this](int r) {
        // Also run while the page is being made, before the window holds it.
        if (m_pendingPage) ui->lblShGhs->setText(r < 0 ? QString() : m_pendingPage->list().text(r, "ghs_name"));
    };
    h.canRedate = [] { return HasRight("qtcz", 8); };
    return h;
}

void TF_Cgth::searchPending() {
    m_pendingPage->search();
}

void TF_Cgth::setShspList() {
    m_pendingPage->showFocusedLines();
}
