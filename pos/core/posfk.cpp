/*
 * Takes a counter sale from the amount due to a stored and posted document. The screen's total is
 * cut by PosDueText(), the payment is judged by CheckPosPayment() and CheckRoundOff(), and
 * PayPosSale() then writes it. PayPosSale() does not repeat those two checks, so callers must run
 * them first. Inside one transaction it copies the open lines to the counter tables, writes both
 * headers, applies the member effect and has the sales document approved; a refusal there rolls
 * everything back. The member's message follows the commit. The remaining functions read or change
 * the settings behind the payment dialog.
 */
#include "posfk.h"
#include "cashjournal.h"
#include "posdatabase.h"
#include "secrets.h"
#include "balancing.h"
#include "clock.h"
#include "dataaccess.h"
#include "defaults.h"
#include "docregistry.h"
#include "memberpos.h"
#include "onlinepay.h"
#include "posprint.h"
#include "session.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "transaction.h"
#include <QSqlQuery>

using namespace postings;

namespace {
const Decimal kHighestTender = Decimal(99999);

// The payment split over the amount columns of the two headers; kinds that were not used stay at
// zero.
struct KindAmounts {
    Decimal cash, stored, card, voucher, online;
};

// Cash is booked as tendered, not net: 100 given for 50 due is stored as cash 100, and the change
// of 50 goes into its own column. Stored value is limited twice, by the balance and by what is
// payable: tendered 100, balance 90, due 80 and round-off 5 book 75.
KindAmounts kindAmounts(const PosPayment& p) {
    const Decimal payable = p.due - p.roundOff;
    KindAmounts a;
    switch (p.kind) {
    case PosPayKind::Cash:
        a.cash = p.tendered;
        break;
    case PosPayKind::StoredValue:
        a.stored = std::min(CapStoredValue(p.tendered, p.balance), payable);
        break;
    case PosPayKind::BankCard:
        a.card = p.tendered;
        break;
    case PosPayKind::Voucher:
        a.voucher = p.tendered;
        break;
    case PosPayKind::Online:
        a.online = p.tendered;
        break;
    case PosPayKind::Combined:
        a.cash = p.cash;
        a.stored = std::min(CapStoredValue(p.storedValue, p.balance), payable);
        a.card = p.bankCard;
        a.voucher = p.voucher;
        a.online = p.online;
        break;
    }
    return a;
}
} // namespace

// PayPosSale() puts this label at the start of the sale's note. The final return serves a number
// cast to the enum that matches no kind.
QString PosPayKindLabel(PosPayKind kind) {
    switch (kind) {
    case PosPayKind::Cash:
        return QStringLiteral("现金结账:");
    case PosPayKind::StoredValue:
        return QStringLiteral("储值卡结账:");
    case PosPayKind::BankCard:
        return QStringLiteral("银行卡结账:");
    case PosPayKind::Voucher:
        return QStringLiteral("代金券结账:");
    case PosPayKind::Combined:
        return QStringLiteral("联合结账:");
    case PosPayKind::Online:
        return QStringLiteral("微信支付宝结账:");
    }
    return QString();
}

// Works on the text, so no rounding can creep in: "12.987" with 2 places keeps 2+1+2 characters,
// "12.98". A negative or non-numeric setting leaves the text uncut, and more places than there are
// digits return it whole.
QString PosDueText(const QString& totalText) {
    const QString t = totalText.trimmed();
    const QString places = SysParam("cs_posfkws").trimmed();
    const int point = t.indexOf('.');
    if (point < 0) return t;
    // Zero places needs its own case, since the general cut would keep the point and give "12.".
    if (places == QLatin1String("0")) return t.left(point);
    bool ok = false;
    const int n = places.toInt(&ok);
    if (!ok || n < 0) return t;
    return t.left(point + 1 + n);
}

Decimal CapStoredValue(Decimal amount, Decimal balance) {
    return amount > balance ? balance : amount;
}

// A negative result means too little was paid, which is how CheckPosPayment() detects a shortage.
// Cash of 100 for 50.50 due with 0.50 waived gives 0.50 + 100 - 50.50 = 50 change.
Decimal PosChange(const PosPayment& p) {
    if (p.kind == PosPayKind::Combined)
        return p.roundOff + p.cash + p.bankCard + p.voucher + CapStoredValue(p.storedValue, p.balance) +
               p.online - p.due;
    const Decimal amount =
        p.kind == PosPayKind::StoredValue ? CapStoredValue(p.tendered, p.balance) : p.tendered;
    return p.roundOff + amount - p.due;
}

Outcome CheckPosPayment(const PosPayment& p) {
    if (PosChange(p) < Decimal()) return Outcome::refuse(QStringLiteral("付款金额不足，不能保存！"));
    // For a combined payment the upper limit looks at the cash part alone.
    const Decimal tendered = p.kind == PosPayKind::Combined ? p.cash : p.tendered;
    // Both conditions are needed: a sale of 120000 may be paid with exactly 120000, while 100000
    // typed for a sale of 50 is refused as a likely slip.
    if (tendered > p.due && tendered > kHighestTender)
        return Outcome::refuse(QStringLiteral("付款金额太高，不能保存！"));
    // Online money is booked only as far as the gateway confirmed it was received.
    const Decimal online = p.kind == PosPayKind::Combined ? p.online
                           : p.kind == PosPayKind::Online ? p.tendered
                                                          : Decimal();
    // Other kinds compare zero with the confirmed amount, whose default is also zero, and so pass.
    if (online > p.onlineConfirmed) return Outcome::refuse(kOnlineNotConfirmedText);
    return Outcome::success();
}

Outcome CheckRoundOff(Decimal amount) {
    if (amount < Decimal()) return Outcome::refuse(QStringLiteral("抹零金额不能为负数，请重新输入！"));
    const Decimal limit = Decimal::fromString(GetSqlValue(
        "select a_zreoje from jxc_admin where a_sn=? order by id limit 1", {session().CurOperSn}));
    // The limit itself is still allowed: with a limit of 5, 5 passes and 5.01 is refused.
    if (amount > limit)
        return Outcome::refuse(QStringLiteral("您的最大抹零金额为") + limit.toString(2) +
                               QStringLiteral("元，不能超过这一数值！"));
    return Outcome::success();
}

QString RoundOffNote(Decimal amount) {
    return QStringLiteral("抹零金额") + amount.toString() + QStringLiteral("元");
}

PosPaidSale PayPosSale(const PosSaleContext& sale, const PosPayment& p) {
    PosPaidSale r;
    const QString n = sale.docNo;
    const Session& s = session();
    const QString op = s.CurOperName;
    const QString today = Today();
    const QString salesman = sale.salesmanSn == QLatin1String("-1") ? QString() : sale.salesmanSn;
    const Decimal payable = p.due - p.roundOff;
    const KindAmounts a = kindAmounts(p);
    const Decimal change = PosChange(p);
    // Checked before the transaction starts, so a refusal here leaves nothing to undo.
    if (Outcome db = CheckPosDatabase(); !db.ok) {
        r.outcome = db;
        return r;
    }

    Transaction t;
    // A sale is paid once, whatever the screen still shows.
    if (!GetSqlValue("select 1 from jxc_posxsd where gl_djh=? limit 1", {n}).isEmpty() ||
        !GetSqlValue("select 1 from jxc_lsxsd where gl_djh=? and ls_status=1 limit 1", {n}).isEmpty()) {
        r.outcome = Outcome::refuse(kAlreadyPaidText);
        return r;
    }
    const Decimal total = Decimal::fromString(
        GetSqlValue("select coalesce(sum(ls_zje),0) from jxc_lsxssp where gl_djh=?", {n}));
    // Asked separately because the sum above is 0 both for a sale without lines and for lines that
    // cancel each other out.
    if (GetSqlValue("select 1 from jxc_lsxssp where gl_djh=? limit 1", {n}).isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("单据中没有业务发生，不能结账！"));
        return r;
    }
    // What the cut of the amount due left off counts as round-off too, so the lines, the ledger and
    // the money agree.
    const Decimal roundOff = total - payable;

    // Fills the derived columns of the open lines before the document goes to approval; ls_sl 3
    // and ls_cbj 4 give ls_zcb 12.
    RunSql("update jxc_lsxssp set ls_cksl=ls_sl, ls_zcb=ls_cbj*ls_sl, ls_je=ls_zje, ls_taxdj=ls_dj where "
           "gl_djh=?",
           {n});
    // A blank or unknown card leaves the code empty, and an empty code skips both the member
    // posting and the message below. If several members share a card number, the lowest id wins.
    r.memberSn =
        sale.cardNo.trimmed().isEmpty()
            ? QString()
            : GetSqlValue("select hy_sn from jxc_hyxx where hy_bh=? order by id limit 1", {sale.cardNo});
    RunSql(
        "insert into jxc_posxssp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje, pos_dzl, pos_zhje, a_name, g_xlh, "
        "color_name) select gl_djh, g_sn, ls_dj, ls_sl, ls_zje, ls_dzl, ls_zhje, a_name, g_xlh, color_name "
        "from jxc_lsxssp where gl_djh=? order by id",
        {n});
    // The gap between price times quantity and the line amounts: 3 pieces at 10 sold for 27 give
    // 3. Together with the round-off it forms pos_yhzkje.
    const Decimal discount = Decimal::fromString(
        GetSqlValue("select coalesce(sum(ls_dj*ls_sl-ls_zje),0) from jxc_lsxssp where gl_djh=?", {n}));
    const QString customer = GetDefaultCustomerSn();
    const QString note = (PosPayKindLabel(p.kind) + p.due.toString() + " " + p.note.trimmed()).left(200);
    // The values are bound by position, with four literals standing between the online amount and
    // the change, so a new column has to be inserted at the same place in both lists.
    RunSql("insert into jxc_posxsd (gl_djh, hy_sn, pos_xsrq, kh_sn, ck_sn, pos_yfje, pos_sfje, pos_mlje, "
           "pos_yhje, pos_yhzkje, a_name, u_sn, pos_note, pos_zffs, pos_xj, pos_czk, pos_yhk, pos_djq, "
           "pos_wxje, "
           "pos_rjid, pos_bcjf, pos_zjf, pos_jfye, pos_zlje) "
           "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, '', 0, 0, 0, ?)",
           {n,
            r.memberSn,
            NowText(),
            customer,
            sale.warehouseSn,
            Val(payable),
            Val(payable),
            Val(roundOff),
            Val(roundOff),
            Val(roundOff + discount),
            op,
            salesman,
            note,
            int(p.kind),
            Val(a.cash),
            Val(a.stored),
            Val(a.card),
            Val(a.voucher),
            Val(a.online),
            Val(change)});
    // Being part of the transaction, the member's figures are taken back too if the approval below
    // refuses.
    if (!r.memberSn.isEmpty()) PostMemberPosEffect(n, r.memberSn, QStringLiteral("XS"));

    // The left join keeps lines whose goods record is gone and counts their cost as 0. Two pieces
    // sold for 30 with g_pjjj 10 yield 10.
    const Decimal profit = Decimal::fromString(
        GetSqlValue("select coalesce(sum(l.pos_zje - l.pos_sl * coalesce(g.g_pjjj,0)),0) from jxc_posxssp l "
                    "left join jxc_goods g on g.g_sn=l.g_sn where l.gl_djh=?",
                    {n}));
    // The header enters at status 0, the state the id lookup below searches for. ls_yfje holds the
    // lines' total and ls_sfje the payable amount; their difference is exactly the round-off in
    // ls_yhje.
    RunSql(
        "insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, a_name, "
        "ls_yhje, ls_th, ls_qk, ls_lr, hy_sn, pos_zffs, pos_xj, pos_czk, pos_yhk, pos_djq, pos_rjid, "
        "ls_jsfs, "
        "ls_kmmc, ls_status, ls_checker, ls_chkrq, ls_dhbz, ls_zt, ls_hkje, ls_fpno, ls_fpje, ls_yf, ls_bzf) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?, '', 0, ?, 0, '', '', 1, 'pos', 0, "
        "'', "
        "0, 0, 0)",
        {n, customer, sale.warehouseSn, today, Val(total), Val(payable), salesman, note, op, Val(roundOff),
         Val(profit), r.memberSn, int(p.kind), Val(a.cash), Val(a.stored), Val(a.card), Val(a.voucher),
         CashAccountName()});
    const qint64 headerId =
        GetSqlValue("select max(id) from jxc_lsxsd where gl_djh=? and ls_status=0", {n}).toLongLong();
    // Has to come before the approval, so that the engine posts lines that already add up to the
    // payable amount.
    if (!roundOff.isZero()) BalanceSalesLines(n, payable, total);

    // The pay key asked about a shortage already; the engine checks the rest.
    const ApprovalOutcome approved =
        ApproveDoc("XS", headerId, [](const QString&, const QString&) { return true; });
    if (!approved) {
        // Undoes the counter lines, both headers and the member effect together, leaving the sale
        // open for another try.
        t.rollback();
        r.outcome = Outcome::refuse(approved.text.isEmpty() ? kDocumentGoneText : approved.text);
        return r;
    }
    // Must follow the approval, because the posting is what creates the ledger rows being marked.
    RunSql("update jxc_goodslist set gl_fdmc='99' where gl_djh=?", {n});
    t.commit();

    r.outcome = Outcome::success();
    r.paid = payable;
    if (!r.memberSn.isEmpty()) {
        // The sale is stored: whatever the message meets only becomes its outcome.
        bool nothingDue = true;
        try {
            r.sms = SendPurchaseSms(n, r.memberSn, payable, &nothingDue);
        } catch (const std::exception& e) {
            r.sms.state = SmsOutcome::State::Failed;
            r.sms.error = QStringLiteral("短信发送失败：") + QString::fromUtf8(e.what());
        }
        // The flag starts as true, so an exception thrown before SendPurchaseSms() clears it
        // leaves smsDue false even though the outcome reads Failed.
        r.smsDue = !nothingDue;
    }
    return r;
}

bool PosOnlinePayEnabled() {
    return StrIsTrue(SysParam("cs_wxzf")) && !SysParam("cs_mchid").trimmed().isEmpty() &&
           !MerchantKey().trimmed().isEmpty();
}

QString PosOnlinePayRefusal() {
    // With the switch off or no merchant number there is nothing to explain, so the result is
    // empty, just as it is for a readable key.
    if (!StrIsTrue(SysParam("cs_wxzf")) || SysParam("cs_mchid").trimmed().isEmpty()) return {};
    bool readable = true;
    // The decrypted key itself is discarded; the call is made for its readable flag.
    UnprotectSecret(GetSqlValue("select cs_key from jxc_xtcs order by id limit 1"), &readable);
    return readable ? QString() : kMerchantKeyUnreadableText;
}

bool PosReceiptTickedByDefault() {
    return LoadPosPrintSettings().printAfterPay;
}

QString PosDecimalPlaces() {
    const QString v = SysParam("cs_posfkws").trimmed();
    return v.isEmpty() ? QStringLiteral("0") : v;
}

Outcome SavePosDecimalPlaces(int places) {
    if (places < 0) return Outcome::refuse(QStringLiteral("小数位数不能为负数！"));
    RunSql("update jxc_xtcs set cs_posfkws=?", {places});
    // The setting lives in the table and in the cached parameters; updating the table alone would
    // leave the cache at the old number of places.
    SysParams().cs_posfkws = QString::number(places);
    return Outcome::success(QStringLiteral("保存成功！"));
}
