// The loss and overflow window's query of approved documents of one kind: the documents, the totals
// per goods and the detail, with the lines of the focused row, the cancellation of an approval, the
// print, the export and the advanced filters.
#include "bsby.h"
#include "bsby_cx.h"
#include "clock.h"
#include "datemenu.h"
#include "datepresets.h"
#include "doclist.h"
#include "docreport.h"
#include "gridkit.h"
#include "listreport.h"
#include "menuregistry.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "ui_bsby.h"
#include "uikit.h"
#include "unapprovestock.h"
#include <QComboBox>
#include <QDateEdit>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTableView>

using namespace inventory;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kQty = QStringLiteral("0.00;-0.00");

bool seeCost() {
    return SysParams().CanSeeCostPrice;
}
} // namespace

// The constructor must have filled the view, grid and model arrays before this runs. The grids are
// bound first because a Qt view gets its selection model along with its model, and the row signals
// connected at the end need it.
void TF_Bsby::wireQueryPage() {
    const QString qtyCaption = QStringLiteral("数量");
    BindGrid(m_queryGrids[0], m_query[0],
             {{"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"rq", QStringLiteral("日期"), 90},
              {"ck_name", QStringLiteral("仓库"), 90},
              {"checker", QStringLiteral("审核人"), 70},
              {"chkrq", QStringLiteral("审核日期"), 90},
              {"u_name", QStringLiteral("经办人"), 70},
              {"a_name", QStringLiteral("操作员"), 70},
              {"note", QStringLiteral("备注"), 150}});
    BindGrid(m_queryGrids[1], m_query[1],
             {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("商品数：")},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 80},
              {"sl", qtyCaption, 70, kQty, FooterKind::Sum, QStringLiteral("数量：")},
              {"g_bz", QStringLiteral("备注"), 120}});
    // These columns serve twice: for the detail table, and through m_query[2]->columns() for the
    // lines under a row of the totals.
    const QList<ColumnSpec> detail{
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"rq", QStringLiteral("日期"), 90},
        {"g_sn", QStringLiteral("商品编号"), 90},
        {"g_name", QStringLiteral("商品名称"), 150},
        {"dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, seeCost},
        {"sl", qtyCaption, 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
        {"zje",
         QStringLiteral("总金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("总金额："),
         {},
         seeCost},
        {"ck_name", QStringLiteral("仓库"), 90},
        {"checker", QStringLiteral("审核人"), 70},
        {"chkrq", QStringLiteral("审核日期"), 90},
        {"u_name", QStringLiteral("经办人"), 70},
        {"a_name", QStringLiteral("操作员"), 70},
        {"note", QStringLiteral("备注"), 120},
        {"g_xlh", QStringLiteral("手机串号"), 150, "", FooterKind::None, {}, {}, {}, true}};
    BindGrid(m_queryGrids[2], m_query[2], detail);
    // The line grid starts with the document layout; showQueryLines() exchanges the columns when
    // the view changes.
    BindGrid(ui->gridCxLines, m_queryLines, lineColumns());

    ui->btnDate->setMenu(DatePresetMenu(this, ui->date1, ui->date2, [this] { searchQuery(); }));
    onClick(ui->btnCx, &TF_Bsby::searchQuery);
    onClick(ui->btnCxUncheck, &TF_Bsby::btnCxUncheckClick);
    onClick(ui->btnCxView, &TF_Bsby::btnCxViewClick);
    onClick(ui->btnCxPrint, &TF_Bsby::btnCxPrintClick);
    onClick(ui->btnCxExport, &TF_Bsby::btnCxExportClick);
    onClick(ui->btnCxSerial, &TF_Bsby::btnCxSerialClick);
    onClick(ui->btnCxFilter, &TF_Bsby::btnCxFilterClick);
    onClick(ui->btnCxExit, [this] { close(); });
    onSignal(ui->comCxKind, &QComboBox::currentIndexChanged, [this] { searchQuery(); });
    // Switching views sends two signals, one from the button going off and one from the button
    // coming on. Only the second starts a search, so a switch queries once.
    for (QRadioButton* rb : m_views)
        onSignal(rb, &QRadioButton::toggled, [this](bool on) {
            if (on) searchQuery();
        });
    // The summary's document lines preview their document as the tables do.
    onSignal(ui->gridCxLines, &QTableView::doubleClicked, [this] {
        if (queryTable() == 1) btnCxViewClick();
    });
    for (QTableView* g : m_queryGrids) {
        onSignal(g->selectionModel(), &QItemSelectionModel::currentRowChanged, [this] { showQueryLines(); });
        onSignal(g, &QTableView::doubleClicked, [this] { btnCxViewClick(); });
    }
}

// Entered, the page shows this month's approved documents of the first kind without the advanced
// filters, as documents.
void TF_Bsby::queryPageShown() {
    // On 17 May, for example, the range becomes 1 May to 17 May.
    const QDate today = Clock::now().date();
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    m_filterWarehouse.clear();
    m_filterUser.clear();
    m_filterStocktake = false;
    {
        // Without the blocker a change of kind would already search here, still in the view that
        // was last selected.
        const QSignalBlocker b(ui->comCxKind);
        ui->comCxKind->setCurrentIndex(0);
    }
    // A button that is already checked sends no signal when checked again, so the search is called
    // directly. Otherwise checking it starts the search through its toggled handler. Either way
    // there is one search.
    if (m_views[0]->isChecked())
        searchQuery();
    else
        m_views[0]->setChecked(true);
}

int TF_Bsby::queryTable() const {
    return m_views[1]->isChecked() ? 1 : m_views[2]->isChecked() ? 2 : 0;
}

// Collects everything a search depends on, so that the tables, the lines under a totals row and
// the print title all take the kind from one place. As on the entry page, any index but 1 means
// loss.
AdjustFilter TF_Bsby::queryFilter() const {
    AdjustFilter f;
    f.kind = ui->comCxKind->currentIndex() == 1 ? Adjust::Overflow : Adjust::Loss;
    f.from = RangeStart(ui->date1->date());
    f.to = RangeEnd(ui->date2->date());
    f.warehouse = m_filterWarehouse;
    f.userSn = m_filterUser;
    f.stocktakeOnly = m_filterStocktake;
    return f;
}

// Loads only the table in view. The other two keep their old rows, which do no harm because
// switching to a view searches again. The line grid is hidden for the detail, whose rows are lines
// already.
void TF_Bsby::searchQuery() {
    const int t = queryTable();
    for (int i = 0; i < 3; ++i)
        m_queryGrids[i]->setVisible(i == t);
    ui->gridCxLines->setVisible(t != 2);
    const AdjustFilter f = queryFilter();
    QSqlQuery q = t == 0 ? ApprovedAdjusts(f) : t == 1 ? AdjustSummary(f) : AdjustDetail(f);
    m_query[t]->load(q);
    FocusFirstRow(m_queryGrids[t], *m_query[t]);
    // Called outright because an empty result has no row to focus, and the lines of the previous
    // search would otherwise remain.
    showQueryLines();
}

void TF_Bsby::showQueryLines() {
    const int t = queryTable();
    const int r = FocusedRow(m_queryGrids[t], *m_query[t]);
    // The detail has no lines below it, and without a focused row there is nothing to look up, so
    // the grid is emptied.
    if (t == 2 || r < 0) {
        m_queryLines->clearRows();
        return;
    }
    if (t == 0) {
        m_queryLines->setColumns(lineColumns());
        QSqlQuery q = AdjustLines(m_query[0]->text(r, "gl_djh"));
        m_queryLines->load(q);
    } else {
        // A totals row stands for goods, not for a document. Its lines are therefore detail rows,
        // limited to that goods number under the same filters, and they carry the document number
        // that currentQueryNo() needs.
        m_queryLines->setColumns(m_query[2]->columns());
        QSqlQuery q = AdjustDetail(queryFilter(), m_query[1]->text(r, "g_sn"));
        m_queryLines->load(q);
    }
    // The columns have just been replaced, so the rules for showing them have to be applied to the
    // new set.
    ApplyColumnRules(ui->gridCxLines, *m_queryLines);
    FocusFirstRow(ui->gridCxLines, *m_queryLines);
}

// In the totals the document number can only come from the focused line below; in the other two
// views the main table's own row has it.
QString TF_Bsby::currentQueryNo() const {
    const int t = queryTable();
    if (t == 1) return FocusedDocNo(ui->gridCxLines, *m_queryLines);
    return FocusedDocNo(m_queryGrids[t], *m_query[t]);
}

void TF_Bsby::btnCxViewClick() {
    const QString no = currentQueryNo();
    if (!no.isEmpty()) PreviewStoredDoc(no, this);
}

void TF_Bsby::btnCxUncheckClick() {
    // The other views do not list one row per document, so the operator is sent back to the
    // documents table before an approval is cancelled.
    if (queryTable() != 0) {
        ShowInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    const QString no = currentQueryNo();
    if (no.isEmpty()) return;
    // Each kind has its own cancelling routine, chosen by the document's number and not by the
    // combo. The list is searched again only when the cancellation went through, since the
    // document is then no longer approved.
    const bool done =
        AdjustKindOfNo(no).kind == Adjust::Loss ? UnapproveLossDoc(no) : UnapproveOverflowDoc(no);
    if (done) searchQuery();
}

void TF_Bsby::btnCxPrintClick() {
    const int t = queryTable();
    if (m_query[t]->rowCount() == 0 || !seeCost()) return;
    // The order follows the table numbers, so suffix[t] names the table in view: the totals of
    // losses, for instance, get the loss title followed by the second text.
    static const QString suffix[] = {QStringLiteral("单据表"), QStringLiteral("汇总表"),
                                     QStringLiteral("明细表")};
    const QString title = AdjustKindOf(queryFilter().kind).title + suffix[t];
    const QString d1 = DateText(ui->date1->date()), d2 = DateText(ui->date2->date());
    ListReportSpec spec;
    spec.title = title;
    spec.headerLines = {QStringLiteral("查询日期：") + d1 + QStringLiteral(" 至 ") + d2};
    if (t == 0) spec.footerLines = {QStringLiteral("单据数：") + QString::number(m_query[t]->rowCount())};
    // The summary and the detail add up their quantities (and the detail its amounts).
    QHash<int, QString> totals;
    if (t > 0) {
        const ListModel& m = *m_query[t];
        // Totals are keyed by the column's position, which is looked up by name, so reordering the
        // columns does not put a sum under the wrong one.
        totals.insert(m.columnOf("sl"), FormatNumber(m.sum("sl"), kQty));
        if (t == 2) totals.insert(m.columnOf("zje"), FormatNumber(m.sum("zje"), kMoney));
    }
    Report rep = ListReportFromView(*m_queryGrids[t], spec, totals);
    rep.setVariable("bTitle", title);
    rep.setPeriod(d1, d2);
    rep.preview(this);
}

void TF_Bsby::btnCxExportClick() {
    const int t = queryTable();
    if (m_query[t]->rowCount() == 0) return;
    ExportGrid(this, m_queryGrids[t], *m_query[t]);
}

void TF_Bsby::btnCxSerialClick() {
    // Serials are opened from a document's own line, so nothing happens in the totals or the
    // detail, nor when no line has the focus.
    if (queryTable() != 0) return;
    const int r = FocusedRow(ui->gridCxLines, *m_queryLines);
    if (r < 0) return;
    OpenLineSerials(m_queryLines->text(r, "g_sn"), m_queryLines->text(r, "g_xlh"));
}

// The dialog reports back through HandOverValue. It is cleared beforehand so that a leftover "1"
// cannot pass for a confirmation, and afterwards so that this one does not reach another reader.
// If the dialog is cancelled, the earlier filters stay in force and no search is made.
void TF_Bsby::btnCxFilterClick() {
    Session& s = session();
    s.HandOverValue.clear();
    TF_Bsby_Cx& dlg = WindowRegistry::get<TF_Bsby_Cx>();
    dlg.setKind(queryFilter().kind);
    Modal().run(dlg);
    const bool confirmed = s.HandOverValue == QLatin1String("1");
    s.HandOverValue.clear();
    if (!confirmed) return;
    // The entry for all has the code "-1", while the filter fields use an empty string for no
    // restriction. "-1" thus becomes empty, and any other code is kept as it is.
    const auto chosen = [](const QString& code) { return code == QLatin1String("-1") ? QString() : code; };
    m_filterWarehouse = chosen(dlg.warehouseCode());
    m_filterUser = chosen(dlg.userCode());
    m_filterStocktake = dlg.stocktakeOnly();
    searchQuery();
}
