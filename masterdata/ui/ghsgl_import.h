/*
 * Gives TImportWindow a supplier layout and overrides no import step.
 */
#pragma once
// The Excel import of suppliers.
#include "importwindow.h"

namespace Ui {
class TF_Ghsgl_Import;
}

class TF_Ghsgl_Import : public TImportWindow {
    Q_OBJECT
public:
    explicit TF_Ghsgl_Import(QWidget* parent = nullptr);
    ~TF_Ghsgl_Import() override;

private:
    Ui::TF_Ghsgl_Import* ui;
};
