#pragma once
// What the back office's main window reads and decides besides its menu: the caption, the help pane,
// the reminder ticker, the backup timer and the exit log line.
#include <QString>
#include <functional>
#include <optional>

// The window caption: the maker's short name, the product title, " [" short name "] " and the version.
QString MainCaption(const QString& companyShortName);
// The caption before the first activation (no company yet).
QString StartCaption();
// The company's short name c_jc of the first jxc_company row.
QString CompanyShortName();
// The help pane: the F1 hint, the product web address and our slogan.
QString HelpPaneText();

// The reminder the ticker shows today for the current operator, if any.
struct TickerReminder {
    QString id;
    QString note;
};
std::optional<TickerReminder> TodayReminder();
// The ticker's text: the note's first 120 characters without line breaks, cut to 20 characters.
QString TickerText(const QString& note);
// Where the ticker panel sits in the top bar for a window width: x is -1 where the layout decides.
struct TickerPlace {
    int x = -1;
    int width = 0;
};
TickerPlace TickerGeometry(int windowWidth);
// One ticker step: 2 pixels to the left; once the label has left the panel it starts again at the
// panel's right edge.
int TickerStep(int labelX, int labelWidth, int panelWidth);

// The automatic backup interval in milliseconds from the settings cache; 0 (timer off) when the
// automatic backup is off or no usable interval is set.
int BackupTimerInterval();
// The exit backup is wanted (back_exit "1").
bool BackupOnExit();
// The backup itself: the automatic backup of the stored settings unless a routine is registered here.
void SetBackupDatabaseRoutine(std::function<void()> routine);
void RunBackupDatabase();

// Writes "退出系统" to the operation log; a failure to write is ignored (the program is ending).
void WriteExitLog();
