#pragma once
// The back office's main window.
#include <QMainWindow>

class QLabel;

class TF_MainForm : public QMainWindow {
    Q_OBJECT
public:
    explicit TF_MainForm(QWidget* parent = nullptr);
    // FormShow: the first login, run before the window becomes visible. False when the program
    // is to end.
    bool FormShow();

private:
    void refreshStatus();
    QLabel* m_operator = nullptr;
    QLabel* m_account = nullptr;
};
