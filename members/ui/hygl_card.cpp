/*
 * Four dialogs act on one member: changing the card, changing the password, asking for the
 * password and moving balance to another member. On activation each copies the member's number
 * from session().ModuleCode into m_sn, fills its labels through memberShown and empties its input
 * boxes. The OK handlers pass the raw input to a member function, which judges it, and accept the
 * dialog when the answer is good. Otherwise the dialog stays open with what was typed. The
 * transfer dialog also keeps a searchable list of possible receivers and the giver's balance.
 */
#include "hygl_card.h"
#include "memberreads.h"
#include "dataaccess.h"
#include "docfields.h"
#include "hyxf.h"
#include "membercard.h"
#include "members.h"
#include "session.h"
#include "ui_hygl_hk.h"
#include "ui_hygl_pwd.h"
#include "ui_hygl_zz.h"
#include "ui_hygl_zz2.h"
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QTableView>

namespace {
// The header values of a member, already formatted for labels. A default-constructed Shown is all
// empty text, which blanks the labels.
struct Shown {
    QString card, name, balance, option, level, points, total;
};
// The key is a card number when where is "hy_bh"; any other value makes it the internal number
// hy_sn. Both queries must return the same seven columns in the same order, as they are read by
// position. An unknown member gives an empty Shown, not an error.
Shown memberShown(const QString& where, const QString& key) {
    Shown s;
    QSqlQuery q = where == QLatin1String("hy_bh") ? MemberHeaderByCard(key) : MemberHeaderBySn(key);
    if (!q.next()) return s;
    s.card = ValueText(q.value(0));
    s.name = ValueText(q.value(1));
    // Two fixed decimals, so 50 reads "50.00". The transfer dialog parses this text back into its
    // balance.
    s.balance = Decimal::fromVariant(q.value(2)).toString(2);
    s.option = ValueText(q.value(3));
    s.level = ValueText(q.value(4));
    s.points = Decimal::fromVariant(q.value(5)).toString();
    s.total = Decimal::fromVariant(q.value(6)).toString(2);
    return s;
}
} // namespace

// ---- card replacement ----

TF_Hygl_Hk::TF_Hygl_Hk(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Hygl_Hk) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Hygl_Hk::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}
TF_Hygl_Hk::~TF_Hygl_Hk() {
    delete ui;
}

void TF_Hygl_Hk::FormActivate() {
    // Copied once, so that OK acts on the member whose data is displayed even if ModuleCode
    // changes meanwhile.
    m_sn = session().ModuleCode;
    const Shown s = memberShown("hy_sn", m_sn);
    ui->lblCard->setText(s.card);
    ui->lblName->setText(s.name);
    ui->lblBalance->setText(s.balance);
    ui->lblOption->setText(s.option);
    ui->lblLevel->setText(s.level);
    ui->lblPoints->setText(s.points);
    for (QLineEdit* b : {ui->edtNewCard, ui->edtOldPwd, ui->edtPwd, ui->edtPwd2})
        b->clear();
    ui->edtNewCard->setFocus();
}

void TF_Hygl_Hk::btnOKClick() {
    const Outcome o = ReplaceCard(m_sn, ui->edtNewCard->text(), ui->edtOldPwd->text(), ui->edtPwd->text(),
                                  ui->edtPwd2->text());
    // A false result from refuse ends the attempt here; the card number and passwords stay in
    // their boxes for correction.
    if (!refuse(o)) return;
    ShowInfo(o.text);
    accept();
}

// ---- password ----

TF_Hygl_Pwd::TF_Hygl_Pwd(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Hygl_Pwd) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Hygl_Pwd::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}
TF_Hygl_Pwd::~TF_Hygl_Pwd() {
    delete ui;
}

void TF_Hygl_Pwd::FormActivate() {
    m_sn = session().ModuleCode;
    const Shown s = memberShown("hy_sn", m_sn);
    ui->lblCard->setText(s.card);
    ui->lblName->setText(s.name);
    ui->lblOption->setText(s.option);
    ui->lblLevel->setText(s.level);
    for (QLineEdit* b : {ui->edtOldPwd, ui->edtPwd, ui->edtPwd2})
        b->clear();
    // The administrator may reset a forgotten password; everybody else gives the old one.
    ui->edtOldPwd->setPlaceholderText(MayResetMemberPassword() ? QStringLiteral("（管理员可不填）") : QString());
    ui->edtOldPwd->setFocus();
}

void TF_Hygl_Pwd::btnOKClick() {
    // An empty old password is passed on as it is. The placeholder is a mere hint; whether the old
    // password may be missing is decided in ChangeMemberPassword.
    const Outcome o = ChangeMemberPassword(m_sn, ui->edtOldPwd->text(), ui->edtPwd->text(), ui->edtPwd2->text());
    if (!refuse(o)) return;
    ShowInfo(o.text);
    accept();
}

// ---- transfer: the password prompt ----

TF_Hygl_Zz::TF_Hygl_Zz(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Hygl_Zz) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Hygl_Zz::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}
TF_Hygl_Zz::~TF_Hygl_Zz() {
    delete ui;
}

void TF_Hygl_Zz::FormActivate() {
    m_sn = session().ModuleCode;
    const Shown s = memberShown("hy_sn", m_sn);
    ui->lblCard->setText(s.card);
    ui->lblName->setText(s.name);
    ui->edtPwd->clear();
    ui->edtPwd->setFocus();
}

void TF_Hygl_Zz::btnOKClick() {
    // The prompt changes no data: being accepted is its whole answer. After a wrong password the
    // text is selected, so the next typing replaces it.
    if (!MemberPasswordIs(m_sn, ui->edtPwd->text())) {
        ShowInfo(QStringLiteral("密码不正确，请重新输入！"));
        ui->edtPwd->selectAll();
        ui->edtPwd->setFocus();
        return;
    }
    accept();
}

// ---- transfer ----

TF_Hygl_Zz2::TF_Hygl_Zz2(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Hygl_Zz2), m_pick(new ListModel(this)) {
    ui->setupUi(this);
    QList<ColumnSpec> cols{{"hy_bh", QStringLiteral("会员卡号"), 90},
                           {"hy_name", QStringLiteral("会员姓名"), 80},
                           {"hh_name", QStringLiteral("优惠方式"), 80},
                           {"hl_name", QStringLiteral("会员等级"), 80},
                           {"hy_zhje", QStringLiteral("卡内余额"), 90, QStringLiteral("0.00")}};
    // Hidden from the operator, but loaded with each row so that the search box can match the
    // internal number too.
    ColumnSpec sn{"hy_sn", "hy_sn"};
    sn.hidden = true;
    cols << sn;
    BindGrid(ui->gridPick, m_pick, cols);
    // Up to seven digits and at most two decimals: "1234567.89" can be typed, "12345678" and
    // "1.234" cannot. There is no sign, so a negative amount cannot be typed. An empty box also
    // passes the validator.
    ui->edtAmount->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,7}(\\.\\d{0,2})?"), this));
    bindButtons(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Hygl_Zz2::btnOKClick);
    onClick(ui->btnFind, &TF_Hygl_Zz2::btnFindClick);
    onClick(ui->btnPick, &TF_Hygl_Zz2::pickFocused);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    onSignal(ui->gridPick, &QAbstractItemView::doubleClicked, [this] { pickFocused(); });
    // textEdited reports typing but not setText, so writing the picked card into the box does not
    // filter the list again.
    connect(ui->edtToCard, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_pick->setSearch(t.trimmed(), {"hy_bh", "hy_name", "hy_sn"});
    });
    // Enter picks a row while the list is open and has rows; otherwise the typed number simply
    // stays in the box.
    onSignal(ui->edtToCard, &QLineEdit::returnPressed, [this] {
        if (ui->gridPick->isVisible() && m_pick->rowCount() > 0) pickFocused();
    });
    // Choosing the whole balance locks the amount and refills it. Leaving that choice unlocks the
    // box and keeps the balance there as a starting value.
    connect(ui->rbWhole, &QRadioButton::toggled, this, [this](bool whole) {
        ui->edtAmount->setReadOnly(whole);
        if (whole) ui->edtAmount->setText(m_balance.toString(2));
    });
}
TF_Hygl_Zz2::~TF_Hygl_Zz2() {
    delete ui;
}

// Enter in the receiver box is kept for picking from the list, so it must not also move the focus
// to the next field.
bool TF_Hygl_Zz2::enterMovesOn(QWidget* focused) const {
    return focused != ui->edtToCard && TRecordDialog::enterMovesOn(focused);
}

void TF_Hygl_Zz2::FormActivate() {
    m_sn = session().ModuleCode;
    const Shown s = memberShown("hy_sn", m_sn);
    // Must be set before the radio button below is checked, because its handler writes m_balance
    // into the amount box.
    m_balance = Decimal::fromString(s.balance);
    ui->lblFromCard->setText(s.card);
    ui->lblFromName->setText(s.name);
    ui->lblFromBalance->setText(s.balance);
    ui->lblFromTotal->setText(s.total);
    ui->edtToCard->clear();
    showReceiver(QString());
    ui->gridPick->hide();
    ui->btnPick->hide();
    ui->rbWhole->setChecked(true);
    // Set directly as well, because toggled is not emitted when the button was already checked;
    // the amount of the previous member would otherwise remain.
    ui->edtAmount->setReadOnly(true);
    ui->edtAmount->setText(m_balance.toString(2));
    QSqlQuery q = TransferReceivers(m_sn);
    m_pick->load(q);
    // Drops the filter left from an earlier activation, so the new list starts complete.
    m_pick->setSearch(QString(), {});
    ApplyColumnRules(ui->gridPick, *m_pick);
    ui->edtToCard->setFocus();
}

// An empty card number blanks the receiver's labels without a query.
void TF_Hygl_Zz2::showReceiver(const QString& card) {
    const Shown s = card.isEmpty() ? Shown{} : memberShown("hy_bh", card);
    ui->lblToCard->setText(s.card);
    ui->lblToName->setText(s.name);
    ui->lblToBalance->setText(s.balance);
    ui->lblToTotal->setText(s.total);
}

void TF_Hygl_Zz2::btnFindClick() {
    ui->gridPick->show();
    ui->btnPick->show();
    // Makes the first row current, so that the pick button or Enter has a row to take at once.
    // Text typed before still filters the list.
    if (m_pick->rowCount() > 0) ui->gridPick->setCurrentIndex(m_pick->index(0, 0));
}

// Reached from the pick button, a double click and Enter. Without a focused row it leaves the box
// and the list as they are.
void TF_Hygl_Zz2::pickFocused() {
    const QString card = FocusedText(ui->gridPick, *m_pick, "hy_bh");
    if (card.isEmpty()) return;
    ui->edtToCard->setText(card);
    showReceiver(card);
    ui->gridPick->hide();
    ui->btnPick->hide();
}

void TF_Hygl_Zz2::btnOKClick() {
    // The receiver is the member whose number stands in the box, picked or typed.
    m_last = TransferBalance(m_sn, ui->edtToCard->text(), Decimal::fromString(ui->edtAmount->text().trimmed()));
    // m_last is stored before this test, so lastResult() also tells about a refused transfer.
    if (!refuse(m_last.outcome)) return;
    ShowFailedSms(m_last);
    ShowInfo(m_last.outcome.text);
    accept();
}
