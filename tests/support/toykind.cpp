/*
 * Backs a complete document kind with two small tables and a few lambdas, so the registry's
 * approve, cancel and list calls can run on it. InstallToyKind must come before AddToyEntry, which
 * needs toy_entry.
 */
#include "toykind.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "testkit.h"

void InstallToyKind() {
    // SQLite numbers an integer primary key by itself; PostgreSQL needs serial, because the
    // inserts here leave id out.
    const QString id =
        OnServer() ? QStringLiteral("id serial primary key") : QStringLiteral("id integer primary key");
    RunSql("create table toy_entry (" + id +
           ", gl_djh varchar(16), ww_rq varchar(16), ww_chk varchar(1), ww_je numeric(28,6), "
           "a_name varchar(32))");
    RunSql("create table toy_book (" + id + ", gl_djh varchar(16), je numeric(28,6))");
    DocKindDef k;
    k.code = k.prefix = "WW";
    k.title = QStringLiteral("现金收入单");
    k.headerTable = "toy_entry";
    k.numberCol = "gl_djh";
    k.stateCol = "ww_chk";
    k.textState = true;
    k.dateCol = "ww_rq";
    k.warehouseCol.clear();
    k.userCol.clear();
    k.movable = true;
    k.logCancel = QStringLiteral("取消审核现金收入单");
    k.printKind = "toy";
    k.templateWithCost = k.templateWithoutCost = "toy";
    // A returned text refuses the approval, an empty one lets it pass: 0 is refused, 80 goes on to
    // post.
    k.approveChecks = [](const QString& docNo, qint64) {
        return GetSqlValue("select ww_je from toy_entry where gl_djh=?", {docNo}).toDouble() <= 0
                   ? kToyRefusal
                   : QString();
    };
    // Books nothing unless the header already reads '1', so the state must be set before this
    // runs.
    k.post = [](const QString& docNo) {
        RunSql("insert into toy_book (gl_djh, je) select gl_djh, ww_je from toy_entry where gl_djh=? and "
               "ww_chk='1'",
               {docNo});
    };
    k.reverse = [](const CancelTarget& t) { RunSql("delete from toy_book where gl_djh=?", {t.docNo}); };
    RegisterDocKind(k);
}

// The tables stay behind in the test's own database.
void RemoveToyKind() {
    UnregisterDocKind("WW");
}

qint64 AddToyEntry(const QString& number, const QString& date, double amount, const QString& state) {
    RunSql("insert into toy_entry (gl_djh, ww_rq, ww_chk, ww_je, a_name) values (?, ?, ?, ?, 'admin')",
           {number, date, state, amount});
    // The highest id is the new row's, as ids rise with each insert.
    return GetSqlValue("select max(id) from toy_entry").toLongLong();
}
