/*
 * Maintains the label queue, one count per goods, and expands it into printable rows.
 * CheckLabelGoods turns typed text into the code that IsLabelQueued, AddLabels and the others
 * expect. BuildLabelSet only reads the queue, so printing does not empty it.
 */
#include "tmdy.h"
#include "dataaccess.h"
#include "decimal.h"
#include "textutil.h"
#include "transaction.h"

// The left join keeps a queue row visible, and so removable, even when its goods no longer exist.
QString LabelQueueSql() {
    return QStringLiteral("select t.g_sn, g.g_name, g.g_sptm, g.g_sj, t.tm_sl from jxc_tm t "
                          "left join jxc_goods g on g.g_sn=t.g_sn order by t.id");
}

QString LabelGoodsSql() {
    return QStringLiteral("select g_sn, g_name, g_jm, g_sptm, g_sj from jxc_goods "
                          "where g_sn<>'00000000' and coalesce(g_jy,0)=0 and coalesce(g_sptm,'')<>'' "
                          "order by g_sn");
}

// The code is written to sn only on success; after a refusal the caller's text is unchanged.
Outcome CheckLabelGoods(const QString& typed, QString* sn) {
    const QString code = typed.trimmed();
    if (code.isEmpty()) return Outcome::refuse(kLabelCodeEmptyText);
    const QString clean = ReplaceSpecialChars(code);
    if (GetSqlValue("select count(*) from jxc_goods where g_sn=?", {clean}) == "0")
        return Outcome::refuse(kLabelGoodsUnknownText);
    *sn = clean;
    return Outcome::success();
}

bool IsLabelQueued(const QString& sn) {
    return GetSqlValue("select count(*) from jxc_tm where g_sn=?", {sn}) != "0";
}

// Tries the update first and inserts only when no row was changed, both in one transaction. A
// queued 3 plus 5 becomes 8, and a null count is taken as 0.
void AddLabels(const QString& sn, int count) {
    Transaction tx;
    const Decimal n = Decimal(count);
    if (RunSqlCount("update jxc_tm set tm_sl=coalesce(tm_sl,0)+? where g_sn=?", {n.toVariant(), sn}) == 0)
        RunSql("insert into jxc_tm (g_sn, tm_sl) values (?, ?)", {sn, n.toVariant()});
    tx.commit();
}

Outcome SetLabelCount(const QString& sn, int count) {
    if (count <= 0) return Outcome::refuse(kLabelCountText);
    RunSql("update jxc_tm set tm_sl=? where g_sn=?", {Decimal(count).toVariant(), sn});
    return Outcome::success();
}

void RemoveLabels(const QString& sn) {
    RunSql("delete from jxc_tm where g_sn=?", {sn});
}

// The checks and the insert share one transaction. The early return for a missing barcode or a
// queued goods comes before anything is written.
bool QueueGoodsLabel(const QString& sn) {
    if (sn.isEmpty()) return false;
    Transaction tx;
    if (GetSqlValue("select g_sptm from jxc_goods where g_sn=?", {sn}).trimmed().isEmpty() ||
        IsLabelQueued(sn))
        return false;
    RunSql("insert into jxc_tm (g_sn, tm_sl) values (?, 1)", {sn});
    tx.commit();
    return true;
}

ReportDataSet BuildLabelSet() {
    static const QStringList fields{"id",      "tm_code",    "g_sn", "g_name", "dw_name",
                                    "gg_name", "color_name", "g_sj", "g_lsj"};
    ReportDataSet set(fields, {});
    // The queue's barcodes and counts first, then the goods of each barcode: a barcode several goods
    // share gives one row per goods, one no goods carries any more gives none.
    QList<QPair<QString, qint64>> queue;
    // Dividing the raw value by the scale is an integer division, so 2.5 gives 2 labels and 0.5
    // gives none.
    ForEachRow("select g.g_sptm, t.tm_sl from jxc_tm t join jxc_goods g on g.g_sn=t.g_sn order by t.id", {},
               [&](const QVariantList& q) {
                   // A count is taken as a whole number of labels, the fraction dropped.
                   queue.append({ValueText(q[0]), Decimal::fromVariant(q[1]).raw() / Decimal::Scale});
               });
    int id = 0;
    for (const auto& [code, count] : queue) {
        if (code.isEmpty() || count <= 0) continue;
        QList<QVariantList> goods;
        ForEachRow("select g_sn, g_name, dw_name, gg_name, color_name, g_sj, g_lsj from jxc_goods "
                   "where g_sptm=? order by id",
                   {code}, [&](const QVariantList& g) { goods.append(g); });
        // The whole group of goods repeats for each count: 2 labels for a barcode shared by A and
        // B give A, B, A, B with ids 1 to 4.
        for (qint64 i = 0; i < count; ++i)
            for (const QVariantList& g : goods) {
                // The order must match fields: id and barcode first, then the seven columns in the
                // order selected above.
                QVariantList row{++id, code};
                row << g;
                set.addRow(row);
            }
    }
    return set;
}
