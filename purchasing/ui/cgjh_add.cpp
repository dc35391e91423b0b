/*
 * Lets the operator find goods and build up receipt lines as staged rows, which reach the document
 * when the picker is confirmed. Activation takes warehouse, supplier and document number from the
 * purchase window, drops old staged rows and loads the goods list. Picking, changing or creating
 * goods goes through edit(), which runs the line editor and then rereads the staged grid. copy()
 * writes the staged rows under the document number and leaves number and count in m_result.
 * Session fields carry context between the windows, so they are set before a window opens and
 * cleared afterwards.
 */
#include "cgjh_add.h"
#include "cgjh.h"
#include "classtree.h"
#include "docentry.h"
#include "docfields.h"
#include "picklists.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "smalllist.h"
#include "spxxgl_add.h"
#include "ui_cgjh_add.h"
#include "uikit.h"
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <stdexcept>

using namespace purchasing;

namespace {
bool cost() {
    return SysParams().CanSeeCostPrice;
}
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
} // namespace

// ---- picker ----

GoodsPickerLayout GoodsPickerParts(QDialog* d) {
    // Looks a widget up by object name and by the type of the field it fills. A widget renamed or
    // retyped in the .ui file therefore throws while the picker is being built, instead of leaving
    // a null pointer for a later click.
    const auto part = [d]<class T>(T*& to, const char* name) {
        to = d->findChild<T*>(QString::fromLatin1(name));
        if (!to) throw std::logic_error(std::string("the goods picker lacks ") + name);
    };
    GoodsPickerLayout l;
    part(l.prompt, "lblPrompt");
    part(l.count, "lblCount");
    part(l.chosenFooter, "lblChosenFooter");
    part(l.key, "tKey");
    part(l.lists, "cxPage");
    part(l.tree, "treeClass");
    part(l.goods, "gridGoods");
    part(l.chosen, "gridChosen");
    part(l.pick, "btnPick");
    part(l.modi, "btnModi");
    part(l.dele, "btnDele");
    part(l.ok, "btnOK");
    part(l.cancel, "btnCancel");
    // "商品清单" lists all goods of the picker; "商品列表" those of the class chosen in the tree. One
    // grid serves both: the tab only narrows the list.
    l.classes = new GoodsClassTree(l.tree, false);
    // The dialog becomes the owner, so the class tree object is deleted with it; the layout struct
    // holds plain pointers and frees nothing.
    l.classes->setParent(d);
    InstallSearchKeyFilter(l.key);
    return l;
}

// With an empty countText the first column gets no footer, as in the receipt picker, which shows
// its count in a label of its own. The price column receives the function cost itself, not its
// result, so building the list does not yet read the right.
QList<ColumnSpec> PickerGoodsColumns(const QString& modelCaption, const QString& countText) {
    return {{"g_sn", QStringLiteral("商品编号"), 90, "",
             countText.isEmpty() ? FooterKind::None : FooterKind::Count, countText},
            {"g_name", QStringLiteral("商品名称"), 160},
            {"dw_name", QStringLiteral("单位"), 50},
            {"gg_name", modelCaption, 90},
            {"color_name", QStringLiteral("颜色"), 60},
            {"g_jj", QStringLiteral("参考进价"), 80, kMoney, FooterKind::None, {}, {}, cost},
            {"kc_sl", QStringLiteral("库存数"), 70, "0.##"}};
}

QList<ColumnSpec> StagedRowColumns(bool withDiscount) {
    const auto tax = [] { return CanSeePrice(SysParam("cs_hs"), "cj"); };
    const auto discount = [] { return StrIsTrue(SysParam("cs_jhzk")); };
    QList<ColumnSpec> c{
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"g_name", QStringLiteral("商品名称"), 150, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"dw_name", QStringLiteral("单位"), 50},
        {"ts_dj", QStringLiteral("进价"), 80, kMoney, FooterKind::None, {}, {}, cost}};
    // The discount pair is inserted in the middle: the list has 8 columns without it and 10 with
    // it, and ts_tax moves from index 4 to 6. Address the columns by field name, not by position.
    if (withDiscount)
        c += QList<ColumnSpec>{
            {"ts_dzl", QStringLiteral("折扣"), 60, "0.0000", FooterKind::None, {}, {}, discount},
            {"zhj", QStringLiteral("折后价"), 80, kMoney, FooterKind::None, {}, {}, discount}};
    c += QList<ColumnSpec>{
        {"ts_tax", QStringLiteral("税率"), 60, "0.##", FooterKind::None, {}, {}, tax},
        {"ts_taxdj", QStringLiteral("含税单价"), 80, kMoney, FooterKind::None, {}, {}, tax},
        {"ts_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")},
        {"ts_zje",
         QStringLiteral("总金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("总金额："),
         {},
         cost}};
    return c;
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. g_jm and g_sptm are matched although the grid has no column for them.
const QStringList& PickerGoodsSearch() {
    static const QStringList f{"g_name", "g_jm", "g_sn", "g_sptm", "gg_name", "color_name"};
    return f;
}

void ResetGoodsPickerLayout(const GoodsPickerLayout& l) {
    l.key->clear();
    l.key->setFocus();
    l.prompt->setText(StrIsTrue(SysParam("cs_hcj")) ? QStringLiteral("输入商品编号或名称,回车查询：")
                                                    : QStringLiteral("输入商品编号或名称查询商品："));
    // Both blockers last until the function returns. Without them, reloading the tree, selecting a
    // class and switching the tab would each run the picker's filterChanged() and query the list
    // before activation is finished.
    const QSignalBlocker lists(l.lists);
    const QSignalBlocker tree(l.tree);
    l.classes->reload();
    if (const GoodsClass* leaf = FirstLeafClass(l.classes->classes())) l.classes->select(leaf->cid);
    l.lists->setCurrentIndex(0);
}

// The tab decides first: on index 0 a class still selected in the tree is ignored. On index 1 the
// root, or no selection, also gives an empty string, so the list is not narrowed by class.
QString ShownClassSn(const GoodsPickerLayout& l) {
    const GoodsClass* c = l.lists->currentIndex() == 1 ? l.classes->current() : nullptr;
    return c && !c->isRoot() ? c->sn : QString();
}

void ReloadStagedRows(ListModel& chosen, QLabel* footer) {
    QSqlQuery q = StagedLines();
    chosen.load(q);
    footer->setText(GridFooterText(chosen));
}

TF_Cgjh_Add::TF_Cgjh_Add(QWidget* parent) : TPicker<PurchasePick>(parent), m_chosen(new ListModel(this)) {
    Ui::TF_Cgjh_Add form;
    form.setupUi(this);
    m_layout = GoodsPickerParts(this);
    const GoodsPickerLayout& l = m_layout;
    m_prompt = l.prompt;
    m_key = l.key;
    m_lists = l.lists;
    m_tree = l.tree;
    m_classes = l.classes;
    m_goods = l.goods;
    m_chosenGrid = l.chosen;
    m_chosenFooter = l.chosenFooter;
    m_pick = l.pick;
    m_modi = l.modi;
    m_dele = l.dele;
    m_ok = l.ok;
    m_cancel = l.cancel;
    QLabel* count = l.count;
    m_byWarehouse = form.chkCk;
    m_bySupplier = form.chkGhs;
    m_new = form.btnNew;

    bindList(m_goods, m_key, count, PickerGoodsColumns(QStringLiteral("规格型号")), PickerGoodsSearch());
    // Both functions read m_filter when they are called, so a new filter takes effect by changing
    // m_filter and calling reloadList(); the source need not be set again.
    setSource([this](int off, int n, const QString& order,
                     bool desc) { return GoodsListPage(m_filter, off, n, order, desc); },
              [this] { return GoodsListCount(m_filter); });
    BindGrid(m_chosenGrid, m_chosen, StagedRowColumns(true));
    bindKeys(m_ok, m_cancel);
    onClick(m_pick, &TF_Cgjh_Add::btnPickClick);
    onClick(m_new, &TF_Cgjh_Add::btnNewClick);
    onClick(m_modi, &TF_Cgjh_Add::btnModiClick);
    onClick(m_dele, &TF_Cgjh_Add::btnDeleClick);
    onClick(m_ok, &TF_Cgjh_Add::btnOKClick);
    onClick(m_cancel, [this] { reject(); });
    onSignal(m_chosenGrid, &QTableView::doubleClicked, [this] { btnModiClick(); });
    onSignal(m_lists, &QTabWidget::currentChanged, [this] { filterChanged(); });
    onSignal(m_tree, &QTreeWidget::currentItemChanged, [this] {
        // The selected class counts on tab 1 alone; on tab 0 a reload would fetch the same list
        // again.
        if (m_lists->currentIndex() == 1) filterChanged();
    });
    for (QCheckBox* c : {m_byWarehouse, m_bySupplier})
        onSignal(c, &QCheckBox::toggled, [this] { filterChanged(); });
}

void TF_Cgjh_Add::FormActivate() {
    // With "选择商品时，按回车键开始查询" the list is searched on Enter only.
    setSearchOnEnter(StrIsTrue(SysParam("cs_hcj")));
    // Signals are held back because filterChanged() would otherwise run with the warehouse and
    // supplier of the previous opening still in m_filter.
    m_byWarehouse->blockSignals(true);
    m_bySupplier->blockSignals(true);
    m_byWarehouse->setChecked(false);
    m_bySupplier->setChecked(false);
    m_byWarehouse->blockSignals(false);
    m_bySupplier->blockSignals(false);
    Session& s = session();
    const PurchaseContext c = WindowRegistry::get<TF_Cgjh>().context();
    // Decides where everything goes until the picker closes: a pending receipt keeps the number
    // fixed here in m_pendingNo, while the entry page is asked for its number when one is needed.
    m_pending = s.SubModuleCode == QLatin1String("cgjhsh");
    m_filter = GoodsListFilter{};
    m_filter.warehouseSn = c.warehouseSn;
    m_filter.supplierSn = c.supplierSn;
    m_pendingNo = m_pending ? c.docNo : QString();
    s.HandOverValue = GoodsListMode(m_filter);
    m_result = PurchasePick{};
    ResetGoodsPickerLayout(m_layout);
    reloadList();
    // Rows left from an earlier opening must go before the staged grid is read, or they would be
    // copied into this document as well.
    ClearScratchRows();
    reloadChosen();
    m_new->setVisible(HasRight("qtcz", 1));
    ApplyColumnRules(m_chosenGrid, *m_chosen);
}

void TF_Cgjh_Add::filterChanged() {
    m_filter.classSn = ShownClassSn(m_layout);
    m_filter.warehouseOnly = m_byWarehouse->isChecked();
    m_filter.supplierOnly = m_bySupplier->isChecked();
    session().HandOverValue = GoodsListMode(m_filter);
    reloadList();
}

void TF_Cgjh_Add::reloadChosen() {
    ReloadStagedRows(*m_chosen, m_chosenFooter);
}

// Serves both new rows, with rowId 0, and changes to an existing staged row. The session fields
// must be set before the editor runs, and the staged grid is reread however the editor was left.
void TF_Cgjh_Add::edit(LineMode mode, const QString& goods, qint64 rowId) {
    Session& s = session();
    s.ModuleCode = mode == LineMode::StageNew ? QStringLiteral("cgjh_add") : QStringLiteral("cgjh_modi");
    s.PickedKey = goods;
    TF_Cgjh_Sele& editor = WindowRegistry::get<TF_Cgjh_Sele>();
    LineTarget t;
    t.mode = mode;
    t.goodsSn = goods;
    t.warehouseSn = m_filter.warehouseSn;
    t.supplierSn = m_filter.supplierSn;
    t.rowId = rowId;
    editor.setTarget(t);
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadChosen();
}

void TF_Cgjh_Add::btnPickClick() {
    if (currentRow() < 0) return;
    const QString goods = currentValue("g_sn").toString();
    const QString docNo = m_pending ? m_pendingNo : WindowRegistry::get<TF_Cgjh>().docNo();
    if (AlreadyPicked(goods, docNo) && !AskYesNo(QStringLiteral("该商品已添加，需要重复添加吗？"))) return;
    edit(LineMode::StageNew, goods, 0);
}

void TF_Cgjh_Add::btnModiClick() {
    if (m_chosen->rowCount() == 0) return;
    // The row is -1 when the grid has no current cell, and the first row is taken then: -1 becomes
    // 0, while 2 stays 2. The check above guarantees that row 0 exists.
    const int r = std::max(0, m_chosenGrid->currentIndex().row());
    edit(LineMode::StageChange, m_chosen->text(r, "g_sn"), m_chosen->value(r, "id").toLongLong());
}

// An empty grid returns before the question is asked. The function leaves the model as it was, so
// on true the caller has to reload it.
bool DeleteCurrentStagedRow(const QTableView* grid, const ListModel& chosen) {
    if (chosen.rowCount() == 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return false;
    const int r = std::max(0, grid->currentIndex().row());
    DeleteScratchRow(chosen.value(r, "id").toLongLong());
    return true;
}

void TF_Cgjh_Add::btnDeleClick() {
    if (DeleteCurrentStagedRow(m_chosenGrid, *m_chosen)) reloadChosen();
}

void TF_Cgjh_Add::btnNewClick() {
    if (!HasRight("qtcz", 1)) return;
    Session& s = session();
    // Emptied first so that a key left from earlier is not taken for new goods: if the window sets
    // no key, the line editor is not opened.
    s.PickedKey.clear();
    WindowRegistry::showModal<TF_Spxxgl_Add>();
    // This has to be a copy. edit() clears PickedKey while its goods parameter is a reference, so
    // passing the session field directly would empty the argument too.
    const QString goods = s.PickedKey;
    if (!goods.isEmpty()) edit(LineMode::StageNew, goods, 0);
    s.PickedKey.clear();
    reloadList();
}

void TF_Cgjh_Add::copy() {
    TF_Cgjh& w = WindowRegistry::get<TF_Cgjh>();
    // The entry page uses ownNumber() because another operator may hold the number shown; the
    // result carries the number really used, which can differ from the one on screen.
    const QString docNo = m_pending ? m_pendingNo : w.ownNumber();
    m_result.docNo = docNo;
    m_result.copied = CopyStagedLines(docNo);
    if (!m_pending) w.openGridViewData();
    reloadChosen();
}

void TF_Cgjh_Add::btnOKClick() {
    copy();
    session().HandOverValue.clear();
    accept();
}

// Leaving without OK hands the staged count and two actions, copy or discard, to
// closeWithStaged(). When that returns false the picker stays open, and HandOverValue is kept
// because the list is still in use.
bool TF_Cgjh_Add::FormCloseQuery() {
    if (!closeWithStaged(
            CountScratchRows(), [this] { copy(); }, [] { ClearScratchRows(); }, kUnsavedDocQuestion))
        return false;
    session().HandOverValue.clear();
    return true;
}

// The actions are passed in the order change, pick, delete. They have the same shape, so a swapped
// pair would still compile and put the wrong action on a key.
bool TF_Cgjh_Add::functionKey(int key) {
    return StagingPickerKey(
        key, [this] { btnModiClick(); }, [this] { btnPickClick(); }, [this] { btnDeleClick(); });
}
