/*
 * Collects members into a numbered batch, sends them one message and keeps the log of what was
 * sent. The recipients are stored under the batch number rather than held in the window, so
 * adding, removing or moving them is followed by a reread of the grid. A new batch is opened on
 * activation and after each sending. Sending and resending share one path, runCampaign, whose
 * returned jobs carry the results. m_loading holds back the date and tab handlers while the window
 * sets its own fields.
 */
#include "sms.h"
#include "clock.h"
#include "dataaccess.h"
#include "datemenu.h"
#include "gridkit.h"
#include "menuregistry.h"
#include "smsbatch.h"
#include "ui_sms.h"
#include <QKeyEvent>
#include <QLabel>
#include <QProgressDialog>
#include <QTableView>

namespace {
// Counted as QString::size does, in UTF-16 units, so a character outside the basic plane, such as
// most emoji, takes two.
constexpr int kMessageLength = 200;

// With counted set, the column's footer shows the number of rows; the recipient and log grids set
// it on their first column.
ColumnSpec col(const char* field, const QString& caption, int width, bool counted = false) {
    ColumnSpec c;
    c.field = QString::fromLatin1(field);
    c.caption = caption;
    c.width = width;
    if (counted) {
        c.footer = FooterKind::Count;
        c.footerText = QStringLiteral("记录数：");
    }
    return c;
}

// Holds keys that the handlers read from a row, such as id for removing and hy_sn for adding a
// member.
ColumnSpec hidden(const char* field) {
    ColumnSpec c = col(field, QString::fromLatin1(field), 0);
    c.hidden = true;
    return c;
}

// The common way from a query to a grid. The footer may be null, as for the picker, which has no
// count label. The first row becomes current so that row commands have something to work on.
void load(ListModel& model, QTableView* grid, QLabel* footer, const QString& sql,
          const QVariantList& params) {
    QSqlQuery q = SelectSql(sql, params);
    model.load(q);
    ApplyColumnRules(grid, model);
    if (footer) footer->setText(GridFooterText(model));
    if (model.rowCount() > 0) grid->setCurrentIndex(model.index(0, 0));
}
} // namespace

TF_Sms::TF_Sms(QWidget* parent)
    : TF_Base(parent), ui(new Ui::TF_Sms), m_recipients(new ListModel(this)), m_picker(new ListModel(this)),
      m_log(new ListModel(this)) {
    ui->setupUi(this);
    BindGrid(ui->gridRecipients, m_recipients,
             {col("gl_djh", QStringLiteral("单据号"), 110, true),
              col("hy_bh", QStringLiteral("会员编号"), 90), col("hy_name", QStringLiteral("会员姓名"), 90),
              col("hy_mobile", QStringLiteral("会员手机"), 100), col("hy_sr", QStringLiteral("会员生日"), 90),
              col("hy_address", QStringLiteral("地址"), 200), hidden("id"), hidden("hy_sn")});
    BindGrid(ui->gridPicker, m_picker,
             {col("hy_bh", QStringLiteral("会员编号"), 90), col("hy_name", QStringLiteral("会员姓名"), 90),
              col("hy_mobile", QStringLiteral("手机"), 100), col("hy_sr", QStringLiteral("生日"), 90),
              col("hy_address", QStringLiteral("地址"), 200), hidden("hy_sn")});
    // Lets several members be marked and added in one go; btnPickOKClick takes every selected row.
    ui->gridPicker->setSelectionMode(QAbstractItemView::ExtendedSelection);
    BindGrid(ui->gridLog, m_log,
             {col("gl_djh", QStringLiteral("单据号"), 110, true),
              col("sms_rq", QStringLiteral("发信日期"), 130), col("hy_bh", QStringLiteral("会员编号"), 90),
              col("hy_name", QStringLiteral("会员姓名"), 80), col("hy_mobile", QStringLiteral("手机"), 100),
              col("hy_sr", QStringLiteral("会员生日"), 80),
              col("hy_address", QStringLiteral("联系地址"), 120),
              col("sms_note", QStringLiteral("短信内容"), 260), col("a_name", QStringLiteral("操作员"), 70),
              col("sms_zt", QStringLiteral("发送状态"), 160), hidden("id"), hidden("hy_sn")});
    InstallSearchKeyFilter(ui->edtFind);
    InstallSearchKeyFilter(ui->edtKey);
    ui->btnDates->setMenu(
        DatePresetMenu(this, ui->dtFrom, ui->dtTo, [this] { Guard([this] { searchLog(); }); }));
    ui->btnDates->setPopupMode(QToolButton::InstantPopup);
    // Typing beyond the limit is taken back as it happens.
    connect(ui->memoText, &QPlainTextEdit::textChanged, this, [this] {
        const QString t = ui->memoText->toPlainText();
        // setPlainText raises textChanged once more, but by then the text is 200 units long and
        // the test fails, so the recursion ends there.
        if (t.size() > kMessageLength) ui->memoText->setPlainText(t.left(kMessageLength));
    });

    onClick(ui->btnAdd, &TF_Sms::btnAddClick);
    onClick(ui->btnPickOK, &TF_Sms::btnPickOKClick);
    onClick(ui->btnPickCancel, &TF_Sms::hidePicker);
    onClick(ui->btnRemove, &TF_Sms::btnRemoveClick);
    onClick(ui->btnSend, &TF_Sms::btnSendClick);
    onClick(ui->btnSearch, &TF_Sms::searchLog);
    onClick(ui->btnDele, &TF_Sms::btnDeleClick);
    onClick(ui->btnDeleAll, &TF_Sms::btnDeleAllClick);
    onClick(ui->btnParams, &TF_Sms::btnParamsClick);
    onClick(ui->btnResend, &TF_Sms::btnResendClick);
    onClick(ui->btnExport, [this] { ExportGrid(this, ui->gridLog, *m_log); });
    for (QPushButton* b : {ui->btnExit, ui->btnExit1})
        connect(b, &QPushButton::clicked, this, [this] { reject(); });
    onSignal(ui->edtFind, &QLineEdit::textChanged, [this] { searchPicker(); });
    onSignal(ui->edtKey, &QLineEdit::returnPressed, [this] { searchLog(); });
    onSignal(ui->dtSend, &QDateEdit::dateChanged, [this] {
        if (!m_loading) dateChanged();
    });
    onSignal(ui->pcMain, &QTabWidget::currentChanged, [this](int tab) {
        if (m_loading) return;
        bindPageKeys();
        if (tab == 1) searchLog();
    });
}

TF_Sms::~TF_Sms() {
    delete ui;
}

// While m_loading is set, putting today into the date field cannot move the batch of an earlier
// visit, and returning to the first tab does not start a log search. newBatch() comes after the
// dates because it takes its number from the sending date.
void TF_Sms::FormActivate() {
    m_loading = true;
    ui->pcMain->setCurrentIndex(0);
    ui->pnlPicker->hide();
    ui->memoText->setPlainText(kSmsGreeting);
    const QDate today = Clock::now().date();
    ui->dtSend->setDate(today);
    // The log range starts on the first of the current month: on 17 May it runs from 1 to 17 May.
    ui->dtFrom->setDate(QDate(today.year(), today.month(), 1));
    ui->dtTo->setDate(today);
    ui->edtKey->clear();
    m_loading = false;
    newBatch();
    bindPageKeys();
    if (!SmsAccountSet()) {
        ShowInfo(QStringLiteral("您还没有定义短信参数，\r\n\r\n要在发送短信之前定义短信参数！"));
        OpenMenuWindow(QStringLiteral("TF_Sms_Cs"));
    }
}

// The number and the day it was drawn for are kept together, so that dateChanged can tell a real
// change from a repeat.
void TF_Sms::newBatch() {
    m_batchDay = ui->dtSend->date();
    m_batchNo = NewSmsBatchNo(m_batchDay);
    ui->edtNo->setText(m_batchNo);
    loadRecipients();
}

void TF_Sms::loadRecipients() {
    QVariantList params;
    const QString sql = SmsRecipientsSql(m_batchNo, params);
    load(*m_recipients, ui->gridRecipients, ui->lblRecipients, sql, params);
}

// The batch number is drawn per day, so another date means another number. The stored recipients
// are moved while m_batchNo still holds the old number; were it replaced first, they would stay
// behind and the reloaded grid would be empty. The same day returns early and draws no new number.
void TF_Sms::dateChanged() {
    const QDate day = ui->dtSend->date();
    if (day == m_batchDay) return;
    const QString next = NewSmsBatchNo(day);
    MoveSmsBatch(m_batchNo, next);
    m_batchNo = next;
    m_batchDay = day;
    ui->edtNo->setText(m_batchNo);
    loadRecipients();
}

// Ties the confirm and cancel keys to the buttons in use. isVisibleTo is asked instead of
// isVisible because activation may call this before the window itself is on screen. It must run
// after each change of page or picker.
void TF_Sms::bindPageKeys() {
    if (ui->pcMain->currentIndex() == 1)
        bindKeys(nullptr, ui->btnExit1);
    else if (ui->pnlPicker->isVisibleTo(this))
        bindKeys(ui->btnPickOK, ui->btnPickCancel);
    else
        bindKeys(ui->btnSend, ui->btnExit);
}

// F2 searches on the log page, goes to the search box while the picker is open and opens the
// picker otherwise.
bool TF_Sms::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    if (ui->pcMain->currentIndex() == 1)
        searchLog();
    else if (ui->pnlPicker->isVisibleTo(this))
        ui->edtFind->setFocus();
    else
        btnAddClick();
    return true;
}

void TF_Sms::btnAddClick() {
    // Shown before the keys are bound, since the binding depends on the picker's visibility.
    ui->pnlPicker->show();
    bindPageKeys();
    searchPicker();
    ui->edtFind->setFocus();
}

void TF_Sms::hidePicker() {
    ui->pnlPicker->hide();
    bindPageKeys();
}

void TF_Sms::searchPicker() {
    QVariantList params;
    const QString sql = SmsPickerSql(ui->edtFind->text(), params);
    load(*m_picker, ui->gridPicker, nullptr, sql, params);
}

// The picker stays open after adding, so more members can be searched and picked for the same
// batch.
void TF_Sms::btnPickOKClick() {
    QStringList picked;
    for (const QModelIndex& i : ui->gridPicker->selectionModel()->selectedRows())
        picked << m_picker->text(i.row(), "hy_sn");
    if (!refuse(AddSmsRecipients(m_batchNo, m_batchDay, picked))) return;
    ui->edtNo->setText(m_batchNo);
    loadRecipients();
}

void TF_Sms::btnRemoveClick() {
    const int row = FocusedRow(ui->gridRecipients, *m_recipients);
    if (row < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的会员吗！"))) return;
    RemoveSmsRecipient(m_recipients->value(row, "id").toInt());
    loadRecipients();
}

// Runs the jobs behind a progress box and returns them with their results, after a cancel as well;
// callers look at each job to see what became of it. The signals are connected before runAndWait,
// which returns when the run is over.
QList<SmsJob> TF_Sms::runCampaign(QList<SmsJob> jobs) {
    SmsCampaign campaign(std::move(jobs));
    // The size is taken from the campaign because the jobs have been moved into it.
    QProgressDialog progress(QStringLiteral("正在发送短信……"), QStringLiteral("取消"), 0,
                             int(campaign.jobs().size()), this);
    progress.setObjectName(QStringLiteral("dlgSmsProgress"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    // Together with the first setValue this brings the box up at once instead of after Qt's usual
    // delay.
    progress.setMinimumDuration(0);
    progress.setValue(0);
    connect(&campaign, &SmsCampaign::progressed, &progress, [&progress](int done, int total) {
        progress.setLabelText(QStringLiteral("正在发送短信……（%1/%2）").arg(done).arg(total));
        progress.setValue(done);
    });
    connect(&progress, &QProgressDialog::canceled, &campaign, [&campaign] { campaign.cancel(); });
    campaign.runAndWait();
    progress.reset();
    return campaign.jobs();
}

// The batch is checked before any job is made. True means that the sending ran, not that each
// message arrived; the result text tells that.
bool TF_Sms::send() {
    const QString message = ui->memoText->toPlainText();
    if (!refuse(CheckSmsBatch(m_batchNo, message))) return false;
    const QList<SmsJob> jobs = runCampaign(StartSmsBatch(m_batchNo, m_batchDay, message));
    ShowInfo(SmsBatchResultText(jobs));
    return true;
}

void TF_Sms::btnSendClick() {
    if (!send()) return;
    hidePicker();
    ui->memoText->setPlainText(kSmsGreeting);
    // With signals on, setting the date back to today would call dateChanged and move the batch
    // just sent to a new number.
    ui->dtSend->blockSignals(true);
    ui->dtSend->setDate(Clock::now().date());
    ui->dtSend->blockSignals(false);
    newBatch();
}

// Recipients in the grid mean a batch not yet sent. Yes sends it, and the window stays open if the
// check refuses; No drops the batch and reloads, leaving the grid empty; any other answer keeps
// the window open.
bool TF_Sms::FormCloseQuery() {
    if (m_recipients->rowCount() == 0) return true;
    switch (AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
    case MessageSeam::Answer::Yes:
        return send();
    case MessageSeam::Answer::No:
        DropSmsBatch(m_batchNo);
        loadRecipients();
        return true;
    default:
        return false;
    }
}

void TF_Sms::searchLog() {
    QVariantList params;
    const QString sql = SmsLogSql(ui->dtFrom->date().toString("yyyy-MM-dd"),
                                  ui->dtTo->date().toString("yyyy-MM-dd"), ui->edtKey->text(), params);
    load(*m_log, ui->gridLog, ui->lblLog, sql, params);
}

void TF_Sms::btnDeleClick() {
    const int row = FocusedRow(ui->gridLog, *m_log);
    if (row < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除选中的信息吗！"))) return;
    DeleteSmsLogRow(m_log->value(row, "id").toInt());
    searchLog();
}

void TF_Sms::btnDeleAllClick() {
    if (!AskYesNo(QStringLiteral("您的操作将删除全部短信信息！确认吗？"))) return;
    DeleteAllSmsLog();
    searchLog();
}

void TF_Sms::btnParamsClick() {
    OpenMenuWindow(QStringLiteral("TF_Sms_Cs"));
}

void TF_Sms::btnResendClick() {
    const int row = FocusedRow(ui->gridLog, *m_log);
    if (row < 0) return;
    if (!AskYesNo(QStringLiteral("您的操作将重新发送会员：‘") + m_log->text(row, "hy_name") +
                  QStringLiteral("’短信信息，确认吗？")))
        return;
    SmsJob job;
    // Fills the job from the log row; without one there is nothing to send.
    if (!PrepareSmsResend(m_log->value(row, "id").toInt(), &job)) return;
    const QList<SmsJob> done = runCampaign({job});
    // The log is reread before the result is told, so the row behind the message is up to date.
    searchLog();
    // One job went in, so the first element exists. A job that was never attempted was cancelled
    // and has no outcome to describe, hence the separate text.
    const SmsJob& j = done.first();
    if (j.attempted && j.outcome.sent())
        ShowInfo(QStringLiteral("短信发送成功！"));
    else
        ShowInfo(QStringLiteral("短信发送失败！\r\n\r\n") +
                 (j.attempted ? SmsStatusText(j.outcome) : kSmsCancelledStatus));
}
