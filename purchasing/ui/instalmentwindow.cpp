#include "instalmentwindow.h"
#include "cgrk_add.h"
#include "cgrk_sele.h"
#include "clock.h"
#include "commonroutines.h"
#include "defaults.h"
#include "docfields.h"
#include "dockinds.h"
#include "docreport.h"
#include "floatpanel.h"
#include "gridkit.h"
#include "listwindow.h"
#include "messages.h"
#include "picker.h"
#include "picklists.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "ui_instalmentwindow.h"
#include <QAction>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

namespace {
DocEntryTables entryTables(InstalmentSide side) {
    const DocKindDef* k = FindKind(InstalmentKind(side));
    if (!k) throw DbError("unknown document kind " + InstalmentKind(side));
    return {k->prefix, k->headerTable, k->lineTable, k->numberCol};
}
} // namespace

TInstalmentWindow::TInstalmentWindow(InstalmentSide side, QWidget* parent)
    : TDocumentWindow(parent), ui(new Ui::TInstalmentWindow), m_side(side), m_parties(new ListModel(this)) {
    ui->setupUi(this);
    setObjectName(inward() ? QStringLiteral("TF_Cgrk") : QStringLiteral("TF_Spck"));
    if (!inward()) outboundTexts();
    const bool in = inward();
    bindEntry(entryTables(side), ui->jsn, ui->dateCg, ui->gridLines, ui->tSptm);
    setLineColumns(
        {{"g_sn", QStringLiteral("商品编号"), 90},
         {"g_name", QStringLiteral("商品名称"), 140},
         {"dw_name", QStringLiteral("单位"), 50},
         {"gg_name", QStringLiteral("规格型号"), 90},
         {"color_name", QStringLiteral("颜色"), 60},
         {"qty", in ? QStringLiteral("入库数量") : QStringLiteral("出库数量"), 70, "0.##", FooterKind::Sum},
         {"source", in ? QStringLiteral("进货单号") : QStringLiteral("销售单号"), 120},
         {"serials", QStringLiteral("手机串号"), 160},
         {"t_jhrq", QStringLiteral("交货日期"), 90}});
    const QString p = in ? "ghs_" : "kh_";
    BindGrid(ui->gridGhs, m_parties,
             {{p + "name", in ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), 160},
              {p + "lxr", QStringLiteral("联系人"), 70},
              {p + "tele", QStringLiteral("联系电话"), 100},
              {p + "address", QStringLiteral("联系地址"), 160}});
    wireEntryPage();
    buildPendingPage();

    // The query of approved documents and the sources still open: pages of their own.
    m_query = new TInstalmentQueryPage(side, ui->cxTab3);
    ui->layQuery->addWidget(m_query);
    m_open = new TOpenSourcesPage(side, ui->cxTab4);
    ui->layOpen->addWidget(m_open);
    onSignal(m_query, &TInstalmentQueryPage::approvalCancelled, [this] { reload(); });
    onSignal(m_open, &TOpenSourcesPage::wholeRequested,
             [this](const QString& source, const QString& warehouse, const QString& employee) {
                 wholeSource(source, warehouse, employee);
             });
    onSignal(ui->comCk, &QComboBox::currentIndexChanged, [this] {
        if (!m_resetting) reload();
    });
}

TInstalmentWindow::~TInstalmentWindow() {
    delete ui;
}

void TInstalmentWindow::outboundTexts() {
    setWindowTitle(QStringLiteral("商品出库"));
    ui->cxPage->setTabText(0, QStringLiteral("商品出库"));
    ui->cxPage->setTabText(1, QStringLiteral("待审核出库单"));
    ui->cxPage->setTabText(2, QStringLiteral("出库查询"));
    ui->cxPage->setTabText(3, QStringLiteral("待出库单据查询"));
    ui->lblCk->setText(QStringLiteral("出货仓库："));
    ui->lblParty->setText(QStringLiteral("客户："));
    ui->lblGhsKey->setText(QStringLiteral("查找客户(F2)："));
    ui->lblTotal->setText(QStringLiteral("出库数量："));
}

QString TInstalmentWindow::word() const {
    return inward() ? QStringLiteral("入库") : QStringLiteral("出库");
}

QStringList TInstalmentWindow::partySearch() const {
    const QString p = inward() ? "ghs_" : "kh_";
    return {p + "name", p + "jm", p + "sn", p + "tele", p + "address", p + "lxr"};
}

void TInstalmentWindow::wireEntryPage() {
    auto* printMenu = new QMenu(ui->btnPrint);
    QAction* printDoc = printMenu->addAction(QStringLiteral("打印单据(&W)"));
    QAction* previewDoc = printMenu->addAction(QStringLiteral("预览单据(&X)"));
    ui->btnPrint->setMenu(printMenu);
    onTriggered(printDoc, [this] { printEntry(false); });
    onTriggered(previewDoc, [this] { printEntry(true); });

    // The line grid's menu.
    QTableView* grid = ui->gridLines;
    grid->setContextMenuPolicy(Qt::ActionsContextMenu);
    const auto action = [this, grid](const QString& text, const char* name,
                                     void (TInstalmentWindow::*slot)()) {
        auto* a = new QAction(text, grid);
        if (name) a->setObjectName(QString::fromLatin1(name));
        grid->addAction(a);
        onTriggered(a, slot);
        return a;
    };
    action(QStringLiteral("新增商品(&V)"), nullptr, &TInstalmentWindow::addByChooser);
    action(QStringLiteral("修改商品(&W)"), "actModi", &TInstalmentWindow::editLine);
    action(QStringLiteral("删除商品(&X)"), "actDelete", &TInstalmentWindow::deleteLine);
    auto* printSub = new QAction(QStringLiteral("打印单据(&Y)"), grid);
    printSub->setObjectName("actPrint");
    auto* sub = new QMenu(this);
    onTriggered(sub->addAction(QStringLiteral("打印单据(&Y)")), [this] { printEntry(false); });
    onTriggered(sub->addAction(QStringLiteral("预览单据(&Z)")), [this] { printEntry(true); });
    printSub->setMenu(sub);
    grid->addAction(printSub);
    // The barcode panel floats over the lines: dragged by its two pictures, hidden by its close
    // button or its menu, put back near the bottom left whenever the window is resized.
    m_scanPanel = new FloatPanel(ui->pnlSptm, ui->cxTab1);
    m_scanPanel->addGrip(ui->imgSptm1);
    m_scanPanel->addGrip(ui->imgSptm2);
    m_scanPanel->setCloseButton(ui->btnSptmClose);
    m_scanPanel->setMenuButton(ui->btnSptmMenu, QStringLiteral("隐藏条码输入面板(&Y)"));
    m_editAfterScan = m_scanPanel->addTick(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    m_scanPanel->setPlacement(16, 398, 140);
    auto* toggleBar = new QAction(QStringLiteral("隐藏条码输入面板(&Z)"), grid);
    toggleBar->setObjectName("actToggleSptm");
    grid->addAction(toggleBar);
    connect(toggleBar, &QAction::triggered, m_scanPanel, &FloatPanel::toggle);
    // The entry's caption follows the panel, however it was hidden or shown.
    connect(m_scanPanel, &FloatPanel::shownChanged, toggleBar, [this, toggleBar](bool shown) {
        toggleBar->setText(shown ? QStringLiteral("隐藏条码输入面板(&Z)") : QStringLiteral("显示条码输入面板(&Z)"));
        // The next scan goes into the panel shown again.
        if (shown) ui->tSptm->setFocus();
    });

    onClick(ui->btnAdd, &TInstalmentWindow::addByChooser);
    onClick(ui->btnModi, &TInstalmentWindow::editLine);
    onClick(ui->btnDelete, &TInstalmentWindow::deleteLine);
    onClick(ui->btnSave, &TInstalmentWindow::save);
    onClick(ui->btnExit, &TInstalmentWindow::reject);
    onClick(ui->btnGhs, &TInstalmentWindow::partyEdited);
    onClick(ui->btnGhsOK, &TInstalmentWindow::partyChosen);
    connect(ui->btnGhsExit, &QPushButton::clicked, ui->pnlGhs, &QWidget::hide);
    onSignal(grid, &QTableView::doubleClicked, [this] { editLine(); });
    onSignal(ui->gridGhs, &QTableView::doubleClicked, [this] { partyChosen(); });
    onSignal(ui->tghs, &QLineEdit::textEdited, [this] { partyEdited(); });
    connect(ui->tGhsKey, &QLineEdit::textEdited, this,
            [this](const QString& t) { m_parties->setSearch(t.trimmed(), partySearch()); });
    InstallSearchKeyFilter(ui->tnote);
    bindKeys(ui->btnSave, ui->btnExit);
}

void TInstalmentWindow::FormActivate() {
    m_resetting = true;
    resetEntry();
    FillOperatorWarehouses(ui->comCk);
    SelectTextOrFirst(ui->comCk, GetDefaultWarehouseName());
    m_resetting = false;
    const QString previous = ui->comUser->currentText();
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "",
                              inward() ? "where u_cg <> 0" : "where u_xs <> 0", "id", "u_sn");
    FillCombo(ui->comUser, users);
    SelectTextOrFirst(ui->comUser, previous);
    m_pendingPage->activate();
    m_query->initialise();
    m_open->initialise();
    m_resetting = true;
    ui->cxPage->setCurrentIndex(0);
    m_resetting = false;
    reload();
}

void TInstalmentWindow::resetEntry() {
    Session& s = session();
    s.SubModuleCode = moduleCode();
    s.HandOverValue.clear();
    s.ContextCode.clear();
    s.ModuleCode.clear();
    ui->btnSave->setEnabled(true);
    ui->pnlGhs->hide();
    ui->tnote->clear();
    ui->tSptm->clear();
    m_scanPanel->show();
    ui->tGhsKey->clear();
    m_pendingPage->keyEdit()->clear();
    const bool in = inward();
    m_partySn = in ? GetDefaultSupplierSn() : GetDefaultCustomerSn();
    ui->tghs->setText(in ? GetDefaultSupplierName() : GetDefaultCustomerName());
    if (in)
        OpenSupplierListForOperator();
    else
        OpenCustomerListForOperator();
    QuerySlot& parties = in ? OpenSupplierList() : OpenCustomerList();
    m_parties->load(parties.query());
    parties.close();
    // The number of today, the operator's lines under it shown again.
    newDocument(QDate::fromString(Today(), "yyyy-MM-dd"));
    ui->tSptm->setFocus();
}

void TInstalmentWindow::reload() {
    reloadLines();
    m_pendingPage->search();
    m_query->search();
    m_open->search();
}

SourceRows TInstalmentWindow::entryLines(const QString& docNo) {
    return RowsOfQuery(StagedLines(m_side, docNo));
}

void TInstalmentWindow::linesChanged() {
    const bool has = hasLines();
    for (QWidget* w : {ui->btnModi, ui->btnDelete, ui->btnPrint})
        w->setVisible(has);
    for (const char* name : {"actModi", "actDelete", "actPrint"})
        findChild<QAction*>(name)->setEnabled(has);
    // The header stays with the lines it was entered for.
    ui->comCk->setEnabled(!has);
    ui->tghs->setEnabled(!has);
    ui->btnGhs->setEnabled(!has);
    ui->trksl->setText(InstalmentTotal(m_side, docNo(), true).toString(2));
}

void TInstalmentWindow::wholeSource(const QString& source, const QString& warehouse,
                                    const QString& employee) {
    // The entry page takes the source's warehouse and employee: what it held is discarded with its
    // lines.
    const int wh = ui->comCk->findData(warehouse);
    if (wh >= 0) ui->comCk->setCurrentIndex(wh);
    const int user = ui->comUser->findText(employee);
    if (user >= 0) ui->comUser->setCurrentIndex(user);
    if (!refuse(StageWholeSource(m_side, docNo(), source, ComboCode(ui->comCk)))) return;
    m_partySn = SourceParty(m_side, source);
    ui->tghs->setText(SourcePartyName(m_side, m_partySn));
    ui->cxPage->setCurrentIndex(0);
    reload();
}

void TInstalmentWindow::save() {
    // F5 in the party search panel takes the party.
    if (ui->pnlGhs->isVisible()) {
        partyChosen();
        return;
    }
    const QString text =
        StrIsTrue(SysParam("cs_shdj"))
            ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“") + word() +
                  QStringLiteral("查询”功能中取消审核！")
            : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的") +
                  word() + QStringLiteral("单，可以在“待审核\r\n\r\n") + word() +
                  QStringLiteral("单”面板中，进行修改及审核操作！");
    if (!hasLines()) {
        refuse(Outcome::refuse(QStringLiteral("单据中没有业务发生，不能保存！")));
        return;
    }
    if (ComboCode(ui->comUser).isEmpty()) {
        refuse(Outcome::refuse(QStringLiteral("请选择经办人！")));
        return;
    }
    if (ComboCode(ui->comCk).isEmpty()) {
        refuse(Outcome::refuse(QStringLiteral("请选择仓库！")));
        return;
    }
    if (!AskYesNo(text)) return;
    InstalmentHeader h{docNo(),          entryDate(), ComboCode(ui->comCk), m_partySn, ComboCode(ui->comUser),
                       ui->tnote->text()};
    const DocSaveResult r = SaveInstalmentDoc(m_side, h);
    refuse(r.outcome);
    if (r.saved) FormActivate();
}

void TInstalmentWindow::deleteLine() {
    const int row = currentLine();
    if (row < 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteStagedLine(m_side, lines().value(row, "id").toLongLong());
    reload();
}

void TInstalmentWindow::partyEdited() {
    ui->pnlGhs->show();
    ui->tGhsKey->setText(ui->tghs->text().trimmed());
    m_parties->setSearch(ui->tGhsKey->text(), partySearch());
}

void TInstalmentWindow::partyChosen() {
    const int r = FocusedRow(ui->gridGhs, *m_parties);
    if (r < 0) return;
    const QString p = inward() ? "ghs_" : "kh_";
    ui->tghs->setText(m_parties->text(r, p + "name"));
    m_partySn = m_parties->text(r, p + "sn");
    ui->pnlGhs->hide();
}

void TInstalmentWindow::addByChooser() {
    InstalmentChooserTarget t{docNo(), ComboCode(ui->comCk), m_partySn, entryDate(), false, hasLines()};
    const QString no = ChooseInstalmentLines(m_side, t);
    session().SubModuleCode = moduleCode();
    if (!no.isEmpty()) setDocNo(no);
    reloadLines();
    if (hasLines()) ui->comUser->setFocus();
}

void TInstalmentWindow::editLine() {
    const int r = currentLine();
    if (r < 0) return;
    Session& s = session();
    s.ModuleCode = moduleCode();
    s.PickedKey = lines().text(r, "id2");
    InstalmentLineTarget t;
    t.mode = InstalmentLineTarget::Mode::DocLine;
    t.sourceLineId = lines().value(r, "id2").toLongLong();
    t.warehouseSn = ComboCode(ui->comCk);
    t.rowId = lines().value(r, "id").toLongLong();
    t.qty = Decimal::fromVariant(lines().value(r, "qty"));
    t.serials = lines().text(r, "serials");
    t.deliveryDate = lines().text(r, "t_jhrq");
    EditInstalmentLine(m_side, t);
    s.ModuleCode.clear();
    s.PickedKey.clear();
    reloadLines();
}

void TInstalmentWindow::scan(const QString& text) {
    const BarcodeResult r = StageByBarcode(m_side, docNo(), entryDate(), ComboCode(ui->comCk), text);
    if (!refuse(r.outcome)) return;
    setDocNo(r.docNo);
    ui->tSptm->clear();
    reloadLines();
    if (hasLines()) ui->gridLines->setCurrentIndex(lines().index(lines().rowCount() - 1, 0));
    if (m_editAfterScan->isChecked()) editLine();
}

void TInstalmentWindow::printEntry(bool preview) {
    if (!hasLines()) return;
    const TSystemParams& sp = SysParams();
    QList<QPair<QString, QString>> vars{{"comName", sp.c_name},
                                        {"comTele", sp.c_tele},
                                        {"comAddress", sp.c_address},
                                        {"ckName", ui->comCk->currentText()},
                                        {"jhDate", entryDate()},
                                        {"Note", ui->tnote->text().trimmed()},
                                        {"uName", ui->comUser->currentText()}};
    for (const auto& v : InstalmentPartyVariables(m_side, m_partySn))
        vars.append(v);
    if (!inward()) vars.append({"chkName", QString()});
    ShowEntryDocReport(this, inward() ? "cgrk" : "spck", vars, docNo(), InstalmentKind(m_side), preview);
}

bool TInstalmentWindow::FormCloseQuery() {
    // Esc in the party search panel only hides it.
    if (ui->pnlGhs->isVisible()) {
        ui->pnlGhs->hide();
        return false;
    }
    // Lines under a number some saved document holds stay with it.
    return CloseWithStagedRows(
        lines().rowCount(),
        [this] {
            save();
            return true;
        },
        [this] { DiscardStagedLines(m_side, docNo()); }, kUnsavedDocQuestion);
}

bool TInstalmentWindow::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    if (ui->pnlGhs->isVisible()) {
        ui->tGhsKey->setFocus();
        return true;
    }
    if (ui->cxPage->currentIndex() == 0)
        addByChooser();
    else if (ui->cxPage->currentIndex() == 1)
        m_pendingPage->search();
    else
        return false;
    return true;
}
