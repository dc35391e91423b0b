/*
 * Fills the test database with a small repair shop and supplies inputs and comparisons for tests
 * on it. SetUp() signs in the administrator and then seeds; seeding and params() both change
 * jxc_xtcs and load the settings again afterwards. The keys seeded here come back as literals in
 * registerWalkIn(), charges() and AddSoldPhone(), so they have to change together. snapshot() and
 * expectSame() form a pair, one call before and one after the action under test.
 */
#include "repairfixture.h"
#include "dataaccess.h"
#include "ledger.h"
#include "recreate.h"
#include "session.h"
#include "settingscache.h"

void RepairTest::SetUp() {
    DbTest::SetUp();
    ResetSystemParams();
    const QList<QStringList> admin = rows("select a_sn, r_sn from jxc_admin where a_name = 'admin'");
    // Returns from SetUp() unless there is exactly one such row, so admin[0] below is never read
    // from an empty list.
    ASSERT_EQ(admin.size(), 1);
    session().CurOperName = "admin";
    session().CurOperSn = admin[0][0];
    session().CurRoleSn = admin[0][1];
    SeedRepairShop();
}

void SeedRepairShop() {
    repair::InstallRepairDocKinds();
    RunSql("delete from jxc_xjyh");
    RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, kh_forbid, kh_lwje, "
           "kt_sn) "
           "values ('200001', ?, 'WXS', ?, '13900000001', ?, 0, 0, '1000')",
           {QStringLiteral("王先生"), QStringLiteral("王五"), QStringLiteral("解放路 9 号")});
    RunSql("insert into jxc_user (u_sn, u_name, u_xs, u_xspl) values ('200009', ?, 1, 0)",
           {QStringLiteral("小李")});
    struct Part {
        const char* sn;
        const char* name;
        const char* barcode;
        int price, cost, stock;
    };
    // Price, cost and stock: the first part sells at 30, costs 12 and has 5 pieces.
    const Part parts[] = {{"10000001", "屏幕", "6901", 30, 12, 5},
                          {"10000002", "电池", "6902", 20, 8, 3},
                          {"10000003", "主板", "6903", 200, 150, 2}};
    for (const Part& p : parts) {
        // g_jj is two below g_pjjj, 10 against 12 for part 10000001, so a test that reads the
        // wrong one of the two sees a different number.
        RunSql("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, color_name, g_sj, g_jj, g_pjjj, "
               "g_sptm, g_jy, g_kc, g_xspl, g_bzq) values (?, ?, 'PJ', ?, 'STD', ?, ?, ?, ?, ?, 0, ?, 0, 0)",
               {p.sn, QString::fromUtf8(p.name), QStringLiteral("个"), QStringLiteral("黑色"), p.price,
                p.cost - 2, p.cost, p.barcode, p.stock});
        // The same stock goes into g_kc, both quantities here and the opening ledger row; a change
        // to only one would start the tests from figures that disagree.
        RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl) values (?, '100002', ?, "
               "?, ?, 0)",
               {p.sn, p.stock, p.stock, p.cost});
        // The opening row the moving-average cost starts from.
        RunSql(
            "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_dj, gl_sl, gl_je, gl_zje, "
            "ghs_name) values ('qc', '', '2026-11-01', ?, '100002', ?, ?, ?, ?, ?)",
            {p.sn, p.cost, p.stock, p.cost * p.stock, p.cost * p.stock, QStringLiteral("期初建账")});
        // Has to follow the ledger row, and starts at that row's date. For part 10000001 the row
        // holds 5 pieces at 12, 60 in all.
        RecalcMovingCostFrom(QString::fromLatin1(p.sn), QStringLiteral("100002"),
                             QStringLiteral("2026-11-01"));
    }
    // Two serials of one piece each make up the stock of 2 given to part 10000003.
    for (const char* s : {"MB-0001", "MB-0002"})
        RunSql("insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele) values ('10000003', '100002', "
               "?, 1, "
               "'2026-11-01', 0)",
               {QString::fromLatin1(s)});
    RunSql("update jxc_xtcs set cs_kc=1, cs_xsdj=0, cs_xgdj=1, cs_cgyh=0");
    LoadSystemParams();
}

void RepairTest::TearDown() {
    DbTest::TearDown();
}

// The text goes into the statement as it stands, for example "cs_kc=0, cs_xgdj=1", and without a
// where clause it reaches every row of jxc_xtcs.
void RepairTest::params(const QString& assignments) {
    RunSql("update jxc_xtcs set " + assignments);
    LoadSystemParams();
}

// The order belongs to shop 100001 while the parts lie in warehouse 100002, so the two codes
// cannot be swapped unnoticed.
repair::Registered RepairTest::registerWalkIn(const QString& name) {
    repair::Registration reg;
    reg.name = name;
    reg.model = QStringLiteral("A8 64G");
    reg.unit = QStringLiteral("台");
    reg.color = QStringLiteral("黑色");
    reg.serial = QStringLiteral("860000000000001");
    reg.note = QStringLiteral("屏幕碎裂");
    reg.warranty = 30;
    repair::OrderInput o;
    o.customerSn = QStringLiteral("200001");
    o.shopSn = QStringLiteral("100001");
    o.handlerSn = QStringLiteral("200009");
    o.contact = QStringLiteral("王五");
    o.phone = QStringLiteral("13900000001");
    o.fault = QStringLiteral("摔过，屏幕不显示");
    o.statement = QStringLiteral("高于100元不维修");
    o.configuration = QStringLiteral("一电一充");
    o.loanPhone = QStringLiteral("备机 B2");
    o.appearance = QStringLiteral("LCD裂,");
    return repair::RegisterRepair(reg, o);
}

// The total is taken as given, not added up from parts and labour, so a test can also pass one
// that does not match them.
repair::Charges RepairTest::charges(const QString& orderNo, const QString& parts, const QString& labour,
                                    const QString& total, const QString& date) {
    repair::Charges c;
    c.orderNo = orderNo;
    c.repairDate = date;
    c.handlerSn = QStringLiteral("200009");
    c.newSn = QStringLiteral("SN8888");
    c.extraInfo = QStringLiteral("换屏");
    c.note = QStringLiteral("已修好");
    c.partsFee = Decimal::fromString(parts);
    c.labourFee = Decimal::fromString(labour);
    c.total = Decimal::fromString(total);
    return c;
}

// The goods row and the serial row are added only when absent, the sale and its line on each call;
// two calls with one serial give two sales sharing one jxc_tkc row.
void AddSoldPhone(const QString& saleNo, const QString& date, const QString& serial, int status) {
    if (GetSqlValue("select count(*) from jxc_goods where g_sn='10000009'") == "0")
        RunSql("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, gg_name, g_sj, g_jy, g_kc, g_xspl, "
               "g_bzq) values "
               "('10000009', ?, 'SJ', ?, 'M1', 1500, 0, 0, 0, 12)",
               {QStringLiteral("华星手机"), QStringLiteral("台")});
    RunSql("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_status) values (?, '200001', '100001', "
           "?, ?)",
           {saleNo, date, status});
    // 1500 at a rate of 0.9 for one piece gives the 1350. The serial ends in a line break here but
    // not in jxc_tkc, so plain equality between the two columns finds nothing.
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_dzl, ls_sl, ls_zje, color_name, g_xlh) values "
           "(?, '10000009', 1500, 0.9, 1, 1350, ?, ?)",
           {saleNo, QStringLiteral("金色"), serial + QStringLiteral("\r\n")});
    if (GetSqlValue("select count(*) from jxc_tkc where t_xlh=?", {serial}) == "0")
        RunSql("insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl, t_jhrq, t_sele) values ('10000009', '100001', "
               "?, 0, "
               "'2015-01-01', 0)",
               {serial});
}

RepairTest::Snapshot RepairTest::snapshot(const QStringList& leaveOut) {
    Snapshot s;
    for (const QString& t : AllTablesOrder()) {
        if (t == QLatin1String("jxc_log") || leaveOut.contains(t) || !TableExists(t)) continue;
        // Ordering by id keeps unchanged rows in the same place, which the line-by-line comparison
        // depends on; each table taken therefore needs an id column.
        s.insert(t, rows("select * from " + t + " order by id"));
    }
    return s;
}

void RepairTest::expectSame(const Snapshot& before, const Snapshot& after) {
    // Walks the tables of the first snapshot only: one present just in the second goes unnoticed,
    // and one absent from the second compares as empty.
    for (auto it = before.cbegin(); it != before.cend(); ++it) {
        const auto text = [](const QList<QStringList>& rows) {
            QStringList lines;
            for (const QStringList& r : rows)
                lines << r.join(" | ");
            return lines.join("\n").toStdString();
        };
        // Comparing whole tables as text makes a failure print the rows themselves.
        EXPECT_EQ(text(it.value()), text(after.value(it.key()))) << "table " << it.key().toStdString();
    }
}

// Passing through Decimal lets tests compare its text form and not the database's own way of
// writing the number.
QString RepairTest::num(const QString& sql, const QVariantList& params) {
    return Decimal::fromString(value(sql, params)).toString();
}
