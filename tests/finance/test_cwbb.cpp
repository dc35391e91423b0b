// The financial statements over two months of business: the parties' balances and entries, the
// operating statement of a period beside all time, the balance sheet at three days (one in the past
// with later stock movements) and the figures of the charts, each against the ledgers they read.
#include "chart.h"
#include "clock.h"
#include "core/cwbb.h"
#include "cwbb.h"
#include "mainform.h"
#include "menuregistry.h"
#include "printreadback.h"
#include "report.h"
#include "sheets.h"
#include "uikit.h"
#include "windowcatalog.h"
#include <QDateEdit>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>
#include "core/gdzc.h"
#include "dataaccess.h"
#include "session.h"
#include "shellfixture.h"
#include <map>

namespace {
using Rows = QList<QStringList>;

Rows linesOf(bool withPeriod) {
    Rows out;
    for (const StatementLine& l : StatementLines()) {
        QStringList r{l.code, l.caption};
        if (withPeriod) r << l.period.toString();
        r << l.amount.toString();
        out << r;
    }
    return out;
}

// The amount fields of the lists, compared as numbers (engines give them back differently).
const QStringList kAmounts{"ysje", "yfje", "k_yfje", "k_sfje", "je"};

Rows sourceRows(const DataSource& s, const QStringList& fields) {
    const SourceRows rows = s.fetch(SourceParams::ofSession());
    Rows out;
    for (int i = 0; i < rows.rows.size(); ++i) {
        QStringList r;
        for (const QString& f : fields) {
            const QVariant v = rows.value(i, f);
            r << (kAmounts.contains(f) ? Decimal::fromVariant(v).toString() : v.toString());
        }
        out << r;
    }
    return out;
}
} // namespace

class Statements : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        Clock::setFixed(QDateTime(QDate(2026, 3, 20), QTime(9, 0)));
        // The new shop's opening rows of the built-in accounts are dated the day it was made.
        RunSql("delete from jxc_xjyh");
        RunSql("insert into jxc_user (u_sn, u_name) values ('100002', ?)", {QStringLiteral("张三")});
        RunSql("insert into jxc_ckxx (ck_sn, ck_name) values ('T1', ?)", {QStringLiteral("门店")});
        RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kh_lwje, kh_forbid) values "
               "('C001', ?, 'ZHANG', 350, 0), ('C002', ?, 'LI', 80, 0), ('C003', ?, 'WANG', 10, 1), "
               "('C004', ?, 'ZHAO', 0, 0)",
               {QStringLiteral("张记"), QStringLiteral("李记"), QStringLiteral("王记"), QStringLiteral("赵记")});
        RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_lwje, ghs_forbid) values ('S001', ?, 'HX', 1000, 0)",
               {QStringLiteral("华星")});

        // The current accounts: sales, a return (stored negated), a receipt and a second sale on the
        // same day (the higher id holds the day's balance), a registered receivable; a purchase, its
        // return and a payment.
        entry("kh", "C001", "2026-01-05", "XS", "1000", "600", "400", "XS001");
        entry("kh", "C001", "2026-01-20", "XT", "-200", "0", "200", "XT001");
        entry("kh", "C001", "2026-02-03", "SK", "0", "150", "50", "SK001");
        entry("kh", "C001", "2026-02-03", "XS", "300", "0", "350", "XS002");
        entry("kh", "C002", "2026-02-11", "YS", "80", "0", "80", "YS001");
        entry("ghs", "S001", "2026-01-02", "CJ", "2000", "500", "1500", "CJ001");
        entry("ghs", "S001", "2026-01-25", "CT", "-100", "0", "1400", "CT001");
        entry("ghs", "S001", "2026-02-15", "FK", "0", "400", "1000", "FK001");

        // Expenses (stored negated) and income; the pending ones count nowhere.
        fee(QStringLiteral("收入"), QStringLiteral("租金收入"), "50", "2026-01-10", "1");
        fee(QStringLiteral("收入"), QStringLiteral("租金收入"), "70", "2026-02-12", "1");
        fee(QStringLiteral("收入"), QStringLiteral("杂项收入"), "999", "2026-02-12", "0");
        fee(QStringLiteral("费用"), QStringLiteral("房租"), "-300", "2026-01-31", "1");
        fee(QStringLiteral("费用"), QStringLiteral("水电"), "-40", "2026-02-20", "1");
        fee(QStringLiteral("费用"), QStringLiteral("水电"), "-1000", "2026-02-21", "0");

        // Fixed assets: the opening and an increase.
        RunSql("insert into jxc_zcmx (zc_rq, zc_je, zc_lx) values ('2026-01-01', 5000, ?), ('2026-02-05', 1200, ?)",
               {kAssetOpeningKind, kAssetIncreaseKind});

        // Cash and bank: two movements on one day (the higher id holds the balance), a pending one
        // after them, a bank account with a movement before and one after the middle day, and one
        // account that only starts after it.
        cash(QStringLiteral("现金"), "2026-01-05", "600", "1");
        cash(QStringLiteral("现金"), "2026-02-03", "750", "1");
        cash(QStringLiteral("现金"), "2026-02-03", "700", "1");
        cash(QStringLiteral("现金"), "2026-02-04", "9999", "0");
        cash(QStringLiteral("A银行"), "2026-01-20", "300", "1");
        cash(QStringLiteral("A银行"), "2026-02-15", "-100", "1");
        cash(QStringLiteral("B银行"), "2026-03-01", "500", "1");

        // Stock of one goods item: bought, sold, bought again in February and sold in March, after
        // the middle day; today's stock row holds the value now.
        stock("2026-01-02 10:00:00", "cj", "2000", "0");
        stock("2026-01-05 11:00:00", "xs", "1400", "250");
        stock("2026-02-25 09:00:00", "cj", "2600", "0");
        stock("2026-03-10 15:00:00", "xs", "2200", "120");
        RunSql("insert into jxc_kcsp (g_sn, ck_sn, kc_sl, kc_cbj) values ('G1', 'T1', 11, 200)");
    }

    static void entry(const char* type, const char* party, const char* day, const char* kind, const char* due,
                      const char* paid, const char* balance, const char* docNo) {
        RunSql("insert into jxc_ysyfk (k_type, k_ghskh, k_rq, k_djlx, k_djtxt, k_yfje, k_sfje, k_ljje, gl_djh, "
               "u_sn, a_name) values (?, ?, ?, ?, ?, ?, ?, ?, ?, '100002', 'admin')",
               {type, party, day, kind, QString::fromLatin1(kind), due, paid, balance, docNo});
    }
    static void fee(const QString& side, const QString& type, const char* amount, const char* day,
                    const char* approved) {
        RunSql("insert into jxc_yyfy (fy_sc, fy_lx, fy_je, fy_rq, fy_chk, u_sn) values (?, ?, ?, ?, ?, '100002')",
               {side, type, amount, day, approved});
    }
    static void cash(const QString& account, const char* day, const char* balance, const char* approved) {
        RunSql("insert into jxc_xjyh (xj_kmmc, xj_rq, xj_je, xj_ljje, xj_chk) values (?, ?, 0, ?, ?)",
               {account, day, balance, approved});
    }
    static void stock(const char* when, const char* flag, const char* value, const char* profit) {
        RunSql("insert into jxc_goodslist (g_sn, ck_sn, gl_kdrq, gl_flag, gl_kczje, gl_zje, gl_lr) "
               "values ('G1', 'T1', ?, ?, ?, 600, ?)",
               {when, flag, value, profit});
    }
};

TEST_F(Statements, OperatingStatementSetsThePeriodBesideAllTime) {
    BuildOperatingStatement("2026-02-01", "2026-02-28");
    const Rows expected{
        {"100", QStringLiteral("[收入类]"), "450", "1300"},
        {"101", QStringLiteral("  销售收入"), "380", "1180"}, // the return nets the sales
        {"102", QStringLiteral("  其他收入"), "70", "120"},
        {"102101", QStringLiteral("    租金收入"), "70", "120"}, // the pending income counts nowhere
        {"200", QStringLiteral("[支出类]"), "40", "2240"},
        {"201", QStringLiteral("  采购成本"), "0", "1900"},
        {"202", QStringLiteral("  其他费用"), "40", "340"},
        {"202101", QStringLiteral("    房租"), "0", "300"}, // entries only outside the period
        {"202102", QStringLiteral("    水电"), "40", "40"},
        {"300", QStringLiteral("[总利润]"), "410", "-940"},
    };
    EXPECT_EQ(linesOf(true), expected);

    // The sales line is the ledger's sum of amounts due of the sales-side kinds in the period.
    EXPECT_EQ(Decimal::fromString(value("select sum(k_yfje) from jxc_ysyfk where k_djlx in ('XS','XT','YS') and "
                                        "k_rq>='2026-02-01' and k_rq<='2026-02-28 23:59:59'")),
              StatementLines()[1].period);

    // The entries behind a line, bounded as the line is.
    const struct {
        const char* code;
        QString caption;
        Rows rows; // rq, sm, je
    } details[] = {
        {"101", QStringLiteral("  销售收入"), {{"2026-02-11", "YS", "0"}, {"2026-02-03", "XS", "0"}}}, // no receipt
        {"102", QStringLiteral("  其他收入"), {{"2026-02-12", QStringLiteral("租金收入"), "70"}}},
        {"202101", QStringLiteral("    房租"), {}},
        {"202102", QStringLiteral("    水电"), {{"2026-02-20", QStringLiteral("水电"), "-40"}}},
    };
    for (const auto& d : details) {
        const StatementDetail detail = OperatingStatementDetail({d.code, d.caption, {}, {}}, "2026-02-01", "2026-02-28");
        ASSERT_TRUE(detail.isValid) << d.code;
        EXPECT_EQ(sourceRows(detail.source, {"rq", "sm", "je"}), d.rows) << d.code;
    }
    for (const char* code : {"100", "200", "300"})
        EXPECT_FALSE(OperatingStatementDetail({code, QStringLiteral("[总利润]"), {}, {}}, "2026-02-01", "2026-02-28").isValid);
}

TEST_F(Statements, BalanceSheetAtTheEndOfThreeDays) {
    const struct {
        const char* day;
        Rows lines;
    } cases[] = {
        // Before any business: every line 0 and no account line.
        {"2025-12-31",
         {{"100", QStringLiteral("[资产合计]"), "0"}, {"101", QStringLiteral("  库存商品总值"), "0"},
          {"102", QStringLiteral("  固定资产总值"), "0"}, {"103", QStringLiteral("  现金"), "0"},
          {"104", QStringLiteral("  全部银行合计"), "0"}, {"109", QStringLiteral("  应收款合计"), "0"},
          {"200", QStringLiteral("[负债合计]"), "0"}, {"201", QStringLiteral("  应付款合计"), "0"}}},
        // Inside: the stock of that day although it moved twice since, the day's last cash balance of
        // the highest id, the bank's balance before its later movement, no line for the account that
        // starts later, the customers' balances of their last rows.
        {"2026-02-10",
         {{"100", QStringLiteral("[资产合计]"), "8950"}, {"101", QStringLiteral("  库存商品总值"), "1400"},
          {"102", QStringLiteral("  固定资产总值"), "6200"}, {"103", QStringLiteral("  现金"), "700"},
          {"104", QStringLiteral("  全部银行合计"), "300"}, {"1041", QStringLiteral("    A银行"), "300"},
          {"109", QStringLiteral("  应收款合计"), "350"}, {"200", QStringLiteral("[负债合计]"), "1400"},
          {"201", QStringLiteral("  应付款合计"), "1400"}}},
        // Today: the stock rows as they stand.
        {"2026-03-20",
         {{"100", QStringLiteral("[资产合计]"), "9930"}, {"101", QStringLiteral("  库存商品总值"), "2200"},
          {"102", QStringLiteral("  固定资产总值"), "6200"}, {"103", QStringLiteral("  现金"), "700"},
          {"104", QStringLiteral("  全部银行合计"), "400"}, {"1041", QStringLiteral("    A银行"), "-100"},
          {"1042", QStringLiteral("    B银行"), "500"}, {"109", QStringLiteral("  应收款合计"), "430"},
          {"200", QStringLiteral("[负债合计]"), "1000"}, {"201", QStringLiteral("  应付款合计"), "1000"}}},
    };
    for (const auto& c : cases) {
        BuildBalanceSheet(c.day);
        EXPECT_EQ(linesOf(false), c.lines) << c.day;
        // Each figure agrees with the ledger it comes from.
        std::map<QString, Decimal> byCode;
        for (const StatementLine& l : StatementLines())
            byCode[l.code] = l.amount;
        EXPECT_EQ(byCode["102"], AssetValueAt(c.day)) << c.day;
        EXPECT_EQ(byCode["103"], AccountBalanceAt(QStringLiteral("现金"), c.day).balance) << c.day;
        Decimal receivable;
        for (const char* party : {"C001", "C002", "C003", "C004"})
            receivable += PartyBalanceAt(false, party, c.day);
        EXPECT_EQ(byCode["109"], receivable) << c.day;
    }
    EXPECT_EQ(DayEndText("2026-02-10"), "2026-02-10 23:59:59");
    // A day in the past reads the ledger, today the stock rows; the two agree where nothing moved.
    EXPECT_EQ(StockValueAt("2026-03-19").toString(), "2200");
    EXPECT_EQ(StockValueAt("2026-02-25").toString(), "2600");
}

TEST_F(Statements, BankAccountCodesRunOnPastNineAndSortBeforeReceivables) {
    for (int i = 0; i < 11; ++i)
        cash(QStringLiteral("K%1").arg(i, 2, 10, QLatin1Char('0')), "2026-01-02", "1", "1");
    BuildBalanceSheet("2026-01-02");
    QStringList codes;
    for (const StatementLine& l : StatementLines())
        codes << l.code;
    EXPECT_EQ(codes, QStringList({"100", "101", "102", "103", "104", "1041", "1042", "1043", "1044", "1045", "1046",
                                  "1047", "1048", "1049", "1050", "1051", "109", "200", "201"}));
}

TEST_F(Statements, PartiesWithTheirBalancesAndTheEntriesBehindOne) {
    const QStringList fields{"dwmc", "dwlx", "ysje", "yfje"};
    // Forbidden parties and those without a balance are left out; the typed text is a prefix of
    // code, name or short code, and characters that would change the search are dropped.
    const struct {
        QString typed;
        Rows rows;
    } searches[] = {
        {QString(),
         {{QStringLiteral("华星"), QStringLiteral("供货商"), "0", "1000"},
          {QStringLiteral("张记"), QStringLiteral("客户"), "350", "0"},
          {QStringLiteral("李记"), QStringLiteral("客户"), "80", "0"}}},
        {QStringLiteral(" LI "), {{QStringLiteral("李记"), QStringLiteral("客户"), "80", "0"}}},
        {QStringLiteral("C00^1"), {{QStringLiteral("张记"), QStringLiteral("客户"), "350", "0"}}},
        {QStringLiteral("C00'"), {}}, // a quote is kept (as its full-width form), so nothing begins with it
        {QStringLiteral("%"), {}},    // no wildcard
        {QStringLiteral("王"), {}},
    };
    for (const auto& s : searches)
        EXPECT_EQ(sourceRows(PartyBalanceSource(s.typed), fields), s.rows) << s.typed.toStdString();

    const QStringList entryFields{"k_rq", "gl_djh", "k_yfje", "k_sfje"};
    const struct {
        PartyEntryFilter filter;
        Rows rows;
    } filters[] = {
        {PartyEntryFilter::All, {{"2026-02-03", "XS002", "300", "0"}, {"2026-02-03", "SK001", "0", "150"},
                            {"2026-01-20", "XT001", "-200", "0"}}},
        {PartyEntryFilter::Open, {{"2026-02-03", "XS002", "300", "0"}, {"2026-02-03", "SK001", "0", "150"},
                             {"2026-01-20", "XT001", "-200", "0"}}},
        {PartyEntryFilter::Settled, {}},
    };
    for (const auto& f : filters)
        EXPECT_EQ(sourceRows(PartyEntrySource(false, "C001", "2026-01-10", "2026-02-03", f.filter), entryFields), f.rows);
    EXPECT_EQ(sourceRows(PartyEntrySource(true, "S001", "2026-01-01", "2026-12-31", PartyEntryFilter::Settled), entryFields),
              Rows{});
    entry("ghs", "S001", "2026-02-16", "CJ", "50", "50", "1000", "CJ002");
    EXPECT_EQ(sourceRows(PartyEntrySource(true, "S001", "2026-01-01", "2026-12-31", PartyEntryFilter::Settled), entryFields),
              Rows({{"2026-02-16", "CJ002", "50", "50"}}));
    EXPECT_EQ(PartyBalanceAt(false, "C001", "2026-02-02").toString(), "200");
    EXPECT_EQ(PartyBalanceAt(false, "C001", "2026-02-03").toString(), "350");
    EXPECT_EQ(PartyBalanceAt(false, "C002", "2026-02-10").toString(), "0");
}

TEST_F(Statements, ChartFiguresCountApprovedBusinessOnly) {
    RunSql("insert into jxc_lsxsd (gl_djh, ls_yfje, ls_status) values ('XS001', 1000, 1), ('XS002', 300, 1), "
           "('XS003', 777, 0)");
    RunSql("insert into jxc_xsthd (gl_djh, th_yfje, th_status) values ('XT001', -200, 1), ('XT002', -55, 0)");
    BuildIncomePie();
    EXPECT_EQ(linesOf(false), Rows({{"101", QStringLiteral("销售收入"), "1100"},
                                    {"1021", QStringLiteral("租金收入"), "120"}}));
    BuildExpensePie();
    // Sales cost: amount less profit of the sales rows (two of 600 with profits 250 and 120).
    EXPECT_EQ(linesOf(false), Rows({{"201", QStringLiteral("销售成本"), "830"},
                                    {"2021", QStringLiteral("房租"), "300"},
                                    {"2022", QStringLiteral("水电"), "40"}}));

    // A sale of a warehouse that no longer exists counts in no month.
    RunSql("insert into jxc_goodslist (g_sn, ck_sn, gl_kdrq, gl_flag, gl_zje, gl_lr) values "
           "('G1', 'XX', '2026-01-09', 'xs', 10, 9)");
    auto text = [](const QList<MonthFigure>& figures) {
        QStringList out;
        for (const MonthFigure& f : figures)
            out << f.month + "=" + f.amount.toString();
        return out;
    };
    EXPECT_EQ(text(MonthlyProfit("2026-01", "2026-12")), QStringList({"2026-01=250", "2026-03=120"}));
    EXPECT_EQ(text(MonthlyProfit("2026-02", "2026-02")), QStringList());
    EXPECT_EQ(text(MonthlyExpense("2026-01", "2026-12")), QStringList({"2026-01=300", "2026-02=40"}));
}

TEST_F(Statements, EmptyShopAndTwoOperatorsEachWithTheirOwnRows) {
    for (const char* t : {"jxc_ysyfk", "jxc_yyfy", "jxc_zcmx", "jxc_xjyh", "jxc_goodslist", "jxc_kcsp"})
        RunSql(QStringLiteral("delete from %1").arg(QString::fromLatin1(t)));
    BuildOperatingStatement("2026-03-01", "2026-03-20");
    QStringList codes;
    for (const StatementLine& l : StatementLines()) {
        codes << l.code;
        EXPECT_TRUE(l.amount.isZero() && l.period.isZero()) << l.code.toStdString();
    }
    EXPECT_EQ(codes, QStringList({"100", "101", "102", "200", "201", "202", "300"}));

    const QString first = session().CurOperName;
    BuildBalanceSheet("2026-03-20");
    session().CurOperName = QStringLiteral("second");
    BuildOperatingStatement("2026-03-01", "2026-03-20");
    EXPECT_EQ(StatementLines().size(), 7);
    session().CurOperName = first;
    EXPECT_EQ(StatementLines().size(), 8) << "the other operator's build left this one's rows alone";
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "15");
}

namespace {
class ExportFile : public FileChooser {
public:
    QString saveFile(QWidget*, const QString&, const QString&, const QString& filter) override {
        seenFilter = filter;
        return path;
    }
    QString path, seenFilter;
};
} // namespace

TEST_F(Statements, WindowFromTheMainWindowWithItsTabsChartsAndPrint) {
    ClearMenuWindows();
    RegisterBackOfficeWindows();
    struct PdfPrinting : ReportPrinting {
        void preview(Report& report, QWidget*) override { texts << PdfText(report.render(), dir.path()); }
        QTemporaryDir dir;
        QStringList texts;
    } printing;
    SetReportPrinting(&printing);
    auto column = [](const ListModel& m, const char* field) {
        QStringList out;
        for (int i = 0; i < m.rowCount(); ++i)
            out << m.text(i, QString::fromLatin1(field));
        return out;
    };

    TF_MainForm form;
    form.FormActivate();
    bool ran = false;
    modal.expect("TF_Cwbb", [&](QDialog& d) -> int {
        ran = true;
        auto& w = static_cast<TF_Cwbb&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("财务报表管理"));
        // Activation lists the parties and the entries of the first one this month.
        EXPECT_EQ(column(w.list(TF_Cwbb::Parties), "dwmc"),
                  QStringList({QStringLiteral("华星"), QStringLiteral("张记"), QStringLiteral("李记")}));
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblParty")->text(), QStringLiteral("华星"));
        EXPECT_EQ(w.list(TF_Cwbb::Entries).rowCount(), 0) << "no entry of the supplier in March";
        Drive::get<QDateEdit>(&d, "date1")->setDate(QDate(2026, 1, 1));
        Drive::click(&d, "btnDetail");
        EXPECT_EQ(column(w.list(TF_Cwbb::Entries), "gl_djh"), QStringList({"FK001", "CT001", "CJ001"}));
        Drive::click(&d, "btnPrintDetail");
        EXPECT_EQ(printing.texts.size(), 1);
        for (const QString& t : printing.texts) {
            for (const QString& s : {QStringLiteral("应收应付明细表"), QStringLiteral("华星"), QStringLiteral("CT001"),
                                     QStringLiteral("2026-01-01 至 2026-03-20"), QStringLiteral("-100.00")})
                EXPECT_TRUE(t.contains(s)) << s.toStdString() << "\n" << t.toStdString();
        }
        printing.texts.clear();

        auto* pages = Drive::get<QTabWidget>(&d, "pages");
        pages->setCurrentIndex(1);
        EXPECT_EQ(Drive::get<QDateEdit>(&d, "date3")->date(), QDate(2026, 3, 1));
        Drive::get<QDateEdit>(&d, "date3")->setDate(QDate(2026, 2, 1));
        Drive::get<QDateEdit>(&d, "date4")->setDate(QDate(2026, 2, 28));
        Drive::key(&d, Qt::Key_F2);
        EXPECT_EQ(Decimal::fromVariant(w.list(TF_Cwbb::Statement).value(0, "ts_dj")).toString(), "450");
        // The statement exported as shown.
        ExportFile file;
        QTemporaryDir dir;
        file.path = dir.filePath("statement.xls");
        SetUiSeams({nullptr, nullptr, &file});
        Drive::click(&d, "btnExport");
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
        EXPECT_EQ(file.seenFilter, "(*.xls)");
        SheetTable sheet;
        QString error;
        EXPECT_TRUE(ReadFirstSheet(file.path, &sheet, &error)) << error.toStdString();
        QStringList all;
        for (const QStringList& row : sheet.rows)
            all << row.join('|');
        EXPECT_TRUE(all.contains(QStringLiteral("    水电|40|40")) && all.contains(QStringLiteral("[总利润]|410|-940")))
            << all.join('\n').toStdString();

        pages->setCurrentIndex(2);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblDayEnd")->text(), QStringLiteral("2026-03-20 23:59:59"));
        Drive::get<QDateEdit>(&d, "dateDay")->setDate(QDate(2026, 2, 10));
        Drive::click(&d, "btnSheet");
        EXPECT_EQ(Decimal::fromVariant(w.list(TF_Cwbb::Sheet).value(0, "ts_zje")).toString(), "8950");
        Drive::click(&d, "btnPrint");
        EXPECT_EQ(printing.texts.size(), 1);
        if (!printing.texts.isEmpty()) {
            for (const QString& s : {QStringLiteral("资产负债表"), QStringLiteral("2026-02-10"),
                                     QStringLiteral("库存商品总值"), QStringLiteral("1400.00"),
                                     QStringLiteral("8950.00"), QStringLiteral("应付款合计")})
                EXPECT_TRUE(printing.texts[0].contains(s)) << s.toStdString() << "\n" << printing.texts[0].toStdString();
        }

        // The charts: the income pie on entering the tab, the monthly expenses of this year.
        pages->setCurrentIndex(3);
        auto points = [&] {
            QStringList out;
            for (const ChartPoint& p : ChartPoints(Drive::get<QWidget>(&d, "chartHost")))
                out << p.label + "=" + QString::number(p.value);
            return out;
        };
        EXPECT_EQ(points(), QStringList({QStringLiteral("销售收入=0"), QStringLiteral("租金收入=120")}));
        auto* charts = Drive::get<QListWidget>(&d, "lstCharts");
        charts->setCurrentRow(3);
        w.showChart(3);
        EXPECT_EQ(points(), QStringList({"2026-01=300", "2026-02=40"}));
        Drive::click(&d, "btnExit");
        return d.result();
    });
    Drive::click(&form, "btn_Menu5_Right4");
    EXPECT_TRUE(ran);
    modal.verify();
    messages.verify();
    SetReportPrinting(nullptr);
    WindowRegistry::clear();
    ClearMenuWindows();
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0") << "closing clears the operator's rows";
}
