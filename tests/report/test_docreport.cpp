// Printing stored documents: header variables, line queries and the installed templates.
#include "dataaccess.h"
#include "dockinds.h"
#include "docreport.h"
#include "docvars.h"
#include "reportexpr.h"
#include "reportrender.h"
#include "reporttestutil.h"
#include "settingscache.h"
#include "testkit.h"
#include "textutil.h"
#include <QDir>
#include <QFile>

using namespace rt;

namespace {

// The first two letters are what the document kind is chosen by. The same number keys the sale
// header, its lines and, once the sale is approved, its ledger row.
const QString kSale = "XS26121610001";
// SetUp gives a supplier this same number, so a party looked up in the wrong table would print the
// wrong name instead of passing unnoticed.
const QString kCustomer = "100002";
// What customers type into addresses: quotes and brackets must print as they are.
const QString kAddress = "北京路'8'号 [comName] \"二楼\"";

// Shared fixture: one company, two catalogue goods, a customer and a supplier, plus an opening
// debt. The expected texts and sums in the tests below are worked out from these rows, so changing
// a price or name here changes the expectations there.
class DocReportTest : public DbTest {
protected:
    // The base set-up comes first because the inserts need its database. The parameters are reset
    // before they are filled, so nothing set by an earlier test leaks into the printed values.
    void SetUp() override {
        DbTest::SetUp();
        ResetSystemParams();
        SysParams().c_name = "测试商店";
        SysParams().c_tele = "0755-1234567";
        SysParams().c_address = "深圳市福田区";
        // With this right on, the tests start from the view that includes cost prices; the print
        // choice test turns it off to get the other templates.
        SysParams().CanSeeCostPrice = true;
        // The selling prices 3999 and 59.9 matter later: the transfer total and the transfer line
        // amounts are computed from them. The second item has no barcode.
        goods("10010001", "华为手机", "台", "P60 8+256", "黑色", "3999", "6901234567892");
        goods("10010002", "蓝牙耳机", "副", "标准", "白色", "59.9", "");
        RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_lxr, kh_tele, kh_address, kh_note) values "
               "(?,?,?,?,?,?)",
               {kCustomer, "张三商行", "张三", "13800000000", kAddress, "老客户"});
        RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_lxr, ghs_tele, ghs_address) values (?,?,?,?,?)",
               {"100002", "华强供应商", "李四", "0755-888", "华强北"});
        // The customer owed 50 before the sale.
        ledger("XS26120110001", "2026-12-01", "50", "0", "50");
    }
    // The parameters live outside the fixture object, so they are put back here before the base
    // class tears down its part.
    void TearDown() override {
        ResetSystemParams();
        DbTest::TearDown();
    }
    // Adds one catalogue row. Line queries join with this table, so a line whose goods were not
    // added here does not print.
    static void goods(const QString& sn, const QString& name, const QString& unit, const QString& spec,
                      const QString& color, const QString& price, const QString& barcode) {
        RunSql("insert into jxc_goods (g_sn, g_name, dw_name, gg_name, color_name, g_sj, g_sptm, g_bz) "
               "values (?,?,?,?,?,?,?,?)",
               {sn, name, unit, spec, color, price, barcode, ""});
    }
    // Adds one customer ledger row. The running balance is stored exactly as passed and not
    // computed, so the caller has to keep it consistent: 50 owed before, 300 due and 100 paid must
    // be given as 250.
    static void ledger(const QString& no, const QString& date, const QString& due, const QString& paid,
                       const QString& balance) {
        RunSql(
            "insert into jxc_ysyfk (gl_djh, k_rq, k_yfje, k_sfje, k_qcje, k_ljje, k_type, k_djlx, k_ghskh) "
            "values (?,?,?,?,0,?,'kh','XS',?)",
            {no, date, due, paid, balance, kCustomer});
    }
    // A sale of 300 on account with 100 paid: a phone, a gift and a line discounted to nothing.
    static void sale(int status, int settle) {
        // The status also decides the checker: a nonzero status stores admin, zero leaves it
        // empty. The note contains quotes and a bracketed variable name on purpose, to show that
        // stored text is printed as it is and not expanded.
        RunSql(
            "insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, ls_note, gl_djh2, "
            "ls_yhje, ls_yf, ls_bzf, ls_status, ls_checker, ls_jsfs) values "
            "(?, ?, '100001', '2026-12-16', 300, 100, '100001', ?, 'YD001', 0, 10, 5, ?, ?, ?)",
            {kSale, kCustomer, "请于\"周五\"前送达 [khName]", status, status ? "admin" : "", settle});
        // One statement serves the three lines, so the values must follow this column order; the
        // last two are the gift mark and the serial number.
        const char* line =
            "insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, ls_taxdj, ls_dzl, ls_zje, t_zp, g_xlh) "
            "values (?,?,?,?,?,?,?,?)";
        // The line totals 250, 50 and 0 add up to the 300 in the header.
        RunSql(line, {kSale, "10010001", 1, 250, 1, 250, "", "861234567890123"});
        RunSql(line, {kSale, "10010002", 1, 50, 1, 50, "(赠品)", ""});
        // Same goods as the gift line but with a discount rate and total of 0, so leaving it out
        // has to depend on the line's amounts and not on the goods number.
        RunSql(line, {kSale, "10010002", 2, 59.9, 0, 0, "", ""});
    }
    // Copies the staged templates into the report folder under the test's own folder, where the
    // tests then load them from. Tests that need a real template must call this first; the missing
    // template test leaves it out.
    void installTemplates() {
        const QString to = folder->path() + "/report";
        // QFile::copy does not create directories, so the target has to exist before the loop.
        QDir().mkpath(to);
        for (const QString& f : QDir(StagedReportFolder()).entryList({"*.vrt"}))
            QFile::copy(StagedReportFolder() + "/" + f, to + "/" + f);
    }
};

} // namespace

// Checks the complete variable list of an unapproved sale on account. The old debt is 50, and 50 +
// 300 - 100 gives the new balance of 250 even though the ledger has no row for this sale yet.
TEST_F(DocReportTest, SaleCarriesHeaderPartyAmountsAndCapitals) {
    sale(0, 1);
    Report r;
    r.setVariable("leftOver", "x"); // the sales kinds start from an empty list
    SetDocReportVars(r, kSale, "spxs");
    const ReportVariables& v = r.variables();
    EXPECT_FALSE(v.contains("leftOver"));
    // The company's three variables lead the list, in this order.
    EXPECT_EQ(v.names().mid(0, 3), QStringList({"comName", "comTele", "comAddress"}));
    // A list of pairs and not a map, so the comparison covers the order as well as the values, and
    // an additional variable fails it too.
    const QList<QPair<QString, QString>> expected = {
        {"comName", "测试商店"},
        {"comTele", "0755-1234567"},
        {"comAddress", "深圳市福田区"},
        {"ckName", "主仓库"},
        {"uName", "默认员工"},
        {"jhDate", "2026-12-16"},
        {"Note", "请于\"周五\"前送达 [khName]"},
        {"gldjh2", "YD001"},
        {"yunfei", "10"},
        {"baozfei", "5"},
        {"checker", ""},
        {"xxyh", "0"},
        {"xxyf", "300"},
        {"xxsf", "100"},
        {"khqk", "50"},
        {"ljqkje", "250"},
        {"khName", "张三商行"},
        {"khLxr", "张三"},
        {"khTele", "13800000000"},
        {"khAddress", kAddress},
        {"khNote", "老客户"},
        {"yf", "叁佰元整"},
        {"sf", "壹佰元整"},
    };
    EXPECT_EQ(v.items(), expected);
}

// khqk is the debt before the sale and ljqkje the debt after it. The cases cross approval,
// settlement and later business, because an unapproved sale has no ledger row while an approved
// one does.
TEST_F(DocReportTest, CustomerBalanceOfASale) {
    struct Case {
        const char* what;
        // Status 1 is an approved sale, 0 a saved one. Settle 1 is on account, 0 is paid in full,
        // where the sale leaves the debt at 50.
        int status, settle;
        bool laterBusiness;
        const char *khqk, *ljqkje;
    } cases[] = {
        {"saved, on account", 0, 1, false, "50", "250"},
        {"saved, paid in full", 0, 0, false, "50", "50"},
        {"approved, on account", 1, 1, false, "50", "250"},
        // An older sale reprinted after the customer bought again shows the balance of its own
        // time, not today's 350.
        {"approved, reprinted later", 1, 1, true, "50", "250"},
        {"approved, paid in full, reprinted later", 1, 0, true, "50", "50"},
    };
    for (const Case& c : cases) {
        // All cases run in one test on one database and reuse the same sale number, so the
        // previous round's rows must go first. The ledger keeps its opening row, which supplies
        // the 50.
        RunSql("delete from jxc_lsxsd");
        RunSql("delete from jxc_lsxssp");
        RunSql("delete from jxc_ysyfk where gl_djh<>'XS26120110001'");
        sale(c.status, c.settle);
        // Stands in for what approval posts. On account the row has 300 due and 100 paid, so 50 +
        // 300 - 100 = 250; paid in full it has 100 due and 100 paid, so the balance stays 50.
        if (c.status == 1)
            ledger(kSale, "2026-12-16", c.settle ? "300" : "100", "100", c.settle ? "250" : "50");
        // A purchase of 100 four days later raises the latest balance to 250 + 100 = 350, or 50 +
        // 100 = 150. Code that took the newest ledger row would print these figures and fail.
        if (c.laterBusiness) ledger("XS26122010001", "2026-12-20", "100", "0", c.settle ? "350" : "150");
        const DocVariables v = DocReportVariables(kSale, "spxs");
        EXPECT_EQ(v.value("khqk"), c.khqk) << c.what;
        EXPECT_EQ(v.value("ljqkje"), c.ljqkje) << c.what;
    }
}

// Stores a document of every kind listed below except the sale, which has its own test, and
// compares each kind's whole variable list, order included.
TEST_F(DocReportTest, EveryKindSetsItsVariables) {
    // One stored document of each kind.
    RunSql(
        "insert into jxc_jhd (j_sn, ghs_sn, ck_sn, j_jhrq, j_yfje, j_sfje, u_sn, j_note, j_sn2, j_yhje, "
        "j_yf, "
        "j_bzf, j_checker) values ('CJ26121610001','100002','100001','2026-12-16',1000,800,'100001','进货',"
        "'GY01',0,20,3,'admin')");
    // The paid amount has a fraction so that the capitals must also spell out the tenths: -600.5
    // reads as six hundred yuan and five jiao.
    RunSql("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, th_note) values "
           "('CT26121610001','100002','100001','2026-12-16',-1000,-600.5,'100001','退货')");
    RunSql("insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, th_xsrq, th_yfje, th_sfje, u_sn, th_note) values "
           "('XT26121610001','100002','100002','2026-12-16',-88,-88,'100001','顾客退')");
    // The two warehouses differ, so swapping the outgoing and incoming one would show.
    RunSql("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, u_sn, db_note) values "
           "('DB26121610001','100001','100002','2026-12-16','100001','调拨')");
    // The stored transfer prices are 1, which would give a total of 2 x 1 + 1 x 1 = 3. The
    // expected 8057.9 can therefore only come from the catalogue prices.
    RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl, db_dj) values ('DB26121610001','10010001',2,1),"
           "('DB26121610001','10010002',1,1)");
    // The fractional quantity is there for the amount: cfSl prints 2.6 as stored, while cfZje is 2
    // x 100 = 200 and not 260.
    RunSql("insert into jxc_cfd (gl_djh, ck_sn, cf_cfrq, g_sn, cf_cbj, cf_sl, u_sn, a_name, cf_note) values "
           "('CF26121610001','100001','2026-12-16','10010001',100,2.6,'100001','admin','拆开')");
    RunSql("insert into jxc_kbd (gl_djh, ck_sn, kb_kbrq, g_sn, kb_cbj, kb_sl, u_sn, a_name, kb_note) values "
           "('KB26121610001','100001','2026-12-16','10010002',30,3,'100001','admin','捆绑')");
    RunSql("insert into jxc_bsd (gl_djh, ck_sn, bs_bsrq, u_sn, bs_note, a_name) values "
           "('BS26121610001','100002','2026-12-16','100001','摔坏','admin')");
    RunSql("insert into jxc_byd (gl_djh, ck_sn, by_byrq, u_sn, by_note, a_name) values "
           "('BY26121610001','100001','2026-12-16','100001','多出','admin')");
    RunSql("insert into jxc_kcpd (gl_djh, pd_rq, pd_note) values ('PD26121610001','2026-12-16','月末盘点')");

    using Vars = QList<QPair<QString, QString>>;
    const Vars company = {
        {"comName", "测试商店"}, {"comTele", "0755-1234567"}, {"comAddress", "深圳市福田区"}};
    const Vars supplier = {
        {"ghsName", "华强供应商"}, {"ghsLxr", "李四"}, {"ghsTele", "0755-888"}, {"ghsAddress", "华强北"}};
    // The flag tells whether the kind empties the report's variable list before setting its own.
    // It is true for the purchase and sales kinds and their returns, false for the stock kinds.
    struct Case {
        QString no, kind;
        bool clears;
        Vars vars;
    } cases[] = {
        {"CJ26121610001", "cgjh", true,
         company +
             Vars{{"ckName", "主仓库"},
                  {"uName", "默认员工"},
                  {"jhDate", "2026-12-16"},
                  {"Note", "进货"},
                  {"gldjh2", "GY01"},
                  {"yunfei", "20"},
                  {"baozfei", "3"},
                  {"checker", "admin"},
                  {"xxyh", "0"},
                  {"xxyf", "1000"},
                  {"xxsf", "800"}} +
             supplier + Vars{{"yf", "壹仟元整"}, {"sf", "捌佰元整"}}},
        // Returns store negative amounts; their capitals read as the positive sums.
        {"CT26121610001", "cgth", true,
         company +
             Vars{{"ckName", "主仓库"}, {"uName", "默认员工"}, {"jhDate", "2026-12-16"}, {"Note", "退货"}} +
             supplier + Vars{{"yf", "壹仟元整"}, {"sf", "陆佰元伍角"}}},
        {"XT26121610001", "xsth", true,
         company + Vars{{"ckName", "配件仓库"},
                        {"uName", "默认员工"},
                        {"jhDate", "2026-12-16"},
                        {"Note", "顾客退"},
                        {"khName", "张三商行"},
                        {"khLxr", "张三"},
                        {"khTele", "13800000000"},
                        {"khAddress", kAddress},
                        {"yf", "捌拾捌元整"},
                        {"sf", "捌拾捌元整"}}},
        // The transfer's value at selling prices: 2 x 3999 + 59.9, whatever its own prices.
        {"DB26121610001",
         "kcdb",
         false,
         {{"jhDate", "2026-12-16"},
          {"uName", "默认员工"},
          {"ckOut", "主仓库"},
          {"ckIn", "配件仓库"},
          {"Note", "调拨"},
          {"yf", "捌仟零伍拾柒元玖角"}}},
        // A split of 2.6 counts two whole pieces in its amount.
        {"CF26121610001",
         "spcf",
         false,
         {{"jhDate", "2026-12-16"},
          {"uName", "默认员工"},
          {"aName", "admin"},
          {"ckName", "主仓库"},
          {"gName", "华为手机"},
          {"gSn", "10010001"},
          {"dwName", "台"},
          {"ggName", "P60 8+256"},
          {"colorName", "黑色"},
          {"cfCbj", "100"},
          {"cfSl", "2.6"},
          {"cfZje", "200"},
          {"cfNote", "拆开"}}},
        {"KB26121610001",
         "spkb",
         false,
         {{"jhDate", "2026-12-16"},
          {"uName", "默认员工"},
          {"aName", "admin"},
          {"ckName", "主仓库"},
          {"gName", "蓝牙耳机"},
          {"gSn", "10010002"},
          {"dwName", "副"},
          {"ggName", "标准"},
          {"colorName", "白色"},
          {"cfCbj", "30"},
          {"cfSl", "3"},
          {"cfZje", "90"},
          {"cfNote", "捆绑"}}},
        // The title is the text itself, not a quoted expression.
        {"BS26121610001",
         "spbs",
         false,
         {{"title", "商品报损单"},
          {"jhDate", "2026-12-16"},
          {"uName", "默认员工"},
          {"aName", "admin"},
          {"ckName", "配件仓库"},
          {"dNote", "摔坏"}}},
        {"BY26121610001",
         "spby",
         false,
         {{"title", "商品报溢单"},
          {"jhDate", "2026-12-16"},
          {"uName", "默认员工"},
          {"aName", "admin"},
          {"ckName", "主仓库"},
          {"dNote", "多出"}}},
        {"PD26121610001", "kcpd", false, {{"jhDate", "2026-12-16"}, {"Note", "月末盘点"}}},
    };
    for (const Case& c : cases) {
        const DocVariables v = DocReportVariables(c.no, c.kind);
        // The flag separates a kind that is recognised from one that merely has no values, so it
        // is checked apart from the list.
        EXPECT_TRUE(v.known) << c.kind.toStdString();
        EXPECT_EQ(v.clearFirst, c.clears) << c.kind.toStdString();
        EXPECT_EQ(v.values, c.vars) << c.kind.toStdString();

        // The stock kinds keep what the caller set before.
        Report r;
        // Set beforehand as a probe. Kinds that clear the list replace it with the company name
        // from the parameters; the others have no comName of their own, so the caller's text must
        // survive.
        r.setVariable("comName", "调用方设置");
        SetDocReportVars(r, c.no, c.kind);
        EXPECT_EQ(r.variable("comName"), c.clears ? "测试商店" : "调用方设置") << c.kind.toStdString();
    }

    // An unknown kind must neither clear the list nor add to it, so a variable set before the call
    // is the one thing left.
    Report r;
    r.setVariable("keep", "1");
    SetDocReportVars(r, "WX26121610001", "wxd");
    EXPECT_EQ(r.variables().names(), QStringList{"keep"}) << "an unknown kind sets nothing";
}

// A number without a stored document is not an error: the kind is still recognised, and the values
// taken from the document come out empty.
TEST_F(DocReportTest, MissingDocumentsLeaveEmptyValues) {
    const DocVariables v = DocReportVariables("XS26121699999", "spxs");
    // The company name comes from the system parameters and not from the document, so it is filled
    // even here.
    EXPECT_EQ(v.value("comName"), "测试商店");
    EXPECT_EQ(v.value("khName"), "");
    EXPECT_EQ(v.value("xxyf"), "");
    EXPECT_EQ(v.value("khqk"), "");
    // Compared with the converter's own result for empty input, so this test does not fix what
    // that text is.
    EXPECT_EQ(v.value("yf"), MoneyToChinese(""));
    EXPECT_EQ(DocReportVariables("CT26121699999", "cgth").value("sf"), MoneyToChinese(""));
    EXPECT_EQ(DocReportVariables("DB26121699999", "kcdb").value("ckOut"), "");
}

TEST_F(DocReportTest, LineQueries) {
    sale(0, 1);
    // A gift prints its mark after the name; a line discounted to nothing does not print.
    ReportDataSet xs = DocLinesDataSet(kSale, "XS");
    // Three lines are stored and two print. This has to be an assertion that stops the test,
    // because the checks below read rows 0 and 1.
    ASSERT_EQ(xs.rowCount(), 2);
    EXPECT_EQ(ValueText(xs.value(0, "g_name")), "华为手机");
    EXPECT_EQ(ValueText(xs.value(1, "g_name")), "蓝牙耳机(赠品)");
    EXPECT_EQ(ValueText(xs.value(0, "sj")), "250");
    EXPECT_EQ(ValueText(xs.value(0, "g_sptm")), "6901234567892");
    EXPECT_EQ(ValueText(xs.value(0, "g_xlh")), "861234567890123");

    // A stocktake lists its newest line first with counted minus book quantity.
    RunSql("insert into jxc_kcpdsp (gl_djh, g_sn, pd_sl, kc_sl) values "
           "('PD1','10010001',3,5),('PD1','10010002',4,4)");
    ReportDataSet pd = DocLinesDataSet("PD1", "PD");
    ASSERT_EQ(pd.rowCount(), 2);
    // Goods 10010002 was inserted second and comes first. Row 1 is then the phone, with 3 counted
    // against 5 in the books, which gives -2.
    EXPECT_EQ(ValueText(pd.value(0, "g_name")), "蓝牙耳机");
    EXPECT_EQ(ValueText(pd.value(1, "cysl")), "-2");

    // Lines of goods missing from the catalogue and purchase lines without goods do not print.
    RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl) values "
           "('CJ1','10010001',1),('CJ1','',1),('CJ1','99999999',1)");
    // Of the three rows, one has an empty goods number and one a number not in the catalogue,
    // which leaves one to print.
    EXPECT_EQ(DocLinesDataSet("CJ1", "CJ").rowCount(), 1);
    RunSql("insert into jxc_bssp (gl_djh, g_sn, bs_sl, bs_dj, bs_zje, bs_note, color_name) values "
           "('BS1','10010002',2,10,20,'坏','红')");
    ReportDataSet bs = DocLinesDataSet("BS1", "BS");
    // Compares the field names in their order. Templates refer to these names, so renaming a
    // column in the query breaks them.
    EXPECT_EQ(bs.fields(), QStringList({"sl", "dj", "zje", "dnote", "gl_djh", "g_name", "dw_name", "gg_name",
                                        "color_name", "g_sn", "g_xlh"}));
    RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl) values ('DB1','10010002',2)");
    // The line is stored without a price, so the amount must come from the catalogue: 2 x 59.9 =
    // 119.8.
    EXPECT_EQ(ValueText(DocLinesDataSet("DB1", "DB").value(0, "zje")), "119.8");

    // Each kind reads its own line table joined with the catalogue (and the warehouse for splits).
    struct Lines {
        // The column and value pair is one telling field of each kind, taken from the catalogue,
        // the line itself or the warehouse table.
        const char *prefix, *insert, *column, *value;
    } kinds[] = {
        {"XT", "insert into jxc_xsthsp (gl_djh, g_sn, th_sl) values ('N1','10010001',1)", "gg_name",
         "P60 8+256"},
        {"CT", "insert into jxc_thsp (gl_djh, g_sn, th_sl) values ('N1','10010001',1)", "g_sptm",
         "6901234567892"},
        {"BY", "insert into jxc_bysp (gl_djh, g_sn, by_sl, by_note) values ('N1','10010001',1,'多')", "dnote",
         "多"},
        {"CF", "insert into jxc_cfsp (gl_djh, g_sn, cf_sl, ck_sn) values ('N1','10010001',1,'100002')",
         "ck_name", "配件仓库"},
        {"KB", "insert into jxc_kbsp (gl_djh, g_sn, kb_sl, ck_sn) values ('N1','10010001',1,'100001')",
         "color_name", "黑色"},
    };
    // All rows share the document number N1. They do not collide because each insert goes to a
    // different table, so exactly one row per prefix also shows that the query reads its own
    // table.
    for (const Lines& k : kinds) {
        RunSql(k.insert);
        const ReportDataSet ds = DocLinesDataSet("N1", k.prefix);
        ASSERT_EQ(ds.rowCount(), 1) << k.prefix;
        EXPECT_EQ(ValueText(ds.value(0, "g_name")), "华为手机") << k.prefix;
        EXPECT_EQ(ValueText(ds.value(0, k.column)), QString::fromUtf8(k.value)) << k.prefix;
    }

    // For a prefix without a line query the SQL text is empty, and the data set built from it has
    // no rows instead of failing.
    EXPECT_TRUE(OpenDocLines("WX000001", "WX").isEmpty());
    EXPECT_EQ(DocLinesDataSet("WX000001", "WX").rowCount(), 0);
    // The callers bind the document number as a single value, so a second placeholder, or the
    // number pasted into the text, would break the query.
    for (const char* p : {"XS", "XT", "CJ", "CT", "DB", "BS", "BY", "CF", "KB", "PD"})
        EXPECT_EQ(OpenDocLines("x", p).count('?'), 1) << "the number is the one bound value: " << p;
}

// Every printable kind of the registry has its print variables and its line query; a kind that
// joins later prints through the hooks it brings, without any change here.
TEST_F(DocReportTest, EveryPrintableKindHasItsVariablesAndLines) {
    // Walks the registry itself and not a fixed list, so a newly registered printable kind is
    // checked without editing this test. No document is stored, since neither check needs one.
    for (const DocKindDef* k : AllKinds()) {
        if (!k->printable()) continue;
        SCOPED_TRACE(k->code.toStdString());
        EXPECT_TRUE(DocReportVariables("none", k->printKind).known);
        // Lines are looked up by the number prefix, while variables go by the print kind. A
        // definition has to get both right.
        EXPECT_EQ(OpenDocLines("none", k->prefix).count('?'), 1);
    }
    // A made-up kind with the fields printing needs: a prefix, a print kind, template names, a
    // line query and a callback for the variables. It borrows an existing table as its header.
    DocKindDef toy;
    toy.code = toy.prefix = "QP";
    toy.headerTable = "jxc_wxd";
    toy.numberCol = "gl_djh";
    toy.printKind = "qpd";
    toy.templateWithCost = toy.templateWithoutCost = "qpd";
    toy.printLinesSql = "select g_sn from jxc_goods where g_sn=?";
    // The callback receives the document number and appends to the list it is given; here it hands
    // the number back so that the result can be traced.
    toy.printVariables = [](const QString& no, QList<QPair<QString, QString>>& v) { v.append({"no", no}); };
    RegisterDocKind(toy);
    const DocVariables v = DocReportVariables("QP1", "qpd");
    // The prefix is passed in lower case although it was registered in upper case, so the lookup
    // must ignore case.
    const QString lines = OpenDocLines("QP1", "qp");
    // The registry is shared by the whole program, so the results are fetched first and the kind
    // is removed before anything is checked. Left registered, it would show up in other tests that
    // walk the kinds.
    UnregisterDocKind("QP");
    EXPECT_TRUE(v.known);
    EXPECT_FALSE(v.clearFirst);
    EXPECT_EQ(v.value("no"), "QP1");
    EXPECT_EQ(lines, "select g_sn from jxc_goods where g_sn=?");
    // Once the kind is unregistered, the same call no longer recognises it.
    EXPECT_FALSE(DocReportVariables("QP1", "qpd").known);
}

// The sale and transfer templates come from settings and are passed on with their suffix as
// configured. The other names are fixed, and without the right to see cost prices most of them
// switch to the variant ending in 2.
TEST_F(DocReportTest, PrintChoiceFollowsThePrefixAndTheRights) {
    SysParams().SalesTemplate = "spxs4.fr3";
    SysParams().TransferTemplate = "kcdbd2.fr3";
    SysParams().CanSeeCostPrice = false;
    // Loss and surplus documents share the template bsby2 and are told apart by kind, which
    // supplies the title. The last number has a prefix without a document print, so both its texts
    // are empty.
    struct Case {
        const char *no, *tpl, *kind;
    } cases[] = {
        {"XS26121610001", "spxs4.fr3", "spxs"},
        {"XT26121610001", "xsth", "xsth"},
        {"DB26121610001", "kcdbd2.fr3", "kcdb"},
        {"CJ26121610001", "cgjh2", "cgjh"},
        {"CT26121610001", "cgth2", "cgth"},
        {"BS26121610001", "bsby2", "spbs"},
        {"BY26121610001", "bsby2", "spby"},
        {"CF26121610001", "cfd2", "spcf"},
        {"KB26121610001", "kbd2", "spkb"},
        {"PD26121610001", "kcpdd", "kcpd"},
        {"WD100001", "", ""},
    };
    for (const Case& c : cases) {
        const DocPrintChoice d = DocPrintChoiceFor(c.no);
        EXPECT_EQ(d.templateName, c.tpl) << c.no;
        EXPECT_EQ(d.kind, c.kind) << c.no;
    }
}

// A template that cannot be loaded is said so, instead of a blank preview that looks like a document
// without lines.
TEST_F(DocReportTest, AStoredDocumentWithoutItsTemplateIsNotPreviewed) {
    sale(0, 1);
    SysParams().SalesTemplate = "no_such_template";
    // The expectation must be registered before the preview call, because the message is raised
    // inside it.
    messages.expectInfo(QStringLiteral("打印模板“no_such_template”不存在或无法读取，不能打印！"));
    EXPECT_FALSE(PreviewStoredDoc(kSale));
    EXPECT_FALSE(PreviewStoredDoc("WD100001")); // no document print: nothing said
}

// Checks the installed templates against the code that feeds them: each placeholder must name a
// variable or line field that the document's kind really supplies. A misspelt or renamed one would
// otherwise show up only on paper.
TEST_F(DocReportTest, InstalledTemplatesUseOnlyWhatTheirDocumentsProvide) {
    installTemplates();
    // Links a template file to the print kind that sets its variables and the prefix that selects
    // its lines. The last flag marks templates that must not show any amount.
    struct Use {
        QString stem, kind, prefix;
        bool withoutPrices;
    } uses[] = {
        {"spxs", "spxs", "XS", false},  {"spxs2", "spxs", "XS", false}, {"spxs4", "spxs", "XS", true},
        {"xsth", "xsth", "XT", false},  {"xsth2", "xsth", "XT", false}, {"xsth4", "xsth", "XT", true},
        {"cgjh", "cgjh", "CJ", false},  {"cgjh2", "cgjh", "CJ", true},  {"cgth", "cgth", "CT", false},
        {"cgth2", "cgth", "CT", true},  {"kcdbd", "kcdb", "DB", false}, {"kcdbd2", "kcdb", "DB", false},
        {"cfd", "spcf", "CF", false},   {"cfd2", "spcf", "CF", true},   {"kbd", "spkb", "KB", false},
        {"kbd2", "spkb", "KB", true},   {"bsby", "spbs", "BS", false},  {"bsby2", "spbs", "BS", true},
        {"kcpdd", "kcpd", "PD", false},
    };
    // Holds header variables and line columns together, because both kinds of placeholder are
    // checked against it. An amount added under a new name must be added here too, or the check
    // will not notice it.
    const QStringList prices = {"sj",     "ls_zje", "ls_lsj", "th_dj",   "th_zje", "th_lsj", "jh_dj",
                                "jh_zje", "dj",     "zje",    "cf_dj",   "cf_zje", "kb_dj",  "kb_zje",
                                "cfCbj",  "cfZje",  "xxyf",   "xxsf",    "xxyh",   "yf",     "sf",
                                "khqk",   "ljqkje", "yunfei", "baozfei", "g_sj",   "db_dj",  "db_zje"};
    for (const Use& u : uses) {
        QString error;
        auto t = LoadTemplateFile(folder->path() + "/report/" + u.stem + ".vrt", &error);
        ASSERT_TRUE(t) << u.stem.toStdString() << ": " << error.toStdString();
        QFile f(folder->path() + "/report/" + u.stem + ".vrt");
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // Loading and saving must reproduce the file byte for byte, so a property that the loader
        // drops or the writer formats differently fails here.
        EXPECT_EQ(TemplateToJson(*t), f.readAll()) << u.stem.toStdString() << " is saved back unchanged";

        QStringList names;
        // The variable names do not depend on a stored document, so a number that does not exist
        // is enough to collect them.
        for (const auto& p : DocReportVariables("none", u.kind).values)
            names << p.first;
        // The stock kinds do not set the company variables but keep the caller's, so templates of
        // those kinds may use them as well.
        names << "comName"
              << "comTele"
              << "comAddress";
        // The field names are available even when the query returns no rows.
        const QStringList fields = DocLinesDataSet("none", u.prefix).fields();
        for (const ReportBand& b : t->bands)
            for (const ReportItem& it : b.items)
                for (const ReportTextPart& part : ParseReportText(it.text)) {
                    // Plain text between placeholders refers to nothing and needs no check.
                    if (!part.placeholder) continue;
                    const ReportExpr e = ParseReportExpr(part.text);
                    const QString what = u.stem + ": [" + part.text + "]";
                    // A bare name can mean two things. In a data band it may also be a line field;
                    // in other bands it has to be a variable.
                    if (e.kind == ReportExpr::Variable) {
                        EXPECT_TRUE(names.contains(e.name) || (IsDataBand(b.type) && fields.contains(e.name)))
                            << what.toStdString();
                        if (u.withoutPrices) {
                            EXPECT_FALSE(prices.contains(e.name)) << what.toStdString();
                        }
                    }
                    // An aggregate may come without a field, in which case there is no name to
                    // look up.
                    if (e.kind == ReportExpr::Field ||
                        (e.kind == ReportExpr::Aggregate && !e.field.isEmpty())) {
                        // A reference without a data set name counts as one to the document lines,
                        // the one set these templates may use.
                        EXPECT_EQ(e.dataSet.isEmpty() ? kDocLinesSet : e.dataSet, kDocLinesSet)
                            << what.toStdString();
                        EXPECT_TRUE(fields.contains(e.field)) << what.toStdString();
                        if (u.withoutPrices) {
                            EXPECT_FALSE(prices.contains(e.field)) << what.toStdString();
                        }
                    }
                }
    }
}

// Runs the whole path once: stored rows, variables and lines, template, rendered pages, and
// finally the PDF.
TEST_F(DocReportTest, StoredSalePrintsOnItsTemplate) {
    installTemplates();
    sale(0, 1);
    Report r;
    // The template is asked for with the suffix .fr3 although the installed files end in .vrt, so
    // names kept in the settings with the old ending must still find their template.
    ASSERT_TRUE(PrepareStoredDocReport(r, "spxs.fr3", kSale, "spxs")) << r.lastError().toStdString();
    const RenderedDocument doc = r.render();
    // Stops the test if the page count is wrong, since the image at the end is made from the first
    // page.
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_TRUE(doc.warnings.isEmpty()) << doc.warnings.join(", ").toStdString();
    const QString text = doc.plainText();
    // Amounts appear with two decimals here although the variables hold plain 50 and 250, so the
    // formatting is the template's part. The address and the note must keep their brackets:
    // inserted values are not searched for placeholders again.
    const QStringList expected = {QString("测试商店销售单"),
                                  "客户：张三商行",
                                  "客户地址：" + kAddress,
                                  QString("单号：" + kSale),
                                  QString("华为手机"),
                                  QString("蓝牙耳机(赠品)"),
                                  QString("250.00"),
                                  QString("300.00"),
                                  QString("应收金额（大写）：叁佰元整"),
                                  QString("上次欠款：50.00"),
                                  QString("累计欠款：250.00"),
                                  QString("备注：请于\"周五\"前送达 [khName]"),
                                  QString("第 1 页 共 1 页")};
    for (const QString& s : expected)
        EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();

    // Keep a look at it: PDF and the first page as an image beside the test's files.
    EXPECT_TRUE(r.exportPdf(folder->path() + "/spxs.pdf"));
    EXPECT_EQ(PdfPageCount(folder->path() + "/spxs.pdf"), 1);
    // Samples are written only when this variable names a folder. Normally it is unset and the
    // test leaves nothing outside its own folder.
    const QString keep = qEnvironmentVariable("VENDREL_REPORT_SAMPLES");
    if (!keep.isEmpty()) {
        r.exportPdf(keep + "/spxs.pdf");
        RenderPageImage(doc.pages[0], 110).save(keep + "/spxs.png");
    }
}
