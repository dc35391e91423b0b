#pragma once
// The main window's pictures: its buttons carry their captions in pictures drawn here, as are the
// panels' centre pictures, the warehouse picture and the tiled background. Nothing is loaded from
// image files.
#include "menutable.h"
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>

class QPainter;

// The colour of each panel (1..8) and of the top bar (0).
QColor PanelAccent(int panel);
// Draws one glyph into the rectangle.
void DrawMenuGlyph(QPainter& p, const QRectF& r, MenuGlyph glyph, const QColor& ink);

inline constexpr QSize kFunctionButtonSize{116, 96};
inline constexpr QSize kShortcutButtonSize{150, 42};
inline constexpr QSize kPanelButtonSize{156, 54};
inline constexpr QSize kTopButtonSize{84, 64};
inline constexpr QSize kStockPictureSize{150, 116};

QPixmap FunctionButtonPicture(const QString& caption, MenuGlyph glyph, const QColor& accent, bool hover);
QPixmap ShortcutButtonPicture(const QString& caption, MenuGlyph glyph, const QColor& accent, bool hover);
QPixmap PanelButtonPicture(const QString& caption, MenuGlyph glyph, const QColor& accent, bool selected);
QPixmap TopButtonPicture(const QString& caption, MenuGlyph glyph, bool hover);
QPixmap StockPicture(const QString& caption, const QColor& accent, bool hover);

// A panel's centre picture: its title and the lanes behind its buttons; with flow set, arrows lead
// from each button to the next one of its row (document flows of the purchase, sales and accounts
// panels). cells are the rectangles of the buttons shown on it.
QPixmap CenterPicture(const QSize& size, const QString& title, const QColor& accent,
                      const QList<QRect>& cells, bool flow);
// The top bar's and the left column's backdrops.
QPixmap TopBarPicture(const QSize& size);
QPixmap LeftColumnPicture(const QSize& size);
// The background tile ("bg") drawn over the whole client area.
QPixmap BackgroundTile();
