/*
 * Edits one stock adjustment line in a dialog that gathers everything in m_edit and hands it over
 * in one piece on OK. The caller names the line through setTarget, activation reads its stored
 * values with OpenAdjustLine and fills the fields, and btnOKClick copies the fields back for
 * ApplyAdjustLine. In between, serials ticked in the stock list can be moved into the serial box,
 * and a change of that box recomputes the quantity.
 */
#include "bsby_sele.h"
#include "core/bjgl.h"
#include "core/saleshistory.h"
#include "dataaccess.h"
#include "gridkit.h"
#include "listwindow.h"
#include "picklists.h"
#include "quotelist.h"
#include "salescombos.h"
#include "serialpick.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"
#include "ui_bsby_sele.h"
#include <QRegularExpressionValidator>

using namespace inventory;

TF_Bsby_Sele::TF_Bsby_Sele(QWidget* parent)
    : TF_Base(parent), ui(new Ui::TF_Bsby_Sele), m_history(new ListModel(this)) {
    ui->setupUi(this);
    ui->tsl->setValidator(
        new QRegularExpressionValidator(QRegularExpression("-?\\d{0,8}(\\.\\d{0,2})?"), ui->tsl));
    BindGrid(ui->gridHistory, m_history, SalesHistoryColumns());
    // "报价记录" joins as the last page, shown only when the customer has quotations of the goods.
    m_quotes = new TQuoteList(ui->cxPage);
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Bsby_Sele::btnOKClick);
    onClick(ui->btnTake, &TF_Bsby_Sele::btnTakeClick);
    onClick(ui->btnExit, [this] { reject(); });
    InstallSearchKeyFilter(ui->tSerialKey);
    InstallSerialBoxFilter(ui->mSerials);
    InstallSearchKeyFilter(ui->tnote);
    onSignal(ui->mSerials, &QPlainTextEdit::textChanged, [this] { serialsChanged(); });
    onSignal(ui->tSerialKey, &QLineEdit::textChanged, [this] { loadSerials(); });
    StoreSerialTicks(this, ui->listSerials);
}

TF_Bsby_Sele::~TF_Bsby_Sele() {
    delete ui;
}

// Has to run before activation, because FormActivate finds its line through m_edit. Starting from
// a fresh AdjustLineEdit keeps the quantity, note, colour and serials of an earlier line from
// carrying over.
void TF_Bsby_Sele::setTarget(Adjust kind, LineMode mode, qint64 rowId, const QString& goodsSn,
                             const QString& warehouse) {
    m_edit = AdjustLineEdit{};
    m_edit.kind = kind;
    m_edit.mode = mode;
    m_edit.rowId = rowId;
    m_edit.goodsSn = goodsSn;
    m_edit.warehouse = warehouse;
}

void TF_Bsby_Sele::FormActivate() {
    setWindowTitle(QStringLiteral("商品信息(") + AdjustKindOf(m_edit.kind).title + QStringLiteral(")"));
    const AdjustLineStart s =
        OpenAdjustLine(m_edit.kind, m_edit.mode, m_edit.rowId, m_edit.goodsSn, m_edit.warehouse);
    ui->lblGoodsSn->setText(m_edit.goodsSn);
    ui->lblGoodsName->setText(s.goodsName);
    ui->lblModel->setText(s.spec);
    ui->lblUnit->setText(s.unit);
    ui->lblGoodsColor->setText(s.color);
    ui->lblMaker->setText(s.maker);
    ui->lblNote->setText(s.goodsNote);
    ui->lblStock->setText(s.stock.toString());
    ui->comColor->clear();
    ComboItems colors;
    FillCxComboFromTableBlankLast(colors, "jxc_color", "color_name", "id");
    ui->comColor->addItems(colors.texts());
    // findText gives -1 for a colour that is not in the list; max turns that into 0, so the first
    // entry is selected.
    ui->comColor->setCurrentIndex(std::max(0, ui->comColor->findText(s.lineColor)));
    ShowStoredSerials(ui->mSerials, s.serials);
    // Set after the serial box, because filling that box can fire serialsChanged, which would
    // replace the stored quantity with the serial count.
    ui->tsl->setText(s.qty.toString());
    ui->tnote->setText(s.note);
    ui->tSerialKey->clear();
    loadSerials();
    QSqlQuery sales = AdjustGoodsSales(m_edit.goodsSn);
    m_history->load(sales);
    m_quotes->showQuotes(sales::QuoteParty::Customer, m_edit.goodsSn, session().CurCustomerSn);
    m_quotes->setPriceColumns(SysParams().CanSeeSalesPrice, SysParams().CanSeeCostPrice);
    ui->cxPage->setCurrentIndex(ui->cxPage->indexOf(ui->mSerials->parentWidget()));
    ui->tsl->setFocus();
    ui->tsl->selectAll();
}

void TF_Bsby_Sele::loadSerials() {
    LoadSerialPicks(ui->listSerials, m_edit.goodsSn, m_edit.warehouse, ui->tSerialKey->text(), Qt::CaseInsensitive);
}

void TF_Bsby_Sele::serialsChanged() {
    ui->tsl->setText(QString::number(SerialBoxQuantity(ui->mSerials->toPlainText())));
}

// Appends the ticked serials to the box, skipping those that already stand there as a whole line:
// with "A1" and "A2" in the box and A2 and B3 ticked, only B3 is added. Ticks are cleared for
// skipped serials too, and setting the text updates the quantity through serialsChanged.
void TF_Bsby_Sele::btnTakeClick() {
    QString text = ui->mSerials->toPlainText();
    for (int i = 0; i < ui->listSerials->count(); ++i) {
        QListWidgetItem* it = ui->listSerials->item(i);
        if (it->checkState() != Qt::Checked) continue;
        if (!text.split('\n').contains(it->text())) {
            if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
            text += it->text();
        }
        SetSerialTick(it->data(Qt::UserRole).toLongLong(), false);
    }
    ui->mSerials->setPlainText(text);
    loadSerials();
}

void TF_Bsby_Sele::btnOKClick() {
    m_edit.qty = Decimal::fromString(ui->tsl->text());
    m_edit.note = ui->tnote->text();
    m_edit.color = ui->comColor->currentText();
    m_edit.serials = ui->mSerials->toPlainText();
    // When the result is refused the dialog stays open with its entries, so they can be corrected
    // and confirmed again.
    if (!refuse(ApplyAdjustLine(m_edit))) return;
    accept();
}
