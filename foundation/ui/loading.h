#pragma once
// The splash window: three texts a second apart, closed on the third tick.
#include <QDialog>
#include <QTimer>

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

public slots:
    void FormActivate();
    void Timer1Timer();

protected:
    void showEvent(QShowEvent* e) override;

private:
    Ui::TF_Loading* ui;
    int m_step = 0;
};
