#include "standin.h"
#include "dataaccess.h"
#include "secrets.h"
#include "settingscache.h"
#include <QSettings>

GatewayStandIn& GatewayStandIn::instance() {
    static GatewayStandIn s;
    return s;
}

GatewayStandIn::GatewayStandIn() : HttpsStandIn(VD_STANDIN_SCRIPT, {"--merchant-key", kTestMerchantKey}) {}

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
    // Writes the file now, so that other readers of vendrel.conf see the new values.
    conf.sync();
    RunSql("update jxc_xtcs set cs_wxzf = 1, cs_mchid = ?, cs_key = ?",
           {kTestMerchantId, ProtectSecret(kTestMerchantKey)});
    RunSql("update jxc_company set c_jc = ?", {QStringLiteral("测试店")});
    LoadSystemParams();
}
