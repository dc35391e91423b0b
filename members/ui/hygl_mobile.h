#pragma once
// "导出手机号": the mobile numbers of all members, of members with at least some points, of members
// without points or of today's birthdays, to a text file.
#include "basewindow.h"

namespace Ui {
class TF_Hygl_Mobile;
}

class TF_Hygl_Mobile : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Hygl_Mobile(QWidget* parent = nullptr);
    ~TF_Hygl_Mobile() override;

public slots:
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    Ui::TF_Hygl_Mobile* ui;
};
