/*
 * Lets the operator pick a customer by name for the document search. pickParty opens the picker at
 * the given position; the picker reloads its list on activation, filters it while the operator
 * types, and keeps the confirmed name until it is activated again.
 */
#include "xsth_search.h"
#include "gridkit.h"
#include "picklists.h"
#include "ui_xsth_search.h"
#include "uikit.h"


TF_Xsth_Search_KhSele::TF_Xsth_Search_KhSele(QWidget* parent)
    : TRecordDialog(parent), ui(new Ui::TF_Xsth_Search_KhSele), m_customers(new ListModel(this)) {
    ui->setupUi(this);
    InstallSearchKeyFilter(ui->tKey);
    BindGrid(ui->gridKh, m_customers,
             {{"kh_sn", QStringLiteral("客户编号"), 70},
              {"kh_name", QStringLiteral("客户名称"), 150},
              {"kh_lxr", QStringLiteral("联系人"), 70},
              {"kh_tele", QStringLiteral("联系电话"), 90},
              {"kh_address", QStringLiteral("联系地址"), 150}});
    bindButtons(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Xsth_Search_KhSele::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    onSignal(ui->gridKh, &QTableView::doubleClicked, [this] { btnOKClick(); });
    onSignal(ui->tKey, &QLineEdit::textChanged, [this](const QString& t) {
        m_customers->setSearch(t, {"kh_name", "kh_jm", "kh_sn", "kh_tele", "kh_lxr", "kh_address"});
    });
}

TF_Xsth_Search_KhSele::~TF_Xsth_Search_KhSele() {
    delete ui;
}

void TF_Xsth_Search_KhSele::FormActivate() {
    QuerySlot& customers = OpenCustomerList();
    // The slot may be closed only after the load, since the model reads its rows from that query.
    m_customers->load(customers.query());
    customers.close();
    // Clearing a filled key raises textChanged, which also removes the filter left in the model.
    ui->tKey->clear();
    m_chosen.clear();
    ui->tKey->setFocus();
}

void TF_Xsth_Search_KhSele::btnOKClick() {
    const int r = FocusedRow(ui->gridKh, *m_customers);
    // Without a focused row the picker stays open.
    if (r < 0) return;
    m_chosen = m_customers->text(r, "kh_name");
    accept();
}

TF_Xsth_Search::TF_Xsth_Search(QWidget* parent)
    : TDocSearchDialog(QStringLiteral("客户名称："), "tKh", "btnKh", parent) {
    setObjectName("TF_Xsth_Search");
}

QString TF_Xsth_Search::pickParty(const QPoint& pos) {
    TF_Xsth_Search_KhSele& picker = WindowRegistry::get<TF_Xsth_Search_KhSele>();
    picker.move(pos);
    // Cancelling returns an empty name.
    return Modal().run(picker) == QDialog::Accepted ? picker.chosenName() : QString();
}
