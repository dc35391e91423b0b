/*
 * Draws the menu's button, panel and background pictures with QPainter and hands them out as
 * pixmaps and icons. Small shape functions share one Pen and are combined by DrawMenuGlyph, whose
 * glyphs the button painters place on tiles and discs. A menu entry or panel is first turned into
 * a MadePicture, a name plus a paint function, and storedOrPainted resolves it: pixmap cache, then
 * the read-ahead batch, then the PNG resource, then painting. Icons and centre labels hold the
 * MadePicture and load it when first needed. The read-ahead map is shared state behind a mutex,
 * while pixmaps and their cache stay on the GUI thread.
 */
#include "menupictures.h"
#include <QCryptographicHash>
#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QIconEngine>
#include <QLabel>
#include <QStyle>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>
#include <QImageReader>
#include <QPixmapCache>
#include <future>
#include <mutex>

namespace {
using G = MenuGlyph;

// Glyphs are drawn on a 48 x 48 design grid and scaled into their rectangle.
struct Pen {
    // The shape functions all draw through this one painter, so pen, brush and font stay as the
    // last one left them. A shape therefore sets what it needs before it draws.
    QPainter& p;
    // DrawMenuGlyph puts a darkened form of the caller's colour here for outlines and the colour
    // itself into fill.
    QColor ink;
    QColor fill;
    // Switches the brush off, so a closed shape drawn next is only outlined. A shape that needs a
    // filled part must set the brush after this call, as arrow does for its head.
    void line(qreal w = 3) {
        p.setPen(QPen(ink, w, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
    }
    // Widths are in design units and scale with the glyph: on a 28 pixel glyph 2.2 units come out
    // as 2.2 * 28 / 48, about 1.3 pixels.
    void solid(const QColor& c) {
        p.setPen(QPen(ink, 2.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(c);
    }
    // Fills without an outline, for details that would be swallowed by a dark border at button
    // size.
    void flat(const QColor& c) {
        p.setPen(Qt::NoPen);
        p.setBrush(c);
    }
};

// The factor is a percentage as QColor takes it: 130 makes the colour 30 percent brighter, 100
// would leave it unchanged.
QColor lighter(const QColor& c, int f = 170) {
    return c.lighter(f);
}

// The top right corner is cut by 30 percent of the width on both axes. For a page 28 wide the fold
// is 8.4, so a page starting at x = 6 has its cut begin at 25.6. The two lines drawn last form the
// turned-down corner.
void page(Pen& k, const QRectF& r) {
    QPainterPath path;
    const qreal fold = r.width() * 0.3;
    path.moveTo(r.topLeft());
    path.lineTo(r.right() - fold, r.top());
    path.lineTo(r.right(), r.top() + fold);
    path.lineTo(r.bottomRight());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    k.solid(Qt::white);
    k.p.drawPath(path);
    k.line(2);
    k.p.drawLine(QPointF(r.right() - fold, r.top()), QPointF(r.right() - fold, r.top() + fold));
    k.p.drawLine(QPointF(r.right() - fold, r.top() + fold), QPointF(r.right(), r.top() + fold));
}

// Lines stand at 42, 59 and 76 percent of the height, clear of the folded corner. On a page from y
// = 2 with height 36 that gives 17.1, 23.2 and 29.4; a fourth line would lie at 93 percent, close
// to the lower edge.
void pageLines(Pen& k, const QRectF& r, int n = 3) {
    k.line(2);
    for (int i = 0; i < n; ++i) {
        const qreal y = r.top() + r.height() * (0.42 + i * 0.17);
        k.p.drawLine(QPointF(r.left() + r.width() * 0.2, y), QPointF(r.right() - r.width() * 0.2, y));
    }
}

void box(Pen& k, const QRectF& r) {
    // A parcel seen from the front and a little from above.
    const qreal d = r.height() * 0.25;
    // The depth d is a quarter of the height and is taken off both the width and the height of the
    // front face. A 30 by 26 parcel has d = 6.5 and a front of 23.5 by 19.5, so the whole parcel
    // still fits r.
    QPolygonF top{QPointF(r.left(), r.top() + d), QPointF(r.left() + d, r.top()), QPointF(r.right(), r.top()),
                  QPointF(r.right() - d, r.top() + d)};
    QPolygonF side{QPointF(r.right() - d, r.top() + d), QPointF(r.right(), r.top()),
                   QPointF(r.right(), r.bottom() - d), QPointF(r.right() - d, r.bottom())};
    k.solid(lighter(k.fill, 130));
    k.p.drawPolygon(top);
    k.solid(k.fill.darker(115));
    k.p.drawPolygon(side);
    // The front comes after the top and side so that its outline covers the edges they share.
    k.solid(k.fill);
    k.p.drawRect(QRectF(r.left(), r.top() + d, r.width() - d, r.height() - d));
    k.line(2);
    // The middle of the front face, not of r: the strip of tape would sit too far right if the
    // depth were counted in.
    const qreal mx = r.left() + (r.width() - d) / 2;
    k.p.drawLine(QPointF(mx, r.top() + d), QPointF(mx, r.top() + d + (r.height() - d) * 0.35));
}

void arrow(Pen& k, QPointF from, QPointF to, qreal w = 3.2) {
    k.line(w);
    k.p.drawLine(from, to);
    const qreal a = qAtan2(to.y() - from.y(), to.x() - from.x());
    const qreal h = 7;
    QPolygonF head{to, to - QPointF(h * qCos(a - 0.5), h * qSin(a - 0.5)),
                   to - QPointF(h * qCos(a + 0.5), h * qSin(a + 0.5))};
    // The call to line above cleared the brush, so the head has to set its own or it would stay
    // hollow.
    k.p.setBrush(k.ink);
    k.p.drawPolygon(head);
}

void turnArrow(Pen& k, const QRectF& r) {
    // A U-turn: goods going back where they came from.
    k.line(3.2);
    QPainterPath path;
    path.moveTo(r.right(), r.top());
    path.lineTo(r.left() + r.width() * 0.4, r.top());
    // Qt counts angles counter-clockwise from three o'clock: the arc starts at the top of its
    // ellipse and runs 180 degrees through the left side to the bottom. The ellipse is 0.8 of the
    // width, so its top lies at 0.4, just where the line before ends; changing one factor alone
    // would put a kink in the path.
    path.arcTo(QRectF(r.left(), r.top(), r.width() * 0.8, r.height()), 90, 180);
    path.lineTo(r.right() - 6, r.bottom());
    k.p.drawPath(path);
    arrow(k, QPointF(r.right() - 10, r.bottom()), QPointF(r.right(), r.bottom()));
}

void magnifier(Pen& k, const QRectF& r) {
    const QRectF lens(r.left(), r.top(), r.width() * 0.68, r.height() * 0.68);
    k.solid(QColor(255, 255, 255, 210));
    // Replaces the thinner pen that solid has set and keeps its brush, which is slightly
    // transparent so the page or parcel beneath stays faintly visible in the lens.
    k.p.setPen(QPen(k.ink, 3.4));
    k.p.drawEllipse(lens);
    k.line(5);
    // A circle's edge lies at 0.354 of its diameter from the centre along a diagonal, so starting
    // at 0.36 puts the handle right on the rim and not inside the lens.
    k.p.drawLine(lens.center() + QPointF(lens.width() * 0.36, lens.height() * 0.36), r.bottomRight());
}

void house(Pen& k, const QRectF& r) {
    QPolygonF roof{QPointF(r.left(), r.top() + r.height() * 0.42), QPointF(r.center().x(), r.top()),
                   QPointF(r.right(), r.top() + r.height() * 0.42)};
    k.solid(k.fill.darker(110));
    k.p.drawPolygon(roof);
    k.solid(lighter(k.fill, 140));
    const QRectF body(r.left() + r.width() * 0.1, r.top() + r.height() * 0.42, r.width() * 0.8,
                      r.height() * 0.58);
    k.p.drawRect(body);
    k.solid(k.fill);
    const QRectF door(body.center().x() - body.width() * 0.22, body.top() + body.height() * 0.3,
                      body.width() * 0.44, body.height() * 0.7);
    k.p.drawRect(door);
    k.line(1.6);
    // Three lines at a quarter, a half and three quarters of the door's height divide it into four
    // slats; the door's own outline supplies the outer edges.
    for (int i = 1; i < 4; ++i) {
        const qreal y = door.top() + door.height() * i / 4.0;
        k.p.drawLine(QPointF(door.left(), y), QPointF(door.right(), y));
    }
}

// The head takes the top 40 percent and the shoulders begin at 46, leaving a small neck gap. The
// body is two mirrored curves meeting at the centre line.
void person(Pen& k, const QRectF& r, bool tie = false) {
    k.solid(lighter(k.fill, 140));
    k.p.drawEllipse(QRectF(r.center().x() - r.width() * 0.2, r.top(), r.width() * 0.4, r.height() * 0.4));
    QPainterPath body;
    body.moveTo(r.left(), r.bottom());
    body.quadTo(r.left(), r.top() + r.height() * 0.46, r.center().x(), r.top() + r.height() * 0.46);
    body.quadTo(r.right(), r.top() + r.height() * 0.46, r.right(), r.bottom());
    body.closeSubpath();
    k.solid(k.fill);
    k.p.drawPath(body);
    // The tie has fixed widths of 6 to 8 units but a length that follows the height, from 50 to 94
    // percent, so it stays on the body even in a small figure.
    if (tie) {
        k.flat(k.ink);
        const qreal cx = r.center().x(), ty = r.top() + r.height() * 0.5;
        k.p.drawPolygon(
            QPolygonF{QPointF(cx - 3, ty), QPointF(cx + 3, ty), QPointF(cx + 4, ty + r.height() * 0.34),
                      QPointF(cx, ty + r.height() * 0.44), QPointF(cx - 4, ty + r.height() * 0.34)});
    }
}

void coin(Pen& k, const QRectF& r, const QString& sign = QStringLiteral("¥")) {
    // The gradient's centre is moved up and left by a fifth of the size, which puts the highlight
    // there and the darker gold at the lower right.
    QRadialGradient g(r.center() - QPointF(r.width() * 0.2, r.height() * 0.2), r.width());
    g.setColorAt(0, QColor(255, 236, 150));
    g.setColorAt(1, QColor(226, 164, 20));
    k.p.setPen(QPen(QColor(150, 100, 10), 2));
    k.p.setBrush(g);
    k.p.drawEllipse(r);
    QFont f = k.p.font();
    f.setBold(true);
    // The size is in design units and is cut to a whole number: a coin 22 high gets 13. The font
    // stays set in the painter, so later text has to choose its own.
    f.setPixelSize(int(r.height() * 0.62));
    k.p.setFont(f);
    k.p.setPen(QColor(130, 80, 0));
    k.p.drawText(r, Qt::AlignCenter, sign);
}

// Heights are fractions of r's height, from 0 to 1. An empty list leaves just the two axes.
void bars(Pen& k, const QRectF& r, const QList<qreal>& heights) {
    k.line(2.4);
    k.p.drawLine(r.bottomLeft(), r.bottomRight());
    k.p.drawLine(r.bottomLeft(), r.topLeft());
    // Bars are w wide with gaps of 0.6 w, one gap before the first and one after the last. Four
    // bars over a width of 36 give w = 36 / 7, about 5.1; the last one ends at 6.4 w, about 32.9.
    const qreal w = r.width() / (heights.size() * 1.6 + 0.6);
    for (int i = 0; i < heights.size(); ++i) {
        const qreal h = r.height() * heights[i];
        const QColor c = i % 2 ? k.fill : lighter(k.fill, 130);
        k.solid(c);
        k.p.drawRect(QRectF(r.left() + w * (0.6 + i * 1.6), r.bottom() - h, w, h));
    }
}

void gear(Pen& k, const QRectF& r) {
    QPainterPath path;
    const QPointF c = r.center();
    const qreal ro = r.width() / 2, ri = ro * 0.74;
    // Sixteen points 22.5 degrees apart alternate between the outer and the inner radius, which
    // makes eight teeth. The radii come from the width, so r should be square.
    for (int i = 0; i < 16; ++i) {
        const qreal a = i * M_PI / 8;
        const qreal rad = (i % 2) ? ri : ro;
        const QPointF pt = c + QPointF(rad * qCos(a), rad * qSin(a));
        if (i == 0)
            path.moveTo(pt);
        else
            path.lineTo(pt);
    }
    path.closeSubpath();
    path.addEllipse(c, ro * 0.32, ro * 0.32);
    // The hub circle lies inside the outline, and odd-even filling leaves it open so that the
    // ground shows through.
    path.setFillRule(Qt::OddEvenFill);
    k.solid(k.fill);
    k.p.drawPath(path);
}

void wrench(Pen& k, const QRectF& r) {
    // The rotation must not reach the shapes drawn afterwards, so the painter's state is put back
    // at the end.
    k.p.save();
    k.p.translate(r.center());
    k.p.rotate(-45);
    // All parts are placed along this length, measured from the centre of r. With r 28 wide it is
    // 33.6: the shaft runs from -16.8 to 10.1, and the head of radius 10 is centred at 10.8 and
    // covers the shaft's end.
    const qreal L = r.width() * 1.2;
    k.solid(QColor(190, 196, 206));
    k.p.drawRoundedRect(QRectF(-L / 2, -4, L * 0.8, 8), 3, 3);
    QPainterPath head;
    head.addEllipse(QPointF(L * 0.32, 0), 10, 10);
    QPainterPath jaw;
    // The cut-out starts at the head's centre and is 12 long, longer than the radius of 10, so the
    // jaw is open at its outer end. The shaft stops short of the cut and does not fill it.
    jaw.addRect(QRectF(L * 0.32, -4, 12, 8));
    k.p.drawPath(head.subtracted(jaw));
    k.p.restore();
}

void truck(Pen& k, const QRectF& r) {
    k.solid(k.fill);
    k.p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.15, r.width() * 0.62, r.height() * 0.55));
    k.solid(lighter(k.fill, 140));
    QPolygonF cab{QPointF(r.left() + r.width() * 0.62, r.top() + r.height() * 0.32),
                  QPointF(r.left() + r.width() * 0.85, r.top() + r.height() * 0.32),
                  QPointF(r.right(), r.top() + r.height() * 0.5),
                  QPointF(r.right(), r.top() + r.height() * 0.7),
                  QPointF(r.left() + r.width() * 0.62, r.top() + r.height() * 0.7)};
    k.p.drawPolygon(cab);
    k.solid(QColor(60, 60, 60));
    // Wheels are centred at 76 percent of the height while the load and cab end at 70, so their
    // upper parts overlap the body. They are drawn last for that reason.
    const qreal wr = r.height() * 0.13;
    k.p.drawEllipse(QPointF(r.left() + r.width() * 0.2, r.top() + r.height() * 0.76), wr, wr);
    k.p.drawEllipse(QPointF(r.left() + r.width() * 0.8, r.top() + r.height() * 0.76), wr, wr);
}

void book(Pen& k, const QRectF& r) {
    k.solid(k.fill);
    k.p.drawRoundedRect(r, 3, 3);
    k.solid(Qt::white);
    // The white pages leave the left fifth of the cover free, which reads as the spine.
    k.p.drawRect(QRectF(r.left() + r.width() * 0.2, r.top() + 3, r.width() * 0.72, r.height() - 6));
    k.line(1.8);
    for (int i = 0; i < 4; ++i) {
        const qreal y = r.top() + r.height() * (0.25 + i * 0.17);
        k.p.drawLine(QPointF(r.left() + r.width() * 0.32, y), QPointF(r.right() - r.width() * 0.16, y));
    }
}

void badge(Pen& k, const QRectF& r, const QString& text, const QColor& c) {
    // The white rim keeps the badge apart from the glyph it is laid over, so a badge has to be
    // drawn after the shapes beneath it.
    k.p.setPen(QPen(Qt::white, 1.6));
    k.p.setBrush(c);
    k.p.drawEllipse(r);
    QFont f = k.p.font();
    f.setBold(true);
    f.setPixelSize(int(r.height() * 0.66));
    k.p.setFont(f);
    k.p.setPen(Qt::white);
    k.p.drawText(r, Qt::AlignCenter, text);
}

void clipboard(Pen& k, const QRectF& r) {
    k.solid(QColor(196, 150, 96));
    k.p.drawRoundedRect(r, 3, 3);
    k.solid(Qt::white);
    k.p.drawRect(r.adjusted(4, 6, -4, -4));
    k.solid(QColor(120, 120, 130));
    k.p.drawRoundedRect(QRectF(r.center().x() - 7, r.top() - 3, 14, 7), 2, 2);
    k.line(3);
    // The tick uses fixed distances from the edges and suits a board of about this size: for the
    // one at (8, 6) measuring 32 by 38 its points are (18, 27), (22, 35) and (32, 18). A much
    // smaller board would twist it.
    k.p.drawPolyline(QPolygonF{QPointF(r.left() + 10, r.center().y() + 2),
                               QPointF(r.center().x() - 2, r.bottom() - 9),
                               QPointF(r.right() - 8, r.top() + 12)});
}

void bell(Pen& k, const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.left(), r.bottom() - r.height() * 0.2);
    path.quadTo(r.left() + r.width() * 0.15, r.top() + r.height() * 0.6, r.left() + r.width() * 0.2,
                r.top() + r.height() * 0.3);
    path.quadTo(r.center().x(), r.top() - r.height() * 0.05, r.right() - r.width() * 0.2,
                r.top() + r.height() * 0.3);
    path.quadTo(r.right() - r.width() * 0.15, r.top() + r.height() * 0.6, r.right(),
                r.bottom() - r.height() * 0.2);
    path.closeSubpath();
    k.solid(QColor(255, 196, 40));
    k.p.drawPath(path);
    k.p.drawEllipse(QPointF(r.center().x(), r.bottom() - r.height() * 0.08), r.width() * 0.1,
                    r.width() * 0.1);
    k.line(2.4);
    // Arc angles are in sixteenths of a degree. The left one spans 120 to 240 degrees and the
    // right one -60 to 60, so both bulge away from the bell.
    k.p.drawArc(QRectF(r.left() - 6, r.top() + 2, 10, 16), 120 * 16, 120 * 16);
    k.p.drawArc(QRectF(r.right() - 4, r.top() + 2, 10, 16), -60 * 16, 120 * 16);
}

void barcode(Pen& k, const QRectF& r) {
    k.flat(Qt::white);
    k.p.drawRect(r);
    k.flat(k.ink);
    const int widths[] = {2, 1, 3, 1, 1, 2, 3, 1, 2, 1, 1, 3, 2};
    qreal x = r.left() + 3;
    // Even positions are bars and odd ones gaps; a further 1.2 follows each. The limit tests only
    // where a step begins. In the 40 wide rectangle used here the fifth bar ends at 39 and the
    // loop stops before the remaining widths.
    for (int i = 0; i < 13 && x < r.right() - 3; ++i) {
        if (i % 2 == 0) k.p.drawRect(QRectF(x, r.top() + 3, widths[i] * 1.4, r.height() - 6));
        x += widths[i] * 1.4 + 1.2;
    }
}

void scissors(Pen& k, const QRectF& r) {
    k.line(3);
    k.p.drawLine(QPointF(r.left() + r.width() * 0.2, r.top()),
                 QPointF(r.right() - r.width() * 0.25, r.bottom() - r.height() * 0.3));
    k.p.drawLine(QPointF(r.right() - r.width() * 0.2, r.top()),
                 QPointF(r.left() + r.width() * 0.25, r.bottom() - r.height() * 0.3));
    k.solid(Qt::white);
    // Red replaces the dark outline for the finger rings; the white brush from solid stays, so the
    // rings cover the ends of the blades.
    k.p.setPen(QPen(QColor(220, 60, 60), 3.4));
    k.p.drawEllipse(QPointF(r.left() + r.width() * 0.2, r.bottom() - r.height() * 0.15), r.width() * 0.15,
                    r.width() * 0.15);
    k.p.drawEllipse(QPointF(r.right() - r.width() * 0.2, r.bottom() - r.height() * 0.15), r.width() * 0.15,
                    r.width() * 0.15);
}

void tag(Pen& k, const QRectF& r) {
    QPolygonF shape{QPointF(r.left() + r.width() * 0.3, r.top()), QPointF(r.right(), r.top()),
                    QPointF(r.right(), r.bottom()), QPointF(r.left() + r.width() * 0.3, r.bottom()),
                    QPointF(r.left(), r.center().y())};
    k.solid(QColor(255, 120, 90));
    k.p.drawPolygon(shape);
    k.solid(Qt::white);
    k.p.drawEllipse(QPointF(r.left() + r.width() * 0.28, r.center().y()), 3.5, 3.5);
    QFont f = k.p.font();
    f.setBold(true);
    f.setPixelSize(int(r.height() * 0.6));
    k.p.setFont(f);
    k.p.setPen(Qt::white);
    // The text area starts at 38 percent of the width, past the string hole at 28, so the sign is
    // centred in the free part of the tag and not over the hole.
    k.p.drawText(r.adjusted(r.width() * 0.38, 0, 0, 0), Qt::AlignCenter, QStringLiteral("¥"));
}

void shield(Pen& k, const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.center().x(), r.top());
    path.lineTo(r.right(), r.top() + r.height() * 0.18);
    path.quadTo(r.right(), r.bottom() - r.height() * 0.2, r.center().x(), r.bottom());
    path.quadTo(r.left(), r.bottom() - r.height() * 0.2, r.left(), r.top() + r.height() * 0.18);
    path.closeSubpath();
    k.solid(k.fill);
    k.p.drawPath(path);
    k.p.setPen(QPen(Qt::white, 3.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    k.p.drawPolyline(QPolygonF{QPointF(r.left() + r.width() * 0.28, r.center().y()),
                               QPointF(r.center().x() - 2, r.bottom() - r.height() * 0.3),
                               QPointF(r.right() - r.width() * 0.25, r.top() + r.height() * 0.32)});
}

void pie(Pen& k, const QRectF& r) {
    k.solid(lighter(k.fill, 140));
    k.p.drawEllipse(r);
    k.solid(k.fill);
    // Angles are in sixteenths of a degree and 90 is twelve o'clock. A negative span runs
    // clockwise, here to four o'clock; the second slice runs the other way from twelve, so the two
    // never cover the same angles of the pie.
    k.p.drawPie(r, 90 * 16, -120 * 16);
    k.solid(QColor(255, 190, 60));
    k.p.drawPie(r.translated(3, -3), 90 * 16, 75 * 16);
}

void screenBox(Pen& k, const QRectF& r) {
    // A counter terminal: screen on a stand and a cash drawer.
    k.solid(QColor(60, 70, 86));
    k.p.drawRoundedRect(QRectF(r.left() + r.width() * 0.1, r.top(), r.width() * 0.8, r.height() * 0.5), 3, 3);
    k.flat(QColor(120, 210, 255));
    k.p.drawRect(QRectF(r.left() + r.width() * 0.16, r.top() + 4, r.width() * 0.68, r.height() * 0.5 - 8));
    k.solid(k.fill);
    k.p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.62, r.width(), r.height() * 0.38));
    k.line(2);
    k.p.drawLine(QPointF(r.center().x(), r.top() + r.height() * 0.5),
                 QPointF(r.center().x(), r.top() + r.height() * 0.62));
    k.p.drawLine(QPointF(r.left() + r.width() * 0.35, r.top() + r.height() * 0.8),
                 QPointF(r.right() - r.width() * 0.35, r.top() + r.height() * 0.8));
}

void phone(Pen& k, const QRectF& r) {
    k.solid(QColor(50, 56, 66));
    k.p.drawRoundedRect(r, 5, 5);
    k.flat(QColor(38, 186, 110));
    k.p.drawRect(r.adjusted(4, 7, -4, -9));
    k.flat(Qt::white);
    // The white square in the middle of the screen, with two dark corners, stands for a payment
    // code.
    const QRectF q = r.adjusted(r.width() * 0.25, r.height() * 0.3, -r.width() * 0.25, -r.height() * 0.34);
    k.p.drawRect(q);
    k.flat(QColor(50, 56, 66));
    k.p.drawRect(QRectF(q.left() + 2, q.top() + 2, q.width() * 0.35, q.height() * 0.35));
    k.p.drawRect(QRectF(q.right() - 2 - q.width() * 0.35, q.bottom() - 2 - q.height() * 0.35,
                        q.width() * 0.35, q.height() * 0.35));
}

void building(Pen& k, const QRectF& r) {
    k.solid(lighter(k.fill, 130));
    k.p.drawRect(QRectF(r.left() + r.width() * 0.15, r.top(), r.width() * 0.7, r.height()));
    k.flat(Qt::white);
    // Columns begin at 24, 43 and 62 percent of the width and are 12 wide, so the last ends at 74,
    // inside the wall that spans 15 to 85. The lowest row ends at 82 percent of the height.
    for (int row = 0; row < 4; ++row)
        for (int c = 0; c < 3; ++c)
            k.p.drawRect(QRectF(r.left() + r.width() * (0.24 + c * 0.19),
                                r.top() + r.height() * (0.1 + row * 0.2), r.width() * 0.12,
                                r.height() * 0.12));
}

void key(Pen& k, const QRectF& r) {
    k.solid(QColor(255, 200, 60));
    const QRectF ring(r.left(), r.top(), r.width() * 0.5, r.height() * 0.5);
    k.p.drawEllipse(ring);
    k.line(4.4);
    k.p.drawLine(ring.center() + QPointF(ring.width() * 0.3, ring.height() * 0.3), r.bottomRight());
    // The two bits start on the shaft, 6 and 12 units back from its end, and stand at right angles
    // to it. The start points match the shaft because the key's rectangles are nearly square.
    k.p.drawLine(QPointF(r.right() - 6, r.bottom() - 6), QPointF(r.right() - 1, r.bottom() - 11));
    k.p.drawLine(QPointF(r.right() - 12, r.bottom() - 12), QPointF(r.right() - 7, r.bottom() - 17));
}

void gift(Pen& k, const QRectF& r) {
    k.solid(QColor(232, 76, 90));
    k.p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.35, r.width(), r.height() * 0.65));
    k.solid(QColor(246, 110, 120));
    k.p.drawRect(QRectF(r.left() - 2, r.top() + r.height() * 0.22, r.width() + 4, r.height() * 0.16));
    k.flat(QColor(255, 214, 80));
    k.p.drawRect(QRectF(r.center().x() - 3.5, r.top() + r.height() * 0.22, 7, r.height() * 0.78));
    k.line(2.6);
    // Only the pen is replaced; the empty brush set by line stays, which leaves the loops of the
    // bow hollow.
    k.p.setPen(QPen(QColor(255, 214, 80), 3));
    k.p.drawEllipse(QRectF(r.center().x() - 12, r.top(), 12, 10));
    k.p.drawEllipse(QRectF(r.center().x(), r.top(), 12, 10));
}

void note(Pen& k, const QRectF& r) {
    QPainterPath path;
    path.moveTo(r.topLeft());
    path.lineTo(r.topRight());
    path.lineTo(r.right(), r.bottom() - r.height() * 0.25);
    path.lineTo(r.right() - r.width() * 0.25, r.bottom());
    path.lineTo(r.bottomLeft());
    path.closeSubpath();
    k.solid(QColor(255, 236, 120));
    k.p.drawPath(path);
    k.flat(QColor(220, 70, 70));
    k.p.drawEllipse(QPointF(r.center().x(), r.top() + 4), 4, 4);
    // Raising the top by 4 units lifts the lines as well: on the note from y = 6 with height 36
    // the last one lands at 32.4, just above the cut corner that begins at 33. Without the shift
    // it would be at 33.4.
    pageLines(k, r.adjusted(0, -4, 0, 0), 3);
}

void palette(Pen& k, const QRectF& r) {
    QPainterPath path;
    path.addEllipse(r);
    QPainterPath thumb;
    thumb.addEllipse(QRectF(r.left() + r.width() * 0.58, r.top() + r.height() * 0.58, r.width() * 0.22,
                            r.height() * 0.22));
    k.solid(QColor(246, 232, 206));
    // Subtracting the thumb hole leaves a real opening through which the ground shows, where a
    // filled circle would need to know the ground's colour.
    k.p.drawPath(path.subtracted(thumb));
    const QColor dots[] = {QColor(230, 60, 60), QColor(50, 130, 230), QColor(60, 180, 90),
                           QColor(250, 190, 30)};
    // Positions are fractions of the palette's width and height, paired by index with the colours
    // above; both arrays need the same length as the loop.
    const QPointF at[] = {{0.3, 0.3}, {0.55, 0.22}, {0.25, 0.58}, {0.75, 0.4}};
    for (int i = 0; i < 4; ++i) {
        k.flat(dots[i]);
        k.p.drawEllipse(QPointF(r.left() + r.width() * at[i].x(), r.top() + r.height() * at[i].y()),
                        r.width() * 0.09, r.width() * 0.09);
    }
}

void power(Pen& k, const QRectF& r) {
    k.p.setPen(QPen(k.ink, 4.4, Qt::SolidLine, Qt::RoundCap));
    k.p.setBrush(Qt::NoBrush);
    // Starting at 120 degrees and turning 300 ends at 60, which leaves a 60 degree gap at the top
    // for the upright stroke.
    k.p.drawArc(r, 120 * 16, 300 * 16);
    k.p.drawLine(QPointF(r.center().x(), r.top() - 3), QPointF(r.center().x(), r.center().y()));
}

void question(Pen& k, const QRectF& r) {
    badge(k, r, QStringLiteral("?"), k.fill);
}

void card(Pen& k, const QRectF& r, const QColor& c) {
    k.solid(c);
    k.p.drawRoundedRect(r, 4, 4);
    k.flat(QColor(255, 255, 255, 200));
    k.p.drawRect(QRectF(r.left(), r.top() + r.height() * 0.2, r.width(), r.height() * 0.18));
    k.flat(QColor(255, 214, 80));
    k.p.drawRoundedRect(
        QRectF(r.left() + 5, r.top() + r.height() * 0.55, r.width() * 0.22, r.height() * 0.24), 2, 2);
}

void wallet(Pen& k, const QRectF& r) {
    k.solid(QColor(150, 96, 60));
    k.p.drawRoundedRect(r, 5, 5);
    k.solid(QColor(186, 126, 80));
    // The clasp starts 36 percent in from the right edge and is 40 percent wide, so it sticks out
    // by 4 percent. For the wallet ending at x = 44 that is 45.6, still inside the grid.
    k.p.drawRoundedRect(QRectF(r.right() - r.width() * 0.36, r.center().y() - r.height() * 0.17,
                               r.width() * 0.4, r.height() * 0.34),
                        4, 4);
    k.flat(QColor(255, 220, 110));
    k.p.drawEllipse(QPointF(r.right() - r.width() * 0.17, r.center().y()), 3, 3);
}
} // namespace

// A number outside 1 to 8 gets the dark blue of the last branch. buttonPicture passes 0 for
// entries that belong to no panel, and the top bar's glyphs use the same colour.
QColor PanelAccent(int panel) {
    switch (panel) {
    case 1:
        return QColor(0x2b, 0x6c, 0xc4); // purchase: blue
    case 2:
        return QColor(0x2e, 0x9d, 0x5b); // sales: green
    case 3:
        return QColor(0xe0, 0x8a, 0x1e); // stock: amber
    case 4:
        return QColor(0x5b, 0x4f, 0xc9); // statistics: indigo
    case 5:
        return QColor(0x9a, 0x5b, 0x34); // daily management: brown
    case 6:
        return QColor(0x5f, 0x6b, 0x7a); // other operations: slate
    case 7:
        return QColor(0xb0, 0x3a, 0x8c); // price protection and rebates: plum
    case 8:
        return QColor(0x14, 0x8f, 0x97); // current accounts: teal
    default:
        return QColor(0x1e, 0x4f, 0x8a);
    }
}

// The two axes scale separately, so a rectangle that is not square stretches the glyph: 68 by 64
// pixels give factors of 1.42 and 1.33. The painter's state is saved and restored because a
// picture may hold several glyphs and goes on drawing in pixels afterwards.
void DrawMenuGlyph(QPainter& p, const QRectF& r, MenuGlyph glyph, const QColor& ink) {
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // The move has to come before the scale. In the other order the offset of r would be scaled
    // too and the glyph would land in the wrong place.
    p.translate(r.topLeft());
    p.scale(r.width() / 48.0, r.height() / 48.0);
    Pen k{p, ink.darker(160), ink};
    // The margin of 4 units on each side leaves room for the outline's width and for small
    // overhangs such as the wallet's clasp.
    const QRectF full(4, 4, 40, 40);
    const QRectF boxR(6, 14, 30, 26);
    // Within a case the order is the stacking order: badges, lenses and tools come last to lie on
    // top. There is no default branch, so a glyph without a case draws nothing and leaves an empty
    // disc on its button.
    switch (glyph) {
    case G::None:
        break;
    case G::Purchase:
        box(k, boxR);
        arrow(k, QPointF(44, 2), QPointF(30, 16));
        break;
    case G::PurchaseReturn:
        box(k, QRectF(4, 16, 28, 26));
        turnArrow(k, QRectF(26, 2, 20, 14));
        break;
    case G::Sale:
        box(k, QRectF(4, 16, 28, 26));
        arrow(k, QPointF(26, 18), QPointF(45, 4));
        badge(k, QRectF(30, 28, 16, 16), QStringLiteral("¥"), QColor(230, 80, 60));
        break;
    case G::SaleReturn:
        box(k, QRectF(14, 16, 28, 26));
        turnArrow(k, QRectF(2, 2, 22, 14));
        break;
    case G::Ledger:
        book(k, QRectF(8, 4, 32, 40));
        break;
    case G::Query:
    case G::DocQuery:
        page(k, QRectF(6, 2, 28, 36));
        pageLines(k, QRectF(6, 2, 28, 36));
        magnifier(k, QRectF(22, 22, 24, 24));
        break;
    case G::Stock:
        box(k, QRectF(4, 10, 30, 28));
        magnifier(k, QRectF(24, 22, 22, 22));
        break;
    case G::Warehousing:
        house(k, QRectF(4, 10, 34, 34));
        arrow(k, QPointF(40, 0), QPointF(40, 22));
        break;
    case G::Outbound:
        house(k, QRectF(2, 10, 34, 34));
        arrow(k, QPointF(40, 24), QPointF(40, 2));
        break;
    case G::Express:
        truck(k, QRectF(2, 8, 44, 34));
        break;
    case G::Transfer:
        box(k, QRectF(2, 22, 20, 18));
        box(k, QRectF(26, 22, 20, 18));
        arrow(k, QPointF(8, 14), QPointF(38, 14), 2.6);
        arrow(k, QPointF(40, 6), QPointF(10, 6), 2.6);
        break;
    case G::Split:
        scissors(k, QRectF(6, 4, 36, 40));
        break;
    case G::Loss:
        box(k, QRectF(4, 14, 30, 28));
        badge(k, QRectF(28, 2, 18, 18), QStringLiteral("±"), QColor(220, 70, 70));
        break;
    case G::Stocktake:
        clipboard(k, QRectF(8, 6, 32, 38));
        break;
    case G::Alarm:
        bell(k, QRectF(8, 6, 32, 36));
        break;
    case G::Serial:
        barcode(k, QRectF(4, 10, 40, 28));
        break;
    case G::Cost:
        box(k, QRectF(2, 8, 28, 26));
        coin(k, QRectF(24, 24, 22, 22));
        break;
    case G::Goods:
        box(k, QRectF(6, 8, 36, 34));
        break;
    case G::Supplier:
        building(k, QRectF(2, 4, 28, 40));
        box(k, QRectF(26, 26, 20, 18));
        break;
    case G::Customer:
        person(k, QRectF(8, 4, 32, 40));
        break;
    case G::Warehouse:
        house(k, full);
        break;
    case G::Employee:
        person(k, QRectF(8, 4, 32, 40), true);
        break;
    case G::Skin:
        palette(k, full);
        break;
    case G::Rebate:
        coin(k, QRectF(4, 10, 30, 30));
        badge(k, QRectF(28, 2, 18, 18), QStringLiteral("%"), QColor(60, 160, 90));
        break;
    case G::PriceProtect:
        shield(k, QRectF(8, 4, 32, 40));
        break;
    case G::Receivable:
        coin(k, QRectF(2, 12, 30, 30));
        arrow(k, QPointF(46, 4), QPointF(30, 18));
        break;
    case G::Payable:
        coin(k, QRectF(2, 12, 30, 30));
        arrow(k, QPointF(28, 16), QPointF(46, 2));
        break;
    case G::Invoice:
        page(k, QRectF(8, 2, 32, 42));
        pageLines(k, QRectF(8, 2, 32, 42), 2);
        badge(k, QRectF(26, 26, 18, 18), QStringLiteral("票"), QColor(210, 60, 60));
        break;
    case G::Chart:
        bars(k, QRectF(6, 6, 36, 36), {0.45, 0.75, 0.55, 0.95});
        break;
    case G::Rank:
        bars(k, QRectF(6, 6, 36, 36), {0.95, 0.7, 0.5, 0.3});
        break;
    case G::Analysis:
        pie(k, QRectF(4, 6, 38, 38));
        break;
    case G::Pos:
        screenBox(k, QRectF(4, 4, 40, 40));
        break;
    case G::Payment:
        phone(k, QRectF(12, 2, 24, 44));
        break;
    case G::Summary:
        box(k, QRectF(2, 20, 20, 20));
        bars(k, QRectF(24, 8, 20, 32), {0.5, 0.9});
        break;
    case G::Contract:
        page(k, QRectF(6, 2, 32, 42));
        pageLines(k, QRectF(6, 2, 32, 42), 2);
        // The seal sets its own pen and clears the brush, so the text lines stay readable inside
        // the ring.
        k.p.setPen(QPen(QColor(210, 40, 40), 2.4));
        k.p.setBrush(Qt::NoBrush);
        k.p.drawEllipse(QRectF(24, 26, 18, 18));
        break;
    case G::Salesman:
        person(k, QRectF(2, 6, 28, 38), true);
        bars(k, QRectF(30, 16, 16, 26), {0.4, 0.9});
        break;
    case G::Quote:
        tag(k, QRectF(4, 10, 40, 28));
        break;
    case G::Lend:
        box(k, QRectF(4, 4, 24, 22));
        arrow(k, QPointF(14, 34), QPointF(44, 34));
        person(k, QRectF(30, 6, 16, 22));
        break;
    case G::AverageCost:
        coin(k, QRectF(2, 14, 24, 24));
        coin(k, QRectF(22, 14, 24, 24));
        k.line(2.4);
        k.p.drawLine(QPointF(6, 8), QPointF(42, 8));
        k.p.drawLine(QPointF(24, 4), QPointF(24, 12));
        break;
    case G::Expense:
        wallet(k, QRectF(4, 10, 40, 30));
        break;
    case G::Cash:
        coin(k, QRectF(4, 18, 26, 26));
        coin(k, QRectF(18, 4, 26, 26));
        break;
    case G::Asset:
        building(k, full);
        break;
    case G::Report:
        page(k, QRectF(6, 2, 34, 44));
        bars(k, QRectF(12, 16, 22, 22), {0.4, 0.8, 0.6});
        break;
    case G::Operator:
        person(k, QRectF(2, 6, 28, 38));
        key(k, QRectF(24, 18, 22, 26));
        break;
    case G::Settings:
        gear(k, full);
        break;
    case G::Maintenance:
        gear(k, QRectF(2, 2, 30, 30));
        wrench(k, QRectF(16, 16, 28, 28));
        break;
    case G::Gift:
        gift(k, QRectF(6, 6, 36, 38));
        break;
    case G::Note:
        note(k, QRectF(6, 6, 36, 36));
        break;
    case G::ChangeOper:
        person(k, QRectF(2, 10, 22, 32));
        person(k, QRectF(24, 10, 22, 32), true);
        arrow(k, QPointF(12, 5), QPointF(36, 5), 2.4);
        break;
    case G::Repair:
        phone(k, QRectF(4, 2, 22, 40));
        wrench(k, QRectF(18, 16, 28, 28));
        break;
    case G::Member:
        card(k, QRectF(2, 10, 44, 30), QColor(210, 150, 30));
        break;
    case G::Help:
        question(k, full);
        break;
    case G::Exit:
        power(k, QRectF(8, 8, 32, 32));
        break;
    }
    p.restore();
}

namespace {
// Expects r in pixels and leaves its font and pen in the painter; the pictures call it as their
// last step, so nothing after it is affected.
void drawCaption(QPainter& p, const QRect& r, const QString& text, const QColor& colour, int pixelSize,
                 bool bold) {
    QFont f = p.font();
    f.setPixelSize(pixelSize);
    f.setBold(bold);
    // Long captions get a smaller size rather than running off the picture.
    QFontMetrics fm(f);
    // The measured height is that of the text wrapped to r's width. Each round takes one pixel
    // off, so a caption starting at 13 may end at 12, 11, 10 or 9. At 9 the loop gives up, and a
    // text that is still too tall is drawn regardless. Only the height is compared, not the width.
    while (pixelSize > 9 &&
           fm.boundingRect(r, Qt::AlignCenter | Qt::TextWordWrap, text).height() > r.height()) {
        f.setPixelSize(--pixelSize);
        fm = QFontMetrics(f);
    }
    p.setFont(f);
    p.setPen(colour);
    p.drawText(r, Qt::AlignCenter | Qt::TextWordWrap, text);
}

QPixmap transparentPixmap(const QSize& size) {
    QPixmap pm(size);
    // A new pixmap's contents are undefined, so it has to be cleared before antialiased shapes are
    // blended onto it. The fill also gives it the alpha channel that the rounded corners need.
    pm.fill(Qt::transparent);
    return pm;
}
} // namespace

// Hovering changes colours and the width of the border but no position or size, so the button does
// not appear to jump when the two pictures are exchanged.
QPixmap FunctionButtonPicture(const QString& caption, MenuGlyph glyph, const QColor& accent, bool hover) {
    QPixmap pm = transparentPixmap(kFunctionButtonSize);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The wider margin at the right and bottom is for the shadow, which is moved by 1.5 and 2
    // pixels. It then ends 1.5 pixels from the right edge and 1 from the bottom and is not cut
    // off.
    const QRectF tile = QRectF(pm.rect()).adjusted(2, 2, -3, -3);
    // A soft shadow, then the tile itself.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, hover ? 60 : 34));
    p.drawRoundedRect(tile.translated(1.5, 2), 10, 10);
    QLinearGradient g(tile.topLeft(), tile.bottomLeft());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, hover ? accent.lighter(165) : accent.lighter(185));
    p.setPen(QPen(hover ? accent : accent.lighter(140), hover ? 2 : 1.2));
    p.setBrush(g);
    p.drawRoundedRect(tile, 10, 10);
    // The glyph sits on a disc of the panel's colour.
    const QRectF disc(tile.center().x() - 25, tile.top() + 6, 50, 50);
    QRadialGradient dg(disc.center() - QPointF(8, 10), 40);
    dg.setColorAt(0, accent.lighter(hover ? 175 : 160));
    dg.setColorAt(1, accent.lighter(hover ? 125 : 115));
    p.setPen(Qt::NoPen);
    p.setBrush(dg);
    p.drawEllipse(disc);
    // Six pixels taken off each side of the 50 pixel disc leave 38 for the glyph.
    DrawMenuGlyph(p, disc.adjusted(6, 6, -6, -6), glyph, accent);
    // The caption gets what is left below the disc, 2 pixels from both the disc and the tile's
    // lower edge. A lower button leaves less height here, and drawCaption answers with a smaller
    // font.
    drawCaption(p,
                QRect(int(tile.left()) + 3, int(disc.bottom()) + 2, int(tile.width()) - 6,
                      int(tile.bottom() - disc.bottom()) - 4),
                caption, accent.darker(170), 13, true);
    return pm;
}

QPixmap ShortcutButtonPicture(const QString& caption, MenuGlyph glyph, const QColor& accent, bool hover) {
    QPixmap pm = transparentPixmap(kShortcutButtonSize);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(pm.rect()).adjusted(1, 1, -2, -2);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    g.setColorAt(0, hover ? accent.lighter(170) : QColor(255, 255, 255, 235));
    g.setColorAt(1, hover ? accent.lighter(140) : accent.lighter(180));
    p.setPen(QPen(accent.lighter(hover ? 110 : 140), 1.2));
    p.setBrush(g);
    p.drawRoundedRect(r, 7, 7);
    // The glyph is a square whose side follows the button's height. It ends 4 pixels before the
    // caption, which begins one button height in from the left.
    DrawMenuGlyph(p, QRectF(r.left() + 6, r.top() + 5, r.height() - 10, r.height() - 10), glyph, accent);
    drawCaption(
        p, QRect(int(r.left() + r.height()), int(r.top()), int(r.width() - r.height() - 4), int(r.height())),
        caption, accent.darker(180), 13, true);
    return pm;
}

QPixmap PanelButtonPicture(const QString& caption, MenuGlyph glyph, const QColor& accent, bool selected) {
    QPixmap pm = transparentPixmap(kPanelButtonSize);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(pm.rect()).adjusted(2, 2, -2, -2);
    QLinearGradient g(r.topLeft(), r.bottomLeft());
    if (selected) {
        g.setColorAt(0, accent.lighter(135));
        g.setColorAt(1, accent.darker(110));
    } else {
        // An unselected button is nearly transparent white, so the column behind it gives it its
        // colour; on a light ground its white caption would be hard to read.
        g.setColorAt(0, QColor(255, 255, 255, 60));
        g.setColorAt(1, QColor(255, 255, 255, 22));
    }
    p.setPen(QPen(selected ? accent.lighter(160) : QColor(255, 255, 255, 70), 1.2));
    p.setBrush(g);
    p.drawRoundedRect(r, 8, 8);
    if (selected) {
        // The marker that says which panel is open.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 210, 70));
        p.drawRoundedRect(QRectF(r.left() + 2, r.top() + 8, 5, r.height() - 16), 2, 2);
    }
    // The disc starts 12 pixels in, which keeps it clear of the marker at 2 to 7. The space is
    // reserved without the marker too, so glyph and caption stay put when the selection changes.
    const QRectF disc(r.left() + 12, r.top() + 6, r.height() - 12, r.height() - 12);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, selected ? 235 : 200));
    p.drawEllipse(disc);
    DrawMenuGlyph(p, disc.adjusted(4, 4, -4, -4), glyph, accent);
    drawCaption(
        p, QRect(int(disc.right()) + 6, int(r.top()), int(r.right() - disc.right()) - 8, int(r.height())),
        caption, Qt::white, 16, true);
    return pm;
}

QPixmap TopButtonPicture(const QString& caption, MenuGlyph glyph, bool hover) {
    QPixmap pm = transparentPixmap(kTopButtonSize);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    if (hover) {
        p.setPen(QPen(QColor(255, 255, 255, 110), 1));
        p.setBrush(QColor(255, 255, 255, 45));
        p.drawRoundedRect(QRectF(pm.rect()).adjusted(1, 1, -2, -2), 8, 8);
    }
    // Centred across the width and ending at y = 42, one pixel above the caption's area.
    const QRectF disc(pm.width() / 2.0 - 19, 4, 38, 38);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 225));
    p.drawEllipse(disc);
    DrawMenuGlyph(p, disc.adjusted(5, 5, -5, -5), glyph, PanelAccent(0));
    drawCaption(p, QRect(0, 43, pm.width(), pm.height() - 44), caption, Qt::white, 12, true);
    return pm;
}

QPixmap StockPicture(const QString& caption, const QColor& accent, bool hover) {
    QPixmap pm = transparentPixmap(kStockPictureSize);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(pm.rect()).adjusted(2, 2, -3, -3);
    QLinearGradient sky(r.topLeft(), r.bottomLeft());
    sky.setColorAt(0, QColor(214, 236, 252));
    sky.setColorAt(1, hover ? accent.lighter(150) : accent.lighter(175));
    p.setPen(QPen(accent.lighter(hover ? 105 : 130), hover ? 2 : 1.2));
    p.setBrush(sky);
    p.drawRoundedRect(r, 10, 10);
    // A warehouse with shelves of goods in its open door.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 170, 90));
    // The strip of ground is drawn first so that the caption can reach into its lower edge.
    p.drawRect(QRectF(r.left() + 1, r.bottom() - 30, r.width() - 2, 8));
    DrawMenuGlyph(p, QRectF(r.center().x() - 34, r.top() + 8, 68, 64), MenuGlyph::Warehouse, accent);
    // The parcel comes after the warehouse and takes a fixed brown instead of the accent, so it
    // stands out from the building.
    DrawMenuGlyph(p, QRectF(r.right() - 40, r.top() + 44, 30, 28), MenuGlyph::Goods, QColor(210, 150, 70));
    drawCaption(p, QRect(int(r.left()), int(r.bottom()) - 24, int(r.width()), 22), caption,
                accent.darker(170), 14, true);
    return pm;
}

// The cells are in the picture's own coordinates and must match where the buttons are placed over
// it. They affect only the lanes and arrows; flow adds the arrows between neighbours.
QPixmap CenterPicture(const QSize& size, const QString& title, const QColor& accent,
                      const QList<QRect>& cells, bool flow) {
    QPixmap pm = transparentPixmap(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = QRectF(pm.rect()).adjusted(3, 3, -4, -4);
    QLinearGradient g(frame.topLeft(), frame.bottomRight());
    g.setColorAt(0, QColor(255, 255, 255, 235));
    g.setColorAt(1, accent.lighter(190));
    p.setPen(QPen(accent.lighter(150), 1.4));
    p.setBrush(g);
    p.drawRoundedRect(frame, 16, 16);
    // Title band.
    QPainterPath rounded, square;
    rounded.addRoundedRect(QRectF(frame.left(), frame.top(), frame.width(), 44), 16, 16);
    // This strip covers the lower 20 of the band's 44 pixels. United with the rounded rectangle it
    // squares off the bottom corners, while the top ones keep the radius of 16 they share with the
    // frame.
    square.addRect(QRectF(frame.left(), frame.top() + 24, frame.width(), 20));
    const QPainterPath band = rounded.united(square);
    QLinearGradient bg(frame.topLeft(), QPointF(frame.right(), frame.top()));
    bg.setColorAt(0, accent);
    bg.setColorAt(1, accent.lighter(150));
    p.setPen(Qt::NoPen);
    p.setBrush(bg);
    p.drawPath(band);
    QFont f = p.font();
    f.setPixelSize(20);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(frame.left() + 20, frame.top(), frame.width() - 40, 44),
               Qt::AlignLeft | Qt::AlignVCenter, title);
    // Faint rings in the corner echo the glyph discs of the buttons.
    p.setPen(QPen(QColor(255, 255, 255, 70), 2));
    p.setBrush(Qt::NoBrush);
    // The radii are 12, 21 and 30 around a point 22 pixels below the frame's top. The largest runs
    // past the band and over the picture's upper edge, where it is cut off.
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(frame.right() - 40, frame.top() + 22), 12.0 + i * 9, 12.0 + i * 9);

    // Lanes behind each row of buttons.
    QMap<int, QList<QRect>> rows;
    // Cells belong to one row only when their tops are exactly equal, which holds for cells made
    // by MenuCellRect. One that is a pixel off would get a lane of its own.
    for (const QRect& c : cells)
        rows[c.top()] << c;
    for (auto it = rows.begin(); it != rows.end(); ++it) {
        QList<QRect>& row = it.value();
        // The cells arrive in the order of the menu entries. The lane's ends and the arrows rely
        // on left-to-right order, so sorting has to come first.
        std::sort(row.begin(), row.end(), [](const QRect& a, const QRect& b) { return a.left() < b.left(); });
        const QRect first = row.first(), last = row.last();
        // The lane reaches about 10 pixels past the outer buttons and covers the height from 30 to
        // 85 percent, so it shows between the buttons as a band.
        const QRectF lane(first.left() - 10, first.top() + first.height() * 0.3,
                          last.right() - first.left() + 20, first.height() * 0.55);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(accent.red(), accent.green(), accent.blue(), 26));
        p.drawRoundedRect(lane, lane.height() / 2, lane.height() / 2);
        if (!flow) continue;
        for (int i = 0; i + 1 < row.size(); ++i) {
            const QPointF from(row[i].right() + 4, row[i].center().y());
            const QPointF to(row[i + 1].left() - 4, row[i + 1].center().y());
            // With 4 pixels kept free at both ends, a gap of less than about 16 pixels leaves no
            // room for a head and gets no arrow. An empty column between two cells does not
            // matter: the arrow just becomes longer.
            if (to.x() - from.x() < 8) continue;
            p.setPen(QPen(accent, 3, Qt::SolidLine, Qt::RoundCap));
            // The line stops 6 pixels early because its round end would otherwise show beyond the
            // point of the head.
            p.drawLine(from, to - QPointF(6, 0));
            p.setBrush(accent);
            p.setPen(Qt::NoPen);
            p.drawPolygon(QPolygonF{to, to + QPointF(-10, -6), to + QPointF(-10, 6)});
        }
    }
    return pm;
}

QPixmap TopBarPicture(const QSize& size) {
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(0x2d, 0x6a, 0xb0));
    g.setColorAt(1, QColor(0x17, 0x3f, 0x73));
    // The fill covers the whole pixmap, so the undefined contents of a new one need no clearing
    // first and the picture stays opaque.
    p.fillRect(pm.rect(), g);
    // A sweep of light across the bar.
    QPainterPath sweep;
    sweep.moveTo(0, size.height() * 0.55);
    sweep.cubicTo(size.width() * 0.3, size.height() * 0.2, size.width() * 0.6, size.height() * 0.9,
                  size.width(), size.height() * 0.35);
    sweep.lineTo(size.width(), 0);
    sweep.lineTo(0, 0);
    sweep.closeSubpath();
    // At an opacity of 22 out of 255 the shape above the curve lightens the gradient only a
    // little.
    p.fillPath(sweep, QColor(255, 255, 255, 22));
    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(0, size.height() - 1, size.width(), size.height() - 1);
    return pm;
}

QPixmap LeftColumnPicture(const QSize& size) {
    QPixmap pm(size);
    QPainter p(&pm);
    QLinearGradient g(0, 0, size.width(), 0);
    g.setColorAt(0, QColor(0x1f, 0x4d, 0x86));
    g.setColorAt(1, QColor(0x2a, 0x62, 0xa3));
    p.fillRect(pm.rect(), g);
    p.setPen(QColor(255, 255, 255, 50));
    // Coordinates start at 0, so the last pixel column is width - 1; a line at width would fall
    // outside the picture.
    p.drawLine(size.width() - 1, 0, size.width() - 1, size.height());
    return pm;
}

QPixmap BackgroundTile() {
    QPixmap pm(96, 96);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 96, 96);
    g.setColorAt(0, QColor(0xe9, 0xf1, 0xfa));
    g.setColorAt(1, QColor(0xdd, 0xe8, 0xf5));
    p.fillRect(pm.rect(), g);
    // A faint lattice of small diamonds; the tile repeats without seams.
    p.setPen(QPen(QColor(0xc8, 0xd8, 0xec), 1));
    // The loops include 96 although the last pixel is 95. A diamond centred on an edge is cut in
    // half there, and the opposite edge of the neighbouring tile supplies the other half.
    for (int x = 0; x <= 96; x += 48)
        for (int y = 0; y <= 96; y += 48) {
            QPolygonF d{QPointF(x, y - 5), QPointF(x + 5, y), QPointF(x, y + 5), QPointF(x - 5, y)};
            p.drawPolygon(d);
        }
    p.setPen(QPen(QColor(255, 255, 255, 160), 1));
    p.drawPoint(24, 24);
    p.drawPoint(72, 72);
    return pm;
}

// ---- the pictures made once ----

namespace {
// Layout of the button grid in pixels, measured from the corner of the centre picture. The top of
// 64 leaves the title band, which ends at 47, free. MenuCellRect multiplies by the steps and
// PanelGrid divides by them again, so both must use these same values.
constexpr int kCellLeft = 28, kCellTop = 64, kCellStepX = 150, kCellStepY = 118;

// The resource name of a picture: its kind and a digest of what it is drawn from, so a picture whose
// caption, glyph, colour or cells changed has no resource yet and is painted.
QString pictureName(const char* kind, const QStringList& parts) {
    // The separator keeps the parts apart: "ab", "c" and "a", "bc" give different digests. Sixteen
    // hex digits are kept, 64 bits of the hash. The digest covers the inputs but not the drawing
    // code, so after a change to a painter the stored pictures still match and have to be made
    // again; a change to this scheme makes stored pictures miss their names.
    const QByteArray digest =
        QCryptographicHash::hash(parts.join(QChar(0x1f)).toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return QString::fromLatin1(kind) + QLatin1Char('-') + QString::fromLatin1(digest);
}

QString resourcePath(const QString& name) {
    return QStringLiteral(":/menupictures/") + name + QStringLiteral(".png");
}

// The stored picture decoded into the form a pixmap holds it in (so that making the pixmap copies
// nothing); a null image without the resource.
QImage decodeStored(const QString& name) {
    // Runs on the read-ahead thread as well as on the GUI thread, so it must stay with QImage: a
    // QPixmap may not be used off the GUI thread.
    QImageReader reader(resourcePath(name));
    QImage image = reader.read();
    if (image.isNull()) return image;
    // Pictures with transparency need the premultiplied form. An image already in the right format
    // is left alone.
    const QImage::Format held = image.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    if (image.format() != held) image.convertTo(held);
    return image;
}

// Pictures read ahead: decoded together on a worker thread while the window waits for the login,
// each taken from there the first time it is painted. Once taken, a picture is kept in the pixmap
// cache as a picture read from its file is.
struct ReadAhead {
    // Guards pending. The worker never touches the map; it hands back its result through the
    // future.
    std::mutex lock;
    // Each name of a batch maps to the same shared future, so taking one name out leaves the
    // others usable. The decoded images stay in memory until the last name of the batch has been
    // taken.
    QHash<QString, std::shared_future<QHash<QString, QImage>>> pending; // by picture name
};
// Built on first use, which C++ makes safe between threads. When it is destroyed at the program's
// end, a batch still running is waited for, because its future comes from std::async.
ReadAhead& readAhead() {
    static ReadAhead r;
    return r;
}

// The prefix keeps these names apart from other users of QPixmapCache, which is shared by the
// whole program.
QString cacheKey(const QString& name) {
    return QStringLiteral("menupictures/") + name;
}

// Must be called on the GUI thread. Only pictures that come from a resource are put in the cache;
// a painted one is just returned, and the next call for it paints again unless the caller has kept
// the pixmap.
QPixmap storedOrPainted(const QString& name, const std::function<QPixmap()>& paint) {
    QPixmap pm;
    if (QPixmapCache::find(cacheKey(name), &pm)) return pm;
    std::shared_future<QHash<QString, QImage>> batch;
    {
        // The lock is held just for the lookup. Waiting for the batch happens after the block, so
        // it does not keep others from the map.
        std::lock_guard<std::mutex> hold(readAhead().lock);
        // For a name that was not read ahead this returns an empty future, and calling get on that
        // is not allowed; hence the test for valid before use.
        batch = readAhead().pending.take(name);
    }
    QImage image;
    if (batch.valid()) image = batch.get().value(name); // waits for the batch when it is not done yet
    // Reached when the name was in no batch or when its image came back null. In the second case
    // the resource is tried once more, fails again, and the picture is painted.
    if (image.isNull()) image = decodeStored(name);
    if (image.isNull()) return paint();
    pm = QPixmap::fromImage(std::move(image));
    // The cache may refuse or later drop the pixmap when its limit is reached. That does no harm:
    // pm is returned either way, and a later call decodes the resource again.
    QPixmapCache::insert(cacheKey(name), pm);
    return pm;
}

void readAheadNames(const QStringList& names) {
    QStringList wanted;
    {
        std::lock_guard<std::mutex> hold(readAhead().lock);
        for (const QString& n : names) {
            QPixmap cached;
            // Leaves out names already under way, names repeated in the list and pictures in the
            // cache, so no picture is decoded twice for nothing.
            if (!readAhead().pending.contains(n) && !wanted.contains(n) && !QPixmapCache::find(cacheKey(n), &cached))
                wanted << n;
        }
        // Without this an empty batch would still start a thread.
        if (wanted.isEmpty()) return;
        // The launch policy forces a separate thread; without it the work might be put off until
        // get and run in the window's own thread. The names are captured by copy because this
        // function returns while the batch is still decoding.
        std::shared_future<QHash<QString, QImage>> batch = std::async(std::launch::async, [wanted] {
                                                                QHash<QString, QImage> out;
                                                                for (const QString& n : wanted)
                                                                    out.insert(n, decodeStored(n));
                                                                return out;
                                                            }).share();
        // Besides making the batch findable, these copies keep it alive. If the local future were
        // the last one, its destruction at the end of the block would wait for the decoding and
        // nothing would be gained.
        for (const QString& n : wanted)
            readAhead().pending.insert(n, batch);
    }
}

QString colourText(const QColor& c) {
    // The text has the form #AARRGGBB, for example #ff2b6cc4 for panel 1, so a change in opacity
    // changes the picture's name as well.
    return c.name(QColor::HexArgb);
}

QString cellsText(const QList<QRect>& cells) {
    QStringList out;
    // A cell at the grid's origin starts with "28,64". The order of the cells counts too: the same
    // cells in another order give another name.
    for (const QRect& c : cells)
        out << QStringLiteral("%1,%2,%3,%4").arg(c.x()).arg(c.y()).arg(c.width()).arg(c.height());
    return out.join(QLatin1Char(';'));
}

// Chooses the kind of picture and describes it without drawing. The top bar is tested first, then
// the stock flag, then the shortcut flag, so an entry with both flags gets the stock picture.
// MenuButtonSize must test in the same order, or an icon would report a size that its picture does
// not have.
MadePicture buttonPicture(const MenuEntry& e, bool hover) {
    const QColor accent = PanelAccent(e.place >= 1 && e.place <= 8 ? e.place : 0);
    const QString state = hover ? QStringLiteral("hover") : QStringLiteral("normal");
    // The glyph enters the name as its number. Inserting a value before it in the enum changes the
    // name, and the stored file is then no longer found.
    const QString glyph = QString::number(int(e.glyph));
    // Caption and glyph are copied into locals so that the paint functions, which capture by
    // value, do not depend on the entry still existing when they run.
    const QString caption = e.caption;
    const MenuGlyph g = e.glyph;
    if (e.place == kTopBar)
        return {pictureName("top", {caption, glyph, state}), [=] { return TopButtonPicture(caption, g, hover); }};
    // The name holds no glyph because StockPicture always draws the warehouse and goods.
    if (e.flags & kStockPicture)
        return {pictureName("stock", {caption, colourText(accent), state}),
                [=] { return StockPicture(caption, accent, hover); }};
    if (e.flags & kShortcut)
        return {pictureName("shortcut", {caption, glyph, colourText(accent), state}),
                [=] { return ShortcutButtonPicture(caption, g, accent, hover); }};
    return {pictureName("function", {caption, glyph, colourText(accent), state}),
            [=] { return FunctionButtonPicture(caption, g, accent, hover); }};
}

// The selected state is part of the name, so each panel button has two stored pictures: one for
// the open panel and one for the rest.
MadePicture panelButtonPicture(const MenuPanelDef& p, bool selected) {
    const QColor accent = PanelAccent(p.number);
    const QString caption = p.caption;
    const MenuGlyph g = p.glyph;
    return {pictureName("panel", {caption, QString::number(int(g)), colourText(accent),
                                  selected ? QStringLiteral("on") : QStringLiteral("off")}),
            [=] { return PanelButtonPicture(caption, g, accent, selected); }};
}

MadePicture centrePicture(int panel, bool alternative) {
    const MenuPanelGrid grid = PanelGrid(panel);
    const MenuPanelDef* def = FindMenuPanel(panel);
    // A number without a panel gives an empty title instead of a crash.
    const QString title = def ? def->caption : QString();
    const QColor accent = PanelAccent(panel);
    // Only the cells differ between the two pictures. The size is taken from the same grid for
    // both, so one can replace the other without moving the layout.
    const QList<QRect> cells = alternative ? grid.allCells : grid.mainCells;
    const bool flow = PanelShowsFlow(panel);
    const QSize size = grid.size;
    return {pictureName("centre", {title, colourText(accent), cellsText(cells),
                                   QStringLiteral("%1x%2").arg(size.width()).arg(size.height()),
                                   flow ? QStringLiteral("flow") : QString()}),
            [=] { return CenterPicture(size, title, accent, cells, flow); }};
}

QPixmap load(const MadePicture& m) {
    return storedOrPainted(m.name, m.paint);
}

// An icon whose pictures are read when first asked for; a disabled button shows its plain picture
// as the style greys it.
class StoredIconEngine : public QIconEngine {
public:
    // Both pixmaps start out null, so making an icon reads and paints nothing.
    StoredIconEngine(const QSize& size, const MadePicture& normal, const MadePicture& lit, bool checkable)
        : m_size(size), m_normal{normal, {}}, m_lit{lit, {}}, m_checkable(checkable) {}
    // The requested size is ignored and the picture comes back in its own size. The lit picture
    // serves the active mode and, for a checkable button, the checked state; a panel button
    // therefore looks the same when active as when selected.
    QPixmap pixmap(const QSize&, QIcon::Mode mode, QIcon::State state) override {
        const bool lit = mode == QIcon::Active || (m_checkable && state == QIcon::On);
        Slot& slot = lit ? m_lit : m_normal;
        // Each picture is loaded once per icon and then kept here, which also spares painted
        // pictures from being drawn again.
        if (slot.pixmap.isNull()) slot.pixmap = load(slot.picture);
        if (mode != QIcon::Disabled) return slot.pixmap;
        // The greyed picture is made afresh on each request and is not kept in the slot, which
        // holds the plain one.
        return QApplication::style()->generatedIconPixmap(QIcon::Disabled, slot.pixmap, nullptr);
    }
    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
        // The pixmap is stretched to rect, so it stays sharp only when the button's icon size
        // equals the size given to the engine.
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }
    QSize actualSize(const QSize&, QIcon::Mode, QIcon::State) override { return m_size; }
    // QIcon asks for a copy when it has to detach. Pixmaps share their data, so pictures already
    // loaded are not duplicated.
    QIconEngine* clone() const override { return new StoredIconEngine(*this); }

private:
    struct Slot {
        MadePicture picture;
        QPixmap pixmap;
    };
    QSize m_size;
    Slot m_normal, m_lit;
    bool m_checkable;
};

class CenterPictureOnShow : public QObject {
public:
    // The label becomes the parent, so a filter whose label is never shown is destroyed along with
    // it.
    CenterPictureOnShow(QLabel* label, const MadePicture& picture) : QObject(label), m_picture(picture) {}
    bool eventFilter(QObject* o, QEvent* e) override {
        // The picture is loaded on the first show only; a panel that is never opened costs no
        // decoding. The filter then removes itself and the label keeps the pixmap.
        if (e->type() == QEvent::Show) {
            // Valid because the filter is installed on nothing but the label it was made for.
            auto* label = static_cast<QLabel*>(o);
            label->setPixmap(load(m_picture));
            label->removeEventFilter(this);
            // The object is still running its own eventFilter here, so it may not be deleted
            // directly; the event loop does it later.
            deleteLater();
        }
        // The event is passed on, since the label must still handle its own showing.
        return false;
    }

private:
    MadePicture m_picture;
};

const MadePicture& tilePicture() {
    // The name is fixed and carries no digest, because the tile has no inputs. A stored tile
    // therefore keeps being used after BackgroundTile changes, until it is made again.
    static const MadePicture tile{QStringLiteral("background"), [] { return BackgroundTile(); }};
    return tile;
}
} // namespace

QPixmap MenuButtonPicture(const MenuEntry& e, bool hover) {
    const MadePicture m = buttonPicture(e, hover);
    return storedOrPainted(m.name, m.paint);
}

QSize MenuButtonSize(const MenuEntry& e) {
    if (e.place == kTopBar) return kTopButtonSize;
    if (e.flags & kStockPicture) return kStockPictureSize;
    if (e.flags & kShortcut) return kShortcutButtonSize;
    return kFunctionButtonSize;
}

QIcon MenuButtonIcon(const MenuEntry& e) {
    // QIcon takes ownership of the engine. Both states are described now but loaded later; the
    // last argument says that being checked does not light the button.
    return QIcon(new StoredIconEngine(MenuButtonSize(e), buttonPicture(e, false), buttonPicture(e, true), false));
}

QIcon MenuPanelButtonIcon(const MenuPanelDef& p) {
    // Checkable here: the checked state selects the picture of the open panel.
    return QIcon(new StoredIconEngine(kPanelButtonSize, panelButtonPicture(p, false), panelButtonPicture(p, true), true));
}

void SetPanelCenterPictureWhenShown(QLabel* label, int panel, bool alternative) {
    // The grid and the name are worked out now and the pixmap waits for the label's next show
    // event. For a label that is already visible nothing appears until it is hidden and shown
    // again.
    label->installEventFilter(new CenterPictureOnShow(label, centrePicture(panel, alternative)));
}

QPixmap MenuBackgroundTile() {
    return storedOrPainted(tilePicture().name, tilePicture().paint);
}

QRect MenuCellRect(int row, int col) {
    // Rows and columns count from 0: row 1, column 2 gives x = 28 + 2 * 150 = 328 and y = 64 + 118
    // = 182.
    return QRect(QPoint(kCellLeft + col * kCellStepX, kCellTop + row * kCellStepY), kFunctionButtonSize);
}

// Collects the grid cells a panel's function buttons occupy and the size of the picture behind
// them. mainCells holds every such cell, while allCells leaves out those used only by the panel's
// optional buttons.
MenuPanelGrid PanelGrid(int panel) {
    MenuPanelGrid g;
    const QStringList optional = PanelOptionalButtons(panel);
    for (const MenuEntry* e : MenuEntriesOf(panel)) {
        // Stock pictures and shortcuts are not placed on the grid, so they take no lane and do not
        // enlarge the picture.
        if (e->flags & (kStockPicture | kShortcut)) continue;
        const QRect cell = MenuCellRect(e->row, e->col);
        // Two entries may share a cell. Counting it once keeps a row from holding the same button
        // place twice.
        if (!g.mainCells.contains(cell)) g.mainCells << cell;
        if (!optional.contains(e->name) && !g.allCells.contains(cell)) g.allCells << cell;
    }
    int rows = 0, cols = 0;
    for (const QRect& cell : g.mainCells) {
        // Turns the pixel position back into a count: a top of 182 gives (182 - 64) / 118 + 1 = 2
        // rows, and in the next line a left of 328 gives 3 columns.
        rows = std::max(rows, (cell.top() - kCellTop) / kCellStepY + 1);
        cols = std::max(cols, (cell.left() - kCellLeft) / kCellStepX + 1);
    }
    // The right margin equals the left one. Two rows give a height of 64 + 2 * 118 + 8 = 308. The
    // counts come from mainCells, so leaving out optional buttons does not shrink the picture.
    g.size = QSize(2 * kCellLeft + (cols - 1) * kCellStepX + kFunctionButtonSize.width(),
                   kCellTop + rows * kCellStepY + 8);
    return g;
}

// Lists each picture that can have a stored file, in both of its states, hidden entries included.
// A new kind of picture has to be added here if it is to be among them.
QList<MadePicture> PicturesMadeOnce() {
    QList<MadePicture> out;
    QList<const MenuEntry*> entries = MenuEntriesOf(kTopBar);
    for (int panel = 1; panel <= 8; ++panel)
        entries += MenuEntriesOf(panel);
    for (const MenuEntry* e : entries)
        for (bool hover : {false, true})
            out << buttonPicture(*e, hover);
    for (const MenuPanelDef& p : MenuPanels())
        for (bool selected : {false, true})
            out << panelButtonPicture(p, selected);
    for (int panel = 1; panel <= 8; ++panel) {
        out << centrePicture(panel, false);
        if (PanelHasAlternativePicture(panel)) out << centrePicture(panel, true);
    }
    out << tilePicture();
    // One file for pictures drawn alike (the same caption on two panels' buttons).
    QStringList seen;
    QList<MadePicture> unique;
    // The first of several equal names is kept and the order stays. Equal names mean equal inputs,
    // so it does not matter which paint function survives.
    for (const MadePicture& m : out)
        if (!seen.contains(m.name)) {
            seen << m.name;
            unique << m;
        }
    return unique;
}

namespace {
// The pictures the window shows first with the panel given.
QList<MadePicture> firstPictures(int panel) {
    QList<MadePicture> out;
    QList<const MenuEntry*> entries = MenuEntriesOf(kTopBar);
    entries += MenuEntriesOf(panel);
    // Hidden entries are left out, and only the normal state is listed: the hover pictures are not
    // needed until the mouse reaches a button.
    for (const MenuEntry* e : entries)
        if (!(e->flags & kHidden)) out << buttonPicture(*e, false);
    // The open panel's button is wanted in its selected state and the others in their plain one,
    // which makes one picture per panel button.
    for (const MenuPanelDef& p : MenuPanels())
        out << panelButtonPicture(p, p.number == panel);
    out << centrePicture(panel, false);
    if (PanelHasAlternativePicture(panel)) out << centrePicture(panel, true);
    out << tilePicture();
    return out;
}
} // namespace

// Returns at once and leaves the decoding to the worker. It must run on the GUI thread, because
// the pixmap cache is searched first. The panel should be the one that will open, or the batch
// holds pictures that are not shown yet.
void ReadFirstMenuPicturesAhead(int panel) {
    QStringList names;
    for (const MadePicture& m : firstPictures(panel))
        names << m.name;
    readAheadNames(names);
}

void KeepFirstMenuPictures(int panel) {
    // The returned pixmaps are dropped on purpose: what counts is the cache entry that each stored
    // picture leaves behind. If a batch from ReadFirstMenuPicturesAhead is still running, this
    // waits for it; without one, the resources are decoded here on the GUI thread.
    for (const MadePicture& m : firstPictures(panel))
        load(m);
}
