/*
 * Keeps purchase receipts from scanning to approval. Scanned lines go into jxc_jhsp under a
 * document number and the operator's name; SavePurchase then adds the header in jxc_jhd with
 * status 0, which makes the document pending. Pending documents can be listed, edited, deleted, or
 * settled and approved. The document number ties lines to their header, so a step that changes it
 * must change both tables in one transaction. Shared document routines do the common work and get
 * the table and column names from PurchaseTables and pendingCols.
 */
#include "cgjh.h"
#include "balancing.h"
#include "clock.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "numbering.h"
#include "oplog.h"
#include "session.h"
#include "purchasewarehouses.h"
#include "settingscache.h"
#include "sqlcontains.h"
#include "textutil.h"
#include "transaction.h"

namespace purchasing {

namespace {
QVariant V(Decimal d) {
    return d.toVariant();
}
Decimal D(const QString& text) {
    return Decimal::fromString(text);
}
QString op() {
    return session().CurOperName;
}
const QString& kPseudoGoods = kPseudoGoodsSn;
// Under "按实付款结算" the difference is written off as a discount: a surplus would be booked as
// money paid and then rewritten to the payable, so it is refused, and so is a negative amount.
const QString kOverpaidText = QStringLiteral("按实付款结算时，实付金额不能大于应付金额！");
const QString kNegativePaidText = QStringLiteral("实付金额不能小于0！");

// Returns the refusal, or an empty text when the payment is acceptable. Only settle 0 has an upper
// bound: with 100 payable, 120 is refused there but passes under other values, and 80 passes under
// all.
QString paidRefusal(int settle, Decimal paid, Decimal payable) {
    if (paid < Decimal()) return kNegativePaidText;
    if (settle == 0 && paid > payable) return kOverpaidText;
    return QString();
}
// On only for the value 0; a blank parameter leaves it off. When on, settling by the amount paid
// also lowers the header's payable to that amount.
bool spreads() {
    return SysParam("cs_xsjgts").trimmed() == QLatin1String("0");
}
} // namespace

const DocEntryTables& PurchaseTables() {
    static const DocEntryTables t{QStringLiteral("CJ"), QStringLiteral("jxc_jhd"), QStringLiteral("jxc_jhsp"),
                                  QStringLiteral("j_sn")};
    return t;
}

bool ReceivesAtOnce() {
    return !StrIsTrue(SysParam("cs_sprk"));
}

// ---- entry page ----

namespace {
const QString kLineSelect = QStringLiteral(
    "select s.id, s.g_sn, g.g_name, g.g_jm, g.dw_name, g.gg_name, g.g_sccs, g.g_kc, g.g_bz, s.color_name, "
    "s.jh_dj, s.jh_dzl, s.jh_dj * s.jh_dzl as zhj, s.jh_sl, s.jh_je, s.jh_tax, s.jh_taxdj, s.jh_taxje, "
    "s.jh_zje, s.g_xlh from jxc_jhsp s left join jxc_goods g on g.g_sn = s.g_sn ");
} // namespace

QSqlQuery EntryLines(const QString& docNo) {
    return SelectSql(kLineSelect + "where s.j_sn=? and s.a_name=? order by s.id", {docNo, op()});
}

int EntryLineCount(const QString& docNo) {
    return CountOperatorLines(PurchaseTables(), docNo);
}

// The pseudo goods line is left out, so it doesn't count toward the amount the payment is checked
// against.
Decimal EntryPayable(const QString& docNo) {
    return D(GetSqlValue("select sum(jh_zje) from jxc_jhsp where j_sn=? and a_name=? and g_sn<>?",
                         {docNo, op(), kPseudoGoods}));
}

Decimal ProposedPrice(const QString& goodsSn) {
    // The column name is joined into the statement, as a name can't be bound; it is one of three
    // literals, with g_pjjj for every value but 1 and 2.
    const QString mode = SysParam("cs_cgdj").trimmed();
    const QString col = mode == QLatin1String("1")   ? QStringLiteral("g_scjj")
                        : mode == QLatin1String("2") ? QStringLiteral("g_jj")
                                                     : QStringLiteral("g_pjjj");
    return D(GetSqlValue("select " + col + " from jxc_goods where g_sn=? order by id limit 1", {goodsSn}));
}

// Adds one unit of the goods the text names and returns the line's id. The caller must go on with
// res.docNo: it is the number KeepOwnDocNo returned and the line was stored under, not necessarily
// the one passed in.
ScanResult ScanBarcode(const ScanRequest& r) {
    ScanResult res;
    res.docNo = r.docNo;
    const QString text = r.text.trimmed();
    // An empty scan would match every goods item without a barcode.
    if (text.isEmpty()) return res;
    // A match on the goods number goes ahead of a match on the barcode: when the text is one
    // item's number and another's barcode, the first is taken. Ties go to the lowest id.
    QSqlQuery q = SelectSql("select g_sn, color_name from jxc_goods where g_sn<>? and (g_sn=? or g_sptm=?) "
                            "order by case when g_sn=? then 0 else 1 end, id limit 1",
                            {kPseudoGoods, text, text, text});
    if (!q.next()) {
        res.outcome = Outcome::refuse(QStringLiteral("没有找到与该条码匹配的商品，请检查！"));
        return res;
    }
    const QString goods = ValueText(q.value(0));
    const QString color = ValueText(q.value(1));
    q.finish();
    // Looks at the whole document, whatever the colour or operator. A refused repeat still asks
    // for the box to be cleared, so the next scan doesn't run on from this one.
    if (r.noRepeat &&
        !GetSqlValue("select 1 from jxc_jhsp where j_sn=? and g_sn=? limit 1", {r.docNo, goods}).isEmpty()) {
        res.clearBox = true;
        res.outcome =
            Outcome::refuse(QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));
        return res;
    }
    const Decimal price = ProposedPrice(goods);
    const Decimal amount = RoundDocAmount(price);
    Transaction t;
    res.docNo = KeepOwnDocNo(PurchaseTables(), r.docNo, r.date);
    // Quantity 1, discount 1 and tax 0 make the amounts with and without tax equal: a price of
    // 12.5 goes in as both prices, and its rounded amount as both totals.
    RunSql(
        "insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_dzl, jh_tax, jh_taxdj, jh_je, jh_taxje, jh_zje, "
        "jh_rksl, g_xlh, color_name, a_name) values (?, ?, ?, 1, 1, 0, ?, ?, 0, ?, ?, '', ?, ?)",
        {res.docNo, goods, V(price), V(price), V(amount), V(amount), ReceivesAtOnce() ? 1 : 0, color, op()});
    // Read inside the transaction, as the highest id among the operator's lines.
    res.lineId = GetSqlValue("select max(id) from jxc_jhsp where a_name=?", {op()}).toLongLong();
    t.commit();
    res.clearBox = true;
    return res;
}

void DeleteEntryLine(qint64 lineId) {
    RunSql("delete from jxc_jhsp where id=? and a_name=?", {lineId, op()});
}

// Checks the header, then the payment, then asks the user; nothing is written until all three have
// passed. One transaction covers the header, received quantities, contract and balancing.
SaveResult SavePurchase(const PurchaseHeader& h) {
    SaveResult r;
    r.docNo = h.docNo;
    const int lines = EntryLineCount(h.docNo);
    // A typed name is not a supplier: the receipt needs one picked from the panel.
    r.outcome = CheckSaveHeader(lines, h.supplierText, h.supplierSn, QStringLiteral("请选择供货商！"), h.userSn,
                                h.warehouseSn);
    if (!r.outcome.ok) return r;
    const Decimal payable = EntryPayable(h.docNo);
    const Decimal paid = RoundDocAmount(h.paid);
    const QString paidProblem = paidRefusal(h.settle, paid, payable);
    if (!paidProblem.isEmpty()) {
        r.outcome = Outcome::refuse(paidProblem);
        return r;
    }
    const bool approveOnSave = OnUnlessOff(SysParam("cs_shdj"));
    const QString confirm =
        approveOnSave ? QStringLiteral("单据保存后将直接审核，是否确认保存？\r\n\r\n保存后如果有问题可以在“进"
                                       "退货查询”功能中取消审核！")
                      : QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？\r\n\r\n处于“未审核”状态的"
                                       "采购单，可以在“待审核采\r\n\r\n购单”面板中，进行修改及审核操作！");
    if (!AskYesNo(confirm)) {
        r.outcome = Outcome::refuse(QString());
        return r;
    }

    // With 100 payable, 95 paid and settle 0, the header's j_yfje is 95 when spreads() is true and
    // 100 when it is not. BalancePurchaseLines gets both figures in either case.
    const Decimal due = h.settle == 0 && spreads() ? paid : payable;
    {
        Transaction t;
        // The values follow the order of the question marks, not of the columns, because several
        // columns are filled with literals. Long texts are cut: 100 characters for the note, 16
        // for the second number, 32 for the invoice number.
        RunSql(
            "insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, j_sn2, a_name, "
            "j_status, j_checker, j_chkrq, j_yhje, j_fpno, j_fpje, j_yf, j_bzf, j_jsfs, j_kmmc, j_hkje, "
            "j_th, "
            "j_qk, j_yffs, ht_sn) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, '', '', 0, ?, ?, ?, ?, ?, ?, 0, "
            "0, "
            "?, ?, ?)",
            {h.docNo, h.supplierSn, h.warehouseSn, h.date, V(due), V(paid), h.userSn,
             ReplaceSpecialChars2(h.note.trimmed()).left(100), h.number2.trimmed().left(16), op(),
             h.invoiceNo.trimmed().left(32), V(h.invoiceAmount), V(h.freight), V(h.packing), h.settle,
             h.account, h.directIn ? 1 : 0, FreightPayerText(h.freight, h.packing, h.shopPays),
             h.contractSn});
        // Replaces the received quantity set at scanning: a line scanned at 1 and raised to 5
        // counts all 5 as received.
        if (h.directIn)
            RunSql("update jxc_jhsp set jh_rksl=jh_sl where j_sn=? and a_name=?", {h.docNo, op()});
        if (!h.contractSn.isEmpty()) LinkContract(h.contractSn, h.supplierSn, h.docNo);
        if (h.settle == 0 && paid != payable) BalancePurchaseLines(h.docNo, paid, payable);
        t.commit();
    }
    // Runs after the commit, so a refused approval can't roll back the saved document.
    FinishDocSave(r, QStringLiteral("CJ"), approveOnSave,
                  QStringLiteral("增加未审核进货单") + h.docNo + QStringLiteral("，共") +
                      QString::number(lines) + QStringLiteral("种商品"));
    return r;
}

ApprovalOutcome CheckDj(const QString& docNo) {
    return ApprovePendingDoc(QStringLiteral("CJ"), docNo);
}

// ---- pending page ----

namespace {
// The two fixed captions, all suppliers and current supplier, are no search text and give an empty
// key, which means no filter.
QString supplierKey(const QString& text) {
    const QString t = ReplaceSpecialChars(text.trimmed());
    if (t == QStringLiteral("全部供货商") || t == QStringLiteral("当前供货商")) return QString();
    return t;
}
// Appends the values to p in the order of their question marks. With alias s, j_sn and a_name
// become s.j_sn and s.a_name, so a joined select knows which table is meant.
QString ownLines(qint64 headerId, QVariantList& p, const QString& alias = QString()) {
    QString c = PendingOwnLines(PurchaseTables(), headerId, p);
    if (!alias.isEmpty()) c.replace("j_sn", alias + ".j_sn").replace("a_name", alias + ".a_name");
    return c;
}
} // namespace

QSqlQuery PendingPurchases(const QString& supplier, const QString& key) {
    // Text and values grow together: each condition added to sql puts its values into p at once,
    // and moving one without the other would bind them to the wrong marks. coalesce keeps the open
    // amount from turning null: 100 due, 60 paid and a null discount leave 40.
    QString sql = QStringLiteral(
        "select d.id, d.j_sn, d.j_jhrq, d.ghs_sn, g.ghs_name, d.ck_sn, c.ck_name, d.u_sn, u.u_name, "
        "d.j_yfje, "
        "d.j_sfje, d.j_yhje, coalesce(d.j_yfje,0) - coalesce(d.j_sfje,0) - coalesce(d.j_yhje,0) as wfje, "
        "d.j_kmmc, d.j_yf, d.j_bzf, d.j_yffs, d.ht_sn, d.a_name, d.j_sn2, d.j_note, d.j_jsfs, d.j_fpno, "
        "d.j_fpje, d.j_qk, '未审核' as zt from jxc_jhd d left join jxc_ghsxx g on g.ghs_sn=d.ghs_sn "
        "left join jxc_ckxx c on c.ck_sn=d.ck_sn left join jxc_user u on u.u_sn=d.u_sn "
        "where d.j_status=0 and coalesce(d.j_dhbz,0)=0 ");
    QVariantList p;
    const QString sk = supplierKey(supplier);
    if (!sk.isEmpty()) sql += "and " + ContainsAnyOf({"g.ghs_name", "d.ghs_sn", "g.ghs_jm"}, sk, p) + " ";
    const QString kk = ReplaceSpecialChars(key.trimmed());
    if (!kk.isEmpty())
        sql += "and " + ContainsAnyOf({"d.j_sn", "c.ck_name", "d.ck_sn", "d.j_note"}, kk, p) + " ";
    const QString restricted = PurchaseWarehouseRestriction("d.ck_sn", p);
    if (!restricted.isEmpty()) sql += "and " + restricted + " ";
    return SelectSql(sql + "order by d.id desc", p);
}

QString PendingDocNo(qint64 headerId) {
    return HeaderDocNo(PurchaseTables(), headerId);
}

QSqlQuery PendingLines(qint64 headerId) {
    QVariantList p;
    const QString c = ownLines(headerId, p, "s");
    return SelectSql(
        "select s.id, s.g_sn, g.g_name, g.gg_name, s.color_name, g.dw_name, s.jh_dj, s.jh_dzl, "
        "s.jh_dj * s.jh_dzl as zhj, s.jh_sl, s.jh_je, s.jh_tax, s.jh_taxdj, s.jh_taxje, s.jh_zje, "
        "s.g_xlh from jxc_jhsp s left join jxc_goods g on g.g_sn=s.g_sn where " +
            c + " order by s.id",
        p);
}

namespace {
const PendingDocCols& pendingCols() {
    static const PendingDocCols c{"j_status", "j_yfje", "j_sfje", "j_jsfs", "jh_zje", "cs_cgje"};
    return c;
}
} // namespace

void UpdatePendingAmounts(qint64 headerId) {
    UpdatePendingDocAmounts(PurchaseTables(), pendingCols(), headerId);
}

bool DeletePendingLine(qint64 headerId, qint64 lineId) {
    return DeletePendingDocLine(PurchaseTables(), pendingCols(), headerId, lineId);
}

Outcome DeletePendingPurchase(qint64 headerId) {
    return DeletePendingDoc(PurchaseTables(), pendingCols(), headerId) ? Outcome::success()
                                                                       : Outcome::refuse(kDocumentGoneText);
}

// Stores the settlement and approves in one transaction. A document that is already approved skips
// the settlement, so the amounts passed in are not applied to it.
ApprovalOutcome ApproveWithSettlement(const CheckInput& in) {
    ApprovalOutcome r;
    QSqlQuery q = SelectSql("select j_sn, j_jhrq, j_status, j_yfje from jxc_jhd where id=?", {in.headerId});
    if (!q.next()) {
        r.text = kDocumentGoneText;
        return r;
    }
    const QString no = ValueText(q.value(0)), date = ValueText(q.value(1));
    const bool approved = ValueText(q.value(2)) == QLatin1String("1");
    const Decimal due = Decimal::fromVariant(q.value(3));
    q.finish();
    r.docNo = no;
    if (approved) return ApproveDoc(QStringLiteral("CJ"), in.headerId); // only the pending copies go
    const Decimal paid = RoundDocAmount(in.paid);
    const QString paidProblem = paidRefusal(in.settle, paid, due);
    if (!paidProblem.isEmpty()) {
        r.text = paidProblem;
        return r;
    }
    Transaction t;
    RunSql("update jxc_jhd set j_jsfs=?, j_sfje=?, j_note=?, j_kmmc=? where id=? and j_status=0",
           {in.settle, V(paid), ReplaceSpecialChars2(in.note.trimmed()).left(100), in.account, in.headerId});
    // due was read before this update, so the balancing below still gets the old figure: 100 due
    // and 95 paid sets j_yfje to 95 but passes 95 and 100.
    if (in.settle == 0 && spreads()) RunSql("update jxc_jhd set j_yfje=? where id=?", {V(paid), in.headerId});
    if (in.settle == 0 && paid != due) BalancePurchaseLines(no, paid, due);
    // The serials, the stocktake guard and the clash are checked by the approval inside the unit:
    // a refusal rolls the settlement back with it.
    const ApprovalOutcome a = ApproveDoc(QStringLiteral("CJ"), in.headerId);
    if (a.ok)
        t.commit();
    else
        t.rollback();
    return a;
}

QString HeaderEditNumber(const QString& date) {
    return GetNewDocNoByDate("jxc_jhsp", "j_sn", "CJ", date);
}

// e is also output: when the wanted number is already on a line, newNo is replaced by a fresh one,
// and the caller finds the stored number there.
Outcome SaveHeaderEdit(HeaderEdit& e) {
    const QString oldNo = PendingDocNo(e.headerId);
    if (oldNo.isEmpty()) return Outcome::refuse(kDocumentGoneText);
    if (e.userSn.isEmpty()) return Outcome::refuse(QStringLiteral("请选择经办人！"));
    if (e.supplierSn.isEmpty()) return Outcome::refuse(QStringLiteral("请选择供货商！"));
    if (e.warehouseSn.isEmpty()) return Outcome::refuse(QStringLiteral("请选择仓库！"));
    QVariantList p;
    // Built while header and lines still carry the old number; built after the header update, it
    // would look for lines under the new one.
    const QString c = ownLines(e.headerId, p);
    if (IsDocNoUsed("jxc_jhsp", "j_sn", e.newNo)) e.newNo = HeaderEditNumber(e.date);
    Transaction t;
    RunSql("update jxc_jhd set j_sn=?, ghs_sn=?, ck_sn=?, u_sn=?, j_jhrq=?, j_fpno=?, j_fpje=?, j_yf=?, "
           "j_bzf=?, "
           "j_yffs=? where id=? and j_status=0",
           {e.newNo, e.supplierSn, e.warehouseSn, e.userSn, e.date, e.invoiceNo.trimmed().left(32),
            V(e.invoiceAmount), V(e.freight), V(e.packing),
            FreightPayerText(e.freight, e.packing, e.shopPays), e.headerId});
    // The new number belongs to the set clause, whose mark comes before those of the condition.
    QVariantList pm{e.newNo};
    pm += p;
    RunSql("update jxc_jhsp set j_sn=? where " + c, pm);
    const QString contract = GetSqlValue("select ht_sn from jxc_jhd where id=?", {e.headerId});
    // The link is made by document number, so a renumbered document has to be linked again.
    if (!contract.isEmpty()) LinkContract(contract, e.supplierSn, e.newNo);
    t.commit();
    return Outcome::success();
}

QList<QPair<QString, QString>> EntryPrintVariables(const PurchaseHeader& h, const QString& warehouseName,
                                                   const QString& userName, Decimal payable) {
    const TSystemParams& sp = SysParams();
    QList<QPair<QString, QString>> v;
    v << qMakePair(QStringLiteral("comName"), sp.c_name) << qMakePair(QStringLiteral("comTele"), sp.c_tele)
      << qMakePair(QStringLiteral("comAddress"), sp.c_address)
      << qMakePair(QStringLiteral("ghsName"), h.supplierText.trimmed());
    QSqlQuery q =
        SelectSql("select ghs_lxr, ghs_tele, ghs_address from jxc_ghsxx where ghs_sn=? order by id limit 1",
                  {h.supplierSn});
    // A supplier without a record still yields the three variables, with empty texts, so the list
    // holds the same names every time.
    const bool found = q.next();
    v << qMakePair(QStringLiteral("ghsLxr"), found ? ValueText(q.value(0)) : QString())
      << qMakePair(QStringLiteral("ghsTele"), found ? ValueText(q.value(1)) : QString())
      << qMakePair(QStringLiteral("ghsAddress"), found ? ValueText(q.value(2)) : QString());
    q.finish();
    v << qMakePair(QStringLiteral("ckName"), warehouseName) << qMakePair(QStringLiteral("jhDate"), h.date)
      << qMakePair(QStringLiteral("Note"), h.note) << qMakePair(QStringLiteral("gldjh2"), h.number2.trimmed())
      << qMakePair(QStringLiteral("uName"), userName)
      << qMakePair(QStringLiteral("yunfei"), h.freight.toString())
      << qMakePair(QStringLiteral("baozfei"), h.packing.toString())
      << qMakePair(QStringLiteral("checker"), QString()) << qMakePair(QStringLiteral("xxyh"), QString())
      << qMakePair(QStringLiteral("xxyf"), payable.toString())
      << qMakePair(QStringLiteral("xxsf"), h.paid.toString())
      << qMakePair(QStringLiteral("yf"), MoneyToChinese(payable.toString(2)))
      << qMakePair(QStringLiteral("sf"), MoneyToChinese(h.paid.toString(2)));
    return v;
}

} // namespace purchasing
