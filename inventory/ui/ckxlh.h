#pragma once
// "查看串号": the goods of a document line and the serials recorded on it, read only. The opener puts
// the goods code into PickedKey and the line's serial list into the hand-over text (ContextCode),
// opens it through OpenMenuWindow("TF_Ckxlh") and empties both afterwards.
#include "basewindow.h"

namespace Ui {
class TF_Ckxlh;
}

class TF_Ckxlh : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Ckxlh(QWidget* parent = nullptr);
    ~TF_Ckxlh() override;

protected:
    void FormActivate() override;

private:
    Ui::TF_Ckxlh* ui;
};

