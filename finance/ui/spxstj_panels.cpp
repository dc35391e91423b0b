// The pickers of the sales statistics: the class panel of every page and the party panels of the
// supplier and customer pages.
#include "classtree.h"
#include "gridkit.h"
#include "listwindow.h"
#include "spxstj.h"
#include "ui_spxstj.h"
#include "uikit.h"
#include <QEvent>
#include <QTreeWidget>

using namespace spxstj;

namespace {
// A picker panel's grid over party rows, filtered by name or short code as the field is typed.
ListModel* bindPartyPicker(TStatWindow* owner, QTableView* grid, bool suppliers) {
    // The window is the model's parent and so owns it; the caller keeps only a plain pointer.
    auto* model = new ListModel(owner);
    const QString name = suppliers ? QStringLiteral("供货商名称") : QStringLiteral("客户名称");
    BindGrid(
        grid, model,
        SourceGridColumns({SourceColumn("sn", QStringLiteral("编号"), 70), SourceColumn("name", name, 160),
                           SourceColumn("lxr", QStringLiteral("联系人"), 70),
                           SourceColumn("tele", QStringLiteral("联系电话"), 100),
                           SourceColumn("address", QStringLiteral("联系地址"), 160)}));
    return model;
}

// The text is trimmed and lower-cased before the search, and an empty text shows every row again.
void filterPicker(ListModel* model, const QString& text) {
    model->setSearch(text.trimmed().toLower(), {"name", "jm"});
}
} // namespace

void TF_Spxstj::bindPanels() {
    GoodsClassTree::of(ui->treeClass);
    ui->pnlClass->hide();
    ui->pnlSupplier->hide();
    ui->pnlCustomer->hide();
    m_supplierPick = bindPartyPicker(this, ui->gridSupplierPick, true);
    m_customerPick = bindPartyPicker(this, ui->gridCustomerPick, false);

    // The class panel: a click into a page's class box or its button opens it.
    for (int i = 1; i <= 3; ++i) {
        // The boxes and buttons are found by object name, tClass1 to tClass3 and btnClass1 to
        // btnClass3. Renaming one in the form makes findChild return null, and the call on it
        // would crash.
        findChild<QLineEdit*>(QStringLiteral("tClass%1").arg(i))->installEventFilter(this);
        onClick(findChild<QToolButton*>(QStringLiteral("btnClass%1").arg(i)), [this, i] { showClassPanel(i); });
    }
    onClick(ui->btnClassOK, &TF_Spxstj::classChosen);
    onSignal(ui->treeClass, &QTreeWidget::itemDoubleClicked, [this] { classChosen(); });
    connect(ui->btnClassExit, &QPushButton::clicked, ui->pnlClass, &QWidget::hide);

    // The party panels: typing filters them, the buttons show them whole.
    onSignal(ui->tSupplier, &QLineEdit::textEdited, [this] { showPartyPanel(2, true); });
    // textEdited fires for typing only, so the setText calls in partyPicked and clearParty do not
    // open the panel again.
    onSignal(ui->tCustomer, &QLineEdit::textEdited, [this] { showPartyPanel(3, true); });
    onClick(ui->btnSupplier, [this] { showPartyPanel(2, false); });
    onClick(ui->btnCustomer, [this] { showPartyPanel(3, false); });
    onClick(ui->btnSupplierOK, [this] { partyPicked(2); });
    onClick(ui->btnCustomerOK, [this] { partyPicked(3); });
    onSignal(ui->gridSupplierPick, &QTableView::doubleClicked, [this] { partyPicked(2); });
    onSignal(ui->gridCustomerPick, &QTableView::doubleClicked, [this] { partyPicked(3); });
    // Only ticking the box acts; unticking it leaves the current choice and list as they are.
    onSignal(ui->chkAllSupplier, &QCheckBox::clicked, [this](bool on) {
        if (on) allPartiesPicked(2);
    });
    onSignal(ui->chkAllCustomer, &QCheckBox::clicked, [this](bool on) {
        if (on) allPartiesPicked(3);
    });
    connect(ui->btnSupplierExit, &QPushButton::clicked, ui->pnlSupplier, &QWidget::hide);
    connect(ui->btnCustomerExit, &QPushButton::clicked, ui->pnlCustomer, &QWidget::hide);
}

// Opens the class panel on a mouse press in one of the three class boxes. The press is still
// passed on, so the box handles it as usual.
bool TF_Spxstj::eventFilter(QObject* watched, QEvent* e) {
    if (e->type() == QEvent::MouseButtonPress) {
        for (int i = 1; i <= 3; ++i)
            if (watched == findChild<QLineEdit*>(QStringLiteral("tClass%1").arg(i))) showClassPanel(i);
    }
    return TStatWindow::eventFilter(watched, e);
}

// One panel serves all three pages, so the page that opened it is remembered for classChosen to
// know where the choice belongs.
void TF_Spxstj::showClassPanel(int p) {
    m_classPage = p;
    ui->pnlClass->show();
    ui->treeClass->setFocus();
}

void TF_Spxstj::classChosen() {
    const GoodsClassTree* tree = GoodsClassTree::of(ui->treeClass);
    const GoodsClass* c = tree->current();
    // With no class selected the panel stays open and the page keeps its earlier class.
    if (!c) return;
    // Pages count from 1 and the array from 0: a choice for page 3 goes to m_classSn[2] and into
    // the box tClass3. Both are set before searchPage runs, so the search starts with the new
    // choice in place.
    m_classSn[m_classPage - 1] = tree->currentSn();
    findChild<QLineEdit*>(QStringLiteral("tClass%1").arg(m_classPage))->setText(c->name);
    ui->pnlClass->hide();
    searchPage(m_classPage);
}

// Reloads the picker's parties, page 2 meaning suppliers and any other page customers. The filter
// is cleared afterwards, so that an earlier search does not hide any of the new rows.
void TF_Spxstj::refillPartyPicker(int p) {
    const bool suppliers = p == 2;
    ListModel* pick = suppliers ? m_supplierPick : m_customerPick;
    const SourceRows rows = PartyPickerRows(suppliers);
    pick->setRows(rows.fields, rows.rows);
    filterPicker(pick, QString());
}

// Keeps the code and the text in step: an empty code stands for all parties, and the box says so.
// It neither hides the panel nor searches; allPartiesPicked adds both.
void TF_Spxstj::clearParty(int p) {
    const bool suppliers = p == 2;
    (suppliers ? m_supplierSn : m_customerSn).clear();
    (suppliers ? ui->tSupplier : ui->tCustomer)
        ->setText(suppliers ? QStringLiteral("全部供货商") : QStringLiteral("全部客户"));
}

void TF_Spxstj::showPartyPanel(int p, bool filter) {
    const bool suppliers = p == 2;
    QLineEdit* box = suppliers ? ui->tSupplier : ui->tCustomer;
    // The buttons pass an empty text because the box may hold the name of the last choice or
    // "全部供货商", and filtering by that would narrow the picker. Opening the panel does not change
    // the stored party code.
    filterPicker(suppliers ? m_supplierPick : m_customerPick, filter ? box->text() : QString());
    (suppliers ? ui->pnlSupplier : ui->pnlCustomer)->show();
}

// Takes the focused picker row as the party of the page and searches at once. Code and name come
// from the same row and are set before the search.
void TF_Spxstj::partyPicked(int p) {
    const bool suppliers = p == 2;
    ListModel* pick = suppliers ? m_supplierPick : m_customerPick;
    QTableView* grid = suppliers ? ui->gridSupplierPick : ui->gridCustomerPick;
    const int r = FocusedRow(grid, *pick);
    // An empty or unfocused picker changes nothing and leaves the panel open.
    if (r < 0) return;
    (suppliers ? m_supplierSn : m_customerSn) = pick->text(r, "sn");
    (suppliers ? ui->tSupplier : ui->tCustomer)->setText(pick->text(r, "name"));
    (suppliers ? ui->pnlSupplier : ui->pnlCustomer)->hide();
    searchPage(p);
}

// The code is cleared first, so the search that follows no longer starts with the party chosen
// before.
void TF_Spxstj::allPartiesPicked(int p) {
    clearParty(p);
    (p == 2 ? ui->pnlSupplier : ui->pnlCustomer)->hide();
    searchPage(p);
}
