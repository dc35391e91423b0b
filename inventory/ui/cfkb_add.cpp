/*
 * Runs the picker that collects goods for a split or bundle document as staged lines before they
 * become part of it. Activation copies the owner's context, so setOwner has to come first; it then
 * resets the inputs, drops lines staged earlier and runs one search. Adding or changing a line
 * opens the shared line dialog, after which the staged list is queried again. OK, or Yes in the
 * closing question, copies the staged lines into the document and empties the staging.
 */
#include "cfkb_add.h"
#include "cfkb_sele.h"
#include "classtree.h"
#include "dbsort.h"
#include "defaults.h"
#include "docfields.h"
#include "gridkit.h"
#include "messages.h"
#include "session.h"
#include "settingscache.h"
#include "uikit.h"
#include "ui_cfkb_add.h"
#include <QKeyEvent>

using namespace inventory;

namespace {
// The split picker's search box refuses the characters search boxes refuse; the bundle picker's
// takes them (its search binds the text, so they are searched for as typed).
class SplitKeyFilter : public QObject {
public:
    // The context is held by reference because the filter is made in the window's constructor,
    // before the kind is known; it sees whatever FormActivate copies in later.
    SplitKeyFilter(QObject* parent, const AssemblyContext& ctx) : QObject(parent), m_ctx(ctx) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress || m_ctx.kind != Assembly::Split) return false;
        const QString t = static_cast<QKeyEvent*>(e)->text();
        // Returning true swallows the key press. Keys without text, such as the arrows, give an
        // empty string and pass through.
        return t.size() == 1 && IsIgnoredSearchChar(t[0]);
    }

private:
    const AssemblyContext& m_ctx;
};

// Goes into the column specs as a function, not as a value, so the right can be read after the
// list of columns has been built.
bool seeCost() {
    return SysParams().CanSeeCostPrice;
}

// Only a bundle's whole list captions the price as cost; a split's two pages and a bundle's class
// page call it a reference purchase price.
QList<ColumnSpec> goodsColumns(Assembly k, bool classPage) {
    const bool split = k == Assembly::Split;
    return {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("商品数：")},
            {"g_name", QStringLiteral("商品名称"), 160},
            {"dw_name", QStringLiteral("单位"), 50},
            {"gg_name", QStringLiteral("规格"), 90},
            {"color_name", QStringLiteral("颜色"), 60},
            {"price",
             split || classPage ? QStringLiteral("参考进价") : QStringLiteral("成本价"),
             80,
             QStringLiteral("￥,0.00;￥-,0.00"),
             FooterKind::None,
             {},
             {},
             seeCost},
            {"stock", QStringLiteral("库存数"), 60, QStringLiteral("0.##;-0.##")}};
}

// The last flag hides a column but keeps its field in the model: btnModiClick needs id, g_sn and
// ghs_sn from the row. The warehouse caption follows the direction of the goods, into stock for a
// split and out of it for a bundle.
QList<ColumnSpec> pickedColumns(Assembly k) {
    const QString money = QStringLiteral("￥,0.00;￥-,0.00");
    return {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
            {"g_name", QStringLiteral("商品名称"), 150, "", FooterKind::Count, QStringLiteral("记录数：")},
            {"dw_name", QStringLiteral("单位"), 50},
            {"ts_dj", QStringLiteral("单价"), 70, money, FooterKind::None, {}, {}, seeCost},
            {"ts_sl", QStringLiteral("数量"), 60, QStringLiteral("0.##;-0.##"), FooterKind::Sum},
            {"ts_zje", QStringLiteral("总金额"), 80, money, FooterKind::Sum, {}, {}, seeCost},
            {"ck_name", k == Assembly::Split ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库"), 80},
            {"g_sn", "g_sn", 40, "", FooterKind::None, {}, {}, {}, true},
            {"ghs_sn", "ghs_sn", 40, "", FooterKind::None, {}, {}, {}, true}};
}
} // namespace

TF_Cfkb_Add::TF_Cfkb_Add(QWidget* parent)
    : TF_Base(parent), ui(new Ui::TF_Cfkb_Add), m_goods(new ListModel(this)), m_classGoods(new ListModel(this)),
      m_picked(new ListModel(this)) {
    ui->setupUi(this);
    // The split columns are only a start, as no owner is set yet; FormActivate replaces them with
    // those of the actual kind.
    BindGrid(ui->gridGoods, m_goods, goodsColumns(Assembly::Split, false));
    BindGrid(ui->gridClassGoods, m_classGoods, goodsColumns(Assembly::Split, true));
    BindGrid(ui->gridPicked, m_picked, pickedColumns(Assembly::Split));
    // A new sort order runs the search again, because search() passes the order on to the query.
    SortInDatabase(this, ui->gridGoods, *m_goods, [this] { search(); });
    SortInDatabase(this, ui->gridClassGoods, *m_classGoods, [this] { search(); });
    bindKeys(ui->btnOK, ui->btnCancel);
    ui->tKey->installEventFilter(new SplitKeyFilter(ui->tKey, m_ctx));
    onClick(ui->btnAddSel, &TF_Cfkb_Add::btnSeleClick);
    onClick(ui->btnModi, &TF_Cfkb_Add::btnModiClick);
    onClick(ui->btnDele, &TF_Cfkb_Add::btnDelClick);
    onClick(ui->btnOK, &TF_Cfkb_Add::btnOKClick);
    onClick(ui->btnCancel, [this] { close(); });
    onSignal(ui->tKey, &QLineEdit::returnPressed, [this] { search(); });
    onSignal(ui->tKey, &QLineEdit::textChanged, [this] {
        // With cs_hcj on, typing does not search and Enter is needed; otherwise each change of the
        // text searches at once.
        if (!StrIsTrue(SysParams().cs_hcj)) search();
    });
    FollowClassTree(this, ui->pages, ui->treeClass, &m_classSn, [this] { search(); });
    onSignal(ui->comCk, &QComboBox::currentIndexChanged, [this] {
        if (!m_filling) search();
    });
    for (QTableView* g : {ui->gridGoods, ui->gridClassGoods})
        onSignal(g, &QTableView::doubleClicked, [this] { btnSeleClick(); });
    onSignal(ui->gridPicked, &QTableView::doubleClicked, [this] { btnModiClick(); });
}

TF_Cfkb_Add::~TF_Cfkb_Add() {
    delete ui;
}

// The object name is settled here from the owner's kind, with the split name when there is no
// owner. The context itself is not taken until FormActivate.
void TF_Cfkb_Add::setOwner(TF_Cfkb* owner) {
    m_owner = owner;
    setObjectName(owner && owner->kind() == Assembly::Bundle ? QStringLiteral("TF_Cfkb_Add2")
                                                             : QStringLiteral("TF_Cfkb_Add"));
}

void TF_Cfkb_Add::FormActivate() {
    m_ctx = m_owner ? m_owner->context() : AssemblyContext{};
    const bool split = m_ctx.kind == Assembly::Split;
    setWindowTitle(split ? QStringLiteral("增加商品(拆分商品)") : QStringLiteral("增加商品(捆绑商品)"));
    ui->lblKey->setText(StrIsTrue(SysParams().cs_hcj) ? QStringLiteral("输入商品编号或名称,回车查询：")
                                                      : QStringLiteral("输入商品编号或名称查询商品："));
    m_goods->setColumns(goodsColumns(m_ctx.kind, false));
    m_classGoods->setColumns(goodsColumns(m_ctx.kind, true));
    m_picked->setColumns(pickedColumns(m_ctx.kind));
    ApplyColumnRules(ui->gridGoods, *m_goods);
    ApplyColumnRules(ui->gridClassGoods, *m_classGoods);
    ApplyColumnRules(ui->gridPicked, *m_picked);
    ui->lblWarehouse->setVisible(!split);
    ui->comCk->setVisible(!split);
    // Filling the box and selecting in it change its index, and each change would start a search
    // on a half reset window. The flag holds these back until the single search below.
    m_filling = true;
    FillOperatorWarehouses(ui->comCk);
    SelectTextOrFirst(ui->comCk, GetDefaultWarehouseName());
    m_filling = false;
    {
        const QSignalBlocker b(ui->pages);
        ui->pages->setCurrentIndex(0);
    }
    m_classSn = FillGoodsClassTree(ui->treeClass);
    ClearPickedLines();
    {
        // Blocked because clearing the text would otherwise start a search of its own when
        // searching while typing is on.
        const QSignalBlocker b(ui->tKey);
        ui->tKey->clear();
    }
    ui->tKey->setFocus();
    search();
    loadPicked();
}

// Has to choose by the same page test as activeList(), since a row number found with one is used
// on the other.
QTableView* TF_Cfkb_Add::activeGrid() const {
    return ui->pages->currentIndex() == 1 ? ui->gridClassGoods : ui->gridGoods;
}

ListModel& TF_Cfkb_Add::activeList() const {
    return ui->pages->currentIndex() == 1 ? *m_classGoods : *m_goods;
}

void TF_Cfkb_Add::search() {
    const bool byClass = ui->pages->currentIndex() == 1;
    const ListOrder o = ListOrderOf(activeList());
    // The class limits the result only on the class page; the whole list passes an empty one. The
    // warehouse code is passed for a split too, though its box is hidden then.
    QSqlQuery q = AssemblyPickerGoods(m_ctx.kind, ComboCode(ui->comCk), m_ctx.headerGoods,
                                      byClass ? m_classSn : QString(), ui->tKey->text(), o.field, o.descending);
    activeList().load(q);
    FocusFirstRow(activeGrid(), activeList());
}

void TF_Cfkb_Add::loadPicked() {
    QSqlQuery q = AssemblyStaged();
    m_picked->load(q);
    FocusFirstRow(ui->gridPicked, *m_picked);
}

void TF_Cfkb_Add::btnSeleClick() {
    const int r = FocusedRow(activeGrid(), activeList());
    if (r < 0) return;
    // The key and module code are set in the session only while the dialog runs and are cleared
    // right after it.
    Session& s = session();
    s.PickedKey = activeList().text(r, "g_sn");
    s.ModuleCode = QStringLiteral("cfkb_add");
    TF_Cfkb_Sele& editor = WindowRegistry::get<TF_Cfkb_Sele>();
    // Row id 0 goes with NewPick, as the goods has no staged row yet.
    editor.setTarget(m_ctx.kind, LineMode::NewPick, 0, s.PickedKey, ComboCode(ui->comCk));
    Modal().run(editor);
    s.PickedKey.clear();
    s.ModuleCode.clear();
    loadPicked();
}

void TF_Cfkb_Add::btnModiClick() {
    const int r = FocusedRow(ui->gridPicked, *m_picked);
    if (r < 0) return;
    Session& s = session();
    s.PickedKey = m_picked->text(r, "g_sn");
    s.ModuleCode = QStringLiteral("cfkb_modi");
    TF_Cfkb_Sele& editor = WindowRegistry::get<TF_Cfkb_Sele>();
    // Unlike a new pick, this names the staged row by its id and takes the warehouse from the row,
    // not from the box, which may have changed since.
    editor.setTarget(m_ctx.kind, LineMode::Pick, m_picked->value(r, "id").toLongLong(), s.PickedKey,
                     m_picked->text(r, "ghs_sn"));
    Modal().run(editor);
    s.PickedKey.clear();
    s.ModuleCode.clear();
    loadPicked();
}

void TF_Cfkb_Add::btnDelClick() {
    const int r = FocusedRow(ui->gridPicked, *m_picked);
    // Without a focused row the test stops before the question is asked.
    if (r < 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeletePickedLine(m_picked->value(r, "id").toLongLong());
    loadPicked();
}

void TF_Cfkb_Add::save() {
    if (m_picked->rowCount() > 0) {
        // The owner is told the returned number only when the document is not pending.
        const QString no = CopyAssemblyPicked(m_ctx.kind, m_ctx.docNo, m_ctx.date, !m_ctx.pending);
        if (m_owner && !m_ctx.pending) m_owner->linesCopied(no);
    }
    ClearPickedLines();
    // FormCloseQuery goes by this row count, so emptying the list lets the window close without
    // asking about lines already saved.
    m_picked->clearRows();
}

void TF_Cfkb_Add::btnOKClick() {
    save();
    accept();
}

bool TF_Cfkb_Add::FormCloseQuery() {
    if (m_picked->rowCount() == 0) return true;
    switch (AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
    case MessageSeam::Answer::Yes:
        save();
        return true;
    case MessageSeam::Answer::No:
        ClearPickedLines();
        m_picked->clearRows();
        return true;
    case MessageSeam::Answer::Cancel:
        break;
    }
    // Reached on Cancel: the staged lines stay and the window remains open.
    return false;
}

bool TF_Cfkb_Add::functionKey(int key) {
    switch (key) {
    case Qt::Key_F9:
        ui->btnModi->click();
        return true;
    case Qt::Key_F8:
        ui->btnAddSel->click();
        return true;
    case Qt::Key_Delete:
        // Delete counts as a command only while the staged grid has the focus, so in the search
        // box it still edits the text.
        if (ui->gridPicked->hasFocus()) {
            ui->btnDele->click();
            return true;
        }
        return false;
    default:
        return false;
    }
}
