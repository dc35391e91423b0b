#pragma once
// "业务员采购统计": the approved purchase receipts and returns the employees handled in a period,
// the lines of one of them, every ledger movement of those documents and a per-goods summary.
#include "datasource.h"

namespace ywycgtj {

struct Filter {
    QString salesman;     // the top list's name; empty for "所有业务员"
    QString findSalesman; // the find dialog's
    QString supplierSn;   // picked in the find dialog
    QString kind;         // "进货单", "退货单"; anything else adds nothing
    QString warehouseSn;  // empty or "-1": every warehouse
};

// p: the period and the operator for the warehouse restriction.
DataSource Docs(const SourceParams& p, const Filter& f);
DataSource Moves(const SourceParams& p, const Filter& f);
DataSource Goods(const SourceParams& p, const Filter& f);
// The lines of a receipt (CJ) or return (CT) in entry order; empty for any other number.
DataSource DocLines(const QString& docNo);

} // namespace ywycgtj
