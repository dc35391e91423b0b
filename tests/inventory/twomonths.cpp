/*
 * Builds a shop database with two months of trade behind it. Each document helper writes one
 * pending document straight into its header and line tables by SQL, with a single goods line, and
 * approve then runs it through ApproveDoc. Since approve picks the highest id of the header table,
 * each insert needs its own approval before another goes into the same table. SetUp plays the
 * documents in date order, because later ones use stock and serials that earlier ones brought in.
 * TearDown takes out the document kinds installed for the transfer and the adjustments.
 */
#include "twomonths.h"
#include "clock.h"
#include "core/bsby.h"
#include "core/kcdb.h"
#include "core/qcjz.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "monthrows.h"

void TwoMonthsShop::SetUp() {
    InventoryTest::SetUp();
    inventory::InstallTransferSteps();
    inventory::InstallAdjustSteps();
    params("cs_kc=1");
    // Both goods start with an average cost of 0; their first cost comes from the opening entries
    // below, 500 for N1 and 10 for N2.
    addGoods("N1", QStringLiteral("翻盖手机"), 0, 900);
    addGoods("N2", QStringLiteral("数据线"), 0, 20);
    // The clock must stand in November while the month rows are made and the opening stock is
    // entered, so that both belong to the first month.
    Clock::setFixed(QDateTime(QDate(2026, 11, 1), QTime(9, 0)));
    InitMonthStockRows("2026-11");
    ASSERT_TRUE(inventory::SaveOpeningEntry({"N1", A, Decimal(2), Decimal(500), "M-1\nM-2"}, false));
    ASSERT_TRUE(inventory::SaveOpeningEntry({"N2", A, Decimal(20), Decimal(10), ""}, false));
    // From here on today is 16 December, so each document below is approved on a later day than
    // the date it carries.
    Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0)));
    purchase("CJ26110510001", "2026-11-05", "N1", 2, 520, "M-3\nM-4");
    approve("CJ", "jxc_jhd");
    purchase("CJ26110510002", "2026-11-05", "N2", 10, 11, "");
    approve("CJ", "jxc_jhd");
    // M-3 must be bought into A before it can move, and must reach B before the sale below can
    // take it from there. N1 in A then stands at 2 + 2 - 1 = 3.
    transfer("DB26111010001", "2026-11-10", "N1", 1, "M-3");
    approve("DB", "jxc_kcdbd");
    sale("XS26112010001", B, "2026-11-20", "N1", 1, 900, "M-3", QStringLiteral("老客户"));
    approve("XS", "jxc_lsxsd");
    // The phone comes back to B, where it was sold, and not to A, where it was bought; B ends with
    // one N1.
    salesReturn("XT26120310001", B, "2026-12-03", "N1", 1, 900, "M-3");
    approve("XT", "jxc_xsthd");
    sale("XS26120510001", A, "2026-12-05", "N2", 5, 20, "");
    approve("XS", "jxc_lsxsd");
    loss("BS26120810001", "2026-12-08", "N2", 2);
    approve("BS", "jxc_bsd");
    // The return uses the November purchase price of 11, not the opening cost of 10. It leaves N2
    // in A at 20 + 10 - 5 - 2 - 1 = 22.
    purchaseReturn("CT26121010001", "2026-12-10", "N2", 1, 11);
    approve("CT", "jxc_thd");
}

void TwoMonthsShop::TearDown() {
    // BY goes too although no overflow is entered here, because the adjustment steps serve both
    // losses and overflows.
    for (const char* code : {"DB", "BS", "BY"})
        UnregisterDocKind(code);
    InventoryTest::TearDown();
}

void TwoMonthsShop::approve(const QString& kind, const QString& table) {
    // The callback answers yes to whatever the approval asks, so it runs through without a dialog.
    const ApprovalOutcome a = ApproveDoc(kind, value("select max(id) from " + table).toLongLong(),
                                         [](const QString&, const QString&) { return true; });
    ASSERT_TRUE(a.ok) << kind.toStdString() << ": " << a.text.toStdString();
}

void TwoMonthsShop::purchase(const QString& no, const QString& date, const QString& goods, double qty,
                             double price, const QString& serials) {
    // The goods always enter A. The same total goes into j_yfje and j_sfje, for example 2 * 520 =
    // 1040, and j_sn2 is built from the last five digits of the number: CJ26110510001 gives
    // YS10001.
    RunSql(
        "insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, a_name, j_status, "
        "j_checker, j_chkrq, j_jsfs, j_kmmc, j_fpje, j_fpno, j_yf, j_bzf, j_yffs, j_sn2, j_hkje, j_yhje) "
        "values (?, '100001', ?, ?, ?, ?, '100001', '', 'admin', 0, '', '', 1, ?, 0, '', 0, 0, '', ?, 0, 0)",
        {no, A, date, qty * price, qty * price, QStringLiteral("现金"), "YS" + no.right(5)});
    // Serials are separated by line breaks, and callers pass as many as the quantity, or an empty
    // string for goods without serials.
    RunSql(
        "insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_zje, jh_tax, jh_taxdj, jh_taxje, jh_dzl, "
        "jh_rksl, jh_qxsl, g_xlh, a_name, color_name) values (?, ?, ?, ?, ?, ?, 0, ?, 0, 1, ?, 0, ?, "
        "'admin', '')",
        {no, goods, price, qty, qty * price, qty * price, price, qty, serials});
}

void TwoMonthsShop::purchaseReturn(const QString& no, const QString& date, const QString& goods, double qty,
                                   double price) {
    // A return's header holds its amounts negated while its line below keeps them positive: one
    // cable at 11 is -11 here and 11 there. The sales return follows the same rule.
    RunSql("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, th_hkje, u_sn, th_note, "
           "th_status, th_checker, th_chkrq, th_jsfs, th_kmmc, th_fpno, th_fpje, a_name, th_qk) "
           "values (?, '100001', ?, ?, ?, ?, 0, '100001', '', 0, '', '', 1, ?, '', 0, 'admin', 0)",
           {no, A, date, -qty * price, -qty * price, QStringLiteral("现金")});
    RunSql(
        "insert into jxc_thsp (gl_djh, g_sn, th_dj, th_sl, th_dzl, id2, th_je, th_tax, th_taxdj, th_taxje, "
        "th_zje, a_name, color_name, g_xlh) values (?, ?, ?, ?, 1, 0, ?, 0, ?, 0, ?, 'admin', '', '')",
        {no, goods, price, qty, qty * price, price, qty * price});
}

// Unlike a purchase, a sale names its warehouse, since the shop sells from both A and B.
void TwoMonthsShop::sale(const QString& no, const QString& wh, const QString& date, const QString& goods,
                         double qty, double price, const QString& serials, const QString& note) {
    RunSql(
        "insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, a_name, "
        "ls_status, "
        "ls_checker, ls_chkrq, ls_jsfs, ls_kmmc, ls_fpje, ls_fpno, ls_yf, ls_bzf, ls_yffs, gl_djh2, ls_hkje, "
        "ls_dhbz, hy_sn) values (?, '100001', ?, ?, ?, ?, '100001', ?, 'admin', 0, '', '', 1, ?, 0, '', 0, "
        "0, "
        "'', '', 0, 0, '')",
        {no, wh, date, qty * price, qty * price, note, QStringLiteral("现金")});
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_je, ls_zje, ls_cbj, ls_zcb, ls_tax, "
           "ls_taxdj, "
           "ls_taxje, ls_lsj, ls_dzl, ls_cksl, ls_qxsl, g_xlh, t_zp, a_name, color_name) "
           "values (?, ?, ?, ?, ?, ?, 0, 0, 0, ?, 0, 0, 1, ?, 0, ?, '', 'admin', '')",
           {no, goods, price, qty, qty * price, qty * price, price, qty, serials});
}

void TwoMonthsShop::salesReturn(const QString& no, const QString& wh, const QString& date,
                                const QString& goods, double qty, double price, const QString& serials) {
    RunSql("insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, th_hkje, u_sn, th_note, "
           "a_name, "
           "th_qk, th_status, th_checker, th_chkrq, th_jsfs, th_kmmc, th_fpno, th_fpje, hy_sn) "
           "values (?, '100001', ?, ?, ?, ?, 0, '100001', '', 'admin', 0, 0, '', '', 1, ?, '', 0, '')",
           {no, wh, date, -qty * price, -qty * price, QStringLiteral("现金")});
    // The serial names the very phone that comes back, so it must be one that an earlier sale took
    // out.
    RunSql(
        "insert into jxc_xsthsp (gl_djh, g_sn, th_dj, th_cbj, th_zcb, th_sl, id2, th_je, th_tax, th_taxdj, "
        "th_taxje, th_zje, a_name, th_dzl, color_name, g_xlh) "
        "values (?, ?, ?, 0, 0, ?, 0, ?, 0, ?, 0, ?, 'admin', 1, '', ?)",
        {no, goods, price, qty, qty * price, price, qty * price, serials});
}

void TwoMonthsShop::transfer(const QString& no, const QString& date, const QString& goods, double qty,
                             const QString& serials) {
    RunSql("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, db_checker, db_chkrq, u_sn, "
           "db_note, "
           "a_name) values (?, ?, ?, ?, 0, '', '', '100001', '', 'admin')",
           {no, A, B, date});
    // The prices 500 and 900 are fixed and are N1's opening cost and sale price, so this helper
    // suits N1 only; other goods would need prices of their own.
    RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_sj, db_zje, a_name, g_xlh) values (?, ?, ?, "
           "500, "
           "900, ?, 'admin', ?)",
           {no, goods, qty, qty * 500, serials});
}

void TwoMonthsShop::loss(const QString& no, const QString& date, const QString& goods, double qty) {
    RunSql("insert into jxc_bsd (gl_djh, ck_sn, bs_bsrq, u_sn, bs_note, a_name, bs_status) values (?, ?, ?, "
           "'100001', '', 'admin', 0)",
           {no, A, date});
    // The fixed price of 10 is N2's opening cost, so two cables make 20. The serial column stays
    // empty, which limits this helper to goods sold without serials.
    RunSql("insert into jxc_bssp (gl_djh, g_sn, bs_sl, bs_dj, bs_zje, g_xlh, a_name) values (?, ?, ?, 10, ?, "
           "'', "
           "'admin')",
           {no, goods, qty, qty * 10});
}
