/*
 * Checks which text the error handler shows and how often the program is ended. Errors reach it by
 * a direct call of ApplicationEvents1Exception, by a message box that raises another error, and
 * through Guard, which turns a thrown exception into a shown message. Expected texts are queued
 * before the call that should show them, and the switch for plain texts is set back at the end.
 */
#include "errorhandler.h"
#include "dataaccess.h"
#include "dberror.h"
#include "dialect.h"
#include "testkit.h"
#include <QSqlError>

using ErrorHandler = DbTest;

TEST_F(ErrorHandler, TextsAndOutcomes) {
    struct Case {
        const char* raw;
        bool fatal;
    };
    const Case cases[] = {
        {"Could not open /x/data/JXC.MDB: file is not a database", true},
        {"unable to open data/jxc.mdb", true},
        {"UNIQUE constraint failed: Something", false},
        {"near \"selct\": syntax error", false},
    };
    for (const Case& c : cases) {
        // The program ends once per end request, so the request and the counter are both cleared
        // before each row; otherwise the second fatal row could count 0 instead of 1.
        ResetEndRequested();
        endCalls = 0;
        const QString raw = QString::fromUtf8(c.raw);
        // A fatal row shows the fixed text in place of its own; the others show theirs in lower
        // case, such as "unique constraint failed: something".
        if (c.fatal)
            messages.expectError(QStringLiteral("数据库格式不可识别！\r\n\r\n系统将退出！"));
        else
            messages.expectError(raw.toLower());
        ApplicationEvents1Exception(raw);
        EXPECT_EQ(endCalls, c.fatal ? 1 : 0) << c.raw;
        messages.verify();
    }
    EXPECT_EQ(messages.seen.last(), QStringLiteral("系统提示|") + QString("near \"selct\": syntax error"));
}

TEST_F(ErrorHandler, SecondFatalErrorEndsOnce) {
    // A second error raised while the fatal box is up is shown the same way; the program ends once.
    struct Nested : MessageSeam {
        int boxes = 0;
        void info(const QString&, const QString&) override {}
        bool ask(const QString&, const QString&) override { return false; }
        void error(const QString&, const QString&) override {
            // Only the first box raises again, while the outer call still waits in it, so the
            // nesting stops at two.
            if (++boxes == 1) ApplicationEvents1Exception("jxc.mdb is locked");
        }
    } nested;
    SetMessages(&nested);
    ApplicationEvents1Exception("JXC.MDB broken");
    EXPECT_EQ(nested.boxes, 2);
    EXPECT_EQ(endCalls, 1);
    // The nested seam is a local object, so the fixture's own is put back before it goes.
    SetMessages(&messages);
}

TEST_F(ErrorHandler, GuardPassesErrorsOn) {
    messages.expectError("boom");
    Guard([] { throw std::runtime_error("BOOM"); });
    EXPECT_EQ(endCalls, 0);
}

// At the counter a failed statement reads as one sentence, without the engine's English or the
// statement; the program's own sentences and other errors stay as they are.
TEST_F(ErrorHandler, TheCounterShowsOneSentenceForAFailedStatement) {
    SetPlainErrorTexts(true);
    messages.expectError(kStatementFailedText);
    Guard([] { RunSql("update no_such_table set x = ?", {1}); });
    messages.expectError(kConcurrencyText);
    // A locked database gets the concurrency text, not the general one for a failed statement.
    Guard([] { throw SqlFailure(QSqlError("database is locked", "database is locked", QSqlError::StatementError,
                                          QStringLiteral("5")),
                                "update jxc_goods set g_name = ?"); });
    messages.expectError(kServerAwayText);
    Guard([] { throw DbError(kServerAwayText); });
    messages.verify();
    for (const QString& seen : messages.seen)
        EXPECT_FALSE(seen.contains("no_such_table") || seen.contains("update")) << seen.toStdString();
    SetPlainErrorTexts(false);
    messages.expectError("no_such_table", true);
    Guard([] { RunSql("update no_such_table set x = ?", {1}); });
    messages.verify();
}
