#include "walcheckpoint.h"
#include <QByteArray>
#include <QtGlobal>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <sqlite3.h>
#include <thread>

namespace {

// One connection's worker. The log hook runs in the thread that commits on the connection; the
// worker thread only ever touches a connection of its own, opened for each checkpoint and closed
// after it, so that between checkpoints nothing of the worker holds the file.
class Checkpointer {
public:
    Checkpointer(sqlite3* handle, QByteArray path) : m_handle(handle), m_path(std::move(path)) {
        m_thread = std::thread([this] { work(); });
    }
    ~Checkpointer() {
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_stop = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    Checkpointer(const Checkpointer&) = delete;
    Checkpointer& operator=(const Checkpointer&) = delete;

    sqlite3* handle() const { return m_handle; }

    static int logged(void* self, sqlite3* db, const char* name, int pages) {
        static_cast<Checkpointer*>(self)->committed(db, name, pages);
        return SQLITE_OK;
    }

    WalCheckpointStats stats() {
        std::lock_guard<std::mutex> l(m_mutex);
        WalCheckpointStats s = m_stats;
        s.running = true;
        return s;
    }

    bool waitUntilIdle(int timeoutMs) {
        std::unique_lock<std::mutex> l(m_mutex);
        return m_ended.wait_for(l, std::chrono::milliseconds(timeoutMs), [&] { return !m_wanted && !m_running; });
    }

private:
    void committed(sqlite3* db, const char* name, int pages) {
        bool wake = false;
        {
            std::lock_guard<std::mutex> l(m_mutex);
            m_stats.lastCommitPages = pages;
            if (pages >= kWalCheckpointPages && !m_wanted) m_wanted = wake = true;
        }
        if (wake) m_wake.notify_one();
        if (pages < kWalFallbackPages) {
            m_behind = false;
            return;
        }
        // The log has outgrown the worker: this commit checkpoints as the engine would. Said once
        // each time the log gets so far behind.
        int log = -1, done = -1;
        const int rc = sqlite3_wal_checkpoint_v2(db, name, SQLITE_CHECKPOINT_PASSIVE, &log, &done);
        {
            std::lock_guard<std::mutex> l(m_mutex);
            ++m_stats.inCommit;
        }
        if (!m_behind)
            qWarning("write-ahead log of %s at %d pages: checkpointed in the commit (result %d, %d of %d pages)",
                     m_path.constData(), pages, rc, done, log);
        m_behind = true;
    }

    void work() {
        std::unique_lock<std::mutex> l(m_mutex);
        for (;;) {
            m_wake.wait(l, [&] { return m_wanted || m_stop; });
            if (m_stop) return;
            m_wanted = false;
            m_running = true;
            l.unlock();
            const bool complete = checkpoint();
            l.lock();
            m_running = false;
            ++m_stats.runs;
            if (complete) ++m_stats.complete;
            m_ended.notify_all();
        }
    }

    // One passive checkpoint on a connection of the worker's own: true when it emptied the log. A
    // checkpoint that cannot finish (a reader still on an older state of the file, another
    // program checkpointing) is tried again at the next commit past the threshold; an error of
    // the engine goes to the log of warnings, never to the operator whose commit woke the worker.
    bool checkpoint() {
        sqlite3* h = nullptr;
        int rc = sqlite3_open_v2(m_path.constData(), &h, SQLITE_OPEN_READWRITE, nullptr);
        int log = -1, done = -1;
        if (rc == SQLITE_OK) {
            sqlite3_busy_timeout(h, 2000);
            // A read first: a fresh connection knows nothing of the log until it has read the file.
            rc = sqlite3_exec(h, "PRAGMA user_version", nullptr, nullptr, nullptr);
        }
        if (rc == SQLITE_OK) rc = sqlite3_wal_checkpoint_v2(h, "main", SQLITE_CHECKPOINT_PASSIVE, &log, &done);
        const bool failed = rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED;
        if (failed) {
            qWarning("write-ahead log checkpoint of %s failed: %s", m_path.constData(),
                     h ? sqlite3_errmsg(h) : sqlite3_errstr(rc));
            std::lock_guard<std::mutex> l(m_mutex);
            ++m_stats.failed;
        }
        sqlite3_close_v2(h);
        return rc == SQLITE_OK && done == log;
    }

    sqlite3* const m_handle;
    const QByteArray m_path;
    std::mutex m_mutex;
    std::condition_variable m_wake, m_ended;
    bool m_wanted = false, m_running = false, m_stop = false;
    bool m_behind = false; // touched by the committing thread only
    WalCheckpointStats m_stats;
    std::thread m_thread;
};

std::mutex g_mutex;

std::map<QString, std::unique_ptr<Checkpointer>>& checkpointers() {
    static std::map<QString, std::unique_ptr<Checkpointer>> all;
    return all;
}

// The connection's worker, taken out of the list (null when it had none).
std::unique_ptr<Checkpointer> takeCheckpointer(const QString& connection) {
    std::lock_guard<std::mutex> l(g_mutex);
    auto& all = checkpointers();
    const auto it = all.find(connection);
    if (it == all.end()) return nullptr;
    std::unique_ptr<Checkpointer> c = std::move(it->second);
    all.erase(it);
    return c;
}
} // namespace

void StartWalCheckpoints(const QString& connection, sqlite3* handle, const QString& path) {
    // The old worker's connection was closed before this one opened: its handle is not touched.
    takeCheckpointer(connection).reset();
    auto c = std::make_unique<Checkpointer>(handle, path.toUtf8());
    // Replaces the engine's own checkpoint at the threshold.
    sqlite3_wal_hook(handle, &Checkpointer::logged, c.get());
    std::lock_guard<std::mutex> l(g_mutex);
    checkpointers()[connection] = std::move(c);
}

void StopWalCheckpoints(const QString& connection, sqlite3* live) {
    std::unique_ptr<Checkpointer> c = takeCheckpointer(connection);
    if (!c) return;
    // The hook goes before the worker: a commit in between checkpoints as the engine does.
    if (live && live == c->handle()) sqlite3_wal_autocheckpoint(live, kWalCheckpointPages);
    c.reset();
}

WalCheckpointStats WalCheckpointStatsOf(const QString& connection) {
    std::lock_guard<std::mutex> l(g_mutex);
    const auto it = checkpointers().find(connection);
    return it == checkpointers().end() ? WalCheckpointStats{} : it->second->stats();
}

bool WaitForWalCheckpointIdle(const QString& connection, int timeoutMs) {
    Checkpointer* c = nullptr;
    {
        std::lock_guard<std::mutex> l(g_mutex);
        const auto it = checkpointers().find(connection);
        if (it == checkpointers().end()) return false;
        c = it->second.get();
    }
    // Waited for on the thread that opens and closes the connections: the worker stays.
    return c->waitUntilIdle(timeoutMs);
}
