// Splits and bundles through the registry's approval and cancellation: stock, costs, book stock,
// ledger, month, serial and expense rows compared, and the refusals that keep stock and serials sound.
#include "core/cfkb.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "invfixture.h"
#include "session.h"
#include "unapprovestock.h"

using namespace inventory;

namespace {
const QString kDate = QStringLiteral("2026-12-16");

struct Line {
    QString goods, warehouse;
    int qty;
    double price;
    QString serials;
};

class SplitBundle : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        addGoods("K1", QStringLiteral("套装"), 300, 1200);
    }
    // A pending document written directly: header goods, warehouse, quantity, cost and serial, lines.
    qint64 pending(Assembly k, const QString& goods, int qty, double cost, const QString& serial,
                   const QList<Line>& lines) {
        const bool split = k == Assembly::Split;
        const QString p = split ? "cf" : "kb";
        const QString no = (split ? QStringLiteral("CF") : QStringLiteral("KB")) + "26121610001";
        const QString header = split ? "jxc_cfd" : "jxc_kbd";
        RunSql("delete from " + header);
        RunSql("delete from " + QString(split ? "jxc_cfsp" : "jxc_kbsp"));
        RunSql("insert into " + header + " (gl_djh, ck_sn, " + p + "_" + p + "rq, g_sn, " + p + "_cbj, " + p +
                   "_sl, " + p + "_status, " + p + "_checker, " + p + "_chkrq, u_sn, a_name, " + p +
                   "_note, t_ph) values (?, ?, ?, ?, ?, ?, 0, '', '', '100001', 'admin', '', ?)",
               {no, A, kDate, goods, cost, qty, serial});
        for (const Line& l : lines)
            RunSql("insert into " + QString(split ? "jxc_cfsp" : "jxc_kbsp") + " (gl_djh, g_sn, " + p +
                       "_dj, " + p + "_sl, " + p +
                       "_zje, ck_sn, a_name, g_xlh) values (?, ?, ?, ?, ?, ?, 'admin', ?)",
                   {no, l.goods, l.price, l.qty, l.price * l.qty, l.warehouse, l.serials});
        return value("select id from " + header).toLongLong();
    }
    QList<QStringList> others() {
        return rows("select g_sn, g_kc from jxc_goods where g_sn in ('P1','C1','K1') order by g_sn") +
               rows("select gl_djh, fy_lx, fy_je, fy_note, fy_flag from jxc_yyfy order by id");
    }
    void expectRestored(const Snapshot& before, const QList<QStringList>& othersBefore) {
        const Snapshot after = snapshot();
        for (auto it = before.begin(); it != before.end(); ++it)
            EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
        EXPECT_EQ(others(), othersBefore);
    }
};
} // namespace

// One phone of A split into two cases for A and a set for B with its new serial: the phone and its
// serial leave, the results come in at their typed cost averaged into their warehouses, the value
// difference is an expense; cancelled, every table is as before. Once the set has been sold, the
// cancellation is refused and its serial keeps its row.
TEST_F(SplitBundle, SplitApprovedAndCancelled) {
    const qint64 id =
        pending(Assembly::Split, "P1", 1, 500, "S1", {{"C1", A, 2, 5, ""}, {"K1", B, 1, 300, "K-001"}});
    const Snapshot before = snapshot();
    const QList<QStringList> othersBefore = others();

    const ApprovalOutcome a = ApproveAssembly(Assembly::Split, id);
    ASSERT_TRUE(a.ok) << a.text.toStdString();
    EXPECT_EQ(
        rows("select g_sn, ck_sn, gl_sl, gl_zje, gl_sysl, gl_dj, ghs_name, g_xlh from jxc_goodslist where "
             "gl_djh='CF26121610001' order by id"),
        (QList<QStringList>{{"P1", A, "-1", "-500", "1", "500", QStringLiteral("被拆分出库"), "S1"},
                            {"C1", A, "2", "10", "2", "5", QStringLiteral("拆分入库"), ""},
                            {"K1", B, "1", "300", "1", "300", QStringLiteral("拆分入库"), "K-001"}}));
    EXPECT_EQ(rows("select g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj from jxc_kcsp where g_sn<>'00000000' order by "
                   "g_sn, ck_sn"),
              (QList<QStringList>{{"C1", A, "12", "12", "5"},
                                  {"K1", B, "1", "1", "300"},
                                  {"P1", A, "2", "2", "500"},
                                  {"P1", B, "1", "1", "600"}}));
    EXPECT_EQ(
        rows("select g_sn, ck_sn, t_xlh, t_sl from jxc_tkc where t_xlh in ('S1','K-001') order by t_xlh"),
        (QList<QStringList>{{"K1", B, "K-001", "1"}, {"P1", A, "S1", "0"}}));
    EXPECT_EQ(rows("select fy_lx, fy_je, fy_note, fy_flag from jxc_yyfy"),
              (QList<QStringList>{
                  {QStringLiteral("费用"), "-190", QStringLiteral("拆分单CF26121610001成本差额"), "1"}}));
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加已审核商品拆分单CF26121610001，共3种商品"));

    RunSql("update jxc_tkc set t_sl=0 where t_xlh='K-001'");
    const QString sold = CancelApproval("CF", "CF26121610001").text;
    EXPECT_TRUE(sold.contains(QStringLiteral("已不在库存中"))) << sold.toStdString();
    EXPECT_EQ(value("select count(*) from jxc_tkc where t_xlh='K-001'"), "1");
    RunSql("update jxc_tkc set t_sl=1 where t_xlh='K-001'");

    messages.expectAsk(CancelConfirmText("CF26121610001"), true);
    EXPECT_TRUE(UnapproveSplitDoc("CF26121610001"));
    expectRestored(before, othersBefore);
    EXPECT_EQ(value("select cf_status from jxc_cfd"), "0");
}

// A phone and a case of A bundled into a set with a new serial: the components and the phone's
// serial leave, the set comes in at its own cost (0 without a stock row), the difference is an
// expense; cancelled, every table is as before.
TEST_F(SplitBundle, BundleApprovedAndCancelled) {
    const qint64 id =
        pending(Assembly::Bundle, "K1", 1, 0, "KB-1", {{"P1", A, 1, 500, "S2"}, {"C1", A, 1, 5, ""}});
    const Snapshot before = snapshot();
    const QList<QStringList> othersBefore = others();

    const ApprovalOutcome a = ApproveAssembly(Assembly::Bundle, id);
    ASSERT_TRUE(a.ok) << a.text.toStdString();
    EXPECT_EQ(rows("select g_sn, ck_sn, gl_sl, gl_zje, ghs_name, g_xlh from jxc_goodslist where "
                   "gl_djh='KB26121610001' "
                   "order by id"),
              (QList<QStringList>{{"K1", A, "1", "0", QStringLiteral("捆绑入库"), "KB-1"},
                                  {"P1", A, "-1", "-500", QStringLiteral("被捆绑出库"), "S2"},
                                  {"C1", A, "-1", "-5", QStringLiteral("被捆绑出库"), ""}}));
    EXPECT_EQ(
        rows("select g_sn, kc_sl, kc_cbj from jxc_kcsp where ck_sn=? and g_sn<>'00000000' order by g_sn",
             {A}),
        (QList<QStringList>{{"C1", "9", "5"}, {"K1", "1", "0"}, {"P1", "2", "500"}}));
    EXPECT_EQ(rows("select t_xlh, t_sl from jxc_tkc where t_xlh in ('S2','KB-1') order by t_xlh"),
              (QList<QStringList>{{"KB-1", "1"}, {"S2", "0"}}));
    EXPECT_EQ(rows("select fy_je, fy_note from jxc_yyfy"),
              (QList<QStringList>{{"-505", QStringLiteral("捆绑单KB26121610001成本差额")}}));

    messages.expectAsk(CancelConfirmText("KB26121610001"), true);
    EXPECT_TRUE(UnapproveBundleDoc("KB26121610001"));
    expectRestored(before, othersBefore);
}

// Refusals of the approval, each leaving the document pending with nothing posted.
TEST_F(SplitBundle, ApprovalRefusals) {
    struct Case {
        const char* what;
        Assembly kind;
        QString goods;
        int qty;
        QString serial;
        QList<Line> lines;
        QString text;
    };
    const Case cases[] = {
        {"two serial phones split with one serial",
         Assembly::Split,
         "P1",
         2,
         "S1",
         {{"C1", A, 1, 5, ""}},
         QStringLiteral("串号个数必须与数量相同")},
        {"split serial not in the warehouse",
         Assembly::Split,
         "P1",
         1,
         "S9",
         {{"C1", A, 1, 5, ""}},
         QStringLiteral("S9")},
        {"split beyond the warehouse stock",
         Assembly::Split,
         "C1",
         11,
         "",
         {{"K1", A, 1, 5, ""}},
         QStringLiteral("不能出库")},
        {"negative result line",
         Assembly::Split,
         "C1",
         1,
         "",
         {{"K1", A, -1, 5, ""}},
         QStringLiteral("数量必须大于0")},
        {"result serial already known",
         Assembly::Split,
         "C1",
         1,
         "",
         {{"P1", B, 1, 5, "S1"}},
         QStringLiteral("S1")},
        {"component beyond its own warehouse's stock",
         Assembly::Bundle,
         "K1",
         1,
         "",
         {{"C1", B, 1, 5, ""}},
         QStringLiteral("不能出库")},
        {"component serial goods without serials",
         Assembly::Bundle,
         "K1",
         1,
         "",
         {{"P1", A, 1, 500, ""}},
         QStringLiteral("串号个数必须与数量相同")},
        {"bundle of nothing", Assembly::Bundle, "K1", 1, "", {}, QStringLiteral("没有被捆绑的商品")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const qint64 id = pending(c.kind, c.goods, c.qty, 5, c.serial, c.lines);
        const Snapshot before = snapshot();
        const ApprovalOutcome o = ApproveAssembly(c.kind, id);
        EXPECT_FALSE(o.ok);
        EXPECT_TRUE(o.text.contains(c.text)) << o.text.toStdString();
        EXPECT_EQ(snapshot(), before);
        EXPECT_EQ(value("select count(*) from jxc_yyfy"), "0");
    }
}

// With negative stock allowed the shortage is asked about; No approves nothing.
TEST_F(SplitBundle, ShortageAskedWhenNegativeStockIsAllowed) {
    params("cs_kc=1");
    const qint64 id = pending(Assembly::Bundle, "K1", 1, 0, "", {{"C1", A, 12, 5, ""}});
    messages.expectAsk(QStringLiteral("该单据中至少一种商品库存不足"), false, true);
    EXPECT_FALSE(ApproveAssembly(Assembly::Bundle, id).ok);
    EXPECT_EQ(value("select kb_status from jxc_kbd"), "0");
    messages.expectAsk(QStringLiteral("该单据中至少一种商品库存不足"), true, true);
    EXPECT_TRUE(ApproveAssembly(Assembly::Bundle, id).ok);
    EXPECT_EQ(value("select kc_sl from jxc_kcsp where g_sn='C1' and ck_sn=?", {A}), "-2");
}

// The entry page's path without the window: lines under the operator's number, the preview rows,
// the save (pending with its log line, or approved at once with cs_shdj), then the pending page's
// redate, line delete and list filter.
TEST_F(SplitBundle, EntrySavePendingPageOnBothEngines) {
    const QString no = QStringLiteral("CF26121610001");
    RunSql("insert into jxc_cfsp (gl_djh, g_sn, cf_dj, cf_sl, cf_zje, ck_sn, a_name, g_xlh) values "
           "(?, 'C1', 25, 2, 50, ?, 'admin', ''), (?, 'K1', 460, 1, 460, ?, 'admin', 'K-001')",
           {no, A, no, B});
    AssemblyHeader h;
    h.kind = Assembly::Split;
    h.docNo = no;
    h.warehouse = A;
    h.date = kDate;
    h.goodsSn = "P1";
    h.userSn = "100001";
    h.qty = Decimal(1);
    h.cost = Decimal(500);
    h.stock = Decimal(3);
    h.serials = "S1";

    h.qty = Decimal(4);
    EXPECT_EQ(AssemblyNextStep(h).text, QStringLiteral("拆分数量不允许大于库存数量！"));
    h.qty = Decimal(1);
    ASSERT_TRUE(AssemblyNextStep(h).ok);
    EXPECT_EQ(rows("select g_sn, tmp_cksl, tmp_ckje, tmp_rksl, tmp_rkje, tmp_currkc, tmp_kc from jxc_cfsptmp "
                   "where a_name='admin' order by id"),
              (QList<QStringList>{{"P1", "1", "500", "0", "0", "3", "2"},
                                  {"C1", "0", "0", "2", "50", "10", "12"},
                                  {"K1", "0", "0", "1", "460", "0", "1"}}));

    messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态"), true, true);
    SaveResult r = SaveAssembly(h);
    ASSERT_TRUE(r.saved);
    EXPECT_FALSE(r.approved);
    EXPECT_EQ(value("select count(*) from jxc_cfsptmp"), "0");
    EXPECT_EQ(value("select count(*) from jxc_log where log_note like ?",
                    {QStringLiteral("增加未审核拆分单") + no + "%"}),
              "1");

    QSqlQuery pending = PendingAssemblies(Assembly::Split, QStringLiteral("手机"));
    ASSERT_TRUE(pending.next());
    EXPECT_EQ(pending.value("gl_djh").toString(), no);
    EXPECT_EQ(Decimal::fromString(pending.value("zje").toString()).toString(), "500");
    pending.finish();
    EXPECT_FALSE(PendingAssemblies(Assembly::Split, "C1").next()); // the header goods is the phone

    const QString moved = RedatePendingAssembly(no, "CF26121510001", "2026-12-15");
    EXPECT_EQ(moved, "CF26121510001");
    EXPECT_EQ(value("select count(*) from jxc_cfsp where gl_djh=?", {moved}), "2");
    EXPECT_EQ(value("select cf_cfrq from jxc_cfd"), "2026-12-15");
    const QString firstLine = value("select min(id) from jxc_cfsp");
    EXPECT_FALSE(DeletePendingAssemblyLine(moved, firstLine.toLongLong()));
    EXPECT_TRUE(DeletePendingAssemblyLine(moved, value("select min(id) from jxc_cfsp").toLongLong()));
    EXPECT_EQ(value("select count(*) from jxc_cfd"), "0");

    // Approved on saving.
    params("cs_shdj=1");
    RunSql("insert into jxc_cfsp (gl_djh, g_sn, cf_dj, cf_sl, cf_zje, ck_sn, a_name, g_xlh) values "
           "(?, 'C1', 250, 2, 500, ?, 'admin', '')",
           {no, A});
    messages.expectAsk(QStringLiteral("单据保存后将直接审核"), true, true);
    r = SaveAssembly(h);
    EXPECT_TRUE(r.approved) << r.outcome.text.toStdString();
    EXPECT_EQ(value("select cf_status from jxc_cfd"), "1");
    EXPECT_EQ(value("select t_sl from jxc_tkc where t_xlh='S1'"), "0");
    messages.verify();
}

// The lists the window reads and the staged lines it writes, on both engines: the goods the
// chooser and the pickers offer, a line staged through the line dialog's routine and copied under
// the number, the line refusals, and the query page's filters.
TEST_F(SplitBundle, ListsAndStagedLinesOnBothEngines) {
    const auto codes = [](QSqlQuery q) {
        QStringList out;
        while (q.next())
            out << q.value("g_sn").toString();
        return out;
    };
    const QString no = QStringLiteral("KB26121610001");
    // Split chooser: stock rows of A; bundle chooser: every enabled goods; neither the pseudo goods.
    EXPECT_EQ(codes(AssemblyChooserGoods(Assembly::Split, A, "CF26121610001", "")),
              (QStringList{"C1", "P1"}));
    EXPECT_EQ(codes(AssemblyChooserGoods(Assembly::Bundle, A, no, "")), (QStringList{"C1", "K1", "P1"}));
    EXPECT_EQ(codes(AssemblyChooserGoods(Assembly::Bundle, A, no, QStringLiteral("手机壳"))),
              (QStringList{"C1"}));
    // Bundle picker: stock rows of the warehouse, never the header goods.
    EXPECT_EQ(codes(AssemblyPickerGoods(Assembly::Bundle, B, "K1", "", "")), (QStringList{"P1"}));
    EXPECT_EQ(codes(AssemblyPickerGoods(Assembly::Split, A, "P1", "", "")), (QStringList{"C1", "K1"}));

    // Staged through the line dialog's routine: the serials must be in stock where the line leaves.
    AssemblyLineEdit e;
    e.kind = Assembly::Bundle;
    e.mode = LineMode::NewPick;
    e.goodsSn = "P1";
    e.warehouse = A;
    e.cost = Decimal(500);
    e.serials = "S9";
    EXPECT_EQ(ApplyAssemblyLine(e).text, QStringLiteral("串号：S9\r\n\r\n不存在，请重新输入！"));
    e.serials = "S2\r\n\r\nS3";
    ASSERT_TRUE(ApplyAssemblyLine(e).ok);
    EXPECT_EQ(e.qty.toString(), "2");
    e.goodsSn = "C1";
    e.serials.clear();
    e.cost = Decimal(5);
    e.qty = Decimal(11);
    EXPECT_EQ(ApplyAssemblyLine(e).text, QStringLiteral("被捆绑商品的数量不能大于库存数量！"));
    e.qty = Decimal(3);
    ASSERT_TRUE(ApplyAssemblyLine(e).ok);
    EXPECT_EQ(CopyAssemblyPicked(Assembly::Bundle, no, kDate, true), no);
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");
    EXPECT_EQ(rows("select g_sn, kb_sl, kb_zje, ck_sn, g_xlh from jxc_kbsp order by id"),
              (QList<QStringList>{{"P1", "2", "1000", A, "S2\r\nS3"}, {"C1", "3", "15", A, ""}}));
    QSqlQuery lines = AssemblyLines(no);
    ASSERT_TRUE(lines.next());
    EXPECT_EQ(lines.value("ck_name").toString(), QStringLiteral("主仓库"));
    lines.finish();

    // The line dialog's start for a stored line, and a split line's refusals.
    const qint64 lineId = value("select min(id) from jxc_kbsp").toLongLong();
    const AssemblyLineStart s = OpenAssemblyLine(Assembly::Bundle, LineMode::Pending, lineId, "P1");
    EXPECT_EQ(s.warehouse, A);
    EXPECT_EQ(s.qty.toString(), "2");
    AssemblyLineEdit split;
    split.kind = Assembly::Split;
    split.mode = LineMode::NewPick;
    split.goodsSn = "P1";
    split.warehouse = B;
    split.serials = "S1";
    EXPECT_EQ(ApplyAssemblyLine(split).text, QStringLiteral("串号：S1\r\n\r\n已存在，请重新输入！"));
    split.serials.clear();
    split.qty = Decimal(-1);
    EXPECT_EQ(ApplyAssemblyLine(split).text, QStringLiteral("数量必须大于0！"));

    // Query page: the period and the advanced filter's warehouse and employee.
    pending(Assembly::Bundle, "K1", 1, 300, "K-9", {{"C1", A, 1, 5, ""}});
    RunSql("update jxc_kbd set kb_status=1");
    AssemblyFilter f;
    f.from = kDate;
    f.to = kDate + " 23:59:59";
    EXPECT_EQ(codes(ApprovedAssemblies(Assembly::Bundle, f)), (QStringList{"K1"}));
    f.warehouse = B;
    EXPECT_EQ(codes(ApprovedAssemblies(Assembly::Bundle, f)), QStringList());
    f.warehouse.clear();
    f.userSn = "100001";
    f.goodsKey = QStringLiteral("套装");
    EXPECT_EQ(codes(ApprovedAssemblies(Assembly::Bundle, f)), (QStringList{"K1"}));
    f.from = "2026-12-17";
    EXPECT_EQ(codes(ApprovedAssemblies(Assembly::Bundle, f)), QStringList());
    // Deleting a pending number never takes an approved copy's lines.
    DeletePendingAssembly("KB26121610001");
    EXPECT_EQ(value("select count(*) from jxc_kbsp"), "1");
}

// Results going in at a cost other than their goods' leave the stock-weighted averages behind when
// cancelled: a case averaged into the stock of its warehouse and a set into a warehouse where it has
// none, while the other warehouse still holds one. Cancelled, each warehouse cost and goods average
// is the one before again.
TEST_F(SplitBundle, SplitCancelRestoresAveragesFromRemainingStock) {
    setStock("K1", A, 1, 280);
    ledgerRow("qc", "QC1", "K1", A, "2026-12-01", 1, 1, 280);
    RunSql("update jxc_goods set g_pjjj=280 where g_sn='K1'");
    const qint64 id =
        pending(Assembly::Split, "P1", 1, 500, "S1", {{"C1", A, 2, 8, ""}, {"K1", B, 1, 250, "K-001"}});
    const Snapshot before = snapshot();
    const QList<QStringList> othersBefore = others();

    ASSERT_TRUE(ApproveAssembly(Assembly::Split, id).ok);
    EXPECT_EQ(rows("select g_sn, ck_sn, kc_cbj from jxc_kcsp where g_sn in ('C1','K1') order by g_sn, ck_sn"),
              (QList<QStringList>{{"C1", A, "5.5"}, {"K1", A, "280"}, {"K1", B, "250"}}));
    EXPECT_EQ(rows("select g_sn, g_pjjj from jxc_goods where g_sn in ('C1','K1') order by g_sn"),
              (QList<QStringList>{{"C1", "5.5"}, {"K1", "265"}}));

    messages.expectAsk(CancelConfirmText("CF26121610001"), true);
    EXPECT_TRUE(UnapproveSplitDoc("CF26121610001"));
    expectRestored(before, othersBefore);
}
