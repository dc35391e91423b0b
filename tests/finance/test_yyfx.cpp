// The business overview over the statistics shop: each section of the sheet for every warehouse and
// for one, against the list its link opens for the same period and against the documents; the daily
// and monthly tables under the warehouse restriction.
#include "chart.h"
#include "core/spcgtj.h"
#include "core/spxsph.h"
#include "core/spxstj.h"
#include "core/yyfx.h"
#include "dataaccess.h"
#include "mainform.h"
#include "menuregistry.h"
#include "printreadback.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "statshop.h"
#include "uikit.h"
#include "windowcatalog.h"
#include "yyfx.h"
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

namespace {
// Adds up one column in Decimal, so the totals compared as text below carry no binary rounding.
Decimal sumOf(const SourceRows& r, const QString& field) {
    Decimal t;
    for (int i = 0; i < r.rows.size(); ++i)
        t += Decimal::fromVariant(r.value(i, field));
    return t;
}
// Fetches the source anew on each call, so checking two columns of one list runs its query twice.
Decimal sumOf(const DataSource& s, const SourceParams& p, const QString& field) {
    return sumOf(s.fetch(p), field);
}
// Reads a single figure straight from the database, which gives the tests a value that does not
// pass through the yyfx code.
Decimal raw(const QString& sql, const QVariantList& values = {}) {
    return Decimal::fromVariant(GetSqlValue(sql, values));
}
} // namespace

// The fixture shares its name with the result type, so the tests have to write yyfx::Overview in
// full when they mean the computed figures.
class Overview : public StatShop {};

TEST_F(Overview, EachSectionEqualsTheListItsLinkOpens) {
    // "-1" stands for all warehouses, and the other two are warehouse codes.
    for (const char* warehouse : {"-1", "100001", "100002"}) {
        SCOPED_TRACE(warehouse);
        SourceParams p = december();
        p.warehouseSn = QString::fromLatin1(warehouse);
        const yyfx::Overview o = yyfx::Compute(p);

        // 采购情况 against the purchase statistics (its warehouse is a condition of its find), returns
        // netted.
        spcgtj::Find find;
        find.warehouseSn = p.warehouseSn;
        const DataSource purchases = spcgtj::Goods(p, find);
        // The sheet keeps purchases and returns apart while the list shows them netted, hence the
        // subtraction. Over all warehouses that is 100 - 200 = -100.
        EXPECT_EQ((o.cgje - o.cgthje).toString(), sumOf(purchases, p, "zje").toString());
        EXPECT_EQ((o.cgsl - o.cgthsl).toString(), sumOf(purchases, p, "sl").toString());
        // 销售情况 against the sales statistics.
        const DataSource sales = spxstj::SalesGoods();
        // The same netting applies to sales: 980 sold less 300 returned gives 680 over all
        // warehouses.
        EXPECT_EQ((o.xsje - o.xsthje).toString(), sumOf(sales, p, "zje").toString());
        EXPECT_EQ((o.xssl - o.xsthsl).toString(), sumOf(sales, p, "xssl").toString());
        // 财务分析 against the sales ranking.
        const SourceRows rank = spxsph::Rank(spxsph::RankGoods(), p);
        EXPECT_EQ(o.xslr.toString(), sumOf(rank, "lr").toString());
        // Cost is checked as the ranking's sales amount less its profit, so cost and profit on the
        // sheet must add up to the net sales.
        EXPECT_EQ(o.xscb.toString(), (sumOf(rank, "zje") - sumOf(rank, "lr")).toString());
        // 库存状况: the stock rows of the warehouse now.
        const QString where = p.warehouseSn == "-1" ? QString() : " and ck_sn = '" + p.warehouseSn + "'";
        EXPECT_EQ(o.kczl.toString(), raw("select coalesce(sum(kc_sl), 0) from jxc_kcsp where 1 = 1" + where).toString());
        // The value is rounded once, after summing quantity times cost price. Rounding each row
        // first could give a different last digit.
        EXPECT_EQ(o.kczj.toString(),
                  raw("select coalesce(sum(kc_sl * kc_cbj), 0) from jxc_kcsp where 1 = 1" + where).rounded(2).toString());
    }
}

TEST_F(Overview, CountsApprovedDocumentsOfThePeriodAndWarehouse) {
    struct Case {
        const char* warehouse;
        QStringList texts; // cgds cgthds cgsl cgje cgthsl cgthje cgzsl cgzje xsds xsthds xssl xsje xsthsl xsthje xszsl xszje
    };
    // The net figures follow from the gross ones, for example 20 - 2 = 18 and 100 - 200 = -100.00.
    // The two warehouses add up to the first case: 900 + 80 = 980 in sales. Gross amounts carry
    // the unit 元, while net amounts have two decimals and no unit.
    const QList<Case> cases{
        // The pending purchase of 12-07 and the pending sales of 12-12 and 12-16 count nowhere.
        {"-1",
         {"1", "1", "20", "100元", "2", "200元", "18", "-100.00", "2", "1", "8", "980元", "1", "300元", "7", "680.00"}},
        {"100001",
         {"0", "1", "0", "0元", "2", "200元", "-2", "-200.00", "1", "1", "3", "900元", "1", "300元", "2", "600.00"}},
        {"100002",
         {"1", "0", "20", "100元", "0", "0元", "20", "100.00", "1", "0", "5", "80元", "0", "0元", "5", "80.00"}},
    };
    // The order must match the comment on texts, because got is compared with it position by
    // position.
    const QStringList labels{"cgds", "cgthds", "cgsl", "cgje", "cgthsl", "cgthje", "cgzsl", "cgzje",
                             "xsds", "xsthds", "xssl", "xsje", "xsthsl", "xsthje", "xszsl", "xszje"};
    QMap<QString, QString> payments;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warehouse);
        SourceParams p = december();
        p.warehouseSn = QString::fromLatin1(c.warehouse);
        const QMap<QString, QString> t = yyfx::Texts(yyfx::Compute(p));
        QStringList got;
        for (const QString& l : labels) got << t.value(l);
        EXPECT_EQ(got, c.texts);
        // The payments belong to no warehouse: the same figures whichever is chosen.
        QMap<QString, QString> pay;
        for (const char* l : {"ghsds", "yfghs", "sfghs", "khds", "yskh", "sskh"}) pay[l] = t.value(l);
        // The first case only fills the reference and so compares with itself. The real comparison
        // starts with the second warehouse.
        if (payments.isEmpty()) payments = pay;
        EXPECT_EQ(pay, payments);
    }
    // The receivable entries of December against the ledger.
    EXPECT_EQ(payments.value("khds"), "1");
    // The upper bound runs to the last second of 16 December, so that entries with a time on that
    // day are included.
    EXPECT_EQ(payments.value("yskh"),
              raw("select sum(k_yfje) from jxc_ysyfk where k_type = 'kh' and k_rq >= '2026-12-01' and "
                  "k_rq <= '2026-12-16 23:59:59'")
                      .toString(2) + "元");
    EXPECT_EQ(payments.value("sskh"),
              raw("select sum(k_sfje) from jxc_ysyfk where k_type = 'kh' and k_rq >= '2026-12-01' and "
                  "k_rq <= '2026-12-16 23:59:59'")
                      .toString(2) + "元");
}

TEST_F(Overview, TransfersLossesAndAnEmptyPeriod) {
    // DB1 and DB2 are approved and go in opposite directions. DB3 has status 0, so its 9 pieces
    // must not show up in the figures below.
    RunSql("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status) values "
           "('DB1', '100001', '100002', '2026-12-03', 1), ('DB2', '100002', '100001', '2026-12-04', 1), "
           "('DB3', '100001', '100002', '2026-12-04', 0)");
    RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl) values ('DB1', 'G1', 2), ('DB1', 'G2', 1), "
           "('DB2', 'G3', 4), ('DB3', 'G1', 9)");
    RunSql("insert into jxc_bsd (gl_djh, ck_sn, bs_bsrq, bs_status) values ('BS1', '100001', '2026-12-08', 1), "
           "('BS2', '100001', '2026-12-08', 0)");
    // BS1 is approved and BS2 is not, so only 1 piece and 85.5 may count as loss, not the further
    // 5 pieces and 500.
    RunSql("insert into jxc_bssp (gl_djh, g_sn, bs_sl, bs_zje) values ('BS1', 'G1', 1, 85.5), ('BS2', 'G1', 5, 500)");
    RunSql("insert into jxc_byd (gl_djh, ck_sn, by_byrq, by_status) values ('BY1', '100002', '2026-12-09', 1)");
    RunSql("insert into jxc_bysp (gl_djh, g_sn, by_sl, by_zje) values ('BY1', 'G3', 3, 15)");
    struct Case {
        const char* warehouse;
        QStringList texts; // djzs dczl drzl bsds bssl bsje byds bysl byje
    };
    // The transfer figures of a single warehouse go by ck_out: 100001 has DB1 with 2 + 1 = 3, and
    // 100002 has DB2 with 4, in both dczl and drzl. Over all warehouses that makes 2 documents and
    // 7 pieces.
    for (const Case& c : QList<Case>{{"-1", {"2", "7", "7", "1", "1", "85.5元", "1", "3", "15元"}},
                                     {"100001", {"1", "3", "3", "1", "1", "85.5元", "0", "0", "0元"}},
                                     {"100002", {"1", "4", "4", "0", "0", "0元", "1", "3", "15元"}}}) {
        SCOPED_TRACE(c.warehouse);
        SourceParams p = december();
        p.warehouseSn = QString::fromLatin1(c.warehouse);
        const QMap<QString, QString> t = yyfx::Texts(yyfx::Compute(p));
        QStringList got;
        for (const char* l : {"djzs", "dczl", "drzl", "bsds", "bssl", "bsje", "byds", "bysl", "byje"}) got << t.value(l);
        EXPECT_EQ(got, c.texts);
    }

    // A period without documents: every count and sum 0, the stock as it is now.
    SourceParams p = december();
    // Both ends are the same day, so the period is one day long and lies well before the documents
    // used here.
    p.from = p.to = QStringLiteral("2025-01-01");
    const QMap<QString, QString> t = yyfx::Texts(yyfx::Compute(p));
    for (const char* l : {"cgds", "cgsl", "xsds", "xssl", "djzs", "dczl", "bsds", "byds", "ghsds", "khds"})
        EXPECT_EQ(t.value(l), "0") << l;
    // A zero is written differently from group to group: counts as 0, gross amounts as 0元, net
    // amounts as 0.00 and payments as 0.00元. A change to the formatting of one group shows up in
    // its own loop.
    for (const char* l : {"cgje", "xsje", "bsje", "byje", "xscb", "xslr"}) EXPECT_EQ(t.value(l), "0元") << l;
    for (const char* l : {"cgzje", "xszje"}) EXPECT_EQ(t.value(l), "0.00") << l;
    for (const char* l : {"yfghs", "sfghs", "yskh", "sskh"}) EXPECT_EQ(t.value(l), "0.00元") << l;
    // With no sales there is nothing to divide by, and the margin has to read as zero.
    EXPECT_EQ(t.value("xsmll"), "0.00%");
    EXPECT_EQ(t.value("kczl"), raw("select sum(kc_sl) from jxc_kcsp").toString());
    // Guards the line before it: had the stock been 0, the equality would not show that stock is
    // independent of the period.
    EXPECT_NE(t.value("kczl"), "0");
}

TEST_F(Overview, MarginOfTheLedgerRows) {
    const yyfx::Overview o = yyfx::Compute(december());
    // Both flags are summed, so sales and returns enter the profit and the sales amount alike.
    const Decimal lr = raw("select sum(gl_lr) from jxc_goodslist where gl_flag in ('xs', 'xt') and gl_kdrq >= "
                           "'2026-12-01' and gl_kdrq <= '2026-12-16 23:59:59'");
    const Decimal zje = raw("select sum(gl_zje) from jxc_goodslist where gl_flag in ('xs', 'xt') and gl_kdrq >= "
                            "'2026-12-01' and gl_kdrq <= '2026-12-16 23:59:59'");
    // Stops the test before the division below if the ledger has no sales in the period.
    ASSERT_FALSE(zje.isZero());
    // Multiplying by 100 comes before the division because the quotient is cut to two places. A
    // profit of 1 on sales of 3 gives 33.33 this way, but 33.00 if 0.33 were multiplied
    // afterwards.
    EXPECT_EQ(o.xsmll.toString(2), (lr * Decimal(100)).divided(zje, 2).toString(2));
}

class CourseTables : public StatShop {};

TEST_F(CourseTables, DailyAndMonthlyRowsAgreeWithTheLedger) {
    SourceParams p = december();
    p.from = QStringLiteral("2026-11-01");
    // Days come in ascending order and a day without approved business has no row, so the pending
    // documents of 7, 12 and 16 December are absent. Returns appear as negative figures on their
    // own day. Profit is read from the ledger by date prefix, which matches whatever time follows
    // the date.
    EXPECT_EQ(texts(yyfx::Daily(p), p, {"gl_kdrq", "cgsl", "cgzje", "xssl", "xszje", "xslr"}),
              (QList<QStringList>{
                  {"2026-11-02", "15.00", "1250.00", "0.00", "0.00", "0.00"},
                  {"2026-11-20", "0.00", "0.00", "1.00", "280.00",
                   raw("select sum(gl_lr) from jxc_goodslist where gl_kdrq like '2026-11-20%'").toString(2)},
                  {"2026-12-05", "20.00", "100.00", "0.00", "0.00", "0.00"},
                  {"2026-12-06", "-2.00", "-200.00", "0.00", "0.00", "0.00"},
                  {"2026-12-10", "0.00", "0.00", "3.00", "900.00",
                   raw("select sum(gl_lr) from jxc_goodslist where gl_kdrq like '2026-12-10%'").toString(2)},
                  {"2026-12-11", "0.00", "0.00", "5.00", "80.00",
                   raw("select sum(gl_lr) from jxc_goodslist where gl_kdrq like '2026-12-11%'").toString(2)},
                  {"2026-12-13", "0.00", "0.00", "-1.00", "-300.00",
                   raw("select sum(gl_lr) from jxc_goodslist where gl_kdrq like '2026-12-13%'").toString(2)}}));

    // The months are passed separately from p and come back newest first. December nets the daily
    // rows: 3 + 5 - 1 = 7 pieces and 900 + 80 - 300 = 680.00. The months before November give no
    // row.
    const QList<QStringList> months =
        texts(yyfx::Monthly(p, "2026-01", "2026-12"), p, {"js_rq", "cgsl", "cgje", "xssl", "xsje"});
    EXPECT_EQ(months, (QList<QStringList>{{"2026-12", "18.00", "-100.00", "7.00", "680.00"},
                                          {"2026-11", "15.00", "1250.00", "1.00", "280.00"}}));
}

TEST_F(CourseTables, BothTablesHonourTheWarehouseRestriction) {
    // The restriction comes from the bound user and not from p, so it has to be in place before
    // the tables are fetched.
    bindKeeperToSecondWarehouse();
    SourceParams p = december();
    p.from = QStringLiteral("2026-11-01");
    // The keeper sees 配件仓库 only: its purchase of 12-05 and its sale of 12-11.
    EXPECT_EQ(texts(yyfx::Daily(p), p, {"gl_kdrq", "cgzje", "xszje"}),
              (QList<QStringList>{{"2026-12-05", "100.00", "0.00"}, {"2026-12-11", "0.00", "80.00"}}));
    // November stays as a row with empty cells, not 0.00, although the keeper's warehouse had no
    // business then. The daily table differs here, as it leaves such days out.
    EXPECT_EQ(texts(yyfx::Monthly(p, "2026-11", "2026-12"), p, {"js_rq", "cgje", "xsje"}),
              (QList<QStringList>{{"2026-12", "100.00", "80.00"}, {"2026-11", "", ""}}));
    // And on the sheet for "all" he gets his warehouse's figures only.
    p.warehouseSn = QStringLiteral("-1");
    const QMap<QString, QString> t = yyfx::Texts(yyfx::Compute(p));
    // The amount is 100.00 and not -100.00, because the return of 200 on 6 December belongs to the
    // other warehouse.
    EXPECT_EQ(t.value("cgzje"), "100.00");
    EXPECT_EQ(t.value("xszje"), "80.00");
}

TEST_F(Overview, WindowFromItsMenuWithALinkTheTablesAChartAndThePrint) {
    ClearMenuWindows();
    RegisterBackOfficeWindows();
    ShipTemplates({QStringLiteral("yyfx")});
    // Takes the place of the print preview: it renders the report, extracts the text of the PDF by
    // way of a temporary directory and keeps one entry for each preview.
    struct PdfPrinting : ReportPrinting {
        void preview(Report& report, QWidget*) override { texts << PdfText(report.render(), dir.path()); }
        QTemporaryDir dir;
        QStringList texts;
    } printing;
    // Only a pointer to this local object is handed over, so it has to be withdrawn before the
    // test ends.
    SetReportPrinting(&printing);

    TF_MainForm form;
    form.FormActivate();
    bool ran = false;
    modal.expect("TF_Yyfx", [&](QDialog& d) -> int {
        ran = true;
        auto& w = static_cast<TF_Yyfx&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("营业分析"));
        auto* warehouses = Drive::get<QComboBox>(&d, "comCk");
        EXPECT_EQ(warehouses->itemText(0), QStringLiteral("所有仓库"));
        // Activation counts today: nothing was approved on 12-16.
        EXPECT_EQ(Drive::get<QLabel>(&d, "xsds")->text(), "0");
        EXPECT_EQ(Drive::get<QLabel>(&d, "date1")->text(), "2026-12-16");
        Drive::get<QDateEdit>(&d, "dateFrom")->setDate(QDate(2026, 12, 1));
        // F2 runs the query for the widened period, and the keeper test uses btnQuery for the same
        // purpose. The results equal the all-warehouses case of the counting test.
        Drive::key(&d, Qt::Key_F2);
        EXPECT_EQ(Drive::get<QLabel>(&d, "xszje")->text(), "680.00");
        EXPECT_EQ(Drive::get<QLabel>(&d, "cgje")->text(), QStringLiteral("100元"));
        // Picking a warehouse runs the sheet for it.
        warehouses->setCurrentIndex(warehouses->findData(QStringLiteral("100002")));
        EXPECT_EQ(Drive::get<QLabel>(&d, "xszje")->text(), "80.00");
        // Going back to all warehouses matters for the print below, which expects 680.00 and not
        // 80.00.
        warehouses->setCurrentIndex(0);

        // The stock heading opens the stock query under its other caption, and comes back.
        bool linked = false;
        modal.expect("TF_Kccx", [&](QDialog& k) -> int {
            linked = true;
            EXPECT_EQ(k.windowTitle(), QStringLiteral("库存商品变动查询"));
            return 0;
        });
        Drive::click(&d, "lnkKc");
        EXPECT_TRUE(linked);
        // The opener code is session state shared between windows, so it must be empty again once
        // the linked window has closed.
        EXPECT_TRUE(session().OpenerCode.isEmpty());
        // The transfer heading opens the transfers on their page of documents awaiting approval.
        linked = false;
        modal.expect("TF_Kcdb", [&](QDialog& k) -> int {
            linked = true;
            EXPECT_EQ(Drive::get<QTabWidget>(&k, "cxPage")->currentIndex(), 1);
            return 0;
        });
        Drive::click(&d, "lnkDb");
        EXPECT_TRUE(linked);
        EXPECT_TRUE(session().OpenerCode.isEmpty());

        Drive::click(&d, "btnPrint");
        // One click must give exactly one preview. This also keeps the loop below from passing
        // over an empty list.
        EXPECT_EQ(printing.texts.size(), 1);
        // The printed text must repeat the period and figures now on the sheet. The transfer count
        // is 0 because this test inserts no transfers.
        for (const QString& t : printing.texts)
            for (const char* s : {"营业(综合)分析", "2026-12-01", "2026-12-16", "销售情况", "总金额：680.00",
                                  "采购金额：100元", "调拨单数：0", "报损报溢情况", "付款收款情况", "操作员："})
                EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << "\n" << t.toStdString();

        // The daily table of this month so far, then as bars of the sales amount.
        auto* pages = Drive::get<QTabWidget>(&d, "pages");
        pages->setCurrentIndex(1);
        EXPECT_EQ(Drive::get<QDateEdit>(&d, "dateDay1")->date(), QDate(2026, 12, 1));
        // The five rows are the December days with approved business: 5, 6, 10, 11 and 13.
        EXPECT_EQ(w.list(TF_Yyfx::Daily).rowCount(), 5);
        Drive::get<QRadioButton>(&d, "rbDailyChart")->setChecked(true);
        // The chart has one bar for each row of the daily table. Days with purchases only stay in
        // with 0, and the day of the return goes below zero.
        QStringList bars;
        for (const ChartPoint& p : ChartPoints(Drive::get<QWidget>(&d, "dailyChartHost")))
            bars << p.label + "=" + QString::number(p.value);
        EXPECT_EQ(bars, QStringList({"2026-12-05=0", "2026-12-06=0", "2026-12-10=900", "2026-12-11=80",
                                     "2026-12-13=-300"}));

        pages->setCurrentIndex(2);
        EXPECT_EQ(w.list(TF_Yyfx::Monthly).rowCount(), 2);
        EXPECT_EQ(w.list(TF_Yyfx::Monthly).text(0, "js_rq"), "2026-12");
        Drive::click(&d, "btnMonthlyExit");
        return d.result();
    });
    // This click opens the window and runs the whole handler above. The ran flag then shows that
    // the menu button really led to it.
    Drive::click(&form, "btn_Menu4_BtnA");
    EXPECT_TRUE(ran);
    modal.verify();
    messages.verify();
    // Withdraws the printing object before it goes out of scope, since a later print would
    // otherwise reach a destroyed object.
    SetReportPrinting(nullptr);
    WindowRegistry::clear();
    ClearMenuWindows();
}

TEST_F(Overview, KeeperBoundToHisWarehouseWithoutTaxColumns) {
    bindKeeperToSecondWarehouse();
    // Set before the window is opened, because the column check below depends on it.
    SysParams().cs_hs = "0";
    bool ran = false;
    modal.expect("TF_Yyfx", [&](QDialog& d) -> int {
        ran = true;
        auto& w = static_cast<TF_Yyfx&>(d);
        // No "all" item: he starts on his own warehouse.
        auto* warehouses = Drive::get<QComboBox>(&d, "comCk");
        // The missing "all" item is what keeps the keeper from choosing a wider view, and with a
        // single entry his own warehouse is already current.
        EXPECT_EQ(warehouses->count(), 1);
        EXPECT_EQ(warehouses->currentData().toString(), "100002");
        Drive::get<QDateEdit>(&d, "dateFrom")->setDate(QDate(2026, 12, 1));
        Drive::click(&d, "btnQuery");
        EXPECT_EQ(Drive::get<QLabel>(&d, "xszje")->text(), "80.00");

        Drive::get<QTabWidget>(&d, "pages")->setCurrentIndex(1);
        const ListModel& daily = w.list(TF_Yyfx::Daily);
        EXPECT_EQ(daily.rowCount(), 2) << "the purchase of 12-05 and the sale of 12-11 of his warehouse";
        auto* grid = Drive::get<QTableView>(&d, "gridDaily");
        // The columns still exist in the model, where columnOf finds them, and are hidden only in
        // the grid. The four amount columns go, while the quantity column xssl stays.
        for (const char* f : {"cgje", "cgtaxje", "xsje", "xstaxje"})
            EXPECT_TRUE(grid->isColumnHidden(daily.columnOf(f))) << f;
        EXPECT_FALSE(grid->isColumnHidden(daily.columnOf("xssl")));
        Drive::key(&d, Qt::Key_Escape);
        return d.result();
    });
    // Opens the window directly by its type, so this test needs neither the main form nor the
    // registered menu windows.
    WindowRegistry::showModal<TF_Yyfx>();
    EXPECT_TRUE(ran);
    WindowRegistry::clear();
}
