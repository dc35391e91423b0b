/*
 * Shows a goods item with its purchase and sale price and lets one price be edited. The caller
 * fills it with setGoods(), runs it and reads price() after acceptance; nothing is stored here.
 * The two derived dialogs differ only in their object name.
 */
#include "bjgl.h"
#include "bjgl_parts.h"
#include "docentry.h"
#include "gridcolumns.h"
#include "ui_bjgl_price.h"

using namespace sales;
using namespace bjgl;

TF_Bjgl_Price::TF_Bjgl_Price(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Bjgl_Price) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnExit);
    connect(ui->btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Bjgl_Price::~TF_Bjgl_Price() {
    delete ui;
}

void TF_Bjgl_Price::setGoods(const QString& goodsSn, const QString& priceCaption, Decimal price) {
    const GoodsFacts g = ReadGoodsFacts(goodsSn, QString());
    // The labels are written only for goods that were found; caption and price are set either way.
    if (!g.sn.isEmpty()) {
        ui->lblGoodsSn->setText(g.sn);
        ui->lblGoodsName->setText(g.name);
        ui->lblJj->setText(FormatNumber(g.purchase, kMoney));
        ui->lblSj->setText(FormatNumber(g.sale, kMoney));
    }
    ui->lblPrice->setText(priceCaption);
    ui->tprice->setText(price.toString(2));
    ui->tprice->setFocus();
    // With the text selected, the first key typed replaces the old price.
    ui->tprice->selectAll();
}

Decimal TF_Bjgl_Price::price() const {
    QString t = ui->tprice->text().trimmed();
    // Takes a price written in the style of kMoney too: ￥1,234.50 is read as 1234.50.
    t.remove(QChar(0xFFE5)).remove(',');
    return Decimal::fromString(t);
}

TF_Bjgl_Sele::TF_Bjgl_Sele(QWidget* parent) : TF_Bjgl_Price(parent) {
    setObjectName("TF_Bjgl_Sele");
}
TF_Bjgl_Modi::TF_Bjgl_Modi(QWidget* parent) : TF_Bjgl_Price(parent) {
    setObjectName("TF_Bjgl_Modi");
}
