/*
 * Runs goods lent to customers from entry to return or sale. Lines are staged in jxc_tempspxf,
 * copied under a document number by CopyBorrowStaged, given a pending header by SaveBorrowing and
 * put in force by ApproveBorrowing. An approved line is then settled by ReturnBorrowed or
 * ConvertBorrowedToSale, which write an HH document pointing back to the JH number; the conversion
 * adds an XS sale in the same transaction. Headers and lines are tied by gl_djh, not by id, so
 * several functions also check the operator or other headers with the same number.
 */
#include "khjh.h"
#include "balancing.h"
#include "borrowpost.h"
#include "clock.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "numbering.h"
#include "oplog.h"
#include "rights.h"
#include "salesutil.h"
#include "serials.h"
#include "session.h"
#include "settingscache.h"
#include "spxs.h"
#include "spxs_add.h"
#include "sqlcontains.h"
#include "stockcheck.h"
#include "textutil.h"
#include "transaction.h"

namespace sales {

using namespace util;

namespace {
const QString kLines = QStringLiteral("jxc_khjhsp");
const QString kNoCol = QStringLiteral("gl_djh");

// Operators bound to warehouses see only theirs.
QString warehouseLimit(const QString& alias, QVariantList& p) {
    // No limit unless cs_cgyh is "1", and none for the system administrator; the empty text then
    // adds nothing to p either.
    if (SysParam("cs_cgyh") != QLatin1String("1") || IsSystemAdmin()) return QString();
    const WarehouseAccess a = WarehouseAccessOnCode(session().CurOperSn, alias + ".ck_sn");
    // The value goes in together with its condition, so the call must stand where the condition
    // joins the SQL, ahead of later values.
    p << a.param;
    return " and " + a.sql + " ";
}

QString cleanKey(const QString& text) {
    return ReplaceSpecialChars(text.trimmed());
}

// The lines of a pending header: all of its number, or only its owner's where another copy of the
// number exists.
QString ownLines(qint64 headerId, QVariantList& p) {
    // Number and owner are read from the header, so this must run before the header is deleted.
    const QString no = BorrowDocNo(headerId);
    const QString owner = GetSqlValue("select a_name from jxc_khjh where id=?", {headerId});
    p << no;
    // One header: the number alone selects the lines, whoever entered them. Two headers with one
    // number: only lines with the header's a_name, so working on one copy leaves the other
    // operator's lines alone.
    if (GetSqlValue("select count(*) from jxc_khjh where gl_djh=?", {no}).toInt() <= 1)
        return QStringLiteral("gl_djh=?");
    p << owner;
    return QStringLiteral("gl_djh=? and a_name=?");
}

QString serialsRefusal(const QString& list) {
    return QStringLiteral("串号：") + list + QStringLiteral("\r\n\r\n不存在，请重新输入！");
}

// A serial listed twice in one memo would count one phone twice.
QString repeatedSerial(const QStringList& serials) {
    // Gives the first serial met a second time: A, B, A returns A, and a list without repeats
    // returns an empty text.
    QStringList seen;
    for (const QString& s : serials) {
        if (seen.contains(s)) return s;
        seen << s;
    }
    return QString();
}

QString repeatedRefusal(const QString& serial) {
    return QStringLiteral("串号：") + serial + QStringLiteral("\r\n\r\n重复输入，请重新输入！");
}

DocAsker seamAsker() {
    return [](const QString& text, const QString& caption) { return AskYesNo(text, caption); };
}
} // namespace

const DocEntryTables& BorrowTables() {
    static const DocEntryTables t{QStringLiteral("JH"), QStringLiteral("jxc_khjh"), kLines, kNoCol};
    return t;
}

// ---- entry page ----

QSqlQuery BorrowEntryLines(const QString& docNo) {
    return SelectSql("select s.id, s.g_sn, g.g_name, g.dw_name, g.gg_name, s.color_name, s.jh_sl, s.g_xlh, "
                     "g.g_jj, g.g_pjjj from jxc_khjhsp s left join jxc_goods g on g.g_sn=s.g_sn "
                     "where s.gl_djh=? and s.a_name=? order by s.id",
                     {docNo, op()});
}

void DeleteBorrowEntryLine(qint64 lineId) {
    // Works only while no header has the number: once SaveBorrowing has run, the line belongs to
    // the pending page's functions.
    RunSql("delete from jxc_khjhsp where id=? and a_name=? and not exists (select 1 from jxc_khjh h where "
           "h.gl_djh=jxc_khjhsp.gl_djh)",
           {lineId, op()});
}

// Turns the entry lines already stored under h.docNo into a pending document by adding the header;
// the lines themselves are not touched. Refusals return before the insert, so the user can correct
// the page and save again.
BorrowSaveResult SaveBorrowing(const BorrowHeader& h) {
    BorrowSaveResult r;
    const int lines = CountOperatorLines(BorrowTables(), h.docNo);
    if (lines == 0) {
        r.outcome = Outcome::refuse(QStringLiteral("还没有添加商品信息，不能保存！"));
        return r;
    }
    if (h.customerSn.isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择客户！"));
        return r;
    }
    if (h.userSn.isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择经办人！"));
        return r;
    }
    if (h.warehouseSn.isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择仓库！"));
        return r;
    }
    const Outcome stock = ShortageVerdict(CheckNegativeStock(h.docNo, h.warehouseSn, "JH", op()));
    if (!stock.ok) {
        r.outcome = stock;
        return r;
    }
    const bool approveOnSave = OnUnlessOff(SysParam("cs_shdj"));
    const QString confirm =
        approveOnSave ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“借"
                                       "货查询”功能中取消审核！")
                      : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的"
                                       "借货单，可以在“待审核借货\r\n\r\n单”面板中，进行修改及审核操作！");
    if (!AskYesNo(confirm)) {
        // The user said no: refused with an empty text, as there is nothing to report.
        r.outcome = Outcome::refuse(QString());
        return r;
    }
    // Status 0 with empty checker and date is the pending state; the note is cut to 100 characters
    // after trimming.
    RunSql("insert into jxc_khjh (gl_djh, kh_sn, ck_sn, jh_rq, u_sn, jh_note, a_name, jh_status, jh_checker, "
           "jh_chkrq) values (?, ?, ?, ?, ?, ?, ?, 0, '', '')",
           {h.docNo, h.customerSn, h.warehouseSn, h.date, h.userSn, h.note.trimmed().left(100), op()});
    // The highest id of this number and operator is the header just inserted.
    const qint64 id = GetSqlValue("select max(id) from jxc_khjh where gl_djh=? and a_name=?", {h.docNo, op()})
                          .toLongLong();
    WriteLog(QStringLiteral("增加未审核借货单") + h.docNo + QStringLiteral("，共") + QString::number(lines) +
             QStringLiteral("种商品"));
    // The document counts as saved from here: a failed approval below puts a refusal in outcome
    // but leaves saved true. Callers have to look at saved, approved and outcome separately.
    r.saved = true;
    if (StrIsTrue(SysParam("cs_shdj"))) {
        const ApprovalOutcome a = ApproveBorrowing(id);
        r.approved = a.ok;
        if (!a.ok) r.outcome = Outcome::refuse(a.text, a.caption);
    }
    return r;
}

ApprovalOutcome ApproveBorrowing(qint64 headerId) {
    // The operator's right is checked before the engine is called; if the kind has no right set,
    // this check is passed over.
    const DocRight right = FindKind("JH")->approveRight;
    if (right.isSet() && !HasRight(right.column, right.position)) {
        ApprovalOutcome r;
        r.text = RightRefusalText(right.column, right.position, false);
        return r;
    }
    return ApproveDoc(QStringLiteral("JH"), headerId, seamAsker());
}

// ---- pending page ----

QSqlQuery PendingBorrowings(const QString& key) {
    QVariantList p;
    QString sql = QStringLiteral(
        "select d.id, d.gl_djh, d.jh_rq, d.kh_sn, k.kh_name, d.ck_sn, c.ck_name, d.u_sn, u.u_name, d.a_name, "
        "d.jh_note from jxc_khjh d left join jxc_khxx k on k.kh_sn=d.kh_sn left join jxc_ckxx c on "
        "c.ck_sn=d.ck_sn left join jxc_user u on u.u_sn=d.u_sn where d.jh_status=0 and d.gl_djh like 'JH%' ");
    sql += warehouseLimit("d", p);
    const QString k = cleanKey(key);
    if (!k.isEmpty()) {
        sql += "and " + ContainsAnyOf({"k.kh_name", "k.kh_jm", "d.kh_sn"}, k, p) + " ";
        sql += "and " + ContainsAnyOf({"d.gl_djh", "c.ck_name", "d.ck_sn", "d.jh_note"}, k, p) + " ";
    }
    return SelectSql(sql + "order by d.id desc", p);
}

QString BorrowDocNo(qint64 headerId) {
    return GetSqlValue("select gl_djh from jxc_khjh where id=?", {headerId});
}

QSqlQuery PendingBorrowLines(qint64 headerId) {
    QVariantList p;
    QString cond = ownLines(headerId, p);
    // ownLines gives bare column names; the s. prefix ties them to the line table in this join.
    cond.replace("gl_djh", "s.gl_djh").replace("a_name", "s.a_name");
    return SelectSql("select s.id, s.gl_djh, s.g_sn, g.g_name, g.dw_name, g.gg_name, s.color_name, s.jh_sl, "
                     "s.a_name, s.g_xlh from jxc_khjhsp s left join jxc_goods g on g.g_sn=s.g_sn where " +
                         cond + " order by s.id",
                     p);
}

Outcome DeletePendingBorrowing(qint64 headerId) {
    // A missing header gives no "0" either, so deleted and approved documents are refused alike.
    if (GetSqlValue("select jh_status from jxc_khjh where id=?", {headerId}) != QLatin1String("0"))
        return Outcome::refuse(kDocumentGoneText);
    Transaction t;
    QVariantList p;
    const QString cond = ownLines(headerId, p);
    // An approved copy of the number keeps its lines.
    if (GetSqlValue("select 1 from jxc_khjh where gl_djh=? and jh_status=1 limit 1", {BorrowDocNo(headerId)})
            .isEmpty())
        RunSql("delete from jxc_khjhsp where " + cond, p);
    // The status is tested again, so a header approved since the check above stays.
    RunSql("delete from jxc_khjh where id=? and jh_status=0", {headerId});
    t.commit();
    return Outcome::success();
}

// True tells the caller that no line is left, in which case the pending header was deleted too.
bool DeletePendingBorrowLine(qint64 headerId, qint64 lineId) {
    Transaction t;
    QVariantList p;
    const QString cond = ownLines(headerId, p);
    QVariantList pd = p;
    // id=? comes before the shared condition, so its value goes first; p stays as it was for the
    // count below.
    pd.prepend(lineId);
    RunSql("delete from jxc_khjhsp where id=? and " + cond, pd);
    const bool empty = GetSqlValue("select count(*) from jxc_khjhsp where " + cond, p).toInt() == 0;
    if (empty) RunSql("delete from jxc_khjh where id=? and jh_status=0", {headerId});
    t.commit();
    return empty;
}

// ---- picker and line dialog ----

namespace {
struct GoodsSql {
    QString from;
    QVariantList params;
};
GoodsSql goodsSql(const BorrowGoodsFilter& f) {
    GoodsSql s;
    // Needs a stock row in the chosen warehouse, but not a positive quantity: goods at 0 are
    // listed too.
    s.from = QStringLiteral("from jxc_goods g inner join jxc_kcsp k on k.g_sn=g.g_sn and k.ck_sn=? "
                            "where coalesce(g.g_jy,0)=0 and g.g_sn<>? ");
    // The warehouse comes first, because its question mark stands in the join ahead of the where
    // part.
    s.params << f.warehouseSn << kPseudoGoods;
    if (f.byClass) {
        s.from += "and g.gc_sn=? ";
        s.params << f.classSn;
    }
    return s;
}
} // namespace

QSqlQuery BorrowGoodsPage(const BorrowGoodsFilter& f, int offset, int limit, const QString& orderField,
                          bool descending) {
    static const QStringList fields{"g_sn", "g_name", "dw_name", "gg_name", "color_name", "kc_sl"};
    GoodsSql s = goodsSql(f);
    QString order = QStringLiteral("g.g_sn, g.id");
    // kc_sl lies in the stock table and gets the k prefix, the others g: "kc_sl" descending
    // becomes "k.kc_sl desc, g.id". A name outside the list keeps the order by code. g.id settles
    // ties, so rows with equal values keep their order from page to page.
    if (fields.contains(orderField))
        order = (orderField == QLatin1String("kc_sl") ? QStringLiteral("k.kc_sl") : "g." + orderField) +
                (descending ? " desc" : " asc") + ", g.id";
    QVariantList p = s.params;
    p << limit << offset;
    return SelectSql("select g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, k.kc_sl, g.g_jm " + s.from +
                         "order by " + order + " limit ? offset ?",
                     p);
}

int BorrowGoodsCount(const BorrowGoodsFilter& f) {
    GoodsSql s = goodsSql(f);
    return GetSqlValue("select count(*) " + s.from, s.params).toInt();
}

QSqlQuery BorrowStagedLines() {
    return SelectSql("select t.id, t.g_sn, g.g_name, g.dw_name, g.gg_name, t.ts_sl, t.g_xlh, t.color_name from "
                     "jxc_tempspxf t left join jxc_goods g on g.g_sn=t.g_sn where t.a_name=? order by t.id",
                     {op()});
}

int BorrowStagedCount() {
    return GetSqlValue("select count(*) from jxc_tempspxf where a_name=?", {op()}).toInt();
}

int CopyBorrowStaged(const QString& docNo) {
    Transaction t;
    const int n = BorrowStagedCount();
    // The copied lines start with nothing returned or sold and no related number; kLentFlag marks
    // them as lent, which ReadBorrowedLine and OpenBorrowingsOf rely on.
    RunSql("insert into jxc_khjhsp (gl_djh, g_sn, jh_sl, jh_dj, jh_hhsl, jh_xssl, gl_djh2, jh_flag, g_xlh, "
           "color_name, a_name) select ?, g_sn, ts_sl, 0, 0, 0, '', ?, g_xlh, color_name, a_name from "
           "jxc_tempspxf where a_name=? order by id",
           {docNo, kLentFlag, op()});
    ClearTempLines();
    t.commit();
    return n;
}

// Checks one line and writes it to the place named by in.target; the serial and quantity rules are
// the same for every target handled below.
Outcome SaveBorrowLine(const BorrowLineInput& in) {
    const QString memo = ReplaceSpecialChars2(in.serials.trimmed());
    const QStringList serials = SplitSerialList(memo);
    Decimal qty = in.qty;
    if (!serials.isEmpty()) {
        // Looks in the stock of these goods in this warehouse; missing serials come back as a list
        // and are named in the refusal.
        const QString missing = CheckSerialsInStock(memo, in.goodsSn, in.warehouseSn);
        if (!missing.trimmed().isEmpty())
            return Outcome::refuse(serialsRefusal(SplitSerialList(missing).join(QStringLiteral("，"))));
        const QString twice = repeatedSerial(serials);
        if (!twice.isEmpty()) return Outcome::refuse(repeatedRefusal(twice));
        // The serials decide the quantity: three serials with 1 typed store 3. The typed quantity
        // counts only when the list is empty.
        qty = Decimal(qint64(serials.size()));
    }
    if (qty <= Decimal()) return Outcome::refuse(QStringLiteral("数量不能为0或负数，重新输入！"));
    const QString list = JoinSerialLines(serials);
    switch (in.target) {
    case BorrowLineTarget::Stage:
        RunSql("insert into jxc_tempspxf (g_sn, ts_dj, ts_sl, ts_zje, ts_dzl, a_name, g_xlh, color_name) "
               "values (?, 0, ?, 0, 1, ?, ?, ?)",
               {in.goodsSn, V(qty), op(), list, in.color});
        break;
    case BorrowLineTarget::Staged:
        RunSql("update jxc_tempspxf set ts_sl=?, g_xlh=?, color_name=? where id=? and a_name=?",
               {V(qty), list, in.color, in.rowId, op()});
        break;
    case BorrowLineTarget::Entry:
        RunSql("update jxc_khjhsp set jh_sl=?, g_xlh=?, color_name=? where id=? and a_name=?",
               {V(qty), list, in.color, in.rowId, op()});
        break;
    case BorrowLineTarget::Pending:
        // Only a line of a document still pending.
        RunSql("update jxc_khjhsp set jh_sl=?, g_xlh=?, color_name=? where id=? and exists (select 1 from "
               "jxc_khjh h where h.gl_djh=jxc_khjhsp.gl_djh and h.jh_status=0)",
               {V(qty), list, in.color, in.rowId});
        break;
    }
    return Outcome::success();
}

BorrowLineValues ReadBorrowLine(BorrowLineTarget target, qint64 rowId) {
    BorrowLineValues v;
    // Only Staged reads the scratch table; for any other target rowId is taken as an id in
    // jxc_khjhsp.
    QSqlQuery q = target == BorrowLineTarget::Staged
                      ? SelectSql("select ts_sl, g_xlh, color_name from jxc_tempspxf where id=?", {rowId})
                      : SelectSql("select jh_sl, g_xlh, color_name from jxc_khjhsp where id=?", {rowId});
    if (q.next()) {
        v.qty = Dv(q.value(0));
        v.serials = ValueText(q.value(1));
        v.color = ValueText(q.value(2));
    }
    return v;
}

QSqlQuery BorrowQuotes(const QString& goodsSn, const QString& customerSn) {
    // The first ten of the customer's quotations for the goods in entry order; the name shown is
    // a_name, the operator, where PartyQuotes gives the quoting employee.
    return SelectSql("select b.kb_bjrq, b.kb_bj, g.g_jj, g.g_sj, b.a_name, b.kb_note from jxc_khbj b left join "
                     "jxc_goods g on g.g_sn=b.g_sn where b.g_sn=? and b.kh_sn=? order by b.id limit 10",
                     {goodsSn, customerSn});
}

// ---- query ----

namespace {
QString queryWhere(const BorrowQuery& q, QVariantList& p) {
    // Status 1 keeps the query to approved documents. Both dates are included, and their values go
    // into p before those of the warehouse and customer conditions.
    QString w = QStringLiteral("d.jh_status=1 and d.jh_rq>=? and d.jh_rq<=? ");
    p << q.from << q.to;
    w += warehouseLimit("d", p);
    if (!q.customerSn.isEmpty()) {
        w += "and d.kh_sn=? ";
        p << q.customerSn;
    }
    return w;
}
const char* kHeaderJoins = " left join jxc_khxx k on k.kh_sn=d.kh_sn left join jxc_ckxx c on c.ck_sn=d.ck_sn "
                           "left join jxc_user u on u.u_sn=d.u_sn ";
} // namespace

QSqlQuery BorrowDocuments(const BorrowQuery& q) {
    QVariantList p;
    QString sql = QStringLiteral("select d.id, d.gl_djh, d.jh_rq, d.kh_sn, k.kh_name, d.ck_sn, c.ck_name, u.u_name, "
                                 "d.a_name, d.jh_checker, d.jh_chkrq, d.jh_note from jxc_khjh d") +
                  kHeaderJoins + "where " + queryWhere(q, p);
    const QString key = cleanKey(q.key);
    if (!key.isEmpty()) {
        sql += "and (d.gl_djh like ? escape '\\' or d.jh_note like ? escape '\\') ";
        p << LikeContains(key) << LikeContains(key);
    }
    return SelectSql(sql + "order by d.gl_djh desc, d.id", p);
}

QSqlQuery BorrowDocumentLines(const QString& docNo) {
    // A match on gl_djh2 brings in the lines of HH documents written against this number, so one
    // list shows what was lent and what came back or was sold.
    return SelectSql("select s.id, s.gl_djh, s.g_sn, g.g_name, g.gg_name, g.dw_name, s.jh_sl, s.jh_hhsl, "
                     "s.jh_xssl, s.jh_flag, s.a_name, s.g_xlh from jxc_khjhsp s left join jxc_goods g on "
                     "g.g_sn=s.g_sn where s.gl_djh=? or s.gl_djh2=? order by s.id",
                     {docNo, docNo});
}

QSqlQuery BorrowDetails(const BorrowQuery& q) {
    QVariantList p;
    QString sql =
        QStringLiteral(
            "select s.id, s.gl_djh, d.jh_rq, s.g_sn, g.g_name, g.dw_name, g.gg_name, s.jh_flag, s.jh_sl, "
            "s.jh_hhsl, s.jh_xssl, d.kh_sn, k.kh_name, d.ck_sn, c.ck_name, s.g_xlh, d.jh_checker, d.jh_chkrq, "
            "d.u_sn, u.u_name, d.a_name, d.jh_note, s.color_name, g.g_sj, g.g_lsj from jxc_khjhsp s inner join "
            "jxc_khjh d on d.gl_djh=s.gl_djh left join jxc_goods g on g.g_sn=s.g_sn") +
        kHeaderJoins + "where " + queryWhere(q, p);
    const QString key = cleanKey(q.key);
    if (!key.isEmpty()) {
        sql += "and (s.g_sn like ? escape '\\' or g.g_name like ? escape '\\' or g.g_jm like ? escape '\\') ";
        p << LikeContains(key) << LikeContains(key) << LikeContains(key);
    }
    return SelectSql(sql + "order by s.gl_djh desc, s.id", p);
}

ApprovalOutcome CancelBorrowing(const QString& docNo) {
    ApprovalOutcome r;
    r.docNo = docNo;
    if (!docNo.startsWith(QLatin1String("JH"))) {
        r.text = QStringLiteral("只能取消审核借货单，即单据号是以“JH”开头的单据。");
        return r;
    }
    if (!GetSqlValue("select 1 from jxc_khjh where gl_djh=? and jh_status=0 limit 1", {docNo}).isEmpty()) {
        // A pending copy is there already; the list is only read again.
        r.ok = true;
        return r;
    }
    return CancelApproval(QStringLiteral("JH"), docNo, seamAsker());
}

// ---- return and sale of a lent line ----

BorrowedLine ReadBorrowedLine(qint64 lineId) {
    BorrowedLine l;
    // Finds the line only if it is marked lent, its number begins with JH and its header is
    // approved. The columns are read by position below, so a change to the select must be followed
    // there; coalesce turns empty amounts into 0.
    QSqlQuery q = SelectSql(
        "select s.id, s.gl_djh, s.g_sn, g.g_name, coalesce(s.g_xlh,''), coalesce(s.color_name,''), d.jh_rq, "
        "d.kh_sn, k.kh_name, d.ck_sn, c.ck_name, coalesce(s.jh_sl,0), coalesce(s.jh_hhsl,0), "
        "coalesce(s.jh_xssl,0), coalesce(g.g_sj,0), coalesce(g.g_lsj,0) from jxc_khjhsp s inner join jxc_khjh d "
        "on d.gl_djh=s.gl_djh and d.jh_status=1 left join jxc_goods g on g.g_sn=s.g_sn left join jxc_khxx k on "
        "k.kh_sn=d.kh_sn left join jxc_ckxx c on c.ck_sn=d.ck_sn where s.id=? and s.jh_flag=? and s.gl_djh like "
        "'JH%'",
        {lineId, kLentFlag});
    // Nothing found returns the default line; callers test found().
    if (!q.next()) return l;
    l.id = q.value(0).toLongLong();
    l.jhNo = ValueText(q.value(1));
    l.goodsSn = ValueText(q.value(2));
    l.goodsName = ValueText(q.value(3));
    l.serials = ValueText(q.value(4));
    l.color = ValueText(q.value(5));
    l.jhDate = ValueText(q.value(6));
    l.customerSn = ValueText(q.value(7));
    l.customerName = ValueText(q.value(8));
    l.warehouseSn = ValueText(q.value(9));
    l.warehouseName = ValueText(q.value(10));
    l.lent = Dv(q.value(11));
    l.returned = Dv(q.value(12));
    l.sold = Dv(q.value(13));
    l.price = Dv(q.value(14));
    l.retail = Dv(q.value(15));
    return l;
}

QSqlQuery OpenBorrowingsOf(const QString& customerSn) {
    // Open means lent exceeds returned plus sold: lent 5, returned 2, sold 2 gives 5 > 4 and is
    // listed; with 3 sold it is 5 > 5 and drops out.
    return SelectSql("select s.id, s.gl_djh, s.g_sn, g.g_name, g.dw_name, g.gg_name, s.color_name, s.jh_sl from "
                     "jxc_khjhsp s inner join jxc_khjh d on d.gl_djh=s.gl_djh left join jxc_goods g on "
                     "g.g_sn=s.g_sn where d.kh_sn=? and s.jh_flag=? and coalesce(s.jh_sl,0) > "
                     "coalesce(s.jh_hhsl,0) + coalesce(s.jh_xssl,0) order by s.id",
                     {customerSn, kLentFlag});
}

QList<QVariantList> LentSerialRows(const BorrowedLine& l) {
    const QStringList lent = SplitSerialList(l.serials);
    QList<QVariantList> rows;
    if (lent.isEmpty()) return rows;
    QStringList seen;
    // A t_sl of 0 is taken as not in stock. With A and B lent, t_sl 1 on A's row and 0 on B's,
    // only B is found.
    QSqlQuery q = SelectSql(
        "select id, t_xlh, t_sele from jxc_tkc where g_sn=? and ck_sn=? and coalesce(t_sl,0)=0 order by id",
        {l.goodsSn, l.warehouseSn});
    while (q.next()) {
        const QString s = ValueText(q.value(1));
        // Skips serials that are not on this line, and takes a serial with several such rows once,
        // by its lowest id.
        if (!lent.contains(s) || seen.contains(s)) continue;
        seen << s;
        rows << QVariantList{q.value(0), s, q.value(2)};
    }
    return rows;
}

QStringList LentSerialsStillOut(const BorrowedLine& l) {
    QStringList out;
    for (const QVariantList& r : LentSerialRows(l))
        out << r.at(1).toString();
    return out;
}

namespace {
// The HH document of one line, pending, approved at once through the engine inside the caller's unit.
ApprovalOutcome writeGoodsBack(const BorrowedLine& l, const QString& hhNo, const QString& date,
                               const QString& userSn, const QString& note, const QString& flag, Decimal qty,
                               const QString& serials) {
    RunSql("insert into jxc_khjh (gl_djh, kh_sn, ck_sn, jh_rq, u_sn, jh_note, a_name, jh_status, jh_checker, "
           "jh_chkrq) values (?, ?, ?, ?, ?, ?, ?, 0, '', '')",
           {hhNo, l.customerSn, l.warehouseSn, date, userSn, note, op()});
    const qint64 id = GetSqlValue("select max(id) from jxc_khjh where gl_djh=?", {hhNo}).toLongLong();
    const bool sold = flag == kSoldOnFlag;
    // The quantity goes to one column only and the lent column stays 0: a return of 2 stores
    // jh_hhsl 2 and jh_xssl 0, a sale of 2 the reverse. gl_djh2 holds the JH number that the
    // document answers.
    RunSql("insert into jxc_khjhsp (gl_djh, g_sn, jh_dj, jh_sl, jh_hhsl, jh_xssl, gl_djh2, jh_flag, a_name, "
           "g_xlh, color_name) values (?, ?, 0, 0, ?, ?, ?, ?, ?, ?, ?)",
           {hhNo, l.goodsSn, V(sold ? Decimal() : qty), V(sold ? qty : Decimal()), l.jhNo, flag, op(), serials,
            l.color});
    ApprovalOutcome a = ApproveDoc(QStringLiteral("HH"), id, seamAsker());
    // Runs after the approval, so that the document's own date is what stays as the approval date.
    if (a.ok) RunSql("update jxc_khjh set jh_chkrq=? where id=?", {date, id});
    // On a refusal the rows above are still written, so the caller has to roll back.
    return a;
}

QString checkReturnedSerials(const BorrowedLine& l, const QStringList& serials) {
    const QString twice = repeatedSerial(serials);
    if (!twice.isEmpty()) return repeatedRefusal(twice);
    // For a line lent without serials this list is empty, so any serial entered is refused as
    // foreign. An empty input passes here; ReturnBorrowed compares the count with the quantity.
    const QStringList out = LentSerialsStillOut(l);
    QStringList foreign;
    for (const QString& s : serials)
        if (!out.contains(s)) foreign << s;
    if (!foreign.isEmpty())
        return QStringLiteral("串号：") + foreign.join(QStringLiteral("，")) +
               QStringLiteral("\r\n\r\n不是该借货商品尚未归还的串号，请重新输入！");
    return QString();
}
} // namespace

BorrowResult ReturnBorrowed(const ReturnInput& in) {
    BorrowResult r;
    // The line is read afresh, so the open amount checked below is the stored one, whatever the
    // dialog showed.
    const BorrowedLine l = ReadBorrowedLine(in.lineId);
    if (!l.found()) {
        r.outcome = Outcome::refuse(kDocumentGoneText);
        return r;
    }
    const QString memo = ReplaceSpecialChars2(in.serials.trimmed());
    const QStringList serials = SplitSerialList(memo);
    // The first check is against the lent amount the dialog showed, the next against what is still
    // open now: with 5 shown and 2 open, 3 passes here and is refused there.
    if (in.qty <= Decimal() || in.qty > in.shownLent) {
        r.outcome = Outcome::refuse(QStringLiteral("数量不能为0并且不能大于借货数量，重新输入！"));
        return r;
    }
    if (in.qty > l.open()) {
        r.outcome = Outcome::refuse(QStringLiteral("还货数量不能大于剩余数量！"));
        return r;
    }
    const QString bad = checkReturnedSerials(l, serials);
    if (!bad.isEmpty()) {
        r.outcome = Outcome::refuse(bad);
        return r;
    }
    // A line lent with serials comes back serial by serial.
    if (!SplitSerialList(l.serials).isEmpty() && Decimal(qint64(serials.size())) != in.qty) {
        r.outcome = Outcome::refuse(QStringLiteral("还货数量与串号数量不一致，请重新输入！"));
        return r;
    }
    // Asked before the transaction begins, so a no leaves the database unchanged.
    if (!AskYesNo(kBorrowConfirmText)) {
        r.outcome = Outcome::refuse(QString());
        return r;
    }
    Transaction t;
    r.docNo = GetNewDocNoByDate(kLines, kNoCol, "HH", in.date);
    const ApprovalOutcome a = writeGoodsBack(l, r.docNo, in.date, in.userSn, ReplaceSpecialChars2(in.note.trimmed()),
                                             kReturnedFlag, in.qty, JoinSerialLines(serials));
    if (!a.ok) {
        t.rollback();
        r.outcome = Outcome::refuse(a.text, a.caption);
        return r;
    }
    WriteLog(QStringLiteral("增加还货单") + r.docNo + QStringLiteral("，共1种商品"));
    t.commit();
    return r;
}

// Sells whatever is still open on a lent line in two steps under one transaction: an HH document
// settles the loan, then an XS document sells the same quantity. If either approval fails, both
// are rolled back, so the loan is not closed without its sale.
BorrowResult ConvertBorrowedToSale(const ConvertInput& in) {
    BorrowResult r;
    const BorrowedLine l = ReadBorrowedLine(in.lineId);
    if (!l.found()) {
        r.outcome = Outcome::refuse(kDocumentGoneText);
        return r;
    }
    if (l.open() <= Decimal()) {
        r.outcome = Outcome::refuse(QStringLiteral("该商品已经还货结束，不能销售！"));
        return r;
    }
    if (in.userSn.isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择经办人！"));
        return r;
    }
    // The conversion approves a sale: it needs the right to approve sales.
    if (!HasRight(QStringLiteral("xsgl"), 7)) {
        r.outcome = Outcome::refuse(RightRefusalText(QStringLiteral("xsgl"), 7, false));
        return r;
    }
    if (!AskYesNo(kBorrowConfirmText)) {
        r.outcome = Outcome::refuse(QString());
        return r;
    }
    // The whole open amount is sold; the caller cannot ask for a part.
    const Decimal qty = l.open();
    const QStringList serials = LentSerialsStillOut(l);
    const QString list = JoinSerialLines(serials);
    const Decimal due = qty * in.price;
    Transaction t;
    r.docNo = GetNewDocNo(kLines, kNoCol, "HH");
    // kSoldOnFlag makes writeGoodsBack book the quantity as sold and not as returned.
    ApprovalOutcome a =
        writeGoodsBack(l, r.docNo, Today(), in.userSn,
                       ReplaceSpecialChars2(in.note.trimmed()) + QStringLiteral("还货：借货转销售"), kSoldOnFlag, qty,
                       list);
    if (!a.ok) {
        t.rollback();
        r.outcome = Outcome::refuse(a.text, a.caption);
        return r;
    }

    r.saleNo = GetNewDocNoByDate("jxc_lsxssp", kNoCol, "XS", in.date);
    // Read after the HH approval, so any stock change made by that approval is already in.
    const Decimal cost = GetCostPrice(l.goodsSn, l.warehouseSn);
    // Tax is 0, so the price fills both price columns and the total all three amount columns.
    // Three pieces at 100 with a cost of 80 give 300 in each amount and 240 as total cost.
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, a_name, ls_dzl, ls_dj, ls_taxdj, ls_sl, ls_cksl, ls_zje, ls_zhje, "
           "ls_je, ls_tax, ls_taxje, t_zp, ls_lsj, ls_cbj, ls_zcb, g_xlh, color_name) values (?, ?, ?, 1, ?, ?, ?, "
           "?, ?, ?, ?, 0, 0, '', ?, ?, ?, ?, ?)",
           {r.saleNo, l.goodsSn, op(), V(in.price), V(in.price), V(qty), V(qty), V(due), V(due), V(due),
            V(l.retail), V(cost), V(cost * qty), list, l.color});
    // With settle 0, ls_yfje takes the paid amount; with another value it takes the full total.
    // Total 300, paid 280: ls_yfje is 280 in the first case and 300 in the second, ls_sfje 280 in
    // both. gl_djh2 links the sale to the JH number.
    RunSql("insert into jxc_lsxsd (gl_djh, a_name, kh_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, ls_sfje, ls_note, gl_djh2, "
           "ls_yhje, ls_hkje, ls_fpje, ls_yf, ls_bzf, ls_th, ls_qk, ls_fpno, ls_status, ls_checker, ls_chkrq, "
           "ls_jsfs, ls_kmmc, ls_dhbz) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, '', 0, '', '', ?, "
           "?, 0)",
           {r.saleNo, op(), l.customerSn, l.warehouseSn, in.userSn, in.date, V(in.settle == 0 ? in.paid : due),
            V(in.paid), in.note.trimmed() + QStringLiteral("销售：借货转销售"), l.jhNo, in.settle, in.account});
    const qint64 saleId = GetSqlValue("select max(id) from jxc_lsxsd where gl_djh=?", {r.saleNo}).toLongLong();
    // With a total of 300 and 280 paid, the line no longer adds up to the header, so the lines are
    // balanced before approval. For other settle values ls_yfje is already the full total and
    // nothing is balanced.
    if (in.settle == 0 && due != in.paid) {
        BalanceSalesLines(r.saleNo, in.paid, due);
        // The pseudo line of a difference carries no cost.
        RunSql("update jxc_lsxssp set ls_cbj=0, ls_zcb=0 where gl_djh=? and g_sn=? and ls_cbj is null",
               {r.saleNo, kPseudoGoods});
    }
    a = ApproveDoc(QStringLiteral("XS"), saleId, seamAsker());
    if (!a.ok) {
        // Rolls back the HH document too, though it was approved.
        t.rollback();
        r.outcome = Outcome::refuse(a.text, a.caption);
        r.saleNo.clear();
        return r;
    }
    // The sale date becomes the approval date as well, as with the HH document.
    RunSql("update jxc_lsxsd set ls_chkrq=? where id=?", {in.date, saleId});
    t.commit();
    return r;
}

// ---- printing ----

QList<QPair<QString, QString>> BorrowPrintVariables(const QString& docNo) {
    const TSystemParams& sp = SysParams();
    QList<QPair<QString, QString>> v;
    v << qMakePair(QStringLiteral("comName"), sp.c_name) << qMakePair(QStringLiteral("comTele"), sp.c_tele)
      << qMakePair(QStringLiteral("comAddress"), sp.c_address);
    QSqlQuery q = SelectSql("select c.ck_name, d.jh_rq, d.jh_note, u.u_name, k.kh_name, k.kh_lxr, k.kh_tele, "
                            "k.kh_address from jxc_khjh d left join jxc_ckxx c on c.ck_sn=d.ck_sn left join jxc_user "
                            "u on u.u_sn=d.u_sn left join jxc_khxx k on k.kh_sn=d.kh_sn where d.gl_djh=? order by "
                            "d.id limit 1",
                            {docNo});
    // All names are given even if no header is found; the document's own variables then carry
    // empty texts.
    const bool found = q.next();
    // Names and selected columns pair up by position: names[0] goes with c.ck_name, names[7] with
    // k.kh_address. A new column needs its name at the same place and a higher loop bound.
    const char* names[] = {"ckName", "jhDate", "Note", "uName", "khName", "khLxr", "khTele", "khAddress"};
    for (int i = 0; i < 8; ++i)
        v << qMakePair(QString::fromLatin1(names[i]), found ? ValueText(q.value(i)) : QString());
    return v;
}

// Gives the same variable names as BorrowPrintVariables, but from the page's input, so a document
// without a stored header can be printed. Of the customer's data, contact, telephone and address
// are looked up by code.
QList<QPair<QString, QString>> BorrowEntryPrintVariables(const BorrowHeader& h, const QString& customerName,
                                                         const QString& warehouseName, const QString& userName) {
    const TSystemParams& sp = SysParams();
    QList<QPair<QString, QString>> v;
    v << qMakePair(QStringLiteral("comName"), sp.c_name) << qMakePair(QStringLiteral("comTele"), sp.c_tele)
      << qMakePair(QStringLiteral("comAddress"), sp.c_address)
      << qMakePair(QStringLiteral("ckName"), warehouseName) << qMakePair(QStringLiteral("jhDate"), h.date)
      << qMakePair(QStringLiteral("Note"), h.note.trimmed()) << qMakePair(QStringLiteral("uName"), userName)
      << qMakePair(QStringLiteral("khName"), customerName.trimmed());
    QSqlQuery q = SelectSql("select kh_lxr, kh_tele, kh_address from jxc_khxx where kh_sn=? order by id limit 1",
                            {h.customerSn});
    const bool found = q.next();
    v << qMakePair(QStringLiteral("khLxr"), found ? ValueText(q.value(0)) : QString())
      << qMakePair(QStringLiteral("khTele"), found ? ValueText(q.value(1)) : QString())
      << qMakePair(QStringLiteral("khAddress"), found ? ValueText(q.value(2)) : QString());
    return v;
}

QSqlQuery BorrowPrintLines(const QString& docNo) {
    // Selected by number alone, without the operator condition that BorrowEntryLines has.
    return SelectSql("select s.gl_djh, s.g_sn, g.g_name, g.dw_name, g.gg_name, s.color_name, s.jh_sl, s.a_name, "
                     "s.g_xlh, g.g_jj from jxc_khjhsp s left join jxc_goods g on g.g_sn=s.g_sn where s.gl_djh=? "
                     "order by s.id",
                     {docNo});
}

} // namespace sales
