#pragma once
// The header of a sale or a customer return as its entry page shows it: number, customer (the one
// picked, and the text of the box), warehouse, salesman, date, note, invoice and account. Both
// forms name these fields alike (tkhName, comCk, comUser, tnote, tfpno, tfpje, comYhzh); what a
// kind has besides (the amount received or refunded, settlement, freight) its window reads itself.
#include "decimal.h"
#include "docfields.h"
#include "session.h"
#include <QComboBox>
#include <QLineEdit>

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
