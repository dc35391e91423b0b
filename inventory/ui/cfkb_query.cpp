// The lists of the split and bundle window: the columns of its grids and its query pages of approved
// documents.
#include "cfkb.h"
#include "cfkb_cx.h"
#include "clock.h"
#include "datemenu.h"
#include "datepresets.h"
#include "docfields.h"
#include "doclist.h"
#include "docreport.h"
#include "gridkit.h"
#include "listreport.h"
#include "menuregistry.h"
#include "session.h"
#include "settingscache.h"
#include "ui_cfkb.h"
#include "uikit.h"
#include "unapprovestock.h"

using namespace inventory;

namespace {
// The pattern after the semicolon is for negative amounts and puts the minus behind the currency
// sign.
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kQty = QStringLiteral("0.##;-0.##");

// Keeps a field in the model without showing it, so that code can read it from a row, as
// btnCxSerialClick does with g_xlh. The caption is just the field name because it is not
// displayed.
ColumnSpec hidden(const char* field) {
    return {field, field, 40, "", FooterKind::None, {}, {}, {}, true};
}

// Builds a money column tied to the cost price right. The right is given as a function, so it can
// be asked again for another operator instead of being fixed when the columns are built.
ColumnSpec costColumn(const char* field, const QString& caption, int width, FooterKind footer,
                      const QString& footerText = QString()) {
    return {field, caption, width, kMoney, footer, footerText, {}, [] { return SysParams().CanSeeCostPrice; }};
}

} // namespace

bool TF_Cfkb::seeCost() {
    return SysParams().CanSeeCostPrice;
}

bool TF_Cfkb::split(Assembly k) {
    return k == Assembly::Split;
}

QString TF_Cfkb::docTitle() const {
    return QStringLiteral("商品") + AssemblyKindOf(kind()).word + QStringLiteral("单");
}

// Columns of the lines being entered. A split brings the line goods into stock and a bundle takes
// them out, which decides the warehouse caption; unit price and quantity are captioned with the
// word of the kind.
QList<ColumnSpec> TF_Cfkb::entryColumns(Assembly k) {
    const QString w = AssemblyKindOf(k).word;
    return {hidden("id"),
            {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
            {"g_name", split(k) ? QStringLiteral("拆分成商品的名称") : QStringLiteral("被捆绑的商品名称"), 160},
            {"dw_name", QStringLiteral("单位"), 50},
            {"gg_name", QStringLiteral("规格型号"), 90},
            {"color_name", QStringLiteral("颜色"), 60},
            costColumn("dj", w + QStringLiteral("单价"), 80, FooterKind::None),
            {"sl", w + QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
            costColumn("zje", QStringLiteral("总金额"), 90, FooterKind::Sum, QStringLiteral("总金额：")),
            {"ck_name", split(k) ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库"), 90},
            hidden("g_xlh")};
}

// Shows quantities and amounts going out and coming in side by side, then the stock now and after
// the document. The amounts depend on the cost right, while the quantities carry no such
// condition.
QList<ColumnSpec> TF_Cfkb::previewColumns(Assembly k) {
    return {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
            {"g_name", QStringLiteral("商品名称"), 160},
            {"tmp_cksl", QStringLiteral("出库数量"), 70, kQty, FooterKind::Sum},
            costColumn("tmp_ckje", QStringLiteral("出库金额"), 90, FooterKind::Sum),
            {"tmp_rksl", QStringLiteral("入库数量"), 70, kQty, FooterKind::Sum},
            costColumn("tmp_rkje", QStringLiteral("入库金额"), 90, FooterKind::Sum),
            {"tmp_currkc", QStringLiteral("当前库存数量"), 90, kQty},
            {"tmp_kc", AssemblyKindOf(k).word + QStringLiteral("后库存数量"), 100, kQty}};
}

// The warehouse caption is the reverse of the one in lineColumns: the header goods leaves stock in
// a split and enters it in a bundle, while the lines move the other way.
QList<ColumnSpec> TF_Cfkb::headerColumns(Assembly k, bool approved) {
    const QString w = AssemblyKindOf(k).word;
    QList<ColumnSpec> c{hidden("id"),
                        {"gl_djh", approved ? w + QStringLiteral("单号") : QStringLiteral("单据号"), 120, "",
                         FooterKind::Count, QStringLiteral("记录数：")},
                        {"rq", w + QStringLiteral("日期"), 90},
                        {"ck_name", split(k) ? QStringLiteral("出库仓库") : QStringLiteral("入库仓库"), 90},
                        {"g_sn", QStringLiteral("商品编号"), 90},
                        {"g_name", QStringLiteral("商品名称"), 150},
                        costColumn("cbj", QStringLiteral("成本价"), 80, FooterKind::None),
                        {"sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum},
                        costColumn("zje", QStringLiteral("总金额"), 90, FooterKind::Sum)};
    // The approver and approval date are inserted here so that they stand before the handler,
    // operator and note, which both variants share.
    if (approved)
        c << ColumnSpec{"checker", QStringLiteral("审核人"), 70}
          << ColumnSpec{"chkrq", QStringLiteral("审核日期"), 90};
    c << ColumnSpec{"u_name", QStringLiteral("经办人"), 70}
      << ColumnSpec{"a_name", QStringLiteral("操作员"), 70}
      << ColumnSpec{"note", QStringLiteral("备注"), 150};
    return c;
}

// The hidden g_xlh holds what OpenLineSerials needs to show the serials of a line.
QList<ColumnSpec> TF_Cfkb::lineColumns(Assembly k) {
    return {hidden("id"),
            {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
            {"g_name", QStringLiteral("商品名称"), 150},
            costColumn("dj", QStringLiteral("单价"), 80, FooterKind::None),
            {"sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum},
            costColumn("zje", QStringLiteral("总金额"), 90, FooterKind::Sum),
            {"dw_name", QStringLiteral("单位"), 50},
            {"gg_name", QStringLiteral("规格型号"), 90},
            {"color_name", QStringLiteral("颜色"), 60},
            {"ck_name", split(k) ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库"), 90},
            hidden("g_xlh")};
}
// The last three fields are loaded with each goods but not displayed, so the code that takes the
// chosen row can read them.
QList<ColumnSpec> TF_Cfkb::chooserColumns() {
    return {{"g_sn", QStringLiteral("商品编号"), 90},
            {"g_name", QStringLiteral("商品名称"), 160},
            {"dw_name", QStringLiteral("单位"), 50},
            {"gg_name", QStringLiteral("规格型号"), 90},
            {"color_name", QStringLiteral("颜色"), 60},
            {"kc", QStringLiteral("库存数量"), 70, kQty},
            hidden("g_jm"),
            hidden("kc_cbj"),
            hidden("g_jj")};
}

// ---- query pages ----

void TF_Cfkb::wireQueryPage() {
    BindGrid(ui->cxGridCx, m_query, headerColumns(Assembly::Split, true));
    BindGrid(ui->cxGridCxLines, m_queryLines, lineColumns(Assembly::Split));
    InstallSearchKeyFilter(ui->tCxGoods);
    // The preset menu gets both date boxes and the search as its callback, so choosing a period
    // also refreshes the list.
    ui->btnDates->setMenu(DatePresetMenu(this, ui->dateCx1, ui->dateCx2, [this] { searchQuery(); }));
    onClick(ui->btnCx, &TF_Cfkb::searchQuery);
    onClick(ui->btnCxView, &TF_Cfkb::btnCxViewClick);
    onClick(ui->btnCxAdvanced, &TF_Cfkb::btnCxAdvancedClick);
    onClick(ui->btnCxUncheck, &TF_Cfkb::btnCxUncheckClick);
    onClick(ui->btnCxExport, [this] {
        if (m_query->rowCount() > 0) ExportGrid(this, ui->cxGridCx, *m_query);
    });
    onClick(ui->btnCxPrint, [this] {
        // left(4) cuts the closing 单 off a title whose kind word has two characters: 商品拆分单 becomes
        // 商品拆分, and the report is headed 商品拆分单据表.
        printList(ui->cxGridCx, *m_query, docTitle().left(4) + QStringLiteral("单据表"),
                  {QStringLiteral("查询日期：") + DateText(ui->dateCx1->date()) + QStringLiteral(" 至 ") +
                   DateText(ui->dateCx2->date())});
    });
    onClick(ui->btnCxSerial, &TF_Cfkb::btnCxSerialClick);
    connect(ui->btnCxExit, &QPushButton::clicked, this, &QDialog::close);
    // Must come after BindGrid, since a Qt view gets a new selection model when its model is set
    // and a connection made earlier would stay with the old one.
    onSignal(ui->cxGridCx->selectionModel(), &QItemSelectionModel::currentRowChanged,
             [this] { showQueryLines(); });
    onSignal(ui->cxGridCx, &QTableView::doubleClicked, [this] { btnCxViewClick(); });
}

// Prints a list with the caller's header lines, adding the time of printing below them and the
// number of records at the foot. An empty list is passed over without a message.
void TF_Cfkb::printList(QTableView* grid, const ListModel& model, const QString& title,
                        const QStringList& header) {
    if (model.rowCount() == 0) return;
    // The cost right governs the whole printout here: an operator without it gets no list at all,
    // not one lacking the money columns.
    if (!seeCost()) {
        ShowInfo(QStringLiteral("您没有打印单据列表的权限！"));
        return;
    }
    ListReportSpec spec;
    spec.title = title;
    spec.headerLines = header;
    spec.headerLines << QStringLiteral("打印日期：") +
                            Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    spec.footerLines = {QStringLiteral("记录数：") + QString::number(model.rowCount())};
    ListReportFromView(*grid, spec).preview(this);
}

// ---- query pages ----

void TF_Cfkb::searchQuery() {
    AssemblyFilter f;
    f.from = RangeStart(ui->dateCx1->date());
    f.to = RangeEnd(ui->dateCx2->date());
    f.goodsKey = ui->tCxGoods->text();
    // Warehouse and employee come from the last use of the advanced dialog and stay in force for
    // later searches until that dialog is run again. An empty value means no narrowing.
    f.warehouse = m_filterWarehouse;
    f.userSn = m_filterUser;
    QSqlQuery q = ApprovedAssemblies(kind(), f);
    m_query->load(q);
    FocusFirstRow(ui->cxGridCx, *m_query);
    // Called directly because a reload need not change the current row, for example when nothing
    // is found, and the lines of the previous document would then remain.
    showQueryLines();
}

QString TF_Cfkb::currentQueryNo() const {
    return FocusedDocNo(ui->cxGridCx, *m_query);
}

// Runs on a change of row and after a search. The label and the line grid take the same number, so
// they cannot show different documents.
void TF_Cfkb::showQueryLines() {
    const QString no = currentQueryNo();
    ui->lblCxNo->setText(no);
    ShowDocLines(ui->cxGridCxLines, *m_queryLines, no,
                 [](const QString& docNo) { return RowsOfQuery(AssemblyLines(docNo)); });
}

void TF_Cfkb::btnCxViewClick() {
    const QString no = currentQueryNo();
    // A double click or the button with no document focused gives an empty number and does
    // nothing.
    if (!no.isEmpty()) PreviewStoredDoc(no, this);
}

void TF_Cfkb::btnCxAdvancedClick() {
    TF_Cfkb_Cx& dlg = WindowRegistry::get<TF_Cfkb_Cx>();
    dlg.setWarehouseLabel(AssemblyKindOf(kind()).word + QStringLiteral("仓库："));
    Modal().run(dlg);
    const QString wh = dlg.warehouse(), user = dlg.user();
    // The "all" item has a code of its own, which would be searched for as if it were a warehouse
    // or employee. It is turned into an empty filter: with kAllCode chosen in both boxes, only
    // dates and goods text narrow the list.
    m_filterWarehouse = wh == kAllCode ? QString() : wh;
    m_filterUser = user == kAllCode ? QString() : user;
    searchQuery();
}

void TF_Cfkb::btnCxUncheckClick() {
    const QString no = currentQueryNo();
    if (no.isEmpty()) return;
    // Cleared first so that a result left by an earlier reversal is not taken for the outcome of
    // this one.
    session().UnapproveResult.clear();
    // Splits and bundles are reversed by separate routines. The list is loaded again only on
    // success, so a failed attempt leaves the focused row as it was.
    const bool done = split(kind()) ? UnapproveSplitDoc(no) : UnapproveBundleDoc(no);
    if (done) searchQuery();
}

void TF_Cfkb::btnCxSerialClick() {
    // Works on the focused line in the lower grid, not on the document above it.
    const int r = FocusedRow(ui->cxGridCxLines, *m_queryLines);
    if (r >= 0) OpenLineSerials(m_queryLines->text(r, "g_sn"), m_queryLines->text(r, "g_xlh"));
}
