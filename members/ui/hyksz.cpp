/*
 * Member levels, discount options and the points rules are maintained in one window. Its two grids
 * open add and edit dialogs, which take the record's number from session().ModuleCode, and are
 * reloaded afterwards. The add and edit versions of a dialog share one base class that finds its
 * fields by object name, so both forms must use the same names. The points rules are edited in the
 * window itself and saved by their own button.
 */
#include "hyksz.h"
#include "memberreads.h"
#include "cardrules.h"
#include "clock.h"
#include "dataaccess.h"
#include "docfields.h"
#include "session.h"
#include "ui_hyfl_add.h"
#include "ui_hyfl_modi.h"
#include "ui_hyksz.h"
#include "ui_hyyh_add.h"
#include "ui_hyyh_modi.h"
#include "uikit.h"
#include <QComboBox>
#include <QDateEdit>
#include <QGroupBox>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSpinBox>

namespace {
// Returns null when no child has that name and type. The callers use the result unchecked, so
// renaming a field in one of the forms breaks the shared code at run time, not when compiling.
template <class T> T* child(QWidget* w, const char* name) {
    return w->findChild<T*>(QString::fromLatin1(name));
}

// Allows an optional minus, up to six digits and two decimals: "0.85" and "-12.5" can be typed,
// "1234567" and "1.234" cannot. An empty box or a lone "-" passes too, so the text may still not
// be a number. The validator belongs to the box and is deleted with it.
void numberBox(QLineEdit* box) {
    box->setValidator(new QRegularExpressionValidator(QRegularExpression("-?\\d{0,6}(\\.\\d{0,2})?"), box));
}

} // namespace

// ---- levels ----

TLevelForm::TLevelForm(bool edit, QWidget* parent) : TRecordDialog(parent), m_edit(edit) {}

// Must run after setupUi of the derived dialog, since the fields do not exist while the base
// constructor runs.
void TLevelForm::bindForm() {
    auto* save = child<QPushButton>(this, "btnSave");
    bindButtons(save, child<QPushButton>(this, "btnExit"));
    onClick(save, &TLevelForm::btnSaveClick);
    connect(child<QPushButton>(this, "btnExit"), &QPushButton::clicked, this, [this] { reject(); });
    numberBox(child<QLineEdit>(this, "edtFactor"));
}

// An empty m_sn marks a new level; the add dialog ignores whatever ModuleCode holds. The values
// start as factor 1 and range 1 to 1, and stay so when the level being edited is not found.
void TLevelForm::FormActivate() {
    m_sn = m_edit ? session().ModuleCode : QString();
    QString name, factor = "1";
    int lower = 1, upper = 1;
    if (m_edit) {
        QSqlQuery q = MemberLevel(m_sn);
        if (q.next()) {
            name = ValueText(q.value(0));
            factor = Decimal::fromVariant(q.value(1)).toString(2);
            // The spin boxes take whole numbers, so a fraction is cut off: 99.5 would become 99.
            lower = int(Decimal::fromVariant(q.value(2)).toDouble());
            upper = int(Decimal::fromVariant(q.value(3)).toDouble());
        }
    }
    child<QLineEdit>(this, "edtName")->setText(name);
    child<QLineEdit>(this, "edtFactor")->setText(factor);
    child<QSpinBox>(this, "spnLower")->setValue(lower);
    child<QSpinBox>(this, "spnUpper")->setValue(upper);
    child<QLineEdit>(this, "edtName")->setFocus();
}

void TLevelForm::btnSaveClick() {
    LevelInput in;
    in.name = child<QLineEdit>(this, "edtName")->text();
    // Passed on as text, so that SaveLevel judges what was really typed.
    in.factor = child<QLineEdit>(this, "edtFactor")->text();
    in.lower = Decimal(child<QSpinBox>(this, "spnLower")->value());
    in.upper = Decimal(child<QSpinBox>(this, "spnUpper")->value());
    // When the save is refused the dialog stays open with the input kept.
    if (!refuse(SaveLevel(m_sn, in))) return;
    accept();
}

// The flag given to the base decides between adding and editing; the form is built before bindForm
// looks up its fields.
TF_Hyfl_Add::TF_Hyfl_Add(QWidget* parent) : TLevelForm(false, parent), ui(new Ui::TF_Hyfl_Add) {
    ui->setupUi(this);
    bindForm();
}
TF_Hyfl_Add::~TF_Hyfl_Add() {
    delete ui;
}
TF_Hyfl_Modi::TF_Hyfl_Modi(QWidget* parent) : TLevelForm(true, parent), ui(new Ui::TF_Hyfl_Modi) {
    ui->setupUi(this);
    bindForm();
}
TF_Hyfl_Modi::~TF_Hyfl_Modi() {
    delete ui;
}

// ---- options ----

TOptionForm::TOptionForm(bool edit, QWidget* parent) : TRecordDialog(parent), m_edit(edit) {}

void TOptionForm::bindForm() {
    auto* save = child<QPushButton>(this, "btnSave");
    bindButtons(save, child<QPushButton>(this, "btnExit"));
    onClick(save, &TOptionForm::btnSaveClick);
    connect(child<QPushButton>(this, "btnExit"), &QPushButton::clicked, this, [this] { reject(); });
    // The position in the list is the kind number itself: it is saved from currentIndex() and
    // compared with 0 and 1 in kindChosen, so the order must stay.
    child<QComboBox>(this, "cbKind")->addItems({OptionKindName(0), OptionKindName(1)});
    // activated comes from the operator's choice and not from setCurrentIndex, so kindChosen can
    // set the box without calling itself again.
    connect(child<QComboBox>(this, "cbKind"), &QComboBox::activated, this, [this](int k) { kindChosen(k); });
    for (const char* n : {"edtFactor", "edtStep", "edtGrant"})
        numberBox(child<QLineEdit>(this, n));
}

// Shows the group of fields for the kind and puts the numbers back to 1, 0 and 0, so that values
// typed for one kind are not saved under the other. Choosing the same kind again resets them too.
void TOptionForm::kindChosen(int kind) {
    child<QComboBox>(this, "cbKind")->setCurrentIndex(kind);
    child<QGroupBox>(this, "grpDeposit")->setVisible(kind == 0);
    child<QGroupBox>(this, "grpSpend")->setVisible(kind == 1);
    child<QLineEdit>(this, "edtFactor")->setText("1");
    child<QLineEdit>(this, "edtStep")->setText("0");
    child<QLineEdit>(this, "edtGrant")->setText("0");
}

void TOptionForm::FormActivate() {
    m_sn = m_edit ? session().ModuleCode : QString();
    const OptionInput o = m_edit ? ReadOption(m_sn) : OptionInput{};
    // Has to come before the numbers are filled in, because it resets them. A stored factor of 0.9
    // would otherwise be shown as 1.
    kindChosen(o.kind);
    child<QLineEdit>(this, "edtName")->setText(o.name);
    // A new option keeps the 1, 0 and 0 just set by kindChosen.
    if (m_edit) {
        child<QLineEdit>(this, "edtFactor")->setText(o.factor.toString());
        child<QLineEdit>(this, "edtStep")->setText(o.step.toString());
        child<QLineEdit>(this, "edtGrant")->setText(o.grant.toString());
    }
    child<QLineEdit>(this, "edtName")->setFocus();
}

void TOptionForm::btnSaveClick() {
    OptionInput in;
    in.name = child<QLineEdit>(this, "edtName")->text();
    // The three numbers below are read whichever group is visible; those not touched since the
    // last choice of kind still hold their reset values.
    in.kind = child<QComboBox>(this, "cbKind")->currentIndex();
    in.factor = Decimal::fromString(child<QLineEdit>(this, "edtFactor")->text());
    in.step = Decimal::fromString(child<QLineEdit>(this, "edtStep")->text());
    in.grant = Decimal::fromString(child<QLineEdit>(this, "edtGrant")->text());
    if (!refuse(SaveOption(m_sn, in))) return;
    accept();
}

TF_Hyyh_Add::TF_Hyyh_Add(QWidget* parent) : TOptionForm(false, parent), ui(new Ui::TF_Hyyh_Add) {
    ui->setupUi(this);
    bindForm();
}
TF_Hyyh_Add::~TF_Hyyh_Add() {
    delete ui;
}
TF_Hyyh_Modi::TF_Hyyh_Modi(QWidget* parent) : TOptionForm(true, parent), ui(new Ui::TF_Hyyh_Modi) {
    ui->setupUi(this);
    bindForm();
}
TF_Hyyh_Modi::~TF_Hyyh_Modi() {
    delete ui;
}

// ---- the window ----

TF_Hyksz::TF_Hyksz(QWidget* parent)
    : TF_Base(parent), ui(new Ui::TF_Hyksz), m_levels(new ListModel(this)), m_options(new ListModel(this)) {
    ui->setupUi(this);
    BindGrid(ui->gridLevels, m_levels,
             {{"hl_sn", QStringLiteral("编号"), 60},
              {"hl_name", QStringLiteral("级别名称"), 90},
              {"hl_zk", QStringLiteral("级别折扣"), 60, QStringLiteral("0.00")},
              {"hl_jfxx", QStringLiteral("积分下限"), 70, QStringLiteral("0")},
              {"hl_jfsx", QStringLiteral("积分上限"), 70, QStringLiteral("0")}});
    QList<ColumnSpec> options{{"hh_name", QStringLiteral("会员卡名称"), 90},
                              {"hh_zlname", QStringLiteral("优惠种类"), 90},
                              {"hh_note", QStringLiteral("优惠说明"), 180}};
    // The grid shows names, but editing and deleting need the option's number, which FocusedText
    // reads from this hidden column.
    ColumnSpec code{"hh_sn", "hh_sn"};
    code.hidden = true;
    options << code;
    BindGrid(ui->gridOptions, m_options, options);
    ui->cbEarnAt->addItems({QStringLiteral("储值时积分"), QStringLiteral("消费时积分")});
    ui->cbBirthday->addItems({QStringLiteral("当天"), QStringLiteral("前后")});
    // The number of days matters for the second entry, the days around the birthday, and is locked
    // for the first, the day itself.
    connect(ui->cbBirthday, &QComboBox::currentIndexChanged, this,
            [this](int i) { ui->spnBirthdayDays->setEnabled(i == 1); });
    onClick(ui->btnLevelAdd, &TF_Hyksz::levelAdd);
    onClick(ui->btnLevelModi, &TF_Hyksz::levelModi);
    onClick(ui->btnLevelDele, &TF_Hyksz::levelDele);
    onClick(ui->btnOptionAdd, &TF_Hyksz::optionAdd);
    onClick(ui->btnOptionModi, &TF_Hyksz::optionModi);
    onClick(ui->btnOptionDele, &TF_Hyksz::optionDele);
    onClick(ui->btnPointsSave, &TF_Hyksz::pointsSave);
    onSignal(ui->gridLevels, &QAbstractItemView::doubleClicked, [this] { levelModi(); });
    onSignal(ui->gridOptions, &QAbstractItemView::doubleClicked, [this] { optionModi(); });
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    // No confirming button is bound here, as the points rules are saved by a button of their own.
    bindKeys(nullptr, ui->btnExit);
}

TF_Hyksz::~TF_Hyksz() {
    delete ui;
}

// Runs on activation and after each change, so the grid shows what is stored. The column rules are
// applied again after each load.
void TF_Hyksz::loadLevels() {
    QSqlQuery q = MemberLevels();
    m_levels->load(q);
    ApplyColumnRules(ui->gridLevels, *m_levels);
}

void TF_Hyksz::loadOptions() {
    QSqlQuery q = MemberOptions();
    m_options->load(q);
    ApplyColumnRules(ui->gridOptions, *m_options);
}

void TF_Hyksz::FormActivate() {
    loadLevels();
    loadOptions();
    const PointsRules r = LoadPointsRules();
    ui->cbEarnAt->setCurrentIndex(r.earnAt);
    ui->spnPerPoint->setValue(r.perPoint);
    ui->spnMultiple->setValue(r.multiple);
    const QDate today = Clock::now().date();
    // The first ten characters drop a time part: "2024-05-01 00:00:00" becomes "2024-05-01". Text
    // that is empty or not a date gives an invalid QDate, and today is shown instead.
    const QDate from = QDate::fromString(r.from.left(10), "yyyy-MM-dd"), to = QDate::fromString(r.to.left(10), "yyyy-MM-dd");
    ui->dtFrom->setDate(from.isValid() ? from : today);
    ui->dtTo->setDate(to.isValid() ? to : today);
    ui->cbBirthday->setCurrentIndex(r.birthdayMode);
    ui->spnBirthdayDays->setValue(r.birthdayDays);
    // Set here as well, because currentIndexChanged stays silent when the stored mode equals the
    // one already shown.
    ui->spnBirthdayDays->setEnabled(r.birthdayMode == 1);
    ui->spnBirthdayMultiple->setValue(r.birthdayMultiple);
    ui->chkCarry->setChecked(r.carry);
}

// The list is read again even when the dialog was cancelled; that costs a query but needs no look
// at the result.
void TF_Hyksz::levelAdd() {
    WindowRegistry::showModal<TF_Hyfl_Add>();
    loadLevels();
}

void TF_Hyksz::levelModi() {
    const QString sn = FocusedText(ui->gridLevels, *m_levels, "hl_sn");
    if (sn.isEmpty()) return;
    // The default level is turned away before the dialog opens, whether the button or a double
    // click asked for it.
    if (sn == QLatin1String("100001")) {
        ShowInfo(QStringLiteral("该会员等级是系统默认，不能修改！"));
        return;
    }
    // The dialog reads the number when it is activated, so it must be set before showModal. It is
    // cleared afterwards so that the next window does not find a stale one.
    session().ModuleCode = sn;
    WindowRegistry::showModal<TF_Hyfl_Modi>();
    session().ModuleCode.clear();
    loadLevels();
}

void TF_Hyksz::levelDele() {
    const QString sn = FocusedText(ui->gridLevels, *m_levels, "hl_sn");
    // Whether the level may go is checked before the question, so the operator is not asked to
    // confirm a deletion that would be refused.
    if (sn.isEmpty() || !refuse(CanDeleteLevel(sn))) return;
    if (!AskYesNo(QStringLiteral("您确定要删除该等级信息吗！"))) return;
    DeleteLevel(sn);
    loadLevels();
}

void TF_Hyksz::optionAdd() {
    WindowRegistry::showModal<TF_Hyyh_Add>();
    loadOptions();
}

void TF_Hyksz::optionModi() {
    const QString sn = FocusedText(ui->gridOptions, *m_options, "hh_sn");
    if (sn.isEmpty()) return;
    // The same number as the default level, but here it is looked up among the options, which are
    // numbered separately.
    if (sn == QLatin1String("100001")) {
        ShowInfo(QStringLiteral("该优惠选项是系统默认，不能修改！"));
        return;
    }
    session().ModuleCode = sn;
    WindowRegistry::showModal<TF_Hyyh_Modi>();
    session().ModuleCode.clear();
    loadOptions();
}

void TF_Hyksz::optionDele() {
    const QString sn = FocusedText(ui->gridOptions, *m_options, "hh_sn");
    // Follows the order of levelDele: a focused row, then permission, then the question, and the
    // deletion last.
    if (sn.isEmpty() || !refuse(CanDeleteOption(sn))) return;
    if (!AskYesNo(QStringLiteral("您确定要删除该优惠选项信息吗！"))) return;
    DeleteOption(sn);
    loadOptions();
}

// The choices are saved as list positions: earnAt is 0 for points on storing and 1 on spending,
// birthdayMode 0 for the day and 1 for the days around it. Reordering the entries would change the
// meaning of rules already saved.
void TF_Hyksz::pointsSave() {
    PointsRules r;
    r.earnAt = ui->cbEarnAt->currentIndex();
    r.perPoint = ui->spnPerPoint->value();
    r.multiple = ui->spnMultiple->value();
    // Saved without a time, in the form FormActivate parses when the window opens again.
    r.from = ui->dtFrom->date().toString("yyyy-MM-dd");
    r.to = ui->dtTo->date().toString("yyyy-MM-dd");
    r.birthdayMode = ui->cbBirthday->currentIndex();
    // Saved even while the box is locked, so the number returns when the other birthday mode is
    // chosen later.
    r.birthdayDays = ui->spnBirthdayDays->value();
    r.birthdayMultiple = ui->spnBirthdayMultiple->value();
    r.carry = ui->chkCarry->isChecked();
    SavePointsRules(r);
    ShowInfo(QStringLiteral("保存成功！"));
}
