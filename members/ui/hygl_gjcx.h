#pragma once
// "高级查询": conditions added to the member window's search. Confirming hands them over
// (HandedMemberConditions) and closes; the member window then searches again.
#include "basewindow.h"
#include "memberlist.h"

namespace Ui {
class TF_Hygl_Gjcx;
}

class TF_Hygl_Gjcx : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Hygl_Gjcx(QWidget* parent = nullptr);
    ~TF_Hygl_Gjcx() override;
    // The conditions of the ticked boxes as they stand.
    MemberConditions conditions() const;

public slots:
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    Ui::TF_Hygl_Gjcx* ui;
};
