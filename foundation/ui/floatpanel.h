#pragma once
// A panel that floats over a page instead of taking a row of its layout (the scan panels of the
// document windows, the purchase window's pay-account panel): it is dragged by its grips (pictures or
// captions), kept inside the page, hidden by its close button or the first entry of its menu, and put
// back in its place whenever the page is resized.
//
//   m_scan = new FloatPanel(ui->pnlBarcode, ui->cxTab1);
//   m_scan->addGrip(ui->imgBarcode1);
//   m_scan->setCloseButton(ui->btnCloseBarcode);
//   m_scan->setMenuButton(ui->btnBarcodeMenu, QStringLiteral("隐藏条码输入面板(&Y)"));
//   m_openEditor = m_scan->addTick(QStringLiteral("添加完商品后打开修改窗口(&Z)"));
//   m_scan->setPlacement(0, 388, 150);
#include <QObject>
#include <QPoint>
#include <functional>

class QAbstractButton;
class QAction;
class QMenu;
class QToolButton;
class QWidget;

class FloatPanel : public QObject {
    Q_OBJECT
public:
    // Takes the panel out of the layout that holds it and lays it over the page.
    FloatPanel(QWidget* panel, QWidget* page);

    // The panel follows the mouse while the left button is held down on the grip; a picture grip
    // without a picture (an empty label) gets the panel's own.
    void addGrip(QWidget* grip);
    void setCloseButton(QAbstractButton* button);
    // The arrow button opens the panel's menu, whose first entry hides the panel.
    QMenu* setMenuButton(QToolButton* button, const QString& hideCaption);
    // A tick of the menu, off until the user sets it.
    QAction* addTick(const QString& caption);

    // Where the panel sits: left pixels from the page's left edge; topWhenLow pixels from its top
    // while the window is at most 600 pixels high, else fromBottom pixels above the page's bottom.
    void setPlacement(int left, int topWhenLow, int fromBottom);
    // Where that rule puts a panel in the page.
    QPoint placementPoint(int left, int topWhenLow, int fromBottom) const;
    // A place of the panel's own, asked each time the panel is placed.
    void setHome(std::function<QPoint()> home);
    // Puts the panel in its place, on top of the page's other controls.
    void place();
    // Moves the panel, kept inside the page.
    void moveTo(const QPoint& topLeft);

    void show();
    void hide();
    void toggle();
    bool isShown() const;
    QWidget* panel() const { return m_panel; }

signals:
    void shownChanged(bool shown);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* m_panel;
    QWidget* m_page;
    QMenu* m_menu = nullptr;
    std::function<QPoint()> m_home; // none: the panel stays where it is
    bool m_dragging = false;
    QPoint m_pressAt;   // the mouse, in global coordinates, when the drag began
    QPoint m_startedAt; // the panel's place then
};
