#pragma once
// The 颜色 list "颜色管理" and its add dialog.
#include "smalllist.h"

namespace Ui {
class TF_Color;
class TF_Color_Add;
} // namespace Ui

class TF_Color_Add : public TSmallListAdd {
    Q_OBJECT
public:
    explicit TF_Color_Add(QWidget* parent = nullptr);
    ~TF_Color_Add() override;

private:
    Ui::TF_Color_Add* ui;
};

class TF_Color : public TSmallListWindow {
    Q_OBJECT
public:
    explicit TF_Color(QWidget* parent = nullptr);
    ~TF_Color() override;

protected:
    TSmallListAdd& addDialog() override;

private:
    Ui::TF_Color* ui;
};
