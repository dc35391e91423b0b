#pragma once
// The header of a sale or a customer return as its entry page shows it: number, customer (the one
// picked, and the text of the box), warehouse, salesman, date, note, invoice and account. Both
// forms name these fields alike (tkhName, comCk, comUser, tnote, tfpno, tfpje, comYhzh); what a
// kind has besides (the amount received or refunded, settlement, freight) its window reads itself.
// The same for the document the pickers and line editors of the two windows put their lines into.
#include "decimal.h"
#include "docfields.h"
#include "session.h"
#include <QComboBox>
#include <QLineEdit>

class TPendingPage;

// Where the pickers and line editors of a sale or a return put their lines: the document of the
// entry page, or the pending one focused on the pending page.
struct EntryContext {
    QString docNo, warehouseSn, customerSn, date;
    qint64 pendingHeaderId = 0; // the pending document served; 0 for the entry page
};

// The pending document focused on the page, its date in dateColumn; empty without one.
EntryContext PendingContext(const TPendingPage& page, const QString& dateColumn);

template <class Form> EntryContext EntryPageContext(const Form& ui, const QString& docNo, const QString& date) {
    EntryContext c;
    c.docNo = docNo;
    c.warehouseSn = ComboCode(ui.comCk);
    c.customerSn = session().CurCustomerSn;
    c.date = date;
    return c;
}

template <class Form, class Header>
void ReadEntryHeader(const Form& ui, Header& h, const QString& docNo, const QString& date) {
    h.docNo = docNo;
    h.customerSn = session().CurCustomerSn;
    h.customerText = ui.tkhName->text();
    h.warehouseSn = ComboCode(ui.comCk);
    h.userSn = ComboCode(ui.comUser);
    h.date = date;
    h.note = ui.tnote->text();
    h.invoiceNo = ui.tfpno->text();
    h.invoiceAmount = Decimal::fromString(ui.tfpje->text());
    h.account = ui.comYhzh->currentText();
}
