/*
 * Puts money on member cards through two dialogs. The single-member dialog loads the member named
 * by ModuleCode, derives the credited sum while the amount is typed, takes the payment and then
 * writes the top-up; it can also withdraw cash. The batch dialog keeps a set of ticked member
 * codes beside the grid and hands the ticked rows with one amount to BatchTopUp. Both keep the
 * outcome in m_last for the caller and close with accept() after the outcome has passed refuse().
 */
#include "hyxf.h"
#include "memberreads.h"
#include "dataaccess.h"
#include "docfields.h"
#include "hygl_add.h"
#include "members.h"
#include "session.h"
#include "ui_hyxf.h"
#include "ui_hyxf_pl.h"
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QTableView>

namespace {
Decimal amountOf(const QLineEdit* box) {
    return Decimal::fromString(box->text().trimmed());
}
// Limits typing to two decimals, with up to nine digits before the point and an optional minus
// when negative is set, otherwise up to seven digits. So "-12.50" fits the first form alone and
// "12.505" fits neither. Each part of the pattern is optional, so an empty box also passes and the
// save code has to deal with it. The box owns the validator.
void amountBox(QLineEdit* box, bool negative) {
    box->setValidator(new QRegularExpressionValidator(
        QRegularExpression(negative ? "-?\\d{0,9}(\\.\\d{0,2})?" : "\\d{0,7}(\\.\\d{0,2})?"), box));
}
} // namespace

// The text tells the operator that the money is already saved, so call this after the outcome has
// been accepted. The errors are joined one to a line.
void ShowFailedSms(const MoneyResult& r) {
    QStringList why;
    for (const SmsOutcome& o : r.failedSms)
        why << o.error;
    if (!why.isEmpty()) ShowInfo(QStringLiteral("储值已保存，但短信未发出：\n") + why.join('\n'));
}

// ---- one member ----

TF_Hyxf::TF_Hyxf(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Hyxf) {
    ui->setupUi(this);
    bindButtons(ui->btnSave, ui->btnExit);
    onClick(ui->btnSave, &TF_Hyxf::btnSaveClick);
    onClick(ui->btnWithdraw, &TF_Hyxf::btnWithdrawClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    amountBox(ui->edtAmount, false);
    amountBox(ui->edtCredited, false);
    // textEdited fires for typing but not for setText() or clear(), so resetting the form does not
    // come through here. Each edit of the amount overwrites a credited sum entered by hand.
    // m_option is read at that moment and must have been set by FormActivate.
    onSignal(ui->edtAmount, &QLineEdit::textEdited, [this] {
        ui->edtCredited->setText(TopUpCreditFor(amountOf(ui->edtAmount), m_option).toString(2));
    });
}

TF_Hyxf::~TF_Hyxf() {
    delete ui;
}

// The columns are read by position: card, name, balance, option code, option name. When the query
// has no row, the labels and m_option are emptied so that nothing of an earlier member stays on
// screen.
void TF_Hyxf::FormActivate() {
    m_sn = session().ModuleCode;
    QSqlQuery q = TopUpMember(m_sn);
    const bool found = q.next();
    ui->lblCard->setText(found ? ValueText(q.value(0)) : QString());
    ui->lblName->setText(found ? ValueText(q.value(1)) : QString());
    ui->lblBalance->setText(found ? Decimal::fromVariant(q.value(2)).toString(2) : QString());
    m_option = found ? ValueText(q.value(3)) : QString();
    ui->lblOption->setText(found ? ValueText(q.value(4)) : QString());
    ui->edtAmount->clear();
    ui->edtCredited->clear();
    ui->edtNote->clear();
    ui->edtAmount->setFocus();
}

void TF_Hyxf::btnSaveClick() {
    const Decimal paid = amountOf(ui->edtAmount);
    // A credited sum in the box wins over the option's rule; an emptied box falls back to
    // TopUpCreditFor.
    const Decimal credited = ui->edtCredited->text().trimmed().isEmpty() ? TopUpCreditFor(paid, m_option)
                                                                         : amountOf(ui->edtCredited);
    if (paid.isZero()) {
        ShowInfo(QStringLiteral("储值金额不能为零！"));
        return;
    }
    TopUpPayment payment;
    if (!TakePayment(paid, payment)) return; // cancelled: nothing written
    payment.note = ui->edtNote->text().trimmed();
    m_last = TopUpMember(m_sn, paid, credited, payment);
    // Despite its name, refuse() gives true when the work may go on. On false the window stays
    // open with the entries as typed.
    if (!refuse(m_last.outcome)) return;
    ShowFailedSms(m_last);
    accept();
}

// Shares the amount and note boxes with the top-up but ignores the credited sum and opens no
// payment window. The question is asked for a positive amount; zero goes straight to
// WithdrawFromMember, whose outcome then decides whether the window closes.
void TF_Hyxf::btnWithdrawClick() {
    const Decimal amount = amountOf(ui->edtAmount);
    if (amount > Decimal() &&
        !AskYesNo(QStringLiteral("您确定要从该会员卡中取出") + amount.toString(2) + QStringLiteral("元现金吗？")))
        return;
    m_last = WithdrawFromMember(m_sn, amount, ui->edtNote->text().trimmed());
    if (!refuse(m_last.outcome)) return;
    accept();
}

// ---- many members ----

TF_Hyxf_pl::TF_Hyxf_pl(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Hyxf_pl), m_members(new ListModel(this)) {
    ui->setupUi(this);
    QList<ColumnSpec> cols{{"tick", QStringLiteral("选择"), 40, QStringLiteral("check")},
                           {"hy_bh", QStringLiteral("会员卡号"), 90},
                           {"hy_name", QStringLiteral("会员姓名"), 80},
                           {"hh_name", QStringLiteral("优惠方式"), 80},
                           {"hl_name", QStringLiteral("会员等级"), 80},
                           {"hy_jf", QStringLiteral("会员积分"), 70, QStringLiteral("0")},
                           {"hy_zje", QStringLiteral("累计消费"), 90, QStringLiteral("0.00")},
                           {"hy_zhje", QStringLiteral("卡内余额"), 90, QStringLiteral("0.00")}};
    // The ticks are keyed by this code, so the model must carry it although the operator does not
    // see it.
    ColumnSpec sn{"hy_sn", "hy_sn"};
    sn.hidden = true;
    cols << sn;
    BindGrid(ui->gridMembers, m_members, cols);
    // Unlike the single top-up, the batch accepts a minus sign in both boxes.
    amountBox(ui->edtAmount, true);
    amountBox(ui->edtActual, true);
    // The actual amount follows the amount as typed, without the option's factor.
    connect(ui->edtAmount, &QLineEdit::textEdited, ui->edtActual, &QLineEdit::setText);
    connect(ui->gridMembers, &QAbstractItemView::clicked, this, [this](const QModelIndex& i) {
        if (i.column() != 0) return;
        const QString sn = m_members->text(i.row(), "hy_sn");
        setTicked(sn, !m_ticked.contains(sn));
    });
    onClick(ui->btnAll, &TF_Hyxf_pl::btnAllClick);
    onClick(ui->btnOK, &TF_Hyxf_pl::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(ui->btnOK, ui->btnExit);
}

TF_Hyxf_pl::~TF_Hyxf_pl() {
    delete ui;
}

// The ticks live in m_ticked and not in the query result, so the tick column has to be filled
// again after each load.
void TF_Hyxf_pl::load() {
    QSqlQuery q = BatchTopUpMembers();
    m_members->load(q);
    for (int r = 0; r < m_members->loadedCount(); ++r)
        m_members->setLoadedValue(r, "tick", m_ticked.contains(m_members->loadedValue(r, "hy_sn").toString()) ? 1 : 0);
    ApplyColumnRules(ui->gridMembers, *m_members);
    ui->lblCount->setText(QStringLiteral("记录数：") + QString::number(m_members->rowCount()));
}

void TF_Hyxf_pl::FormActivate() {
    m_ticked.clear();
    ui->edtAmount->clear();
    ui->edtActual->clear();
    ui->edtNote->clear();
    load();
}

// m_ticked is the authority and the tick column mirrors it; change both together or the grid shows
// something other than what will be topped up.
void TF_Hyxf_pl::setTicked(const QString& memberSn, bool on) {
    if (on)
        m_ticked.insert(memberSn);
    else
        m_ticked.remove(memberSn);
    for (int r = 0; r < m_members->loadedCount(); ++r)
        if (m_members->loadedValue(r, "hy_sn").toString() == memberSn) m_members->setLoadedValue(r, "tick", on ? 1 : 0);
    ui->gridMembers->viewport()->update();
}

// Walks the loaded rows instead of the set, which gives the codes in list order and leaves out a
// ticked member who is no longer loaded.
QStringList TF_Hyxf_pl::ticked() const {
    QStringList sns;
    for (int r = 0; r < m_members->loadedCount(); ++r) {
        const QString sn = m_members->loadedValue(r, "hy_sn").toString();
        if (m_ticked.contains(sn)) sns << sn;
    }
    return sns;
}

void TF_Hyxf_pl::btnAllClick() {
    // Anything short of a full set means "tick all": with 10 rows and 4 ticked all 10 become
    // ticked, with 10 ticked all are cleared.
    const bool all = m_ticked.size() < m_members->loadedCount();
    m_ticked.clear();
    if (all)
        for (int r = 0; r < m_members->loadedCount(); ++r)
            m_ticked.insert(m_members->loadedValue(r, "hy_sn").toString());
    load();
}

void TF_Hyxf_pl::btnOKClick() {
    int count = 0;
    // BatchTopUp reports through count how many cards it topped up, and the closing message shows
    // that figure.
    m_last = BatchTopUp(ticked(), amountOf(ui->edtAmount), amountOf(ui->edtActual), ui->edtNote->text().trimmed(),
                        &count);
    if (!refuse(m_last.outcome)) return;
    ShowFailedSms(m_last);
    ShowInfo(QStringLiteral("共有") + QString::number(count) + QStringLiteral("个会员卡续费成功！"));
    accept();
}
