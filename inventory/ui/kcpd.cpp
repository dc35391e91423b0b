#include "kcpd.h"
#include "clock.h"
#include "core/kcdb.h"
#include "datemenu.h"
#include "defaults.h"
#include "doclist.h"
#include "docreport.h"
#include "docvars.h"
#include "gridcolumns.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "kcpd_add.h"
#include "kcpd_sele.h"
#include "listreport.h"
#include "menuregistry.h"
#include "report.h"
#include "rights.h"
#include "salescombos.h"
#include "session.h"
#include "settingscache.h"
#include "uikit.h"
#include "unapprove.h"
#include "unapprovestock.h"
#include "user.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace inventory;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kQty = QStringLiteral("0.##");
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");
const QString kCrLf2 = QStringLiteral("\r\n\r\n");

QPushButton* button(const QString& text, const char* name, QWidget* parent) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(QLatin1String(name));
    return b;
}
template <class W> W* named(const char* name, QWidget* parent) {
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}
QDateEdit* dateBox(const char* name, QWidget* parent) {
    auto* d = named<QDateEdit>(name, parent);
    d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    d->setCalendarPopup(true);
    return d;
}
bool mayApprove() {
    return HasRight("kcgl", 10);
}

// The line columns of the pending page (with the number) and of the query page (without).
QList<ColumnSpec> lineColumns(bool withNumber) {
    QList<ColumnSpec> c{{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true}};
    if (withNumber) c.append({"gl_djh", QStringLiteral("单据号"), 120});
    c.append(
        {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"g_name", QStringLiteral("商品名称"), 150},
         {"gg_name", QStringLiteral("规格型号"), 80},
         {"color_name", QStringLiteral("颜色"), 60},
         {"dw_name", QStringLiteral("单位"), 50},
         {"pd_sl", QStringLiteral("盘点数量"), 70, kQty, FooterKind::Sum, QStringLiteral("盘点数量：")},
         {"kc_sl", QStringLiteral("库存数量"), 70, kQty, FooterKind::Sum, QStringLiteral("库存数量：")},
         {"cysl", QStringLiteral("差异数量"), 70, kQty, FooterKind::Sum, QStringLiteral("差异数量：")},
         {"pd_dj", QStringLiteral("核算单价"), 80, kMoney},
         {"pd_zje", QStringLiteral("盈亏金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("盈亏金额：")},
         {"g_xlh", QStringLiteral("手机串号"), 150, "", FooterKind::None, {}, {}, {}, true}});
    return c;
}
} // namespace

TF_Kcpd::TF_Kcpd(QWidget* parent)
    : TDocumentWindow(parent),
      m_docs(new ListModel(this)), m_detail(new ListModel(this)), m_queryLines(new ListModel(this)) {
    setWindowTitle(QStringLiteral("库存盘点"));
    setMinimumSize(980, 640);
    auto* root = new QVBoxLayout(this);
    m_pages = named<QTabWidget>("cxPage", this);
    root->addWidget(m_pages);
    m_pages->addTab(buildEntryPage(), QStringLiteral("库存盘点单"));
    m_pages->addTab(buildPendingPage(), QStringLiteral("待审核盘点单"));
    m_pages->addTab(buildQueryPage(), QStringLiteral("库存盘点查询"));

    bindEntry(StocktakeTables(), m_number, m_date, m_entryGrid, nullptr, m_footer1);
    setLineColumns(
        {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
         {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"g_name", QStringLiteral("商品名称"), 160},
         {"dw_name", QStringLiteral("单位"), 50},
         {"gg_name", QStringLiteral("规格型号"), 90},
         {"color_name", QStringLiteral("颜色"), 60},
         {"pd_sl", QStringLiteral("盘点数量"), 70, kQty, FooterKind::Sum, QStringLiteral("盘点数量：")},
         {"kc_sl", QStringLiteral("库存数量"), 70, kQty, FooterKind::Sum, QStringLiteral("库存数量：")},
         {"g_xlh", QStringLiteral("手机串号"), 160}});
    bindKeys(m_save, m_exit);

    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        Guard([this, page] {
            if (page == 1) {
                m_pendingPage->keyEdit()->clear();
                searchPending();
            }
            if (page == 2) {
                m_cxKey->clear();
                if (m_rbDocs->isChecked())
                    searchQuery();
                else
                    m_rbDocs->setChecked(true);
            }
        });
    });
    SetHandlerHandBack("kcpd", [this](const ComboItems& handlers) {
        FillCombo(m_user, handlers);
        if (handlers.current >= 0) m_user->setCurrentIndex(handlers.current);
    });
}

QWidget* TF_Kcpd::buildEntryPage() {
    auto* page = new QWidget(this);
    auto* l = new QVBoxLayout(page);
    auto* title = new QLabel(QStringLiteral("库存盘点"), page);
    title->setAlignment(Qt::AlignCenter);
    l->addWidget(title);
    auto* head = new QHBoxLayout;
    m_date = dateBox("dateDb", page);
    m_number = named<QLabel>("gldjh", page);
    m_warehouse = named<QComboBox>("comCk", page);
    head->addWidget(new QLabel(QStringLiteral("开单日期："), page));
    head->addWidget(m_date);
    head->addWidget(new QLabel(QStringLiteral("单号："), page));
    head->addWidget(m_number);
    head->addWidget(new QLabel(QStringLiteral("盘点仓库："), page));
    head->addWidget(m_warehouse);
    head->addStretch();
    l->addLayout(head);
    auto* bar = new QHBoxLayout;
    m_add = button(QStringLiteral("产品添加(F2)"), "btnAdd", page);
    m_modi = button(QStringLiteral("修改"), "btnModi", page);
    m_dele = button(QStringLiteral("删除"), "btnDele", page);
    m_print = button(QStringLiteral("打印"), "btnPrint", page);
    for (QPushButton* b : {m_add, m_modi, m_dele, m_print})
        bar->addWidget(b);
    bar->addStretch();
    l->addLayout(bar);
    m_entryGrid = named<QTableView>("cxGrid1View", page);
    l->addWidget(m_entryGrid);
    m_footer1 = named<QLabel>("lblFooter1", page);
    l->addWidget(m_footer1);
    auto* bottom = new QGridLayout;
    m_heldTotal = named<QLabel>("lblKcsl", page);
    m_countedTotal = named<QLabel>("lblPdsl", page);
    m_user = named<QComboBox>("comUser", page);
    m_userButton = button(QStringLiteral("..."), "btnUser", page);
    m_userButton->hide();
    m_note = named<QLineEdit>("tnote", page);
    m_note->setMaxLength(200);
    m_save = button(QStringLiteral("保存(F5)"), "btnSave", page);
    m_exit = button(QStringLiteral("退出(Esc)"), "btnExit", page);
    bottom->addWidget(new QLabel(QStringLiteral("库存数量："), page), 0, 0);
    bottom->addWidget(m_heldTotal, 0, 1);
    bottom->addWidget(new QLabel(QStringLiteral("盘点数量："), page), 0, 2);
    bottom->addWidget(m_countedTotal, 0, 3);
    bottom->addWidget(new QLabel(QStringLiteral("经办人："), page), 1, 0);
    bottom->addWidget(m_user, 1, 1);
    bottom->addWidget(m_userButton, 1, 2);
    bottom->addWidget(new QLabel(QStringLiteral("备         注："), page), 2, 0);
    bottom->addWidget(m_note, 2, 1, 1, 3);
    bottom->addWidget(m_save, 3, 2);
    bottom->addWidget(m_exit, 3, 3);
    l->addLayout(bottom);

    InstallSearchKeyFilter(m_note);
    onClick(m_userButton, &TF_Kcpd::btnUserClick);
    onClick(m_add, &TF_Kcpd::btnAddClick);
    onClick(m_modi, &TF_Kcpd::btnModiClick);
    onClick(m_dele, &TF_Kcpd::btnDeleClick);
    onClick(m_print, &TF_Kcpd::btnPrintClick);
    onClick(m_save, &TF_Kcpd::btnSaveClick);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::close);
    connect(m_entryGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
    // The handler picker's button shows while the handler choice has the focus.
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now == m_user)
            m_userButton->show();
        else if (now && now != m_userButton && isAncestorOf(now))
            m_userButton->hide();
    });
    return page;
}

QWidget* TF_Kcpd::buildPendingPage() {
    PendingPageSpec s;
    s.kind = QStringLiteral("PD");
    s.docColumns = {
        {"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"pd_rq", QStringLiteral("盘点日期"), 90},
        {"pd_sl", QStringLiteral("盘点数量"), 70, kQty, FooterKind::Sum, QStringLiteral("盘点数量：")},
        {"kc_sl", QStringLiteral("库存数量"), 70, kQty, FooterKind::Sum, QStringLiteral("库存数量：")},
        {"cysl", QStringLiteral("差异数量"), 70, kQty, FooterKind::Sum, QStringLiteral("差异数量：")},
        {"ck_name", QStringLiteral("仓库名称"), 90},
        {"a_name", QStringLiteral("操作员"), 70},
        {"pd_note", QStringLiteral("备注"), 150}};
    s.lineColumns = lineColumns(true);
    s.keyCaption = QStringLiteral("单据编号：");
    s.note = QStringLiteral("说明：“待审核”的盘点单只有变成“已审核”状态后，才会使库存量发生变化。"
                            "“已审核”状态的单据不允许再修改，“待审核”的单据允许修改");
    s.approveQuestion = QStringLiteral("您确定要审核当前选中的单据吗！");
    s.objectNames = {{"tchkKey", "tShKey"}, {"btnSearch", "btnShSearch"}, {"btnShSerials", "btnShSerial"}};
    // Approved from the list's menu only.
    s.hiddenButtons = {"btnShCheck"};
    using Action = PendingPageSpec::Action;
    s.menu = {{Action::View, QStringLiteral("查看单据(&X)")},
              {Action::DeleteDoc, QStringLiteral("删除单据(&Y)")},
              {Action::Approve, QStringLiteral("审核单据(&Z)")}};

    PendingPageHooks h;
    h.list = [](const QString& key) { return PendingStocktakes(key); };
    h.lines = [](qint64, const QString& no) { return StocktakeLines(no); };
    h.approve = [this](int r) {
        const ListModel& list = m_pendingPage->list();
        const QString refusal = PendingApprovalRefusal(list.text(r, "gl_djh"), list.text(r, "pd_rq"));
        if (!refusal.isEmpty()) {
            ApprovalOutcome o;
            o.text = refusal;
            return o;
        }
        return ApproveStocktake(list.value(r, "id").toLongLong());
    };
    // One question for all and the refusals in one message.
    h.approveAll = [this] {
        if (!AskYesNo(QStringLiteral(
                "您的操作将审核当前所有未审核的单据，确认吗？\r\n\r\n（如需审核某个单据，请按右键！）")))
            return;
        const ListModel& list = m_pendingPage->list();
        QList<QPair<qint64, QString>> headers;
        for (int r = 0; r < list.rowCount(); ++r)
            headers.append({list.value(r, "id").toLongLong(), list.text(r, "gl_djh")});
        const QString refusals = ApproveAllPending(headers);
        m_pendingPage->search();
        if (!refusals.isEmpty()) ShowInfo(refusals);
    };
    h.canApprove = [] { return mayApprove(); };
    h.deleteDoc = [this](qint64) {
        DeletePendingStocktake(m_pendingPage->currentNo());
        return Outcome::success();
    };
    h.redate = [](const QString& no, const QString& newNo, const QDate& date) {
        return RedatePendingStocktake(no, newNo, DateText(date));
    };
    h.view = [this](qint64) {
        // A count without lines has nothing to show.
        if (m_pendingPage->lines().rowCount() > 0) PreviewStoredDoc(m_pendingPage->currentNo(), this);
    };
    h.addLine = [this](qint64) { openPicker(true); };
    h.changeLine = [this](qint64, int r) {
        const ListModel& lines = m_pendingPage->lines();
        session().ModuleCode = QStringLiteral("kcpd_modi2");
        session().SubModuleCode = QStringLiteral("kcpd_wsh");
        editCount(CountMode::Pending, lines.value(r, "id").toLongLong(), lines.text(r, "g_sn"));
        session().SubModuleCode = QStringLiteral("kcpd");
    };
    h.deleteLine = [this](qint64, qint64 lineId) {
        DeletePendingCount(m_pendingPage->currentNo(), lineId);
        // The list is read again either way: a document gone with its last line drops out of it.
        return true;
    };
    h.linesChanged = [this](qint64) { UpdateStocktakeTotals(m_pendingPage->currentNo()); };
    h.printList = [this] {
        ListReportSpec spec;
        spec.title = QStringLiteral("待审核库存盘点单");
        spec.footerLines = {QStringLiteral("记录数：") + QString::number(m_pendingPage->list().rowCount())};
        ListReportFromView(*m_pendingPage->grid(), spec).preview(this);
    };

    m_pendingPage = new TPendingPage(s, h, this);
    m_pendingPage->setObjectName("pagePending");
    m_pendingPage->linesBar()->insertWidget(0, new QLabel(QStringLiteral("单据详细信息："), m_pendingPage));
    return m_pendingPage;
}

QWidget* TF_Kcpd::buildQueryPage() {
    auto* page = new QWidget(this);
    auto* l = new QVBoxLayout(page);
    auto* filter = new QHBoxLayout;
    m_from = dateBox("date1", page);
    m_to = dateBox("date2", page);
    auto* presetsButton = named<QToolButton>("btnDate", page);
    presetsButton->setText(QStringLiteral("..."));
    m_cxKeyLabel = new QLabel(QStringLiteral("单据编号信息："), page);
    m_cxKey = named<QLineEdit>("tCxKey", page);
    auto* search = button(QStringLiteral("查询(F2)"), "btnCx", page);
    m_rbDocs = named<QRadioButton>("rbDocs", page);
    m_rbDocs->setText(QStringLiteral("单据表"));
    m_rbDocs->setChecked(true);
    m_rbDetail = named<QRadioButton>("rbDetail", page);
    m_rbDetail->setText(QStringLiteral("明细表"));
    filter->addWidget(new QLabel(QStringLiteral("查询日期："), page));
    filter->addWidget(m_from);
    filter->addWidget(new QLabel(QStringLiteral("至"), page));
    filter->addWidget(m_to);
    filter->addWidget(presetsButton);
    filter->addWidget(m_cxKeyLabel);
    filter->addWidget(m_cxKey);
    filter->addWidget(search);
    filter->addWidget(m_rbDocs);
    filter->addWidget(m_rbDetail);
    filter->addStretch();
    l->addLayout(filter);
    auto* bar = new QHBoxLayout;
    auto* view = button(QStringLiteral("查看单据"), "btnCxView", page);
    m_uncheck = button(QStringLiteral("取消审核"), "btnCxUncheck", page);
    m_batch = button(QStringLiteral("取消盘点之后的全部单据"), "btnCxBatch", page);
    auto* exportButton = button(QStringLiteral("导出"), "btnCxExport", page);
    auto* print = button(QStringLiteral("打印"), "btnCxPrint", page);
    auto* exit = button(QStringLiteral("退出"), "btnCxExit", page);
    for (QPushButton* b : {view, m_uncheck, m_batch, exportButton, print})
        bar->addWidget(b);
    bar->addStretch();
    bar->addWidget(exit);
    l->addLayout(bar);
    m_docsGrid = named<QTableView>("gridCxDocs", page);
    m_detailGrid = named<QTableView>("gridCxDetail", page);
    l->addWidget(m_docsGrid);
    l->addWidget(m_detailGrid);
    m_footerCx = named<QLabel>("lblFooterCx", page);
    l->addWidget(m_footerCx);
    auto* linesBar = new QHBoxLayout;
    linesBar->addStretch();
    auto* serial = button(QStringLiteral("查看串号"), "btnCxSerial", page);
    serial->setFlat(true);
    linesBar->addWidget(serial);
    l->addLayout(linesBar);
    m_queryLinesGrid = named<QTableView>("gridCxLines", page);
    l->addWidget(m_queryLinesGrid);

    const QList<ColumnSpec> sums{
        {"pd_sl", QStringLiteral("盘点数量"), 70, kQty, FooterKind::Sum, QStringLiteral("盘点数量：")},
        {"kc_sl", QStringLiteral("库存数量"), 70, kQty, FooterKind::Sum, QStringLiteral("库存数量：")},
        {"cysl", QStringLiteral("差异数量"), 70, kQty, FooterKind::Sum, QStringLiteral("差异数量：")}};
    QList<ColumnSpec> docs{
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"pd_rq", QStringLiteral("盘点日期"), 90}};
    docs += sums;
    docs += QList<ColumnSpec>{{"ck_name", QStringLiteral("仓库名称"), 90},
                              {"a_name", QStringLiteral("操作员"), 70},
                              {"pd_checker", QStringLiteral("审核人"), 70},
                              {"pd_chkrq", QStringLiteral("审核日期"), 90},
                              {"pd_note", QStringLiteral("备注"), 150}};
    BindGrid(m_docsGrid, m_docs, docs);
    QList<ColumnSpec> detail{
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"pd_rq", QStringLiteral("盘点日期"), 90},
        {"g_sn", QStringLiteral("商品编号"), 90},
        {"g_name", QStringLiteral("商品名称"), 150},
        {"dw_name", QStringLiteral("单位"), 50},
        {"gg_name", QStringLiteral("规格型号"), 80},
        {"color_name", QStringLiteral("颜色"), 60}};
    detail += sums;
    detail += QList<ColumnSpec>{
        {"pd_dj", QStringLiteral("核算单价"), 80, kMoney},
        {"pd_zje", QStringLiteral("盈亏金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("盈亏金额：")},
        {"ck_name", QStringLiteral("仓库名称"), 90},
        {"a_name", QStringLiteral("操作员"), 70},
        {"pd_checker", QStringLiteral("审核人"), 70},
        {"pd_chkrq", QStringLiteral("审核日期"), 90}};
    BindGrid(m_detailGrid, m_detail, detail);
    BindGrid(m_queryLinesGrid, m_queryLines, lineColumns(false));

    presetsButton->setMenu(DatePresetMenu(this, m_from, m_to, [this] { searchQuery(); }));
    presetsButton->setPopupMode(QToolButton::InstantPopup);
    InstallSearchKeyFilter(m_cxKey);
    onClick(search, &TF_Kcpd::searchQuery);
    onClick(view, &TF_Kcpd::btnCxViewClick);
    onClick(m_uncheck, &TF_Kcpd::btnCxUncheckClick);
    onClick(m_batch, &TF_Kcpd::btnCxBatchClick);
    onClick(print, &TF_Kcpd::btnCxPrintClick);
    connect(exportButton, &QPushButton::clicked, this, [this] {
        Guard([this] {
            ListModel& m = detailView() ? *m_detail : *m_docs;
            if (m.rowCount() > 0) ExportGrid(this, detailView() ? m_detailGrid : m_docsGrid, m);
        });
    });
    onClick(serial, &TF_Kcpd::btnCxSerialClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    for (QRadioButton* rb : {m_rbDocs, m_rbDetail})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Guard([this] { searchQuery(); });
        });
    connect(m_docsGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guard([this] { showQueryLines(); }); });
    for (QTableView* g : {m_docsGrid, m_detailGrid})
        connect(g, &QTableView::doubleClicked, this, [this] { Guard([this] { btnCxViewClick(); }); });
    auto* menu = new QMenu(this);
    onTriggered(menu->addAction(QStringLiteral("查看单据(&Y)")), &TF_Kcpd::btnCxViewClick);
    QAction* cancel = menu->addAction(QStringLiteral("取消审核(&Z)"));
    onTriggered(cancel, &TF_Kcpd::btnCxUncheckClick);
    connect(menu, &QMenu::aboutToShow, this,
            [this, cancel] { cancel->setEnabled(!detailView() && mayApprove()); });
    for (QTableView* g : {m_docsGrid, m_detailGrid}) {
        AttachGridMenu(g, menu);
    }
    return page;
}

void TF_Kcpd::FormActivate() {
    Session& s = session();
    s.SubModuleCode = QStringLiteral("kcpd");
    m_save->setEnabled(true);
    m_note->clear();
    fillHandlers();
    const QString keep = m_warehouse->currentText();
    FillOperatorWarehouses(m_warehouse);
    int w = m_warehouse->findText(keep.isEmpty() ? GetDefaultWarehouseName() : keep);
    if (w < 0) w = m_warehouse->findText(GetDefaultWarehouseName());
    m_warehouse->setCurrentIndex(w >= 0 ? w : (m_warehouse->count() ? 0 : -1));
    const QDate today = Clock::now().date();
    m_from->setDate(QDate(today.year(), today.month(), 1));
    m_to->setDate(today);
    const bool approve = mayApprove();
    m_uncheck->setEnabled(approve);
    m_batch->setEnabled(approve);
    m_pendingPage->activate();
    newDocument(today);
    // Leftovers of an abandoned entry under the new number go.
    DeleteOperatorLines(StocktakeTables(), docNo());
    reloadLines();
    m_pages->setCurrentIndex(0);
}

void TF_Kcpd::fillHandlers() {
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_kc <> 0", "id", "u_sn");
    FillCombo(m_user, users);
    m_user->setCurrentIndex(m_user->count() > 0 ? 0 : -1);
}

void TF_Kcpd::btnUserClick() {
    Session& s = session();
    s.OpenerCode = QStringLiteral("kcpd");
    WindowRegistry::showModal<TF_User2>();
    s.OpenerCode.clear();
}

QSqlQuery TF_Kcpd::entryLines(const QString& docNo) {
    return StocktakeEntryLines(docNo);
}

void TF_Kcpd::linesChanged() {
    const bool any = hasLines();
    m_modi->setVisible(any);
    m_dele->setVisible(any);
    m_print->setVisible(any);
    m_warehouse->setEnabled(!any);
    const CountTotals t = EntryTotals(docNo());
    m_heldTotal->setText(t.held.toString());
    m_countedTotal->setText(t.counted.toString());
}

StocktakeContext TF_Kcpd::context() {
    StocktakeContext c;
    if (session().SubModuleCode == QLatin1String("kcpd_wsh")) {
        const int r = m_pendingPage->currentRow();
        if (r < 0) return c;
        c.pending = true;
        c.docNo = m_pendingPage->currentNo();
        c.warehouse = m_pendingPage->currentText("ck_sn");
        c.date = m_pendingPage->currentText("pd_rq");
        return c;
    }
    c.docNo = docNo();
    c.warehouse = ComboCode(m_warehouse);
    c.date = dateText();
    return c;
}

void TF_Kcpd::linesCopied(const QString& docNo, bool pending) {
    if (pending) return;
    if (docNo != this->docNo()) setDocNo(docNo);
    reloadLines();
}

void TF_Kcpd::openPicker(bool pending) {
    session().SubModuleCode = pending ? QStringLiteral("kcpd_wsh") : QStringLiteral("kcpd");
    TF_Kcpd_Add& picker = WindowRegistry::get<TF_Kcpd_Add>();
    picker.setOwner(this);
    Modal().run(picker);
    session().SubModuleCode = QStringLiteral("kcpd");
}

void TF_Kcpd::btnAddClick() {
    if (m_warehouse->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    openPicker(false);
    reloadLines();
}

void TF_Kcpd::editCount(CountMode mode, qint64 rowId, const QString& goods) {
    Session& s = session();
    s.PickedKey = goods;
    const StocktakeContext c = context();
    TF_Kcpd_Sele& editor = WindowRegistry::get<TF_Kcpd_Sele>();
    editor.setTarget(mode, rowId, goods, c.warehouse);
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
}

void TF_Kcpd::btnModiClick() {
    if (!hasLines()) return;
    session().ModuleCode = QStringLiteral("kcpd");
    editCount(CountMode::Entry, currentLineValue("id").toLongLong(), currentLineValue("g_sn").toString());
    reloadLines();
}

void TF_Kcpd::btnDeleClick() {
    if (!hasLines() || !AskYesNo(kDeleteLineText)) return;
    DeleteEntryGoods(docNo(), currentLineValue("g_sn").toString());
    reloadLines();
}

StocktakeHeader TF_Kcpd::header() const {
    return {docNo(), ComboCode(m_warehouse), ComboCode(m_user), dateText(), m_note->text()};
}

void TF_Kcpd::btnSaveClick() {
    m_save->setEnabled(false);
    const StocktakeSave r = SaveStocktake(header());
    m_save->setEnabled(true);
    refuse(r.outcome);
    if (!r.saved) return;
    activateAgain();
}

void TF_Kcpd::btnPrintClick() {
    if (!hasLines()) return;
    Report rep;
    rep.loadTemplate(QStringLiteral("kcpdd"));
    rep.setVariable(QStringLiteral("jhDate"), QStringLiteral("'") + dateText() + QStringLiteral("'"));
    rep.setVariable(QStringLiteral("Note"),
                    QStringLiteral("'") + m_note->text().trimmed() + QStringLiteral("'"));
    rep.setDataSet(kDocLinesSet, DocLinesDataSet(docNo(), "PD"));
    rep.preview(this);
}

bool TF_Kcpd::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    switch (m_pages->currentIndex()) {
    case 0:
        m_add->click();
        break;
    case 1:
        m_pendingPage->keyEdit()->clear();
        searchPending();
        break;
    default:
        m_cxKey->clear();
        searchQuery();
        break;
    }
    return true;
}

// ---- pending page ----

void TF_Kcpd::searchPending() {
    m_pendingPage->search();
}

// ---- query page ----

bool TF_Kcpd::detailView() const {
    return m_rbDetail->isChecked();
}

void TF_Kcpd::searchQuery() {
    const bool detail = detailView();
    m_docsGrid->setVisible(!detail);
    m_detailGrid->setVisible(detail);
    m_queryLinesGrid->setVisible(!detail);
    m_cxKeyLabel->setText(detail ? QStringLiteral("商品名称编号：") : QStringLiteral("单据编号信息："));
    const QString from = DateText(m_from->date()), to = DateText(m_to->date());
    ListModel& m = detail ? *m_detail : *m_docs;
    QSqlQuery q = detail ? ApprovedStocktakeDetail(from, to, m_cxKey->text())
                         : ApprovedStocktakes(from, to, m_cxKey->text());
    m.load(q);
    FocusFirstRow(detail ? m_detailGrid : m_docsGrid, m);
    m_footerCx->setText(GridFooterText(m));
    showQueryLines();
}

void TF_Kcpd::showQueryLines() {
    const int r = FocusedRow(m_docsGrid, *m_docs);
    if (detailView() || r < 0) {
        m_queryLines->clearRows();
        return;
    }
    QSqlQuery q = StocktakeLines(m_docs->text(r, "gl_djh"));
    m_queryLines->load(q);
    FocusFirstRow(m_queryLinesGrid, *m_queryLines);
}

void TF_Kcpd::btnCxViewClick() {
    ListModel& m = detailView() ? *m_detail : *m_docs;
    const int r = FocusedRow(detailView() ? m_detailGrid : m_docsGrid, m);
    if (r >= 0) PreviewStoredDoc(m.text(r, "gl_djh"), this);
}

void TF_Kcpd::btnCxUncheckClick() {
    if (detailView()) {
        ShowInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    const int r = FocusedRow(m_docsGrid, *m_docs);
    if (r < 0) return;
    session().UnapproveResult.clear();
    UnapproveStocktakeDoc(m_docs->text(r, "gl_djh"));
    if (session().UnapproveResult == kUnapproveOk) searchQuery();
}

void TF_Kcpd::btnCxBatchClick() {
    if (detailView()) {
        ShowInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    if (m_docs->rowCount() == 0 || !mayApprove()) return;
    if (UnapproveDocsAfterLastStocktake().ran) searchQuery();
}

void TF_Kcpd::btnCxPrintClick() {
    const bool detail = detailView();
    ListModel& m = detail ? *m_detail : *m_docs;
    if (m.rowCount() == 0) return;
    ListReportSpec spec;
    spec.title = detail ? QStringLiteral("库存盘点明细表") : QStringLiteral("库存盘点单据表");
    spec.headerLines = {QStringLiteral("查询日期：'") + DateText(m_from->date()) + QStringLiteral("' 至 '") +
                        DateText(m_to->date()) + QStringLiteral("'")};
    spec.footerLines = {QStringLiteral("记录数：") + QString::number(m.rowCount())};
    QHash<int, QString> totals;
    for (const char* f : {"pd_sl", "kc_sl", "cysl"})
        totals.insert(m.columnOf(QLatin1String(f)), FormatNumber(m.sum(QLatin1String(f)), kQty));
    ListReportFromView(detail ? *m_detailGrid : *m_docsGrid, spec, totals).preview(this);
}

void TF_Kcpd::btnCxSerialClick() {
    const int r = FocusedRow(m_queryLinesGrid, *m_queryLines);
    if (r < 0) return;
    OpenLineSerials(m_queryLines->text(r, "g_sn"), m_queryLines->text(r, "g_xlh"));
}
