#pragma once
// Single instance per program and user: a lock file named after the program ("mqVendrel",
// "mqKasselt"). A lock left by a crashed copy is recognised as stale and taken over.
#include <QString>
#include <memory>

class QLockFile;

class InstanceLock {
public:
    explicit InstanceLock(const QString& name);
    ~InstanceLock();
    // False when another copy holds the lock.
    bool acquire();
    QString path() const { return m_path; }

private:
    QString m_path;
    std::unique_ptr<QLockFile> m_lock;
};
