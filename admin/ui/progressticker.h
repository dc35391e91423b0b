#pragma once
// The progress bars of the backup, restore and export dialogs: the work itself runs at once, and the
// bar then fills by a fixed step on a timer, so the operator sees the dialog has done something.
#include <QObject>
#include <QTimer>

class QProgressBar;

class ProgressTicker : public QObject {
    Q_OBJECT
public:
    // 20 every 100 ms up to 100.
    ProgressTicker(QProgressBar* bar, int step = 20, int intervalMs = 100);
    // From 0 again; the timer runs until the bar is full.
    void start();
    // The bar at 0, the timer stopped (each activation of the dialog).
    void reset();
    // One step of the timer (tests drive it without waiting).
    void tick();
    bool running() const { return m_timer.isActive(); }

private:
    QProgressBar* m_bar;
    int m_step;
    QTimer m_timer;
};
