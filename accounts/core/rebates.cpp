/*
 * Carries price protections and rebates from line entry to posting and back again. One definition
 * per kind holds table names, column prefixes and texts, and the SQL is assembled from it, so the
 * four kinds share the same functions. Lines pass through CheckRebateLine into the staging table,
 * TakeStagedLines moves them under a document number, and SaveRebateDoc writes the header and
 * postings from them. DeleteRebateDoc finds the postings again by the number and the texts and
 * codes stored with them. Staged rows and lines being entered are told apart by the session's
 * operator name.
 */
#include "rebates.h"
#include "balances.h"
#include "dataaccess.h"
#include "defaults.h"
#include "docentry.h"
#include "monthrows.h"
#include "numbering.h"
#include "oplog.h"
#include "postcommon.h"
#include "recalcset.h"
#include "rights.h"
#include "serials.h"
#include "session.h"
#include "sqlrow.h"
#include "textutil.h"
#include "transaction.h"
#include "cashjournal.h"

using namespace postings;

namespace {
const QString kPseudoGoods = QStringLiteral("00000000");

// Fills in what follows from protection and side; kinds() adds the rest. For GL, protection is
// false and the side is Supplier, which gives col "fl", partyCol ghs_sn, baseCol fl_cgzje and
// cashSign 1.
RebateKindDef make(RebateKind kind, const char* prefix, const char* header, const char* lines,
                   bool protection, PartySide side) {
    RebateKindDef d;
    d.kind = kind;
    d.prefix = QString::fromLatin1(prefix);
    d.header = QString::fromLatin1(header);
    d.lines = QString::fromLatin1(lines);
    d.protection = protection;
    d.col = protection ? QStringLiteral("jb") : QStringLiteral("fl");
    d.side = side;
    const bool supplier = side == PartySide::Supplier;
    d.partyKind = supplier ? QStringLiteral("ghs") : QStringLiteral("kh");
    d.partyCol = supplier ? QStringLiteral("ghs_sn") : QStringLiteral("kh_sn");
    // Empty for price protection, which has no base column. SQL may use it only behind a check of
    // protection, as lineCols and TakeStagedLines do.
    d.baseCol = protection ? QString() : (supplier ? QStringLiteral("fl_cgzje") : QStringLiteral("fl_xszje"));
    d.cashSign = supplier ? 1 : -1;
    // Stored with the cash row, and DeleteRebateDoc searches xj_dlx for exactly these two texts to
    // find the warehouse. Changed texts would no longer match rows already saved.
    d.moveCash = protection ? QStringLiteral("价保支付") : QStringLiteral("返利支付");
    d.moveAccount = protection ? QStringLiteral("价保存帐") : QStringLiteral("返利存帐");
    const QString who = supplier ? QStringLiteral("供货商") : QStringLiteral("客户");
    const QString what = protection ? QStringLiteral("价保") : QStringLiteral("返利");
    d.noteCash = who + what + QStringLiteral("金额现金支付");
    d.noteAccount = who + what + QStringLiteral("金额存入预付款");
    d.ledgerKind = protection ? QStringLiteral("JB") : QStringLiteral("FL");
    d.logAdd = QStringLiteral("增加") + who + what + QStringLiteral("单");
    d.logDelete = QStringLiteral("删除") + who + what + QStringLiteral("单");
    d.title = who + what;
    d.addButton = what + QStringLiteral("商品添加(F2)");
    return d;
}

const QList<RebateKindDef>& kinds() {
    // The entries must stand in the order of the RebateKind enum, because RebateKindOf uses the
    // enum value as the index. The list is built on first use and not changed afterwards, so
    // references and pointers into it stay valid.
    static const QList<RebateKindDef> all = [] {
        QList<RebateKindDef> l;
        RebateKindDef gb = make(RebateKind::SupplierProtection, "GB", "jxc_ghsjbd", "jxc_ghsjbsp", true,
                                PartySide::Supplier);
        gb.ledgerText = QStringLiteral("供货商价保单");
        gb.monthCol = QStringLiteral("js_ghsjbje");
        gb.caption = QStringLiteral("供货商价保单");
        gb.moduleCode = QStringLiteral("ghsjb");
        gb.right = 1;
        l << gb;
        RebateKindDef gl =
            make(RebateKind::SupplierRebate, "GL", "jxc_ghsfld", "jxc_ghsflsp", false, PartySide::Supplier);
        gl.ledgerText = QStringLiteral("供货返利保单");
        gl.monthCol = QStringLiteral("js_ghsflje");
        gl.caption = QStringLiteral("供货商返利");
        gl.moduleCode = QStringLiteral("ghsfl");
        gl.right = 2;
        l << gl;
        RebateKindDef kb =
            make(RebateKind::CustomerProtection, "KB", "jxc_khjbd", "jxc_khjbsp", true, PartySide::Customer);
        kb.ledgerText = QStringLiteral("客户价保单");
        kb.monthCol = QStringLiteral("js_khjbje");
        kb.caption = QStringLiteral("客户价保单");
        kb.moduleCode = QStringLiteral("khjb");
        kb.right = 4;
        l << kb;
        RebateKindDef kl =
            make(RebateKind::CustomerRebate, "KL", "jxc_khfld", "jxc_khflsp", false, PartySide::Customer);
        kl.ledgerText = QStringLiteral("客户返利单");
        kl.monthCol = QStringLiteral("js_khflje");
        kl.caption = QStringLiteral("客户返利");
        kl.moduleCode = QStringLiteral("khfl");
        kl.right = 5;
        l << kl;
        return l;
    }();
    return all;
}

// Columns of a document line in the order ListRebateLines and LoadRebateLine read them, under the
// names the windows' column specs use.
QString lineCols(const RebateKindDef& d, const QString& alias) {
    const QString a = alias.isEmpty() ? QString() : alias + ".";
    const QString c = a + d.col + "_";
    // Both branches return ten columns at fixed positions, with null where the kind has no such
    // value, so readLine works for either. A column added or moved here must be matched there and
    // in LoadStagedLine's select.
    if (d.protection)
        return a + "id, " + a + "g_sn, " + c + "dj as dj, " + c + "sl as sl, " + c + "zje as zje, " + c +
               "xjj as xjj, " + c + "xsj as xsj, " + c + "yjj as yjj, " + a + "g_xlh as g_xlh, null as base";
    return a + "id, " + a + "g_sn, " + c + "dj as dj, " + c + "sl as sl, " + c +
           "zje as zje, null as xjj, null as xsj, null as yjj, null as g_xlh, " + a + d.baseCol + " as base";
}

// Reads by position: 0 is the id and 4 the stored amount, both skipped because RebateLine has no
// field for them. Staging and editing work the amount out again from unit and quantity.
RebateLine readLine(const QSqlQuery& q) {
    RebateLine l;
    l.goods = Txt(q, 1);
    l.unit = Dec(q, 2);
    l.quantity = Dec(q, 3);
    l.newBuy = Dec(q, 5);
    l.newSell = Dec(q, 6);
    l.earlier = Dec(q, 7);
    l.serials = Txt(q, 8);
    l.base = Dec(q, 9);
    return l;
}

} // namespace

const RebateKindDef& RebateKindOf(RebateKind kind) {
    return kinds().at(static_cast<int>(kind));
}

QList<RebateKind> RebateKindsOf(PartySide side) {
    if (side == PartySide::Supplier) return {RebateKind::SupplierProtection, RebateKind::SupplierRebate};
    return {RebateKind::CustomerProtection, RebateKind::CustomerRebate};
}

// The prefix test only spares a query on the wrong table; the header row decides. The result
// points into the list of kinds(), so the caller must not delete it.
const RebateKindDef* FindRebateDoc(PartySide side, const QString& number) {
    for (RebateKind k : RebateKindsOf(side)) {
        const RebateKindDef& d = RebateKindOf(k);
        if (!number.startsWith(d.prefix)) continue;
        if (!GetSqlValue("select id from " + d.header + " where gl_djh=? order by id limit 1", {number})
                 .isEmpty())
            return &d;
    }
    return nullptr;
}

DocEntryTables RebateEntryTables(RebateKind kind) {
    const RebateKindDef& d = RebateKindOf(kind);
    return {d.prefix, d.header, d.lines, QStringLiteral("gl_djh")};
}

QString NewRebateDocNo(RebateKind kind, const QString& date) {
    return DrawEntryDocNo(RebateEntryTables(kind), date);
}

void ClearRebateLines(RebateKind kind, const QString& number) {
    RunSql("delete from " + RebateKindOf(kind).lines + " where gl_djh=? and a_name=?",
           {number, session().CurOperName});
}

QSqlQuery ListRebateLines(RebateKind kind, const QString& number) {
    // The left join keeps a line whose goods record is gone; its goods columns then come back
    // null. The first ten columns come from lineCols, so the goods fields start at position 10.
    const RebateKindDef& d = RebateKindOf(kind);
    return SelectSql("select " + lineCols(d, "l") +
                         ", g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name, g.g_sccs, g.g_kc, g.g_bz "
                         "from " +
                         d.lines +
                         " l left join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? and l.a_name=? "
                         "order by l.id",
                     {number, session().CurOperName});
}

int RebateLineCount(RebateKind kind, const QString& number) {
    return CountOperatorLines(RebateEntryTables(kind), number);
}

Decimal RebateDocAmount(RebateKind kind, const QString& number) {
    const RebateKindDef& d = RebateKindOf(kind);
    // The coalesce matters: a null g_sn compared with <> yields null, and the line would silently
    // drop out of the sum.
    return Decimal::fromString(GetSqlValue("select sum(" + d.col + "_zje) from " + d.lines +
                                               " where gl_djh=? and coalesce(g_sn,'')<>?",
                                           {number, kPseudoGoods}));
}

// Changes the line in place, so callers here run it on their own copy and compute the amount only
// afterwards. With two serials, a typed quantity of 5 and a unit of 30, the quantity becomes 2 and
// the stored amount 60, not 150.
Outcome CheckRebateLine(RebateKind kind, RebateLine& line) {
    const RebateKindDef& d = RebateKindOf(kind);
    if (d.protection) {
        const QString serials = ReplaceSpecialChars2(line.serials.trimmed());
        if (!serials.isEmpty()) {
            const QString unknown = FindUnknownSerials(serials, line.goods);
            if (!unknown.isEmpty())
                return Outcome::refuse(QStringLiteral("串号：") + unknown.trimmed() +
                                       QStringLiteral("\r\n\r\n不存在，请重新输入！"));
            const QStringList list = SplitSerialList(serials);
            line.serials = JoinSerialLines(list);
            // The count replaces whatever was typed, which keeps quantity and serial list in step.
            line.quantity = Decimal::fromString(QString::number(list.size()));
        } else {
            line.serials.clear();
        }
        // Zero is refused for the quantity but allowed for the unit amount and the new prices.
        if (line.quantity <= Decimal()) return Outcome::refuse(QStringLiteral("价保数量不能为0或负数！"));
        if (line.unit < Decimal()) return Outcome::refuse(QStringLiteral("价保单价不能为负数！"));
        if (line.newBuy < Decimal()) return Outcome::refuse(QStringLiteral("调整进价不能为负数！"));
        if (line.newSell < Decimal()) return Outcome::refuse(QStringLiteral("调整售价不能为负数！"));
        return Outcome::success();
    }
    // No serials are kept for a rebate, so nothing is counted and the typed quantity is taken as
    // it is.
    line.serials.clear();
    if (line.quantity <= Decimal()) return Outcome::refuse(QStringLiteral("返利数量不能为0或负数！"));
    if (line.unit < Decimal()) return Outcome::refuse(QStringLiteral("返利单价不能为负数！"));
    return Outcome::success();
}

StoredRebateLine LoadRebateLine(RebateKind kind, qint64 id) {
    const RebateKindDef& d = RebateKindOf(kind);
    QSqlQuery q = SelectSql("select " + lineCols(d, QString()) + " from " + d.lines + " where id=?", {id});
    StoredRebateLine s;
    if (!q.next()) return s;
    s.found = true;
    s.line = readLine(q);
    return s;
}

Outcome EditRebateLine(RebateKind kind, qint64 id, RebateLine line) {
    const RebateKindDef& d = RebateKindOf(kind);
    const Outcome o = CheckRebateLine(kind, line);
    if (!o) return o;
    const Decimal amount = line.unit * line.quantity;
    // Writes each kind's own columns. The earlier price jb_yjj is left out, like the rebate's
    // base, so both keep the value they were entered with.
    if (d.protection)
        RunSql("update " + d.lines +
                   " set jb_dj=?, jb_sl=?, jb_zje=?, jb_xjj=?, jb_xsj=?, g_xlh=? where id=?",
               {Val(line.unit), Val(line.quantity), Val(amount), Val(line.newBuy), Val(line.newSell),
                line.serials, id});
    else
        RunSql("update " + d.lines + " set fl_dj=?, fl_sl=?, fl_zje=? where id=?",
               {Val(line.unit), Val(line.quantity), Val(amount), id});
    return Outcome::success();
}

void DeleteRebateLine(RebateKind kind, qint64 id) {
    RunSql("delete from " + RebateKindOf(kind).lines + " where id=?", {id});
}

QString RenumberRebateLines(RebateKind kind, const QString& number, const QString& newDate) {
    return RedateEntryDocNo(RebateEntryTables(kind), number, newDate);
}

// ---- staging ---------------------------------------------------------------------------------------

QSqlQuery ListRebateSources(RebateKind kind, const RebateSourceFilter& f) {
    // Builds one query for purchases and sales alike: the inner select adds up the lines, the
    // outer one joins the goods and takes the optional filters.
    const RebateKindDef& d = RebateKindOf(kind);
    const bool supplier = d.side == PartySide::Supplier;
    // Only approved purchases and sales: a pending document may still change or vanish.
    const QString lines = supplier ? QStringLiteral("jxc_jhsp l join jxc_jhd h on h.j_sn=l.j_sn")
                                   : QStringLiteral("jxc_lsxssp l join jxc_lsxsd h on h.gl_djh=l.gl_djh");
    const QString date = supplier ? QStringLiteral("h.j_jhrq") : QStringLiteral("h.ls_xsrq");
    const QString party = supplier ? QStringLiteral("h.ghs_sn") : QStringLiteral("h.kh_sn");
    const QString status = supplier ? QStringLiteral("h.j_status") : QStringLiteral("h.ls_status");
    const QString qty = supplier ? QStringLiteral("l.jh_sl") : QStringLiteral("l.ls_sl");
    const QString price = supplier ? QStringLiteral("l.jh_dj") : QStringLiteral("l.ls_dj");
    const QString amount = supplier ? QStringLiteral("l.jh_zje") : QStringLiteral("l.ls_zje");
    // Price protection needs a row per date and price, a rebate one per goods. Ten bought at 5 and
    // four at 6 on one day give protection rows of 10 and 4; the rebate shows a single row with
    // quantity 14 and, from amounts 50 and 24, zje 74.
    const QString group =
        d.protection ? QString("l.g_sn, %1, %2").arg(date, price) : QStringLiteral("l.g_sn");
    QString sql = "select s.g_sn, g.g_name, g.gg_name, s.sl, s.price, s.rq, s.zje from (select l.g_sn, sum(" +
                  qty + ") sl, " + (d.protection ? price : QStringLiteral("null")) + " price, " +
                  (d.protection ? date : QStringLiteral("null")) + " rq, sum(" + amount + ") zje from " +
                  lines + " where l.g_sn<>? and " + date + ">=? and " + date + "<=? and " + party +
                  "=? and " + status + "=1 group by " + group +
                  ") s join jxc_goods g on g.g_sn=s.g_sn where 1=1";
    // Same order as the placeholders. The added time makes the upper bound cover documents dated
    // at any hour of the last day.
    QVariantList params{kPseudoGoods, f.from, f.to + " 23:59:59", f.party};
    if (kind != RebateKind::SupplierRebate) sql += " and coalesce(g.g_jy,0)=0";
    const QString text = ReplaceSpecialChars(f.text.trimmed());
    if (!text.isEmpty()) {
        sql += " and (g.g_sn like ? escape '\\' or g.g_jm like ? escape '\\' or g.g_name like ? escape '\\')";
        params << LikeContains(text) << LikeContains(text) << LikeContains(text);
    }
    if (!f.classCode.isEmpty()) {
        sql += " and g.gc_sn like ? escape '\\'";
        params << (d.protection ? LikePrefix(f.classCode) : LikeContains(f.classCode));
    }
    sql += " order by s.g_sn, s.rq, s.price";
    return SelectSql(sql, params);
}

QSqlQuery ListStagedLines() {
    // ts_dzl appears under two names because it holds the new purchase price of a protection line
    // but the base of a rebate line. The rows do not record their kind, so the caller must know
    // which name applies.
    return SelectSql("select t.id, t.g_sn, g.g_name, t.ts_dj as dj, t.ts_sl as sl, t.ts_zje as zje, "
                     "t.ts_dzl as xjj, t.ts_d1 as xsj, t.ts_d2 as yjj, t.ts_dzl as base, t.g_xlh "
                     "from jxc_tempspxf t left join jxc_goods g on g.g_sn=t.g_sn "
                     "where t.a_name=? order by t.id",
                     {session().CurOperName});
}

int StagedLineCount() {
    return GetSqlValue("select count(*) from jxc_tempspxf where a_name=?", {session().CurOperName}).toInt();
}

StoredRebateLine LoadStagedLine(qint64 id) {
    // Keeps the column order of lineCols for readLine. ts_dzl is selected twice, so newBuy and
    // base both receive it, and just the one that belongs to the kind has meaning.
    QSqlQuery q = SelectSql("select id, g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, ts_d1, ts_d2, g_xlh, ts_dzl from "
                            "jxc_tempspxf where id=?",
                            {id});
    StoredRebateLine s;
    if (!q.next()) return s;
    s.found = true;
    s.line = readLine(q);
    return s;
}

// Puts a checked line into the staging table. Nothing in the row tells the kind, so
// TakeStagedLines has to be called with the kind used here: it copies ts_dzl to jb_xjj for price
// protection and to the base column for a rebate.
Outcome StageRebateLine(RebateKind kind, RebateLine line) {
    const RebateKindDef& d = RebateKindOf(kind);
    const Outcome o = CheckRebateLine(kind, line);
    if (!o) return o;
    const Decimal amount = line.unit * line.quantity;
    if (d.protection)
        RunSql("insert into jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, ts_d1, ts_d2, a_name, g_xlh) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {line.goods, Val(line.unit), Val(line.quantity), Val(amount), Val(line.newBuy),
                Val(line.newSell), Val(line.earlier), session().CurOperName, line.serials});
    else
        RunSql(
            "insert into jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name) values (?, ?, ?, ?, ?, ?)",
            {line.goods, Val(line.unit), Val(line.quantity), Val(amount), Val(line.base),
             session().CurOperName});
    return Outcome::success();
}

Outcome EditStagedLine(RebateKind kind, qint64 id, RebateLine line) {
    const RebateKindDef& d = RebateKindOf(kind);
    const Outcome o = CheckRebateLine(kind, line);
    if (!o) return o;
    const Decimal amount = line.unit * line.quantity;
    // ts_dzl is rewritten for price protection only; in a rebate line it holds the base, which an
    // edit must not overwrite. The earlier price in ts_d2 is not touched either.
    if (d.protection)
        RunSql("update jxc_tempspxf set ts_dj=?, ts_sl=?, ts_zje=?, ts_dzl=?, ts_d1=?, g_xlh=? where id=?",
               {Val(line.unit), Val(line.quantity), Val(amount), Val(line.newBuy), Val(line.newSell),
                line.serials, id});
    else
        RunSql("update jxc_tempspxf set ts_dj=?, ts_sl=?, ts_zje=? where id=?",
               {Val(line.unit), Val(line.quantity), Val(amount), id});
    return Outcome::success();
}

void DeleteStagedLine(qint64 id) {
    RunSql("delete from jxc_tempspxf where id=?", {id});
}

void ClearStagedLines() {
    RunSql("delete from jxc_tempspxf where a_name=?", {session().CurOperName});
}

QString TakeStagedLines(RebateKind kind, const QString& number, const QString& date) {
    const RebateKindDef& d = RebateKindOf(kind);
    QString target = number;
    // The number is tested against and drawn from the line table, since lines still being entered
    // have no header row yet.
    if (IsDocNoUsed(d.lines, "gl_djh", number)) target = GetNewDocNoByDate(d.lines, "gl_djh", d.prefix, date);
    // Copying and clearing commit together, so the lines cannot end up in both tables or in
    // neither.
    Transaction t;
    const QString op = session().CurOperName;
    // The insert selects in id order so that the new lines repeat the order of staging, which the
    // line lists and the price update in SaveRebateDoc rely on. Amounts are copied, not
    // recomputed.
    if (d.protection)
        RunSql(
            "insert into " + d.lines +
                " (gl_djh, g_sn, jb_xjj, jb_xsj, jb_sl, jb_zje, jb_dj, jb_yjj, a_name, g_xlh) "
                "select ?, g_sn, ts_dzl, ts_d1, ts_sl, ts_zje, ts_dj, ts_d2, a_name, g_xlh from jxc_tempspxf "
                "where a_name=? order by id",
            {target, op});
    else
        RunSql("insert into " + d.lines + " (gl_djh, g_sn, fl_sl, fl_zje, fl_dj, " + d.baseCol +
                   ", a_name) select ?, g_sn, ts_sl, ts_zje, ts_dj, ts_dzl, a_name from jxc_tempspxf "
                   "where a_name=? order by id",
               {target, op});
    RunSql("delete from jxc_tempspxf where a_name=?", {op});
    t.commit();
    // The caller must go on with this number: it differs from the one passed in when that was
    // taken.
    return target;
}

// ---- saving ------------------------------------------------------------------------------------------

Outcome SaveRebateDoc(RebateKind kind, const RebateDocInput& in) {
    const RebateKindDef& d = RebateKindOf(kind);
    // The refusals come before the transaction begins, so a refused save has written nothing. The
    // count is used again in the log text.
    const int lineCount = RebateLineCount(kind, in.number);
    if (lineCount == 0) return Outcome::refuse(QStringLiteral("单据中没有业务发生，不能保存！"));
    if (in.partyName.trimmed().isEmpty() || in.party.isEmpty())
        return Outcome::refuse(d.side == PartySide::Supplier ? QStringLiteral("请选择供货商！")
                                                             : QStringLiteral("请选择客户！"));
    if (in.handler.isEmpty()) return Outcome::refuse(QStringLiteral("请选择经办人！"));

    Transaction t;
    const QString op = session().CurOperName;
    const QString note = ReplaceSpecialChars(in.note.trimmed());
    // One amount feeds the header, both ledger rows and the month figure. DeleteRebateDoc can
    // therefore read it from the header and take exactly that much off the month again.
    const Decimal amount = RebateDocAmount(kind, in.number);
    // The name goes with the cash row, from which DeleteRebateDoc later finds the warehouse whose
    // month figure it must reduce.
    const QString warehouseSn = GetDefaultWarehouseSn();
    const QString warehouseName = GetDefaultWarehouseName();
    const QString userName =
        GetSqlValue("select u_name from jxc_user where u_sn=? order by id limit 1", {in.handler});

    // In the header, due and paid are both the full amount whichever way is chosen; only the _fkfs
    // column tells cash from prepayment.
    RunSql("insert into " + d.header + " (gl_djh, " + d.partyCol + ", " + d.col + "_rq, " + d.col +
               "_yfje, " + d.col + "_sfje, u_sn, " + d.col + "_note, a_name, " + d.col +
               "_fkfs, gl_djh2) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, ?, '')",
           {in.number, in.party, in.date, Val(amount), Val(amount), in.handler, note, op, in.way});

    RecalcSet rc;
    PostedHeader h;
    h.number = in.number;
    h.date = in.date;
    h.partySn = in.party;
    h.partyName = in.partyName.trimmed();
    h.userSn = in.handler;
    h.userName = userName;
    h.warehouseSn = warehouseSn;
    h.warehouseName = warehouseName;
    // The cash row is written either way; booked into the prepayment it carries no money.
    const bool cash = in.way == 0;
    h.account = CashAccountName();
    h.note = cash ? d.noteCash : d.noteAccount;
    // In cash, 100 from a supplier is entered as 100 and 100 to a customer as -100; a prepayment
    // of either is entered as 0.
    InsertCashRow(h, cash ? d.moveCash : d.moveAccount,
                  cash ? (d.cashSign > 0 ? amount : -amount) : Decimal(), rc);
    // Settled in cash the row pays itself off; into the prepayment it lowers the party's balance.
    h.note = note;
    h.account = cash ? CashAccountName() : QStringLiteral("支票");
    h.settleByPaid = false;
    // For 100 in cash, due and paid are both -100 and nothing stays open; into the prepayment paid
    // is 0, so -100 remains on the party's balance.
    h.due = -amount;
    h.paid = cash ? -amount : Decimal();
    InsertAccountRow(h, {d.partyKind, d.ledgerKind, d.ledgerText}, rc);

    // The first seven characters of a yyyy-MM-dd date are yyyy-MM, the form in which js_rq is
    // matched.
    const QString month = in.date.left(7);
    InitMonthStockRows(month);
    // An update creates no row, so the month's rows must exist beforehand, hence the call above.
    // The coalesce lets a null figure start at 0.
    RunSql("update jxc_kcjs set " + d.monthCol + "=coalesce(" + d.monthCol +
               ",0)+? where js_rq=? and ck_sn=?",
           {Val(amount), month, warehouseSn});

    if (d.protection) {
        // In line order: of several lines of one goods the last one's prices remain.
        QSqlQuery q = SelectSql("select g_sn, jb_xjj, jb_xsj from " + d.lines +
                                    " where gl_djh=? and a_name=? order by id",
                                {in.number, op});
        while (q.next())
            RunSql("update jxc_goods set g_jj=?, g_sj=? where g_sn=?", {q.value(1), q.value(2), q.value(0)});
    }
    // Runs after both ledger rows are in and before the commit, so the recomputed balances are
    // saved together with them.
    rc.run();
    WriteLog(d.logAdd + in.number + QStringLiteral("，共") + QString::number(lineCount) +
             QStringLiteral("种商品"));
    t.commit();
    return Outcome::success();
}

Outcome DeleteRebateDoc(PartySide side, const QString& number) {
    // A saved document is money already booked: only the administrator takes it back.
    if (!IsSystemAdmin()) return Outcome::refuse(kAdminOnlyText);
    const RebateKindDef* d = FindRebateDoc(side, number);
    if (!d) return Outcome::refuse(QStringLiteral("该单据不存在！"));

    Transaction t;
    QSqlQuery q = SelectSql("select " + d->partyCol + ", " + d->col + "_yfje, " + d->col + "_rq from " +
                                d->header + " where gl_djh=? order by id limit 1",
                            {number});
    if (!q.next()) return Outcome::refuse(QStringLiteral("该单据不存在！"));
    const QString party = Txt(q, 0), date = Txt(q, 2);
    const Decimal amount = Dec(q, 1);
    // Releases the select so that it does not stay open during the deletes and the commit.
    q.finish();

    // The month figure goes back on the warehouse it was booked into: the one the cash row names
    // (the default warehouse of the day it was saved), else today's default warehouse.
    QString warehouseSn = GetSqlValue("select c.ck_sn from jxc_xjyh x join jxc_ckxx c on c.ck_name=x.ck_name "
                                      "where x.gl_djh=? and x.xj_dlx in "
                                      "(?, ?) order by x.id, c.id limit 1",
                                      {number, d->moveCash, d->moveAccount});
    if (warehouseSn.isEmpty()) warehouseSn = GetDefaultWarehouseSn();

    RecalcSet rc;
    {
        // Has to run before the cash rows are deleted: it notes each account they name with its
        // earliest date, from which the recalculation starts. The block ends the query before the
        // deletes begin.
        QSqlQuery rows = SelectSql("select coalesce(xj_kmmc,''), min(xj_rq) from jxc_xjyh where gl_djh=? "
                                   "group by coalesce(xj_kmmc,'')",
                                   {number});
        while (rows.next())
            rc.cash(Txt(rows, 0), Txt(rows, 1));
    }
    RunSql("delete from jxc_xjyh where gl_djh=?", {number});
    // Mirrors the update in SaveRebateDoc: same column and same month, taken from the stored date,
    // but subtracting.
    RunSql("update jxc_kcjs set " + d->monthCol + "=coalesce(" + d->monthCol +
               ",0)-? where js_rq=? and ck_sn=?",
           {Val(amount), date.left(7), warehouseSn});
    RunSql("delete from " + d->header + " where gl_djh=?", {number});
    RunSql("delete from " + d->lines + " where gl_djh=?", {number});
    // The kind code is part of the condition because a number alone does not identify the
    // document: KB numbers also occur among the bundles.
    RunSql("delete from jxc_ysyfk where gl_djh=? and k_djlx=?", {number, d->ledgerKind});
    // The balances are recomputed by run() once the rows are gone, so from the document's date on
    // they no longer include it.
    rc.account(party, d->partyKind, date);
    rc.run();
    WriteLog(d->logDelete + number + QStringLiteral("。"));
    t.commit();
    return Outcome::success();
}

// ---- queries -----------------------------------------------------------------------------------------

QSqlQuery ListRebateDocs(const RebateQueryFilter& f) {
    // Builds one select per kind with the same columns in the same order, as union all demands;
    // aliases such as rq and hjje hide the differing column prefixes.
    const PartyTable& p = PartyOf(f.side);
    QStringList parts;
    QVariantList params;
    const QString key = ReplaceSpecialChars(f.key.trimmed());
    for (RebateKind k : RebateKindsOf(f.side)) {
        const RebateKindDef& d = RebateKindOf(k);
        const QString kindText = d.protection ? QStringLiteral("价保单") : QStringLiteral("返利单");
        // The filter must equal one of the two texts exactly. Any other value skips both kinds and
        // leads to the empty result below.
        if (!f.kind.isEmpty() && f.kind != kindText) continue;
        QString sql =
            "select h.gl_djh, h." + d.col + "_rq rq, '" + kindText + "' dlx, h." + d.col +
            "_yfje hjje, case when coalesce(h." + d.col +
            "_fkfs,0)=0 then '现金' else '预付款' end fkfs, p." + p.snCol + " psn, p." + p.nameCol +
            " pname, p." + p.jmCol + " pjm, u.u_name, h.a_name, h." + d.col + "_note dnote, " +
            (d.protection ? "2" : "1") + " dsort, h.id from " + d.header + " h join " + p.table + " p on p." + p.snCol + "=h." + d.partyCol +
            " join jxc_user u on u.u_sn=h.u_sn where h." + d.col + "_rq>=? and h." + d.col + "_rq<=?";
        // Parameters are added in step with each part: two dates, then four copies of the key if
        // there is one. Both kinds with a key make 12.
        params << f.from << f.to;
        if (!key.isEmpty()) {
            sql += " and (h.gl_djh like ? escape '\\' or p." + p.snCol + " like ? escape '\\' or p." +
                   p.nameCol + " like ? escape '\\' or p." + p.jmCol + " like ? escape '\\')";
            for (int i = 0; i < 4; ++i)
                params << LikeContains(key);
        }
        parts << sql;
    }
    if (parts.isEmpty()) return SelectSql("select 1 where 1=0");
    return SelectSql(
        "select * from (" + parts.join(" union all ") + ") x order by dsort, rq desc, gl_djh desc", params);
}

QSqlQuery ListRebateDocLines(PartySide side, const QString& number) {
    // The lines are shown whoever entered them, so unlike ListRebateLines the query has no
    // operator condition.
    const RebateKindDef* d = FindRebateDoc(side, number);
    if (!d) return SelectSql("select 1 where 1=0");
    return SelectSql("select l.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, l." + d->col + "_dj dj, l." +
                         d->col + "_sl sl, l." + d->col + "_zje zje, l.g_xlh, g.g_jm from " + d->lines +
                         " l left join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id",
                     {number});
}

QSqlQuery ListRebateParties(PartySide side) {
    const bool supplier = side == PartySide::Supplier;
    const PartyTable& p = PartyOf(side);
    // The contact columns carry the side's own prefix, as in ghs_lxr and kh_lxr, while code, name
    // and short code come from PartyTable.
    const QString pre = supplier ? QStringLiteral("ghs_") : QStringLiteral("kh_");
    return SelectSql("select " + p.snCol + " sn, " + p.nameCol + " name, " + pre + "lxr lxr, " + pre +
                     "tele tele, " + pre + "address address, " + p.jmCol + " jm from " + p.table +
                     " where coalesce(" + p.forbidCol + ",0)=0 order by id");
}

QList<QPair<QString, QString>> RebateHandlers(RebateKind kind) {
    // The side decides which role column counts. An employee with null or 0 there is not offered,
    // and neither is one with a null or empty name.
    const QString col =
        RebateKindOf(kind).side == PartySide::Supplier ? QStringLiteral("u_cg") : QStringLiteral("u_xs");
    QSqlQuery q = SelectSql("select u_name, u_sn from jxc_user where coalesce(" + col +
                            ",0)<>0 and u_name is not null and u_name<>'' order by id");
    QList<QPair<QString, QString>> out;
    while (q.next())
        out << qMakePair(Txt(q, 0), Txt(q, 1));
    return out;
}

QStringList RebateGoodsData(const QString& goodsSn) {
    QSqlQuery q = SelectSql(
        "select g_name, gg_name, g_sccs, dw_name, color_name, g_bz, g_kc, g_jj, g_sj from jxc_goods "
        "where g_sn=? order by id limit 1",
        {goodsSn});
    QStringList out;
    // An empty list, not nine empty strings, marks unknown goods.
    if (!q.next()) return out;
    // The bound equals the number of selected columns, and the values are told apart only by
    // position, so select and loop must change together.
    for (int i = 0; i < 9; ++i)
        out << Txt(q, i);
    return out;
}

QSqlQuery RebatePrintLines(RebateKind kind, const QString& number) {
    // With l.* the amount columns keep their jb_ or fl_ names, unlike in ListRebateDocLines, where
    // aliases make them the same for both kinds.
    return SelectSql("select l.*, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.color_name from " +
                         RebateKindOf(kind).lines +
                         " l left join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=? order by l.id",
                     {number});
}

RebatePartyCard RebatePartyOf(PartySide side, const QString& partySn) {
    const PartyTable& p = PartyOf(side);
    const QString pre = side == PartySide::Supplier ? QStringLiteral("ghs_") : QStringLiteral("kh_");
    QSqlQuery q = SelectSql("select " + p.nameCol + ", " + pre + "lxr, " + pre + "tele, " + pre + "address, " +
                                pre + "note from " + p.table + " where " + p.snCol + "=? order by id limit 1",
                            {partySn});
    RebatePartyCard c;
    if (!q.next()) return c;
    // The order follows the fields of RebatePartyCard; all five are text, so a swap would compile
    // unnoticed.
    c = {Txt(q, 0), Txt(q, 1), Txt(q, 2), Txt(q, 3), Txt(q, 4)};
    return c;
}

SavedRebateDoc LoadRebateDoc(RebateKind kind, const QString& number) {
    // The left join lets a document load even when its employee record is gone, whereas
    // ListRebateDocs leaves such a document out. Sorting by both ids makes the limit pick the same
    // row each time if a number or employee code occurs twice.
    const RebateKindDef& d = RebateKindOf(kind);
    QSqlQuery q =
        SelectSql("select h." + d.partyCol + ", h." + d.col + "_rq, h." + d.col + "_note, u.u_name, h." +
                      d.col + "_sfje, h.a_name from " + d.header +
                      " h left join jxc_user u on u.u_sn=h.u_sn where h.gl_djh=? order by h.id, u.id limit 1",
                  {number});
    SavedRebateDoc s;
    if (!q.next()) return s;
    s.found = true;
    s.party = Txt(q, 0);
    s.date = Txt(q, 1);
    s.note = Txt(q, 2);
    s.userName = Txt(q, 3);
    s.paid = Txt(q, 4);
    s.enteredBy = Txt(q, 5);
    return s;
}
