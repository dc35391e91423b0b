/*
 * Backs up the database, clears the shop's tables in one of three ways, and reads and writes the
 * company row. The backup and the clearing do not call each other, so the caller decides their
 * order. A clearing copies the log aside, recreates the tables, copies the log back and adds its
 * own entry, all in one transaction.
 */
#include "sjql.h"
#include "backupfiles.h"
#include "clock.h"
#include "dataaccess.h"
#include "oplog.h"
#include "programfolder.h"
#include "recreate.h"
#include "session.h"
#include "transaction.h"
#include <QDir>

namespace {
const char* kKeptLog = "vd_kept_log";
}

Outcome BackupIntoProgramFolder() {
    const BackupResult r =
        BackupDatabaseTo(BackupFilePath(ProgramFolder(), session().CurAccountName, Clock::now()));
    // Success and failure are both logged before the result becomes a message.
    WriteLog(r.ok ? QStringLiteral("备份数据库：") + QDir::toNativeSeparators(r.file)
                  : QStringLiteral("备份数据库失败：") + r.error);
    if (!r.ok) return Outcome::refuse(QStringLiteral("备份失败：") + r.error);
    return Outcome::success(QStringLiteral("备份成功！备份文件保存在") + QDir::toNativeSeparators(r.file));
}

void ClearShopData(ClearingKind kind) {
    Transaction tx;
    // The log is recreated with the other tables; its rows are carried across.
    DropTableIfExists(kKeptLog);
    // The ids are left out here and in the copy back, so the kept rows are numbered anew.
    RunSql(QStringLiteral("create table %1 as select log_time, a_name, log_note from jxc_log order by id")
               .arg(kKeptLog));
    switch (kind) {
    case ClearingKind::All:
        CreateAllTables();
        break;
    case ClearingKind::KeepGoods:
        RecreateBusinessTables();
        break;
    case ClearingKind::KeepParties:
        RecreateDocumentTables();
        // The ledger and the serial numbers are gone and the goods' book stock is 0: the stock rows
        // follow, or stock would show goods that no movement brought in.
        RunSql("delete from jxc_kcsp");
        break;
    }
    RunSql(
        QStringLiteral("insert into jxc_log (log_time, a_name, log_note) select log_time, a_name, log_note "
                       "from %1")
            .arg(kKeptLog));
    RunSql(QStringLiteral("drop table %1").arg(kKeptLog));
    static const char* const names[] = {"删除所有数据", "保留商品和操作员信息",
                                        "保留供货商、客户、员工、仓库和会员信息"};
    // The kind indexes names, so that array must follow the order of ClearingKind: KeepGoods is 1
    // and takes the second text. The entry is written before the commit and so stands or falls
    // with the clearing.
    WriteLog(QStringLiteral("软件数据清理：") + QString::fromUtf8(names[int(kind)]));
    tx.commit();
}

CompanyFields LoadCompanyFields() {
    // Without a company row all four fields stay empty.
    CompanyFields f;
    QuerySlot& q = OpenSelect("select c_name, c_jc, c_tele, c_address from jxc_company order by id limit 1");
    if (q.next()) {
        f.name = ValueText(q.value(0));
        f.shortName = ValueText(q.value(1));
        f.tele = ValueText(q.value(2));
        f.address = ValueText(q.value(3));
    }
    q.close();
    return f;
}

bool SaveCompanyFields(const CompanyFields& f) {
    if (f.name.trimmed().isEmpty()) return false;
    // Picks the same row LoadCompanyFields reads; no id means the table is empty and a row is
    // inserted instead.
    const QString id = GetSqlValue("select id from jxc_company order by id limit 1");
    const QVariantList values{f.name.trimmed(), f.shortName.trimmed(), f.tele.trimmed(), f.address.trimmed()};
    if (id.isEmpty())
        RunSql("insert into jxc_company (c_sn, c_name, c_jc, c_tele, c_address) values ('100001',?,?,?,?)",
               values);
    else
        RunSql("update jxc_company set c_name=?, c_jc=?, c_tele=?, c_address=? where id=?",
               QVariantList(values) << id.toLongLong());
    return true;
}
