// The attachment transfers over explicit TLS against a real FTPS server (pyftpdlib's TLS handler
// with a throw-away certificate): a round trip when the certificate is trusted, and no transfer when
// it is not or when the client would send the password in the clear.
#include "ftpclient.h"
#include "ftpstandin.h"
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(Ftps, RoundTripOnlyWithTheTrustedCertificate) {
    QTemporaryDir certs, local;
    FtpStandIn ftp({QStringLiteral("--tls"), certs.path()});
    if (!ftp.available()) GTEST_SKIP() << ftp.reason().toStdString();
    const QString source = local.filePath(QStringLiteral("合同.pdf"));
    {
        QFile f(source);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray("%PDF-1.4 ") + QByteArray(100000, 'y'));
    }
    FtpServer s{QStringLiteral("127.0.0.1"), FtpStandIn::kUser, FtpStandIn::kPassword, ftp.port(),
                QStringLiteral("docs"), true};

    // The system's authorities do not know the throw-away certificate.
    SetFtpCaFile(QString());
    EXPECT_FALSE(FtpUpload(s, source, QStringLiteral("a.pdf")).ok);
    EXPECT_FALSE(QFile::exists(QDir(ftp.root()).filePath(QStringLiteral("docs/a.pdf"))));

    SetFtpCaFile(QDir(certs.path()).filePath(QStringLiteral("cert.pem")));
    const FtpResult up = FtpUpload(s, source, QStringLiteral("a.pdf"));
    EXPECT_TRUE(up.ok) << up.detail.toStdString();
    const QString back = local.filePath(QStringLiteral("back.pdf"));
    const FtpResult down = FtpDownload(s, QStringLiteral("a.pdf"), back);
    EXPECT_TRUE(down.ok) << down.detail.toStdString();
    QFile a(source), b(back);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());

    // A plain client is turned away before it logs in.
    s.tls = false;
    EXPECT_FALSE(FtpDownload(s, QStringLiteral("a.pdf"), local.filePath(QStringLiteral("plain.pdf"))).ok);
    EXPECT_FALSE(QFile::exists(local.filePath(QStringLiteral("plain.pdf"))));
    SetFtpCaFile(QString());
}
