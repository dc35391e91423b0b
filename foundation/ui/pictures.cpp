/*
 * Paints two pictures into pixmaps of the requested size, with the texts taken from Product().
 * Both start with the same backdrop in their own colours, then add a drawing on the left and text
 * to the right of it. Later strokes cover earlier ones, so the order of the calls matters.
 */
#include "pictures.h"
#include "productinfo.h"
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {
// The gradient comes first and must be opaque, because a new QPixmap has undefined content; the
// hatching and the glow are translucent layers over it.
void paintBackdrop(QPainter& p, const QSize& size, const QColor& from, const QColor& to) {
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, from);
    g.setColorAt(1, to);
    p.fillRect(QRect(QPoint(0, 0), size), g);
    // Fine diagonal hatching gives the plain gradient some texture.
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    // Each line climbs at 45 degrees from the bottom edge to the top. Starting at minus the height
    // fills the upper left corner as well: for 200 by 100 the starts run from -100 to 194.
    for (int x = -size.height(); x < size.width(); x += 14)
        p.drawLine(x, size.height(), x + size.height(), 0);
    QRadialGradient glow(size.width() * 0.25, size.height() * 0.2, size.width() * 0.6);
    glow.setColorAt(0, QColor(255, 255, 255, 60));
    glow.setColorAt(1, QColor(255, 255, 255, 0));
    p.fillRect(QRect(QPoint(0, 0), size), glow);
}

// All parts are fractions of r, so the padlock scales with it. The painter's pen and brush are
// left changed, and a caller sets its own afterwards.
void paintPadlock(QPainter& p, const QRectF& r) {
    const QRectF body(r.left(), r.top() + r.height() * 0.42, r.width(), r.height() * 0.58);
    QPen shackle(QColor(235, 240, 248), r.width() * 0.13, Qt::SolidLine, Qt::RoundCap);
    p.setPen(shackle);
    p.setBrush(Qt::NoBrush);
    const QRectF arc(r.left() + r.width() * 0.2, r.top(), r.width() * 0.6, r.height() * 0.8);
    // Angles are in sixteenths of a degree, so this is the upper half of the ellipse. It ends at
    // 40% of the height while the body starts at 42%; the two lines bridge the gap.
    p.drawArc(arc, 0, 180 * 16);
    p.drawLine(QPointF(arc.left(), arc.center().y()), QPointF(arc.left(), body.top()));
    p.drawLine(QPointF(arc.right(), arc.center().y()), QPointF(arc.right(), body.top()));
    QLinearGradient g(body.topLeft(), body.bottomLeft());
    g.setColorAt(0, QColor(255, 206, 84));
    g.setColorAt(1, QColor(214, 150, 30));
    p.setPen(QPen(QColor(140, 96, 20), 1.5));
    p.setBrush(g);
    // Drawn after the shackle so that the body hides the round ends of its legs.
    p.drawRoundedRect(body, r.width() * 0.1, r.width() * 0.1);
    p.setBrush(QColor(90, 60, 10));
    p.setPen(Qt::NoPen);
    const QPointF hole(body.center().x(), body.top() + body.height() * 0.42);
    p.drawEllipse(hole, r.width() * 0.08, r.width() * 0.08);
    // The slot starts at the centre of the round hole, so the two merge into one keyhole.
    p.drawRect(QRectF(hole.x() - r.width() * 0.035, hole.y(), r.width() * 0.07, body.height() * 0.32));
}
} // namespace

QPixmap LockPicture(const QSize& size) {
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(p, size, QColor(0x23, 0x3a, 0x5e), QColor(0x10, 0x1c, 0x30));
    const qreal h = size.height() * 0.34;
    paintPadlock(p, QRectF(36, size.height() * 0.16, h * 0.78, h));
    const ProductInfo& info = Product();
    p.setPen(QColor(240, 244, 250));
    QFont f = p.font();
    f.setPointSize(17);
    f.setBold(true);
    p.setFont(f);
    // The text starts 28 pixels right of the padlock: at a height of 300, h is 102, the padlock is
    // 79 wide and the text begins at 143.
    const int textLeft = 36 + int(h * 0.78) + 28;
    p.drawText(QRect(textLeft, int(size.height() * 0.16), size.width() - textLeft - 16, 40),
               Qt::AlignLeft | Qt::AlignVCenter, info.productTitle);
    f.setPointSize(10);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(190, 204, 224));
    p.drawText(QRect(textLeft, int(size.height() * 0.16) + 42, size.width() - textLeft - 16, 24),
               Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("屏幕已锁定，请输入当前操作员的密码解锁"));
    return pm;
}

QPixmap AboutPicture(const QSize& size) {
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    paintBackdrop(p, size, QColor(0x1f, 0x6f, 0x8b), QColor(0x13, 0x3b, 0x5c));
    const ProductInfo& info = Product();
    // A ring of squares standing for the shop's goods, documents and accounts.
    const QPointF c(size.width() * 0.2, size.height() * 0.42);
    const QColor marks[] = {QColor(255, 196, 0), QColor(104, 214, 150), QColor(240, 110, 90),
                            QColor(130, 180, 255)};
    for (int i = 0; i < 4; ++i) {
        p.save();
        p.translate(c);
        // The squares sit at 45, 135, 225 and 315 degrees, each with its middle 26 pixels from c.
        // Restoring the painter after each keeps the turns from adding up.
        p.rotate(45 + i * 90);
        p.setBrush(marks[i]);
        p.setPen(Qt::NoPen);
        p.drawRoundedRect(QRectF(12, -14, 28, 28), 6, 6);
        p.restore();
    }
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPointSize(18);
    f.setBold(true);
    p.setFont(f);
    const int left = int(size.width() * 0.36);
    p.drawText(QRect(left, int(size.height() * 0.22), size.width() - left - 12, 40),
               Qt::AlignLeft | Qt::AlignVCenter, info.productTitle);
    f.setPointSize(10);
    f.setBold(false);
    p.setFont(f);
    p.setPen(QColor(214, 232, 244));
    const QStringList lines{QStringLiteral("版本 ") + info.versionLabel, info.makerFullName,
                            QStringLiteral("服务电话：") + info.serviceTele};
    // The rows begin 48, 72 and 96 pixels below the top of the title's box; an empty text still
    // takes up its row.
    int y = int(size.height() * 0.22) + 48;
    for (const QString& line : lines) {
        p.drawText(QRect(left, y, size.width() - left - 12, 22), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += 24;
    }
    return pm;
}
