#pragma once
// "系统设置": the company data, the system parameters and the counter's device settings, edited and
// saved in place.
#include "core/xtcs.h"
#include "recorddialog.h"

namespace Ui {
class TF_Xtcs;
}

class TF_Xtcs : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Xtcs(QWidget* parent = nullptr);
    ~TF_Xtcs() override;

public slots:
    void FormActivate() override;
    void btnOKClick();
    void btnDefaultClick();
    void chkCgyhClick();
    void chkShtcClick();
    void lSqbClick();

private:
    void fill();
    ParamValues values() const;
    bool paymentShown() const;
    Ui::TF_Xtcs* ui;
    ParamValues m_loaded;
    bool m_loading = false;
};
