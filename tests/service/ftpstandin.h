#pragma once
// A private FTP server (python3-pyftpdlib) on 127.0.0.1 and a free port, over a temporary root with
// the folder "docs", for as long as the object lives. available() is false, with the reason, where
// the server cannot run here.
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class FtpStandIn {
public:
    // options: "--drop" closes each data connection after its first block.
    explicit FtpStandIn(const QStringList& options = {});
    ~FtpStandIn();
    bool available() const { return m_port > 0; }
    QString reason() const { return m_reason; }
    QString port() const { return QString::number(m_port); }
    QString root() const { return m_root.path(); }
    static inline const QString kUser = QStringLiteral("shop");
    static inline const QString kPassword = QStringLiteral("pa ss:word");

private:
    QTemporaryDir m_root;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
    QString m_reason;
};
