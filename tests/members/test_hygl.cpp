// The member window as the main window's "会员管理" opens it: the list, its filter, the menu, delete,
// status and points, the history tabs and the list print read back from its PDF.
#include "dataaccess.h"
#include "hygl.h"
#include "listwindow.h"
#include "mainform.h"
#include "memberfixture.h"
#include "memberlist.h"
#include "members.h"
#include "report.h"
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

namespace {
// Writes every previewed report to a PDF and keeps pdftotext's reading of it.
class PdfPrinting : public ReportPrinting {
public:
    explicit PdfPrinting(QString folder) : m_folder(std::move(folder)) {}
    // Each report goes through the real PDF export. The file name counts the texts read so far, so
    // the first is print0.pdf and the second print1.pdf. A failed ASSERT leaves this method before
    // the append, so a broken export shows up as a missing entry in texts.
    void preview(Report& report, QWidget*) override {
        const QString pdf = m_folder + QStringLiteral("/print%1.pdf").arg(texts.size());
        ASSERT_TRUE(report.exportPdf(pdf)) << report.lastError().toStdString();
        QProcess p;
        // The trailing "-" sends the text to standard output, where it is read back below. The
        // UTF-8 option has to match the fromUtf8 that decodes it.
        p.start("pdftotext", {"-enc", "UTF-8", "-layout", pdf, "-"});
        ASSERT_TRUE(p.waitForFinished(30000));
        texts << QString::fromUtf8(p.readAllStandardOutput());
    }
    // One entry for each report read successfully, in the order of the previews.
    QStringList texts;

private:
    QString m_folder;
};

// Adds two cards to those of MemberTest: C002 without stored value and C003 holding 50. With the
// walk-in member and C001 (100002) that makes four rows in jxc_hyxx, and the counts below rest on
// this.
class MemberWindow : public MemberTest {
protected:
    void SetUp() override {
        MemberTest::SetUp();
        addMember("100003", "C002", 0, "13900000002");
        addMember("100004", "C003", 50);
    }
    // Makes the card's row the current one, which the menu and the buttons act on. The row is
    // looked up anew on each call because searches and deletes move it. A failed ASSERT returns
    // from this helper alone; the test itself goes on.
    static void focus(TF_Hygl& w, const QString& card) {
        auto* g = Drive::get<QTableView>(&w, "gridMembers");
        const int row = w.members().find("hy_bh", card);
        ASSERT_GE(row, 0) << card.toStdString();
        g->setCurrentIndex(w.members().index(row, 0));
    }
    // Keeps the order of the list, so a comparison checks the sorting as well as the content.
    static QStringList cards(TF_Hygl& w) {
        QStringList c;
        for (int r = 0; r < w.members().rowCount(); ++r)
            c << w.members().text(r, "hy_bh");
        return c;
    }
};
} // namespace

TEST_F(MemberWindow, OpensFromTheMainWindowAndWorksTheList) {
    TF_MainForm form;
    // Set inside the handler, so a click that opened no window fails at the end instead of passing
    // with the inner checks skipped.
    bool ran = false;
    modal.expect("TF_Hygl", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Hygl&>(d);
        EXPECT_EQ(cards(w), (QStringList{"C003", "C002", "C001"})); // the walk-in member is left out
        EXPECT_EQ(Drive::get<QComboBox>(&d, "cbLevel")->currentText(), QStringLiteral("所有等级"));

        // The filter: by level, by text (phone), by status.
        Drive::get<QComboBox>(&d, "cbLevel")->setCurrentText("C");
        // F2 in the search box runs the search, as btnSearch does further down.
        Drive::key(Drive::find(&d, "edtKey"), Qt::Key_F2);
        EXPECT_EQ(cards(w), QStringList{"C001"});
        // Back to all levels first. Filters combine, and C002 is not of level C, so the phone
        // search would otherwise find nothing.
        Drive::get<QComboBox>(&d, "cbLevel")->setCurrentIndex(0);
        Drive::type(&d, "edtKey", "1390");
        Drive::key(Drive::find(&d, "edtKey"), Qt::Key_F2);
        EXPECT_EQ(cards(w), QStringList{"C002"});

        // The menu names the opposite of the focused card's status; the toggle flips it.
        focus(w, "C002");
        EXPECT_EQ(w.memberMenu()->actions().first()->text(), QStringLiteral("设置会员状态为“不可用”(&U)"));
        w.memberMenu()->actions().first()->trigger();
        // Read from the table, not the list, to show that the toggle was saved.
        EXPECT_EQ(value("select hy_status from jxc_hyxx where hy_sn='100003'"), "0");
        focus(w, "C002");
        EXPECT_EQ(w.memberMenu()->actions().first()->text(), QStringLiteral("设置会员状态为“可用”(&U)"));
        Drive::get<QComboBox>(&d, "cbStatus")->setCurrentIndex(1);
        Drive::click(&d, "btnSearch");
        // "1390" is still in the search box, so C002 is the one candidate, and its status is now
        // 0. The status filter drops it and nothing is left.
        EXPECT_TRUE(cards(w).isEmpty());
        // Status and text are both cleared, or C003 would be missing from the list and could not
        // be focused for the delete.
        Drive::get<QComboBox>(&d, "cbStatus")->setCurrentIndex(0);
        Drive::get<QLineEdit>(&d, "edtKey")->clear();
        Drive::click(&d, "btnSearch");

        // Delete: refused while the card holds stored value, asked and done for a plain one.
        focus(w, "C003");
        // Messages are announced before the click that raises them, as the click does not return
        // until they are answered.
        messages.expectInfo(QStringLiteral("该会员卡内还有余额，不能删除！"));
        Drive::click(&d, "btnDele");
        focus(w, "C002");
        messages.expectAsk(QStringLiteral("您确定要删除该会员信息吗！"), true);
        Drive::click(&d, "btnDele");
        // C003 still being listed shows that the refusal above deleted nothing.
        EXPECT_EQ(cards(w), (QStringList{"C003", "C001"}));
        return int(QDialog::Rejected);
    });
    Drive::click(&form, "btn_Hygl");
    EXPECT_TRUE(ran);
    modal.verify();
    messages.verify();
}

TEST_F(MemberWindow, DeletionRefusedForSalesAndForStoredValueHistory) {
    // Card 100003 holds no stored value, so the sale alone is what refuses the delete.
    RunSql("insert into jxc_lsxsd (gl_djh, hy_sn) values ('XS26121610001', '100003')");
    EXPECT_EQ(CanDeleteMember("100003").text, QStringLiteral("该会员已发生过业务，不能删除！"));
    // A card emptied by a transfer keeps its journal rows, so it stays.
    RunSql("insert into jxc_hyxf (hy_sn, xf_rq, xf_je, xf_yhje, xf_zt) values ('100004', '2026-12-01', 50, 0, "
           "'储值卡续费')");
    // With the balance at 0 the refusal for remaining money no longer applies, and the journal row
    // has to give the answer.
    RunSql("update jxc_hyxx set hy_zhje = 0 where hy_sn = '100004'");
    EXPECT_EQ(CanDeleteMember("100004").text, QStringLiteral("该会员已有储值记录，不能删除！"));
    EXPECT_EQ(CanDeleteMember(kWalkInMemberSn).ok, false);
}

TEST_F(MemberWindow, ClearingAllPointsKeepsToTheFilter) {
    RunSql("update jxc_hyxx set hy_jf = 40");
    MemberFilter f;
    // The number of level C, which C001 alone has here.
    f.levelSn = "100003";
    EXPECT_EQ(ClearFilteredPoints(f), 1);
    // The other three members keep their 40 points, so exactly one row stands at 0.
    EXPECT_EQ(value("select count(*) from jxc_hyxx where hy_jf = 0"), "1");
    EXPECT_EQ(value("select hy_jf from jxc_hyxx where hy_sn = '100002'"), "0");
    // No filter: every member, the walk-in one too.
    EXPECT_EQ(ClearFilteredPoints(MemberFilter{}), 4);
}

// The search compares month and day without the year and includes both ends. From 12-25, 10 days
// reach 01-04, so the range wraps and takes in 12-31 as well as 01-03.
TEST_F(MemberWindow, BirthdaysAheadAcrossTheTurnOfTheYear) {
    RunSql("update jxc_hyxx set hy_sr = '1980-01-03' where hy_sn = '100003'");
    RunSql("update jxc_hyxx set hy_sr = '1985-12-31' where hy_sn = '100004'");
    struct Case {
        QDate today;
        int days;
        // Expected in order of member number, not of the coming birthday: 100003 (01-03) stands
        // before 100004 (12-31).
        QStringList members;
    };
    const QList<Case> cases{
        {QDate(2026, 12, 16), 10, {"100002"}},                      // 12-20; 12-31 lies beyond
        {QDate(2026, 12, 25), 10, {"100003", "100004"}},            // 12-31 and on into 01-03
        {QDate(2026, 12, 25), 5, {}},                               // ends 12-30
        {QDate(2026, 1, 1), 2, {"100003"}},                         // 01-01 to 01-03
        {QDate(2026, 12, 16), 400, {"100002", "100003", "100004"}}, // a year or more: everybody
    };
    for (const Case& c : cases) {
        QVariantList params;
        // BirthdaysSql fills params along with the text, so the two have to be used together.
        const QString sql = BirthdaysSql(c.today, BirthdayDays(c.days), params);
        QStringList got;
        for (const QStringList& r : rows(sql, params))
            got << r[1];
        EXPECT_EQ(got, c.members) << c.today.toString("yyyy-MM-dd").toStdString() << " +" << c.days;
    }
    // Zero and negative day counts become 10.
    EXPECT_EQ(BirthdayDays(0), 10);
    EXPECT_EQ(BirthdayDays(-3), 10);
}

TEST_F(MemberWindow, HistoryTabsAndTheListPrint) {
    // The dates are set around 2026-12-16, the fixture's today: two rows fall in December, and the
    // one of 11-30 belongs to the month before.
    RunSql("insert into jxc_hyxf (hy_sn, xf_rq, xf_je, xf_yhje, xf_zt, xf_note) values "
           "('100002', '2026-12-05 09:00:00', 100, 10, '储值卡续费', 'a'), "
           "('100002', '2026-11-30 09:00:00', 100, 0, '储值卡续费', 'old'), "
           "('100002', '2026-12-16 08:00:00', 30, 0, '计次卡续费', 'count')");
    RunSql("insert into jxc_posxsd (gl_djh, hy_sn, pos_xsrq, pos_zffs, pos_note, a_name) values "
           "('XS26121610001', '100002', '2026-12-16 09:30:00', 2, '', 'admin'), "
           "('XS26121610002', '100002', '2026-12-16 09:40:00', 1, 'gd', 'admin')");
    RunSql("insert into jxc_posxssp (gl_djh, g_sn, pos_dj, pos_dzl, pos_sl, pos_zje) values "
           "('XS26121610001', '10010001', 100, 0.9, 2, 180), ('XS26121610002', '10010001', 100, 1, 1, 100)");
    QTemporaryDir pdfs;
    PdfPrinting printing(pdfs.path());
    // Registers a pointer to a local object, so it must be taken back before this test ends. The
    // early return further down leaves just the handler and still reaches the reset.
    SetReportPrinting(&printing);
    modal.expect("TF_Hygl", [&](QDialog& d) {
        // Purchases of today, the held sale left out; "折后价" is price times rate.
        Drive::get<QTabWidget>(&d, "pcMain")->setCurrentIndex(1);
        auto* purchases = Drive::get<QTableView>(&d, "gridPurchases")->model();
        EXPECT_EQ(purchases->rowCount(), 1);
        EXPECT_EQ(purchases->index(0, 8).data().toString(), QStringLiteral("￥90.00"));
        EXPECT_EQ(purchases->index(0, 12).data().toString(), QStringLiteral("储值卡结账"));
        // Top-ups of this month: "实际存入" adds the bonus; a count-card row counts 0.
        Drive::get<QTabWidget>(&d, "pcMain")->setCurrentIndex(2);
        auto* topUps = Drive::get<QTableView>(&d, "gridTopUps")->model();
        EXPECT_EQ(topUps->rowCount(), 2);
        // ASSERT cannot be used in a handler that returns int, so this return keeps the row checks
        // from reading rows that are not there.
        if (topUps->rowCount() != 2) return int(QDialog::Rejected);
        // The newest row comes first: the count card of 12-16, then the top-up of 12-05 with 100 +
        // 10 = 110.
        EXPECT_EQ(topUps->index(0, 4).data().toString(), QStringLiteral("￥0.00"));
        EXPECT_EQ(topUps->index(1, 4).data().toString(), QStringLiteral("￥110.00"));
        // Birthdays: switching sets 10 days; 0 searches 10 too.
        Drive::get<QTabWidget>(&d, "pcMain")->setCurrentIndex(3);
        EXPECT_EQ(Drive::get<QSpinBox>(&d, "spnDays")->value(), 10);
        Drive::get<QSpinBox>(&d, "spnDays")->setValue(0);
        Drive::click(&d, "btnSearch3");
        EXPECT_EQ(Drive::get<QSpinBox>(&d, "spnDays")->value(), 10);
        // 12-16 plus 10 days ends at 12-26, which takes in C001's birthday on 12-20.
        EXPECT_EQ(Drive::get<QTableView>(&d, "gridBirthdays")->model()->rowCount(), 1);
        Drive::get<QTabWidget>(&d, "pcMain")->setCurrentIndex(0);
        Drive::click(&d, "btnPrint");
        return int(QDialog::Rejected);
    });
    WindowRegistry::showModal<TF_Hygl>();
    SetReportPrinting(nullptr);
    // Comes after the reset, because a failing ASSERT leaves the test at once.
    ASSERT_EQ(printing.texts.size(), 1);
    // The layout mode pads with spaces, which may also fall inside a label, so they are removed
    // before searching.
    const QString txt = QString(printing.texts[0]).remove(' ');
    EXPECT_TRUE(txt.contains(QStringLiteral("会员信息"))) << txt.toStdString();
    EXPECT_TRUE(txt.contains("C001") && txt.contains("C003")) << txt.toStdString();
    // C001, C002 and C003; the walk-in member is not counted.
    EXPECT_TRUE(txt.contains(QStringLiteral("记录数：3"))) << txt.toStdString();
    modal.verify();
}
