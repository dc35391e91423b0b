#pragma once
// Contracts with suppliers ("ghs") and customers ("kh"), each with at most one attached document.
// The document is copied into ghsht/ or khht/ of the program folder under a stored name of its own
// and, when an FTP server is set, uploaded there so that every workstation can open it. A row says
// the server holds the file only once the upload has been verified.
#include "ftpclient.h"
#include "messages.h"
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QVariantList>

inline const QString kFtpFailedText = QStringLiteral("FTP连接失败！");
inline const QString kPlainFtpWarning =
    QStringLiteral("未启用FTPS加密连接，密码和合同附件将以明文在网络上传输！");

// The single row of jxc_ftpcs; the password unprotected. ok is false when the stored password
// cannot be read on this PC (then no transfer is tried).
struct FtpSettings {
    FtpServer server;
    bool passwordReadable = true;
    bool configured() const { return !server.host.trimmed().isEmpty(); }
};
FtpSettings ReadFtpSettings();
// Checks and replaces the row; the password is stored protected.
Outcome SaveFtpSettings(const FtpServer& s);

// The attachment folder of a kind ("0"/"ghs" supplier, "1"/"kh" customer), created when missing.
QString AttachmentFolder(const QString& kind);
// Whether a document of that name may be opened: only common document and picture types.
bool IsOpenableAttachment(const QString& fileName);

struct ContractInput {
    QString mode;  // "add" or "modi"
    QString kind;  // "0" supplier, "1" customer
    QString sn;    // the contract of "modi"
    QString partySn;
    QString name;
    QString userSn;
    QDate date;
    QString note;
    QString attachment; // a local file chosen now; empty keeps the current one
};
struct ContractSaved {
    Outcome outcome;     // a refusal leaves nothing written
    QString sn;          // the contract written
    bool ftpFailed = false; // saved, but the server has no copy: "FTP连接失败！"
};
ContractSaved SaveContract(const ContractInput& in, const QDateTime& now);

// The list's search: rows of the kind (index 0 supplier, 1 customer) with their party and employee.
struct ContractQuery {
    QString sql;
    QVariantList params;
};
ContractQuery ContractSearch(const QDate& from, const QDate& to, int kindIndex, const QString& text);

struct ContractRow {
    bool found = false;
    QString sn, type, partySn, partyName, userSn, userName, date, name, note, fileName, storedName, location,
        docNo;
};
ContractRow ReadContract(const QString& sn);

struct ContractParty {
    QString sn, jm, name, contact, phone, address;
};
// The parties a contract of the kind may be made with: not barred, in id order.
QList<ContractParty> ContractParties(const QString& kind);

// The attachment of a contract as a local file ready to open: fetched from the server when the
// server holds it, else the stored copy of this workstation. Refuses types that are not documents,
// a failed download ("FTP连接失败！") and a file that is not there.
struct AttachmentFile {
    Outcome outcome;
    QString path;
};
AttachmentFile FetchAttachment(const QString& sn);

// Deletes a contract from the list: its document loses the link, then the row and its local file go.
void RemoveContract(const QString& sn);
