#include "instalmentfixture.h"

namespace {
const QString kRk = QStringLiteral("RK26121610001");
const QString kCk = QStringLiteral("CK26121610001");

// The one open line of the source for the party 100001.
qint64 sourceLine(InstalmentSide side) {
    QSqlQuery q = OpenSourceLines(side, kWh, "100001");
    return q.next() ? q.value(0).toLongLong() : 0;
}

// Staged through the chooser: checked as the editor does, staged, written under the number, saved.
void enter(InstalmentSide side, const QString& no, int qty, const QString& serials) {
    const qint64 id = sourceLine(side);
    ASSERT_NE(id, 0);
    ASSERT_EQ(AlreadyChosenText(side, no, id), QString());
    const LineEntry e = CheckInstalmentLine(side, id, kWh, Decimal(qty), serials);
    ASSERT_TRUE(e.outcome.ok) << e.outcome.text.toStdString();
    StageChoice(side, id, e, kDate);
    EXPECT_FALSE(AlreadyChosenText(side, no, id).isEmpty());
    EXPECT_EQ(WriteStagedChoices(side, no, false, kDate), no);
    EXPECT_FALSE(AlreadyChosenText(side, no, id).isEmpty());
    const DocSaveResult r = SaveInstalmentDoc(side, {no, kDate, kWh, "100001", "100001", ""});
    ASSERT_TRUE(r.saved) << r.outcome.text.toStdString();
}

QString refusal(InstalmentSide side, const QString& qty, const QString& serials) {
    const LineEntry e = CheckInstalmentLine(side, sourceLine(side), kWh, Decimal::fromString(qty), serials);
    return e.outcome.ok ? QString() : e.outcome.text;
}
} // namespace

// A purchase of 3 received 1 + 1 through the chooser and the line editor: the editor proposes the
// open rest and the serials no other document holds, takes a repeated serial once, and refuses more
// than is open, a quantity of 0, a serial already in stock and one held by another pending document.
TEST_F(Instalments, PurchaseReceivedLineByLine) {
    params("cs_sprk=1");
    buy(kCj, 3, 0, "S1\r\nS2\r\nS3\r\n");
    const qint64 id = sourceLine(InstalmentSide::Warehousing);
    SourceLineShare share = ShareOfSourceLine(InstalmentSide::Warehousing, id, kWh);
    EXPECT_EQ(share.open, Decimal(3));
    EXPECT_EQ(share.serials, "S1\r\nS2\r\nS3\r\n");

    const LineEntry once =
        CheckInstalmentLine(InstalmentSide::Warehousing, id, kWh, Decimal(2), " S1\r\nS1\r\n\r\n");
    ASSERT_TRUE(once.outcome.ok);
    EXPECT_EQ(once.qty, Decimal(1));
    EXPECT_EQ(once.serials, "S1\r\n");

    enter(InstalmentSide::Warehousing, kRk, 1, "S1");
    EXPECT_EQ(rows("select rk_sl, j_sn, id2, g_xlh, color_name, t_jhrq, a_name from jxc_rksp"),
              (QList<QStringList>{
                  {"1", kCj, QString::number(id), "S1\r\n", QStringLiteral("黑"), kDate, "admin"}}));
    EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, kRk).ok);
    EXPECT_EQ(stock(), (QStringList{"1", "3", "1"}));

    share = ShareOfSourceLine(InstalmentSide::Warehousing, id, kWh);
    EXPECT_EQ(share.done, Decimal(1));
    EXPECT_EQ(share.serials, "S2\r\nS3\r\n");
    enter(InstalmentSide::Warehousing, "RK26121610002", 1, "S2");

    const QString prefix = QStringLiteral("串号：");
    const struct {
        const char* qty;
        QString serials, text;
    } cases[] = {
        {"3", "", QStringLiteral("入库数量不能大于进货数量！")},
        {"0", "", QStringLiteral("数量不能为0！")},
        {"1", "S1", prefix + QStringLiteral("S1\r\n\r\n已存在，请重新输入！")},
        {"1", "S2", prefix + QStringLiteral("S2\r\n\r\n已在其他未审核的入库单中，请重新输入！")},
        {"2", "S3\r\nS4\r\nS5", QStringLiteral("入库数量不能大于进货数量！")},
        {"1", "S3", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(InstalmentSide::Warehousing, c.qty, c.serials), c.text)
            << c.qty << " " << c.serials.toStdString();

    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, "RK26121610002").ok);
    EXPECT_EQ(stock(), (QStringList{"2", "3", "2"}));
    EXPECT_EQ(value("select jh_rksl from jxc_jhsp where j_sn=?", {kCj}), "2");
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "1"}, {"S2", "1"}}));
    EXPECT_EQ(ShareOfSourceLine(InstalmentSide::Warehousing, id, kWh).serials, "S3\r\n");
}

// The mirror on the sales side: a sale of 3 shipped 1 + 1 through the chooser and the editor; the
// tests of the editor are against the on-hand stock of the warehouse and its serials in stock.
TEST_F(Instalments, SaleShippedLineByLine) {
    buy(kCj, 3, 3, "S1\r\nS2\r\nS3\r\n");
    params("cs_spck=1");
    sell(kXs, 3, "S1\r\nS2\r\nS3\r\n");
    const qint64 id = sourceLine(InstalmentSide::Outbound);
    EXPECT_EQ(ShareOfSourceLine(InstalmentSide::Outbound, id, kWh).stock, Decimal(3));

    enter(InstalmentSide::Outbound, kCk, 1, "S1");
    ASSERT_TRUE(approveNo(InstalmentSide::Outbound, kCk).ok);
    EXPECT_EQ(stock(), (QStringList{"2", "0", "2"}));
    enter(InstalmentSide::Outbound, "CK26121610002", 1, "S2");
    EXPECT_EQ(ShareOfSourceLine(InstalmentSide::Outbound, id, kWh).serials, "S3\r\n");

    const QString prefix = QStringLiteral("串号：");
    const struct {
        const char* qty;
        QString serials, text;
    } cases[] = {
        {"3", "", QStringLiteral("出库数量不能大于销售数量！")},
        {"0", "", QStringLiteral("数量必须大于0！")},
        {"1", "S1", prefix + QStringLiteral("S1\r\n\r\n不存在，请重新输入！")},
        {"1", "S2", prefix + QStringLiteral("S2\r\n\r\n已在其他未审核的出库单中，请重新输入！")},
        {"1", "S3", QString()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(refusal(InstalmentSide::Outbound, c.qty, c.serials), c.text)
            << c.qty << " " << c.serials.toStdString();

    // The book stock does not count: only what is on the shelf may leave.
    RunSql("update jxc_kcsp set kc_sl=1, kc_zsl=5 where g_sn=?", {kPhone});
    EXPECT_EQ(refusal(InstalmentSide::Outbound, "2", ""), QStringLiteral("出库数量不能大于库存数量！"));
    RunSql("update jxc_kcsp set kc_sl=2, kc_zsl=0 where g_sn=?", {kPhone});

    ASSERT_TRUE(approveNo(InstalmentSide::Outbound, "CK26121610002").ok);
    EXPECT_EQ(stock(), (QStringList{"1", "0", "1"}));
    EXPECT_EQ(value("select ls_cksl from jxc_lsxssp where gl_djh=?", {kXs}), "2");
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "0"}, {"S2", "0"}, {"S3", "1"}}));
}

// Whole-sale outbound compares each line's rest with the on-hand quantity, not the book quantity.
TEST_F(Instalments, WholeOutboundNeedsTheGoodsOnTheShelf) {
    buy(kCj, 3, 3, "");
    params("cs_spck=1");
    sell(kXs, 3, "");
    RunSql("update jxc_kcsp set kc_sl=2, kc_zsl=9 where g_sn=?", {kPhone});
    const Outcome o = StageWholeSource(InstalmentSide::Outbound, kCk, kXs, kWh);
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.text, QStringLiteral("至少有一种商品库存小于出库数量，\r\n\r\n如：‘10010001’不能整单出库！"));
    EXPECT_EQ(value("select count(*) from jxc_cksp"), "0");
    // A closed line ships nothing, so goods below zero on the shelf do not refuse it.
    RunSql("update jxc_lsxssp set ls_cksl=ls_sl where gl_djh=?", {kXs});
    RunSql("update jxc_kcsp set kc_sl=-1 where g_sn=?", {kPhone});
    const Outcome closed = StageWholeSource(InstalmentSide::Outbound, kCk, kXs, kWh);
    EXPECT_TRUE(closed.ok) << closed.text.toStdString();
    EXPECT_EQ(value("select count(*) from jxc_cksp"), "0");
}

// The barcode panel: an empty scan adds nothing and says nothing; an unknown one is named; a scan
// adds the oldest open line once; a number another operator's lines hold is replaced; outbound
// needs one on the shelf.
TEST_F(Instalments, BarcodeScans) {
    params("cs_sprk=1");
    buy(kCj, 3, 0, "");
    BarcodeResult r = StageByBarcode(InstalmentSide::Warehousing, kRk, kDate, kWh, "   ");
    EXPECT_FALSE(r.outcome.ok);
    EXPECT_TRUE(r.outcome.text.isEmpty());
    r = StageByBarcode(InstalmentSide::Warehousing, kRk, kDate, kWh, "6900002");
    EXPECT_EQ(r.outcome.text, QStringLiteral("没有找到与该条码匹配的商品，\r\n\r\n或收货已完成。请检查！"));
    EXPECT_EQ(value("select count(*) from jxc_rksp"), "0");

    RunSql("insert into jxc_rksp (gl_djh, rk_sl, g_sn, a_name, j_sn, id2) values (?,1,?,'other',?,0)",
           {kRk, kPhone, kCj});
    r = StageByBarcode(InstalmentSide::Warehousing, kRk, kDate, kWh, " 6900001 ");
    ASSERT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
    EXPECT_NE(r.docNo, kRk);
    EXPECT_EQ(rows("select rk_sl, j_sn, color_name from jxc_rksp where id=?", {r.lineId}),
              (QList<QStringList>{{"1", kCj, QStringLiteral("黑")}}));
    EXPECT_EQ(StageByBarcode(InstalmentSide::Warehousing, r.docNo, kDate, kWh, "6900001").outcome.text,
              QStringLiteral("该商品已添加，不能重复添加，\r\n\r\n可以修改已添加商品的数量！"));

    params("cs_spck=1");
    sell(kXs, 1, "");
    EXPECT_EQ(StageByBarcode(InstalmentSide::Outbound, kCk, kDate, kWh, "6900001").outcome.text,
              QStringLiteral("出库数量不能大于库存数量，请使用\r\n\r\n“商品添加”按钮，调整出库数量！"));
}

// A new date moves the operator's lines to that date's number; a pending document loses its lines
// one by one, the last taking the header; a pending document is deleted whole.
TEST_F(Instalments, PendingDocumentsAndRedating) {
    params("cs_sprk=1");
    buy(kCj, 3, 0, "");
    ASSERT_TRUE(StageWholeSource(InstalmentSide::Warehousing, kRk, kCj, kWh).ok);
    const QString moved = RedateStagedLines(InstalmentSide::Warehousing, kRk, "2026-12-20");
    EXPECT_EQ(moved, "RK26122010001");
    EXPECT_EQ(value("select gl_djh from jxc_rksp"), moved);

    ASSERT_TRUE(
        SaveInstalmentDoc(InstalmentSide::Warehousing, {moved, "2026-12-20", kWh, "100001", "100001", ""})
            .saved);
    QSqlQuery p = PendingInstalmentDocs(InstalmentSide::Warehousing, "RK261220");
    ASSERT_TRUE(p.next());
    EXPECT_EQ(p.value("party").toString(), value("select ghs_name from jxc_ghsxx where ghs_sn='100001'"));
    p.finish();
    EXPECT_FALSE(PendingInstalmentDocs(InstalmentSide::Warehousing, "nothing").next());

    RunSql("update jxc_rksp set rk_sl=2");
    RecountPendingDoc(InstalmentSide::Warehousing, moved);
    EXPECT_EQ(value("select rk_zsl from jxc_rkd"), "2");
    const qint64 line = value("select id from jxc_rksp").toLongLong();
    EXPECT_TRUE(DeletePendingLine(InstalmentSide::Warehousing, moved, line));
    EXPECT_EQ(value("select count(*) from jxc_rkd"), "0");

    ASSERT_TRUE(StageWholeSource(InstalmentSide::Warehousing, kRk, kCj, kWh).ok);
    ASSERT_TRUE(
        SaveInstalmentDoc(InstalmentSide::Warehousing, {kRk, kDate, kWh, "100001", "100001", ""}).saved);
    DeletePendingDoc(InstalmentSide::Warehousing, kRk);
    EXPECT_EQ(value("select count(*) from jxc_rkd"), "0");
    EXPECT_EQ(value("select count(*) from jxc_rksp"), "0");
}

// A counter sale's lines carry their shipped quantity and never wait for an outbound document:
// neither the chooser nor a scan offers them, even one whose shipped quantity fell short.
TEST_F(Instalments, CounterSalesAreNeverShipped) {
    buy(kCj, 3, 3, "");
    params("cs_spck=1");
    sell(kXs, 2, "");
    RunSql("update jxc_lsxssp set ls_dhbz=1, ls_cksl=1");
    EXPECT_FALSE(OpenSourceLines(InstalmentSide::Outbound, kWh, "100001").next());
    EXPECT_FALSE(StageByBarcode(InstalmentSide::Outbound, kCk, kDate, kWh, "6900001").outcome.ok);
    EXPECT_EQ(value("select count(*) from jxc_cksp"), "0");
}

// Whatever reached the lines without the editor: a serial twice in one document, or in two pending
// documents, is refused at approval and nothing moves.
TEST_F(Instalments, ApprovalRefusesASerialTwice) {
    params("cs_sprk=1");
    buy(kCj, 3, 0, "S1\r\nS2\r\nS3\r\n");
    ship(InstalmentSide::Warehousing, kRk, kCj, 2, "S1\r\nS1\r\n");
    ApprovalOutcome a = approveNo(InstalmentSide::Warehousing, kRk);
    EXPECT_FALSE(a.ok);
    EXPECT_TRUE(a.text.contains(QStringLiteral("重复"))) << a.text.toStdString();
    EXPECT_EQ(stock(), (QStringList{"0", "3", "0"}));
    DeletePendingDoc(InstalmentSide::Warehousing, kRk);

    ship(InstalmentSide::Warehousing, kRk, kCj, 1, "S1");
    ship(InstalmentSide::Warehousing, "RK26121610002", kCj, 1, "S1");
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, kRk).ok);
    a = approveNo(InstalmentSide::Warehousing, "RK26121610002");
    EXPECT_FALSE(a.ok);
    EXPECT_TRUE(a.text.contains("S1")) << a.text.toStdString();
    EXPECT_EQ(stock(), (QStringList{"1", "3", "1"}));
    EXPECT_EQ(serialStock(), (QList<QStringList>{{"S1", "1"}}));
}

// A phone's serial scanned instead of its barcode is shared out to the source line that lists it:
// the first makes a line of 1, the next ones join it, a repeat or a serial in stock already is
// refused; on the outbound side the serial must be on the shelf.
TEST_F(Instalments, SerialScansGoToTheirSourceLine) {
    params("cs_sprk=1");
    buy(kCj, 3, 0, "S1\r\nS2\r\nS3\r\n");
    BarcodeResult r = StageByBarcode(InstalmentSide::Warehousing, kRk, kDate, kWh, "S2");
    ASSERT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
    r = StageByBarcode(InstalmentSide::Warehousing, kRk, kDate, kWh, " S3 ");
    ASSERT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
    EXPECT_EQ(rows("select rk_sl, g_xlh, j_sn from jxc_rksp"), (QList<QStringList>{{"2", "S2\r\nS3\r\n", kCj}}));
    EXPECT_EQ(StageByBarcode(InstalmentSide::Warehousing, kRk, kDate, kWh, "S3").outcome.text,
              QStringLiteral("串号：S3，已添加，不能重复添加！"));
    EXPECT_EQ(StageByBarcode(InstalmentSide::Warehousing, kRk, kDate, kWh, "S9").outcome.text,
              QStringLiteral("没有找到与该条码匹配的商品，\r\n\r\n或收货已完成。请检查！"));
    ASSERT_TRUE(SaveInstalmentDoc(InstalmentSide::Warehousing, {kRk, kDate, kWh, "100001", "100001", ""}).saved);
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, kRk).ok);
    EXPECT_EQ(stock(), (QStringList{"2", "3", "2"}));
    EXPECT_EQ(StageByBarcode(InstalmentSide::Warehousing, "RK26121610002", kDate, kWh, "S2").outcome.text,
              QStringLiteral("串号：S2\r\n\r\n已存在，请重新输入！"));

    params("cs_spck=1");
    sell(kXs, 3, "S1\r\nS2\r\nS3\r\n");
    EXPECT_EQ(StageByBarcode(InstalmentSide::Outbound, kCk, kDate, kWh, "S1").outcome.text,
              QStringLiteral("串号：S1\r\n\r\n不存在，请重新输入！"));
    r = StageByBarcode(InstalmentSide::Outbound, kCk, kDate, kWh, "S3");
    ASSERT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
    EXPECT_EQ(rows("select ck_sl, g_xlh, gl_djh2 from jxc_cksp"), (QList<QStringList>{{"1", "S3\r\n", kXs}}));
}
