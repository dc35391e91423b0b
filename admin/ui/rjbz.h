#pragma once
// "软件帮助": the local help page, and the tip of the day, the about box and today's reminders.
#include <QDialog>

namespace Ui {
class TF_Rjbz;
}

class TF_Rjbz : public QDialog {
    Q_OBJECT
public:
    explicit TF_Rjbz(QWidget* parent = nullptr);
    ~TF_Rjbz() override;

public slots:
    void FormActivate();
    void btnSupportClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    Ui::TF_Rjbz* ui;
};
