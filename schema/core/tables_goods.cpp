/*
 * Declares the goods catalogue, from the class tree and the goods to the short lists of names that
 * goods carry, with the rows a new database starts with. The default rows are functions kept in
 * the table definitions, so they run when the rows are asked for, not while the tables are
 * declared. Rows refer to one another by plain values: the pseudo goods names the default class by
 * its gc_cid, so the two must change together.
 */
#include "goodskey.h"
#include "schemadecl.h"

namespace {
// The pseudo goods 00000000 balances a document's lines against the amount paid. It is disabled so
// that no goods picker offers it; the columns the row leaves out stay NULL.
QList<DefaultRow> pseudoGoods() {
    // The row is a plain list of pairs, so a column named both here and in one of the loops below
    // would appear twice.
    DefaultRow row{
        {"g_sn", "00000000"}, {"g_name", QStringLiteral("优惠商品")},
        {"g_jm", "YHSP"},     {"g_bz", QStringLiteral("在销售或进货有优惠时,平衡商品总额!")},
        {"g_jy", 1},          {"ghs_sn", "100001"},
        {"gc_cid", 2},        {"g_dzll", 1},
    };
    // QString("") is empty but not null; a default-constructed QString could reach the database as
    // NULL.
    for (const char* c : {"g_sccs", "g_sptm", "gc_sn", "dw_name", "gg_name", "color_name"})
        row << qMakePair(QString::fromLatin1(c), QVariant(QString("")));
    // The same integer 0 serves int, numeric and bit columns. A NULL left in one of them would
    // turn SQL arithmetic on it into NULL.
    for (const char* c : {"g_jj",   "g_sj",   "g_sj1",  "g_sj2",  "g_sj3",  "g_sj4",  "g_sj5",  "g_lsj",
                          "g_zdkc", "g_tjsp", "g_kc",   "g_scjj", "g_cbj",  "g_cgpl", "g_xspl", "g_pjjj",
                          "g_hyj",  "g_tj",   "g_tjqx", "g_dxdz", "g_iszp", "g_zpjf", "g_tclb", "g_tc"})
        row << qMakePair(QString::fromLatin1(c), QVariant(0));
    // Its search key from its own texts, as every goods writer keeps it.
    QVariantList texts;
    // Collects one value per search field, in the order GoodsSearchFields gives. A field the row
    // lacks adds an empty QVariant instead of being skipped, so the later texts keep their
    // positions.
    for (const QString& field : GoodsSearchFields()) {
        QVariant v;
        for (const auto& [column, value] : row)
            if (column == field) v = value;
        texts << v;
    }
    // Comes last because the key is computed from the columns filled in above.
    row << qMakePair(kGoodsSearchKeyColumn, QVariant(GoodsSearchKey(texts)));
    return {row};
}
} // namespace

// The order is the one in VD_GOODS_TABLES; keep both in step when adding a table.
void DeclareGoodsTables(QList<TableDef>& t) {
    t << Table("jxc_goodsclass",
               "gc_sn varchar(16), gc_name nvarchar(64), gc_jm varchar(32), gc_pid int, gc_cid int",
               [] {
                   // gc_pid holds the parent's gc_cid, not its row id. The first row is the root,
                   // with parent 0; the second has gc_pid 1 and so hangs below it.
                   return QList<DefaultRow>{
                       {{"gc_name", QStringLiteral("所有类别")},
                        {"gc_pid", 0},
                        {"gc_cid", 1},
                        {"gc_sn", ""},
                        {"gc_jm", "SYLB"}},
                       {{"gc_name", QStringLiteral("默认类别")},
                        {"gc_pid", 1},
                        {"gc_cid", 2},
                        {"gc_sn", "1000"},
                        {"gc_jm", "MRLB"}},
                   };
               },
               {"gc_cid", "gc_pid"});
    // g_sn has the same width, 32, in the price, scratch and reminder tables below; widen them
    // together, or a code that fits here is too long there. The indexes are not unique, so they do
    // not stop a second row with the same g_sn.
    t << Table(
        "jxc_goods",
        "g_sn varchar(32), g_name nvarchar(64), g_jm varchar(32), g_jj numeric(28,6), g_sj numeric(28,6), "
        "g_sj1 numeric(28,6), g_sj2 numeric(28,6), g_sj3 numeric(28,6), g_sj4 numeric(28,6), "
        "g_sj5 numeric(28,6), g_lsj numeric(28,6), g_zdkc int, g_tjsp bit, g_sccs nvarchar(200), "
        "g_bz nvarchar(200), g_kc numeric(28,6), g_scjj numeric(28,6), g_cbj numeric(28,6), g_cgpl int, "
        "g_xspl int, g_jy bit, bl int, g_sptm varchar(64), g_pjjj numeric(28,6), g_zbq varchar(64), "
        "g_dzll numeric(28,6), g_hyj numeric(28,6), g_tj numeric(28,6), g_tjqx bit, g_ks varchar(32), "
        "g_js varchar(32), g_dxdz bit, g_updatepos varchar(64), g_iszp bit, g_zpjf numeric(28,6), "
        "g_zpck varchar(8), g_clxs numeric(28,6), g_yjlx nvarchar(64), g_tym nvarchar(64), g_sy bit, "
        "g_tcje numeric(28,6), g_bzq numeric(28,6), g_tclb int, g_tc numeric(28,6), g_tssp bit, "
        "g_tsjf numeric(28,6), gc_cid int, gc_sn varchar(16), dw_name nvarchar(64), gg_name nvarchar(64), "
        "color_name nvarchar(64), gg_jm varchar(64), color_jm varchar(64), ghs_sn varchar(8), g_search text",
        pseudoGoods,
        // Code, barcode scans at the counter and the class tree's goods list.
        {"g_sn", "g_sptm", "gc_cid"});
    t << Table("jxc_goodsprice", "gp_name varchar(32), gp_price numeric(28,6), g_sn varchar(32)");
    t << Table("jxc_goodstmp", "g_sn varchar(32), g_sptm varchar(64), a_name nvarchar(32)");
    t << Table("jxc_color",
               "color_sn varchar(8), color_name nvarchar(64), color_jm varchar(64), color_date varchar(32), "
               "color_click int",
               [] {
                   // The date is fixed text, so these rows are the same whenever the table is
                   // created, unlike the cash journal's opening rows, which take the current day.
                   return QList<DefaultRow>{
                       {{"color_sn", "100001"},
                        {"color_name", QStringLiteral("黑色")},
                        {"color_jm", "FXG"},
                        {"color_date", "2012-01-01"},
                        {"color_click", 0}},
                       {{"color_sn", "100002"},
                        {"color_name", QStringLiteral("蓝色")},
                        {"color_jm", "MKE B"},
                        {"color_date", "2012-01-01"},
                        {"color_click", 0}},
                   };
               });
    // Goods store dw_name, not dw_sn, so renaming an entry here does not by itself change the
    // goods that use it.
    t << Table("jxc_dw", "dw_sn varchar(8), dw_name nvarchar(64)", [] {
        return QList<DefaultRow>{{{"dw_sn", "100001"}, {"dw_name", QStringLiteral("部")}},
                                 {{"dw_sn", "100002"}, {"dw_name", QStringLiteral("只")}}};
    });
    t << Table("jxc_ggxh", "gg_sn varchar(8), gg_name nvarchar(64)", [] {
        return QList<DefaultRow>{{{"gg_sn", "100001"}, {"gg_name", QStringLiteral("越野")}}};
    });
    t << Table("jxc_goodsremind",
               "gr_mode varchar(1), gr_date varchar(64), gr_note text, gr_time varchar(32), "
               "gr_obj varchar(8), a_name nvarchar(32), g_sn varchar(32)");
}
