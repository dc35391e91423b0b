#include "invoicewin.h"
#include "clock.h"
#include "core/rebates.h"
#include "datemenu.h"
#include "gridkit.h"
#include "listreport.h"
#include "report.h"
#include "rights.h"
#include "session.h"
#include "uikit.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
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

namespace {
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

template <class W> W* named(W* w, const QString& name) {
    w->setObjectName(name);
    return w;
}
QPushButton* button(QWidget* parent, const QString& text, const QString& name) {
    return named(new QPushButton(text, parent), name);
}
ColumnSpec col(const QString& field, const QString& caption, const QString& format = QString(),
               FooterKind footer = FooterKind::None, const QString& footerText = QString()) {
    ColumnSpec c;
    c.field = field;
    c.caption = caption;
    c.format = format;
    c.footer = footer;
    c.footerText = footerText;
    return c;
}
ColumnSpec hidden(const QString& field) {
    ColumnSpec c = col(field, field);
    c.hidden = true;
    return c;
}
QDate today() {
    return QDate::fromString(Today(), kDateFormat);
}
const QStringList kPendingFields{"id",       "gl_djh", "fp_rq",  "fp_no",  "fp_yfje", "fp_kpje",
                                 "fp_djtxt", "pname",  "u_name", "a_name", "fp_note", "fp_ghskh"};
const QStringList kRegisterFields{"id",       "fp_ghskh", "pname",   "fp_rq",   "gl_djh",
                                  "fp_no",    "fp_qcje",  "fp_yfje", "fp_kpje", "fp_ljje",
                                  "fp_djtxt", "u_name",   "fp_note", "opening"};
} // namespace

TInvoiceRegister::TInvoiceRegister(PartySide side, QWidget* parent) : TF_Base(parent), m_side(side) {
    const bool supplier = side == PartySide::Supplier;
    const QString word = supplier ? QStringLiteral("供货商") : QStringLiteral("客户");
    const QString title = supplier ? QStringLiteral("进货发票") : QStringLiteral("销售发票");
    setWindowTitle(title + QStringLiteral("管理"));
    auto* top = new QVBoxLayout(this);
    m_tabs = named(new QTabWidget(this), "tabs");
    top->addWidget(m_tabs);

    m_pending = new ListModel(this);
    m_pendingSum = new ListModel(this);
    m_register = new ListModel(this);
    m_registerSum = new ListModel(this);
    m_parties = new ListModel(this);

    auto* page2 = new QWidget(m_tabs);
    m_tabs->addTab(page2, title + QStringLiteral("管理"));
    m_tab2 = makeTab(
        page2, "2", m_pending,
        {hidden("id"),
         col("gl_djh", QStringLiteral("单据号"), {}, FooterKind::Count, QStringLiteral("记录数：")),
         col("fp_rq", QStringLiteral("开单日期")), col("fp_no", QStringLiteral("发票号码")),
         col("fp_yfje", QStringLiteral("应开票金额"), kMoney, FooterKind::Sum),
         col("fp_kpje", QStringLiteral("已开票金额"), kMoney, FooterKind::Sum),
         col("fp_djtxt", QStringLiteral("单据类型")), col("pname", word + QStringLiteral("名称")),
         col("u_name", QStringLiteral("经办人")), col("a_name", QStringLiteral("操作员")),
         col("fp_note", QStringLiteral("备注"))},
        m_pendingSum,
        {col("fp_ghskh", word + QStringLiteral("编号"), {}, FooterKind::Count, QStringLiteral("记录数：")),
         col("pname", word + QStringLiteral("名称")),
         col("wkp", QStringLiteral("未开票金额"), kMoney, FooterKind::Sum)});
    auto* b2 = new QHBoxLayout;
    static_cast<QVBoxLayout*>(page2->layout())->addLayout(b2);
    QPushButton* add = button(page2, QStringLiteral("增加"), "btn_Add");
    QPushButton* modi = button(page2, QStringLiteral("修改"), "btn_Modi");
    QPushButton* del = button(page2, QStringLiteral("删除"), "btn_Dele");
    m_btnCheck = button(page2, QStringLiteral("审核"), "btnRChk");
    QPushButton* export2 = button(page2, QStringLiteral("导出"), "btn_Export2");
    QPushButton* print2 = button(page2, QStringLiteral("打印"), "btn_Prin2");
    QPushButton* exit2 = button(page2, QStringLiteral("退出"), "btnExit2");
    for (QPushButton* b : {add, modi, del, m_btnCheck, export2, print2, exit2})
        b2->addWidget(b);
    auto* note = new QLabel(QStringLiteral("注：修改、删除功能只对单据号以“%1”开头的单据起作用。")
                                .arg(InvoiceSideOf(side).prefix),
                            page2);
    note->setStyleSheet("color: blue");
    b2->addWidget(note);

    auto* page1 = new QWidget(m_tabs);
    m_tabs->addTab(page1, title + QStringLiteral("统计"));
    m_tab1 = makeTab(
        page1, "1", m_register,
        {hidden("id"),
         col("fp_ghskh", word + QStringLiteral("编号"), {}, FooterKind::Count, QStringLiteral("记录数：")),
         col("pname", word + QStringLiteral("名称")), col("fp_rq", QStringLiteral("开单日期")),
         col("gl_djh", QStringLiteral("单据号")), col("fp_no", QStringLiteral("发票号码")),
         col("fp_qcje", QStringLiteral("期初应开"), kMoney, FooterKind::Sum),
         col("fp_yfje", QStringLiteral("本期应开"), kMoney, FooterKind::Sum),
         col("fp_kpje", QStringLiteral("本期已开"), kMoney, FooterKind::Sum),
         col("fp_ljje", QStringLiteral("期末应开金额"), kMoney), col("fp_djtxt", QStringLiteral("单据类型")),
         col("u_name", QStringLiteral("经办人")), col("fp_note", QStringLiteral("备注"))},
        m_registerSum,
        {col("fp_ghskh", word + QStringLiteral("编号"), {}, FooterKind::Count, QStringLiteral("记录数：")),
         col("pname", word + QStringLiteral("名称")),
         col("qc", QStringLiteral("期初应开"), kMoney, FooterKind::Sum),
         col("yf", QStringLiteral("本期应开"), kMoney, FooterKind::Sum),
         col("kp", QStringLiteral("本期已开"), kMoney, FooterKind::Sum),
         col("qm", QStringLiteral("期末应开票金额"), kMoney, FooterKind::Sum)});
    auto* b1 = new QHBoxLayout;
    static_cast<QVBoxLayout*>(page1->layout())->addLayout(b1);
    QPushButton* recalc = button(page1, QStringLiteral("重新计算"), "btn_Cxjs");
    QPushButton* exclude = button(page1, QStringLiteral("排除单据"), "btn_UnChk");
    QPushButton* print1 = button(page1, QStringLiteral("打印"), "btn_Prin");
    QPushButton* export1 = button(page1, QStringLiteral("导出"), "btn_Export");
    QPushButton* exit1 = button(page1, QStringLiteral("退出"), "btnExit1");
    for (QPushButton* b : {recalc, exclude, export1, print1, exit1})
        b1->addWidget(b);

    // Party panel.
    m_panel = named(new QWidget(this), "pnlParty");
    auto* pl = new QVBoxLayout(m_panel);
    m_panelKey = named(new QLineEdit(m_panel), "edtPanelKey");
    pl->addWidget(m_panelKey);
    m_partyGrid = named(new QTableView(m_panel), "gridParty");
    BindGrid(m_partyGrid, m_parties,
             {col("sn", QStringLiteral("编号")), col("name", word + QStringLiteral("名称")),
              col("lxr", QStringLiteral("联系人")), col("tele", QStringLiteral("联系电话")),
              col("address", QStringLiteral("联系地址")), hidden("jm")});
    pl->addWidget(m_partyGrid);
    QPushButton* pick = button(m_panel, QStringLiteral("确定(F5)"), "btnPartyOK");
    QPushButton* hide = button(m_panel, QStringLiteral("退出(Esc)"), "btnPartyExit");
    auto* pb = new QHBoxLayout;
    pl->addLayout(pb);
    pb->addWidget(pick);
    pb->addWidget(hide);
    top->addWidget(m_panel);

    onClick(add, &TInvoiceRegister::btn_AddClick);
    onClick(modi, &TInvoiceRegister::btn_ModiClick);
    onClick(del, &TInvoiceRegister::btn_DeleClick);
    onClick(m_btnCheck, &TInvoiceRegister::btnRChkClick);
    onClick(recalc, &TInvoiceRegister::btn_CxjsClick);
    onClick(exclude, &TInvoiceRegister::btn_UnChkClick);
    onClick(print1, &TInvoiceRegister::btn_PrinClick);
    onClick(print2, &TInvoiceRegister::btn_Prin2Click);
    connect(export1, &QPushButton::clicked, this, [this] { Guard([this] { exportTab(m_tab1); }); });
    connect(export2, &QPushButton::clicked, this, [this] { Guard([this] { exportTab(m_tab2); }); });
    onClick(pick, &TInvoiceRegister::partyPicked);
    connect(hide, &QPushButton::clicked, m_panel, &QWidget::hide);
    connect(exit1, &QPushButton::clicked, this, &QDialog::reject);
    connect(exit2, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_partyGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { partyPicked(); }); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] { Guard([this] { queryActive(); }); });
    const QStringList searchFields = supplier ? QStringList{"name", "jm", "sn"} : QStringList{"name", "jm"};
    connect(m_panelKey, &QLineEdit::textChanged, this,
            [this, searchFields](const QString& t) { m_parties->setSearch(t, searchFields); });
    if (supplier)
        connect(m_tab2.detailGrid, &QTableView::doubleClicked, this,
                [this] { Guard([this] { btn_ModiClick(); }); });
    buildMenus();
}

void TInvoiceRegister::buildMenus() {
    const bool supplier = m_side == PartySide::Supplier;
    // The right-click menus of the two detail grids, in the register's words.
    auto item = [this](QMenu* m, const QString& text, const char* name, void (TInvoiceRegister::*slot)()) {
        QAction* a = m->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        onTriggered(a, slot);
        return a;
    };
    m_pendingMenu = new QMenu(this);
    m_pendingMenu->setObjectName("popupPending");
    QAction* check =
        item(m_pendingMenu, supplier ? QStringLiteral("单据审核(&W)") : QStringLiteral("审核单据(&W)"), "actCheck",
             &TInvoiceRegister::btnRChkClick);
    item(m_pendingMenu, QStringLiteral("增加(&X)"), "actAdd", &TInvoiceRegister::btn_AddClick);
    QAction* modi = item(m_pendingMenu, QStringLiteral("修改(&Y)"), "actModi", &TInvoiceRegister::btn_ModiClick);
    QAction* dele = item(m_pendingMenu, QStringLiteral("删除(&Z)"), "actDele", &TInvoiceRegister::btn_DeleClick);
    connect(m_pendingMenu, &QMenu::aboutToShow, this, [this, check, modi, dele] {
        check->setEnabled(m_btnCheck->isEnabled());
        // Only invoice entries are changed or deleted here.
        const int row = FocusedRow(m_tab2.detailGrid, *m_pending);
        const bool entry =
            row >= 0 && m_pending->text(row, "gl_djh").startsWith(InvoiceSideOf(m_side).prefix);
        modi->setEnabled(entry);
        dele->setEnabled(entry);
    });
    m_registerMenu = new QMenu(this);
    m_registerMenu->setObjectName("popupRegister");
    item(m_registerMenu, supplier ? QStringLiteral("排除单据(&Z)") : QStringLiteral("单据排除(&Z)"), "actExclude",
         &TInvoiceRegister::btn_UnChkClick);
    const std::pair<QTableView*, QMenu*> menus[] = {{m_tab2.detailGrid, m_pendingMenu},
                                                    {m_tab1.detailGrid, m_registerMenu}};
    for (const auto& [grid, menu] : menus) {
        grid->setContextMenuPolicy(Qt::CustomContextMenu);
        QTableView* g = grid;
        QMenu* mn = menu;
        connect(g, &QWidget::customContextMenuRequested, this,
                [g, mn](const QPoint& at) { mn->popup(g->viewport()->mapToGlobal(at)); });
    }
}

TInvoiceRegister::Tab TInvoiceRegister::makeTab(QWidget* page, const char* suffix, ListModel* detail,
                                                const QList<ColumnSpec>& detailCols, ListModel* summary,
                                                const QList<ColumnSpec>& summaryCols) {
    const QString s = QString::fromLatin1(suffix);
    const bool supplier = m_side == PartySide::Supplier;
    auto* l = new QVBoxLayout(page);
    auto* bar = new QHBoxLayout;
    l->addLayout(bar);
    Tab t;
    bar->addWidget(
        new QLabel(supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："), page));
    t.party = named(new QLineEdit(page), "edtParty" + s);
    bar->addWidget(t.party);
    QPushButton* pick = button(page, QStringLiteral("..."), "btnPick" + s);
    bar->addWidget(pick);
    bar->addWidget(new QLabel(QStringLiteral("单据号/备注："), page));
    t.key = named(new QLineEdit(page), "edtKey" + s);
    bar->addWidget(t.key);
    bar->addWidget(new QLabel(QStringLiteral("查询日期："), page));
    t.from = named(new QDateEdit(page), "date1_" + s);
    t.to = named(new QDateEdit(page), "date2_" + s);
    for (QDateEdit* d : {t.from, t.to}) {
        d->setDisplayFormat(kDateFormat);
        d->setCalendarPopup(true);
    }
    bar->addWidget(t.from);
    bar->addWidget(new QLabel(QStringLiteral("至"), page));
    bar->addWidget(t.to);
    const bool pendingTab = s == QLatin1String("2");
    QToolButton* presets = DatePresetButton(
        page, t.from, t.to, [this, pendingTab] { pendingTab ? btnSearch2Click() : btnSearch1Click(); });
    presets->setObjectName("btnPresets" + s);
    bar->addWidget(presets);
    QPushButton* search = button(page, QStringLiteral("查询(F2)"), "btnSearch" + s);
    bar->addWidget(search);
    t.summary = named(new QRadioButton(QStringLiteral("汇总表"), page), "rbSummary" + s);
    t.detail = named(new QRadioButton(QStringLiteral("明细表"), page), "rbDetail" + s);
    bar->addWidget(t.summary);
    bar->addWidget(t.detail);
    t.detailGrid = named(new QTableView(page), "gridDetail" + s);
    t.summaryGrid = named(new QTableView(page), "gridSummary" + s);
    BindGrid(t.detailGrid, detail, detailCols);
    BindGrid(t.summaryGrid, summary, summaryCols);
    l->addWidget(t.detailGrid);
    l->addWidget(t.summaryGrid);
    const bool pending = s == QLatin1String("2");
    connect(search, &QPushButton::clicked, this,
            [this, pending] { Guard([&] { pending ? btnSearch2Click() : btnSearch1Click(); }); });
    connect(pick, &QPushButton::clicked, this, [this] { showPartyPanel(); });
    connect(t.party, &QLineEdit::textEdited, this, [this](const QString& text) {
        showPartyPanel();
        m_panelKey->setText(text);
    });
    for (QRadioButton* r : {t.summary, t.detail})
        connect(r, &QRadioButton::toggled, this, [this, pending](bool on) {
            if (on) Guard([&] { pending ? btnSearch2Click() : btnSearch1Click(); });
        });
    return t;
}

QString TInvoiceRegister::statsFrom() const {
    return m_tab1.from->date().toString(kDateFormat);
}

void TInvoiceRegister::FormActivate() {
    m_partySn.clear();
    (m_side == PartySide::Supplier ? session().CurSupplierSn : session().CurCustomerSn).clear();
    m_tabs->blockSignals(true);
    m_tabs->setCurrentIndex(0);
    m_tabs->blockSignals(false);
    m_panel->hide();
    for (Tab* t : {&m_tab2, &m_tab1}) {
        t->from->setDate(QDate(today().year(), today().month(), 1));
        t->to->setDate(today());
        t->party->clear();
        t->key->clear();
        t->detail->blockSignals(true);
        t->detail->setChecked(true);
        t->detail->blockSignals(false);
    }
    m_parties->loadAs(ListRebateParties(m_side), {"sn", "name", "lxr", "tele", "address", "jm"});
    m_btnCheck->setEnabled(HasRight("wlzk", InvoiceSideOf(m_side).approveRight));
    btnSearch2Click();
}

bool TInvoiceRegister::functionKey(int key) {
    if (key != Qt::Key_F2 || m_panel->isVisible()) return false;
    Guard([this] { queryActive(); });
    return true;
}

bool TInvoiceRegister::FormCloseQuery() {
    if (!m_panel->isVisible()) return true;
    m_panel->hide();
    return false;
}

InvoiceFilter TInvoiceRegister::filterOf(const Tab& t) const {
    InvoiceFilter f;
    f.side = m_side;
    f.from = t.from->date().toString(kDateFormat);
    f.to = t.to->date().toString(kDateFormat);
    f.party = t.party->text().isEmpty() ? QString() : m_partySn;
    f.text = t.key->text();
    return f;
}

void TInvoiceRegister::queryActive() {
    if (m_tabs->currentIndex() == 0)
        btnSearch2Click();
    else
        btnSearch1Click();
}

void TInvoiceRegister::btnSearch2Click() {
    const InvoiceFilter f = filterOf(m_tab2);
    const bool detail = m_tab2.detail->isChecked();
    m_tab2.detailGrid->setVisible(detail);
    m_tab2.summaryGrid->setVisible(!detail);
    if (detail)
        m_pending->loadAs(ListPendingInvoices(f), kPendingFields);
    else
        m_pendingSum->loadAs(ListPendingInvoiceSummary(f), {"fp_ghskh", "pname", "wkp"});
}

void TInvoiceRegister::btnSearch1Click() {
    const InvoiceFilter f = filterOf(m_tab1);
    const bool detail = m_tab1.detail->isChecked();
    m_tab1.detailGrid->setVisible(detail);
    m_tab1.summaryGrid->setVisible(!detail);
    if (detail)
        m_register->loadAs(ListInvoiceRegister(f), kRegisterFields);
    else
        m_registerSum->loadAs(ListInvoiceRegisterSummary(f), {"fp_ghskh", "pname", "qc", "yf", "kp", "qm"});
}

void TInvoiceRegister::showPartyPanel() {
    m_panel->show();
    m_panelKey->setFocus();
}

void TInvoiceRegister::partyPicked() {
    const int row = FocusedRow(m_partyGrid, *m_parties);
    if (row < 0) return;
    m_partySn = m_parties->text(row, "sn");
    (m_side == PartySide::Supplier ? session().CurSupplierSn : session().CurCustomerSn) = m_partySn;
    (m_tabs->currentIndex() == 0 ? m_tab2 : m_tab1).party->setText(m_parties->text(row, "name"));
    m_panel->hide();
    queryActive();
}

void TInvoiceRegister::btn_AddClick() {
    if (m_partySn.isEmpty()) {
        ShowInfo(InvoiceSideOf(m_side).noParty);
        return;
    }
    session().ModuleCode = "add";
    TInvoiceEntryDialog dlg(m_side, m_partySn, 0, this);
    Modal().run(dlg);
    session().ModuleCode.clear();
    btnSearch2Click();
}

void TInvoiceRegister::btn_ModiClick() {
    if (!m_tab2.detail->isChecked()) {
        ShowInfo(QStringLiteral("修改操作只能在“明细表”进行。"));
        return;
    }
    const int row = FocusedRow(m_tab2.detailGrid, *m_pending);
    if (row < 0 || !m_pending->text(row, "gl_djh").startsWith(InvoiceSideOf(m_side).prefix)) return;
    session().ModuleCode = "modi";
    TInvoiceEntryDialog dlg(m_side, m_pending->text(row, "fp_ghskh"), m_pending->text(row, "id").toLongLong(),
                            this);
    Modal().run(dlg);
    session().ModuleCode.clear();
    btnSearch2Click();
}

void TInvoiceRegister::btn_DeleClick() {
    if (!m_tab2.detail->isChecked()) {
        ShowInfo(QStringLiteral("删除操作只能在“明细表”进行。"));
        return;
    }
    const int row = FocusedRow(m_tab2.detailGrid, *m_pending);
    if (row < 0 || !m_pending->text(row, "gl_djh").startsWith(InvoiceSideOf(m_side).prefix)) return;
    if (!AskYesNo(QStringLiteral("您确定要删除该发票信息吗！"))) return;
    refuse(DeleteInvoiceEntry(m_side, m_pending->text(row, "id").toLongLong()));
    btnSearch2Click();
}

void TInvoiceRegister::btnRChkClick() {
    if (!m_tab2.detail->isChecked()) {
        ShowInfo(QStringLiteral("审核操作只能在“明细表”进行。"));
        return;
    }
    const int row = FocusedRow(m_tab2.detailGrid, *m_pending);
    if (row < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要审核当前选中的单据吗！"))) return;
    refuse(ApproveInvoiceRow(m_side, m_pending->text(row, "id").toLongLong()));
    btnSearch2Click();
}

void TInvoiceRegister::btn_UnChkClick() {
    if (!m_tab1.detail->isChecked()) {
        ShowInfo(QStringLiteral("排除发票只能在明细表进行！"));
        return;
    }
    const int row = FocusedRow(m_tab1.detailGrid, *m_register);
    // Opening rows stand for a party's earlier rows; they are no row of their own to exclude.
    if (row < 0 || m_register->text(row, "opening") == QLatin1String("1")) return;
    if (!AskYesNo(QStringLiteral(
            "该单据不开发票或发票不正确，从列表中排除，\r\n\r\n转到发票管理中等待处理，继续吗？")))
        return;
    refuse(ExcludeInvoiceRow(m_side, m_register->text(row, "id").toLongLong()));
    btnSearch1Click();
}

void TInvoiceRegister::btn_CxjsClick() {
    const QString party = m_tab1.party->text().isEmpty() ? QString() : m_partySn;
    TInvoiceRecalcDialog dlg(m_side, party, m_tab1.party->text(), statsFrom(), this);
    Modal().run(dlg);
    btnSearch1Click();
}

// ---- the entry dialog ------------------------------------------------------------------------------

TInvoiceEntryDialog::TInvoiceEntryDialog(PartySide side, const QString& partySn, qint64 id, QWidget* parent)
    : TF_Base(parent), m_side(side), m_partySn(partySn), m_id(id) {
    const bool supplier = side == PartySide::Supplier;
    setObjectName(supplier ? QStringLiteral("TF_Fpcg_Sele") : QStringLiteral("TF_Fpxs_Sele"));
    auto* l = new QGridLayout(this);
    m_partyName = named(new QLabel(this), "lPartyName");
    m_balance = named(new QLabel(this), "lBalance");
    m_number = named(new QLabel(this), "lNo");
    m_date = named(new QDateEdit(this), "dateEntry");
    m_date->setDisplayFormat(kDateFormat);
    m_date->setCalendarPopup(true);
    m_amount = named(new QDoubleSpinBox(this), "edtAmount");
    m_amount->setDecimals(2);
    m_amount->setRange(-999999.99, 999999.99);
    m_user = named(new QComboBox(this), "comUser");
    m_note = named(new QLineEdit(this), "edtNote");
    m_note->setMaxLength(64);
    m_invoiceNo = named(new QLineEdit(this), "edtInvoiceNo");
    m_invoiceNo->setMaxLength(32);
    const QList<std::pair<QString, QWidget*>> fields{
        {supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称："), m_partyName},
        {QStringLiteral("应开金额："), m_balance},
        {QStringLiteral("单据编号："), m_number},
        {QStringLiteral("开票日期："), m_date},
        {QStringLiteral("开票金额："), m_amount},
        {QStringLiteral("经办人："), m_user},
        {QStringLiteral("备注："), m_note},
        {QStringLiteral("发票号码："), m_invoiceNo}};
    int r = 0;
    for (const auto& [text, w] : fields) {
        l->addWidget(new QLabel(text, this), r, 0);
        l->addWidget(w, r++, 1);
    }
    QPushButton* ok = button(this, QStringLiteral("确定(F5)"), "btnOK");
    QPushButton* exit = button(this, QStringLiteral("退出(Esc)"), "btnExit");
    l->addWidget(ok, r, 0);
    l->addWidget(exit, r, 1);
    onClick(ok, &TInvoiceEntryDialog::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_date, &QDateEdit::dateChanged, this, [this] {
        if (m_id == 0)
            Guard([this] {
                m_number->setText(NextInvoiceEntryNo(m_side, m_date->date().toString(kDateFormat)));
            });
    });
    bindKeys(ok, exit);
}

void TInvoiceEntryDialog::FormActivate() {
    const bool supplier = m_side == PartySide::Supplier;
    m_user->clear();
    for (const auto& [name, sn] : InvoiceHandlers())
        m_user->addItem(name, sn);
    m_user->setCurrentIndex(-1);
    m_balance->setText(InvoiceBalance(m_side, m_partySn));
    if (m_id == 0) {
        setWindowTitle(supplier ? QStringLiteral("增加进货发票") : QStringLiteral("增加销售发票"));
        m_partyName->setText(PartyNameOf(m_side, m_partySn));
        m_note->clear();
        m_invoiceNo->clear();
        m_amount->setValue(0);
        m_date->setDate(today());
        m_number->setText(NextInvoiceEntryNo(m_side, Today()));
        m_invoiceNo->setFocus();
        return;
    }
    setWindowTitle(supplier ? QStringLiteral("修改进货发票") : QStringLiteral("修改销售发票"));
    const InvoiceEntryView v = LoadInvoiceEntry(m_id);
    m_partyName->setText(v.partyName);
    m_number->setText(v.number);
    m_date->setDate(QDate::fromString(v.date, kDateFormat));
    m_user->setCurrentIndex(m_user->findText(v.handlerName));
    m_note->setText(v.note);
    m_invoiceNo->setText(v.invoiceNo);
    m_amount->setValue(v.amount.toString().toDouble());
}

void TInvoiceEntryDialog::btnOKClick() {
    InvoiceEntryInput in;
    in.party = m_partySn;
    in.date = m_date->date().toString(kDateFormat);
    in.amount = Decimal::fromString(QString::number(m_amount->value(), 'f', 2));
    in.handler = m_user->currentIndex() >= 0 ? m_user->currentData().toString() : QString();
    in.note = m_note->text();
    in.invoiceNo = m_invoiceNo->text();
    if (!refuse(m_id == 0 ? AddInvoiceEntry(m_side, in) : EditInvoiceEntry(m_side, m_id, in))) return;
    accept();
}

// ---- the recalculation dialog ----------------------------------------------------------------------

TInvoiceRecalcDialog::TInvoiceRecalcDialog(PartySide side, const QString& partySn, const QString& partyName,
                                           const QString& from, QWidget* parent)
    : TF_Base(parent), m_side(side), m_partySn(partySn), m_from(from) {
    const bool supplier = side == PartySide::Supplier;
    setObjectName(supplier ? QStringLiteral("TF_Fpcg_Js") : QStringLiteral("TF_Fpxs_Js"));
    setWindowTitle(QStringLiteral("重新计算发票数据"));
    auto* l = new QVBoxLayout(this);
    l->addWidget(named(new QLabel(QStringLiteral("开始计算日期：") + from, this), "lFrom"));
    const QString all = supplier ? QStringLiteral("所有供货商") : QStringLiteral("所有客户");
    l->addWidget(named(new QLabel((supplier ? QStringLiteral("供货商名称：") : QStringLiteral("客户名称：")) +
                                      (partyName.isEmpty() ? all : partyName),
                                  this),
                       "lParty"));
    l->addWidget(new QLabel(QStringLiteral("重新计算应付款说明"), this));
    l->addWidget(
        new QLabel(QStringLiteral("说明：\n\n通常情况下不需要重新计算发票金额，由于未知原因出现期末\n\n"
                                  "发票金额与应开票金额、已开发票金额之间的计算值不一致时，\n\n"
                                  "可以使用本功能重新计算期末应开发票金额。\n\n"
                                  "此功能只用于期末应开发票金额与应开票金额、已开票金额之\n\n"
                                  "间的计算值不一致的情况。"),
                   this));
    QPushButton* ok = button(this, QStringLiteral("确定(F5)"), "btnOK");
    QPushButton* exit = button(this, QStringLiteral("退出(Esc)"), "btnExit");
    auto* b = new QHBoxLayout;
    l->addLayout(b);
    b->addWidget(ok);
    b->addWidget(exit);
    onClick(ok, &TInvoiceRecalcDialog::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

void TInvoiceRecalcDialog::btnOKClick() {
    if (!AskYesNo(
            QStringLiteral("重新计算可能会修改期末应开发票金额，\r\n\r\n并且不可恢复。现在是否重新计算？"))) {
        reject();
        return;
    }
    const Outcome o = RecalcInvoiceRegister(m_side, m_partySn, m_from);
    if (!refuse(o)) return;
    ShowInfo(o.text);
    accept();
}

void TInvoiceRegister::exportTab(const Tab& t) {
    QTableView* grid = t.detail->isChecked() ? t.detailGrid : t.summaryGrid;
    const auto* model = static_cast<const ListModel*>(grid->model());
    if (model->rowCount() > 0) ExportGrid(this, grid, *model);
}

// The lists kept in the window: title, the tab's period and the print time over the shown grid.
void TInvoiceRegister::printList(const Tab& t, const QString& title, const QString& totalsCaption) {
    QTableView* grid = t.detail->isChecked() ? t.detailGrid : t.summaryGrid;
    const auto* model = static_cast<const ListModel*>(grid->model());
    if (model->rowCount() == 0) return;
    ListReportSpec spec;
    spec.title = title;
    spec.headerLines << QStringLiteral("统计日期：") + t.from->date().toString(kDateFormat) +
                            QStringLiteral(" 至 ") + t.to->date().toString(kDateFormat) +
                            QStringLiteral("    打印日期：[Date] [Time]");
    spec.footerLines << totalsCaption + GridFooterText(*model);
    Report r = ListReportFromView(*grid, spec);
    r.preview(this);
}

void TInvoiceRegister::btn_Prin2Click() {
    const bool supplier = m_side == PartySide::Supplier;
    if (m_tab2.detail->isChecked())
        printList(m_tab2,
                  supplier ? QStringLiteral("待审核进货发票明细表") : QStringLiteral("待审核销售发票明细表"),
                  QString());
    else
        printList(m_tab2, QStringLiteral("未开发票汇总表"), QStringLiteral("金额合计："));
}

void TInvoiceRegister::btn_PrinClick() {
    if (!m_tab1.detail->isChecked()) {
        printList(m_tab1, QStringLiteral("应开发票汇总表"), QStringLiteral("金额合计："));
        return;
    }
    // The statistics detail prints through the shop's template file.
    if (m_register->rowCount() == 0) return;
    const InvoiceFilter f = filterOf(m_tab1);
    Report r;
    r.loadTemplate(m_side == PartySide::Supplier ? QStringLiteral("fpcgmxb") : QStringLiteral("fpxsmxb"));
    r.setVariable("date1", f.from);
    r.setVariable("date2", f.to);
    r.setDataSet(kDocLinesSet, ListInvoiceRegister(f));
    r.preview(this);
}
