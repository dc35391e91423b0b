#pragma once
// The SMS gateway's stand-in for the tests: sms_standin.py serving HTTPS on loopback with a
// throw-away certificate made for the test run (trusted only through the CA file the test names).
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class SmsStandIn {
public:
    static SmsStandIn& instance();
    QString address() const { return QStringLiteral("https://localhost:%1").arg(m_port); }
    QString caFile() const { return m_dir.path() + "/cert.pem"; }
    // The answers to the next requests, in order ({"action": "accept" | "reject" | "delay" |
    // "http500"}); forgets the requests seen so far.
    void script(const QJsonArray& answers);
    QList<QJsonObject> requests() const;

private:
    SmsStandIn();
    ~SmsStandIn();
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

inline const QString kTestSmsPassword = QStringLiteral("sms&pwd=1");

// Points the program folder's [sms] settings at the stand-in with a short read time-out, and stores
// the account (password protected), signature and purchase template in jxc_smscs; cs_sms on.
void UseSmsStandIn(const QString& programFolder, int readTimeoutMs = 3000);
