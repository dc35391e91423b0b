/*
 * Declares the customer import window, which adds a layout to the shared import steps.
 */
#pragma once
// The Excel import of customers.
#include "importwindow.h"

namespace Ui {
class TF_Khgl_Import;
}

class TF_Khgl_Import : public TImportWindow {
    Q_OBJECT
public:
    explicit TF_Khgl_Import(QWidget* parent = nullptr);
    ~TF_Khgl_Import() override;

private:
    Ui::TF_Khgl_Import* ui;
};
