/*
 * Collects how an open sale is paid and books it through PayPosSale, with a second small window
 * for the amount rounded off. The caller hands over the sale with setSale, activation resets the
 * fields from it, and a change to an amount runs recompute, which caps stored value at the card
 * balance and refreshes the change. payment() gathers the inputs into one PosPayment that serves
 * the change shown, the final check and the booking. m_loading holds recompute back while code
 * fills the fields, and m_paying keeps a sale from being booked twice.
 */
#include "posfk.h"
#include "errorhandler.h"
#include "messages.h"
#include "session.h"
#include "ui_posfk.h"
#include "ui_posml.h"
#include "uikit.h"
#include "wxfk.h"
#include <QApplication>
#include <QCheckBox>
#include <QDoubleValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>

namespace {
const QString kInsufficientBalance =
    QStringLiteral("该会员卡余额不足，请收取现金，\r\n\r\n或使用联合结账完成结算。\r\n\r\n确认结账吗？");

Decimal amountOf(const QLineEdit* e) {
    return Decimal::fromString(e->text().trimmed());
}

} // namespace

TF_Posfk::TF_Posfk(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Posfk) {
    ui->setupUi(this);
    m_rbXj = ui->rbXj;
    m_rbCzk = ui->rbCzk;
    m_rbYhk = ui->rbYhk;
    m_rbDjq = ui->rbDjq;
    m_rbLhjz = ui->rbLhjz;
    m_rbWxzf = ui->rbWxzf;
    // Moving from one kind to another emits toggled twice, off for the old button and on for the
    // new; only the second selects a kind.
    for (QRadioButton* rb : {m_rbXj, m_rbCzk, m_rbYhk, m_rbDjq, m_rbLhjz, m_rbWxzf})
        onSignal(rb, &QRadioButton::toggled, [this, rb](bool on) {
            if (on) kindChosen(rb);
        });
    m_single = ui->panelSingle;
    m_lblKind = ui->lblKind;
    m_lblYfje = ui->lblYfje;
    m_edtSfje = ui->edtSfje;
    m_lblMlje = ui->lblMlje;
    m_lblZlje = ui->lblZlje;
    m_edtNote = ui->edtNote;
    m_combined = ui->panelCombined;
    m_lblYfje2 = ui->lblYfje2;
    m_edtXj = ui->edtXj;
    m_edtYhk = ui->edtYhk;
    m_edtDjq = ui->edtDjq;
    m_edtCzk = ui->edtCzk;
    m_edtWxje = ui->edtWxje;
    m_lblMlje2 = ui->lblMlje2;
    m_edtNote2 = ui->edtNote2;
    m_lblYe = ui->lblYe;
    m_lblZlje2 = ui->lblZlje2;
    m_btnWxfk = ui->btnWxfk;
    m_chkPrint = ui->chkPrint;
    m_spinCopies = ui->spinCopies;
    m_btnMl = ui->btnMl;
    m_btnOK = ui->btnOK;
    m_btnCancel = ui->btnCancel;

    for (QLineEdit* e : {m_edtSfje, m_edtXj, m_edtYhk, m_edtDjq, m_edtCzk, m_edtWxje})
        onSignal(e, &QLineEdit::textChanged, [this] { recompute(); });
    onClick(m_btnOK, &TF_Posfk::btnOKClick);
    connect(m_btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    onClick(m_btnMl, &TF_Posfk::btnMlClick);
    onClick(m_btnWxfk, &TF_Posfk::btnWxfkClick);
    bindKeys(m_btnOK, m_btnCancel);
}

TF_Posfk::~TF_Posfk() {
    delete ui;
}

// Must run before the window is activated, because FormActivate fills the fields from m_sale. It
// must also run again for each sale to be paid: a successful payment leaves m_paying false, and
// activation does not set it.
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

// Asks whether the panel would show once the window does, so the answer is already right during
// activation, when the window itself may still be hidden.
bool TF_Posfk::combinedShown() const {
    return m_combined->isVisibleTo(this);
}

// A sale without a balance text counts as balance 0.
Decimal TF_Posfk::balance() const {
    return Decimal::fromString(m_sale.balanceText.trimmed().isEmpty() ? QStringLiteral("0")
                                                                      : m_sale.balanceText);
}

void TF_Posfk::FormActivate() {
    // The setText calls below would each run recompute on half-filled fields; it runs once at the
    // end instead, after the flag is cleared.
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
    // If cash is still checked from the last sale this emits no signal and kindChosen does not
    // run, which is why the panels and the kind label are also set here directly.
    m_rbXj->setChecked(true);
    m_lblKind->setText(QStringLiteral("现金"));
    m_rbCzk->setEnabled(true);
    m_edtCzk->setEnabled(true);
    m_edtSfje->setFocus();

    const QString balanceText =
        m_sale.balanceText.trimmed().isEmpty() ? QStringLiteral("0") : m_sale.balanceText;
    const Decimal b = balance();
    m_lblYe->setText(balanceText);
    // Stored value is preselected only when it covers the whole sale: balance 80 for a due of 50
    // selects it, balance 30 disables it. The test against zero matters for a due of 0, which an
    // empty card would otherwise cover.
    if (b >= m_due && b > Decimal()) {
        m_rbCzk->setChecked(true);
        m_lblKind->setText(QStringLiteral("储值卡(余额：") + balanceText + ")");
    } else {
        m_rbCzk->setEnabled(false);
    }
    // The combined field needs only some balance: with 30 on the card and 50 due, the 30 can still
    // be part of a combined payment.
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

// Switches the panels before calling recompute, since recompute and payment() tell the combined
// case by which panel is shown.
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

// Every amount field is read whatever the kind, so the receiver must go by p.kind to know which
// ones count. Cash is the fallback when no other kind matches.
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
        // Typing 100 against a balance of 80 puts 80 in the field. That setText re-enters
        // recompute through textChanged, and the nested call ends because 80 is no longer above
        // the balance.
        if (m_rbCzk->isChecked() && amountOf(m_edtSfje) > b) m_edtSfje->setText(b.toString());
        const QString change = PosChange(payment()).toString(2);
        m_lblZlje->setText(change);
        // Copies the single amount to the combined cash field, so a switch to combined starts from
        // it; the flag stops the copy from triggering another recompute.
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

// Talks to TF_Wxfk through the session: document number, amount and flag go in, amount and result
// come back. The result is cleared first so that an old "1" cannot pass for a confirmation, and
// all four are cleared afterwards. Without a "1", m_onlineConfirmed keeps its earlier value.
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
    // Set before the fields change, because their signals recompute the change from payment(),
    // which carries the round-off.
    m_roundOff = dlg.amount();
    const QString r = m_roundOff.toString();
    m_lblMlje->setText(r);
    m_lblMlje2->setText(r);
    // Subtracts from the full due, not from the field, so a second round-off replaces the first:
    // 50.30 due with 0.30 off leaves 50, and a later 0.20 gives 50.10.
    const QString rest = (m_due - m_roundOff).toString();
    m_edtSfje->setText(rest);
    m_edtXj->setText(rest);
    m_edtNote->setText(m_edtNote->text() + RoundOffNote(m_roundOff));
    m_edtNote2->setText(m_edtNote2->text() + RoundOffNote(m_roundOff));
    // Needed when the fields already held the rest: setText then emits nothing, yet the round-off
    // has changed.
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
    // A member's card that cannot cover the due has its button disabled; paying by another single
    // kind then needs a yes. Answering no returns to the window with nothing booked.
    if (!m_sale.cardNo.trimmed().isEmpty() && !m_rbCzk->isEnabled() && !combinedShown() &&
        !AskYesNo(kInsufficientBalance, kAskCaption))
        return;
    // Disabled before processEvents, so a second click or Enter waiting in the queue cannot start
    // another payment. The payment itself was read into p above and is not affected by events
    // handled there.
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

// Keys set the radio buttons and leave the rest to kindChosen. setChecked also works on a disabled
// button, hence the isEnabled tests for F7 and F11. A key for the kind already chosen emits no
// signal, so pressing F11 again does not reopen the online payment window.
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

TF_Posml::TF_Posml(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Posml) {
    ui->setupUi(this);
    m_lblXfje = ui->lblXfje;
    m_edtMlje = ui->edtMlje;
    // The validator lets unfinished input such as a lone "-" stand while typing, so btnOKClick
    // parses, rounds and checks the amount again.
    m_edtMlje->setValidator(new QDoubleValidator(-99999, 99999, 2, m_edtMlje));
    m_btnOK = ui->btnOK;
    QPushButton* cancel = ui->btnCancel;
    onClick(m_btnOK, &TF_Posml::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(m_btnOK, cancel);
}

TF_Posml::~TF_Posml() {
    delete ui;
}

void TF_Posml::setDue(Decimal due) {
    m_lblXfje->setText(due.toString());
}

// Clears the previous amount but not the due label, which the caller sets through setDue before
// each run.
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
    // Stored only after CheckRoundOff agrees, so an accepted window has a checked amount to hand
    // back.
    m_amount = amount;
    accept();
}

// Returns true once Enter is used up, even if the button is disabled and click() does nothing; the
// caller then must not pass the key on.
bool EnterConfirms(QKeyEvent* e, QAbstractButton* ok) {
    if (e->key() != Qt::Key_Return && e->key() != Qt::Key_Enter) return false;
    ok->click();
    return true;
}

void TF_Posml::keyPressEvent(QKeyEvent* e) {
    if (!EnterConfirms(e, m_btnOK)) TF_Base::keyPressEvent(e);
}
