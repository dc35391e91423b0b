/*
 * Runs a select on a worker thread while a local event loop keeps the window painting, and repeats
 * it on the calling thread if the worker brings back no rows object.
 */
#include "listwait.h"
#include "dataaccess.h"
#include "statcommon.h"
#include <QApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <optional>
#include <thread>

SourceRows ReadRowsKeepingWindowPainted(const QString& sql, const QVariantList& values) {
    SourceRows out;
    out.fields = stat::StatementFields(sql, values);
    std::optional<QList<QVariantList>> rows;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // The flag is set after the rows are stored, and the caller joins the thread before
        // reading them, so the two never overlap.
        rows = SelectRowsOnOwnConnection(sql, values);
        done = true;
    });
    QApplication::setOverrideCursor(Qt::WaitCursor);
    QEventLoop wait;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &wait, [&] {
        if (done) wait.quit();
    });
    poll.start(15);
    if (!done) wait.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    QApplication::restoreOverrideCursor();
    // An empty optional means the read failed; an empty list is a valid result.
    if (!rows) return stat::FetchStatement(sql, values);
    out.rows = std::move(*rows);
    return out;
}

SourceRows ReadRowsKeepingWindowPainted(const DataSource& source, const SourceParams& p) {
    QVariantList values;
    const QString sql = source.statement(p, values);
    return ReadRowsKeepingWindowPainted(sql, values);
}
