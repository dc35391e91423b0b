#pragma once
// "入款" and "出款": the till's cash in and out, one dialog for both, opened from the sale screen's
// menu after a supervisor authorised it.
#include "basewindow.h"
#include "core/posrk.h"

namespace Ui {
class TF_Posrk;
}

class TF_Posrk : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Posrk(QWidget* parent = nullptr);
    ~TF_Posrk() override;
    // Set by the opener before it shows the dialog.
    void setKind(TillCash kind, const PosSupervisor& supervisor);

public slots:
    void btnOKClick();

protected:
    void FormActivate() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    Ui::TF_Posrk* ui;
    TillCash m_kind = TillCash::In;
    PosSupervisor m_supervisor;
};

// The menu entries: the authorisation, then the dialog.
void PosCashIn();
void PosCashOut();
