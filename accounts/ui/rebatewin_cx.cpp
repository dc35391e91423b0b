/*
 * Hosts a TPendingPage and fits it to one side's rebate and price-protection documents. The
 * constructor gives the page a spec (columns, captions, widget names) and a set of hooks, which
 * the page calls back to list, delete, view and print. Period presets, the kind menu, F2 and a
 * picked party all end in search(), which asks the page to search; the list hook then combines the
 * two dates, the key text and m_kindFilter. FormActivate() sets that state to its defaults before
 * it runs the first search.
 */
#include "rebatewin_cx.h"
#include "clock.h"
#include "core/rebatekinds.h"
#include "datemenu.h"
#include "gridkit.h"
#include "listreport.h"
#include "listwindow.h"
#include "rebatekit.h"
#include "report.h"
#include "session.h"
#include "ui_rebatewin_cx.h"
#include <QBoxLayout>
#include <QKeyEvent>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>

using namespace rebateui;

namespace {
// Field names the party rows are loaded under. The grid columns, filterParties() and partyPicked()
// look values up by these same strings, so a renamed entry must be changed there as well.
const QStringList kPartyFields{"sn", "name", "lxr", "tele", "address", "jm"};
} // namespace

TRebateQuery::TRebateQuery(PartySide side, QWidget* parent)
    : TF_Base(parent), ui(new Ui::TRebateQuery), m_side(side), m_parties(new ListModel(this)) {
    ui->setupUi(this);
    const QString word = partyWord(side);
    setWindowTitle(word + QStringLiteral("价保、返利查询"));

    // The hooks capture this and read m_page and the date boxes when they run, not when they are
    // made, so they can be built before m_page has its value.
    m_page = new TPendingPage(pageSpec(), pageHooks(), this);
    m_page->setObjectName(QStringLiteral("pageDocs"));
    // The period before the key, the party list's button after it; the party list and the focused
    // document's caption over the grids; the kind filter among the page's buttons before 导出.
    m_page->filterBar()->insertWidget(0, ui->pnlFilter);
    m_page->filterBar()->insertWidget(m_page->filterBar()->indexOf(m_page->keyEdit()) + 1, ui->pnlKeyButtons);
    m_page->filterBar()->addStretch();
    m_page->panels()->addWidget(ui->pnlParty);
    m_page->linesBar()->insertWidget(0, ui->pnlCaption);
    QBoxLayout* buttons = m_page->buttonsBar();
    // The export button is found by the name that objectNames in pageSpec() gives it, as btnExit
    // is further down. Renaming either one there means changing the lookup here.
    buttons->insertWidget(buttons->indexOf(m_page->findChild<QPushButton*>(QStringLiteral("btn_Export"))),
                          ui->pnlOwnButtons);
    ui->layMain->addWidget(m_page);
    // The query offers its actions on the buttons only.
    m_page->grid()->setContextMenuPolicy(Qt::NoContextMenu);

    ui->btnDate->setMenu(DatePresetMenu(this, ui->tdate1, ui->tdate2, [this] { search(); }));
    ui->btnDate->setPopupMode(QToolButton::InstantPopup);
    // The filter sees the key box's events before the box does; eventFilter() uses this to open
    // the supplier list while the user types.
    m_page->keyEdit()->installEventFilter(this);

    auto* menu = new QMenu(ui->btnFilter);
    for (const auto& [text, kind, name] :
         {std::tuple{QStringLiteral("所有单据(&X)"), QString(), "actAll"},
          std::tuple{QStringLiteral("价保单(&Y)"), QStringLiteral("价保单"), "actJb"},
          std::tuple{QStringLiteral("返利单(&Z)"), QStringLiteral("返利单"), "actFl"}}) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        // The names bound by the loop refer to a temporary list that is gone once the loop ends,
        // while the menu action lives on, so the lambda captures its own copy of the kind.
        const QString k = kind;
        onTriggered(a, [this, k] { setKindFilter(k); });
    }
    ui->btnFilter->setMenu(menu);

    BindGrid(ui->gridParty, m_parties,
             {col("sn", QStringLiteral("编号")), col("name", word + QStringLiteral("名称")),
              col("lxr", QStringLiteral("联系人")), col("tele", QStringLiteral("联系电话")),
              col("address", QStringLiteral("联系地址")), hidden("jm")});

    onClick(ui->btnParty, &TRebateQuery::btnPartyClick);
    onClick(ui->btnPartyOK, &TRebateQuery::partyPicked);
    onClick(ui->btnPartyExit, [this] { ui->pnlParty->hide(); });
    onSignal(ui->gridParty, &QTableView::doubleClicked, [this] { partyPicked(); });
    // The customer list follows the key box as it changes, shown only by its button.
    if (side == PartySide::Customer)
        onSignal(m_page->keyEdit(), &QLineEdit::textChanged, [this] { filterParties(); });
    bindKeys(nullptr, m_page->findChild<QPushButton*>(QStringLiteral("btnExit")));
}

// The ui struct has no Qt parent and is freed by hand; m_page and m_parties were created with this
// window as parent, so Qt deletes them.
TRebateQuery::~TRebateQuery() {
    delete ui;
}

PendingPageSpec TRebateQuery::pageSpec() const {
    const QString word = partyWord(m_side);
    PendingPageSpec s;
    // The list holds both kinds of the side; the buttons are those of either.
    s.kind = RebateKindCode(m_side == PartySide::Supplier ? RebateKind::SupplierProtection
                                                          : RebateKind::CustomerProtection);
    s.kindsByNumber = true;
    // The field names gl_djh, dlx and hjje are also read by showCaption() and printList(), so they
    // cannot be renamed here alone.
    s.docColumns = {countCol("gl_djh", QStringLiteral("单据号"), QStringLiteral("单据数：")),
                    col("rq", QStringLiteral("开单日期")),
                    col("dlx", QStringLiteral("单据类型")),
                    col("pname", word + QStringLiteral("名称")),
                    sumCol("hjje", QStringLiteral("合计金额"), kMoney),
                    col("fkfs", QStringLiteral("返款方式")),
                    col("u_name", QStringLiteral("经办人")),
                    col("a_name", QStringLiteral("操作员")),
                    col("dnote", QStringLiteral("备注")),
                    hidden("id")};
    s.lineColumns = {countCol("g_sn", QStringLiteral("商品编号"), QStringLiteral("单据数：")),
                     col("g_name", QStringLiteral("商品名称")),
                     col("dw_name", QStringLiteral("单位")),
                     col("gg_name", QStringLiteral("规格型号")),
                     col("dj", QStringLiteral("单价"), kMoney),
                     sumCol("sl", QStringLiteral("数量"), kQty),
                     sumCol("zje", QStringLiteral("总金额"), kMoney),
                     col("g_xlh", QStringLiteral("串号"))};
    s.keyCaption = QStringLiteral("按") + word + QStringLiteral("/单据号查询：");
    s.deleteQuestion = QStringLiteral("您确定要删除当前选中的单据吗！");
    // Saved documents: nothing to approve, no serials dialog.
    s.hiddenButtons = {"btnShCheck", "btnShAll", "btnShSerials"};
    s.objectNames = {
        {"tchkKey", "tkey"},         {"btnSearch", "btnSearch1"},   {"btnShView", "btn_ChaKan"},
        {"btnShDelDoc", "btn_Dele"}, {"btnShPrint", "btn_Prin"},    {"btnShExport", "btn_Export"},
        {"btnShExit", "btnExit"},    {"cxGrid2View", "gridDocs"},   {"cxGrid3View", "gridLines"},
        {"lblFooter2", "lFooter"},   {"lblFooter3", "lLinesFooter"}};
    return s;
}

PendingPageHooks TRebateQuery::pageHooks() {
    PendingPageHooks h;
    // The filter is built afresh at each call, so a changed date or kind takes effect with the
    // next search. An empty m_kindFilter stands for documents of both kinds.
    h.list = [this](const QString& key) {
        RebateQueryFilter f;
        f.side = m_side;
        f.from = ui->tdate1->date().toString(kDateFormat);
        f.to = ui->tdate2->date().toString(kDateFormat);
        f.key = key;
        f.kind = m_kindFilter;
        return ListRebateDocs(f);
    };
    h.lines = [this](qint64, const QString& docNo) { return ListRebateDocLines(m_side, docNo); };
    // The headers' ids are of several tables: the documents are found by their numbers.
    h.deleteDoc = [this](qint64) { return DeleteRebateDoc(m_side, m_page->currentNo()); };
    h.view = [this](qint64) { viewDoc(); };
    h.printList = [this] { printList(); };
    h.focused = [this](int row) { showCaption(row); };
    return h;
}

// Brings the window back to its starting state at each activation: both kinds, an empty key, the
// party list hidden, and the current month up to today. Opened on the 17th, it lists from the 1st
// to the 17th. The search comes last because the list hook reads all of these values.
void TRebateQuery::FormActivate() {
    m_kindFilter.clear();
    const QDate today = QDate::fromString(Today(), kDateFormat);
    ui->tdate1->setDate(QDate(today.year(), today.month(), 1));
    ui->tdate2->setDate(today);
    ui->pnlParty->hide();
    m_page->keyEdit()->clear();
    m_parties->loadAs(ListRebateParties(m_side), kPartyFields);
    m_page->activate();
    search();
}

// F2 searches unless the party list is open. In that case, and for other keys, false tells the
// caller that the key was not used here.
bool TRebateQuery::functionKey(int key) {
    if (key != Qt::Key_F2 || ui->pnlParty->isVisible()) return false;
    Guard([this] { search(); });
    return true;
}

void TRebateQuery::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5 && ui->pnlParty->isVisible()) {
        Guard([this] { partyPicked(); });
        return;
    }
    TF_Base::keyPressEvent(e);
}

// With the party list open, a request to close hides the list and is refused; the next request
// then closes the window.
bool TRebateQuery::FormCloseQuery() {
    if (!ui->pnlParty->isVisible()) return true;
    ui->pnlParty->hide();
    return false;
}

bool TRebateQuery::eventFilter(QObject* watched, QEvent* event) {
    // On the supplier side a key released in the key box shows the supplier list, filtered by it.
    if (m_page && watched == m_page->keyEdit() && event->type() == QEvent::KeyRelease &&
        m_side == PartySide::Supplier) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Acting on the release means the box already holds the typed character when the list is
        // filtered. The three keys are left out because the release follows the press: after F5
        // has taken a party and hidden the list, its release would open the list again.
        if (key != Qt::Key_F2 && key != Qt::Key_F5 && key != Qt::Key_Escape) {
            filterParties();
            ui->pnlParty->show();
        }
    }
    return TF_Base::eventFilter(watched, event);
}

void TRebateQuery::filterParties() {
    const QString text = m_page->keyEdit()->text().trimmed();
    if (m_side == PartySide::Supplier)
        m_parties->setSearch(text, {"name", "jm"});
    else
        m_parties->setSearch(text, {"name", "jm", "sn", "tele", "lxr", "address"});
}

void TRebateQuery::btnPartyClick() {
    ui->pnlParty->show();
    ui->gridParty->setFocus();
}

// Takes the focused party, if there is one, and searches by its name. The code is read before
// setText(), because on the customer side the changed text filters m_parties again, after which
// the same row number may mean another party.
void TRebateQuery::partyPicked() {
    const int row = FocusedRow(ui->gridParty, *m_parties);
    if (row < 0) return;
    (m_side == PartySide::Supplier ? session().CurSupplierSn : session().CurCustomerSn) =
        m_parties->text(row, "sn");
    m_page->keyEdit()->setText(m_parties->text(row, "name"));
    search();
    ui->pnlParty->hide();
}

// The choice holds for later searches too, until another kind is picked or the window is activated
// again.
void TRebateQuery::setKindFilter(const QString& kind) {
    m_kindFilter = kind;
    search();
}

void TRebateQuery::search() {
    m_page->search();
}

// A negative row means that no document is focused; the caption is then emptied so that it does
// not go on naming the previous one.
void TRebateQuery::showCaption(int row) {
    if (row < 0)
        ui->lCaption->clear();
    else
        ui->lCaption->setText(docs().text(row, "gl_djh") + "  " + docs().text(row, "dlx"));
}

// The list mixes both kinds, so the kind is worked out from the side and the number first, and
// only then can the document be loaded and printed by its kind. A number that matches no kind
// leaves the window as it is.
void TRebateQuery::viewDoc() {
    const QString number = m_page->currentNo();
    const RebateKindDef* d = FindRebateDoc(m_side, number);
    if (!d) return;
    const SavedRebateDoc s = LoadRebateDoc(d->kind, number);
    PrintRebateDoc(this, d->kind, {number, s.party, s.date, s.note, s.userName, s.paid, s.enteredBy}, true);
}

void TRebateQuery::printList() {
    ListReportSpec spec;
    spec.title = m_side == PartySide::Supplier ? QStringLiteral("价保、返利单据")
                                               : QStringLiteral("客户价保、返利单据");
    spec.headerLines << QStringLiteral("查询日期：") + ui->tdate1->date().toString(kDateFormat) +
                            QStringLiteral(" 至 ") + ui->tdate2->date().toString(kDateFormat)
                     << QStringLiteral("打印日期：[Date] [Time]");
    // The count and the total come from the same list model that the grid shows, so no second
    // query is run for the printout.
    spec.footerLines << QStringLiteral("记录数：%1").arg(docs().rowCount())
                     << QStringLiteral("合计：") + docs().sum("hjje").toString(2);
    Report r = ListReportFromView(*m_page->grid(), spec);
    r.preview(this);
}
