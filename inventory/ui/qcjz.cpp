/*
 * Keeps the opening stock of one warehouse at a time, with goods to add in two tabs and the
 * existing entries in a third list. The lists read warehouseSn() whenever they fetch, so the combo
 * box drives all three. To add or change, a Start function fills an OpeningForm, start() hands it
 * to the shared dialog, SaveOpeningEntry stores it, and an accepted dialog makes the window
 * reload. While m_init is set, changes of the warehouse and the tab do not query, which lets
 * FormActivate set up the controls first.
 */
#include "qcjz.h"
#include "classtree.h"
#include "docfields.h"
#include "gridkit.h"
#include "listwindow.h"
#include "menuregistry.h"
#include "session.h"
#include "ui_qcjz.h"
#include "ui_qcjz_add.h"
#include "uikit.h"
#include <QMenu>
#include <QStyledItemDelegate>

using namespace inventory;

namespace {
// Goods drawn in a colour when a field of their row is 1: red for goods already stocked in the
// warehouse, green for goods that have had business there.
class MarkDelegate : public QStyledItemDelegate {
public:
    // The model is held by reference and has to live as long as the delegate paints.
    MarkDelegate(ListModel& model, QString field, QColor colour, QObject* parent)
        : QStyledItemDelegate(parent), m_model(model), m_field(std::move(field)), m_colour(colour) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        // The base call fills the option, palette included, so the colour has to be set after it.
        QStyledItemDelegate::initStyleOption(option, index);
        if (m_model.value(index.row(), m_field).toInt() != 1) return;
        option->palette.setColor(QPalette::Text, m_colour);
        // Without this a marked row would lose its colour while selected.
        option->palette.setColor(QPalette::HighlightedText, m_colour);
    }

private:
    ListModel& m_model;
    QString m_field;
    QColor m_colour;
};
} // namespace

TF_Qcjz_Add::TF_Qcjz_Add(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Qcjz_Add) {
    ui->setupUi(this);
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Qcjz_Add::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Qcjz_Add::~TF_Qcjz_Add() {
    delete ui;
}

// Has to be called before the dialog is run, since FormActivate shows what m_form holds then.
void TF_Qcjz_Add::start(bool change, const OpeningForm& form) {
    m_change = change;
    m_form = form;
}

void TF_Qcjz_Add::FormActivate() {
    ui->lblGoodsSn->setText(m_form.goodsSn);
    ui->lblGoodsName->setText(m_form.goodsName);
    ui->lblUnit->setText(m_form.unit);
    ui->lblWarehouse->setText(m_form.warehouseName);
    ui->tsl->setText(m_form.qty.toString(2));
    ui->tcbj->setText(m_form.cost.toString(2));
    ui->memoSerials->setPlainText(m_form.serials);
    ui->tsl->setFocus();
}

// Each number has its own flag; with a shared one, a good cost would hide an unreadable quantity.
void TF_Qcjz_Add::btnOKClick() {
    bool ok = false;
    const Decimal qty = Decimal::fromString(ui->tsl->text().trimmed(), &ok);
    bool costOk = false;
    const Decimal cost = Decimal::fromString(ui->tcbj->text().trimmed(), &costOk);
    if (!ok || !costOk) {
        refuse(Outcome::refuse(QStringLiteral("请输入正确的数量和成本价！")));
        return;
    }
    // The quantity is kept even if the save is then refused. btnAddClick passes this form on to
    // StartOpeningAdd, so the last quantity is at hand for the next goods item.
    m_form.qty = qty;
    if (!refuse(SaveOpeningEntry(
            {m_form.goodsSn, m_form.warehouseSn, qty, cost, ui->memoSerials->toPlainText()}, m_change)))
        return;
    accept();
}

TF_Qcjz::TF_Qcjz(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Qcjz) {
    ui->setupUi(this);
    // The three addList calls follow the order of the List enum, whose numbers address the lists
    // later. The source with an empty warehouse serves just for its columns; the callback builds a
    // new one for the warehouse chosen at that time.
    addList(
        ui->gridGoods, OpeningGoodsSource(QString()).columns,
        [this](const SourceParams&) { return OpeningGoodsSource(warehouseSn()).fetch(SourceParams{}); },
        ui->lblGoodsFooter);
    addList(ui->gridClassGoods, OpeningGoodsSource(QString()).columns, [this](const SourceParams&) {
        return OpeningGoodsSource(warehouseSn(), GoodsClassTree::of(ui->treeClass)->currentSn())
            .fetch(SourceParams{});
    });
    addList(
        ui->gridStock, OpeningStockSource(QString()).columns,
        [this](const SourceParams&) { return OpeningStockSource(warehouseSn()).fetch(SourceParams{}); },
        ui->lblStockFooter);
    // The delegates need the models, so they come after the addList calls. A view does not own its
    // delegate; the grid given as parent deletes it.
    ui->gridGoods->setItemDelegate(new MarkDelegate(list(Goods), "opened", Qt::red, ui->gridGoods));
    ui->gridClassGoods->setItemDelegate(
        new MarkDelegate(list(ClassGoods), "opened", Qt::red, ui->gridClassGoods));
    ui->gridStock->setItemDelegate(
        new MarkDelegate(list(Stock), "business", QColor(0, 128, 0), ui->gridStock));
    InstallSearchKeyFilter(ui->tFilter);
    InstallSearchKeyFilter(ui->tKey);
    GoodsClassTree::of(ui->treeClass);
    bindKeys(nullptr, ui->btnExit);
    onClick(ui->btnAdd, &TF_Qcjz::btnAddClick);
    onClick(ui->btnModi, &TF_Qcjz::btnModiClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    connect(ui->btnSearch, &QPushButton::clicked, this, [this] {
        list(Stock).setSearch(ui->tKey->text().trimmed(), {"g_sn", "g_name", "g_jm"});
        refreshFooter(Stock);
    });
    connect(ui->tFilter, &QLineEdit::textChanged, this, [this] { filterGoods(); });
    // Reloads the stock list and the goods list of the visible tab; the hidden tab catches up when
    // it is opened.
    connect(ui->comCk, &QComboBox::currentIndexChanged, this, [this] {
        if (m_init) return;
        Guard([this] {
            reloadGoods();
            reloadStock();
        });
    });
    onSignal(ui->treeClass, &QTreeWidget::itemClicked, [this] { queryList(ClassGoods); });
    // Switching tabs queries again, because the list of the hidden tab may still be from another
    // warehouse.
    onSignal(ui->tabGoods, &QTabWidget::currentChanged, [this] {
        if (!m_init) reloadGoods();
    });
    for (QTableView* g : {ui->gridGoods, ui->gridClassGoods})
        onSignal(g, &QTableView::doubleClicked, [this] { btnAddClick(); });
    onSignal(ui->gridStock, &QTableView::doubleClicked, [this] { btnModiClick(); });
    onTriggered(ui->actModi, &TF_Qcjz::btnModiClick);
    onTriggered(ui->actDelete, &TF_Qcjz::deleteClick);
    connect(ui->actClass, &QAction::triggered, this, [this] {
        const QString cls = FocusedText(ui->gridStock, list(Stock), "gc_sn");
        ui->tKey->clear();
        // The class is captured by value, since the filter stays in the model after this handler
        // has ended.
        list(Stock).setRowFilter(
            [cls](const ListModel& m, int row) { return m.loadedValue(row, "gc_sn").toString() == cls; });
        refreshFooter(Stock);
    });
    connect(ui->actAll, &QAction::triggered, this, [this] {
        ui->tKey->clear();
        list(Stock).clearFilters();
        refreshFooter(Stock);
    });
    ui->gridStock->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->gridStock, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // exec() blocks until the menu closes, so a local menu is enough. The actions belong to
        // the form and outlive it.
        QMenu menu(this);
        menu.addActions({ui->actModi, ui->actClass, ui->actDelete, ui->actAll});
        menu.exec(ui->gridStock->viewport()->mapToGlobal(at));
    });
}

TF_Qcjz::~TF_Qcjz() {
    delete ui;
}

int TF_Qcjz::openForMenu() {
    // Nothing can be opened without a warehouse: the warehouse window comes instead.
    if (OpeningWarehouses().size() == 0) {
        ShowInfo(kNoWarehouseText);
        OpenMenuWindow(QStringLiteral("TF_Ckgl"));
        return int(QDialog::Rejected);
    }
    return WindowRegistry::showModal<TF_Qcjz>();
}

QString TF_Qcjz::warehouseSn() const {
    return ComboCode(ui->comCk);
}

// Fills and resets the controls under m_init and queries after the flag is cleared, so the lists
// are fetched for the final selection instead of once per change.
void TF_Qcjz::FormActivate() {
    TStatWindow::FormActivate();
    m_init = true;
    FillCombo(ui->comCk, OpeningWarehouses());
    ui->comCk->setCurrentIndex(ui->comCk->count() ? 0 : -1);
    ui->tFilter->clear();
    ui->tKey->clear();
    GoodsClassTree* tree = GoodsClassTree::of(ui->treeClass);
    tree->reload();
    tree->selectFirstLeaf();
    ui->tabGoods->setCurrentIndex(0);
    m_init = false;
    reloadGoods();
    // reloadGoods() has just loaded the first tab, so the class list needs its own query.
    queryList(ClassGoods);
    reloadStock();
}

// F2 and F3 call the handlers directly, not through their buttons, so Guard is put round them
// here.
bool TF_Qcjz::functionKey(int key) {
    switch (key) {
    case Qt::Key_F2:
        Guard([this] { btnAddClick(); });
        return true;
    case Qt::Key_F3:
        Guard([this] { btnModiClick(); });
        return true;
    case Qt::Key_F4:
        ui->btnSearch->click();
        return true;
    default:
        return false;
    }
}

// Queries the list of the visible tab, then applies the filter text again so that the new rows
// match what the box shows.
void TF_Qcjz::reloadGoods() {
    queryList(ui->tabGoods->currentIndex() == 0 ? Goods : ClassGoods);
    filterGoods();
}

void TF_Qcjz::reloadStock() {
    queryList(Stock);
    const QString key = ui->tKey->text().trimmed();
    // With an empty key this step is skipped and leaves the list's filters as they are.
    if (!key.isEmpty()) list(Stock).setSearch(key, {"g_sn", "g_name", "g_jm"});
    refreshFooter(Stock);
}

// The key is put in upper case before the search, so "ab1" is looked up as "AB1".
void TF_Qcjz::filterGoods() {
    const int i = ui->tabGoods->currentIndex() == 0 ? Goods : ClassGoods;
    list(i).setSearch(ui->tFilter->text().trimmed().toUpper(), {"g_name", "g_jm", "g_sn"});
    refreshFooter(i);
}

// Starts from a copy of the dialog's last form. After a save both sides reload: the goods list for
// its mark, the stock list for the new entry.
void TF_Qcjz::btnAddClick() {
    const int i = ui->tabGoods->currentIndex() == 0 ? Goods : ClassGoods;
    QTableView* grid = i == Goods ? ui->gridGoods : ui->gridClassGoods;
    const QString goods = FocusedText(grid, list(i), "g_sn");
    if (goods.isEmpty()) return;
    TF_Qcjz_Add& dialog = WindowRegistry::get<TF_Qcjz_Add>();
    OpeningForm form = dialog.form();
    if (!refuse(StartOpeningAdd(goods, warehouseSn(), form))) return;
    dialog.start(false, form);
    if (Modal().run(dialog) != QDialog::Accepted) return;
    reloadGoods();
    reloadStock();
}

// Unlike adding, this begins with a blank form that StartOpeningChange fills. The goods keep their
// mark, so the stock list alone is reloaded.
void TF_Qcjz::btnModiClick() {
    const QString goods = FocusedText(ui->gridStock, list(Stock), "g_sn");
    if (goods.isEmpty()) return;
    OpeningForm form;
    if (!refuse(StartOpeningChange(goods, warehouseSn(), form))) return;
    TF_Qcjz_Add& dialog = WindowRegistry::get<TF_Qcjz_Add>();
    dialog.start(true, form);
    if (Modal().run(dialog) == QDialog::Accepted) reloadStock();
}

void TF_Qcjz::deleteClick() {
    const QString goods = FocusedText(ui->gridStock, list(Stock), "g_sn");
    if (goods.isEmpty()) return;
    // Checked before the question, so the operator is not asked to confirm a deletion that is then
    // refused.
    if (GoodsHasBusiness(goods, warehouseSn())) {
        refuse(Outcome::refuse(kOpeningDeleteBusinessText));
        return;
    }
    if (!AskYesNo(OpeningDeleteQuestion())) return;
    if (!refuse(DeleteOpeningEntry(goods, warehouseSn()))) return;
    reloadGoods();
    reloadStock();
}
