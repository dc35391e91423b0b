/*
 * Runs the repair desk: it draws numbers, registers a phone together with its repair order,
 * remembers phrases for later entry, works out warranties and moves an order through its states.
 * RegisterRepair writes a row in jxc_wxdj and one in jxc_wxdjlist, linked by wx_bh. Later state
 * changes touch only the order, and each follows the same path: open a transaction, read the
 * state, ask ActionRefusal, then write and commit.
 */
#include "wxgl.h"
#include "approval.h"
#include "clock.h"
#include "dataaccess.h"
#include "dberror.h"
#include "numbering.h"
#include "rights.h"
#include "session.h"
#include "sqlrow.h"
#include "textutil.h"
#include "transaction.h"
#include "writtentexts.h"
#include <QSqlQuery>

using postings::Txt;
using postings::Val;

namespace repair {

namespace {
const QString kRegTable = QStringLiteral("jxc_wxdj");
const QString kOrderTable = QStringLiteral("jxc_wxdjlist");

QString clean(const QString& text) {
    return ReplaceSpecialChars(text.trimmed());
}
} // namespace

// A state outside these four gives an empty text instead of an error.
QString StateText(const QString& state) {
    if (state == kStateOpen) return QStringLiteral("处理中");
    if (state == kStateReady) return QStringLiteral("待取机");
    if (state == kStateNotified) return QStringLiteral("已通知");
    if (state == kStatePickedUp) return QStringLiteral("已取机");
    return QString();
}

// ---- numbering ----

QString NextRegistrationNo() {
    // The length is the test for running out: WD999999 has eight characters, so a following number
    // with seven digits would have nine.
    const QString next = GetNextRepairNo(kRegTable, QStringLiteral("wx_bh"));
    // wx_bh holds eight characters: after WD999999 there is no room for another number.
    if (next.size() > 8)
        throw DocNoExhausted(QStringLiteral("维修登记号已经用完（最大为WD999999），不能再增加维修登记！"));
    return next;
}

// For display only: nothing is reserved, so RegisterRepair may later draw a different number. An
// exhausted range gives an empty text here, whereas the saving path reports it as a refusal.
QString NextRegistrationNoPreview() {
    try {
        return NextRegistrationNo();
    } catch (const DocNoExhausted&) {
        return QString();
    }
}

QString NextOrderNo(const QDate& day) {
    return GetNewDocNoForDate(kOrderTable, QStringLiteral("gl_djh"), QStringLiteral("WX"), day);
}

// ---- phrases ----

QStringList Phrases(const QString& kind) {
    QStringList out;
    QSqlQuery q = SelectSql("select cs_name from jxc_wxcs where cs_flag=? order by id", {kind});
    while (q.next())
        out << Txt(q, 0);
    return out;
}

// Stores a phrase once per kind; the same words may exist under another kind. The comparison uses
// the cleaned text, which is also what gets stored, so repeated entry adds no second row. Blank
// text is ignored.
void LearnPhrase(const QString& text, const QString& kind) {
    const QString phrase = clean(text);
    if (phrase.isEmpty()) return;
    if (!GetSqlValue("select 1 from jxc_wxcs where cs_name=? and cs_flag=? limit 1", {phrase, kind})
             .isEmpty())
        return;
    RunSql("insert into jxc_wxcs (cs_sn, cs_name, cs_flag) values (?, ?, ?)",
           {GetNextSn(QStringLiteral("jxc_wxcs"), QStringLiteral("cs_sn")), phrase, kind});
}

QList<PhraseRow> PhraseRows(const QString& kind) {
    QList<PhraseRow> out;
    QSqlQuery q = SelectSql("select id, cs_sn, cs_name from jxc_wxcs where cs_flag=? order by id", {kind});
    while (q.next())
        out.append({q.value(0).toLongLong(), Txt(q, 1), Txt(q, 2)});
    return out;
}

void DeletePhrase(qint64 id) {
    RunSql("delete from jxc_wxcs where id=?", {id});
}

// ---- warranty ----

Warranty AfterSalesWarranty(const QDate& saleDate, int months, const QDate& today) {
    Warranty w;
    w.end = saleDate.addMonths(months); // a day the month lacks becomes its last
    w.within = !(w.end < today);
    w.text = w.within ? QStringLiteral("未过保修期") : QStringLiteral("已过保修期");
    return w;
}

// Counts in days rather than months, again with the last day included: registered on 1 May with 3
// days, the cover lasts through 4 May. With 0 days it holds on the day of registration only.
Warranty WalkInWarranty(const QDate& registered, int days, const QDate& today) {
    Warranty w;
    w.end = registered.addDays(days);
    w.within = !(today > w.end);
    w.text = w.within ? QStringLiteral("保修中") : QStringLiteral("已过保修期");
    return w;
}

// ---- registration ----

Registered RegisterRepair(const Registration& reg, const OrderInput& o) {
    // The three required choices are checked before any number is drawn, and the first one missing
    // decides the message. Only a successful outcome comes with both numbers filled in.
    Registered r;
    if (o.customerSn.trimmed().isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择客户名称！"));
        return r;
    }
    if (o.handlerSn.trimmed().isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("请添加经办人信息！"));
        return r;
    }
    // The shop decides who sees the order: an order of no shop would be lost to every restricted list.
    if (o.shopSn.trimmed().isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择所在店铺！"));
        return r;
    }
    InstallRepairDocKinds();
    const QString today = Today();
    const bool afterSales = o.road == kRoadAfterSales;
    // A sold phone's serial comes from the sale as stored: the search by serial must find it again.
    const QString serial = afterSales ? reg.serial.trimmed() : clean(reg.serial);
    // Both numbers are drawn and written in one unit of work, under its write lock: no other PC can
    // draw the same number between the drawing and the writing.
    {
        try {
            Transaction t;
            r.registrationNo = NextRegistrationNo();
            // The two roads fill different columns: an after-sales phone stores its sale date and
            // an empty unit, any other stores its unit and an empty sale date.
            RunSql(
                "insert into jxc_wxdj (wx_bh, wx_name, wx_ggxh, dw_name, color_name, wx_xsrq, g_xlh, wx_rq, "
                "wx_bxsj, wx_bz, a_name) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {r.registrationNo, clean(reg.name), clean(reg.model), afterSales ? QString("") : reg.unit,
                 reg.color, afterSales ? reg.saleDate : QString(""), serial, today, reg.warranty,
                 clean(reg.note), session().CurOperName});
            r.orderNo = NextOrderNo(Clock::now().date());
            // The 26 bound values skip the columns given as literals, so the list does not line up
            // with the column names by simple counting. The order starts in state '0'. The literal
            // blanks include wx_tzrq, filled in by NotifyCustomer, wx_qjrq, filled in by PickUp,
            // and wx_rq2, whose being empty means not charged yet.
            RunSql(
                "insert into jxc_wxdjlist (gl_djh, kh_sn, ck_sn, wx_rq, wx_pjfy, wx_wxfy, wx_zje, wx_note, "
                "wx_bxsj, g_xlh, wx_flag, wx_bh, a_name, u_sn, wx_lxr, wx_tele, wx_address, wx_bysj, "
                "wx_bjpz, "
                "wx_khsm, wx_fdpj, wx_gzms, wx_wgsm, wx_sn, wx_sn2, wx_xlh, wx_qjrq, wx_tzrq, wx_isbx, "
                "wx_status, ck_sn2, wx_rq2, wx_bcxx) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ?, ?, ?, ?, '', '', '', '', ?, '0', ?, '', '')",
                {r.orderNo,
                 o.customerSn,
                 kPartsWarehouse,
                 today,
                 Val(o.partsFee),
                 Val(o.labourFee),
                 Val(o.total),
                 clean(o.note),
                 reg.warranty,
                 serial,
                 o.road,
                 r.registrationNo,
                 session().CurOperName,
                 o.handlerSn,
                 clean(o.contact),
                 clean(o.phone),
                 clean(o.address),
                 clean(o.loanPhone),
                 clean(o.configuration),
                 clean(o.statement),
                 clean(o.accessories),
                 clean(o.fault),
                 clean(o.appearance),
                 clean(o.sn),
                 o.warrantyChoice,
                 o.shopSn});
            // The phrases are learned inside the same transaction, before the commit, so they
            // belong to the same unit of work as the two rows. The kinds are 1 for the
            // configuration, 2 for the statement, 3 for the fault and 4 for the loan phone.
            LearnPhrase(o.loanPhone, QStringLiteral("4"));
            LearnPhrase(o.statement, QStringLiteral("2"));
            LearnPhrase(o.fault, QStringLiteral("3"));
            LearnPhrase(o.configuration, QStringLiteral("1"));
            t.commit();
        } catch (const TextRefused& e) {
            // A number may already have been drawn when the exception arrives. Both are cleared so
            // that the caller never shows a number that was not stored.
            r.registrationNo.clear();
            r.orderNo.clear();
            r.outcome = Outcome::refuse(e.text());
            return r;
        } catch (const DocNoExhausted& e) {
            r.registrationNo.clear();
            r.orderNo.clear();
            r.outcome = Outcome::refuse(e.text());
            return r;
        }
    }
    r.outcome = Outcome::success();
    return r;
}

// An unknown number gives a default Registration and no error, so a caller cannot tell it from a
// registration with empty fields.
Registration ReadRegistration(const QString& registrationNo) {
    Registration g;
    QSqlQuery q =
        SelectSql("select wx_name, wx_ggxh, dw_name, color_name, g_xlh, wx_bz, wx_xsrq, wx_bxsj from "
                  "jxc_wxdj where wx_bh=? order by id limit 1",
                  {registrationNo});
    if (q.next()) {
        g.name = Txt(q, 0);
        g.model = Txt(q, 1);
        g.unit = Txt(q, 2);
        g.color = Txt(q, 3);
        g.serial = Txt(q, 4);
        g.note = Txt(q, 5);
        g.saleDate = Txt(q, 6);
        g.warranty = q.value(7).toInt();
    }
    return g;
}

// Changes the jxc_wxdj row only; the serial and warranty that RegisterRepair also copied into the
// order stay as they were. The sale date is left alone, while wx_rq and a_name are overwritten
// with today and the current operator. The note is cut to 200 characters.
Outcome EditRegistration(const QString& registrationNo, const Registration& reg) {
    if (reg.name.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("手机名称必须填写！"));
    try {
        RunSql(
            "update jxc_wxdj set wx_name=?, wx_ggxh=?, dw_name=?, color_name=?, wx_bxsj=?, g_xlh=?, wx_bz=?, "
            "wx_rq=?, a_name=? where wx_bh=?",
            {clean(reg.name), clean(reg.model), reg.unit, reg.color, reg.warranty, reg.serial.trimmed(),
             reg.note.left(200), Today(), session().CurOperName, registrationNo});
    } catch (const TextRefused& e) {
        return Outcome::refuse(e.text());
    }
    return Outcome::success();
}

// ---- state changes ----

OrderState ReadOrderState(const QString& orderNo) {
    // Whether an order was charged comes from wx_rq2 and not from the state: notifying a charged
    // customer replaces the state, and the charge must still be known afterwards. Null and empty
    // both mean not charged.
    OrderState s;
    QSqlQuery q =
        SelectSql("select wx_status, coalesce(wx_rq2,'') from jxc_wxdjlist where gl_djh=? order by id "
                  "limit 1",
                  {orderNo});
    if (!q.next()) return s;
    s.found = true;
    s.state = Txt(q, 0);
    s.charged = !Txt(q, 1).isEmpty();
    return s;
}

// An empty text means the action is allowed; anything else is the message to show. It judges only
// the state passed in, so the caller has to read that state in the transaction that will write. An
// order notified but not charged may be charged, while a second charge in that state is refused.
QString ActionRefusal(Action action, const OrderState& s, bool adminDelete) {
    if (!s.found) return kDocumentGoneText;
    switch (action) {
    case Action::Charge:
        // A phone notified before it was charged can still be charged once.
        if (s.state == kStateOpen || (s.state == kStateNotified && !s.charged)) return QString();
        return kChargeOnlyOpenText;
    case Action::Notify:
        // Open and ready orders can both be notified, so a customer may be called before the
        // repair is charged.
        if (s.state == kStateNotified) return kNotifyTwiceText;
        if (s.state == kStatePickedUp) return kPickedUpText;
        return QString();
    case Action::PickUp:
        if (s.state == kStatePickedUp) return kPickedUpText;
        return QString();
    case Action::Delete:
        // A finished repair holds money and parts the shop handed over: only the administrator may
        // take it back.
        if (s.state == kStatePickedUp && !adminDelete) return kDeleteDoneText;
        return QString();
    }
    // Reached only by a value outside the four actions; it refuses nothing.
    return QString();
}

Outcome NotifyCustomer(const QString& orderNo) {
    Transaction t;
    const QString refusal = ActionRefusal(Action::Notify, ReadOrderState(orderNo), false);
    if (!refusal.isEmpty()) return Outcome::refuse(refusal);
    // The condition repeats the states that ActionRefusal allows, so the update itself cannot turn
    // a picked-up order back into a notified one.
    RunSql("update jxc_wxdjlist set wx_tzrq=?, wx_status='3' where gl_djh=? and wx_status in ('0','1')",
           {Today(), orderNo});
    t.commit();
    return Outcome::success();
}

// Takes any order not yet picked up, notified or not. For an uncharged one the first call is
// refused with kNoChargePickUpText; once the user agrees, the caller repeats it with
// noChargeConfirmed set. The state is read anew on that second call, so a pick-up made in between
// is still noticed.
Outcome PickUp(const QString& orderNo, bool noChargeConfirmed) {
    Transaction t;
    const OrderState s = ReadOrderState(orderNo);
    const QString refusal = ActionRefusal(Action::PickUp, s, false);
    if (!refusal.isEmpty()) return Outcome::refuse(refusal);
    if (!s.charged && !noChargeConfirmed) return Outcome::refuse(kNoChargePickUpText);
    // Excluding state '2' keeps the first pick-up date from being overwritten.
    RunSql("update jxc_wxdjlist set wx_qjrq=?, wx_status='2' where gl_djh=? and wx_status<>'2'",
           {Today(), orderNo});
    t.commit();
    return Outcome::success();
}

} // namespace repair
