#pragma once
// The Excel import of goods with their opening stock.
#include "importwindow.h"

namespace Ui {
class TF_Spxxgl_Import;
}

class TF_Spxxgl_Import : public TImportWindow {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Import(QWidget* parent = nullptr);
    ~TF_Spxxgl_Import() override;

private:
    Ui::TF_Spxxgl_Import* ui;
};
