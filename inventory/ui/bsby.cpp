#include "bsby.h"
#include "bsby_cx.h"
#include "bsby_sele.h"
#include "clock.h"
#include "datemenu.h"
#include "datepresets.h"
#include "defaults.h"
#include "doclist.h"
#include "docreport.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "listreport.h"
#include "menuregistry.h"
#include "oplog.h"
#include "pendingpage.h"
#include "picklists.h"
#include "rights.h"
#include "salescombos.h"
#include "session.h"
#include "settingscache.h"
#include "uikit.h"
#include "unapprovestock.h"
#include "user.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace inventory;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kQty = QStringLiteral("0.00;-0.00");
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");

bool seeCost() {
    return SysParams().CanSeeCostPrice;
}

QPushButton* button(QWidget* parent, const QString& text, const char* name) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QString::fromLatin1(name));
    return b;
}

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}

QList<ColumnSpec> lineColumns() {
    return {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
            {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
            {"g_name", QStringLiteral("商品名称"), 150},
            {"gc_name", QStringLiteral("商品类别"), 80},
            {"dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, seeCost},
            {"sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
            {"zje",
             QStringLiteral("总金额"),
             90,
             kMoney,
             FooterKind::Sum,
             QStringLiteral("总金额："),
             {},
             seeCost},
            {"dw_name", QStringLiteral("单位"), 50},
            {"gg_name", QStringLiteral("规格型号"), 80},
            {"color_name", QStringLiteral("颜色"), 60},
            {"note", QStringLiteral("备注"), 120},
            {"g_xlh", QStringLiteral("手机串号"), 150}};
}

QString kindWord(Adjust k) {
    return k == Adjust::Loss ? QStringLiteral("报损") : QStringLiteral("报溢");
}
} // namespace

TF_Bsby::TF_Bsby(QWidget* parent) : TDocumentWindow(parent), m_queryLines(new ListModel(this)) {
    setObjectName(QStringLiteral("TF_Bsby"));
    setWindowTitle(QStringLiteral("商品报损/报溢"));
    InstallAdjustSteps();
    for (auto*& m : m_query)
        m = new ListModel(this);
    m_pages = named(new QTabWidget(this), "cxPage");
    m_pages->addTab(buildEntryPage(), QStringLiteral("报损/报溢"));
    m_pages->addTab(buildPendingPage(), QStringLiteral("报损/报溢审核"));
    m_pages->addTab(buildQueryPage(), QStringLiteral("报损/报溢查询"));
    auto* main = new QVBoxLayout(this);
    main->addWidget(m_pages);
    resize(900, 600);

    bindEntry(AdjustKindOf(Adjust::Loss).tables, m_number, m_date, m_grid, nullptr, m_footer);
    setLineColumns(
        {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
         {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"g_name", QStringLiteral("商品名称"), 160},
         {"dw_name", QStringLiteral("单位"), 50},
         {"gg_name", QStringLiteral("规格型号"), 90},
         {"color_name", QStringLiteral("颜色"), 60},
         {"dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, seeCost},
         {"sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
         {"zje",
          QStringLiteral("总金额"),
          90,
          kMoney,
          FooterKind::Sum,
          QStringLiteral("总金额："),
          {},
          seeCost},
         {"note", QStringLiteral("备注"), 120},
         {"g_xlh", QStringLiteral("手机串号"), 160}});
    bindKeys(m_save, m_exit);
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        Guard([this, page] {
            if (page == 1) {
                m_pendingPage->keyEdit()->clear();
                searchPending();
            }
            if (page == 2) {
                const QDate today = Clock::now().date();
                m_date1->setDate(QDate(today.year(), today.month(), 1));
                m_date2->setDate(today);
                m_filterWarehouse.clear();
                m_filterUser.clear();
                m_filterStocktake = false;
                {
                    const QSignalBlocker b(m_cxKind);
                    m_cxKind->setCurrentIndex(0);
                }
                if (m_views[0]->isChecked())
                    searchQuery();
                else
                    m_views[0]->setChecked(true);
            }
        });
    });
    SetHandlerHandBack("bsby", [this](const ComboItems& handlers) {
        FillCombo(m_user, handlers);
        if (handlers.current >= 0) m_user->setCurrentIndex(handlers.current);
    });
}

TF_Bsby::~TF_Bsby() {
    SetHandlerHandBack("bsby", nullptr);
}

QWidget* TF_Bsby::buildEntryPage() {
    auto* page = new QWidget(this);
    m_kind = named(new QComboBox(page), "comDjlx");
    m_kind->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    m_title = named(new QLabel(QStringLiteral("商品报损"), page), "lblTitle");
    m_number = named(new QLabel(page), "gldjh");
    m_dateLabel = named(new QLabel(QStringLiteral("报损日期："), page), "lblDate");
    m_date = named(new QDateEdit(page), "dateCg");
    m_date->setCalendarPopup(true);
    m_warehouse = named(new QComboBox(page), "comCk");
    m_user = named(new QComboBox(page), "comUser");
    auto* userBtn = button(page, QStringLiteral("..."), "btnUser");
    m_note = named(new QLineEdit(page), "tnote");
    m_note->setMaxLength(100);
    m_grid = named(new QTableView(page), "cxGrid1View");
    m_footer = named(new QLabel(page), "lblFooter1");
    m_add = button(page, QStringLiteral("添加商品(F2)"), "btnAdd");
    m_modi = button(page, QStringLiteral("修改"), "btnModi");
    m_dele = button(page, QStringLiteral("删除"), "btnDele");
    m_print = button(page, QStringLiteral("打印"), "btnPrint");
    m_save = button(page, QStringLiteral("保存(F5)"), "btnSave");
    m_exit = button(page, QStringLiteral("退出(Esc)"), "btnExit");
    auto* head = new QHBoxLayout;
    head->addWidget(new QLabel(QStringLiteral("单据类型："), page));
    head->addWidget(m_kind);
    head->addWidget(m_title);
    head->addStretch();
    head->addWidget(new QLabel(QStringLiteral("单据号："), page));
    head->addWidget(m_number);
    auto* fields = new QHBoxLayout;
    fields->addWidget(m_dateLabel);
    fields->addWidget(m_date);
    fields->addWidget(new QLabel(QStringLiteral("仓库："), page));
    fields->addWidget(m_warehouse);
    fields->addWidget(new QLabel(QStringLiteral("经办人："), page));
    fields->addWidget(m_user);
    fields->addWidget(userBtn);
    fields->addWidget(new QLabel(QStringLiteral("备注："), page));
    fields->addWidget(m_note, 1);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_modi, m_dele, m_print})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_save);
    buttons->addWidget(m_exit);
    auto* l = new QVBoxLayout(page);
    l->addLayout(head);
    l->addLayout(fields);
    l->addWidget(m_grid, 1);
    l->addWidget(m_footer);
    l->addLayout(buttons);

    InstallSearchKeyFilter(m_note);
    onClick(userBtn, &TF_Bsby::btnUserClick);
    onClick(m_add, &TF_Bsby::btnAddClick);
    onClick(m_modi, &TF_Bsby::btnModiClick);
    onClick(m_dele, &TF_Bsby::btnDeleClick);
    onClick(m_save, &TF_Bsby::btnSaveClick);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::close);
    connect(m_kind, &QComboBox::currentIndexChanged, this, [this] { Guard([this] { kindChanged(); }); });
    auto* print = new QMenu(this);
    QAction* printDoc = print->addAction(QStringLiteral("打印单据(&W)"));
    QAction* previewDoc = print->addAction(QStringLiteral("预览单据(&X)"));
    connect(printDoc, &QAction::triggered, this, [this] { Guard([this] { printEntry(false); }); });
    connect(previewDoc, &QAction::triggered, this, [this] { Guard([this] { printEntry(true); }); });
    m_print->setMenu(print);
    connect(m_grid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
    auto* entryMenu = new QMenu(this);
    onTriggered(entryMenu->addAction(QStringLiteral("增加商品(&W)")), &TF_Bsby::btnAddClick);
    QAction* modi = entryMenu->addAction(QStringLiteral("修改商品(&X)"));
    QAction* dele = entryMenu->addAction(QStringLiteral("删除商品(&Y)"));
    onTriggered(modi, &TF_Bsby::btnModiClick);
    onTriggered(dele, &TF_Bsby::btnDeleClick);
    QMenu* printSub = entryMenu->addMenu(QStringLiteral("打印单据(&Z)"));
    QAction* p1 = printSub->addAction(QStringLiteral("打印单据(&Y)"));
    QAction* p2 = printSub->addAction(QStringLiteral("预览单据(&Z)"));
    connect(p1, &QAction::triggered, this, [this] { Guard([this] { printEntry(false); }); });
    connect(p2, &QAction::triggered, this, [this] { Guard([this] { printEntry(true); }); });
    connect(entryMenu, &QMenu::aboutToShow, this, [this, modi, dele, printSub] {
        for (QAction* a : {modi, dele, printSub->menuAction()})
            a->setEnabled(hasLines());
    });
    AttachGridMenu(m_grid, entryMenu);
    return page;
}

QWidget* TF_Bsby::buildPendingPage() {
    PendingPageSpec s;
    s.kind = QStringLiteral("BS");
    s.kindsByNumber = true; // losses and overflows in one list
    s.dateField = QStringLiteral("rq");
    s.docColumns = {
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"rq", QStringLiteral("开单日期"), 90},
        {"kind_name", QStringLiteral("单据类型"), 80},
        {"ck_name", QStringLiteral("仓库"), 90},
        {"u_name", QStringLiteral("经办人"), 70},
        {"a_name", QStringLiteral("操作员"), 70},
        {"note", QStringLiteral("备注"), 150},
        {"ck_sn", "ck_sn", 40, "", FooterKind::None, {}, {}, {}, true}};
    s.lineColumns = lineColumns();
    s.keyCaption = QStringLiteral("请输入单据号或备注信息查询：");
    s.note =
        QStringLiteral("说明：“待审核”的报损报溢单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。"
                       "“已审核”状态的单据不允许再修改，“待审核”的允许修改。");
    s.approveQuestion = QStringLiteral("您确定要审核当前选中的单据吗！");
    s.objectNames = {{"tchkKey", "tShKey"}, {"btnSearch", "btnShSearch"}, {"btnShSerials", "btnShSerial"}};
    // Approved from the list's menu only.
    s.hiddenButtons = {"btnShCheck"};
    s.menu = {{PendingPageSpec::Action::Approve, QStringLiteral("审核单据(&Y)")},
              {PendingPageSpec::Action::DeleteDoc, QStringLiteral("删除单据(&Z)")}};

    PendingPageHooks h;
    h.list = [](const QString& key) { return PendingAdjusts(key); };
    h.lines = [](qint64, const QString& no) { return AdjustLines(no); };
    h.approve = [this](int r) {
        const ListModel& list = m_pendingPage->list();
        return ApproveAdjust(AdjustKindOfNo(list.text(r, "gl_djh")).kind, list.value(r, "id").toLongLong());
    };
    h.deleteDoc = [this](qint64) {
        DeletePendingAdjust(m_pendingPage->currentNo());
        return Outcome::success();
    };
    h.redate = [](const QString& no, const QString& newNo, const QDate& date) {
        return RedatePendingAdjust(no, newNo, DateText(date));
    };
    h.addLine = [this](qint64) {
        session().SubModuleCode = QStringLiteral("bsby_sh");
        TF_Bsby_Add& picker = WindowRegistry::get<TF_Bsby_Add>();
        picker.setOwner(this);
        Modal().run(picker);
        session().SubModuleCode = QStringLiteral("bsby");
    };
    h.changeLine = [this](qint64, int r) {
        const QString no = m_pendingPage->currentNo();
        const ListModel& lines = m_pendingPage->lines();
        session().ModuleCode = QStringLiteral("bsby_sh");
        session().SubModuleCode = QStringLiteral("bsby_sh");
        editLine(AdjustKindOfNo(no).kind, LineMode::Pending, lines.value(r, "id").toLongLong(),
                 lines.text(r, "g_sn"), m_pendingPage->currentText("ck_sn"));
        session().SubModuleCode = QStringLiteral("bsby");
    };
    h.deleteLine = [this](qint64, qint64 lineId) {
        DeletePendingAdjustLine(m_pendingPage->currentNo(), lineId);
        // The list is read again either way: a document gone with its last line drops out of it.
        return true;
    };
    h.focused = [this](int) {
        if (m_shNo) m_shNo->setText(m_pendingPage->currentNo());
    };
    h.printList = [this] {
        ListReportSpec spec;
        spec.title = QStringLiteral("待审核报损报溢单");
        spec.headerLines = {QStringLiteral("打印时间：") + NowText()};
        spec.footerLines = {QStringLiteral("单据数：") + QString::number(m_pendingPage->list().rowCount())};
        ListReportFromView(*m_pendingPage->grid(), spec).preview(this);
    };

    m_pendingPage = new TPendingPage(s, h, this);
    m_pendingPage->setObjectName("pagePending");
    // The focused document's number over its lines.
    m_pendingPage->linesBar()->insertWidget(0, new QLabel(QStringLiteral("单据编号："), m_pendingPage));
    m_shNo = named(new QLabel(m_pendingPage), "lblShNo");
    m_pendingPage->linesBar()->insertWidget(1, m_shNo);
    m_shNo->setText(m_pendingPage->currentNo());
    return m_pendingPage;
}

QWidget* TF_Bsby::buildQueryPage() {
    auto* page = new QWidget(this);
    m_date1 = named(new QDateEdit(page), "date1");
    m_date2 = named(new QDateEdit(page), "date2");
    for (QDateEdit* d : {m_date1, m_date2}) {
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
        d->setCalendarPopup(true);
    }
    auto* presetBtn = button(page, QStringLiteral("日期"), "btnDate");
    m_cxKind = named(new QComboBox(page), "comCxKind");
    m_cxKind->addItems({QStringLiteral("商品报损"), QStringLiteral("商品报溢")});
    m_views[0] = named(new QRadioButton(QStringLiteral("单据表"), page), "rbDocs");
    m_views[1] = named(new QRadioButton(QStringLiteral("汇总表"), page), "rbSum");
    m_views[2] = named(new QRadioButton(QStringLiteral("明细表"), page), "rbDetail");
    m_views[0]->setChecked(true);
    m_cx = button(page, QStringLiteral("查询(F2)"), "btnCx");
    m_cxUncheck = button(page, QStringLiteral("取消审核"), "btnCxUncheck");
    auto* view = button(page, QStringLiteral("查看单据"), "btnCxView");
    m_cxPrint = button(page, QStringLiteral("打印"), "btnCxPrint");
    auto* exportBtn = button(page, QStringLiteral("导出"), "btnCxExport");
    auto* serial = button(page, QStringLiteral("查看串号"), "btnCxSerial");
    auto* filter = button(page, QStringLiteral("高级查询"), "btnCxFilter");
    auto* exit = button(page, QStringLiteral("退出"), "btnCxExit");
    m_queryGrids[0] = named(new QTableView(page), "gridCxDocs");
    m_queryGrids[1] = named(new QTableView(page), "gridCxSum");
    m_queryGrids[2] = named(new QTableView(page), "gridCxDetail");
    m_queryLinesGrid = named(new QTableView(page), "gridCxLines");
    auto* top = new QHBoxLayout;
    top->addWidget(m_date1);
    top->addWidget(new QLabel(QStringLiteral("至"), page));
    top->addWidget(m_date2);
    top->addWidget(presetBtn);
    top->addWidget(m_cxKind);
    for (QRadioButton* rb : m_views)
        top->addWidget(rb);
    top->addWidget(m_cx);
    top->addWidget(filter);
    top->addStretch();
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_cxUncheck, view, m_cxPrint, exportBtn, serial})
        buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(exit);
    auto* l = new QVBoxLayout(page);
    l->addLayout(top);
    for (QTableView* g : m_queryGrids)
        l->addWidget(g, 2);
    l->addWidget(m_queryLinesGrid, 1);
    l->addLayout(buttons);

    const QString qtyCaption = QStringLiteral("数量");
    BindGrid(m_queryGrids[0], m_query[0],
             {{"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"rq", QStringLiteral("日期"), 90},
              {"ck_name", QStringLiteral("仓库"), 90},
              {"checker", QStringLiteral("审核人"), 70},
              {"chkrq", QStringLiteral("审核日期"), 90},
              {"u_name", QStringLiteral("经办人"), 70},
              {"a_name", QStringLiteral("操作员"), 70},
              {"note", QStringLiteral("备注"), 150}});
    BindGrid(m_queryGrids[1], m_query[1],
             {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("商品数：")},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 80},
              {"sl", qtyCaption, 70, kQty, FooterKind::Sum, QStringLiteral("数量：")},
              {"g_bz", QStringLiteral("备注"), 120}});
    const QList<ColumnSpec> detail{
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"rq", QStringLiteral("日期"), 90},
        {"g_sn", QStringLiteral("商品编号"), 90},
        {"g_name", QStringLiteral("商品名称"), 150},
        {"dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, seeCost},
        {"sl", qtyCaption, 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
        {"zje",
         QStringLiteral("总金额"),
         90,
         kMoney,
         FooterKind::Sum,
         QStringLiteral("总金额："),
         {},
         seeCost},
        {"ck_name", QStringLiteral("仓库"), 90},
        {"checker", QStringLiteral("审核人"), 70},
        {"chkrq", QStringLiteral("审核日期"), 90},
        {"u_name", QStringLiteral("经办人"), 70},
        {"a_name", QStringLiteral("操作员"), 70},
        {"note", QStringLiteral("备注"), 120},
        {"g_xlh", QStringLiteral("手机串号"), 150, "", FooterKind::None, {}, {}, {}, true}};
    BindGrid(m_queryGrids[2], m_query[2], detail);
    BindGrid(m_queryLinesGrid, m_queryLines, lineColumns());

    presetBtn->setMenu(DatePresetMenu(this, m_date1, m_date2, [this] { searchQuery(); }));
    onClick(m_cx, &TF_Bsby::searchQuery);
    onClick(m_cxUncheck, &TF_Bsby::btnCxUncheckClick);
    onClick(view, &TF_Bsby::btnCxViewClick);
    onClick(m_cxPrint, &TF_Bsby::btnCxPrintClick);
    onClick(exportBtn, &TF_Bsby::btnCxExportClick);
    onClick(serial, &TF_Bsby::btnCxSerialClick);
    onClick(filter, &TF_Bsby::btnCxFilterClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    connect(m_cxKind, &QComboBox::currentIndexChanged, this, [this] { Guard([this] { searchQuery(); }); });
    for (QRadioButton* rb : m_views)
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Guard([this] { searchQuery(); });
        });
    // The summary's document lines preview their document as the tables do.
    connect(m_queryLinesGrid, &QTableView::doubleClicked, this, [this] {
        Guard([this] {
            if (queryTable() == 1) btnCxViewClick();
        });
    });
    for (QTableView* g : m_queryGrids) {
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { Guard([this] { showQueryLines(); }); });
        connect(g, &QTableView::doubleClicked, this, [this] { Guard([this] { btnCxViewClick(); }); });
    }
    return page;
}

Adjust TF_Bsby::kind() const {
    return m_kind->currentIndex() == 1 ? Adjust::Overflow : Adjust::Loss;
}

void TF_Bsby::FormActivate() {
    Session& s = session();
    const bool fromAnalysis = s.OpenerCode == QLatin1String("yyfx");
    s.OpenerCode.clear();
    s.SubModuleCode = QStringLiteral("bsby");
    m_note->clear();
    fillHandlers(m_user->currentText());
    FillOperatorWarehouses(m_warehouse);
    const int def = m_warehouse->findText(GetDefaultWarehouseName());
    m_warehouse->setCurrentIndex(def >= 0 ? def : (m_warehouse->count() ? 0 : -1));
    m_warehouse->setEnabled(true);
    {
        const QSignalBlocker b(m_kind);
        m_kind->setCurrentIndex(0);
    }
    m_kind->setEnabled(true);
    kindChanged();
    m_cxUncheck->setEnabled(HasRight("kcgl", 11));
    m_cxPrint->setEnabled(seeCost());
    setLineColumns(lines().columns());
    m_pendingPage->activate();
    for (int t = 0; t < 3; ++t)
        ApplyColumnRules(m_queryGrids[t], *m_query[t]);
    ApplyColumnRules(m_queryLinesGrid, *m_queryLines);
    m_pages->setCurrentIndex(fromAnalysis ? 1 : 0);
    if (fromAnalysis) searchPending();
}

void TF_Bsby::kindChanged() {
    const AdjustKind& a = AdjustKindOf(kind());
    m_title->setText(a.title);
    m_dateLabel->setText(kindWord(a.kind) + QStringLiteral("日期："));
    setEntryTables(a.tables);
    newDocument(Clock::now().date());
}

void TF_Bsby::fillHandlers(const QString& keep) {
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_kc <> 0", "id", "u_sn");
    FillCombo(m_user, users);
    const int i = keep.isEmpty() ? -1 : m_user->findText(keep);
    m_user->setCurrentIndex(i >= 0 ? i : (m_user->count() ? 0 : -1));
}

void TF_Bsby::btnUserClick() {
    PickHandler(QStringLiteral("bsby"));
}

QSqlQuery TF_Bsby::entryLines(const QString& docNo) {
    return AdjustEntryLines(kind(), docNo);
}

void TF_Bsby::linesChanged() {
    const bool any = hasLines();
    m_modi->setVisible(any);
    m_dele->setVisible(any);
    m_print->setVisible(any);
    m_kind->setEnabled(!any);
    m_warehouse->setEnabled(!any);
}

void TF_Bsby::linesCopied(const QString& docNo) {
    if (docNo != this->docNo()) setDocNo(docNo);
    reloadLines();
}

AdjustContext TF_Bsby::context() {
    AdjustContext c;
    if (session().SubModuleCode == QLatin1String("bsby_sh")) {
        if (m_pendingPage->currentRow() < 0) return c;
        c.pending = true;
        c.docNo = m_pendingPage->currentNo();
        c.kind = AdjustKindOfNo(c.docNo).kind;
        c.warehouse = m_pendingPage->currentText("ck_sn");
        c.date = m_pendingPage->currentText("rq");
        return c;
    }
    c.kind = kind();
    c.docNo = docNo();
    c.warehouse = ComboCode(m_warehouse);
    c.date = dateText();
    return c;
}

void TF_Bsby::btnAddClick() {
    if (m_warehouse->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    session().SubModuleCode = QStringLiteral("bsby");
    TF_Bsby_Add& picker = WindowRegistry::get<TF_Bsby_Add>();
    picker.setOwner(this);
    Modal().run(picker);
    reloadLines();
}

void TF_Bsby::editLine(Adjust k, LineMode mode, qint64 rowId, const QString& goods,
                       const QString& warehouse) {
    Session& s = session();
    s.PickedKey = goods;
    TF_Bsby_Sele& editor = WindowRegistry::get<TF_Bsby_Sele>();
    editor.setTarget(k, mode, rowId, goods, warehouse);
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
}

void TF_Bsby::btnModiClick() {
    if (!hasLines()) return;
    session().ModuleCode = QStringLiteral("bsby");
    editLine(kind(), LineMode::Entry, currentLineValue("id").toLongLong(),
             currentLineValue("g_sn").toString(), ComboCode(m_warehouse));
    reloadLines();
}

void TF_Bsby::btnDeleClick() {
    if (!hasLines() || !AskYesNo(kDeleteLineText)) return;
    DeleteAdjustLine(kind(), currentLineValue("id").toLongLong());
    reloadLines();
}

void TF_Bsby::btnSaveClick() {
    m_save->setEnabled(false);
    AdjustHeader h;
    h.kind = kind();
    h.docNo = docNo();
    h.warehouse = ComboCode(m_warehouse);
    h.userSn = ComboCode(m_user);
    h.date = dateText();
    h.note = m_note->text();
    const SaveResult r = SaveAdjust(h);
    m_save->setEnabled(true);
    refuse(r.outcome);
    if (!r.saved) return;
    activateAgain();
}

void TF_Bsby::printEntry(bool preview) {
    if (!hasLines()) return;
    const AdjustKind& a = AdjustKindOf(kind());
    // Values are data, printed as given (no quotes around them). The printer dialog does not show
    // this window again, so the entry page is not reset behind it.
    ShowEntryDocReport(this, seeCost() ? QStringLiteral("bsby") : QStringLiteral("bsby2"),
                       {{"title", a.title + QStringLiteral("单")},
                        {"jhDate", dateText()},
                        {"aName", session().CurOperName},
                        {"ckName", m_warehouse->currentText()},
                        {"uName", m_user->currentText()},
                        {"dNote", m_note->text().trimmed()}},
                       docNo(), a.code, preview);
}

bool TF_Bsby::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    switch (m_pages->currentIndex()) {
    case 0:
        m_add->click();
        break;
    case 1:
        m_pendingPage->search();
        break;
    default:
        m_cx->click();
        break;
    }
    return true;
}

// ---- pending page ----

void TF_Bsby::searchPending() {
    m_pendingPage->search();
}

// ---- query page ----

int TF_Bsby::queryTable() const {
    return m_views[1]->isChecked() ? 1 : m_views[2]->isChecked() ? 2 : 0;
}

AdjustFilter TF_Bsby::queryFilter() const {
    AdjustFilter f;
    f.kind = m_cxKind->currentIndex() == 1 ? Adjust::Overflow : Adjust::Loss;
    f.from = RangeStart(m_date1->date());
    f.to = RangeEnd(m_date2->date());
    f.warehouse = m_filterWarehouse;
    f.userSn = m_filterUser;
    f.stocktakeOnly = m_filterStocktake;
    return f;
}

void TF_Bsby::searchQuery() {
    const int t = queryTable();
    for (int i = 0; i < 3; ++i)
        m_queryGrids[i]->setVisible(i == t);
    m_queryLinesGrid->setVisible(t != 2);
    const AdjustFilter f = queryFilter();
    QSqlQuery q = t == 0 ? ApprovedAdjusts(f) : t == 1 ? AdjustSummary(f) : AdjustDetail(f);
    m_query[t]->load(q);
    FocusFirstRow(m_queryGrids[t], *m_query[t]);
    showQueryLines();
}

void TF_Bsby::showQueryLines() {
    const int t = queryTable();
    const int r = FocusedRow(m_queryGrids[t], *m_query[t]);
    if (t == 2 || r < 0) {
        m_queryLines->clearRows();
        return;
    }
    if (t == 0) {
        m_queryLines->setColumns(lineColumns());
        QSqlQuery q = AdjustLines(m_query[0]->text(r, "gl_djh"));
        m_queryLines->load(q);
    } else {
        m_queryLines->setColumns(m_query[2]->columns());
        QSqlQuery q = AdjustDetail(queryFilter(), m_query[1]->text(r, "g_sn"));
        m_queryLines->load(q);
    }
    ApplyColumnRules(m_queryLinesGrid, *m_queryLines);
    FocusFirstRow(m_queryLinesGrid, *m_queryLines);
}

QString TF_Bsby::currentQueryNo() const {
    const int t = queryTable();
    if (t == 1) return FocusedDocNo(m_queryLinesGrid, *m_queryLines);
    return FocusedDocNo(m_queryGrids[t], *m_query[t]);
}

void TF_Bsby::btnCxViewClick() {
    const QString no = currentQueryNo();
    if (!no.isEmpty()) PreviewStoredDoc(no, this);
}

void TF_Bsby::btnCxUncheckClick() {
    if (queryTable() != 0) {
        ShowInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    const QString no = currentQueryNo();
    if (no.isEmpty()) return;
    const bool done =
        AdjustKindOfNo(no).kind == Adjust::Loss ? UnapproveLossDoc(no) : UnapproveOverflowDoc(no);
    if (done) searchQuery();
}

void TF_Bsby::btnCxPrintClick() {
    const int t = queryTable();
    if (m_query[t]->rowCount() == 0 || !seeCost()) return;
    static const QString suffix[] = {QStringLiteral("单据表"), QStringLiteral("汇总表"),
                                     QStringLiteral("明细表")};
    const QString title = AdjustKindOf(queryFilter().kind).title + suffix[t];
    const QString d1 = DateText(m_date1->date()), d2 = DateText(m_date2->date());
    ListReportSpec spec;
    spec.title = title;
    spec.headerLines = {QStringLiteral("查询日期：") + d1 + QStringLiteral(" 至 ") + d2};
    if (t == 0) spec.footerLines = {QStringLiteral("单据数：") + QString::number(m_query[t]->rowCount())};
    // The summary and the detail add up their quantities (and the detail its amounts).
    QHash<int, QString> totals;
    if (t > 0) {
        const ListModel& m = *m_query[t];
        totals.insert(m.columnOf("sl"), FormatNumber(m.sum("sl"), kQty));
        if (t == 2) totals.insert(m.columnOf("zje"), FormatNumber(m.sum("zje"), kMoney));
    }
    Report rep = ListReportFromView(*m_queryGrids[t], spec, totals);
    rep.setVariable("bTitle", title);
    rep.setVariable("date1", d1);
    rep.setVariable("date2", d2);
    rep.preview(this);
}

void TF_Bsby::btnCxExportClick() {
    const int t = queryTable();
    if (m_query[t]->rowCount() == 0) return;
    ExportGrid(this, m_queryGrids[t], *m_query[t]);
}

void TF_Bsby::btnCxSerialClick() {
    if (queryTable() != 0) return;
    const int r = FocusedRow(m_queryLinesGrid, *m_queryLines);
    if (r < 0) return;
    OpenLineSerials(m_queryLines->text(r, "g_sn"), m_queryLines->text(r, "g_xlh"));
}

void TF_Bsby::btnCxFilterClick() {
    Session& s = session();
    s.HandOverValue.clear();
    TF_Bsby_Cx& dlg = WindowRegistry::get<TF_Bsby_Cx>();
    dlg.setKind(queryFilter().kind);
    Modal().run(dlg);
    const bool confirmed = s.HandOverValue == QLatin1String("1");
    s.HandOverValue.clear();
    if (!confirmed) return;
    const auto chosen = [](const QString& code) { return code == QLatin1String("-1") ? QString() : code; };
    m_filterWarehouse = chosen(dlg.warehouseCode());
    m_filterUser = chosen(dlg.userCode());
    m_filterStocktake = dlg.stocktakeOnly();
    searchQuery();
}
