#pragma once
// "打印设置": the receipt print settings of the counter. The till sets OpenerCode to "posxs" before
// it shows the window; only then may the print-after-payment switch be changed.
#include "basewindow.h"

namespace Ui {
class TF_PosPrinSet;
}

class TF_PosPrinSet : public TF_Base {
    Q_OBJECT
public:
    explicit TF_PosPrinSet(QWidget* parent = nullptr);
    ~TF_PosPrinSet() override;

public slots:
    void btnSaveClick();

protected:
    void FormActivate() override;

private:
    Ui::TF_PosPrinSet* ui;
};

// The till's menu entry: the window under the opener code "posxs".
void ShowPosPrintSettings();
