#pragma once
// "快捷键设置": the keys of the sale screen's eleven functions, shared by every till. After
// "单击该按钮开始设置快捷键" a key released in a function's field binds it, unless another function
// (or the fixed F5 and F1) has it; letters and digits are ignored.
#include "basewindow.h"

namespace Ui {
class TF_Kjjsz;
}
class QLineEdit;

class TF_Kjjsz : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Kjjsz(QWidget* parent = nullptr);
    ~TF_Kjjsz() override;

public slots:
    void btnStartClick();
    void saveValue(int field, int code);

protected:
    void FormActivate() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    Ui::TF_Kjjsz* ui;
    QList<QLineEdit*> m_fields;
};
