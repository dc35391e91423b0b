/*
 * Steps a progress bar up on a timer, which tick itself stops at the maximum.
 */
#include "progressticker.h"
#include <QProgressBar>
#include <algorithm>

ProgressTicker::ProgressTicker(QProgressBar* bar, int step, int intervalMs)
    : QObject(bar), m_bar(bar), m_step(step) {
    m_timer.setInterval(intervalMs);
    connect(&m_timer, &QTimer::timeout, this, &ProgressTicker::tick);
}

void ProgressTicker::start() {
    m_bar->setValue(0);
    m_timer.start();
}

void ProgressTicker::reset() {
    m_timer.stop();
    m_bar->setValue(0);
}

void ProgressTicker::tick() {
    // QProgressBar ignores values beyond its maximum, so the sum is capped: 90 plus 20 gives 100.
    m_bar->setValue(std::min(m_bar->maximum(), m_bar->value() + m_step));
    if (m_bar->value() >= m_bar->maximum()) m_timer.stop();
}
