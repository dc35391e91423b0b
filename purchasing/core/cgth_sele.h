#pragma once
// The purchase-return line editor's rules: what a line opens with, the serial numbers in stock it
// offers, and the checks and the write of OK for the four places a return line is edited from.
// The figures follow the purchase line's rules with the discount fixed at 1.
#include "cgjh_sele.h"
#include "cgth_add.h"
#include "decimal.h"
#include "messages.h"
#include <QSqlQuery>
#include <QString>

namespace purchasing {

enum class ReturnLineMode {
    StageNew,    // "cgth_add": a new scratch row of the picker
    StageChange, // "cgth_modi": a staged scratch row
    Entry,       // "cgth": a line of the return being entered
    Pending,     // "cgth_modish": a line of a pending return
};
ReturnLineMode ReturnLineModeFromCode(const QString& moduleCode);

struct ReturnLineTarget {
    ReturnLineMode mode = ReturnLineMode::StageNew;
    QString goodsSn;
    ReturnContext context; // the document the line belongs to or will be copied into
    qint64 rowId = 0;      // the scratch row or line changed; 0 for a new one
};

// The values the editor opens with: a new row the proposed purchase price (cs_cgdj), quantity 1,
// the default tax rate and the goods' colour; otherwise the row as stored.
LineValues OpenReturnLine(const ReturnLineTarget& t);

// The serial numbers of the goods in stock in the warehouse, by id: id, t_xlh. Opening the editor
// first clears the ticks of the goods' serials in every warehouse.
void ClearSerialTicks(const QString& goodsSn);
QSqlQuery SerialsInStock(const QString& goodsSn, const QString& warehouseSn);
// "可选串号：": the ticked serials appended to the memo, each one not already a line of it.
QString AppendSerials(const QString& memo, const QStringList& ticked);

// OK: the quantity, the serials (each once in the document, in stock or confirmed), the stock
// (refused or asked by cs_kc), then the write. Questions go through the message seam; a refusal or
// a No leaves everything as it was.
Outcome WriteReturnLine(const ReturnLineTarget& t, LineValues v);

} // namespace purchasing
