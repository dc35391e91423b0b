/*
 * Keeps the invoice registers of suppliers and customers in one table, jxc_fpdjb, with fp_type
 * telling the sides apart. A side is looked up first through InvoiceSideOf and PartyOf, and the
 * queries are then assembled from those definitions plus the conditions filterOf builds. Rows
 * start pending or approved; the register, its openings and InvoiceBalance read approved rows
 * only. Approving or excluding a row therefore flips fp_check and recomputes the party's balances
 * from the row's date in the same transaction. Positional placeholders run through all the SQL, so
 * parameters must be appended in the order their question marks appear in the finished text.
 */
#include "invoices.h"
#include "balances.h"
#include "clock.h"
#include "dataaccess.h"
#include "numbering.h"
#include "oplog.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "textutil.h"
#include "transaction.h"

using namespace postings;

namespace {
const QString kTable = QStringLiteral("jxc_fpdjb");
const QString kApproved = QStringLiteral("coalesce(%1.fp_check,0)<>0");

// Gathers what differs between the two sides, so that the functions below need no branches of
// their own for kind, prefix, rights or log texts.
InvoiceSideDef make(PartySide side) {
    const bool supplier = side == PartySide::Supplier;
    InvoiceSideDef d;
    d.side = side;
    d.kind = supplier ? QStringLiteral("ghs") : QStringLiteral("kh");
    // The prefix does more than number entries: EditInvoiceEntry and DeleteInvoiceEntry accept
    // only rows whose number starts with it. Changing it would shut existing entries out of both.
    d.prefix = supplier ? QStringLiteral("CP") : QStringLiteral("XP");
    d.openRight = supplier ? 12 : 13;
    d.approveRight = supplier ? 14 : 15;
    d.logAdd = supplier ? QStringLiteral("增加开票，供货商：") : QStringLiteral("增加开票，客户：");
    d.logEdit = supplier ? QStringLiteral("修改开票，供货商：") : QStringLiteral("修改开票，客户：");
    d.noParty = supplier ? QStringLiteral("请选择供货商！") : QStringLiteral("请选择客户！");
    return d;
}

// A fragment of conditions with its values. The sql starts with " and", so it can only follow an
// existing where condition, and params must keep the order of its question marks.
struct Where {
    QString sql;
    QVariantList params;
};

// Period, party and keyword of a list, on the rows aliased r.
Where filterOf(const InvoiceFilter& f, bool withKeyword = true) {
    Where w;
    w.sql = " and r.fp_rq>=? and r.fp_rq<=?";
    // The upper bound is the end of the last day, so a row stamped with a time still falls inside.
    // With to = 2024-03-31 the bound is 2024-03-31 23:59:59, which takes in a row of 2024-03-31
    // 14:20:00.
    w.params << f.from << f.to + " 23:59:59";
    if (!f.party.isEmpty()) {
        w.sql += " and r.fp_ghskh=?";
        w.params << f.party;
    }
    const QString text = ReplaceSpecialChars(f.text.trimmed());
    if (withKeyword && !text.isEmpty()) {
        w.sql += " and (r.gl_djh like ? escape '\\' or r.fp_note like ? escape '\\')";
        // The same pattern is bound twice because number and note have a placeholder each; the
        // escape clause lets wildcard characters in the keyword be matched literally.
        w.params << LikeContains(text) << LikeContains(text);
    }
    return w;
}

// An inner join, so rows whose party code is not in the party table drop out of the result. alias
// names the party table, rows the already selected rows that carry fp_ghskh.
QString partyJoin(const PartyTable& p, const QString& alias, const QString& rows) {
    return " join " + p.table + " " + alias + " on " + alias + "." + p.snCol + "=" + rows + ".fp_ghskh";
}

// The party's last approved row before the date (latest date, then highest id), as a condition on o.
QString lastBefore() {
    // Holds one placeholder, the date, which the caller must bind at this position. The caller
    // must also restrict o itself to approved rows before that date, since a later row would pass
    // this test too. Example for 2024-02-01: of id 5 and id 9, both dated 2024-01-20, and id 12
    // dated 2024-01-10, only id 9 remains, because date decides first and id only breaks the tie.
    return "not exists (select 1 from jxc_fpdjb n where n.fp_type=o.fp_type and n.fp_ghskh=o.fp_ghskh and "
           "coalesce(n.fp_check,0)<>0 and n.fp_rq<? and (n.fp_rq>o.fp_rq or (n.fp_rq=o.fp_rq and "
           "n.id>o.id)))";
}

struct Row {
    bool found = false;
    QString number, party, date;
    bool approved = false;
};
// The kind is part of the lookup, so an id belonging to the other side comes back as not found and
// cannot be changed through the wrong side.
Row rowOf(const InvoiceSideDef& d, qint64 id) {
    QSqlQuery q =
        SelectSql("select gl_djh, fp_ghskh, fp_rq, coalesce(fp_check,0) from jxc_fpdjb where id=? and "
                  "fp_type=?",
                  {id, d.kind});
    Row r;
    if (!q.next()) return r;
    r.found = true;
    r.number = Txt(q, 0);
    r.party = Txt(q, 1);
    r.date = Txt(q, 2);
    r.approved = q.value(3).toInt() != 0;
    return r;
}

Outcome checkRight(const InvoiceSideDef& d) {
    if (HasRight("wlzk", d.approveRight)) return Outcome::success();
    return Outcome::refuse(RightRefusalText("wlzk", d.approveRight, false));
}

Outcome checkInput(const InvoiceSideDef& d, const InvoiceEntryInput& in) {
    if (in.party.isEmpty()) return Outcome::refuse(d.noParty);
    // Only zero is refused; a negative amount passes and raises the balance instead of lowering
    // it.
    if (in.amount == Decimal()) return Outcome::refuse(QStringLiteral("开票金额不能为0！"));
    if (in.handler.isEmpty()) return Outcome::refuse(QStringLiteral("经办人不能为空！"));
    return Outcome::success();
}
} // namespace

const InvoiceSideDef& InvoiceSideOf(PartySide side) {
    // Built once on first use and kept until the program ends, so callers may hold the returned
    // reference.
    static const InvoiceSideDef supplier = make(PartySide::Supplier), customer = make(PartySide::Customer);
    return side == PartySide::Supplier ? supplier : customer;
}

QSqlQuery ListPendingInvoices(const InvoiceFilter& f) {
    const InvoiceSideDef& d = InvoiceSideOf(f.side);
    const PartyTable& p = PartyOf(f.side);
    const Where w = filterOf(f);
    // The kind comes first because fp_type=? stands ahead of the filter's conditions in the text.
    QVariantList params{d.kind};
    params += w.params;
    return SelectSql(
        "select r.id, r.gl_djh, r.fp_rq, r.fp_no, r.fp_yfje, r.fp_kpje, r.fp_djtxt, p." + p.nameCol +
            ", u.u_name, r.a_name, r.fp_note, r.fp_ghskh from jxc_fpdjb r" + partyJoin(p, "p", "r") +
            " join jxc_user u on u.u_sn=r.u_sn where r.fp_type=? and coalesce(r.fp_check,0)=0 and "
            "coalesce(p." +
            p.forbidCol + ",0)=0" + w.sql + " order by r.id desc",
        params);
}

QSqlQuery ListPendingInvoiceSummary(const InvoiceFilter& f) {
    const InvoiceSideDef& d = InvoiceSideOf(f.side);
    const PartyTable& p = PartyOf(f.side);
    const Where w = filterOf(f);
    QVariantList params{d.kind};
    params += w.params;
    // Sums fp_yfje, which AddInvoiceEntry stores as 0, so manually added entries do not change the
    // total. A document row of 300 and a pending entry invoicing 200 give 300. Grouping happens
    // before the party join, which then only supplies the name.
    return SelectSql(
        "select s.fp_ghskh, p." + p.nameCol +
            ", s.wkp from (select r.fp_ghskh, sum(r.fp_yfje) wkp from jxc_fpdjb r where r.fp_type=? "
            "and coalesce(r.fp_check,0)=0" +
            w.sql + " group by r.fp_ghskh) s" + partyJoin(p, "p", "s") + " order by s.fp_ghskh",
        params);
}

QSqlQuery ListInvoiceRegister(const InvoiceFilter& f) {
    const InvoiceSideDef& d = InvoiceSideOf(f.side);
    const PartyTable& p = PartyOf(f.side);
    // In order of appearance: the from-date shown as the opening row's fp_rq, the kind, the bound
    // of o.fp_rq, and the date inside lastBefore.
    QVariantList params{f.from, d.kind, f.from, f.from};
    QString opening =
        "select o.id, o.fp_ghskh, p." + p.nameCol +
        " pname, cast(? as varchar(32)) fp_rq, '' gl_djh, '' fp_no, o.fp_ljje fp_qcje, 0 fp_yfje, 0 fp_kpje, "
        "o.fp_ljje, '期初应开' fp_djtxt, u.u_name, '' fp_note, 1 opening from jxc_fpdjb o" +
        partyJoin(p, "p", "o") +
        " join jxc_user u on u.u_sn=o.u_sn where o.fp_type=? and coalesce(o.fp_check,0)<>0 and o.fp_rq<? and "
        "coalesce(p." +
        p.forbidCol + ",0)=0 and " + lastBefore();
    // Appended after lastBefore, so its value follows the four above. The keyword is not applied
    // to the opening half; only the period half takes the full filter.
    if (!f.party.isEmpty()) {
        opening += " and o.fp_ghskh=?";
        params << f.party;
    }
    const Where w = filterOf(f);
    params << d.kind;
    params += w.params;
    const QString period =
        "select r.id, r.fp_ghskh, p." + p.nameCol +
        " pname, r.fp_rq, r.gl_djh, r.fp_no, r.fp_qcje, r.fp_yfje, r.fp_kpje, r.fp_ljje, "
        "r.fp_djtxt, u.u_name, r.fp_note, 0 opening from jxc_fpdjb r" +
        partyJoin(p, "p", "r") +
        " join jxc_user u on u.u_sn=r.u_sn where r.fp_type=? and coalesce(r.fp_check,0)<>0 and "
        "coalesce(p." +
        p.forbidCol + ",0)=0" + w.sql;
    // The halves of the union are matched by position, so a column added to one must be added to
    // the other at the same place. The opening row carries the from-date itself, and "opening
    // desc" puts it ahead of the party's rows of that same day.
    return SelectSql("select * from (" + opening + " union all " + period +
                         ") x order by fp_ghskh, fp_rq, opening desc, id",
                     params);
}

QSqlQuery ListInvoiceRegisterSummary(const InvoiceFilter& f) {
    const InvoiceSideDef& d = InvoiceSideOf(f.side);
    const PartyTable& p = PartyOf(f.side);
    const Where w = filterOf(f);
    // Kind and from-date belong to the subquery for the opening balance, the second kind to the
    // grouped rows, followed by the filter's values. The closing figure is computed rather than
    // read: opening 500, due 300 and invoiced 200 give 600.
    QVariantList params{d.kind, f.from, d.kind};
    params += w.params;
    return SelectSql("select fp_ghskh, pname, qc, yf, kp, qc+yf-kp from (select s.fp_ghskh, p." + p.nameCol +
                         " pname, coalesce((select o.fp_ljje from jxc_fpdjb o where o.fp_type=? and "
                         "o.fp_ghskh=s.fp_ghskh and "
                         "coalesce(o.fp_check,0)<>0 and o.fp_rq<? order by o.fp_rq desc, o.id desc limit "
                         "1),0) qc, s.yf, s.kp "
                         "from (select r.fp_ghskh, sum(coalesce(r.fp_yfje,0)) yf, sum(coalesce(r.fp_kpje,0)) "
                         "kp from jxc_fpdjb "
                         "r where r.fp_type=? and coalesce(r.fp_check,0)<>0" +
                         w.sql + " group by r.fp_ghskh) s" + partyJoin(p, "p", "s") + " where coalesce(p." +
                         p.forbidCol + ",0)=0) x order by fp_ghskh",
                     params);
}

// Uses the same ranking as lastBefore, latest date and then highest id, but without a date limit,
// so approved rows dated in the future count as well.
QString InvoiceBalance(PartySide side, const QString& party) {
    return GetSqlValue(
        "select fp_ljje from jxc_fpdjb where fp_type=? and fp_ghskh=? and coalesce(fp_check,0)<>0 "
        "order by fp_rq desc, id desc limit 1",
        {InvoiceSideOf(side).kind, party});
}

QString NextInvoiceEntryNo(PartySide side, const QString& date) {
    return GetNewDocNoByDate(kTable, "gl_djh", InvoiceSideOf(side).prefix, date);
}

InvoiceEntryView LoadInvoiceEntry(qint64 id) {
    // The handler's name comes from a subquery instead of a join, so an entry whose handler is no
    // longer in jxc_user still loads, with an empty name.
    QSqlQuery q =
        SelectSql("select r.gl_djh, r.fp_ghskh, r.fp_rq, r.u_sn, (select u.u_name from jxc_user u where "
                  "u.u_sn=r.u_sn order by u.id limit 1), r.fp_note, r.fp_no, r.fp_kpje, "
                  "coalesce(r.fp_check,0), r.fp_type from jxc_fpdjb r where r.id=?",
                  {id});
    InvoiceEntryView v;
    if (!q.next()) return v;
    v.found = true;
    v.number = Txt(q, 0);
    v.party = Txt(q, 1);
    v.date = Txt(q, 2);
    v.handlerSn = Txt(q, 3);
    v.handlerName = Txt(q, 4);
    v.note = Txt(q, 5);
    v.invoiceNo = Txt(q, 6);
    v.amount = Dec(q, 7);
    v.approved = q.value(8).toInt() != 0;
    // The id alone selects the row, so the side has to be derived from its fp_type: "kh" means
    // customer, anything else is treated as supplier.
    v.partyName =
        PartyNameOf(Txt(q, 9) == QLatin1String("kh") ? PartySide::Customer : PartySide::Supplier, v.party);
    return v;
}

Outcome AddInvoiceEntry(PartySide side, const InvoiceEntryInput& in, QString* number) {
    const InvoiceSideDef& d = InvoiceSideOf(side);
    const Outcome o = checkInput(d, in);
    if (!o) return o;
    Transaction t;
    // The balance the new row starts from. The row stores it less the invoiced amount as fp_ljje:
    // 1000 before and an invoice of 300 give 700.
    const Decimal before = Decimal::fromString(GetInvoiceBalanceAt(in.party, d.kind, "0", in.date));
    const QString no = NextInvoiceEntryNo(side, in.date);
    const bool approved = StrIsTrue(SysParam("cs_shdj"));
    const QString op = session().CurOperName;
    // An entry has no amount due, so fp_yfje is 0 and the amount goes to fp_kpje. When approved at
    // once, the checker is the current operator and the check date is the entry's own date,
    // whereas ApproveInvoiceRow records today.
    RunSql(
        "insert into jxc_fpdjb (fp_ghskh, a_name, u_sn, fp_sfje, fp_qcje, fp_ljje, fp_yfje, fp_kpje, fp_no, "
        "fp_type, fp_djlx, fp_djtxt, fp_note, fp_flag, fp_rq, gl_djh, fp_check, fp_checker, fp_chkrq) values "
        "(?, ?, ?, 0, 0, ?, 0, ?, ?, ?, ?, ?, ?, 1, ?, ?, ?, ?, ?)",
        {in.party, op, in.handler, Val(before - in.amount), Val(in.amount), in.invoiceNo.trimmed(), d.kind,
         d.prefix, QStringLiteral("增加发票"), in.note.trimmed(), in.date, no, approved ? 1 : 0,
         approved ? op : QString(), approved ? in.date : QString()});
    WriteLog(d.logAdd + PartyNameOf(side, in.party) + QStringLiteral("，金额：") + in.amount.toString());
    // A pending entry is not part of the register yet, so its balances wait for approval. An
    // approved one may be dated before existing rows, which is why the recalculation starts at its
    // date and shares the insert's transaction.
    if (approved) RecalcInvoiceBalances(in.party, d.kind, in.date);
    t.commit();
    // Set only after the commit, so a refused call leaves the caller's variable untouched.
    if (number) *number = no;
    return Outcome::success();
}

Outcome EditInvoiceEntry(PartySide side, qint64 id, const InvoiceEntryInput& in) {
    const InvoiceSideDef& d = InvoiceSideOf(side);
    const Row r = rowOf(d, id);
    // Only pending invoice entries change; an approved one is excluded first.
    if (!r.found || r.approved || !r.number.startsWith(d.prefix)) return Outcome::refuse(QString());
    InvoiceEntryInput checked = in;
    // The party cannot be changed by an edit: the row's own party replaces the one passed in, for
    // the check as well as for the log.
    checked.party = r.party;
    const Outcome o = checkInput(d, checked);
    if (!o) return o;
    Transaction t;
    // The pending condition is repeated in the statement because the row was read before the
    // transaction began and may have been approved meanwhile. The update then matches nothing.
    RunSql("update jxc_fpdjb set a_name=?, u_sn=?, fp_kpje=?, fp_no=?, fp_note=?, fp_rq=? where id=? and "
           "coalesce(fp_check,0)=0",
           {session().CurOperName, in.handler, Val(in.amount), in.invoiceNo.trimmed(), in.note.trimmed(),
            in.date, id});
    WriteLog(d.logEdit + PartyNameOf(side, r.party) + QStringLiteral("，金额：") + in.amount.toString());
    t.commit();
    return Outcome::success();
}

Outcome ApproveInvoiceRow(PartySide side, qint64 id) {
    const InvoiceSideDef& d = InvoiceSideOf(side);
    if (const Outcome o = checkRight(d); !o) return o;
    Transaction t;
    const Row r = rowOf(d, id);
    // An id not found on this side is reported as success with nothing changed. There is no prefix
    // test here, so rows from documents can be approved as well as manual entries.
    if (!r.found) return Outcome::success();
    // Only a pending row: two operators approving together count it once.
    if (RunSqlCount("update jxc_fpdjb set fp_check=1, fp_checker=?, fp_chkrq=? where id=? and "
                    "coalesce(fp_check,0)=0",
                    {session().CurOperName, Today(), id}) == 1)
        RecalcInvoiceBalances(r.party, d.kind, r.date);
    t.commit();
    return Outcome::success();
}

Outcome ExcludeInvoiceRow(PartySide side, qint64 id) {
    const InvoiceSideDef& d = InvoiceSideOf(side);
    if (const Outcome o = checkRight(d); !o) return o;
    Transaction t;
    const Row r = rowOf(d, id);
    if (!r.found) return Outcome::success();
    // The count makes sure the balances are recomputed only by the call that really took the
    // approval away; on a row already pending it is 0. Checker and check date are emptied together
    // with the state.
    if (RunSqlCount("update jxc_fpdjb set fp_check=0, fp_checker='', fp_chkrq='' where id=? and "
                    "coalesce(fp_check,0)<>0",
                    {id}) == 1)
        RecalcInvoiceBalances(r.party, d.kind, r.date);
    t.commit();
    return Outcome::success();
}

Outcome DeleteInvoiceEntry(PartySide side, qint64 id) {
    const InvoiceSideDef& d = InvoiceSideOf(side);
    Transaction t;
    const Row r = rowOf(d, id);
    // Rows of documents go only with the document's approval; approved entries are excluded first.
    if (!r.found || r.approved || !r.number.startsWith(d.prefix)) return Outcome::refuse(QString());
    // Repeats the pending test, so a row approved since it was read stays in place.
    RunSql("delete from jxc_fpdjb where id=? and coalesce(fp_check,0)=0", {id});
    RecalcInvoiceBalances(r.party, d.kind, r.date);
    t.commit();
    return Outcome::success();
}

Outcome RecalcInvoiceRegister(PartySide side, const QString& party, const QString& fromDate) {
    const InvoiceSideDef& d = InvoiceSideOf(side);
    if (const Outcome o = checkRight(d); !o) return o;
    const PartyTable& p = PartyOf(side);
    QStringList parties;
    if (!party.isEmpty()) {
        parties << party;
    } else {
        // Covers every party in the table, disabled ones included, although the register hides
        // those. The codes are collected before the transaction starts.
        QSqlQuery q = SelectSql("select " + p.snCol + " from " + p.table + " order by id");
        while (q.next())
            parties << Txt(q, 0);
    }
    Transaction t;
    for (const QString& sn : parties)
        RecalcInvoiceBalances(sn, d.kind, fromDate);
    // One commit covers all the parties, so their new balances take effect together.
    t.commit();
    return Outcome::success(QStringLiteral("重新计算完成！"));
}

QList<QPair<QString, QString>> InvoiceHandlers() {
    QSqlQuery q = SelectSql("select u_name, u_sn from jxc_user order by id");
    QList<QPair<QString, QString>> out;
    while (q.next())
        out << qMakePair(Txt(q, 0), Txt(q, 1));
    return out;
}
