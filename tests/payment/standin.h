#pragma once
// The payment gateway's stand-in for the tests: gateway_standin.py, the replies signed with the
// test merchant's key.
#include "httpsstandin.h"

class GatewayStandIn : public HttpsStandIn {
public:
    // Starts the server once per test binary.
    static GatewayStandIn& instance();

    // Fields of a verified reply ("$name" copies the request's field).
    static QJsonObject reply(const QJsonObject& fields, const QString& sign = QStringLiteral("good"));
    static QJsonObject action(const QString& action, double delaySeconds = 0);

private:
    GatewayStandIn();
};

inline const QString kTestMerchantKey = QStringLiteral("testkey123");
inline const QString kTestMerchantId = QStringLiteral("1000000001");

// Points the test's program folder at the stand-in: [payment] gateway, cafile and short time-outs;
// and sets the payment parameters (switch on, merchant id, protected key) in the shop database.
void UseGatewayStandIn(const QString& programFolder, int readTimeoutMs = 5000);
