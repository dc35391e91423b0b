/*
 * Lists the customer types, lets one be renamed and passes the chosen one back to the customer
 * form that opened the list. The rename dialog gets number and name before it runs and saves by
 * itself; the list reloads only when it was accepted. The opener is recognised by a code in the
 * session, which the customer form sets before it shows this window.
 */
#include "khgl_type.h"
#include "core/party.h"
#include "core/zone.h"
#include "dataaccess.h"
#include "errorhandler.h"
#include "khgl.h"
#include "session.h"
#include "ui_khgl_type.h"
#include "ui_khgl_type_sele.h"
#include "uikit.h"

TF_Khgl_Type_Sele::TF_Khgl_Type_Sele(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Khgl_Type_Sele) {
    ui->setupUi(this);
    bindButtons(ui->btnSave, ui->btnExit);
    onClick(ui->btnSave, &TF_Khgl_Type_Sele::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Khgl_Type_Sele::~TF_Khgl_Type_Sele() {
    delete ui;
}

// Only stores the values; FormActivate puts the name into the edit box when the dialog is shown.
void TF_Khgl_Type_Sele::setType(const QString& sn, const QString& name) {
    m_sn = sn;
    m_name = name;
}

void TF_Khgl_Type_Sele::FormActivate() {
    ui->tname->setText(m_name);
    ui->tname->setFocus();
}

// If the rename is refused, the reason is shown and the dialog stays open with the typed name.
void TF_Khgl_Type_Sele::btnSaveClick() {
    const Outcome o = RenameCustomerType(m_sn, ui->tname->text());
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    accept();
}

TF_Khgl_Type::TF_Khgl_Type(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_Khgl_Type) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    ColumnSpec id{"id", "id"}, flag{"kt_default", "kt_default"};
    // The two columns are loaded with the rows but not shown.
    id.hidden = flag.hidden = true;
    setColumnSpecs({ColumnSpec{"kt_sn", QStringLiteral("类型编号"), 80},
                    ColumnSpec{"kt_name", QStringLiteral("类型名称"), 140}, id, flag});
    onClick(ui->btnModi, &TF_Khgl_Type::btnModiClick);
    onClick(ui->btnOK, &TF_Khgl_Type::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Khgl_Type::~TF_Khgl_Type() {
    delete ui;
}

// Keeps the selection across a reload by type number, which a rename leaves alone. With nothing
// selected before, or when that number is gone, the first row is taken.
void TF_Khgl_Type::reload() {
    const QString keep = currentText("kt_sn");
    loadRows(kCustomerTypeListSql);
    if (keep.isEmpty() || !selectWhere("kt_sn", keep)) selectRow(0);
}

void TF_Khgl_Type::FormActivate() {
    reload();
}

void TF_Khgl_Type::btnModiClick() {
    if (!hasCurrent()) return;
    TF_Khgl_Type_Sele& dlg = WindowRegistry::get<TF_Khgl_Type_Sele>();
    dlg.setType(currentText("kt_sn"), currentText("kt_name"));
    if (Modal().run(dlg) == QDialog::Accepted) reload();
}

// The codes must match what TPartyForm::formCode builds, "khgl_add" and "khgl_modi". For another
// opener the window just closes. With no current row an empty name is passed on.
void TF_Khgl_Type::btnOKClick() {
    const QString chosen = hasCurrent() ? currentText("kt_name") : QString();
    const QString& opener = session().OpenerCode;
    if (opener == QLatin1String("khgl_add")) {
        WindowRegistry::get<TF_Khgl_Add>().refillTypes(chosen);
    } else if (opener == QLatin1String("khgl_modi")) {
        // A retail customer keeps the edit form's choice.
        TF_Khgl_Modi& form = WindowRegistry::get<TF_Khgl_Modi>();
        // The type is read from the stored customer rather than from the form, so an unsaved
        // choice there does not count.
        if (CustomerTypeOf(form.partySn()) != QLatin1String("1000")) form.refillTypes(chosen);
    }
    accept();
}
