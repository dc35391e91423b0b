#include "smsstandin.h"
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

SmsStandIn& SmsStandIn::instance() {
    static SmsStandIn s;
    return s;
}

SmsStandIn::SmsStandIn() {
    const QString d = m_dir.path();
    if (!run("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", d + "/key.pem", "-out",
                         d + "/cert.pem", "-days", "2", "-subj", "/CN=localhost", "-addext",
                         "subjectAltName=DNS:localhost"})) {
        ADD_FAILURE() << "openssl could not make the test certificate";
        return;
    }
    script({});
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_process->start("python3", {VD_SMS_STANDIN_SCRIPT, "--cert", d + "/cert.pem", "--key", d + "/key.pem",
                                 "--script", d + "/script.json", "--log", d + "/log.jsonl"});
    if (!m_process->waitForStarted(10000)) {
        ADD_FAILURE() << "python3 did not start";
        return;
    }
    while (m_port == 0 && m_process->waitForReadyRead(10000)) {
        const QString line = QString::fromUtf8(m_process->readLine()).trimmed();
        if (line.startsWith("PORT ")) m_port = line.mid(5).toInt();
    }
    if (m_port == 0) ADD_FAILURE() << "the SMS stand-in gave no port";
}

SmsStandIn::~SmsStandIn() {
    if (!m_process) return;
    m_process->closeWriteChannel();
    if (!m_process->waitForFinished(3000)) m_process->kill();
    m_process->waitForFinished(1000);
}

void SmsStandIn::script(const QJsonArray& answers) {
    QFile::remove(m_dir.path() + "/log.jsonl");
    QFile f(m_dir.path() + "/script.json");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(QJsonDocument(answers).toJson(QJsonDocument::Compact));
}

QList<QJsonObject> SmsStandIn::requests() const {
    QList<QJsonObject> out;
    QFile f(m_dir.path() + "/log.jsonl");
    if (!f.open(QIODevice::ReadOnly)) return out;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (!line.trimmed().isEmpty()) out << QJsonDocument::fromJson(line).object();
    return out;
}

void UseSmsStandIn(const QString& programFolder, int readTimeoutMs) {
    SmsStandIn& g = SmsStandIn::instance();
    QSettings conf(programFolder + "/vendrel.conf", QSettings::IniFormat);
    conf.setValue("sms/gateway", g.address());
    conf.setValue("sms/cafile", g.caFile());
    conf.setValue("sms/connect_timeout_ms", 3000);
    conf.setValue("sms/read_timeout_ms", readTimeoutMs);
    conf.sync();
    RunSql("delete from jxc_smscs");
    RunSql(
        "insert into jxc_smscs (sms_sign, sms_user, sms_pwd, sms_cznote, sms_xfnote) values (?, ?, ?, ?, ?)",
        {QStringLiteral("测试店"), QStringLiteral("shop01"), ProtectSecret(kTestSmsPassword), QString(),
         QStringLiteral("尊敬的{HYNAME}：卡{hybh}消费{xfje}元，积分{bcjf}，总积分{zjf}，余额{czkje}")});
    RunSql("update jxc_xtcs set cs_sms = 1");
    LoadSystemParams();
}
