#pragma once
// The payment gateway's stand-in for the tests: gateway_standin.py serving HTTPS on loopback with a
// throw-away certificate made for the test run (trusted only through the CA file the test names).
#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

class GatewayStandIn {
public:
    // Starts the server once per test binary; its certificate names localhost only.
    static GatewayStandIn& instance();

    QString url() const { return QStringLiteral("https://localhost:%1").arg(m_port); }
    int port() const { return m_port; }
    QString caFile() const { return m_dir.path() + "/cert.pem"; }
    // The replies to the next requests, in order; forgets the requests seen so far.
    void script(const QJsonArray& replies);
    // The requests received since the last script(), decoded by the server.
    QList<QJsonObject> requests() const;

    // Fields of a verified reply ("$name" copies the request's field).
    static QJsonObject reply(const QJsonObject& fields, const QString& sign = QStringLiteral("good"));
    static QJsonObject action(const QString& action, double delaySeconds = 0);

private:
    GatewayStandIn();
    ~GatewayStandIn();
    QTemporaryDir m_dir;
    std::unique_ptr<QProcess> m_process;
    int m_port = 0;
};

inline const QString kTestMerchantKey = QStringLiteral("testkey123");
inline const QString kTestMerchantId = QStringLiteral("1000000001");

// Points the test's program folder at the stand-in: [payment] gateway, cafile and short time-outs;
// and sets the payment parameters (switch on, merchant id, protected key) in the shop database.
void UseGatewayStandIn(const QString& programFolder, int readTimeoutMs = 5000);
