/*
 * Drives a query window of four tabs: current stock, stock at a past date, the goods catalogue and
 * the serials. The constructor gives each tab a paged list whose lambda reads the filter widgets
 * when rows are wanted, so a handler sets the widgets and calls queryList for its tab. The first
 * two tabs share the class code in m_classSn; the catalogue has its own in m_catalogueClass. While
 * m_init is set, the warehouse boxes and check boxes of these first tabs start no query, so a
 * reset can touch several widgets and query once. Tool windows get their goods through the
 * session's hand-over fields.
 */
#include "kccx.h"
#include "clock.h"
#include "dbsort.h"
#include "gridfooter.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "kccx_cx.h"
#include "listreport.h"
#include "menuregistry.h"
#include "report.h"
#include "salescombos.h"
#include "session.h"
#include "settingscache.h"
#include "ui_kccx.h"
#include "classtree.h"
#include "uikit.h"
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QStyledItemDelegate>
#include <QTreeWidget>

using namespace inventory;

namespace {
// The values are tab indexes of cxPage and list numbers for page(), list() and queryList() alike,
// so the tabs and the four addPagedList calls must keep this order.
enum Page { Stock = 0, History = 1, Catalogue = 2, Serials = 3 };

bool cost() {
    return SysParams().CanSeeCostPrice;
}
bool sale() {
    return SysParams().CanSeeSalesPrice;
}

// Paints a stock row red when the window's rowBelowMinimum says so. It holds the window without
// owning it; the grid is the delegate's parent and deletes it.
class BelowMinimumDelegate : public QStyledItemDelegate {
public:
    BelowMinimumDelegate(TF_Kccx* w, QObject* parent) : QStyledItemDelegate(parent), m_w(w) {}

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!m_w->rowBelowMinimum(index.row())) return;
        option->palette.setColor(QPalette::Text, Qt::red);
        // A selected row takes its text colour from HighlightedText, so both roles turn red and
        // the warning survives selection.
        option->palette.setColor(QPalette::HighlightedText, Qt::red);
    }

private:
    TF_Kccx* m_w;
};
} // namespace

TF_Kccx::TF_Kccx(QWidget* parent) : TStatWindow(parent), ui(new Ui::TF_Kccx) {
    ui->setupUi(this);
    bindWarehouse(ui->comCk1, [] { return StockWarehouses(true); });
    // Every page reads the rows it shows page by page; its footer has the figures of the whole result.
    addPagedList(
        ui->gridStock, StockColumns(),
        [this](int offset, int limit) { return StockSource(stockFilter()).page(SourceParams{}, offset, limit); },
        ui->footStock);
    addPagedList(
        ui->gridHistory, StockAtDateColumns(),
        [this](int offset, int limit) {
            // The history list takes warehouse, date and search word from its own tab, but the
            // class from m_classSn, which the stock tab sets too.
            return StockAtDateSource(ComboCode(ui->comCk2), DateText(ui->dateTo->date()), m_classSn,
                                     ui->tKey2->text())
                .page(SourceParams{}, offset, limit);
        },
        ui->footHistory);
    addPagedList(
        ui->gridGoods, CatalogueColumns(),
        [this](int offset, int limit) {
            // Sorting the rows read so far would order just a part of the result, so the sort
            // field and direction go into the query.
            const ListOrder o = ListOrderOf(list(Catalogue));
            return CatalogueSource(m_catalogueClass, ui->chkDisabled3->isChecked(), ui->tKey3->text().trimmed().toUpper(),
                                   o.field, o.descending)
                .page(SourceParams{}, offset, limit);
        },
        ui->footGoods);
    addPagedList(
        ui->gridSerials, SerialColumns(),
        [this](int offset, int limit) {
            const ListOrder o = ListOrderOf(list(Serials));
            return SerialSource(ui->tKey4->text(), ComboCode(ui->comCk4), ui->chkGone->isChecked(), o.field,
                                o.descending)
                .page(SourceParams{}, offset, limit);
        },
        ui->footSerials);
    ui->gridStock->setItemDelegate(new BelowMinimumDelegate(this, ui->gridStock));
    for (QLineEdit* box : {ui->tKey1, ui->tKey2, ui->tKey3, ui->tKey4, ui->tClassName})
        InstallSearchKeyFilter(box);
    ui->pnlClass->hide();
    ui->tClass1->installEventFilter(this);
    ui->tClass2->installEventFilter(this);

    onClick(ui->btnAll, &TF_Kccx::btnAllClick);
    onClick(ui->btnFind, &TF_Kccx::btnFindClick);
    onClick(ui->btnDetail, &TF_Kccx::btnDetailClick);
    onClick(ui->btnCheck, &TF_Kccx::btnCheckClick);
    onClick(ui->btnAvg, &TF_Kccx::btnAvgClick);
    onClick(ui->btnPrint, &TF_Kccx::btnPrintClick);
    onClick(ui->btnExport, [this] { exportList(Stock); });
    onClick(ui->btnExport2, [this] { exportList(History); });
    onClick(ui->btnExport4, [this] { exportList(Serials); });
    for (QPushButton* b : {ui->btnExit, ui->btnExit2, ui->btnExit4})
        connect(b, &QPushButton::clicked, this, &QDialog::close);
    onClick(ui->btnCx1, &TF_Kccx::btnCx1Click);
    onClick(ui->btnCx2, &TF_Kccx::btnSearch1Click);
    onClick(ui->btnCx4, &TF_Kccx::btnSearch4Click);
    onClick(ui->btnSerialCheck, [this] {
        if (page(Serials).rowCount() == 0) return;
        ListModel& m = page(Serials);
        const int r = FocusedRow(ui->gridSerials, m);
        // Kept before the settings window opens, because the new search replaces the rows and r
        // may then point at another one.
        const QString goods = m.text(r, "g_sn");
        // The serial settings work on that serial row.
        session().PickedKey = m.text(r, "id");
        OpenMenuWindow(QStringLiteral("TF_Kccx_Ch"));
        session().PickedKey.clear();
        // What the settings changed shows at once, back on the same goods.
        btnSearch4Click();
        const int at = findInList(Serials, "g_sn", goods);
        if (at >= 0) ui->gridSerials->setCurrentIndex(m.index(at, 0));
    });
    // FormActivate, btnAllClick and showFindResult move this box with m_init set, and then fetch
    // or show the rows themselves.
    onSignal(ui->comCk1, &QComboBox::currentIndexChanged, [this] {
        if (!m_init) btnCx1Click();
    });
    onSignal(ui->comCk2, &QComboBox::currentIndexChanged, [this] {
        if (!m_init) btnSearch1Click();
    });
    for (QCheckBox* c : {ui->chkHideZero, ui->chkDisabled})
        onClick(c, [this] {
            if (!m_init) btnCx1Click();
        });
    onClick(ui->chkDisabled3, &TF_Kccx::reloadCatalogue);
    // The search runs in the database, so it finds goods on pages not read yet.
    onSignal(ui->tKey3, &QLineEdit::textChanged, [this] { reloadCatalogue(); });
    // textEdited reports typing only, so the clear() in pageChanged doesn't come through here.
    // Text without a matching class, or a class missing from the tree, leaves the selection as it
    // is.
    onSignal(ui->tClassName, &QLineEdit::textEdited, [this](const QString& t) {
        const QString name = FindClassName(t);
        if (name.isEmpty()) return;
        const QList<QTreeWidgetItem*> found =
            ui->treeGoodsClass->findItems(name, Qt::MatchExactly | Qt::MatchRecursive);
        if (found.isEmpty()) return;
        ui->treeGoodsClass->setCurrentItem(found.first());
        found.first()->setExpanded(true);
    });
    onSignal(ui->treeGoodsClass, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* it) {
        m_catalogueClass = it->data(0, Qt::UserRole).toString();
        reloadCatalogue();
    });
    onClick(ui->btnClassOK, &TF_Kccx::classChosen);
    onSignal(ui->treeClass, &QTreeWidget::itemDoubleClicked, [this] { classChosen(); });
    connect(ui->btnClassExit, &QPushButton::clicked, ui->pnlClass, &QWidget::hide);
    onSignal(ui->cxPage, &QTabWidget::currentChanged, [this](int p) { pageChanged(p); });
    onSignal(ui->gridStock, &QTableView::doubleClicked, [this] { btnDetailClick(); });

    auto* menu = new QMenu(this);
    // This entry and the ones for movements and export press the buttons instead of calling the
    // handlers: click() on a disabled button does nothing, so a button switched off by applyRights
    // is off in the menu as well.
    connect(menu->addAction(QStringLiteral("修改成本均价(&W)")), &QAction::triggered, ui->btnAvg, &QPushButton::click);
    connect(menu->addAction(QStringLiteral("查看该商品变动情况(&X)")), &QAction::triggered, ui->btnDetail,
            &QPushButton::click);
    connect(menu->addAction(QStringLiteral("复制商品名称(&Y)")), &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(currentStockText("g_name")); });
    connect(menu->addAction(QStringLiteral("复制商品编号(&Z)")), &QAction::triggered, this,
            [this] { QApplication::clipboard()->setText(currentStockText("g_sn")); });
    connect(menu->addAction(QStringLiteral("导出为Excel(&E)")), &QAction::triggered, ui->btnExport, &QPushButton::click);
    AttachGridMenu(ui->gridStock, menu);
    SortInDatabase(this, listGrid(Catalogue), page(Catalogue), [this] { reloadCatalogue(); });
    SortInDatabase(this, listGrid(Serials), page(Serials), [this] { btnSearch4Click(); });
}

TF_Kccx::~TF_Kccx() {
    delete ui;
}

// Puts the window back to its starting state: stock tab, all classes, no search word on that tab,
// today's date. m_init stays set until the one query at the end is done, as the boxes filled on
// the way would otherwise start queries of their own.
void TF_Kccx::FormActivate() {
    m_init = true;
    // The business overview opens it as the query of the stock's changes.
    Session& s = session();
    const bool fromAnalysis = s.OpenerCode == QLatin1String("yyfx");
    setWindowTitle(fromAnalysis ? QStringLiteral("库存商品变动查询") : QStringLiteral("当前库存查询"));
    // The code is used up here; left standing, it would give the next ordinary opening the other
    // title.
    if (fromAnalysis) s.OpenerCode.clear();
    ui->cxPage->blockSignals(true);
    ui->cxPage->setCurrentIndex(Stock);
    ui->cxPage->blockSignals(false);
    // The frame fills the stock page's warehouse and applies the column rights.
    TStatWindow::FormActivate();
    FillCombo(ui->comCk2, StockWarehouses(false));
    FillCombo(ui->comCk4, StockWarehouses(true));
    for (QComboBox* c : {ui->comCk2, ui->comCk4})
        c->setCurrentIndex(c->count() ? 0 : -1);
    ui->tClass1->setText(QStringLiteral("所有类别"));
    ui->tClass2->setText(QStringLiteral("所有类别"));
    m_classSn.clear();
    ui->tKey1->clear();
    ui->chkHideZero->setChecked(false);
    ui->chkDisabled->setChecked(false);
    ui->dateTo->setDate(Clock::now().date());
    fillTree(ui->treeClass);
    if (ui->treeClass->topLevelItemCount()) ui->treeClass->setCurrentItem(ui->treeClass->topLevelItem(0));
    ui->pnlClass->hide();
    ui->chkGone->setChecked(false);
    btnCx1Click();
    m_init = false;
    applyRights();
}

// Sets what the user's rights allow: the average cost needs the cost right, the print-out both
// price rights, and the stock check and serial settings one fixed role. btnAvgClick and
// btnPrintClick test the price rights again themselves.
void TF_Kccx::applyRights() {
    applyColumnRights();
    ui->btnAvg->setEnabled(cost());
    ui->btnPrint->setEnabled(cost() && sale());
    const bool admin = session().CurRoleSn == QLatin1String("100001");
    ui->btnCheck->setEnabled(admin);
    ui->btnSerialCheck->setEnabled(admin);
}

void TF_Kccx::fillTree(QTreeWidget* tree) {
    // The root "所有类别" stands first: choosing it asks for every class.
    GoodsClassTree::of(tree)->reload();
}

// A press on either class box opens the class panel; returning true keeps the press from the box
// itself. Other events go on to the base class.
bool TF_Kccx::eventFilter(QObject* o, QEvent* e) {
    if ((o == ui->tClass1 || o == ui->tClass2) && e->type() == QEvent::MouseButtonPress) {
        ui->pnlClass->show();
        ui->treeClass->setFocus();
        return true;
    }
    return TStatWindow::eventFilter(o, e);
}

// Takes over the class picked in the panel, by the OK button or a double click. m_classSn is set
// before the query because the list lambdas read it; the tab on show decides whose text and list
// change. With no current item the panel stays open.
void TF_Kccx::classChosen() {
    QTreeWidgetItem* it = ui->treeClass->currentItem();
    if (!it) return;
    m_classSn = it->data(0, Qt::UserRole).toString();
    ui->pnlClass->hide();
    if (ui->cxPage->currentIndex() == History) {
        ui->tClass2->setText(it->text(0));
        btnSearch1Click();
    } else {
        ui->tClass1->setText(it->text(0));
        btnCx1Click();
    }
}

bool TF_Kccx::functionKey(int key) {
    if (key == Qt::Key_F2 && ui->cxPage->currentIndex() == Stock) {
        ui->btnCx1->click();
        return true;
    }
    if (key == Qt::Key_F6 && ui->cxPage->currentIndex() == Catalogue) {
        ui->tKey3->setFocus();
        return true;
    }
    return false;
}

StockFilter TF_Kccx::stockFilter() const {
    StockFilter f;
    f.warehouseSn = warehouseSn();
    f.classSn = m_classSn;
    f.keyword = ui->tKey1->text();
    f.hideZero = ui->chkHideZero->isChecked();
    f.showDisabled = ui->chkDisabled->isChecked();
    return f;
}

void TF_Kccx::btnCx1Click() {
    queryList(Stock);
}

void TF_Kccx::showFindResult(const StockRows& rows, const QString& warehouseSn) {
    // The dialog's warehouse becomes the page's without running the page's own query over its result.
    m_init = true;
    const int i = ui->comCk1->findData(warehouseSn);
    if (i >= 0) ui->comCk1->setCurrentIndex(i);
    m_init = false;
    showRows(Stock, rows);
}

// A row is marked when g_kc is strictly less than g_zdkc: with a minimum of 5, a stock of 4.5 is
// red and a stock of 5 is not. The test applies with all warehouses chosen, and a row outside the
// model counts as not marked. The const_cast serves to reach page() from a const method; the rows
// are just read.
bool TF_Kccx::rowBelowMinimum(int row) const {
    if (ComboCode(ui->comCk1) != kAllCode) return false;
    auto& m = const_cast<TF_Kccx*>(this)->page(Stock);
    if (row < 0 || row >= m.rowCount()) return false;
    return Decimal::fromVariant(m.value(row, "g_kc")) < Decimal::fromVariant(m.value(row, "g_zdkc"));
}

QString TF_Kccx::currentStockText(const QString& field) const {
    auto& m = const_cast<TF_Kccx*>(this)->page(Stock);
    const int r = FocusedRow(ui->gridStock, m);
    return r < 0 ? QString() : m.text(r, field);
}

// Drops warehouse, class and search word and queries once: m_init holds back the query that the
// warehouse box would start. The two check boxes keep their state.
void TF_Kccx::btnAllClick() {
    m_init = true;
    if (ui->comCk1->count()) ui->comCk1->setCurrentIndex(0);
    ui->tClass1->setText(QStringLiteral("所有类别"));
    m_classSn.clear();
    if (ui->treeClass->topLevelItemCount()) ui->treeClass->setCurrentItem(ui->treeClass->topLevelItem(0));
    ui->tKey1->clear();
    btnCx1Click();
    m_init = false;
}

void TF_Kccx::btnFindClick() {
    TF_Kccx_Cx& dlg = WindowRegistry::get<TF_Kccx_Cx>();
    if (Modal().run(dlg) != QDialog::Accepted) return;
    showFindResult(dlg.result(), dlg.warehouseCode());
}

void TF_Kccx::btnDetailClick() {
    if (page(Stock).rowCount() == 0) return;
    // The movement detail titles itself "商品库存明细表(<name>)" from the goods it is handed.
    session().PickedKey = currentStockText("g_sn");
    OpenMenuWindow(QStringLiteral("TF_Kccx_Mx"));
}

void TF_Kccx::btnCheckClick() {
    OpenMenuWindow(QStringLiteral("TF_kccx_Hd"));
}

void TF_Kccx::btnAvgClick() {
    if (page(Stock).rowCount() == 0 || !cost()) return;
    const QString goods = currentStockText("g_sn");
    // The average-cost dialog gets the goods, the warehouse choice ("-1" for all) and the average shown.
    Session& s = session();
    s.PickedKey = goods;
    s.ContextCode = ComboCode(ui->comCk1);
    s.HandOverValue = currentStockText("cbjj");
    OpenMenuWindow(QStringLiteral("TF_Kccx_Jj"));
    // The hand-over fields are emptied when the dialog is over, so they can't reach the next
    // window.
    s.PickedKey.clear();
    s.ContextCode.clear();
    s.HandOverValue.clear();
    btnCx1Click();
    // The query has reloaded the list, so the row is found again by the goods number noted before
    // the dialog.
    const int r = findInList(Stock, "g_sn", goods);
    if (r >= 0) ui->gridStock->setCurrentIndex(page(Stock).index(r, 0));
}

void TF_Kccx::btnPrintClick() {
    ListModel& m = page(Stock);
    if (m.rowCount() == 0 || !cost() || !sale()) return;
    // The list holds just the pages read so far, so the rest is fetched before the rows go to the
    // report; otherwise the print-out would end early.
    readWholeList(Stock);
    Report rep;
    rep.loadTemplate(QStringLiteral("kccx"));
    rep.setVariable(QStringLiteral("ckName"), ui->comCk1->currentText());
    rep.setDataSet(kDocLinesSet, ShownRowsDataSet(m));
    rep.preview(this);
}

void TF_Kccx::btnSearch1Click() {
    queryList(History);
}

void TF_Kccx::reloadCatalogue() {
    queryList(Catalogue);
}

void TF_Kccx::btnSearch4Click() {
    queryList(Serials);
}

// Starts the newly shown tab with an empty search word and a fresh query; the stock tab just keeps
// its rows.
void TF_Kccx::pageChanged(int p) {
    ui->pnlClass->hide();
    switch (p) {
    case History:
        ui->tKey2->clear();
        btnSearch1Click();
        break;
    case Catalogue: {
        // clear() would fire textChanged and so run reloadCatalogue with the old class still set.
        // The blocker ends with this block, and the reload below runs once everything is reset.
        const QSignalBlocker quiet(ui->tKey3);
        ui->tKey3->clear();
    }
        ui->tClassName->clear();
        ui->chkDisabled3->setChecked(false);
        fillTree(ui->treeGoodsClass);
        if (ui->treeGoodsClass->topLevelItemCount())
            ui->treeGoodsClass->setCurrentItem(ui->treeGoodsClass->topLevelItem(0));
        m_catalogueClass.clear();
        reloadCatalogue();
        break;
    case Serials:
        ui->tKey4->clear();
        btnSearch4Click();
        break;
    default:
        break;
    }
}
