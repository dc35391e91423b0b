#include "khjhgl.h"
#include "clock.h"
#include "customerpanel.h"
#include "datepresets.h"
#include "defaults.h"
#include "khjhgl_add.h"
#include "khjhgl_hh.h"
#include "khjhgl_sele.h"
#include "khjhgl_xs.h"
#include "pendingpage.h"
#include "listreport.h"
#include "menuregistry.h"
#include "picklists.h"
#include "report.h"
#include "salescombos.h"
#include "salesgrids.h"
#include "session.h"
#include "settingscache.h"
#include "ui_khjhgl.h"
#include "uikit.h"
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QRadioButton>
#include <QTableView>

using namespace sales;

namespace {
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");
const QString kQty = QStringLiteral("0.##");
const QStringList kCustomerSearch{"kh_name", "kh_jm", "kh_sn", "kh_tele", "kh_lxr", "kh_address"};
int rowOf(const QTableView* grid) {
    return std::max(0, grid->currentIndex().row());
}
} // namespace

TF_Khjhgl::TF_Khjhgl(QWidget* parent)
    : TDocumentWindow(parent), ui(new Ui::TF_Khjhgl), m_docs(new ListModel(this)),
      m_docLines(new ListModel(this)), m_details(new ListModel(this)), m_cxCustomers(new ListModel(this)) {
    ui->setupUi(this);
    m_customerPanel = new TCustomerPanel(
        {ui->tkhName, ui->btnKh, ui->pnlKh, ui->gridKh, ui->btnKhOK, ui->btnKhExit, ui->comUser},
        {"kh_name", "kh_jm", "kh_sn"}, true, this);
    bindEntry(BorrowTables(), ui->gldjh, ui->dateCg, ui->cxGrid1View, nullptr, ui->lblFooter1);
    setLineColumns({{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                    {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
                    {"g_name", QStringLiteral("商品名称"), 160},
                    {"dw_name", QStringLiteral("单位"), 50},
                    {"gg_name", QStringLiteral("规格型号"), 90},
                    {"color_name", QStringLiteral("颜色"), 60},
                    {"jh_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
                    {"g_xlh", QStringLiteral("手机串号"), 200}});
    BindGrid(ui->gridCxKh, m_cxCustomers, CustomerListColumns());
    buildPendingPage({{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                   {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
                   {"jh_rq", QStringLiteral("借货日期"), 90},
                   {"kh_name", QStringLiteral("客户名称"), 140},
                   {"ck_name", QStringLiteral("仓库"), 90},
                   {"u_name", QStringLiteral("经办人"), 70},
                   {"a_name", QStringLiteral("操作员"), 70},
                   {"jh_note", QStringLiteral("备注"), 150}},
                  {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                   {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
                   {"g_sn", QStringLiteral("商品编号"), 90},
                   {"g_name", QStringLiteral("商品名称"), 150},
                   {"dw_name", QStringLiteral("单位"), 50},
                   {"gg_name", QStringLiteral("规格型号"), 80},
                   {"jh_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
                   {"a_name", QStringLiteral("操作员"), 70},
                   {"g_xlh", QStringLiteral("手机串号"), 180}});
    BindGrid(ui->cxGrid5View, m_docs,
                  {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                   {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
                   {"jh_rq", QStringLiteral("日期"), 90},
                   {"kh_name", QStringLiteral("客户名称"), 140},
                   {"ck_name", QStringLiteral("仓库名称"), 90},
                   {"u_name", QStringLiteral("经办人"), 70},
                   {"a_name", QStringLiteral("操作员"), 70},
                   {"jh_checker", QStringLiteral("审核人"), 70},
                   {"jh_chkrq", QStringLiteral("审核日期"), 90},
                   {"jh_note", QStringLiteral("备注"), 150}});
    BindGrid(ui->cxGrid6View, m_docLines,
                  {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                   {"gl_djh", QStringLiteral("单据号"), 120},
                   {"g_sn", QStringLiteral("商品编号"), 90},
                   {"g_name", QStringLiteral("商品名称"), 150},
                   {"jh_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
                   {"jh_hhsl", QStringLiteral("还货数量"), 70, kQty, FooterKind::Sum, QStringLiteral("还货数量：")},
                   {"jh_xssl", QStringLiteral("销售数量"), 70, kQty, FooterKind::Sum, QStringLiteral("销售数量：")},
                   {"jh_flag", QStringLiteral("单据类型"), 70},
                   {"a_name", QStringLiteral("操作员"), 70},
                   {"g_xlh", QStringLiteral("手机串号"), 180}});
    BindGrid(ui->cxGrid4View, m_details,
                  {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                   {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
                   {"jh_rq", QStringLiteral("日期"), 90},
                   {"g_sn", QStringLiteral("商品编号"), 90},
                   {"g_name", QStringLiteral("商品名称"), 150},
                   {"dw_name", QStringLiteral("单位"), 50},
                   {"gg_name", QStringLiteral("规格型号"), 80},
                   {"jh_flag", QStringLiteral("单据类型"), 70},
                   {"jh_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
                   {"jh_hhsl", QStringLiteral("还货数量"), 70, kQty, FooterKind::Sum, QStringLiteral("还货数量：")},
                   {"jh_xssl", QStringLiteral("销售数量"), 70, kQty, FooterKind::Sum, QStringLiteral("销售数量：")},
                   {"kh_name", QStringLiteral("客户名称"), 120},
                   {"ck_name", QStringLiteral("仓库名称"), 90},
                   {"g_xlh", QStringLiteral("手机串号"), 160},
                   {"jh_checker", QStringLiteral("审核人"), 70},
                   {"jh_chkrq", QStringLiteral("审核日期"), 90},
                   {"u_name", QStringLiteral("经办人"), 70},
                   {"a_name", QStringLiteral("操作员"), 70},
                   {"jh_note", QStringLiteral("备注"), 120}});
    for (ListModel* m : {m_docs, m_docLines, m_details})
        connect(m, &ListModel::viewChanged, this, &TF_Khjhgl::refreshFooters);

    for (QLineEdit* e : {ui->tkhName, ui->tCxKh, ui->tCxKey})
        InstallSearchKeyFilter(e);
    bindKeys(ui->btnSave, ui->btnExit);
    onClick(ui->btnAdd, &TF_Khjhgl::btnAddClick);
    onClick(ui->btnModi, &TF_Khjhgl::btnModiClick);
    onClick(ui->btnDele, &TF_Khjhgl::btnDeleClick);
    onClick(ui->btnPrint, &TF_Khjhgl::btnPrintClick);
    onClick(ui->btnSave, &TF_Khjhgl::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->cxGrid1View, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });

    m_presetMenu = new QMenu(this);
    for (const DatePreset& p : DatePresets(Clock::now().date())) {
        const QString caption = p.caption;
        QAction* a = m_presetMenu->addAction(caption);
        connect(a, &QAction::triggered, this, [this, caption] {
            if (ui->cxPage->currentIndex() != 2) return;
            for (const DatePreset& now : DatePresets(Clock::now().date()))
                if (now.caption == caption) {
                    ui->date1->setDate(now.from);
                    ui->date2->setDate(now.to);
                }
            Guard([this] { searchQuery(); });
        });
    }
    ui->btnDate->setMenu(m_presetMenu);
    onClick(ui->btnCxSearch, &TF_Khjhgl::searchQuery);
    onClick(ui->btnCxKh, &TF_Khjhgl::cxCustomerEdited);
    onClick(ui->btnCxKhOK, &TF_Khjhgl::btnCxKhOKClick);
    connect(ui->btnCxKhExit, &QPushButton::clicked, ui->pnlCxKh, &QWidget::hide);
    connect(ui->tCxKh, &QLineEdit::textEdited, this, [this] { Guard([this] { cxCustomerEdited(); }); });
    connect(ui->tCxKh, &QLineEdit::returnPressed, this, [this] { Guard([this] { searchQuery(); }); });
    connect(ui->gridCxKh, &QTableView::doubleClicked, this, [this] { Guard([this] { btnCxKhOKClick(); }); });
    connect(ui->chkAllKh, &QCheckBox::clicked, this,
            [this](bool on) { Guard([this, on] { allCustomersToggled(on); }); });
    connect(ui->rbDoc, &QRadioButton::toggled, this, [this] { Guard([this] { viewChanged(); }); });
    connect(ui->cxGrid5View->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guard([this] { loadDocumentLines(); }); });
    connect(ui->cxGrid5View, &QTableView::doubleClicked, this, [this] { Guard([this] { btnCxViewClick(); }); });
    connect(ui->cxGrid4View, &QTableView::doubleClicked, this, [this] { Guard([this] { btnCxViewClick(); }); });
    onClick(ui->btnCxUnCheck, &TF_Khjhgl::btnCxUnCheckClick);
    onClick(ui->btnCxHh, &TF_Khjhgl::btnCxHhClick);
    onClick(ui->btnCxXs, &TF_Khjhgl::btnCxXsClick);
    onClick(ui->btnCxView, &TF_Khjhgl::btnCxViewClick);
    onClick(ui->btnCxPrint, &TF_Khjhgl::btnCxPrintClick);
    onClick(ui->btnCxExport, &TF_Khjhgl::btnCxExportClick);
    onClick(ui->btnCxXlh, &TF_Khjhgl::btnCxXlhClick);
    connect(ui->btnCxExit, &QPushButton::clicked, this, &QWidget::close);
    connect(ui->cxPage, &QTabWidget::currentChanged, this, [this](int page) {
        Guard([this, page] {
            if (page == 1) {
                m_pendingPage->keyEdit()->clear();
                searchPending();
            } else if (page == 2) {
                ui->date1->setDate(QDate(Clock::now().date().year(), Clock::now().date().month(), 1));
                ui->date2->setDate(Clock::now().date());
                ui->tCxKey->clear();
                searchQuery();
            }
        });
    });
}

TF_Khjhgl::~TF_Khjhgl() {
    delete ui;
}

void TF_Khjhgl::FormActivate() {
    Session& s = session();
    {
        const QSignalBlocker quiet(ui->cxPage);
        ui->cxPage->setCurrentIndex(0);
    }
    ui->pnlKh->hide();
    ui->pnlCxKh->hide();
    ui->tnote->clear();
    m_pendingPage->keyEdit()->clear();
    m_pendingPage->activate();
    ui->tCxKey->clear();
    s.CurCustomerSn = GetDefaultCustomerSn();
    ui->tkhName->setText(GetDefaultCustomerName());
    const QString previous = ui->comUser->currentText();
    if (SysParam("cs_xsyh") == QLatin1String("1")) {
        ComboItems users;
        FillSalesmanCombo(users, "u_name", "u_sn");
        FillCombo(ui->comUser, users);
        ui->comUser->setCurrentIndex(-1);
    } else {
        FillSalesmen(ui->comUser);
        ui->comUser->setCurrentIndex(previous.isEmpty() ? 0 : ui->comUser->findText(previous));
    }
    FillOperatorWarehouses(ui->comCk);
    const int wh = ui->comCk->findText(GetDefaultWarehouseName());
    ui->comCk->setCurrentIndex(wh >= 0 ? wh : (ui->comCk->count() ? 0 : -1));
    ui->comCk->setEnabled(true);
    m_customerPanel->reload();
    QuerySlot& customers = OpenCustomerList();
    m_cxCustomers->load(customers.query());
    customers.close();
    resetQuery();
    newDocument(Clock::now().date());
}

void TF_Khjhgl::linesChanged() {
    const bool any = hasLines();
    ui->btnModi->setVisible(any);
    ui->btnDele->setVisible(any);
    ui->btnPrint->setVisible(any);
    ui->comCk->setEnabled(!any);
}

BorrowContext TF_Khjhgl::context() {
    BorrowContext c;
    if (session().SubModuleCode == QLatin1String("khjhsh")) {
        if (m_pendingPage->currentRow() < 0) return c;
        c.pendingHeaderId = m_pendingPage->currentId();
        c.docNo = m_pendingPage->currentNo();
        c.warehouseSn = m_pendingPage->currentText("ck_sn");
        c.customerSn = m_pendingPage->currentText("kh_sn");
        c.date = m_pendingPage->currentText("jh_rq");
        return c;
    }
    c.docNo = docNo();
    c.warehouseSn = ComboCode(ui->comCk);
    c.customerSn = session().CurCustomerSn;
    c.date = dateText();
    return c;
}

BorrowHeader TF_Khjhgl::header() const {
    return {docNo(), session().CurCustomerSn, ComboCode(ui->comCk), ComboCode(ui->comUser), dateText(),
            ui->tnote->text()};
}

// ---- entry page ----

void TF_Khjhgl::btnAddClick() {
    if (ui->comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    session().SubModuleCode = QStringLiteral("khjh");
    WindowRegistry::showModal<TF_Khjhgl_Add>();
    session().SubModuleCode.clear();
    reloadLines();
}

void TF_Khjhgl::editLine(BorrowLineTarget target, qint64 rowId, const QString& goods) {
    Session& s = session();
    s.PickedKey = goods;
    const BorrowContext c = context();
    TF_Khjhgl_Sele& dlg = WindowRegistry::get<TF_Khjhgl_Sele>();
    dlg.setTarget(target, rowId, goods, c.warehouseSn, c.customerSn);
    Modal().run(dlg);
    s.ModuleCode.clear();
    s.PickedKey.clear();
}

void TF_Khjhgl::btnModiClick() {
    if (!hasLines()) return;
    session().ModuleCode = QStringLiteral("khjh");
    session().SubModuleCode = QStringLiteral("khjh");
    editLine(BorrowLineTarget::Entry, currentLineValue("id").toLongLong(), currentLineValue("g_sn").toString());
    session().SubModuleCode.clear();
    reloadLines();
}

void TF_Khjhgl::btnDeleClick() {
    if (!hasLines() || !AskYesNo(kDeleteLineText)) return;
    DeleteBorrowEntryLine(currentLineValue("id").toLongLong());
    reloadLines();
}

void TF_Khjhgl::btnPrintClick() {
    if (!hasLines()) return;
    Report rep;
    rep.loadTemplate(QStringLiteral("khjh"));
    for (const auto& v :
         BorrowEntryPrintVariables(header(), ui->tkhName->text(), ui->comCk->currentText(), ui->comUser->currentText()))
        rep.setVariable(v.first, v.second);
    QSqlQuery lines = BorrowPrintLines(docNo());
    rep.setDataSet(kDocLinesSet, lines);
    rep.preview(this);
}

void TF_Khjhgl::btnSaveClick() {
    const BorrowSaveResult r = SaveBorrowing(header());
    refuse(r.outcome);
    if (r.saved) activateAgain();
}

// ---- pending page ----

void TF_Khjhgl::buildPendingPage(const QList<ColumnSpec>& columns, const QList<ColumnSpec>& lineColumns) {
    PendingPageSpec s;
    s.kind = QStringLiteral("JH");
    s.docColumns = columns;
    s.lineColumns = lineColumns;
    s.keyCaption = QStringLiteral("请输入客户/单据号/备注/仓库信息进行查询：");
    s.approveQuestion = QStringLiteral("您确定要审核当前选中的单据吗！");
    // One approved meanwhile by someone else is simply skipped.
    s.approveAllQuietText = kAlreadyApprovedText;
    s.objectNames = {{"btnShSerials", "btnShXlh"}};
    // Approved from the list's menu only.
    s.hiddenButtons = {"btnShCheck"};
    using Action = PendingPageSpec::Action;
    s.menu = {{Action::Approve, QStringLiteral("审核单据(&X)")},
              {Action::View, QStringLiteral("查看单据(&Y)")},
              {Action::DeleteDoc, QStringLiteral("删除单据(&Z)")}};

    PendingPageHooks h;
    h.list = [](const QString& key) { return PendingBorrowings(key); };
    h.lines = [](qint64 id, const QString&) { return PendingBorrowLines(id); };
    h.approve = [this](int r) { return ApproveBorrowing(m_pendingPage->list().value(r, "id").toLongLong()); };
    h.deleteDoc = DeletePendingBorrowing;
    h.view = [this](qint64 id) { previewStored(BorrowDocNo(id)); };
    h.addLine = [](qint64) {
        session().SubModuleCode = QStringLiteral("khjhsh");
        WindowRegistry::showModal<TF_Khjhgl_Add>();
        session().SubModuleCode = QStringLiteral("khjh");
    };
    h.changeLine = [this](qint64, int r) {
        const ListModel& lines = m_pendingPage->lines();
        session().ModuleCode = QStringLiteral("khjh_modish");
        session().SubModuleCode = QStringLiteral("khjhsh");
        editLine(BorrowLineTarget::Pending, lines.value(r, "id").toLongLong(), lines.text(r, "g_sn"));
        session().SubModuleCode = QStringLiteral("khjh");
    };
    h.deleteLine = DeletePendingBorrowLine;
    h.focused = [this](int r) {
        if (!m_lblShKh) return;
        const ListModel& list = m_pendingPage->list();
        m_lblShKh->setText(QStringLiteral("客户借货明细：") +
                           (r < 0 ? QString() : list.text(r, "kh_name") + " " + list.text(r, "gl_djh")));
    };

    m_pendingPage = new TPendingPage(s, h, ui->cxTab2);
    m_pendingPage->setObjectName("pagePending");
    ui->layout_9->addWidget(m_pendingPage);
    // The focused borrowing's customer and number over its lines.
    m_lblShKh = new QLabel(m_pendingPage);
    m_lblShKh->setObjectName("lblShKh");
    m_pendingPage->linesBar()->insertWidget(0, m_lblShKh);
    m_pendingPage->showFocusedLines();
}

ListModel& TF_Khjhgl::pendingList() {
    return m_pendingPage->list();
}

ListModel& TF_Khjhgl::pendingLines() {
    return m_pendingPage->lines();
}

QMenu* TF_Khjhgl::pendingMenu() const {
    return m_pendingPage->menu();
}

void TF_Khjhgl::previewStored(const QString& docNo) {
    Report rep;
    rep.loadTemplate(QStringLiteral("khjh"));
    for (const auto& v : BorrowPrintVariables(docNo))
        rep.setVariable(v.first, v.second);
    QSqlQuery lines = BorrowPrintLines(docNo);
    rep.setDataSet(kDocLinesSet, lines);
    rep.preview(this);
}

void TF_Khjhgl::searchPending() {
    m_pendingPage->search();
}

void TF_Khjhgl::setShspList() {
    m_pendingPage->showFocusedLines();
}

// ---- query page ----

void TF_Khjhgl::resetQuery() {
    {
        const QSignalBlocker quiet(ui->rbDoc);
        ui->rbDoc->setChecked(true);
    }
    ui->lblKey->setText(QStringLiteral("单据编号或备注："));
    ui->pnlCxDoc->show();
    ui->pnlCxDetail->hide();
    ui->tCxKh->clear();
    ui->tCxKey->clear();
    m_queryCustomer = GetDefaultCustomerSn();
}

bool TF_Khjhgl::detailView() const {
    return ui->rbDetail->isChecked();
}

void TF_Khjhgl::viewChanged() {
    ui->lblKey->setText(detailView() ? QStringLiteral("商品名称或编号：") : QStringLiteral("单据编号或备注："));
    ui->pnlCxDoc->setVisible(!detailView());
    ui->pnlCxDetail->setVisible(detailView());
    ui->tCxKey->clear();
    searchQuery();
}

void TF_Khjhgl::searchQuery() {
    BorrowQuery q;
    q.from = DateText(ui->date1->date());
    q.to = DateText(ui->date2->date());
    const QString box = ui->tCxKh->text().trimmed();
    q.customerSn = box.isEmpty() || box == QStringLiteral("全部客户") ? QString() : m_queryCustomer;
    q.key = ui->tCxKey->text();
    if (detailView()) {
        QSqlQuery rows = BorrowDetails(q);
        m_details->load(rows);
        if (m_details->rowCount() > 0) ui->cxGrid4View->setCurrentIndex(m_details->index(0, 1));
        return;
    }
    QSqlQuery rows = BorrowDocuments(q);
    m_docs->load(rows);
    if (m_docs->rowCount() > 0) ui->cxGrid5View->setCurrentIndex(m_docs->index(0, 1));
    loadDocumentLines();
}

void TF_Khjhgl::loadDocumentLines() {
    if (m_docs->rowCount() == 0) {
        m_docLines->clearRows();
        ui->lblCxKh->setText(QStringLiteral("商品借明细："));
        return;
    }
    const int r = rowOf(ui->cxGrid5View);
    ui->lblCxKh->setText(QStringLiteral("商品借明细：") + m_docs->text(r, "kh_name"));
    QSqlQuery q = BorrowDocumentLines(m_docs->text(r, "gl_djh"));
    m_docLines->load(q);
}

void TF_Khjhgl::cxCustomerEdited() {
    ui->chkAllKh->setChecked(false);
    ui->pnlCxKh->show();
    m_cxCustomers->setSearch(ui->tCxKh->text().trimmed(), {"kh_name", "kh_jm", "kh_sn"});
}

void TF_Khjhgl::btnCxKhOKClick() {
    if (m_cxCustomers->rowCount() == 0) return;
    const int r = rowOf(ui->gridCxKh);
    m_queryCustomer = m_cxCustomers->text(r, "kh_sn");
    ui->tCxKh->setText(m_cxCustomers->text(r, "kh_name"));
    ui->pnlCxKh->hide();
    searchQuery();
}

void TF_Khjhgl::allCustomersToggled(bool on) {
    if (!on) return;
    ui->tCxKh->setText(QStringLiteral("全部客户"));
    ui->pnlCxKh->hide();
    searchQuery();
}

void TF_Khjhgl::btnCxUnCheckClick() {
    if (detailView()) {
        ShowInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    if (m_docs->rowCount() == 0) return;
    const ApprovalOutcome a = CancelBorrowing(m_docs->text(rowOf(ui->cxGrid5View), "gl_djh"));
    if (!a.ok && !a.text.isEmpty()) ShowInfo(a.text, a.caption);
    searchQuery();
}

void TF_Khjhgl::settleLine(bool sale) {
    if (!detailView()) {
        ShowInfo(QStringLiteral("商品还货操作只能在“明细表”进行。"));
        return;
    }
    if (m_details->rowCount() == 0) return;
    const int r = rowOf(ui->cxGrid4View);
    if (!m_details->text(r, "gl_djh").startsWith(QLatin1String("JH"))) return;
    const Decimal lent = Decimal::fromVariant(m_details->value(r, "jh_sl"));
    const Decimal done = Decimal::fromVariant(m_details->value(r, "jh_hhsl")) +
                         Decimal::fromVariant(m_details->value(r, "jh_xssl"));
    if (done >= lent) {
        ShowInfo(sale ? QStringLiteral("该商品已经还货结束，不能销售！") : QStringLiteral("该商品已经还货结束，无需还货！"));
        return;
    }
    const qint64 line = m_details->value(r, "id").toLongLong();
    if (sale) {
        TF_Khjhgl_Xs& dlg = WindowRegistry::get<TF_Khjhgl_Xs>();
        dlg.setLine(line);
        Modal().run(dlg);
    } else {
        TF_Khjhgl_Hh& dlg = WindowRegistry::get<TF_Khjhgl_Hh>();
        dlg.setLine(line);
        Modal().run(dlg);
    }
    searchQuery();
}

void TF_Khjhgl::btnCxHhClick() {
    settleLine(false);
}

void TF_Khjhgl::btnCxXsClick() {
    settleLine(true);
}

void TF_Khjhgl::btnCxViewClick() {
    if (detailView()) {
        if (m_details->rowCount() > 0) previewStored(m_details->text(rowOf(ui->cxGrid4View), "gl_djh"));
    } else if (m_docs->rowCount() > 0) {
        previewStored(m_docs->text(rowOf(ui->cxGrid5View), "gl_djh"));
    }
}

void TF_Khjhgl::btnCxPrintClick() {
    const bool detail = detailView();
    ListModel& model = detail ? *m_details : *m_docs;
    QTableView* grid = detail ? ui->cxGrid4View : ui->cxGrid5View;
    if (model.rowCount() == 0) return;
    ListReportSpec spec;
    spec.title = detail ? QStringLiteral("借货商品明细表") : QStringLiteral("客户借货单据表");
    spec.headerLines = {QStringLiteral("统计日期：") + DateText(ui->date1->date()) + QStringLiteral("至") +
                            DateText(ui->date2->date()),
                        QStringLiteral("打印日期：") + NowText()};
    const QList<QPair<QString, QString>> cols =
        detail ? QList<QPair<QString, QString>>{{"g_sn", QStringLiteral("商品编号")},
                                                {"g_name", QStringLiteral("商品名称")},
                                                {"dw_name", QStringLiteral("单位")},
                                                {"gg_name", QStringLiteral("规格型号")},
                                                {"jh_sl", QStringLiteral("借货数量")},
                                                {"gl_djh", QStringLiteral("单据编号")},
                                                {"jh_rq", QStringLiteral("日期")},
                                                {"jh_hhsl", QStringLiteral("还货数量")},
                                                {"jh_xssl", QStringLiteral("销售数量")},
                                                {"kh_name", QStringLiteral("客户名称")},
                                                {"ck_name", QStringLiteral("仓库名称")},
                                                {"u_name", QStringLiteral("经办人")},
                                                {"jh_note", QStringLiteral("备注")}}
               : QList<QPair<QString, QString>>{{"kh_name", QStringLiteral("客户名称")},
                                                {"u_name", QStringLiteral("经办人")},
                                                {"jh_rq", QStringLiteral("日期")},
                                                {"ck_name", QStringLiteral("仓库名称")},
                                                {"gl_djh", QStringLiteral("单据号")},
                                                {"a_name", QStringLiteral("操作员")},
                                                {"jh_note", QStringLiteral("备注")}};
    QList<int> columns, widths;
    for (const auto& c : cols) {
        const int i = model.columnOf(c.first);
        columns << i;
        widths << grid->columnWidth(i);
        ListReportColumn col;
        col.caption = c.second;
        spec.columns << col;
    }
    ListReportFromModel(model, columns, widths, spec).preview(this);
}

void TF_Khjhgl::btnCxExportClick() {
    if (detailView()) {
        if (m_details->rowCount() > 0) ExportGrid(this, ui->cxGrid4View, *m_details);
    } else if (m_docs->rowCount() > 0) {
        ExportGrid(this, ui->cxGrid5View, *m_docs);
    }
}

void TF_Khjhgl::btnCxXlhClick() {
    ListModel& model = detailView() ? *m_details : *m_docLines;
    QTableView* grid = detailView() ? ui->cxGrid4View : ui->cxGrid6View;
    if (model.rowCount() == 0) return;
    const int r = rowOf(grid);
    OpenLineSerials(model.text(r, "g_sn"), model.text(r, "g_xlh"));
}

void TF_Khjhgl::refreshFooters() {
    ui->lblFooter4->setText(GridFooterText(*m_details));
    ui->lblFooter5->setText(GridFooterText(*m_docs));
    ui->lblFooter6->setText(GridFooterText(*m_docLines));
}

// ---- keys ----

void TF_Khjhgl::keyPressEvent(QKeyEvent* e) {
    if (ui->pnlCxKh->isVisible() && ui->cxPage->currentIndex() == 2) {
        if (e->key() == Qt::Key_Escape) {
            ui->pnlCxKh->hide();
            return;
        }
        if (e->key() == Qt::Key_F5) {
            Guard([this] { btnCxKhOKClick(); });
            return;
        }
    }
    if (ui->pnlKh->isVisible() && ui->cxPage->currentIndex() == 0 && e->key() == Qt::Key_F5) {
        Guard([this] { m_customerPanel->take(); });
        return;
    }
    TDocumentWindow::keyPressEvent(e);
}

bool TF_Khjhgl::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    switch (ui->cxPage->currentIndex()) {
    case 0:
        ui->btnAdd->click();
        break;
    case 1:
        m_pendingPage->search();
        break;
    default:
        ui->btnCxSearch->click();
        break;
    }
    return true;
}
