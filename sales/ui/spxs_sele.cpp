/*
 * Edits one sales line in a dialog. FormActivate loads the goods facts, serials, history and
 * quotations for m_target, show() puts the stored line into the fields, and values() reads the
 * fields back for calculating and saving. Typing a price, discount, quantity or tax runs
 * recompute() forward to the total, while typing a total runs totalTyped() backward to the price
 * or discount. m_opening holds both off while the fields are being filled. setTarget() must come
 * before activation, since loading and saving both go by m_target.
 */
#include "spxs_sele.h"
#include "core/bjgl.h"
#include "core/spxs.h"
#include "picklists.h"
#include "price.h"
#include "quotelist.h"
#include "session.h"
#include "settingscache.h"
#include "ui_spxs_sele.h"
#include "salesgrids.h"
#include "uikit.h"

using namespace sales;

TF_Spxs_Sele::TF_Spxs_Sele(QWidget* parent)
    : TRecordDialog(parent), ui(new Ui::TF_Spxs_Sele), m_serials(new ListModel(this)),
      m_history(new ListModel(this)) {
    ui->setupUi(this);
    m_quotes = new TQuoteList(ui->cxPage);
    onSignal(m_quotes, &TQuoteList::priceTaken, [this](Decimal p) { takeQuotedPrice(p); });
    bindButtons(ui->btnOK, ui->btnExit);
    // The memo gets the address of m_opening, not its value, so it can see the flag as it stands
    // at the time of a change.
    BindSerialMemo(ui->gridSerials, m_serials, ui->mSerials, ui->tsl, &m_opening, [this] { recompute(); });
    m_history->setColumns(SalesHistoryColumns());
    ui->gridHistory->setModel(m_history);
    // btnOKClick is virtual, so this pointer to member reaches the override of a derived editor.
    onClick(ui->btnOK, &TF_Spxs_Sele::btnOKClick);
    onClick(ui->btnPrice, &TF_Spxs_Sele::btnPriceClick);
    onClick(ui->btnTake, &TF_Spxs_Sele::btnTakeClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // textEdited fires on typing but not on setText, so the fields written by recompute() and
    // totalTyped() do not set off another calculation.
    for (QLineEdit* e : {ui->tdj, ui->tdzl, ui->tsl, ui->ttax})
        connect(e, &QLineEdit::textEdited, this, [this] { recompute(); });
    connect(ui->tzje, &QLineEdit::textEdited, this, [this] { totalTyped(); });
    InstallSearchKeyFilter(ui->tSerialKey);
    connect(ui->tSerialKey, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_serials->setSearch(t, {"t_xlh"}); });
}

// The models go with their Qt parent, the dialog, which leaves ui to be deleted by hand.
TF_Spxs_Sele::~TF_Spxs_Sele() {
    delete ui;
}

void TF_Spxs_Sele::FormActivate() {
    m_opening = true;
    const GoodsFacts g = ReadGoodsFacts(m_target.goodsSn, m_target.warehouseSn);
    ui->lblGoodsSn->setText(g.sn);
    ui->lblGoodsName->setText(g.name);
    ui->lblModel->setText(g.model);
    ui->lblUnit->setText(g.unit);
    ui->lblMaker->setText(g.maker);
    ui->lblStock->setText(g.stock.toString());
    ComboItems colors;
    FillCxComboFromTableBlankLast(colors, "jxc_color", "color_name", "id");
    ui->comColor->clear();
    ui->comColor->addItems(colors.texts());
    // The colours must be in the combo by now, because show() looks the line's colour up among
    // them.
    show(OpenLine(m_target));
    ClearSerialTicks(m_target.goodsSn);
    QSqlQuery s = StockSerials(m_target.goodsSn, m_target.warehouseSn);
    m_serials->load(s);
    QSqlQuery h = SalesHistory(m_target.goodsSn, m_target.customerSn);
    m_history->load(h);
    m_quotes->showQuotes(QuoteParty::Customer, m_target.goodsSn, m_target.customerSn);
    m_quotes->setPriceColumns(SysParams().CanSeeSalesPrice, true);
    ui->tSerialKey->clear();
    ui->cxPage->setCurrentIndex(0);
    const bool price = SysParams().CanSeeSalesPrice;
    for (QWidget* w :
         std::initializer_list<QWidget*>{ui->tdj, ui->btnPrice, ui->lblPrice, ui->tzje, ui->lblZje})
        w->setVisible(price);
    // An empty setting counts as permission: the price is locked only when cs_xgdj holds a value
    // that is not true.
    ui->tdj->setEnabled(StrIsTrue(SysParam("cs_xgdj")) || SysParam("cs_xgdj").isEmpty());
    const bool discount = price && StrIsTrue(SysParam("cs_jhzk"));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tdzl, ui->lblDzl, ui->lblZhdj, ui->lblZhdjValue})
        w->setVisible(discount);
    const bool tax = CanSeePrice(SysParam("cs_hs"), "xs") && StrIsTrue(SysParam("cs_hs"));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->ttax, ui->lblTax, ui->ttaxdj, ui->lblTaxdj})
        w->setVisible(tax);
    const bool retail = StrIsTrue(SysParam("cs_lsj"));
    ui->tlsj->setVisible(retail);
    ui->lblLsj->setVisible(retail);
    ui->tsl->setFocus();
    m_opening = false;
}

void TF_Spxs_Sele::show(const LineValues& v) {
    ui->tdj->setText(v.price.toString(2));
    ui->tdzl->setText(v.discount.toString(2));
    ui->tsl->setText(v.qty.toString());
    ui->ttax->setText(v.tax.toString(4));
    ui->ttaxdj->setText(v.taxPrice.toString(2));
    ui->tzje->setText(v.total.toString(2));
    ui->tlsj->setText(v.retail.toString(2));
    ui->lblZhdjValue->setText((v.discount * v.price).toString(2));
    const int c = ui->comColor->findText(v.color);
    // A colour missing from the list falls back to the last entry; with an empty combo this gives
    // -1, no selection.
    ui->comColor->setCurrentIndex(c >= 0 ? c : ui->comColor->count() - 1);
    ui->mSerials->setPlainText(QString(v.serials).replace("\r\n", "\n"));
}

LineValues TF_Spxs_Sele::values() const {
    LineValues v;
    v.price = Decimal::fromString(ui->tdj->text());
    v.discount = Decimal::fromString(ui->tdzl->text());
    v.qty = Decimal::fromString(ui->tsl->text());
    v.tax = Decimal::fromString(ui->ttax->text());
    v.taxPrice = Decimal::fromString(ui->ttaxdj->text());
    v.total = Decimal::fromString(ui->tzje->text());
    v.retail = Decimal::fromString(ui->tlsj->text());
    v.color = ui->comColor->currentText();
    v.serials = ui->mSerials->toPlainText();
    return v;
}

// setText does not emit textEdited, so the total has to be recalculated here explicitly.
void TF_Spxs_Sele::setPrice(Decimal price) {
    ui->tdj->setText(price.toString(2));
    recompute();
}

// Only the derived fields are written back, which leaves the text and cursor of the field being
// typed in alone.
void TF_Spxs_Sele::recompute() {
    if (m_opening) return;
    LineValues v = values();
    Recompute(v);
    ui->ttaxdj->setText(v.taxPrice.toString(2));
    ui->tzje->setText(v.total.toString(2));
    ui->lblZhdjValue->setText((v.discount * v.price).toString(2));
}

// Works back from the total. With cs_jhzk off, total 100 and quantity 3 give price 33.33, tax
// 0.0000 and taxed price 33.33. With it on, total 180, quantity 4 and taxed price 50 give discount
// 180 / 200 = 0.90. The zero checks avoid dividing by zero and leave the price or discount as it
// was. recompute() is not called, so the typed total stays.
void TF_Spxs_Sele::totalTyped() {
    if (m_opening) return;
    LineValues v = values();
    if (!StrIsTrue(SysParam("cs_jhzk"))) {
        if (!v.qty.isZero()) {
            v.price = v.total / v.qty;
            ui->tdj->setText(v.price.toString(2));
        }
        ui->ttax->setText("0.0000");
        ui->ttaxdj->setText(v.price.toString(2));
    } else if (!v.qty.isZero() && !v.taxPrice.isZero()) {
        ui->tdzl->setText((v.total / (v.taxPrice * v.qty)).toString(2));
    }
}

void TF_Spxs_Sele::btnOKClick() {
    const Outcome o = WriteLine(m_target, values());
    // Despite its name, refuse() returns true to go on; false keeps the editor open with what was
    // typed.
    if (!refuse(o)) return;
    accept();
}

void TF_Spxs_Sele::btnPriceClick() {
    // The chooser writes into the editor that opened it.
    TF_Price& p = WindowRegistry::get<TF_Price>();
    p.setGoods(m_target.goodsSn, ui->lblGoodsName->text());
    if (Modal().run(p) == QDialog::Accepted) setPrice(p.chosen());
}

void TF_Spxs_Sele::btnTakeClick() {
    TakePickedSerials(ui->gridSerials, *m_serials, ui->mSerials);
}
