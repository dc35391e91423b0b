/*
 * Collects warehouse, supplier and stock comparison for a one-off stock search and keeps the rows
 * found until the caller fetches them. FormActivate refreshes the lists, the supplier panel fills
 * m_supplierSn, and btnOKClick runs the query before it accepts, so after an accepted run result()
 * holds the rows of that search.
 */
#include "kccx_cx.h"
#include "gridkit.h"
#include "salescombos.h"
#include "ui_kccx_cx.h"
#include <QKeyEvent>
#include <QIntValidator>

using namespace inventory;

TF_Kccx_Cx::TF_Kccx_Cx(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Kccx_Cx), m_suppliers(new ListModel(this)) {
    ui->setupUi(this);
    BindGrid(ui->gridGhs, m_suppliers,
             {{"ghs_sn", QStringLiteral("编号"), 70}, {"ghs_name", QStringLiteral("供货商名称"), 180}});
    ui->comCompare->addItems({QString(), "=", ">=", "<=", "<>"});
    ui->tCompare->setValidator(new QIntValidator(ui->tCompare));
    InstallSearchKeyFilter(ui->tGhs);
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Kccx_Cx::btnOKClick);
    onClick(ui->btnGhsOK, &TF_Kccx_Cx::supplierPicked);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnGhsExit, &QPushButton::clicked, ui->pnlGhs, &QWidget::hide);
    connect(ui->btnGhs, &QPushButton::clicked, ui->pnlGhs, &QWidget::show);
    onSignal(ui->gridGhs, &QTableView::doubleClicked, [this] { supplierPicked(); });
    // Typing drops the supplier picked before and narrows the list. A supplier counts again once
    // it is picked from the panel, so an old code can't stay behind a changed name.
    connect(ui->tGhs, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_supplierSn.clear();
        ui->pnlGhs->show();
        m_suppliers->setSearch(t.trimmed(), {"ghs_name", "ghs_jm", "ghs_sn"});
    });
}

TF_Kccx_Cx::~TF_Kccx_Cx() {
    delete ui;
}

void TF_Kccx_Cx::FormActivate() {
    m_supplierSn.clear();
    ui->tGhs->clear();
    ui->tGhs->setFocus();
    ui->pnlGhs->hide();
    FillCombo(ui->comCk, StockWarehouses(true));
    ui->comCk->setCurrentIndex(ui->comCk->count() ? 0 : -1);
    QSqlQuery q = FindSuppliers();
    m_suppliers->load(q);
    m_suppliers->setSearch(QString(), {});
}

QString TF_Kccx_Cx::warehouseCode() const {
    return ComboCode(ui->comCk);
}

void TF_Kccx_Cx::supplierPicked() {
    const int r = FocusedRow(ui->gridGhs, *m_suppliers);
    if (r < 0) return;
    ui->tGhs->setText(m_suppliers->text(r, "ghs_name"));
    // setText() fires no textEdited, so filling in the name doesn't reopen the panel or clear the
    // code.
    m_supplierSn = m_suppliers->text(r, "ghs_sn");
    ui->pnlGhs->hide();
}

void TF_Kccx_Cx::btnOKClick() {
    StockFilter f;
    f.find = true;
    f.warehouseSn = warehouseCode();
    f.supplierSn = m_supplierSn;
    f.compare = ui->comCompare->currentText();
    // toInt() turns an empty box into 0.
    f.compareWith = ui->tCompare->text().toInt();
    m_result = CurrentStock(f);
    accept();
}
