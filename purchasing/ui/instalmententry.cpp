// The new document's page and the pending page of the warehousing and outbound windows.
#include "approveall.h"
#include "cgrk_add.h"
#include "cgrk_sele.h"
#include "clock.h"
#include "commonroutines.h"
#include "defaults.h"
#include "docfields.h"
#include "docreport.h"
#include "floatpanel.h"
#include "gridkit.h"
#include "instalmentwindow.h"
#include "menuregistry.h"
#include "messages.h"
#include "pendinglist.h"
#include "picker.h"
#include "picklists.h"
#include "session.h"
#include "settingscache.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
// Makes a grid and its model together. The model is handed back through the reference and belongs
// to the parent widget, so it lives as long as the page it is on.
QTableView* boundGrid(QWidget* parent, const QString& name, ListModel*& model,
                      const QList<ColumnSpec>& columns) {
    auto* g = NamedWidget<QTableView>(parent, name);
    model = new ListModel(parent);
    BindGrid(g, model, columns);
    return g;
}

// A row outside the list leaves the selection alone, so callers can pass a row remembered from
// before a reload: row 4 is ignored once only four rows, 0 to 3, are left.
void selectRow(QTableView* grid, const ListModel& model, int row) {
    if (row < 0 || row >= model.rowCount()) return;
    grid->setCurrentIndex(model.index(row, 0));
}
} // namespace

// Builds the page for a new document and connects it; the side decides the captions and the field
// prefix, while the layout is the same for both. The page is returned without a parent, for the
// caller to place. The names given to the widgets and actions are part of the contract:
// resetEntry() and updateBottomJe() look several of them up with findChild(), so a renamed one
// must be changed there too.
QWidget* TInstalmentWindow::buildEntryPage() {
    const bool in = m_side == InstalmentSide::Warehousing;
    auto* entry = new QWidget;
    auto* el = new QVBoxLayout(entry);
    auto* head = new QHBoxLayout;
    m_date = NamedWidget<QDateEdit>(entry, "dateCg");
    m_date->setCalendarPopup(true);
    m_date->setDisplayFormat("yyyy-MM-dd");
    m_no = NamedWidget<QLabel>(entry, "jsn");
    m_no->setStyleSheet("color: red; font-weight: bold;");
    m_warehouse = NamedWidget<QComboBox>(entry, "comCk");
    m_party = NamedWidget<QLineEdit>(entry, "tghs");
    m_party->setMaxLength(32);
    m_party->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    auto* partyBtn = NamedButton(entry, "btnGhs", "...");
    head->addWidget(new QLabel(QStringLiteral("收货日期：")));
    head->addWidget(m_date);
    head->addWidget(new QLabel(QStringLiteral("单号")));
    head->addWidget(m_no);
    head->addWidget(new QLabel(in ? QStringLiteral("收货仓库：") : QStringLiteral("出货仓库：")));
    head->addWidget(m_warehouse);
    head->addWidget(new QLabel(in ? QStringLiteral("供货商：") : QStringLiteral("客户：")));
    head->addWidget(m_party);
    head->addWidget(partyBtn);
    el->addLayout(head);

    // The party search panel, shown while a party is looked for.
    m_partyPanel = NamedWidget<QWidget>(entry, "pnlGhs");
    auto* pp = new QVBoxLayout(m_partyPanel);
    auto* pr = new QHBoxLayout;
    pr->addWidget(new QLabel(in ? QStringLiteral("查找供货商(F2)：") : QStringLiteral("查找客户(F2)：")));
    m_partyKey = NamedWidget<QLineEdit>(m_partyPanel, "tGhsKey");
    pr->addWidget(m_partyKey);
    auto* partyOk = NamedButton(m_partyPanel, "btnGhsOK", QStringLiteral("确定(F5)"));
    auto* partyExit = NamedButton(m_partyPanel, "btnGhsExit", QStringLiteral("退出(Esc)"));
    pr->addWidget(partyOk);
    pr->addWidget(partyExit);
    pp->addLayout(pr);
    // The party fields carry the same endings on both sides and differ only in this prefix, for
    // example ghs_name and kh_name. The searches and partyChosen() build their field names the
    // same way.
    const QString p = in ? "ghs_" : "kh_";
    m_partyGrid =
        boundGrid(m_partyPanel, "gridGhs", m_parties,
                  {{p + "name", in ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), 160},
                   {p + "lxr", QStringLiteral("联系人"), 70},
                   {p + "tele", QStringLiteral("联系电话"), 100},
                   {p + "address", QStringLiteral("联系地址"), 160}});
    pp->addWidget(m_partyGrid);
    el->addWidget(m_partyPanel);

    // The barcode panel floats over the lines: dragged by its two pictures, hidden by its close
    // button or its menu, put back near the bottom left whenever the window is resized.
    auto* barPanel = NamedWidget<QFrame>(entry, "pnlSptm");
    barPanel->setFrameShape(QFrame::StyledPanel);
    auto* bar = new QHBoxLayout(barPanel);
    auto* grip1 = NamedWidget<QLabel>(barPanel, "imgSptm1");
    bar->addWidget(grip1);
    bar->addWidget(new QLabel(QStringLiteral("条码："), barPanel));
    m_barcode = NamedWidget<QLineEdit>(barPanel, "tSptm");
    m_barcode->setMinimumWidth(220);
    bar->addWidget(m_barcode);
    auto* barMenu = NamedWidget<QToolButton>(barPanel, "btnSptmMenu");
    barMenu->setArrowType(Qt::DownArrow);
    bar->addWidget(barMenu);
    auto* barClose = NamedWidget<QToolButton>(barPanel, "btnSptmClose");
    barClose->setText(QStringLiteral("×"));
    bar->addWidget(barClose);
    auto* grip2 = NamedWidget<QLabel>(barPanel, "imgSptm2");
    bar->addWidget(grip2);
    m_scanPanel = new FloatPanel(barPanel, entry);
    m_scanPanel->addGrip(grip1);
    m_scanPanel->addGrip(grip2);
    m_scanPanel->setCloseButton(barClose);
    m_scanPanel->setMenuButton(barMenu, QStringLiteral("隐藏条码输入面板(&Y)"));
    // scanBarcode() reads this tick to decide whether the line editor opens straight after a
    // successful scan.
    m_editAfterScan = m_scanPanel->addTick(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
    m_scanPanel->setPlacement(16, 398, 140);

    auto* row = new QHBoxLayout;
    auto* add = NamedButton(entry, "btnAdd", QStringLiteral("商品添加(F2)"));
    auto* modi = NamedButton(entry, "btnModi", QStringLiteral("修改"));
    auto* del = NamedButton(entry, "btnDelete", QStringLiteral("删除"));
    auto* print = NamedButton(entry, "btnPrint", QStringLiteral("打印"));
    auto* printMenu = new QMenu(print);
    QAction* printDoc = printMenu->addAction(QStringLiteral("打印单据(&W)"));
    QAction* previewDoc = printMenu->addAction(QStringLiteral("预览单据(&X)"));
    print->setMenu(printMenu);
    for (QPushButton* b : {add, modi, del, print})
        row->addWidget(b);
    row->addStretch();
    el->addLayout(row);

    // The model also holds fields that have no column here: editLine() reads id and id2 from it,
    // so the query behind it must keep delivering them.
    m_lineGrid = boundGrid(
        entry, "gridLines", m_lines,
        {{"g_sn", QStringLiteral("商品编号"), 90},
         {"g_name", QStringLiteral("商品名称"), 140},
         {"dw_name", QStringLiteral("单位"), 50},
         {"gg_name", QStringLiteral("规格型号"), 90},
         {"color_name", QStringLiteral("颜色"), 60},
         {"qty", in ? QStringLiteral("入库数量") : QStringLiteral("出库数量"), 70, "0.##", FooterKind::Sum},
         {"source", in ? QStringLiteral("进货单号") : QStringLiteral("销售单号"), 120},
         {"serials", QStringLiteral("手机串号"), 160},
         {"t_jhrq", QStringLiteral("交货日期"), 90}});
    el->addWidget(m_lineGrid);

    auto* foot = new QHBoxLayout;
    foot->addWidget(new QLabel(in ? QStringLiteral("入库数量：") : QStringLiteral("出库数量：")));
    m_total = NamedWidget<QLineEdit>(entry, "trksl");
    m_total->setReadOnly(true);
    foot->addWidget(m_total);
    m_user = NamedWidget<QComboBox>(entry, "comUser");
    foot->addWidget(new QLabel(QStringLiteral("经  办  人：")));
    foot->addWidget(m_user);
    m_note = NamedWidget<QLineEdit>(entry, "tnote");
    m_note->setMaxLength(100);
    InstallSearchKeyFilter(m_note);
    foot->addWidget(new QLabel(QStringLiteral("备         注：")));
    foot->addWidget(m_note);
    auto* saveBtn = NamedButton(entry, "btnSave", QStringLiteral("保存(F5)"));
    auto* exitBtn = NamedButton(entry, "btnExit", QStringLiteral("退出(Esc)"));
    foot->addWidget(saveBtn);
    foot->addWidget(exitBtn);
    el->addLayout(foot);

    // The line grid's menu.
    m_lineGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    // The member pointer is captured by value because the connection outlives this function. Going
    // through Guard() gives menu entries the same handling as the other handlers here. The action
    // is returned so that those switched by updateBottomJe() can be given a name.
    auto action = [this](QWidget* owner, const QString& text, void (TInstalmentWindow::*slot)()) {
        auto* a = new QAction(text, owner);
        owner->addAction(a);
        connect(a, &QAction::triggered, this, [this, slot] { Guard([this, slot] { (this->*slot)(); }); });
        return a;
    };
    action(m_lineGrid, QStringLiteral("新增商品(&V)"), &TInstalmentWindow::addByChooser);
    action(m_lineGrid, QStringLiteral("修改商品(&W)"), &TInstalmentWindow::editLine)
        ->setObjectName("actModi");
    action(m_lineGrid, QStringLiteral("删除商品(&X)"), &TInstalmentWindow::deleteLine)
        ->setObjectName("actDelete");
    auto* printSub = new QAction(QStringLiteral("打印单据(&Y)"), m_lineGrid);
    printSub->setObjectName("actPrint");
    // An action does not own the menu set on it, so the window is made the parent.
    auto* sub = new QMenu(this);
    sub->addAction(QStringLiteral("打印单据(&Y)"), this, [this] { Guard([this] { printEntry(false); }); });
    sub->addAction(QStringLiteral("预览单据(&Z)"), this, [this] { Guard([this] { printEntry(true); }); });
    printSub->setMenu(sub);
    m_lineGrid->addAction(printSub);
    auto* toggleBar = new QAction(QStringLiteral("隐藏条码输入面板(&Z)"), m_lineGrid);
    toggleBar->setObjectName("actToggleSptm");
    m_lineGrid->addAction(toggleBar);
    connect(toggleBar, &QAction::triggered, m_scanPanel, &FloatPanel::toggle);
    // The entry's caption follows the panel, however it was hidden or shown.
    connect(m_scanPanel, &FloatPanel::shownChanged, toggleBar, [this, toggleBar](bool shown) {
        toggleBar->setText(shown ? QStringLiteral("隐藏条码输入面板(&Z)") : QStringLiteral("显示条码输入面板(&Z)"));
        // The next scan goes into the panel shown again.
        if (shown) m_barcode->setFocus();
    });

    onClick(add, &TInstalmentWindow::addByChooser);
    onClick(modi, &TInstalmentWindow::editLine);
    onClick(del, &TInstalmentWindow::deleteLine);
    onClick(saveBtn, &TInstalmentWindow::save);
    onClick(exitBtn, &TInstalmentWindow::reject);
    onClick(partyBtn, &TInstalmentWindow::partyEdited);
    onClick(partyOk, &TInstalmentWindow::partyChosen);
    // Leaving the panel this way keeps the party chosen before: neither m_partySn nor the name
    // field is touched.
    connect(partyExit, &QPushButton::clicked, m_partyPanel, &QWidget::hide);
    connect(printDoc, &QAction::triggered, this, [this] { Guard([this] { printEntry(false); }); });
    connect(previewDoc, &QAction::triggered, this, [this] { Guard([this] { printEntry(true); }); });
    connect(m_lineGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { editLine(); }); });
    connect(m_partyGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { partyChosen(); }); });
    connect(m_barcode, &QLineEdit::returnPressed, this, [this] { Guard([this] { scanBarcode(); }); });
    // Only typing opens the search panel. The names set by partyChosen() and resetEntry() do not
    // fire textEdited, so the panel stays closed after them.
    connect(m_party, &QLineEdit::textEdited, this, [this] { Guard([this] { partyEdited(); }); });
    // Covers typing in the panel's own field. Text that partyEdited() copies into it fires no
    // textEdited, which is why that method applies the search itself.
    connect(m_partyKey, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString p = m_side == InstalmentSide::Warehousing ? "ghs_" : "kh_";
        m_parties->setSearch(t.trimmed(),
                             {p + "name", p + "jm", p + "sn", p + "tele", p + "address", p + "lxr"});
    });
    // Setting the date by code fires this signal as well. While m_resetting is true it must not
    // renumber staged lines.
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        if (!m_resetting) dateChanged();
    });
    bindKeys(saveBtn, exitBtn);
    return entry;
}

// Builds the page of stored documents awaiting approval: the document list on top, the lines of
// the focused document below. Buttons and menu entries lead to the same methods. As on the entry
// page, the names of the line buttons and their actions are looked up again, here by
// setShspList().
QWidget* TInstalmentWindow::buildPendingPage() {
    const bool in = m_side == InstalmentSide::Warehousing;
    auto* pend = new QWidget;
    auto* pl = new QVBoxLayout(pend);
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(new QLabel(QStringLiteral("单据号/仓库/备注：")));
    m_pendingKey = NamedWidget<QLineEdit>(pend, "tKey2");
    InstallSearchKeyFilter(m_pendingKey);
    keyRow->addWidget(m_pendingKey);
    auto* search = NamedButton(pend, "btnSearch2", QStringLiteral("查询(F2)"));
    keyRow->addWidget(search);
    keyRow->addStretch();
    pl->addLayout(keyRow);
    // ck_sn and party_sn have no column but must be in the rows: pendingAddLines() takes the
    // document's warehouse and party from them.
    m_pendingGrid = boundGrid(
        pend, "gridPending", m_pending,
        {{"party", in ? QStringLiteral("供货商名称") : QStringLiteral("客户名称"), 140},
         {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"docdate", QStringLiteral("开单日期"), 90},
         {"ck_name", QStringLiteral("仓库"), 90},
         {"qty", in ? QStringLiteral("入库数量") : QStringLiteral("出库数量"), 70, "0.##", FooterKind::Sum},
         {"u_name", QStringLiteral("经办人"), 70},
         {"a_name", QStringLiteral("操作员"), 70},
         {"note", QStringLiteral("备注"), 150}});
    pl->addWidget(m_pendingGrid);
    auto* pb = new QHBoxLayout;
    auto* view = NamedButton(pend, "btnView", QStringLiteral("查看单据"));
    auto* delDoc = NamedButton(pend, "btnDeleteDoc", QStringLiteral("删除单据"));
    auto* printList = NamedButton(pend, "btnPrintList", QStringLiteral("打印"));
    auto* check = NamedButton(pend, "btnCheck", QStringLiteral("单据审核"));
    auto* checkAll = NamedButton(pend, "btnCheckAll", QStringLiteral("审核全部"));
    auto* exportBtn = NamedButton(pend, "btnExport", QStringLiteral("导出"));
    auto* exit2 = NamedButton(pend, "btnExit2", QStringLiteral("退出"));
    for (QPushButton* b : {view, delDoc, printList, check, checkAll, exportBtn, exit2})
        pb->addWidget(b);
    pl->addLayout(pb);
    auto* whRow = new QHBoxLayout;
    whRow->addWidget(new QLabel(QStringLiteral("仓库：")));
    m_pendingWarehouse = NamedWidget<QLabel>(pend, "lblShCk");
    whRow->addWidget(m_pendingWarehouse);
    whRow->addStretch();
    pl->addLayout(whRow);
    // The rows also carry id, id2 and g_xlh, which pendingEditLine() and pendingSerials() read
    // although the grid does not show them.
    m_pendingLinesGrid = boundGrid(
        pend, "gridPendingLines", m_pendingLines,
        {{"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"g_sn", QStringLiteral("商品编号"), 90},
         {"g_name", QStringLiteral("商品名称"), 140},
         {"gg_name", QStringLiteral("规格型号"), 90},
         {"color_name", QStringLiteral("颜色"), 60},
         {"dw_name", QStringLiteral("单位"), 50},
         {"qty", QStringLiteral("数量"), 70, "0.##", FooterKind::Sum},
         {"source", in ? QStringLiteral("进货单号") : QStringLiteral("销售单号"), 120},
         {"t_jhrq", QStringLiteral("交货日期"), 90}});
    pl->addWidget(m_pendingLinesGrid);
    auto* lb = new QHBoxLayout;
    auto* shAdd = NamedButton(pend, "btnShAdd", QStringLiteral("新增商品"));
    auto* shModi = NamedButton(pend, "btnShModi", QStringLiteral("修改商品"));
    auto* shDele = NamedButton(pend, "btnShDele", QStringLiteral("删除商品"));
    auto* shSerials = NamedButton(pend, "btnShSerials", QStringLiteral("查看串号"));
    for (QPushButton* b : {shAdd, shModi, shDele, shSerials})
        lb->addWidget(b);
    lb->addStretch();
    pl->addLayout(lb);

    // The lists' menus, enabled like the buttons.
    m_pendingGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    m_pendingLinesGrid->setContextMenuPolicy(Qt::ActionsContextMenu);
    auto action = [this](QWidget* owner, const QString& text, void (TInstalmentWindow::*slot)()) {
        auto* a = new QAction(text, owner);
        owner->addAction(a);
        connect(a, &QAction::triggered, this, [this, slot] { Guard([this, slot] { (this->*slot)(); }); });
        return a;
    };
    action(m_pendingGrid, QStringLiteral("单据审核(&W)"), &TInstalmentWindow::approveSelected)
        ->setObjectName("actCheck");
    action(m_pendingGrid, QStringLiteral("查看单据(&X)"), &TInstalmentWindow::viewPending);
    action(m_pendingGrid, QStringLiteral("删除单据(&Y)"), &TInstalmentWindow::deletePending);
    action(m_pendingGrid, QStringLiteral("打印(&Z)"), &TInstalmentWindow::printPendingList);
    action(m_pendingGrid, QStringLiteral("导出Excel表(&E)"), &TInstalmentWindow::exportPending);
    action(m_pendingLinesGrid, QStringLiteral("增加商品(&X)"), &TInstalmentWindow::pendingAddLines)
        ->setObjectName("actShAdd");
    action(m_pendingLinesGrid, QStringLiteral("修改商品(&Y)"), &TInstalmentWindow::pendingEditLine)
        ->setObjectName("actShModi");
    action(m_pendingLinesGrid, QStringLiteral("删除商品 (&Z)"), &TInstalmentWindow::pendingDeleteLine)
        ->setObjectName("actShDele");

    onClick(search, &TInstalmentWindow::searchPending);
    onClick(view, &TInstalmentWindow::viewPending);
    onClick(delDoc, &TInstalmentWindow::deletePending);
    onClick(printList, &TInstalmentWindow::printPendingList);
    onClick(check, &TInstalmentWindow::approveSelected);
    onClick(checkAll, &TInstalmentWindow::approveAll);
    onClick(exportBtn, &TInstalmentWindow::exportPending);
    onClick(exit2, &TInstalmentWindow::reject);
    onClick(shAdd, &TInstalmentWindow::pendingAddLines);
    onClick(shModi, &TInstalmentWindow::pendingEditLine);
    onClick(shDele, &TInstalmentWindow::pendingDeleteLine);
    onClick(shSerials, &TInstalmentWindow::pendingSerials);
    // The selection model comes with the bound model, so this connection has to follow
    // boundGrid(). Giving the grid another model later would bring a new selection model without
    // it.
    connect(m_pendingGrid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { Guard([this] { setShspList(); }); });
    connect(m_pendingGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { viewPending(); }); });
    connect(m_pendingLinesGrid, &QTableView::doubleClicked, this,
            [this] { Guard([this] { pendingEditLine(); }); });
    // Coming to page 1 starts with an empty key and a new search, so documents saved on the entry
    // page in the meantime appear. Page changes during a reset are ignored.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) {
        if (page != 1 || m_resetting) return;
        m_pendingKey->clear();
        Guard([this] { searchPending(); });
    });
    return pend;
}

// The date in the text form that the staging, redating and report calls take; it does not depend
// on how the field displays it.
QString TInstalmentWindow::entryDate() const {
    return m_date->date().toString("yyyy-MM-dd");
}

// Puts the entry page into the state of a new document: session codes, date, a new number, empty
// fields and the default party. It does not read any lines; that is left to openGridViewData().
void TInstalmentWindow::resetEntry() {
    const bool in = m_side == InstalmentSide::Warehousing;
    Session& s = session();
    s.SubModuleCode = in ? "cgjh" : "spck";
    s.HandOverValue.clear();
    s.ContextCode.clear();
    s.ModuleCode.clear();
    findChild<QWidget*>("btnSave")->setEnabled(true);
    m_partyPanel->hide();
    m_date->setDate(QDate::fromString(Today(), "yyyy-MM-dd"));
    // Cleared after the date is set, so that no date counts as already handled and the operator's
    // first change is carried out.
    m_redatedFor.clear();
    m_no->setText(NextInstalmentNo(m_side));
    m_note->clear();
    m_barcode->clear();
    m_scanPanel->show();
    m_partyKey->clear();
    m_pendingKey->clear();
    // The code and the name are set as a pair. The code is what the chooser and the report
    // receive; typing in the name field alone does not change it, only taking a row in
    // partyChosen() does.
    m_partySn = in ? GetDefaultSupplierSn() : GetDefaultCustomerSn();
    m_party->setText(in ? GetDefaultSupplierName() : GetDefaultCustomerName());
    if (in)
        OpenSupplierListForOperator();
    else
        OpenCustomerListForOperator();
    // The slot is held by reference and closed only after the model has loaded from its query.
    QuerySlot& parties = in ? OpenSupplierList() : OpenCustomerList();
    m_parties->load(parties.query());
    parties.close();
    m_barcode->setFocus();
}

// Shows the staged lines stored under the current document number. Methods that receive a new
// number put it into m_no before calling this. It ends in updateBottomJe(), so buttons, locks and
// total follow the lines after each reload.
void TInstalmentWindow::openGridViewData() {
    QSqlQuery q = StagedLines(m_side, docNo());
    m_lines->load(q);
    updateBottomJe();
}

void TInstalmentWindow::updateBottomJe() {
    // One condition drives the whole page: without lines there is nothing to change, delete or
    // print, so those buttons disappear and their menu entries are disabled.
    const bool has = m_lines->rowCount() > 0;
    for (const char* name : {"btnModi", "btnDelete", "btnPrint"})
        findChild<QWidget*>(name)->setVisible(has);
    for (const char* name : {"actModi", "actDelete", "actPrint"})
        findChild<QAction*>(name)->setEnabled(has);
    // Once lines are staged, the warehouse and the party are locked, because the lines were chosen
    // for them; deleting the last line unlocks both.
    m_warehouse->setEnabled(!has);
    m_party->setEnabled(!has);
    findChild<QWidget*>("btnGhs")->setEnabled(!has);
    // The total is asked for by document number, not summed from the grid, and is shown with two
    // decimals: 3 becomes 3.00.
    m_total->setText(InstalmentTotal(m_side, docNo(), true).toString(2));
}

// Opens the panel and carries the typed text over as its search key, trimmed, so that " abc "
// searches for "abc". The button beside the field calls this too and thus searches for the name
// already there.
void TInstalmentWindow::partyEdited() {
    m_partyPanel->show();
    m_partyKey->setText(m_party->text().trimmed());
    const QString p = m_side == InstalmentSide::Warehousing ? "ghs_" : "kh_";
    m_parties->setSearch(m_partyKey->text(),
                         {p + "name", p + "jm", p + "sn", p + "tele", p + "address", p + "lxr"});
}

// Takes the focused party into the document, name and code together, and closes the panel. With no
// row focused, for instance when the search found nothing, the panel stays open.
void TInstalmentWindow::partyChosen() {
    const int r = FocusedRow(m_partyGrid, *m_parties);
    if (r < 0) return;
    const QString p = m_side == InstalmentSide::Warehousing ? "ghs_" : "kh_";
    m_party->setText(m_parties->text(r, p + "name"));
    m_partySn = m_parties->text(r, p + "sn");
    m_partyPanel->hide();
}

void TInstalmentWindow::addByChooser() {
    // The last two values are false and "lines are already staged" here; pendingAddLines() passes
    // true for both.
    InstalmentChooserTarget t{docNo(), ComboCode(m_warehouse), m_partySn, entryDate(),
                              false,   m_lines->rowCount() > 0};
    const QString no = ChooseInstalmentLines(m_side, t);
    session().SubModuleCode = m_side == InstalmentSide::Warehousing ? "cgjh" : "spck";
    // The chooser returns the number its lines went under. An empty result keeps the number shown,
    // and the reload below then runs for that one.
    if (!no.isEmpty()) m_no->setText(no);
    openGridViewData();
    if (m_lines->rowCount() > 0) m_user->setFocus();
}

// Opens the line editor for the focused staged line. Two ids go along: id2 names the source line
// it was taken from, id the staged row itself. The session codes are valid only while the editor
// runs and are cleared afterwards.
void TInstalmentWindow::editLine() {
    const int r = FocusedRow(m_lineGrid, *m_lines);
    if (r < 0) return;
    Session& s = session();
    s.ModuleCode = m_side == InstalmentSide::Warehousing ? "cgjh" : "spck";
    s.PickedKey = m_lines->text(r, "id2");
    InstalmentLineTarget t;
    t.mode = InstalmentLineTarget::Mode::DocLine;
    t.sourceLineId = m_lines->value(r, "id2").toLongLong();
    t.warehouseSn = ComboCode(m_warehouse);
    t.rowId = m_lines->value(r, "id").toLongLong();
    t.qty = Decimal::fromVariant(m_lines->value(r, "qty"));
    t.serials = m_lines->text(r, "serials");
    t.deliveryDate = m_lines->text(r, "t_jhrq");
    EditInstalmentLine(m_side, t);
    s.ModuleCode.clear();
    s.PickedKey.clear();
    openGridViewData();
    // The reload replaces the rows, so the edited line is selected again by its position.
    selectRow(m_lineGrid, *m_lines, r);
}

void TInstalmentWindow::scanBarcode() {
    const BarcodeResult r =
        StageByBarcode(m_side, docNo(), entryDate(), ComboCode(m_warehouse), m_barcode->text());
    // After a refusal the barcode stays in the field and nothing else changes.
    if (!refuse(r.outcome)) return;
    // The number is taken over before the reload, because staging may have put the line under a
    // different one.
    m_no->setText(r.docNo);
    m_barcode->clear();
    openGridViewData();
    // The last row becomes the current one, and it is this row that editLine() opens when the tick
    // is set.
    selectRow(m_lineGrid, *m_lines, m_lines->rowCount() - 1);
    if (m_editAfterScan->isChecked()) editLine();
}

// Moves the staged lines to the number for the new date and shows that number. The date is
// remembered before the attempt, so repeated signals for the same date do nothing, even when the
// attempt failed.
void TInstalmentWindow::dateChanged() {
    const QString date = entryDate();
    if (date == m_redatedFor) return;
    m_redatedFor = date;
    // A failure here keeps the number shown; the lines stay where they are.
    try {
        m_no->setText(RedateStagedLines(m_side, docNo(), date));
    } catch (...) {
    }
    openGridViewData();
}

// Prints the document as it stands on the page: warehouse, date, note and person come from the
// fields, the lines from those stored under the current number. It therefore works before saving,
// but not without lines.
void TInstalmentWindow::printEntry(bool preview) {
    if (m_lines->rowCount() == 0) return;
    const bool in = m_side == InstalmentSide::Warehousing;
    const TSystemParams& sp = SysParams();
    QList<QPair<QString, QString>> vars{
        {"comName", sp.c_name},          {"comTele", sp.c_tele},
        {"comAddress", sp.c_address},    {"ckName", m_warehouse->currentText()},
        {"jhDate", entryDate()},         {"Note", m_note->text().trimmed()},
        {"uName", m_user->currentText()}};
    // The party's details are looked up by its code, so they belong to the party that was chosen
    // even if other text stands in the name field.
    for (const auto& v : InstalmentPartyVariables(m_side, m_partySn))
        vars.append(v);
    if (!in) vars.append({"chkName", QString()});
    ShowEntryDocReport(this, in ? "cgrk" : "spck", vars, docNo(), InstalmentKind(m_side), preview);
}

bool TInstalmentWindow::FormCloseQuery() {
    // Esc in the party search panel only hides it.
    if (m_partyPanel->isVisible()) {
        m_partyPanel->hide();
        return false;
    }
    // The two callbacks are the ways of dealing with staged lines: the first saves the document,
    // the second removes the lines stored under its number.
    return CloseWithStagedRows(
        m_lines->rowCount(),
        [this] {
            save();
            return true;
        },
        [this] { DiscardStagedLines(m_side, docNo()); }, kUnsavedDocQuestion);
}

// F2 depends on what is in front: with the party panel open it goes to the search field, otherwise
// it adds goods on page 0 or searches on page 1. The panel is tested first because it lies on page
// 0. False reports the key as not handled.
bool TInstalmentWindow::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    if (m_partyPanel->isVisible()) {
        m_partyKey->setFocus();
        return true;
    }
    if (m_pages->currentIndex() == 0)
        addByChooser();
    else if (m_pages->currentIndex() == 1)
        searchPending();
    else
        return false;
    return true;
}

// ---- the pending page ----

QString TInstalmentWindow::pendingNo() const {
    // An empty result means that no document is focused; viewPending() and deletePending() stop on
    // it.
    const int r = FocusedRow(m_pendingGrid, *m_pending);
    return r < 0 ? QString() : m_pending->text(r, "gl_djh");
}

// Reads the pending documents again and returns to the one that was focused, found by its number
// because its row may have moved.
void TInstalmentWindow::searchPending() {
    const QString keep = pendingNo();
    QSqlQuery p = PendingInstalmentDocs(m_side, m_pendingKey->text());
    m_pending->load(p);
    // A document no longer in the list gives -1, which becomes 0, the first row. In an empty list
    // row 0 does not exist either and selectRow() does nothing.
    selectRow(m_pendingGrid, *m_pending, std::max(0, m_pending->find("gl_djh", keep)));
    // Called directly because the selection signal does not come when the list is empty or the
    // current row stays the same, while the lines may still have changed.
    setShspList();
}

// Brings the lower half of the page in line with the focused document. It runs on each change of
// row and after each search, so methods that alter a document need only call searchPending().
void TInstalmentWindow::setShspList() {
    const int r = FocusedRow(m_pendingGrid, *m_pending);
    const bool has = r >= 0;
    for (const char* name : {"btnShAdd", "btnShModi", "btnShDele"})
        findChild<QWidget*>(name)->setEnabled(has);
    for (const char* name : {"actShAdd", "actShModi", "actShDele"})
        findChild<QAction*>(name)->setEnabled(has);
    // Without a document the old lines and warehouse are removed, so they cannot be taken for
    // those of another one.
    if (!has) {
        m_pendingLines->clearRows();
        m_pendingWarehouse->clear();
        return;
    }
    m_pendingWarehouse->setText(m_pending->text(r, "ck_name"));
    QSqlQuery q = InstalmentDocLines(m_side, m_pending->text(r, "gl_djh"));
    m_pendingLines->load(q);
}

// Adds lines to the focused stored document. Its own warehouse and party are used, not those on
// the entry page; the date, however, is the entry page's. The number is already known, so the
// chooser's result is not needed.
void TInstalmentWindow::pendingAddLines() {
    const int r = FocusedRow(m_pendingGrid, *m_pending);
    if (r < 0) return;
    const QString no = m_pending->text(r, "gl_djh");
    InstalmentChooserTarget t{
        no, m_pending->text(r, "ck_sn"), m_pending->text(r, "party_sn"), entryDate(), true, true};
    ChooseInstalmentLines(m_side, t);
    session().SubModuleCode = m_side == InstalmentSide::Warehousing ? "cgjh" : "spck";
    // Recounting comes before the search so that the list shows the document's new quantity.
    RecountPendingDoc(m_side, no);
    searchPending();
}

// The counterpart of editLine() for a stored document. It needs both a focused document and a
// focused line: the warehouse comes from the first, the rest from the second.
void TInstalmentWindow::pendingEditLine() {
    const int d = FocusedRow(m_pendingGrid, *m_pending);
    const int r = FocusedRow(m_pendingLinesGrid, *m_pendingLines);
    if (d < 0 || r < 0) return;
    const bool in = m_side == InstalmentSide::Warehousing;
    Session& s = session();
    s.ModuleCode = in ? "cgjh_modish" : "spck_modish";
    // This code tells the editor that a stored document is being changed. It is put back to the
    // entry page's value straight after the editor, since both pages share the session.
    s.SubModuleCode = in ? "cgjhsh" : "spcksh";
    s.PickedKey = m_pendingLines->text(r, "id2");
    InstalmentLineTarget t;
    t.mode = InstalmentLineTarget::Mode::DocLine;
    t.sourceLineId = m_pendingLines->value(r, "id2").toLongLong();
    t.warehouseSn = m_pending->text(d, "ck_sn");
    t.rowId = m_pendingLines->value(r, "id").toLongLong();
    t.qty = Decimal::fromVariant(m_pendingLines->value(r, "qty"));
    // The serials are in g_xlh here, whereas the staged lines of the entry page have them in the
    // field serials.
    t.serials = m_pendingLines->text(r, "g_xlh");
    t.deliveryDate = m_pendingLines->text(r, "t_jhrq");
    EditInstalmentLine(m_side, t);
    s.SubModuleCode = in ? "cgjh" : "spck";
    s.ModuleCode.clear();
    s.PickedKey.clear();
    // Row d is still valid at this point: the list is not read again until searchPending() below.
    RecountPendingDoc(m_side, m_pending->text(d, "gl_djh"));
    searchPending();
    // searchPending() has filled the line list anew, so the edited line is selected by its
    // position, provided the same document is still in front.
    selectRow(m_pendingLinesGrid, *m_pendingLines, r);
}

void TInstalmentWindow::pendingDeleteLine() {
    const int d = FocusedRow(m_pendingGrid, *m_pending);
    const int r = FocusedRow(m_pendingLinesGrid, *m_pendingLines);
    // The question is the last condition, so it is put only when there is a document and a line to
    // delete.
    if (d < 0 || r < 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeletePendingLine(m_side, m_pending->text(d, "gl_djh"), m_pendingLines->value(r, "id").toLongLong());
    // Reads both lists again. If the document itself is no longer pending after this, the first
    // one in the list takes its place.
    searchPending();
}

void TInstalmentWindow::pendingSerials() {
    const int r = FocusedRow(m_pendingLinesGrid, *m_pendingLines);
    if (r < 0) return;
    // Passes the goods number along with the serial text of the line, both taken from the row
    // already loaded.
    OpenLineSerials(m_pendingLines->text(r, "g_sn"), m_pendingLines->text(r, "g_xlh"));
}

void TInstalmentWindow::viewPending() {
    const QString no = pendingNo();
    if (!no.isEmpty()) PreviewStoredDoc(no, this);
}

// Deletes the focused pending document after a question. The list is read again even when the
// answer was no; the same document is then focused again if it is still there.
void TInstalmentWindow::deletePending() {
    const QString no = pendingNo();
    if (no.isEmpty()) return;
    if (AskYesNo(QStringLiteral("您确定要删除“待审核”单据吗！"))) DeletePendingDoc(m_side, no);
    searchPending();
}

// Opens a preview of the list as it was last searched; no new query is made. The title follows the
// side, and an empty list opens nothing.
void TInstalmentWindow::printPendingList() {
    if (m_pending->rowCount() == 0) return;
    PendingListReport(*m_pending, *m_pendingGrid,
                      m_side == InstalmentSide::Warehousing ? QStringLiteral("待审核入库单")
                                                            : QStringLiteral("待审核出库单"),
                      {{"gl_djh", QStringLiteral("单据号")},
                       {"docdate", QStringLiteral("开单日期")},
                       {"ck_name", QStringLiteral("仓库")},
                       {"qty", QStringLiteral("数量")},
                       {"u_name", QStringLiteral("经办人")},
                       {"a_name", QStringLiteral("操作员")},
                       {"note", QStringLiteral("备注")}},
                      {}, QString())
        .preview(this);
}

// Exports the rows now in the list, so the search key in force at the last search also limits the
// export. Nothing happens for an empty list.
void TInstalmentWindow::exportPending() {
    if (m_pending->rowCount() == 0) return;
    ExportGrid(this, m_pendingGrid, *m_pending);
}
