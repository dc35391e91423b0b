/*
 * Gathers independent helpers that read and write single tables through the SQL routines, remove
 * contract attachments from disk and build the texts of outgoing requests. What they share lies
 * outside them: LoadSmsParams fills the settings cache, and both party lists are opened through
 * openPartyList in a slot of the data module. Missing rows and unusable file names end a routine
 * quietly with an empty or zero result, while errors raised by the SQL routines pass through to
 * the caller.
 */
#include "commonroutines.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "numbering.h"
#include "pinyin.h"
#include "programfolder.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include <QDir>
#include <QXmlStreamWriter>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

void AddZoneIfMissing(const QString& zoneName) {
    if (zoneName.isEmpty()) return;
    // The select yields the constant 1, so an empty answer can only mean that no row has this
    // name.
    if (!GetSqlValue("select 1 from jxc_zone where z_name=? limit 1", {zoneName}).isEmpty()) return;
    RunSql("insert into jxc_zone (z_sn, z_name, z_jm, z_default) values (?, ?, ?, 0)",
           {GetNextSn("jxc_zone", "z_sn"), zoneName, GetPinyinCode(zoneName)});
}

// Looking for "aa" in "aaaa" with n = 2 finds index 0, resumes at 1, finds index 1 and returns 2.
// With n = 9 the third match at index 2 is the last, so the result is 3.
int PosN(const QString& word, const QString& text, int n) {
    int result = 0;
    int from = 0; // the search resumes one character after the start of the previous occurrence
    while (n > 0) {
        const int at = text.indexOf(word, from, Qt::CaseSensitive);
        // An empty word would match at every position; leaving here makes its result 0.
        if (at < 0 || word.isEmpty()) break;
        result = at + 1;
        from = at + 1;
        --n;
    }
    return result;
}

Decimal GetCostPrice(const QString& goodsSn, const QString& warehouseSn) {
    QString v = GetSqlValue("select kc_cbj from jxc_kcsp where g_sn=? and ck_sn=? order by id limit 1",
                            {goodsSn, warehouseSn});
    // The price stays text until the end because a Decimal could not tell a missing price from a
    // stored 0, and only the missing one may fall back to the catalogue.
    if (v.isEmpty())
        v = GetSqlValue("select g_jj from jxc_goods where g_sn=? order by id limit 1", {goodsSn});
    return v.isEmpty() ? Decimal() : Decimal::fromString(v);
}

namespace {
// The attachment file of a contract row, only when it lies in one of the program's two attachment
// folders: a location or a name from the table can never point elsewhere.
QString localAttachment(const QString& location, const QString& storedName) {
    if (location.isEmpty() || location == kRemoteAttachment || !IsPlainFileName(storedName)) return QString();
    const QString folder = QDir::cleanPath(QString(location).replace('\\', '/'));
    for (const char* sub : {"ghsht", "khht"}) {
        const QString allowed = QDir::cleanPath(ProgramPath(QLatin1String(sub)));
        if (folder == allowed) return allowed + '/' + storedName;
    }
    return QString();
}
} // namespace

void DeleteContract(const QString& contractSn) {
    QStringList files;
    {
        // The paths are collected before the delete, since they are known only from the rows. The
        // inner block ends the query's life before the delete runs.
        QSqlQuery q = SelectSql(
            "select coalesce(ht_path,''), coalesce(ht_fujian,'') from jxc_htgl where ht_sn=?", {contractSn});
        while (q.next()) {
            const QString f = localAttachment(ValueText(q.value(0)), ValueText(q.value(1)));
            if (!f.isEmpty()) files << f;
        }
    }
    // The rows go before the files: if this statement throws, the attachments are still on disk
    // for the rows that remain.
    RunSql("delete from jxc_htgl where ht_sn=?", {contractSn});
    for (const QString& f : files)
        QFile::remove(f); // a file already gone is no reason to keep the row
}

void LinkContract(const QString& contractSn, const QString& partySn, const QString& docNo) {
    RunSql("update jxc_htgl set ghs_sn=?, gl_djh=? where ht_sn=?", {partySn, docNo, contractSn});
}

void LoadSmsParams() {
    TSystemParams& p = SysParams();
    // Cleared before the query, so that an empty table or a failing select leaves no earlier
    // settings in the cache.
    p.sms_sign.clear();
    p.sms_user.clear();
    p.sms_cznote.clear();
    p.sms_xfnote.clear();
    QSqlQuery q =
        SelectSql("select sms_sign, sms_user, sms_cznote, sms_xfnote from jxc_smscs order by id limit 1");
    if (!q.next()) return;
    p.sms_sign = ValueText(q.value(0));
    p.sms_user = ValueText(q.value(1));
    p.sms_cznote = ValueText(q.value(2));
    p.sms_xfnote = ValueText(q.value(3));
}

namespace {
// The warehouse narrowing of both party lists: parties bound to no warehouse, or to one whose
// access list holds the operator as a whole entry.
QuerySlot& openPartyList(const QString& slotName, const QString& select, const QString& alias) {
    // The select passed in must already have a where clause and use the given alias, because the
    // narrowing is appended with "and".
    QString sql = select;
    QVariantList params;
    const Session& s = session();
    if (StrIsTrue(SysParam("cs_shtc")) && s.CurRoleSn != kAdminRoleSn) {
        const WarehouseAccess a = WarehouseAccessOnList(s.CurOperSn, QStringLiteral("w"));
        // The exists test keeps each party to one row, which a join could multiply. The access
        // condition's placeholder is the only one added, and its value goes into params with it.
        sql += " and (" + alias + ".ck_sn='-1' or exists (select 1 from jxc_ckxx w where w.ck_sn=" + alias +
               ".ck_sn and " + a.sql + "))";
        params << a.param;
    }
    sql += " order by " + alias + ".id";
    QuerySlot& slot = DataModule().slot(slotName);
    OpenQuery(slot, sql, params);
    return slot;
}
} // namespace

QuerySlot& OpenSupplierListForOperator() {
    return openPartyList("Ghsxx", "select g.* from jxc_ghsxx g where coalesce(g.ghs_forbid,0)=0", "g");
}

// A customer whose kt_sn matches no row of jxc_khtype is left out of the list by the inner join.
QuerySlot& OpenCustomerListForOperator() {
    return openPartyList(
        "Khxx",
        "select k.*, t.kt_name as ktname from jxc_khxx k inner join jxc_khtype t on t.kt_sn=k.kt_sn "
        "where coalesce(k.kh_forbid,0)=0",
        "k");
}

void WriteUtf8TempFile(const QString& fileName, const QString& text) {
    const QString folder = ProgramPath(QStringLiteral("tmp"));
    if (!QDir().mkpath(folder)) return;
    const QString path = SafeFileInFolder(folder, fileName);
    if (path.isEmpty()) return;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    f.write("\xEF\xBB\xBF", 3);
    f.write(text.toUtf8());
}

QString RandomNonce() {
    static const char kChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    QString out;
    out.reserve(32);
    for (int i = 0; i < 32; ++i)
        out += QLatin1Char(kChars[QRandomGenerator::system()->bounded(62)]);
    return out;
}

QString BuildQueryString(const QStringList& items) {
    return items.join('&');
}

QString BuildXmlParams(const QStringList& items) {
    // Through a writer: a value holding "]]>" is split over two sections instead of closing its
    // own and adding elements to the signed request.
    QString xml;
    QXmlStreamWriter w(&xml);
    w.writeStartElement(QStringLiteral("xml"));
    w.writeCharacters(QStringLiteral(" "));
    for (const QString& item : items) {
        // Only the first "=" separates, so "attach=a=b" becomes an element attach holding "a=b".
        // An item without "=" becomes an element with an empty value.
        const int eq = item.indexOf('=');
        w.writeStartElement(eq < 0 ? item : item.left(eq));
        w.writeCDATA(eq < 0 ? QString() : item.mid(eq + 1));
        w.writeEndElement();
    }
    w.writeEndElement();
    return xml;
}
