#include "cfkb.h"
#include "approveall.h"
#include "cfkb_add.h"
#include "cfkb_cx.h"
#include "cfkb_sele.h"
#include "clock.h"
#include "datemenu.h"
#include "dbsort.h"
#include "datepresets.h"
#include "docfields.h"
#include "doclist.h"
#include "docreport.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "listreport.h"
#include "menuregistry.h"
#include "oplog.h"
#include "redatedoc.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "uikit.h"
#include "unapprovestock.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

using namespace inventory;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kQty = QStringLiteral("0.##;-0.##");

bool seeCost() {
    return SysParams().CanSeeCostPrice;
}

bool split(Assembly k) {
    return k == Assembly::Split;
}

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name) {
    return NamedButton(parent, QString::fromLatin1(name), text);
}

// "商品拆分单" / "商品捆绑单"
QString docTitle(Assembly k) {
    return QStringLiteral("商品") + AssemblyKindOf(k).word + QStringLiteral("单");
}

QList<ColumnSpec> entryColumns(Assembly k) {
    const QString w = AssemblyKindOf(k).word;
    return {
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"g_name", split(k) ? QStringLiteral("拆分成商品的名称") : QStringLiteral("被捆绑的商品名称"), 160},
        {"dw_name", QStringLiteral("单位"), 50},
        {"gg_name", QStringLiteral("规格型号"), 90},
        {"color_name", QStringLiteral("颜色"), 60},
        {"dj", w + QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, seeCost},
        {"sl", w + QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
        {"zje",
         QStringLiteral("总金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("总金额："),
         {},
         seeCost},
        {"ck_name", split(k) ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库"), 90},
        {"g_xlh", "g_xlh", 40, "", FooterKind::None, {}, {}, {}, true}};
}

QList<ColumnSpec> previewColumns(Assembly k) {
    return {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
            {"g_name", QStringLiteral("商品名称"), 160},
            {"tmp_cksl", QStringLiteral("出库数量"), 70, kQty, FooterKind::Sum},
            {"tmp_ckje", QStringLiteral("出库金额"), 90, kMoney, FooterKind::Sum, {}, {}, seeCost},
            {"tmp_rksl", QStringLiteral("入库数量"), 70, kQty, FooterKind::Sum},
            {"tmp_rkje", QStringLiteral("入库金额"), 90, kMoney, FooterKind::Sum, {}, {}, seeCost},
            {"tmp_currkc", QStringLiteral("当前库存数量"), 90, kQty},
            {"tmp_kc", AssemblyKindOf(k).word + QStringLiteral("后库存数量"), 100, kQty}};
}

QList<ColumnSpec> headerColumns(Assembly k, bool approved) {
    const QString w = AssemblyKindOf(k).word;
    QList<ColumnSpec> c{{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                        {"gl_djh", approved ? w + QStringLiteral("单号") : QStringLiteral("单据号"), 120, "",
                         FooterKind::Count, QStringLiteral("记录数：")},
                        {"rq", w + QStringLiteral("日期"), 90},
                        {"ck_name", split(k) ? QStringLiteral("出库仓库") : QStringLiteral("入库仓库"), 90},
                        {"g_sn", QStringLiteral("商品编号"), 90},
                        {"g_name", QStringLiteral("商品名称"), 150},
                        {"cbj", QStringLiteral("成本价"), 80, kMoney, FooterKind::None, {}, {}, seeCost},
                        {"sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum},
                        {"zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum, {}, {}, seeCost}};
    if (approved)
        c << ColumnSpec{"checker", QStringLiteral("审核人"), 70}
          << ColumnSpec{"chkrq", QStringLiteral("审核日期"), 90};
    c << ColumnSpec{"u_name", QStringLiteral("经办人"), 70}
      << ColumnSpec{"a_name", QStringLiteral("操作员"), 70}
      << ColumnSpec{"note", QStringLiteral("备注"), 150};
    return c;
}

QList<ColumnSpec> lineColumns(Assembly k) {
    return {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
            {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
            {"g_name", QStringLiteral("商品名称"), 150},
            {"dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, seeCost},
            {"sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum},
            {"zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum, {}, {}, seeCost},
            {"dw_name", QStringLiteral("单位"), 50},
            {"gg_name", QStringLiteral("规格型号"), 90},
            {"color_name", QStringLiteral("颜色"), 60},
            {"ck_name", split(k) ? QStringLiteral("入库仓库") : QStringLiteral("出库仓库"), 90},
            {"g_xlh", "g_xlh", 40, "", FooterKind::None, {}, {}, {}, true}};
}

QString noRightText(Assembly k, bool cancel) {
    return QStringLiteral("您没有") + (cancel ? QStringLiteral("取消审核") : QStringLiteral("审核")) +
           docTitle(k) + QStringLiteral("的权限！");
}
} // namespace

TF_Cfkb::TF_Cfkb(QWidget* parent)
    : TDocumentWindow(parent), m_chooser(new ListModel(this)), m_preview(new ListModel(this)),
      m_pending(new ListModel(this)), m_pendingLines(new ListModel(this)), m_query(new ListModel(this)),
      m_queryLines(new ListModel(this)) {
    setObjectName(QStringLiteral("TF_Cfkb"));
    setWindowTitle(QStringLiteral("商品拆分捆绑"));
    InstallAssemblySteps();
    m_tabs = named(new QTabBar(this), "cxPage");
    for (const char* t : {"商品拆分", "商品捆绑", "待审核拆分单", "待审核捆绑单", "拆分查询", "捆绑查询"})
        m_tabs->addTab(QString::fromUtf8(t));
    m_stack = named(new QStackedWidget(this), "pages");
    m_stack->addWidget(buildEntryPage());
    m_stack->addWidget(buildPendingPage());
    m_stack->addWidget(buildQueryPage());
    auto* main = new QVBoxLayout(this);
    main->addWidget(m_tabs);
    main->addWidget(m_stack, 1);
    resize(960, 640);

    bindEntry(AssemblyKindOf(Assembly::Split).tables, m_number, m_date, m_grid, nullptr, m_footer);
    setLineColumns(entryColumns(Assembly::Split));
    // F5 and Esc go to whatever the page shows: the goods chooser first.
    auto* f5Btn = button(this, QString(), "btnF5");
    auto* escBtn = button(this, QString(), "btnEsc");
    f5Btn->hide();
    escBtn->hide();
    onClick(f5Btn, &TF_Cfkb::f5);
    onClick(escBtn, &TF_Cfkb::esc);
    bindKeys(f5Btn, escBtn);
    connect(m_tabs, &QTabBar::currentChanged, this,
            [this](int tab) { Guard([this, tab] { pageChanged(tab); }); });
}

Assembly TF_Cfkb::kind() const {
    return m_tabs->currentIndex() % 2 == 1 ? Assembly::Bundle : Assembly::Split;
}

QWidget* TF_Cfkb::buildEntryPage() {
    auto* page = new QWidget(this);
    m_explain = named(new QLabel(page), "lblExplain");
    m_number = named(new QLabel(page), "gldjh");
    m_dateLabel = named(new QLabel(page), "lblDate");
    m_date = named(new QDateEdit(page), "dateCf");
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_whLabel = named(new QLabel(page), "lblWarehouse");
    m_warehouse = named(new QComboBox(page), "comCk");
    m_goodsLabel = named(new QLabel(page), "lblGoods");
    m_goods = named(new QLineEdit(page), "tGoodsSn");
    m_goods->setReadOnly(true);
    m_choose = button(page, QStringLiteral("..."), "btnChoose");
    m_qtyLabel = named(new QLabel(page), "lblQty");
    m_qty = named(new QLineEdit(page), "tSl");
    m_qty->setValidator(new QIntValidator(-99999999, 99999999, m_qty));
    m_boxLabel = named(new QLabel(page), "lblBox");
    m_name = named(new QLabel(page), "lblName");
    m_spec = named(new QLabel(page), "lblSpec");
    m_unit = named(new QLabel(page), "lblUnit");
    m_color = named(new QLabel(page), "lblColor");
    m_stock = named(new QLabel(page), "lblStock");
    m_cost = named(new QLabel(page), "lblCost");
    m_total = named(new QLabel(page), "lblTotal");
    m_costCaption = new QLabel(QStringLiteral("成  本  价："), page);
    m_totalCaption = named(new QLabel(page), "lblTotalCaption");
    m_serial = named(new QPlainTextEdit(page), "mSerial");
    m_serial->setMaximumHeight(60);

    auto* head = new QGridLayout;
    head->addWidget(m_dateLabel, 0, 0);
    head->addWidget(m_date, 0, 1);
    head->addWidget(m_whLabel, 0, 2);
    head->addWidget(m_warehouse, 0, 3);
    head->addWidget(new QLabel(QStringLiteral("单据号："), page), 0, 4);
    head->addWidget(m_number, 0, 5);
    head->addWidget(m_goodsLabel, 1, 0);
    auto* code = new QHBoxLayout;
    code->addWidget(m_goods);
    code->addWidget(m_choose);
    head->addLayout(code, 1, 1);
    head->addWidget(m_qtyLabel, 1, 2);
    head->addWidget(m_qty, 1, 3);
    auto* box = new QGridLayout;
    box->addWidget(m_boxLabel, 0, 0, 1, 6);
    box->addWidget(new QLabel(QStringLiteral("商品名称："), page), 1, 0);
    box->addWidget(m_name, 1, 1);
    box->addWidget(new QLabel(QStringLiteral("规格型号："), page), 1, 2);
    box->addWidget(m_spec, 1, 3);
    box->addWidget(new QLabel(QStringLiteral("单位："), page), 1, 4);
    box->addWidget(m_unit, 1, 5);
    box->addWidget(new QLabel(QStringLiteral("颜色："), page), 2, 0);
    box->addWidget(m_color, 2, 1);
    box->addWidget(new QLabel(QStringLiteral("当前库存："), page), 2, 2);
    box->addWidget(m_stock, 2, 3);
    box->addWidget(m_costCaption, 2, 4);
    box->addWidget(m_cost, 2, 5);
    box->addWidget(m_totalCaption, 3, 0);
    box->addWidget(m_total, 3, 1);
    box->addWidget(new QLabel(QStringLiteral("手机串号："), page), 3, 2);
    box->addWidget(m_serial, 3, 3, 1, 3);

    // The goods chooser: a panel over the lines.
    m_chooserPanel = named(new QFrame(page), "pnlChooser");
    m_chooserPanel->setFrameShape(QFrame::Box);
    m_find = named(new QLineEdit(m_chooserPanel), "tFind");
    m_chooserGrid = named(new QTableView(m_chooserPanel), "gridChooser");
    auto* pick = button(m_chooserPanel, QStringLiteral("确定(F5)"), "btnChooseOk");
    auto* leave = button(m_chooserPanel, QStringLiteral("退出(Esc)"), "btnChooseExit");
    auto* cl = new QVBoxLayout(m_chooserPanel);
    auto* findRow = new QHBoxLayout;
    findRow->addWidget(new QLabel(QStringLiteral("查找商品："), m_chooserPanel));
    findRow->addWidget(m_find, 1);
    findRow->addWidget(pick);
    findRow->addWidget(leave);
    cl->addLayout(findRow);
    cl->addWidget(m_chooserGrid);
    m_chooserPanel->hide();

    // step 2: the lines
    m_steps = named(new QStackedWidget(page), "steps");
    auto* step2 = new QWidget(m_steps);
    m_stepLabel = named(new QLabel(step2), "lblStep2");
    m_grid = named(new QTableView(step2), "cxGrid1View");
    m_footer = named(new QLabel(step2), "lblFooter1");
    m_user = named(new QComboBox(step2), "comUser");
    m_note = named(new QLineEdit(step2), "tnote");
    m_note->setMaxLength(100);
    m_add = button(step2, QStringLiteral("新增商品(F2)"), "btnAdd");
    m_modi = button(step2, QStringLiteral("修改"), "btnModi");
    m_dele = button(step2, QStringLiteral("删除"), "btnDele");
    m_print = button(step2, QStringLiteral("打印"), "btnPrint");
    m_next = button(step2, QStringLiteral("下一步(&N)"), "btnNext");
    auto* cancel2 = button(step2, QStringLiteral("取消(Esc)"), "btnCancel2");
    auto* s2 = new QVBoxLayout(step2);
    s2->addWidget(m_stepLabel);
    s2->addWidget(m_grid, 1);
    s2->addWidget(m_footer);
    auto* fields = new QHBoxLayout;
    fields->addWidget(new QLabel(QStringLiteral("经办人："), step2));
    fields->addWidget(m_user);
    fields->addWidget(new QLabel(QStringLiteral("备 注："), step2));
    fields->addWidget(m_note, 1);
    s2->addLayout(fields);
    auto* b2 = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_modi, m_dele, m_print})
        b2->addWidget(b);
    b2->addStretch();
    b2->addWidget(m_next);
    b2->addWidget(cancel2);
    s2->addLayout(b2);
    // step 3: the preview
    auto* step3 = new QWidget(m_steps);
    m_resultLabel = named(new QLabel(step3), "lblStep3");
    m_previewGrid = named(new QTableView(step3), "gridPreview");
    m_finalNote = named(new QLabel(step3), "lblFinalNote");
    m_finalNote->setWordWrap(true);
    m_prev = button(step3, QStringLiteral("上一步(&P)"), "btnPrev");
    m_ok = button(step3, QStringLiteral("确定(F5)"), "btnOk");
    auto* cancel3 = button(step3, QStringLiteral("取消(Esc)"), "btnCancel3");
    auto* s3 = new QVBoxLayout(step3);
    s3->addWidget(m_resultLabel);
    s3->addWidget(m_previewGrid, 1);
    s3->addWidget(m_finalNote);
    auto* b3 = new QHBoxLayout;
    b3->addStretch();
    for (QPushButton* b : {m_prev, m_ok, cancel3})
        b3->addWidget(b);
    s3->addLayout(b3);
    m_steps->addWidget(step2);
    m_steps->addWidget(step3);

    auto* l = new QVBoxLayout(page);
    l->addWidget(m_explain);
    l->addLayout(head);
    l->addLayout(box);
    l->addWidget(m_chooserPanel, 1);
    l->addWidget(m_steps, 2);

    BindGrid(m_chooserGrid, m_chooser,
             {{"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 160},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 90},
              {"color_name", QStringLiteral("颜色"), 60},
              {"kc", QStringLiteral("库存数量"), 70, kQty},
              {"g_jm", "g_jm", 40, "", FooterKind::None, {}, {}, {}, true},
              {"kc_cbj", "kc_cbj", 40, "", FooterKind::None, {}, {}, {}, true},
              {"g_jj", "g_jj", 40, "", FooterKind::None, {}, {}, {}, true}});
    BindGrid(m_previewGrid, m_preview, previewColumns(Assembly::Split));

    InstallSearchKeyFilter(m_note);
    InstallSearchKeyFilter(m_find);
    onClick(m_choose, &TF_Cfkb::btnChooseClick);
    onClick(pick, &TF_Cfkb::chooserPick);
    connect(leave, &QPushButton::clicked, m_chooserPanel, &QWidget::hide);
    connect(m_find, &QLineEdit::textChanged, this, [this] { Guard([this] { searchChooser(); }); });
    connect(m_chooserGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { chooserPick(); }); });
    SortInDatabase(this, m_chooserGrid, *m_chooser, [this] { searchChooser(); });
    onClick(m_add, &TF_Cfkb::btnAddClick);
    onClick(m_modi, &TF_Cfkb::btnModiClick);
    onClick(m_dele, &TF_Cfkb::btnDeleClick);
    onClick(m_next, &TF_Cfkb::btnNextClick);
    onClick(m_prev, &TF_Cfkb::btnPrevClick);
    onClick(m_ok, &TF_Cfkb::btnOkClick);
    connect(cancel2, &QPushButton::clicked, this, &QDialog::close);
    connect(cancel3, &QPushButton::clicked, this, &QDialog::close);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
    connect(m_qty, &QLineEdit::textChanged, this, [this] { updateTotal(); });
    connect(m_warehouse, &QComboBox::currentIndexChanged, this,
            [this] { Guard([this] { warehouseChanged(); }); });
    auto* print = new QMenu(this);
    print->addAction(QStringLiteral("打印单据(&Y)"))->setObjectName(QStringLiteral("actPrintEntry"));
    QAction* previewDoc = print->addAction(QStringLiteral("预览单据(&Z)"));
    previewDoc->setObjectName(QStringLiteral("actPreviewEntry"));
    connect(print->actions().first(), &QAction::triggered, this,
            [this] { Guard([this] { printEntry(false); }); });
    connect(previewDoc, &QAction::triggered, this, [this] { Guard([this] { printEntry(true); }); });
    m_print->setMenu(print);
    return page;
}

QWidget* TF_Cfkb::buildPendingPage() {
    auto* page = new QWidget(this);
    m_shExplain = named(new QLabel(page), "lblShExplain");
    m_shExplain->setWordWrap(true);
    m_shKey = named(new QLineEdit(page), "tShKey");
    m_shSearch = button(page, QStringLiteral("查询(F2)"), "btnShSearch");
    m_pendingGrid = named(new QTableView(page), "cxGridSh");
    m_pendingLinesGrid = named(new QTableView(page), "cxGridShLines");
    m_shNo = named(new QLabel(page), "lblShNo");
    auto* view = button(page, QStringLiteral("查看单据"), "btnShView");
    auto* delDoc = button(page, QStringLiteral("删除单据"), "btnShDelDoc");
    auto* exit = button(page, QStringLiteral("退出"), "btnShExit");
    m_shPrint = button(page, QStringLiteral("打印"), "btnShPrint");
    m_shAll = button(page, QStringLiteral("审核全部"), "btnShAll");
    auto* exportBtn = button(page, QStringLiteral("导出"), "btnShExport");
    m_shModiDate = button(page, QStringLiteral("更改日期"), "btnShModiDate");
    auto* serial = button(page, QStringLiteral("查看串号"), "btnShSerial");
    auto* add = button(page, QStringLiteral("新增商品"), "btnShAdd");
    auto* modi = button(page, QStringLiteral("修改商品"), "btnShModi");
    auto* dele = button(page, QStringLiteral("删除商品"), "btnShDele");
    auto* top = new QHBoxLayout;
    for (QPushButton* b : {view, delDoc, m_shPrint, m_shAll, exportBtn, m_shModiDate, exit})
        top->addWidget(b);
    top->addStretch();
    auto* search = new QHBoxLayout;
    search->addWidget(new QLabel(QStringLiteral("请输入单据相关信息进行查询："), page));
    search->addWidget(m_shKey, 1);
    search->addWidget(m_shSearch);
    auto* mid = new QHBoxLayout;
    mid->addWidget(new QLabel(QStringLiteral("单据编号："), page));
    mid->addWidget(m_shNo);
    mid->addWidget(serial);
    mid->addStretch();
    for (QPushButton* b : {add, modi, dele})
        mid->addWidget(b);
    auto* l = new QVBoxLayout(page);
    l->addWidget(m_shExplain);
    l->addLayout(top);
    l->addLayout(search);
    l->addWidget(m_pendingGrid, 2);
    l->addLayout(mid);
    l->addWidget(m_pendingLinesGrid, 1);

    BindGrid(m_pendingGrid, m_pending, headerColumns(Assembly::Split, false));
    BindGrid(m_pendingLinesGrid, m_pendingLines, lineColumns(Assembly::Split));
    InstallSearchKeyFilter(m_shKey);
    onClick(m_shSearch, &TF_Cfkb::searchPending);
    onClick(view, &TF_Cfkb::btnShViewClick);
    onClick(delDoc, &TF_Cfkb::btnShDelDocClick);
    onClick(m_shPrint, &TF_Cfkb::btnShPrintClick);
    onClick(m_shAll, &TF_Cfkb::btnShAllClick);
    onClick(exportBtn, &TF_Cfkb::btnShExportClick);
    onClick(m_shModiDate, &TF_Cfkb::btnShModiDateClick);
    onClick(serial, &TF_Cfkb::btnShSerialClick);
    onClick(add, &TF_Cfkb::btnShAddClick);
    onClick(modi, &TF_Cfkb::btnShModiClick);
    onClick(dele, &TF_Cfkb::btnShDeleClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    connect(m_pendingGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guard([this] { showPendingLines(); }); });
    connect(m_pendingGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnShViewClick(); }); });
    connect(m_pendingLinesGrid, &QTableView::doubleClicked, this,
            [this] { Guard([this] { btnShModiClick(); }); });
    m_pendingMenu = new QMenu(this);
    m_shCheck = m_pendingMenu->addAction(QStringLiteral("审核单据(&Y)"));
    onTriggered(m_shCheck, &TF_Cfkb::btnShCheckClick);
    onTriggered(m_pendingMenu->addAction(QStringLiteral("删除单据(&Z)")), &TF_Cfkb::btnShDelDocClick);
    AttachGridMenu(m_pendingGrid, m_pendingMenu);
    return page;
}

QWidget* TF_Cfkb::buildQueryPage() {
    auto* page = new QWidget(this);
    auto* view = button(page, QStringLiteral("查看单据"), "btnCxView");
    auto* advanced = button(page, QStringLiteral("高级查询"), "btnCxAdvanced");
    auto* exit = button(page, QStringLiteral("退出"), "btnCxExit");
    m_cxUncheck = button(page, QStringLiteral("取消审核"), "btnCxUncheck");
    auto* exportBtn = button(page, QStringLiteral("导出"), "btnCxExport");
    m_cxPrint = button(page, QStringLiteral("打印"), "btnCxPrint");
    m_date1 = named(new QDateEdit(page), "dateCx1");
    m_date2 = named(new QDateEdit(page), "dateCx2");
    for (QDateEdit* d : {m_date1, m_date2}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    auto* presetBtn = button(page, QStringLiteral("▼"), "btnDates");
    m_cxGoods = named(new QLineEdit(page), "tCxGoods");
    m_cx = button(page, QStringLiteral("查询(F2)"), "btnCx");
    m_queryGrid = named(new QTableView(page), "cxGridCx");
    m_queryLinesGrid = named(new QTableView(page), "cxGridCxLines");
    m_cxNo = named(new QLabel(page), "lblCxNo");
    auto* serial = button(page, QStringLiteral("查看串号"), "btnCxSerial");
    auto* top = new QHBoxLayout;
    for (QPushButton* b : {view, advanced, m_cxUncheck, exportBtn, m_cxPrint, exit})
        top->addWidget(b);
    top->addStretch();
    auto* crit = new QHBoxLayout;
    crit->addWidget(new QLabel(QStringLiteral("查询日期："), page));
    crit->addWidget(m_date1);
    crit->addWidget(new QLabel(QStringLiteral("至"), page));
    crit->addWidget(m_date2);
    crit->addWidget(presetBtn);
    crit->addWidget(new QLabel(QStringLiteral("商品编号："), page));
    crit->addWidget(m_cxGoods, 1);
    crit->addWidget(m_cx);
    auto* mid = new QHBoxLayout;
    mid->addWidget(new QLabel(QStringLiteral("单据详细信息："), page));
    mid->addWidget(m_cxNo);
    mid->addWidget(serial);
    mid->addStretch();
    auto* l = new QVBoxLayout(page);
    l->addLayout(top);
    l->addLayout(crit);
    l->addWidget(m_queryGrid, 2);
    l->addLayout(mid);
    l->addWidget(m_queryLinesGrid, 1);

    BindGrid(m_queryGrid, m_query, headerColumns(Assembly::Split, true));
    BindGrid(m_queryLinesGrid, m_queryLines, lineColumns(Assembly::Split));
    InstallSearchKeyFilter(m_cxGoods);
    presetBtn->setMenu(DatePresetMenu(this, m_date1, m_date2, [this] { searchQuery(); }));
    onClick(m_cx, &TF_Cfkb::searchQuery);
    onClick(view, &TF_Cfkb::btnCxViewClick);
    onClick(advanced, &TF_Cfkb::btnCxAdvancedClick);
    onClick(m_cxUncheck, &TF_Cfkb::btnCxUncheckClick);
    onClick(exportBtn, &TF_Cfkb::btnCxExportClick);
    onClick(m_cxPrint, &TF_Cfkb::btnCxPrintClick);
    onClick(serial, &TF_Cfkb::btnCxSerialClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    connect(m_queryGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guard([this] { showQueryLines(); }); });
    connect(m_queryGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnCxViewClick(); }); });
    return page;
}

void TF_Cfkb::FormActivate() {
    session().SubModuleCode = QStringLiteral("cfkb");
    const bool approve = HasRight("kcgl", 12);
    m_shAll->setEnabled(approve);
    m_shCheck->setEnabled(approve);
    m_cxUncheck->setEnabled(approve);
    m_shModiDate->setEnabled(SysParams().CanChangeDocDate);
    for (QPushButton* b : {m_shPrint, m_cxPrint})
        b->setEnabled(seeCost());
    for (QWidget* w : {static_cast<QWidget*>(m_cost), static_cast<QWidget*>(m_costCaption),
                       static_cast<QWidget*>(m_total), static_cast<QWidget*>(m_totalCaption)})
        w->setVisible(seeCost());
    {
        const QSignalBlocker b(m_tabs);
        m_tabs->setCurrentIndex(0);
    }
    pageChanged(0);
}

void TF_Cfkb::applyKindTexts() {
    const Assembly k = kind();
    const bool s = split(k);
    const QString w = AssemblyKindOf(k).word;
    m_explain->setText(s ? QStringLiteral("商品拆分是把库存中已有的某种商品拆分成其他几种商品!")
                         : QStringLiteral("商品捆绑是把库存中已有的几种商品捆绑成其他某种商品!"));
    m_dateLabel->setText(w + QStringLiteral("日期："));
    m_whLabel->setText(s ? QStringLiteral("出库仓库：") : QStringLiteral("入库仓库："));
    m_goodsLabel->setText(s ? QStringLiteral("被拆商品编号：") : QStringLiteral("捆绑成的商品："));
    m_qtyLabel->setText(w + QStringLiteral("数量："));
    m_boxLabel->setText(s ? QStringLiteral("被拆分的商品信息") : QStringLiteral("捆绑成的商品信息"));
    m_totalCaption->setText(w + QStringLiteral("总额："));
    m_stepLabel->setText(s ? QStringLiteral("拆分成的商品") : QStringLiteral("捆绑的商品"));
    m_resultLabel->setText(w + QStringLiteral("结果"));
    m_finalNote->setText(QStringLiteral("在确定") + w + QStringLiteral("结果没有错误后，点击“确定”按钮完成") +
                         w + QStringLiteral("。\r仓库金额与入库金额不相符时，差价将写入营业费用--") + w +
                         QStringLiteral("差价中，可在营业情况表中查询。"));
    m_shExplain->setText(
        QStringLiteral("说明：“待审核”的商品") + w +
        QStringLiteral("单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。“已审核”状态"
                       "的单据不允许再修改，“待审核”的允许修改。"));
    setEntryTables(AssemblyKindOf(k).tables);
    setLineColumns(entryColumns(k));
    m_preview->setColumns(previewColumns(k));
    ApplyColumnRules(m_previewGrid, *m_preview);
    m_pending->setColumns(headerColumns(k, false));
    m_query->setColumns(headerColumns(k, true));
    m_pendingLines->setColumns(lineColumns(k));
    m_queryLines->setColumns(lineColumns(k));
    ApplyColumnRules(m_pendingGrid, *m_pending);
    ApplyColumnRules(m_queryGrid, *m_query);
    ApplyColumnRules(m_pendingLinesGrid, *m_pendingLines);
    ApplyColumnRules(m_queryLinesGrid, *m_queryLines);
}

void TF_Cfkb::pageChanged(int tab) {
    const int page = tab / 2;
    m_stack->setCurrentIndex(page);
    applyKindTexts();
    if (page == 0) {
        resetEntry();
    } else if (page == 1) {
        m_shKey->clear();
        searchPending();
    } else {
        const QDate today = Clock::now().date();
        m_date1->setDate(QDate(today.year(), today.month(), 1));
        m_date2->setDate(today);
        m_cxGoods->clear();
        searchQuery();
    }
}

// ---- entry page ----

void TF_Cfkb::resetEntry() {
    m_initialising = true;
    m_goodsSn.clear();
    m_chooserPanel->hide();
    m_find->clear();
    m_steps->setCurrentIndex(0);
    newDocument(Clock::now().date());
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "",
                              "where u_kc <> 0 and coalesce(u_name,'') <> ''", "id", "u_sn");
    FillCombo(m_user, users);
    m_user->setCurrentIndex(m_user->count() ? 0 : -1);
    m_note->clear();
    FillOperatorWarehouses(m_warehouse);
    m_warehouse->setCurrentIndex(m_warehouse->count() ? 0 : -1);
    clearHeaderGoods(true);
    // Lines an abandoned entry left under this number go.
    DropAssemblyEntryLines(kind(), docNo());
    reloadLines();
    for (QWidget* w : {static_cast<QWidget*>(m_warehouse), static_cast<QWidget*>(m_qty),
                       static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_choose)})
        w->setEnabled(true);
    m_initialising = false;
}

void TF_Cfkb::clearHeaderGoods(bool forget) {
    for (QLabel* l : {m_name, m_spec, m_unit, m_color, m_stock, m_cost, m_total})
        l->clear();
    m_goods->clear();
    m_serial->clear();
    if (forget) {
        m_goodsSn.clear();
        m_qty->setText(QStringLiteral("1"));
    }
}

void TF_Cfkb::fillHeaderGoods(const QString& goodsSn) {
    const AssemblyGoods g = ReadAssemblyGoods(goodsSn, ComboCode(m_warehouse));
    m_goods->setText(goodsSn);
    m_name->setText(g.name);
    m_spec->setText(g.spec);
    m_unit->setText(g.unit);
    m_color->setText(g.color);
    m_stock->setText(g.stock.toString());
    m_cost->setText(g.cost.toString());
    m_goodsSn = goodsSn;
    m_chooserStock = g.stock;
    updateTotal();
}

void TF_Cfkb::updateTotal() {
    if (m_cost->text().isEmpty() || m_stock->text().isEmpty()) return;
    m_total->setText((Decimal::fromString(m_cost->text()) * Decimal::fromString(m_qty->text())).toString());
}

void TF_Cfkb::warehouseChanged() {
    if (m_initialising || m_goodsSn.isEmpty()) return;
    const AssemblyGoods g = ReadAssemblyGoods(m_goodsSn, ComboCode(m_warehouse));
    if (g.stockRow) {
        fillHeaderGoods(m_goodsSn);
        return;
    }
    if (split(kind())) {
        // The source must lie in the warehouse it leaves.
        clearHeaderGoods(true);
        return;
    }
    clearHeaderGoods(false);
    for (QLabel* l : {m_stock, m_cost, m_total})
        l->setText(QStringLiteral("0"));
    m_chooserStock = Decimal();
}

void TF_Cfkb::btnChooseClick() {
    if (m_warehouse->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    m_find->clear();
    searchChooser();
    m_chooserPanel->show();
    m_find->setFocus();
}

void TF_Cfkb::searchChooser() {
    const ListOrder o = ListOrderOf(*m_chooser);
    QSqlQuery q = AssemblyChooserGoods(kind(), ComboCode(m_warehouse), docNo(), m_find->text(), o.field, o.descending);
    m_chooser->load(q);
    FocusFirstRow(m_chooserGrid, *m_chooser);
}

void TF_Cfkb::chooserPick() {
    const int r = FocusedRow(m_chooserGrid, *m_chooser);
    if (r < 0) return;
    fillHeaderGoods(m_chooser->text(r, "g_sn"));
    m_chooserPanel->hide();
}

QSqlQuery TF_Cfkb::entryLines(const QString& docNo) {
    return AssemblyEntryLines(kind(), docNo);
}

void TF_Cfkb::linesChanged() {
    const bool any = hasLines();
    m_modi->setVisible(any);
    m_dele->setVisible(any);
    m_print->setVisible(any);
    m_next->setEnabled(any);
}

void TF_Cfkb::linesCopied(const QString& docNo) {
    if (docNo != this->docNo()) setDocNo(docNo);
    reloadLines();
}

AssemblyContext TF_Cfkb::context() {
    AssemblyContext c;
    c.kind = kind();
    if (session().SubModuleCode == QLatin1String("cfkb_sh")) {
        const int r = FocusedRow(m_pendingGrid, *m_pending);
        if (r < 0) return c;
        c.pending = true;
        c.docNo = m_pending->text(r, "gl_djh");
        c.date = m_pending->text(r, "rq");
        c.headerGoods = m_pending->text(r, "g_sn");
        return c;
    }
    c.docNo = docNo();
    c.date = dateText();
    c.headerGoods = m_goodsSn;
    return c;
}

void TF_Cfkb::btnAddClick() {
    if (m_steps->currentIndex() != 0) return;
    Session& s = session();
    s.PickedKey = m_goodsSn;
    s.SubModuleCode = QStringLiteral("cfkb");
    TF_Cfkb_Add& picker = WindowRegistry::get<TF_Cfkb_Add>();
    picker.setOwner(this);
    Modal().run(picker);
    s.PickedKey.clear();
    reloadLines();
}

void TF_Cfkb::editLine(LineMode mode, qint64 rowId, const QString& goods) {
    Session& s = session();
    s.PickedKey = goods;
    TF_Cfkb_Sele& editor = WindowRegistry::get<TF_Cfkb_Sele>();
    editor.setTarget(kind(), mode, rowId, goods, QString());
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
}

void TF_Cfkb::btnModiClick() {
    if (!hasLines()) return;
    session().ModuleCode = QStringLiteral("cfkb");
    editLine(LineMode::Entry, currentLineValue("id").toLongLong(), currentLineValue("g_sn").toString());
    reloadLines();
}

void TF_Cfkb::btnDeleClick() {
    if (!hasLines() || !AskYesNo(QStringLiteral("您确定要删除该商品信息吗！"))) return;
    DeleteAssemblyLine(kind(), currentLineValue("id").toLongLong());
    reloadLines();
}

AssemblyHeader TF_Cfkb::header() const {
    AssemblyHeader h;
    h.kind = kind();
    h.docNo = docNo();
    h.warehouse = ComboCode(m_warehouse);
    h.date = dateText();
    h.goodsSn = m_goodsSn;
    h.userSn = ComboCode(m_user);
    h.note = m_note->text();
    h.serials = m_serial->toPlainText();
    h.qty = Decimal::fromString(m_qty->text());
    h.cost = Decimal::fromString(m_cost->text());
    h.stock = split(h.kind) ? m_chooserStock : Decimal::fromString(m_stock->text());
    return h;
}

void TF_Cfkb::btnNextClick() {
    if (!hasLines() || !refuse(AssemblyNextStep(header()))) return;
    QSqlQuery q = AssemblyPreview();
    m_preview->load(q);
    m_steps->setCurrentIndex(1);
    for (QWidget* w : {static_cast<QWidget*>(m_warehouse), static_cast<QWidget*>(m_qty),
                       static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_choose)})
        w->setEnabled(false);
}

void TF_Cfkb::btnPrevClick() {
    m_steps->setCurrentIndex(0);
    for (QWidget* w : {static_cast<QWidget*>(m_warehouse), static_cast<QWidget*>(m_qty),
                       static_cast<QWidget*>(m_date), static_cast<QWidget*>(m_choose)})
        w->setEnabled(true);
}

void TF_Cfkb::btnOkClick() {
    if (m_steps->currentIndex() != 1) return;
    m_ok->setEnabled(false);
    const SaveResult r = SaveAssembly(header());
    m_ok->setEnabled(true);
    refuse(r.outcome);
    if (r.saved) resetEntry();
}

void TF_Cfkb::printEntry(bool preview) {
    if (!hasLines()) return;
    const Assembly k = kind();
    const QString stem = (split(k) ? QStringLiteral("cfd") : QStringLiteral("kbd")) +
                         (seeCost() ? QString() : QStringLiteral("2"));
    const QList<QPair<QString, QString>> vars{{"jhDate", dateText()},
                                              {"aName", session().CurOperName},
                                              {"ckName", m_warehouse->currentText()},
                                              {"uName", m_user->currentText()},
                                              {"gName", m_name->text()},
                                              {"gSn", m_goodsSn},
                                              {"dwName", m_unit->text()},
                                              {"ggName", m_spec->text()},
                                              {"colorName", m_color->text()},
                                              {"cfCbj", m_cost->text()},
                                              {"cfSl", m_qty->text()},
                                              {"cfZje", m_total->text()},
                                              {"cfNote", m_note->text().trimmed()}};
    ShowEntryDocReport(this, stem, vars, docNo(), AssemblyKindOf(k).code, preview);
}

void TF_Cfkb::f5() {
    if (m_stack->currentIndex() != 0) return;
    if (m_chooserPanel->isVisible())
        chooserPick();
    else if (m_steps->currentIndex() == 1)
        btnOkClick();
}

void TF_Cfkb::esc() {
    if (m_stack->currentIndex() == 0 && m_chooserPanel->isVisible()) {
        m_chooserPanel->hide();
        return;
    }
    close();
}

bool TF_Cfkb::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    switch (m_stack->currentIndex()) {
    case 0:
        if (m_steps->currentIndex() == 0 && !m_chooserPanel->isVisible()) m_add->click();
        break;
    case 1:
        m_shSearch->click();
        break;
    default:
        m_cx->click();
        break;
    }
    return true;
}

// ---- pending pages ----

void TF_Cfkb::searchPending() {
    QSqlQuery q = PendingAssemblies(kind(), m_shKey->text());
    m_pending->load(q);
    FocusFirstRow(m_pendingGrid, *m_pending);
    showPendingLines();
}

QString TF_Cfkb::currentPendingNo() const {
    return FocusedDocNo(m_pendingGrid, *m_pending);
}

void TF_Cfkb::showPendingLines() {
    const QString no = currentPendingNo();
    m_shNo->setText(no);
    ShowDocLines(m_pendingLinesGrid, *m_pendingLines, no, AssemblyLines);
    for (const char* name : {"btnShAdd", "btnShModi", "btnShDele"})
        findChild<QPushButton*>(QString::fromLatin1(name))->setEnabled(!no.isEmpty());
}

void TF_Cfkb::reselectPending(const QString& docNo) {
    searchPending();
    FocusDocRow(m_pendingGrid, *m_pending, docNo);
    showPendingLines();
}

void TF_Cfkb::btnShAddClick() {
    const QString no = currentPendingNo();
    if (no.isEmpty()) return;
    Session& s = session();
    s.SubModuleCode = QStringLiteral("cfkb_sh");
    s.PickedKey = m_pending->text(FocusedRow(m_pendingGrid, *m_pending), "g_sn");
    TF_Cfkb_Add& picker = WindowRegistry::get<TF_Cfkb_Add>();
    picker.setOwner(this);
    Modal().run(picker);
    s.SubModuleCode = QStringLiteral("cfkb");
    s.PickedKey.clear();
    reselectPending(no);
}

void TF_Cfkb::btnShModiClick() {
    const int r = FocusedRow(m_pendingLinesGrid, *m_pendingLines);
    if (r < 0) return;
    const QString no = currentPendingNo();
    Session& s = session();
    s.ModuleCode = QStringLiteral("cfkb_sh");
    s.SubModuleCode = QStringLiteral("cfkb_sh");
    editLine(LineMode::Pending, m_pendingLines->value(r, "id").toLongLong(), m_pendingLines->text(r, "g_sn"));
    s.SubModuleCode = QStringLiteral("cfkb");
    reselectPending(no);
}

void TF_Cfkb::btnShDeleClick() {
    const int r = FocusedRow(m_pendingLinesGrid, *m_pendingLines);
    if (r < 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    const QString no = currentPendingNo();
    if (DeletePendingAssemblyLine(no, m_pendingLines->value(r, "id").toLongLong()))
        WriteLog(QStringLiteral("删除未审核") + docTitle(kind()) + no);
    reselectPending(no);
}

void TF_Cfkb::btnShDelDocClick() {
    const QString no = currentPendingNo();
    if (no.isEmpty() || !AskYesNo(QStringLiteral("您确定要删除“待审核”单据吗！"))) return;
    DeletePendingAssembly(no);
    WriteLog(QStringLiteral("删除未审核") + docTitle(kind()) + no);
    searchPending();
}

void TF_Cfkb::btnShModiDateClick() {
    const int r = FocusedRow(m_pendingGrid, *m_pending);
    if (r < 0) return;
    if (!SysParams().CanChangeDocDate) {
        ShowInfo(QStringLiteral("您没有更改单据日期的权限！"));
        return;
    }
    const std::optional<QString> moved =
        RedatePendingDoc(m_pending->text(r, "gl_djh"), m_pending->text(r, "rq"),
                         [this](const QString& no, const QString& newNo, const QString& newDate) {
                             const QString now = RedatePendingAssembly(no, newNo, newDate);
                             WriteLog(QStringLiteral("更改") + docTitle(kind()) + no +
                                      QStringLiteral("的日期为") + newDate + QStringLiteral("，单号") + now);
                             return now;
                         });
    if (moved) reselectPending(*moved);
}

void TF_Cfkb::btnShViewClick() {
    const QString no = currentPendingNo();
    if (!no.isEmpty()) PreviewStoredDoc(no, this);
}

void TF_Cfkb::btnShCheckClick() {
    const int r = FocusedRow(m_pendingGrid, *m_pending);
    if (r < 0) return;
    if (!HasRight("kcgl", 12)) {
        ShowInfo(noRightText(kind(), false));
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要审核当前选中的单据吗！"))) return;
    const ApprovalOutcome a = ApproveAssembly(kind(), m_pending->value(r, "id").toLongLong());
    if (!a.ok && !a.text.isEmpty()) {
        ShowInfo(a.text, a.caption);
        return;
    }
    searchPending();
}

void TF_Cfkb::btnShAllClick() {
    if (m_pending->rowCount() == 0) return;
    if (!HasRight("kcgl", 12)) {
        ShowInfo(noRightText(kind(), false));
        return;
    }
    const Assembly k = kind();
    ApproveEveryListed(
        *m_pending, [this, k](int r) { return ApproveAssembly(k, m_pending->value(r, "id").toLongLong()); });
    searchPending();
}

void TF_Cfkb::printList(QTableView* grid, const ListModel& model, const QString& title,
                        const QStringList& header) {
    if (model.rowCount() == 0) return;
    if (!seeCost()) {
        ShowInfo(QStringLiteral("您没有打印单据列表的权限！"));
        return;
    }
    ListReportSpec spec;
    spec.title = title;
    spec.headerLines = header;
    spec.headerLines << QStringLiteral("打印日期：") +
                            Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
    spec.footerLines = {QStringLiteral("记录数：") + QString::number(model.rowCount())};
    ListReportFromView(*grid, spec).preview(this);
}

void TF_Cfkb::btnShPrintClick() {
    printList(m_pendingGrid, *m_pending,
              QStringLiteral("待审核") + docTitle(kind()).left(4) + QStringLiteral("单据表"), {});
}

void TF_Cfkb::btnShExportClick() {
    if (m_pending->rowCount() > 0) ExportGrid(this, m_pendingGrid, *m_pending);
}

void TF_Cfkb::btnShSerialClick() {
    const int r = FocusedRow(m_pendingLinesGrid, *m_pendingLines);
    if (r >= 0) OpenLineSerials(m_pendingLines->text(r, "g_sn"), m_pendingLines->text(r, "g_xlh"));
}

// ---- query pages ----

void TF_Cfkb::searchQuery() {
    AssemblyFilter f;
    f.from = RangeStart(m_date1->date());
    f.to = RangeEnd(m_date2->date());
    f.goodsKey = m_cxGoods->text();
    f.warehouse = m_filterWarehouse;
    f.userSn = m_filterUser;
    QSqlQuery q = ApprovedAssemblies(kind(), f);
    m_query->load(q);
    FocusFirstRow(m_queryGrid, *m_query);
    showQueryLines();
}

QString TF_Cfkb::currentQueryNo() const {
    return FocusedDocNo(m_queryGrid, *m_query);
}

void TF_Cfkb::showQueryLines() {
    const QString no = currentQueryNo();
    m_cxNo->setText(no);
    ShowDocLines(m_queryLinesGrid, *m_queryLines, no, AssemblyLines);
}

void TF_Cfkb::btnCxViewClick() {
    const QString no = currentQueryNo();
    if (!no.isEmpty()) PreviewStoredDoc(no, this);
}

void TF_Cfkb::btnCxAdvancedClick() {
    TF_Cfkb_Cx& dlg = WindowRegistry::get<TF_Cfkb_Cx>();
    dlg.setWarehouseLabel(AssemblyKindOf(kind()).word + QStringLiteral("仓库："));
    Modal().run(dlg);
    const QString wh = dlg.warehouse(), user = dlg.user();
    m_filterWarehouse = wh == kAllCode ? QString() : wh;
    m_filterUser = user == kAllCode ? QString() : user;
    searchQuery();
}

void TF_Cfkb::btnCxUncheckClick() {
    const QString no = currentQueryNo();
    if (no.isEmpty()) return;
    session().UnapproveResult.clear();
    const bool done = split(kind()) ? UnapproveSplitDoc(no) : UnapproveBundleDoc(no);
    if (done) searchQuery();
}

void TF_Cfkb::btnCxPrintClick() {
    printList(m_queryGrid, *m_query, docTitle(kind()).left(4) + QStringLiteral("单据表"),
              {QStringLiteral("查询日期：") + DateText(m_date1->date()) + QStringLiteral(" 至 ") +
               DateText(m_date2->date())});
}

void TF_Cfkb::btnCxExportClick() {
    if (m_query->rowCount() > 0) ExportGrid(this, m_queryGrid, *m_query);
}

void TF_Cfkb::btnCxSerialClick() {
    const int r = FocusedRow(m_queryLinesGrid, *m_queryLines);
    if (r >= 0) OpenLineSerials(m_queryLines->text(r, "g_sn"), m_queryLines->text(r, "g_xlh"));
}
