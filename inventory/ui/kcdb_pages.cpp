// The transfer window's columns, its page of pending transfers and its query of approved ones: the
// documents, the totals per goods and the detail, with the lines of the focused row.
#include "ckxlh.h"
#include "clock.h"
#include "datemenu.h"
#include "datepresets.h"
#include "doclist.h"
#include "docreport.h"
#include "gridkit.h"
#include "kcdb.h"
#include "kcdb_add.h"
#include "kcdb_cx.h"
#include "kcdb_sele.h"
#include "listreport.h"
#include "menuregistry.h"
#include "picklists.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "ui_kcdb.h"
#include "uikit.h"
#include "unapprovestock.h"
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>

using namespace inventory;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kQty = QStringLiteral("0.##");

bool seeCost() {
    return SysParams().CanSeeCostPrice;
}
// The price columns follow the price basis: the selling price with basis 1, else the unit price and
// the amount for operators who may see costs.
bool showUnitPrice() {
    return TransferPriceBasis() != 1 && seeCost();
}
bool showSalePrice() {
    return TransferPriceBasis() == 1;
}
// Amounts follow the price they are built on. With basis 1 they show for everyone; with another
// basis an operator without the cost right loses both unit price and amount, since the amount
// divided by the quantity would give the price away.
bool showAmount() {
    return TransferPriceBasis() == 1 || seeCost();
}

// The line columns the pending page and the query page share.
QList<ColumnSpec> lineColumns() {
    // Some keys are also read by name elsewhere: id and g_sn in the changeLine hook, g_sn and
    // g_xlh in btnCxSerialClick. A renamed key has to be changed there too.
    return {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
            {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
            {"g_name", QStringLiteral("商品名称"), 150},
            {"db_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, showUnitPrice},
            {"db_sj", QStringLiteral("售价"), 80, kMoney, FooterKind::None, {}, {}, showSalePrice},
            {"db_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
            {"db_zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("总金额："), {}, showAmount},
            {"dw_name", QStringLiteral("单位"), 50},
            {"gg_name", QStringLiteral("规格型号"), 80},
            {"color_name", QStringLiteral("颜色"), 60},
            {"g_xlh", QStringLiteral("手机串号"), 150}};
}
} // namespace

// Holds the same keys as lineColumns in another order and with other widths. The two lists are
// separate, so a column added to one does not appear in the other.
QList<ColumnSpec> TF_Kcdb::entryColumns() {
    return {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                    {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
                    {"g_name", QStringLiteral("商品名称"), 160},
                    {"dw_name", QStringLiteral("单位"), 50},
                    {"gg_name", QStringLiteral("规格型号"), 90},
                    {"color_name", QStringLiteral("颜色"), 60},
                    {"db_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, showUnitPrice},
                    {"db_sj", QStringLiteral("售价"), 80, kMoney, FooterKind::None, {}, {}, showSalePrice},
                    {"db_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
                    {"db_zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("总金额："), {},
                     showAmount},
                    {"g_xlh", QStringLiteral("手机串号"), 160}};
}

// ---- pending page ----

void TF_Kcdb::buildPendingPage() {
    // The spec describes how the page looks and the hooks say what its actions do; both are
    // complete before makePendingPage receives them. The hooks look up m_pendingPage when they
    // run, not when they are created.
    PendingPageSpec s;
    s.kind = QStringLiteral("DB");
    s.docColumns = {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
              {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"out_name", QStringLiteral("调出仓库"), 90},
              {"in_name", QStringLiteral("调入仓库"), 90},
              {"db_dbrq", QStringLiteral("调拨日期"), 90},
              {"u_name", QStringLiteral("经办人"), 70},
              {"a_name", QStringLiteral("操作员"), 70},
              {"db_note", QStringLiteral("备注"), 150}};
    s.lineColumns = lineColumns();
    s.keyCaption = QStringLiteral("请输入单据相关信息进行查询：");
    s.approveQuestion = QStringLiteral("您确定要审核当前选中的单据吗！");
    s.objectNames = {{"tchkKey", "tShKey"}, {"btnSearch", "btnShSearch"}, {"btnShSerials", "btnShSerial"}};
    // Approved from the list's menu only.
    s.hiddenButtons = {"btnShCheck"};
    s.menu = {{PendingPageSpec::Action::Approve, QStringLiteral("审核单据(&Y)")},
              {PendingPageSpec::Action::DeleteDoc, QStringLiteral("删除单据(&Z)")}};

    PendingPageHooks h;
    h.list = [](const QString& key) { return PendingTransfers(key); };
    h.lines = [](qint64, const QString& no) { return TransferLines(no); };
    // Approval gets a row number and turns it into the document's id, while the deletion below
    // goes by the document number of the focused row.
    h.approve = [this](int r) { return ApproveTransfer(m_pendingPage->list().value(r, "id").toLongLong()); };
    // The id passed in is not used. The delete call hands back nothing that is checked, so the
    // hook itself reports success.
    h.deleteDoc = [this](qint64) {
        DeletePendingTransfer(m_pendingPage->currentNo());
        return Outcome::success();
    };
    h.redate = [](const QString& no, const QString& newNo, const QDate& date) {
        return RedatePendingTransfer(no, newNo, DateText(date));
    };
    // SubModuleCode is "kcdbsh" exactly while the modal picker runs, marking the pending document
    // as the one being served, and returns to "kcdb" afterwards. The owner is set before the run
    // because the picker reads its context on activation.
    h.addLine = [this](qint64) {
        session().SubModuleCode = QStringLiteral("kcdbsh");
        TF_Kcdb_Add& picker = WindowRegistry::get<TF_Kcdb_Add>();
        picker.setOwner(this);
        Modal().run(picker);
        session().SubModuleCode = QStringLiteral("kcdb");
    };
    // The row number is resolved to the line's id and goods number before the editor opens, so the
    // edit does not depend on the row's position. As in addLine, SubModuleCode marks the pending
    // document for the duration.
    h.changeLine = [this](qint64, int r) {
        const ListModel& lines = m_pendingPage->lines();
        session().ModuleCode = QStringLiteral("modish");
        session().SubModuleCode = QStringLiteral("kcdbsh");
        editLine(LineMode::Pending, lines.value(r, "id").toLongLong(), lines.text(r, "g_sn"));
        session().SubModuleCode = QStringLiteral("kcdb");
    };
    h.deleteLine = [this](qint64, qint64 lineId) {
        DeletePendingLine(m_pendingPage->currentNo(), lineId);
        // The list is read again either way: a document gone with its last line drops out of it.
        return true;
    };
    h.canPrintList = [] { return seeCost(); };
    h.printList = [this] {
        ListReportSpec spec;
        spec.title = QStringLiteral("待审核库存调拨货品单据表");
        spec.headerLines = {QStringLiteral("打印时间：") + NowText()};
        spec.footerLines = {QStringLiteral("记录数：") + QString::number(m_pendingPage->list().rowCount())};
        ListReportFromView(*m_pendingPage->grid(), spec).preview(this);
    };

    s.showFocusedNo = true;
    makePendingPage(s, h, ui->cxTab2);
    ui->layout_18->addWidget(m_pendingPage);
}

void TF_Kcdb::searchPending() {
    m_pendingPage->search();
}

// ---- query page ----

void TF_Kcdb::buildQueryPage() {
    // The numbers 0, 1 and 2 stand for documents, totals per goods and detail throughout this
    // page: in m_query, in m_queryGrids, in the result of queryTable and in the print titles. A
    // reordering has to be made in all of them.
    const QList<ColumnSpec> docs{
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"out_name", QStringLiteral("调出仓库"), 90},
        {"in_name", QStringLiteral("调入仓库"), 90},
        {"db_dbrq", QStringLiteral("调拨日期"), 90},
        {"db_checker", QStringLiteral("审核人"), 70},
        {"db_chkrq", QStringLiteral("审核日期"), 90},
        {"u_name", QStringLiteral("经办人"), 70},
        {"a_name", QStringLiteral("操作员"), 70},
        {"db_note", QStringLiteral("备注"), 150}};
    BindGrid(ui->gridCxDocs, m_query[0], docs);
    BindGrid(ui->gridCxSum, m_query[1],
             {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("商品数：")},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 80},
              {"sl", QStringLiteral("调拨数量"), 70, kQty, FooterKind::Sum, QStringLiteral("数量：")},
              {"zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("总金额："), {}, showAmount},
              {"g_bz", QStringLiteral("备注"), 120}});
    BindGrid(ui->gridCxDetail, m_query[2],
             {{"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"db_dbrq", QStringLiteral("调拨日期"), 90},
              {"out_name", QStringLiteral("调出仓库"), 90},
              {"in_name", QStringLiteral("调入仓库"), 90},
              {"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"db_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, showUnitPrice},
              {"db_sj", QStringLiteral("售价"), 80, kMoney, FooterKind::None, {}, {}, showSalePrice},
              {"db_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
              {"db_zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("总金额："), {}, showAmount},
              {"db_checker", QStringLiteral("审核人"), 70},
              {"db_chkrq", QStringLiteral("审核日期"), 90},
              {"u_name", QStringLiteral("经办人"), 70},
              {"a_name", QStringLiteral("操作员"), 70},
              {"g_xlh", QStringLiteral("手机串号"), 150},
              {"db_note", QStringLiteral("备注"), 120}});
    // These are the columns for the lines of a document; showQueryLines replaces them when a row
    // of the totals is focused.
    BindGrid(ui->gridCxLines, m_queryLines, lineColumns());

    // Picking a date preset searches directly rather than through tableChosen, so the advanced
    // filters stay in force.
    ui->btnDate->setMenu(DatePresetMenu(this, ui->date1, ui->date2, [this] { searchQuery(); }));
    ui->btnDate->setPopupMode(QToolButton::InstantPopup);
    onClick(ui->btnCx, &TF_Kcdb::searchQuery);
    onClick(ui->btnCxAdv, &TF_Kcdb::btnCxAdvClick);
    onClick(ui->btnCxView, &TF_Kcdb::btnCxViewClick);
    onClick(ui->btnCxUncheck, &TF_Kcdb::btnCxUncheckClick);
    onClick(ui->btnCxPrint, &TF_Kcdb::btnCxPrintClick);
    onClick(ui->btnCxExport, &TF_Kcdb::btnCxExportClick);
    onClick(ui->btnCxSerial, &TF_Kcdb::btnCxSerialClick);
    onClick(ui->btnCxExit, [this] { close(); });
    for (QRadioButton* rb : {ui->rbDocs, ui->rbSum, ui->rbDetail})
        onSignal(rb, &QRadioButton::toggled, [this](bool on) {
            // Switching tables toggles two buttons, one off and one on. Reacting only to the one
            // going on gives a single query per switch.
            if (on) tableChosen();
        });
    for (int t = 0; t < 3; ++t) {
        // A view gets a new selection model whenever a model is set on it, so these connections
        // have to come after BindGrid, and binding a grid again would lose them. The handler takes
        // no table number because showQueryLines works out the visible table itself.
        onSignal(m_queryGrids[t]->selectionModel(), &QItemSelectionModel::currentRowChanged,
                 [this] { showQueryLines(); });
        onSignal(m_queryGrids[t], &QTableView::doubleClicked, [this] { btnCxViewClick(); });
    }
}

// Entered, the page shows this month's approved transfers without the advanced filters, as
// documents.
void TF_Kcdb::queryPageShown() {
    // On 17 May, for example, the range becomes 1 May to 17 May.
    const QDate today = Clock::now().date();
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    m_filterOut.clear();
    m_filterIn.clear();
    m_filterUser.clear();
    // Checking a button that is already checked emits no toggled signal, so in that case the
    // search is started by hand. Otherwise setChecked leads through toggled and tableChosen to the
    // search, and calling it here as well would run the query twice.
    if (ui->rbDocs->isChecked())
        searchQuery();
    else
        ui->rbDocs->setChecked(true);
}

int TF_Kcdb::queryTable() const {
    // The documents are the fallback, so 0 is also the answer when neither of the other two
    // buttons is checked.
    return ui->rbSum->isChecked() ? 1 : ui->rbDetail->isChecked() ? 2 : 0;
}

QueryFilter TF_Kcdb::queryFilter() const {
    // The dates are taken from the editors at the moment of the call, while the three codes come
    // from the members that the advanced query sets.
    QueryFilter f;
    f.from = RangeStart(ui->date1->date());
    f.to = RangeEnd(ui->date2->date());
    f.outWarehouse = m_filterOut;
    f.inWarehouse = m_filterIn;
    f.userSn = m_filterUser;
    return f;
}

// Turns the "all" code of the combos into an empty string, the form in which the filter means no
// restriction. It only stores the values; the caller has to run searchQuery for them to show.
void TF_Kcdb::setQueryFilter(const QString& out, const QString& in, const QString& user) {
    const auto code = [](const QString& c) { return c == kAllCode ? QString() : c; };
    m_filterOut = code(out);
    m_filterIn = code(in);
    m_filterUser = code(user);
}

void TF_Kcdb::tableChosen() {
    // Another table starts without the advanced query's filters.
    m_filterOut.clear();
    m_filterIn.clear();
    m_filterUser.clear();
    searchQuery();
}

// Shows the grid of the chosen table, loads it and then brings the lines below into step. The
// detail table already lists single lines, so the lines grid, its captions and the serial button
// are hidden for it.
void TF_Kcdb::searchQuery() {
    const int t = queryTable();
    for (int i = 0; i < 3; ++i)
        m_queryGrids[i]->setVisible(i == t);
    ui->btnCxSerial->setVisible(t != 2);
    ui->gridCxLines->setVisible(t != 2);
    ui->lblCxCaption->setVisible(t != 2);
    ui->lblCxNo->setVisible(t != 2);
    const QueryFilter f = queryFilter();
    QSqlQuery q = t == 0 ? ApprovedTransfers(f) : t == 1 ? TransferSummary(f) : TransferDetail(f);
    m_query[t]->load(q);
    FocusFirstRow(m_queryGrids[t], *m_query[t]);
    ui->lblFooterCx->setText(GridFooterText(*m_query[t]));
    // Called directly instead of relying on the row change signal: an empty result has no row to
    // focus, and the lines and number of the previous search would stay on screen.
    showQueryLines();
}

void TF_Kcdb::showQueryLines() {
    const int t = queryTable();
    const int r = FocusedRow(m_queryGrids[t], *m_query[t]);
    // With no focused row, or in the detail table, old lines and caption must go, or they would
    // seem to belong to the new result.
    if (t == 2 || r < 0) {
        m_queryLines->clearRows();
        ui->lblCxNo->clear();
        return;
    }
    if (t == 0) {
        const QString no = m_query[0]->text(r, "gl_djh");
        ui->lblCxNo->setText(no);
        // Set again each time, because a focused row of the totals may have left its own columns
        // in this shared list.
        m_queryLines->setColumns(lineColumns());
        QSqlQuery q = TransferLines(no);
        m_queryLines->load(q);
    } else {
        // A row of the totals is a good rather than a document, so the caption shows its name and
        // the lines become the transfers it occurs in.
        ui->lblCxNo->setText(m_query[1]->text(r, "g_name"));
        m_queryLines->setColumns({{"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
                                  {"db_dbrq", QStringLiteral("调拨日期"), 90},
                                  {"out_name", QStringLiteral("调出仓库"), 90},
                                  {"in_name", QStringLiteral("调入仓库"), 90},
                                  {"db_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, showUnitPrice},
                                  {"db_sj", QStringLiteral("售价"), 80, kMoney, FooterKind::None, {}, {}, showSalePrice},
                                  {"db_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
                                  {"db_zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("总金额："), {},
                                   showAmount},
                                  {"db_checker", QStringLiteral("审核人"), 70},
                                  {"db_chkrq", QStringLiteral("审核日期"), 90},
                                  {"u_name", QStringLiteral("经办人"), 70},
                                  {"a_name", QStringLiteral("操作员"), 70},
                                  {"db_note", QStringLiteral("备注"), 120}});
        // Uses the same filter as the totals, narrowed to the goods number of the focused row, so
        // that the listed transfers are those behind its quantity.
        QSqlQuery q = TransferDetail(queryFilter(), m_query[1]->text(r, "g_sn"));
        m_queryLines->load(q);
    }
    // Both branches have just replaced the columns, so the visibility rules for prices and amounts
    // must be applied to the grid again.
    ApplyColumnRules(ui->gridCxLines, *m_queryLines);
    FocusFirstRow(ui->gridCxLines, *m_queryLines);
}

// The totals have no document number of their own, so there it comes from the focused row of the
// lines grid, which then lists transfers. The callers take an empty result as nothing to act on.
QString TF_Kcdb::currentQueryNo() const {
    const int t = queryTable();
    if (t == 1) return FocusedDocNo(ui->gridCxLines, *m_queryLines);
    return FocusedDocNo(m_queryGrids[t], *m_query[t]);
}

void TF_Kcdb::btnCxAdvClick() {
    // Cleared before the dialog opens, so that a "1" left over from an earlier use is not taken
    // for OK.
    session().HandOverValue.clear();
    WindowRegistry::showModal<TF_Kcdb_Cx>();
    if (session().HandOverValue != QLatin1String("1")) return;
    session().HandOverValue.clear();
    // The dialog refills its combos only on activation, so the choice can still be read after it
    // has closed.
    const TF_Kcdb_Cx& dlg = WindowRegistry::get<TF_Kcdb_Cx>();
    setQueryFilter(dlg.outCode(), dlg.inCode(), dlg.userCode());
    searchQuery();
}

void TF_Kcdb::btnCxViewClick() {
    const QString no = currentQueryNo();
    if (!no.isEmpty()) PreviewStoredDoc(no, this);
}

// Works on the documents table alone, where the focused row is exactly one document. The list is
// read again only if the call returns true, so otherwise the rows and the focus stay as they are.
void TF_Kcdb::btnCxUncheckClick() {
    if (queryTable() != 0) {
        ShowInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    const QString no = currentQueryNo();
    if (no.isEmpty()) return;
    if (UnapproveTransferDoc(no)) searchQuery();
}

void TF_Kcdb::btnCxPrintClick() {
    const int t = queryTable();
    // Printing requires the cost right whatever the price basis. With basis 1 an operator without
    // it sees amounts on screen, but this returns without printing.
    if (m_query[t]->rowCount() == 0 || !seeCost()) return;
    static const QString titles[] = {QStringLiteral("库存调拨货品单据表"), QStringLiteral("库存调拨货品汇总表"),
                                     QStringLiteral("库存调拨货品明细表")};
    ListReportSpec spec;
    spec.title = titles[t];
    spec.headerLines = {QStringLiteral("查询日期：") + DateText(ui->date1->date()) + QStringLiteral(" 至 ") +
                        DateText(ui->date2->date())};
    spec.footerLines = {QStringLiteral("记录数：") + QString::number(m_query[t]->rowCount())};
    // The summary and the detail add up their quantities and amounts.
    QHash<int, QString> totals;
    // Totals are keyed by column position, looked up from the field name because the tables
    // differ: the summary uses sl and zje, the detail db_sl and db_zje. The documents table has no
    // quantity or amount column and gets no totals.
    if (t > 0) {
        const ListModel& m = *m_query[t];
        const QString qty = t == 1 ? QStringLiteral("sl") : QStringLiteral("db_sl");
        const QString amount = t == 1 ? QStringLiteral("zje") : QStringLiteral("db_zje");
        totals.insert(m.columnOf(qty), FormatNumber(m.sum(qty), kQty));
        if (showAmount()) totals.insert(m.columnOf(amount), FormatNumber(m.sum(amount), kMoney));
    }
    ListReportFromView(*m_queryGrids[t], spec, totals).preview(this);
}

void TF_Kcdb::btnCxExportClick() {
    const int t = queryTable();
    if (m_query[t]->rowCount() == 0) return;
    ExportGrid(this, m_queryGrids[t], *m_query[t]);
}

void TF_Kcdb::btnCxSerialClick() {
    // Only under the documents table do the lines carry g_sn and g_xlh. Under the totals they are
    // transfers without these columns, so the click does nothing there.
    if (queryTable() != 0) return;
    const int r = FocusedRow(ui->gridCxLines, *m_queryLines);
    if (r < 0) return;
    OpenLineSerials(m_queryLines->text(r, "g_sn"), m_queryLines->text(r, "g_xlh"));
}
