#pragma once
// The toast: the one window that does not wait. It rises in the lower right corner of the screen's
// work area with a one-line message, stays a moment and sinks away again.
#include <QDateTime>
#include <QDialog>
#include <QRect>
#include <QTimer>

namespace Ui {
class TF_Tips;
}

class TF_Tips : public QDialog {
    Q_OBJECT
public:
    explicit TF_Tips(QWidget* parent = nullptr);
    ~TF_Tips() override;

    // Shows msg in the program's one toast, without waiting (restarts it when it is still showing).
    static void Popup(const QString& msg);

    QString tipMsg;
    int Step = 1;
    int speed = 2;
    QDateTime ShowBeginTime;
    QTimer Timer1; // rising and staying
    QTimer Timer2; // sinking

    // The screen area the toast moves in (the primary screen's work area unless set, for tests).
    QRect workArea() const;
    void setWorkArea(const QRect& area) { m_workArea = area; }

public slots:
    void FormActivate();
    void Timer1Timer();
    void Timer2Timer();

protected:
    void showEvent(QShowEvent* e) override;

private:
    int rightAlignedX() const;
    Ui::TF_Tips* ui;
    QRect m_workArea;
};
