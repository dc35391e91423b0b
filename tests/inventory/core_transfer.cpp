// Transfers through their rules: scans and line edits on the entry page, the save, the approval in
// the registry's shape and its cancellation, with stock, cost, ledger, month and serial rows compared.
#include "core/kcdb.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "invfixture.h"
#include "session.h"
#include "unapprovestock.h"

using namespace inventory;

namespace {
const QString kDate = QStringLiteral("2026-12-16");

class Transfer : public InventoryTest {
protected:
    // The entry page's lines under the number drawn for today.
    QString entry(const QStringList& scans) {
        QString no = DrawEntryDocNo(TransferTables(), kDate);
        for (const QString& s : scans) {
            const ScanResult r = ScanTransferCode({s, A, no, kDate});
            EXPECT_TRUE(r.outcome.ok) << s.toStdString() << " " << r.outcome.text.toStdString();
            no = r.docNo;
        }
        return no;
    }
    SaveResult save(const QString& no, const QString& note = QString()) {
        messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true, true);
        const SaveResult r = SaveTransfer({no, A, B, QStringLiteral("主仓库"), QStringLiteral("配件仓库"), "100001",
                                           kDate, note});
        messages.verify();
        return r;
    }
    qint64 headerId(const QString& no) {
        return value("select id from jxc_kcdbd where gl_djh=?", {no}).toLongLong();
    }
    // A pending transfer A -> B of the given lines (goods, quantity, serials), written directly.
    QString pending(const QList<std::tuple<QString, int, QString>>& lines) {
        const QString no = QStringLiteral("DB26121610009");
        RunSql("insert into jxc_kcdbd (gl_djh, ck_out, ck_in, db_dbrq, db_status, db_checker, db_chkrq, u_sn, "
               "a_name) values (?, ?, ?, ?, 0, '', '', '100001', 'admin')",
               {no, A, B, kDate});
        for (const auto& [g, q, s] : lines)
            RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl, db_dj, db_sj, db_zje, a_name, g_xlh) values (?, ?, ?, "
                   "500, 900, ?, 'admin', ?)",
                   {no, g, q, q * 500, s});
        return no;
    }
};
} // namespace

// A phone by its serial and a plain goods item by its code go from A to B, are approved and cancelled:
// both warehouses' stock and cost, the ledger pair per line, the month rows and the serial all move,
// and the cancellation leaves every table as before the approval.
TEST_F(Transfer, SerialAndPlainGoodsApprovedAndCancelled) {
    const QString no = entry({"S1", "C1"});
    EXPECT_EQ(no, "DB26121610001");
    // The same serial again, even inside a typed list, is refused.
    const ScanResult again = ScanTransferCode({"S1", A, no, kDate});
    EXPECT_EQ(again.outcome.text, QStringLiteral("该串号的手机已经存在，不能重复添加！"));
    const ScanResult unknown = ScanTransferCode({"NOPE", A, no, kDate});
    EXPECT_EQ(unknown.outcome.text, QStringLiteral("没有找到与该条码或串号匹配的商品，请检查！"));

    // Four cases through the line editor.
    const qint64 caseLine = value("select id from jxc_dbsp where g_sn='C1'").toLongLong();
    LineEdit e;
    e.mode = LineMode::Entry;
    e.rowId = caseLine;
    e.goodsSn = "C1";
    e.outWarehouse = A;
    e.qty = 4;
    e.price = 5;
    e.salePrice = 20;
    e.shownStock = OpenLineEditor(LineMode::Entry, caseLine, "C1", A).stock;
    EXPECT_TRUE(ApplyLineEdit(e).ok);
    EXPECT_EQ(rows("select g_sn, db_sl, db_dj, db_zje, g_xlh from jxc_dbsp where gl_djh=? order by id", {no}),
              (QList<QStringList>{{"P1", "1", "500", "500", "S1"}, {"C1", "4", "5", "20", ""}}));

    const SaveResult s = save(no, QStringLiteral("调给配件仓"));
    ASSERT_TRUE(s.saved);
    EXPECT_FALSE(s.approved);
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加未审核库存调拨单DB26121610001，共2种商品"));
    const Snapshot before = snapshot();

    const ApprovalOutcome a = ApproveTransfer(headerId(no));
    ASSERT_TRUE(a.ok) << a.text.toStdString();
    EXPECT_EQ(rows("select db_status, db_checker, db_chkrq from jxc_kcdbd where gl_djh=?", {no}),
              (QList<QStringList>{{"1", "admin", kDate}}));
    // In-rows first, then out-rows; the running figures recomputed from each pair's history.
    EXPECT_EQ(rows("select g_sn, ck_sn, gl_sl, gl_zje, gl_je, gl_sysl, gl_dj, ghs_name, g_xlh, gl_kc, gl_pjjj, gl_kczje, "
                   "u_name, gl_checker, gl_note from jxc_goodslist where gl_djh=? order by id",
                   {no}),
              (QList<QStringList>{
                  {"P1", B, "1", "500", "500", "1", "500", QStringLiteral("调拨入库"), "S1", "2", "550", "1100",
                   QStringLiteral("默认员工"), "admin", QStringLiteral("调给配件仓")},
                  {"C1", B, "4", "20", "20", "4", "5", QStringLiteral("调拨入库"), "", "4", "5", "20",
                   QStringLiteral("默认员工"), "admin", QStringLiteral("调给配件仓")},
                  {"P1", A, "-1", "-500", "-500", "1", "500", QStringLiteral("调拨出库"), "S1", "2", "500", "1000",
                   QStringLiteral("默认员工"), "admin", QStringLiteral("调给配件仓")},
                  {"C1", A, "-4", "-20", "-20", "4", "5", QStringLiteral("调拨出库"), "", "6", "5", "30",
                   QStringLiteral("默认员工"), "admin", QStringLiteral("调给配件仓")}}));
    EXPECT_EQ(rows("select g_sn, ck_sn, kc_sl, kc_zsl, kc_cbj, kc_xssl from jxc_kcsp where g_sn<>'00000000' "
                   "order by g_sn, ck_sn"),
              (QList<QStringList>{{"C1", A, "6", "6", "5", "0"},
                                  {"C1", B, "4", "4", "5", "0"},
                                  {"P1", A, "2", "2", "500", "0"},
                                  {"P1", B, "2", "2", "550", "0"}}));
    EXPECT_EQ(rows("select ck_sn, t_xlh, t_sl, t_jhrq from jxc_tkc where t_xlh in ('S1','S9') order by ck_sn, t_xlh"),
              (QList<QStringList>{{B, "S1", "1", kDate}, {B, "S9", "1", "2026-11-01"}}));
    // A moves 500 + 20 out, B takes it in; the goods' total stock does not change.
    EXPECT_EQ(rows("select ck_sn, js_sl, js_zje from jxc_kcjs where js_rq='2026-12' order by ck_sn"),
              (QList<QStringList>{{A, "8", "1030"}, {B, "6", "1120"}}));
    EXPECT_EQ(rows("select g_sn, g_kc from jxc_goods where g_sn in ('P1','C1') order by g_sn"),
              (QList<QStringList>{{"C1", "10"}, {"P1", "4"}}));
    EXPECT_EQ(value("select log_note from jxc_log order by id desc limit 1"),
              QStringLiteral("增加已审核库存调拨单DB26121610001，共2种商品"));

    // Approving it again posts nothing and has nothing to say.
    const ApprovalOutcome twice = ApproveTransfer(headerId(no));
    EXPECT_FALSE(twice.ok);
    EXPECT_TRUE(twice.text.isEmpty());
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_djh=?", {no}), "4");

    messages.expectAsk(CancelConfirmText(no), true);
    EXPECT_TRUE(UnapproveTransferDoc(no));
    const Snapshot after = snapshot();
    for (auto it = before.begin(); it != before.end(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << it.key().toStdString();
    EXPECT_EQ(value("select db_status from jxc_kcdbd where gl_djh=?", {no}), "0");
}

// Refusals of the approval, each leaving the document pending with nothing posted.
TEST_F(Transfer, ApprovalRefusals) {
    struct Case {
        const char* what;
        QList<std::tuple<QString, int, QString>> lines;
        std::function<void()> meanwhile;
        QString text; // part of the refusal
    };
    const QList<Case> cases = {
        {"a serial sold meanwhile", {{"P1", 1, "S2"}}, [] { RunSql("update jxc_tkc set t_sl=0 where t_xlh='S2'"); },
         "S2"},
        {"a serial moved to B meanwhile", {{"P1", 1, "S3"}},
         [] { RunSql("update jxc_tkc set ck_sn='100002' where t_xlh='S3'"); }, "S3"},
        {"one serial on two lines", {{"P1", 1, "S1"}, {"P1", 1, "S1"}}, [] {}, "S1"},
        {"the handler deleted", {{"C1", 1, ""}}, [] { RunSql("delete from jxc_user where u_sn='100001'"); },
         QStringLiteral("该单据的经办人或仓库资料已不存在，不能审核！")},
        {"the goods deleted", {{"C1", 1, ""}}, [] { RunSql("delete from jxc_goods where g_sn='C1'"); },
         QStringLiteral("该单据中的商品“C1”已不存在，不能审核！")},
        {"more than in stock", {{"C1", 11, ""}}, [] {}, QStringLiteral("”：不能出库！")},
        {"a later pending stocktake", {{"C1", 1, ""}},
         [] {
             RunSql("insert into jxc_kcpd (gl_djh, pd_rq, pd_status, ck_sn) values ('PD26121710001', '2026-12-17', 0, "
                    "'100001')");
         },
         QStringLiteral("还有未审核的库存盘点单")},
    };
    for (const Case& c : cases) {
        const Snapshot start = snapshot();
        const QString no = pending(c.lines);
        c.meanwhile();
        const Snapshot before = snapshot();
        const ApprovalOutcome a = ApproveTransfer(headerId(no));
        EXPECT_FALSE(a.ok) << c.what;
        EXPECT_TRUE(a.text.contains(c.text)) << c.what << ": " << a.text.toStdString();
        EXPECT_EQ(value("select db_status from jxc_kcdbd where gl_djh=?", {no}), "0") << c.what;
        EXPECT_EQ(snapshot(), before) << c.what;
        // Undo the case for the next one.
        RunSql("delete from jxc_kcdbd");
        RunSql("delete from jxc_dbsp");
        RunSql("delete from jxc_kcpd");
        RunSql("update jxc_tkc set t_sl=1, ck_sn='100001' where t_xlh in ('S1','S2','S3')");
        if (value("select count(*) from jxc_user where u_sn='100001'") == "0")
            RunSql("insert into jxc_user (u_sn, u_name, u_kc) values ('100001', '默认员工', 1)");
        if (value("select count(*) from jxc_goods where g_sn='C1'") == "0") addGoods("C1", QStringLiteral("手机壳"), 5, 20);
        (void)start;
    }
}

// The line editor refuses what would post wrong: a serial not in stock in the out-warehouse, one
// listed twice, no quantity, more than the shown stock; its serial list sets the quantity.
TEST_F(Transfer, LineEditorChecks) {
    const QString no = entry({"C1"});
    const qint64 line = value("select id from jxc_dbsp").toLongLong();
    struct Case {
        QString goods, serials;
        int qty;
        QString text; // empty: accepted
        QString storedQty;
    };
    const QList<Case> cases = {
        {"P1", "S1\r\n\r\nS2", 9, "", "2"},
        {"P1", "S1\r\nS9", 1, QStringLiteral("串号：\r\nS9\r\n\r\n不存在，请重新输入！"), ""},
        {"P1", "S1\r\nS1", 1, QStringLiteral("串号：S1重复，请重新输入！"), ""},
        {"C1", "", 0, QStringLiteral("数量必须大于0，重新输入！"), ""},
        {"C1", "", 11, QStringLiteral("调拨数量不能大于库存数量，重新输入！"), ""},
        {"C1", "", 10, "", "10"},
    };
    for (const Case& c : cases) {
        RunSql("update jxc_dbsp set g_sn=? where id=?", {c.goods, line});
        LineEdit e;
        e.mode = LineMode::Entry;
        e.rowId = line;
        e.goodsSn = c.goods;
        e.outWarehouse = A;
        e.qty = c.qty;
        e.price = 5;
        e.serials = c.serials;
        e.shownStock = OpenLineEditor(LineMode::Entry, line, c.goods, A).stock;
        const Outcome o = ApplyLineEdit(e);
        EXPECT_EQ(o.text, c.text) << c.serials.toStdString();
        if (c.text.isEmpty()) {
            EXPECT_EQ(num("select db_sl from jxc_dbsp where id=?", {line}), c.storedQty);
        }
    }
    // With basis 1 the amount is the selling price's, to the cent with cs_zjews.
    params("cs_dbdj=1, cs_zjews=1");
    EXPECT_EQ(TransferLineAmount(Decimal::fromString("1.005"), 5, Decimal::fromString("20.01")).toString(), "20.11");
    (void)no;
}

// The pending page: redating moves header and lines to a number of the new date (a number another
// operator holds is passed over), deleting the last line deletes the document.
TEST_F(Transfer, PendingRedateAndDelete) {
    const QString no = pending({{"C1", 1, ""}, {"C1", 2, ""}});
    RunSql("insert into jxc_dbsp (gl_djh, g_sn, db_sl, a_name) values ('DB26121810001', 'C1', 1, 'other')");
    const QString moved = RedatePendingTransfer(no, "DB26121810001", "2026-12-18");
    EXPECT_EQ(moved, "DB26121810002");
    EXPECT_EQ(rows("select gl_djh, db_dbrq from jxc_kcdbd"), (QList<QStringList>{{moved, "2026-12-18"}}));
    EXPECT_EQ(value("select count(*) from jxc_dbsp where gl_djh=?", {moved}), "2");
    QList<qint64> ids;
    for (const QStringList& r : rows("select id from jxc_dbsp where gl_djh=?", {moved}))
        ids << r[0].toLongLong();
    EXPECT_FALSE(DeletePendingLine(moved, ids[0]));
    EXPECT_TRUE(DeletePendingLine(moved, ids[1]));
    EXPECT_EQ(value("select count(*) from jxc_kcdbd"), "0");
}

// With cs_shdj the save approves at once, without the approval right; a later stocktake leaves the
// document saved and pending with its message.
TEST_F(Transfer, ApprovedOnSaving) {
    params("cs_shdj=1");
    const QString no = entry({"C1"});
    messages.expectAsk(QStringLiteral("单据保存后将直接审核，是否确认保存？"), true, true);
    SaveResult s = SaveTransfer({no, A, B, QStringLiteral("主仓库"), QStringLiteral("配件仓库"), "100001", kDate, ""});
    messages.verify();
    EXPECT_TRUE(s.saved);
    EXPECT_TRUE(s.approved);
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn='C1' and ck_sn=?", {B}), "1");

    RunSql("insert into jxc_kcpd (gl_djh, pd_rq, pd_status, ck_sn) values ('PD26121710001', '2026-12-17', 1, ?)", {A});
    const QString second = entry({"C1"});
    messages.expectAsk(QStringLiteral("单据保存后将直接审核，是否确认保存？"), true, true);
    s = SaveTransfer({second, A, B, QStringLiteral("主仓库"), QStringLiteral("配件仓库"), "100001", kDate, ""});
    messages.verify();
    EXPECT_TRUE(s.saved);
    EXPECT_FALSE(s.approved);
    EXPECT_TRUE(s.outcome.text.contains(QStringLiteral("之后已做过盘点"))) << s.outcome.text.toStdString();
    EXPECT_EQ(value("select db_status from jxc_kcdbd where gl_djh=?", {second}), "0");
}

// The save's checks in their order; nothing is written by a refusal.
TEST_F(Transfer, SaveRefusals) {
    EXPECT_EQ(SaveTransfer({"DB26121610001", A, B, "a", "b", "100001", kDate, ""}).outcome.text,
              QStringLiteral("没有调拨商品，不能保存！"));
    const QString no = entry({"C1"});
    struct Case {
        TransferHeader h;
        QString text;
    };
    const QList<Case> cases = {
        {{no, A, B, "a", "b", "", kDate, ""}, QStringLiteral("请选择经办人！")},
        {{no, "", B, "", "b", "100001", kDate, ""}, QStringLiteral("请选择调出仓库！")},
        {{no, A, "", "a", "", "100001", kDate, ""}, QStringLiteral("请选择调入仓库！")},
        // Two warehouses of one name are taken for the same.
        {{no, A, B, "a", "a", "100001", kDate, ""}, QStringLiteral("调出仓库与调入仓库不能相同！")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveTransfer(c.h).outcome.text, c.text);
    RunSql("update jxc_dbsp set db_sl=11");
    EXPECT_TRUE(SaveTransfer({no, A, B, "a", "b", "100001", kDate, ""}).outcome.text.contains(QStringLiteral("不能出库！")));
    EXPECT_EQ(value("select count(*) from jxc_kcdbd"), "0");
}

// With the selling price as basis the in-warehouse's cost and the ledger's average take the
// selling-price amount, while the line keeps the cost price.
TEST_F(Transfer, SellingPriceBasisGoesIntoTheReceivingCost) {
    params("cs_dbdj=1");
    const QString no = entry({"S1"});
    EXPECT_EQ(rows("select db_dj, db_sj, db_zje from jxc_dbsp where gl_djh=?", {no}),
              (QList<QStringList>{{"500", "900", "900"}}));
    ASSERT_TRUE(save(no).saved);
    ASSERT_TRUE(ApproveTransfer(headerId(no)).ok);
    // (600 + 900) / 2
    EXPECT_EQ(num("select kc_cbj from jxc_kcsp where g_sn='P1' and ck_sn=?", {B}), "750");
    EXPECT_EQ(num("select gl_pjjj from jxc_goodslist where gl_djh=? and ck_sn=?", {no, B}), "750");
    EXPECT_EQ(TransferTemplate(), "kcdbd2");
}
