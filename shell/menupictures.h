#pragma once
// The main window's pictures: its buttons carry their captions in pictures drawn here, as are the
// panels' centre pictures, the warehouse picture and the tiled background. They are drawn once, by
// menupictures_gen when the menu changes, and kept as PNG resources (shell/menupictures.qrc) named
// by a digest of everything they are drawn from: the window loads them at start instead of painting
// them. A picture without its resource (a caption changed since) is painted as before.
#include "menutable.h"
#include <QColor>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <functional>

class QIcon;
class QLabel;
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

// ---- the pictures as the main window takes them: the resource, or painted without one ----

QPixmap MenuButtonPicture(const MenuEntry& e, bool hover);
QPixmap MenuBackgroundTile();
// The button's icon: its picture and its lit one (hover; for a panel button also its checked one),
// each read from its resource when first painted, so the buttons of the panels not shown cost
// nothing at start. The size every picture of the button has.
QIcon MenuButtonIcon(const MenuEntry& e);
QIcon MenuPanelButtonIcon(const MenuPanelDef& p);
QSize MenuButtonSize(const MenuEntry& e);

// A panel's grid of function buttons: the cell of each button by its row and column, the cells of
// the panel's buttons (all, and those the alternative picture leaves room for) and the size of the
// centre picture behind them.
QRect MenuCellRect(int row, int col);
struct MenuPanelGrid {
    QList<QRect> mainCells, allCells;
    QSize size;
};
MenuPanelGrid PanelGrid(int panel);
// Gives the label the panel's centre picture the first time it is shown; alternative: the one over
// allCells (panels with an alternative picture).
void SetPanelCenterPictureWhenShown(QLabel* label, int panel, bool alternative);

// Starts decoding, on a worker thread, the pictures the window shows first with the panel given
// (the top bar's buttons, the panel buttons, that panel's buttons and centre pictures, the
// background), so that the first paint finds them decoded; a picture asked for before its turn
// waits for them. Pictures decoded before are not read again.
void ReadFirstMenuPicturesAhead(int panel);
// Takes those pictures into the pixmap cache, where every later window finds them (waiting for
// the ones still being read ahead).
void KeepFirstMenuPictures(int panel);

// Every picture made once: its resource name and how it is drawn.
struct MadePicture {
    QString name;
    std::function<QPixmap()> paint;
};
QList<MadePicture> PicturesMadeOnce();
