/*
 * Runs a goods list that is narrowed either by a class tree or by search text, and starts the
 * edit, import, export, price and print actions on it. loadList fetches the rows; a tree click or
 * a search only swaps the filters on what is loaded. Actions that change goods end in reloadList,
 * which follows the state of chkDisp. Code that resets tkey or chkDisp without wanting a search or
 * a load blocks their signals first. The session's SubModuleCode and ModuleCode carry context to
 * the add and edit forms and are cleared afterwards.
 */
#include "spxxgl.h"
#include "goodsclassedit.h"
#include "core/goodsclass.h"
#include "core/spxxgl.h"
#include "dataaccess.h"
#include "errorhandler.h"
#include "goodsprint.h"
#include "session.h"
#include "settingscache.h"
#include "spxxgl_add.h"
#include "spxxgl_import.h"
#include "spxxgl_modi.h"
#include "spxxgl_pfj.h"
#include "ui_spxxgl.h"
#include "uikit.h"
#include <QMenu>
#include <QSignalBlocker>

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
} // namespace

TF_Spxxgl::TF_Spxxgl(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_Spxxgl) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    setColumnSpecs(columnSpecs());
    m_tree = new GoodsClassTree(ui->DBTreeView, true, GoodsClassEditingRules());
    // After an in-place rename the list shows the new class name.
    m_tree->onRenamed = [this] {
        // Unticking a ticked box emits toggled, which would load the list through chkDispClick
        // before the load below.
        QSignalBlocker b(ui->chkDisp);
        ui->chkDisp->setChecked(false);
        loadList(false);
    };
    InstallSearchKeyFilter(ui->tkey);

    m_goodsMenu = new QMenu(this);
    m_goodsMenu->setObjectName(QStringLiteral("barPopupMenu2"));
    // Builds one menu entry and wires it through a member pointer. The action is also added to the
    // window itself, not just to the menu.
    auto add = [this](const QString& text, const char* name, void (TF_Spxxgl::*slot)()) {
        QAction* a = m_goodsMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        addAction(a);
        onTriggered(a, [this, slot] { (this->*slot)(); });
        return a;
    };
    m_actAdd = add(QStringLiteral("增加(&V)"), "actAdd", &TF_Spxxgl::btnAdd2Click);
    m_actModi = add(QStringLiteral("修改(&W)"), "actModi", &TF_Spxxgl::btnModi2Click);
    m_actDele = add(QStringLiteral("删除(&X)"), "actDele", &TF_Spxxgl::btnDele2Click);
    m_goodsMenu->addSeparator();
    m_actDisable = add(QStringLiteral("禁用(&Y)"), "actDisable", &TF_Spxxgl::disableClick);
    m_actDisable->setCheckable(true);
    m_actPfj = add(QStringLiteral("批量定义批发价(&W)"), "actPfj", &TF_Spxxgl::pfjClick);
    m_goodsMenu->addSeparator();
    m_actTag =
        add(QStringLiteral("打印被选择商品的标价签(&X)"), "actPrintTag", &TF_Spxxgl::printSelectedTagClick);
    m_actAllTags =
        add(QStringLiteral("打印所有商品的标价签(&Y)"), "actPrintAllTags", &TF_Spxxgl::printAllTagsClick);
    m_actPrint = add(QStringLiteral("打印商品信息(&Z)"), "actPrintList", &TF_Spxxgl::printListClick);
    // The check mark is the menu's own, not the focused row's: each choice turns it round.
    connect(m_goodsMenu, &QMenu::aboutToShow, this, [this] {
        QSignalBlocker b(m_actDisable);
        // Qt flips a checkable action by itself when it is chosen, so the mark is set again from
        // m_disableMark before each showing.
        m_actDisable->setChecked(m_disableMark);
    });
    // A scroll area reports the position relative to its viewport, so that is the widget to map
    // from.
    connect(ui->cxGridView, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_goodsMenu->popup(ui->cxGridView->viewport()->mapToGlobal(p)); });

    onClick(ui->btnAdd2, &TF_Spxxgl::btnAdd2Click);
    onClick(ui->btnModi2, &TF_Spxxgl::btnModi2Click);
    onClick(ui->btnDele2, &TF_Spxxgl::btnDele2Click);
    onClick(ui->btnExport2, &TF_Spxxgl::btnExport2Click);
    onClick(ui->btnImport2, &TF_Spxxgl::btnImport2Click);
    connect(ui->btnExit2, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui->btnSearch2, &QPushButton::clicked, this, [this] {
        // The button repeats the as-you-type search, which does nothing while Enter searches.
        if (!StrIsTrue(SysParams().cs_hcj)) Guard([this] { hcjSx(); });
    });
    onClick(ui->btnSearch, &TF_Spxxgl::btnSearchClick);
    // textEdited fires for the user's typing only, not for text set by code.
    onSignal(ui->tname, &QLineEdit::textEdited, [this] { tnameKeyPress(); });
    // textChanged also fires for clear() and setText(), hence the blockers around the resets of
    // tkey. While cs_hcj is on, typing does nothing here and Enter does the search.
    onSignal(ui->tkey, &QLineEdit::textChanged, [this] {
        if (!StrIsTrue(SysParams().cs_hcj)) hcjSx();
    });
    onSignal(ui->tkey, &QLineEdit::returnPressed, [this] { hcjSx(); });
    onSignal(ui->chkDisp, &QCheckBox::toggled, [this] { chkDispClick(); });
    onSignal(ui->DBTreeView, &QTreeWidget::itemClicked, [this] { DBTreeViewClick(); });
}

TF_Spxxgl::~TF_Spxxgl() {
    delete ui;
}

QList<ColumnSpec> TF_Spxxgl::columnSpecs() const {
    QList<ColumnSpec> c;
    c << ColumnSpec{"g_sn", QStringLiteral("商品编号"), 90,
                    {},     FooterKind::Text,           QStringLiteral("商品合计:")};
    c << ColumnSpec{"g_name", QStringLiteral("商品名称"), 160, {}, FooterKind::Count};
    c << ColumnSpec{"gc_name", QStringLiteral("商品类别"), 90};
    c << ColumnSpec{"g_jy", QStringLiteral("禁用"), 40, QStringLiteral("check")};
    c << ColumnSpec{"dw_name", QStringLiteral("单位"), 50};
    c << ColumnSpec{"gg_name", QStringLiteral("规格型号"), 90};
    c << ColumnSpec{"color_name", QStringLiteral("颜色"), 60};
    c << ColumnSpec{"g_zdkc", QStringLiteral("最低库存"), 70};
    c << ColumnSpec{"g_kc", QStringLiteral("当前库存"), 70, {}, FooterKind::Sum};
    ColumnSpec jj{"g_jj", QStringLiteral("预设进价"), 80, kMoney};
    // Given as a function and not as a value, because the specs are built once in the constructor
    // while the setting can be asked again later.
    jj.visible = [] { return SysParams().CanSeeCostPrice; };
    c << jj;
    c << ColumnSpec{"g_sj", QStringLiteral("预设售价"), 80, kMoney};
    ColumnSpec lsj{"g_lsj", QStringLiteral("零售价"), 70};
    lsj.visible = [] { return StrIsTrue(SysParams().cs_lsj); };
    c << lsj;
    const char* levels[] = {"一级价格", "二级价格", "三级价格", "四级价格", "五级价格"};
    // The field number is one above the index: i = 0 gives g_sj1 with the first title, i = 4 gives
    // g_sj5 with the last.
    for (int i = 0; i < 5; ++i)
        c << ColumnSpec{QStringLiteral("g_sj%1").arg(i + 1), QString::fromUtf8(levels[i]), 70};
    c << ColumnSpec{"g_tc", QStringLiteral("提成"), 60, QStringLiteral("0.0000;-0.0000")};
    c << ColumnSpec{"g_bzq", QStringLiteral("保修时间"), 60};
    c << ColumnSpec{"g_iszp", QStringLiteral("赠品"), 40, QStringLiteral("check")};
    c << ColumnSpec{"g_sptm", QStringLiteral("商品条码"), 100};
    c << ColumnSpec{"g_jm", QStringLiteral("名称简码"), 80};
    c << ColumnSpec{"g_sccs", QStringLiteral("生产厂商"), 100};
    c << ColumnSpec{"g_bz", QStringLiteral("备注"), 120};
    // These are not shown, but code reads them by name: btnModi2Click needs id, while
    // DBTreeViewClick and pfjClick need gc_sn. Dropping one breaks its reader, not the display.
    for (const char* hidden : {"id", "gc_sn", "gc_cid"}) {
        ColumnSpec h{QString::fromLatin1(hidden), QString::fromLatin1(hidden)};
        h.hidden = true;
        c << h;
    }
    return c;
}

// Puts the window back to its starting state: empty search, no filters, fresh tree and disabled
// goods left out.
void TF_Spxxgl::FormActivate() {
    {
        // Without the blocker, clearing a filled box could run hcjSx on the rows of the previous
        // showing.
        QSignalBlocker b(ui->tkey);
        ui->tkey->clear();
    }
    m_searchKey.clear();
    list().clearFilters();
    ui->Label1->setText(StrIsTrue(SysParams().cs_hcj) ? QStringLiteral("输入商品相关信息,回车查询(F6)：")
                                                      : QStringLiteral("输入商品相关信息查询商品(F6)："));
    m_tree->reload();
    {
        QSignalBlocker b(ui->chkDisp);
        ui->chkDisp->setChecked(false);
    }
    loadList(false);
    applyColumns();
}

void TF_Spxxgl::loadList(bool showDisabled) {
    // The focus is remembered by goods code, since row numbers can shift with a new load. When the
    // code is no longer in the list, nothing is selected here.
    const QString keep = currentText("g_sn");
    loadLazyRows([showDisabled](QStringList& fields, ListRows& rows,
                                SearchKeys& keys) { ReadGoodsListKeys(showDisabled, fields, rows, keys); },
                 GoodsListPagedFields(), GoodsListRows, GoodsSearchFields());
    if (!keep.isEmpty()) selectWhere("g_sn", keep);
}

void TF_Spxxgl::reloadList() {
    loadList(ui->chkDisp->isChecked());
}

void TF_Spxxgl::reloadTree() {
    // The current class id is handed to the reload so that the tree can return to that class.
    m_tree->reload(m_tree->currentCid());
}

// Gives an empty string when no class is selected; DBTreeViewClick then sets no class filter.
QString TF_Spxxgl::currentClassCode() const {
    const GoodsClass* c = m_tree->current();
    return c ? c->sn : QString();
}

// A class click replaces the text search instead of adding to it, so the box and m_searchKey are
// emptied along with the old filter.
void TF_Spxxgl::DBTreeViewClick() {
    {
        QSignalBlocker b(ui->tkey);
        ui->tkey->clear();
    }
    m_searchKey.clear();
    const QString code = currentClassCode();
    ListModel::RowFilter inClass;
    if (!code.isEmpty()) {
        // The test is on the start of the code, so a class brings its subclasses along: "01" keeps
        // goods of "01" and "0102" but not of "02". The code is captured by value because the
        // filter is used after this call has ended.
        inClass = [code](const ListModel& m, int row) {
            return ValueText(m.loadedValue(row, "gc_sn")).startsWith(code);
        };
    }
    list().setFilters(inClass, QString(), GoodsSearchFields());
}

// The key is trimmed and put in upper case, so " ab1 " searches for "AB1". Passing nullptr drops
// the class filter, so the search covers all loaded goods whatever the tree has selected.
void TF_Spxxgl::hcjSx() {
    m_searchKey = ui->tkey->text().trimmed().toUpper();
    list().setFilters(nullptr, m_searchKey, GoodsSearchFields());
}

// Follows the typing in the tree. A negative id means no class matched, and the selection then
// stays where it is.
void TF_Spxxgl::tnameKeyPress() {
    const int cid = FindGoodsClass(ui->tname->text());
    if (cid >= 0) m_tree->select(cid);
}

void TF_Spxxgl::btnSearchClick() {
    const int cid = FindGoodsClass(ui->tname->text());
    // Unlike the search while typing, the button falls back to the first node when no class
    // matches or the tree cannot select it.
    if (cid < 0 || !m_tree->select(cid)) m_tree->selectNth(0);
}

void TF_Spxxgl::btnAdd2Click() {
    if (!AnyWarehouse()) {
        ShowInfo(QStringLiteral("请先添加仓库信息！"));
        return;
    }
    // The add form reads this after a save: with "spxxgl" it stays open for the next record.
    session().SubModuleCode = QStringLiteral("spxxgl");
    TF_Spxxgl_Add& form = WindowRegistry::get<TF_Spxxgl_Add>();
    // The form comes from the registry and can serve other openers, so this callback into the
    // window is taken off again once the dialog has closed.
    form.onSaved = [this] {
        reloadList();
        reloadTree();
    };
    Modal().run(form);
    form.onSaved = nullptr;
    session().SubModuleCode.clear();
    reloadTree();
    reloadList();
}

void TF_Spxxgl::btnModi2Click() {
    if (!hasCurrent()) return;
    const QString code = currentText("g_sn");
    // The edit form overwrites ModuleCode with the saved code. If A1 is renamed to A2, reloadList
    // looks for A1 in vain, and the selectWhere below it finds A2.
    session().ModuleCode = code;
    TF_Spxxgl_Modi& form = WindowRegistry::get<TF_Spxxgl_Modi>();
    form.setRecordId(currentValue("id").toLongLong());
    Modal().run(form);
    reloadTree();
    reloadList();
    selectWhere("g_sn", session().ModuleCode);
    session().ModuleCode.clear();
}

void TF_Spxxgl::btnDele2Click() {
    if (!hasCurrent()) return;
    if (DeleteGoodsAsked(currentText("g_sn"))) reloadList();
}

void TF_Spxxgl::btnExport2Click() {
    if (list().rowCount() == 0) return;
    exportVisible(QStringLiteral("(*.xls)|*.xls"));
}

void TF_Spxxgl::btnImport2Click() {
    WindowRegistry::showModal<TF_Spxxgl_Import>();
    // The list is read again however the import window was closed.
    reloadList();
}

void TF_Spxxgl::chkDispClick() {
    reloadList();
}

void TF_Spxxgl::disableClick() {
    if (!hasCurrent()) return;
    m_disableMark = !m_disableMark;
    SetGoodsDisabled(currentText("g_sn"), m_disableMark);
    // Disabled goods are brought into view so that the changed row stays in the list. Ticking the
    // box emits toggled and so reloads through chkDispClick; a box already ticked emits nothing,
    // and the reload has to be called directly.
    if (!ui->chkDisp->isChecked())
        ui->chkDisp->setChecked(true); // reloads
    else
        reloadList();
}

void TF_Spxxgl::pfjClick() {
    if (list().rowCount() == 0) return;
    TF_Spxxgl_Pfj& dlg = WindowRegistry::get<TF_Spxxgl_Pfj>();
    // The class comes from the focused goods row, not from the tree's selection.
    dlg.setFocusedClass(currentText("gc_name"), currentText("gc_sn"));
    if (Modal().run(dlg) == QDialog::Accepted) reloadList();
}

void TF_Spxxgl::printSelectedTagClick() {
    if (!hasCurrent()) return;
    PriceTagScope scope;
    scope.onlyGoods = true;
    scope.goodsSn = currentText("g_sn");
    PrintPriceTags(scope, this);
}

// The scope is rebuilt from the search box, the tree and chkDisp, not taken from the rows on
// screen.
void TF_Spxxgl::printAllTagsClick() {
    if (list().rowCount() == 0) return;
    PriceTagScope scope;
    scope.searchText = ui->tkey->text().trimmed();
    const GoodsClass* c = m_tree->current();
    // For the root, or with no selection, the class code stays unset and the tags are not limited
    // to one class.
    if (c && !c->isRoot()) scope.classCode = c->sn;
    scope.showDisabled = ui->chkDisp->isChecked();
    PrintPriceTags(scope, this);
}

void TF_Spxxgl::printListClick() {
    if (list().rowCount() == 0) return;
    const GoodsClass* c = m_tree->current();
    PrintGoodsList(list(), c ? c->name : QString(), this);
}

bool TF_Spxxgl::functionKey(int key) {
    if (key == Qt::Key_F6) {
        ui->tkey->setFocus();
        return true;
    }
    return false;
}
