#include "xsth_add.h"
#include "classtree.h"
#include "core/spxs_add.h"
#include "formkit.h"
#include "session.h"
#include "settingscache.h"
#include "uikit.h"
#include "xsth.h"
#include "xsth_sele.h"
#include <QBoxLayout>
#include <QTabBar>
#include <QTreeWidget>

using namespace sales;
using namespace formkit;

TF_Xsth_Add::TF_Xsth_Add(QWidget* parent) : TPicker<ReturnPick>(parent), m_chosen(new ListModel(this)) {
    setObjectName("TF_Xsth_Add");
    setWindowTitle(QStringLiteral("增加商品(销售退货)"));
    auto* v = new QVBoxLayout(this);
    v->addWidget(label(this, QStringLiteral("输入商品编号或名称查询商品："), "lblKey"));
    QLineEdit* key = edit(this, "tKey");
    key->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    v->addWidget(key);
    m_pages = named<QTabBar>(this, "cxPage");
    m_pages->addTab(QStringLiteral("商品清单"));
    m_pages->addTab(QStringLiteral("商品列表"));
    v->addWidget(m_pages);
    auto* lists = new QHBoxLayout;
    m_tree = named<QTreeWidget>(this, "treeClass");
    m_classes = new GoodsClassTree(m_tree, false);
    m_classes->setParent(this);
    lists->addWidget(m_tree);
    auto* goods = named<QTableView>(this, "gridGoods");
    lists->addWidget(goods, 1);
    v->addLayout(lists);
    connect(m_pages, &QTabBar::currentChanged, this, [this] { Guard([this] { pageChanged(); }); });
    connect(m_tree, &QTreeWidget::itemClicked, this, [this] { Guard([this] { pageChanged(); }); });
    QLabel* count = label(this, QString(), "lblCount");
    v->addWidget(count);
    const auto price = [] { return SysParams().CanSeeSalesPrice; };
    bindList(goods, key, count,
             {{"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 160},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 90},
              {"color_name", QStringLiteral("颜色"), 60},
              {"g_sj", QStringLiteral("预设售价"), 80, "￥,0.00", FooterKind::None, {}, {}, price},
              {"kc_sl", QStringLiteral("库存数"), 70, "0.##"}},
             {"g_name", "g_jm", "g_sn", "g_sptm", "gg_name", "color_name"});
    setSource([this](int off, int n, const QString& order,
                     bool desc) { return ReturnGoodsPage(m_filter, off, n, order, desc); },
              [this] { return ReturnGoodsCount(m_filter); });
    v->addWidget(label(this, QStringLiteral("所选商品")));
    m_chosenGrid =
        grid(this, "gridChosen", m_chosen,
             {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"dw_name", QStringLiteral("单位"), 50},
              {"ts_dj", QStringLiteral("价格"), 80, "￥,0.00", FooterKind::None, {}, {}, price},
              {"ts_taxdj",
               QStringLiteral("含税单价"),
               80,
               "￥,0.00",
               FooterKind::None,
               {},
               {},
               [] { return StrIsTrue(SysParam("cs_hs")); }},
              {"ts_sl", QStringLiteral("数量"), 60, "0.##"},
              {"ts_zje", QStringLiteral("总金额"), 90, "￥,0.00", FooterKind::None, {}, {}, price}});
    v->addWidget(m_chosenGrid);
    m_chosenFooter = label(this, QString(), "lblChosenFooter");
    v->addWidget(m_chosenFooter);
    auto* b = new QHBoxLayout;
    QPushButton* pick = button(this, "btnPick", QStringLiteral("加入所选商品"));
    pick->setToolTip(QStringLiteral("把左侧选中的的商品添加到当前的退货单据上!\r快捷键 F8"));
    QPushButton* modi = button(this, "btnModi", QStringLiteral("修改(F9)"));
    QPushButton* dele = button(this, "btnDele", QStringLiteral("删除(Del)"));
    QPushButton* ok = button(this, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton* cancel = button(this, "btnCancel", QStringLiteral("取消(Esc)"));
    for (QPushButton* x : {pick, modi, dele, ok, cancel})
        b->addWidget(x);
    v->addLayout(b);
    bindKeys(ok, cancel);
    onClick(pick, &TF_Xsth_Add::btnPickClick);
    onClick(modi, &TF_Xsth_Add::btnModiClick);
    onClick(dele, &TF_Xsth_Add::btnDeleClick);
    onClick(ok, &TF_Xsth_Add::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_chosenGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
}

void TF_Xsth_Add::FormActivate() {
    findChild<QLineEdit*>("tKey")->clear();
    findChild<QLabel*>("lblKey")->setText(StrIsTrue(SysParam("cs_hcj"))
                                              ? QStringLiteral("输入商品编号或名称,回车查询：")
                                              : QStringLiteral("输入商品编号或名称查询商品："));
    const ReturnContext c = WindowRegistry::get<TF_Xsth>().context();
    m_pending = session().SubModuleCode == QLatin1String("xsthsh");
    m_filter.warehouseSn = c.warehouseSn;
    m_filter.customerSn = c.customerSn;
    m_pendingNo = m_pending ? c.docNo : QString();
    m_result = ReturnPick{};
    m_classes->reload();
    m_classes->selectNth(1);
    m_pages->setCurrentIndex(0);
    m_tree->hide();
    m_filter.classSn.clear();
    ClearTempLines();
    reloadList();
    reloadChosen();
}

void TF_Xsth_Add::pageChanged() {
    // "商品列表" shows the goods of the class picked in the tree.
    const bool byClass = m_pages->currentIndex() == 1;
    m_tree->setVisible(byClass);
    const GoodsClass* c = byClass ? m_classes->current() : nullptr;
    m_filter.classSn = c ? c->sn : QString();
    reloadList();
}

void TF_Xsth_Add::reloadChosen() {
    QSqlQuery q = StagedLines();
    m_chosen->load(q);
    m_chosenFooter->setText(QStringLiteral("记录数：") + QString::number(m_chosen->rowCount()));
}

void TF_Xsth_Add::openEditor(LineMode mode, const QString& goods, qint64 rowId) {
    Session& s = session();
    s.ModuleCode = mode == LineMode::StageNew ? QStringLiteral("xsth_add") : QStringLiteral("xsth_modi");
    s.PickedKey = goods;
    TF_Xsth_Sele& editor = WindowRegistry::get<TF_Xsth_Sele>();
    editor.setTarget({mode, goods, m_filter.warehouseSn, m_filter.customerSn, rowId});
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadChosen();
}

void TF_Xsth_Add::btnPickClick() {
    if (currentRow() < 0) return;
    openEditor(LineMode::StageNew, currentValue("g_sn").toString(), 0);
}

void TF_Xsth_Add::btnModiClick() {
    const int r = formkit::currentRow(m_chosenGrid, *m_chosen);
    if (r < 0) return;
    openEditor(LineMode::StageChange, m_chosen->text(r, "g_sn"), m_chosen->value(r, "id").toLongLong());
}

void TF_Xsth_Add::btnDeleClick() {
    const int r = formkit::currentRow(m_chosenGrid, *m_chosen);
    if (r < 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteStagedLine(m_chosen->value(r, "id").toLongLong());
    reloadChosen();
}

void TF_Xsth_Add::copy() {
    TF_Xsth& w = WindowRegistry::get<TF_Xsth>();
    const QString docNo = m_pending ? m_pendingNo : w.ownNumber();
    m_result.docNo = docNo;
    m_result.copied = CopyStagedToReturn(docNo);
    if (!m_pending) w.reloadLines();
    reloadChosen();
}

void TF_Xsth_Add::btnOKClick() {
    copy();
    accept();
}

bool TF_Xsth_Add::FormCloseQuery() {
    return closeWithStaged(StagedCount(), [this] { copy(); }, [] { ClearTempLines(); }, kUnsavedDocQuestion);
}

bool TF_Xsth_Add::functionKey(int key) {
    return StagingPickerKey(
        key, [this] { btnModiClick(); }, [this] { btnPickClick(); }, [this] { btnDeleClick(); });
}
