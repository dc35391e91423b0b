#pragma once
// "柜长授权": a supervisor authorises cash in, cash out or a return at the counter with his own
// password. The caller gives the caption ("入款-柜长授权" ...) and goes on only with a supervisor.
#include "basewindow.h"
#include "core/posrk.h"

namespace Ui {
class TF_Posgzsq;
}

class TF_Posgzsq : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Posgzsq(QWidget* parent = nullptr);
    ~TF_Posgzsq() override;
    // The hand-over: set on success, cleared by the caller before and after.
    PosSupervisor supervisor;

public slots:
    void btnOKClick();

protected:
    void FormActivate() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Ui::TF_Posgzsq* ui;
};

// Shows the dialog under the caption; the supervisor who authorised, empty when cancelled.
PosSupervisor AskPosSupervisor(const QString& caption);
