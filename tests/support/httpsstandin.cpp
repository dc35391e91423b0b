/*
 * Runs a python HTTPS server as a child process and talks to it through files in a temporary
 * folder. The constructor makes the certificate, writes an empty answer list, starts the server
 * and waits for the port it prints. Later script() replaces the answers and requests() reads the
 * log. A failed start is reported as a test failure and leaves the port at 0.
 */
#include "httpsstandin.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {
// True only for a normal exit with code 0 within 60 seconds; a program that cannot be started also
// gives false.
bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

HttpsStandIn::HttpsStandIn(const QString& scriptFile, const QStringList& extraArgs) {
    const QString d = m_dir.path();
    // Self-signed, for the name localhost only: a request to 127.0.0.1 fails the host check.
    if (!run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/key.pem", "-out",
                         d + "/cert.pem", "-days", "2", "-subj", "/CN=localhost", "-addext",
                         "subjectAltName=DNS:localhost"})) {
        ADD_FAILURE() << "openssl could not make the test certificate";
        return;
    }
    // Written before the server starts, so the file named by --script already exists.
    script({});
    m_process = std::make_unique<QProcess>();
    // Errors go straight to the test's own output, which leaves standard output for the PORT line
    // alone.
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start("python3", QStringList{scriptFile, "--cert", d + "/cert.pem", "--key", d + "/key.pem",
                                            "--script", d + "/script.json", "--log", d + "/log.jsonl"} +
                                    extraArgs);
    if (!m_process->waitForStarted(10000)) {
        ADD_FAILURE() << "python3 did not start";
        return;
    }
    while (m_port == 0 && m_process->waitForReadyRead(10000)) {
        const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
        if (line.startsWith("PORT ")) m_port = line.mid(5).toInt();
    }
    if (m_port == 0) ADD_FAILURE() << QFileInfo(scriptFile).fileName().toStdString() << " gave no port";
}

HttpsStandIn::~HttpsStandIn() {
    if (!m_process) return;
    m_process->closeWriteChannel(); // the server ends when its input does
    if (!m_process->waitForFinished(3000)) m_process->kill();
    m_process->waitForFinished(1000);
}

void HttpsStandIn::script(const QJsonArray& answers) {
    // Without this, requests() would still return those logged before the new answers. A missing
    // log reads as no requests.
    QFile::remove(m_dir.path() + "/log.jsonl");
    QFile f(m_dir.path() + "/script.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(answers).toJson(QJsonDocument::Compact));
}

QList<QJsonObject> HttpsStandIn::requests() const {
    QList<QJsonObject> out;
    QFile f(m_dir.path() + "/log.jsonl");
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) out << QJsonDocument::fromJson(line).object();
    return out;
}
