#pragma once
// "系统维护": the page of the maintenance functions. The page needs no right; each button checks its
// own before it opens its window.
#include <QDialog>

namespace Ui {
class TF_Xtwh;
}

class TF_Xtwh : public QDialog {
    Q_OBJECT
public:
    explicit TF_Xtwh(QWidget* parent = nullptr);
    ~TF_Xtwh() override;

public slots:
    // The button (or drop-down item) with that objectName: its check, then its window.
    void buttonClick(const QString& control);

private:
    Ui::TF_Xtwh* ui;
};
