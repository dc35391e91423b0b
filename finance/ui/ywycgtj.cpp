/*
 * Shows purchase statistics per salesman on three tabs, each backed by its own list, plus a fourth
 * list with the lines of the focused document. A query takes the period from the frame and the
 * filter from currentFilter, which joins the find dialog's stored choices with the salesman chosen
 * in the window. After a query on the documents tab the lines are reloaded to match the focused
 * row. The find dialog reports its OK through the session's HandOverValue, and another window can
 * hand over a salesman's name in the session's CurContractSn before this one is activated.
 */
#include "ywycgtj.h"
#include "clock.h"
#include "docfields.h"
#include "docreport.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "menuregistry.h"
#include "partypanel.h"
#include "picklists.h"
#include "session.h"
#include "settingscache.h"
#include "ui_ywycgtj.h"
#include "ui_ywycgtj_cx.h"
#include "uikit.h"
#include <QMenu>

namespace {
// Entry 0 stands for everybody, which is why the callers treat only an index above 0 as a choice.
// The condition leaves out users whose name is null or empty, since the name is what the filter
// compares.
ComboItems salesmen() {
    ComboItems c;
    FillCodeComboWhereAllFirst(c, "jxc_user", "u_name", QStringLiteral("所有业务员"),
                               "where coalesce(u_name, '') <> ''", "id", "u_sn");
    return c;
}
} // namespace

TF_Ywycgtj_Cx::TF_Ywycgtj_Cx(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Ywycgtj_Cx) {
    ui->setupUi(this);
    m_party = new PartyPanel(this, ui->tGhs, ui->btnGhs, ui->pnlGhs, ui->gridGhs, ui->btnGhsOK,
                             ui->btnGhsExit, true);
    // The flag must be set before accept, because btnFindClick decides by HandOverValue and not by
    // the dialog's result.
    connect(ui->btnOK, &QPushButton::clicked, this, [this] {
        session().HandOverValue = QStringLiteral("1");
        accept();
    });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ui->btnOK, ui->btnExit);
    ui->comDj->addItems({QStringLiteral("所有单据"), QStringLiteral("进货单"), QStringLiteral("退货单"),
                         QStringLiteral("付款单")});
}

TF_Ywycgtj_Cx::~TF_Ywycgtj_Cx() {
    delete ui;
}

void TF_Ywycgtj_Cx::FormActivate() {
    // The combos are filled on the first activation only, so warehouse, salesman and kind keep
    // their last choice when the dialog is opened again. The supplier is reloaded and cleared each
    // time.
    if (ui->comCk->count() == 0) {
        FillCombo(ui->comCk, SourceWarehouses(true));
        ui->comCk->setCurrentIndex(ui->comCk->count() ? 0 : -1);
        FillCombo(ui->comYwy, salesmen());
        ui->comYwy->setCurrentIndex(0);
    }
    m_party->load();
    m_party->clear();
    ui->tGhs->setFocus();
}

// Returns the name shown, not the user's code; entry 0 and no selection (-1) both give an empty
// string, meaning no restriction.
QString TF_Ywycgtj_Cx::salesman() const {
    return ui->comYwy->currentIndex() > 0 ? ui->comYwy->currentText() : QString();
}
QString TF_Ywycgtj_Cx::kind() const {
    return ui->comDj->currentIndex() > 0 ? ui->comDj->currentText() : QString();
}
// The entry for all warehouses carries the code "-1", which is turned into the empty string the
// filter expects.
QString TF_Ywycgtj_Cx::warehouseSn() const {
    const QString c = ComboCode(ui->comCk);
    return c == QLatin1String("-1") ? QString() : c;
}
QString TF_Ywycgtj_Cx::supplierSn() const {
    return m_party->sn();
}

TF_Ywycgtj::TF_Ywycgtj(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Ywycgtj) {
    ui->setupUi(this);
    bindPeriod(ui->date1, ui->date2, ui->btnDate);
    // The sources are built with empty parameters here just to read their column definitions; the
    // rows come later through the fetch functions. The four addList calls must keep the order of
    // the enumerators Docs, Moves, Goods and DocLines, since the lists are addressed by those
    // numbers.
    const SourceParams none;
    addList(
        ui->gridDocs, ywycgtj::Docs(none, {}).columns,
        [this](const SourceParams& p) { return ywycgtj::Docs(p, currentFilter()).fetch(p); }, ui->lblFooter1);
    addList(
        ui->gridMoves, ywycgtj::Moves(none, {}).columns,
        [this](const SourceParams& p) { return ywycgtj::Moves(p, currentFilter()).fetch(p); },
        ui->lblFooter2);
    addList(
        ui->gridGoods, ywycgtj::Goods(none, {}).columns,
        [this](const SourceParams& p) { return ywycgtj::Goods(p, currentFilter()).fetch(p); },
        ui->lblFooter3);
    // No fetch function: this list is filled by showLines for one document at a time.
    addList(ui->gridLines, ywycgtj::DocLines(QString()).columns, nullptr, ui->lblFooterLines);
    onClick(ui->btnQuery, &TF_Ywycgtj::search);
    onClick(ui->btnFind, &TF_Ywycgtj::btnFindClick);
    onClick(ui->btnView, &TF_Ywycgtj::btnViewClick);
    onClick(ui->btnPrint, &TF_Ywycgtj::btnPrintClick);
    onClick(ui->btnSerials, &TF_Ywycgtj::btnSerialsClick);
    onClick(ui->btnExport, [this] { exportList(ui->pageControl->currentIndex()); });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    // The supplier choice lasts for one tab, so it is dropped before the new tab is queried. The
    // search is held back while FormActivate sets the first tab itself.
    onSignal(ui->pageControl, &QTabWidget::currentChanged, [this] {
        m_filter.supplierSn.clear();
        if (!m_init) search();
    });
    onSignal(ui->gridDocs, &QTableView::clicked, [this] { showLines(); });
    for (QTableView* g : {ui->gridDocs, ui->gridMoves})
        onSignal(g, &QTableView::doubleClicked, [this] { btnViewClick(); });
    for (QTableView* g : {ui->gridDocs, ui->gridMoves, ui->gridGoods}) {
        auto* menu = new QMenu(this);
        // The menu item presses the export button, so both export the list of the tab shown.
        connect(menu->addAction(QStringLiteral("导出为Excel(&E)")), &QAction::triggered, ui->btnExport,
                &QPushButton::click);
        AttachGridMenu(g, menu);
    }
}

TF_Ywycgtj::~TF_Ywycgtj() {
    delete ui;
}

// Works on a copy, so the salesman is read from the combo at the moment of each query and m_filter
// itself stays as the find dialog left it.
ywycgtj::Filter TF_Ywycgtj::currentFilter() const {
    ywycgtj::Filter f = m_filter;
    f.salesman = ui->comYwy->currentIndex() > 0 ? ui->comYwy->currentText() : QString();
    return f;
}

void TF_Ywycgtj::FormActivate() {
    // Keeps the tab change below from starting a search of its own; the explicit call further down
    // queries once, after dates, salesman and column setup are in place.
    m_init = true;
    const QDate today = Clock::now().date();
    ui->date1->setDate(QDate(today.year(), today.month(), 1));
    ui->date2->setDate(today);
    FillCombo(ui->comYwy, salesmen());
    // CurContractSn carries a salesman's name here. A name found at index 3 selects entry 3; a
    // name not found gives -1 and falls back to entry 0. The value is cleared so the next
    // activation does not pick it up again.
    const int handed = ui->comYwy->findText(session().CurContractSn);
    ui->comYwy->setCurrentIndex(handed > 0 ? handed : 0);
    session().CurContractSn.clear();
    ui->pageControl->setCurrentIndex(Docs);
    TStatWindow::FormActivate();
    search();
    m_init = false;
    applyColumnRights();
}

// The frame's rights come first, then printing is tied to the right to see cost prices.
void TF_Ywycgtj::applyColumnRights() {
    TStatWindow::applyColumnRights();
    ui->btnPrint->setEnabled(SysParams().CanSeeCostPrice);
}

bool TF_Ywycgtj::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    Guard([this] { search(); });
    return true;
}

void TF_Ywycgtj::search() {
    const int tab = ui->pageControl->currentIndex();
    queryList(tab);
    if (tab == Docs) showLines();
}

// Follows the focused document. With no documents the label is cleared and the lines are fetched
// for an empty number, so the former document's lines do not stay on screen.
void TF_Ywycgtj::showLines() {
    ListModel& docs = list(Docs);
    if (docs.rowCount() == 0) {
        ui->lblDoc->clear();
        showRows(DocLines, ywycgtj::DocLines(QString()).fetch({}));
        return;
    }
    const int r = FocusedRow(ui->gridDocs, docs);
    const QString no = docs.text(r, "djh");
    ui->lblDoc->setText(no + QStringLiteral("  ") + docs.text(r, "u_name") + QStringLiteral("  ") +
                        docs.text(r, "ghs_name"));
    showRows(DocLines, ywycgtj::DocLines(no).fetch({}));
}

void TF_Ywycgtj::btnFindClick() {
    // Cleared before the dialog runs, so that a "1" left from elsewhere is not taken for its OK,
    // and again afterwards.
    session().HandOverValue.clear();
    auto& dlg = WindowRegistry::get<TF_Ywycgtj_Cx>();
    Modal().run(dlg);
    if (session().HandOverValue == QLatin1String("1")) {
        m_filter.findSalesman = dlg.salesman();
        m_filter.kind = dlg.kind();
        m_filter.warehouseSn = dlg.warehouseSn();
        m_filter.supplierSn = dlg.supplierSn();
        // Brings the window's salesman combo in line with the dialog; an empty name is not found
        // (-1) and selects entry 0.
        const int at = ui->comYwy->findText(m_filter.findSalesman);
        ui->comYwy->setCurrentIndex(at > 0 ? at : 0);
        search();
    }
    session().HandOverValue.clear();
}

// The goods tab sums over documents and has none to open. The other two tabs name the document in
// different fields, and only numbers beginning with CJ or CT are previewed; a double click on
// another row does nothing.
void TF_Ywycgtj::btnViewClick() {
    const int tab = ui->pageControl->currentIndex();
    if (tab == Goods || list(tab).rowCount() == 0) return;
    const QString no = tab == Docs ? FocusedText(ui->gridDocs, list(Docs), "djh")
                                   : FocusedText(ui->gridMoves, list(Moves), "gl_djh");
    if (no.startsWith(QLatin1String("CJ")) || no.startsWith(QLatin1String("CT"))) PreviewStoredDoc(no, this);
}

void TF_Ywycgtj::btnSerialsClick() {
    ListModel& lines = list(DocLines);
    if (lines.rowCount() == 0) return;
    const int r = FocusedRow(ui->gridLines, lines);
    OpenLineSerials(lines.text(r, "g_sn"), lines.text(r, "g_xlh"));
}

void TF_Ywycgtj::btnPrintClick() {
    const int tab = ui->pageControl->currentIndex();
    // Indexed by the tab number, so the order must follow Docs, Moves, Goods.
    static const char* titles[] = {"业务员采购单据表", "业务员采购商品明细表", "商品采购汇总表"};
    printList(tab, QString::fromUtf8(titles[tab]),
              {QStringLiteral("统计日期：") + DateText(ui->date1->date()) + QStringLiteral(" 至 ") +
               DateText(ui->date2->date())});
}
