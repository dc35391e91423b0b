#include "dataaccess.h"
#include "docdate.h"
#include "modidate.h"
#include "session.h"
#include "testkit.h"
#include <QDateEdit>
#include <QLabel>

namespace {

class ModiDate : public DbTest {
protected:
    static void pendingSale(const QString& number, const QString& date) {
        RunSql("insert into jxc_lsxsd (gl_djh, ls_xsrq, ls_status, a_name) values (?, ?, 0, 'admin')",
               {number, date});
        RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, a_name) values (?, 'G1', 1, 'admin')", {number});
    }
    static QString shown(TF_ModiDate& d) { return Drive::get<QLabel>(&d, "gldjh")->text(); }
    static void pick(TF_ModiDate& d, const QDate& date) {
        Drive::get<QDateEdit>(&d, "dateCg")->setDate(date);
    }
};

TEST_F(ModiDate, EachDatePickedShowsTheNextNumberOfThatDate) {
    session().CurOperName = "admin";
    pendingSale("XS26121610001", "2026-12-16");
    pendingSale("XS26121010001", "2026-12-10");
    TF_ModiDate d;
    d.setDocument("XS26121610001", QDate(2026, 12, 16));
    pick(d, QDate(2026, 12, 10));
    EXPECT_EQ(shown(d), "XS26121010002");
    // Back to the first date: the old number counts as taken too.
    pick(d, QDate(2026, 12, 16));
    EXPECT_EQ(shown(d), "XS26121610002");
    // A number of a kind whose date is not changed here stays as it is.
    d.setDocument("WD100001", QDate(2026, 12, 16));
    pick(d, QDate(2026, 12, 1));
    EXPECT_EQ(shown(d), "WD100001");
}

TEST_F(ModiDate, SavingMovesHeaderAndLinesEscChangesNothing) {
    session().CurOperName = "admin";
    pendingSale("XS26121610001", "2026-12-16");
    pendingSale("XS26121610002", "2026-12-16");
    TF_ModiDate d;

    // Esc after a change: the flag stays empty and the opener moves nothing.
    session().DateSavedFlag.clear();
    d.setDocument("XS26121610001", QDate(2026, 12, 16));
    pick(d, QDate(2026, 12, 1));
    d.show();
    Drive::key(&d, Qt::Key_Escape);
    EXPECT_EQ(session().DateSavedFlag, "");

    // Two documents moved to the same day get consecutive numbers, lines included.
    const QStringList olds = {"XS26121610001", "XS26121610002"};
    QStringList moved;
    for (const QString& old : olds) {
        session().DateSavedFlag.clear();
        d.setDocument(old, QDate(2026, 12, 16));
        pick(d, QDate(2026, 12, 1));
        d.show();
        Drive::click(&d, "btnSave");
        ASSERT_EQ(session().DateSavedFlag, "1");
        moved << MoveDocToDate(old, d.newNumber(), d.newDate());
    }
    EXPECT_EQ(moved, (QStringList{"XS26120110001", "XS26120110002"}));
    EXPECT_EQ(rows("select gl_djh, ls_xsrq from jxc_lsxsd order by id"),
              (QList<QStringList>{{"XS26120110001", "2026-12-01"}, {"XS26120110002", "2026-12-01"}}));
    EXPECT_EQ(rows("select gl_djh from jxc_lsxssp order by id"),
              (QList<QStringList>{{"XS26120110001"}, {"XS26120110002"}}));
    // A number taken meanwhile is drawn again.
    pendingSale("XS26121610005", "2026-12-16");
    RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_sl, a_name) values ('XS26120110003', 'G1', 1, 'other')");
    EXPECT_EQ(MoveDocToDate("XS26121610005", "XS26120110003", QDate(2026, 12, 1)), "XS26120110004");
}

} // namespace
