/*
 * Collects the query page's extra filters in a modal dialog: the caller sets the kind before
 * showing it, learns from the session whether it was confirmed, and then reads the choices through
 * the getters.
 */
#include "bsby_cx.h"
#include "core/kccx.h"
#include "salescombos.h"
#include "session.h"
#include "ui_bsby_cx.h"

TF_Bsby_Cx::TF_Bsby_Cx(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Bsby_Cx) {
    ui->setupUi(this);
    bindKeys(ui->btnOK, ui->btnExit);
    connect(ui->btnOK, &QPushButton::clicked, this, [this] {
        // This value is the only sign of confirmation that the caller tests. Leaving by the exit
        // button does not write it.
        session().HandOverValue = QStringLiteral("1");
        accept();
    });
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Bsby_Cx::~TF_Bsby_Cx() {
    delete ui;
}

void TF_Bsby_Cx::setKind(inventory::Adjust kind) {
    m_kind = kind;
}

// Every showing starts from the first warehouse, the first handler and an unchecked stocktake box;
// earlier choices are not shown again.
void TF_Bsby_Cx::FormActivate() {
    const bool loss = m_kind == inventory::Adjust::Loss;
    const QString word = loss ? QStringLiteral("报损") : QStringLiteral("报溢");
    setWindowTitle(QStringLiteral("库存") + word + QStringLiteral("查询"));
    ui->lblCk->setText(word + QStringLiteral("仓库："));
    ui->chkPd->setText(QStringLiteral("只查询盘点") + word + QStringLiteral("商品"));
    ui->chkPd->setChecked(false);
    // "所有仓库" first unless the operator is held to his own warehouses.
    FillCombo(ui->comCk, inventory::StockWarehouses(true));
    FillCombo(ui->comUser, inventory::StockHandlers());
    for (QComboBox* c : {ui->comCk, ui->comUser})
        c->setCurrentIndex(c->count() ? 0 : -1);
}

QString TF_Bsby_Cx::warehouseCode() const {
    return ComboCode(ui->comCk);
}
QString TF_Bsby_Cx::userCode() const {
    return ComboCode(ui->comUser);
}
bool TF_Bsby_Cx::stocktakeOnly() const {
    return ui->chkPd->isChecked();
}
