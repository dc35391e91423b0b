/*
 * Sends one file to an FTP server or fetches one, with libcurl doing the transfer. Both public
 * calls check the port, open the local file and hand it to run, which sets up a fresh handle,
 * performs the transfer and turns the result into an FtpResult. The callbacks stream between
 * libcurl and the open file, so a file is not held in memory whole. The CA file and the stall
 * limit are shared by all transfers and read without a lock, so set them before the first one
 * starts.
 */
#include "ftpclient.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUrl>
#include <curl/curl.h>
#include <mutex>

namespace {
// Empty means that libcurl's own default certificates are used.
QString g_caFile;
// Seconds without progress before a transfer is given up; it limits both the wait for a server
// reply and a data stream standing still.
int g_stallSeconds = 30;

size_t readFile(char* buffer, size_t size, size_t count, void* user) {
    auto* f = static_cast<QFile*>(user);
    // A read of 0 bytes at the end of the file tells libcurl that the upload is complete; an error
    // must return the abort code instead, or it would look like a normal end.
    const qint64 n = f->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

size_t writeFile(char* data, size_t size, size_t count, void* user) {
    auto* f = static_cast<QSaveFile*>(user);
    const qint64 n = f->write(data, qint64(size * count));
    return n < 0 ? 0 : size_t(n); // a short write aborts the transfer
}

// Only a whole number in the port range is a port: "21x" or "" fails, as a bad setting must.
bool portOf(const QString& text, int* port) {
    bool ok = false;
    const int p = text.trimmed().toInt(&ok);
    // On failure the caller's port is left unchanged. Spaces around the number are allowed: " 21 "
    // gives 21, while 0 and 65536 fail.
    if (!ok || p <= 0 || p > 65535) return false;
    *port = p;
    return true;
}

// Owns one libcurl handle for one transfer. The global initialisation runs once per process, under
// the once flag, because it must be finished before any handle is made.
struct Easy {
    CURL* h;
    Easy() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        h = curl_easy_init();
    }
    ~Easy() { curl_easy_cleanup(h); }
};

// The URL of a file in the server folder; each path segment is percent-encoded, so a name can only
// ever be a file name inside that folder.
QByteArray fileUrl(const FtpServer& s, int port, const QString& name) {
    QString path;
    // Empty parts are skipped, so slashes at the ends do not matter: "/a b/c/" and "a b/c" both
    // give /a%20b/c.
    for (const QString& seg : s.folder.split('/', Qt::SkipEmptyParts))
        path += '/' + QString::fromLatin1(QUrl::toPercentEncoding(seg));
    path += '/' + QString::fromLatin1(QUrl::toPercentEncoding(name));
    // The path goes in last because its percent escapes could be taken for place markers by a
    // later arg call.
    return QStringLiteral("ftp://%1:%2%3").arg(s.host.trimmed()).arg(port).arg(path).toUtf8();
}

FtpResult run(const FtpServer& s, int port, const QString& name, bool upload, void* stream) {
    Easy e;
    if (!e.h) return {false, QStringLiteral("no client")};
    const QByteArray url = fileUrl(s, port, name), user = s.user.toUtf8(), pwd = s.password.toUtf8(),
                     ca = g_caFile.toLocal8Bit();
    char error[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(e.h, CURLOPT_URL, url.constData());
    // Plain "ftp" covers the encrypted mode too, since explicit TLS begins on an ordinary ftp
    // connection.
    curl_easy_setopt(e.h, CURLOPT_PROTOCOLS_STR, "ftp");
    curl_easy_setopt(e.h, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(e.h, CURLOPT_PASSWORD, pwd.constData());
    curl_easy_setopt(e.h, CURLOPT_TRANSFERTEXT, 0L);       // binary
    curl_easy_setopt(e.h, CURLOPT_FTP_USE_EPSV, 1L);       // passive (EPSV, then PASV)
    curl_easy_setopt(e.h, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    // A missing server folder makes the transfer fail; it is not created.
    curl_easy_setopt(e.h, CURLOPT_FTP_CREATE_MISSING_DIRS, long(CURLFTP_CREATE_DIR_NONE));
    curl_easy_setopt(e.h, CURLOPT_CONNECTTIMEOUT, 15L);
    curl_easy_setopt(e.h, CURLOPT_FTP_RESPONSE_TIMEOUT, long(g_stallSeconds));
    // Works together with the next option: less than 1 byte per second over the whole stall time
    // ends the transfer, while a slow but moving one may take as long as it needs.
    curl_easy_setopt(e.h, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(e.h, CURLOPT_LOW_SPEED_TIME, long(g_stallSeconds));
    // Keeps libcurl from using signals for its timeouts, which would disturb a program with
    // several threads.
    curl_easy_setopt(e.h, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e.h, CURLOPT_ERRORBUFFER, error);
    if (s.tls) {
        curl_easy_setopt(e.h, CURLOPT_USE_SSL, long(CURLUSESSL_ALL)); // explicit TLS, never falls back
        curl_easy_setopt(e.h, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        if (!ca.isEmpty()) curl_easy_setopt(e.h, CURLOPT_CAINFO, ca.constData());
    }
    if (upload) {
        curl_easy_setopt(e.h, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(e.h, CURLOPT_APPEND, 0L);
        curl_easy_setopt(e.h, CURLOPT_READFUNCTION, readFile);
        curl_easy_setopt(e.h, CURLOPT_READDATA, stream);
        curl_easy_setopt(e.h, CURLOPT_INFILESIZE_LARGE, curl_off_t(static_cast<QFile*>(stream)->size()));
    } else {
        curl_easy_setopt(e.h, CURLOPT_RESUME_FROM_LARGE, curl_off_t(0)); // never resumes
        curl_easy_setopt(e.h, CURLOPT_WRITEFUNCTION, writeFile);
        curl_easy_setopt(e.h, CURLOPT_WRITEDATA, stream);
    }
    const CURLcode rc = curl_easy_perform(e.h);
    if (rc != CURLE_OK)
        return {false, QString::fromUtf8(error[0] ? error : curl_easy_strerror(rc))};
    if (upload) {
        // The server must have the whole file: its size after the transfer equals ours.
        curl_off_t sent = 0;
        curl_easy_getinfo(e.h, CURLINFO_SIZE_UPLOAD_T, &sent);
        if (sent != curl_off_t(static_cast<QFile*>(stream)->size()))
            return {false, QStringLiteral("short upload")};
    }
    return {true, QString()};
}
} // namespace

FtpResult FtpUpload(const FtpServer& server, const QString& localFile, const QString& remoteName) {
    int port = 0;
    if (!portOf(server.port, &port)) return {false, QStringLiteral("bad port")};
    QFile f(localFile);
    if (!f.open(QIODevice::ReadOnly)) return {false, QStringLiteral("cannot read ") + localFile};
    return run(server, port, remoteName, true, &f);
}

FtpResult FtpDownload(const FtpServer& server, const QString& remoteName, const QString& localFile) {
    int port = 0;
    if (!portOf(server.port, &port)) return {false, QStringLiteral("bad port")};
    QDir().mkpath(QFileInfo(localFile).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place only at commit, so a broken
    // download leaves an existing file of that name as it was.
    QSaveFile f(localFile);
    if (!f.open(QIODevice::WriteOnly)) return {false, QStringLiteral("cannot write ") + localFile};
    FtpResult r = run(server, port, remoteName, false, &f);
    if (!r.ok) {
        f.cancelWriting();
        return r;
    }
    if (!f.commit()) return {false, QStringLiteral("cannot write ") + localFile};
    return r;
}

void SetFtpCaFile(const QString& path) {
    g_caFile = path;
}

void SetFtpStallSeconds(int seconds) {
    g_stallSeconds = seconds;
}
