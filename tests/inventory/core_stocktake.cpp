// Stocktakes through their rules: counting in the picker and the count editor, the save, the approval
// in the registry's shape and its cancellation, with stock, ledger, month, serial and expense rows
// compared; the guards stocktakes put on other documents.
#include "core/kcdb.h"
#include "core/kcpd.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "invfixture.h"
#include "monthrows.h"
#include "recalcset.h"
#include "session.h"
#include "unapprove.h"
#include "unapprovestock.h"

using namespace inventory;

namespace {
const QString kDate = QStringLiteral("2026-12-16");
const QString kCancelAsk = QStringLiteral("您的操作将取消当前的单据，确认吗？");

class Stocktake : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        // A second plain goods item: 6 in A at 3.
        addGoods("K1", QStringLiteral("耳机"), 3, 9);
        setStock("K1", A, 6, 3);
        ledgerRow("qc", "QC1", "K1", A, "2026-12-01", 6, 6, 3);
        InitMonthStockRows("2026-12");
    }
    // Counts one goods item in the picker: the editor opens proposing the stock, then takes qty and
    // serials.
    Outcome stage(const QString& goods, int qty, const QString& serials, const QString& warehouse = A) {
        CountEdit e;
        e.mode = CountMode::NewPick;
        e.goodsSn = goods;
        e.warehouse = warehouse;
        e.start = OpenCountEditor(CountMode::NewPick, 0, goods, warehouse);
        e.qty = qty;
        e.serials = serials;
        return ApplyCountEdit(e);
    }
    // The entry page's lines under the number drawn for the day, through the picker.
    QString entry(const QList<std::tuple<QString, int, QString>>& counts, const QString& date = kDate) {
        const QString no = DrawEntryDocNo(StocktakeTables(), date);
        for (const auto& [g, q, s] : counts)
            EXPECT_TRUE(stage(g, q, s).ok) << g.toStdString();
        return CopyStagedCounts(no, date, true);
    }
    StocktakeSave save(const QString& no, const QString& date = kDate) {
        messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true, true);
        const StocktakeSave r = SaveStocktake({no, A, "100001", date, QStringLiteral(" 月末盘点 ")});
        messages.verify();
        return r;
    }
    qint64 headerId(const QString& no) {
        return value("select id from jxc_kcpd where gl_djh=?", {no}).toLongLong();
    }
    static Snapshot fullSnapshot() {
        Snapshot s = snapshot();
        s["jxc_yyfy"] = rows("select gl_djh, fy_je, fy_flag from jxc_yyfy order by id");
        s["jxc_kcpd"] = rows("select gl_djh, pd_status, pd_checker, pd_chkrq from jxc_kcpd order by id");
        return s;
    }
    static void expectSame(const Snapshot& a, const Snapshot& b) {
        for (auto it = a.begin(); it != a.end(); ++it)
            EXPECT_EQ(b.value(it.key()), it.value()) << it.key().toStdString();
    }
};
} // namespace

// A surplus (C1 10 → 12), a shortage (K1 6 → 2) and a phone whose count is right in number but not
// in serials (S3 missing, S4 found): approved, the warehouse holds the counted figures, one "pd" row
// per line, the serials are the counted ones and the value difference is one expense; cancelled,
// every table is as before.
TEST_F(Stocktake, SurplusShortageAndSerialsApprovedAndCancelled) {
    const QString no = entry({{"C1", 12, ""}, {"K1", 2, ""}, {"P1", 3, "S1\r\nS2\r\nS4"}});
    EXPECT_EQ(no, "PD26121610001");
    EXPECT_EQ(
        rows("select g_sn, pd_sl, kc_sl, kc_zsl, pd_dj, pd_zje, g_xlh, g_xlh2, a_name from jxc_kcpdsp "
             "order by id"),
        (QList<QStringList>{{"C1", "12", "10", "10", "5", "10", "", "", "admin"},
                            {"K1", "2", "6", "6", "3", "-12", "", "", "admin"},
                            {"P1", "3", "3", "3", "500", "0", "S1\r\nS2\r\nS4", "S1\r\nS2\r\nS3", "admin"}}));
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");
    const StocktakeSave s = save(no);
    ASSERT_TRUE(s.saved);
    EXPECT_EQ(rows("select pd_sl, kc_sl, pd_status, pd_note, ck_sn, u_sn from jxc_kcpd"),
              (QList<QStringList>{{"17", "19", "0", QStringLiteral("月末盘点"), A, "100001"}}));
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加库存盘点单PD26121610001，共3种商品"));
    const Snapshot before = fullSnapshot();

    const ApprovalOutcome a = ApproveStocktake(headerId(no));
    ASSERT_TRUE(a.ok) << a.text.toStdString();
    EXPECT_EQ(
        rows("select g_sn, ck_sn, gl_sl, gl_zje, gl_je, gl_sysl, gl_dj, gl_pjjj, gl_dzl, ghs_name, g_xlh, "
             "gl_kc, "
             "u_name, a_name, gl_checker, gl_note from jxc_goodslist where gl_djh=? order by id",
             {no}),
        (QList<QStringList>{{"C1", A, "2", "10", "10", "12", "5", "5", "1", QStringLiteral("库存盘点"), "",
                             "12", QStringLiteral("默认员工"), "admin", "admin", QStringLiteral("月末盘点")},
                            {"K1", A, "-4", "-12", "-12", "2", "3", "3", "1", QStringLiteral("库存盘点"), "",
                             "2", QStringLiteral("默认员工"), "admin", "admin", QStringLiteral("月末盘点")},
                            {"P1", A, "0", "0", "0", "3", "500", "500", "1", QStringLiteral("库存盘点"),
                             "S1\r\nS2\r\nS4", "3", QStringLiteral("默认员工"), "admin", "admin",
                             QStringLiteral("月末盘点")}}));
    // Each ledger row is linked to its line.
    EXPECT_EQ(value("select count(*) from jxc_goodslist g join jxc_kcpdsp l on l.id=g.id2 and l.id2=l.id "
                    "where g.gl_djh=?",
                    {no}),
              "3");
    EXPECT_EQ(rows("select g_sn, kc_sl, kc_zsl, kc_cbj from jxc_kcsp where ck_sn=? and g_sn<>'00000000' "
                   "order by g_sn",
                   {A}),
              (QList<QStringList>{{"C1", "12", "12", "5"}, {"K1", "2", "2", "3"}, {"P1", "3", "3", "500"}}));
    EXPECT_EQ(rows("select g_sn, g_kc from jxc_goods where g_sn<>'00000000' order by g_sn"),
              (QList<QStringList>{{"C1", "12"}, {"K1", "2"}, {"P1", "4"}}));
    EXPECT_EQ(
        rows("select ck_sn, t_xlh, t_sl from jxc_tkc order by ck_sn, t_xlh"),
        (QList<QStringList>{{A, "S1", "1"}, {A, "S2", "1"}, {A, "S3", "0"}, {A, "S4", "1"}, {B, "S9", "1"}}));
    EXPECT_EQ(value("select t_jhrq from jxc_tkc where t_xlh='S4'"), kDate);
    EXPECT_EQ(
        rows("select gl_djh, fy_rq, fy_lx, fy_sc, fy_flag, fy_je, u_sn, fy_note, de_sn, fy_kmmc, fy_chk "
             "from jxc_yyfy"),
        (QList<QStringList>{{no, kDate, QStringLiteral("费用"), QStringLiteral("费用"), "1", "-2", "100001",
                             QStringLiteral("商品盘点单PD26121610001成本差额"), "100001",
                             QStringLiteral("现金"), "1"}}));
    EXPECT_EQ(rows("select pd_status, pd_checker from jxc_kcpd"), (QList<QStringList>{{"1", "admin"}}));
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("库存盘点单通过PD26121610001审核，共3个商品"));

    // Approving again posts nothing and has nothing to say.
    const ApprovalOutcome twice = ApproveStocktake(headerId(no));
    EXPECT_FALSE(twice.ok);
    EXPECT_TRUE(twice.text.isEmpty());

    messages.expectAsk(kCancelAsk, true);
    EXPECT_TRUE(UnapproveStocktakeDoc(no));
    // S4, found at the count, keeps its row but is out of stock again: the serials in stock are
    // exactly those before the approval.
    EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh='S4'"), "0");
    RunSql("delete from jxc_tkc where t_xlh='S4'");
    expectSame(before, fullSnapshot());
}

// A sale of the same day approved between counting and approving: the approval moves the stock by
// counted − what is there then, so the warehouse, the goods total and the ledger agree; goods still
// awaiting issue (book stock above shelf stock) stay awaited. The cancellation takes back exactly
// that difference.
TEST_F(Stocktake, SameDaySaleBetweenCountingAndApproval) {
    const QString no = entry({{"C1", 10, ""}});
    ASSERT_TRUE(save(no).saved);
    RunSql("update jxc_kcsp set kc_sl=kc_sl-1, kc_zsl=kc_zsl+1 where g_sn='C1' and ck_sn=?", {A});
    RunSql("update jxc_goods set g_kc=g_kc-1 where g_sn='C1'");
    ledgerRow("xs", "XS26121610001", "C1", A, kDate, -1, 9, 5);
    RecalcSet settle;
    settle.stock("C1", A, kDate);
    settle.run();
    const Snapshot before = fullSnapshot();

    ASSERT_TRUE(ApproveStocktake(headerId(no)).ok);
    EXPECT_EQ(rows("select kc_sl, kc_zsl from jxc_kcsp where g_sn='C1' and ck_sn=?", {A}),
              (QList<QStringList>{{"10", "12"}}));
    EXPECT_EQ(num("select g_kc from jxc_goods where g_sn='C1'"), "10");
    // The ledger's running stock follows the book stock.
    EXPECT_EQ(rows("select gl_sl, gl_zje, gl_kc from jxc_goodslist where gl_djh=?", {no}),
              (QList<QStringList>{{"1", "5", "12"}}));
    // The line and header show what the approval posted against.
    EXPECT_EQ(rows("select kc_sl, kc_zsl, pd_zje from jxc_kcpdsp"), (QList<QStringList>{{"9", "11", "5"}}));
    EXPECT_EQ(rows("select pd_sl, kc_sl from jxc_kcpd"), (QList<QStringList>{{"10", "9"}}));
    EXPECT_EQ(rows("select fy_flag, fy_je, fy_lx from jxc_yyfy"),
              (QList<QStringList>{{"2", "5", QStringLiteral("收入")}}));

    messages.expectAsk(kCancelAsk, true);
    EXPECT_TRUE(UnapproveStocktakeDoc(no));
    Snapshot after = fullSnapshot();
    expectSame(before, after);
}

// Counting 0 of a phone with an empty serial box takes all its serials out of the warehouse, and the
// cancellation puts them back; a count leaving a quantity without serials leaves them alone; equal
// counts still book a row of 0 and write no expense.
TEST_F(Stocktake, SerialGoodsCountedToNothing) {
    const QString no = entry({{"P1", 0, ""}, {"C1", 10, ""}});
    ASSERT_TRUE(save(no).saved);
    const Snapshot before = fullSnapshot();
    ASSERT_TRUE(ApproveStocktake(headerId(no)).ok);
    EXPECT_EQ(rows("select ck_sn, t_xlh, t_sl from jxc_tkc order by ck_sn, t_xlh"),
              (QList<QStringList>{{A, "S1", "0"}, {A, "S2", "0"}, {A, "S3", "0"}, {B, "S9", "1"}}));
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn='P1' and ck_sn=?", {A}), "0");
    EXPECT_EQ(rows("select g_sn, gl_sl from jxc_goodslist where gl_djh=? order by id", {no}),
              (QList<QStringList>{{"P1", "-3"}, {"C1", "0"}}));
    EXPECT_EQ(rows("select fy_flag, fy_je from jxc_yyfy"), (QList<QStringList>{{"1", "-1500"}}));
    messages.expectAsk(kCancelAsk, true);
    EXPECT_TRUE(UnapproveStocktakeDoc(no));
    expectSame(before, fullSnapshot());

    // Two counted without serials: the serials stay as they are; the difference nets to nothing.
    RunSql("delete from jxc_kcpd");
    RunSql("delete from jxc_kcpdsp");
    const QString second = entry({{"P1", 2, ""}, {"C1", 110, ""}});
    ASSERT_TRUE(save(second).saved);
    ASSERT_TRUE(ApproveStocktake(headerId(second)).ok);
    EXPECT_EQ(value("select count(*) from jxc_tkc where ck_sn=? and t_sl=1", {A}), "3");
    EXPECT_EQ(value("select count(*) from jxc_yyfy"), "0");
}

// The count editor: it proposes the stock and every serial in stock; quantities below the serial
// lines, negative quantities, a serial listed twice and a serial in stock in another warehouse are
// refused; a goods item staged twice is caught; confirming skips goods already on the stocktake.
TEST_F(Stocktake, CountEditorAndPicker) {
    const CountStart start = OpenCountEditor(CountMode::NewPick, 0, "P1", A);
    EXPECT_EQ(start.qty.toString(), "3");
    EXPECT_EQ(start.serials, "S1\r\nS2\r\nS3");
    EXPECT_EQ(QuantityOfSerialText("S1\r\n\r\nS3\r\n"), Decimal(2));
    EXPECT_EQ(QuantityOfSerialText("  "), Decimal(1));

    struct Case {
        int qty;
        QString serials, text;
    };
    const QList<Case> cases = {
        {-1, "", QStringLiteral("数量不能为负数！")},
        {2, "S1\r\nS2\r\nS3", QStringLiteral("串号数量大于盘点数量，请核对数量！")},
        {2, "S1\r\nS1", QStringLiteral("串号：S1重复，请重新输入！")},
        {2, "S1\r\nS9", QStringLiteral("串号：S9在仓库【配件仓库】中有库存，不能盘点到本仓库！")},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(stage("P1", c.qty, c.serials).text, c.text) << c.serials.toStdString();
        EXPECT_FALSE(IsGoodsStaged("P1"));
    }
    EXPECT_TRUE(stage("P1", 2, "S1\r\n\r\nS2").ok);
    EXPECT_TRUE(IsGoodsStaged("P1"));
    EXPECT_EQ(rows("select g_sn, ts_dj, ts_sl, ts_dzl, ts_zje, g_xlh, g_xlh2, ts_je from jxc_tempspxf"),
              (QList<QStringList>{{"P1", "3", "2", "500", "-500", "S1\r\nS2", "S1\r\nS2\r\nS3", "3"}}));

    // The staged row edited again, then copied; a second copy of the same goods is skipped.
    const qint64 staged = value("select id from jxc_tempspxf").toLongLong();
    CountEdit e;
    e.mode = CountMode::Pick;
    e.rowId = staged;
    e.goodsSn = "P1";
    e.warehouse = A;
    e.qty = 1;
    e.serials = OpenCountEditor(CountMode::Pick, staged, "P1", A).serials.left(2);
    ASSERT_TRUE(ApplyCountEdit(e).ok);
    const QString no = CopyStagedCounts(DrawEntryDocNo(StocktakeTables(), kDate), kDate, true);
    EXPECT_TRUE(stage("P1", 3, "").ok);
    EXPECT_EQ(CopyStagedCounts(no, kDate, true), no);
    EXPECT_EQ(rows("select g_sn, pd_sl, pd_zje, g_xlh from jxc_kcpdsp"),
              (QList<QStringList>{{"P1", "1", "-1000", "S1"}}));

    // Another operator already writes lines under the shown number: the copy takes a fresh one.
    RunSql("insert into jxc_kcpdsp (gl_djh, g_sn, pd_sl, a_name) values ('PD26121610002', 'C1', 1, 'other')");
    EXPECT_TRUE(stage("C1", 9, "").ok);
    EXPECT_EQ(CopyStagedCounts("PD26121610002", kDate, true), "PD26121610003");
}

// The save's refusals in their order, and the approval refused once a counted goods item moved after
// the day; a serial now in stock elsewhere refuses the approval too. Nothing is written by a refusal.
TEST_F(Stocktake, SaveAndApprovalRefusals) {
    EXPECT_EQ(SaveStocktake({"PD26121610001", A, "100001", kDate, ""}).outcome.text,
              QStringLiteral("单据中没有业务发生，不能保存！"));
    const QString no = entry({{"C1", 9, ""}, {"P1", 1, "S1"}});
    EXPECT_EQ(SaveStocktake({no, A, "", kDate, ""}).outcome.text, QStringLiteral("请选择经办人！"));
    RunSql(
        "insert into jxc_kcpd (gl_djh, pd_rq, pd_status, ck_sn) values ('PD26121710001', '2026-12-17', 0, ?)",
        {A});
    EXPECT_EQ(SaveStocktake({no, A, "100001", kDate, ""}).outcome.text,
              QStringLiteral("在【2026-12-16】日期之后已有盘点单，不能再次盘点！"));
    RunSql("delete from jxc_kcpd");
    ledgerRow("xs", "XS26121710001", "C1", A, "2026-12-17", -1, 9, 5);
    EXPECT_EQ(SaveStocktake({no, A, "100001", kDate, ""}).outcome.text,
              QStringLiteral("在【2026-12-16】日期之后盘点的商品已发生业务，不能盘点！"));
    EXPECT_EQ(value("select count(*) from jxc_kcpd"), "0");

    // Saved before the sale was booked, the pending page refuses to approve it.
    RunSql("delete from jxc_goodslist where gl_djh='XS26121710001'");
    ASSERT_TRUE(save(no).saved);
    ledgerRow("xs", "XS26121710001", "C1", A, "2026-12-17", -1, 9, 5);
    const QString refusal =
        QStringLiteral("在【2026-12-16】日期之后盘点的商品已发生业务，，\r\n\r\n单号为：【XS26121710001"
                       "】，\r\n\r\n不能盘点，该盘点单 PD26121610001 已作废！");
    EXPECT_EQ(PendingApprovalRefusal(no, kDate), refusal);
    EXPECT_EQ(ApproveAllPending({{headerId(no), no}}), refusal);
    // The approval itself refuses, whoever asks for it.
    EXPECT_EQ(ApproveStocktake(headerId(no)).text, refusal);
    EXPECT_EQ(ApproveDoc("PD", headerId(no)).text, refusal);
    EXPECT_EQ(value("select pd_status from jxc_kcpd"), "0");
    RunSql("delete from jxc_goodslist where gl_djh='XS26121710001'");

    // S1 moved to B since it was counted.
    RunSql("update jxc_tkc set ck_sn=? where t_xlh='S1'", {B});
    const Snapshot before = fullSnapshot();
    const ApprovalOutcome a = ApproveStocktake(headerId(no));
    EXPECT_FALSE(a.ok);
    EXPECT_EQ(a.text, QStringLiteral("串号：S1在仓库【配件仓库】中有库存，不能盘点到本仓库！"));
    expectSame(before, fullSnapshot());
    RunSql("update jxc_tkc set ck_sn=? where t_xlh='S1'", {A});
    EXPECT_EQ(ApproveAllPending({{headerId(no), no}}), "");
    EXPECT_EQ(value("select pd_status from jxc_kcpd"), "1");
}

// An approved stocktake holds the documents before it: a transfer dated before it cannot be
// approved, an approved one before it cannot be cancelled; with cs_shdj the save approves at once.
TEST_F(Stocktake, DocumentsBeforeAnApprovedStocktakeAreHeld) {
    // A transfer approved on the 15th.
    RunSql("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, db_checker, db_chkrq, u_sn, "
           "a_name) "
           "values ('DB26121510001', ?, ?, '2026-12-15', 0, '', '', '100001', 'admin')",
           {A, B});
    RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_zje, a_name, g_xlh) values "
           "('DB26121510001', 'C1', 1, 5, 5, 'admin', '')");
    ASSERT_TRUE(ApproveTransfer(value("select id from jxc_kcdbd").toLongLong()).ok);
    // Another waiting, dated the 15th as well.
    RunSql("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, db_checker, db_chkrq, u_sn, "
           "a_name) "
           "values ('DB26121510002', ?, ?, '2026-12-15', 0, '', '', '100001', 'admin')",
           {A, B});
    RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_zje, a_name, g_xlh) values "
           "('DB26121510002', 'C1', 1, 5, 5, 'admin', '')");

    params("cs_shdj=1");
    const QString no = entry({{"C1", 9, ""}});
    messages.expectAsk(QStringLiteral("单据保存后将直接审核，是否确认保存？"), true, true);
    const StocktakeSave s = SaveStocktake({no, A, "100001", kDate, ""});
    messages.verify();
    ASSERT_TRUE(s.approved) << s.outcome.text.toStdString();

    const ApprovalOutcome a =
        ApproveTransfer(value("select id from jxc_kcdbd where gl_djh='DB26121510002'").toLongLong());
    EXPECT_FALSE(a.ok);
    EXPECT_TRUE(a.text.contains(QStringLiteral("之后已做过盘点"))) << a.text.toStdString();
    messages.expectInfo(QStringLiteral("在库存盘点单之前的单据不能取消审核！"), true);
    EXPECT_FALSE(UnapproveTransferDoc("DB26121510001"));
    EXPECT_EQ(value("select db_status from jxc_kcdbd where gl_djh='DB26121510001'"), "1");
}

// The pending page changes a saved stocktake: a line edited keeps the header's totals in step, the
// last line deleted takes the stocktake with it, a new date moves header and lines to a number of
// that date (passing over one another operator holds); the query page finds approved ones by date
// and number, their lines by goods.
TEST_F(Stocktake, PendingChangesAndQueries) {
    const QString no = entry({{"C1", 9, ""}, {"K1", 6, ""}});
    ASSERT_TRUE(save(no).saved);
    const qint64 k1 = value("select id from jxc_kcpdsp where g_sn='K1'").toLongLong();
    CountEdit e;
    e.mode = CountMode::Pending;
    e.rowId = k1;
    e.goodsSn = "K1";
    e.warehouse = A;
    e.qty = 4;
    ASSERT_TRUE(ApplyCountEdit(e).ok);
    UpdateStocktakeTotals(no);
    EXPECT_EQ(rows("select pd_sl, kc_sl from jxc_kcpd"), (QList<QStringList>{{"13", "16"}}));
    EXPECT_EQ(num("select pd_zje from jxc_kcpdsp where id=?", {k1}), "-6");
    EXPECT_EQ(value("select count(*) from jxc_kcpdsp where gl_djh=?", {no}), "2");

    RunSql("insert into jxc_kcpdsp (gl_djh, g_sn, pd_sl, a_name) values ('PD26121510001', 'C1', 1, 'other')");
    const QString moved = RedatePendingStocktake(no, "PD26121510001", "2026-12-15");
    EXPECT_EQ(moved, "PD26121510002");
    EXPECT_EQ(rows("select gl_djh, pd_rq from jxc_kcpd"), (QList<QStringList>{{moved, "2026-12-15"}}));
    EXPECT_EQ(value("select count(*) from jxc_kcpdsp where gl_djh=?", {moved}), "2");
    QSqlQuery pending = PendingStocktakes("1510002");
    ASSERT_TRUE(pending.next());
    EXPECT_EQ(pending.value("cysl").toString().toDouble(), -3);
    pending.finish();

    EXPECT_FALSE(DeletePendingCount(moved, k1));
    EXPECT_EQ(rows("select pd_sl, kc_sl from jxc_kcpd"), (QList<QStringList>{{"9", "10"}}));
    ASSERT_TRUE(ApproveStocktake(headerId(moved)).ok);
    QSqlQuery docs = ApprovedStocktakes("2026-12-15", "2026-12-15", "PD2612");
    ASSERT_TRUE(docs.next());
    EXPECT_EQ(docs.value("gl_djh").toString(), moved);
    EXPECT_FALSE(docs.next());
    EXPECT_FALSE(ApprovedStocktakes("2026-12-16", "2026-12-16", "").next());
    QSqlQuery detail = ApprovedStocktakeDetail("2026-12-01", "2026-12-31", QStringLiteral("手机壳"));
    int found = 0;
    while (detail.next())
        found += detail.value("g_sn").toString() == QLatin1String("C1") ? 1 : 100;
    EXPECT_EQ(found, 1);

    // A pending one whose last line goes is gone with it.
    const QString other = entry({{"C1", 10, ""}}, "2026-12-16");
    ASSERT_TRUE(save(other).saved);
    EXPECT_TRUE(
        DeletePendingCount(other, value("select id from jxc_kcpdsp where gl_djh=?", {other}).toLongLong()));
    EXPECT_EQ(value("select count(*) from jxc_kcpd where gl_djh=?", {other}), "0");
}

// The approval reads what each line starts from for the whole count at once; a goods item counted on
// two lines starts its second line from what the first one left (its stock row made by the first,
// held figures and value from its count), and a goods item without a stock row is noted so.
TEST_F(Stocktake, ApprovalOfAGoodsItemCountedOnTwoLinesStartsTheSecondFromTheFirst) {
    const QString no = QStringLiteral("PD26121610009");
    auto line = [&](const QString& goods, int counted, double price, const QString& serials) {
        RunSql("insert into jxc_kcpdsp (gl_djh, pd_sl, kc_sl, g_sn, a_name, pd_dj, pd_zje, g_xlh, g_xlh2, kc_zsl) "
               "values (?, ?, 0, ?, 'admin', ?, 0, ?, '', 0)",
               {no, counted, goods, price, serials});
    };
    line("C1", 4, 5, "");
    line("P1", 1, 600, "S9");
    line("C1", 7, 5, "");
    RunSql("insert into jxc_kcpd (gl_djh, pd_sl, kc_sl, pd_status, pd_rq, pd_note, pd_checker, pd_chkrq, ck_sn, "
           "u_sn, a_name) values (?, 0, 0, 0, ?, '', '', '', ?, '100001', 'admin')",
           {no, kDate, B});
    const ApprovalOutcome a = ApproveStocktake(headerId(no));
    ASSERT_TRUE(a.ok) << a.text.toStdString();
    EXPECT_EQ(rows("select g_sn, pd_sl, kc_sl, kc_zsl, pd_zje, g_xlh2 from jxc_kcpdsp where gl_djh=? order by id", {no}),
              (QList<QStringList>{{"C1", "4", "0", "0", "20", ""},
                                  {"P1", "1", "1", "1", "0", "S9"},
                                  {"C1", "7", "4", "4", "15", ""}}));
    EXPECT_EQ(rows("select g_sn, gl_sl, gl_sysl, gl_xjkc, gl_qcbj from jxc_goodslist where gl_djh=? order by id", {no}),
              (QList<QStringList>{{"C1", "4", "4", "1", ""}, {"P1", "0", "1", "0", "600"}, {"C1", "3", "7", "0", "5"}}));
    EXPECT_EQ(rows("select g_sn, kc_sl, kc_zsl from jxc_kcsp where ck_sn=? and g_sn<>'00000000' order by g_sn", {B}),
              (QList<QStringList>{{"C1", "7", "7"}, {"P1", "1", "1"}}));
    EXPECT_EQ(rows("select pd_sl, kc_sl from jxc_kcpd where gl_djh=?", {no}), (QList<QStringList>{{"12", "5"}}));
}
