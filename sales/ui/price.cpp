/*
 * Lets the user pick one of six price levels of a goods with a single click. setGoods must come
 * before the dialog runs, because activation loads the levels for that goods; chosen() is
 * meaningful after acceptance.
 */
#include "price.h"
#include "core/spxs_sele.h"
#include "ui_price.h"
#include <QLineEdit>

TF_Price::TF_Price(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Price) {
    ui->setupUi(this);
    bindButtons(nullptr, ui->btnExit);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The position in this list is the level number, so it must match the order of the boxes in
    // FormActivate.
    const QList<QPushButton*> buttons{ui->btnSj0, ui->btnSj1, ui->btnSj2, ui->btnSj3, ui->btnSj4, ui->btnSj5};
    for (int i = 0; i < buttons.size(); ++i)
        connect(buttons[i], &QPushButton::clicked, this, [this, i] { choose(i); });
}

TF_Price::~TF_Price() {
    delete ui;
}

void TF_Price::setGoods(const QString& goodsSn, const QString& name) {
    m_goods = goodsSn;
    m_name = name;
}

void TF_Price::FormActivate() {
    ui->lblGoodsSn->setText(m_goods);
    ui->lblGoodsName->setText(m_name);
    m_levels = sales::PriceLevels(m_goods);
    const QList<QLineEdit*> boxes{ui->tsj0, ui->tsj1, ui->tsj2, ui->tsj3, ui->tsj4, ui->tsj5};
    // value(i) gives a default Decimal when fewer than six levels were loaded.
    for (int i = 0; i < boxes.size(); ++i)
        boxes[i]->setText(m_levels.value(i).toString(2));
}

void TF_Price::choose(int level) {
    m_chosen = m_levels.value(level);
    accept();
}
