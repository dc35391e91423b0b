/*
 * Lists customers and makes a supplier of the selected one. FormActivate loads the rows and the
 * search box narrows them; the OK button, F5 and activating a row all end in btnOKClick.
 */
#include "ghsgl_copy.h"
#include "core/party.h"
#include "errorhandler.h"
#include "ui_ghsgl_copy.h"

TF_Ghsgl_Copy::TF_Ghsgl_Copy(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_Ghsgl_Copy) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    QList<ColumnSpec> cols{ColumnSpec{"kh_name", QStringLiteral("客户名称"), 140},
                           ColumnSpec{"kh_lxr", QStringLiteral("联系人"), 70},
                           ColumnSpec{"kh_tele", QStringLiteral("联系电话"), 100},
                           ColumnSpec{"kh_address", QStringLiteral("联系地址"), 140},
                           ColumnSpec{"kt_name", QStringLiteral("客户类型"), 80},
                           ColumnSpec{"z_name", QStringLiteral("所属地区"), 80}};
    // Hidden columns still carry data: btnOKClick reads kh_sn and the search box matches on kh_jm.
    for (const char* f : {"id", "kh_sn", "kh_jm", "kh_note", "kh_lwje", "kh_default", "kh_pl", "kh_forbid"}) {
        ColumnSpec h{QString::fromLatin1(f), QString::fromLatin1(f)};
        h.hidden = true;
        cols << h;
    }
    setColumnSpecs(cols);
    bindSearchBox(ui->tkey, {"kh_jm", "kh_name", "kh_lxr", "kh_tele"});
    onClick(ui->btnOK, &TF_Ghsgl_Copy::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Ghsgl_Copy::~TF_Ghsgl_Copy() {
    delete ui;
}

void TF_Ghsgl_Copy::FormActivate() {
    QVariantList params;
    const QString sql = CopyCustomerListSql(params);
    loadRows(sql, params);
    selectRow(0);
}

void TF_Ghsgl_Copy::btnOKClick() {
    if (!hasCurrent()) {
        // With no current row, as in an empty list, the window closes as accepted and nothing is
        // copied.
        accept();
        return;
    }
    const Outcome o = CopyCustomerToSupplier(currentText("kh_sn"));
    if (!o) {
        // The window stays open after a failed copy, so another customer can be chosen.
        ShowInfo(o.text, o.caption);
        return;
    }
    accept();
}

bool TF_Ghsgl_Copy::functionKey(int key) {
    if (key != Qt::Key_F5) return false;
    Guard([this] { btnOKClick(); });
    // True reports the key as handled.
    return true;
}
