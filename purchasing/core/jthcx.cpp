#include "jthcx.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "purchasewarehouses.h"
#include "serials.h"
#include "textutil.h"

namespace purchasing {

QSqlQuery PurchaseDocuments(const PurchaseQueryFilter& f) {
    const QString receipts = QStringLiteral(
        "select d.j_sn as gl_djh, 'CJ' as kind, '采购进货' as gtype, d.j_jhrq as rq, d.ghs_sn, g.ghs_name, "
        "g.ghs_jm, c.ck_name, d.ck_sn, d.j_yfje as yfje, d.j_sfje as sfje, coalesce(d.j_yfje,0) - "
        "coalesce(d.j_sfje,0) - coalesce(d.j_yhje,0) - coalesce(d.j_hkje,0) as wfje, u.u_name, d.a_name, "
        "d.j_checker as checker, d.j_note as dnote, '1' as dsort from jxc_jhd d "
        "left join jxc_ghsxx g on g.ghs_sn=d.ghs_sn left join jxc_ckxx c on c.ck_sn=d.ck_sn "
        "left join jxc_user u on u.u_sn=d.u_sn where d.j_status=1");
    const QString returns = QStringLiteral(
        "select d.gl_djh, 'CT' as kind, '采购退货' as gtype, d.th_thrq as rq, d.ghs_sn, g.ghs_name, g.ghs_jm, "
        "c.ck_name, d.ck_sn, d.th_yfje as yfje, d.th_sfje as sfje, coalesce(d.th_yfje,0) - coalesce(d.th_sfje,0) "
        "- coalesce(d.th_hkje,0) as wfje, u.u_name, d.a_name, d.th_checker as checker, d.th_note as dnote, "
        "'2' as dsort from jxc_thd d left join jxc_ghsxx g on g.ghs_sn=d.ghs_sn "
        "left join jxc_ckxx c on c.ck_sn=d.ck_sn left join jxc_user u on u.u_sn=d.u_sn where d.th_status=1");
    QString inner;
    if (f.kind == QLatin1String("CJ"))
        inner = receipts;
    else if (f.kind == QLatin1String("CT"))
        inner = returns;
    else
        inner = receipts + " union all " + returns;
    QString sql = "select * from (" + inner + ") x where x.rq>=? and x.rq<=? ";
    QVariantList p{f.from, f.to};
    const QString key = ReplaceSpecialChars(f.key.trimmed());
    if (!key.isEmpty()) {
        const QString like = LikeContains(key);
        sql += "and (x.gl_djh like ? escape '\\' or x.ghs_sn like ? escape '\\' or x.ghs_name like ? escape "
               "'\\' or x.ghs_jm like ? escape '\\' or x.dnote like ? escape '\\') ";
        p << like << like << like << like << like;
    }
    const QString restricted = PurchaseWarehouseRestriction("x.ck_sn", p);
    if (!restricted.isEmpty()) sql += "and " + restricted + " ";
    return SelectSql(sql + "order by x.rq desc, x.dsort, x.gl_djh desc", p);
}

QSqlQuery PurchaseDocumentLedger(const QString& docNo) {
    return SelectSql("select l.id, l.g_sn, l.g_name, l.dw_name, l.gg_name, l.color_name, l.gl_dj, l.gl_sl, "
                     "l.gl_zje, l.g_xlh from jxc_goodslist l where l.gl_djh=? and l.gl_flag in ('cj','ct') "
                     "order by l.id",
                     {docNo});
}

QString PurchaseCancelBlock(const QString& kind, const QString& docNo) {
    if (kind != QLatin1String("CJ")) return QString();
    // A return line tied to one of the receipt's lines would stay approved over a receipt gone.
    if (!GetSqlValue("select 1 from jxc_thsp t join jxc_thd h on h.gl_djh=t.gl_djh and h.th_status=1 "
                     "where coalesce(t.id2,0)<>0 and t.id2 in (select l.id2 from jxc_jhsp l where l.j_sn=? "
                     "and coalesce(l.id2,0)<>0) limit 1",
                     {docNo})
             .isEmpty())
        return QStringLiteral("该单据") + docNo + QStringLiteral("已有退货信息，不能取消审核！");
    // Cancelling would delete the history of serials that have been sold or sent back since.
    QSqlQuery q = SelectSql("select g_sn, g_xlh from jxc_jhsp where j_sn=? order by id", {docNo});
    while (q.next()) {
        const QString goods = ValueText(q.value(0));
        for (const QString& s : SplitSerialList(ValueText(q.value(1)))) {
            if (!GetSqlValue("select 1 from jxc_tkc where g_sn=? and t_xlh=? and coalesce(t_sl,0)=0 limit 1",
                             {goods, s})
                     .isEmpty())
                return QStringLiteral("该单据") + docNo + QStringLiteral("中的串号“") + s +
                       QStringLiteral("”已经出库，不能取消审核！");
        }
    }
    return QString();
}

ApprovalOutcome CancelPurchaseApproval(const QString& kind, const QString& docNo) {
    const QString blocked = PurchaseCancelBlock(kind, docNo);
    if (!blocked.isEmpty()) {
        ApprovalOutcome r;
        r.text = blocked;
        r.docNo = docNo;
        return r;
    }
    return CancelApproval(kind, docNo);
}

} // namespace purchasing
