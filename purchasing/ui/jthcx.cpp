/*
 * Runs a query window of three stacked views (purchase documents, totals per goods, ledger detail)
 * that share one set of filters. build() registers each view as a page of the base class, with a
 * loader that turns the period and filter() into rows, and search() runs the page on view. When
 * the documents or totals are reloaded or their current row moves, showDocLines() or
 * showGoodsRows() refills the grid that hangs on that row. FormActivate() resets view, kind and
 * period and applies rights and column rules before the first search, so it needs the grids and
 * models that build() bound.
 */
#include "jthcx.h"
#include "cgth.h"
#include "clock.h"
#include "doccolours.h"
#include "docfields.h"
#include "docreport.h"
#include "jthcx_search.h"
#include "listreport.h"
#include "menuregistry.h"
#include "picklists.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "ui_jthcx.h"
#include "uikit.h"
#include "unapprove.h"
#include <QComboBox>
#include <QCursor>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QStackedWidget>
#include <QTableView>

using namespace purchasing;

namespace {
// Two patterns split by a semicolon; the second, for negative amounts, puts the minus behind the
// currency sign.
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
// Handed to the column lists as a function rather than as a result, so the right is asked when the
// column rules are evaluated and not frozen when the grids are built.
bool cost() {
    return SysParams().CanSeeCostPrice;
}
// The amount and tax columns follow this rule and the price and total columns follow cost(), so
// the two groups can show or hide independently.
bool taxCols() {
    return CanSeePrice(SysParam("cs_hs"), "cj");
}
bool on(const char* param) {
    return StrIsTrue(SysParam(QString::fromLatin1(param)));
}
// The lambda keeps the pointer and not a copy of the text, so pass string literals or something
// that lives as long as the columns. The setting itself is read again at each call.
std::function<bool()> param(const char* name) {
    return [name] { return on(name); };
}
// The ledger columns the totals' goods rows and the detail share, in the order given.
QList<ColumnSpec> ledgerColumns(const QStringList& fields) {
    // Built once, on the first call, and shared by the later ones. The visibility rules in it are
    // functions, so a changed setting still takes effect although the list itself stays the same.
    static const QList<ColumnSpec> all{
        {"ghs_name", QStringLiteral("供货商名称"), 140},
        {"gl_kdrq", QStringLiteral("开单日期"), 90},
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"g_sn", QStringLiteral("商品编号"), 90},
        {"g_name", QStringLiteral("商品名称"), 150},
        {"gl_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, cost},
        {"gl_dzl", QStringLiteral("打折率"), 60, "0.00"},
        {"gl_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")},
        {"gl_je", QStringLiteral("金额"), 80, kMoney, FooterKind::None, {}, {}, taxCols},
        {"gl_tax", QStringLiteral("税率"), 60, "0.##", FooterKind::None, {}, {}, taxCols},
        {"gl_taxdj", QStringLiteral("含税单价"), 80, kMoney, FooterKind::None, {}, {}, taxCols},
        {"gl_taxje", QStringLiteral("税额"), 80, kMoney, FooterKind::None, {}, {}, taxCols},
        {"gl_zje",
         QStringLiteral("总金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("总金额："),
         {},
         cost},
        {"dw_name", QStringLiteral("单位"), 50},
        {"gg_name", QStringLiteral("规格型号"), 80},
        {"color_name", QStringLiteral("颜色"), 60},
        {"gc_name", QStringLiteral("商品类别"), 80},
        {"ck_name", QStringLiteral("仓库名称"), 90},
        {"gl_checker", QStringLiteral("审核人"), 70},
        {"gl_chkrq", QStringLiteral("审核日期"), 90},
        {"u_name", QStringLiteral("经办人"), 70},
        {"gl_djh2", QStringLiteral("原始单号"), 100, "", FooterKind::None, {}, {}, param("cs_ysdh")},
        {"g_xlh", QStringLiteral("手机串号"), 160}};
    // The outer loop walks the caller's names, so the result has the caller's order: {"gl_sl",
    // "g_sn"} gives the quantity first although g_sn stands earlier in the list above. A name that
    // matches no column is dropped without a message, so a misspelt field shows up merely as a
    // missing column.
    QList<ColumnSpec> out;
    for (const QString& f : fields)
        for (const ColumnSpec& c : all)
            if (c.field == f) out << c;
    return out;
}
} // namespace

// The two row models are children of the window and go with it. setupUi() must run before build(),
// which takes its widgets from ui.
TF_Jthcx::TF_Jthcx(QWidget* parent)
    : TQueryWindow(parent), ui(new Ui::TF_Jthcx), m_docLines(new ListModel(this)),
      m_sumRows(new ListModel(this)) {
    ui->setupUi(this);
    build();
}

// The ui object is no QObject and has no parent to delete it; the widgets it points to are
// children of the window and are destroyed by the base class.
TF_Jthcx::~TF_Jthcx() {
    delete ui;
}

// The order of the addPage() calls fixes the page numbers: 0 documents, 1 totals, 2 detail. The
// combo's entries and the pages of the stack must keep the same order, because view() is used as
// an index into all three.
void TF_Jthcx::build() {
    auto* from = ui->date1;
    auto* to = ui->date2;
    QPushButton* presets = ui->btnDate;
    m_key = ui->tKey;
    InstallSearchKeyFilter(m_key);
    QPushButton* query = ui->btnQuery;
    m_view = ui->comView;
    // The first entry added to an empty combo makes it current and emits currentIndexChanged. The
    // handler that searches is connected further down, so filling the combo here starts no query.
    m_view->addItems({QStringLiteral("单据表"), QStringLiteral("汇总表"), QStringLiteral("明细表")});
    bindDates(from, to, presets);

    m_stack = ui->stackViews;
    // documents
    m_docGrid = ui->gridDocs;
    // Page 0. The columns for freight, original number, contract and payment each hang on a
    // setting and are kept in the model's column list, so btnContractClick() can name ht_sn as a
    // field whatever the grid shows.
    addPage(
        m_docGrid,
        {{"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"rq", QStringLiteral("开单日期"), 90},
         {"gtype", QStringLiteral("单据类型"), 70},
         {"ghs_name", QStringLiteral("供货商名称"), 140},
         {"ck_name", QStringLiteral("仓库名称"), 90},
         {"yfje",
          QStringLiteral("应付金额"),
          90,
          kMoney,
          FooterKind::Sum,
          QStringLiteral("应付："),
          {},
          cost},
         {"sfje",
          QStringLiteral("实付金额"),
          90,
          kMoney,
          FooterKind::Sum,
          QStringLiteral("实付："),
          {},
          cost},
         {"wfje", QStringLiteral("欠款金额"), 90, kMoney, FooterKind::None, {}, {}, cost},
         {"yhje", QStringLiteral("优惠金额"), 80, kMoney, FooterKind::None, {}, {}, cost},
         {"hkje", QStringLiteral("付款金额"), 90, kMoney, FooterKind::None, {}, {}, param("cs_barunique")},
         {"j_yf", QStringLiteral("运费"), 70, "0.00", FooterKind::None, {}, {}, param("cs_kddy")},
         {"j_bzf", QStringLiteral("包装费"), 70, "0.00", FooterKind::None, {}, {}, param("cs_kddy")},
         {"j_yffs", QStringLiteral("付费方式"), 80, "", FooterKind::None, {}, {}, param("cs_kddy")},
         {"j_sn2", QStringLiteral("原始单号"), 100, "", FooterKind::None, {}, {}, param("cs_ysdh")},
         {"ht_sn", QStringLiteral("合同编号"), 90, "", FooterKind::None, {}, {}, param("cs_ht")},
         {"u_name", QStringLiteral("经办人"), 70},
         {"a_name", QStringLiteral("操作员"), 70},
         {"checker", QStringLiteral("审核人"), 70},
         {"chkrq", QStringLiteral("审核日期"), 90},
         {"dnote", QStringLiteral("备注"), 150}},
        [this](const QString& f, const QString& t) {
            // The period comes from the base class as arguments and replaces the one filter() read
            // from the fields; key, kind and the advanced choice stay as filter() gave them.
            PurchaseQueryFilter q = filter();
            q.from = f;
            q.to = t;
            return PurchaseDocuments(q);
        });
    m_docGrid->setItemDelegate(new DocTableColours(m_docGrid, QStringLiteral("j_th")));
    m_docLabel = ui->lblDocLines;
    QPushButton* lineSerials = ui->btnSerials;
    m_docLinesGrid = ui->gridDocLines;
    // Bound directly and not added as a page: these rows depend on the focused document, not on
    // the period, and showDocLines() fills them.
    BindGrid(m_docLinesGrid, m_docLines,
             {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gl_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, cost},
              {"gl_dzl", QStringLiteral("打折率"), 60, "0.00", FooterKind::None, {}, {}, param("cs_jhzk")},
              {"gl_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")},
              {"gl_je", QStringLiteral("金额"), 80, kMoney, FooterKind::None, {}, {}, taxCols},
              {"gl_tax", QStringLiteral("税率"), 60, "0.##", FooterKind::None, {}, {}, taxCols},
              {"gl_taxdj", QStringLiteral("含税单价"), 80, kMoney, FooterKind::None, {}, {}, taxCols},
              {"gl_taxje", QStringLiteral("税额"), 80, kMoney, FooterKind::None, {}, {}, taxCols},
              {"gl_zje",
               QStringLiteral("总金额"),
               90,
               kMoney,
               FooterKind::Sum,
               QStringLiteral("总金额："),
               {},
               cost},
              {"gg_name", QStringLiteral("规格型号"), 80},
              {"color_name", QStringLiteral("颜色"), 60},
              {"g_xlh", QStringLiteral("串号"), 160}});
    // totals per goods
    m_sumGrid = ui->gridSum;
    // Page 1. Its rows are goods and carry no document number, so viewing or returning a document
    // from this view works on the rows underneath, which do have gl_djh.
    addPage(
        m_sumGrid,
        {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"g_name", QStringLiteral("商品名称"), 150},
         {"dw_name", QStringLiteral("单位"), 50},
         {"sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")},
         {"je", QStringLiteral("金额"), 90, kMoney, FooterKind::None, {}, {}, taxCols},
         {"taxje", QStringLiteral("税额"), 80, kMoney, FooterKind::None, {}, {}, taxCols},
         {"zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("总金额："), {}, cost},
         {"g_kc", QStringLiteral("库存数量"), 70, "0.##"},
         {"gg_name", QStringLiteral("规格型号"), 80},
         {"color_name", QStringLiteral("颜色"), 60},
         {"gc_name", QStringLiteral("商品类别"), 80},
         {"g_bz", QStringLiteral("备注"), 120}},
        [this](const QString& f, const QString& t) {
            PurchaseQueryFilter q = filter();
            q.from = f;
            q.to = view() == 1 ? t : QString(); // read only while shown: the ledger can be long
            return PurchaseGoodsTotals(q);
        });
    m_sumLabel = ui->lblSumRows;
    m_sumRowsGrid = ui->gridSumRows;
    // The same ledger columns as the detail view, but with the supplier first and without
    // discount, original number and serial.
    BindGrid(
        m_sumRowsGrid, m_sumRows,
        ledgerColumns({"ghs_name",   "gl_kdrq", "gl_djh",   "g_sn",       "g_name",   "gl_dj",   "gl_sl",
                       "gl_je",      "gl_tax",  "gl_taxdj", "gl_taxje",   "gl_zje",   "dw_name", "gg_name",
                       "color_name", "gc_name", "ck_name",  "gl_checker", "gl_chkrq", "u_name"}));
    // detail
    m_detailGrid = ui->gridDetail;
    QList<ColumnSpec> detail = ledgerColumns(
        {"gl_kdrq", "gl_djh",     "g_sn",     "g_name", "gl_dj",    "gl_dzl",  "gl_sl",      "gl_je",
         "gl_tax",  "gl_taxdj",   "gl_taxje", "gl_zje", "dw_name",  "gg_name", "color_name", "gc_name",
         "ck_name", "gl_checker", "gl_chkrq", "u_name", "ghs_name", "gl_djh2", "g_xlh"});
    // ledgerColumns() returned a copy, so the shorter caption applies to the detail grid alone and
    // the rows under the totals keep the longer one.
    for (ColumnSpec& c : detail)
        if (c.field == QLatin1String("ck_name")) c.caption = QStringLiteral("仓库");
    addPage(m_detailGrid, detail, [this](const QString& f, const QString& t) {
        PurchaseQueryFilter q = filter();
        q.from = f;
        // As for the totals, the end of the period is passed on only while this view is up; with
        // view 0 or 1 the query gets an empty end.
        q.to = view() == 2 ? t : QString();
        return PurchaseLedgerDetail(q);
    });
    QPushButton* viewBtn = ui->btnView;
    QPushButton* advanced = ui->btnAdvanced;
    m_btnPrint = ui->btnPrint;
    m_btnWhole = ui->btnWhole;
    QPushButton* exportBtn = ui->btnExport;
    QPushButton* filterBtn = ui->btnFilter;
    m_btnUnapprove = ui->btnUnapprove;
    m_btnPay = ui->btnPay;
    QPushButton* exit = ui->btnExit;
    auto* filterMenu = new QMenu(this);
    filterMenu->setObjectName("menuFilter");
    const QList<QPair<QString, QString>> kinds{{QStringLiteral("所有单据(&W)"), ""},
                                               {QStringLiteral("进货单(&X)"), "cj"},
                                               {QStringLiteral("退货单(&Y)"), "ct"},
                                               {QStringLiteral("欠款单据查询(&Z)"), "qk"}};
    // The code is copied into the lambda because the loop variable is gone when the entry is
    // chosen. The entry for all documents has an empty code and so gets the object name
    // actKind_all.
    for (const auto& k : kinds) {
        QAction* a = filterMenu->addAction(k.first);
        a->setObjectName("actKind_" + (k.second.isEmpty() ? QStringLiteral("all") : k.second));
        const QString code = k.second;
        onTriggered(a, [this, code] { setKind(code); });
    }
    filterBtn->setMenu(filterMenu);

    // Each search of the pages refreshes what hangs on them.
    onSignal(&page(0), &QAbstractItemModel::modelReset, [this] { showDocLines(); });
    // A model reset clears the current row without emitting currentRowChanged, so the dependent
    // rows need this signal as well to follow a new search.
    onSignal(&page(1), &QAbstractItemModel::modelReset, [this] { showGoodsRows(); });
    onSignal(m_docGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, [this] { showDocLines(); });
    onSignal(m_sumGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, [this] { showGoodsRows(); });
    // Clicking the row that is already current changes no selection; this signal reads its lines
    // again all the same.
    onSignal(m_docGrid, &QTableView::clicked, [this] { showDocLines(); });
    onSignal(m_sumGrid, &QTableView::clicked, [this] { showGoodsRows(); });
    // Reached when the combo changes by hand or by code, except through setView(), which blocks
    // the signal.
    onSignal(m_view, &QComboBox::currentIndexChanged, [this](int v) {
        m_stack->setCurrentIndex(v);
        search();
    });
    // The totals grid is left out since a goods row names no document; in that view the double
    // click belongs to the rows below it.
    for (QTableView* g : {m_docGrid, m_sumRowsGrid, m_detailGrid})
        onSignal(g, &QTableView::doubleClicked, [this] { btnViewClick(); });
    onSignal(m_key, &QLineEdit::returnPressed, [this] { search(); });
    onClick(query, &TF_Jthcx::search);
    onClick(viewBtn, &TF_Jthcx::btnViewClick);
    onClick(advanced, &TF_Jthcx::btnAdvancedClick);
    onClick(m_btnPrint, &TF_Jthcx::btnPrintClick);
    onClick(m_btnWhole, &TF_Jthcx::btnWholeClick);
    onClick(exportBtn, &TF_Jthcx::btnExportClick);
    onClick(m_btnUnapprove, &TF_Jthcx::btnUnapproveClick);
    onClick(m_btnPay, &TF_Jthcx::btnPayClick);
    onClick(lineSerials, &TF_Jthcx::btnSerialsClick);
    onClick(exit, [this] { close(); });

    // The document table's popup, while it has rows.
    auto* popup = new QMenu(this);
    popup->setObjectName("popupDocs");
    QAction* unapprove = popup->addAction(QStringLiteral("取消审核(&W)"));
    unapprove->setObjectName("actUnapprove");
    onTriggered(unapprove, &TF_Jthcx::btnUnapproveClick);
    QAction* whole = popup->addAction(QStringLiteral("整单退货(&X)"));
    whole->setObjectName("actWhole");
    onTriggered(whole, &TF_Jthcx::btnWholeClick);
    QAction* pay = popup->addAction(QStringLiteral("单据付款(&Y)"));
    pay->setObjectName("actPay");
    onTriggered(pay, &TF_Jthcx::btnPayClick);
    QAction* contract = popup->addAction(QStringLiteral("查看合同(&Z)"));
    contract->setObjectName("actContract");
    onTriggered(contract, &TF_Jthcx::btnContractClick);
    // The states are worked out at each opening, so rights and settings that changed since build()
    // count. Unapprove and return copy their buttons, which FormActivate() sets; payment and
    // contract ask their settings directly.
    connect(popup, &QMenu::aboutToShow, this, [this, unapprove, whole, pay, contract] {
        unapprove->setEnabled(m_btnUnapprove->isEnabled());
        whole->setEnabled(m_btnWhole->isEnabled());
        pay->setEnabled(on("cs_barunique"));
        contract->setEnabled(on("cs_ht"));
    });
    m_docGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_docGrid, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& p) {
        if (page(0).rowCount() > 0) popup->popup(m_docGrid->viewport()->mapToGlobal(p));
    });
    // The ledger rows' popup: the whole-document return of the document shown.
    auto* linesPopup = new QMenu(this);
    linesPopup->setObjectName("popupDocLines");
    // The entry stands on a single line but runs btnWholeClick(), which takes the number from
    // currentNumber() and so returns the whole document, whichever line was clicked.
    QAction* back = linesPopup->addAction(QStringLiteral("退货(&Z)"));
    back->setObjectName("actReturn");
    onTriggered(back, &TF_Jthcx::btnWholeClick);
    connect(linesPopup, &QMenu::aboutToShow, this,
            [this, back] { back->setEnabled(m_docLines->rowCount() > 0 && m_btnWhole->isEnabled()); });
    m_docLinesGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(m_docLinesGrid, &QWidget::customContextMenuRequested, this, [this, linesPopup](const QPoint& p) {
        linesPopup->popup(m_docLinesGrid->viewport()->mapToGlobal(p));
    });
}

// Runs the single search of an activation at its end, when view, kind, period and column rules are
// all set. The key text and the advanced choice are left as they were.
void TF_Jthcx::FormActivate() {
    setView(0);
    m_kind.clear();
    const QDate today = Clock::now().date();
    // From the first day of last month to today: on 15 March the period starts on 1 February, and
    // in January it starts on 1 December of the year before. Going to day 1 first keeps
    // addMonths() from having to shorten a day such as the 31st.
    setRange(QDate(today.year(), today.month(), 1).addMonths(-1), today);
    m_btnPrint->setEnabled(cost());
    m_btnWhole->setEnabled(HasRight("cggl", 7));
    // Either right enables the button, while the whole-document return above needs right 7 itself.
    m_btnUnapprove->setEnabled(HasRight("cggl", 6) || HasRight("cggl", 7));
    m_btnPay->setVisible(on("cs_barunique"));
    // The cast is unchecked and holds as long as the grids show their ListModel directly; a proxy
    // model put in between would make it undefined behaviour.
    for (QTableView* g : {m_docGrid, m_sumGrid, m_detailGrid})
        ApplyColumnRules(g, *static_cast<ListModel*>(g->model()));
    ApplyColumnRules(m_docLinesGrid, *m_docLines);
    ApplyColumnRules(m_sumRowsGrid, *m_sumRows);
    search();
}

// F2 searches like the query button. For other keys false tells the caller that the key was not
// used here.
bool TF_Jthcx::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    search();
    return true;
}

int TF_Jthcx::view() const {
    return m_view->currentIndex();
}

// The combo's signal is blocked because its handler would search. That handler also turns the
// stack, so the stack has to be set here by hand, and the caller must search itself, as
// FormActivate() does.
void TF_Jthcx::setView(int v) {
    const QSignalBlocker block(m_view);
    m_view->setCurrentIndex(v);
    m_stack->setCurrentIndex(v);
}

// The kind stays in force for all three views until another is chosen or the window is activated
// again.
void TF_Jthcx::setKind(const QString& k) {
    m_kind = k;
    search();
}

// Reads the fields at the moment of the call and keeps nothing, so a caller sees what is typed now
// and not what the last search used. The page loaders overwrite from and to afterwards;
// showGoodsRows() and the detail print use them as they come from here.
PurchaseQueryFilter TF_Jthcx::filter() const {
    PurchaseQueryFilter f;
    f.from = fromText();
    f.to = toText();
    f.key = m_key->text();
    f.kind = m_kind;
    f.warehouseSn = m_adv.warehouseSn;
    f.operatorName = m_adv.operatorName;
    f.classPrefix = m_adv.classSn;
    return f;
}

void TF_Jthcx::search() {
    // Each view reads its own page when it is shown.
    runQuery(view());
}

// The lines are read by document number alone, without filter(): a search by one goods item still
// shows the complete document. The label gets the number, two spaces and the supplier's name.
void TF_Jthcx::showDocLines() {
    ListModel& docs = page(0);
    ShowRowsOfFocused(
        m_docGrid, docs, m_docLabel, *m_docLines,
        [&docs](int r) { return docs.text(r, "gl_djh") + "  " + docs.text(r, "ghs_name"); },
        [&docs](int r) { return PurchaseDocumentLedger(docs.text(r, "gl_djh")); });
}

// Unlike the document lines these rows are read with filter(), so period, kind and advanced choice
// limit them as they limit the totals above.
void TF_Jthcx::showGoodsRows() {
    ListModel& goods = page(1);
    ShowRowsOfFocused(
        m_sumGrid, goods, m_sumLabel, *m_sumRows, [&goods](int r) { return goods.text(r, "g_name"); },
        [this, &goods](int r) { return PurchaseGoodsRows(filter(), goods.text(r, "g_sn")); });
}

// The 1 names the view whose number comes from the rows below instead of from the page's own grid,
// because totals per goods have no gl_djh.
QString TF_Jthcx::currentNumber() const {
    return focusedDocNo(view(), 1, m_sumRowsGrid, *m_sumRows);
}

void TF_Jthcx::btnViewClick() {
    const QString no = currentNumber();
    if (!no.isEmpty()) PreviewStoredDoc(no, this);
}

// The dialog works on the key field and m_adv directly; the search runs only if it returns true,
// so a dismissed dialog starts no query.
void TF_Jthcx::btnAdvancedClick() {
    if (RunDocSearch(WindowRegistry::get<TF_Cgth_Zdth_Search>(), *this, m_key, m_adv)) search();
}
