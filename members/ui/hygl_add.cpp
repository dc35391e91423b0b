/*
 * Holds the dialogs that add and edit a member and the one that takes payment for stored value.
 * TMemberForm does the work for both add and edit, and its two subclasses supply the layout and
 * the mode. A derived constructor must run setupUi before bindForm, FormActivate then fills the
 * boxes, and saving collects them again through input. Adding a member with a stored amount goes
 * through TakePayment, which sends the amount to the payment dialog in ModuleCode and finds the
 * confirmation in the same place.
 */
#include "hygl_add.h"
#include "memberreads.h"
#include "clock.h"
#include "dataaccess.h"
#include "docfields.h"
#include "members.h"
#include "session.h"
#include "ui_hygl_add.h"
#include "ui_hygl_modi.h"
#include "ui_hygl_sf.h"
#include "uikit.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace {
// Reads an amount as displayed: outer spaces, grouping commas and the full-width yen sign are
// dropped, so "￥1,234.50" is read as 1234.50.
Decimal amountOf(const QLineEdit* box) {
    return Decimal::fromString(box->text().trimmed().remove(',').remove(QChar(0xFFE5)));
}

// Accepts an optional minus, up to nine digits and up to two decimals: "-12.5" can be typed,
// "1.234" cannot. An empty box passes too. The validator restricts typing, not setText.
void amountBox(QLineEdit* box) {
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("-?\\d{0,9}(\\.\\d{0,2})?"), box));
}

void digitsOnly(QLineEdit* box) {
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d*"), box));
}

ComboItems itemsOf(const char* table, const char* nameCol, const char* codeCol) {
    ComboItems c;
    FillCodeCombo(c, table, nameCol, QString(), "id", codeCol);
    return c;
}

// Selects the entry that carries the code; an unknown code leaves the selection alone. Setting the
// index this way does not emit activated, so a level chosen from the points does not run
// levelChosen and overwrite those points.
void selectCode(QComboBox* box, const QString& code) {
    for (int i = 0; i < box->count(); ++i)
        if (box->itemData(i).toString() == code) {
            box->setCurrentIndex(i);
            return;
        }
}
} // namespace

// ---- add and edit ----

TMemberForm::TMemberForm(bool edit, QWidget* parent) : TRecordDialog(parent), m_edit(edit) {}

// Finds the widgets by name, so both layouts must use the same names. It is called from the
// derived constructors because the widgets do not exist while the base constructor runs.
void TMemberForm::bindForm() {
    auto* save = w<QPushButton>("btnSave");
    auto* exit = w<QPushButton>("btnExit");
    bindButtons(save, exit);
    onClick(save, &TMemberForm::btnSaveClick);
    connect(exit, &QPushButton::clicked, this, [this] { reject(); });
    amountBox(w<QLineEdit>("edtStored"));
    digitsOnly(w<QLineEdit>("edtMobile"));
    digitsOnly(w<QLineEdit>("edtTele"));
    w<QComboBox>("cbSex")->addItems({QStringLiteral("男"), QStringLiteral("女")});
    connect(w<QCheckBox>("chkExpiry"), &QCheckBox::toggled, w<QDateEdit>("dtExpiry"), &QWidget::setEnabled);
    // activated fires on a choice by the user, not when FormActivate selects the stored level, so
    // loading a member does not reset the points to the level's lower bound.
    onSignal(w<QComboBox>("cbLevel"), &QComboBox::activated, [this] { levelChosen(); });
    onSignal(w<QSpinBox>("spnPoints"), &QSpinBox::editingFinished, [this] { pointsChanged(); });
    connect(w<QCheckBox>("chkAuto"), &QCheckBox::toggled, this, [this](bool on) {
        // Forgets the last number checked. Without this, switching the automatic level on with
        // unchanged points would count as already checked and leave the level as it was.
        m_checkedPoints = -1;
        if (on && !m_filling) Guard([this] { pointsChanged(); });
    });
    if (m_edit) {
        w<QLineEdit>("edtCard")->setEnabled(false);
        w<QDateEdit>("dtJoin")->setEnabled(false);
        // The edit saves no stored value: it changes only through top-ups and transfers.
        w<QLineEdit>("edtStored")->setReadOnly(true);
    }
}

void TMemberForm::FormActivate() {
    // Keeps pointsChanged from looking up a level while the boxes are still half filled. It stays
    // set until the loaded values are in place.
    m_filling = true;
    const QDate today = Clock::now().date();
    // The lists have to be filled before the codes are read from them for a new member or selected
    // for an existing one.
    FillCombo(w<QComboBox>("cbLevel"), itemsOf("jxc_hyfl", "hl_name", "hl_sn"));
    FillCombo(w<QComboBox>("cbOption"), itemsOf("jxc_hyyh", "hh_name", "hh_sn"));
    for (const char* n : {"edtPwd", "edtPwd2"})
        w<QLineEdit>(n)->clear();
    MemberInput m;
    if (m_edit) {
        // The code is kept in m_sn because saving needs it later and ModuleCode is shared between
        // windows.
        m_sn = session().ModuleCode;
        m = ReadMemberInput(m_sn);
    } else {
        m.levelSn = ComboCode(w<QComboBox>("cbLevel"));
        m.optionSn = ComboCode(w<QComboBox>("cbOption"));
        m.joinDate = today.toString("yyyy-MM-dd");
        // 360 months are 30 years, so on 2024-05-01 the proposed birthday is 1994-05-01.
        m.birthday = today.addMonths(-360).toString("yyyy-MM-dd");
    }
    w<QLineEdit>("edtCard")->setText(m.cardNo);
    w<QLineEdit>("edtName")->setText(m.name);
    w<QSpinBox>("spnPoints")->setValue(int(m.points.toDouble()));
    w<QLineEdit>("edtStored")->setText(m.stored.toString(2));
    w<QCheckBox>("chkEnabled")->setChecked(m.enabled);
    w<QCheckBox>("chkAuto")->setChecked(m.autoLevel);
    selectCode(w<QComboBox>("cbLevel"), m.levelSn);
    selectCode(w<QComboBox>("cbOption"), m.optionSn);
    // The first ten characters drop a time part: "2025-03-01 00:00:00" gives 2025-03-01. A date
    // that cannot be read leaves the expiry unticked, with a year from today proposed.
    const QDate expiry = QDate::fromString(m.expiry.left(10), "yyyy-MM-dd");
    w<QCheckBox>("chkExpiry")->setChecked(m.hasExpiry && expiry.isValid());
    w<QDateEdit>("dtExpiry")->setDate(m.hasExpiry && expiry.isValid() ? expiry : today.addYears(1));
    // Set directly, since toggled is not emitted when the tick was already in the wanted state.
    w<QDateEdit>("dtExpiry")->setEnabled(w<QCheckBox>("chkExpiry")->isChecked());
    const QDate birthday = QDate::fromString(m.birthday.left(10), "yyyy-MM-dd");
    w<QDateEdit>("dtBirthday")->setDate(birthday.isValid() ? birthday : today.addMonths(-360));
    const QDate joined = QDate::fromString(m.joinDate.left(10), "yyyy-MM-dd");
    w<QDateEdit>("dtJoin")->setDate(joined.isValid() ? joined : today);
    w<QComboBox>("cbSex")->setCurrentIndex(m.sex == QStringLiteral("女") ? 1 : 0);
    const QList<QPair<const char*, QString>> texts{
        {"edtMobile", m.mobile}, {"edtTele", m.tele},         {"edtIdKind", m.idKind},   {"edtIdNo", m.idNo},
        {"edtEmail", m.email},   {"edtEmployer", m.employer}, {"edtAddress", m.address}, {"edtOther", m.other},
        {"edtNote", m.note}};
    for (const auto& [name, text] : texts)
        w<QLineEdit>(name)->setText(text);
    // Points can be typed for a new member or one without sales; once there are sales the box is
    // locked.
    const bool figures = !m_edit || !MemberHasSales(m_sn);
    w<QSpinBox>("spnPoints")->setEnabled(figures);
    if (!m_edit) w<QLineEdit>("edtStored")->setEnabled(true);
    m_filling = false;
    // The loaded points count as checked, so leaving the box without a change keeps the stored
    // level.
    m_checkedPoints = w<QSpinBox>("spnPoints")->value();
    // A new member starts at the lower bound of the level shown.
    if (!m_edit) levelChosen();
    w<QLineEdit>(m_edit ? "edtName" : "edtCard")->setFocus();
}

// Goes from level to points, the opposite way to pointsChanged. It does nothing when the level is
// not automatic or the points are locked. A lower bound of "500.00" puts 500 in the box.
void TMemberForm::levelChosen() {
    if (!w<QCheckBox>("chkAuto")->isChecked() || !w<QSpinBox>("spnPoints")->isEnabled()) return;
    const QString lower =
        LevelLowerPoints(ComboCode(w<QComboBox>("cbLevel")));
    w<QSpinBox>("spnPoints")->setValue(int(Decimal::fromString(lower).toDouble()));
}

// Finds the level for the points typed. True means there was nothing to do or a level was found;
// false means no level matches, after a message and with the focus back on the points.
bool TMemberForm::pointsChanged() {
    if (m_filling || !w<QCheckBox>("chkAuto")->isChecked()) return true;
    const int points = w<QSpinBox>("spnPoints")->value();
    if (points == m_checkedPoints) return true;
    // Noted before the lookup, so a repeated call with the same number does not show the message
    // again.
    m_checkedPoints = points;
    const QString level = GetMemberLevel(QString::number(points));
    if (level.isEmpty()) {
        ShowInfo(QStringLiteral("会员卡级别设置有误，会员卡升级没有成功！"));
        w<QSpinBox>("spnPoints")->setFocus();
        return false;
    }
    selectCode(w<QComboBox>("cbLevel"), level);
    return true;
}

// Collects the boxes without checking them. For an edit the stored amount is zero, whatever the
// read-only box shows. The expiry date is filled in even when unticked, so hasExpiry decides
// whether it counts.
MemberInput TMemberForm::input() const {
    MemberInput m;
    m.cardNo = w<QLineEdit>("edtCard")->text();
    m.name = w<QLineEdit>("edtName")->text();
    m.password = w<QLineEdit>("edtPwd")->text();
    m.confirm = w<QLineEdit>("edtPwd2")->text();
    m.points = Decimal(w<QSpinBox>("spnPoints")->value());
    m.stored = m_edit ? Decimal() : amountOf(w<QLineEdit>("edtStored"));
    m.enabled = w<QCheckBox>("chkEnabled")->isChecked();
    m.autoLevel = w<QCheckBox>("chkAuto")->isChecked();
    m.levelSn = ComboCode(w<QComboBox>("cbLevel"));
    m.optionSn = ComboCode(w<QComboBox>("cbOption"));
    m.hasExpiry = w<QCheckBox>("chkExpiry")->isChecked();
    m.expiry = w<QDateEdit>("dtExpiry")->date().toString("yyyy-MM-dd");
    m.sex = w<QComboBox>("cbSex")->currentText();
    m.birthday = w<QDateEdit>("dtBirthday")->date().toString("yyyy-MM-dd");
    m.joinDate = w<QDateEdit>("dtJoin")->date().toString("yyyy-MM-dd");
    m.mobile = w<QLineEdit>("edtMobile")->text();
    m.tele = w<QLineEdit>("edtTele")->text();
    m.idKind = w<QLineEdit>("edtIdKind")->text();
    m.idNo = w<QLineEdit>("edtIdNo")->text();
    m.email = w<QLineEdit>("edtEmail")->text();
    m.employer = w<QLineEdit>("edtEmployer")->text();
    m.address = w<QLineEdit>("edtAddress")->text();
    m.other = w<QLineEdit>("edtOther")->text();
    m.note = w<QLineEdit>("edtNote")->text();
    return m;
}

void TMemberForm::btnSaveClick() {
    const MemberInput in = input();
    // Reset for each save, so the result of an earlier member is not carried over.
    m_sms = SmsOutcome{SmsOutcome::State::Sent, {}};
    if (m_edit) {
        if (!refuse(SaveMemberEdit(m_sn, in))) return;
        accept();
        return;
    }
    // The input is checked before payment, so no money is asked for a member who would be refused.
    // Without a positive stored amount the payment step is skipped and the default payment is
    // passed on.
    if (!refuse(CheckMemberInput(in, QString(), true))) return;
    TopUpPayment payment;
    if (in.stored > Decimal() && !TakePayment(in.stored, payment)) return; // cancelled: nothing saved
    const AddedMember added = AddMember(in, payment);
    if (!refuse(added.outcome)) return;
    m_sms = added.sms;
    // The member is already saved here, so a failed message is reported and the dialog still
    // closes as accepted.
    if (added.smsDue && !added.sms.sent()) ShowInfo(added.sms.error);
    accept();
}

TF_Hygl_Add::TF_Hygl_Add(QWidget* parent) : TMemberForm(false, parent), ui(new Ui::TF_Hygl_Add) {
    ui->setupUi(this);
    bindForm();
}
TF_Hygl_Add::~TF_Hygl_Add() {
    delete ui;
}
TF_Hygl_Modi::TF_Hygl_Modi(QWidget* parent) : TMemberForm(true, parent), ui(new Ui::TF_Hygl_Modi) {
    ui->setupUi(this);
    bindForm();
}
TF_Hygl_Modi::~TF_Hygl_Modi() {
    delete ui;
}

// ---- payment ----

TF_Hygl_Sf::TF_Hygl_Sf(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Hygl_Sf) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnCancel);
    onClick(ui->btnOK, &TF_Hygl_Sf::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    for (QLineEdit* b : {ui->edtPaid, ui->edtRound, ui->edtCash2, ui->edtCard2, ui->edtVoucher2, ui->edtStored2}) {
        amountBox(b);
        connect(b, &QLineEdit::textChanged, this, [this] { recompute(); });
    }
    connect(ui->btnCash, &QPushButton::clicked, this, [this] { choose(TopUpPayment::Kind::Cash); });
    connect(ui->btnCard, &QPushButton::clicked, this, [this] { choose(TopUpPayment::Kind::Card); });
    connect(ui->btnVoucher, &QPushButton::clicked, this, [this] { choose(TopUpPayment::Kind::Voucher); });
    connect(ui->btnCombined, &QPushButton::clicked, this, [this] { choose(TopUpPayment::Kind::Combined); });
}

TF_Hygl_Sf::~TF_Hygl_Sf() {
    delete ui;
}

// Takes the amount due from ModuleCode, which btnOKClick later overwrites with its confirmation.
// The full amount is proposed as cash.
void TF_Hygl_Sf::FormActivate() {
    m_filling = true;
    m_due = Decimal::fromString(session().ModuleCode);
    ui->lblDue->setText(m_due.toString(2));
    ui->edtPaid->setText(m_due.toString(2));
    ui->edtRound->setText("0");
    ui->edtNote->clear();
    ui->edtCash2->setText(m_due.toString(2));
    for (QLineEdit* b : {ui->edtCard2, ui->edtVoucher2, ui->edtStored2})
        b->setText("0");
    // Paying a top-up from stored value would move money from the card into itself.
    ui->btnStored->setEnabled(false);
    ui->edtStored2->setEnabled(false);
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", QString(), "id", "yh_sn");
    FillCombo(ui->cbAccount, accounts);
    // Card and voucher money is received on the first account that is not the till's cash.
    for (int i = 0; i < ui->cbAccount->count(); ++i)
        if (ui->cbAccount->itemText(i) != kCashAccount) {
            ui->cbAccount->setCurrentIndex(i);
            break;
        }
    ui->chkPrint->setChecked(false);
    m_filling = false;
    // Comes after m_filling is cleared, because choose ends in recompute, which would otherwise
    // return at once and leave the old change showing.
    choose(TopUpPayment::Kind::Cash);
    ui->edtPaid->setFocus();
    ui->edtPaid->selectAll();
}

void TF_Hygl_Sf::choose(TopUpPayment::Kind kind) {
    m_kind = kind;
    const bool combined = kind == TopUpPayment::Kind::Combined;
    ui->grpSingle->setVisible(!combined);
    ui->grpCombined->setVisible(combined);
    ui->lblKind->setText(kind == TopUpPayment::Kind::Card      ? QStringLiteral("信用卡")
                         : kind == TopUpPayment::Kind::Voucher ? QStringLiteral("代金券")
                         : combined                            ? QStringLiteral("联合结账")
                                                               : QStringLiteral("现金"));
    ui->cbAccount->setEnabled(kind != TopUpPayment::Kind::Cash);
    recompute();
}

// Change is what was received plus the round-off, minus the amount due. With 100 due, 60 in cash
// and 30 by card, it shows -10.00, meaning 10 are still missing. edtStored2 is not in the sum;
// FormActivate sets it to 0 and disables it.
void TF_Hygl_Sf::recompute() {
    if (m_filling) return;
    // Copying the cash amount into the other layout below emits textChanged and would call this
    // method again; the flag ends that at once. The copy keeps the amount when the user switches
    // layouts.
    m_filling = true;
    const Decimal round = amountOf(ui->edtRound);
    if (m_kind == TopUpPayment::Kind::Combined) {
        const Decimal change = amountOf(ui->edtCash2) + round + amountOf(ui->edtCard2) + amountOf(ui->edtVoucher2) - m_due;
        ui->lblChange2->setText(change.toString(2));
        ui->edtPaid->setText(ui->edtCash2->text());
    } else {
        ui->lblChange->setText((round + amountOf(ui->edtPaid) - m_due).toString(2));
        ui->edtCash2->setText(ui->edtPaid->text());
    }
    m_filling = false;
}

TopUpPayment TF_Hygl_Sf::payment() const {
    TopUpPayment p;
    p.kind = m_kind;
    p.due = m_due;
    p.note = ui->edtNote->text();
    p.otherAccount = ui->cbAccount->currentText();
    // The round-off the shop waives counts as paid in cash.
    const Decimal round = amountOf(ui->edtRound);
    switch (m_kind) {
    // In each kind the round-off goes to cash: with 100.50 due, 100 by card and 0.50 rounded off,
    // card is 100 and cash is 0.50.
    case TopUpPayment::Kind::Cash: p.cash = amountOf(ui->edtPaid) + round; break;
    case TopUpPayment::Kind::Card: p.card = amountOf(ui->edtPaid); p.cash = round; break;
    case TopUpPayment::Kind::Voucher: p.voucher = amountOf(ui->edtPaid); p.cash = round; break;
    case TopUpPayment::Kind::Combined:
        p.cash = amountOf(ui->edtCash2) + round;
        p.card = amountOf(ui->edtCard2);
        p.voucher = amountOf(ui->edtVoucher2);
        break;
    }
    return p;
}

void TF_Hygl_Sf::btnOKClick() {
    if (!refuse(CheckPayment(payment()))) return;
    // The "1" replaces the amount due and is what TakePayment looks for after the dialog closes.
    session().ModuleCode = QStringLiteral("1");
    accept();
}

bool TF_Hygl_Sf::functionKey(int key) {
    switch (key) {
    case Qt::Key_F2:
    case Qt::Key_F6: choose(TopUpPayment::Kind::Cash); return true;
    case Qt::Key_F8: choose(TopUpPayment::Kind::Card); return true;
    case Qt::Key_F9: choose(TopUpPayment::Kind::Voucher); return true;
    case Qt::Key_F10: choose(TopUpPayment::Kind::Combined); return true;
    case Qt::Key_F4:
        ui->chkPrint->setChecked(true);
        ui->spnCopies->setFocus();
        return true;
    default: return false;
    }
}

// Returns true when the payment was confirmed; after a cancel the caller's payment is unchanged.
bool TakePayment(Decimal due, TopUpPayment& payment) {
    session().ModuleCode = due.toString(2);
    TF_Hygl_Sf& sf = WindowRegistry::get<TF_Hygl_Sf>();
    Modal().run(sf);
    // After a cancel ModuleCode still holds the amount. It was written with two decimals, so a due
    // amount of 1 reads "1.00" and is not mistaken for the confirmation "1".
    const bool confirmed = session().ModuleCode == QLatin1String("1");
    session().ModuleCode.clear();
    if (confirmed) payment = sf.payment();
    return confirmed;
}
