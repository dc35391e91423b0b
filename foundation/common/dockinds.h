#pragma once
// Every kind of business document, described once: where its header and lines live, which columns
// hold its state, approver, date, party and warehouse, the rights that guard it, how it prints, and
// the steps the posting engine runs to approve it and to cancel its approval. Numbering, the
// stocktake guard, the batch cancellation after a stocktake, the print variables and the test for
// goods in use all read this registry; nothing else keeps a table of kinds. Each subsystem's core
// registers its own kinds (e.g. sales/core/kinds.cpp) through an install call made at start.
//
// How a new kind joins:
//   DocKindDef k;
//   k.code = "GB"; k.prefix = "GB"; k.title = "供货商价保单";
//   k.headerTable = "jxc_ghsjbd"; k.lineTable = "jxc_ghsjbsp"; k.numberCol = "gl_djh";
//   k.stateCol / dateCol / checkerCol / checkDateCol, and partyCol / warehouseCol where it has them;
//   k.cancelRight = {"jbfl", 3}; k.cancelRefusal = "..."; k.logCancel = "...";
//   k.post = [](const QString& docNo) { ... };          // writes through the shared row writers
//   k.reverse = [](const CancelTarget& t) { ... };      // removes exactly what post wrote
//   RegisterDocKind(k);
// ApproveDoc and CancelApproval (posting engine) then approve and cancel it like every other kind:
// the checks and questions first, then one transaction. The steps join that transaction and never
// open boxes; a refusal is returned as text.
//
// Codes are unique; prefixes need not be (KB is both the bundle and the customer price protection):
// a number is matched to its kind by the prefix and, where several kinds share it, by the header table
// that holds the number.
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <functional>

struct TSystemParams;

// A position of a role's right column ("cggl" 6).
struct DocRight {
    QString column;
    int position = 0;
    bool isSet() const { return position > 0 && !column.isEmpty(); }
};

// What an approval does with the serials of the lines, checked inside its transaction.
enum class SerialFlow {
    None,
    In,   // must be new to the goods
    Out,  // must be in stock in the warehouse
    Back, // must not be in stock anywhere
};

// Where a figure of the year-end closing's summary comes from: nothing (0), the counted headers or
// their lines.
enum class YearEndFrom { Zero, Header, Lines };
// One row of that summary: its label, the quantity and the amount summed over the approved documents
// dated up to the year (an expression over the header's or the lines' columns).
struct YearEndCount {
    QString label;
    YearEndFrom qtyFrom = YearEndFrom::Zero;
    QString qty;
    YearEndFrom amountFrom = YearEndFrom::Zero;
    QString amount;
};

struct DocKindDef;

// The approved document a cancellation works on, as read from its header.
struct CancelTarget {
    const DocKindDef* kind = nullptr;
    QString docNo;
    qint64 headerId = 0;
    QString date, warehouse, party, approver, userSn;
};

// The verdict of a step that may refuse or ask: go on, refused with a text, or the operator said No
// (no text).
struct StepVerdict {
    bool go = true;
    QString text;
    static StepVerdict ok() { return {}; }
    static StepVerdict refuse(const QString& t) { return {false, t}; }
    static StepVerdict declined() { return {false, QString()}; }
};

// Questions a step needs answered: true for Yes.
using DocAsker = std::function<bool(const QString& text, const QString& caption)>;

struct DocKindDef {
    QString code;   // unique key: "CJ", "XS", "KB" ...
    QString prefix; // number prefix; usually the code
    QString title;  // "采购进货单"

    QString headerTable;
    QString lineTable; // empty: the header is the whole document (a current-account entry)
    QString numberCol; // in header and lines alike
    // A header table several kinds share (the current-account entries): the column that holds the
    // kind's code on each of its rows. Empty: every row of the header table is the kind's.
    QString kindCol;
    // A header table several kinds share with no kind column (the cash documents, the expense and
    // income entries): the kind's rows are those whose number starts with its prefix.
    bool rowsByPrefix = false;
    QString stateCol;       // 0 pending, 1 approved
    bool textState = false; // stateCol is a varchar(1) holding '0' / '1'
    QString dateCol;
    QString checkerCol, checkDateCol; // empty: the kind records no approver
    // The date can be changed while pending (the number follows the date, drawn from dateCol's kind).
    bool movable = false;
    // A pending document can be deleted from its pending page, header and lines (DeletePendingOfKind).
    bool deletable = false;
    QString warehouseCol = QStringLiteral("ck_sn"); // the warehouse goods leave or enter
    QString userCol = QStringLiteral("u_sn");       // salesman; empty when the kind has none
    QString partyCol, partyTable, partyKind;        // "ghs_sn", "jxc_ghsxx", "ghs"; empty: no party

    // Trade documents: settlement method, amounts due and paid, the discount the approval writes for
    // documents settled by the amount paid.
    QString settleCol, dueCol, paidCol, discountCol;
    QString paidBackCol;           // the amount collected or paid back on it later by current-account entries
    QString paidBackKind;          // the current-account entry kind that collects or pays it back
    bool headerNamesGoods = false; // the header carries a goods code too (the goods split or made)
    QString qtyCol;                // line quantity
    QString movedQtyCol;           // quantity put in or issued with the approval; empty: all of it

    bool takesGoodsOut = false; // the approval runs the negative-stock check
    // The warehouse figure the negative-stock check compares with: the book stock, or kc_sl for kinds
    // whose goods physically leave the shelf without leaving the book stock.
    QString shortageStockCol = QStringLiteral("kc_zsl");
    QString shortageAction; // "销售", "退货", "出库": the verb of the shortage text
    SerialFlow serials = SerialFlow::None;
    bool checksRecords = false; // the approval refuses when salesman, party, warehouse or goods are gone
    bool clashResolved = false; // pending copies of one number are renumbered before approval

    QString ledgerFlag; // gl_flag of its stock-ledger rows; empty: it writes none
    // What else the approval writes under the number: cash-journal rows of these movements (xj_dlx),
    // expense rows (jxc_yyfy: a trade document's freight and packing, a stock document's cost
    // difference), and the salesman's count of this column it raises by one.
    QStringList cashMovements;
    bool writesExpenses = false;
    QString userCountCol;
    // Other tables whose gl_djh numbers the kind shares (a number taken there is taken here too).
    QStringList sharedNumberTables;

    DocRight approveRight;      // checked by the windows: direct approval on saving ignores it
    DocRight cancelRight;       // checked by CancelApproval
    DocRight cancelOthersRight; // set: only that right lets an approval of someone else be cancelled
    QString cancelRefusal;      // shown without cancelRight
    QString cancelConfirm; // empty: "您的操作将取消当前选中的已审核单据：…，确认吗？"
    QString logCancel;     // the number is appended

    // Printing: the template kind of the print variables and the template names by price right;
    // chosenTemplate, when set, is the settings-cache field of the operator's choice.
    QString printKind;
    QString templateWithCost, templateWithoutCost;
    QString TSystemParams::*chosenTemplate = nullptr;
    // The lines a print shows: a query with the number as its one bound value.
    QString printLinesSql;
    // The print's header variables (name, value) of a document of the kind: filled in by the report
    // core for the built-in kinds, set directly by a kind registered later. printClearsVariables: the
    // template's own variables are cleared first.
    std::function<void(const QString& docNo, QList<QPair<QString, QString>>& variables)> printVariables;
    bool printClearsVariables = false;

    // Steps. post runs inside the approval's transaction once the header is approved. approveChecks
    // (optional) runs there too, before post; a text refuses and rolls back.
    std::function<void(const QString& docNo)> post;
    std::function<QString(const QString& docNo, qint64 headerId)> approveChecks;
    // Cancellation: cancelBlock before the header is read (a follow-up document holds its goods);
    // cancelGuard replaces the stocktake guard; afterConfirm after the confirmation (stock the
    // cancellation takes out again); reverse inside the transaction once the header is back to
    // pending: everything post wrote goes.
    std::function<QString(const QString& docNo)> cancelBlock;
    std::function<QString(const CancelTarget&)> cancelGuard;
    std::function<StepVerdict(const CancelTarget&, const DocAsker&)> afterConfirm;
    std::function<void(const CancelTarget&)> reverse;

    // The current-account entries and the gift exchange: what their postings and the reports read of
    // them.
    // moneySign: an approved entry moves money into (+1, a collection) or out of (-1, a payment) the
    // account it names; 0: none moves (a registered receivable or payable). logApprove and
    // logCancelParty: the log lines of its approval and cancellation, followed by the party's name,
    // "，金额：" and the amount; %1 in the cancellation's stands for the number.
    int moneySign = 0;
    QString logApprove, logCancelParty;
    // The cancellation's log line, written after reverse; unset: logCancel with the number appended.
    std::function<QString(const CancelTarget&)> cancelLog;
    // Takes goods out and refuses a shortage in its own routine (the gift exchange checks each gift as
    // it is scanned): the shared shortage check and its verb do not apply.
    bool ownShortageCheck = false;
    // The goods movement report shows its lines at no price and amount (gifts handed out for points).
    bool movementUnpriced = false;

    // The overview pages of a supplier or customer and of a salesman list the approved documents of
    // the kinds with these type texts ("进货单", "采购进货"), in registration order; empty: not shown.
    QString partyPageText, staffPageText;

    // The goods movement report lists each line of the approved documents as one movement with this
    // note, into the warehouse (movementIn) or out of it, at its place (movementOrder; the trade kinds
    // take 1 to 4); empty: the report builds the kind's rows itself or leaves it out.
    QString movementNote;
    int movementOrder = 0;
    bool movementIn = false;
    // Rows of that report in another shape: each line (or the header's own goods) as a movement with a
    // note that is an SQL expression over the header h and the joins noteJoins adds, in a warehouse
    // column of its own (the code the report filters on, and where the warehouse's name is read).
    struct MovementShape {
        int order = 0;
        QString noteSql;
        bool in = false;
        bool fromHeader = false; // the header's goods, quantity and cost (a split's goods, a bundle made)
        QString warehouse = QStringLiteral("h.ck_sn");
        QString warehouseNameOf; // empty: the warehouse column
        QString noteJoins;
    };
    QList<MovementShape> movementShapes;

    // The stock detail report's document filter: its caption (with accelerator) and place; empty:
    // not offered there.
    QString filterCaption;
    int filterOrder = 0;

    // The year-end closing: documents dated in or before a closed year can be neither approved nor
    // cancelled (their carry-over rows stand for them) unless closedYearOpen; yearEndDeletes: the
    // closing removes them, header and lines.
    bool closedYearOpen = false;
    bool yearEndDeletes = false;
    // The closing's summary rows of the kind and their place among the kinds' rows (yearEndOrder).
    QList<YearEndCount> yearEndCounts;
    int yearEndOrder = 0;

    // What the reference checks read of the kind. A kind whose documents settle money only (the price
    // protection and rebates) keeps its goods, party and operator out of them: they may go while its
    // documents stand. Its warehouse is out of them by an empty warehouseCol.
    bool goodsInUse = true;    // the goods check reads its lines (and the header's goods)
    bool partyInUse = true;    // the party check reads its party column
    bool operatorInUse = true; // the operator check reads its headers' a_name
    // The prefix is first another kind's (the customer price protection is numbered KB like the
    // bundles): a number of it that no header table of the prefix holds is that other kind's.
    bool yieldsPrefix = false;

    bool approvable() const { return bool(post); }
    bool cancellable() const { return bool(reverse); }
    bool printable() const { return !printKind.isEmpty(); }
    bool hasLines() const { return !lineTable.isEmpty(); }
    bool recordsApprover() const { return !checkerCol.isEmpty(); }

    // "<kindCol>='<code>'" (or the number's prefix with rowsByPrefix): the kind's rows of its header
    // table; empty when every row is the kind's. kindIs() is the same as " and ..." to append to a
    // where clause.
    QString ownRows(const QString& alias = QString()) const;
    QString kindIs(const QString& alias = QString()) const;
    // "<stateCol>=0" with the literal the column's type takes (for SQL; state is 0 or 1).
    QString stateIs(int state) const;
    // The table the kind's numbers are drawn from: its lines, the header when it has none.
    QString numberTable() const { return hasLines() ? lineTable : headerTable; }
};

// Adds a kind, or replaces the kind of that code.
void RegisterDocKind(const DocKindDef& kind);
// A kind a subsystem installs (its Install...Kinds call): registered unless a kind of that code is,
// and remembered as built in.
void RegisterBuiltInKind(const DocKindDef& kind);
// Removes a kind registered by RegisterDocKind (tests); a built-in kind comes back as built in.
void UnregisterDocKind(const QString& code);

// Null when no kind has that code.
const DocKindDef* FindKind(const QString& code);
// Every kind, in registration order.
QList<const DocKindDef*> AllKinds();
// The kinds numbered with that prefix.
QList<const DocKindDef*> KindsWithPrefix(const QString& prefix);
// The kind of a stored number: its first two letters, and where kinds share them (or numbers outside
// the registry do, as the till's RK/CK cash movements), the kind whose header table holds the number.
// Null when none does.
const DocKindDef* KindOfDocNo(const QString& docNo);
// The rows of a header table that belong to its registered kinds, for tables several kinds share:
// "(<own rows of one> or <own rows of another> ...)"; empty when no kind of the table tells its rows
// apart.
QString RowsOfTableKinds(const QString& table, const QString& alias = QString());
// What a kind lacks that its flags require (post without reverse, printable without templates,
// movable without a date column, ...): one line each; empty when it is complete.
QStringList MissingKindHooks(const DocKindDef& kind);
// The codes of kinds without a line table that share their header table with another kind but carry
// no kind column to tell their rows apart; empty when there are none.
QStringList SharedHeaderClashes();

// The starting points of the built-in kinds. A trade document (purchase, sale and their returns):
// columns <p>_status, _checker, _chkrq, _jsfs, _yfje, _sfje, _hkje; records checked, clashes resolved,
// movable, deletable, deleted at year end, printed from an empty variable list. A stock document:
// numbered in gl_djh, ledger flag p, columns <p>_status, _checker, _chkrq; movable, deletable, deleted at
// year end.
DocKindDef TradeDocKind(const QString& code, const QString& title, const QString& header,
                        const QString& lines, const QString& number, const QString& p,
                        const QString& dateCol);
DocKindDef StockDocKind(const QString& code, const QString& title, const QString& header,
                        const QString& lines, const QString& p, const QString& dateCol);
// For their print lines: the lines "a" joined with their goods "b", and the usual select of them.
QString PrintGoodsJoin();
QString PrintLinesWithGoods(const QString& table, const QString& where);

// Each subsystem's core registers its kinds (InstallPurchasingKinds, InstallSalesKinds,
// InstallInventoryKinds, InstallAccountKinds, InstallMemberKinds, the finance and service kinds); both
// programs, the test kit, the approval worker and the benchmarks call them at start through the one
// InstallDocKinds (shell/kinds). The steps of the built-in kinds are filled in by the posting engine
// (InstallDocSteps) the first time it approves or cancels.
