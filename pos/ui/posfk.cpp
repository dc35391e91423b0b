#include "posfk.h"
#include "errorhandler.h"
#include "messages.h"
#include "session.h"
#include "uikit.h"
#include "wxfk.h"
#include <QApplication>
#include <QCheckBox>
#include <QDoubleValidator>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {
const QString kInsufficientBalance =
    QStringLiteral("该会员卡余额不足，请收取现金，\r\n\r\n或使用联合结账完成结算。\r\n\r\n确认结账吗？");

QLineEdit* amountEdit(QWidget* parent, const QString& name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setMaxLength(maxLength);
    return e;
}

QLabel* valueLabel(QWidget* parent, const QString& name) {
    auto* l = new QLabel(parent);
    l->setObjectName(name);
    return l;
}

Decimal amountOf(const QLineEdit* e) {
    return Decimal::fromString(e->text().trimmed());
}

QRadioButton* kindButton(QWidget* parent, const QString& name, const QString& text) {
    auto* rb = new QRadioButton(text, parent);
    rb->setObjectName(name);
    return rb;
}
} // namespace

TF_Posfk::TF_Posfk(QWidget* parent) : TF_Base(parent) {
    setObjectName(QStringLiteral("TF_Posfk"));
    setWindowTitle(QStringLiteral("付款"));
    auto* root = new QVBoxLayout(this);

    auto* kinds = new QHBoxLayout;
    m_rbXj = kindButton(this, "rbXj", QStringLiteral("现金(F6)"));
    m_rbCzk = kindButton(this, "rbCzk", QStringLiteral("储值卡(F7)"));
    m_rbYhk = kindButton(this, "rbYhk", QStringLiteral("银行卡(F8)"));
    m_rbDjq = kindButton(this, "rbDjq", QStringLiteral("代金券(F9)"));
    m_rbLhjz = kindButton(this, "rbLhjz", QStringLiteral("联合结账(F10)"));
    m_rbWxzf = kindButton(this, "rbWxzf", QStringLiteral("微信支付(F11)"));
    for (QRadioButton* rb : {m_rbXj, m_rbCzk, m_rbYhk, m_rbDjq, m_rbLhjz, m_rbWxzf}) {
        kinds->addWidget(rb);
        connect(rb, &QRadioButton::toggled, this, [this, rb](bool on) {
            if (on) Guard([this, rb] { kindChosen(rb); });
        });
    }
    root->addLayout(kinds);

    m_single = new QWidget(this);
    m_single->setObjectName("panelSingle");
    auto* g = new QGridLayout(m_single);
    m_lblKind = valueLabel(m_single, "lblKind");
    m_lblYfje = valueLabel(m_single, "lblYfje");
    m_edtSfje = amountEdit(m_single, "edtSfje", 10);
    m_lblMlje = valueLabel(m_single, "lblMlje");
    m_lblZlje = valueLabel(m_single, "lblZlje");
    m_edtNote = amountEdit(m_single, "edtNote", 32);
    g->addWidget(new QLabel(QStringLiteral("应付金额："), m_single), 0, 0);
    g->addWidget(m_lblYfje, 0, 1);
    g->addWidget(m_lblKind, 1, 0);
    g->addWidget(m_edtSfje, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("抹零："), m_single), 2, 0);
    g->addWidget(m_lblMlje, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("找零："), m_single), 3, 0);
    g->addWidget(m_lblZlje, 3, 1);
    g->addWidget(new QLabel(QStringLiteral("备注："), m_single), 4, 0);
    g->addWidget(m_edtNote, 4, 1);
    root->addWidget(m_single);

    m_combined = new QWidget(this);
    m_combined->setObjectName("panelCombined");
    auto* c = new QGridLayout(m_combined);
    m_lblYfje2 = valueLabel(m_combined, "lblYfje2");
    m_edtXj = amountEdit(m_combined, "edtXj", 10);
    m_edtYhk = amountEdit(m_combined, "edtYhk", 10);
    m_edtDjq = amountEdit(m_combined, "edtDjq", 10);
    m_edtCzk = amountEdit(m_combined, "edtCzk", 10);
    m_edtWxje = amountEdit(m_combined, "edtWxje", 10);
    m_lblMlje2 = valueLabel(m_combined, "lblMlje2");
    m_edtNote2 = amountEdit(m_combined, "edtNote2", 32);
    m_lblYe = valueLabel(m_combined, "lblYe");
    m_lblZlje2 = valueLabel(m_combined, "lblZlje2");
    m_btnWxfk = new QPushButton(QStringLiteral("微信付款(F12)"), m_combined);
    m_btnWxfk->setObjectName("btnWxfk");
    int row = 0;
    const auto line = [&](const QString& label, QWidget* w) {
        c->addWidget(new QLabel(label, m_combined), row, 0);
        c->addWidget(w, row++, 1);
    };
    line(QStringLiteral("应付金额："), m_lblYfje2);
    line(QStringLiteral("现金："), m_edtXj);
    line(QStringLiteral("银行卡："), m_edtYhk);
    line(QStringLiteral("代金券："), m_edtDjq);
    line(QStringLiteral("储值卡："), m_edtCzk);
    line(QStringLiteral("微信支付宝："), m_edtWxje);
    c->addWidget(m_btnWxfk, row - 1, 2);
    line(QStringLiteral("抹零："), m_lblMlje2);
    line(QStringLiteral("备注："), m_edtNote2);
    line(QStringLiteral("储值卡余额："), m_lblYe);
    line(QStringLiteral("找零："), m_lblZlje2);
    root->addWidget(m_combined);

    auto* bottom = new QHBoxLayout;
    m_chkPrint = new QCheckBox(QStringLiteral("打印小票(F4)"), this);
    m_chkPrint->setObjectName("chkPrint");
    m_spinCopies = new QSpinBox(this);
    m_spinCopies->setObjectName("spinCopies");
    m_spinCopies->setRange(1, 99);
    m_btnMl = new QPushButton(QStringLiteral("抹零(F3)"), this);
    m_btnMl->setObjectName("btnMl");
    m_btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    m_btnOK->setObjectName("btnOK");
    m_btnCancel = new QPushButton(QStringLiteral("取消(Esc)"), this);
    m_btnCancel->setObjectName("btnCancel");
    for (QWidget* w :
         std::initializer_list<QWidget*>{m_chkPrint, m_spinCopies, m_btnMl, m_btnOK, m_btnCancel})
        bottom->addWidget(w);
    root->addLayout(bottom);

    for (QLineEdit* e : {m_edtSfje, m_edtXj, m_edtYhk, m_edtDjq, m_edtCzk, m_edtWxje})
        connect(e, &QLineEdit::textChanged, this, [this] { Guard([this] { recompute(); }); });
    onClick(m_btnOK, &TF_Posfk::btnOKClick);
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    onClick(m_btnMl, &TF_Posfk::btnMlClick);
    onClick(m_btnWxfk, &TF_Posfk::btnWxfkClick);
    bindKeys(m_btnOK, m_btnCancel);
}

void TF_Posfk::setSale(const PosFkSale& sale, bool paying) {
    m_sale = sale;
    m_paying = paying;
}

bool TF_Posfk::printReceipt() const {
    return m_chkPrint->isEnabled() && m_chkPrint->isChecked();
}

int TF_Posfk::copies() const {
    return m_spinCopies->value();
}

bool TF_Posfk::combinedShown() const {
    return m_combined->isVisibleTo(this);
}

Decimal TF_Posfk::balance() const {
    return Decimal::fromString(m_sale.balanceText.trimmed().isEmpty() ? QStringLiteral("0")
                                                                      : m_sale.balanceText);
}

void TF_Posfk::FormActivate() {
    m_loading = true;
    m_result = PosPaidSale();
    m_btnOK->setEnabled(true);
    m_single->show();
    m_combined->hide();
    const QString dueText = PosDueText(m_sale.totalText);
    m_due = Decimal::fromString(dueText);
    m_roundOff = Decimal();
    m_onlineConfirmed = Decimal();
    m_lblYfje->setText(dueText);
    m_lblYfje2->setText(dueText);
    for (QLabel* l : {m_lblMlje, m_lblMlje2, m_lblZlje, m_lblZlje2})
        l->setText(QStringLiteral("0"));
    for (QLineEdit* e : {m_edtYhk, m_edtDjq, m_edtCzk, m_edtWxje})
        e->setText(QStringLiteral("0"));
    m_edtNote->clear();
    m_edtNote2->clear();
    m_edtSfje->setText(dueText);
    m_edtXj->setText(dueText);
    m_rbXj->setChecked(true);
    m_lblKind->setText(QStringLiteral("现金"));
    m_rbCzk->setEnabled(true);
    m_edtCzk->setEnabled(true);
    m_edtSfje->setFocus();

    const QString balanceText =
        m_sale.balanceText.trimmed().isEmpty() ? QStringLiteral("0") : m_sale.balanceText;
    const Decimal b = balance();
    m_lblYe->setText(balanceText);
    if (b >= m_due && b > Decimal()) {
        m_rbCzk->setChecked(true);
        m_lblKind->setText(QStringLiteral("储值卡(余额：") + balanceText + ")");
    } else {
        m_rbCzk->setEnabled(false);
    }
    if (b.isZero()) m_edtCzk->setEnabled(false);

    const bool online = PosOnlinePayEnabled();
    m_rbWxzf->setEnabled(online);
    m_edtWxje->setEnabled(online);
    m_btnWxfk->setEnabled(online);
    m_chkPrint->setChecked(PosReceiptTickedByDefault());
    m_spinCopies->setValue(1);
    m_loading = false;
    recompute();
}

void TF_Posfk::kindChosen(QRadioButton* rb) {
    if (rb == m_rbLhjz) {
        m_single->hide();
        m_combined->show();
        m_edtXj->setFocus();
        recompute();
        return;
    }
    m_combined->hide();
    m_single->show();
    if (rb == m_rbCzk) {
        const QString balanceText =
            m_sale.balanceText.trimmed().isEmpty() ? QStringLiteral("0") : m_sale.balanceText;
        m_lblKind->setText(QStringLiteral("储值卡(余额：") + balanceText + ")");
        if (!m_loading && m_due > balance()) m_edtSfje->setText(balance().toString());
    } else {
        m_lblKind->setText(rb == m_rbXj    ? QStringLiteral("现金")
                           : rb == m_rbYhk ? QStringLiteral("银行卡")
                           : rb == m_rbDjq ? QStringLiteral("代金券")
                                           : QStringLiteral("微信支付宝"));
    }
    m_edtSfje->setFocus();
    recompute();
    if (rb == m_rbWxzf && !m_loading) onlinePay(m_edtSfje);
}

PosPayment TF_Posfk::payment() const {
    PosPayment p;
    p.kind = combinedShown()         ? PosPayKind::Combined
             : m_rbCzk->isChecked()  ? PosPayKind::StoredValue
             : m_rbYhk->isChecked()  ? PosPayKind::BankCard
             : m_rbDjq->isChecked()  ? PosPayKind::Voucher
             : m_rbWxzf->isChecked() ? PosPayKind::Online
                                     : PosPayKind::Cash;
    p.due = m_due;
    p.roundOff = m_roundOff;
    p.tendered = amountOf(m_edtSfje);
    p.cash = amountOf(m_edtXj);
    p.bankCard = amountOf(m_edtYhk);
    p.voucher = amountOf(m_edtDjq);
    p.storedValue = amountOf(m_edtCzk);
    p.online = amountOf(m_edtWxje);
    p.onlineConfirmed = m_onlineConfirmed;
    p.balance = balance();
    p.note = combinedShown() ? m_edtNote2->text() : m_edtNote->text();
    return p;
}

void TF_Posfk::recompute() {
    if (m_loading) return;
    const Decimal b = balance();
    if (!combinedShown()) {
        if (m_rbCzk->isChecked() && amountOf(m_edtSfje) > b) m_edtSfje->setText(b.toString());
        const QString change = PosChange(payment()).toString(2);
        m_lblZlje->setText(change);
        m_loading = true;
        m_edtXj->setText(m_edtSfje->text());
        m_loading = false;
        return;
    }
    if (amountOf(m_edtCzk) > b) m_edtCzk->setText(b.toString());
    const QString change = PosChange(payment()).toString(2);
    m_lblZlje->setText(change);
    m_lblZlje2->setText(change);
}

void TF_Posfk::onlinePay(QLineEdit* amount) {
    Session& s = session();
    s.OnlinePayDocNo = m_sale.docNo;
    s.HandOverAmount = amount->text();
    s.HandOverFlag = QStringLiteral("pos");
    s.HandOverResult.clear();
    WindowRegistry::showModal<TF_Wxfk>();
    // Only an amount the gateway confirmed comes back changed, and only that may be booked online.
    amount->setText(s.HandOverAmount);
    if (s.HandOverResult == QLatin1String("1")) m_onlineConfirmed = Decimal::fromString(s.HandOverAmount);
    s.HandOverResult.clear();
    s.OnlinePayDocNo.clear();
    s.HandOverAmount.clear();
    s.HandOverFlag.clear();
}

void TF_Posfk::btnWxfkClick() {
    if (!combinedShown() || !m_btnWxfk->isEnabled()) return;
    onlinePay(m_edtWxje);
}

void TF_Posfk::btnMlClick() {
    auto& dlg = WindowRegistry::get<TF_Posml>();
    dlg.setDue(m_due);
    if (Modal().run(dlg) != QDialog::Accepted) return;
    m_roundOff = dlg.amount();
    const QString r = m_roundOff.toString();
    m_lblMlje->setText(r);
    m_lblMlje2->setText(r);
    const QString rest = (m_due - m_roundOff).toString();
    m_edtSfje->setText(rest);
    m_edtXj->setText(rest);
    m_edtNote->setText(m_edtNote->text() + RoundOffNote(m_roundOff));
    m_edtNote2->setText(m_edtNote2->text() + RoundOffNote(m_roundOff));
    recompute();
}

void TF_Posfk::btnOKClick() {
    if (!m_paying || !m_btnOK->isEnabled()) return;
    const PosPayment p = payment();
    const Outcome check = CheckPosPayment(p);
    if (!check) {
        ShowInfo(check.text, check.caption);
        return;
    }
    if (!m_sale.cardNo.trimmed().isEmpty() && !m_rbCzk->isEnabled() && !combinedShown() &&
        !AskYesNo(kInsufficientBalance, kAskCaption))
        return;
    m_btnOK->setEnabled(false);
    // The payment may wait for another PC's unit of work (up to the server's lock time-out): the
    // till shows that it is waiting.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QApplication::processEvents();
    m_paying = false;
    try {
        m_result = PayPosSale({m_sale.docNo, m_sale.warehouseSn, m_sale.salesmanSn, m_sale.cardNo}, p);
    } catch (...) {
        // The unit of work was undone (the server away, another PC's lock): the sale stays open
        // and may be paid again.
        QApplication::restoreOverrideCursor();
        m_btnOK->setEnabled(true);
        m_paying = true;
        throw;
    }
    QApplication::restoreOverrideCursor();
    if (!m_result.outcome) {
        // Nothing was written: the cashier may correct and pay again.
        m_btnOK->setEnabled(true);
        m_paying = true;
        ShowInfo(m_result.outcome.text, m_result.outcome.caption);
        return;
    }
    accept();
}

bool TF_Posfk::functionKey(int key) {
    switch (key) {
    case Qt::Key_F2:
    case Qt::Key_F6:
        m_rbXj->setChecked(true);
        return true;
    case Qt::Key_F3:
        btnMlClick();
        return true;
    case Qt::Key_F4:
        m_chkPrint->setChecked(true);
        m_spinCopies->setFocus();
        return true;
    case Qt::Key_F7:
        if (m_rbCzk->isEnabled()) m_rbCzk->setChecked(true);
        return true;
    case Qt::Key_F8:
        m_rbYhk->setChecked(true);
        return true;
    case Qt::Key_F9:
        m_rbDjq->setChecked(true);
        return true;
    case Qt::Key_F10:
        m_rbLhjz->setChecked(true);
        return true;
    case Qt::Key_F11:
        if (m_rbWxzf->isEnabled())
            m_rbWxzf->setChecked(true);
        else if (const QString why = PosOnlinePayRefusal(); !why.isEmpty())
            ShowInfo(why);
        return true;
    case Qt::Key_F12:
        btnWxfkClick();
        return true;
    default:
        return false;
    }
}

bool TF_Posfk::enterMovesOn(QWidget*) const {
    return true;
}

TF_Posml::TF_Posml(QWidget* parent) : TF_Base(parent) {
    setObjectName(QStringLiteral("TF_Posml"));
    setWindowTitle(QStringLiteral("抹零操作"));
    auto* g = new QGridLayout(this);
    m_lblXfje = valueLabel(this, "lblXfje");
    m_edtMlje = amountEdit(this, "edtMlje", 6);
    m_edtMlje->setValidator(new QDoubleValidator(-99999, 99999, 2, m_edtMlje));
    m_btnOK = new QPushButton(QStringLiteral("确定(F5)"), this);
    m_btnOK->setObjectName("btnOK");
    auto* cancel = new QPushButton(QStringLiteral("退出(Esc)"), this);
    cancel->setObjectName("btnCancel");
    g->addWidget(new QLabel(QStringLiteral("消费金额："), this), 0, 0);
    g->addWidget(m_lblXfje, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("抹零金额："), this), 1, 0);
    g->addWidget(m_edtMlje, 1, 1);
    g->addWidget(m_btnOK, 2, 0);
    g->addWidget(cancel, 2, 1);
    onClick(m_btnOK, &TF_Posml::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(m_btnOK, cancel);
}

void TF_Posml::setDue(Decimal due) {
    m_lblXfje->setText(due.toString());
}

void TF_Posml::FormActivate() {
    m_amount = Decimal();
    m_edtMlje->clear();
    m_edtMlje->setFocus();
}

void TF_Posml::btnOKClick() {
    const Decimal amount = Decimal::fromString(m_edtMlje->text().trimmed()).rounded(2);
    const Outcome o = CheckRoundOff(amount);
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    m_amount = amount;
    accept();
}

bool EnterConfirms(QKeyEvent* e, QAbstractButton* ok) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    ok->click();
    return true;
}

void TF_Posml::keyPressEvent(QKeyEvent* e) {
    if (!EnterConfirms(e, m_btnOK)) TF_Base::keyPressEvent(e);
}
