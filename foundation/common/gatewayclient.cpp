/*
 * Sends one POST to a gateway through libcurl and turns the outcome into a GatewayReply.
 * PostToGateway checks the address scheme, sets up a fresh handle and then blocks in
 * curl_easy_perform, which calls back into readBody, writeReply and onProgress. Those callbacks
 * work on locals of that one call, so calls share nothing but the one-time library start-up.
 * InstalledGateway builds the address, CA file and time-outs from the installation settings.
 */
#include "gatewayclient.h"
#include "installsettings.h"
#include <QElapsedTimer>
#include <curl/curl.h>
#include <mutex>

namespace {
// A reply larger than this is no gateway reply.
constexpr qsizetype kMaxReply = 1 << 20;

struct Upload {
    const QByteArray* body;
    qsizetype offset = 0;
    bool started = false;
};

// libcurl calls this repeatedly, and offset remembers how far the body has gone. With 20000 bytes
// and room for 16384, the first call copies 16384 and the second 3616; a call after that returns
// 0, which means end of data.
size_t readBody(char* buffer, size_t size, size_t count, void* user) {
    auto* up = static_cast<Upload*>(user);
    up->started = true;
    const qsizetype n = std::min<qsizetype>(qsizetype(size * count), up->body->size() - up->offset);
    memcpy(buffer, up->body->constData() + up->offset, size_t(n));
    up->offset += n;
    return size_t(n);
}

size_t writeReply(char* data, size_t size, size_t count, void* user) {
    auto* reply = static_cast<QByteArray*>(user);
    const size_t n = size * count;
    // A reply of exactly kMaxReply bytes still passes. One byte more makes the count differ from
    // what libcurl offered, so the transfer ends with a write error; earlier chunks stay in the
    // reply's body.
    if (reply->size() + qsizetype(n) > kMaxReply) return 0; // aborts the transfer
    reply->append(data, qsizetype(n));
    return n;
}

// The read time-out: the exchange ends when no byte has moved for that long. (libcurl's low-speed
// limit does not count the wait for the first byte of the answer.)
struct Progress {
    qint64 timeoutMs;
    curl_off_t lastDown = -1, lastUp = -1;
    QElapsedTimer sinceMoved{};
    bool timedOut = false;
};

// libcurl also calls this while nothing moves, about once a second, so the limit can be overrun
// slightly. The counters start at -1, so the first call counts as movement and starts the clock. A
// non-zero return aborts the transfer.
int onProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
    auto* p = static_cast<Progress*>(user);
    if (dlnow != p->lastDown || ulnow != p->lastUp || !p->sinceMoved.isValid()) {
        p->lastDown = dlnow;
        p->lastUp = ulnow;
        p->sinceMoved.start();
        return 0;
    }
    // Until the body has gone out the connect time-out rules.
    if (ulnow == 0) return 0;
    if (p->sinceMoved.elapsed() < p->timeoutMs) return 0;
    p->timedOut = true;
    return 1;
}

// Global initialisation must happen once before any handle is made; threads that arrive together
// wait here until it is done.
void initCurl() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Missing, non-numeric, zero and negative values all give the fallback.
int settingInt(const QString& key, int fallback) {
    bool ok = false;
    const int v = InstallSettings::value(key).trimmed().toInt(&ok);
    return ok && v > 0 ? v : fallback;
}
} // namespace

GatewayReply PostToGateway(const GatewayPost& post, const QByteArray& body) {
    GatewayReply r;
    const bool https = post.url.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
    const bool plain =
        post.allowPlainHttp && post.url.startsWith(QLatin1String("http://"), Qt::CaseInsensitive);
    // Refused before a connection exists, so sent stays false. An empty url ends here too.
    if (!https && !plain) {
        r.error = QStringLiteral("网关地址必须是https地址：") + post.url;
        return r;
    }
    initCurl();
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = QStringLiteral("无法初始化网络连接");
        return r;
    }
    // libcurl keeps pointers to this buffer, the header list, up, progress and r.body, so they
    // must all live until the transfer is over.
    char errorText[CURL_ERROR_SIZE] = {0};
    Upload up{&body};
    const QByteArray url = post.url.toUtf8();
    const QByteArray caFile = post.caFile.toLocal8Bit();
    curl_slist* headers = nullptr;
    headers = curl_slist_append(headers, ("Content-Type: " + post.contentType).constData());
    // An empty value removes the header, so libcurl doesn't hold back a larger body waiting for a
    // "100 Continue".
    headers = curl_slist_append(headers, "Expect:");

    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, https ? "https" : "http");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    // A redirect is not followed: a 302 comes back as the error "HTTP 302", and the body goes to
    // no other address.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
    if (!caFile.isEmpty()) curl_easy_setopt(curl, CURLOPT_CAINFO, caFile.constData());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, long(post.connectTimeoutMs));
    Progress progress{post.readTimeoutMs};
    // Without this, libcurl never calls onProgress and the read time-out would not work.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, onProgress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &progress);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readBody);
    curl_easy_setopt(curl, CURLOPT_READDATA, &up);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, writeReply);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    const CURLcode rc = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.httpStatus);
    // Once the body was handed to the connection the gateway may have it, whatever came back.
    r.sent = up.started;
    // Tested first because the abort also sets rc, whose text would only speak of a callback.
    if (progress.timedOut) {
        r.error = QStringLiteral("%1 毫秒内没有收到网关的回复").arg(post.readTimeoutMs);
    } else if (rc != CURLE_OK) {
        r.error = QString::fromUtf8(errorText[0] ? errorText : curl_easy_strerror(rc));
    } else if (r.httpStatus < 200 || r.httpStatus > 299) {
        r.error = QStringLiteral("HTTP %1").arg(r.httpStatus);
    } else {
        r.ok = true;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return r;
}

// Trailing slashes are cut so that exactly one separates base and path. Without a base the url
// stays empty, and the time-outs fall back to the struct's defaults.
GatewayPost InstalledGateway() {
    GatewayPost p;
    QString base = InstallSettings::value(QStringLiteral("payment/gateway")).trimmed();
    while (base.endsWith('/')) base.chop(1);
    if (!base.isEmpty()) p.url = base + QStringLiteral("/pay/gateway");
    p.caFile = InstallSettings::value(QStringLiteral("payment/cafile")).trimmed();
    p.connectTimeoutMs = settingInt(QStringLiteral("payment/connect_timeout_ms"), p.connectTimeoutMs);
    p.readTimeoutMs = settingInt(QStringLiteral("payment/read_timeout_ms"), p.readTimeoutMs);
    return p;
}
