/*
 * Takes goods of a paid counter sale back. Loading a sale copies what can still be returned into
 * the operator's scratch lines, which can then be deleted or reduced. The refund is worked out
 * from these lines and the amount the sale was paid with. Confirming checks quantities and refund
 * again, writes the counter's negative rows and the approved return header, and posts them in one
 * transaction. The scratch lines themselves become the lines of the stored return, so a new number
 * must be prepared before the next one.
 */
#include "posth.h"
#include "cashjournal.h"
#include "posdatabase.h"
#include "clock.h"
#include "dataaccess.h"
#include "defaults.h"
#include "memberpos.h"
#include "numbering.h"
#include "oplog.h"
#include "posfk.h"
#include "posrecords.h"
#include "returnpost.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "transaction.h"
#include <QHash>
#include <QSqlQuery>

using namespace postings;

namespace {
// Lines under this code are no returnable goods: they are left out of the copied lines, of the
// sold quantities and of the goods total that the refund share is based on.
const char* const kPseudoGoods = "00000000";

QString op() {
    return session().CurOperName;
}

// What approved returns of the sale took back, per goods and serial.
QHash<QString, Decimal> returnedOf(const QString& saleNo) {
    QHash<QString, Decimal> back;
    QSqlQuery q =
        SelectSql("select l.g_sn, coalesce(l.g_xlh,''), l.th_sl from jxc_xsthsp l join jxc_xsthd h on "
                  "h.gl_djh=l.gl_djh where h.th_status=1 and h.th_note=?",
                  {PosReturnNote(saleNo)});
    // The key is goods and serial with a line break between them, so the two parts can't run
    // together. Lines that share a key add up, and a NULL serial counts as an empty one; confirm
    // builds its keys the same way.
    while (q.next())
        back[Txt(q, 0) + '\n' + Txt(q, 1)] += Dec(q, 2);
    return back;
}

// What approved returns of the sale refunded (a positive amount).
Decimal refundedOf(const QString& saleNo) {
    // Return headers hold their refunds as negative amounts, so a stored sum of -50 becomes 50
    // here.
    return -Decimal::fromString(
        GetSqlValue("select coalesce(sum(th_sfje),0) from jxc_xsthd where th_status=1 and th_note=?",
                    {PosReturnNote(saleNo)}));
}

// The sale lines as they can still go back: each line keeps what is left of its goods and serial
// after earlier returns, taken from the first lines on.
void copySaleLines(const QString& saleNo, const QString& docNo) {
    QHash<QString, Decimal> back = returnedOf(saleNo);
    QSqlQuery q = SelectSql(
        "select g_sn, g_xlh, ls_dj, ls_dzl, ls_sl, ls_zje, ls_je, ls_tax, ls_taxdj, ls_taxje, ls_lsj, "
        "ls_cbj, ls_zcb, color_name from jxc_lsxssp where gl_djh=? and g_sn<>? order by id",
        {saleNo, kPseudoGoods});
    struct Line {
        QVariantList v;
        Decimal qty, left;
    };
    QList<Line> lines;
    while (q.next()) {
        Line l;
        // The indices of v used below are the positions in the select above; the two must change
        // together.
        for (int i = 0; i < 14; ++i)
            l.v << q.value(i);
        l.qty = Dec(q, 4);
        // A reference into the map, so what one line uses up is gone for the next. With lines of 3
        // and 2 of the same goods and 4 already returned, the first takes 3 and drops out, the
        // second takes 1 and stays with 1.
        Decimal& gone = back[Txt(q, 0) + '\n' + Txt(q, 1)];
        const Decimal taken = std::min(gone, l.qty);
        gone -= taken;
        l.left = l.qty - taken;
        if (l.left > Decimal()) lines << l;
    }
    q.finish();
    for (const Line& l : lines) {
        // An untouched line keeps the sale's stored amounts, which need not equal price times
        // discount times quantity, since the cashier can give a line's amount directly. Only a
        // partly returned line is worked out anew: price 10, discount 0.9 and 1 piece left give
        // 9.00.
        const bool whole = l.left == l.qty;
        const Decimal price = Decimal::fromString(l.v[2].toString()),
                      discount = Decimal::fromString(l.v[3].toString());
        const QVariant amount = whole ? l.v[5] : Val(round2(price * discount * l.left));
        const QVariant net = whole ? l.v[6] : amount;
        const Decimal cost = Decimal::fromString(l.v[11].toString());
        RunSql("insert into jxc_xsthsp (gl_djh, g_sn, g_xlh, th_dj, th_dzl, th_sl, th_zhje, th_zje, th_je, "
               "th_tax, "
               "th_taxdj, th_taxje, th_lsj, th_cbj, th_zcb, color_name, a_name, id2) values (?, ?, ?, ?, ?, "
               "?, ?, ?, ?, "
               "?, ?, ?, ?, ?, ?, ?, ?, 0)",
               {docNo, l.v[0], l.v[1], l.v[2], l.v[3], Val(l.left), Val(l.qty), amount, net, l.v[7], l.v[8],
                l.v[9], l.v[10], l.v[11], whole ? l.v[12] : Val(cost * l.left), l.v[13], op()});
    }
}
} // namespace

// This text is the only link from a return to its sale, and it is compared whole. Changing the
// wording would hide the returns already stored, and their goods could go back a second time.
QString PosReturnNote(const QString& saleNo) {
    return QStringLiteral("POS退货，原销售单号：") + saleNo;
}

void PosReturn::prepare() {
    docNo = GetNewDocNo("jxc_xsthd", "gl_djh", "XT");
    // Only this operator's rows go; another operator's scratch lines under the same number stay.
    RunSql("delete from jxc_xsthsp where gl_djh=? and a_name=?", {docNo, op()});
    saleNo.clear();
    saleTime.clear();
    cardNo.clear();
    memberSn.clear();
    customerSn.clear();
    warehouseSn.clear();
    salesmanSn.clear();
}

Outcome PosReturn::loadSale(const QString& number) {
    const QString no = number.trimmed();
    // An amount due above 0 keeps out the counter rows of returns, which confirm writes with a
    // negative one.
    QSqlQuery q = SelectSql(
        "select d.pos_xsrq, coalesce(h.hy_bh,''), coalesce(d.hy_sn,''), d.kh_sn, d.ck_sn, d.u_sn "
        "from jxc_posxsd d left join jxc_hyxx h on h.hy_sn=d.hy_sn where d.gl_djh=? and d.pos_yfje>0 "
        "and " +
            PosNotHeld("d.") + " order by d.id limit 1",
        {no});
    // An empty saleNo marks that no sale is loaded: refundLimit then gives 0 and confirm refuses.
    if (no.isEmpty() || !q.next()) {
        discard();
        saleNo.clear();
        return Outcome::refuse(kNoSuchSaleText);
    }
    saleNo = no;
    saleTime = Txt(q, 0);
    cardNo = Txt(q, 1);
    memberSn = Txt(q, 2);
    customerSn = Txt(q, 3);
    warehouseSn = Txt(q, 4);
    salesmanSn = Txt(q, 5);
    q.finish();
    if (IsDocNoUsed("jxc_xsthsp", "gl_djh", docNo)) docNo = GetNewDocNo("jxc_xsthsp", "gl_djh", "XT");
    discard();
    copySaleLines(saleNo, docNo);
    // The sale stays loaded here, but without lines confirm refuses it.
    if (!hasLines()) return Outcome::refuse(kAllReturnedText);
    return Outcome::success();
}

QList<PosReturnLine> PosReturn::lines() const {
    QSqlQuery q = SelectSql(
        "select l.id, l.g_sn, coalesce(g.g_name,''), coalesce(g.dw_name,''), coalesce(g.gg_name,''), "
        "coalesce(l.color_name, g.color_name, ''), coalesce(g.g_jm,''), coalesce(l.g_xlh,''), l.th_dj, "
        "l.th_dzl, l.th_zhje, l.th_sl, l.th_zje from jxc_xsthsp l left join jxc_goods g on "
        "g.g_sn=l.g_sn where l.gl_djh=? and l.a_name=? order by l.id",
        {docNo, op()});
    QList<PosReturnLine> rows;
    while (q.next())
        rows.append({q.value(0).toLongLong(), Txt(q, 1), Txt(q, 2), Txt(q, 3), Txt(q, 4), Txt(q, 5),
                     Txt(q, 6), Txt(q, 7), Dec(q, 8), Dec(q, 9), Dec(q, 10), Dec(q, 11), Dec(q, 12)});
    return rows;
}

bool PosReturn::hasLines() const {
    return !GetSqlValue("select 1 from jxc_xsthsp where gl_djh=? and a_name=? limit 1", {docNo, op()})
                .isEmpty();
}

void PosReturn::deleteLine(qint64 id) {
    // The number and the operator are matched besides the id, so an id left over from another
    // return deletes nothing.
    RunSql("delete from jxc_xsthsp where id=? and gl_djh=? and a_name=?", {id, docNo, op()});
}

Outcome PosReturn::setQuantity(qint64 id, Decimal quantity) {
    QSqlQuery q =
        SelectSql("select th_sl, th_dj, th_dzl, th_cbj from jxc_xsthsp where id=? and gl_djh=? and a_name=?",
                  {id, docNo, op()});
    if (!q.next()) return Outcome::refuse(QString());
    const Decimal current = Dec(q, 0), price = Dec(q, 1), discount = Dec(q, 2), cost = Dec(q, 3);
    q.finish();
    if (quantity <= Decimal()) return Outcome::refuse(QStringLiteral("数量必须大于0！"));
    // The bound is the line's present quantity, not the sold one, so a line can only shrink: after
    // going from 5 to 3, a 4 is refused until the sale is loaded again.
    if (quantity > current) return Outcome::refuse(QStringLiteral("退货数量不能大于销售数量！"));
    // Both amounts get the same value, rounded to the cent, and the cost follows the quantity.
    // Price 9.99, discount 0.85 and quantity 2 make 16.983, stored as 16.98.
    const Decimal amount = round2(price * discount * quantity);
    RunSql("update jxc_xsthsp set th_sl=?, th_zje=?, th_je=?, th_zcb=? where id=?",
           {Val(quantity), Val(amount), Val(amount), Val(cost * quantity), id});
    return Outcome::success();
}

// After a confirm, docNo still names the stored return, whose lines are these same rows. Call
// prepare first, or this deletes the lines that later returns of the sale are counted by.
void PosReturn::discard() {
    RunSql("delete from jxc_xsthsp where gl_djh=? and a_name=?", {docNo, op()});
}

Decimal PosReturn::salePaid() const {
    return Decimal::fromString(
        GetSqlValue("select pos_sfje from jxc_posxsd where gl_djh=? order by id limit 1", {saleNo}));
}

Decimal PosReturn::refundLimit() const {
    if (saleNo.isEmpty()) return Decimal();
    const Decimal goods = Decimal::fromString(GetSqlValue(
        "select coalesce(sum(ls_zje),0) from jxc_lsxssp where gl_djh=? and g_sn<>?", {saleNo, kPseudoGoods}));
    const Decimal lines = Decimal::fromString(GetSqlValue(
        "select coalesce(sum(th_zje),0) from jxc_xsthsp where gl_djh=? and a_name=?", {docNo, op()}));
    const Decimal paid = salePaid();
    // With goods of 200, 180 paid and lines of 50 the share is 50 * 180 / 200 = 45.00. It
    // multiplies before dividing, and goods of 0 give a limit of 0 instead of a division by zero.
    Decimal limit = goods.isZero() ? Decimal() : round2(lines * paid / goods);
    // Caps the share at what earlier returns left: with 150 of the 180 refunded, 45 falls to 30.
    // An administrator may have refunded more than was paid, which makes this negative, hence the
    // floor of 0 below.
    const Decimal left = paid - refundedOf(saleNo);
    if (limit > left) limit = left;
    return limit < Decimal() ? Decimal() : limit;
}

Decimal PosReturn::proposedRefund() const {
    return Decimal::fromString(PosDueText(refundLimit().toString(2)));
}

Outcome PosReturn::checkRefund(Decimal refund, const PosSupervisor& supervisor) const {
    if (refund <= Decimal()) return Outcome::refuse(QStringLiteral("退货金额必须大于0！"));
    const Decimal limit = refundLimit();
    // The role lifts only the upper limit; a refund of 0 or less is refused for everyone.
    if (refund > limit && supervisor.roleSn != kAdminRoleSn)
        return Outcome::refuse(QStringLiteral("退货金额不能大于顾客为退货商品所付的") + limit.toString(2) +
                               QStringLiteral("元！"));
    return Outcome::success();
}

Outcome PosReturn::confirm(Decimal refund, const PosSupervisor& supervisor) {
    if (saleNo.isEmpty() || !hasLines()) return Outcome::refuse(QString());
    if (Outcome db = CheckPosDatabase(); !db.ok) return db;
    // The checks run inside the transaction and before the first write, so a refusal on the way
    // out leaves nothing behind.
    Transaction t;
    // What another till returned of the sale meanwhile counts too.
    const QHash<QString, Decimal> back = returnedOf(saleNo);
    QHash<QString, Decimal> sold;
    {
        QSqlQuery q =
            SelectSql("select g_sn, coalesce(g_xlh,''), ls_sl from jxc_lsxssp where gl_djh=? and g_sn<>?",
                      {saleNo, kPseudoGoods});
        while (q.next())
            sold[Txt(q, 0) + '\n' + Txt(q, 1)] += Dec(q, 2);
    }
    QHash<QString, Decimal> wanted;
    for (const PosReturnLine& l : lines())
        wanted[l.goodsSn + '\n' + l.serial] += l.quantity;
    // Quantities are compared per goods and serial, not per line: 5 sold and 3 back leave 2, so a
    // wanted total of 3 is refused. A key the sale doesn't hold counts as 0 sold and is refused
    // too.
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it)
        if (it.value() > sold.value(it.key()) - back.value(it.key()))
            return Outcome::refuse(QStringLiteral("退货数量不能大于销售数量！"));
    // The limit is worked out again here because another till's return may have lowered it since
    // the refund was typed.
    const Outcome ok = checkRefund(refund, supervisor);
    if (!ok) return ok;

    // If another return has taken the number meanwhile, the scratch lines move to a fresh one.
    // This must come before the inserts below, which copy the number from the lines or from docNo.
    if (!GetSqlValue("select 1 from jxc_xsthd where gl_djh=? limit 1", {docNo}).isEmpty()) {
        const QString fresh = GetNewDocNo("jxc_xsthd", "gl_djh", "XT");
        RunSql("update jxc_xsthsp set gl_djh=? where gl_djh=? and a_name=?", {fresh, docNo, op()});
        docNo = fresh;
    }
    const QString now = NowText(), today = Today();
    // Must be read before the return header is inserted: refundedOf would then count this very
    // refund and lower the proposal.
    const Decimal computed = proposedRefund();
    // The difference between the agreed and the proposed refund: 44 paid out where 45 was proposed
    // gives -1.
    const Decimal roundOff = refund - computed;
    // What the discounts took off the returned lines: 2 pieces at 10 with an amount of 18 give 2.
    const Decimal discount = Decimal::fromString(
        GetSqlValue("select coalesce(sum(th_dj*th_sl-th_zje),0) from jxc_xsthsp where gl_djh=? and a_name=?",
                    {docNo, op()}));
    // Quantities and amounts turn negative while price and discount stay as sold, so summing the
    // counter's lines nets the return against the sale.
    RunSql("insert into jxc_posxssp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje, pos_dzl, pos_zhje, a_name, "
           "g_xlh, color_name) "
           "select gl_djh, g_sn, th_dj, -th_sl, -th_zje, th_dzl, -th_zje, a_name, g_xlh, color_name from "
           "jxc_xsthsp where "
           "gl_djh=? and a_name=? order by id",
           {docNo, op()});
    // The whole refund stands in pos_xj under payment kind 1, cash, with the other payment columns
    // at 0. The empty note keeps the row from being taken for a held sale.
    RunSql("insert into jxc_posxsd (gl_djh, hy_sn, kh_sn, ck_sn, u_sn, pos_xsrq, pos_yfje, pos_sfje, pos_xj, "
           "pos_mlje, "
           "pos_yhje, pos_yhzkje, a_name, pos_note, pos_zffs, pos_czk, pos_yhk, pos_djq, pos_bcjf, pos_jfye) "
           "values (?, ?, "
           "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 1, 0, 0, 0, 0, 0)",
           {docNo, memberSn, customerSn, warehouseSn, salesmanSn, now, Val(-refund), Val(-refund),
            Val(-refund), Val(roundOff), Val(roundOff), Val(roundOff - discount), op()});
    // Written with status 1 and the sale's note, so from the commit on returnedOf and refundedOf
    // count this return.
    RunSql("insert into jxc_xsthd (gl_djh, hy_sn, kh_sn, ck_sn, u_sn, th_xsrq, th_yfje, th_sfje, th_fpje, "
           "th_note, "
           "a_name, th_status, th_checker, th_chkrq, th_fpno, th_jsfs, th_hkje, th_kmmc, th_qk) values (?, "
           "?, ?, ?, ?, ?, "
           "?, ?, ?, ?, ?, 1, ?, ?, '', 1, 0, ?, 1)",
           {docNo, memberSn, customerSn, warehouseSn, salesmanSn, today, Val(-refund), Val(-refund),
            Val(-refund), PosReturnNote(saleNo), op(), op(), today, CashAccountName()});
    if (!memberSn.isEmpty()) PostMemberPosEffect(docNo, memberSn, QStringLiteral("XT"), saleNo);
    // The posting gets nothing but the number, so the header and lines must already be stored
    // under it.
    PostSalesReturnDoc(docNo);
    // An update reaches only rows that exist, so it has to follow the posting.
    RunSql("update jxc_goodslist set gl_fdmc='99' where gl_djh=?", {docNo});
    WriteLog(QStringLiteral("POS顾客退货：") + docNo + QStringLiteral("，销售单：") + saleNo +
             QStringLiteral("，授权：") + supervisor.name);
    t.commit();
    return Outcome::success();
}
