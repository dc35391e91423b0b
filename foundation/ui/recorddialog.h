#pragma once
// The shape of record dialogs: "确定(F5)"/"保存(F5)" and "取消(Esc)"/"退出(Esc)", F5 the default action,
// Esc closes, Enter moves to the next box (a focused button is pressed instead). The activation
// handler runs each time the dialog is shown.
#include "basewindow.h"

class TRecordDialog : public TF_Base {
    Q_OBJECT
public:
    explicit TRecordDialog(QWidget* parent = nullptr);

protected:
    // F5 clicks the default button, Esc the cancel button (or closes when there is none).
    void bindButtons(QAbstractButton* defaultButton, QAbstractButton* cancelButton) {
        bindKeys(defaultButton, cancelButton);
    }
    // Enter in a box: moves to the next control. A dialog may keep Enter for a box of its own.
    bool enterMovesOn(QWidget* focused) const override;
};
