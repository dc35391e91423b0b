#include "cfkb_cx.h"
#include "core/kccx.h"
#include "docfields.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TF_Cfkb_Cx::TF_Cfkb_Cx(QWidget* parent) : TF_Base(parent) {
    setObjectName(QStringLiteral("TF_Cfkb_Cx"));
    setWindowTitle(QStringLiteral("拆分/捆绑查询"));
    m_whLabel = NamedWidget<QLabel>(this, "lblCk");
    m_warehouse = NamedWidget<QComboBox>(this, "comCk");
    m_user = NamedWidget<QComboBox>(this, "comUser");
    auto* ok = NamedButton(this, "btnOK", QStringLiteral("确定(F5)"));
    auto* exit = NamedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    auto* form = new QFormLayout;
    form->addRow(m_whLabel, m_warehouse);
    form->addRow(QStringLiteral("经 办 人："), m_user);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(exit);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addLayout(buttons);
    bindKeys(ok, exit);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Cfkb_Cx::setWarehouseLabel(const QString& text) {
    m_whLabel->setText(text);
}

void TF_Cfkb_Cx::FormActivate() {
    // "所有仓库" first unless the operator is held to his own warehouses.
    FillCombo(m_warehouse, inventory::StockWarehouses(true));
    m_warehouse->setCurrentIndex(m_warehouse->count() ? 0 : -1);
    FillCombo(m_user, inventory::StockHandlers());
    m_user->setCurrentIndex(m_user->count() ? 0 : -1);
}

QString TF_Cfkb_Cx::warehouse() const {
    return ComboCode(m_warehouse);
}

QString TF_Cfkb_Cx::user() const {
    return ComboCode(m_user);
}
