/*
 * Edits supplier types through TFlatListWindow and, on exit, passes the current type's name to the
 * supplier form named by session().OpenerCode.
 */
#include "ghsgl_type.h"
#include "ghsgl.h"
#include "session.h"
#include "ui_ghsgl_type.h"
#include "uikit.h"

TF_Ghsgl_Type::TF_Ghsgl_Type(QWidget* parent)
    : TFlatListWindow(SupplierTypeList(), parent), ui(new Ui::TF_Ghsgl_Type) {
    ui->setupUi(this);
    bindWindow();
}

TF_Ghsgl_Type::~TF_Ghsgl_Type() {
    delete ui;
}

void TF_Ghsgl_Type::btnExitClick() {
    const QString chosen = hasCurrent() ? currentText("gt_name") : QString();
    const QString& opener = session().OpenerCode;
    if (opener == QLatin1String("ghsgl_add"))
        WindowRegistry::get<TF_Ghsgl_Add>().refillTypes(chosen);
    else if (opener == QLatin1String("ghsgl_modi"))
        WindowRegistry::get<TF_Ghsgl_Modi>().refillTypes(chosen);
    // With another opener code nothing is handed back, and the window still closes as accepted.
    accept();
}
