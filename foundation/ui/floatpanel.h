#pragma once
// A panel that floats over its page instead of taking a place in the page's layout, as the scan
// panels of the document windows do: taken out of the layout it was drawn in, kept raised and inside
// the page, put back at its home whenever the page changes size, and dragged with the mouse by its
// handles (pictures or captions of the panel). A handle that is an empty label gets a grip picture.
//
//   m_scanPanel = new TFloatingPanel(ui->pnlBarcode, [this] { return ScanPanelHome(this, ui->cxTab1, 16); },
//                                    {ui->imgGrip, ui->lblBarcode});
//   ui->pnlBarcode->show();
//   m_scanPanel->place();
#include <QList>
#include <QObject>
#include <QPoint>
#include <functional>

class QWidget;

class TFloatingPanel : public QObject {
    Q_OBJECT
public:
    // home gives the panel's place in its page each time it is placed.
    TFloatingPanel(QWidget* panel, std::function<QPoint()> home, const QList<QWidget*>& handles = {});

    // To its home, at its own size, over its siblings.
    void place();
    QWidget* panel() const { return m_panel; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The point kept inside the page with the whole panel.
    QPoint inside(const QPoint& p) const;

    QWidget* m_panel;
    std::function<QPoint()> m_home;
    QList<QWidget*> m_handles;
    QPoint m_grab; // where the handle was taken, relative to the panel's corner
    bool m_dragging = false;
};

// The home of a document window's scan panel in its page: at the left given, 388 pixels down while
// the window is at most 600 pixels high, else 150 pixels above the bottom of the page.
QPoint ScanPanelHome(const QWidget* window, const QWidget* page, int left);
