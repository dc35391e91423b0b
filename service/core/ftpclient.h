#pragma once
// The FTP server that holds the contract attachments of a networked shop: binary transfers in
// passive mode, with time-outs, optionally over explicit TLS (FTPS). A transfer either completes or
// leaves nothing behind: a download lands under its final name only once the whole file is in.
#include <QString>

struct FtpServer {
    QString host;
    QString user;
    QString password; // plain, only in memory while logging in
    QString port;     // as typed; text that is not a port fails every transfer
    QString folder;
    bool tls = false;
};

struct FtpResult {
    bool ok = false;
    QString detail; // the client's reason, for the log; never shown with the password
};

// Puts the local file into the server folder under remoteName, replacing a file of that name.
FtpResult FtpUpload(const FtpServer& server, const QString& localFile, const QString& remoteName);
// Fetches remoteName from the server folder into localFile, replacing it only on success.
FtpResult FtpDownload(const FtpServer& server, const QString& remoteName, const QString& localFile);

// Tests: the certificate authority that FTPS servers are checked against (empty: the system's).
void SetFtpCaFile(const QString& path);
// Tests: seconds without progress before a transfer is given up (default 30).
void SetFtpStallSeconds(int seconds);
