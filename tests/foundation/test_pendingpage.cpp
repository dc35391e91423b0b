// The pending page of the document windows over a kind it knows only from the registry: text state,
// no line table, no approver columns. Listed, searched, refused, approved one by one and all at once,
// moved to another date, previewed on the kind's template, and listed again once its approval is
// cancelled, with no window code of its own.
#include "dataaccess.h"
#include "docregistry.h"
#include "pendingpage.h"
#include "programfolder.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "testkit.h"
#include "toykind.h"
#include <QAction>
#include <QDateEdit>
#include <QMenu>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

namespace {

class PendingPageOfAKind : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        InstallToyKind();
        session().CurOperName = "admin";
        SysParams().CanChangeDocDate = true;
        // The kind's template, from the installed ones.
        QDir().mkpath(ProgramPath("report"));
        QFile::copy(QStringLiteral(VD_SOURCE_ROOT "/report/cgth.vrt"), ProgramPath("report/toy.vrt"));
        SetReportPrinting(&printing);
    }
    void TearDown() override {
        SetReportPrinting(nullptr);
        RemoveToyKind();
        DbTest::TearDown();
    }
    static void entry(const QString& number, double amount, const QString& state = "0") {
        AddToyEntry(number, "2026-12-16", amount, state);
    }
    static PendingPageSpec spec() {
        PendingPageSpec s;
        s.kind = "WW";
        const auto column = [](const QString& field, const QString& caption, int width) {
            ColumnSpec c;
            c.field = field;
            c.caption = caption;
            c.width = width;
            return c;
        };
        ColumnSpec id = column("id", "id", 40), number = column("gl_djh", QStringLiteral("单据号"), 120),
                   amount = column("ww_je", QStringLiteral("金额"), 90);
        id.hidden = true;
        number.footer = FooterKind::Count;
        number.footerText = QStringLiteral("记录数：");
        amount.format = "0.00";
        s.docColumns = {id, number, column("ww_rq", QStringLiteral("开单日期"), 90), amount};
        return s;
    }
    static QStringList listed(TPendingPage& page) {
        QStringList out;
        for (int r = 0; r < page.list().rowCount(); ++r)
            out << page.list().text(r, "gl_djh");
        return out;
    }
    static void focus(TPendingPage& page, const QString& number) {
        const int r = page.list().find("gl_djh", number);
        ASSERT_GE(r, 0) << number.toStdString();
        page.grid()->setCurrentIndex(page.list().index(r, 1));
    }
    RecordingReportPrinting printing;
};

TEST_F(PendingPageOfAKind, ListsApprovesRefusesRedatesPrintsAndShowsACancelledOneAgain) {
    entry("WW2612160001", 80);
    entry("WW2612160002", 0);
    entry("WW2612150001", 5, "1");
    TPendingPage page(spec(), {});
    page.activate();
    page.search();
    EXPECT_EQ(listed(page), (QStringList{"WW2612160001", "WW2612160002"}));
    EXPECT_EQ(Drive::get<QLabel>(&page, "lblFooter2")->text(), QStringLiteral("记录数：2"));
    // Without a line table or a delete of its own the kind is offered neither.
    for (const char* hidden :
         {"cxGrid3View", "btnShSerials", "btnShAdd", "btnShModi", "btnShDele", "btnShDelDoc"})
        EXPECT_FALSE(Drive::find(&page, hidden)->isVisibleTo(&page)) << hidden;

    Drive::get<QLineEdit>(&page, "tchkKey")->setText("0002");
    Drive::click(&page, "btnSearch");
    EXPECT_EQ(listed(page), QStringList{"WW2612160002"});
    Drive::get<QLineEdit>(&page, "tchkKey")->clear();
    Drive::click(&page, "btnSearch");

    // The kind's own check refuses; the document stays pending.
    focus(page, "WW2612160002");
    messages.expectInfo(kToyRefusal);
    Drive::click(&page, "btnShCheck");
    EXPECT_EQ(value("select ww_chk from toy_entry where gl_djh='WW2612160002'"), "0");
    EXPECT_EQ(listed(page).size(), 2);

    // Previewed on the kind's template.
    focus(page, "WW2612160001");
    Drive::click(&page, "btnShView");
    ASSERT_EQ(printing.jobs.size(), 1);
    EXPECT_TRUE(printing.jobs[0].preview);
    EXPECT_EQ(QFileInfo(printing.jobs[0].templateFile).baseName(), "toy");

    // Moved to another day: a number of that day, drawn from its header.
    focus(page, "WW2612160002");
    modal.expect("TF_ModiDate", [&](QDialog& m) {
        Drive::get<QDateEdit>(&m, "dateCg")->setDate(QDate(2026, 12, 17));
        Drive::click(&m, "btnSave");
        return m.result();
    });
    Drive::click(&page, "btnShModiDate");
    EXPECT_EQ(value("select ww_rq from toy_entry where ww_je=0"), "2026-12-17");
    const QString moved = value("select gl_djh from toy_entry where ww_je=0");
    EXPECT_TRUE(moved.startsWith("WW261217")) << moved.toStdString();
    EXPECT_EQ(page.currentNo(), moved);

    // 审核全部: No approves nothing; Yes approves what passes and shows each refusal.
    messages.expectAsk(QStringLiteral("您的操作将审核当前列表中所有未审核的单据"), false, true);
    Drive::click(&page, "btnShAll");
    EXPECT_EQ(value("select count(*) from toy_book"), "0");
    messages.expectAsk(QStringLiteral("您的操作将审核当前列表中所有未审核的单据"), true, true);
    messages.expectInfo(kToyRefusal);
    Drive::click(&page, "btnShAll");
    EXPECT_EQ(listed(page), QStringList{moved});
    EXPECT_EQ(rows("select gl_djh, je from toy_book"), (QList<QStringList>{{"WW2612160001", "80"}}));
    EXPECT_EQ(value("select ww_chk from toy_entry where gl_djh='WW2612160001'"), "1");

    // Its approval cancelled, the document is pending again and listed once more.
    const ApprovalOutcome c =
        CancelApproval("WW", "WW2612160001", [](const QString&, const QString&) { return true; });
    ASSERT_TRUE(c.ok) << c.text.toStdString();
    page.search();
    EXPECT_EQ(listed(page), (QStringList{"WW2612160001", moved}));
    EXPECT_EQ(value("select count(*) from toy_book"), "0");
    messages.verify();
    modal.verify();
}

// A kind that says its pending documents can be deleted gets the page's delete without a hook: asked
// first, then header gone through the kind's delete.
TEST_F(PendingPageOfAKind, DeletesThroughTheKindWhenItIsDeletable) {
    DocKindDef k = *FindKind("WW");
    k.deletable = true;
    RegisterDocKind(k);
    entry("WW2612160001", 80);
    entry("WW2612160002", 10);
    TPendingPage page(spec(), {});
    page.activate();
    page.search();
    ASSERT_TRUE(Drive::find(&page, "btnShDelDoc")->isVisibleTo(&page));
    focus(page, "WW2612160002");
    messages.expectAsk(QStringLiteral("您确定要删除“待审核”单据吗！"), false);
    Drive::click(&page, "btnShDelDoc");
    EXPECT_EQ(listed(page).size(), 2);
    focus(page, "WW2612160002");
    messages.expectAsk(QStringLiteral("您确定要删除“待审核”单据吗！"), true);
    Drive::click(&page, "btnShDelDoc");
    EXPECT_EQ(listed(page), QStringList{"WW2612160001"});
    EXPECT_EQ(value("select gl_djh from toy_entry"), "WW2612160001");
    messages.verify();
}

// A list that shows approved documents beside pending ones: 审核单据 passes over an approved row, the
// menu's approval item turns into the cancellation on it and cancels through the registry, and a
// delete the window refuses is refused before anything is asked.
TEST_F(PendingPageOfAKind, ListShowingApprovedRowsCancelsThemFromTheMenu) {
    entry("WW2612160001", 80);
    entry("WW2612150001", 5);
    ASSERT_TRUE(ApproveDoc("WW", AddToyEntry("WW2612140001", "2026-12-14", 7)).ok);
    PendingPageSpec s = spec();
    s.approvedField = "ww_chk";
    s.docColumns.append(ColumnSpec{});
    s.docColumns.last().field = "ww_chk";
    s.docColumns.last().caption = QStringLiteral("审核");
    s.menu = {{PendingPageSpec::Action::DeleteDoc, QStringLiteral("删除(&Y)")},
              {PendingPageSpec::Action::Approve, QStringLiteral("审核(&Z)")}};
    PendingPageHooks h;
    h.list = [](const QString&) { return SelectSql("select * from toy_entry order by gl_djh"); };
    QList<qint64> deleted;
    h.checkDelete = [&](qint64 id) {
        return value("select ww_chk from toy_entry where id=?", {id}) == "1"
                   ? Outcome::refuse(QStringLiteral("该单据已审核，不能删除！"))
                   : Outcome::success();
    };
    h.deleteDoc = [&](qint64 id) {
        deleted << id;
        return Outcome::success();
    };
    TPendingPage page(s, h);
    page.activate();
    page.search();
    EXPECT_EQ(listed(page), (QStringList{"WW2612140001", "WW2612150001", "WW2612160001"}));
    QAction* check = page.menu()->findChild<QAction*>("actCheck");
    ASSERT_NE(check, nullptr);

    focus(page, "WW2612160001");
    page.refreshMenu();
    EXPECT_EQ(check->text(), QStringLiteral("审核(&Z)"));
    focus(page, "WW2612140001");
    page.refreshMenu();
    EXPECT_EQ(check->text(), QStringLiteral("取消审核(&Z)"));

    // The button does not approve an approved row again, nor does it cancel it.
    Drive::click(&page, "btnShCheck");
    EXPECT_EQ(rows("select gl_djh, je from toy_book"), (QList<QStringList>{{"WW2612140001", "7"}}));

    // Refused by the window's check: nothing asked, nothing deleted.
    focus(page, "WW2612140001");
    messages.expectInfo(QStringLiteral("该单据已审核，不能删除！"));
    Drive::click(&page, "btnShDelDoc");
    EXPECT_TRUE(deleted.isEmpty());

    // Cancelled from the menu with the registry's question: No keeps it, Yes cancels it.
    focus(page, "WW2612140001");
    messages.expectAsk(CancelConfirmText("WW2612140001"), false);
    check->trigger();
    EXPECT_EQ(value("select ww_chk from toy_entry where gl_djh='WW2612140001'"), "1");
    focus(page, "WW2612140001");
    messages.expectAsk(CancelConfirmText("WW2612140001"), true);
    check->trigger();
    EXPECT_EQ(value("select ww_chk from toy_entry where gl_djh='WW2612140001'"), "0");
    EXPECT_EQ(value("select count(*) from toy_book"), "0");
    EXPECT_EQ(listed(page).size(), 3);

    // On a pending row the same item approves.
    focus(page, "WW2612160001");
    check->trigger();
    EXPECT_EQ(rows("select gl_djh, je from toy_book"), (QList<QStringList>{{"WW2612160001", "80"}}));
    messages.verify();
}

} // namespace
