/*
 * Writes the rows a posting test starts from straight into the tables, then condenses the tables a
 * posting touches into a list of strings. Goods come first, because setStock also adds to the
 * goods row. Purchases and sales are stored as a header with status 0 plus one row per line,
 * joined by the document number. A test can take footprint before and after an action and compare
 * the two lists.
 */
#include "postingfixture.h"
#include "dataaccess.h"
#include "session.h"
#include "settingscache.h"

void PostingTest::SetUp() {
    DbTest::SetUp();
    // The parameters are shared by the whole process, so they are reset first; a reset after the
    // three assignments below would undo them.
    ResetSystemParams();
    SysParams().cs_kc = "1";
    SysParams().cs_kp = "0";
    SysParams().cs_xsjgts = "1";
    session().CurOperName = "admin";
    // The journal's opening rows are dated the day the template was made; the tests start clean.
    RunSql("delete from jxc_xjyh");
}

void PostingTest::addGoods(const QString& sn, const QString& name, const QVariant& avgCost) {
    RunSql("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_pjjj, g_kc, g_cgpl, g_xspl) "
           "values (?, ?, ?, ?, ?, ?, 0, 0, 0)",
           {sn, name, name.left(2), QStringLiteral("个"), "std", avgCost});
}

void PostingTest::setStock(const QString& goods, const QString& warehouse, double qty, double cost,
                           double bookQty, double sold) {
    // A bookQty below -1e98 means "same as qty", which leaves ordinary negative book quantities
    // usable.
    RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values (?, ?, ?, ?, ?, ?)",
           {goods, warehouse, qty, bookQty < -1e98 ? qty : bookQty, cost, sold});
    // Keeps the total on the goods row in step with the warehouses: 5 in one and 3 in another give
    // g_kc 8. The goods must already exist, or the update matches no row; coalesce lets a null
    // total count as 0.
    RunSql("update jxc_goods set g_kc = coalesce(g_kc,0) + ? where g_sn=?", {qty, goods});
}

qint64 PostingTest::ledger(const QString& flag, const QString& date, const QString& goods,
                           const QString& warehouse, double qty, double amount) {
    // The document number is built from flag and date, so "xs" on 2026-01-05 becomes XS2026-01-05,
    // and two rows with the same flag and date share it. The running stock and cost columns start
    // at 0.
    RunSql(
        "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je, gl_sqsl, gl_sqje, "
        "gl_kc, gl_pjjj, gl_kczje) values (?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0)",
        {flag, flag.toUpper() + date, date, goods, warehouse, qty, amount});
    return GetSqlValue("select max(id) from jxc_goodslist").toLongLong();
}

void PostingTest::addSerial(const QString& goods, const QString& warehouse, const QString& serial,
                            int inStock) {
    RunSql(
        "insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele) values (?, ?, ?, ?, '2026-01-01', 0)",
        {goods, warehouse, serial, inStock});
}

// due and paid go into the header as given and are not summed from the lines, so a test that needs
// them to agree must pass matching figures.
qint64 PostingTest::addPurchase(const QString& number, const QString& date, double due, double paid,
                                const QList<PurchaseLine>& lines, int settle, const QString& op) {
    RunSql(
        "insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_status, "
        "j_jsfs, j_kmmc, j_fpje, j_fpno, j_yf, j_bzf, j_yffs, j_sn2) "
        "values (?, '100001', '100001', ?, ?, ?, '100001', 'note', ?, 0, ?, ?, ?, 'FP1', 0, 0, '', 'ORIG')",
        {number, date, due, paid, op, settle, QStringLiteral("现金"), due});
    const qint64 id = GetSqlValue("select max(id) from jxc_jhd").toLongLong();
    for (const PurchaseLine& l : lines) {
        // The untouched default of 1e99 selects qty * price: 4 at 2.5 gives 10. A smaller value,
        // zero included, is stored as given.
        const double total = l.total > 1e98 ? l.qty * l.price : l.total;
        // Any negative putIn stands for the full qty, so with qty 4 the default stores 4 and putIn
        // 1 stores a partial receipt of 1.
        RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_zje, jh_tax, jh_taxdj, jh_taxje, "
               "jh_dzl, "
               "jh_rksl, jh_qxsl, g_xlh, a_name, color_name) values (?, ?, ?, ?, ?, ?, 0, ?, 0, 1, ?, 5, ?, "
               "?, 'red')",
               {number, l.goods, l.price, l.qty, total, total, l.price, l.putIn < 0 ? l.qty : l.putIn,
                l.serials, op});
    }
    return id;
}

qint64 PostingTest::addSale(const QString& number, const QString& date, double due, double paid,
                            const QList<SaleLine>& lines, int settle, const QString& op) {
    RunSql(
        "insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, a_name, "
        "ls_status, ls_jsfs, ls_kmmc, ls_fpje, ls_fpno, ls_yf, ls_bzf, ls_yffs, gl_djh2) "
        "values (?, '100001', '100001', ?, ?, ?, '100001', 'note', ?, 0, ?, ?, ?, 'FP2', 0, 0, '', 'ORIG')",
        {number, date, due, paid, op, settle, QStringLiteral("现金"), due});
    const qint64 id = GetSqlValue("select max(id) from jxc_lsxsd").toLongLong();
    for (const SaleLine& l : lines) {
        const double total = l.total > 1e98 ? l.qty * l.price : l.total;
        // Here issued uses the 1e98 limit instead of the sign, so a negative issued quantity can
        // be stored. The line's cost total is cost * qty whatever total says: 2 pieces at cost 3
        // give 6.
        RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_je, ls_zje, ls_cbj, ls_zcb, ls_tax, "
               "ls_taxdj, "
               "ls_taxje, ls_lsj, ls_dzl, ls_cksl, ls_qxsl, g_xlh, t_zp, a_name, color_name, t_ph) "
               "values (?, ?, ?, ?, ?, ?, ?, ?, 0, ?, 0, 0, 1, ?, 3, ?, ?, ?, 'red', 'P1')",
               {number, l.goods, l.price, l.qty, total, total, l.cost, l.cost * l.qty, l.price,
                l.issued > 1e98 ? l.qty : l.issued, l.serials, l.gift, op});
    }
    return id;
}

// The order of the entries is fixed, so two footprints can be compared as whole lists.
QStringList PostingTest::footprint() {
    QStringList out;
    // These tables contribute only their row counts; the entries further down carry column values,
    // so they also show rows changed in place.
    for (const char* t :
         {"jxc_goodslist", "jxc_xjyh", "jxc_ysyfk", "jxc_fpdjb", "jxc_yyfy", "jxc_log", "jxc_kcjs"})
        out << QString::fromLatin1(t) + "=" + GetSqlValue(QStringLiteral("select count(*) from ") + t);
    // The inner select sorts by id so that the same rows give the same text.
    out << "kcsp=" + GetSqlValue("select group_concat(g_sn || ':' || kc_sl || ':' || kc_zsl, ',') from "
                                 "(select * from jxc_kcsp order by id) t");
    out << "tkc=" + GetSqlValue("select group_concat(t_xlh || ':' || t_sl, ',') from (select * from jxc_tkc "
                                "order by id) t");
    // Joining a null with || gives null, and group_concat skips nulls, so without coalesce a goods
    // row with one empty total would drop out of the text.
    out << "goods=" +
               GetSqlValue(
                   "select group_concat(g_sn || ':' || coalesce(cast(g_kc as text),'') || ':' || "
                   "coalesce(cast(g_xspl as text),'') || ':' || coalesce(cast(g_cgpl as text),''), ',') from "
                   "(select * from jxc_goods order by id) t");
    out << "user=" + GetSqlValue("select coalesce(u_cgpl,0) || ':' || coalesce(u_xspl,0) from jxc_user where "
                                 "u_sn='100001'");
    // Sales stand before the bar and purchases after it, each as number and status, so a changed
    // status shows even when no row is added.
    out << "headers=" +
               GetSqlValue("select group_concat(gl_djh || ':' || ls_status, ',') from "
                           "(select * from jxc_lsxsd order by id) t") +
               "|" +
               GetSqlValue("select group_concat(j_sn || ':' || j_status, ',') from (select * from jxc_jhd "
                           "order by id) t");
    return out;
}
