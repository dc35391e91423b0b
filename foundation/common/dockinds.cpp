/*
 * Keeps the registry of document kinds, each described by its tables, columns and abilities, and
 * finds the kind that a number belongs to. RegisterBuiltInKind fills the registry and stores a
 * second copy, RegisterDocKind adds or replaces an entry, and UnregisterDocKind returns to the
 * stored copy. SQL built for a kind takes its row conditions from stateIs, ownRows and kindIs.
 * MissingKindHooks and SharedHeaderClashes look for contradictory descriptions and report them as
 * lists. Lookups hand out pointers into the registry, not copies.
 */
#include "dockinds.h"
#include "dataaccess.h"
#include <deque>

// Derives the columns from the short name p: "ls" gives ls_status, ls_jsfs, ls_yfje and ls_sfje.
// The date column follows no such pattern and is passed in. Since paidBackCol is set here, the
// caller still has to add partyKind and paidBackKind, or MissingKindHooks reports the kind.
DocKindDef TradeDocKind(const QString& code, const QString& title, const QString& header,
                        const QString& lines, const QString& number, const QString& p,
                        const QString& dateCol) {
    DocKindDef k;
    k.code = k.prefix = code;
    k.title = title;
    k.headerTable = header;
    k.lineTable = lines;
    k.numberCol = number;
    k.stateCol = p + "_status";
    k.dateCol = dateCol;
    k.checkerCol = p + "_checker";
    k.checkDateCol = p + "_chkrq";
    k.settleCol = p + "_jsfs";
    k.dueCol = p + "_yfje";
    k.paidCol = p + "_sfje";
    k.paidBackCol = p + "_hkje";
    k.checksRecords = true;
    k.deletable = true;
    k.clashResolved = true;
    k.movable = true;
    k.yearEndDeletes = true;
    // Their templates start from an empty variable list.
    k.printClearsVariables = true;
    return k;
}

DocKindDef StockDocKind(const QString& code, const QString& title, const QString& header,
                        const QString& lines, const QString& p, const QString& dateCol) {
    DocKindDef k;
    k.code = k.prefix = code;
    k.title = title;
    k.headerTable = header;
    k.lineTable = lines;
    k.numberCol = QStringLiteral("gl_djh");
    k.stateCol = p + "_status";
    k.dateCol = dateCol;
    k.checkerCol = p + "_checker";
    k.checkDateCol = p + "_chkrq";
    // A ledger flag marks the kind as one that moves goods, so MissingKindHooks demands a line
    // table unless the header names the goods.
    k.ledgerFlag = p;
    k.movable = true;
    k.deletable = true;
    k.yearEndDeletes = true;
    return k;
}

QString PrintGoodsJoin() {
    // The text begins and ends with a space because it is set directly between the table name and
    // "where". Lines whose goods are missing from jxc_goods drop out of an inner join.
    return QStringLiteral(" a inner join jxc_goods b on a.g_sn=b.g_sn ");
}

// Both joined tables have a g_sn, so the condition must qualify such columns with a. or b.
QString PrintLinesWithGoods(const QString& table, const QString& where) {
    return "select a.*, b.g_name, b.dw_name, b.gg_name, b.g_sptm, b.g_bz from " + table + PrintGoodsJoin() +
           "where " + where + " order by a.id";
}

namespace {
std::deque<DocKindDef>& registry() {
    // Being local, the list is created at its first use, so a registration that runs during static
    // initialisation finds it ready. Appending to a deque leaves pointers to its elements valid,
    // which the pointers from FindKind depend on; a vector could move them.
    static std::deque<DocKindDef> kinds;
    return kinds;
}

// The kinds as their subsystems installed them, before any step was attached or a test replaced them.
std::deque<DocKindDef>& builtIns() {
    static std::deque<DocKindDef> kinds;
    return kinds;
}
} // namespace

void RegisterBuiltInKind(const DocKindDef& kind) {
    bool known = false;
    for (DocKindDef& k : builtIns())
        if (k.code == kind.code) {
            k = kind;
            known = true;
        }
    if (!known) builtIns().push_back(kind);
    // A kind already registered under this code stays in place, so a replacement made earlier is
    // not overwritten by a late installation.
    if (!FindKind(kind.code)) registry().push_back(kind);
}

void RegisterDocKind(const DocKindDef& kind) {
    for (DocKindDef& k : registry())
        if (k.code == kind.code) {
            // Assigning in place keeps the kind's position, and pointers already handed out now
            // show the new definition.
            k = kind;
            return;
        }
    registry().push_back(kind);
}

void UnregisterDocKind(const QString& code) {
    auto& r = registry();
    for (auto it = r.begin(); it != r.end(); ++it)
        if (it->code == code) {
            // The erase makes the iterator unusable, so the loop must end here. It can also
            // invalidate pointers from FindKind or AllKinds, which must not be kept across this
            // call.
            r.erase(it);
            break;
        }
    // The built-in copy returns at the end of the list, so the order in which kinds are enumerated
    // can change.
    for (const DocKindDef& k : builtIns())
        if (k.code == code) r.push_back(k);
}

const DocKindDef* FindKind(const QString& code) {
    for (const DocKindDef& k : registry())
        if (k.code == code) return &k;
    return nullptr;
}

QList<const DocKindDef*> AllKinds() {
    QList<const DocKindDef*> out;
    for (const DocKindDef& k : registry())
        out << &k;
    return out;
}

QList<const DocKindDef*> KindsWithPrefix(const QString& prefix) {
    QList<const DocKindDef*> out;
    for (const DocKindDef& k : registry())
        if (k.prefix.compare(prefix, Qt::CaseInsensitive) == 0) out << &k;
    return out;
}

QString DocKindDef::stateIs(int state) const {
    const QString n = QString::number(state);
    // State 0 of ls_status gives "ls_status=0", or "ls_status='0'" for a kind that stores its
    // state as text.
    return stateCol + (textState ? "='" + n + "'" : "=" + n);
}

QString DocKindDef::ownRows(const QString& alias) const {
    const QString a = alias.isEmpty() ? QString() : alias + '.';
    // The kind column takes precedence over the prefix. With alias "a", number column gl_djh and
    // prefix RK, the other form reads substr(a.gl_djh,1,2)='RK'. An empty result means that no
    // condition sets the kind's rows apart.
    if (!kindCol.isEmpty()) return a + kindCol + "='" + code + "'";
    if (rowsByPrefix)
        return "substr(" + a + numberCol + ",1," + QString::number(prefix.size()) + ")='" + prefix + "'";
    return QString();
}

QString DocKindDef::kindIs(const QString& alias) const {
    const QString own = ownRows(alias);
    // The leading " and " means the result can only follow a condition that is already there.
    return own.isEmpty() ? QString() : " and " + own;
}

QString RowsOfTableKinds(const QString& table, const QString& alias) {
    QStringList own;
    for (const DocKindDef& k : registry())
        if (k.headerTable == table && !k.ownRows(alias).isEmpty()) own << k.ownRows(alias);
    // The parentheses hold the alternatives together when the caller adds further conditions with
    // "and". Kinds without a condition of their own add nothing to the list.
    return own.isEmpty() ? QString() : "(" + own.join(" or ") + ")";
}

QStringList MissingKindHooks(const DocKindDef& k) {
    QStringList out;
    // Takes the condition that must hold and the text to report when it does not. No check ends
    // the routine early, so one call lists all the findings.
    auto need = [&](bool ok, const char* what) {
        if (!ok) out << QString::fromLatin1(what);
    };
    need(!k.code.isEmpty() && !k.prefix.isEmpty(), "no code or prefix");
    need(!k.headerTable.isEmpty() && !k.numberCol.isEmpty(), "no header table or number column");
    if (k.approvable() || k.cancellable()) {
        need(!k.stateCol.isEmpty(), "approvable without a state column");
        need(!k.dateCol.isEmpty(), "approvable without a date column");
        // The comparison works both ways: an approver without an approval date is reported, and so
        // is an approval date without an approver.
        need(k.recordsApprover() == !k.checkDateCol.isEmpty(), "approver without approval date or back");
    }
    if (k.approvable()) need(k.cancellable(), "approvable without reverse");
    if (k.cancellable()) {
        need(!k.logCancel.isEmpty() || bool(k.cancelLog), "cancellable without a log text");
        need(!k.cancelRight.isSet() || !k.cancelRefusal.isEmpty(), "cancel right without its refusal");
    }
    if (k.printable())
        need(!k.templateWithCost.isEmpty() && !k.templateWithoutCost.isEmpty(),
             "printable without templates");
    if (!k.printLinesSql.isEmpty())
        need(k.printLinesSql.count('?') == 1, "print lines without the number's one bound value");
    if (k.movable) {
        need(!k.dateCol.isEmpty(), "movable without a date column");
        need(!k.stateCol.isEmpty(), "movable without a state column");
    }
    if (k.yearEndDeletes) need(!k.dateCol.isEmpty(), "deleted at year end without a date column");
    if (!k.paidBackCol.isEmpty())
        need(!k.partyKind.isEmpty() && !k.paidBackKind.isEmpty(), "paid back without a party or its kind");
    if (k.deletable) need(!k.stateCol.isEmpty(), "deletable without a state column");
    const bool readsLines = k.takesGoodsOut || k.serials != SerialFlow::None || !k.ledgerFlag.isEmpty();
    if (readsLines && !k.headerNamesGoods) need(k.hasLines(), "moves goods without a line table");
    if (k.takesGoodsOut)
        need(!k.qtyCol.isEmpty() && (!k.shortageAction.isEmpty() || k.ownShortageCheck),
             "takes goods out without quantity or verb");
    // Together with the check before it, this leaves a kind that takes goods out with exactly one
    // of the two: a shortage verb or a check of its own.
    need(!k.ownShortageCheck || (k.takesGoodsOut && k.shortageAction.isEmpty()),
         "own shortage check on a kind that does not take goods out, or with a verb");
    if (!k.partyCol.isEmpty())
        need(!k.partyTable.isEmpty() && !k.partyKind.isEmpty(), "party without its table");
    need(k.filterCaption.isEmpty() || k.filterOrder > 0, "filter caption without its place");
    // A kind without approval has no state: each of its documents stands once written.
    if (!k.movementNote.isEmpty())
        need(k.movementOrder > 0 && k.hasLines() && !k.qtyCol.isEmpty() &&
                 (!k.stateCol.isEmpty() || !k.approvable()),
             "movement note without its place, lines, quantity or state");
    need(!k.movementUnpriced || !k.movementNote.isEmpty(), "movement at no price without a movement note");
    // The entries' postings read the party's name and the money's way.
    if (k.moneySign != 0 || !k.logApprove.isEmpty() || !k.logCancelParty.isEmpty())
        need(!k.partyCol.isEmpty() && !k.logApprove.isEmpty() && !k.logCancelParty.isEmpty(),
             "current-account posting without its party or log texts");
    if (k.moneySign != 0)
        need((k.moneySign == 1 || k.moneySign == -1) && !k.cashMovements.isEmpty() && !k.paidCol.isEmpty(),
             "money moved without its direction, journal movement or amount column");
    for (const DocKindDef::MovementShape& m : k.movementShapes)
        need(m.order > 0 && !m.noteSql.isEmpty() && !k.qtyCol.isEmpty() && !k.stateCol.isEmpty() &&
                 (m.fromHeader ? k.headerNamesGoods : k.hasLines()),
             "movement shape without its place, note, quantity, state or goods");
    if (!k.yearEndCounts.isEmpty()) {
        need(k.yearEndOrder > 0, "year-end counts without their place");
        need(!k.stateCol.isEmpty() && !k.dateCol.isEmpty(), "year-end counts without state or date column");
        // The result is gathered over all the counts, so the finding appears once at most, however
        // many counts read lines.
        bool linesOk = true;
        for (const YearEndCount& c : k.yearEndCounts)
            if (c.qtyFrom == YearEndFrom::Lines || c.amountFrom == YearEndFrom::Lines)
                linesOk = linesOk && k.hasLines();
        need(linesOk, "year-end counts of lines without a line table");
    }
    // Rows of kinds sharing a header table are told apart by the kind column; their lines could not be.
    if (!k.kindCol.isEmpty() || k.rowsByPrefix) need(!k.hasLines(), "kind column with a line table");
    return out;
}

QStringList SharedHeaderClashes() {
    QStringList out;
    const QList<const DocKindDef*> all = AllKinds();
    // A kind is reported when it shares its header table but has neither a line table nor a
    // condition for its own rows, since its queries would then take in the other kind's rows too.
    for (const DocKindDef* a : all)
        for (const DocKindDef* b : all)
            if (a != b && a->headerTable == b->headerTable && !a->hasLines() && a->ownRows().isEmpty() &&
                !out.contains(a->code))
                out << a->code;
    return out;
}

namespace {
// Prefixes that numbers outside the registry use as well: the till's cash in and out (jxc_crk) is
// numbered RK/CK like the warehousing documents. A number of such a prefix belongs to a kind only
// when the kind's header table holds it.
bool prefixUsedOutsideKinds(const QString& prefix) {
    for (const char* p : {"RK", "CK"})
        if (prefix.compare(QLatin1String(p), Qt::CaseInsensitive) == 0) return true;
    return false;
}
} // namespace

const DocKindDef* KindOfDocNo(const QString& docNo) {
    // Only the first two characters are looked up, so a kind with a prefix of another length is
    // not found this way.
    const QList<const DocKindDef*> kinds = KindsWithPrefix(docNo.left(2));
    if (kinds.isEmpty()) return nullptr;
    // A single candidate is returned without asking the database, so the number need not exist
    // yet.
    if (kinds.size() == 1 && !prefixUsedOutsideKinds(docNo.left(2))) return kinds.first();
    // Should several header tables hold the number, the kind registered first wins.
    for (const DocKindDef* k : kinds)
        if (!GetSqlValue("select 1 from " + k->headerTable + " where " + k->numberCol + "=? limit 1", {docNo})
                 .isEmpty())
            return k;
    // A number no header holds (yet) is the kind's whose prefix it is, when the others only borrow it.
    const DocKindDef* owner = nullptr;
    for (const DocKindDef* k : kinds) {
        if (k->yieldsPrefix) continue;
        // Two kinds that both claim the prefix as their own leave the number undecided, and null
        // is returned instead of a guess.
        if (owner) return nullptr;
        owner = k;
    }
    // An RK or CK number found in none of the headers may be a till entry, so it is given no kind
    // even when a single owner remains.
    return prefixUsedOutsideKinds(docNo.left(2)) ? nullptr : owner;
}
