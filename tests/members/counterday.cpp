/*
 * Sets up a shop with a cashier, a member and a supervisor, then sells, takes back and holds goods
 * through the counter's own routines at chosen times. The three helpers pay, giveBack and hold
 * each switch the session and the clock to an operator and a moment for as long as they run, and
 * return the document number. The operators are looked up by name, so the rows SetUp inserts must
 * be there first. makeDay strings the helpers together, and its return depends on the number of
 * the walk-in sale made just before it.
 */
#include "counterday.h"
#include "clock.h"
#include "core/heldsales.h"
#include "core/posfk.h"
#include "core/posth.h"
#include "core/posxs.h"
#include "dataaccess.h"
#include "members_register.h"
#include "menuregistry.h"
#include "programfolder.h"
#include "session.h"
#include <QDir>
#include <QFile>

void CounterDay::SetUp() {
    PosTest::SetUp();
    addPhoneAndCase();
    // Only rows already in jxc_kcsp are levelled here, so stock added later in a test needs its
    // own kc_zsl.
    RunSql("update jxc_kcsp set kc_zsl = kc_sl");
    addLevel("100002", QStringLiteral("金卡"), "1");
    addMember("100002", "HY100001", "66", "100002");
    RunSql("insert into jxc_role (r_sn, r_name, cggl, xsgl, kcgl, wlzk, tjgl, rcgl, qtcz, jbfl) values "
           "('100002', '收银员', '', '', '', '', '', '', '0000000000000000000', '')");
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100002', 'cashier', '100002', '')");
    // A second salesman.
    RunSql("insert into jxc_user (u_sn, u_name, u_xs, u_xspl) values ('100002', '小李', 1, 0)");
    // The supervisor who authorises returns.
    RunSql("insert into jxc_role (r_sn, r_name, qtcz) values ('100003', '柜长', '00000000000000000001')");
    // giveBack passes this name and number as its PosSupervisor, so the two places have to change
    // together.
    RunSql("insert into jxc_admin (a_sn, a_name, r_sn, a_pwd) values ('100003', 'boss', '100003', '')");
    // QFile::copy does not create missing folders, so the target has to exist before the loop.
    QDir().mkpath(ProgramPath("report"));
    for (const QString& f : QDir(QStringLiteral(VD_REPORT_SOURCE_DIR)).entryList({"pos*.vrt"}))
        QFile::copy(QStringLiteral(VD_REPORT_SOURCE_DIR "/") + f, ProgramPath("report/" + f));
    // The folder comes first because the printer is built on its path. TearDown resets the printer
    // while the folder still exists; the folder goes with the fixture object.
    pdfDir = std::make_unique<QTemporaryDir>();
    printer = std::make_unique<PdfPrinting>(pdfDir->path());
    ClearMenuWindows();
    RegisterMembersWindows();
}

void CounterDay::TearDown() {
    ClearMenuWindows();
    WindowRegistry::clear();
    printer.reset();
    PosTest::TearDown();
}

namespace {
// The counter works as that cashier for a moment.
class AsCashier {
public:
    // The session is copied in the initializer list, before the body overwrites any field, so the
    // destructor can put all of it back. For "cashier" both lookups give 100002.
    AsCashier(const QString& name, const QDateTime& at) : m_before(session()) {
        session().CurOperName = name;
        session().CurOperSn = ValueOf("select a_sn from jxc_admin where a_name=?", name);
        session().CurRoleSn = ValueOf("select r_sn from jxc_admin where a_name=?", name);
        Clock::setFixed(at);
    }
    // The session returns to what it was, but the clock goes to a fixed 10:00 on 16 December 2026,
    // whatever it showed before. That is later than every time used in makeDay.
    ~AsCashier() {
        session() = m_before;
        Clock::setFixed(QDateTime(QDate(2026, 12, 16), QTime(10, 0, 0)));
    }

private:
    static QString ValueOf(const char* sql, const QString& v) { return GetSqlValue(QString::fromLatin1(sql), {v}); }
    Session m_before;
};
} // namespace

// Goods are scanned before the card is attached, and the amount due is read only after both, so it
// reflects the member as well. The checks are EXPECT because ASSERT cannot be used in a function
// that returns a value; the number is therefore returned even after a failure.
QString CounterDay::pay(const QDateTime& at, const QStringList& keys, const QString& cashier,
                        const QString& salesman, const QString& card, const QString& roundOff) {
    // The object needs a name: an unnamed temporary would restore the session at the end of this
    // statement.
    AsCashier as(cashier, at);
    OpenSale sale;
    sale.warehouseSn = "100001";
    sale.start();
    for (const QString& k : keys)
        EXPECT_TRUE(sale.scan(k)) << k.toStdString();
    if (!card.isEmpty()) {
        EXPECT_TRUE(sale.attachMember(card, "66"));
    }
    PosPayment p;
    p.kind = PosPayKind::Cash;
    p.due = Decimal::fromString(PosDueText(sale.total()));
    p.roundOff = Decimal::fromString(roundOff.isEmpty() ? QStringLiteral("0") : roundOff);
    // The customer hands over exactly what is left after the round-off: 100 due with a round-off
    // of 4 means 96 tendered, so there is no change.
    p.tendered = p.due - p.roundOff;
    const PosPaidSale r = PayPosSale({sale.docNo, sale.warehouseSn, salesman, sale.member.cardNo}, p);
    EXPECT_TRUE(r.outcome) << r.outcome.text.toStdString();
    return sale.docNo;
}

QString CounterDay::giveBack(const QDateTime& at, const QString& sale, const QString& goodsSn) {
    AsCashier as("admin", at);
    PosReturn r;
    r.prepare();
    EXPECT_TRUE(r.loadSale(sale));
    for (const PosReturnLine& l : r.lines())
        if (l.goodsSn != goodsSn) r.deleteLine(l.id);
    // The refund is asked for after the lines of other goods were deleted. The operator is admin
    // while boss authorises.
    const Outcome o = r.confirm(r.proposedRefund(), PosSupervisor{"boss", "100003"});
    EXPECT_TRUE(o) << o.text.toStdString();
    return r.docNo;
}

QString CounterDay::hold(const QDateTime& at, const QStringList& keys) {
    AsCashier as("cashier", at);
    OpenSale sale;
    sale.warehouseSn = "100001";
    sale.start();
    for (const QString& k : keys)
        EXPECT_TRUE(sale.scan(k)) << k.toStdString();
    EXPECT_TRUE(HoldPosSale(sale, "100001"));
    return sale.docNo;
}

void CounterDay::makeDay() {
    // This sale is dated the day before the others, so reports limited to one day have something
    // to leave out.
    yesterday = pay(QDateTime(QDate(2026, 12, 15), QTime(9, 30)), {"SJK", "SJK"}, "admin", "100001");
    memberSale = pay(QDateTime(QDate(2026, 12, 16), QTime(9, 0)), {"860000000000011", "SJK"}, "admin", "100001",
                     "HY100001", "4");
    walkIn = pay(QDateTime(QDate(2026, 12, 16), QTime(9, 10)), {"SJK"}, "cashier", "100002");
    // walkIn must already be assigned, and 10010002 is the goods whose line stays on the return.
    giveBackNo = giveBack(QDateTime(QDate(2026, 12, 16), QTime(9, 20)), walkIn, "10010002");
    held = hold(QDateTime(QDate(2026, 12, 16), QTime(9, 30)), {"SJK"});
}
