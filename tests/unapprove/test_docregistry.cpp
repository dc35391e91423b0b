// The document-kind registry: every kind the engine can approve walks approve -> cancel through the
// same two calls and leaves every table as it was; a kind known only to this test plugs in the same
// way; and the outcomes carry what the windows show.
#include "dataaccess.h"
#include "datamodule.h"
#include "docdate.h"
#include "docregistry.h"
#include "inventorykinds.h"
#include "recalcset.h"
#include "session.h"
#include "settingscache.h"
#include "stockwriters.h"
#include "toykind.h"
#include "transaction.h"
#include "unapprovefixture.h"
#include <functional>
#include <map>

namespace {

class DocRegistry : public UnapproveTest {
protected:
    // A borrowing of the document's lines (lent, nothing returned yet), pending.
    static qint64 addBorrowing(const Doc& d, const QString& flag = QStringLiteral("借货"), int state = 0,
                               const QString& settles = QString()) {
        RunSql("insert into jxc_khjh (gl_djh, kh_sn, ck_sn, jh_rq, u_sn, jh_note, a_name, jh_status, "
               "jh_checker, "
               "jh_chkrq) values (?, '100001', ?, ?, '100001', ?, ?, ?, '', '')",
               {d.number, d.warehouse, d.date, d.note, d.op, state});
        const qint64 id = GetSqlValue("select max(id) from jxc_khjh").toLongLong();
        const bool back = flag != QStringLiteral("借货");
        for (const Line& l : d.lines)
            RunSql("insert into jxc_khjhsp (gl_djh, g_sn, jh_dj, jh_sl, jh_hhsl, jh_xssl, gl_djh2, jh_flag, "
                   "g_xlh, "
                   "color_name, a_name) values (?, ?, 0, ?, ?, 0, ?, ?, ?, 'red', ?)",
                   {d.number, l.goods, back ? 0 : l.qty, back ? l.qty : 0, settles, flag, l.serials, d.op});
        return id;
    }
    // Goods brought back from an approved borrowing of the same lines (their serials are out).
    static qint64 addGoodsBack(const Doc& d) {
        Doc lent = d;
        lent.number = "JH2612090001";
        lent.date = "2026-12-09";
        addBorrowing(lent, QStringLiteral("借货"), 1);
        for (const Line& l : d.lines)
            if (!l.serials.isEmpty())
                RunSql("update jxc_tkc set t_sl=0 where g_sn=? and t_xlh=?", {l.goods, l.serials});
        return addBorrowing(d, QStringLiteral("还货"), 0, lent.number);
    }
    static void shop() {
        addGoods("G1", "G1", 4);
        openingRow("G1", "100001", "2026-12-01", 5, 4);
        setStock("G1", "100001", 5, 4);
        addGoods("P1", "phone", 500);
        openingRow("P1", "100001", "2026-12-01", 2, 500);
        setStock("P1", "100001", 2, 500);
        addSerial("P1", "100001", "IMEI-1", 1);
        addSerial("P1", "100001", "IMEI-2", 1);
        setParty("ghs", 100);
        setParty("kh", 50);
        settleMonths();
    }
    static Doc doc(const QString& number, double due, double paid, const QList<Line>& lines) {
        Doc d;
        d.number = number;
        d.date = "2026-12-10";
        d.due = due;
        d.paid = paid;
        d.lines = lines;
        return d;
    }
    // Goods received (RK) or shipped (CK) against an approved purchase or sale of the same lines,
    // of which nothing was received or shipped yet; pending.
    static qint64 addInstalment(const Doc& d, bool in) {
        Doc source = d;
        source.number = in ? "CJ2612090001" : "XS2612090001";
        source.date = "2026-12-09";
        for (Line& l : source.lines) {
            l.moved = 0;
            if (in && l.serials == "IMEI-1") l.serials = "IMEI-9";
        }
        approve(in ? "CJ" : "XS", in ? addPurchase(source) : addSale(source));
        const QString header = in ? "jxc_rkd" : "jxc_ckd", p = in ? "rk" : "ck";
        RunSql("insert into " + header + " (gl_djh, " + p + "_rq, " + p + "_zsl, ck_sn, " +
                   (in ? "ghs_sn" : "kh_sn") + ", u_sn, " + p + "_note, a_name, " + p + "_status, " + p +
                   "_checker, " + p + "_chkrq) values (?, ?, 0, ?, '100001', '100001', ?, ?, 0, '', '')",
               {d.number, d.date, d.warehouse, d.note, d.op});
        const qint64 id = GetSqlValue("select max(id) from " + header).toLongLong();
        const QString sourceLines = in ? "jxc_jhsp" : "jxc_lsxssp";
        for (const Line& l : source.lines) {
            const QString link =
                GetSqlValue("select id from " + sourceLines + " where " + (in ? "j_sn" : "gl_djh") +
                                "=? and g_sn=? order by id limit 1",
                            {source.number, l.goods});
            RunSql("insert into " + QString(in ? "jxc_rksp" : "jxc_cksp") + " (gl_djh, " + p +
                       "_sl, g_sn, a_name, " + (in ? "j_sn" : "gl_djh2") +
                       ", id2, g_xlh) values (?, ?, ?, ?, ?, ?, ?)",
                   {d.number, l.qty, l.goods, d.op, source.number, link, l.serials});
        }
        return id;
    }
    static DocAsker yes() {
        return [](const QString&, const QString&) { return true; };
    }
    // A document writer for each kind the engine approves. A kind that becomes approvable must be
    // added here, so that its round trip is proved like the others'.
    static std::function<qint64(const Doc&)> writer(const QString& code) {
        static const std::map<QString, std::function<qint64(const Doc&)>> w = {
            {"CJ", addPurchase},
            {"CT", addPurchaseReturn},
            {"XS", addSale},
            {"XT", addSalesReturn},
            {"JH", [](const Doc& d) { return addBorrowing(d); }},
            {"HH", addGoodsBack},
            {"RK", [](const Doc& d) { return addInstalment(d, true); }},
            {"CK", [](const Doc& d) { return addInstalment(d, false); }},
        };
        auto it = w.find(code);
        return it == w.end() ? nullptr : it->second;
    }
};

TEST_F(DocRegistry, EveryApprovableKindRoundTripsThroughTheSameTwoCalls) {
    shop();
    InstallDocSteps();
    int walked = 0;
    for (const DocKindDef* k : AllKinds()) {
        if (!k->approvable()) continue;
        SCOPED_TRACE(k->code.toStdString());
        ASSERT_TRUE(k->cancellable()) << "a kind that can be approved must be cancellable";
        ASSERT_TRUE(writer(k->code)) << "no document writer for an approvable kind";
        const bool returned = k->code == "CT" || k->code == "XT";
        const double sign = returned ? -1 : 1;
        Doc d =
            doc(k->prefix + "2612100001", sign * 130, sign * 30,
                {{"G1", 1, 10, -1, "", 4}, {"P1", 1, 120, -1, k->code == "CJ" ? "IMEI-9" : "IMEI-1", 500}});
        if (k->code == "XT") {
            // The phone must have left the shop before it can come back.
            RunSql("update jxc_tkc set t_sl=0 where g_sn='P1' and t_xlh='IMEI-1'");
        }
        const qint64 id = writer(k->code)(d);
        const Snapshot before = snapshot();

        const ApprovalOutcome approved = ApproveDoc(k->code, id, yes());
        ASSERT_TRUE(approved.ok) << approved.text.toStdString();
        EXPECT_EQ(approved.docNo, d.number);
        // Kinds without a ledger (borrowing) write none.
        EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_djh=? and gl_flag=?",
                        {d.number, k->ledgerFlag}),
                  k->ledgerFlag.isEmpty() ? "0" : "2");
        EXPECT_EQ(value("select " + k->stateCol + " from " + k->headerTable + " where id=?", {id}), "1");

        const ApprovalOutcome again = ApproveDoc(k->code, id, yes());
        EXPECT_FALSE(again.ok);
        EXPECT_EQ(again.text, kAlreadyApprovedText);

        const ApprovalOutcome cancelled = CancelApproval(k->code, d.number, yes());
        ASSERT_TRUE(cancelled.ok) << cancelled.text.toStdString();
        expectSame(before, snapshot());
        EXPECT_EQ(lastLog(), k->logCancel + d.number);

        const ApprovalOutcome twice = CancelApproval(k->code, d.number, yes());
        EXPECT_FALSE(twice.ok);
        EXPECT_EQ(twice.text, CancelNotApprovedText(d.number));
        RunSql("update jxc_tkc set t_sl=1 where g_sn='P1' and t_xlh='IMEI-1'");
        ++walked;
    }
    EXPECT_EQ(walked, 8);
}

TEST_F(DocRegistry, RefusalsAndQuestionsComeBackAsOutcomesWithoutBoxes) {
    shop();
    const qint64 id = addSale(doc("XS2612100001", 50, 50, {{"G1", 9, 5.5555, -1, "", 4}}));
    // Shortage with negative stock refused: the refusal text, nothing asked, nothing approved.
    SysParams().cs_kc = "0";
    ApprovalOutcome o = ApproveDoc("XS", id, yes());
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.text, QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：不能销售！"));
    // Allowed, the question goes to the asker; No declines with nothing to show.
    SysParams().cs_kc = "1";
    QStringList asked;
    o = ApproveDoc("XS", id, [&](const QString& text, const QString&) {
        asked << text;
        return false;
    });
    EXPECT_TRUE(o.declined());
    EXPECT_EQ(asked, QStringList{QStringLiteral(
                         "该单据中至少一种商品库存不足，\r\n\r\n“G1”：销售将会出现负库存，是否继续？")});
    EXPECT_EQ(value("select ls_status from jxc_lsxsd where id=?", {id}), "0");

    ASSERT_TRUE(ApproveDoc("XS", id, yes()).ok);
    // The confirmation question of the cancellation goes to the asker as well; No changes nothing.
    const Snapshot posted = snapshot();
    asked.clear();
    o = CancelApproval("XS", "XS2612100001", [&](const QString& text, const QString&) {
        asked << text;
        return false;
    });
    EXPECT_TRUE(o.declined());
    EXPECT_EQ(asked, QStringList{CancelConfirmText("XS2612100001")});
    expectSame(posted, snapshot());
    // The message seam saw none of it.
    EXPECT_TRUE(messages.seen.isEmpty()) << messages.seen.join("\n").toStdString();
}

TEST_F(DocRegistry, ACancellationThatLosesTheRaceSaysSo) {
    shop();
    const qint64 id = addSale(doc("XS2612100001", 10, 10, {{"G1", 1, 10, -1, "", 4}}));
    ASSERT_TRUE(ApproveDoc("XS", id, yes()).ok);
    const int logs = logCount();
    // While this operator answers the question, another one cancels the same document.
    const ApprovalOutcome o = CancelApproval("XS", "XS2612100001", [&](const QString&, const QString&) {
        RunSql("update jxc_lsxsd set ls_status=0 where id=?", {id});
        return true;
    });
    EXPECT_FALSE(o.ok);
    EXPECT_EQ(o.text, kCancelledByOtherText);
    // Nothing of the postings was taken back by this operator, and nothing was logged.
    EXPECT_EQ(value("select count(*) from jxc_goodslist where gl_djh='XS2612100001'"), "1");
    EXPECT_EQ(logCount(), logs);
}

// A kind that lives only in this test: a "gift out" document that takes goods out of a warehouse like
// a requisition (ledger code "ly"), with its own tables, post and reverse, written through the shared
// writers.
class ToyKind : public DocRegistry {
protected:
    void SetUp() override {
        DocRegistry::SetUp();
        const QString id =
            OnServer() ? QStringLiteral("id serial primary key") : QStringLiteral("id integer primary key");
        RunSql("create table toy_doc (" + id +
               ", gl_djh varchar(16), zz_rq varchar(16), "
               "zz_status int, zz_checker varchar(32), zz_chkrq varchar(16), ck_sn varchar(8), "
               "u_sn varchar(8), a_name varchar(32))");
        RunSql("create table toy_line (" + id +
               ", gl_djh varchar(16), g_sn varchar(32), "
               "zz_sl numeric(28,6), a_name varchar(32))");
        DocKindDef k;
        k.code = k.prefix = "ZZ";
        k.title = QStringLiteral("赠送出库单");
        k.headerTable = "toy_doc";
        k.lineTable = "toy_line";
        k.numberCol = "gl_djh";
        k.stateCol = "zz_status";
        k.dateCol = "zz_rq";
        k.checkerCol = "zz_checker";
        k.checkDateCol = "zz_chkrq";
        k.qtyCol = "zz_sl";
        k.takesGoodsOut = true;
        k.shortageAction = QStringLiteral("出库");
        k.ledgerFlag = "ly";
        k.cancelRight = {"kcgl", 9};
        k.cancelRefusal = QStringLiteral("不能取消");
        k.logCancel = QStringLiteral("取消审核赠送出库单");
        k.post = [](const QString& docNo) {
            postings::LedgerWriter ledger;
            RecalcSet rc;
            QSqlQuery q = SelectSql("select l.g_sn, l.zz_sl, h.ck_sn, h.zz_rq from toy_line l join toy_doc h "
                                    "on h.gl_djh=l.gl_djh and h.zz_status=1 where l.gl_djh=? order by l.id",
                                    {docNo});
            while (q.next()) {
                const Decimal qty = Decimal::fromVariant(q.value(1));
                postings::LedgerEntry e;
                e.flag = "ly";
                e.docNo = docNo;
                e.date = q.value(3).toString();
                e.goods = q.value(0).toString();
                e.qty = qty.toVariant();
                e.warehouse = q.value(2);
                ledger.append(e);
                postings::MoveStock(e.goods, q.value(2).toString(), -qty, -qty, Decimal(), true);
                rc.stock(e.goods, q.value(2).toString(), e.date);
            }
            q.finish();
            rc.run();
        };
        k.reverse = [](const CancelTarget& t) {
            RecalcSet rc;
            QSqlQuery q =
                SelectSql("select g_sn, gl_sl, ck_sn, gl_kdrq from jxc_goodslist where gl_djh=? and "
                          "gl_flag='ly'",
                          {t.docNo});
            while (q.next()) {
                const Decimal qty = Decimal::fromVariant(q.value(1));
                postings::MoveStock(q.value(0).toString(), q.value(2).toString(), qty, qty, Decimal(), false);
                rc.stock(q.value(0).toString(), q.value(2).toString(), q.value(3).toString());
            }
            q.finish();
            RunSql("delete from jxc_goodslist where gl_djh=? and gl_flag='ly'", {t.docNo});
            rc.run();
        };
        RegisterDocKind(k);
    }
    void TearDown() override {
        UnregisterDocKind("ZZ");
        DocRegistry::TearDown();
    }
};

TEST_F(ToyKind, ANewKindApprovesAndCancelsThroughTheSameCalls) {
    shop();
    RunSql("insert into toy_doc (gl_djh, zz_rq, zz_status, ck_sn, u_sn, a_name) values ('ZZ2612100001', "
           "'2026-12-10', 0, '100001', '100001', 'admin')");
    RunSql("insert into toy_line (gl_djh, g_sn, zz_sl, a_name) values ('ZZ2612100001', 'G1', 2, 'admin')");
    const qint64 id = value("select id from toy_doc").toLongLong();
    const Snapshot before = snapshot();

    // Its lines are checked against the stock like any kind that takes goods out.
    SysParams().cs_kc = "0";
    RunSql("update toy_line set zz_sl=6");
    EXPECT_EQ(ApproveDoc("ZZ", id, yes()).text,
              QStringLiteral("该单据中至少一种商品库存不足，\r\n\r\n“G1”：不能出库！"));
    RunSql("update toy_line set zz_sl=2");

    const ApprovalOutcome a = ApproveDoc("ZZ", id, yes());
    ASSERT_TRUE(a.ok) << a.text.toStdString();
    EXPECT_EQ(rows("select zz_status, zz_checker, zz_chkrq from toy_doc"),
              (QList<QStringList>{{"1", "admin", "2026-12-16"}}));
    EXPECT_EQ(rows("select gl_sl, gl_kc, gl_pjjj from jxc_goodslist where gl_flag='ly'"),
              (QList<QStringList>{{"2", "3", "4"}}));
    EXPECT_EQ(value("select kc_zsl from jxc_kcsp where g_sn='G1' and ck_sn='100001'"), "3");
    // Its number is found by its prefix, its pending copies are its own.
    EXPECT_EQ(KindOfDocNo("ZZ2612100001")->title, QStringLiteral("赠送出库单"));

    // The right it names is checked.
    loginAs("clerk", "100009", "100009");
    addRole("100009", {{"kcgl", "000000000000"}});
    EXPECT_EQ(CancelApproval("ZZ", "ZZ2612100001", yes()).text, QStringLiteral("不能取消"));
    loginAs("admin", "100001", "100001");

    const ApprovalOutcome c = CancelApproval("ZZ", "ZZ2612100001", yes());
    ASSERT_TRUE(c.ok) << c.text.toStdString();
    const Snapshot after = snapshot();
    for (auto it = before.begin(); it != before.end(); ++it)
        if (it.key() != "log") {
            EXPECT_EQ(it.value(), after.value(it.key())) << it.key().toStdString();
        }
    EXPECT_EQ(rows("select zz_status, zz_checker, zz_chkrq from toy_doc"),
              (QList<QStringList>{{"0", "", ""}}));
    EXPECT_EQ(lastLog(), QStringLiteral("取消审核赠送出库单ZZ2612100001"));
}

// Every registered kind carries what its flags promise: an approvable kind can be cancelled, a
// printable one has templates, a movable one a date column, one that moves goods a line table.
TEST_F(DocRegistry, EveryRegisteredKindHasTheHooksItsFlagsRequire) {
    InstallDocSteps();
    for (const DocKindDef* k : AllKinds()) {
        SCOPED_TRACE(k->code.toStdString());
        EXPECT_EQ(MissingKindHooks(*k).join("; ").toStdString(), "");
    }
    // And the walk does catch a kind that lacks them.
    DocKindDef broken;
    broken.code = broken.prefix = "QQ";
    broken.headerTable = "toy_doc";
    broken.numberCol = "gl_djh";
    broken.stateCol = "qq_status";
    broken.post = [](const QString&) {};
    broken.printKind = "qq";
    broken.movable = true;
    broken.takesGoodsOut = true;
    EXPECT_EQ(MissingKindHooks(broken),
              (QStringList{"approvable without a date column", "approvable without reverse",
                           "printable without templates", "movable without a date column",
                           "moves goods without a line table", "takes goods out without quantity or verb"}));
    // The year-end summary, the goods movement report and a shared header table need their columns.
    DocKindDef shared;
    shared.code = shared.prefix = "QR";
    shared.headerTable = "toy_doc";
    shared.lineTable = "toy_lines";
    shared.numberCol = "gl_djh";
    shared.kindCol = "qr_lx";
    shared.yearEndCounts = {{"QR", YearEndFrom::Lines, "qr_sl", YearEndFrom::Zero, QString()}};
    shared.movementNote = "QR";
    EXPECT_EQ(MissingKindHooks(shared),
              (QStringList{"movement note without its place, lines, quantity or state",
                           "year-end counts without their place",
                           "year-end counts without state or date column", "kind column with a line table"}));
    // The entries' postings and the gift exchange's flags need what they stand for.
    DocKindDef money = *FindKind("SK");
    money.code = money.prefix = "QM";
    money.cashMovements.clear();
    money.logApprove.clear();
    money.reverse = nullptr;
    money.cancelLog = nullptr;
    money.logCancel.clear();
    EXPECT_EQ(MissingKindHooks(money),
              (QStringList{"current-account posting without its party or log texts",
                           "money moved without its direction, journal movement or amount column"}));
    DocKindDef gifts;
    gifts.code = gifts.prefix = "QG";
    gifts.headerTable = "toy_doc";
    gifts.numberCol = "gl_djh";
    gifts.ownShortageCheck = true;
    gifts.movementUnpriced = true;
    EXPECT_EQ(MissingKindHooks(gifts),
              (QStringList{"own shortage check on a kind that does not take goods out, or with a verb",
                           "movement at no price without a movement note"}));
    // The kinds every program installs at start are all there, the members' too.
    for (const char* code : {"CJ", "XS", "DB", "YS", "YF", "SK", "FK", "DH", "RJ"})
        EXPECT_TRUE(FindKind(QString::fromLatin1(code))) << code;
    for (const char* code : {"YS", "YF", "SK", "FK"})
        EXPECT_TRUE(FindKind(QString::fromLatin1(code))->cancellable()) << code;
    // Kinds without lines that share a header table must tell their rows apart.
    EXPECT_EQ(SharedHeaderClashes(), QStringList());
    DocKindDef twin = *FindKind("SK");
    twin.code = twin.prefix = "QS";
    twin.kindCol.clear();
    RegisterDocKind(twin);
    EXPECT_EQ(SharedHeaderClashes(), QStringList{"QS"});
    UnregisterDocKind("QS");
}

// The current-account entries are kinds of one header table without lines: each lists, finds and
// numbers only its own rows there, and the scans over every kind's tables read them without a line
// table.
TEST_F(DocRegistry, CurrentAccountEntriesAreKindsOfTheirSharedTable) {
    const auto entry = [](const QString& no, const QString& type, const QString& kind, int check) {
        RunSql(
            "insert into jxc_ysyfk_dj (gl_djh, k_rq, k_type, k_djlx, k_yfje, k_sfje, k_check, k_ghskh, u_sn, "
            "a_name) values (?, '2026-12-10', ?, ?, 0, 10, ?, '100001', '100001', 'admin')",
            {no, type, kind, check});
    };
    entry("SK2612100001", "kh", "SK", 0);
    entry("SK2612100002", "kh", "SK", 1);
    entry("YS2612100001", "kh", "YS", 0);
    entry("FK2612100001", "ghs", "FK", 0);
    for (const char* code : {"YS", "YF", "SK", "FK"}) {
        SCOPED_TRACE(code);
        const DocKindDef* k = FindKind(code);
        ASSERT_TRUE(k);
        EXPECT_FALSE(k->hasLines());
        EXPECT_EQ(k->numberTable(), "jxc_ysyfk_dj");
        EXPECT_EQ(KindOfDocNo(QString(code) + "2612100009"), k);
    }
    QStringList listed;
    QSqlQuery q = ListPendingDocs("SK");
    while (q.next())
        listed << q.value("gl_djh").toString();
    EXPECT_EQ(listed, QStringList{"SK2612100001"});
    EXPECT_EQ(FindPendingHeaderId("YS", "SK2612100001"), 0);
    EXPECT_NE(FindPendingHeaderId("SK", "SK2612100001"), 0);
    // Not approvable through the registry: their entry routines approve them (checking the handler,
    // the party and the account). Their approval is cancelled through it like every other kind's, with
    // the kind's own question, and only an approved entry of the kind is.
    EXPECT_EQ(ApproveDoc("SK", FindPendingHeaderId("SK", "SK2612100001"), yes()).text, kDocumentGoneText);
    EXPECT_EQ(CancelApproval("SK", "SK2612100001", yes()).text, CancelNotApprovedText("SK2612100001"));
    EXPECT_EQ(CancelApproval("FK", "SK2612100002", yes()).text, CancelNotApprovedText("SK2612100002"));
    QStringList asked;
    const DocAsker no = [&](const QString& text, const QString&) {
        asked << text;
        return false;
    };
    EXPECT_TRUE(CancelApproval("SK", "SK2612100002", no).declined());
    EXPECT_EQ(asked, QStringList{QStringLiteral("您确定要取消审核该收款信息吗！")});
    EXPECT_EQ(value("select k_check from jxc_ysyfk_dj where gl_djh='SK2612100002'"), "1");
    const ApprovalOutcome cancelled = CancelApproval("SK", "SK2612100002", yes());
    EXPECT_TRUE(cancelled.ok) << cancelled.text.toStdString();
    EXPECT_EQ(rows("select k_check, k_checker, k_chkrq from jxc_ysyfk_dj where gl_djh='SK2612100002'"),
              (QList<QStringList>{{"0", "", ""}}));
    EXPECT_EQ(lastLog(), QStringLiteral("取消审核收款，单据号：SK2612100002，客户：普通客户，金额：10"));
}

// A kind like the coming current-account ones: its state is text ('0'/'1'), it has no line table and
// records no approver. It is listed, approved, refused and cancelled by the same core calls.
class TextStateKind : public DocRegistry {
protected:
    void SetUp() override {
        DocRegistry::SetUp();
        InstallToyKind();
        // Cancelled only under a right of the operator's role.
        DocKindDef k = *FindKind("WW");
        k.cancelRight = {"kcgl", 9};
        k.cancelRefusal = QStringLiteral("不能取消");
        RegisterDocKind(k);
    }
    void TearDown() override {
        RemoveToyKind();
        DocRegistry::TearDown();
    }
    static qint64 entry(const QString& number, double amount, const QString& state = "0") {
        return AddToyEntry(number, "2026-12-10", amount, state);
    }
    static QStringList pending(const QString& contains = QString()) {
        QStringList out;
        QSqlQuery q = ListPendingDocs("WW", contains);
        while (q.next())
            out << q.value("gl_djh").toString();
        return out;
    }
};

TEST_F(TextStateKind, IsListedApprovedRefusedAndCancelledThroughTheCore) {
    ASSERT_TRUE(MissingKindHooks(*FindKind("WW")).isEmpty());
    const qint64 first = entry("WW2612100001", 80);
    const qint64 zero = entry("WW2612100002", 0);
    entry("WW2612090001", 5, "1");
    EXPECT_EQ(pending(), (QStringList{"WW2612100001", "WW2612100002"}));
    EXPECT_EQ(pending("0002"), QStringList{"WW2612100002"});
    EXPECT_EQ(FindPendingHeaderId("WW", "WW2612100001"), first);

    // A check of the kind refuses and leaves it pending.
    const ApprovalOutcome refused = ApproveDoc("WW", zero, yes());
    EXPECT_EQ(refused.text, QStringLiteral("金额必须大于零！"));
    EXPECT_EQ(value("select ww_chk from toy_entry where id=?", {zero}), "0");

    const ApprovalOutcome a = ApproveDoc("WW", first, yes());
    ASSERT_TRUE(a.ok) << a.text.toStdString();
    EXPECT_EQ(value("select ww_chk from toy_entry where id=?", {first}), "1");
    EXPECT_EQ(rows("select gl_djh, je from toy_book"), (QList<QStringList>{{"WW2612100001", "80"}}));
    EXPECT_EQ(pending(), QStringList{"WW2612100002"});
    EXPECT_EQ(ApproveDoc("WW", first, yes()).text, kAlreadyApprovedText);

    loginAs("clerk", "100009", "100009");
    addRole("100009", {{"kcgl", "000000000000"}});
    EXPECT_EQ(CancelApproval("WW", "WW2612100001", yes()).text, QStringLiteral("不能取消"));
    loginAs("admin", "100001", "100001");

    const ApprovalOutcome c = CancelApproval("WW", "WW2612100001", yes());
    ASSERT_TRUE(c.ok) << c.text.toStdString();
    EXPECT_EQ(value("select ww_chk from toy_entry where id=?", {first}), "0");
    EXPECT_EQ(value("select count(*) from toy_book"), "0");
    EXPECT_EQ(lastLog(), QStringLiteral("取消审核现金收入单WW2612100001"));
    EXPECT_EQ(CancelApproval("WW", "WW2612100001", yes()).text, CancelNotApprovedText("WW2612100001"));

    // A pending one moves to another date and number, drawn from its header.
    const QString moved = MoveDocToDate("WW2612100002", NextDocNoForDate("WW2612100002", QDate(2026, 12, 11)),
                                        QDate(2026, 12, 11));
    EXPECT_EQ(moved, "WW26121110001");
    EXPECT_EQ(value("select ww_rq from toy_entry where id=?", {zero}), "2026-12-11");
}

// Kinds sharing a header table without a kind column (the cash documents, the expense and income
// entries) keep to the rows of their own prefix: the list, the approval's removal of pending copies,
// the cancellation and the delete never reach the other kind's rows.
TEST_F(TextStateKind, KindsSharingAHeaderTableByPrefixKeepToTheirOwnRows) {
    DocKindDef twin = *FindKind("WW");
    twin.code = twin.prefix = "WV";
    twin.deletable = true;
    RegisterDocKind(twin);
    DocKindDef ww = *FindKind("WW");
    ASSERT_EQ(SharedHeaderClashes(), (QStringList{"WW", "WV"}));
    ww.rowsByPrefix = twin.rowsByPrefix = true;
    RegisterDocKind(ww);
    RegisterDocKind(twin);
    EXPECT_EQ(SharedHeaderClashes(), QStringList());
    EXPECT_EQ(RowsOfTableKinds("toy_entry", "t"), "(substr(t.gl_djh,1,2)='WW' or substr(t.gl_djh,1,2)='WV')");

    const qint64 own = entry("WW2612100001", 80);
    const qint64 other = entry("WV2612100001", 30);
    EXPECT_EQ(pending(), QStringList{"WW2612100001"});
    QStringList listed;
    for (QSqlQuery q = ListPendingDocs("WV"); q.next();)
        listed << q.value("gl_djh").toString();
    EXPECT_EQ(listed, QStringList{"WV2612100001"});
    // The header id of the other kind is not a document of this one.
    EXPECT_EQ(ApproveDoc("WW", other, yes()).text, kDocumentGoneText);
    EXPECT_EQ(DeletePendingOfKind("WW", other).text, kDocumentGoneText);
    EXPECT_EQ(value("select count(*) from toy_entry"), "2");

    ASSERT_TRUE(ApproveDoc("WW", own, yes()).ok);
    ASSERT_TRUE(ApproveDoc("WV", other, yes()).ok);
    ASSERT_TRUE(CancelApproval("WV", "WV2612100001", yes()).ok);
    EXPECT_EQ(rows("select gl_djh, ww_chk from toy_entry order by gl_djh"),
              (QList<QStringList>{{"WV2612100001", "0"}, {"WW2612100001", "1"}}));
    EXPECT_EQ(rows("select gl_djh from toy_book"), QList<QStringList>{{"WW2612100001"}});
    EXPECT_TRUE(DeletePendingOfKind("WV", other).ok);
    EXPECT_EQ(rows("select gl_djh from toy_entry"), QList<QStringList>{{"WW2612100001"}});
    UnregisterDocKind("WV");
}

// The delete of the pending page, by what the kind says: every pending header of the number and its
// lines, the lines kept while an approved copy of the number stands; a header that is no longer
// pending is refused before anything is written.
TEST_F(ToyKind, APendingDocumentIsDeletedHeaderAndLinesByTheKind) {
    const auto doc = [](const QString& no, int state) {
        RunSql(
            "insert into toy_doc (gl_djh, zz_rq, zz_status, ck_sn, u_sn, a_name) values (?, '2026-12-10', ?, "
            "'100001', '100001', 'admin')",
            {no, state});
        return value("select max(id) from toy_doc").toLongLong();
    };
    const auto line = [](const QString& no) {
        RunSql("insert into toy_line (gl_djh, g_sn, zz_sl, a_name) values (?, 'G1', 1, 'admin')", {no});
    };
    const qint64 pendingOne = doc("ZZ2612100001", 0);
    doc("ZZ2612100001", 0); // a second operator's pending copy of the number
    line("ZZ2612100001");
    const qint64 approved = doc("ZZ2612100002", 1);
    const qint64 copyOfApproved = doc("ZZ2612100002", 0);
    line("ZZ2612100002");
    doc("ZZ2612100003", 0);
    line("ZZ2612100003");

    EXPECT_EQ(DeletePendingOfKind("ZZ", approved).text, kDocumentGoneText);
    EXPECT_EQ(DeletePendingOfKind("ZZ", 999999).text, kDocumentGoneText);
    EXPECT_EQ(value("select count(*) from toy_doc"), "5");

    EXPECT_TRUE(DeletePendingOfKind("ZZ", pendingOne).ok);
    EXPECT_TRUE(DeletePendingOfKind("ZZ", copyOfApproved).ok);
    EXPECT_TRUE(DeletePendingNoOfKind("ZZ", "ZZ2612100003").ok);
    EXPECT_EQ(DeletePendingNoOfKind("ZZ", "ZZ2612100003").text, kDocumentGoneText);
    EXPECT_EQ(rows("select gl_djh, zz_status from toy_doc"), (QList<QStringList>{{"ZZ2612100002", "1"}}));
    EXPECT_EQ(rows("select gl_djh from toy_line"), QList<QStringList>{{"ZZ2612100002"}});
}

// A kind its subsystem installed stays as a test (or a later install call) left it; once the
// replacement goes, the installed description comes back, and the posting engine gives it its steps
// again.
TEST_F(DocRegistry, AnInstalledKindComesBackAsInstalledOnceItsReplacementGoes) {
    InstallDocSteps();
    DocKindDef by = *FindKind("BY");
    by.title = "replaced";
    by.reverse = nullptr;
    RegisterDocKind(by);
    InstallInventoryKinds();
    EXPECT_EQ(FindKind("BY")->title, "replaced");
    UnregisterDocKind("BY");
    ASSERT_TRUE(FindKind("BY"));
    EXPECT_EQ(FindKind("BY")->title, QStringLiteral("商品报溢单"));
    EXPECT_FALSE(FindKind("BY")->cancellable());
    InstallDocSteps();
    EXPECT_TRUE(FindKind("BY")->cancellable());
    EXPECT_EQ(MissingKindHooks(*FindKind("BY")), QStringList());
    // A shape of the goods movement report reading header goods the kind's header does not carry.
    DocKindDef loss = *FindKind("BS");
    loss.movementShapes = {FindKind("CF")->movementShapes.first()};
    EXPECT_EQ(MissingKindHooks(loss),
              QStringList{"movement shape without its place, note, quantity, state or goods"});
}

TEST_F(DocRegistry, KindsThatShareAPrefixAreToldApartByTheirTables) {
    DocKindDef rebate;
    rebate.code = "KL";
    rebate.prefix = "KB";
    rebate.headerTable = "jxc_khfld";
    rebate.lineTable = "jxc_khflsp";
    rebate.numberCol = "gl_djh";
    RegisterDocKind(rebate);
    RunSql("insert into jxc_khfld (gl_djh) values ('KB2612100002')");
    RunSql("insert into jxc_kbd (gl_djh) values ('KB2612100001')");
    EXPECT_EQ(KindOfDocNo("KB2612100001")->code, "KB");
    EXPECT_EQ(KindOfDocNo("KB2612100002")->code, "KL");
    EXPECT_EQ(KindOfDocNo("KB2612100003"), nullptr);
    EXPECT_EQ(KindOfDocNo("XS2612100003")->code, "XS");
    UnregisterDocKind("KL");
    EXPECT_EQ(FindKind("KL"), nullptr);
}

} // namespace
