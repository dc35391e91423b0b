/*
 * Runs the entry, approval and querying of split and bundle documents in one window. The tab index
 * carries the state: its parity gives the kind and its half gives the page, so methods ask kind()
 * at the moment they run and hold no copy of it. Switching tabs goes through pageChanged, which
 * first sets texts, tables and columns for the kind and then loads the page. An entry passes from
 * header goods and lines to a preview and then to SaveAssembly, with the header fields locked
 * while the preview is shown. The session's SubModuleCode tells context() whether a dialog works
 * on the entry or on a pending document.
 */
#include "cfkb.h"
#include "cfkb_add.h"
#include "cfkb_sele.h"
#include "clock.h"
#include "dbsort.h"
#include "docfields.h"
#include "docreport.h"
#include "gridkit.h"
#include "menuregistry.h"
#include "oplog.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "ui_cfkb.h"
#include "uikit.h"
#include <QIntValidator>
#include <QMenu>

using namespace inventory;

TF_Cfkb::TF_Cfkb(QWidget* parent)
    : TDocumentWindow(parent), ui(new Ui::TF_Cfkb), m_chooser(new ListModel(this)),
      m_preview(new ListModel(this)), m_query(new ListModel(this)), m_queryLines(new ListModel(this)) {
    ui->setupUi(this);
    InstallAssemblySteps();
    for (const char* t : {"商品拆分", "商品捆绑", "待审核拆分单", "待审核捆绑单", "拆分查询", "捆绑查询"})
        ui->cxPage->addTab(QString::fromUtf8(t));
    bindEntry(AssemblyKindOf(Assembly::Split).tables, ui->gldjh, ui->dateCf, ui->cxGrid1View, nullptr,
              ui->lblFooter1);
    setLineColumns(entryColumns(Assembly::Split));
    wireEntryPage();
    buildPendingPage();
    wireQueryPage();
    // F5 and Esc go to whatever the page shows: the goods chooser first.
    onClick(ui->btnF5, &TF_Cfkb::f5);
    onClick(ui->btnEsc, &TF_Cfkb::esc);
    bindKeys(ui->btnF5, ui->btnEsc);
    // Connected last: adding the first tab already changes the current index, and pageChanged
    // needs the pending page and the wired grids to exist.
    onSignal(ui->cxPage, &QTabBar::currentChanged, [this](int tab) { pageChanged(tab); });
}

TF_Cfkb::~TF_Cfkb() {
    delete ui;
}

// Tabs 0, 2 and 4 are splits, tabs 1, 3 and 5 bundles. The order in which the constructor adds the
// tabs must keep this alternation. With no current tab the index is -1, whose remainder is not 1,
// so the answer is Split.
Assembly TF_Cfkb::kind() const {
    return ui->cxPage->currentIndex() % 2 == 1 ? Assembly::Bundle : Assembly::Split;
}

void TF_Cfkb::wireEntryPage() {
    ui->tSl->setValidator(new QIntValidator(-99999999, 99999999, ui->tSl));
    ui->pnlChooser->hide();
    BindGrid(ui->gridChooser, m_chooser, chooserColumns());
    BindGrid(ui->gridPreview, m_preview, previewColumns(Assembly::Split));

    InstallSearchKeyFilter(ui->tnote);
    InstallSearchKeyFilter(ui->tFind);
    onClick(ui->btnChoose, &TF_Cfkb::btnChooseClick);
    onClick(ui->btnChooseOk, &TF_Cfkb::chooserPick);
    connect(ui->btnChooseExit, &QPushButton::clicked, ui->pnlChooser, &QWidget::hide);
    onSignal(ui->tFind, &QLineEdit::textChanged, [this] { searchChooser(); });
    onSignal(ui->gridChooser, &QTableView::doubleClicked, [this] { chooserPick(); });
    // Sorting reruns the search instead of reordering the loaded rows; searchChooser reads the
    // chosen order back from the model.
    SortInDatabase(this, ui->gridChooser, *m_chooser, [this] { searchChooser(); });
    onClick(ui->btnAdd, &TF_Cfkb::btnAddClick);
    onClick(ui->btnModi, &TF_Cfkb::btnModiClick);
    onClick(ui->btnDele, &TF_Cfkb::btnDeleClick);
    onClick(ui->btnNext, &TF_Cfkb::btnNextClick);
    // Going back unlocks the header, since a changed warehouse, date or quantity will pass through
    // btnNextClick again before it can be saved.
    connect(ui->btnPrev, &QPushButton::clicked, this, [this] {
        ui->steps->setCurrentIndex(0);
        lockHeader(false);
    });
    onClick(ui->btnOk, &TF_Cfkb::btnOkClick);
    for (QPushButton* b : {ui->btnCancel2, ui->btnCancel3})
        connect(b, &QPushButton::clicked, this, &QDialog::close);
    onSignal(ui->cxGrid1View, &QTableView::doubleClicked, [this] { btnModiClick(); });
    connect(ui->tSl, &QLineEdit::textChanged, this, [this] { updateTotal(); });
    onSignal(ui->comCk, &QComboBox::currentIndexChanged, [this] { warehouseChanged(); });
    auto* print = new QMenu(this);
    QAction* printDoc = print->addAction(QStringLiteral("打印单据(&Y)"));
    printDoc->setObjectName(QStringLiteral("actPrintEntry"));
    QAction* previewDoc = print->addAction(QStringLiteral("预览单据(&Z)"));
    previewDoc->setObjectName(QStringLiteral("actPreviewEntry"));
    onTriggered(printDoc, [this] { printEntry(false); });
    onTriggered(previewDoc, [this] { printEntry(true); });
    ui->btnPrint->setMenu(print);
}

void TF_Cfkb::buildPendingPage() {
    PendingPageSpec s;
    // One page for both kinds: the list is of the kind the tab shows, each row's kind is its number's.
    s.kind = AssemblyKindOf(Assembly::Split).code;
    s.kindsByNumber = true;
    s.dateField = QStringLiteral("rq");
    // Columns start as those of a split; applyKindTexts replaces them whenever a tab is shown.
    s.docColumns = headerColumns(Assembly::Split, false);
    s.lineColumns = lineColumns(Assembly::Split);
    s.keyCaption = QStringLiteral("请输入单据相关信息进行查询：");
    s.approveQuestion = QStringLiteral("您确定要审核当前选中的单据吗！");
    s.explainMissingRight = true;
    s.objectNames = {{"tchkKey", "tShKey"},
                     {"btnSearch", "btnShSearch"},
                     {"cxGrid2View", "cxGridSh"},
                     {"cxGrid3View", "cxGridShLines"},
                     {"btnShSerials", "btnShSerial"}};
    // Approved from the list's menu only.
    s.hiddenButtons = {"btnShCheck"};
    s.menu = {{PendingPageSpec::Action::Approve, QStringLiteral("审核单据(&Y)")},
              {PendingPageSpec::Action::DeleteDoc, QStringLiteral("删除单据(&Z)")}};

    PendingPageHooks h;
    // The hooks call kind() when they are invoked, not here, so the one page built at start serves
    // both pending tabs.
    h.list = [this](const QString& key) { return PendingAssemblies(kind(), key); };
    h.lines = [](qint64, const QString& no) { return AssemblyLines(no); };
    h.approve = [this](int r) { return ApproveAssembly(kind(), m_pendingPage->list().value(r, "id").toLongLong()); };
    h.deleteDoc = [this](qint64) {
        // The number is taken before the deletion because the log entry still needs it afterwards.
        const QString no = m_pendingPage->currentNo();
        DeletePendingAssembly(no);
        WriteLog(QStringLiteral("删除未审核") + docTitle() + no);
        return Outcome::success();
    };
    h.redate = [this](const QString& no, const QString& newNo, const QDate& date) {
        const QString newDate = DateText(date);
        // The number that RedatePendingAssembly returns is the one logged and passed back, not the
        // requested newNo, so callers must go on with the returned value.
        const QString now = RedatePendingAssembly(no, newNo, newDate);
        WriteLog(QStringLiteral("更改") + docTitle() + no + QStringLiteral("的日期为") + newDate +
                 QStringLiteral("，单号") + now);
        return now;
    };
    h.addLine = [this](qint64) {
        Session& ss = session();
        // While the picker runs, this code makes context() answer with the selected pending
        // document instead of the entry. It is set back to "cfkb" afterwards; left as it is, later
        // calls of context() from the entry page would get the pending document.
        ss.SubModuleCode = QStringLiteral("cfkb_sh");
        ss.PickedKey = m_pendingPage->currentText("g_sn");
        TF_Cfkb_Add& picker = WindowRegistry::get<TF_Cfkb_Add>();
        picker.setOwner(this);
        Modal().run(picker);
        ss.SubModuleCode = QStringLiteral("cfkb");
        ss.PickedKey.clear();
    };
    h.changeLine = [this](qint64, int r) {
        const ListModel& lines = m_pendingPage->lines();
        Session& ss = session();
        ss.ModuleCode = QStringLiteral("cfkb_sh");
        ss.SubModuleCode = QStringLiteral("cfkb_sh");
        editLine(LineMode::Pending, lines.value(r, "id").toLongLong(), lines.text(r, "g_sn"));
        // editLine clears ModuleCode and PickedKey but leaves SubModuleCode alone, so it is
        // restored here.
        ss.SubModuleCode = QStringLiteral("cfkb");
    };
    h.deleteLine = [this](qint64, qint64 lineId) {
        const QString no = m_pendingPage->currentNo();
        const bool gone = DeletePendingAssemblyLine(no, lineId);
        if (gone) WriteLog(QStringLiteral("删除未审核") + docTitle() + no);
        return gone;
    };
    h.canPrintList = [] { return seeCost(); };
    h.printList = [this] {
        // left(4) drops the final character of the document title: "商品拆分单" becomes "商品拆分", and the
        // list is headed "待审核商品拆分单据表".
        printList(m_pendingPage->grid(), m_pendingPage->list(),
                  QStringLiteral("待审核") + docTitle().left(4) + QStringLiteral("单据表"), {});
    };

    s.showFocusedNo = true;
    makePendingPage(s, h, ui->pagePendingDocs);
    ui->layPending->addWidget(m_pendingPage, 1);
}

void TF_Cfkb::FormActivate() {
    session().SubModuleCode = QStringLiteral("cfkb");
    ui->btnCxUncheck->setEnabled(HasRight("kcgl", 12));
    ui->btnCxPrint->setEnabled(seeCost());
    for (QWidget* w : std::initializer_list<QWidget*>{ui->lblCost, ui->lblCostCaption, ui->lblTotal,
                                                      ui->lblTotalCaption})
        w->setVisible(seeCost());
    {
        // The signal is blocked and pageChanged called by hand so that the first page is prepared
        // exactly once, whether or not the tab was already at 0. Without the call, a window
        // activated on tab 0 would keep its old entry, as an unchanged index emits nothing.
        const QSignalBlocker b(ui->cxPage);
        ui->cxPage->setCurrentIndex(0);
    }
    pageChanged(0);
}

// Adapts the shared pages to the kind of the current tab. It has to run before a page loads its
// data, because the entry tables and the grids' columns are switched here as well as the captions.
void TF_Cfkb::applyKindTexts() {
    const Assembly k = kind();
    const bool s = split(k);
    const QString w = AssemblyKindOf(k).word;
    ui->lblExplain->setText(s ? QStringLiteral("商品拆分是把库存中已有的某种商品拆分成其他几种商品!")
                              : QStringLiteral("商品捆绑是把库存中已有的几种商品捆绑成其他某种商品!"));
    ui->lblDate->setText(w + QStringLiteral("日期："));
    ui->lblWarehouse->setText(s ? QStringLiteral("出库仓库：") : QStringLiteral("入库仓库："));
    ui->lblGoods->setText(s ? QStringLiteral("被拆商品编号：") : QStringLiteral("捆绑成的商品："));
    ui->lblQty->setText(w + QStringLiteral("数量："));
    ui->lblBox->setText(s ? QStringLiteral("被拆分的商品信息") : QStringLiteral("捆绑成的商品信息"));
    ui->lblTotalCaption->setText(w + QStringLiteral("总额："));
    ui->lblStep2->setText(s ? QStringLiteral("拆分成的商品") : QStringLiteral("捆绑的商品"));
    ui->lblStep3->setText(w + QStringLiteral("结果"));
    ui->lblFinalNote->setText(QStringLiteral("在确定") + w + QStringLiteral("结果没有错误后，点击“确定”按钮完成") +
                              w + QStringLiteral("。\r仓库金额与入库金额不相符时，差价将写入营业费用--") + w +
                              QStringLiteral("差价中，可在营业情况表中查询。"));
    ui->lblShExplain->setText(
        QStringLiteral("说明：“待审核”的商品") + w +
        QStringLiteral("单只有变成“已审核”状态后，才能使库存量、账务等信息发生变化。“已审核”状态"
                       "的单据不允许再修改，“待审核”的允许修改。"));
    setEntryTables(AssemblyKindOf(k).tables);
    setLineColumns(entryColumns(k));
    m_preview->setColumns(previewColumns(k));
    ApplyColumnRules(ui->gridPreview, *m_preview);
    m_pendingPage->list().setColumns(headerColumns(k, false));
    m_pendingPage->lines().setColumns(lineColumns(k));
    m_pendingPage->activate();
    m_query->setColumns(headerColumns(k, true));
    m_queryLines->setColumns(lineColumns(k));
    ApplyColumnRules(ui->cxGridCx, *m_query);
    ApplyColumnRules(ui->cxGridCxLines, *m_queryLines);
}

// Tab 5, for example, gives page 2 and, through kind(), a bundle. Each switch starts the page
// afresh: the entry is reset, the pending search key is emptied, and the query goes back to the
// range from the first of the current month to today.
void TF_Cfkb::pageChanged(int tab) {
    const int page = tab / 2;
    ui->pages->setCurrentIndex(page);
    applyKindTexts();
    if (page == 0) {
        resetEntry();
    } else if (page == 1) {
        m_pendingPage->keyEdit()->clear();
        m_pendingPage->search();
    } else {
        const QDate today = Clock::now().date();
        ui->dateCx1->setDate(QDate(today.year(), today.month(), 1));
        ui->dateCx2->setDate(today);
        ui->tCxGoods->clear();
        searchQuery();
    }
}

// ---- entry page ----

void TF_Cfkb::lockHeader(bool locked) {
    // These are the inputs the preview was made from, so they stay fixed until the user steps back
    // or a save resets the entry.
    for (QWidget* w : std::initializer_list<QWidget*>{ui->comCk, ui->tSl, ui->dateCf, ui->btnChoose})
        w->setEnabled(!locked);
}

void TF_Cfkb::resetEntry() {
    // Refilling the warehouse combo fires warehouseChanged; the flag makes it return at once until
    // the new entry is complete.
    m_initialising = true;
    m_goodsSn.clear();
    ui->pnlChooser->hide();
    ui->tFind->clear();
    ui->steps->setCurrentIndex(0);
    // The number has to be set before the leftover lines are dropped and reloaded below, since
    // both work on docNo().
    newDocument(Clock::now().date());
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "",
                              "where u_kc <> 0 and coalesce(u_name,'') <> ''", "id", "u_sn");
    FillCombo(ui->comUser, users);
    ui->comUser->setCurrentIndex(ui->comUser->count() ? 0 : -1);
    ui->tnote->clear();
    FillOperatorWarehouses(ui->comCk);
    ui->comCk->setCurrentIndex(ui->comCk->count() ? 0 : -1);
    clearHeaderGoods(true);
    // Lines an abandoned entry left under this number go.
    DropAssemblyEntryLines(kind(), docNo());
    reloadLines();
    lockHeader(false);
    m_initialising = false;
}

// Empties the shown goods. With forget set, the chosen goods number goes too and the quantity
// returns to 1; without it, m_goodsSn and the quantity survive, so a later change of warehouse can
// look the same goods up again.
void TF_Cfkb::clearHeaderGoods(bool forget) {
    for (QLabel* l : {ui->lblName, ui->lblSpec, ui->lblUnit, ui->lblColor, ui->lblStock, ui->lblCost, ui->lblTotal})
        l->clear();
    ui->tGoodsSn->clear();
    ui->mSerial->clear();
    if (forget) {
        m_goodsSn.clear();
        ui->tSl->setText(QStringLiteral("1"));
    }
}

// Stock and cost are those of the warehouse selected now, which is why warehouseChanged comes back
// here. The total is updated explicitly because only the quantity field is connected to
// updateTotal, and setting labels triggers nothing.
void TF_Cfkb::fillHeaderGoods(const QString& goodsSn) {
    const AssemblyGoods g = ReadAssemblyGoods(goodsSn, ComboCode(ui->comCk));
    ui->tGoodsSn->setText(goodsSn);
    ui->lblName->setText(g.name);
    ui->lblSpec->setText(g.spec);
    ui->lblUnit->setText(g.unit);
    ui->lblColor->setText(g.color);
    ui->lblStock->setText(g.stock.toString());
    ui->lblCost->setText(g.cost.toString());
    m_goodsSn = goodsSn;
    m_chooserStock = g.stock;
    updateTotal();
}

void TF_Cfkb::updateTotal() {
    // Empty labels mean that no goods are shown, so there is nothing to multiply. Otherwise a cost
    // of 12.5 and a quantity of 4 give a total of 50.
    if (ui->lblCost->text().isEmpty() || ui->lblStock->text().isEmpty()) return;
    ui->lblTotal->setText(
        (Decimal::fromString(ui->lblCost->text()) * Decimal::fromString(ui->tSl->text())).toString());
}

// Looks the chosen goods up in the new warehouse. If they have a stock row there, the header is
// refilled. If not, a split loses its goods, while a bundle keeps them with stock, cost and total
// at zero, since its product may enter a warehouse that has not held it.
void TF_Cfkb::warehouseChanged() {
    if (m_initialising || m_goodsSn.isEmpty()) return;
    const AssemblyGoods g = ReadAssemblyGoods(m_goodsSn, ComboCode(ui->comCk));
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
    // Has to follow the clearing, which empties these same labels. Zeros instead of blanks also
    // let updateTotal go on working when the quantity changes.
    for (QLabel* l : {ui->lblStock, ui->lblCost, ui->lblTotal})
        l->setText(QStringLiteral("0"));
    m_chooserStock = Decimal();
}

void TF_Cfkb::btnChooseClick() {
    if (ui->comCk->count() == 0) {
        ShowInfo(QStringLiteral("请添加仓库信息！"));
        return;
    }
    ui->tFind->clear();
    // Called explicitly because clearing a search field that is already empty emits no
    // textChanged, and the list would then still show the goods of an earlier warehouse or kind.
    searchChooser();
    ui->pnlChooser->show();
    ui->tFind->setFocus();
}

void TF_Cfkb::searchChooser() {
    const ListOrder o = ListOrderOf(*m_chooser);
    QSqlQuery q = AssemblyChooserGoods(kind(), ComboCode(ui->comCk), docNo(), ui->tFind->text(), o.field,
                                       o.descending);
    m_chooser->load(q);
    FocusFirstRow(ui->gridChooser, *m_chooser);
}

void TF_Cfkb::chooserPick() {
    const int r = FocusedRow(ui->gridChooser, *m_chooser);
    if (r < 0) return;
    fillHeaderGoods(m_chooser->text(r, "g_sn"));
    ui->pnlChooser->hide();
}

SourceRows TF_Cfkb::entryLines(const QString& docNo) {
    return RowsOfQuery(AssemblyEntryLines(kind(), docNo));
}

void TF_Cfkb::linesChanged() {
    // Without lines there is nothing to change, delete or print, so those buttons disappear, while
    // the next-step button stays visible but disabled.
    const bool any = hasLines();
    ui->btnModi->setVisible(any);
    ui->btnDele->setVisible(any);
    ui->btnPrint->setVisible(any);
    ui->btnNext->setEnabled(any);
}

void TF_Cfkb::linesCopied(const QString& docNo) {
    // The parameter hides the method of the same name, hence this->. A differing number is adopted
    // before the reload so that the grid shows the lines stored under it.
    if (docNo != this->docNo()) setDocNo(docNo);
    reloadLines();
}

AssemblyContext TF_Cfkb::context() {
    AssemblyContext c;
    c.kind = kind();
    if (session().SubModuleCode == QLatin1String("cfkb_sh")) {
        // With no pending document selected, the result carries just the kind: its number is empty
        // and pending stays false.
        if (m_pendingPage->currentRow() < 0) return c;
        c.pending = true;
        c.docNo = m_pendingPage->currentNo();
        c.date = m_pendingPage->currentText("rq");
        c.headerGoods = m_pendingPage->currentText("g_sn");
        return c;
    }
    c.docNo = docNo();
    c.date = dateText();
    c.headerGoods = m_goodsSn;
    return c;
}

void TF_Cfkb::btnAddClick() {
    // Lines may be added only in the first step, since the preview of the second would no longer
    // match them.
    if (ui->steps->currentIndex() != 0) return;
    Session& s = session();
    s.PickedKey = m_goodsSn;
    s.SubModuleCode = QStringLiteral("cfkb");
    TF_Cfkb_Add& picker = WindowRegistry::get<TF_Cfkb_Add>();
    picker.setOwner(this);
    Modal().run(picker);
    s.PickedKey.clear();
    reloadLines();
}

// Expects the caller to have set ModuleCode, and clears it together with PickedKey once the dialog
// is done. Reloading the lines is also left to the caller, because entry and pending lines live in
// different grids.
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
    // A double click on the grid arrives here as well, even while the button is hidden for lack of
    // lines.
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

// Collects the header from the fields each time it is called, so the check before the preview and
// the save both see the current input. Cost is read from its label, which holds the value even
// when it is hidden from operators who may not see costs.
AssemblyHeader TF_Cfkb::header() const {
    AssemblyHeader h;
    h.kind = kind();
    h.docNo = docNo();
    h.warehouse = ComboCode(ui->comCk);
    h.date = dateText();
    h.goodsSn = m_goodsSn;
    h.userSn = ComboCode(ui->comUser);
    h.note = ui->tnote->text();
    h.serials = ui->mSerial->toPlainText();
    h.qty = Decimal::fromString(ui->tSl->text());
    h.cost = Decimal::fromString(ui->lblCost->text());
    // A split uses the stock remembered when the goods were last read; a bundle uses the figure in
    // the label, which is zero if its warehouse has no row for the goods.
    h.stock = split(h.kind) ? m_chooserStock : Decimal::fromString(ui->lblStock->text());
    return h;
}

void TF_Cfkb::btnNextClick() {
    // The preview is queried only once AssemblyNextStep has accepted the header. AssemblyPreview
    // is given no document to work from, so this order must be kept. On refusal the first step
    // stays open and editable.
    if (!hasLines() || !refuse(AssemblyNextStep(header()))) return;
    QSqlQuery q = AssemblyPreview();
    m_preview->load(q);
    ui->steps->setCurrentIndex(1);
    lockHeader(true);
}

void TF_Cfkb::btnOkClick() {
    if (ui->steps->currentIndex() != 1) return;
    // Disabled during the save so that a second click cannot start another one.
    ui->btnOk->setEnabled(false);
    const SaveResult r = SaveAssembly(header());
    ui->btnOk->setEnabled(true);
    refuse(r.outcome);
    // The reset depends on saved and not on the outcome, which is reported either way. If nothing
    // was saved, the lines and the preview remain for another try.
    if (r.saved) resetEntry();
}

void TF_Cfkb::printEntry(bool preview) {
    if (!hasLines()) return;
    const Assembly k = kind();
    // The stem names the report by kind, with "2" added for operators who may not see costs: a
    // bundle printed by such an operator uses "kbd2", a split with costs "cfd".
    const QString stem = (split(k) ? QStringLiteral("cfd") : QStringLiteral("kbd")) +
                         (seeCost() ? QString() : QStringLiteral("2"));
    const QList<QPair<QString, QString>> vars{{"jhDate", dateText()},
                                              {"aName", session().CurOperName},
                                              {"ckName", ui->comCk->currentText()},
                                              {"uName", ui->comUser->currentText()},
                                              {"gName", ui->lblName->text()},
                                              {"gSn", m_goodsSn},
                                              {"dwName", ui->lblUnit->text()},
                                              {"ggName", ui->lblSpec->text()},
                                              {"colorName", ui->lblColor->text()},
                                              {"cfCbj", ui->lblCost->text()},
                                              {"cfSl", ui->tSl->text()},
                                              {"cfZje", ui->lblTotal->text()},
                                              {"cfNote", ui->tnote->text().trimmed()}};
    ShowEntryDocReport(this, stem, vars, docNo(), AssemblyKindOf(k).code, preview);
}

void TF_Cfkb::f5() {
    if (ui->pages->currentIndex() != 0) return;
    // An open chooser takes the key first, so F5 picks goods there and saves only from the preview
    // step. In the first step with the chooser closed it does nothing.
    if (ui->pnlChooser->isVisible())
        chooserPick();
    else if (ui->steps->currentIndex() == 1)
        btnOkClick();
}

void TF_Cfkb::esc() {
    // The first Esc just closes an open chooser; the window itself closes when none is open.
    if (ui->pages->currentIndex() == 0 && ui->pnlChooser->isVisible()) {
        ui->pnlChooser->hide();
        return;
    }
    close();
}

// F2 adds a line, refreshes the pending list or runs the query, depending on the page. It counts
// as handled even when the entry page ignores it during the preview or with the chooser open;
// other keys are left to the caller.
bool TF_Cfkb::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    switch (ui->pages->currentIndex()) {
    case 0:
        if (ui->steps->currentIndex() == 0 && !ui->pnlChooser->isVisible()) ui->btnAdd->click();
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
