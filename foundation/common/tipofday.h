#pragma once
// Tips of the day (jxc_mryt) and the start-up display switches (jxc_txdisp).
#include <QString>

struct TipOfDay {
    QString id; // "" when there are no tips at all
    QString text;
};

// Start-up: the tip of the day is shown when a jxc_txdisp row has t_mryt '1'; today's reminders
// when a row has t_sjtx '0'.
bool TipOfDayAtStart();
bool RemindersAtStart();

// The tip to show when the window opens: of the first two tips by state and id, the first unless it
// was already shown today, else the second, else the lowest id.
QString TipToShowFirst();
// The next higher id after the one given, or the lowest after the last; "" without tips.
QString NextTipId(const QString& id);
// The next lower id before the one given, or the highest before the first; "" without tips.
QString PrevTipId(const QString& id);
// Records that a tip is on screen: it alone becomes the last shown, dated today, and the start-up
// switch follows the check box. Returns the tip.
TipOfDay RecordTipShown(const QString& id, bool showAtStart);
// Stores the start-up switch alone (leaving the window).
void StoreTipOfDayAtStart(bool showAtStart);
