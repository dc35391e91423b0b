/*
 * Places the lock file in the folder from the environment variable, else the runtime location,
 * else the temporary folder; destroying the object releases the lock.
 */
#include "instancelock.h"
#include <QDir>
#include <QLockFile>
#include <QStandardPaths>

InstanceLock::InstanceLock(const QString& name) {
    QString dir = qEnvironmentVariable("VENDREL_LOCK_DIR");
    if (dir.isEmpty()) dir = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (dir.isEmpty()) dir = QDir::tempPath();
    QDir().mkpath(dir);
    m_path = QDir(dir).filePath(name + ".lock");
    m_lock = std::make_unique<QLockFile>(m_path);
    m_lock->setStaleLockTime(0); // a lock is stale only when its process is gone
}

InstanceLock::~InstanceLock() = default;

// A zero timeout returns at once instead of waiting.
bool InstanceLock::acquire() { return m_lock->tryLock(0); }
