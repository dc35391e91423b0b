#pragma once
// The region window "基本资料设置" (所属地区设置), opened from the party forms' region panel.
#include "flatlist.h"

namespace Ui {
class TF_Zone;
}

class TF_Zone : public TFlatListWindow {
    Q_OBJECT
public:
    explicit TF_Zone(QWidget* parent = nullptr);
    ~TF_Zone() override;

private:
    Ui::TF_Zone* ui;
};
