/*
 * Sends signed payment and query requests to the payment gateway and turns the answers into a Step
 * for the dialog. pay and query check their input and build the parameters, then both hand the
 * reply to afterSend, which judges it in a fixed order: transport, readable XML, status and
 * signature, merchant and order, result. A micropay with an unclear outcome leaves a row in
 * jxc_wxfk marked kNeedsQuery, which a later query looks up and settles. m_asked and m_confirmed
 * hold what one use sent and what it may count, while the awaitingQuery flag is shared by the
 * whole process.
 */
#include "onlinepay.h"
#include "clock.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "decimal.h"
#include "secrets.h"
#include "session.h"
#include "settingscache.h"
#include "transaction.h"
#include <QCryptographicHash>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <algorithm>

// Queried anew on each call, so a changed key takes effect with the next exchange.
QString MerchantKey() {
    return UnprotectSecret(GetSqlValue(QStringLiteral("select cs_key from jxc_xtcs order by id limit 1")));
}

namespace onlinepay {

namespace {
const QString kPayFailed = QStringLiteral("支付失败");
const QString kQueryFailed = QStringLiteral("查询失败");
const QString kUnknownOutcome = QStringLiteral("付款结果未知，请按“付款查询(F6)”查询付款结果！");

// A state missing from the table gives empty text; the message built in afterSend then shows just
// the amount.
QString stateText(const QString& state) {
    static const QMap<QString, QString> texts{
        {"SUCCESS", QStringLiteral("SUCCESS—支付成功")},
        {"REFUND", QStringLiteral("REFUND—转入退款")},
        {"NOTPAY", QStringLiteral("NOTPAY—未支付")},
        {"CLOSED", QStringLiteral("CLOSED—已关闭")},
        {"REVOKED", QStringLiteral("REVOKED—已冲正")},
        {"USERPAYING", QStringLiteral("USERPAYING—用户支付中")},
        {"PAYERROR", QStringLiteral("PAYERROR—支付失败(其他原因，如银行返回失败)")},
    };
    return texts.value(state);
}

QString now() {
    return Clock::now().toString(QStringLiteral("yyyy-MM-dd hh:mm:ss"));
}

// The columns are as wide as the gateway's fields; a longer text is cut rather than losing the row.
// Empty fields are stored as empty text, not as null.
QVariant cut(const QString& text, int width) {
    return text.isEmpty() ? QStringLiteral("") : text.left(width);
}

struct Row {
    QString docNo, authCode, outTradeNo, service, errCode, errMsg, tradeType, transactionId,
        outTransactionId, timeEnd;
    qint64 fen = 0;
};

// total_fee is stored in fen, so 12.34 yuan is written as 1234. The values are bound by position
// and must keep the order of the column list. The caller is cut to 4 characters, which just holds
// "spxs".
void insertRow(const Row& r, const QString& caller) {
    const Session& s = session();
    RunSql(QStringLiteral(
               "insert into jxc_wxfk (gl_djh, auth_code, out_trade_no, total_fee, mch_create_ip, service, "
               "err_code, err_msg, trade_type, transaction_id, out_transaction_id, mch_id, wx_flag, wx_time, "
               "time_end, a_name) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
           {cut(r.docNo, 32), cut(r.authCode, 64), cut(r.outTradeNo, 32), Decimal(r.fen).toVariant(),
            cut(s.CurClientIp, 64), cut(r.service, 64), cut(r.errCode, 32), cut(r.errMsg, 32),
            cut(r.tradeType, 32), cut(r.transactionId, 64), cut(r.outTransactionId, 64),
            cut(SysParams().cs_mchid, 32), cut(caller, 4), now(), cut(r.timeEnd, 32),
            cut(s.CurOperName, 32)});
}

// Fifteen digits stay far below the qint64 limit, so the conversion cannot overflow. Empty text, a
// sign or a decimal point gives no value, which is distinct from 0.
std::optional<qint64> wholeFen(const QString& text) {
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,15}$"));
    if (!digits.match(text).hasMatch()) return std::nullopt;
    return text.toLongLong();
}
} // namespace

// Serves both directions: requests are signed with it and replies are checked against it, which is
// why a sign entry among the parameters is skipped. With key K, the parameters b=2, a=1 and an
// empty c are hashed as "a=1&b=2&key=K". The key is appended after sorting because it has to come
// last whatever the names are.
QString Sign(const Params& params, const QString& key) {
    Params sorted;
    for (const auto& p : params)
        if (p.first != QLatin1String("sign") && !p.second.isEmpty()) sorted << p;
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList items;
    for (const auto& p : sorted) items << p.first + '=' + p.second;
    items << QStringLiteral("key=") + key;
    return QString::fromLatin1(
        QCryptographicHash::hash(BuildQueryString(items).toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

// The filter has to match the one in Sign, otherwise the body would carry a field the signature
// does not cover. The order of the elements does not affect the signature, since Sign sorts its
// own copy.
QByteArray RequestBody(const Params& params, const QString& key) {
    QStringList items;
    for (const auto& p : params)
        if (p.first != QLatin1String("sign") && !p.second.isEmpty()) items << p.first + '=' + p.second;
    items << QStringLiteral("sign=") + Sign(params, key);
    return QByteArray("\xEF\xBB\xBF") + BuildXmlParams(items).toUtf8();
}

// Zero and negative amounts convert as well ("-1.00" gives -100), so pay tests the sign before it
// relies on the result.
std::optional<qint64> YuanToFen(const QString& text) {
    bool ok = false;
    const Decimal d = Decimal::fromString(text, &ok);
    constexpr std::int64_t perFen = Decimal::Scale / 100;
    if (!ok || d.raw() % perFen != 0) return std::nullopt;
    return d.raw() / perFen;
}

// 1234 splits into 12 yuan and 34 fen. Division and remainder both truncate toward zero, so for
// -1234 the parts are -12 and -34 and still add up to -12.34.
QString FenToYuan(qint64 fen) {
    // Whole yuan and the fen apart, so that a count beyond the range throws instead of wrapping.
    return (Decimal(static_cast<long long>(fen / 100)) + Decimal::fromRaw(fen % 100 * (Decimal::Scale / 100)))
        .toString(2);
}

bool IsAuthCode(const QString& code) {
    static const QRegularExpression shape(QStringLiteral("^[0-9]{16,24}$"));
    return shape.match(code).hasMatch();
}

// On false the map may already hold some fields, so callers must not use it then.
bool ReadReply(const QByteArray& body, QMap<QString, QString>* fields) {
    fields->clear();
    QXmlStreamReader xml(body);
    int depth = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.tokenType() == QXmlStreamReader::DTD) return false; // no entities of the sender's
        // The first start element is the root and is only stepped into. readElementText consumes a
        // child up to its end tag, so the next start element seen here is again a direct child of
        // the root, and nested text is folded into its parent's value.
        if (xml.isStartElement()) {
            if (depth == 0) {
                depth = 1;
                continue;
            }
            const QString name = xml.name().toString();
            const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
            // A repeated name rejects the reply: the map holds one value per name, so the
            // signature could not be computed over both.
            if (xml.hasError() || fields->contains(name)) return false;
            fields->insert(name, text);
        }
    }
    return depth == 1 && !xml.hasError();
}

// The fields are passed on with sign among them because Sign leaves it out. An empty key is
// refused first, since a signature made without a secret proves nothing about the sender.
bool ReplySignatureValid(const QMap<QString, QString>& fields, const QString& key) {
    const QString sign = fields.value(QStringLiteral("sign"));
    if (sign.isEmpty() || key.isEmpty()) return false;
    Params params;
    for (auto it = fields.begin(); it != fields.end(); ++it) params << qMakePair(it.key(), it.value());
    return Sign(params, key).compare(sign, Qt::CaseInsensitive) == 0;
}

bool OnlinePaymentConfigured() {
    const TSystemParams& p = SysParams();
    // The key comes last so that it is read and unprotected only when the switch is on and a
    // merchant number is set.
    return StrIsTrue(p.cs_wxzf) && !p.cs_mchid.trimmed().isEmpty() && !MerchantKey().isEmpty();
}

QString& OnlinePayment::awaitingQuery() {
    static QString flag;
    return flag;
}

// The builtin leaves the wrapped sum behind on overflow, so the overflow call must throw rather
// than return.
qint64 OnlinePayment::confirmedFen() const {
    qint64 sum = 0;
    for (qint64 f : m_confirmed)
        if (__builtin_add_overflow(sum, f, &sum)) Decimal::overflow();
    return sum;
}

GatewayPost OnlinePayment::gateway() const {
    return m_gatewaySet ? m_gateway : InstalledGateway();
}

namespace {
// The refusal of a request that cannot be signed or sent.
std::optional<Step> refuseSetup(const GatewayPost& gw, const QString& mchId, const QString& key) {
    Step s;
    s.refused = true;
    if (gw.url.isEmpty())
        s.text = QStringLiteral("没有设置支付网关地址，不能收款！");
    else if (mchId.isEmpty() || key.isEmpty())
        s.text = QStringLiteral("没有设置商户号或密钥，不能收款！");
    else
        return std::nullopt;
    return s;
}
Step refusal(const QString& text) {
    Step s;
    s.refused = true;
    s.text = text;
    return s;
}
} // namespace

Step OnlinePayment::pay(const QString& authCodeText, const QString& amountText, const QString& orderNoText) {
    // Cleared before the checks, so even an attempt refused for bad input resets the flag. The
    // waiting row in jxc_wxfk is not touched and can still be found by a query.
    awaitingQuery().clear();
    const QString authCode = authCodeText.trimmed();
    const QString orderNo = orderNoText.trimmed();
    if (authCode.isEmpty()) return refusal(QStringLiteral("授权码不能为空！"));
    if (!IsAuthCode(authCode)) return refusal(QStringLiteral("授权码应为16到24位数字，请重新扫描！"));
    bool number = false;
    const Decimal amount = Decimal::fromString(amountText, &number);
    // Tested apart from the conversion to fen so that the operator gets the fitting message: "0"
    // stops here, while a positive amount with a fraction of a fen stops at the next check.
    if (!number || amount <= Decimal(0)) return refusal(QStringLiteral("付款金额必须大于0！"));
    const std::optional<qint64> fen = YuanToFen(amountText);
    if (!fen) return refusal(QStringLiteral("付款金额只能精确到分！"));
    if (orderNo.isEmpty()) return refusal(QStringLiteral("销售单号不能为空！"));
    const GatewayPost gw = gateway();
    const QString mchId = SysParams().cs_mchid.trimmed();
    const QString key = MerchantKey();
    if (auto r = refuseSetup(gw, mchId, key)) return *r;

    const Params params{
        {"auth_code", authCode},
        {"mch_id", mchId},
        {"nonce_str", RandomNonce()},
        {"body", SysParams().c_jc},
        {"out_trade_no", orderNo},
        {"total_fee", QString::number(*fen)},
        {"service", kMicropay},
        {"mch_create_ip", session().CurClientIp},
    };
    const GatewayReply reply = PostToGateway(gw, RequestBody(params, key));
    // Noted as soon as the request went out, whatever the answer, so that a later query in this
    // use may count the order even if no waiting row exists.
    if (reply.sent) m_asked[orderNo] = *fen;
    return afterSend(reply, false, orderNo, authCode, *fen, key);
}

Step OnlinePayment::query(const QString& orderNoText) {
    const QString orderNo = orderNoText.trimmed();
    if (orderNo.isEmpty()) return refusal(QStringLiteral("销售单号不能为空！"));
    const GatewayPost gw = gateway();
    const QString mchId = SysParams().cs_mchid.trimmed();
    const QString key = MerchantKey();
    if (auto r = refuseSetup(gw, mchId, key)) return *r;
    const Params params{
        {"mch_id", mchId},
        {"nonce_str", RandomNonce()},
        {"out_trade_no", orderNo},
        {"service", kQuery},
    };
    // The empty payment code and the 0 fen are placeholders: afterSend uses both only on the
    // micropay path.
    return afterSend(PostToGateway(gw, RequestBody(params, key)), true, orderNo, QString(), 0, key);
}

void OnlinePayment::recordNeedsQuery(const QString& orderNo, const QString& authCode, qint64 fen,
                                     const QMap<QString, QString>& reply) {
    Row r;
    r.docNo = orderNo;
    r.outTradeNo = orderNo;
    r.authCode = authCode;
    r.fen = fen;
    // This text is the mark by which a later query finds the row, so it takes the place of the
    // gateway's own err_msg. service and err_code stay empty until that query fills them in.
    r.errMsg = kNeedsQuery;
    r.tradeType = reply.value("trade_type");
    r.transactionId = reply.value("transaction_id");
    r.outTransactionId = reply.value("out_transaction_id");
    r.timeEnd = reply.value("time_end");
    insertRow(r, m_caller);
    awaitingQuery() = QStringLiteral("1");
}

// For a micropay, fen is the amount asked and goes into the row; for a query the amount comes from
// the reply.
Step OnlinePayment::afterSend(const GatewayReply& sent, bool isQuery, const QString& orderNo,
                              const QString& authCode, qint64 fen, const QString& key) {
    Step step;
    step.reply = QString::fromUtf8(sent.body);
    const QString failed = isQuery ? kQueryFailed : kPayFailed;
    // A micropay that reached the gateway without a readable answer may have charged the payer:
    // it is recorded as waiting for a query, and the query is offered.
    const auto unknown = [&](const QString& text, const QMap<QString, QString>& fields = {}) {
        if (isQuery) {
            step.text = text.isEmpty() ? kQueryFailed : text;
            step.offerQuery = true;
        } else {
            recordNeedsQuery(orderNo, authCode, fen, fields);
            step.text = text.isEmpty() ? kUnknownOutcome : text + '\n' + kUnknownOutcome;
            step.offerQuery = true;
        }
        return step;
    };
    if (!sent.ok) {
        step.transportError = sent.error;
        if (!sent.sent) return step; // nothing reached the gateway
        return unknown(QString());
    }
    QMap<QString, QString> f;
    if (!ReadReply(sent.body, &f)) return unknown(QStringLiteral("支付网关的回复无法识别。"));
    if (f.value("status") != QLatin1String("0") || !ReplySignatureValid(f, key)) {
        step.text = failed;
        return step;
    }
    // A signed reply counts for this request only when it names this merchant and this order: one
    // that leaves either out may answer any other request signed with the same key.
    const QString mchId = SysParams().cs_mchid.trimmed();
    // The fields are not handed to the recording step here, so transaction numbers belonging to
    // another order cannot get into this order's row.
    if (!f.contains("mch_id") || !f.contains("out_trade_no") || f.value("mch_id") != mchId ||
        f.value("out_trade_no") != orderNo)
        return unknown(QStringLiteral("支付网关的回复与本次请求的商户或单号不符。"));

    if (f.value("result_code") != QLatin1String("0")) {
        step.text = f.value("err_msg").isEmpty() ? failed : f.value("err_msg");
        if (f.value("need_query") == QLatin1String("Y")) {
            // A query adds no row of its own; it just offers to ask again.
            if (!isQuery) recordNeedsQuery(orderNo, authCode, fen, f);
            step.offerQuery = true;
        }
        return step;
    }

    if (!isQuery) {
        const QString replyFee = f.value("total_fee");
        // An amount that is not plain digits yields no value and so also counts as a mismatch. A
        // reply without total_fee is accepted at the amount asked. If 1234 was asked and "1230"
        // comes back, the payment is recorded as waiting and not confirmed.
        if (!replyFee.isEmpty() && wholeFen(replyFee) != fen)
            return unknown(QStringLiteral("支付网关回复的付款金额（%1 分）与本次付款金额（%2 分）不符。")
                               .arg(replyFee, QString::number(fen)),
                           f);
        Row r;
        r.docNo = r.outTradeNo = orderNo;
        r.authCode = authCode;
        r.fen = fen;
        r.service = f.value("service");
        r.errCode = f.value("err_code");
        r.errMsg = f.value("err_msg");
        r.tradeType = f.value("trade_type");
        r.transactionId = f.value("transaction_id");
        r.outTransactionId = f.value("out_transaction_id");
        r.timeEnd = f.value("time_end");
        insertRow(r, m_caller);
        // Assigned by order number rather than added, so an order confirmed again is still counted
        // once.
        m_confirmed[orderNo] = fen;
        step.text = QStringLiteral("支付成功");
        return step;
    }

    // A query's answer names the state of the order; without one the state is unknown.
    const QString state = f.value("trade_state");
    step.offerQuery = true;
    if (state.isEmpty()) {
        step.text = QStringLiteral("支付网关没有回复付款状态，付款结果未知，请稍后再查询！");
        return step;
    }
    step.text = stateText(state) + QStringLiteral(" 付款金额：") + f.value("total_fee") + QStringLiteral(" 分");
    // Any other state leaves the waiting row and the flag as they are, so the order can be queried
    // again.
    if (state != QLatin1String("SUCCESS")) return step;

    // Without a readable amount the waiting row is still settled, but it keeps the fen asked and
    // nothing is added to the confirmed amounts.
    const std::optional<qint64> paid = wholeFen(f.value("total_fee"));
    awaitingQuery().clear();
    Transaction t;
    // Takes the newest waiting row of the order. The update overwrites err_msg and with it the
    // mark, so a repeated query no longer finds this row.
    const QString pendingId = GetSqlValue(
        QStringLiteral("select id from jxc_wxfk where out_trade_no = ? and err_msg = ? order by id desc limit 1"),
        {orderNo, kNeedsQuery});
    if (!pendingId.isEmpty()) {
        // The row now holds what was charged: the amount the gateway names, when it names one.
        QVariantList values{cut(f.value("service"), 64),        cut(f.value("err_code"), 32),
                            cut(f.value("err_msg"), 32),        cut(f.value("trade_type"), 32),
                            cut(f.value("transaction_id"), 64), cut(f.value("out_transaction_id"), 64),
                            cut(f.value("time_end"), 32)};
        QString sql = QStringLiteral("update jxc_wxfk set service = ?, err_code = ?, err_msg = ?, trade_type = ?, "
                                     "transaction_id = ?, out_transaction_id = ?, time_end = ?");
        // The optional column and its value are both appended before the id, which keeps the
        // placeholders and the values in step.
        if (paid) {
            sql += QStringLiteral(", total_fee = ?");
            values << Decimal(*paid).toVariant();
        }
        values << pendingId.toLongLong();
        RunSql(sql + QStringLiteral(" where id = ?"), values);
    }
    // Committed before the amount is counted, so an exception on the way leaves m_confirmed
    // unchanged. After the mark is gone, another use of the dialog that queries this order can
    // show SUCCESS but does not count it.
    t.commit();
    // Only an order this use sent, or one recorded as waiting, is the caller's to take.
    if ((!pendingId.isEmpty() || m_asked.contains(orderNo)) && paid) m_confirmed[orderNo] = *paid;
    return step;
}

} // namespace onlinepay
