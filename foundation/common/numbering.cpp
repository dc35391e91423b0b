/*
 * Works out the next number for documents, master records, classes and goods, as a rule by finding
 * the highest one stored and adding one. Each scheme has its own first number for when nothing is
 * stored yet, and its own answer to a value that is not numeric: some throw DbError, others pass
 * it over and look further down. Document numbers also take in the other tables that draw on the
 * same prefix. The code only reads and reserves nothing, so a repeated call gives the same number
 * until a row with it is stored.
 */
#include "numbering.h"
#include "clock.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "session.h"
#include "sqlident.h"
#include <QSqlQuery>

namespace {
// Largest value of the column among the values that begin with the key. A range on the column
// (rather than LIKE) lets the engine use the column's index.
QString largestWithPrefix(const QString& table, const QString& column, const QString& key) {
    // Table and column names become part of the SQL text, where a bound parameter cannot stand, so
    // they are checked first; the key itself is bound.
    RequireIdentifier(table);
    RequireIdentifier(column);
    return GetSqlValue(QStringLiteral("select max(%2) from %1 where %2 >= ? and %2 < ?").arg(table, column),
                       {key, PrefixUpperBound(key)});
}

QString nextMasterCode(const QString& largest, const QString& table, const QString& column) {
    if (largest.isEmpty()) return QStringLiteral("100001");
    bool ok = false;
    // ok stays false both for a text with other characters and for digits that overflow 64 bits,
    // so either ends in the error below. 100057 gives 100058.
    const qlonglong v = IsAllDigits(largest) ? largest.toLongLong(&ok) : 0;
    if (!ok)
        throw DbError(
            QStringLiteral("%1.%2 中的编号“%3”不是数字，无法生成新编号。").arg(table, column, largest));
    return QString::number(v + 1);
}

// The counter numbers with a two-letter prefix ("WD100001", "HY100001").
QString nextPrefixedCounter(const QString& table, const QString& column, const QString& prefix) {
    RequireIdentifier(table);
    RequireIdentifier(column);
    QSqlQuery q = SelectSql(
        QStringLiteral("select %2 from %1 where %2 >= ? and %2 < ? order by %2 desc").arg(table, column),
        {prefix, PrefixUpperBound(prefix)});
    // Rows come highest first, so the first one with digits after the prefix decides: WD100007
    // gives WD100008. At most ten characters are read there, which always fit in 64 bits.
    while (q.next()) {
        const QString counter = q.value(0).toString().mid(prefix.size(), 10);
        if (IsAllDigits(counter)) return prefix + QString::number(counter.toLongLong() + 1);
    }
    return prefix + QStringLiteral("100001");
}

QDate parseDocDate(const QString& dateText) {
    const QString t = dateText.trimmed();
    // The whole text is tried before its first ten characters, so 2024-3-5 is read as it stands
    // and 2024-03-05 10:20:00 by its date part.
    for (const QString& candidate : {t, t.left(10)}) {
        for (const char* format : {"yyyy-MM-dd", "yyyy-M-d"}) {
            const QDate d = QDate::fromString(candidate, QString::fromLatin1(format));
            if (d.isValid()) return d;
        }
    }
    throw DbError(QStringLiteral("日期“%1”不正确，无法生成单据号。").arg(dateText));
}

// The names go into the SQL unchecked: IsDocNoUsed has checked the pair it was given, and the
// other tables come from the kind definitions.
bool existsWith(const QString& table, const QString& column, const QString& number) {
    return !GetSqlValue(QStringLiteral("select 1 from %1 where %2 = ? limit 1").arg(table, column), {number})
                .isEmpty();
}
} // namespace

QString DocNoDayKey(const QString& prefix, const QDate& day) {
    return prefix + day.toString(QStringLiteral("yyMMdd"));
}

QString GetNextSn(const QString& table, const QString& column) {
    RequireIdentifier(table);
    RequireIdentifier(column);
    return nextMasterCode(GetSqlValue(QStringLiteral("select max(%2) from %1").arg(table, column)), table,
                          column);
}

QString GetNextSnZT(const QString& table, const QString& column) {
    RequireIdentifier(table);
    RequireIdentifier(column);
    return nextMasterCode(GetSqlValueZT(QStringLiteral("select max(%2) from %1").arg(table, column)), table,
                          column);
}

// A number is the prefix, six digits of date and a five-digit serial: for prefix AB on 5 March
// 2024 the key is AB240305, and a largest number of AB24030510007 gives AB24030510008.
QString GetNewDocNoForDate(const QString& table, const QString& column, const QString& prefix,
                           const QDate& day) {
    const QString key = DocNoDayKey(prefix, day);
    QString largest = largestWithPrefix(table, column, key);

    // Some kinds share their numbers with the counter's lines or the unsaved sales lines, and a kind
    // without lines (the current-account entries) is numbered in its header table: a number taken
    // there is taken here too.
    QList<QPair<QString, QString>> others;
    const auto also = [&](const QString& t, const QString& c) {
        // The table already searched is left out, and so is a pair that another kind with this
        // prefix has added.
        if (t != table && !others.contains(qMakePair(t, c))) others.append({t, c});
    };
    for (const DocKindDef* k : KindsWithPrefix(prefix)) {
        for (const QString& t : k->sharedNumberTables)
            also(t, QStringLiteral("gl_djh"));
        if (!k->hasLines()) also(k->headerTable, k->numberCol);
    }
    for (const auto& [otherTable, otherColumn] : others) {
        const QString m = largestWithPrefix(otherTable, otherColumn, key);
        // Text order is enough here, since the numbers share the key and their serials have the
        // same width; an empty m is never greater.
        if (m > largest) largest = m;
    }

    // Either the day has no number yet or what follows the key is shorter than five digits; the
    // day then starts at the first serial.
    if (largest.size() <= key.size() + 4) return key + QString::number(kFirstDocSerial);
    const QString serialText = largest.mid(key.size(), 5);
    if (!IsAllDigits(serialText))
        throw DbError(QStringLiteral("单据号“%1”的流水号不是数字，无法生成新的单据号。").arg(largest));
    // Serials below 10000 (numbers of an older scheme) restart the day at 10001.
    const int serial = qMax(serialText.toInt(), kFirstDocSerial - 1);
    // The last serial itself may be given out, but nothing after it: one more would need a further
    // digit or run past the range, so the caller gets DocNoExhausted, which it can tell from other
    // errors.
    if (serial >= kLastDocSerial)
        throw DocNoExhausted(
            QStringLiteral("%1 这一天的%2单据号已经用完（流水号最大为%3），不能再生成新的单据号！"
                           "请换一个单据日期。")
                .arg(DateText(day), prefix)
                .arg(kLastDocSerial));
    return key + QString::number(serial + 1);
}

QString GetNewDocNo(const QString& table, const QString& column, const QString& prefix) {
    return GetNewDocNoForDate(table, column, prefix, Clock::now().date());
}

QString GetNewDocNoByDate(const QString& table, const QString& column, const QString& prefix,
                          const QString& dateText) {
    return GetNewDocNoForDate(table, column, prefix, parseDocDate(dateText));
}

bool IsDocNoUsed(const QString& table, const QString& column, const QString& number) {
    RequireIdentifier(table);
    RequireIdentifier(column);
    // The second query needs an a_name column in the table, but it runs only once the number has
    // been found there. A number that counts as the operator's own must still pass the shared
    // tables below, where his name plays no part.
    if (existsWith(table, column, number)) {
        // Lines of the number under the operator's own name are his unsaved lines: the number is his.
        const bool own =
            !GetSqlValue(
                 QStringLiteral("select 1 from %1 where %2 = ? and a_name = ? limit 1").arg(table, column),
                 {number, session().CurOperName})
                 .isEmpty();
        if (!own) return true;
    }
    // Numbers the kind shares with the counter's lines or the unsaved sales lines.
    for (const DocKindDef* k : KindsWithPrefix(number.left(2)))
        for (const QString& t : k->sharedNumberTables)
            if (existsWith(t, QStringLiteral("gl_djh"), number)) return true;
    return false;
}

QString GetNextRepairNo(const QString& table, const QString& column) {
    return nextPrefixedCounter(table, column, QStringLiteral("WD"));
}

QString GetNextMemberNo(const QString& table, const QString& column) {
    return nextPrefixedCounter(table, column, QStringLiteral("HY"));
}

// The new code is for a sibling of the given class, not for a child: the class is used only to
// find its parent, under which the next code is formed.
QString GetNewClassCode(int classCid) {
    const QString pid = GetSqlValue(
        QStringLiteral("select gc_pid from jxc_goodsclass where gc_cid = ? order by id limit 1"), {classCid});
    if (pid != QLatin1String("1")) {
        const QString parent = GetSqlValue(
            QStringLiteral("select gc_sn from jxc_goodsclass where gc_cid = ? order by id limit 1"),
            {pid.toInt()});
        const int len = parent.size();
        // The length test keeps out deeper descendants, whose codes begin with the parent's too.
        // As all codes compared have equal length, the greatest text is also the greatest number.
        const QString largest =
            GetSqlValue(QStringLiteral("select max(gc_sn) from jxc_goodsclass where substr(gc_sn, 1, ?) = ? "
                                       "and length(gc_sn) = ?"),
                        {len, parent, len + 3});
        if (largest.isEmpty()) return parent + QStringLiteral("100");
        const QString serial = largest.right(3);
        if (!IsAllDigits(serial))
            throw DbError(QStringLiteral("类别编号“%1”不是数字，无法生成新的类别编号。").arg(largest));
        const int next = serial.toInt() + 1;
        if (next > 999)
            throw DbError(QStringLiteral("类别“%1”下的子类别编号已经用完，不能再增加子类别！").arg(parent));
        // Padding keeps the serial at three digits, so that the length test finds the new code
        // next time: under 1002, 1002007 is followed by 1002008.
        return largest.left(len) + QStringLiteral("%1").arg(next, 3, 10, QLatin1Char('0'));
    }
    // Classes whose gc_pid is 1 form the first level, with four-digit codes from 1000 to 9999 and
    // no parent code in front.
    const QString largest =
        GetSqlValue(QStringLiteral("select max(gc_sn) from jxc_goodsclass where length(gc_sn) = 4"));
    if (largest.isEmpty()) return QStringLiteral("1000");
    if (!IsAllDigits(largest))
        throw DbError(QStringLiteral("类别编号“%1”不是数字，无法生成新的类别编号。").arg(largest));
    const int next = largest.toInt() + 1;
    if (next > 9999) throw DbError(QStringLiteral("一级类别编号已经用完，不能再增加一级类别！"));
    return QString::number(next);
}

// For class 21 with 21000034 as its highest code the result is 21000035. An empty class id
// searches the eight-character codes of all goods.
QString GetNewGoodsSn(const QString& classCid) {
    QSqlQuery q =
        classCid.isEmpty()
            ? SelectSql(
                  QStringLiteral("select g_sn from jxc_goods where length(g_sn) = 8 order by g_sn desc"))
            : SelectSql(QStringLiteral("select g_sn from jxc_goods where g_sn >= ? and g_sn < ? and "
                                       "length(g_sn) = 8 order by g_sn desc"),
                        {classCid, PrefixUpperBound(classCid)});
    // The search compares the beginning only, so the codes of a class whose id continues this one's
    // (21 under 2) take part; a non-numeric code is passed over.
    while (q.next()) {
        const QString code = q.value(0).toString();
        if (IsAllDigits(code)) return QString::number(code.toLongLong() + 1);
    }
    // With no numeric code to continue from, the class id is filled up with zeros to seven
    // characters and a 1 is added: 21 gives 21000001. Cutting a longer id to seven keeps the code
    // at the eight characters the queries look for.
    return classCid.left(7).leftJustified(7, QLatin1Char('0')) + QLatin1Char('1');
}
