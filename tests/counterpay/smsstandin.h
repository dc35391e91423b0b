#pragma once
// The SMS gateway's stand-in for the tests: sms_standin.py. Its script entries are
// {"action": "accept" | "reject" | "delay" | "http500"}.
#include "httpsstandin.h"

class SmsStandIn : public HttpsStandIn {
public:
    static SmsStandIn& instance();

private:
    SmsStandIn();
};

inline const QString kTestSmsPassword = QStringLiteral("sms&pwd=1");

// Points the program folder's [sms] settings at the stand-in with a short read time-out, and stores
// the account (password protected), signature and purchase template in jxc_smscs; cs_sms on.
void UseSmsStandIn(const QString& programFolder, int readTimeoutMs = 3000);
