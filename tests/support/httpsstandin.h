#pragma once
// An HTTPS stand-in of an outside gateway for the tests: a python script serving loopback with a
// throw-away certificate made for the test run, for the name localhost only (trusted only through
// the CA file the test names). The test writes the answers to the next requests as a JSON list and
// reads back the requests the server logged.
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class HttpsStandIn {
public:
    // Starts python3 on the script with --cert/--key/--script/--log and the extra arguments.
    HttpsStandIn(const QString& script, const QStringList& extraArgs);
    ~HttpsStandIn();
    HttpsStandIn(const HttpsStandIn&) = delete;
    HttpsStandIn& operator=(const HttpsStandIn&) = delete;

    QString url() const { return QStringLiteral("https://localhost:%1").arg(m_port); }
    int port() const { return m_port; }
    QString caFile() const { return m_dir.path() + "/cert.pem"; }
    // The answers to the next requests, in order; forgets the requests seen so far.
    void script(const QJsonArray& answers);
    // The requests received since the last script(), decoded by the server.
    QList<QJsonObject> requests() const;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};
