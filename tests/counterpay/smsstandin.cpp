#include "smsstandin.h"
#include "dataaccess.h"
#include "secrets.h"
#include "settingscache.h"
#include <QSettings>

SmsStandIn& SmsStandIn::instance() {
    static SmsStandIn s;
    return s;
}

SmsStandIn::SmsStandIn() : HttpsStandIn(VD_SMS_STANDIN_SCRIPT, {}) {}

void UseSmsStandIn(const QString& programFolder, int readTimeoutMs) {
    SmsStandIn& g = SmsStandIn::instance();
    QSettings conf(programFolder + "/vendrel.conf", QSettings::IniFormat);
    conf.setValue("sms/gateway", g.url());
    conf.setValue("sms/cafile", g.caFile());
    conf.setValue("sms/connect_timeout_ms", 3000);
    conf.setValue("sms/read_timeout_ms", readTimeoutMs);
    // Writes the file now; otherwise it might be written only when conf is destroyed, after the
    // load below.
    conf.sync();
    RunSql("delete from jxc_smscs");
    RunSql(
        "insert into jxc_smscs (sms_sign, sms_user, sms_pwd, sms_cznote, sms_xfnote) values (?, ?, ?, ?, ?)",
        {QStringLiteral("测试店"), QStringLiteral("shop01"), ProtectSecret(kTestSmsPassword), QString(),
         QStringLiteral("尊敬的{HYNAME}：卡{hybh}消费{xfje}元，积分{bcjf}，总积分{zjf}，余额{czkje}")});
    // Must precede the load, which copies the switch into the cache.
    RunSql("update jxc_xtcs set cs_sms = 1");
    LoadSystemParams();
}
