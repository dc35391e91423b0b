/*
 * Stores, searches, reads and deletes contracts, and moves their attachments between this
 * workstation's folder and an FTP server. A save first copies the chosen file locally, then
 * commits the row pointing at that copy, and only after a good upload switches ht_path to the
 * remote marker. Fetching reads the same column to choose between a download and the local copy.
 * The kind of a contract decides its party table, column prefix and folder in all of these steps.
 */
#include "contracts.h"
#include "commonroutines.h"
#include "dataaccess.h"
#include "numbering.h"
#include "pinyin.h"
#include "programfolder.h"
#include "secrets.h"
#include "sqlcontains.h"
#include "textutil.h"
#include "transaction.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {
// The two kinds of contract: the party table they refer to and the local folder of their files.
struct Kind {
    // Also the value stored in ht_type, by which the searches tell the two kinds apart.
    const char* type;
    const char* folder;
    const char* table;
    const char* prefix; // of the party's columns
};
constexpr Kind kSupplierKind{"ghs", "ghsht", "jxc_ghsxx", "ghs"};
constexpr Kind kCustomerKind{"kh", "khht", "jxc_khxx", "kh"};

// Takes both the input form ("0", "1") and the stored form ("ghs", "kh"), so SaveContract can pass
// the caller's kind and ReadContract the column value. Whatever is not "1" or "kh", an empty text
// included, counts as supplier.
const Kind& kindOf(const QString& kind) {
    return (kind == QLatin1String("1") || kind == QLatin1String("kh")) ? kCustomerKind : kSupplierKind;
}

// Builds a party column for the alias p: "name" gives p.ghs_name for a supplier and p.kh_name for
// a customer. The result goes into the SQL text unbound, so name must stay a literal from the
// code.
QString col(const Kind& k, const char* name) {
    return QStringLiteral("p.%1_%2").arg(QLatin1String(k.prefix), QLatin1String(name));
}

// The contract joined to its employee and its party, the party's name shown as the unit.
QString contractSelect(const Kind& k) {
    // ReadContract reads these columns by position, so a new column belongs at the end. Both joins
    // are inner: a contract whose employee or party row is gone does not appear. The one
    // placeholder is the contract type, which therefore comes first in the parameters.
    return QStringLiteral("select c.ht_sn, c.ht_name, %1 as unit_name, c.ht_rq, u.u_name, c.ht_fjname, c.ht_path, "
                          "c.gl_djh, c.ghs_sn, c.u_sn, c.ht_note, c.ht_fujian, c.ht_type, c.id "
                          "from jxc_htgl c join jxc_user u on u.u_sn=c.u_sn join %2 p on %3=c.ghs_sn "
                          "where c.ht_type=?")
        .arg(col(k, "name"), QLatin1String(k.table), col(k, "sn"));
}

// The stored name: the saving time to the millisecond, the contract's own code (so two workstations
// saving in the same millisecond never meet), and the chosen file's extension.
QString storedNameOf(const QDateTime& now, const QString& sn, const QString& chosen) {
    QString suffix = QFileInfo(chosen).suffix();
    QString ext = suffix.isEmpty() ? QString() : '.' + suffix;
    const QString stem = now.toString(QStringLiteral("yyyyMMddhhmmsszzz")) + sn;
    // The time takes 17 characters, so the code and the extension share the other 15. With a code
    // of 8, ".docx" gives 17 + 8 + 5 = 30 and stays; with a code of 12 it would give 34, and the
    // extension is dropped while the stem stays whole.
    if (stem.size() + ext.size() > 32 || !IsPlainFileName(stem + ext)) ext.clear();
    return stem + ext;
}

// The open-document types; nothing that runs (programs, scripts, launchers) opens from a contract.
const QStringList& openableSuffixes() {
    static const QStringList s{"pdf", "doc", "docx", "xls", "xlsx", "jpg", "jpeg", "png", "txt"};
    return s;
}
} // namespace

FtpSettings ReadFtpSettings() {
    FtpSettings f;
    QSqlQuery q = SelectSql("select ftp_ip, ftp_user, ftp_pwd, ftp_port, ftp_folder, ftp_tls from jxc_ftpcs order by id");
    // Without a row the defaults go back, and a caller learns from configured() whether there is a
    // server to use.
    if (!q.next()) return f;
    f.server.host = ValueText(q.value(0)).trimmed();
    f.server.user = ValueText(q.value(1));
    bool ok = true;
    f.server.password = UnprotectSecret(ValueText(q.value(2)), &ok);
    f.passwordReadable = ok;
    f.server.port = ValueText(q.value(3));
    f.server.folder = ValueText(q.value(4));
    f.server.tls = ValueText(q.value(5)).toInt() != 0;
    return f;
}

Outcome SaveFtpSettings(const FtpServer& s) {
    if (s.host.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("IP地址必须填写！"));
    if (s.user.trimmed().isEmpty()) return Outcome::refuse(QStringLiteral("用户名必须填写！"));
    if (s.password.isEmpty() || s.port.trimmed().isEmpty())
        return Outcome::refuse(QStringLiteral("密码、端口号必须填写！"));
    const QString stored = ProtectSecret(s.password.trimmed());
    // Delete and insert share one transaction, so the old settings are not lost when the insert
    // fails and the table keeps a single row.
    Transaction tx;
    RunSql("delete from jxc_ftpcs");
    RunSql("insert into jxc_ftpcs (ftp_ip, ftp_user, ftp_pwd, ftp_port, ftp_folder, ftp_tls) values (?,?,?,?,?,?)",
           {s.host.trimmed(), s.user.trimmed(), stored, s.port.trimmed(), s.folder.trimmed(), s.tls ? 1 : 0});
    tx.commit();
    return Outcome::success();
}

QString AttachmentFolder(const QString& kind) {
    const QString folder = ProgramPath(QLatin1String(kindOf(kind).folder));
    QDir().mkpath(folder);
    return folder;
}

bool IsOpenableAttachment(const QString& fileName) {
    // Only the last extension counts, compared in lower case: "Scan.PDF" is accepted,
    // "scan.pdf.exe" is refused, and so is a name without an extension.
    return openableSuffixes().contains(QFileInfo(fileName).suffix().toLower());
}

ContractSaved SaveContract(const ContractInput& in, const QDateTime& now) {
    ContractSaved r;
    if (in.partySn.isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("必须选择合同单位！"));
        return r;
    }
    const QString name = ReplaceSpecialChars2(in.name.trimmed());
    if (name.isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("合同名称必须填写！"));
        return r;
    }
    if (in.userSn.isEmpty()) {
        r.outcome = Outcome::refuse(QStringLiteral("请选择经办人！"));
        return r;
    }
    // Any mode other than "modi" adds a new contract.
    const bool adding = in.mode != QLatin1String("modi");
    const Kind& k = kindOf(in.kind);
    const QString jm = GetPinyinCode(name).left(32);
    const QString note = ReplaceSpecialChars2(in.note.trimmed());
    const QString date = in.date.toString(QStringLiteral("yyyy-MM-dd"));
    const bool withFile = !in.attachment.isEmpty();
    const FtpSettings ftp = ReadFtpSettings();

    // Opened before the new code is taken, so that the number and the row using it belong to one
    // transaction. A failed file copy returns before the commit.
    Transaction tx;
    r.sn = adding ? GetNextSn("jxc_htgl", "ht_sn") : in.sn;
    QString fileName, storedName, location, localCopy;
    if (withFile) {
        fileName = QFileInfo(in.attachment).fileName();
        storedName = storedNameOf(now, r.sn, in.attachment);
        const QString folder = AttachmentFolder(in.kind);
        localCopy = SafeFileInFolder(folder, storedName);
        // QFile::copy does not overwrite an existing file, so a leftover of the same name has to
        // go first.
        QFile::remove(localCopy);
        if (localCopy.isEmpty() || !QFile::copy(in.attachment, localCopy)) {
            r.outcome = Outcome::refuse(QStringLiteral("合同附件复制失败，请检查文件：") + in.attachment);
            return r; // nothing written
        }
        location = QDir(folder).absolutePath() + '/';
    }
    if (adding) {
        RunSql("insert into jxc_htgl (ht_sn, ht_rq, ht_name, ht_fjname, ht_fujian, ht_path, u_sn, ht_jm, ghs_sn, "
               "ht_note, ht_type, gl_djh) values (?,?,?,?,?,?,?,?,?,?,?,'')",
               {r.sn, date, name, fileName, storedName, location, in.userSn, jm, in.partySn, note,
                QLatin1String(k.type)});
    } else {
        // The type and the linked document are not touched here: a contract keeps the ht_type it
        // was added with. The attachment columns have their own update, so saving without a new
        // file keeps the current one.
        RunSql("update jxc_htgl set ht_rq=?, ht_name=?, u_sn=?, ht_jm=?, ghs_sn=?, ht_note=? where ht_sn=?",
               {date, name, in.userSn, jm, in.partySn, note, r.sn});
        if (withFile)
            RunSql("update jxc_htgl set ht_fjname=?, ht_fujian=?, ht_path=? where ht_sn=?",
                   {fileName, storedName, location, r.sn});
    }
    tx.commit();

    // The server copy is claimed only once the server has the whole file; until then the row points
    // at this workstation's copy, which the row keeps whatever happens on the network.
    if (withFile && ftp.configured()) {
        // An unreadable password counts as a failed upload without any connection being tried. The
        // contract is already committed by now, so a failure only sets ftpFailed and the outcome
        // is still success.
        const FtpResult up = ftp.passwordReadable ? FtpUpload(ftp.server, localCopy, storedName)
                                                  : FtpResult{false, QStringLiteral("password unreadable")};
        if (up.ok)
            RunSql("update jxc_htgl set ht_path=? where ht_sn=?", {kRemoteAttachment, r.sn});
        else
            r.ftpFailed = true;
    }
    r.outcome = Outcome::success();
    return r;
}

ContractQuery ContractSearch(const QDate& from, const QDate& to, int kindIndex, const QString& text) {
    // Index 1 means customer; every other index searches the suppliers.
    const Kind& k = kindIndex == 1 ? kCustomerKind : kSupplierKind;
    ContractQuery q;
    q.sql = contractSelect(k) + " and c.ht_rq>=? and c.ht_rq<=?";
    // Dates are compared as text, and a longer text sorts after its own beginning. With to =
    // 2015-03-16 the bound is "2015-03-16 23:59:59", which takes in both a bare "2015-03-16" and
    // one with a time of that day. The order follows the placeholders: type, from, to.
    q.params << QLatin1String(k.type) << from.toString(QStringLiteral("yyyy-MM-dd"))
             << to.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 23:59:59");
    const QString key = ReplaceSpecialChars(text.trimmed());
    if (!key.isEmpty())
        q.sql += " and " + ContainsAnyOf({"c.ht_name", "c.ht_jm", col(k, "name"), col(k, "jm"), col(k, "sn")}, key,
                                         q.params);
    q.sql += " order by c.id desc";
    return q;
}

ContractRow ReadContract(const QString& sn) {
    ContractRow r;
    // The type is read first because it decides which party table the second query joins. An
    // unknown code gives no type, and the row goes back with found still false.
    const QString type = GetSqlValue("select ht_type from jxc_htgl where ht_sn=?", {sn});
    if (type.isEmpty()) return r;
    QSqlQuery q = SelectSql(contractSelect(kindOf(type)) + " and c.ht_sn=?", {type, sn});
    if (!q.next()) return r;
    r.found = true;
    r.sn = ValueText(q.value(0));
    r.name = ValueText(q.value(1));
    r.partyName = ValueText(q.value(2));
    r.date = ValueText(q.value(3));
    r.userName = ValueText(q.value(4));
    r.fileName = ValueText(q.value(5));
    r.location = ValueText(q.value(6));
    r.docNo = ValueText(q.value(7));
    r.partySn = ValueText(q.value(8));
    r.userSn = ValueText(q.value(9));
    r.note = ValueText(q.value(10));
    r.storedName = ValueText(q.value(11));
    r.type = ValueText(q.value(12));
    return r;
}

QList<ContractParty> ContractParties(const QString& kind) {
    const Kind& k = kindOf(kind);
    QList<ContractParty> list;
    QSqlQuery q = SelectSql(QStringLiteral("select %1, %2, %3, %4, %5, %6 from %7 p where %8=0 order by p.id")
                                .arg(col(k, "sn"), col(k, "jm"), col(k, "name"), col(k, "lxr"), col(k, "tele"),
                                     col(k, "address"), QLatin1String(k.table), col(k, "forbid")));
    // The values fill ContractParty by position, so the select list and the field order of the
    // struct must change together.
    while (q.next())
        list << ContractParty{ValueText(q.value(0)), ValueText(q.value(1)), ValueText(q.value(2)),
                              ValueText(q.value(3)), ValueText(q.value(4)), ValueText(q.value(5))};
    return list;
}

AttachmentFile FetchAttachment(const QString& sn) {
    AttachmentFile a;
    QSqlQuery q = SelectSql("select ht_type, ht_fjname, ht_fujian, ht_path from jxc_htgl where ht_sn=?", {sn});
    if (!q.next() || ValueText(q.value(2)).isEmpty()) {
        a.outcome = Outcome::refuse(QStringLiteral("该合同没有附件！"));
        return a;
    }
    const QString type = ValueText(q.value(0)), stored = ValueText(q.value(2)), location = ValueText(q.value(3));
    // Only base names are used, and only inside this workstation's attachment folder of the kind.
    QString shown = ValueText(q.value(1));
    if (!IsPlainFileName(shown)) shown = stored;
    // Both names are checked because either can become the file that is opened: the shown name
    // after a download, the stored name for a local copy.
    if (!IsOpenableAttachment(shown) || !IsOpenableAttachment(stored)) {
        a.outcome = Outcome::refuse(QStringLiteral("该类型的附件不能打开：") + shown);
        return a;
    }
    const QString folder = AttachmentFolder(type);
    if (location == kRemoteAttachment) {
        const FtpSettings ftp = ReadFtpSettings();
        // The download is saved under the name the user chose, not the stored one, and replaces an
        // earlier file of that name in the folder.
        a.path = SafeFileInFolder(folder, shown);
        const bool fetched = !a.path.isEmpty() && IsPlainFileName(stored) && ftp.configured() &&
                             ftp.passwordReadable && FtpDownload(ftp.server, stored, a.path).ok;
        if (!fetched) {
            // The path is emptied on refusal, so a caller never gets a path together with a
            // failure.
            a.path.clear();
            a.outcome = Outcome::refuse(kFtpFailedText);
            return a;
        }
    } else {
        a.path = SafeFileInFolder(folder, stored);
        if (a.path.isEmpty() || !QFileInfo(a.path).isFile()) {
            a.path.clear();
            a.outcome = Outcome::refuse(QStringLiteral("本机找不到合同附件：") + shown);
            return a;
        }
    }
    a.outcome = Outcome::success();
    return a;
}

void RemoveContract(const QString& sn) {
    // The document number has to be read before the delete, since it is held only in the
    // contract's row here.
    const QString docNo = GetSqlValue("select gl_djh from jxc_htgl where ht_sn=?", {sn});
    Transaction tx;
    // The prefix tells which table holds the link: a number starting with "CJ" is looked up in
    // jxc_jhd by j_sn, one starting with "XS" in jxc_lsxsd by gl_djh. With any other number, or
    // none, only the contract is deleted.
    if (docNo.startsWith(QLatin1String("CJ")))
        RunSql("update jxc_jhd set ht_sn='' where j_sn=?", {docNo});
    else if (docNo.startsWith(QLatin1String("XS")))
        RunSql("update jxc_lsxsd set ht_sn='' where gl_djh=?", {docNo});
    DeleteContract(sn);
    tx.commit();
}
