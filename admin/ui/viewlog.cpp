/*
 * Lists the operation log for a span of dates and a text, and clears it for operators with the
 * right. Activation, Enter, the search button, F2, the range menu and a finished clearing all end
 * in btnSearchClick, which reads the filter fields as they stand. Whoever changes the filter must
 * therefore set the fields first.
 */
#include "viewlog.h"
#include "clock.h"
#include "core/viewlog.h"
#include "errorhandler.h"
#include "messages.h"
#include "rights.h"
#include "ui_viewlog.h"
#include <QMenu>

TF_ViewLog::TF_ViewLog(QWidget* parent)
    : TListWindow(parent), ui(new Ui::TF_ViewLog), m_ranges(new QMenu(this)) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    ColumnSpec id{"id", "id"};
    id.hidden = true;
    setColumnSpecs(
        {ColumnSpec{
             "log_time", QStringLiteral("日志日期"), 150, {}, FooterKind::Count, QStringLiteral("记录数：")},
         ColumnSpec{"a_name", QStringLiteral("操作员"), 100},
         ColumnSpec{"log_note", QStringLiteral("日志内容"), 400}, id});
    InstallSearchKeyFilter(ui->tNote);
    const QList<LogRangeItem>& ranges = LogRanges();
    for (int i = 0; i < ranges.size(); ++i) {
        QAction* a = m_ranges->addAction(ranges[i].caption);
        a->setObjectName(QStringLiteral("actRange%1").arg(i));
        // The index is captured by value and looked up in LogRanges again on the click, so that
        // list must keep its order.
        onTriggered(a, [this, i] { rangeClick(i); });
    }
    ui->btnRange->setMenu(m_ranges);
    ui->btnRange->setPopupMode(QToolButton::InstantPopup);
    onSignal(ui->tNote, &QLineEdit::returnPressed, [this] { btnSearchClick(); });
    onClick(ui->btnSearch, &TF_ViewLog::btnSearchClick);
    onClick(ui->btnClear, &TF_ViewLog::btnClearClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_ViewLog::~TF_ViewLog() {
    delete ui;
}

void TF_ViewLog::FormActivate() {
    ui->btnClear->setVisible(HasRight(QStringLiteral("qtcz"), 14));
    const QDate today = Clock::now().date();
    // The span starts as the month so far: on 17 May it runs from 1 May to 17 May.
    ui->dtFrom->setDate(QDate(today.year(), today.month(), 1));
    ui->dtTo->setDate(today);
    ui->tNote->clear();
    btnSearchClick();
}

void TF_ViewLog::btnSearchClick() {
    const LogQuery q = LogSearch(ui->dtFrom->date(), ui->dtTo->date(), ui->tNote->text());
    loadRows(q.sql, q.params);
    selectRow(0);
}

void TF_ViewLog::rangeClick(int index) {
    // Worked out at the click, so a window left open past midnight uses the new day.
    const auto [from, to] = LogRangeDates(LogRanges().at(index).range, Clock::now().date());
    ui->dtFrom->setDate(from);
    ui->dtTo->setDate(to);
    btnSearchClick();
}

void TF_ViewLog::btnClearClick() {
    // Checked again here, since the button's visibility only reflects the right at the last
    // activation.
    if (!HasRight(QStringLiteral("qtcz"), 14)) {
        ShowInfo(NoRightText(QStringLiteral("清除日志！")));
        return;
    }
    if (list().rowCount() == 0) return;
    if (!AskYesNo(QStringLiteral("将清除所有日志，并不能恢复，确认清除吗？"))) return;
    // Takes no filter: the whole log goes, not just the rows listed.
    ClearOperationLog();
    btnSearchClick();
}

bool TF_ViewLog::functionKey(int key) {
    // False leaves the key to the caller; true reports it as handled.
    if (key != Qt::Key_F2) return false;
    btnSearchClick();
    return true;
}
