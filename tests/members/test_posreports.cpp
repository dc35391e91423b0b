// The back office's reading of a counter day: the daily settlement (its lines, its header, every stamp,
// the refusal when nothing is new, a receipt written meanwhile on another connection), the receipt
// reprint, and the journal, member consumption and goods statistics reconciling with the settlement;
// each window once through the main window's counter report menu, prints read back from their PDFs.
#include "clock.h"
#include "counterday.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "mainform.h"
#include "poshy.h"
#include "poslsz.h"
#include "posreprint.h"
#include "posrj.h"
#include "postj.h"
#include "posxs_hytj.h"
#include "posxs_lsz.h"
#include "posxs_rj.h"
#include "posxs_rjmx.h"
#include "posxs_tj.h"
#include "posxs_tjmx.h"
#include "printpos.h"
#include "session.h"
#include "settingscache.h"
#include "transaction.h"
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <chrono>
#include <future>
#include <thread>

namespace {
// Brings an expected figure into the form Decimal prints, so a comparison of texts does not fail
// over how the number was written.
QString n(const char* v) {
    return Decimal::fromString(v).toString();
}

// Starts from the session's parameters, so rights and user stay those of the test, and replaces
// just the period and the typed key.
SourceParams period(const QString& from, const QString& to, const QString& key = QString()) {
    SourceParams p = SourceParams::ofSession();
    p.from = from;
    p.to = to;
    p.key = key;
    return p;
}

// Adds in Decimal, so the totals can be compared for equality without rounding differences.
Decimal total(const SourceRows& rows, const QString& field) {
    Decimal s;
    for (int r = 0; r < rows.rows.size(); ++r)
        s += Decimal::fromVariant(rows.value(r, field));
    return s;
}

// Keeps the order of the rows, so comparing a column also checks how the source sorts.
QStringList column(const SourceRows& rows, const QString& field) {
    QStringList out;
    for (int r = 0; r < rows.rows.size(); ++r)
        out << ValueText(rows.value(r, field));
    return out;
}

// The assertion leaves just this helper and the calling test goes on, which is why callers also
// record that their window handler ran. For a modal window, trigger returns after the window is
// closed, so its expectations must be set beforehand.
void clickAction(TF_MainForm& form, const QString& name) {
    auto* a = form.findChild<QAction*>(name);
    ASSERT_TRUE(a) << name.toStdString();
    EXPECT_TRUE(a->isVisible()) << name.toStdString();
    a->trigger();
}

// A list of a window as its grid shows it.
QStringList gridColumn(QWidget* w, int listIndex, const QString& field) {
    auto& stat = static_cast<TStatWindow&>(*w);
    QStringList out;
    for (int r = 0; r < stat.list(listIndex).rowCount(); ++r)
        out << stat.list(listIndex).text(r, field);
    return out;
}
} // namespace

// Leaves makeDay to the tests, because the test of the return tables needs a database with no
// other receipts to settle.
class Settlement : public CounterDay {};

TEST_F(Settlement, StampsThenSumsExactlyTheStampedReceipts) {
    makeDay();
    EXPECT_TRUE(HasUnsettledPosSales());
    const QString proposed = NewSettlementNo();
    // The number consists of RJ, the day as 261216 and a counter starting at 10001. Asking for it
    // reserves nothing.
    EXPECT_EQ(proposed, "RJ26121610001");
    EXPECT_EQ(SettlementQuestion(proposed), QStringLiteral("即将生成日结单：\r\n\r\nRJ26121610001\r\n\r\n确定日结吗？"));
    const SettlementResult r = MakeSettlement(proposed);
    ASSERT_TRUE(r.outcome) << r.outcome.text.toStdString();
    EXPECT_EQ(r.docNo, proposed);

    // One line per sale day and goods: yesterday's two identical case lines both count; today's case
    // sold twice and given back once.
    EXPECT_EQ(rows("select gl_djh, rj_xsrq, g_sn, rj_sl, rj_je, a_name from jxc_rjsp order by id"),
              (QList<QStringList>{{proposed, "2026-12-15", "10010002", n("2"), n("50"), "admin"},
                                  {proposed, "2026-12-16", "10010001", n("1"), n("1999"), "admin"},
                                  {proposed, "2026-12-16", "10010002", n("1"), n("25"), "admin"}}));
    // The goods value beside what the receipts took in after the round-off of 4.
    EXPECT_EQ(rows("select gl_djh, rj_rq, rj_sl, rj_je, rj_ssje, a_name from jxc_rjd"),
              (QList<QStringList>{{proposed, "2026-12-16", n("4"), n("2074"), n("2070"), "admin"}}));
    // The three lines give 50 + 1999 + 25 = 2074. The receipts took in 4 less because of the
    // round-off, hence 2070.
    EXPECT_EQ(r.amount.toString(), n("2074"));
    EXPECT_EQ(r.takings.toString(), n("2070"));

    // Every receipt and the documents derived from it carry the number; the held sale does not.
    EXPECT_EQ(rows("select gl_djh, coalesce(pos_rjid,'') from jxc_posxsd order by id"),
              (QList<QStringList>{{yesterday, proposed},
                                  {memberSale, proposed},
                                  {walkIn, proposed},
                                  {giveBackNo, proposed},
                                  {held, ""}}));
    EXPECT_EQ(rows("select gl_djh, pos_rjid from jxc_lsxsd order by id"),
              (QList<QStringList>{{yesterday, proposed}, {memberSale, proposed}, {walkIn, proposed}}));
    EXPECT_EQ(rows("select gl_djh, pos_rjid from jxc_xsthd"), (QList<QStringList>{{giveBackNo, proposed}}));

    // Nothing new: the held sale waiting at the counter is no sale to settle.
    EXPECT_FALSE(HasUnsettledPosSales());
    EXPECT_EQ(CheckNewSettlement().text, kNoNewPosSalesText);
    // Making a settlement checks for new sales by itself, even if the caller skipped the check
    // before, and a refusal leaves no header behind, as the count below shows.
    EXPECT_EQ(MakeSettlement(NewSettlementNo()).outcome.text, kNoNewPosSalesText);
    EXPECT_EQ(value("select count(*) from jxc_rjd"), "1");

    // The next sale goes into the next settlement alone, under the next number.
    const QString later = pay(QDateTime(QDate(2026, 12, 16), QTime(15, 0)), {"SJK"}, "cashier", "100001");
    const SettlementResult next = MakeSettlement(NewSettlementNo());
    ASSERT_TRUE(next.outcome);
    EXPECT_EQ(next.docNo, "RJ26121610002");
    EXPECT_EQ(rows("select rj_xsrq, g_sn, rj_sl, rj_je from jxc_rjsp where gl_djh=?", {next.docNo}),
              (QList<QStringList>{{"2026-12-16", "10010002", n("1"), n("25")}}));
    EXPECT_EQ(value("select pos_rjid from jxc_posxsd where gl_djh=?", {later}), next.docNo);
}

// The number shown in the question may be used by someone else before the answer comes. The
// settlement then takes the next one, so a caller must go on with docNo from the result and not
// with the proposed number.
TEST_F(Settlement, ANumberTakenMeanwhileIsDrawnAgain) {
    makeDay();
    const QString proposed = NewSettlementNo();
    RunSql("insert into jxc_rjd (gl_djh, rj_rq, rj_sl, rj_je, a_name) values (?, '2026-12-16', 0, 0, 'other')",
           {proposed});
    const SettlementResult r = MakeSettlement(proposed);
    ASSERT_TRUE(r.outcome);
    EXPECT_EQ(r.docNo, "RJ26121610002");
    // The foreign header must not receive lines of this settlement, and the stamps must all carry
    // the one number finally used.
    EXPECT_EQ(value("select count(*) from jxc_rjsp where gl_djh=?", {proposed}), "0");
    EXPECT_EQ(value("select count(distinct pos_rjid) from jxc_posxsd where coalesce(pos_rjid,'')<>''"), "1");
}

TEST_F(Settlement, AReceiptWrittenWhileItRunsLandsInTheNextOne) {
    // The embedded file takes one writer at a time: a till writing waits for the settlement or makes it
    // wait, so only the server lets the two overlap.
    if (!OnServer()) GTEST_SKIP() << "the embedded database has one writer at a time";
    makeDay();
    // The connection details are copied here because a Qt database connection may be used only in
    // the thread that created it; the till opens its own from these values.
    const QSqlDatabase main = dm->database();
    const struct {
        QString driver, host, name, user, password, options;
        int port;
    } c{main.driverName(), main.hostName(), main.databaseName(), main.userName(), main.password(),
        main.connectOptions(), main.port()};
    // Signals that the till holds its lock. Without it the settlement could finish before the till
    // had begun, and the two would not overlap.
    std::promise<void> holding;
    bool tillOk = false;
    // Another till pays a receipt on its own connection. It holds a receipt the settlement is about to
    // stamp, so the stamp waits, and commits its new receipt while the settlement waits.
    std::thread till([&] {
        {
            // The inner block destroys the query and the connection object before removeDatabase,
            // which must not be called while either is still in use.
            QSqlDatabase db = QSqlDatabase::addDatabase(c.driver, "till");
            db.setHostName(c.host);
            db.setDatabaseName(c.name);
            db.setUserName(c.user);
            db.setPassword(c.password);
            db.setConnectOptions(c.options);
            db.setPort(c.port);
            QSqlQuery q(db);
            // The chain stops at the first failure. The update changes no amount that matters; its
            // purpose is to lock yesterday's receipt until the commit, and the new receipt and its
            // line are written in the same transaction.
            tillOk = db.open() && db.transaction() &&
                     q.exec("update jxc_posxsd set pos_zlje = coalesce(pos_zlje, 0) where gl_djh = '" + yesterday +
                            "'") &&
                     q.exec("insert into jxc_posxsd (gl_djh, pos_xsrq, pos_yfje, pos_sfje, a_name, pos_note, "
                            "pos_rjid) values ('XS26121610099', '2026-12-16 09:59:00', 25, 25, 'cashier', '', '')") &&
                     q.exec("insert into jxc_posxssp (gl_djh, g_sn, pos_sl, pos_zje) values ('XS26121610099', "
                            "'10010002', 1, 25)");
            // Set even if a statement failed, otherwise the main thread would wait forever.
            holding.set_value();
            // The pause gives the settlement time to reach the locked receipt and wait there.
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            // Commit comes first in the expression, so it is called in any case and the lock is
            // released.
            tillOk = db.commit() && tillOk;
        }
        QSqlDatabase::removeDatabase("till");
    });
    holding.get_future().wait();
    const SettlementResult r = MakeSettlement(NewSettlementNo());
    // Joined before any assertion can leave the test, since destroying a running thread object
    // ends the program. It also makes reading tillOk free of a race.
    till.join();
    ASSERT_TRUE(tillOk);
    ASSERT_TRUE(r.outcome);
    // The receipt the till held is stamped and counted; the one it paid meanwhile is neither.
    EXPECT_EQ(value("select pos_rjid from jxc_posxsd where gl_djh=?", {yesterday}), r.docNo);
    EXPECT_EQ(value("select coalesce(pos_rjid,'') from jxc_posxsd where gl_djh='XS26121610099'"), "");
    EXPECT_EQ(r.amount.toString(), n("2074"));
    // The lines must add up to the goods of precisely the stamped receipts. Had the sums been
    // taken over receipts not yet stamped, the late one could be counted here without carrying the
    // number.
    EXPECT_EQ(value("select sum(rj_je) from jxc_rjsp where gl_djh=?", {r.docNo}),
              value("select sum(l.pos_zje) from jxc_posxssp l join jxc_posxsd d on d.gl_djh=l.gl_djh where "
                    "d.pos_rjid=?",
                    {r.docNo}));
    // The late receipt is not lost: it is the whole content of the next settlement, one case for
    // 25.
    const SettlementResult next = MakeSettlement(NewSettlementNo());
    ASSERT_TRUE(next.outcome);
    EXPECT_EQ(rows("select g_sn, rj_sl, rj_je from jxc_rjsp where gl_djh=?", {next.docNo}),
              (QList<QStringList>{{"10010002", n("1"), n("25")}}));
}

// The stored figures are 1 piece and 25, the settlement shows -1 and -25. As this is the only
// receipt, the totals are negative too, and a settlement below zero is accepted.
TEST_F(Settlement, ReturnTablesCountNegatedAndTheirDocumentsAreStamped) {
    // An older release wrote counter returns into the return tables with positive figures.
    RunSql("insert into jxc_posthd (gl_djh, pos_xsrq, pos_yfje, pos_sfje, a_name, u_sn) values "
           "('XT26121410001', '2026-12-14 11:00:00', 25, 25, 'admin', '100001')");
    RunSql("insert into jxc_posthsp (gl_djh, g_sn, pos_dj, pos_sl, pos_zje) values ('XT26121410001', '10010002', "
           "25, 1, 25)");
    RunSql("insert into jxc_xsthd (gl_djh, th_xsrq) values ('XT26121410001', '2026-12-14')");
    const SettlementResult r = MakeSettlement(NewSettlementNo());
    ASSERT_TRUE(r.outcome);
    EXPECT_EQ(rows("select rj_xsrq, g_sn, rj_sl, rj_je from jxc_rjsp"),
              (QList<QStringList>{{"2026-12-14", "10010002", n("-1"), n("-25")}}));
    EXPECT_EQ(rows("select rj_je, rj_ssje from jxc_rjd"), (QList<QStringList>{{n("-25"), n("-25")}}));
    EXPECT_EQ(value("select pos_rjid from jxc_posthd"), r.docNo);
    EXPECT_EQ(value("select pos_rjid from jxc_xsthd"), r.docNo);
    // Its detail lists the line negated.
    const SourceRows d = SettlementReceiptLinesSource(r.docNo, "10010002", "2026-12-14").fetch(period("", ""));
    EXPECT_EQ(column(d, "pos_sl"), QStringList{"-1"});
}

TEST_F(Settlement, JoinsTheKindRegistryWithoutApproval) {
    // The kind has to be registered before the number's prefix is looked up.
    InstallSettlementKind();
    const DocKindDef* k = KindOfDocNo("RJ26121610001");
    ASSERT_TRUE(k);
    EXPECT_EQ(k->headerTable, "jxc_rjd");
    EXPECT_FALSE(k->approvable());
    EXPECT_TRUE(k->printable());
    // Lists what the kind still lacks, so a failure prints the missing hooks by name.
    EXPECT_TRUE(MissingKindHooks(*k).isEmpty()) << MissingKindHooks(*k).join('\n').toStdString();
}

// Settles the day once before each test, so the reports can be compared with the settlement's own
// totals instead of repeated figures.
class CounterReports : public CounterDay {
protected:
    void SetUp() override {
        CounterDay::SetUp();
        makeDay();
        settled = MakeSettlement(NewSettlementNo());
    }
    SettlementResult settled;
};

TEST_F(CounterReports, EveryReportReconcilesWithTheSettlement) {
    // The period covers both sale days and therefore the same receipts as the settlement.
    const SourceParams month = period("2026-12-01", "2026-12-16");
    // The journal: every receipt but the held one; returns subtract.
    const SourceRows receipts = PosJournalSource(QString(), QString()).fetch(month);
    EXPECT_EQ(column(receipts, "gl_djh"), (QStringList{giveBackNo, walkIn, memberSale, yesterday}));
    // Receipts add up to the takings and goods lines to the amount. The two differ by the
    // round-off of 4, which is summed separately.
    EXPECT_EQ(total(receipts, "pos_sfje"), settled.takings);
    EXPECT_EQ(total(receipts, "pos_mlje").toString(), n("4"));
    const SourceRows lines = PosJournalLinesSource().fetch(month);
    EXPECT_EQ(total(lines, "pos_zje"), settled.amount);
    EXPECT_EQ(total(lines, "pos_sl"), settled.quantity);
    // Filters: a cashier's name is contained, a salesman's code too.
    EXPECT_EQ(column(PosJournalSource(QString(), "cash").fetch(month), "gl_djh"), QStringList{walkIn});
    EXPECT_EQ(column(PosJournalSource("100002", QString()).fetch(month), "gl_djh"), (QStringList{giveBackNo, walkIn}));
    // Both filters must hold together. Without the cashier the salesman alone decides, as in the
    // line before.
    EXPECT_EQ(column(PosJournalSource("100001", "admin").fetch(month), "gl_djh"), (QStringList{memberSale, yesterday}));
    // The goods page finds by receipt number or member card.
    EXPECT_EQ(column(PosJournalLinesSource().fetch(period("2026-12-01", "2026-12-16", "hy1000")), "gl_djh"),
              (QStringList{memberSale, memberSale}));

    // Goods statistics: per goods over both days, equal to the settlement's lines added up per goods.
    const SourceRows goods = PosGoodsTotalsSource().fetch(month);
    // Goods 10010002 comes to 3: two yesterday, and today two sold less one returned. The
    // settlement keeps these as two lines because it also splits by day.
    EXPECT_EQ(column(goods, "g_sn"), (QStringList{"10010001", "10010002"}));
    EXPECT_EQ(column(goods, "sl"), (QStringList{"1", "3"}));
    EXPECT_EQ(total(goods, "je"), settled.amount);
    EXPECT_EQ(column(PosGoodsTotalsSource().fetch(period("2026-12-16", "2026-12-16")), "sl"),
              (QStringList{"1", "1"}));
    // One row per receipt line, so yesterday's receipt appears twice for its two identical lines.
    EXPECT_EQ(column(PosGoodsLinesSource("10010002", QString()).fetch(month), "gl_djh"),
              (QStringList{giveBackNo, walkIn, memberSale, yesterday, yesterday}));

    // Member consumption: the member's receipt only, its ledger rows adding up to what it took in.
    MemberConsumptionFilter all;
    const SourceRows member = MemberReceiptsSource(all).fetch(month);
    EXPECT_EQ(column(member, "gl_djh"), QStringList{memberSale});
    EXPECT_EQ(column(member, "djlx"), QStringList{QStringLiteral("商品销售单")});
    const SourceRows ledger = MemberLedgerSource(all).fetch(month);
    // The goods cost 1999 + 25 = 2024 and the member paid 2020, so the ledger rows must already
    // contain the round-off.
    EXPECT_EQ(total(ledger, "gl_zje"), Decimal::fromVariant(member.value(0, "pos_sfje")));
    MemberConsumptionFilter returnsOnly;
    returnsOnly.docs = MemberDocFilter::Returns;
    // The day does have a return, but it belongs to the walk-in sale and must not show up among
    // the members' receipts.
    EXPECT_TRUE(MemberReceiptsSource(returnsOnly).fetch(month).rows.isEmpty());
}

TEST_F(CounterReports, MemberReturnsAndProfitRates) {
    // The member gives the case back: a return receipt of the member, and its ledger rows.
    const QString back = giveBack(QDateTime(QDate(2026, 12, 16), QTime(11, 0)), memberSale, "10010002");
    const SourceParams today = period("2026-12-16", "2026-12-16");
    struct Case {
        MemberDocFilter docs;
        QStringList numbers, types;
    };
    const QList<Case> cases{
        {MemberDocFilter::All, {back, memberSale}, {QStringLiteral("销售退货单"), QStringLiteral("商品销售单")}},
        {MemberDocFilter::Sales, {memberSale}, {QStringLiteral("商品销售单")}},
        {MemberDocFilter::Returns, {back}, {QStringLiteral("销售退货单")}},
    };
    for (const Case& c : cases) {
        // A new filter for each case, so that nothing but the document choice differs.
        MemberConsumptionFilter f;
        f.docs = c.docs;
        const SourceRows r = MemberReceiptsSource(f).fetch(today);
        EXPECT_EQ(column(r, "gl_djh"), c.numbers);
        EXPECT_EQ(column(r, "djlx"), c.types);
    }
    // By card, name and level; a level the member is not on finds nothing.
    MemberConsumptionFilter byCard;
    byCard.member = "hy100001";
    EXPECT_EQ(MemberReceiptsSource(byCard).fetch(today).rows.size(), 2);
    // Added to the card already set: the conditions narrow each other, and the right card with the
    // wrong level finds nothing.
    byCard.levelSn = "100001";
    EXPECT_TRUE(MemberReceiptsSource(byCard).fetch(today).rows.isEmpty());
    // A ledger row without an amount has a profit rate of 0, not a division by zero.
    RunSql("update jxc_goodslist set gl_zje = 0, gl_lr = 5 where gl_djh = ? and g_sn = '10010002'", {memberSale});
    const SourceRows ledger = MemberLedgerSource({}).fetch(today);
    // The return wrote a ledger row for the same goods, so the row is picked by goods and receipt
    // number together.
    for (int r = 0; r < ledger.rows.size(); ++r)
        if (ValueText(ledger.value(r, "g_sn")) == "10010002" && ValueText(ledger.value(r, "gl_djh")) == memberSale) {
            EXPECT_EQ(Decimal::fromVariant(ledger.value(r, "gl_mll")).toString(), "0");
        }
    EXPECT_EQ(MemberReceiptCaption(back), back + QStringLiteral("  销售退货单"));
}

// Reprinting goes by the receipt number alone. Sales and returns have different templates; a held
// sale, a settlement number and an unknown number have none, so nothing is printed for them and
// printPos returns false.
TEST_F(CounterReports, ReceiptsPrintAgainFromTheCounterRecord) {
    struct Case {
        QString number, stem;
        QStringList texts; // what the printed page says
    };
    const QList<Case> cases{
        {memberSale, "posxsd", {memberSale, QStringLiteral("贰仟零贰拾元整"), "2026-12-16 09:00:00", QStringLiteral("华为手机")}},
        {giveBackNo, "posthd", {giveBackNo, QStringLiteral("负贰拾伍元整"), QStringLiteral("手机壳")}},
        {held, "", {}},
        {settled.docNo, "", {}},
        {"XS26121699999", "", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.number.toStdString());
        const PosReprint p = PosReprintOf(c.number);
        EXPECT_EQ(p.templateStem, c.stem);
        // Jobs pile up over the cases, so the count before the call is also the index of the job
        // it adds.
        const int before = int(printer->jobs.size());
        EXPECT_EQ(printPos(c.number), !c.stem.isEmpty());
        if (c.stem.isEmpty()) {
            EXPECT_EQ(printer->jobs.size(), before);
            continue;
        }
        ASSERT_EQ(printer->jobs.size(), before + 1);
        EXPECT_EQ(printer->jobs.last().templateFile, c.stem + ".vrt");
        const QString text = printer->text(before);
        for (const QString& t : c.texts)
            EXPECT_TRUE(text.contains(t)) << t.toStdString() << "\n" << text.toStdString();
    }
}

// The windows as the main window's counter report menu opens them.
class CounterWindows : public CounterDay {
protected:
    void SetUp() override {
        CounterDay::SetUp();
        makeDay();
    }
};

TEST_F(CounterWindows, SettlementWindowSettlesShowsItsDetailAndPrints) {
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Posxs_Rj", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Posxs_Rj&>(d);
        EXPECT_EQ(w.list(0).rowCount(), 0);
        // Answered with no: nothing may be written, and the next question proposes the same number
        // because the refusal used none up.
        messages.expectAsk(QStringLiteral("即将生成日结单：\r\n\r\nRJ26121610001\r\n\r\n确定日结吗？"), false);
        Drive::click(&d, "btnRj");
        EXPECT_EQ(value("select count(*) from jxc_rjd"), "0");
        messages.expectAsk(QStringLiteral("即将生成日结单：\r\n\r\nRJ26121610001\r\n\r\n确定日结吗？"), true);
        Drive::click(&d, "btnRj");
        EXPECT_EQ(gridColumn(&d, 0, "gl_djh"), QStringList{"RJ26121610001"});
        EXPECT_EQ(w.list(0).text(0, "rj_ssje"), n("2070"));
        EXPECT_TRUE(w.footerText(0).contains(QStringLiteral("单据数：1"))) << w.footerText(0).toStdString();
        // With nothing left to settle the button gives the notice straight away and asks no
        // question.
        messages.expectInfo(kNoNewPosSalesText);
        Drive::click(&d, "btnRj");

        modal.expect("TF_Posxs_Rjmx", [&](QDialog& m) {
            auto& x = static_cast<TF_Posxs_Rjmx&>(m);
            EXPECT_EQ(x.docNo(), "RJ26121610001");
            EXPECT_EQ(gridColumn(&m, 0, "rj_xsrq"), (QStringList{"2026-12-15", "2026-12-16", "2026-12-16"}));
            // The first line's receipts: yesterday's two identical lines.
            EXPECT_EQ(gridColumn(&m, 1, "gl_djh"), (QStringList{yesterday, yesterday}));
            EXPECT_EQ(Drive::get<QLabel>(&m, "lblGoods")->text(), QStringLiteral("手机壳 2026-12-15"));
            // Today's case: two sales and the return, negative, newest first; the salesman shown.
            auto* lines = Drive::get<QTableView>(&m, "gridLines");
            // Setting the current index does not send clicked, so the signal is sent by hand to
            // load the receipts of the third line, today's case.
            lines->setCurrentIndex(x.list(0).index(2, 0));
            emit lines->clicked(x.list(0).index(2, 0));
            EXPECT_EQ(gridColumn(&m, 1, "gl_djh"), (QStringList{giveBackNo, walkIn, memberSale}));
            EXPECT_EQ(gridColumn(&m, 1, "pos_sl"), (QStringList{"-1", "1", "1"}));
            // Both lists print through their templates.
            x.printMenu()->actions().at(0)->trigger();
            x.printMenu()->actions().at(1)->trigger();
            // A receipt prints again.
            Drive::click(&m, "btnView");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnDetail");
        // Pressed after the detail window has closed, which makes the settlement list the last of
        // the four print jobs.
        Drive::click(&d, "btnPrint");
        return int(QDialog::Rejected);
    });
    clickAction(form, "btn_Posrj");
    EXPECT_TRUE(ran);
    modal.verify();
    messages.verify();
    // The jobs follow the clicks: the settlement's lines, the receipts of the chosen line, one
    // receipt, then the settlement list.
    ASSERT_EQ(printer->jobs.size(), 4);
    EXPECT_EQ(printer->jobs[0].templateFile, "posrjmx1.vrt");
    EXPECT_TRUE(printer->text(0).contains(QStringLiteral("日结单“RJ26121610001”明细表"))) << printer->text(0).toStdString();
    EXPECT_TRUE(printer->text(1).contains(QStringLiteral("商品“手机壳 2026-12-16”销售单据明细表")))
        << printer->text(1).toStdString();
    // The current receipt is the first of the list, the return, and so it uses the return
    // template.
    EXPECT_EQ(printer->jobs[2].templateFile, "posthd.vrt");
    EXPECT_EQ(printer->jobs[3].templateFile, "posrjd.vrt");
    EXPECT_TRUE(printer->text(3).contains("2,070.00") || printer->text(3).contains("2070.00")) << printer->text(3).toStdString();
}

TEST_F(CounterWindows, JournalMemberAndGoodsWindowsOpenFromTheMenu) {
    TF_MainForm form;
    int ran = 0;
    // Each window is announced just before its own menu entry is triggered, and the counter shows
    // at the end that all three handlers ran.
    modal.expect("TF_Posxs_Lsz", [&](QDialog& d) {
        ++ran;
        auto& w = static_cast<TF_Posxs_Lsz&>(d);
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comCashier")->currentText(), QStringLiteral("所有收银员"));
        EXPECT_EQ(gridColumn(&d, 0, "gl_djh"), (QStringList{giveBackNo, walkIn, memberSale, yesterday}));
        Drive::get<QComboBox>(&d, "comCashier")->setCurrentText("cashier");
        // Choosing a cashier does not search by itself in this test; F2 does.
        Drive::key(&d, Qt::Key_F2);
        EXPECT_EQ(gridColumn(&d, 0, "gl_djh"), QStringList{walkIn});
        Drive::get<QTabWidget>(&d, "pageMain")->setCurrentIndex(1);
        // The receipts have 2 + 2 + 1 + 1 = 6 lines. The cashier chosen on the first page does not
        // limit this one, as walkIn alone would give a single line.
        EXPECT_EQ(w.list(1).rowCount(), 6);
        Drive::click(&d, "btnPrint2");
        return int(QDialog::Rejected);
    });
    clickAction(form, "btn_Poslsz");
    modal.expect("TF_Posxs_Hy", [&](QDialog& d) {
        ++ran;
        auto& w = static_cast<TF_Posxs_Hytj&>(d);
        // Nothing until the first search.
        EXPECT_EQ(w.list(0).rowCount(), 0);
        Drive::key(&d, Qt::Key_F2);
        EXPECT_EQ(gridColumn(&d, 0, "gl_djh"), QStringList{memberSale});
        // The member's receipt has two goods, the phone and the case, so its line list has two
        // rows.
        EXPECT_EQ(w.list(1).rowCount(), 2);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblReceipt")->text(), memberSale + QStringLiteral("  商品销售单"));
        Drive::get<QTabWidget>(&d, "pageMain")->setCurrentIndex(1);
        EXPECT_GE(w.list(2).rowCount(), 2);
        return int(QDialog::Rejected);
    });
    clickAction(form, "btn_Hyxftj");
    modal.expect("TF_Posxs_Tj", [&](QDialog& d) {
        ++ran;
        auto& w = static_cast<TF_Posxs_Tj&>(d);
        EXPECT_EQ(gridColumn(&d, 0, "g_sn"), (QStringList{"10010001", "10010002"}));
        auto* grid = Drive::get<QTableView>(&d, "gridGoods");
        // The detail window opens for the current row, so the second goods must be selected before
        // the button is clicked.
        grid->setCurrentIndex(w.list(0).index(1, 0));
        modal.expect("TF_Posxs_Tjmx", [&](QDialog& m) {
            auto& x = static_cast<TF_Posxs_Tjmx&>(m);
            EXPECT_EQ(x.goodsSn(), "10010002");
            EXPECT_EQ(Drive::get<QLabel>(&m, "lblGoods")->text(), QStringLiteral("手机壳"));
            // The statistics' period: both days.
            EXPECT_EQ(x.list(0).rowCount(), 5);
            Drive::get<QComboBox>(&m, "comCashier")->setCurrentText("cashier");
            Drive::click(&m, "btnQuery");
            EXPECT_EQ(gridColumn(&m, 0, "gl_djh"), QStringList{walkIn});
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnDetail");
        Drive::click(&d, "btnPrint");
        return int(QDialog::Rejected);
    });
    clickAction(form, "btn_Posxstj");
    EXPECT_EQ(ran, 3);
    modal.verify();
    messages.verify();
    // Two windows print here, the journal's goods page and the statistics; the member and detail
    // windows add no job.
    ASSERT_EQ(printer->jobs.size(), 2);
    EXPECT_EQ(printer->jobs[0].templateFile, "posmxb.vrt");
    EXPECT_TRUE(printer->text(0).contains(QStringLiteral("华为手机")));
    EXPECT_EQ(printer->jobs[1].templateFile, "postj.vrt");
    EXPECT_TRUE(printer->text(1).contains("2026-12-01")) << printer->text(1).toStdString();
}

TEST_F(CounterWindows, PricesNeedTheSalesPriceRight) {
    // Taken away before the source and the window are built, so both are created without the
    // right. The quantity column must remain while unit price and total disappear.
    SysParams().CanSeeSalesPrice = false;
    const DataSource lines = PosJournalLinesSource();
    QStringList shown;
    for (const ColumnSpec& c : lines.shownColumns())
        shown << c.caption;
    EXPECT_FALSE(shown.contains(QStringLiteral("单价")));
    EXPECT_FALSE(shown.contains(QStringLiteral("总金额")));
    EXPECT_TRUE(shown.contains(QStringLiteral("数量")));
    TF_Posxs_Tj w;
    w.activateAgain();
    auto* print = Drive::get<QPushButton>(&w, "btnPrint");
    EXPECT_FALSE(print->isEnabled());
}

TEST_F(CounterReports, TypedKeysAreTextNotPatterns) {
    const SourceParams month = period("2026-12-01", "2026-12-16");
    // The first key matches both goods names and SJK matches one goods by another field. Percent
    // sign, underscore and quote are looked for as characters, and as no goods contain them, the
    // result is empty instead of everything or an SQL error.
    const struct {
        const char* key;
        int goods;
    } cases[] = {{"手机", 2}, {"SJK", 1}, {"%", 0}, {"_", 0}, {"'", 0}, {"手机%", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        SourceParams p = month;
        p.key = QString::fromUtf8(c.key);
        EXPECT_EQ(PosGoodsTotalsSource().fetch(p).rows.size(), c.goods);
    }
    SourceParams p = period("2026-12-16", "2026-12-16", "%");
    EXPECT_TRUE(SettlementListSource().fetch(p).rows.isEmpty());
    // Finds the settlement made by admin, so upper and lower case do not matter in the key.
    p.key = "ADMIN";
    EXPECT_EQ(column(SettlementListSource().fetch(p), "gl_djh"), QStringList{settled.docNo});
}
