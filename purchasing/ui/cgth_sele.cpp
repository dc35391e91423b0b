/*
 * Edits one line of a purchase return. The opener sets the target first; activation loads the
 * goods' facts, the history, the quotations and the serials in stock, and then the line's own
 * values. While the operator types, price, tax and taxed price are derived from one another and
 * the serial list drives the quantity. OK gathers the fields through values() and writes them
 * against the target, closing only when the write is accepted.
 */
#include "cgth_sele.h"
#include "cgjh_add.h"
#include "docentry.h"
#include "docfields.h"
#include "picklists.h"
#include "rights.h"
#include "settingscache.h"
#include "textutil.h"
#include "uikit.h"
#include "ui_cgth_sele.h"
#include <QKeyEvent>

using namespace purchasing;

TF_Cgth_Sele::TF_Cgth_Sele(QWidget* parent)
    : TRecordDialog(parent), ui(new Ui::TF_Cgth_Sele), m_history(new ListModel(this)),
      m_quotes(new ListModel(this)) {
    ui->setupUi(this);
    BindGrid(ui->gridHistory, m_history, PurchaseHistoryColumns());
    BindGrid(ui->gridQuotes, m_quotes, SupplierQuoteColumns());
    bindButtons(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Cgth_Sele::btnOKClick);
    onClick(ui->btnSerials, &TF_Cgth_Sele::btnSerialsClick);
    onClick(ui->btnExit, [this] { reject(); });
    // textEdited fires for typing but not for setText(), so the two price fields can fill each
    // other without looping.
    onSignal(ui->tgpjjj, &QLineEdit::textEdited, [this] { priceChanged(); });
    onSignal(ui->ttax, &QLineEdit::textEdited, [this] { priceChanged(); });
    onSignal(ui->ttaxdj, &QLineEdit::textEdited, [this] { taxPriceTyped(); });
    // Filling the memo in FormActivate() also fires textChanged. Unguarded, a stored quantity of 3
    // without serials would be overwritten with 1.
    onSignal(ui->mSerials, &QPlainTextEdit::textChanged, [this] {
        if (!m_opening) serialsChanged();
    });
    onSignal(ui->tSerialKey, &QLineEdit::textChanged, [this] { loadSerials(); });
    onSignal(ui->gridHistory, &QTableView::doubleClicked, [this] { historyChosen(); });
    onSignal(ui->gridQuotes, &QTableView::doubleClicked, [this] { quoteChosen(); });
    InstallSearchKeyFilter(ui->tSerialKey);
    ui->mSerials->installEventFilter(this);
}

TF_Cgth_Sele::~TF_Cgth_Sele() {
    delete ui;
}

void TF_Cgth_Sele::FormActivate() {
    m_opening = true;
    const GoodsFacts g = ReadGoodsFacts(m_target.goodsSn, m_target.context.warehouseSn);
    ShowGoodsFacts(g, {ui->lblGoodsSn, ui->lblGoodsName, ui->lblModel, ui->lblUnit, ui->lblMaker, ui->lblColor,
                       ui->lblNote, ui->lblStock});
    ComboItems colors;
    FillCxComboFromTableBlankLast(colors, "jxc_color", "color_name", "id");
    ui->comColor->clear();
    ui->comColor->addItems(colors.texts());
    QSqlQuery h = PurchaseHistory(m_target.goodsSn, m_target.context.supplierSn);
    m_history->load(h);
    QSqlQuery q = SupplierQuotes(m_target.goodsSn, m_target.context.supplierSn);
    m_quotes->load(q);
    ClearSerialTicks(m_target.goodsSn);
    ui->tSerialKey->clear();
    // Clearing the key fires a reload only if it held text, so the list is loaded explicitly for
    // the new goods and warehouse.
    loadSerials();
    // Page 2 is brought to the front because pages 0 and 1 may be hidden below.
    ui->cxPage->setCurrentIndex(2);

    const LineValues v = OpenReturnLine(m_target);
    ui->tgpjjj->setText(v.price.toString());
    ui->tsl->setText(v.qty.toString());
    ui->ttax->setText(v.tax.toString());
    ui->ttaxdj->setText(v.taxPrice.toString());
    const int c = ui->comColor->findText(v.color);
    // A colour that is not in the list falls back to the last entry.
    ui->comColor->setCurrentIndex(c >= 0 ? c : ui->comColor->count() - 1);
    ui->mSerials->setPlainText(QString(v.serials).replace("\r\n", "\n"));

    const bool price = SysParams().CanSeeCostPrice;
    ui->tgpjjj->setVisible(price);
    ui->lbl_tgpjjj->setVisible(price);
    ui->cxPage->setTabVisible(0, price);
    ui->cxPage->setTabVisible(1, price);
    const bool tax = CanSeePrice(SysParam("cs_hs"), "cj");
    for (QWidget* w : std::initializer_list<QWidget*>{
             ui->ttax, ui->ttaxdj, ui->lblPercent, ui->lbl_ttax, ui->lbl_ttaxdj})
        w->setVisible(tax);
    ui->tsl->setFocus();
    m_opening = false;
}

bool TF_Cgth_Sele::enterMovesOn(QWidget* focused) const {
    // Enter in the serial list starts the next serial.
    return focused != ui->mSerials && TRecordDialog::enterMovesOn(focused);
}

bool TF_Cgth_Sele::eventFilter(QObject* watched, QEvent* event) {
    // The key release is used because the memo has by then already applied the key press.
    if (watched == ui->mSerials && event->type() == QEvent::KeyRelease) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Backspace || k == Qt::Key_Space ||
            k == Qt::Key_Delete) {
            // Blank lines are dropped; the line just started by Enter stays.
            QStringList lines = ui->mSerials->toPlainText().split('\n');
            // After Enter, "A" plus an empty line stays as it is; after Backspace the same text
            // becomes just "A". An empty line between two serials is dropped for either key.
            const bool trailing = !lines.isEmpty() && lines.last().trimmed().isEmpty() &&
                                  (k == Qt::Key_Return || k == Qt::Key_Enter);
            lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
            const QString clean = lines.join('\n') + (trailing && !lines.isEmpty() ? "\n" : "");
            // The text is replaced only when it differs, since replacing it moves the cursor and
            // counts the serials again.
            if (clean != ui->mSerials->toPlainText()) {
                ui->mSerials->setPlainText(clean);
                ui->mSerials->moveCursor(QTextCursor::End);
            }
        }
    }
    return TRecordDialog::eventFilter(watched, event);
}

LineValues TF_Cgth_Sele::values() const {
    LineValues v;
    v.price = Decimal::fromString(ui->tgpjjj->text());
    v.qty = Decimal::fromString(ui->tsl->text());
    v.tax = Decimal::fromString(ui->ttax->text());
    v.taxPrice = Decimal::fromString(ui->ttaxdj->text());
    v.color = ui->comColor->currentText();
    v.serials = ReplaceSpecialChars2(ui->mSerials->toPlainText().trimmed());
    return v;
}

// Runs when the price or the tax changes: the taxed price is recalculated from the two.
// taxPriceTyped() works the other way and derives the price from a typed taxed price.
void TF_Cgth_Sele::priceChanged() {
    LineValues v = values();
    ApplyTax(v);
    ui->ttaxdj->setText(v.taxPrice.toString());
}

void TF_Cgth_Sele::taxPriceTyped() {
    LineValues v = values();
    ApplyTypedTaxPrice(v);
    ui->tgpjjj->setText(v.price.toString());
}

void TF_Cgth_Sele::serialsChanged() {
    const QStringList s = MemoSerials(ui->mSerials->toPlainText());
    // One serial stands for one piece, so three serials give a quantity of 3; an emptied list
    // gives 1, not 0.
    ui->tsl->setText(QString::number(s.isEmpty() ? 1 : s.size()));
}

// Rebuilds the list with every box unticked, so ticks not yet taken over by btnSerialsClick() are
// lost when the search key changes. An empty key keeps all serials; otherwise any part of a serial
// matches, ignoring case.
void TF_Cgth_Sele::loadSerials() {
    const QSignalBlocker block(ui->listSerials);
    ui->listSerials->clear();
    const QString key = ReplaceSpecialChars(ui->tSerialKey->text().trimmed());
    QSqlQuery q = SerialsInStock(m_target.goodsSn, m_target.context.warehouseSn);
    while (q.next()) {
        const QString serial = ValueText(q.value(1));
        if (!key.isEmpty() && !serial.contains(key, Qt::CaseInsensitive)) continue;
        auto* it = new QListWidgetItem(serial, ui->listSerials);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
}

void TF_Cgth_Sele::btnSerialsClick() {
    QStringList ticked;
    for (int i = 0; i < ui->listSerials->count(); ++i) {
        QListWidgetItem* it = ui->listSerials->item(i);
        if (it->checkState() != Qt::Checked) continue;
        ticked << it->text();
        // Unticked once taken, so a second click does not append the same serials again. Setting
        // the memo afterwards also updates the quantity through serialsChanged().
        it->setCheckState(Qt::Unchecked);
    }
    ui->mSerials->setPlainText(AppendSerials(ui->mSerials->toPlainText(), ticked));
}

void TF_Cgth_Sele::historyChosen() {
    // The row's values are put in by code, which does not fire textEdited, so the taxed price has
    // to be recalculated here.
    if (TakeHistoryRow(ui->gridHistory, *m_history, ui->tgpjjj, ui->tsl, ui->ttax)) priceChanged();
}

void TF_Cgth_Sele::quoteChosen() {
    if (TakeQuoteRow(ui->gridQuotes, *m_quotes, ui->tgpjjj, ui->ttax)) priceChanged();
}

void TF_Cgth_Sele::btnOKClick() {
    // A refused write leaves the dialog open with everything that was typed.
    if (!refuse(WriteReturnLine(m_target, values()))) return;
    accept();
}
