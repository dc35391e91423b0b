#pragma once
// The back office's main window: a maximised frame with the top bar of function buttons, the left
// column of eight panel buttons, the chosen panel in the middle, the reminder ticker and the status
// panes. Its buttons come from the menu table; the windows they open come from the menu registry.
#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QTimer>

namespace Ui {
class TF_MainForm;
}
class QMenu;
class QToolButton;
struct MenuEntry;

class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget* parent = nullptr);
    ~TF_MainForm() override;

    // What the window's first paint needs once in a program's life, done aside (the start does it
    // while the splash is up): the fonts and glyphs of its texts, the drawing of its backdrops.
    static void PrepareFirstPaint();
    // The first login, run before the window becomes visible. False when the program is to end.
    bool FormShow();
    // The panel on view (1..8, 0 before the first).
    int currentPanel() const { return m_panel; }
    // The menu of the top bar's repair button and of the statistics panel's point-of-sale button.
    QMenu* repairMenu() const { return m_repairMenu; }
    QMenu* posMenu() const { return m_posMenu; }

    QTimer Timer1;       // start-up reminders, once
    QTimer TimerBackUp;  // automatic backup
    QTimer TimerMarquee; // reminder ticker steps

public slots:
    void FormActivate();
    void Timer1Timer();
    void TimerBackUpTimer();
    void TimerMarqueeTimer();
    void labelTXClick();
    void RzStatusPane_HelpClick();
    void setTXMarQueen();
    void dispMsg(const QString& operation);
    // Every button and menu item of the menu table runs through here, by its name.
    void MenuButtonClick(const QString& name);
    void btn_HbglClick();
    void menu1_btnClick();
    void menu2_btnClick();
    void menu3_btnClick();
    void menu4_btnClick();
    void menu5_btnClick();
    void menu6_btnClick();
    void menu7_btnClick();
    void menu8_btnClick();

protected:
    void closeEvent(QCloseEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void buildMenu();
    QToolButton* makeButton(const MenuEntry& e, QWidget* parent);
    void buildPanel(int panel);
    void showPanel(int panel);
    void refreshStatusPanes();
    // The account pane's text, cut to what the status line leaves it.
    void showAccountPane(const QString& text);
    void fitAccountPane();
    void placeTicker();
    bool FormKeyDown(int key);
    bool FormClose();

    Ui::TF_MainForm* ui;
    QMenu* m_repairMenu = nullptr;
    QMenu* m_posMenu = nullptr;
    QPixmap m_bg;
    QPixmap m_topBarPicture, m_leftColumnPicture;
    QTimer m_clock;
    int m_panel = 0;
    QString m_accountPane; // the account pane's whole text
    bool m_activated = false;
};
