#include "standin.h"
#include "dataaccess.h"
#include "secrets.h"
#include "settingscache.h"
#include <QFile>
#include <QJsonDocument>
#include <QSettings>
#include <gtest/gtest.h>

namespace {
bool run(const QString& program, const QStringList& args) {
    QProcess p;
    p.start(program, args);
    return p.waitForFinished(60000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}
} // namespace

GatewayStandIn& GatewayStandIn::instance() {
    static GatewayStandIn s;
    return s;
}

GatewayStandIn::GatewayStandIn() {
    const QString d = m_dir.path();
    // Self-signed, for the name localhost only: a request to 127.0.0.1 fails the host check.
    if (!run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/key.pem", "-out",
                         d + "/cert.pem", "-days", "2", "-subj", "/CN=localhost", "-addext",
                         "subjectAltName=DNS:localhost"})) {
        ADD_FAILURE() << "openssl could not make the test certificate";
        return;
    }
    script({});
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start("python3", {VD_STANDIN_SCRIPT, "--cert", d + "/cert.pem", "--key", d + "/key.pem",
                                 "--script", d + "/script.json", "--log", d + "/log.jsonl", "--merchant-key",
                                 kTestMerchantKey});
    if (!m_process->waitForStarted(10000)) {
        ADD_FAILURE() << "python3 did not start";
        return;
    }
    while (m_port == 0 && m_process->waitForReadyRead(10000)) {
        const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
        if (line.startsWith("PORT ")) m_port = line.mid(5).toInt();
    }
    if (m_port == 0) ADD_FAILURE() << "the gateway stand-in gave no port";
}

GatewayStandIn::~GatewayStandIn() {
    if (!m_process) return;
    m_process->closeWriteChannel(); // the server ends when its input does
    if (!m_process->waitForFinished(3000)) m_process->kill();
    m_process->waitForFinished(1000);
}

void GatewayStandIn::script(const QJsonArray& replies) {
    QFile::remove(m_dir.path() + "/log.jsonl");
    QFile f(m_dir.path() + "/script.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(replies).toJson(QJsonDocument::Compact));
}

QList<QJsonObject> GatewayStandIn::requests() const {
    QList<QJsonObject> out;
    QFile f(m_dir.path() + "/log.jsonl");
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) out << QJsonDocument::fromJson(line).object();
    return out;
}

QJsonObject GatewayStandIn::reply(const QJsonObject& fields, const QString& sign) {
    return {{"action", "reply"}, {"fields", fields}, {"sign", sign}};
}

QJsonObject GatewayStandIn::action(const QString& action, double delaySeconds) {
    return {{"action", action}, {"delay", delaySeconds}};
}

void UseGatewayStandIn(const QString& programFolder, int readTimeoutMs) {
    GatewayStandIn& g = GatewayStandIn::instance();
    QSettings conf(programFolder + "/vendrel.conf", QSettings::IniFormat);
    conf.setValue("payment/gateway", g.url());
    conf.setValue("payment/cafile", g.caFile());
    conf.setValue("payment/connect_timeout_ms", 5000);
    conf.setValue("payment/read_timeout_ms", readTimeoutMs);
    conf.sync();
    RunSql("update jxc_xtcs set cs_wxzf = 1, cs_mchid = ?, cs_key = ?",
           {kTestMerchantId, ProtectSecret(kTestMerchantKey)});
    RunSql("update jxc_company set c_jc = ?", {QStringLiteral("测试店")});
    LoadSystemParams();
}
