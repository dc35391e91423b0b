/*
 * Describes the focused pending document for the dialogs that add or edit its lines; without a
 * focused row all texts stay empty and pendingHeaderId stays 0.
 */
#include "entryheader.h"
#include "pendingpage.h"

EntryContext PendingContext(const TPendingPage& page, const QString& dateColumn) {
    EntryContext c;
    if (page.currentRow() < 0) return c;
    c.pendingHeaderId = page.currentId();
    c.docNo = page.currentNo();
    c.warehouseSn = page.currentText("ck_sn");
    c.customerSn = page.currentText("kh_sn");
    c.date = page.currentText(dateColumn);
    return c;
}
