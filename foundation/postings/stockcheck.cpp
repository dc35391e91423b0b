/*
 * Answers each check from queries alone and writes nothing. The approval guard compares stocktake
 * and document dates, while the cancelling guard works from the ledger and compares row ids too.
 * The shortage check builds its statement from the columns the document kind registers; its text
 * words a question or a refusal, and acting on the answer is left to the caller.
 */
#include "stockcheck.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "goodscodes.h"
#include "settingscache.h"

// A pending stocktake is tested first because the second query matches it too and would give the
// other reason. Both compare strictly, so one with pd_rq equal to docDate blocks nothing.
QString CheckStocktakeBeforeApprove(const QString& docNo, const QString& docDate) {
    if (!GetSqlValue("select 1 from jxc_kcpd where pd_status=0 and pd_rq>? limit 1", {docDate}).isEmpty())
        return QStringLiteral(
            "还有未审核的库存盘点单，请先审核库存盘点单，\r\n\r\n在库存盘点单未审核之前不能审核任何单据！");
    if (!GetSqlValue("select 1 from jxc_kcpd where pd_rq>? limit 1", {docDate}).isEmpty())
        return QStringLiteral("在单据‘") + docNo + QStringLiteral("’之后已做过盘点，") + "\r\n\r\n" +
               QStringLiteral("在盘点日期之前不能审核任何单据！");
    return QStringLiteral("ok");
}

QString CheckStocktakeBeforeUnapprove(const QString& docNo) {
    // The newest ledger row under the number, whatever its movement code, stands for the document;
    // without one there is nothing to guard.
    QSqlQuery last =
        SelectSql("select id, gl_kdrq from jxc_goodslist where gl_djh=? order by id desc limit 1", {docNo});
    if (!last.next()) return QStringLiteral("ok");
    const qint64 id = last.value(0).toLongLong();
    const QString date = ValueText(last.value(1));
    last.finish();
    if (date.isEmpty()) return QStringLiteral("ok");
    // The id settles the order within one date: a stocktake row of the same date counts only if it
    // was written later.
    QSqlQuery later = SelectSql(
        "select gl_djh from jxc_goodslist where gl_flag='pd' and gl_kdrq>=? and id>? order by id limit 1",
        {date, id});
    if (!later.next()) return QStringLiteral("ok");
    const QString stocktake = ValueText(later.value(0));
    return QStringLiteral("在此单据‘") + docNo + QStringLiteral("’之后已做过库存盘点单，") + "\r\n\r\n" +
           QStringLiteral("单号为：【") + stocktake + QStringLiteral("】，") + "\r\n\r\n" +
           QStringLiteral("在库存盘点单之前的单据不能取消审核！");
}

QString CheckNegativeStock(const QString& docNo, const QString& warehouseSn, const QString& kind,
                           const QString& lineOperator) {
    const DocKindDef* k = FindKind(kind);
    if (!k || k->shortageAction.isEmpty() || k->qtyCol.isEmpty() || !k->hasLines()) return QString();

    const QString &table = k->lineTable, &num = k->numberCol, &qty = k->qtyCol;
    // Lines are summed per goods before comparing, so lines of 3 and 4 against a stock of 5 are
    // short (7 > 5), while exactly 5 passes.
    QString where = num + "=? and g_sn<>?";
    QVariantList p{docNo, kPseudoGoodsSn};
    if (!lineOperator.isEmpty()) {
        where += " and a_name=?";
        p << lineOperator;
    }
    // Bound last, as its placeholder follows those of the inner select.
    p << warehouseSn;
    // Goods never stocked in the warehouse compare against 0: the check exists to stop negative stock.
    const QString sql = "select l.g_sn from (select g_sn, sum(coalesce(" + qty + ",0)) as qty from " + table +
                        " where " + where +
                        " group by g_sn) l "
                        "where l.qty > coalesce((select sum(coalesce(k." + k->shortageStockCol +
                        ",0)) from jxc_kcsp k "
                        "where k.g_sn=l.g_sn and k.ck_sn=?), 0) "
                        "order by l.g_sn limit 1";
    const QString goods = GetSqlValue(sql, p);
    if (goods.isEmpty()) return QString();

    const bool ask = StrIsTrue(SysParam("cs_kc"));
    const QString& act = k->shortageAction;
    const QString ending = ask ? QStringLiteral("”：") + act + QStringLiteral("将会出现负库存，是否继续？")
                               : QStringLiteral("”：不能") + act + QStringLiteral("！");
    return QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“") + goods + ending;
}
