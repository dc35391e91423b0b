#include "purchasepost.h"
#include "clock.h"
#include "dataaccess.h"
#include "dberror.h"
#include "defaults.h"
#include "oplog.h"
#include "postcommon.h"
#include "serials.h"
#include "session.h"
#include "sqlrow.h"
#include "transaction.h"
#include <vector>

using namespace postings;

namespace {
const QString kPseudoGoods = QStringLiteral("00000000");

PostedHeader readHeader(const QString& docNo) {
    QSqlQuery q = SelectSql(
        "select h.j_jhrq, h.j_yfje, h.j_sfje, h.j_jsfs, h.j_kmmc, h.j_fpje, h.j_fpno, h.j_yf, h.j_bzf, "
        "h.j_yffs, "
        "h.ghs_sn, s.ghs_name, h.u_sn, u.u_name, h.ck_sn, c.ck_name, h.j_note, h.j_sn2 "
        "from jxc_jhd h join jxc_user u on u.u_sn=h.u_sn join jxc_ghsxx s on s.ghs_sn=h.ghs_sn "
        "join jxc_ckxx c on c.ck_sn=h.ck_sn where h.j_sn=? order by h.j_status desc, h.id desc limit 1",
        {docNo});
    return ReadPostedHeader(q, docNo, QStringLiteral("进货单%1的经办人、供货商或仓库资料不存在，不能记账。"));
}

void insertLedgerRows(const PostedHeader& h, const QString& today) {
    Stmt goods("select g_name, g_jm, dw_name, gg_name, g_pjjj from jxc_goods where g_sn=? limit 1");
    Stmt insert(
        "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, dw_name, gg_name, "
        "color_name, g_xlh, gl_dj, gl_sl, gl_zje, gl_je, gl_lr, gl_dzl, gl_tax, gl_taxdj, gl_taxje, gl_lsj, "
        "gl_sysl, gl_fdmc, u_name, a_name, ck_sn, ck_name, ghs_sn, ghs_name, gl_dqkc, gl_kc, gl_kczje, "
        "gl_sqsl, gl_sqje, gl_pjjj, gl_checker, gl_chkrq, gl_note, id2, gl_djh2) values "
        "('cj', ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, ?, ?, 0, ?, '', ?, ?, ?, ?, ?, ?, 0, 0, 0, "
        "0, "
        "0, ?, ?, ?, ?, ?, ?)");
    QSqlQuery lines =
        SelectSql("select g_sn, color_name, g_xlh, jh_dj, jh_sl, jh_zje, jh_je, jh_dzl, jh_tax, "
                  "jh_taxdj, jh_taxje, a_name, id2 from jxc_jhsp where j_sn=? order by id",
                  {h.number});
    while (lines.next()) {
        const QString g = Txt(lines, 0);
        QSqlQuery& gq = goods.run({g});
        if (!gq.next())
            throw DbError(QStringLiteral("进货单%1中的商品“%2”已不存在，不能记账。").arg(h.number, g));
        const QVariantList goodsRow{gq.value(0), gq.value(1), gq.value(2), gq.value(3), gq.value(4)};
        gq.finish();
        insert.run({h.number,
                    h.date,
                    g,
                    goodsRow[0],
                    goodsRow[1],
                    goodsRow[2],
                    goodsRow[3],
                    lines.value(1),
                    lines.value(2),
                    lines.value(3),
                    lines.value(4),
                    lines.value(5),
                    lines.value(6),
                    lines.value(7),
                    lines.value(8),
                    lines.value(9),
                    lines.value(10),
                    lines.value(4),
                    h.userName,
                    lines.value(11),
                    h.warehouseSn,
                    h.warehouseName,
                    h.partySn,
                    h.partyName,
                    goodsRow[4],
                    session().CurOperName,
                    today,
                    h.note,
                    lines.value(12),
                    h.number2});
    }
}

struct PostedRow {
    QString goods;
    Decimal qty, amount, price, putIn;
    QString serials;
};

// The warehouse's cost price is the weighted average of the book stock and the purchase; when the
// book stock does not stay positive the purchase price is all there is to go by.
void updateWarehouseStock(const PostedHeader& h, const PostedRow& r) {
    QList<QPair<qint64, std::tuple<Decimal, Decimal, Decimal>>> rows;
    {
        QSqlQuery q = SelectSql("select id, kc_sl, kc_zsl, kc_cbj from jxc_kcsp where g_sn=? and ck_sn=?",
                                {r.goods, h.warehouseSn});
        while (q.next())
            rows.append({q.value(0).toLongLong(), {Dec(q, 1), Dec(q, 2), Dec(q, 3)}});
    }
    if (rows.isEmpty()) {
        RunSql("insert into jxc_kcsp (kc_sl, kc_cbj, kc_xssl, g_sn, ck_sn, kc_zsl) values (?, ?, 0, ?, ?, ?)",
               {Val(r.putIn), Val(r.price), r.goods, h.warehouseSn, Val(r.qty)});
        return;
    }
    for (const auto& [id, v] : rows) {
        const auto& [sl, zsl, cbj] = v;
        Decimal cost = zsl + r.qty > Decimal() ? DivRound3(zsl * cbj + r.amount, zsl + r.qty) : r.price;
        if (cost < Decimal()) cost = r.price;
        RunSql("update jxc_kcsp set kc_sl=?, kc_zsl=?, kc_cbj=? where id=?",
               {Val(sl + r.putIn), Val(zsl + r.qty), Val(cost), id});
    }
}

// The goods' average cost is the stock-weighted average of its warehouses' cost prices.
void updateGoods(const PostedHeader& h, const PostedRow& r) {
    Decimal sumQty, sumValue;
    {
        QSqlQuery q = SelectSql("select kc_zsl, kc_cbj from jxc_kcsp where g_sn=?", {r.goods});
        while (q.next()) {
            sumQty += Dec(q, 0);
            sumValue += Dec(q, 1) * Dec(q, 0);
        }
    }
    Decimal avg = sumQty > Decimal() ? DivRound3(sumValue, sumQty) : r.price;
    if (avg < Decimal()) avg = r.price;
    QSqlQuery q = SelectSql("select g_kc, g_cgpl from jxc_goods where g_sn=? limit 1", {r.goods});
    if (!q.next()) return;
    const Decimal stock = Dec(q, 0);
    const qint64 count = q.value(1).toLongLong();
    q.finish();
    RunSql("update jxc_goods set g_kc=?, g_cgpl=?, g_scjj=?, ghs_sn=?, g_pjjj=? where g_sn=?",
           {Val(stock + r.putIn), count + 1, Val(r.price), h.partySn, Val(avg), r.goods});
}
} // namespace

void PostPurchaseDoc(const QString& docNo) {
    WorkUnit t;
    const QString today = Today();
    const PostedHeader h = readHeader(docNo);
    const EntryKind kind{"ghs", "CJ", QStringLiteral("采购进货单")};
    RecalcSet rc;

    InsertCashRow(h, QStringLiteral("采购进货"), -h.paid, rc);
    InsertAccountRow(h, kind, rc);
    InsertInvoiceRow(h, kind, rc);
    InsertShopPaidFees(h, QStringLiteral("采购单"), rc);

    RunSql("update jxc_jhsp set id2=id, jh_qxsl=0 where j_sn=?", {docNo});
    const qint64 lastBefore = GetSqlValue("select coalesce(max(id),0) from jxc_goodslist").toLongLong();
    insertLedgerRows(h, today);

    std::vector<PostedRow> rows;
    {
        QSqlQuery q =
            SelectSql("select g.g_sn, g.gl_sl, g.gl_je, g.gl_dj, g.g_xlh, l.jh_rksl from jxc_goodslist g "
                      "join jxc_jhsp l on l.j_sn=g.gl_djh and l.id2=g.id2 "
                      "where g.gl_djh=? and g.id>? and g.g_sn<>? order by g.id",
                      {docNo, lastBefore, kPseudoGoods});
        while (q.next())
            rows.push_back({Txt(q, 0), Dec(q, 1), Dec(q, 2), Dec(q, 3), Dec(q, 5), Txt(q, 4)});
    }
    for (const PostedRow& r : rows)
        rc.stock(r.goods, h.warehouseSn, h.date);
    // The ledger's running state first, from the catalogue average as it stood before this document.
    rc.run();

    for (const PostedRow& r : rows) {
        updateWarehouseStock(h, r);
        updateGoods(h, r);
        if (r.putIn > Decimal()) AddSerials(r.goods, h.warehouseSn, r.serials, h.date);
    }

    WriteLog(QStringLiteral("增加进货单") + docNo + QStringLiteral("，共") + QString::number(rows.size()) +
             QStringLiteral("种商品"));
    RefreshMonthRows(h.warehouseSn, h.date);
    IncUserPurchaseCount(h.userSn);
    t.commit();
}
