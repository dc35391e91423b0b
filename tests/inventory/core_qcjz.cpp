// Opening stock entered per goods and warehouse: what an entry writes, its change and deletion while
// the goods has not moved there, and the refusals once it has.
#include "core/qcjz.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "invfixture.h"

using namespace inventory;

namespace {
// N1 is the goods item under test in warehouses A and B. An entry touches the stock row, the
// ledger, the serials, the goods' own totals and the month's figures, so the helpers read these
// back for comparison before and after each step.
class OpeningStock : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        addGoods("N1", QStringLiteral("新手机"), 0, 1000);
        // The 450 must come back as the cost proposed by the add form, and the remark as gl_note
        // of the opening ledger row.
        RunSql("update jxc_goods set g_jj=450, g_bz='备注N1' where g_sn='N1'");
    }
    // With change false the entry is added and refused if one exists there; with change true it
    // replaces the existing one.
    static Outcome save(const QString& wh, double qty, double cost, const QString& serials,
                        bool change = false) {
        return SaveOpeningEntry({"N1", wh, Decimal::fromDouble(qty), Decimal::fromDouble(cost), serials},
                                change);
    }
    // Stock row, opening ledger rows and serials of N1 in the warehouse.
    static QList<QList<QStringList>> state(const QString& wh) {
        QList<QList<QStringList>> s;
        s << rows("select kc_sl, kc_zsl, kc_cbj, kc_xssl from jxc_kcsp where g_sn='N1' and ck_sn=?", {wh});
        // There is no filter on gl_flag, so a stray ledger row of another kind would also make two
        // states differ.
        s << rows(
            "select gl_flag, gl_djh, gl_kdrq, gl_dj, gl_sl, gl_zje, gl_je, gl_kc, gl_kczje, gl_pjjj, "
            "ghs_name, "
            "gl_note, g_xlh, a_name, gl_checker from jxc_goodslist where g_sn='N1' and ck_sn=? order by id",
            {wh});
        s << rows("select t_xlh, t_sl, t_jhrq from jxc_tkc where g_sn='N1' and ck_sn=? order by id", {wh});
        return s;
    }
    // These rows are per warehouse and not per goods, so other goods count in them and a test can
    // only check the difference from a figure read earlier.
    static QStringList monthFigures(const QString& wh) {
        return {num("select js_sl from jxc_kcjs where js_rq='2026-12' and ck_sn=?", {wh}),
                num("select js_zje from jxc_kcjs where js_rq='2026-12' and ck_sn=?", {wh})};
    }
};
} // namespace

TEST_F(OpeningStock, AddChangeAndDeleteWhileUntouched) {
    const QStringList monthBefore = monthFigures(A);
    const auto before = state(A);
    OpeningForm form;
    ASSERT_TRUE(StartOpeningAdd("N1", A, form));
    EXPECT_EQ(form.cost.toString(), "450");
    EXPECT_EQ(form.warehouseName, QStringLiteral("主仓库"));

    // Line ends are mixed and the text closes with an empty line, yet it must count as three
    // serials, equal to the quantity. They are stored joined by CR LF in the ledger row and one by
    // one, each with quantity 1, in jxc_tkc.
    ASSERT_TRUE(save(A, 3, 5, "N-1\nN-2\r\nN-3\n"));
    EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn='N1' and ck_sn=?", {A}), "3");
    EXPECT_EQ(
        rows("select gl_flag, gl_djh, gl_kdrq, gl_sl, gl_zje, gl_kc, gl_kczje, ghs_name, gl_note, g_xlh from "
             "jxc_goodslist where g_sn='N1'"),
        (QList<QStringList>{{"qc", "", "2026-12-16", "3", "15", "3", "15", QStringLiteral("期初建账"),
                             QStringLiteral("备注N1"), "N-1\r\nN-2\r\nN-3"}}));
    EXPECT_EQ(num("select g_kc from jxc_goods where g_sn='N1'"), "3");
    EXPECT_EQ(num("select g_pjjj from jxc_goods where g_sn='N1'"), "5");
    EXPECT_EQ(monthFigures(A), (QStringList{(Decimal::fromString(monthBefore[0]) + Decimal(3)).toString(),
                                            (Decimal::fromString(monthBefore[1]) + Decimal(15)).toString()}));
    EXPECT_EQ(rows("select t_xlh, t_sl from jxc_tkc where g_sn='N1' and ck_sn=? order by id", {A}),
              (QList<QStringList>{{"N-1", "1"}, {"N-2", "1"}, {"N-3", "1"}}));

    // The change shows the entry, then replaces figures and serials: 3 at 5 becomes 2 at 6.
    ASSERT_TRUE(StartOpeningChange("N1", A, form));
    EXPECT_EQ(form.qty.toString(), "3");
    EXPECT_EQ(form.serials, "N-1\nN-2\nN-3");
    // The old entry has to be taken out before the new one counts: the month ends at its starting
    // figures plus 2 and 12, not plus 5 and 27. N-2 is in both lists, so the entry's own serial
    // must not be refused as existing.
    ASSERT_TRUE(save(A, 2, 6, "N-2\nN-4", true));
    EXPECT_EQ(num("select kc_zsl from jxc_kcsp where g_sn='N1' and ck_sn=?", {A}), "2");
    EXPECT_EQ(rows("select gl_sl, gl_kc, gl_kczje, gl_pjjj, g_xlh from jxc_goodslist where g_sn='N1'"),
              (QList<QStringList>{{"2", "2", "12", "6", "N-2\r\nN-4"}}));
    EXPECT_EQ(num("select g_kc from jxc_goods where g_sn='N1'"), "2");
    EXPECT_EQ(monthFigures(A), (QStringList{(Decimal::fromString(monthBefore[0]) + Decimal(2)).toString(),
                                            (Decimal::fromString(monthBefore[1]) + Decimal(12)).toString()}));
    EXPECT_EQ(rows("select t_xlh from jxc_tkc where g_sn='N1' order by id"),
              (QList<QStringList>{{"N-2"}, {"N-4"}}));

    // Deleted while untouched: everything the entry wrote is gone, and the log says so.
    ASSERT_TRUE(DeleteOpeningEntry("N1", A));
    const auto after = state(A);
    // Equality covers the stock row as well: it must be as it was before the entry, not merely
    // emptied.
    EXPECT_EQ(after, before);
    EXPECT_EQ(num("select g_kc from jxc_goods where g_sn='N1'"), "0");
    EXPECT_EQ(monthFigures(A), monthBefore);
    EXPECT_TRUE(
        value("select log_note from jxc_log order by id desc limit 1")
            .startsWith(QStringLiteral("删除期初建账商品数据商品编号：N1，商品名称：新手机，操作员：admin")));
}

TEST_F(OpeningStock, EntriesThatAreRefused) {
    ASSERT_TRUE(save(A, 2, 5, "N-1\nN-2"));
    struct Case {
        const char* name;
        QString wh;
        double qty;
        QString serials;
        QString refusal;
    };
    // Serials are optional, but once given their number must equal the quantity. The empty line in
    // the second case is not counted, leaving 2 serials for 3 pieces. N-2 lies in A and is refused
    // in B, so a serial is unique for the goods across warehouses.
    const QList<Case> cases = {
        {"more serials than the quantity", B, 2, "X-1\nX-2\nX-3", kTooManySerialsText},
        {"fewer serials than the quantity", B, 3, "X-1\n\nX-2", kTooFewSerialsText},
        {"a serial twice", B, 2, "X-1\nX-1", QStringLiteral("串号重复：X-1")},
        {"a serial the goods already has elsewhere", B, 1, "N-2", QStringLiteral("串号已存在：N-2")},
        {"the goods opened a second time", A, 1, "", kOpeningExistsText},
        {"a negative quantity", B, -1, "", QStringLiteral("期初数量不能小于0！")},
    };
    const auto before = snapshot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome o = save(c.wh, c.qty, 5, c.serials);
        EXPECT_FALSE(o.ok);
        EXPECT_EQ(o.text, c.refusal);
        // Checked inside the loop, so a refused entry that wrote something is reported under its
        // own case.
        EXPECT_EQ(snapshot(), before);
    }
    OpeningForm form;
    EXPECT_EQ(StartOpeningAdd("N1", A, form).text, kOpeningExistsText);
    // In the other warehouse the same goods opens with a stock row of its own; without serials any
    // quantity goes.
    ASSERT_TRUE(StartOpeningAdd("N1", B, form));
    ASSERT_TRUE(save(B, 4, 7, ""));
    EXPECT_EQ(num("select g_kc from jxc_goods where g_sn='N1'"), "6");
    // The average over both warehouses: (2 x 5 + 4 x 7) / 6.
    EXPECT_EQ(num("select g_pjjj from jxc_goods where g_sn='N1'"), "6.333");
}

TEST_F(OpeningStock, ChangeAndDeletionRefusedOnceSold) {
    ASSERT_TRUE(save(A, 2, 5, "N-1\nN-2"));
    ASSERT_TRUE(save(B, 1, 5, "N-3"));
    // The sale goes straight into the tables and moves no stock until ApproveDoc runs below. It
    // sells N-1, one of the two pieces opened in A, at the entry's cost of 5.
    RunSql(
        "insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, ls_xsrq, ls_yfje, ls_sfje, u_sn, a_name, ls_status, "
        "ls_jsfs, "
        "ls_kmmc) values ('XS26121610001', '100001', ?, '2026-12-16', 900, 900, '100001', 'admin', 0, 1, ?)",
        {A, QStringLiteral("现金")});
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_je, ls_zje, ls_cbj, ls_zcb, ls_dzl, "
           "ls_cksl, g_xlh, "
           "t_zp, a_name) values ('XS26121610001', 'N1', 900, 1, 900, 900, 5, 5, 1, 1, 'N-1', '', 'admin')");
    // The id is read without a condition, which relies on this being the only sale in the table.
    // The callback answers yes to whatever the approval asks.
    const ApprovalOutcome sold = ApproveDoc("XS", value("select id from jxc_lsxsd").toLongLong(),
                                            [](const QString&, const QString&) { return true; });
    ASSERT_TRUE(sold.ok) << sold.text.toStdString();
    // Business is judged per goods and warehouse: the sale from A leaves the entry in B open.
    EXPECT_TRUE(GoodsHasBusiness("N1", A));
    EXPECT_FALSE(GoodsHasBusiness("N1", B));
    OpeningForm form;
    EXPECT_EQ(StartOpeningChange("N1", A, form).text, kOpeningBusinessText);
    // Saving checks for movements itself and does not rely on the form having been refused. Five
    // pieces without serials would otherwise be a valid entry.
    EXPECT_EQ(save(A, 5, 5, "", true).text, kOpeningBusinessText);
    const auto before = snapshot();
    EXPECT_EQ(DeleteOpeningEntry("N1", A).text, kOpeningDeleteBusinessText);
    EXPECT_EQ(snapshot(), before);
    // Where it has not moved the entry stays open.
    ASSERT_TRUE(StartOpeningChange("N1", B, form));
    // Only the cost changes, from 5 to 8; the entry keeps its own serial N-3.
    EXPECT_TRUE(save(B, 1, 8, "N-3", true));
    // The stock list marks the goods that moved.
    const SourceRows listed = OpeningStockSource(A).fetch(SourceParams{});
    ASSERT_EQ(listed.rows.size(), 3); // P1, C1 of the shop and N1
    for (int i = 0; i < listed.rows.size(); ++i)
        if (listed.value(i, "g_sn") == "N1") {
            EXPECT_EQ(listed.value(i, "business").toInt(), 1);
        }
    const SourceRows goods = OpeningGoodsSource(B).fetch(SourceParams{});
    QStringList opened;
    for (int i = 0; i < goods.rows.size(); ++i)
        if (goods.value(i, "opened").toInt() == 1) opened << goods.value(i, "g_sn").toString();
    // The mark belongs to the warehouse asked for: C1 has stock in A only and so is not opened in
    // B. The comparison also fixes the order of the list.
    EXPECT_EQ(opened, (QStringList{"N1", "P1"}));
}
