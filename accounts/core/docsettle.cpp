#include "docsettle.h"
#include "approval.h"
#include "clock.h"
#include "dataaccess.h"
#include "numbering.h"
#include "oplog.h"
#include "receivablecancel.h"
#include "receivablepost.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"
#include "transaction.h"

namespace accounts {

namespace {
struct DocSql {
    QString table, numberCol, partyCol, prefix; // prefix of the amount columns
};
DocSql docSql(SettleSide side, const QString& docNo) {
    const QString kind = docNo.left(2).toUpper();
    if (side == SettleSide::Customer)
        return kind == QLatin1String("XT") ? DocSql{"jxc_xsthd", "gl_djh", "kh_sn", "th"}
                                           : DocSql{"jxc_lsxsd", "gl_djh", "kh_sn", "ls"};
    return kind == QLatin1String("CT") ? DocSql{"jxc_thd", "gl_djh", "ghs_sn", "th"}
                                       : DocSql{"jxc_jhd", "j_sn", "ghs_sn", "j"};
}
bool customer(SettleSide s) {
    return s == SettleSide::Customer;
}
QString money(Decimal d) {
    return d.toString();
}
const int kNoteLength = 200;

// A collection is taken only while the document still owes something (due − paid − discount, with
// the document's sign): a sale settled by the amount paid, its rest having become its discount, owes
// nothing, and money booked against it would only put the customer in credit. Where something is
// open, more may be collected, the rest going to the party's account as the dialog says; a clearing
// books no money, so it never clears more than is open. A taking back of more than was settled would
// make the document owe more than it ever did.
QString outOfRange(const SettleDoc& d, Decimal amount, const QString& what, bool clearOnly) {
    const Decimal arrears = d.due - d.paid - d.discount;
    const Decimal after = d.collected + amount;
    const Decimal low = arrears < Decimal() ? arrears : Decimal();
    const Decimal high = arrears < Decimal() ? Decimal() : arrears;
    const Decimal openBefore = arrears - d.collected;
    const bool nothingOpen = arrears < Decimal() ? openBefore >= Decimal() : openBefore <= Decimal();
    const bool pastOpen = arrears < Decimal() ? after < low : after > high;
    if (pastOpen && (clearOnly || nothingOpen))
        return what + QStringLiteral("金额不能超过该单据未") + what.left(1) + QStringLiteral("的金额") +
               money(d.open()) + QStringLiteral("！");
    if (arrears < Decimal() ? after > high : after < low)
        return QStringLiteral("冲回的") + what + QStringLiteral("不能超过该单据已") + what.left(1) +
               QStringLiteral("的金额") + money(d.collected) + QStringLiteral("！");
    return {};
}
} // namespace

SettleDoc ReadSettleDoc(SettleSide side, const QString& docNo) {
    SettleDoc d;
    d.docNo = docNo;
    d.kind = docNo.left(2).toUpper();
    const DocSql s = docSql(side, docNo);
    const bool withDiscount = s.table == QLatin1String("jxc_lsxsd") || s.table == QLatin1String("jxc_jhd");
    const QString partyTable = customer(side) ? "jxc_khxx" : "jxc_ghsxx";
    const QString partyName = customer(side) ? "kh_name" : "ghs_name";
    const QString p = "d." + s.prefix + "_";
    QSqlQuery q = SelectSql(
        "select d." + s.partyCol + ", (select x." + partyName + " from " + partyTable + " x where x." +
            s.partyCol + "=d." + s.partyCol +
            " order by x.id limit 1), (select u.u_name from jxc_user u where u.u_sn=d.u_sn "
            "order by u.id limit 1), " +
            p + "yfje, " + p + "sfje, " + p + "hkje, " + (withDiscount ? p + "yhje" : QStringLiteral("0")) +
            ", " + p + "kmmc, " + p + "note from " + s.table + " d where d." + s.numberCol + "=? and d." +
            s.prefix + "_status=1 order by d.id limit 1",
        {docNo});
    if (!q.next()) return d;
    d.found = true;
    d.partySn = ValueText(q.value(0));
    d.partyName = ValueText(q.value(1));
    d.userName = ValueText(q.value(2));
    d.due = Decimal::fromVariant(q.value(3));
    d.paid = Decimal::fromVariant(q.value(4));
    d.collected = Decimal::fromVariant(q.value(5));
    d.discount = Decimal::fromVariant(q.value(6));
    d.account = ValueText(q.value(7));
    d.note = ValueText(q.value(8));
    return d;
}

SettleResult SaveDocSettlement(const SettleInput& in) {
    SettleResult r;
    const bool cust = customer(in.side);
    const QString what = cust ? QStringLiteral("收款") : QStringLiteral("付款");
    const SettleDoc doc = ReadSettleDoc(in.side, in.docNo);
    // A number that names no approved document, or a document whose party is gone, has nothing to
    // settle against.
    if (!doc.found) {
        r.outcome = Outcome::refuse(QStringLiteral("单据") + in.docNo +
                                    QStringLiteral("不存在或未审核，不能") + what + QStringLiteral("！"));
        return r;
    }
    if (doc.partyName.isEmpty()) {
        r.outcome = Outcome::refuse((cust ? QStringLiteral("该单据的客户资料不存在，不能")
                                          : QStringLiteral("该单据的供货商资料不存在，不能")) +
                                    what + QStringLiteral("！"));
        return r;
    }
    if (in.amount.isZero()) {
        r.outcome = Outcome::refuse(what + QStringLiteral("不能为0！"));
        return r;
    }
    if (const QString out = outOfRange(doc, in.amount, what, in.clearOnly); !out.isEmpty()) {
        r.outcome = Outcome::refuse(out);
        return r;
    }
    if (in.userSn.isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("经办人不能为空！"));
        return r;
    }
    // Money moves only through an entry, and it must move into a named account.
    if (!in.clearOnly && in.account.trimmed().isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择") + what + QStringLiteral("账户！"));
        return r;
    }
    const QString remark = ReplaceSpecialChars(in.remark.trimmed()).left(64);
    const QString kind = cust ? QStringLiteral("SK") : QStringLiteral("FK");
    const QString amount = money(in.amount);

    Transaction t;
    // The collected amount moves first, so that the row stays locked and a settlement saved meanwhile
    // on another PC is counted before the range is checked again.
    const DocSql s = docSql(in.side, in.docNo);
    RunSql("update " + s.table + " set " + s.prefix + "_hkje=coalesce(" + s.prefix + "_hkje,0)+? where " +
               s.numberCol + "=? and " + s.prefix + "_status=1",
           {in.amount.toVariant(), in.docNo});
    SettleDoc settled = ReadSettleDoc(in.side, in.docNo);
    settled.collected -= in.amount;
    const QString out = settled.found ? outOfRange(settled, in.amount, what, in.clearOnly) : kDocumentGoneText;
    if (!out.isEmpty()) {
        t.rollback();
        r.outcome = Outcome::refuse(out);
        return r;
    }
    QString text;
    if (in.clearOnly) {
        text = QStringLiteral("单据清款:") + amount + QStringLiteral("，清款日期：") + in.date + " " + remark;
    } else {
        // Entries are numbered over every entry, approved or pending, and never reuse a ledger number.
        QString no = GetNewDocNoByDate("jxc_ysyfk_dj", "gl_djh", kind, in.date);
        if (IsDocNoUsed("jxc_ysyfk", "gl_djh", no))
            no = GetNewDocNoByDate("jxc_ysyfk", "gl_djh", kind, in.date);
        r.entryNo = no;
        RunSql("insert into jxc_ysyfk_dj (gl_djh, gl_djh2, k_rq, k_ghskh, k_type, k_djlx, k_djtxt, k_sfje, "
               "k_yfje, "
               "k_yhje, k_qcje, k_ljje, k_fkfs, k_note, k_flag, u_sn, a_name, k_check, k_checker, k_chkrq) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, ?, ?, -1, ?, ?, 0, '', '')",
               {no, in.docNo, in.date, doc.partySn, cust ? QStringLiteral("kh") : QStringLiteral("ghs"), kind,
                cust ? QStringLiteral("单据收款") : QStringLiteral("单据付款"), in.amount.toVariant(),
                in.account.trimmed(),
                QStringLiteral("单据【") + in.docNo +
                    (cust ? QStringLiteral("】收款 ") : QStringLiteral("】付款 ")) + remark,
                in.userSn, session().CurOperName});
        WriteLog((cust ? QStringLiteral("增加收款，客户：") : QStringLiteral("增加付款，供货商：")) +
                 doc.partyName + QStringLiteral("，金额：") + amount);
        if (StrIsTrue(SysParam("cs_shdj"))) r.approved = cust ? PostReceivableDoc(no) : PostPayableDoc(no);
        text = " " + what + ":" + no + QStringLiteral("金额:") + amount + "，" + what +
               QStringLiteral("日期：") + in.date + " " + remark;
    }
    // The document keeps its own note; the settlement is added after it.
    const QString note = (settled.note + text).left(kNoteLength);
    RunSql("update " + s.table + " set " + s.prefix + "_note=? where " + s.numberCol + "=? and " + s.prefix +
               "_status=1",
           {note, in.docNo});
    t.commit();
    r.saved = true;
    return r;
}

Outcome CancelDocSettlement(SettleSide side, const QString& entryNo) {
    const bool cust = customer(side);
    const QString kind = cust ? QStringLiteral("SK") : QStringLiteral("FK");
    QSqlQuery q =
        SelectSql("select coalesce(k_check,0), gl_djh2 from jxc_ysyfk_dj where gl_djh=? and k_djlx=? "
                  "order by id limit 1",
                  {entryNo, kind});
    if (!q.next()) return Outcome::refuse(kDocumentGoneText);
    const bool approved = q.value(0).toInt() == 1;
    q.finish();
    Transaction t;
    if (approved && !(cust ? UnpostReceivableDoc(entryNo) : UnpostPayableDoc(entryNo))) {
        t.rollback();
        return Outcome::refuse(kDocumentGoneText);
    }
    ReleaseDocSettlement(entryNo, kind);
    RunSql("delete from jxc_ysyfk_dj where gl_djh=? and k_djlx=? and coalesce(k_check,0)=0", {entryNo, kind});
    WriteLog((cust ? QStringLiteral("删除单据收款") : QStringLiteral("删除单据付款")) + entryNo);
    t.commit();
    return Outcome::success();
}

} // namespace accounts
