/*
 * Runs the supplier, customer and salesman overview windows from one shared page class, with the
 * kind deciding the SQL, the captions, the rights and the windows opened. Activation loads the
 * partner list and picks its first row; a pick stores the partner's number in the session, fills
 * the header and loads the documents, and the current document then loads its lines. The note and
 * the dated records wait until the second tab is shown. Loading and saving read the partner number
 * back from the session, so it has to be set before any of them runs.
 */
#include "zhgl.h"
#include "clock.h"
#include "dataaccess.h"
#include "docreport.h"
#include "errorhandler.h"
#include "ghsgl.h"
#include "khgl.h"
#include "menuregistry.h"
#include "partyui.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "ui_ghszhgl.h"
#include "ui_khzhgl.h"
#include "ui_ywygl.h"
#include "uikit.h"
#include "user.h"
#include <QDateEdit>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

namespace {
// Two sections split by the semicolon, the second for negative amounts, so that the minus stands
// before the currency sign.
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");

// Sets up the pick, lines and records grids as read-only lists with one whole row selected; the
// document grid goes through bindGrid instead.
void bindView(QTableView* view, ListModel* model) {
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

// The session variable the contact and log dialogs read the page's partner from.
QString& partnerVar(OverviewKind kind) {
    // Returns a reference, so the same function serves reading and writing. Salesmen have no case
    // of their own and fall to PickedKey.
    switch (kind) {
    case OverviewKind::Supplier:
        return session().CurSupplierSn;
    case OverviewKind::Customer:
        return session().CurCustomerSn;
    default:
        return session().PickedKey;
    }
}

// Gives the row an action should work on: -1 for an empty list, and row 0 when there are rows but
// none is current. With three rows and nothing clicked yet the first one is taken, so callers need
// to test only for a negative result.
int currentOf(const QTableView* view, const ListModel& model) {
    if (model.rowCount() == 0) return -1;
    const QModelIndex i = view->currentIndex();
    return i.isValid() ? i.row() : 0;
}
} // namespace

// ---- the pages ----

TOverviewPage::TOverviewPage(OverviewKind kind, QWidget* parent) : TListWindow(parent), m_kind(kind) {}

// Looks up the controls by object name, so the form's setupUi must have run before. It also
// creates the models that the other methods use without a null check, which is why each page
// constructor ends with this call.
void TOverviewPage::bindPage() {
    const bool salesman = m_kind == OverviewKind::Salesman;
    bindGrid(Ctl<QTableView>(this, "gridDocs"));
    // The field behind the last column depends on the kind; the other document columns are the
    // same on the three pages.
    const QString typeField = OverviewTypeField(m_kind);
    setColumnSpecs(
        {ColumnSpec{"djh", QStringLiteral("单据号"), 130, {}, FooterKind::Count, QStringLiteral("记录数：")},
         ColumnSpec{"ck_name", QStringLiteral("仓库名称"), 80},
         ColumnSpec{"yfje", QStringLiteral("应付金额"), 90, kMoney, FooterKind::Sum},
         ColumnSpec{"sfje", QStringLiteral("实付金额"), 90, kMoney, FooterKind::Sum},
         ColumnSpec{"u_name", QStringLiteral("经办人"), 70},
         ColumnSpec{typeField, QStringLiteral("单据类型"), 70}});

    // The models and menus get the page as parent, so Qt deletes them with it.
    m_pick = new ListModel(this);
    QList<ColumnSpec> pickCols{ColumnSpec{"sn", QStringLiteral("编号"), 70}};
    // The salesman page keeps the field names name and lxr and changes only the captions, so
    // pick() can read the same fields for every kind.
    if (salesman)
        pickCols << ColumnSpec{"name", QStringLiteral("员工姓名"), 90}
                 << ColumnSpec{"lxr", QStringLiteral("所任职务"), 80};
    else
        pickCols << ColumnSpec{"name",
                               m_kind == OverviewKind::Supplier ? QStringLiteral("供货商名称")
                                                                : QStringLiteral("客户名称"),
                               140}
                 << ColumnSpec{"lxr", QStringLiteral("联系人"), 70};
    pickCols << ColumnSpec{"tele", QStringLiteral("联系电话"), 100}
             << ColumnSpec{"address", QStringLiteral("联系地址"), 140};
    m_pick->setColumns(pickCols);
    bindView(Ctl<QTableView>(this, "gridPick"), m_pick);

    m_lines = new ListModel(this);
    m_lines->setColumns({ColumnSpec{"g_sn", QStringLiteral("商品编号"), 90},
                         ColumnSpec{"g_name", QStringLiteral("商品名称"), 130},
                         ColumnSpec{"dw_name", QStringLiteral("单位"), 40},
                         ColumnSpec{"dj", QStringLiteral("单价"), 70, kMoney},
                         ColumnSpec{"sl", QStringLiteral("数量"), 60, QStringLiteral("0.00")},
                         ColumnSpec{"je", QStringLiteral("金额"), 70, QStringLiteral("0.00")},
                         ColumnSpec{"tax", QStringLiteral("税率"), 60, QStringLiteral("0.0000")},
                         ColumnSpec{"taxdj", QStringLiteral("含税单价"), 70, QStringLiteral("0.00")},
                         ColumnSpec{"taxje", QStringLiteral("税额"), 70, QStringLiteral("0.00")},
                         ColumnSpec{"zje", QStringLiteral("总金额"), 80, kMoney}});
    bindView(Ctl<QTableView>(this, "gridLines"), m_lines);

    m_records = new ListModel(this);
    if (salesman)
        m_records->setColumns({ColumnSpec{"rz_rq", QStringLiteral("日期"), 90},
                               ColumnSpec{"rz_note", QStringLiteral("内容"), 240}});
    else
        m_records->setColumns({ColumnSpec{"lx_rq", QStringLiteral("联系日期"), 90},
                               ColumnSpec{"lx_note", QStringLiteral("联系内容"), 200},
                               ColumnSpec{"u_name", QStringLiteral("经办人"), 70}});
    bindView(Ctl<QTableView>(this, "gridRecords"), m_records);

    auto* key = Ctl<QLineEdit>(this, "tkey");
    InstallSearchKeyFilter(key);
    // textEdited fires for typing only, not for changes made by code, so the clear() in
    // FormActivate does not open the pick panel.
    onSignal(key, &QLineEdit::textEdited, [this] { searchKeyReleased(); });
    // The member pointer type ties this helper to slots of this class without parameters; btnExit
    // goes to QDialog::reject and is therefore connected separately.
    const auto click = [this](const char* name, void (TOverviewPage::*slot)()) {
        onClick(Ctl<QPushButton>(this, QString::fromLatin1(name)), slot);
    };
    click("btnQuery", &TOverviewPage::btnQueryClick);
    click("btnPickOK", &TOverviewPage::pickCurrent);
    click("btnPickExit", &TOverviewPage::hidePick);
    click("btnList", &TOverviewPage::btnListClick);
    click("btnLink", &TOverviewPage::btnLinkClick);
    click("btnSaveNote", &TOverviewPage::btnSaveNoteClick);
    click("btnRecAdd", &TOverviewPage::btnRecAddClick);
    click("btnRecModi", &TOverviewPage::btnRecModiClick);
    click("btnRecDele", &TOverviewPage::btnRecDeleClick);
    connect(Ctl<QPushButton>(this, "btnExit"), &QPushButton::clicked, this, &QDialog::reject);
    onSignal(Ctl<QTableView>(this, "gridPick"), &QTableView::doubleClicked, [this] { pickCurrent(); });
    onSignal(Ctl<QTableView>(this, "gridDocs"), &QTableView::clicked, [this] { showLines(); });
    // Connected after setupUi, so the form's initial tab setting does not reach tabChanged.
    onSignal(Ctl<QTabWidget>(this, "pageControl"), &QTabWidget::currentChanged, [this](int i) { tabChanged(i); });

    m_docsMenu = new QMenu(this);
    QAction* view = m_docsMenu->addAction(QStringLiteral("查看单据(&Z)"));
    view->setObjectName(QStringLiteral("actViewDoc"));
    onTriggered(view, &TOverviewPage::previewDoc);
    auto* docs = Ctl<QTableView>(this, "gridDocs");
    // Qt emits this signal only under the CustomContextMenu policy, so the grid has to keep that
    // policy for the menu to appear. The point is in viewport coordinates for a scroll area;
    // mapping it through the view itself would be off by the headers.
    onSignal(docs, &QWidget::customContextMenuRequested,
             [this, docs](const QPoint& p) { m_docsMenu->popup(docs->viewport()->mapToGlobal(p)); });

    // Only the salesman page gets this menu; on the other two m_statsMenu stays null and
    // btnLinkClick must not reach it.
    if (salesman) {
        m_statsMenu = new QMenu(this);
        const auto stat = [this](const QString& text, const char* name, const QString& window) {
            QAction* a = m_statsMenu->addAction(text);
            a->setObjectName(QString::fromLatin1(name));
            // The window name is captured by value because the action outlives this block. The
            // salesman's name sits in the session variable only while OpenMenuWindow runs.
            onTriggered(a, [this, window] {
                session().CurContractSn = m_partnerName;
                OpenMenuWindow(window);
                session().CurContractSn.clear();
                openPartnerList();
            });
        };
        stat(QStringLiteral("采购业绩 (&Y)"), "actPurchaseStats", QStringLiteral("TF_Ywycgtj"));
        stat(QStringLiteral("销售业绩(&Z)"), "actSalesStats", QStringLiteral("TF_Ywyxstj"));
    }
}

QString TOverviewPage::currentPartner() const {
    return partnerVar(m_kind);
}

void TOverviewPage::setPartnerSn(const QString& sn) {
    partnerVar(m_kind) = sn;
}

// Asks isHidden and not isVisible: a child counts as invisible while its window is not shown,
// whereas isHidden tells whether the panel itself was hidden.
bool TOverviewPage::pickShown() const {
    return !Ctl<QFrame>(const_cast<TOverviewPage*>(this), "pnlPick")->isHidden();
}

// Reloads the rows of the pick list only. The picked partner, the header and the documents stay as
// they are, so it can run after another window has changed partner data.
void TOverviewPage::openPartnerList() {
    QVariantList params;
    const QString sql = OverviewPartnerSql(m_kind, params);
    QSqlQuery q = SelectSql(sql, params);
    m_pick->load(q);
}

// Brings the page back to its starting state on each activation. The filter left by the last
// search is dropped before the list is loaded, so that row 0 is the first of all partners and not
// the first match of an old key.
void TOverviewPage::FormActivate() {
    Ctl<QTabWidget>(this, "pageControl")->setCurrentIndex(0);
    Ctl<QLineEdit>(this, "tkey")->clear();
    for (const char* n : {"lName", "lLxr", "lTele", "lAddress"})
        Ctl<QLabel>(this, QString::fromLatin1(n))->clear();
    Ctl<QPlainTextEdit>(this, "tNote")->clear();
    Ctl<QFrame>(this, "pnlPick")->hide();
    m_pick->clearFilters();
    openPartnerList();
    // Emptied before the pick, so that with an empty partner list no number from an earlier use
    // remains and saving a note or adding a record does nothing.
    setPartnerSn(QString());
    m_partnerName.clear();
    list().clearRows();
    m_lines->clearRows();
    if (m_pick->rowCount() > 0) pick(0);
    applyPriceColumns();
}

// Shows or hides the price columns of the lines grid in two groups, each under its own right. Both
// flags start as false, so a kind without a case would have its prices hidden.
void TOverviewPage::applyPriceColumns() {
    const QString hs = SysParams().cs_hs;
    bool basic = false, tax = false;
    switch (m_kind) {
    case OverviewKind::Supplier:
        basic = HasRight(QStringLiteral("qtcz"), 7);
        tax = CanSeePrice(hs, QStringLiteral("cj"));
        break;
    case OverviewKind::Customer:
        basic = HasRight(QStringLiteral("qtcz"), 9);
        tax = CanSeePrice(hs, QStringLiteral("xs"));
        break;
    case OverviewKind::Salesman:
        // A salesman's documents need both rights: an operator with position 7 but not 9 gets dj
        // and zje on the supplier page, yet not here.
        basic = HasRight(QStringLiteral("qtcz"), 7) && HasRight(QStringLiteral("qtcz"), 9);
        tax = CanSeePrice(hs, QStringLiteral("all"));
        break;
    }
    auto* view = Ctl<QTableView>(this, "gridLines");
    // Columns are found by field name, so reordering them in bindPage does not hide the wrong
    // ones; a renamed field has to be changed here too.
    for (const char* f : {"dj", "zje"})
        view->setColumnHidden(m_lines->columnOf(QString::fromLatin1(f)), !basic);
    for (const char* f : {"taxdj", "je", "taxje", "tax"})
        view->setColumnHidden(m_lines->columnOf(QString::fromLatin1(f)), !tax);
}

// Filters the loaded partners as the user types, without a new query. The key may stand anywhere
// in the name, jm or sn, in either case: " ab " is trimmed to "ab" and finds the number "XAB01".
// An empty key lets every row through.
void TOverviewPage::searchKeyReleased() {
    Ctl<QFrame>(this, "pnlPick")->show();
    const QString key = Ctl<QLineEdit>(this, "tkey")->text().trimmed();
    m_pick->setRowFilter([key](const ListModel& m, int row) {
        if (key.isEmpty()) return true;
        // jm is searched although the grid has no column for it, so the partner query has to
        // deliver it.
        for (const char* f : {"name", "jm", "sn"})
            if (ValueText(m.loadedValue(row, QString::fromLatin1(f))).contains(key, Qt::CaseInsensitive))
                return true;
        return false;
    });
    auto* view = Ctl<QTableView>(this, "gridPick");
    // Makes the first match current, so that F5 or the OK button takes it without a click in the
    // grid.
    if (m_pick->rowCount() > 0) view->setCurrentIndex(m_pick->index(0, 0));
}

void TOverviewPage::btnQueryClick() {
    // Queries only when nothing is loaded; otherwise the panel reappears with the rows and the
    // filter of the last search.
    if (m_pick->loadedCount() == 0) openPartnerList();
    Ctl<QFrame>(this, "pnlPick")->show();
}

void TOverviewPage::hidePick() {
    Ctl<QFrame>(this, "pnlPick")->hide();
}

void TOverviewPage::pickCurrent() {
    const int row = currentOf(Ctl<QTableView>(this, "gridPick"), *m_pick);
    if (row >= 0) pick(row);
    hidePick();
}

// Makes a row of the pick list the page's partner. The row must exist; callers check this first.
void TOverviewPage::pick(int row) {
    // Going back to the first tab is needed for correct data: the note and records load only on a
    // change to the second tab. If that tab stayed open, it would still show the former partner's
    // note, and saving would store it under the new number.
    Ctl<QTabWidget>(this, "pageControl")->setCurrentIndex(0);
    setPartnerSn(m_pick->text(row, "sn"));
    m_partnerName = m_pick->text(row, "name");
    Ctl<QLabel>(this, "lName")->setText(m_partnerName);
    Ctl<QLabel>(this, "lLxr")->setText(m_pick->text(row, "lxr"));
    Ctl<QLabel>(this, "lTele")->setText(m_pick->text(row, "tele"));
    Ctl<QLabel>(this, "lAddress")->setText(m_pick->text(row, "address"));
    // Stays visible for a partner without documents, since loadDocuments returns before it sets
    // any amount. The null check allows for a form that lacks one of the labels.
    for (const char* n : {"lAmount1", "lAmount2", "lAmount3"})
        if (auto* l = Ctl<QLabel>(this, QString::fromLatin1(n))) l->setText(QStringLiteral("0"));
    hidePick();
    loadDocuments();
}

// Loads the documents of the partner in the session, so setPartnerSn must come first. Old lines
// and their footer are cleared before the empty check; otherwise a partner without documents would
// show the lines of the previous one.
void TOverviewPage::loadDocuments() {
    QVariantList params;
    const QString sql = OverviewDocumentsSql(m_kind, currentPartner(), params);
    loadRows(sql, params);
    m_lines->clearRows();
    Ctl<QLabel>(this, "lLinesFooter")->clear();
    if (list().rowCount() == 0) return;
    selectRow(0);
    // Called directly because the grid's clicked signal comes from the mouse and not from
    // selectRow.
    showLines();
    const QString sn = currentPartner();
    // Salesman amounts are a purchase and a sales sum computed apart from the list, and there is
    // no balance to show.
    if (m_kind == OverviewKind::Salesman) {
        const SalesmanSums s = SalesmanDocumentSums(sn);
        Ctl<QLabel>(this, "lAmount1")->setText(HeaderAmountText(s.purchase));
        Ctl<QLabel>(this, "lAmount2")->setText(HeaderAmountText(s.sales));
        return;
    }
    // The first two amounts are column sums of the list: documents with yfje 100 and 250 give 350.
    // The third comes from the partner's account, with 0.00 when no balance is found.
    Ctl<QLabel>(this, "lAmount1")->setText(HeaderAmountText(list().sum("yfje")));
    Ctl<QLabel>(this, "lAmount2")->setText(HeaderAmountText(list().sum("sfje")));
    Decimal balance;
    Ctl<QLabel>(this, "lAmount3")
        ->setText(PartyAccountBalance(m_kind, sn, &balance) ? HeaderAmountText(balance)
                                                            : QStringLiteral("0.00"));
}

void TOverviewPage::showLines() {
    m_lines->clearRows();
    if (!hasCurrent()) return;
    QVariantList params;
    const QString sql = OverviewLinesSql(m_kind, currentText("djh"), params);
    // Some documents may have no lines query; the grid then stays empty and the footer is built
    // from the empty list.
    if (!sql.isEmpty()) {
        QSqlQuery q = SelectSql(sql, params);
        m_lines->load(q);
    }
    Ctl<QLabel>(this, "lLinesFooter")
        ->setText(QStringLiteral("数量：%1  金额：%2  税额：%3  总金额：%4")
                      .arg(FormatCell(m_lines->sum("sl").toVariant(), QStringLiteral("0.00")),
                           FormatCell(m_lines->sum("je").toVariant(), QStringLiteral("0.00")),
                           FormatCell(m_lines->sum("taxje").toVariant(), QStringLiteral("0.00")),
                           FormatCell(m_lines->sum("zje").toVariant(), kMoney)));
}

void TOverviewPage::previewDoc() {
    // The tab check matters because the document grid keeps its current row while the second tab
    // is in front.
    if (Ctl<QTabWidget>(this, "pageControl")->currentIndex() != 0 || !hasCurrent()) return;
    const QString no = currentText("djh");
    if (!OverviewPreviewsDoc(m_kind, no)) return;
    PreviewStoredDoc(no, this);
}

void TOverviewPage::btnListClick() {
    // The list windows add, change and delete records: the page opens them only for operators who
    // may open them from the main window.
    int position = 4;
    if (m_kind == OverviewKind::Supplier) position = 2;
    if (m_kind == OverviewKind::Customer) position = 3;
    if (!HasRight(QStringLiteral("qtcz"), position)) {
        ShowInfo(RightRefusalText(QStringLiteral("qtcz"), position, false));
        return;
    }
    switch (m_kind) {
    case OverviewKind::Supplier:
        WindowRegistry::showModal<TF_Ghsgl>();
        break;
    case OverviewKind::Customer:
        WindowRegistry::showModal<TF_Khgl>();
        break;
    case OverviewKind::Salesman:
        WindowRegistry::showModal<TF_User>();
        break;
    }
    // The list window may have changed partners, so the pick list is read again; the header keeps
    // its texts until the next pick.
    openPartnerList();
}

void TOverviewPage::btnLinkClick() {
    if (m_kind == OverviewKind::Salesman) {
        auto* b = Ctl<QPushButton>(this, "btnLink");
        // Opens the menu 28 pixels below and 5 to the left of the button's top left corner.
        m_statsMenu->popup(b->mapToGlobal(QPoint(-5, 28)));
        return;
    }
    // The account window opens on the partner handed over by name.
    session().CurContractSn = m_partnerName;
    OpenMenuWindow(m_kind == OverviewKind::Supplier ? QStringLiteral("TF_WlzwGhs")
                                                    : QStringLiteral("TF_WlzwKh"));
    session().CurContractSn.clear();
    openPartnerList();
}

// Reads the note and records anew each time the second tab comes up, so note text that was not
// saved is replaced by the stored one.
void TOverviewPage::tabChanged(int index) {
    if (index != 1) return;
    Ctl<QPlainTextEdit>(this, "tNote")->setPlainText(PartnerNote(m_kind, currentPartner()));
    loadRecords();
}

void TOverviewPage::loadRecords() {
    QVariantList params;
    const QString sql = PartnerRecordsSql(m_kind, currentPartner(), params);
    QSqlQuery q = SelectSql(sql, params);
    m_records->load(q);
    const QString n = QString::number(m_records->rowCount());
    // The supplier page shows the bare count, such as "3"; the other two put the caption before
    // it.
    Ctl<QLabel>(this, "lRecordsFooter")
        ->setText(m_kind == OverviewKind::Supplier ? n : QStringLiteral("记录数：") + n);
    auto* view = Ctl<QTableView>(this, "gridRecords");
    if (m_records->rowCount() > 0) view->setCurrentIndex(m_records->index(0, 0));
}

void TOverviewPage::btnSaveNoteClick() {
    if (currentPartner().isEmpty()) return;
    SavePartnerNote(m_kind, currentPartner(), Ctl<QPlainTextEdit>(this, "tNote")->toPlainText());
}

void TOverviewPage::btnRecAddClick() {
    if (currentPartner().isEmpty()) return;
    TPartnerRecordDialog& dlg = addDialog();
    // The id -1 stands for no record yet. Partner and id are set before the dialog runs, because
    // the registry hands out the dialog and it may hold values from an earlier use.
    dlg.setRecord(currentPartner(), -1);
    if (Modal().run(dlg) == QDialog::Accepted) loadRecords();
}

void TOverviewPage::btnRecModiClick() {
    const int row = currentOf(Ctl<QTableView>(this, "gridRecords"), *m_records);
    if (row < 0) return;
    TPartnerRecordDialog& dlg = modiDialog();
    // id is no grid column but must be in the records query, since editing and deleting identify
    // the record by it.
    dlg.setRecord(currentPartner(), m_records->value(row, "id").toLongLong());
    if (Modal().run(dlg) == QDialog::Accepted) loadRecords();
}

void TOverviewPage::btnRecDeleClick() {
    const int row = currentOf(Ctl<QTableView>(this, "gridRecords"), *m_records);
    if (row < 0) return;
    if (DeletePartnerRecordAsked(m_kind, m_records->value(row, "id").toLongLong())) loadRecords();
}

// While the pick panel is open, Escape closes just the panel; passed on, it could close the whole
// window, as QDialog does. F5 takes the current partner. Other keys, and all keys with the panel
// closed, go to the list window.
void TOverviewPage::keyPressEvent(QKeyEvent* e) {
    if (pickShown()) {
        if (e->key() == Qt::Key_Escape) {
            hidePick();
            return;
        }
        if (e->key() == Qt::Key_F5) {
            Guard([this] { pickCurrent(); });
            return;
        }
    }
    TListWindow::keyPressEvent(e);
}

TF_GhsZhgl::TF_GhsZhgl(QWidget* parent)
    : TOverviewPage(OverviewKind::Supplier, parent), ui(new Ui::TF_GhsZhgl) {
    ui->setupUi(this);
    bindPage();
}
TF_GhsZhgl::~TF_GhsZhgl() {
    // Frees only the generated holder of pointers; the widgets are children of the window and go
    // with it.
    delete ui;
}
// Tells the shared page which dialog adds a contact; the registry supplies it, so the page never
// deletes it.
TPartnerRecordDialog& TF_GhsZhgl::addDialog() {
    return WindowRegistry::get<TF_Ghslx_Add>();
}
TPartnerRecordDialog& TF_GhsZhgl::modiDialog() {
    return WindowRegistry::get<TF_Ghslx_Modi>();
}

TF_Khzhgl::TF_Khzhgl(QWidget* parent) : TOverviewPage(OverviewKind::Customer, parent), ui(new Ui::TF_Khzhgl) {
    ui->setupUi(this);
    bindPage();
}
TF_Khzhgl::~TF_Khzhgl() {
    delete ui;
}
TPartnerRecordDialog& TF_Khzhgl::addDialog() {
    return WindowRegistry::get<TF_Khlx_Add>();
}
TPartnerRecordDialog& TF_Khzhgl::modiDialog() {
    return WindowRegistry::get<TF_Khlx_Modi>();
}

TF_Ywygl::TF_Ywygl(QWidget* parent) : TOverviewPage(OverviewKind::Salesman, parent), ui(new Ui::TF_Ywygl) {
    ui->setupUi(this);
    bindPage();
}
TF_Ywygl::~TF_Ywygl() {
    delete ui;
}
// For salesmen the dated records are log entries, hence the log dialogs here.
TPartnerRecordDialog& TF_Ywygl::addDialog() {
    return WindowRegistry::get<TF_Ywyrz_Add>();
}
TPartnerRecordDialog& TF_Ywygl::modiDialog() {
    return WindowRegistry::get<TF_Ywyrz_Modi>();
}
