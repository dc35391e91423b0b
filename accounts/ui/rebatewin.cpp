#include "rebatewin.h"
#include "balances.h"
#include "clock.h"
#include "datemenu.h"
#include "defaults.h"
#include "gridkit.h"
#include "listreport.h"
#include "numbering.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"
#include "uikit.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleSpinBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace {
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

template <class W> W* named(W* w, const char* name) {
    w->setObjectName(QString::fromLatin1(name));
    return w;
}
QPushButton* button(QWidget* parent, const QString& text, const char* name) {
    return named(new QPushButton(text, parent), name);
}
QDateEdit* dateBox(QWidget* parent, const char* name) {
    auto* d = named(new QDateEdit(parent), name);
    d->setDisplayFormat(kDateFormat);
    d->setCalendarPopup(true);
    return d;
}
QDoubleSpinBox* amountBox(QWidget* parent, const char* name, int decimals = 2) {
    auto* b = named(new QDoubleSpinBox(parent), name);
    b->setDecimals(decimals);
    b->setRange(-99999999, 99999999);
    return b;
}
Decimal decOf(const QDoubleSpinBox* b) {
    return Decimal::fromString(QString::number(b->value(), 'f', b->decimals()));
}
double dbl(const Decimal& d) {
    return d.toString().toDouble();
}
QTableView* gridOf(QWidget* parent, const char* name, ListModel* model, const QList<ColumnSpec>& columns) {
    auto* g = named(new QTableView(parent), name);
    BindGrid(g, model, columns);
    return g;
}
ColumnSpec col(const QString& field, const QString& caption, const QString& format = QString(),
               std::function<bool()> visible = nullptr) {
    ColumnSpec c;
    c.field = field;
    c.caption = caption;
    c.format = format;
    c.visible = std::move(visible);
    return c;
}
ColumnSpec sumCol(const QString& field, const QString& caption, const QString& format = QString()) {
    ColumnSpec c = col(field, caption, format);
    c.footer = FooterKind::Sum;
    return c;
}
ColumnSpec countCol(const QString& field, const QString& caption, const QString& label) {
    ColumnSpec c = col(field, caption);
    c.footer = FooterKind::Count;
    c.footerText = label;
    return c;
}
ColumnSpec hidden(const QString& field) {
    ColumnSpec c = col(field, field);
    c.hidden = true;
    return c;
}
// Purchase prices and values show with the cost right, sale prices with the sale-price right.
bool seesCost() {
    return SysParams().CanSeeCostPrice;
}
bool seesSale() {
    return SysParams().CanSeeSalesPrice;
}
bool isSupplier(RebateKind k) {
    return RebateKindOf(k).side == PartySide::Supplier;
}
QString partyWord(PartySide side) {
    return side == PartySide::Supplier ? QStringLiteral("供货商") : QStringLiteral("客户");
}
const QStringList kLineFields{"id",      "g_sn",    "dj",         "sl",     "zje",    "xjj",
                              "xsj",     "yjj",     "g_xlh",      "base",   "g_name", "g_jm",
                              "dw_name", "gg_name", "color_name", "g_sccs", "g_kc",   "g_bz"};
// Prints (or previews) a document through its template, with the values as the window or the saved
// header holds them.
struct PrintValues {
    QString number, party, date, note, userName, amount, enteredBy;
};
void printRebateDoc(QWidget* parent, RebateKind kind, const PrintValues& v, bool preview) {
    const RebateKindDef& d = RebateKindOf(kind);
    static const char* const templates[] = {"ghsjbd", "ghsfld", "khjbd", "khfld"};
    Report r;
    r.loadTemplate(QString::fromLatin1(templates[static_cast<int>(kind)]));
    r.setDataSet(kDocLinesSet, RebatePrintLines(kind, v.number));
    r.setVariable("comName", SysParams().c_name);
    r.setVariable("comTele", SysParams().c_tele);
    r.setVariable("comAddress", SysParams().c_address);
    const RebatePartyCard c = RebatePartyOf(d.side, v.party);
    const QString pv = d.side == PartySide::Supplier ? QStringLiteral("ghs") : QStringLiteral("kh");
    r.setVariable(pv + "Name", c.name);
    r.setVariable(pv + "Lxr", c.contact);
    r.setVariable(pv + "Tele", c.tele);
    r.setVariable(pv + "Address", c.address);
    r.setVariable("jhDate", v.date);
    r.setVariable("Note", v.note);
    r.setVariable("uName", v.userName);
    r.setVariable("yf", MoneyToChinese(v.amount));
    r.setVariable("djh", v.number);
    r.setVariable("aName", v.enteredBy);
    if (preview)
        r.preview(parent);
    else
        r.print({}, parent);
}
} // namespace

// ---- the document window ---------------------------------------------------------------------------

TRebateDocWindow::TRebateDocWindow(RebateKind kind, QWidget* parent) : TF_Base(parent), m_kind(kind) {
    const RebateKindDef& d = RebateKindOf(kind);
    const bool supplier = isSupplier(kind);
    setWindowTitle(d.caption);
    auto* top = new QVBoxLayout(this);
    top->addWidget(new QLabel(d.title, this));
    auto* head = new QGridLayout;
    top->addLayout(head);
    m_number = named(new QLabel(this), "gldjh");
    head->addWidget(new QLabel(QStringLiteral("单号："), this), 0, 0);
    head->addWidget(m_number, 0, 1);
    head->addWidget(new QLabel(supplier ? QStringLiteral("供货商：") : QStringLiteral("客户："), this), 0, 2);
    m_party = named(new QLineEdit(this), "edtParty");
    head->addWidget(m_party, 0, 3);
    m_btnParty = button(this, QStringLiteral("..."), "btnSeleGhs");
    head->addWidget(m_btnParty, 0, 4);
    m_date = dateBox(this, "dateCg");
    head->addWidget(new QLabel(QStringLiteral("日期："), this), 0, 5);
    head->addWidget(m_date, 0, 6);
    m_user = named(new QComboBox(this), "comUser");
    head->addWidget(new QLabel(QStringLiteral("经办人："), this), 1, 0);
    head->addWidget(m_user, 1, 1);
    m_due = named(new QLineEdit(this), "tyfje");
    m_paid = named(new QLineEdit(this), "tsfje");
    m_due->setReadOnly(true);
    m_paid->setReadOnly(true);
    head->addWidget(new QLabel(QStringLiteral("应付金额："), this), 1, 2);
    head->addWidget(m_due, 1, 3);
    head->addWidget(new QLabel(QStringLiteral("实付金额："), this), 1, 5);
    head->addWidget(m_paid, 1, 6);
    m_way = named(new QComboBox(this), "comFkfs");
    m_way->addItems({supplier ? QStringLiteral("供货商支付现款") : QStringLiteral("客户支付现款"),
                     QStringLiteral("存入预付款")});
    head->addWidget(m_way, 2, 0, 1, 2);
    m_note = named(new QLineEdit(this), "tnote");
    m_note->setMaxLength(100);
    head->addWidget(m_note, 2, 2, 1, 5);

    // Account panel.
    auto* account = new QHBoxLayout;
    top->addLayout(account);
    account->addWidget(new QLabel(QStringLiteral("帐目信息"), this));
    m_protection = named(new QLabel(this), "lJbje");
    m_rebate = named(new QLabel(this), "lFlje");
    m_total = named(new QLabel(this), "lHjje");
    account->addWidget(new QLabel(QStringLiteral("价保金额："), this));
    account->addWidget(m_protection);
    account->addWidget(new QLabel(QStringLiteral("返利金额："), this));
    account->addWidget(m_rebate);
    account->addWidget(new QLabel(QStringLiteral("合计金额："), this));
    account->addWidget(m_total);

    // Party panel.
    m_panel = named(new QWidget(this), supplier ? "RzPanelGhs" : "RzPanelKh");
    auto* pl = new QVBoxLayout(m_panel);
    m_key = named(new QLineEdit(m_panel), "tkey");
    m_key->setPlaceholderText(QStringLiteral("输入编号,名称,拼音简码,联系电话,联系地址进行查询"));
    InstallSearchKeyFilter(m_key);
    pl->addWidget(new QLabel(supplier ? QStringLiteral("查找供货商(F2)：") : QStringLiteral("查找客户(F2)："),
                             m_panel));
    pl->addWidget(m_key);
    m_parties = new ListModel(this);
    const QString word = partyWord(d.side);
    m_partyGrid = gridOf(m_panel, "gridParty", m_parties,
                         {hidden("sn"), col("name", word + QStringLiteral("名称")),
                          col("lxr", QStringLiteral("联系人")), col("tele", QStringLiteral("联系电话")),
                          col("address", QStringLiteral("联系地址")), hidden("jm")});
    pl->addWidget(m_partyGrid);
    auto* pb = new QHBoxLayout;
    pl->addLayout(pb);
    QPushButton* partyOK = button(m_panel, QStringLiteral("确定(F5)"), "btnPartyOK");
    QPushButton* partyExit = button(m_panel, QStringLiteral("退出(Esc)"), "btnPartyExit");
    pb->addWidget(partyOK);
    pb->addWidget(partyExit);
    top->addWidget(m_panel);

    // Lines.
    m_lines = new ListModel(this);
    QList<ColumnSpec> cols{hidden("id"),
                           countCol("g_name", QStringLiteral("商品名称"),
                                    kind == RebateKind::CustomerRebate ? QStringLiteral("记录数：")
                                                                       : QStringLiteral("商品数：")),
                           col("dw_name", QStringLiteral("单位")),
                           col("gg_name", QStringLiteral("规格型号"))};
    if (d.protection)
        cols << col("xjj", QStringLiteral("新进价"), kMoney, seesCost)
             << col("xsj", QStringLiteral("新售价"), kMoney, seesSale)
             << col("dj", QStringLiteral("价保单价"), kMoney) << sumCol("sl", QStringLiteral("价保数量"))
             << sumCol("zje", QStringLiteral("总金额"), kMoney) << col("g_xlh", QStringLiteral("串号"));
    else
        cols << col("base", supplier ? QStringLiteral("采购金额") : QStringLiteral("销售金额"), kMoney,
                    supplier ? std::function<bool()>(seesCost) : std::function<bool()>(seesSale))
             << col("dj", QStringLiteral("返利单价"), kMoney) << sumCol("sl", QStringLiteral("数量"))
             << sumCol("zje", QStringLiteral("返利金额"), kMoney);
    m_grid = gridOf(this, "gridLines", m_lines, cols);
    top->addWidget(m_grid);
    m_footer = named(new QLabel(this), "lFooter");
    top->addWidget(m_footer);

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    QPushButton* add = button(this, d.addButton, "btnAddOld");
    m_btnModi = button(this, QStringLiteral("修改"), "btnModi");
    m_btnDel = button(this, QStringLiteral("删除"), "btnDel");
    m_btnPrint = button(this, QStringLiteral("打印"), "btnPrin");
    QPushButton* ok = button(this, QStringLiteral("保存(F5)"), "btnOK");
    QPushButton* exit = button(this, QStringLiteral("退出(Esc)"), "btnExit");
    for (QPushButton* b : {add, m_btnModi, m_btnDel, m_btnPrint, ok, exit})
        buttons->addWidget(b);
    auto* printMenu = new QMenu(m_btnPrint);
    for (const auto& [text, name, preview] :
         {std::tuple{QStringLiteral("打印单据(&Y)"), "actPrint", false},
          std::tuple{QStringLiteral("预览单据(&Z)"), "actPreview", true}}) {
        QAction* a = printMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        const bool pv = preview;
        connect(a, &QAction::triggered, this, [this, pv] { Guard([&] { print(pv); }); });
    }
    m_btnPrint->setMenu(printMenu);

    onClick(add, &TRebateDocWindow::btnAddOldClick);
    onClick(m_btnModi, &TRebateDocWindow::btnModiClick);
    onClick(m_btnDel, &TRebateDocWindow::btnDelClick);
    onClick(ok, &TRebateDocWindow::btnOKClick);
    onClick(m_btnParty, &TRebateDocWindow::btnSeleClick);
    onClick(partyOK, &TRebateDocWindow::partyPicked);
    connect(partyExit, &QPushButton::clicked, m_panel, &QWidget::hide);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_key, &QLineEdit::textChanged, this, [this](const QString& t) {
        m_parties->setSearch(t, {"name", "jm", "sn", "tele", "address", "lxr"});
    });
    connect(m_partyGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { partyPicked(); }); });
    if (kind == RebateKind::SupplierProtection)
        connect(m_grid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
    connect(m_date, &QDateEdit::dateChanged, this, [this] { Guard([this] { dateChanged(); }); });
    if (!supplier) {
        InstallSearchKeyFilter(m_party);
        connect(m_party, &QLineEdit::textEdited, this, [this](const QString& t) {
            m_panel->show();
            m_key->setText(t);
        });
    }
    bindKeys(ok, exit);
}

QString TRebateDocWindow::number() const {
    return m_number->text();
}

QString TRebateDocWindow::date() const {
    return m_date->date().toString(kDateFormat);
}

void TRebateDocWindow::FormActivate() {
    const RebateKindDef& d = RebateKindOf(m_kind);
    const bool supplier = isSupplier(m_kind);
    m_initialising = true;
    m_btnParty->setEnabled(true);
    m_party->setEnabled(true);
    m_panel->hide();
    m_btnModi->hide();
    m_btnDel->hide();
    m_btnPrint->hide();
    m_partySn = supplier ? GetDefaultSupplierSn() : GetDefaultCustomerSn();
    (supplier ? session().CurSupplierSn : session().CurCustomerSn) = m_partySn;
    m_party->setText(supplier ? GetDefaultSupplierName() : GetDefaultCustomerName());
    m_due->setText("0");
    m_paid->setText("0");
    m_note->clear();
    setPartyPanel();
    m_lastDate.clear();
    const QString no = GetNewDocNo(d.header, "gl_djh", d.prefix);
    m_number->setText(no);
    ClearRebateLines(m_kind, no);
    openGridViewData(no);
    m_way->setCurrentIndex(0);
    m_user->clear();
    for (const auto& [name, sn] : RebateHandlers(m_kind))
        m_user->addItem(name, sn);
    m_user->setCurrentIndex(m_user->count() > 0 ? 0 : -1);
    m_date->setDate(QDate::fromString(Today(), kDateFormat));
    m_lastDate = date();
    m_parties->loadAs(ListRebateParties(d.side), {"sn", "name", "lxr", "tele", "address", "jm"});
    m_initialising = false;
}

bool TRebateDocWindow::functionKey(int key) {
    if (m_panel->isVisible()) {
        if (key == Qt::Key_F2) m_key->setFocus();
        return key == Qt::Key_F2;
    }
    if (key == Qt::Key_F2) {
        Guard([this] { btnAddOldClick(); });
        return true;
    }
    return false;
}

void TRebateDocWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5 && m_panel->isVisible()) {
        Guard([this] { partyPicked(); });
        return;
    }
    TF_Base::keyPressEvent(e);
}

void TRebateDocWindow::openGridViewData(const QString& number) {
    m_number->setText(number);
    m_lines->loadAs(ListRebateLines(m_kind, number), kLineFields);
    ApplyColumnRules(m_grid, *m_lines);
    m_footer->setText(GridFooterText(*m_lines));
    updateBottomJe();
}

void TRebateDocWindow::updateBottomJe() {
    const QString amount = RebateDocAmount(m_kind, number()).toString(2);
    m_due->setText(amount);
    m_paid->setText(amount);
}

void TRebateDocWindow::setPartyPanel() {
    if (isSupplier(m_kind))
        LoadSupplierRebateTotals(m_partySn);
    else
        LoadCustomerRebateTotals(m_partySn);
    const RebateTotals& t = SharedRebateTotals();
    m_protection->setText(t.ProtectionPaidTotal);
    m_rebate->setText(t.RebatePaidTotal);
    m_total->setText(t.ProtectionRebateTotal);
}

void TRebateDocWindow::lockParty() {
    const bool any = m_lines->rowCount() > 0;
    m_btnModi->setVisible(any);
    m_btnDel->setVisible(any);
    m_btnPrint->setVisible(any);
    m_btnParty->setEnabled(!any);
    m_party->setEnabled(!any);
}

void TRebateDocWindow::print(bool preview) {
    if (m_lines->rowCount() == 0) return;
    printRebateDoc(this, m_kind,
                   {number(), m_partySn, date(), m_note->text(), m_user->currentText(),
                    RebateDocAmount(m_kind, number()).toString(), session().CurOperName},
                   preview);
}

void TRebateDocWindow::btnSeleClick() {
    m_panel->show();
    m_key->setFocus();
}

void TRebateDocWindow::partyPicked() {
    const int row = FocusedRow(m_partyGrid, *m_parties);
    if (row < 0) return;
    m_partySn = m_parties->text(row, "sn");
    (isSupplier(m_kind) ? session().CurSupplierSn : session().CurCustomerSn) = m_partySn;
    m_party->setText(m_parties->text(row, "name"));
    setPartyPanel();
    m_panel->hide();
}

void TRebateDocWindow::btnAddOldClick() {
    (isSupplier(m_kind) ? session().CurSupplierSn : session().CurCustomerSn) = m_partySn;
    TRebateChooser chooser(this, this);
    Modal().run(chooser);
    openGridViewData(number());
    lockParty();
}

void TRebateDocWindow::btnModiClick() {
    const int row = FocusedRow(m_grid, *m_lines);
    if (row < 0) return;
    session().PickedKey = m_lines->text(row, "g_sn");
    session().ModuleCode = RebateKindOf(m_kind).moduleCode;
    TRebateLineDialog dlg(m_kind, TRebateLineDialog::Mode::ModiDoc, m_lines->text(row, "g_sn"),
                          m_lines->text(row, "id").toLongLong(), this);
    Modal().run(dlg);
    session().PickedKey.clear();
    session().ModuleCode.clear();
    openGridViewData(number());
}

void TRebateDocWindow::btnDelClick() {
    const int row = FocusedRow(m_grid, *m_lines);
    if (row < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteRebateLine(m_kind, m_lines->text(row, "id").toLongLong());
    openGridViewData(number());
    lockParty();
}

void TRebateDocWindow::dateChanged() {
    if (m_initialising) return;
    const QString d = date();
    if (d == m_lastDate) return;
    m_lastDate = d;
    openGridViewData(RenumberRebateLines(m_kind, number(), d));
}

bool TRebateDocWindow::save() {
    RebateDocInput in;
    in.number = number();
    in.party = m_partySn;
    in.partyName = m_party->text();
    in.date = date();
    in.handler = m_user->currentIndex() >= 0 ? m_user->currentData().toString() : QString();
    in.way = m_way->currentIndex();
    in.note = m_note->text();
    // The refusals first, then the question.
    if (RebateLineCount(m_kind, in.number) == 0 || in.partyName.trimmed().isEmpty() || in.handler.isEmpty())
        return refuse(SaveRebateDoc(m_kind, in));
    if (!AskYesNo(QStringLiteral(
            "单据保存后不能再修改，是否确认保存！\r\n\r\n管理员可以在价保返利查询中整单删除错误的数据！")))
        return false;
    if (!refuse(SaveRebateDoc(m_kind, in))) return false;
    activateAgain();
    return true;
}

void TRebateDocWindow::btnOKClick() {
    save();
}

bool TRebateDocWindow::FormCloseQuery() {
    if (m_panel->isVisible()) {
        m_panel->hide();
        return false;
    }
    if (RebateLineCount(m_kind, number()) == 0) return true;
    bool close = true;
    Guard([&] {
        switch (AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
        case MessageSeam::Answer::Yes:
            save();
            break;
        case MessageSeam::Answer::No:
            ClearRebateLines(m_kind, number());
            break;
        default:
            close = false;
        }
    });
    return close;
}

// ---- the line dialog -------------------------------------------------------------------------------

TRebateLineDialog::TRebateLineDialog(RebateKind kind, Mode mode, const QString& goods, qint64 id,
                                     QWidget* parent)
    : TF_Base(parent), m_kind(kind), m_mode(mode), m_goods(goods), m_id(id) {
    const RebateKindDef& d = RebateKindOf(kind);
    setObjectName(QStringLiteral("TF_") + d.moduleCode.left(1).toUpper() + d.moduleCode.mid(1) + "_Sele");
    auto* l = new QGridLayout(this);
    m_goodsInfo = named(new QLabel(this), "lGoods");
    l->addWidget(m_goodsInfo, 0, 0, 1, 3);
    m_stock = named(new QLabel(this), "lStock");
    l->addWidget(new QLabel(QStringLiteral("当前库存："), this), 1, 0);
    l->addWidget(m_stock, 1, 1);
    m_unit = amountBox(this, "tjbdj");
    m_qty = amountBox(this, "tjbsl");
    m_qty->setRange(-9999999, 9999999);
    m_newBuy = amountBox(this, "ttzjj");
    m_newSell = amountBox(this, "ttzsj");
    m_earlierLabel = named(new QLabel(this), "gjj");
    m_total = named(new QLabel(this), "lzje");
    m_serials = named(new QPlainTextEdit(this), "txlh");
    if (d.protection) {
        l->addWidget(
            new QLabel(isSupplier(kind) ? QStringLiteral("原采购价格：") : QStringLiteral("原销售价格："),
                       this),
            2, 0);
        l->addWidget(m_earlierLabel, 2, 1);
        l->addWidget(new QLabel(QStringLiteral("价保单价："), this), 3, 0);
        l->addWidget(m_unit, 3, 1);
        l->addWidget(new QLabel(QStringLiteral("调整进价为："), this), 4, 0);
        l->addWidget(m_newBuy, 4, 1);
        l->addWidget(new QLabel(QStringLiteral("调整售价为："), this), 5, 0);
        l->addWidget(m_newSell, 5, 1);
        l->addWidget(new QLabel(QStringLiteral("价保数量："), this), 6, 0);
        l->addWidget(m_qty, 6, 1);
        l->addWidget(
            new QLabel(QStringLiteral(
                           "说明：“调整进价”中的“进价”是指“预设进价”，“调整售价”中的“售价”是指“预设售价”。"),
                       this),
            7, 0, 1, 3);
        l->addWidget(new QLabel(QStringLiteral("串号信息"), this), 8, 0);
        l->addWidget(m_serials, 9, 0, 1, 3);
        l->addWidget(
            new QLabel(
                QStringLiteral("一行一个手机串号,每输完一个串号请回车。\n同一个手机串号必须连续，不能断开。"),
                this),
            10, 0, 1, 3);
        // The purchase price shows with the cost right, the sale price with the sale-price right.
        const bool earlierIsCost = isSupplier(kind);
        m_earlierLabel->setVisible(earlierIsCost ? seesCost() : seesSale());
        m_newBuy->setEnabled(seesCost());
        m_newSell->setEnabled(seesSale());
        connect(m_serials, &QPlainTextEdit::textChanged, this, [this] { serialsChanged(); });
    } else {
        m_newBuy->hide();
        m_newSell->hide();
        m_earlierLabel->hide();
        m_serials->hide();
        l->addWidget(new QLabel(QStringLiteral("单品返利："), this), 2, 0);
        l->addWidget(m_unit, 2, 1);
        l->addWidget(new QLabel(QStringLiteral("数量："), this), 3, 0);
        l->addWidget(m_qty, 3, 1);
        l->addWidget(new QLabel(QStringLiteral("返利总金额："), this), 4, 0);
        l->addWidget(m_total, 4, 1);
        connect(m_unit, &QDoubleSpinBox::valueChanged, this, [this] { amountChanged(); });
        connect(m_qty, &QDoubleSpinBox::valueChanged, this, [this] { amountChanged(); });
    }
    QPushButton* ok = button(this, QStringLiteral("确定(F5)"), "btnOK");
    QPushButton* exit = button(this, QStringLiteral("退出(Esc)"), "btnExit");
    l->addWidget(ok, 11, 1);
    l->addWidget(exit, 11, 2);
    onClick(ok, &TRebateLineDialog::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

void TRebateLineDialog::propose(const QString& earlier, const QString& quantity, const QString& base) {
    m_earlier = earlier;
    m_proposedQty = quantity;
    m_proposedBase = base;
}

void TRebateLineDialog::FormActivate() {
    const RebateKindDef& d = RebateKindOf(m_kind);
    const QStringList g = RebateGoodsData(m_goods);
    const auto at = [&g](int i) { return i < g.size() ? g[i] : QString(); };
    m_goodsInfo->setText(QStringLiteral("商品编号：") + m_goods + QStringLiteral("  商品名称：") + at(0) +
                         QStringLiteral("  规格型号：") + at(1) + QStringLiteral("  生产厂商：") + at(2));
    m_stock->setText(at(6));
    m_buyPrice = Decimal::fromString(at(7));
    m_serials->blockSignals(true);
    m_serials->clear();
    m_serials->blockSignals(false);
    const QString what = d.protection ? QStringLiteral("价保商品") : QStringLiteral("返利商品");
    setWindowTitle(QStringLiteral("修改") + what);
    if (m_mode == Mode::AddStaged) {
        setWindowTitle(QStringLiteral("添加") + what);
        m_unit->setValue(0);
        if (d.protection) {
            m_earlierLabel->setText(m_earlier);
            m_newBuy->setValue(at(7).toDouble());
            m_newSell->setValue(at(8).toDouble());
            m_qty->setValue(1);
        } else if (m_kind == RebateKind::SupplierRebate) {
            // The book stock proposed, valued at the preset purchase price.
            m_qty->setValue(at(6).toDouble());
            m_base = Decimal::fromString(at(6)) * m_buyPrice;
        } else {
            m_qty->setValue(m_proposedQty.toDouble());
            m_base = Decimal::fromString(m_proposedBase);
        }
        amountChanged();
        return;
    }
    const StoredRebateLine s =
        m_mode == Mode::ModiStaged ? LoadStagedLine(m_id) : LoadRebateLine(m_kind, m_id);
    m_unit->setValue(dbl(s.line.unit));
    // The stored quantity as it is, fractions included.
    m_qty->setValue(dbl(s.line.quantity));
    m_base = s.line.base;
    if (d.protection) {
        m_earlierLabel->setText(s.line.earlier.toString(2));
        m_newBuy->setValue(dbl(s.line.newBuy));
        m_newSell->setValue(dbl(s.line.newSell));
        m_serials->blockSignals(true);
        m_serials->setPlainText(s.line.serials);
        m_serials->blockSignals(false);
    }
    amountChanged();
}

void TRebateLineDialog::serialsChanged() {
    const QStringList lines = m_serials->toPlainText().split('\n', Qt::SkipEmptyParts);
    int n = 0;
    for (const QString& s : lines)
        if (!s.trimmed().isEmpty()) ++n;
    m_qty->setValue(n == 0 ? 1 : n);
}

void TRebateLineDialog::amountChanged() {
    m_total->setText((decOf(m_unit) * decOf(m_qty)).toString());
}

void TRebateLineDialog::btnOKClick() {
    RebateLine line;
    line.goods = m_goods;
    line.unit = decOf(m_unit);
    line.quantity = decOf(m_qty);
    line.newBuy = decOf(m_newBuy);
    line.newSell = decOf(m_newSell);
    line.earlier = Decimal::fromString(m_earlierLabel->text());
    line.serials = m_serials->toPlainText();
    line.base = m_base;
    Outcome o;
    switch (m_mode) {
    case Mode::AddStaged:
        o = StageRebateLine(m_kind, line);
        break;
    case Mode::ModiStaged:
        o = EditStagedLine(m_kind, m_id, line);
        break;
    case Mode::ModiDoc:
        o = EditRebateLine(m_kind, m_id, line);
        break;
    }
    if (!refuse(o)) return;
    accept();
}

// ---- the goods chooser -----------------------------------------------------------------------------

TRebateChooser::TRebateChooser(TRebateDocWindow* window, QWidget* parent)
    : TF_Base(parent), m_window(window), m_kind(window->kind()) {
    const RebateKindDef& d = RebateKindOf(m_kind);
    const bool supplier = isSupplier(m_kind);
    setObjectName(QStringLiteral("TF_") + d.moduleCode.left(1).toUpper() + d.moduleCode.mid(1) + "_Add");
    setWindowTitle(d.title);
    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    top->addLayout(bar);
    bar->addWidget(new QLabel(QStringLiteral("商品信息："), this));
    m_key = named(new QLineEdit(this), "tkey");
    m_key->setPlaceholderText(QStringLiteral("可以输入商品编号、商品名称、名称简码进行查询"));
    if (m_kind != RebateKind::SupplierRebate) InstallSearchKeyFilter(m_key);
    bar->addWidget(m_key);
    bar->addWidget(new QLabel(QStringLiteral("起止时间："), this));
    m_from = dateBox(this, "tdate1");
    m_to = dateBox(this, "tdate2");
    bar->addWidget(m_from);
    bar->addWidget(new QLabel(QStringLiteral("至"), this));
    bar->addWidget(m_to);
    bar->addWidget(DatePresetButton(this, m_from, m_to, [this] { btnSearchClick(); }));
    QPushButton* search = button(this, QStringLiteral("查询(F2)"), "btnSearch1");
    QPushButton* sele = button(this, QStringLiteral("加入所选商品(F8)"), "btnSele");
    bar->addWidget(search);
    bar->addWidget(sele);

    m_sources = new ListModel(this);
    QList<ColumnSpec> cols{col("g_sn", QStringLiteral("商品编号")), col("g_name", QStringLiteral("商品名称")),
                           col("gg_name", QStringLiteral("规格型号"))};
    if (d.protection)
        cols << col("sl", QStringLiteral("数量"))
             << col("price", QStringLiteral("单价"), kMoney,
                    supplier ? std::function<bool()>(seesCost) : std::function<bool()>(seesSale))
             << col("rq", supplier ? QStringLiteral("进货日期") : QStringLiteral("销售日期"));
    else
        cols << col("sl", supplier ? QStringLiteral("采购数量") : QStringLiteral("销售数量"))
             << col("zje", supplier ? QStringLiteral("采购金额") : QStringLiteral("销售金额"), kMoney,
                    supplier ? std::function<bool()>(seesCost) : std::function<bool()>(seesSale));
    m_sourceGrid = gridOf(this, "gridGoods", m_sources, cols);
    top->addWidget(m_sourceGrid);

    top->addWidget(new QLabel(QStringLiteral("所选商品"), this));
    m_staged = new ListModel(this);
    QList<ColumnSpec> staged{hidden("id"), col("g_sn", QStringLiteral("商品编号")),
                             col("g_name", QStringLiteral("商品名称"))};
    if (d.protection)
        staged << col("xjj", QStringLiteral("新进价"), kMoney, seesCost)
               << col("xsj", supplier ? QStringLiteral("新售价") : QStringLiteral("现售价"), kMoney, seesSale)
               << col("dj", QStringLiteral("价保单价"), kMoney) << col("sl", QStringLiteral("价保数量"))
               << col("zje", QStringLiteral("价保金额"), kMoney);
    else
        staged << col("base", supplier ? QStringLiteral("采购金额") : QStringLiteral("销售金额"), kMoney,
                      supplier ? std::function<bool()>(seesCost) : std::function<bool()>(seesSale))
               << col("dj", QStringLiteral("返利单价"), kMoney) << col("sl", QStringLiteral("返利数量"))
               << col("zje", QStringLiteral("返利金额"), kMoney);
    m_stagedGrid = gridOf(this, "gridStaged", m_staged, staged);
    top->addWidget(m_stagedGrid);
    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    QPushButton* cancel = button(this, QStringLiteral("取消(Esc)"), "btnCancel");
    QPushButton* ok = button(this, QStringLiteral("确定(F5)"), "btnOK");
    QPushButton* modi = button(this, QStringLiteral("修改(F9)"), "btnModi");
    QPushButton* del = button(this, QStringLiteral("删除(Del)"), "btnDel");
    for (QPushButton* b : {cancel, ok, modi, del})
        buttons->addWidget(b);
    onClick(search, &TRebateChooser::btnSearchClick);
    onClick(sele, &TRebateChooser::btnSeleClick);
    onClick(ok, &TRebateChooser::btnOKClick);
    onClick(modi, &TRebateChooser::btnModiClick);
    onClick(del, &TRebateChooser::btnDelClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_sourceGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnSeleClick(); }); });
    if (m_kind == RebateKind::SupplierProtection || m_kind == RebateKind::CustomerRebate)
        connect(m_stagedGrid, &QTableView::doubleClicked, this,
                [this] { Guard([this] { btnModiClick(); }); });
    bindKeys(ok, cancel);
}

void TRebateChooser::FormActivate() {
    m_confirmed = false;
    m_key->clear();
    const QDate today = QDate::fromString(Today(), kDateFormat);
    m_from->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    m_to->setDate(today);
    ClearStagedLines();
    loadStaged();
    btnSearchClick();
}

bool TRebateChooser::functionKey(int key) {
    switch (key) {
    case Qt::Key_F2:
        Guard([this] { btnSearchClick(); });
        return true;
    case Qt::Key_F8:
        Guard([this] { btnSeleClick(); });
        return true;
    case Qt::Key_F9:
        Guard([this] { btnModiClick(); });
        return true;
    case Qt::Key_Delete:
        Guard([this] { btnDelClick(); });
        return true;
    default:
        return false;
    }
}

void TRebateChooser::btnSearchClick() {
    RebateSourceFilter f;
    f.party = isSupplier(m_kind) ? session().CurSupplierSn : session().CurCustomerSn;
    f.from = m_from->date().toString(kDateFormat);
    f.to = m_to->date().toString(kDateFormat);
    f.text = m_key->text();
    m_sources->loadAs(ListRebateSources(m_kind, f),
           {"g_sn", "g_name", "gg_name", "sl", "price", "rq", "zje"});
    ApplyColumnRules(m_sourceGrid, *m_sources);
}

void TRebateChooser::loadStaged() {
    m_staged->loadAs(ListStagedLines(),
           {"id", "g_sn", "g_name", "dj", "sl", "zje", "xjj", "xsj", "yjj", "base", "g_xlh"});
    ApplyColumnRules(m_stagedGrid, *m_staged);
}

void TRebateChooser::btnSeleClick() {
    const int row = FocusedRow(m_sourceGrid, *m_sources);
    if (row < 0) return;
    const RebateKindDef& d = RebateKindOf(m_kind);
    session().PickedKey = m_sources->text(row, "g_sn");
    session().ModuleCode = d.moduleCode + "_add";
    TRebateLineDialog dlg(m_kind, TRebateLineDialog::Mode::AddStaged, m_sources->text(row, "g_sn"), 0, this);
    dlg.propose(m_sources->text(row, "price"), m_sources->text(row, "sl"), m_sources->text(row, "zje"));
    Modal().run(dlg);
    session().PickedKey.clear();
    session().ModuleCode.clear();
    loadStaged();
}

void TRebateChooser::btnModiClick() {
    const int row = FocusedRow(m_stagedGrid, *m_staged);
    if (row < 0) return;
    session().ModuleCode = RebateKindOf(m_kind).moduleCode + "_modi";
    TRebateLineDialog dlg(m_kind, TRebateLineDialog::Mode::ModiStaged, m_staged->text(row, "g_sn"),
                          m_staged->text(row, "id").toLongLong(), this);
    Modal().run(dlg);
    session().ModuleCode.clear();
    loadStaged();
}

void TRebateChooser::btnDelClick() {
    const int row = FocusedRow(m_stagedGrid, *m_staged);
    if (row < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteStagedLine(m_staged->text(row, "id").toLongLong());
    loadStaged();
}

void TRebateChooser::btnOKClick() {
    if (StagedLineCount() > 0)
        m_window->openGridViewData(TakeStagedLines(m_kind, m_window->number(), m_window->date()));
    m_confirmed = true;
    loadStaged();
    accept();
}

bool TRebateChooser::FormCloseQuery() {
    if (m_confirmed || StagedLineCount() == 0) return true;
    bool close = true;
    Guard([&] {
        switch (AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
        case MessageSeam::Answer::Yes:
            btnOKClick();
            break;
        case MessageSeam::Answer::No:
            ClearStagedLines();
            break;
        default:
            close = false;
        }
    });
    return close;
}

// ---- the queries -----------------------------------------------------------------------------------

TRebateQuery::TRebateQuery(PartySide side, QWidget* parent) : TF_Base(parent), m_side(side) {
    const bool supplier = side == PartySide::Supplier;
    setWindowTitle(supplier ? QStringLiteral("供货商价保、返利查询") : QStringLiteral("客户价保、返利查询"));
    auto* top = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout;
    top->addLayout(bar);
    bar->addWidget(new QLabel(QStringLiteral("查询日期："), this));
    m_from = dateBox(this, "tdate1");
    m_to = dateBox(this, "tdate2");
    bar->addWidget(m_from);
    bar->addWidget(new QLabel(QStringLiteral("至"), this));
    bar->addWidget(m_to);
    bar->addWidget(DatePresetButton(this, m_from, m_to, [this] { btnSearch1Click(); }));
    bar->addWidget(new QLabel(
        supplier ? QStringLiteral("按供货商/单据号查询：") : QStringLiteral("按客户/单据号查询："), this));
    m_key = named(new QLineEdit(this), "tkey");
    InstallSearchKeyFilter(m_key);
    bar->addWidget(m_key);
    QPushButton* search = button(this, QStringLiteral("查询(F2)"), "btnSearch1");
    bar->addWidget(search);

    auto* buttons = new QHBoxLayout;
    top->addLayout(buttons);
    QPushButton* view = button(this, QStringLiteral("查看单据"), "btn_ChaKan");
    QPushButton* del = button(this, QStringLiteral("删除单据"), "btn_Dele");
    QPushButton* filter = button(this, QStringLiteral("数据过滤"), "btnFilter");
    QPushButton* print = button(this, QStringLiteral("打印"), "btn_Prin");
    QPushButton* exportList = button(this, QStringLiteral("导出"), "btn_Export");
    QPushButton* exit = button(this, QStringLiteral("退出"), "btnExit");
    auto* menu = new QMenu(filter);
    for (const auto& [text, kind, name] :
         {std::tuple{QStringLiteral("所有单据(&X)"), QString(), "actAll"},
          std::tuple{QStringLiteral("价保单(&Y)"), QStringLiteral("价保单"), "actJb"},
          std::tuple{QStringLiteral("返利单(&Z)"), QStringLiteral("返利单"), "actFl"}}) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        const QString k = kind;
        connect(a, &QAction::triggered, this, [this, k] { Guard([&] { setKindFilter(k); }); });
    }
    filter->setMenu(menu);
    for (QPushButton* b : {view, del, print, filter, exportList, exit})
        buttons->addWidget(b);

    m_docs = new ListModel(this);
    const QString word = partyWord(side);
    m_docGrid = gridOf(this, "gridDocs", m_docs,
                       {countCol("gl_djh", QStringLiteral("单据号"), QStringLiteral("单据数：")),
                        col("rq", QStringLiteral("开单日期")), col("dlx", QStringLiteral("单据类型")),
                        col("pname", word + QStringLiteral("名称")),
                        sumCol("hjje", QStringLiteral("合计金额"), kMoney),
                        col("fkfs", QStringLiteral("返款方式")), col("u_name", QStringLiteral("经办人")),
                        col("a_name", QStringLiteral("操作员")), col("dnote", QStringLiteral("备注"))});
    top->addWidget(m_docGrid);
    m_caption = named(new QLabel(this), "lCaption");
    top->addWidget(new QLabel(QStringLiteral("单据的详细信息："), this));
    top->addWidget(m_caption);
    m_lines = new ListModel(this);
    m_lineGrid =
        gridOf(this, "gridLines", m_lines,
               {countCol("g_sn", QStringLiteral("商品编号"), QStringLiteral("单据数：")),
                col("g_name", QStringLiteral("商品名称")), col("dw_name", QStringLiteral("单位")),
                col("gg_name", QStringLiteral("规格型号")), col("dj", QStringLiteral("单价"), kMoney),
                sumCol("sl", QStringLiteral("数量")), sumCol("zje", QStringLiteral("总金额"), kMoney),
                col("g_xlh", QStringLiteral("串号"))});
    top->addWidget(m_lineGrid);
    m_footer = named(new QLabel(this), "lFooter");
    top->addWidget(m_footer);

    onClick(search, &TRebateQuery::btnSearch1Click);
    onClick(del, &TRebateQuery::btn_DeleClick);
    onClick(view, &TRebateQuery::btn_ChaKanClick);
    onClick(print, &TRebateQuery::btn_PrinClick);
    connect(exportList, &QPushButton::clicked, this, [this] {
        Guard([this] {
            if (m_docs->rowCount() > 0) ExportGrid(this, m_docGrid, *m_docs);
        });
    });
    connect(m_docGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { btn_ChaKanClick(); }); });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_docGrid, &QTableView::clicked, this, [this] { Guard([this] { setGhsJbflsp(); }); });
    bindKeys(nullptr, exit);
}

void TRebateQuery::FormActivate() {
    m_kindFilter.clear();
    const QDate today = QDate::fromString(Today(), kDateFormat);
    m_from->setDate(QDate(today.year(), today.month(), 1));
    m_to->setDate(today);
    m_key->clear();
    btnSearch1Click();
}

bool TRebateQuery::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    Guard([this] { btnSearch1Click(); });
    return true;
}

void TRebateQuery::setKindFilter(const QString& kind) {
    m_kindFilter = kind;
    btnSearch1Click();
}

void TRebateQuery::btnSearch1Click() {
    m_caption->clear();
    RebateQueryFilter f;
    f.side = m_side;
    f.from = m_from->date().toString(kDateFormat);
    f.to = m_to->date().toString(kDateFormat);
    f.key = m_key->text();
    f.kind = m_kindFilter;
    m_docs->loadAs(ListRebateDocs(f),
        {"gl_djh", "rq", "dlx", "hjje", "fkfs", "psn", "pname", "pjm", "u_name", "a_name", "dnote", "dsort"});
    FocusFirstRow(m_docGrid, *m_docs);
    setGhsJbflsp();
}

void TRebateQuery::setGhsJbflsp() {
    const int row = FocusedRow(m_docGrid, *m_docs);
    if (row < 0) {
        m_lines->clearRows();
        m_footer->setText(GridFooterText(*m_docs));
        return;
    }
    const QString number = m_docs->text(row, "gl_djh");
    m_caption->setText(number + "  " + m_docs->text(row, "dlx"));
    m_lines->loadAs(ListRebateDocLines(m_side, number),
           {"g_sn", "g_name", "dw_name", "gg_name", "color_name", "dj", "sl", "zje", "g_xlh", "g_jm"});
    m_footer->setText(GridFooterText(*m_docs));
}

void TRebateQuery::btn_DeleClick() {
    const int row = FocusedRow(m_docGrid, *m_docs);
    if (row < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的单据吗！"))) return;
    if (!refuse(DeleteRebateDoc(m_side, m_docs->text(row, "gl_djh")))) return;
    btnSearch1Click();
}

void TRebateQuery::btn_ChaKanClick() {
    const int row = FocusedRow(m_docGrid, *m_docs);
    if (row < 0) return;
    const QString number = m_docs->text(row, "gl_djh");
    const RebateKindDef* d = FindRebateDoc(m_side, number);
    if (!d) return;
    const SavedRebateDoc s = LoadRebateDoc(d->kind, number);
    printRebateDoc(this, d->kind, {number, s.party, s.date, s.note, s.userName, s.paid, s.enteredBy}, true);
}

void TRebateQuery::btn_PrinClick() {
    if (m_docs->rowCount() == 0) return;
    ListReportSpec spec;
    spec.title = m_side == PartySide::Supplier ? QStringLiteral("价保、返利单据")
                                               : QStringLiteral("客户价保、返利单据");
    spec.headerLines << QStringLiteral("查询日期：") + m_from->date().toString(kDateFormat) +
                            QStringLiteral(" 至 ") + m_to->date().toString(kDateFormat)
                     << QStringLiteral("打印日期：[Date] [Time]");
    spec.footerLines << QStringLiteral("记录数：%1").arg(m_docs->rowCount())
                     << QStringLiteral("合计：") + m_docs->sum("hjje").toString(2);
    Report r = ListReportFromView(*m_docGrid, spec);
    r.preview(this);
}
