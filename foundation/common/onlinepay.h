#pragma once
// Scan-code payments through the shop's payment gateway: the signed micropay and query requests,
// the verification of replies, and the records in jxc_wxfk. Shared by the back office and the
// counter program. The merchant key is read here and nowhere else, only to sign and to verify; it
// is never shown, logged or kept beyond one exchange.
#include "gatewayclient.h"
#include <QList>
#include <QMap>
#include <QPair>
#include <QString>
#include <optional>

// The stored merchant key, readable, for signing and verifying here (the parameter window saves
// it in its protected form).
QString MerchantKey();

namespace onlinepay {

inline const QString kMicropay = QStringLiteral("unified.trade.micropay");
inline const QString kQuery = QStringLiteral("unified.trade.query");
inline const QString kNeedsQuery = QStringLiteral("需要查询");

// Request parameters in the order they are sent.
using Params = QList<QPair<QString, QString>>;

// The signature: the non-empty parameters other than sign, sorted by name, joined as name=value with
// "&", then "&key=" + key; the MD5 of its UTF-8 bytes as 32 upper-case hexadecimal digits.
QString Sign(const Params& params, const QString& key);
// The request: a byte-order mark and the XML of the non-empty parameters in their order, the
// signature last.
QByteArray RequestBody(const Params& params, const QString& key);

// Yuan text to whole fen: "12.34" gives 1234. Empty for text that is no number or has fractions of
// a fen.
std::optional<qint64> YuanToFen(const QString& text);
QString FenToYuan(qint64 fen); // "12.34"
// A payment code as the wallets show it: 16 to 24 digits.
bool IsAuthCode(const QString& code);

// Every child element of the reply's root as text; false when the reply is no XML document.
bool ReadReply(const QByteArray& body, QMap<QString, QString>* fields);
// The reply's sign against the signature of its other non-empty fields, as received.
bool ReplySignatureValid(const QMap<QString, QString>& fields, const QString& key);

// The payment switch is on and merchant number and key are set.
bool OnlinePaymentConfigured();

// What one press of a button came to, for the dialog to show.
struct Step {
    bool refused = false;  // refused before sending: text is the refusal
    QString reply;         // the raw reply text, for the reply box
    QString transportError; // shown as "错误提示: " + it when not empty
    QString text;          // the result, shown in a "系统提示" box when not empty
    bool offerQuery = false; // the query button is to be shown
};

// One use of the payment dialog for a caller ("spxs", "pos"). Only amounts the gateway confirmed
// count: a verified successful micropay of the amount asked, or a query answering SUCCESS.
class OnlinePayment {
public:
    explicit OnlinePayment(const QString& caller = QString()) : m_caller(caller) {}

    Step pay(const QString& authCode, const QString& amountText, const QString& orderNo);
    Step query(const QString& orderNo);

    // The amounts confirmed in this use, in fen, once per order.
    qint64 confirmedFen() const;
    bool anyConfirmed() const { return !m_confirmed.isEmpty(); }

    // A payment waits for a query ("1") or not (""); kept for the whole run, cleared by the next
    // payment attempt and by a query answering SUCCESS.
    static QString& awaitingQuery();

    // Tests: another gateway than the installation's.
    void setGateway(const GatewayPost& gateway) { m_gateway = gateway; m_gatewaySet = true; }

private:
    GatewayPost gateway() const;
    Step afterSend(const GatewayReply& sent, bool isQuery, const QString& orderNo, const QString& authCode,
                   qint64 fen, const QString& key);
    void recordNeedsQuery(const QString& orderNo, const QString& authCode, qint64 fen,
                          const QMap<QString, QString>& reply);

    QString m_caller;
    GatewayPost m_gateway;
    bool m_gatewaySet = false;
    QMap<QString, qint64> m_confirmed; // order number -> fen
    QMap<QString, qint64> m_asked;     // orders sent in this use -> fen asked
};

} // namespace onlinepay
