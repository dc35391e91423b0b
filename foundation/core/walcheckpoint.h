#pragma once
// The checkpoints of an embedded database's write-ahead log, run beside the program's work: the
// engine would run one inside the commit that takes the log past its threshold, and the operator
// whose commit that is would wait for the flush of everybody's pages. Instead the commit wakes a
// worker thread of the connection, which checkpoints (passively) on a connection of its own to
// the same file. Nothing of this concerns the database server.
#include <QString>

struct sqlite3;

// The log's pages at which a checkpoint is wanted (the engine's own threshold).
inline constexpr int kWalCheckpointPages = 1000;
// Past this the log has outgrown the worker (its checkpoints keep failing or cannot finish): the
// commit checkpoints itself too, as the engine would, so that the log cannot grow without bound.
inline constexpr int kWalFallbackPages = 10 * kWalCheckpointPages;

// Takes over the checkpoints of an open SQLite connection (handle) of the file at path; a worker
// the connection had is stopped first.
void StartWalCheckpoints(const QString& connection, sqlite3* handle, const QString& path);
// Stops the connection's worker, waiting for a checkpoint it is running; afterwards it holds no
// connection to the file. live is the connection's handle when it is still open (it gets the
// engine's own checkpoints back), null when it is closed already.
void StopWalCheckpoints(const QString& connection, sqlite3* live);

struct WalCheckpointStats {
    bool running = false;  // a worker serves the connection
    int runs = 0;          // checkpoints the worker ended (whatever their outcome)
    int complete = 0;      // of them, those that emptied the log
    int failed = 0;        // of them, those the engine refused with an error
    int inCommit = 0;      // checkpoints a commit ran itself, the log having outgrown the worker
    int lastCommitPages = 0; // the log's pages after the connection's last commit
};
WalCheckpointStats WalCheckpointStatsOf(const QString& connection);
// Waits until the connection's worker has ended every checkpoint that commits asked of it so far;
// false after timeoutMs, or when the connection has no worker.
bool WaitForWalCheckpointIdle(const QString& connection, int timeoutMs);
