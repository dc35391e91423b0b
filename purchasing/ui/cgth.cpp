#include "cgth.h"
#include "cgth_check.h"
#include "clock.h"
#include "commonroutines.h"
#include "core/jthcx.h"
#include "dataaccess.h"
#include "defaults.h"
#include "docfields.h"
#include "menuregistry.h"
#include "pendingapproval.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "uikit.h"
#include <QBoxLayout>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <utility>

using namespace purchasing;

namespace {
const QString kMoney = QStringLiteral("￥,0.00;￥-,0.00");
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");
bool cost() {
    return SysParams().CanSeeCostPrice;
}
bool taxCols() {
    return CanSeePrice(SysParam("cs_hs"), "cj");
}
QList<ColumnSpec> lineColumns(bool withNumber) {
    QList<ColumnSpec> c{{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true}};
    if (withNumber) c.append({"gl_djh", QStringLiteral("单据号"), 110});
    c += QList<ColumnSpec>{
        {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"g_name", QStringLiteral("商品名称"), 150},
        {"gg_name", QStringLiteral("规格型号"), 80},
        {"dw_name", QStringLiteral("单位"), 50},
        {"color_name", QStringLiteral("颜色"), 60},
        {"th_dj", QStringLiteral("单价"), 80, kMoney, FooterKind::None, {}, {}, cost},
        {"th_sl", QStringLiteral("数量"), 60, "0.##", FooterKind::Sum, QStringLiteral("数量：")},
        {"th_je", QStringLiteral("金额"), 80, kMoney, FooterKind::None, {}, {}, taxCols},
        {"th_tax", QStringLiteral("税率"), 60, "0.##", FooterKind::None, {}, {}, taxCols},
        {"th_taxdj", QStringLiteral("含税单价"), 80, kMoney, FooterKind::None, {}, {}, taxCols},
        {"th_taxje", QStringLiteral("税额"), 80, kMoney, FooterKind::None, {}, {}, taxCols},
        {"th_zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum, QStringLiteral("总金额："), {}, cost},
        {"g_xlh", QStringLiteral("串号"), 160}};
    return c;
}
QLabel* label(QWidget* p, const QString& t) {
    return new QLabel(t, p);
}
} // namespace

TF_Cgth::TF_Cgth(QWidget* parent)
    : TDocumentWindow(parent), m_suppliers(new ListModel(this)), m_pending(new ListModel(this)),
      m_pendingLines(new ListModel(this)) {
    setObjectName("TF_Cgth");
    setWindowTitle(QStringLiteral("采购退货"));
    build();
}

void TF_Cgth::build() {
    auto* root = new QVBoxLayout(this);
    m_page = NamedWidget<QTabWidget>(this, "cxPage");
    root->addWidget(m_page);

    // ---- entry page ----
    auto* entry = new QWidget(m_page);
    m_page->addTab(entry, QStringLiteral("采购退货"));
    auto* ev = new QVBoxLayout(entry);
    auto* head = new QGridLayout;
    ev->addLayout(head);
    m_number = NamedWidget<QLabel>(entry, "jsn");
    m_date = NamedWidget<QDateEdit>(entry, "dateTh");
    m_date->setDisplayFormat("yyyy-MM-dd");
    m_supplier = NamedWidget<QLineEdit>(entry, "tghs");
    m_supplier->setMaxLength(32);
    m_supplier->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    m_btnGhs = NamedButton(entry, "btnGhs", "...");
    m_warehouse = NamedWidget<QComboBox>(entry, "comCk");
    m_user = NamedWidget<QComboBox>(entry, "comUser");
    m_note = NamedWidget<QLineEdit>(entry, "tnote");
    m_note->setMaxLength(100);
    m_due = NamedWidget<QLineEdit>(entry, "tyfje");
    m_due->setReadOnly(true);
    m_received = NamedWidget<QLineEdit>(entry, "tsfje");
    m_account = NamedWidget<QComboBox>(entry, "comYhzh");
    m_invoiceNo = NamedWidget<QLineEdit>(entry, "tfpno");
    m_invoiceNo->setMaxLength(32);
    m_invoiceAmount = NamedWidget<QLineEdit>(entry, "tfpje");
    head->addWidget(label(entry, QStringLiteral("单据号：")), 0, 0);
    head->addWidget(m_number, 0, 1);
    head->addWidget(label(entry, QStringLiteral("退货日期：")), 0, 3);
    head->addWidget(m_date, 0, 4);
    head->addWidget(label(entry, QStringLiteral("供货商：")), 1, 0);
    head->addWidget(m_supplier, 1, 1);
    head->addWidget(m_btnGhs, 1, 2);
    head->addWidget(label(entry, QStringLiteral("出货仓库：")), 1, 3);
    head->addWidget(m_warehouse, 1, 4);
    head->addWidget(label(entry, QStringLiteral("经办人：")), 2, 0);
    head->addWidget(m_user, 2, 1);
    head->addWidget(label(entry, QStringLiteral("备         注：")), 2, 3);
    head->addWidget(m_note, 2, 4);
    head->addWidget(label(entry, QStringLiteral("应收金额：")), 3, 0);
    head->addWidget(m_due, 3, 1);
    head->addWidget(label(entry, QStringLiteral("实收金额：")), 3, 3);
    head->addWidget(m_received, 3, 4);
    head->addWidget(label(entry, QStringLiteral("同时选择收款账户：")), 4, 3);
    head->addWidget(m_account, 4, 4);
    head->addWidget(label(entry, QStringLiteral("发票号：")), 5, 0);
    head->addWidget(m_invoiceNo, 5, 1);
    head->addWidget(label(entry, QStringLiteral("发票金额：")), 5, 3);
    head->addWidget(m_invoiceAmount, 5, 4);

    m_supplierPanel = NamedWidget<QWidget>(entry, "pnlGhs");
    auto* sv = new QVBoxLayout(m_supplierPanel);
    m_supplierGrid = NamedWidget<QTableView>(m_supplierPanel, "gridGhs");
    BindGrid(m_supplierGrid, m_suppliers,
             {{"ghs_sn", QStringLiteral("编号"), 70},
              {"ghs_name", QStringLiteral("供货商名称"), 150},
              {"ghs_tele", QStringLiteral("联系电话"), 90},
              {"ghs_address", QStringLiteral("联系地址"), 150}});
    sv->addWidget(m_supplierGrid);
    QPushButton* ghsOK = NamedButton(m_supplierPanel, "btnGhsOK", QStringLiteral("确定(F5)"));
    QPushButton* ghsExit = NamedButton(m_supplierPanel, "btnGhsExit", QStringLiteral("退出(Esc)"));
    auto* sb = new QHBoxLayout;
    sb->addWidget(ghsOK);
    sb->addWidget(ghsExit);
    sv->addLayout(sb);
    ev->addWidget(m_supplierPanel);
    onClick(ghsOK, &TF_Cgth::btnGhsOKClick);
    connect(ghsExit, &QPushButton::clicked, m_supplierPanel, &QWidget::hide);
    connect(m_supplierGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnGhsOKClick(); }); });
    connect(m_supplier, &QLineEdit::textEdited, this, [this] { Guard([this] { supplierEdited(); }); });
    connect(m_btnGhs, &QPushButton::clicked, this, [this] { m_supplierPanel->show(); });
    // The supplier filter takes one pick; the lines follow the supplier shown.
    connect(m_received, &QLineEdit::textEdited, this, [this] { m_account->setEnabled(true); });

    m_grid = NamedWidget<QTableView>(entry, "cxGrid1View");
    ev->addWidget(m_grid);
    m_footer = NamedWidget<QLabel>(entry, "lblFooter1");
    ev->addWidget(m_footer);
    bindEntry(PurchaseReturnTables(), m_number, m_date, m_grid, nullptr, m_footer);
    setLineColumns(lineColumns(false));
    auto* eb = new QHBoxLayout;
    QPushButton* add = NamedButton(entry, "btnAdd", QStringLiteral("添加商品(F2)"));
    m_btnDele = NamedButton(entry, "btnDele", QStringLiteral("删除"));
    m_btnSave = NamedButton(entry, "btnSave", QStringLiteral("保存(F5)"));
    QPushButton* exit = NamedButton(entry, "btnExit", QStringLiteral("退出(Esc)"));
    for (QPushButton* b : {add, m_btnDele, m_btnSave, exit})
        eb->addWidget(b);
    ev->addLayout(eb);
    onClick(add, &TF_Cgth::btnAddClick);
    onClick(m_btnDele, &TF_Cgth::btnDeleClick);
    onClick(m_btnSave, &TF_Cgth::btnSaveClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(m_btnSave, exit);

    // ---- pending page ----
    auto* pending = new QWidget(m_page);
    m_page->addTab(pending, QStringLiteral("待审核退货单"));
    auto* pv = new QVBoxLayout(pending);
    auto* pf = new QHBoxLayout;
    m_pendingSupplier = NamedWidget<QLineEdit>(pending, "tShGhs");
    m_pendingKey = NamedWidget<QLineEdit>(pending, "tchkKey");
    QPushButton* search = NamedButton(pending, "btnSearch", QStringLiteral("查询(F2)"));
    pf->addWidget(label(pending, QStringLiteral("供货商名称：")));
    pf->addWidget(m_pendingSupplier);
    pf->addWidget(label(pending, QStringLiteral("请输入单据相关信息进行查询：")));
    pf->addWidget(m_pendingKey);
    pf->addWidget(search);
    pv->addLayout(pf);
    m_pendingGrid = NamedWidget<QTableView>(pending, "cxGrid2View");
    BindGrid(m_pendingGrid, m_pending,
             {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
              {"gl_djh", QStringLiteral("单据号"), 120, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"th_thrq", QStringLiteral("开单日期"), 90},
              {"ghs_name", QStringLiteral("供货商"), 140},
              {"ck_name", QStringLiteral("仓库名称"), 90},
              {"th_yfje", QStringLiteral("应付金额"), 90, kMoney, FooterKind::None, {}, {}, cost},
              {"th_sfje", QStringLiteral("实付金额"), 90, kMoney, FooterKind::None, {}, {}, cost},
              {"th_kmmc", QStringLiteral("付款方式"), 80},
              {"u_name", QStringLiteral("经办人"), 70},
              {"a_name", QStringLiteral("操作员"), 70},
              {"th_note", QStringLiteral("备注"), 120}});
    pv->addWidget(m_pendingGrid);
    m_pendingParty = NamedWidget<QLabel>(pending, "lblShGhs");
    pv->addWidget(m_pendingParty);
    m_pendingLinesGrid = NamedWidget<QTableView>(pending, "cxGrid3View");
    BindGrid(m_pendingLinesGrid, m_pendingLines, lineColumns(true));
    pv->addWidget(m_pendingLinesGrid);
    pv->addWidget(label(pending, QStringLiteral("说明：\n“待审核”的退货单只有变成“已审核”状态后，\n才能使库存量、"
                                                "账务等信息发生变化。“已审核”状态\n的单据不允许再修改，“待审"
                                                "核”的允许修改。")));
    auto* pb = new QHBoxLayout;
    QPushButton* delDoc = NamedButton(pending, "btnShDelDoc", QStringLiteral("删除单据"));
    m_btnShAll = NamedButton(pending, "btnShAll", QStringLiteral("审核全部"));
    m_btnShCheck = NamedButton(pending, "btnShCheck", QStringLiteral("审核单据"));
    m_btnShDele = NamedButton(pending, "btnShDele", QStringLiteral("删除商品"));
    QPushButton* shExit = NamedButton(pending, "btnShExit", QStringLiteral("退出"));
    for (QPushButton* b : {delDoc, m_btnShAll, m_btnShCheck, m_btnShDele, shExit})
        pb->addWidget(b);
    pv->addLayout(pb);
    onClick(search, &TF_Cgth::searchPending);
    onClick(delDoc, &TF_Cgth::btnShDelDocClick);
    onClick(m_btnShAll, &TF_Cgth::btnShAllClick);
    onClick(m_btnShCheck, &TF_Cgth::btnShCheckClick);
    onClick(m_btnShDele, &TF_Cgth::btnShDeleClick);
    connect(shExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_pendingGrid, &QTableView::clicked, this, [this] { Guard([this] { setShspList(); }); });
    connect(m_page, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) Guard([this] { searchPending(); });
    });
    for (QLineEdit* e : {m_supplier, m_note, m_pendingSupplier, m_pendingKey})
        InstallSearchKeyFilter(e);
}

void TF_Cgth::FormActivate() {
    // Shown for the whole-document return just staged: the page stays as filled.
    if (std::exchange(m_keepStaged, false)) return;
    m_wholeSource.clear();
    m_btnSave->setEnabled(true);
    Session& s = session();
    s.SubModuleCode = QStringLiteral("cgth");
    m_page->setCurrentIndex(0);
    m_supplierPanel->hide();
    m_supplier->setEnabled(true);
    m_warehouse->setEnabled(true);
    m_supplier->setText(GetDefaultSupplierName());
    s.CurSupplierSn = GetDefaultSupplierSn();
    m_due->setText("0");
    m_received->setText("0");
    m_invoiceNo->clear();
    m_invoiceAmount->setText("0");
    m_note->clear();

    const QString previous = m_user->currentText();
    ComboItems users;
    FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", "where u_cg <> 0", "id", "u_sn");
    FillCombo(m_user, users);
    SelectTextOrFirst(m_user, previous);
    FillOperatorWarehouses(m_warehouse);
    SelectTextOrFirst(m_warehouse, GetDefaultWarehouseName());
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    FillCombo(m_account, accounts);
    m_account->setCurrentIndex(m_account->count() ? 0 : -1);

    OpenSupplierListForOperator();
    QuerySlot& suppliers = OpenSupplierList();
    m_suppliers->load(suppliers.query());
    suppliers.close();

    m_btnShAll->setEnabled(HasRight("cggl", 7));
    m_btnShCheck->setEnabled(HasRight("cggl", 7));
    m_due->setVisible(cost());
    m_received->setVisible(cost());
    const bool invoice = StrIsTrue(SysParam("cs_kp"));
    m_invoiceNo->setVisible(invoice);
    m_invoiceAmount->setVisible(invoice);

    newDocument(Clock::now().date());
    setLineColumns(lines().columns());
    ApplyColumnRules(m_pendingGrid, *m_pending);
    ApplyColumnRules(m_pendingLinesGrid, *m_pendingLines);
}

QSqlQuery TF_Cgth::entryLines(const QString& docNo) {
    return ReturnEntryLines(docNo);
}

void TF_Cgth::linesChanged() {
    const bool any = hasLines();
    m_btnDele->setVisible(any);
    m_warehouse->setEnabled(!any);
    m_supplier->setEnabled(!any);
    m_btnGhs->setVisible(!any);
    updateBottomJe();
}

void TF_Cgth::updateBottomJe() {
    const Decimal due = ReturnEntryDue(docNo());
    m_due->setText(due.toString());
    if (SysParam("cs_cgje").trimmed() == QLatin1String("0")) m_received->setText(due.toString());
}

void TF_Cgth::supplierEdited() {
    // The typed text names no supplier until one is picked.
    session().CurSupplierSn.clear();
    m_supplierPanel->show();
    m_suppliers->setSearch(m_supplier->text().trimmed(),
                           {"ghs_name", "ghs_jm", "ghs_sn", "ghs_tele", "ghs_address"});
}

void TF_Cgth::btnGhsOKClick() {
    const int r = FocusedRow(m_supplierGrid, *m_suppliers);
    if (r < 0) return;
    m_supplier->setText(m_suppliers->text(r, "ghs_name"));
    session().CurSupplierSn = m_suppliers->text(r, "ghs_sn");
    m_supplierPanel->hide();
}

void TF_Cgth::btnAddClick() {
    if (m_supplier->text().trimmed().isEmpty()) {
        ShowInfo(QStringLiteral("请选择供货商！"));
        return;
    }
    OpenMenuWindow(QStringLiteral("TF_Cgth_Add"));
    reloadLines();
}

void TF_Cgth::btnDeleClick() {
    if (!hasLines() || !AskYesNo(kDeleteLineText)) return;
    DeleteReturnEntryLine(currentLineValue("id").toLongLong());
    reloadLines();
}

PurchaseReturnHeader TF_Cgth::header() const {
    PurchaseReturnHeader h;
    h.docNo = docNo();
    h.supplierSn = session().CurSupplierSn;
    h.supplierText = m_supplier->text();
    h.warehouseSn = ComboCode(m_warehouse);
    h.userSn = ComboCode(m_user);
    h.date = dateText();
    h.received = Decimal::fromString(m_received->text());
    h.account = m_account->currentText();
    h.note = m_note->text();
    h.invoiceNo = m_invoiceNo->text();
    h.invoiceAmount = Decimal::fromString(m_invoiceAmount->text());
    h.wholeSource = m_wholeSource;
    return h;
}

void TF_Cgth::btnSaveClick() {
    const DocSaveResult r = SavePurchaseReturn(header());
    refuse(r.outcome);
    if (!r.saved) return;
    m_btnSave->setEnabled(false);
    activateAgain();
}

bool TF_Cgth::functionKey(int key) {
    if (key == Qt::Key_F2) {
        Guard([this] {
            if (m_page->currentIndex() == 0)
                btnAddClick();
            else
                searchPending();
        });
        return true;
    }
    return false;
}

// ---- pending page ----

void TF_Cgth::searchPending() {
    QSqlQuery q = PendingReturns(m_pendingSupplier->text(), m_pendingKey->text());
    m_pending->load(q);
    if (m_pending->rowCount() > 0) m_pendingGrid->setCurrentIndex(m_pending->index(0, 1));
    setShspList();
}

qint64 TF_Cgth::currentPendingId() const {
    const int r = FocusedRow(m_pendingGrid, *m_pending);
    return r < 0 ? 0 : m_pending->value(r, "id").toLongLong();
}

void TF_Cgth::setShspList() {
    const qint64 id = currentPendingId();
    if (id == 0) {
        m_pendingParty->clear();
        m_pendingLines->clearRows();
    } else {
        QSqlQuery q = PendingReturnLines(id);
        m_pendingLines->load(q);
        m_pendingParty->setText(QStringLiteral("供货商：") +
                                m_pending->text(FocusedRow(m_pendingGrid, *m_pending), "ghs_name"));
    }
    m_btnShDele->setEnabled(id != 0 && m_pendingLines->rowCount() > 0);
}

void TF_Cgth::btnShDeleClick() {
    const int r = FocusedRow(m_pendingLinesGrid, *m_pendingLines);
    if (r < 0 || !AskYesNo(kDeleteLineText)) return;
    const qint64 id = currentPendingId();
    if (!DeletePendingReturnLine(id, m_pendingLines->value(r, "id").toLongLong())) UpdatePendingReturnAmounts(id);
    searchPending();
}

void TF_Cgth::btnShAllClick() {
    if (m_pending->rowCount() == 0 || !HasRight("cggl", 7)) return;
    ApproveAllListed(*m_pending, "gl_djh", QStringLiteral("CT"));
    searchPending();
}

void TF_Cgth::btnShDelDocClick() {
    const qint64 id = currentPendingId();
    if (id == 0 || !AskYesNo(QStringLiteral("您确定要删除“待审核”单据吗！"))) return;
    refuse(DeletePendingReturn(id));
    searchPending();
}

void TF_Cgth::btnShCheckClick() {
    const int r = FocusedRow(m_pendingGrid, *m_pending);
    if (r < 0 || !HasRight("cggl", 7)) return;
    {
        // Created for each use and destroyed after it.
        TF_Cgth_Check check(this);
        check.setReturn(*m_pending, r);
        Modal().run(check);
    }
    searchPending();
}

// ---- whole-document return, staged by the in/return query ----

Outcome TF_Cgth::takeWholeReturn(const QString& receiptNo) {
    if (session().ModuleCode != QLatin1String("cgth")) FormActivate();
    // Lines the operator left on the entry page would go back with the receipt.
    if (hasLines()) return Outcome::refuse(QStringLiteral("请先保存本次的退货单据！"));
    PurchaseWholeReturn fill;
    const Outcome o = PreparePurchaseWholeReturn(receiptNo, ownDocNo(), fill);
    if (!o.ok) return o;
    m_wholeSource = receiptNo;
    m_keepStaged = session().ModuleCode != QLatin1String("cgth");
    // The lines first: the amounts shown are the receipt's, not those the lines add up to.
    reloadLines();
    m_due->setText(fill.due.toString(2));
    m_received->setText(fill.received.toString(2));
    m_note->setText(fill.note);
    m_supplier->setText(fill.supplierName);
    session().CurSupplierSn = fill.supplierSn;
    m_invoiceNo->setText(fill.invoiceNo);
    m_invoiceAmount->setText(fill.invoiceAmount.toString(2));
    m_warehouse->setCurrentIndex(m_warehouse->findText(fill.warehouseName));
    const int user = m_user->findText(fill.userName);
    if (user >= 0) m_user->setCurrentIndex(user);
    m_account->setCurrentIndex(m_account->count() ? 0 : -1);
    m_supplierPanel->hide();
    return o;
}
