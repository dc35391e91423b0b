/*
 * A form of optional search conditions is turned into one MemberConditions value. Each tick box
 * enables its own fields and decides whether conditions() reads them, while the status radio
 * buttons count in any case. Activation resets the form to its defaults. OK stores the result in
 * the shared HandedMemberConditions() and sets ModuleCode to "1" before closing.
 */
#include "hygl_gjcx.h"
#include "clock.h"
#include "docfields.h"
#include "listwindow.h"
#include "session.h"
#include "ui_hygl_gjcx.h"
#include <QDoubleValidator>
#include <QIntValidator>

namespace {
// The position in the box is cast straight to Compare, so the entries "=", ">", "<" must stay in
// the order of that enum. With nothing selected the index is -1, which is raised to 0, the first
// entry.
MemberConditions::Comparison comparison(const QComboBox* op, const QLineEdit* value) {
    MemberConditions::Comparison c;
    c.op = MemberConditions::Compare(std::max(0, op->currentIndex()));
    c.value = Decimal::fromString(value->text().trimmed());
    return c;
}

// Both ends are given as yyyy-MM-dd text, just as entered; their order is not checked here.
MemberConditions::Days days(const QDateEdit* from, const QDateEdit* to) {
    return {from->date().toString("yyyy-MM-dd"), to->date().toString("yyyy-MM-dd")};
}
} // namespace

TF_Hygl_Gjcx::TF_Hygl_Gjcx(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Hygl_Gjcx) {
    ui->setupUi(this);
    for (QComboBox* c : {ui->cbPoints, ui->cbSpent, ui->cbStored})
        c->addItems({QStringLiteral("="), QStringLiteral(">"), QStringLiteral("<")});
    ui->edtPoints->setValidator(new QIntValidator(0, 99999, this));
    for (QLineEdit* e : {ui->edtSpent, ui->edtStored}) {
        auto* v = new QDoubleValidator(-999999, 9999999, 2, this);
        // The validator's default notation would also accept exponents such as "1e5".
        v->setNotation(QDoubleValidator::StandardNotation);
        e->setValidator(v);
    }
    InstallSearchKeyFilter(ui->edtIdNo);
    InstallSearchKeyFilter(ui->edtAddress);
    // Pairs each tick box with the fields it governs. A new condition needs a row here and a line
    // in conditions().
    const QList<std::pair<QCheckBox*, QList<QWidget*>>> boxes{
        {ui->chkOption, {ui->cbOption}},
        {ui->chkPoints, {ui->cbPoints, ui->edtPoints}},
        {ui->chkSpent, {ui->cbSpent, ui->edtSpent}},
        {ui->chkStored, {ui->cbStored, ui->edtStored}},
        {ui->chkBirthday, {ui->dtBirthFrom, ui->dtBirthTo}},
        {ui->chkJoined, {ui->dtJoinFrom, ui->dtJoinTo}},
        {ui->chkExpiry, {ui->dtExpFrom, ui->dtExpTo}},
        {ui->chkIdNo, {ui->edtIdNo}},
        {ui->chkAddress, {ui->edtAddress}}};
    for (const auto& b : boxes) {
        // Copied for the lambda to capture by value, since boxes is gone when the constructor ends
        // but the signals come later.
        const QList<QWidget*> fields = b.second;
        connect(b.first, &QCheckBox::toggled, this, [fields](bool on) {
            for (QWidget* w : fields)
                w->setEnabled(on);
        });
    }
    onClick(ui->btnOK, &TF_Hygl_Gjcx::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(ui->btnOK, ui->btnCancel);
}

TF_Hygl_Gjcx::~TF_Hygl_Gjcx() {
    delete ui;
}

void TF_Hygl_Gjcx::FormActivate() {
    // Unticking a ticked box emits toggled, which disables its fields again.
    for (QCheckBox* c : findChildren<QCheckBox*>())
        c->setChecked(false);
    // Read anew on each activation, so options added in the meantime appear.
    ComboItems options;
    FillCodeCombo(options, "jxc_hyyh", "hh_name", QString(), "id", "hh_sn");
    FillCombo(ui->cbOption, options);
    ui->cbOption->setCurrentIndex(0);
    for (QComboBox* c : {ui->cbPoints, ui->cbSpent, ui->cbStored})
        c->setCurrentIndex(0);
    for (QLineEdit* e : {ui->edtPoints, ui->edtSpent, ui->edtStored})
        e->setText(QStringLiteral("0"));
    const QDate today = Clock::now().date();
    // The ranges start with useful values: birthdays over the last thirty years, joining today,
    // and expiry from today to three days ahead. On 10 March the expiry range is 10 to 13 March.
    ui->dtBirthFrom->setDate(today.addYears(-30));
    ui->dtBirthTo->setDate(today);
    ui->dtJoinFrom->setDate(today);
    ui->dtJoinTo->setDate(today);
    ui->dtExpFrom->setDate(today);
    ui->dtExpTo->setDate(today.addDays(3));
    ui->edtIdNo->clear();
    ui->edtAddress->clear();
    ui->rbStatusAll->setChecked(true);
}

// The condition of an unticked box keeps its default-constructed value, whatever its fields
// contain.
MemberConditions TF_Hygl_Gjcx::conditions() const {
    MemberConditions c;
    if (ui->chkOption->isChecked()) c.optionSn = ComboCode(ui->cbOption);
    if (ui->chkPoints->isChecked()) c.points = comparison(ui->cbPoints, ui->edtPoints);
    if (ui->chkSpent->isChecked()) c.spent = comparison(ui->cbSpent, ui->edtSpent);
    if (ui->chkStored->isChecked()) c.stored = comparison(ui->cbStored, ui->edtStored);
    if (ui->chkBirthday->isChecked()) c.birthday = days(ui->dtBirthFrom, ui->dtBirthTo);
    if (ui->chkJoined->isChecked()) c.joined = days(ui->dtJoinFrom, ui->dtJoinTo);
    if (ui->chkExpiry->isChecked()) c.expiry = days(ui->dtExpFrom, ui->dtExpTo);
    if (ui->chkIdNo->isChecked()) c.idNumber = ui->edtIdNo->text();
    if (ui->chkAddress->isChecked()) c.address = ui->edtAddress->text();
    // 1 and 2 stand for the two status buttons; 0 means neither is chosen, so the status does not
    // narrow the search.
    c.status = ui->rbStatusOn->isChecked() ? 1 : ui->rbStatusOff->isChecked() ? 2 : 0;
    return c;
}

void TF_Hygl_Gjcx::btnOKClick() {
    // The conditions and the mark are written before accept(), so both are in place when the
    // dialog closes. Cancelling leaves them untouched.
    HandedMemberConditions() = conditions();
    session().ModuleCode = QStringLiteral("1");
    accept();
}
