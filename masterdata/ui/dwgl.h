#pragma once
// The 单位 list "单位管理" and its add dialog.
#include "smalllist.h"

namespace Ui {
class TF_Dwgl;
class TF_Dwgl_Add;
} // namespace Ui

class TF_Dwgl_Add : public TSmallListAdd {
    Q_OBJECT
public:
    explicit TF_Dwgl_Add(QWidget* parent = nullptr);
    ~TF_Dwgl_Add() override;

private:
    Ui::TF_Dwgl_Add* ui;
};

class TF_Dwgl : public TSmallListWindow {
    Q_OBJECT
public:
    explicit TF_Dwgl(QWidget* parent = nullptr);
    ~TF_Dwgl() override;

protected:
    TSmallListAdd& addDialog() override;

private:
    Ui::TF_Dwgl* ui;
};
