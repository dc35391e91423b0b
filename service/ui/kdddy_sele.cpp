// The waybill entry: the sender and receiver, picked from recent receivers or customers, saved and
// printed on the carrier's template.
#include "clock.h"
#include "kdddy.h"
#include "menuregistry.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "ui_kdddy_sele.h"
#include "uikit.h"
#include <QDoubleValidator>
#include <QHeaderView>
#include <QKeyEvent>

namespace {
// Used both to read a waybill's date and to write it back, so the two directions agree.
const QString kDay = QStringLiteral("yyyy-MM-dd");

// The entry while it exists, so that the carrier list's "确定" can refill its carriers.
TF_Kdddy_Sele* g_entry = nullptr;

void setupPickGrid(QTableWidget* grid, const QStringList& captions) {
    grid->setColumnCount(int(captions.size()));
    grid->setHorizontalHeaderLabels(captions);
    grid->verticalHeader()->hide();
    // Rows are picked whole and one at a time, and cells cannot be edited, so the current row
    // alone identifies the choice.
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
}

void fillPickGrid(QTableWidget* grid, const QList<QStringList>& rows) {
    // Grid row r shows entry r of the list it was built from. Filtering hides rows without moving
    // them, so a row number stays valid as an index into m_recent or m_customers.
    grid->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
}

// Hides the rows whose search text does not contain the key; the first shown row becomes current.
void filterPickGrid(QTableWidget* grid, const QList<Receiver>& rows, const QString& key) {
    int first = -1;
    for (int r = 0; r < grid->rowCount() && r < rows.size(); ++r) {
        const bool match = key.isEmpty() || rows[r].search.contains(key, Qt::CaseInsensitive);
        grid->setRowHidden(r, !match);
        if (match && first < 0) first = r;
    }
    // If rows 2 and 4 match, row 2 becomes current. With no match the current row stays where it
    // was, now hidden, and shownCurrentRow() turns that into -1.
    if (first >= 0) grid->setCurrentCell(first, 0);
}

int shownCurrentRow(QTableWidget* grid) {
    const int r = grid->currentRow();
    // A row hidden by the filter counts as no choice, so a receiver the user cannot see is not
    // taken over.
    return r >= 0 && !grid->isRowHidden(r) ? r : -1;
}

QString amountText(Decimal d) {
    // Two decimals, the same precision to which save() rounds weight and freight.
    return d.toString(2);
}
} // namespace

// ---- the waybill entry ------------------------------------------------------------------------

TF_Kdddy_Sele::TF_Kdddy_Sele(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Kdddy_Sele) {
    ui->setupUi(this);
    g_entry = this;
    setupPickGrid(ui->gridRecent,
                  {QStringLiteral("收件人"), QStringLiteral("单位名称"), QStringLiteral("联系电话"),
                   QStringLiteral("手机"), QStringLiteral("收件地址")});
    setupPickGrid(ui->gridCustomer,
                  {QStringLiteral("客户名称"), QStringLiteral("联系人"), QStringLiteral("联系电话"),
                   QStringLiteral("联系地址"), QStringLiteral("所属地区")});
    for (QLineEdit* e : {ui->tzl, ui->tje}) {
        auto* v = new QDoubleValidator(0, 999999.99, 2, e);
        // Standard notation keeps exponents such as 1e5 out of the two number fields. The
        // validator does not reject unfinished input while typing, so save() still checks the
        // conversion.
        v->setNotation(QDoubleValidator::StandardNotation);
        e->setValidator(v);
    }
    onClick(ui->btnOK, &TF_Kdddy_Sele::btnOKClick);
    onClick(ui->btnPrint, &TF_Kdddy_Sele::btnPrintClick);
    onClick(ui->btnRecent, &TF_Kdddy_Sele::btnRecentClick);
    onClick(ui->btnCustomer, &TF_Kdddy_Sele::btnCustomerClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    onClick(ui->btnRecentOK, &TF_Kdddy_Sele::takeRecent);
    connect(ui->btnRecentExit, &QPushButton::clicked, ui->pnlRecent, &QWidget::hide);
    onClick(ui->btnCustomerOK, &TF_Kdddy_Sele::takeCustomer);
    connect(ui->btnCustomerExit, &QPushButton::clicked, ui->pnlCustomer, &QWidget::hide);
    onSignal(ui->gridRecent, &QTableWidget::cellDoubleClicked, [this] { takeRecent(); });
    onSignal(ui->gridCustomer, &QTableWidget::cellDoubleClicked, [this] { takeCustomer(); });
    // textEdited reacts to typing but not to setText(), so filling in a picked receiver does not
    // narrow the recent list. The customer search uses textChanged, which also fires when the box
    // is cleared from code.
    onSignal(ui->tsjr, &QLineEdit::textEdited, [this] { filterRecent(); });
    onSignal(ui->tfind, &QLineEdit::textChanged, [this] { filterCustomers(); });
    // This signal also fires when code changes the index; m_loading tells carrierChosen() to
    // ignore those changes.
    onSignal(ui->comCarrier, &QComboBox::currentIndexChanged, [this](int index) { carrierChosen(index); });
    bindKeys(ui->btnOK, ui->btnExit);
}

TF_Kdddy_Sele* TF_Kdddy_Sele::shownEntry() {
    return g_entry;
}

TF_Kdddy_Sele::~TF_Kdddy_Sele() {
    // Another entry may have registered itself since; its pointer must not be wiped.
    if (g_entry == this) g_entry = nullptr;
    delete ui;
}

void TF_Kdddy_Sele::fillCarriers(const QString& selectSn) {
    // The previous value is restored rather than set to false, because FormActivate() calls this
    // while it is still loading and needs the flag to stay on.
    const bool loading = m_loading;
    m_loading = true;
    ui->comCarrier->clear();
    for (const Carrier& c : Carriers())
        ui->comCarrier->addItem(c.name, c.sn);
    // The last item is not a carrier: its value "-1" makes carrierChosen() open the carrier list.
    ui->comCarrier->addItem(kNewCarrierItem, QStringLiteral("-1"));
    const int at = selectSn.isEmpty() ? -1 : ui->comCarrier->findData(selectSn);
    // The extra item always counts as one, so a count above 1 means a real carrier exists. With
    // two carriers and an unknown number the first is chosen; with none the box stays empty
    // instead of resting on the extra item.
    ui->comCarrier->setCurrentIndex(at >= 0 ? at : (ui->comCarrier->count() > 1 ? 0 : -1));
    m_loading = loading;
}

void TF_Kdddy_Sele::carrierChosen(int index) {
    if (m_loading || index < 0 || ui->comCarrier->itemData(index).toString() != QLatin1String("-1")) return;
    {
        // The extra item must not stay selected: it would be read as the carrier, and choosing it
        // again would change no index and so open nothing.
        const QSignalBlocker block(ui->comCarrier);
        ui->comCarrier->setCurrentIndex(-1);
    }
    OpenMenuWindow(QStringLiteral("TF_Kdgs"));
}

void TF_Kdddy_Sele::FormActivate() {
    // The print dialog's return re-activates the window; the fields stay as they are.
    if (m_printing) return;
    ui->pnlRecent->hide();
    ui->pnlCustomer->hide();
    m_customers = CustomerReceivers();
    QList<QStringList> rows;
    for (const Receiver& r : m_customers)
        rows << QStringList{r.company, r.receiver, r.phone, r.address, r.destination};
    fillPickGrid(ui->gridCustomer, rows);
    ui->tfind->clear();
    filterCustomers();

    // From here to the end of the method, index changes come from code and must not open the
    // carrier list.
    m_loading = true;
    m_recent = RecentReceivers();
    rows.clear();
    for (const Receiver& r : m_recent)
        rows << QStringList{r.receiver, r.company, r.phone, r.mobile, r.address};
    fillPickGrid(ui->gridRecent, rows);
    filterRecent();
    fillCarriers();

    Session& s = session();
    // Forget the waybill of an earlier activation, so that saving a new one does not rewrite it.
    m_id = 0;
    if (s.ModuleCode == kWaybillModiMode) {
        showWaybill(ReadWaybill(s.PickedKey.toLongLong()));
    } else {
        Waybill w;
        w.date = Clock::now().date().toString(kDay);
        // The sender is the shop; name, origin and postcode stay as typed last time.
        const TSystemParams& p = SysParams();
        w.senderCompany = p.c_name;
        w.senderAddress = p.c_address;
        w.senderPhone = p.c_tele;
        w.senderMobile = p.c_tele;
        w.sender = ui->tjjr->text();
        w.origin = ui->tsrc->text();
        w.senderZip = ui->tzip->text();
        // The session holds a sale's number when the entry was opened for a sale; the waybill list
        // clears it before adding.
        const Waybill ofSale = WaybillOfSale(s.CurContractSn);
        if (ofSale.id > 0) {
            // One waybill per sale: opening the entry again edits it.
            showWaybill(ofSale);
        } else {
            // No waybill exists for this sale yet, so the receiver and freight come from the sale
            // and the sender from the values set above.
            const Waybill sale = ReceiverOfSale(s.CurContractSn);
            w.freight = sale.freight;
            w.receiver = sale.receiver;
            w.destination = sale.destination;
            w.receiverCompany = sale.receiverCompany;
            w.receiverAddress = sale.receiverAddress;
            w.receiverPhone = sale.receiverPhone;
            w.receiverMobile = sale.receiverMobile;
            showWaybill(w);
            ui->comCarrier->setCurrentIndex(ui->comCarrier->count() > 1 ? 0 : -1);
        }
    }
    m_loading = false;
    ui->comCarrier->setFocus();
}

void TF_Kdddy_Sele::showWaybill(const Waybill& w) {
    // The id decides what a later save writes to; a waybill not yet stored brings 0.
    m_id = w.id;
    // A stored waybill selects its own carrier, and one that is no longer in the list leaves the
    // box empty. For a new waybill the choice is left to the caller.
    if (w.id > 0) ui->comCarrier->setCurrentIndex(ui->comCarrier->findData(w.carrierSn));
    const QDate d = QDate::fromString(w.date.left(10), kDay);
    // A missing or unreadable date falls back to today instead of leaving the previous one in the
    // field.
    ui->dtDate->setDate(d.isValid() ? d : Clock::now().date());
    ui->tdh->setText(w.number);
    ui->tzl->setText(amountText(w.weight));
    ui->tje->setText(amountText(w.freight));
    ui->tjjr->setText(w.sender);
    ui->tsrc->setText(w.origin);
    ui->tdwmc->setText(w.senderCompany);
    ui->taddress->setText(w.senderAddress);
    ui->ttele->setText(w.senderPhone);
    ui->tmobile->setText(w.senderMobile);
    ui->tzip->setText(w.senderZip);
    ui->tsjr->setText(w.receiver);
    ui->tdest->setText(w.destination);
    ui->tdwmc2->setText(w.receiverCompany);
    ui->taddress2->setText(w.receiverAddress);
    ui->ttele2->setText(w.receiverPhone);
    ui->tmobile2->setText(w.receiverMobile);
    ui->tzip2->setText(w.receiverZip);
    ui->tnote->setText(w.note);
}

// Weight and freight are left out because their text may fail to convert; save() adds them.
Waybill TF_Kdddy_Sele::readFields() const {
    Waybill w;
    w.id = m_id;
    w.saleNo = session().CurContractSn;
    // With nothing selected the carrier number is empty, which is what CheckWaybill() then gets to
    // see.
    w.carrierSn = ui->comCarrier->currentIndex() >= 0 ? ui->comCarrier->currentData().toString() : QString();
    w.date = ui->dtDate->date().toString(kDay);
    w.number = ui->tdh->text();
    w.sender = ui->tjjr->text();
    w.origin = ui->tsrc->text();
    w.senderCompany = ui->tdwmc->text();
    w.senderAddress = ui->taddress->text();
    w.senderPhone = ui->ttele->text();
    w.senderMobile = ui->tmobile->text();
    w.senderZip = ui->tzip->text();
    w.receiver = ui->tsjr->text();
    w.destination = ui->tdest->text();
    w.receiverCompany = ui->tdwmc2->text();
    w.receiverAddress = ui->taddress2->text();
    w.receiverPhone = ui->ttele2->text();
    w.receiverMobile = ui->tmobile2->text();
    w.receiverZip = ui->tzip2->text();
    w.note = ui->tnote->text();
    return w;
}

bool TF_Kdddy_Sele::save() {
    Waybill w = readFields();
    bool okWeight = true, okFreight = true;
    const QString zl = ui->tzl->text().trimmed(), je = ui->tje->text().trimmed();
    // An empty field means zero and leaves its flag true; the flag can turn false just for text
    // that was actually converted.
    w.weight = zl.isEmpty() ? Decimal() : Decimal::fromString(zl, &okWeight).rounded(2);
    w.freight = je.isEmpty() ? Decimal() : Decimal::fromString(je, &okFreight).rounded(2);
    const Outcome check = CheckWaybill(w);
    // refuse() returns true when the outcome is fine. The field check is reported before a bad
    // number, and nothing is stored until both have passed.
    if (!refuse(check)) return false;
    if (!okWeight || !okFreight) return refuse(Outcome::refuse(kWaybillNumberText));
    const WaybillSaved saved = SaveWaybill(w, session().CurOperName);
    if (!refuse(saved.outcome)) return false;
    // Saved once, the entry rewrites that row from now on.
    m_id = saved.id;
    return true;
}

void TF_Kdddy_Sele::btnOKClick() {
    if (!save()) return;
    accept();
}

void TF_Kdddy_Sele::btnPrintClick() {
    // Set before saving and kept through printing, so that a re-activation in between makes
    // FormActivate() return early and m_id and the fields survive.
    m_printing = true;
    const bool saved = save();
    if (saved) {
        // Exactly the waybill just saved, whatever other workstations save meanwhile.
        Report r;
        r.loadTemplate(CarrierTemplate(ui->comCarrier->currentData().toString()));
        r.setDataSet(kWaybillSet, WaybillPrintSet(m_id));
        PrintOptions options;
        options.showDialog = ui->chkPrintSetup->isChecked();
        // A print that returns false without an error text passes silently.
        if (!r.print(options, this) && !r.lastError().isEmpty()) ShowInfo(r.lastError());
    }
    m_printing = false;
    // Closing depends on the save alone: after a failed print the waybill is still stored, while a
    // refused save keeps the window open.
    if (saved) accept();
}

void TF_Kdddy_Sele::btnRecentClick() {
    // The two panels are never opened together; each button hides the other one first.
    ui->pnlCustomer->hide();
    ui->pnlRecent->show();
    ui->gridRecent->setFocus();
}

void TF_Kdddy_Sele::btnCustomerClick() {
    ui->pnlRecent->hide();
    ui->pnlCustomer->show();
    ui->tfind->setFocus();
}

void TF_Kdddy_Sele::filterRecent() {
    // The key is the receiver field of the form itself, so typing a name there also narrows the
    // recent list.
    filterPickGrid(ui->gridRecent, m_recent, ui->tsjr->text().trimmed());
}

void TF_Kdddy_Sele::filterCustomers() {
    filterPickGrid(ui->gridCustomer, m_customers, ui->tfind->text().trimmed());
}

void TF_Kdddy_Sele::showReceiver(const Receiver& x, const QString& zip) {
    ui->tsjr->setText(x.receiver);
    ui->tdest->setText(x.destination);
    ui->tdwmc2->setText(x.company);
    ui->taddress2->setText(x.address);
    ui->ttele2->setText(x.phone);
    ui->tmobile2->setText(x.mobile);
    ui->tzip2->setText(zip);
}

void TF_Kdddy_Sele::takeRecent() {
    const int r = shownCurrentRow(ui->gridRecent);
    // Without a visible current row the fields stay as they are and the panel just closes.
    if (r >= 0 && r < m_recent.size()) showReceiver(m_recent[r], m_recent[r].zip);
    ui->pnlRecent->hide();
}

void TF_Kdddy_Sele::takeCustomer() {
    ui->pnlCustomer->hide();
    const int r = shownCurrentRow(ui->gridCustomer);
    // A customer's postcode is not kept: the field is emptied.
    if (r >= 0 && r < m_customers.size()) showReceiver(m_customers[r], QString());
}

bool TF_Kdddy_Sele::enterMovesOn(QWidget* focused) const {
    // Enter moves on from line edits, except in the customer search box; for other widgets the
    // answer is false.
    return qobject_cast<QLineEdit*>(focused) && focused != ui->tfind;
}

bool TF_Kdddy_Sele::functionKey(int key) {
    // F2 has a meaning here just while the customer panel is up, where it returns the focus to the
    // search box.
    if (key != Qt::Key_F2 || ui->pnlCustomer->isHidden()) return false;
    ui->tfind->setFocus();
    return true;
}

void TF_Kdddy_Sele::keyPressEvent(QKeyEvent* e) {
    // F5 and Esc belong to a panel while it is up.
    if (e->key() == Qt::Key_F5 || e->key() == Qt::Key_Escape) {
        const bool take = e->key() == Qt::Key_F5;
        if (!ui->pnlRecent->isHidden()) {
            take ? takeRecent() : ui->pnlRecent->hide();
            // The key ends here; passed on, it would also reach the entry's own handling behind
            // the panel.
            return;
        }
        if (!ui->pnlCustomer->isHidden()) {
            take ? takeCustomer() : ui->pnlCustomer->hide();
            return;
        }
    }
    TF_Base::keyPressEvent(e);
}
