#pragma once
// The splash window: three texts a second apart, closed on the third tick. A program may hand it
// the work its every start does once before the main window (setStartUpWork): it runs while the
// splash is up, once the splash has been painted, so that the three seconds cost nothing.
#include <QDialog>
#include <QTimer>
#include <functional>

namespace Ui {
class TF_Loading;
}

class TF_Loading : public QDialog {
    Q_OBJECT
public:
    explicit TF_Loading(QWidget* parent = nullptr);
    ~TF_Loading() override;
    int step() const { return m_step; }
    QTimer Timer1;
    // Runs once, on the GUI thread, right after the splash's first paint (at its first tick when no
    // paint came, or as the splash closes when it is closed before). The splash closes only after it
    // has returned.
    void setStartUpWork(std::function<void()> work);
    bool startUpWorkDone() const { return m_workDone; }

public slots:
    void FormActivate();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void done(int r) override;

private:
    void runStartUpWork();
    Ui::TF_Loading* ui;
    int m_step = 0;
    std::function<void()> m_work;
    bool m_workDone = false;
};
