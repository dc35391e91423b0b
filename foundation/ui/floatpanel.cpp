#include "floatpanel.h"
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QWidget>
#include <algorithm>

namespace {
// Takes the widget out of the layout or of one of its inner layouts.
bool takeOut(QLayout* layout, QWidget* w) {
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem* item = layout->itemAt(i);
        if (item->widget() == w) {
            delete layout->takeAt(i);
            layout->invalidate();
            return true;
        }
        if (item->layout() && takeOut(item->layout(), w)) return true;
    }
    return false;
}

// Two columns of dots: the grip a panel is taken by.
QPixmap gripPicture(const QColor& dot) {
    QPixmap p(8, 18);
    p.fill(Qt::transparent);
    QPainter painter(&p);
    for (int y = 2; y < 18; y += 4)
        for (int x : {1, 5})
            painter.fillRect(x, y, 2, 2, dot);
    return p;
}
} // namespace

TFloatingPanel::TFloatingPanel(QWidget* panel, std::function<QPoint()> home, const QList<QWidget*>& handles)
    : QObject(panel), m_panel(panel), m_home(std::move(home)), m_handles(handles) {
    QWidget* page = panel->parentWidget();
    if (page && page->layout()) takeOut(page->layout(), panel);
    if (page) page->installEventFilter(this);
    for (QWidget* h : handles) {
        h->setCursor(Qt::SizeAllCursor);
        auto* picture = qobject_cast<QLabel*>(h);
        if (picture && picture->text().isEmpty() && picture->pixmap().isNull())
            picture->setPixmap(gripPicture(picture->palette().color(QPalette::Mid)));
        h->installEventFilter(this);
    }
}

QPoint TFloatingPanel::inside(const QPoint& p) const {
    const QWidget* page = m_panel->parentWidget();
    if (!page) return p;
    const int x = std::clamp(p.x(), 0, std::max(0, page->width() - m_panel->width()));
    const int y = std::clamp(p.y(), 0, std::max(0, page->height() - m_panel->height()));
    return {x, y};
}

void TFloatingPanel::place() {
    const QWidget* page = m_panel->parentWidget();
    QSize size = m_panel->sizeHint();
    if (page) size = size.boundedTo(page->size());
    m_panel->resize(size);
    m_panel->move(inside(m_home ? m_home() : m_panel->pos()));
    m_panel->raise();
}

bool TFloatingPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_panel->parentWidget()) {
        if (event->type() == QEvent::Resize) place();
        return false;
    }
    auto* handle = qobject_cast<QWidget*>(watched);
    if (!handle || !m_handles.contains(handle)) return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        m_dragging = true;
        m_grab = e->globalPosition().toPoint() - m_panel->pos();
        m_panel->raise();
        return true;
    }
    case QEvent::MouseMove: {
        if (!m_dragging) return false;
        auto* e = static_cast<QMouseEvent*>(event);
        m_panel->move(inside(e->globalPosition().toPoint() - m_grab));
        return true;
    }
    case QEvent::MouseButtonRelease:
        if (!m_dragging) return false;
        m_dragging = false;
        return true;
    default:
        return false;
    }
}

QPoint ScanPanelHome(const QWidget* window, const QWidget* page, int left) {
    return {left, window->height() <= 600 ? 388 : page->height() - 150};
}
