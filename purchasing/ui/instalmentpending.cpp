// The instalment window's page of pending documents: the registry's pending page of the side's kind
// with its menus, the focused document's warehouse over its lines and the line changes through the
// chooser and the line editor.
#include "cgrk_add.h"
#include "cgrk_sele.h"
#include "instalmentwindow.h"
#include "messages.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "ui_instalmentwindow.h"
#include "uikit.h"
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

// Builds the page in a fixed order: fill the spec, create the page with its hooks, then add what
// the spec does not carry, namely the print action, the lines' menu, the warehouse label and the
// refresh on tab change. Everything after makePendingPage uses m_pendingPage, so none of it can
// move above that call.
void TInstalmentWindow::buildPendingPage() {
    // The side changes captions only; the column keys are the same for both. The lines' "source"
    // column, for example, is headed 进货单号 inward and 销售单号 outward, so the rows of either side must
    // carry the same field names.
    const bool in = inward();
    PendingPageSpec s;
    s.kind = InstalmentKind(m_side);
    s.docColumns = {
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"party", in ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), 140},
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"docdate", QStringLiteral("开单日期"), 90},
        {"ck_name", QStringLiteral("仓库"), 90},
        {"qty", in ? QStringLiteral("入库数量") : QStringLiteral("出库数量"), 70, "0.##", FooterKind::Sum},
        {"u_name", QStringLiteral("经办人"), 70},
        {"a_name", QStringLiteral("操作员"), 70},
        {"note", QStringLiteral("备注"), 150}};
    s.lineColumns = {
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"g_sn", QStringLiteral("商品编号"), 90},
        {"g_name", QStringLiteral("商品名称"), 140},
        {"gg_name", QStringLiteral("规格型号"), 90},
        {"color_name", QStringLiteral("颜色"), 60},
        {"dw_name", QStringLiteral("单位"), 50},
        {"qty", QStringLiteral("数量"), 70, "0.##", FooterKind::Sum},
        {"source", in ? QStringLiteral("进货单号") : QStringLiteral("销售单号"), 120},
        {"t_jhrq", QStringLiteral("交货日期"), 90}};
    s.keyCaption = QStringLiteral("单据号/仓库/备注：");
    s.listTitle = in ? QStringLiteral("待审核入库单") : QStringLiteral("待审核出库单");
    s.listColumns = {{"gl_djh", QStringLiteral("单据号")}, {"docdate", QStringLiteral("开单日期")},
                     {"ck_name", QStringLiteral("仓库")},  {"qty", QStringLiteral("数量")},
                     {"u_name", QStringLiteral("经办人")}, {"a_name", QStringLiteral("操作员")},
                     {"note", QStringLiteral("备注")}};
    s.approveQuestion = QStringLiteral("您确定要审核当前选中的单据吗！");
    s.captions = {{"btnShCheck", QStringLiteral("单据审核")}};
    // The left names are the page's own, the same ones captions uses as keys (btnShCheck above);
    // the right ones are this window's.
    s.objectNames = {{"tchkKey", "tKey2"},
                     {"btnSearch", "btnSearch2"},
                     {"btnShView", "btnView"},
                     {"btnShDelDoc", "btnDeleteDoc"},
                     {"btnShPrint", "btnPrintList"},
                     {"btnShCheck", "btnCheck"},
                     {"btnShAll", "btnCheckAll"},
                     {"btnShExport", "btnExport"},
                     {"btnShExit", "btnExit2"},
                     {"cxGrid2View", "gridPending"},
                     {"cxGrid3View", "gridPendingLines"}};
    using Action = PendingPageSpec::Action;
    // Export has to stay last, because the print action is later inserted in front of whichever
    // action ends the menu.
    s.menu = {{Action::Approve, QStringLiteral("单据审核(&W)")},
              {Action::View, QStringLiteral("查看单据(&X)")},
              {Action::DeleteDoc, QStringLiteral("删除单据(&Y)")},
              {Action::Export, QStringLiteral("导出Excel表(&E)")}};

    // The hooks capture this and read m_pendingPage only when they run, which is why they can be
    // made before the page exists.
    makePendingPage(s, pendingHooks(), ui->cxTab2);
    ui->layPending->addWidget(m_pendingPage);

    // The list's menu prints the list before its export.
    QMenu* menu = m_pendingPage->menu();
    auto* printList = new QAction(QStringLiteral("打印(&Z)"), menu);
    onTriggered(printList, [this] { m_pendingPage->printList(); });
    // With an empty menu the null position makes Qt append the action instead.
    menu->insertAction(menu->actions().isEmpty() ? nullptr : menu->actions().last(), printList);

    // The lines' menu: the page's line changes.
    QTableView* linesGrid = m_pendingPage->linesGrid();
    // With this policy Qt builds the context menu from the grid's own actions, so addAction is
    // enough and the order of the lineAction calls is the order of the menu.
    linesGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto lineAction = [this, linesGrid](const QString& text, const char* name,
                                              void (TPendingPage::*run)()) {
        auto* a = new QAction(text, linesGrid);
        a->setObjectName(QString::fromLatin1(name));
        linesGrid->addAction(a);
        // Captures run by value, since the action outlives this method and lineAction's
        // parameters.
        onTriggered(a, [this, run] { (m_pendingPage->*run)(); });
    };
    lineAction(QStringLiteral("增加商品(&X)"), "actShAdd", &TPendingPage::addLine);
    lineAction(QStringLiteral("修改商品(&Y)"), "actShModi", &TPendingPage::changeLine);
    lineAction(QStringLiteral("删除商品 (&Z)"), "actShDele", &TPendingPage::deleteLine);

    // The focused document's warehouse over its lines.
    auto* warehouse = new QLabel(m_pendingPage);
    // The focused hook finds the label by this name; if the two differ, findChild returns null and
    // the warehouse text is never updated.
    warehouse->setObjectName("lblShCk");
    m_pendingPage->linesBar()->insertWidget(0, new QLabel(QStringLiteral("仓库："), m_pendingPage));
    m_pendingPage->linesBar()->insertWidget(1, warehouse);

    // Brought to the front, the page lists every pending document again.
    onSignal(ui->cxPage, &QTabWidget::currentChanged, [this](int i) {
        // The signal fires for every tab of the window, so other tabs are passed over, as are
        // changes made while m_resetting is set.
        if (ui->cxPage->widget(i) != ui->cxTab2 || m_resetting) return;
        // Cleared before the search, so that a key left from an earlier visit does not narrow the
        // list.
        m_pendingPage->keyEdit()->clear();
        m_pendingPage->search();
    });
}

// Connects the generic page to this side's document functions. Several hooks ignore the id they
// are given and work by document number, taken from the focused row through currentNo(), so the
// focus must still be on the document concerned when they run.
PendingPageHooks TInstalmentWindow::pendingHooks() {
    PendingPageHooks h;
    h.list = [this](const QString& key) { return PendingInstalmentDocs(m_side, key); };
    h.lines = [this](qint64, const QString& no) { return InstalmentDocLines(m_side, no); };
    h.deleteDoc = [this](qint64) {
        DeletePendingDoc(m_side, m_pendingPage->currentNo());
        return Outcome::success();
    };
    h.addLine = [this](qint64) {
        // ck_sn and party_sn are not among the displayed columns, so the rows from
        // PendingInstalmentDocs must carry them as well.
        InstalmentChooserTarget t{m_pendingPage->currentNo(),
                                  m_pendingPage->currentText("ck_sn"),
                                  m_pendingPage->currentText("party_sn"),
                                  entryDate(),
                                  true,
                                  true};
        ChooseInstalmentLines(m_side, t);
        // Puts the session back on this window's module code once the chooser call returns.
        session().SubModuleCode = moduleCode();
    };
    h.changeLine = [this](qint64, int r) {
        const ListModel& lines = m_pendingPage->lines();
        const bool in = inward();
        Session& s = session();
        // The session codes and the picked key are set before the editor call and reset after it.
        // Inward the pair is cgjh_modish and cgjhsh, outward spck_modish and spcksh.
        s.ModuleCode = in ? "cgjh_modish" : "spck_modish";
        s.SubModuleCode = in ? "cgjhsh" : "spcksh";
        s.PickedKey = lines.text(r, "id2");
        InstalmentLineTarget t;
        t.mode = InstalmentLineTarget::Mode::DocLine;
        // Two different ids go into the target: id2 names the source line, while id below names
        // the document's own line. Swapping them would point the editor at the wrong row.
        t.sourceLineId = lines.value(r, "id2").toLongLong();
        t.warehouseSn = m_pendingPage->currentText("ck_sn");
        t.rowId = lines.value(r, "id").toLongLong();
        t.qty = Decimal::fromVariant(lines.value(r, "qty"));
        t.serials = lines.text(r, "g_xlh");
        t.deliveryDate = lines.text(r, "t_jhrq");
        EditInstalmentLine(m_side, t);
        s.SubModuleCode = moduleCode();
        s.ModuleCode.clear();
        s.PickedKey.clear();
    };
    h.deleteLine = [this](qint64, qint64 lineId) {
        return DeletePendingLine(m_side, m_pendingPage->currentNo(), lineId);
    };
    // The add, change and delete hooks do not recount the document themselves; this hook does it
    // for them.
    h.linesChanged = [this](qint64) { RecountPendingDoc(m_side, m_pendingPage->currentNo()); };
    h.focused = [this](int r) {
        // Both null checks matter: the page pointer may not be set yet, and the label is added
        // only after the page has been created. A negative row means no document is focused and
        // blanks the text.
        if (auto* l = m_pendingPage ? m_pendingPage->findChild<QLabel*>("lblShCk") : nullptr)
            l->setText(r < 0 ? QString() : m_pendingPage->list().text(r, "ck_name"));
    };
    // Evaluated at each call, against right 9 of cggl inward or of xsgl outward.
    h.canApprove = [this] { return HasRight(inward() ? "cggl" : "xsgl", 9); };
    // An approval moves stock and closes source lines: the query pages show it.
    h.approved = [this] {
        reloadLines();
        m_query->search();
        m_open->search();
    };
    return h;
}
