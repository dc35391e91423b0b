/*
 * Turns a widget into a panel that floats over a page and can be dragged by its grips, shown and
 * hidden. The constructor takes it out of its layout and makes the page its parent. One event
 * filter watches both the page, to place the panel again on a resize, and the grips, to drag it.
 * Placing goes back to the home point when one is set, so a dragged position then lasts until the
 * page is resized or show() is called.
 */
#include "floatpanel.h"
#include <QAbstractButton>
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QWidget>

namespace {
// The grip's picture: two columns of dots, as drag handles are drawn.
QPixmap gripPicture(const QPalette& palette) {
    QPixmap pm(8, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(Qt::NoPen);
    p.setBrush(palette.color(QPalette::Mid));
    // y takes 2, 6, 10 and 14 and x takes 1 and 5, which gives two columns of four dots.
    for (int y = 2; y < 16; y += 4)
        for (int x = 1; x < 8; x += 4)
            p.drawRect(x, y, 2, 2);
    return pm;
}

void takeOutOfLayout(QWidget* w, QLayout* layout) {
    if (!layout) return;
    if (layout->indexOf(w) >= 0) {
        layout->removeWidget(w);
        return;
    }
    // removeWidget works on a layout's direct items, so nested layouts are searched one by one.
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout* inner = layout->itemAt(i)->layout()) takeOutOfLayout(w, inner);
}
} // namespace

FloatPanel::FloatPanel(QWidget* panel, QWidget* page) : QObject(panel), m_panel(panel), m_page(page) {
    if (QWidget* holder = panel->parentWidget()) takeOutOfLayout(panel, holder->layout());
    panel->setParent(page);
    panel->setAutoFillBackground(true);
    page->installEventFilter(this);
}

void FloatPanel::addGrip(QWidget* grip) {
    if (auto* picture = qobject_cast<QLabel*>(grip);
        picture && picture->text().isEmpty() && picture->pixmap().isNull())
        picture->setPixmap(gripPicture(m_panel->palette()));
    grip->setCursor(Qt::SizeAllCursor);
    grip->installEventFilter(this);
}

void FloatPanel::setCloseButton(QAbstractButton* button) {
    connect(button, &QAbstractButton::clicked, this, &FloatPanel::hide);
}

QMenu* FloatPanel::setMenuButton(QToolButton* button, const QString& hideCaption) {
    m_menu = new QMenu(button);
    connect(m_menu->addAction(hideCaption), &QAction::triggered, this, &FloatPanel::hide);
    button->setMenu(m_menu);
    button->setPopupMode(QToolButton::InstantPopup);
    return m_menu;
}

QAction* FloatPanel::addTick(const QString& caption) {
    // Needs the menu made by setMenuButton, so that must be called first.
    QAction* a = m_menu->addAction(caption);
    a->setCheckable(true);
    a->setChecked(false);
    return a;
}

void FloatPanel::setPlacement(int left, int topWhenLow, int fromBottom) {
    setHome([this, left, topWhenLow, fromBottom] { return placementPoint(left, topWhenLow, fromBottom); });
}

QPoint FloatPanel::placementPoint(int left, int topWhenLow, int fromBottom) const {
    // A window up to 600 high uses the fixed top. Otherwise the top is measured from the page's
    // bottom: a page 700 high and fromBottom 250 give 450.
    return {left, m_page->window()->height() <= 600 ? topWhenLow : m_page->height() - fromBottom};
}

void FloatPanel::setHome(std::function<QPoint()> home) {
    m_home = std::move(home);
    place();
}

void FloatPanel::place() {
    // At its own size, as far as the page has room for it.
    m_panel->resize(m_panel->sizeHint().boundedTo(m_page->size()));
    // The resize has to come before this, because moveTo clamps with the panel's size.
    if (m_home) moveTo(m_home());
    m_panel->raise();
}

void FloatPanel::moveTo(const QPoint& topLeft) {
    // qMax keeps the upper limit from falling below 0 for a panel larger than the page. On a page
    // 300 wide, a panel of 200 may go from 0 to 100, so x 150 becomes 100.
    const int x = qBound(0, topLeft.x(), qMax(0, m_page->width() - m_panel->width()));
    const int y = qBound(0, topLeft.y(), qMax(0, m_page->height() - m_panel->height()));
    m_panel->move(x, y);
}

void FloatPanel::show() {
    const bool was = isShown();
    m_panel->show();
    place();
    // Only a real change is signalled, though the panel is placed again either way.
    if (!was) emit shownChanged(true);
}

void FloatPanel::hide() {
    const bool was = isShown();
    m_panel->hide();
    if (was) emit shownChanged(false);
}

void FloatPanel::toggle() {
    if (isShown())
        hide();
    else
        show();
}

bool FloatPanel::isShown() const {
    // Asked of the panel itself, so a window not yet on screen still knows its panel's state.
    return !m_panel->isHidden();
}

bool FloatPanel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_page) {
        if (event->type() == QEvent::Resize) place();
        return false;
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (e->button() != Qt::LeftButton) return false;
        m_dragging = true;
        // Global positions are used because the grip moves with the panel, which would shift
        // positions measured inside it.
        m_pressAt = e->globalPosition().toPoint();
        m_startedAt = m_panel->pos();
        m_panel->raise();
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        if (!m_dragging || !(e->buttons() & Qt::LeftButton)) return false;
        // Measured from the press and not from the last move, so the panel meets the pointer again
        // after being held at an edge.
        moveTo(m_startedAt + (e->globalPosition().toPoint() - m_pressAt));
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
