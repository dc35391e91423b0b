// The document query over two months of approved documents: found on demand by period, text and
// kind, their lines, a serial followed through its movements, and a warehouse-bound operator.
#include "core/djcx.h"
#include "dataaccess.h"
#include "twomonths.h"

using namespace inventory;

namespace {
class DocQueryTest : public TwoMonthsShop {
protected:
    // "number kind party warehouse origin" per document.
    static QStringList found(const DocQuery& q, int offset = 0, int limit = 0) {
        const SourceRows r = FindDocuments(q, offset, limit);
        QStringList out;
        for (int i = 0; i < r.rows.size(); ++i)
            out << QStringList{r.value(i, "djh").toString(), r.value(i, "zflx").toString(),
                               r.value(i, "dwmc").toString(), r.value(i, "ckmc").toString(),
                               r.value(i, "ysdh").toString()}
                       .join(' ');
        return out;
    }
    // "number kind warehouse" per movement.
    static QStringList serialMoves(const QString& serial) {
        SourceRows r;
        EXPECT_TRUE(FindSerialMovements(serial, r));
        QStringList out;
        for (int i = 0; i < r.rows.size(); ++i)
            out << QStringList{r.value(i, "gl_djh").toString(), r.value(i, "djlx").toString(),
                               r.value(i, "ck_name").toString()}
                       .join(' ');
        return out;
    }
    static QString supplier() { return value("select ghs_name from jxc_ghsxx where ghs_sn='100001'"); }
    static QString customer() { return value("select kh_name from jxc_khxx where kh_sn='100001'"); }
};
} // namespace

TEST_F(DocQueryTest, DocumentsFoundByPeriodTextAndKind) {
    // A pending sale is no approved document; a gift exchange is always one.
    sale("XS26112510001", A, "2026-11-25", "N2", 1, 20, "");
    RunSql(
        "insert into jxc_dhd (gl_djh, hy_sn, dh_dhrq, dh_note, a_name, ck_sn) values ('DH26112610001', '', "
        "'2026-11-26', '', 'admin', ?)",
        {A});
    RunSql("insert into jxc_dhzp (gl_djh, g_sn, dh_sl, a_name) values ('DH26112610001', 'N2', 1, 'admin')");
    const QString a = QStringLiteral("主仓库"), b = QStringLiteral("配件仓库");
    const QString none = QStringLiteral("---------"), dash = QStringLiteral("------");
    EXPECT_EQ(
        found({"2026-11-01", "2026-11-30", "", ""}),
        (QStringList{"CJ26110510001 " + QStringLiteral("采购进货单 ") + supplier() + " " + a + " YS10001",
                     "CJ26110510002 " + QStringLiteral("采购进货单 ") + supplier() + " " + a + " YS10002",
                     "XS26112010001 " + QStringLiteral("商品销售单 ") + customer() + " " + b + " ",
                     // A transfer shows the warehouse it leaves and no party.
                     "DB26111010001 " + QStringLiteral("库存调拨单 ") + none + " " + a + " " + dash,
                     "DH26112610001 " + QStringLiteral("赠品兑换单 ") + none + " " + a + " " + dash}));
    struct Case {
        const char* name;
        DocQuery q;
        QStringList numbers;
    };
    const QList<Case> cases = {
        {"a remark only", {"", "", QStringLiteral("老客户"), ""}, {"XS26112010001"}},
        {"an original number", {"", "", "YS10002", ""}, {"CJ26110510002"}},
        {"part of a number",
         {"", "", "2612", ""},
         {"CT26121010001", "XS26120510001", "XT26120310001", "BS26120810001"}},
        {"one kind", {"2026-12-01", "2026-12-16", "", QStringLiteral("采购退货单")}, {"CT26121010001"}},
        {"the last day counts whole", {"2026-12-05", "2026-12-05", "", ""}, {"XS26120510001"}},
        {"an underscore is no wildcard", {"", "", "XS_6", ""}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SourceRows r = FindDocuments(c.q);
        QStringList numbers;
        for (int i = 0; i < r.rows.size(); ++i)
            numbers << r.value(i, "djh").toString();
        EXPECT_EQ(numbers, c.numbers);
    }
    // The first page of the whole list, then the next.
    const QStringList all = found({});
    ASSERT_EQ(all.size(), 9);
    EXPECT_EQ(found({}, 0, 4), all.mid(0, 4));
    EXPECT_EQ(found({}, 4, 4), all.mid(4, 4));

    // Lines by the number's prefix; a gift exchange's lines carry no serials and it has no print.
    const SourceRows lines = DocumentLines("DB26111010001");
    ASSERT_EQ(lines.rows.size(), 1);
    EXPECT_EQ(lines.value(0, "g_name").toString(), QStringLiteral("翻盖手机"));
    EXPECT_EQ(Decimal::fromVariant(lines.value(0, "sl")).toString(), "1");
    EXPECT_EQ(lines.value(0, "g_xlh").toString(), "M-3");
    const SourceRows gifts = DocumentLines("DH26112610001");
    ASSERT_EQ(gifts.rows.size(), 1);
    EXPECT_EQ(gifts.value(0, "g_xlh").toString(), "");
    EXPECT_TRUE(DocumentLines("ZZ1").rows.isEmpty());
    EXPECT_FALSE(DocQueryPrintable("DH26112610001"));
    EXPECT_TRUE(DocQueryPrintable("DB26111010001"));
    EXPECT_EQ(DocumentLinesCaption("DB1"), QStringLiteral("单据DB1的详细内容："));
}

TEST_F(DocQueryTest, SerialFollowedThroughItsMovements) {
    const QString a = QStringLiteral("主仓库"), b = QStringLiteral("配件仓库");
    // Newest first: back from the customer, sold, moved to B (its two rows), bought.
    const QStringList m3{"XT26120310001 " + QStringLiteral("顾客退货 ") + b,
                         "XS26112010001 " + QStringLiteral("商品销售 ") + b,
                         "DB26111010001 " + QStringLiteral("库存调拨单 ") + a,
                         "DB26111010001 " + QStringLiteral("库存调拨单 ") + b,
                         "CJ26110510001 " + QStringLiteral("采购进货 ") + a};
    EXPECT_EQ(serialMoves("  M-3 ").join('|').toStdString(), m3.join('|').toStdString());
    // No serial is "M-": every movement whose list contains it, the opening entry among them.
    const QStringList partial = serialMoves("M-");
    EXPECT_EQ(partial.size(), 6);
    EXPECT_EQ(partial.last(), " " + QStringLiteral(" 主仓库"));
    // An underscore matches itself only.
    EXPECT_TRUE(serialMoves("M_3").isEmpty());
    SourceRows r;
    EXPECT_EQ(FindSerialMovements("  ", r).text, kEnterSerialText);

    // A warehouse-bound operator of 配件仓库 sees its movements and documents only.
    loginWithRight("rcgl", 14);
    RunSql("update jxc_ckxx set ck_asn='' where ck_sn<>?", {B});
    params("cs_cgyh=1");
    EXPECT_EQ(serialMoves("M-3"), (QStringList{m3[0], m3[1], m3[3]}));
    QStringList numbers;
    const SourceRows docs = FindDocuments({});
    for (int i = 0; i < docs.rows.size(); ++i)
        numbers << docs.value(i, "djh").toString();
    EXPECT_EQ(numbers, (QStringList{"XS26112010001", "XT26120310001"}));
}

TEST_F(DocQueryTest, SaleRemarkCorrected) {
    SaleRemark r;
    ASSERT_TRUE(ReadSaleRemark("XS26112010001", r));
    EXPECT_EQ(r.date, "2026-11-20");
    EXPECT_EQ(r.note, QStringLiteral("老客户"));
    // Typed or pasted characters are stored as data, made full-width.
    const Outcome o = SaveSaleRemark("XS26112010001", QStringLiteral("  换货'100%  "));
    EXPECT_EQ(o.text, kRemarkSavedText);
    EXPECT_EQ(value("select ls_note from jxc_lsxsd where gl_djh='XS26112010001'"),
              QStringLiteral("换货‘100％"));
    // Only an approved sale has a remark to correct here.
    EXPECT_FALSE(ReadSaleRemark("CJ26110510001", r));
    EXPECT_FALSE(SaveSaleRemark("CJ26110510001", "x").ok);
    EXPECT_EQ(value("select j_note from jxc_jhd where j_sn='CJ26110510001'"), "");
}
