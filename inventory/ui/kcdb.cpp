#include "kcdb.h"
#include "ckxlh.h"
#include "clock.h"
#include "datemenu.h"
#include "datepresets.h"
#include "defaults.h"
#include "doclist.h"
#include "floatpanel.h"
#include "docreport.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "kcdb_add.h"
#include "kcdb_cx.h"
#include "kcdb_sele.h"
#include "listreport.h"
#include "menuregistry.h"
#include "rights.h"
#include "salescombos.h"
#include "session.h"
#include "settingscache.h"
#include "ui_kcdb.h"
#include "uikit.h"
#include "unapprovestock.h"
#include "user.h"
#include <QLabel>
#include <QMenu>
#include <QTableView>

using namespace inventory;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kQty = QStringLiteral("0.##");
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");

bool seeCost() {
    return SysParams().CanSeeCostPrice;
}
// The price columns follow the price basis: the selling price with basis 1, else the unit price and
// the amount for operators who may see costs.
bool showUnitPrice() {
    return TransferPriceBasis() != 1 && seeCost();
}
bool showSalePrice() {
    return TransferPriceBasis() == 1;
}
bool showAmount() {
    return TransferPriceBasis() == 1 || seeCost();
}

// The line columns the pending page and the query page share.
QList<ColumnSpec> lineColumns() {
    return {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
            {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
            {"g_name", QStringLiteral("商品名称"), 150},
            {"db_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, showUnitPrice},
            {"db_sj", QStringLiteral("售价"), 80, kMoney, FooterKind::None, {}, {}, showSalePrice},
            {"db_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
            {"db_zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("总金额："), {}, showAmount},
            {"dw_name", QStringLiteral("单位"), 50},
            {"gg_name", QStringLiteral("规格型号"), 80},
            {"color_name", QStringLiteral("颜色"), 60},
            {"g_xlh", QStringLiteral("手机串号"), 150}};
}
} // namespace

TF_Kcdb::TF_Kcdb(QWidget* parent)
    : TDocumentWindow(parent), ui(new Ui::TF_Kcdb), m_queryLines(new ListModel(this)) {
    ui->setupUi(this);
    for (auto*& m : m_query)
        m = new ListModel(this);
    m_queryGrids[0] = ui->gridCxDocs;
    m_queryGrids[1] = ui->gridCxSum;
    m_queryGrids[2] = ui->gridCxDetail;
    bindEntry(TransferTables(), ui->gldjh, ui->dateDb, ui->cxGrid1View, ui->tBarcode, ui->lblFooter1);
    setLineColumns({{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                    {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
                    {"g_name", QStringLiteral("商品名称"), 160},
                    {"dw_name", QStringLiteral("单位"), 50},
                    {"gg_name", QStringLiteral("规格型号"), 90},
                    {"color_name", QStringLiteral("颜色"), 60},
                    {"db_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, showUnitPrice},
                    {"db_sj", QStringLiteral("售价"), 80, kMoney, FooterKind::None, {}, {}, showSalePrice},
                    {"db_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
                    {"db_zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("总金额："), {},
                     showAmount},
                    {"g_xlh", QStringLiteral("手机串号"), 160}});
    buildPendingPage({{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
              {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"out_name", QStringLiteral("调出仓库"), 90},
              {"in_name", QStringLiteral("调入仓库"), 90},
              {"db_dbrq", QStringLiteral("调拨日期"), 90},
              {"u_name", QStringLiteral("经办人"), 70},
              {"a_name", QStringLiteral("操作员"), 70},
              {"db_note", QStringLiteral("备注"), 150}});
    const QList<ColumnSpec> docs{
        {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"out_name", QStringLiteral("调出仓库"), 90},
        {"in_name", QStringLiteral("调入仓库"), 90},
        {"db_dbrq", QStringLiteral("调拨日期"), 90},
        {"db_checker", QStringLiteral("审核人"), 70},
        {"db_chkrq", QStringLiteral("审核日期"), 90},
        {"u_name", QStringLiteral("经办人"), 70},
        {"a_name", QStringLiteral("操作员"), 70},
        {"db_note", QStringLiteral("备注"), 150}};
    BindGrid(ui->gridCxDocs, m_query[0], docs);
    BindGrid(ui->gridCxSum, m_query[1],
             {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("商品数：")},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 80},
              {"sl", QStringLiteral("调拨数量"), 70, kQty, FooterKind::Sum, QStringLiteral("数量：")},
              {"zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("总金额："), {}, showAmount},
              {"g_bz", QStringLiteral("备注"), 120}});
    BindGrid(ui->gridCxDetail, m_query[2],
             {{"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"db_dbrq", QStringLiteral("调拨日期"), 90},
              {"out_name", QStringLiteral("调出仓库"), 90},
              {"in_name", QStringLiteral("调入仓库"), 90},
              {"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"db_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, showUnitPrice},
              {"db_sj", QStringLiteral("售价"), 80, kMoney, FooterKind::None, {}, {}, showSalePrice},
              {"db_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
              {"db_zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("总金额："), {}, showAmount},
              {"db_checker", QStringLiteral("审核人"), 70},
              {"db_chkrq", QStringLiteral("审核日期"), 90},
              {"u_name", QStringLiteral("经办人"), 70},
              {"a_name", QStringLiteral("操作员"), 70},
              {"g_xlh", QStringLiteral("手机串号"), 150},
              {"db_note", QStringLiteral("备注"), 120}});
    BindGrid(ui->gridCxLines, m_queryLines, lineColumns());

    // The scan panel floats over the entry page at its left edge instead of taking a row of it.
    m_scanPanel = new FloatPanel(ui->pnlBarcode, ui->cxTab1);
    m_scanPanel->addGrip(ui->imgBarcode1);
    m_scanPanel->addGrip(ui->imgBarcode2);
    m_scanPanel->setCloseButton(ui->btnCloseBarcode);
    m_scanPanel->setMenuButton(ui->btnBarcodeMenu, QStringLiteral("隐藏条码输入面板(&Y)"));
    m_openEditor = m_scanPanel->addTick(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    m_scanPanel->setPlacement(0, 388, 150);
    InstallSearchKeyFilter(ui->tnote);
    bindKeys(ui->btnSave, ui->btnExit);
    onClick(ui->btnUser, &TF_Kcdb::btnUserClick);
    onClick(ui->btnAdd, &TF_Kcdb::btnAddClick);
    onClick(ui->btnModi, &TF_Kcdb::btnModiClick);
    onClick(ui->btnDele, &TF_Kcdb::btnDeleClick);
    onClick(ui->btnSave, &TF_Kcdb::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::close);
    auto* print = new QMenu(this);
    QAction* printDoc = print->addAction(QStringLiteral("打印单据(&W)"));
    QAction* previewDoc = print->addAction(QStringLiteral("预览单据(&X)"));
    connect(printDoc, &QAction::triggered, this, [this] { Guard([this] { printEntry(false); }); });
    connect(previewDoc, &QAction::triggered, this, [this] { Guard([this] { printEntry(true); }); });
    ui->btnPrint->setMenu(print);
    connect(ui->cxGrid1View, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
    auto* entryMenu = new QMenu(this);
    onTriggered(entryMenu->addAction(QStringLiteral("增加商品(&W)")), &TF_Kcdb::btnAddClick);
    QAction* modi = entryMenu->addAction(QStringLiteral("修改商品(&X)"));
    QAction* dele = entryMenu->addAction(QStringLiteral("删除商品(&Y)"));
    onTriggered(modi, &TF_Kcdb::btnModiClick);
    onTriggered(dele, &TF_Kcdb::btnDeleClick);
    entryMenu->addAction(printDoc);
    entryMenu->addAction(previewDoc);
    QAction* panel = entryMenu->addAction(QString());
    onTriggered(panel, &TF_Kcdb::toggleBarcodePanel);
    // The menu offers what the page's buttons offer at that moment.
    connect(entryMenu, &QMenu::aboutToShow, this, [this, modi, dele, printDoc, previewDoc, panel] {
        for (QAction* a : {modi, dele, printDoc, previewDoc})
            a->setEnabled(hasLines());
        panel->setText(m_scanPanel->isShown() ? QStringLiteral("隐藏条码输入面板(&T)")
                                              : QStringLiteral("显示条码输入面板(&T)"));
    });
    AttachGridMenu(ui->cxGrid1View, entryMenu);


    ui->btnDate->setMenu(DatePresetMenu(this, ui->date1, ui->date2, [this] { searchQuery(); }));
    ui->btnDate->setPopupMode(QToolButton::InstantPopup);
    onClick(ui->btnCx, &TF_Kcdb::searchQuery);
    onClick(ui->btnCxAdv, &TF_Kcdb::btnCxAdvClick);
    onClick(ui->btnCxView, &TF_Kcdb::btnCxViewClick);
    onClick(ui->btnCxUncheck, &TF_Kcdb::btnCxUncheckClick);
    onClick(ui->btnCxPrint, &TF_Kcdb::btnCxPrintClick);
    onClick(ui->btnCxExport, &TF_Kcdb::btnCxExportClick);
    onClick(ui->btnCxSerial, &TF_Kcdb::btnCxSerialClick);
    connect(ui->btnCxExit, &QPushButton::clicked, this, &QDialog::close);
    for (QRadioButton* rb : {ui->rbDocs, ui->rbSum, ui->rbDetail})
        connect(rb, &QRadioButton::toggled, this, [this](bool on) {
            if (on) Guard([this] { tableChosen(); });
        });
    for (int t = 0; t < 3; ++t) {
        connect(m_queryGrids[t]->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                [this] { Guard([this] { showQueryLines(); }); });
        connect(m_queryGrids[t], &QTableView::doubleClicked, this, [this] { Guard([this] { btnCxViewClick(); }); });
    }
    connect(ui->cxPage, &QTabWidget::currentChanged, this, [this](int page) {
        Guard([this, page] {
            if (page == 1) searchPending();
            if (page == 2) {
                const QDate today = Clock::now().date();
                ui->date1->setDate(QDate(today.year(), today.month(), 1));
                ui->date2->setDate(today);
                m_filterOut.clear();
                m_filterIn.clear();
                m_filterUser.clear();
                if (ui->rbDocs->isChecked())
                    searchQuery();
                else
                    ui->rbDocs->setChecked(true);
            }
        });
    });
    SetHandlerHandBack("kcdb", [this](const ComboItems& handlers) {
        FillCombo(ui->comUser, handlers);
        if (handlers.current >= 0) ui->comUser->setCurrentIndex(handlers.current);
    });
}

TF_Kcdb::~TF_Kcdb() {
    SetHandlerHandBack("kcdb", nullptr);
    delete ui;
}

void TF_Kcdb::FormActivate() {
    Session& s = session();
    const bool fromAnalysis = s.OpenerCode == QLatin1String("yyfx");
    s.SubModuleCode = QStringLiteral("kcdb");
    ui->tnote->clear();
    m_filterOut.clear();
    m_filterIn.clear();
    m_filterUser.clear();
    fillHandlers(ui->comUser->currentText());
    FillOperatorWarehouses(ui->comCkOut);
    FillOperatorWarehouses(ui->comCkIn);
    const int def = ui->comCkOut->findText(GetDefaultWarehouseName());
    ui->comCkOut->setCurrentIndex(def >= 0 ? def : (ui->comCkOut->count() ? 0 : -1));
    ui->comCkIn->setCurrentIndex(ui->comCkIn->count() > 1 ? 1 : (ui->comCkIn->count() ? 0 : -1));
    ui->comCkOut->setEnabled(true);
    ui->btnCxUncheck->setEnabled(HasRight("kcgl", 9));
    ui->btnCxPrint->setEnabled(seeCost());
    newDocument(Clock::now().date());
    setLineColumns(lines().columns());
    m_pendingPage->activate();
    for (int t = 0; t < 3; ++t)
        ApplyColumnRules(m_queryGrids[t], *m_query[t]);
    ApplyColumnRules(ui->gridCxLines, *m_queryLines);
    m_scanPanel->show();
    ui->cxPage->setCurrentIndex(fromAnalysis ? 1 : 0);
    if (fromAnalysis) searchPending();
    ui->tBarcode->setFocus();
}

void TF_Kcdb::fillHandlers(const QString& keep) {
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_kc <> 0", "id", "u_sn");
    FillCombo(ui->comUser, users);
    // The first handler stands preset, as in the purchase and the sale, so a save is not first refused
    // for a handler nobody chose.
    ui->comUser->setCurrentIndex(keep.isEmpty() ? 0 : ui->comUser->findText(keep));
}

void TF_Kcdb::btnUserClick() {
    PickHandler(QStringLiteral("kcdb"));
}

QSqlQuery TF_Kcdb::entryLines(const QString& docNo) {
    return EntryLines(docNo);
}

void TF_Kcdb::linesChanged() {
    const bool any = hasLines();
    ui->btnModi->setVisible(any);
    ui->btnDele->setVisible(any);
    ui->btnPrint->setVisible(any);
    ui->comCkOut->setEnabled(!any);
}

void TF_Kcdb::linesCopied(const QString& docNo) {
    if (docNo != this->docNo()) setDocNo(docNo);
    reloadLines();
    ui->comUser->setFocus();
}

TransferContext TF_Kcdb::context() {
    TransferContext c;
    if (session().SubModuleCode == QLatin1String("kcdbsh")) {
        if (m_pendingPage->currentRow() < 0) return c;
        c.pending = true;
        c.docNo = m_pendingPage->currentNo();
        c.outWarehouse = m_pendingPage->currentText("ck_out");
        c.date = m_pendingPage->currentText("db_dbrq");
        return c;
    }
    c.docNo = docNo();
    c.outWarehouse = ComboCode(ui->comCkOut);
    c.date = dateText();
    return c;
}

void TF_Kcdb::scan(const QString& text) {
    ScanRequest r{text, ComboCode(ui->comCkOut), docNo(), dateText()};
    const ScanResult res = ScanTransferCode(r);
    refuse(res.outcome);
    if (res.lineId == 0) return;
    if (res.docNo != docNo()) setDocNo(res.docNo);
    reloadLines();
    const int row = lines().find("id", QString::number(res.lineId));
    if (row >= 0) ui->cxGrid1View->setCurrentIndex(lines().index(row, 1));
    ui->tBarcode->clear();
    if (m_openEditor->isChecked()) btnModiClick();
}

void TF_Kcdb::toggleBarcodePanel() {
    m_scanPanel->toggle();
    if (m_scanPanel->isShown()) ui->tBarcode->setFocus();
}

void TF_Kcdb::btnAddClick() {
    if (ui->comCkOut->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    session().SubModuleCode = QStringLiteral("kcdb");
    TF_Kcdb_Add& picker = WindowRegistry::get<TF_Kcdb_Add>();
    picker.setOwner(this);
    Modal().run(picker);
    reloadLines();
}

void TF_Kcdb::editLine(LineMode mode, qint64 rowId, const QString& goods) {
    Session& s = session();
    s.PickedKey = goods;
    const TransferContext c = context();
    TF_Kcdb_Sele& editor = WindowRegistry::get<TF_Kcdb_Sele>();
    editor.setTarget(mode, rowId, goods, c.outWarehouse);
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
}

void TF_Kcdb::btnModiClick() {
    if (!hasLines()) return;
    session().ModuleCode = QStringLiteral("kcdb");
    editLine(LineMode::Entry, currentLineValue("id").toLongLong(), currentLineValue("g_sn").toString());
    reloadLines();
}

void TF_Kcdb::btnDeleClick() {
    if (!hasLines() || !AskYesNo(kDeleteLineText)) return;
    DeleteTransferLine(currentLineValue("id").toLongLong());
    reloadLines();
}

TransferHeader TF_Kcdb::header() const {
    TransferHeader h;
    h.docNo = docNo();
    h.outWarehouse = ComboCode(ui->comCkOut);
    h.inWarehouse = ComboCode(ui->comCkIn);
    h.outName = ui->comCkOut->currentText();
    h.inName = ui->comCkIn->currentText();
    h.userSn = ComboCode(ui->comUser);
    h.date = dateText();
    h.note = ui->tnote->text();
    return h;
}

void TF_Kcdb::btnSaveClick() {
    ui->btnSave->setEnabled(false);
    const SaveResult r = SaveTransfer(header());
    ui->btnSave->setEnabled(true);
    refuse(r.outcome);
    if (!r.saved) return;
    activateAgain();
}

void TF_Kcdb::printEntry(bool preview) {
    if (!hasLines()) return;
    if (ui->comCkOut->currentText() == ui->comCkIn->currentText()) {
        ShowInfo(QStringLiteral("调出仓库与调入仓库不能相同！"));
        return;
    }
    const QString tpl = SysParams().TransferTemplate.isEmpty() ? TransferTemplate() : SysParams().TransferTemplate;
    ShowEntryDocReport(this, tpl, EntryPrintVariables(header(), ui->comUser->currentText()), docNo(), "DB", preview);
}

bool TF_Kcdb::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    switch (ui->cxPage->currentIndex()) {
    case 0:
        ui->btnAdd->click();
        break;
    case 1:
        m_pendingPage->search();
        break;
    default:
        ui->btnCx->click();
        break;
    }
    return true;
}

// ---- pending page ----

void TF_Kcdb::buildPendingPage(const QList<ColumnSpec>& columns) {
    PendingPageSpec s;
    s.kind = QStringLiteral("DB");
    s.docColumns = columns;
    s.lineColumns = lineColumns();
    s.keyCaption = QStringLiteral("请输入单据相关信息进行查询：");
    s.approveQuestion = QStringLiteral("您确定要审核当前选中的单据吗！");
    s.objectNames = {{"tchkKey", "tShKey"}, {"btnSearch", "btnShSearch"}, {"btnShSerials", "btnShSerial"}};
    // Approved from the list's menu only.
    s.hiddenButtons = {"btnShCheck"};
    s.menu = {{PendingPageSpec::Action::Approve, QStringLiteral("审核单据(&Y)")},
              {PendingPageSpec::Action::DeleteDoc, QStringLiteral("删除单据(&Z)")}};

    PendingPageHooks h;
    h.list = [](const QString& key) { return PendingTransfers(key); };
    h.lines = [](qint64, const QString& no) { return TransferLines(no); };
    h.approve = [this](int r) { return ApproveTransfer(m_pendingPage->list().value(r, "id").toLongLong()); };
    h.deleteDoc = [this](qint64) {
        DeletePendingTransfer(m_pendingPage->currentNo());
        return Outcome::success();
    };
    h.redate = [](const QString& no, const QString& newNo, const QDate& date) {
        return RedatePendingTransfer(no, newNo, DateText(date));
    };
    h.addLine = [this](qint64) {
        session().SubModuleCode = QStringLiteral("kcdbsh");
        TF_Kcdb_Add& picker = WindowRegistry::get<TF_Kcdb_Add>();
        picker.setOwner(this);
        Modal().run(picker);
        session().SubModuleCode = QStringLiteral("kcdb");
    };
    h.changeLine = [this](qint64, int r) {
        const ListModel& lines = m_pendingPage->lines();
        session().ModuleCode = QStringLiteral("modish");
        session().SubModuleCode = QStringLiteral("kcdbsh");
        editLine(LineMode::Pending, lines.value(r, "id").toLongLong(), lines.text(r, "g_sn"));
        session().SubModuleCode = QStringLiteral("kcdb");
    };
    h.deleteLine = [this](qint64, qint64 lineId) {
        DeletePendingLine(m_pendingPage->currentNo(), lineId);
        // The list is read again either way: a document gone with its last line drops out of it.
        return true;
    };
    h.focused = [this](int) {
        if (m_shNo) m_shNo->setText(m_pendingPage->currentNo());
    };
    h.canPrintList = [] { return seeCost(); };
    h.printList = [this] {
        ListReportSpec spec;
        spec.title = QStringLiteral("待审核库存调拨货品单据表");
        spec.headerLines = {QStringLiteral("打印时间：") + NowText()};
        spec.footerLines = {QStringLiteral("记录数：") + QString::number(m_pendingPage->list().rowCount())};
        ListReportFromView(*m_pendingPage->grid(), spec).preview(this);
    };

    m_pendingPage = new TPendingPage(s, h, ui->cxTab2);
    m_pendingPage->setObjectName("pagePending");
    ui->layout_18->addWidget(m_pendingPage);
    // The focused document's number over its lines.
    m_pendingPage->linesBar()->insertWidget(0, new QLabel(QStringLiteral("单据编号："), m_pendingPage));
    m_shNo = new QLabel(m_pendingPage);
    m_shNo->setObjectName("lblShNo");
    m_pendingPage->linesBar()->insertWidget(1, m_shNo);
    m_shNo->setText(m_pendingPage->currentNo());
}

void TF_Kcdb::searchPending() {
    m_pendingPage->search();
}

// ---- query page ----

int TF_Kcdb::queryTable() const {
    return ui->rbSum->isChecked() ? 1 : ui->rbDetail->isChecked() ? 2 : 0;
}

QueryFilter TF_Kcdb::queryFilter() const {
    QueryFilter f;
    f.from = RangeStart(ui->date1->date());
    f.to = RangeEnd(ui->date2->date());
    f.outWarehouse = m_filterOut;
    f.inWarehouse = m_filterIn;
    f.userSn = m_filterUser;
    return f;
}

void TF_Kcdb::setQueryFilter(const QString& out, const QString& in, const QString& user) {
    const auto code = [](const QString& c) { return c == kAllCode ? QString() : c; };
    m_filterOut = code(out);
    m_filterIn = code(in);
    m_filterUser = code(user);
}

void TF_Kcdb::tableChosen() {
    // Another table starts without the advanced query's filters.
    m_filterOut.clear();
    m_filterIn.clear();
    m_filterUser.clear();
    searchQuery();
}

void TF_Kcdb::searchQuery() {
    const int t = queryTable();
    for (int i = 0; i < 3; ++i)
        m_queryGrids[i]->setVisible(i == t);
    ui->btnCxSerial->setVisible(t != 2);
    ui->gridCxLines->setVisible(t != 2);
    ui->lblCxCaption->setVisible(t != 2);
    ui->lblCxNo->setVisible(t != 2);
    const QueryFilter f = queryFilter();
    QSqlQuery q = t == 0 ? ApprovedTransfers(f) : t == 1 ? TransferSummary(f) : TransferDetail(f);
    m_query[t]->load(q);
    FocusFirstRow(m_queryGrids[t], *m_query[t]);
    ui->lblFooterCx->setText(GridFooterText(*m_query[t]));
    showQueryLines();
}

void TF_Kcdb::showQueryLines() {
    const int t = queryTable();
    const int r = FocusedRow(m_queryGrids[t], *m_query[t]);
    if (t == 2 || r < 0) {
        m_queryLines->clearRows();
        ui->lblCxNo->clear();
        return;
    }
    if (t == 0) {
        const QString no = m_query[0]->text(r, "gl_djh");
        ui->lblCxNo->setText(no);
        m_queryLines->setColumns(lineColumns());
        QSqlQuery q = TransferLines(no);
        m_queryLines->load(q);
    } else {
        ui->lblCxNo->setText(m_query[1]->text(r, "g_name"));
        m_queryLines->setColumns({{"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
                                  {"db_dbrq", QStringLiteral("调拨日期"), 90},
                                  {"out_name", QStringLiteral("调出仓库"), 90},
                                  {"in_name", QStringLiteral("调入仓库"), 90},
                                  {"db_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, showUnitPrice},
                                  {"db_sj", QStringLiteral("售价"), 80, kMoney, FooterKind::None, {}, {}, showSalePrice},
                                  {"db_sl", QStringLiteral("数量"), 60, kQty, FooterKind::Sum, QStringLiteral("数量：")},
                                  {"db_zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("总金额："), {},
                                   showAmount},
                                  {"db_checker", QStringLiteral("审核人"), 70},
                                  {"db_chkrq", QStringLiteral("审核日期"), 90},
                                  {"u_name", QStringLiteral("经办人"), 70},
                                  {"a_name", QStringLiteral("操作员"), 70},
                                  {"db_note", QStringLiteral("备注"), 120}});
        QSqlQuery q = TransferDetail(queryFilter(), m_query[1]->text(r, "g_sn"));
        m_queryLines->load(q);
    }
    ApplyColumnRules(ui->gridCxLines, *m_queryLines);
    FocusFirstRow(ui->gridCxLines, *m_queryLines);
}

QString TF_Kcdb::currentQueryNo() const {
    const int t = queryTable();
    if (t == 1) return FocusedDocNo(ui->gridCxLines, *m_queryLines);
    return FocusedDocNo(m_queryGrids[t], *m_query[t]);
}

void TF_Kcdb::btnCxAdvClick() {
    session().HandOverValue.clear();
    WindowRegistry::showModal<TF_Kcdb_Cx>();
    if (session().HandOverValue != QLatin1String("1")) return;
    session().HandOverValue.clear();
    const TF_Kcdb_Cx& dlg = WindowRegistry::get<TF_Kcdb_Cx>();
    setQueryFilter(dlg.outCode(), dlg.inCode(), dlg.userCode());
    searchQuery();
}

void TF_Kcdb::btnCxViewClick() {
    const QString no = currentQueryNo();
    if (!no.isEmpty()) PreviewStoredDoc(no, this);
}

void TF_Kcdb::btnCxUncheckClick() {
    if (queryTable() != 0) {
        ShowInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        return;
    }
    const QString no = currentQueryNo();
    if (no.isEmpty()) return;
    if (UnapproveTransferDoc(no)) searchQuery();
}

void TF_Kcdb::btnCxPrintClick() {
    const int t = queryTable();
    if (m_query[t]->rowCount() == 0 || !seeCost()) return;
    static const QString titles[] = {QStringLiteral("库存调拨货品单据表"), QStringLiteral("库存调拨货品汇总表"),
                                     QStringLiteral("库存调拨货品明细表")};
    ListReportSpec spec;
    spec.title = titles[t];
    spec.headerLines = {QStringLiteral("查询日期：") + DateText(ui->date1->date()) + QStringLiteral(" 至 ") +
                        DateText(ui->date2->date())};
    spec.footerLines = {QStringLiteral("记录数：") + QString::number(m_query[t]->rowCount())};
    // The summary and the detail add up their quantities and amounts.
    QHash<int, QString> totals;
    if (t > 0) {
        const ListModel& m = *m_query[t];
        const QString qty = t == 1 ? QStringLiteral("sl") : QStringLiteral("db_sl");
        const QString amount = t == 1 ? QStringLiteral("zje") : QStringLiteral("db_zje");
        totals.insert(m.columnOf(qty), FormatNumber(m.sum(qty), kQty));
        if (showAmount()) totals.insert(m.columnOf(amount), FormatNumber(m.sum(amount), kMoney));
    }
    ListReportFromView(*m_queryGrids[t], spec, totals).preview(this);
}

void TF_Kcdb::btnCxExportClick() {
    const int t = queryTable();
    if (m_query[t]->rowCount() == 0) return;
    ExportGrid(this, m_queryGrids[t], *m_query[t]);
}

void TF_Kcdb::btnCxSerialClick() {
    if (queryTable() != 0) return;
    const int r = FocusedRow(ui->gridCxLines, *m_queryLines);
    if (r < 0) return;
    OpenLineSerials(m_queryLines->text(r, "g_sn"), m_queryLines->text(r, "g_xlh"));
}
