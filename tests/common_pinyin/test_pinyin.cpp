#include "dataaccess.h"
#include "pinyin.h"
#include "testkit.h"
#include <gtest/gtest.h>

TEST(GetPinyinCode, Names) {
    const std::pair<const char*, const char*> cases[] = {
        {"苹果6s", "PG6S"},
        {"iPhone", "IPHONE"},
        {"诺基亚", "NJY"},
        {"", ""},
        {"默认类别", "MRLB"},
        // Single-byte signs give nothing and leave the next character alone.
        {"华为 Mate", "HWMATE"},
        {"OPPO R9", "OPPOR9"},
        {"A B", "AB"},
        {"A-B", "AB"},
        {" 小米", "XM"},
        {"三星(S7)", "SXS7"},
        // Second-level characters, full-width signs and letters have no initial.
        {"亍丌", ""},
        {"亍果", "G"},
        {"苹果，ＡＢ", "PG"},
        // A character GBK cannot hold is left out without cutting the name short.
        {"苹😀果", "PG"},
        {"啊座", "AZ"},
        // The euro sign is one byte in GBK: skipped on its own, the digits after it stay.
        {"充值卡€50", "CZK50"},
    };
    for (const auto& [in, out] : cases)
        EXPECT_EQ(GetPinyinCode(QString::fromUtf8(in)), QString::fromLatin1(out)) << in;
}

TEST(GetPinyinCode, RawGbkBytes) {
    // A lead byte without its trail byte at the end is dropped; signs before it still count.
    EXPECT_EQ(GetPinyinCodeOfGbk(QByteArray("\xC6\xBB"
                                            "a-\xB9",
                                            5)),
              QStringLiteral("PA"));
    // A two-byte unit is taken as a whole even when its trail byte looks like a Latin letter (GBK
    // trail bytes reach down to 0x40).
    EXPECT_EQ(GetPinyinCodeOfGbk(QByteArray("\x81\x41z", 3)), QStringLiteral("Z"));
    // 0x80 (the euro sign) and 0xFF are single bytes, never lead bytes.
    EXPECT_EQ(GetPinyinCodeOfGbk(QByteArray("\xB3\xE4\x80"
                                            "50\xFF"
                                            "A",
                                            7)),
              QStringLiteral("C50A"));
}

TEST(GetPinyinInitial, RangeEnds) {
    struct Case {
        unsigned code;
        const char* letter;
    };
    const Case cases[] = {
        {0xB0A0, ""},  {0xB0A1, "A"}, {0xB0C4, "A"}, {0xB0C5, "B"}, {0xB9FD, "G"}, {0xB9FE, "H"},
        {0xBBF6, "H"}, {0xBBF7, "J"}, {0xC5B6, "O"}, {0xC5BD, "O"}, {0xC5BE, "P"}, {0xCDD9, "T"},
        {0xCDDA, "W"}, {0xD4D1, "Z"}, {0xD7F9, "Z"}, {0xD7FA, ""},  {0xD8A1, ""},  {0xA3C1, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GetPinyinInitial(uchar(c.code >> 8), uchar(c.code & 0xFF)), QString::fromLatin1(c.letter))
            << std::hex << c.code;
}

class GoodsClassCodes : public DbTest {};

TEST_F(GoodsClassCodes, NewClassGetsItsCodesAndRenameRewritesTheShortCode) {
    RunSql("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values (?, 2, 3)",
           {QStringLiteral("新类别")});
    int askedFor = 0;
    FixGoodsClassCodes(3, [&](int cid) {
        askedFor = cid;
        return QStringLiteral("1000100");
    });
    EXPECT_EQ(askedFor, 3);
    EXPECT_EQ(rows("select gc_sn, gc_jm, gc_name from jxc_goodsclass where gc_cid=3"),
              (QList<QStringList>{{"1000100", "XLB", QStringLiteral("新类别")}}));

    SetGoodsClassName(3, QStringLiteral("华为 手机"));
    EXPECT_EQ(rows("select gc_sn, gc_jm, gc_name from jxc_goodsclass where gc_cid=3"),
              (QList<QStringList>{{"1000100", "HWSJ", QStringLiteral("华为 手机")}}));
    // The other classes are untouched.
    EXPECT_EQ(value("select gc_jm from jxc_goodsclass where gc_cid=2"), QStringLiteral("MRLB"));
}

TEST_F(GoodsClassCodes, CodeDrawnFromTheClassTree) {
    // A first class under the built-in class "1000" (tree id 2).
    RunSql("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values (?, 2, 3)", {QStringLiteral("苹果")});
    FixGoodsClassCodes(3);
    EXPECT_EQ(rows("select gc_sn, gc_jm from jxc_goodsclass where gc_cid=3"),
              (QList<QStringList>{{"1000100", "PG"}}));
}

TEST_F(GoodsClassCodes, MissingClassDrawsNoCode) {
    bool asked = false;
    FixGoodsClassCodes(99, [&](int) {
        asked = true;
        return QStringLiteral("1001");
    });
    EXPECT_FALSE(asked);
    EXPECT_EQ(value("select count(*) from jxc_goodsclass where gc_sn='1001'"), "0");
}
