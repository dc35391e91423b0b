/*
 * Edits one purchase line, whose target must be set before the dialog runs. Opening loads the line
 * into the fields, and from then on the fields themselves hold the state: each handler reads them
 * all through values(), recalculates and writes back only what depends on the edit. The line edits
 * are watched through textEdited, which setText does not emit, so fields can fill one another
 * without a loop. OK writes the line and remembers its values for the next opening.
 */
#include "cgjh_sele.h"
#include "docfields.h"
#include "listmodel.h"
#include "gridkit.h"
#include "picklists.h"
#include "session.h"
#include "settingscache.h"
#include "smalllist.h"
#include "ui_cgjh_sele.h"
#include "uikit.h"

using namespace purchasing;

TF_Cgjh_Sele::TF_Cgjh_Sele(QWidget* parent)
    : TRecordDialog(parent), ui(new Ui::TF_Cgjh_Sele), m_history(new ListModel(this)),
      m_quotes(new ListModel(this)) {
    ui->setupUi(this);
    onClick(ui->btnColor, &TF_Cgjh_Sele::btnColorClick);
    // The colour list hands the chosen colour back here.
    SetSmallListHandBack(SmallListKind::Colours, QStringLiteral("cgjh_add"),
                         [this](const QString& name) { refillColours(name); });
    BindGrid(ui->gridHistory, m_history, PurchaseHistoryColumns());
    BindGrid(ui->gridQuotes, m_quotes, SupplierQuoteColumns());
    bindButtons(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Cgjh_Sele::btnOKClick);
    onClick(ui->btnExit, [this] { reject(); });
    onSignal(ui->tdj, &QLineEdit::textEdited, [this] {
        // The price a typed total has just set is not recomputed back into the total.
        if (m_skipPriceOnce)
            m_skipPriceOnce = false;
        else
            taxRule();
    });
    onSignal(ui->ttax, &QLineEdit::textEdited, [this] { taxRule(); });
    onSignal(ui->tdzl, &QLineEdit::textEdited, [this] { quantityChanged(); });
    onSignal(ui->tsl, &QLineEdit::textEdited, [this] { quantityChanged(); });
    onSignal(ui->ttaxdj, &QLineEdit::textEdited, [this] { taxPriceTyped(); });
    onSignal(ui->tzje, &QLineEdit::textEdited, [this] { totalTyped(); });
    onSignal(ui->mSerials, &QPlainTextEdit::textChanged, [this] {
        // Unlike textEdited, textChanged also fires when the program fills the box. Without this
        // check, loading a line would replace its stored quantity with the number of serials.
        if (!m_opening) serialsChanged();
    });
    onSignal(ui->gridHistory, &QTableView::doubleClicked, [this] { historyChosen(); });
    onSignal(ui->gridQuotes, &QTableView::doubleClicked, [this] { quoteChosen(); });
    ui->tsl->setValidator(nullptr);
}

TF_Cgjh_Sele::~TF_Cgjh_Sele() {
    // The registered callback points at this dialog; left in place, a colour chosen later would
    // call a destroyed object.
    SetSmallListHandBack(SmallListKind::Colours, QStringLiteral("cgjh_add"), nullptr);
    delete ui;
}

void TF_Cgjh_Sele::btnColorClick() {
    session().OpenerCode = QStringLiteral("cgjh_add");
    OpenSmallListWindow(SmallListKind::Colours);
    session().OpenerCode.clear();
}

// Every colour in the order they were entered, a blank entry last; the chosen one selected.
void TF_Cgjh_Sele::refillColours(const QString& select) {
    ComboItems colors;
    FillCxComboFromTableBlankLast(colors, "jxc_color", "color_name", "id");
    ui->comColor->clear();
    ui->comColor->addItems(colors.texts());
    const int c = ui->comColor->findText(select);
    // An unknown colour falls to the blank entry at the end: with three colours and the blank,
    // count() is 4 and index 3 is selected.
    ui->comColor->setCurrentIndex(c >= 0 ? c : ui->comColor->count() - 1);
}

// Loads everything for the current target. The colours must be filled before show(), which looks
// up the line's colour in the combo box. m_opening stays set throughout, so that filling the
// serials does not count as typing.
void TF_Cgjh_Sele::FormActivate() {
    m_opening = true;
    m_skipPriceOnce = false;
    m_written = 0;
    const GoodsFacts g = ReadGoodsFacts(m_target.goodsSn, m_target.warehouseSn);
    ShowGoodsFacts(g, {ui->lblGoodsSn, ui->lblGoodsName, ui->lblModel, ui->lblUnit, ui->lblMaker, ui->lblColor, ui->lblNote, ui->lblStock});
    ui->lblLast->setText(QStringLiteral("￥") + g.lastPurchase.toString(2) + QStringLiteral("元"));
    refillColours(QString());
    // The values last written from this dialog go along, so OpenLine() can draw on them for the
    // new opening.
    show(OpenLine(m_target, m_last_values));
    ui->cxPage->setCurrentIndex(0);
    QSqlQuery h = PurchaseHistory(m_target.goodsSn, m_target.supplierSn);
    m_history->load(h);
    QSqlQuery q = SupplierQuotes(m_target.goodsSn, m_target.supplierSn);
    m_quotes->load(q);
    // Hiding a field does not empty it: values() still reads the hidden price and tax, so a user
    // without the right saves the line with the figures that were loaded.
    const bool price = SysParams().CanSeeCostPrice;
    ui->tdj->setVisible(price);
    ui->lblLast->setVisible(price);
    ui->cxPage->setTabVisible(1, price);
    ui->cxPage->setTabVisible(2, price);
    const bool tax = CanSeePrice(SysParam("cs_hs"), "cj");
    ui->ttax->setVisible(tax);
    ui->ttaxdj->setVisible(tax);
    ui->tdzl->setVisible(StrIsTrue(SysParam("cs_jhzk")));
    ui->tsl->setFocus();
    m_opening = false;
}

// The fields are also what values() reads back, so the places shown here limit the precision kept:
// two for prices, quantity and total, four for discount and tax.
void TF_Cgjh_Sele::show(const LineValues& v) {
    ui->tdj->setText(v.price.toString(2));
    ui->tdzl->setText(v.discount.toString(4));
    ui->tsl->setText(v.qty.toString(2));
    ui->ttax->setText(v.tax.toString(4));
    ui->ttaxdj->setText(v.taxPrice.toString(2));
    ui->tzje->setText(v.total.toString(2));
    const int c = ui->comColor->findText(v.color);
    ui->comColor->setCurrentIndex(c >= 0 ? c : ui->comColor->count() - 1);
    // The earlier state is restored rather than cleared, because FormActivate() calls this while
    // its own opening phase is still running.
    const bool was = m_opening;
    m_opening = true;
    ui->mSerials->setPlainText(QString(v.serials).replace("\r\n", "\n"));
    m_opening = was;
}

LineValues TF_Cgjh_Sele::values() const {
    LineValues v;
    v.price = Decimal::fromString(ui->tdj->text());
    v.discount = Decimal::fromString(ui->tdzl->text());
    v.qty = Decimal::fromString(ui->tsl->text());
    v.tax = Decimal::fromString(ui->ttax->text());
    v.taxPrice = Decimal::fromString(ui->ttaxdj->text());
    v.total = Decimal::fromString(ui->tzje->text());
    v.color = ui->comColor->currentText();
    v.serials = ui->mSerials->toPlainText();
    return v;
}

// Recalculates from price and tax, but writes only the taxed price and the total, leaving the
// field being typed in untouched.
void TF_Cgjh_Sele::taxRule() {
    LineValues v = values();
    ApplyTax(v);
    ui->ttaxdj->setText(v.taxPrice.toString(2));
    ui->tzje->setText(v.total.toString(2));
}

// A change of quantity or discount affects only the total; the unit prices stay.
void TF_Cgjh_Sele::quantityChanged() {
    LineValues v = values();
    ui->tzje->setText(LineTotal(v.discount, v.taxPrice, v.qty).toString(2));
}

void TF_Cgjh_Sele::taxPriceTyped() {
    LineValues v = values();
    ApplyTypedTaxPrice(v);
    // The price worked back from a taxed price is shown to three places, not the usual two, and
    // values() later reads it with that extra place.
    ui->tdj->setText(v.price.toString(3));
    ui->tzje->setText(v.total.toString(2));
}

// Works backwards from the total and rewrites discount, price, tax and taxed price; the quantity
// stays as entered.
void TF_Cgjh_Sele::totalTyped() {
    LineValues v = values();
    ApplyTypedTotal(v);
    ui->tdzl->setText(v.discount.toString(4));
    ui->tdj->setText(v.price.toString(2));
    ui->ttax->setText(v.tax.toString(4));
    ui->ttaxdj->setText(v.taxPrice.toString(2));
    m_skipPriceOnce = true;
}

void TF_Cgjh_Sele::serialsChanged() {
    const QStringList s = MemoSerials(ui->mSerials->toPlainText());
    // One piece for each serial: three serials give 3, and an emptied box gives 1, not 0. setText
    // does not emit textEdited, so the total has to be updated by the direct call below.
    ui->tsl->setText(QString::number(s.isEmpty() ? 1 : s.size()));
    quantityChanged();
}

void ShowGoodsFacts(const GoodsFacts& g, const QList<QLabel*>& labels) {
    const QStringList texts{g.sn, g.name, g.model, g.unit, g.maker, g.color, g.note, g.stock.toString()};
    // Stops at the shorter of the two lists, so a caller may pass fewer labels; those it passes
    // must not be null.
    for (int i = 0; i < labels.size() && i < texts.size(); ++i)
        labels[i]->setText(texts[i]);
}

QList<ColumnSpec> SupplierQuoteColumns() {
    return {
        {"gb_bjrq", QStringLiteral("报价日期"), 90},      {"gb_bj", QStringLiteral("报价"), 80, "0.00"},
        {"g_jj", QStringLiteral("预设进价"), 80, "0.00"}, {"g_sj", QStringLiteral("预设售价"), 80, "0.00"},
        {"u_name", QStringLiteral("报价人"), 70},         {"gb_note", QStringLiteral("备注"), 120}};
}

bool TakeHistoryRow(const QTableView* grid, const ListModel& history, QLineEdit* price, QLineEdit* qty,
                    QLineEdit* tax) {
    // The row is -1 when nothing is current; the fields then keep their contents. Setting them
    // does not trigger the typing handlers, so after a true result the caller has to recalculate.
    const int r = grid->currentIndex().row();
    if (r < 0 || r >= history.rowCount()) return false;
    price->setText(Decimal::fromVariant(history.value(r, "jh_dj")).toString(2));
    qty->setText(Decimal::fromVariant(history.value(r, "jh_sl")).toString(2));
    tax->setText("0");
    return true;
}

// Works like TakeHistoryRow(), but a quotation has no quantity, so the one entered stays.
bool TakeQuoteRow(const QTableView* grid, const ListModel& quotes, QLineEdit* price, QLineEdit* tax) {
    const int r = grid->currentIndex().row();
    if (r < 0 || r >= quotes.rowCount()) return false;
    price->setText(Decimal::fromVariant(quotes.value(r, "gb_bj")).toString(2));
    tax->setText("0");
    return true;
}

void TF_Cgjh_Sele::historyChosen() {
    if (TakeHistoryRow(ui->gridHistory, *m_history, ui->tdj, ui->tsl, ui->ttax)) taxRule();
}

void TF_Cgjh_Sele::quoteChosen() {
    if (TakeQuoteRow(ui->gridQuotes, *m_quotes, ui->tdj, ui->ttax)) taxRule();
}

void TF_Cgjh_Sele::btnOKClick() {
    const LineValues v = values();
    // When refuse() returns false the dialog stays open with the entries in place, and the
    // remembered values do not change.
    if (!refuse(WriteLine(m_target, v, &m_written))) return;
    m_last_values = v;
    // A count of serials belongs to those serials and is not carried over: a line with three
    // serials is remembered with quantity 1, while one without serials keeps its quantity, say 5.
    if (!MemoSerials(v.serials).isEmpty()) m_last_values.qty = Decimal(1);
    accept();
}
