/*
 * Lets the user pick a supplier for the in/return search: pickParty runs the modal picker at the
 * given position and hands back the chosen name. Each activation of the picker loads the
 * operator's suppliers into a list model, the key box narrows that list, and OK stores the focused
 * row's name before accepting. An accepted edit of a supplier reads the list again.
 */
#include "jthcx_search.h"
#include "commonroutines.h"
#include "datamodule.h"
#include "docfields.h"
#include "ghsgl.h"
#include "uikit.h"
#include "ui_jthcx_search.h"

TF_Cgth_Zdth_Search_GhsSele::TF_Cgth_Zdth_Search_GhsSele(QWidget* parent)
    : TRecordDialog(parent), ui(new Ui::TF_Cgth_Zdth_Search_GhsSele), m_suppliers(new ListModel(this)) {
    ui->setupUi(this);
    InstallSearchKeyFilter(ui->tKey);
    BindGrid(ui->gridGhs, m_suppliers,
             {{"ghs_sn", QStringLiteral("编号"), 70},
              {"ghs_name", QStringLiteral("供货商名称"), 150},
              {"ghs_lxr", QStringLiteral("联系人"), 70},
              {"ghs_tele", QStringLiteral("联系电话"), 90},
              {"ghs_address", QStringLiteral("联系地址"), 150}});
    bindButtons(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Cgth_Zdth_Search_GhsSele::btnOKClick);
    onClick(ui->btnModi, &TF_Cgth_Zdth_Search_GhsSele::btnModiClick);
    onClick(ui->btnExit, [this] { reject(); });
    onSignal(ui->gridGhs, &QTableView::doubleClicked, [this] { btnOKClick(); });
    onSignal(ui->tKey, &QLineEdit::textChanged, [this](const QString& t) {
        // ghs_jm is searched although the grid has no column for it, so a hit may show no visible
        // match.
        m_suppliers->setSearch(t.trimmed(), {"ghs_name", "ghs_jm", "ghs_sn", "ghs_tele", "ghs_address"});
    });
}

TF_Cgth_Zdth_Search_GhsSele::~TF_Cgth_Zdth_Search_GhsSele() {
    delete ui;
}

void TF_Cgth_Zdth_Search_GhsSele::reload() {
    OpenSupplierListForOperator();
    QuerySlot& suppliers = DataModule().slot(QStringLiteral("Ghsxx"));
    m_suppliers->load(suppliers.query());
    // The list slot is the picker's only while it is open.
    suppliers.close();
}

void TF_Cgth_Zdth_Search_GhsSele::FormActivate() {
    reload();
    // Clearing a filled box fires textChanged, which also lifts the filter left from the last use.
    ui->tKey->clear();
    m_chosen.clear();
    ui->tKey->setFocus();
}

bool TF_Cgth_Zdth_Search_GhsSele::functionKey(int key) {
    if (key == Qt::Key_F2) {
        ui->tKey->setFocus();
        return true;
    }
    if (key == Qt::Key_F9) {
        Guard([this] { btnModiClick(); });
        return true;
    }
    return false;
}

void TF_Cgth_Zdth_Search_GhsSele::btnOKClick() {
    const int r = FocusedRow(ui->gridGhs, *m_suppliers);
    // Without a focused row the picker stays open and nothing is chosen.
    if (r < 0) return;
    m_chosen = m_suppliers->text(r, "ghs_name");
    accept();
}

void TF_Cgth_Zdth_Search_GhsSele::btnModiClick() {
    const int r = FocusedRow(ui->gridGhs, *m_suppliers);
    if (r < 0) return;
    TF_Ghsgl_Modi& form = WindowRegistry::get<TF_Ghsgl_Modi>();
    form.setParty(m_suppliers->text(r, "ghs_sn"));
    // A cancelled edit leaves the list as it was loaded.
    if (Modal().run(form) == QDialog::Accepted) reload();
}

TF_Cgth_Zdth_Search::TF_Cgth_Zdth_Search(QWidget* parent)
    : TDocSearchDialog(QStringLiteral("供  货  商："), "tGhs", "btnGhs", parent) {
    setObjectName("TF_Cgth_Zdth_Search");
}

QString TF_Cgth_Zdth_Search::pickParty(const QPoint& pos) {
    TF_Cgth_Zdth_Search_GhsSele& picker = WindowRegistry::get<TF_Cgth_Zdth_Search_GhsSele>();
    picker.move(pos);
    // A cancelled picker gives an empty name.
    return Modal().run(picker) == QDialog::Accepted ? picker.chosenName() : QString();
}
