/*
 * Keeps the life cycle of pending and approved entries in jxc_ysyfk_dj: add, list, load, edit,
 * delete, approve, cancel. What differs between the four kinds sits in one table of definitions,
 * from which the shared code picks the amount column, the party table and the messages. Input is
 * checked before a transaction opens, and later changes to a row depend on its k_check value.
 * Editing and deleting repeat that condition in their SQL, so an approval that lands after the
 * window was opened still blocks them. Approving and cancelling write nothing here themselves but
 * hand the number to the posting functions or the approval registry.
 */
#include "yskdj.h"
#include "approval.h"
#include "clock.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "numbering.h"
#include "oplog.h"
#include "receivablecancel.h"
#include "receivablepost.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"
#include "transaction.h"

namespace {
const QString kNoHandler = QStringLiteral("经办人不能为空！");
const QString kApprovedNoEdit = QStringLiteral("该单据已审核，不能修改！");
const QString kApprovedNoDelete = QStringLiteral("该单据已审核，不能删除！");

// Fills what depends on the kind alone; the caller adds the remaining texts. A text left unset
// stays empty, as noAccount does for registrations, where checkInput never asks for it.
EntryKindDef make(EntryKind kind, const char* code, PartySide side, bool money, const QString& way,
                  const QString& kindText, int flag) {
    EntryKindDef d;
    d.kind = kind;
    d.code = QString::fromLatin1(code);
    d.side = side;
    d.money = money;
    d.wayText = way;
    d.kindText = kindText;
    d.flag = flag;
    d.noParty =
        side == PartySide::Customer ? QStringLiteral("请选择客户！") : QStringLiteral("请选择供货商！");
    return d;
}

// Built once on first use and then only read, so references and pointers into it stay valid. The
// order of the blocks must follow the EntryKind enumerators, because EntryKindOf uses the enum
// value as index: Collection is 2 and must find the SK block third.
const QList<EntryKindDef>& kinds() {
    static const QList<EntryKindDef> all = [] {
        QList<EntryKindDef> l;
        EntryKindDef ys = make(EntryKind::Receivable, "YS", PartySide::Customer, false,
                               QStringLiteral("应收款"), QStringLiteral("增加应收款"), 1);
        ys.zeroAmount = QStringLiteral("应收款不能为0！");
        ys.askApprove = QStringLiteral("您确定要审核该应收款信息吗！");
        ys.askDelete = QStringLiteral("您确定要删除该应收款信息吗！");
        ys.logAdd = QStringLiteral("增加应收款，客户：");
        ys.logEdit = QStringLiteral("修改应收款，客户：");
        ys.addCaption = QStringLiteral("增加应收款");
        ys.editCaption = QStringLiteral("修改应收款");
        ys.printTitle = QStringLiteral("应收款登记表");
        l << ys;

        EntryKindDef yf = make(EntryKind::Payable, "YF", PartySide::Supplier, false, QStringLiteral("应付款"),
                               QStringLiteral("增加应付款"), 1);
        yf.zeroAmount = QStringLiteral("应付款不能为0！");
        yf.askApprove = QStringLiteral("您确定要审核该应付款信息吗！");
        yf.askDelete = QStringLiteral("您确定要删除该应付款信息吗！");
        yf.logAdd = QStringLiteral("增加未审核应付款，供货商：");
        yf.logEdit = QStringLiteral("修改未审核应付款，供货商：");
        yf.addCaption = QStringLiteral("增加应付款");
        yf.editCaption = QStringLiteral("修改应付款");
        yf.printTitle = QStringLiteral("应付款登记表");
        l << yf;

        EntryKindDef sk = make(EntryKind::Collection, "SK", PartySide::Customer, true, QString(),
                               QStringLiteral("收款"), -1);
        sk.zeroAmount = QStringLiteral("收款不能为0！");
        sk.noAccount = QStringLiteral("收款账户不能为空！");
        sk.askApprove = QStringLiteral("您确定要审核该收款信息吗！");
        sk.askDelete = QStringLiteral("您确定要删除该应收款信息吗！");
        sk.logAdd = QStringLiteral("增加收款，客户：");
        sk.logEdit = QStringLiteral("修改收款，客户：");
        sk.addCaption = QStringLiteral("增加收款");
        sk.editCaption = QStringLiteral("修改收款");
        sk.printTitle = QStringLiteral("收款登记表");
        l << sk;

        EntryKindDef fk = make(EntryKind::Payment, "FK", PartySide::Supplier, true, QString(),
                               QStringLiteral("付款"), -1);
        fk.zeroAmount = QStringLiteral("付款不能为0！");
        fk.noAccount = QStringLiteral("付款账户不能为空！");
        fk.askApprove = QStringLiteral("您确定要审核该付款信息吗！");
        fk.askDelete = QStringLiteral("您确定要删除该付款信息吗！");
        fk.logAdd = QStringLiteral("增加付款，供货商：");
        fk.logEdit = QStringLiteral("修改付款，供货商：");
        fk.addCaption = QStringLiteral("增加付款");
        fk.editCaption = QStringLiteral("修改付款");
        fk.printTitle = QStringLiteral("付款登记表");
        l << fk;
        return l;
    }();
    return all;
}

// Trimming comes first so that leading blanks do not use up the 64 characters: 3 blanks followed
// by 64 letters keep all the letters.
QString cleanNote(const QString& note) {
    return note.trimmed().left(64);
}

// Shared by AddEntry and EditEntry; the first failing test decides the text shown. Only an amount
// of exactly zero is refused, a negative one passes.
Outcome checkInput(const EntryKindDef& k, const EntryInput& in) {
    if (in.party.isEmpty()) return Outcome::refuse(k.noParty);
    if (in.amount.isZero()) return Outcome::refuse(k.zeroAmount);
    if (in.handler.isEmpty()) return Outcome::refuse(kNoHandler);
    // Money always moves through a named account: the cash balances are kept per account name.
    if (k.money && in.account.trimmed().isEmpty()) return Outcome::refuse(k.noAccount);
    return Outcome::success();
}

// The columns needed to decide about an entry. When nothing was found the defaults remain, so
// state reads 0 just like a pending entry; callers that must tell the two apart look at found.
struct EntryRow {
    bool found = false;
    qint64 id = 0;
    int state = 0;
    QString number, code, party, handler, account, number2;
    Decimal paid;
};

// The condition is pasted into the SQL, so it must be fixed text with placeholders, never operator
// input. Should several rows match, the one with the lowest id is taken. A null k_check counts as
// pending.
EntryRow readEntry(const QString& where, const QVariantList& params) {
    EntryRow r;
    QSqlQuery q =
        SelectSql("select id, coalesce(k_check,0), gl_djh, k_djlx, k_ghskh, u_sn, coalesce(k_fkfs,''), "
                  "coalesce(gl_djh2,''), k_sfje from jxc_ysyfk_dj where " +
                      where + " order by id limit 1",
                  params);
    if (!q.next()) return r;
    r.found = true;
    r.id = q.value(0).toLongLong();
    r.state = q.value(1).toInt();
    r.number = ValueText(q.value(2));
    r.code = ValueText(q.value(3));
    r.party = ValueText(q.value(4));
    r.handler = ValueText(q.value(5));
    r.account = ValueText(q.value(6));
    r.number2 = ValueText(q.value(7));
    r.paid = Decimal::fromVariant(q.value(8));
    return r;
}

// Null for a code outside the table; LoadEntry and DeleteEntry test for that before using the
// result.
const EntryKindDef* kindOfCode(const QString& code) {
    for (const EntryKindDef& k : kinds())
        if (k.code == code) return &k;
    return nullptr;
}
} // namespace

const EntryKindDef& EntryKindOf(EntryKind kind) {
    return kinds()[int(kind)];
}

// The inner join drops entries whose party no longer exists, while a vanished handler only leaves
// u_name empty. The kind is matched twice, by k_djlx and by the party side in k_type.
QSqlQuery ListEntries(const EntryFilter& f) {
    const EntryKindDef& k = EntryKindOf(f.kind);
    const PartyTable& p = PartyOf(k.side);
    const QString text = ReplaceSpecialChars(f.text.trimmed());
    QString sql =
        "select e.*, coalesce((select u.u_name from jxc_user u where u.u_sn=e.u_sn order by u.id limit "
        "1),'') as u_name, p." +
        p.nameCol + " as " + p.nameCol + " from jxc_ysyfk_dj e inner join " + p.table + " p on p." + p.snCol +
        "=e.k_ghskh where e.k_djlx=? and e.k_type=? and e.k_rq>=? and e.k_rq<=? and ";
    // The parameters follow the placeholders from left to right, so each later condition must
    // append its SQL and its values together. The upper bound gets a time of day: with to =
    // 2024-03-31 a row stamped 2024-03-31 15:20:00 is still listed.
    QVariantList params{k.code, p.kind, f.from, f.to + QStringLiteral(" 23:59:59")};
    // Passing false keeps entries of disabled parties in the list, unless the warehouse binding
    // applies to this operator.
    const SqlPart allowed = AllowedPartyCondition(k.side, "p", false);
    sql += allowed.sql;
    params += allowed.params;
    if (!f.party.isEmpty()) {
        sql += " and e.k_ghskh=?";
        params << f.party;
    }
    if (!text.isEmpty()) {
        sql += " and (e.gl_djh like ? escape '\\' or e.k_note like ? escape '\\')";
        params << LikeContains(text) << LikeContains(text);
    }
    sql += " order by e.id desc";
    return SelectSql(sql, params);
}

// Finds the kind from the stored k_djlx, so the caller needs only the id. The view keeps found =
// false when there is no such row.
EntryView LoadEntry(qint64 id) {
    EntryView v;
    QSqlQuery q =
        SelectSql("select gl_djh, k_rq, k_ghskh, k_djlx, k_yfje, k_sfje, coalesce(k_fkfs,''), k_note, "
                  "coalesce(k_check,0), coalesce((select u.u_name from jxc_user u where u.u_sn=e.u_sn "
                  "order by u.id limit 1),'') from jxc_ysyfk_dj e where id=?",
                  {id});
    if (!q.next()) return v;
    const EntryKindDef* k = kindOfCode(ValueText(q.value(3)));
    v.found = true;
    v.number = ValueText(q.value(0));
    v.date = ValueText(q.value(1)).left(10);
    v.party = ValueText(q.value(2));
    // Column 5 is k_sfje and column 4 is k_yfje. A collection of 500 is stored as k_yfje 0 and
    // k_sfje 500, so reading the wrong one would show 0. An unknown code falls back to k_yfje and,
    // below, to the customer table.
    v.amount = Decimal::fromVariant(q.value(k && k->money ? 5 : 4));
    v.account = ValueText(q.value(6));
    v.note = ValueText(q.value(7));
    v.approved = q.value(8).toInt() == 1;
    v.handlerName = ValueText(q.value(9));
    // Ends the open result before PartyNameOf runs a query of its own.
    q.finish();
    v.partyName = PartyNameOf(k ? k->side : PartySide::Customer, v.party);
    return v;
}

QString NextEntryNo(EntryKind kind, const QString& date) {
    return GetNewDocNoByDate("jxc_ysyfk", "gl_djh", EntryKindOf(kind).code, date);
}

// The number is drawn, the row inserted and the log written inside one transaction, so the entry
// and its log line are committed together. A refusal returns before the transaction starts and
// leaves *newNo untouched.
Outcome AddEntry(EntryKind kind, const EntryInput& in, QString* newNo) {
    const EntryKindDef& k = EntryKindOf(kind);
    const Outcome checked = checkInput(k, in);
    if (!checked) return checked;
    const PartyTable& p = PartyOf(k.side);
    Transaction t;
    // Drawn again for the chosen date: the number shown may have been taken meanwhile.
    const QString number = NextEntryNo(kind, in.date);
    // Exactly one of the two amount columns is filled. A receivable of 500 gives k_yfje 500,
    // k_sfje 0, k_flag 1 and the fixed wayText in k_fkfs; a collection of 500 gives k_yfje 0,
    // k_sfje 500, k_flag -1 and the account name in k_fkfs. The balance columns start at zero
    // because a pending entry has no effect on the ledger.
    const QVariant zero = Decimal().toVariant();
    RunSql("insert into jxc_ysyfk_dj (gl_djh, k_rq, k_fkfs, k_yfje, k_sfje, k_qcje, k_yhje, k_ljje, k_flag, "
           "k_type, "
           "k_djlx, k_djtxt, k_note, k_check, k_checker, k_chkrq, u_sn, a_name, k_ghskh) values (?, ?, ?, ?, "
           "?, ?, "
           "?, ?, ?, ?, ?, ?, ?, 0, '', '', ?, ?, ?)",
           {number, in.date, k.money ? in.account.trimmed() : k.wayText,
            k.money ? zero : in.amount.toVariant(), k.money ? in.amount.toVariant() : zero, zero, zero, zero,
            k.flag, p.kind, k.code, k.kindText, cleanNote(in.note), in.handler, session().CurOperName,
            in.party});
    WriteLog(k.logAdd + PartyNameOf(k.side, in.party) + QStringLiteral("，金额：") + in.amount.toString());
    t.commit();
    // Set only after the commit, so the caller never gets the number of an entry that was not
    // saved; null is accepted.
    if (newNo) *newNo = number;
    return Outcome::success();
}

// The kind must be that of the stored row: it picks the amount column and is not compared with
// k_djlx here.
Outcome EditEntry(EntryKind kind, qint64 id, const EntryInput& in) {
    const EntryKindDef& k = EntryKindOf(kind);
    const Outcome checked = checkInput(k, in);
    if (!checked) return checked;
    Transaction t;
    const QString amountCol = k.money ? "k_sfje" : "k_yfje";
    QString set = "a_name=?, u_sn=?, " + amountCol + "=?, k_note=?, k_rq=?";
    // Same order as the placeholders in set; the optional account follows the date, and the id for
    // the where clause must come last.
    QVariantList params{session().CurOperName, in.handler, in.amount.toVariant(), cleanNote(in.note),
                        in.date};
    if (k.money) {
        set += ", k_fkfs=?";
        params << in.account.trimmed();
    }
    params << id;
    // The test for pending is part of the update itself, so no approval can slip in between a
    // check and the write. Any count other than 1 returns before the log and the commit.
    if (RunSqlCount("update jxc_ysyfk_dj set " + set + " where id=? and coalesce(k_check,0)=0", params) != 1)
        return Outcome::refuse(kApprovedNoEdit);
    WriteLog(k.logEdit + PartyNameOf(k.side, in.party) + QStringLiteral("，金额：") + in.amount.toString());
    t.commit();
    return Outcome::success();
}

// An early answer for the window before it opens the dialog; EditEntry tests the state again when
// it saves.
Outcome CheckEntryEditable(qint64 id) {
    const EntryRow r = readEntry("id=?", {id});
    if (!r.found) return Outcome::refuse(kDocumentGoneText);
    if (r.state == 1) return Outcome::refuse(kApprovedNoEdit);
    return Outcome::success();
}

// Unlike the check for editing, a missing entry passes, in line with DeleteEntry, which treats it
// as already deleted.
Outcome CheckEntryDeletable(qint64 id) {
    return readEntry("id=?", {id}).state == 1 ? Outcome::refuse(kApprovedNoDelete) : Outcome::success();
}

// An entry that is already gone counts as success, since the wanted result holds. The kind comes
// from the row, not from the caller.
Outcome DeleteEntry(qint64 id) {
    const EntryRow r = readEntry("id=?", {id});
    if (!r.found) return Outcome::success();
    if (r.state == 1) return Outcome::refuse(kApprovedNoDelete);
    const EntryKindDef* k = kindOfCode(r.code);
    Transaction t;
    // The single-document dialog counted the amount as collected (paid) when it made the entry; with
    // the entry gone the document owes it again.
    if (k && k->money && !r.number2.isEmpty()) ReleaseDocSettlement(r.number, r.code);
    // The settlement is released before this delete, in the same transaction. If the entry was
    // approved in the meantime the delete matches no row and the function returns without
    // committing the release.
    if (RunSqlCount("delete from jxc_ysyfk_dj where id=? and coalesce(k_check,0)=0", {id}) != 1)
        return Outcome::refuse(kApprovedNoDelete);
    t.commit();
    return Outcome::success();
}

// Searches by number alone, whatever the kind.
int EntryState(const QString& number) {
    const EntryRow r = readEntry("gl_djh=?", {number});
    return r.found ? r.state : -1;
}

// Looks the entry up by number and kind, then makes sure that handler, party and account exist
// before anything is posted. Finding an approved row first makes a repeated call harmless: it
// returns success without posting twice.
Outcome ApproveEntry(EntryKind kind, const QString& number) {
    const EntryKindDef& k = EntryKindOf(kind);
    // The approved copy, if there is one, decides: the list the operator looks at may be old.
    EntryRow r = readEntry("gl_djh=? and k_djlx=? and k_check=1", {number, k.code});
    if (r.found) return Outcome::success();
    r = readEntry("gl_djh=? and k_djlx=?", {number, k.code});
    if (!r.found) return Outcome::refuse(kDocumentGoneText);
    const PartyTable& p = PartyOf(k.side);
    // The select yields 1 for an existing row and an empty text otherwise, so isEmpty means the
    // code is unknown.
    if (GetSqlValue("select 1 from jxc_user where u_sn=? limit 1", {r.handler}).isEmpty())
        return Outcome::refuse(QStringLiteral("该单据的经办人不存在，不能审核！"));
    if (GetSqlValue("select 1 from " + p.table + " where " + p.snCol + "=? limit 1", {r.party}).isEmpty())
        return Outcome::refuse(k.side == PartySide::Customer
                                   ? QStringLiteral("该单据的客户不存在，不能审核！")
                                   : QStringLiteral("该单据的供货商不存在，不能审核！"));
    if (k.money && r.account.trimmed().isEmpty()) return Outcome::refuse(k.noAccount);
    // False when another operator approved it meanwhile: it is approved either way, nothing more to do.
    switch (kind) {
    case EntryKind::Receivable:
        PostReceivableEntry(number);
        break;
    case EntryKind::Payable:
        PostPayableEntry(number);
        break;
    case EntryKind::Collection:
        PostReceivableDoc(number);
        break;
    case EntryKind::Payment:
        PostPayableDoc(number);
        break;
    }
    return Outcome::success();
}

// Success means that no approval is left to cancel, which also covers a number that is not found.
Outcome CancelEntry(EntryKind kind, const QString& number) {
    const EntryKindDef& k = EntryKindOf(kind);
    const EntryRow r = readEntry("gl_djh=? and k_djlx=? and k_check=1", {number, k.code});
    if (!r.found) return Outcome::success();
    // The question is the caller's; the registry runs the rest, as every window's cancellation.
    const ApprovalOutcome a = CancelApproval(k.code, number, [](const QString&, const QString&) { return true; });
    // If another operator cancelled first, the wanted state is reached and the caller sees
    // success; other failures pass on the registry's text and caption.
    if (a.ok || a.text == kCancelledByOtherText) return Outcome::success();
    return Outcome::refuse(a.text, a.caption);
}
