// The till's cash in and out seen from the back office: the counter's movements and the back
// office's vouchers in one list and one numbering, both counted by the cashier's handover; their
// RK/CK numbers are never taken for warehousing documents.
#include "core/posjb.h"
#include "core/posrk.h"
#include "counterday.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "poscrk.h"
#include "posph.h"
#include "session.h"

class TillCashReports : public CounterDay {};

TEST_F(TillCashReports, VouchersJoinTheCountersNumbersAndHandover) {
    // The counter's cash-in of the morning, authorised by the supervisor.
    at("2026-12-16 08:30:00");
    as("cashier");
    QString counterNo;
    ASSERT_TRUE(RecordTillCash(TillCash::In, Decimal(100), boss, &counterNo));
    EXPECT_EQ(counterNo, "RK26121610001");
    // The back office pays out 50 for the cashier and books a correction of -5 in.
    at("2026-12-16 11:15:00");
    as("admin");
    EXPECT_EQ(NextPosVoucherNo(PosVoucher::In), "RK26121610002");
    EXPECT_EQ(NextPosVoucherNo(PosVoucher::Out), "CK26121610001");
    EXPECT_EQ(PosVoucherQuestion(PosVoucher::In, "RK26121610002"),
              QStringLiteral("您确认生成入款单吗 RK26121610002？"));
    EXPECT_EQ(PosVoucherQuestion(PosVoucher::Out, "CK26121610001"),
              QStringLiteral("您确认生成出款单 CK26121610001 吗？"));
    EXPECT_EQ(RecordPosVoucher(PosVoucher::Out, Decimal(), "cashier").text, kZeroVoucherText);
    QString out, in;
    ASSERT_TRUE(RecordPosVoucher(PosVoucher::Out, Decimal(50), "cashier", &out));
    ASSERT_TRUE(RecordPosVoucher(PosVoucher::In, Decimal(-5), "cashier", &in));
    EXPECT_EQ(out, "CK26121610001");
    EXPECT_EQ(in, "RK26121610002");
    // Stored with the time of day, the amount as entered, nobody as second operator.
    EXPECT_EQ(
        rows("select gl_djh, crk_rq, crk_flag, crk_je, crk_note, a_name, coalesce(a_name2, '') from jxc_crk "
             "order by id"),
        (QList<QStringList>{{"RK26121610001", "2026-12-16 08:30:00", "r", "100", "", "cashier", "boss"},
                            {"CK26121610001", "2026-12-16 11:15:00", "c", "50", "", "cashier", ""},
                            {"RK26121610002", "2026-12-16 11:15:00", "r", "-5", "", "cashier", ""}}));

    // The list: newest first, each amount under its own column.
    const SourceRows list = PosCashMovesSource("2026-12-16", "2026-12-16", "-1").fetch({});
    QStringList shown;
    for (int r = 0; r < list.rows.size(); ++r)
        shown << QStringList{list.value(r, "gl_djh").toString(),
                             Decimal::fromVariant(list.value(r, "rkje")).toString(2),
                             Decimal::fromVariant(list.value(r, "ckje")).toString(2),
                             list.value(r, "crk_type").toString()}
                     .join('/');
    EXPECT_EQ(shown, (QStringList{QStringLiteral("RK26121610002/-5.00/0.00/POS 入款"),
                                  QStringLiteral("CK26121610001/0.00/50.00/POS 出款"),
                                  QStringLiteral("RK26121610001/100.00/0.00/POS 入款")}));
    EXPECT_TRUE(PosCashMovesSource("2026-12-16", "2026-12-16", "admin").fetch({}).rows.isEmpty());
    EXPECT_TRUE(PosCashMovesSource("2026-12-15", "2026-12-15", "-1").fetch({}).rows.isEmpty());

    // The cashier's handover of the day counts the vouchers beside the counter's movement.
    const PosShiftSums s = SumPosShift("cashier", "2026-12-16 08:00:00", "2026-12-16 23:59:59");
    EXPECT_EQ(s.cashIn.toString(2), "95.00");
    EXPECT_EQ(s.cashOut.toString(2), "50.00");
}

TEST_F(TillCashReports, TillNumbersAreNoWarehousingDocuments) {
    as("cashier");
    ASSERT_TRUE(RecordTillCash(TillCash::Out, Decimal(20), boss));
    ASSERT_TRUE(RecordPosVoucher(PosVoucher::In, Decimal(30), "cashier"));
    // A warehousing document of the same day has its own numbers.
    RunSql("insert into jxc_rkd (gl_djh, rk_rq, rk_status) values ('RK26121610009', '2026-12-16', 0)");
    RunSql("insert into jxc_rksp (gl_djh, g_sn, rk_sl) values ('RK26121610009', '10010002', 1)");
    EXPECT_EQ(NextPosVoucherNo(PosVoucher::In), "RK26121610002");
    for (const char* till : {"CK26121610001", "RK26121610001"}) {
        SCOPED_TRACE(till);
        EXPECT_EQ(KindOfDocNo(QString::fromLatin1(till)), nullptr);
    }
    const DocKindDef* k = KindOfDocNo("RK26121610009");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->code, "RK");
    EXPECT_EQ(KindOfDocNo("XS26121610001") ? KindOfDocNo("XS26121610001")->code : QString(), "XS");
}
