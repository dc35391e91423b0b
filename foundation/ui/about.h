#pragma once
// The about window: the product's picture and web address; Esc or a click on the picture closes it.
#include <QDialog>

namespace Ui {
class TF_About;
}

class TF_About : public QDialog {
    Q_OBJECT
public:
    explicit TF_About(QWidget* parent = nullptr);
    ~TF_About() override;

public slots:
    void FormActivate();
    void Image1Click();
    void homeUrlClick();

protected:
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Ui::TF_About* ui;
};
