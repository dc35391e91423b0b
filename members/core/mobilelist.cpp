/*
 * Selects members with a mobile number by one of four choices and writes them to a text file.
 * ExportMobiles queries first, then encodes, and opens the target last, so an empty result or text
 * that cannot be encoded is refused before any file is touched. The date for the birthday choice
 * is passed in by ExportMobiles, which leaves MobileExportLines independent of the clock.
 */
#include "mobilelist.h"
#include "clock.h"
#include "dataaccess.h"
#include <QSaveFile>
#include <QStringEncoder>

QStringList MobileExportLines(MobileChoice choice, int minPoints, const QDate& today) {
    QString sql =
        QStringLiteral("select hy_bh, hy_name, hy_mobile from jxc_hyxx where coalesce(hy_mobile, '') <> ''");
    QVariantList params;
    switch (choice) {
    case MobileChoice::All:
        break;
    case MobileChoice::PointsAtLeast:
        // Missing points count as 0, so a minimum of 0 takes those members too.
        sql += QStringLiteral(" and coalesce(hy_jf, 0) >= ?");
        params << minPoints;
        break;
    case MobileChoice::NoPoints:
        sql += QStringLiteral(" and coalesce(hy_jf, 0) <= 0");
        break;
    case MobileChoice::BirthdayToday:
        sql += QStringLiteral(" and hy_sr like ?");
        // Looks for month and day anywhere in the stored text: on 31 May the pattern is %05-31%,
        // which finds 1990-05-31 whatever the year.
        params << QStringLiteral("%") + today.toString("MM-dd") + QStringLiteral("%");
        break;
    }
    QSqlQuery q = SelectSql(sql + QStringLiteral(" order by id"), params);
    QStringList lines;
    while (q.next())
        lines << ValueText(q.value(0)) + ' ' + ValueText(q.value(1)) + ' ' + ValueText(q.value(2)).trimmed();
    return lines;
}

QString MobileExportPath(const QString& chosen) {
    return chosen.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ? chosen
                                                                       : chosen + QStringLiteral(".txt");
}

Outcome ExportMobiles(MobileChoice choice, int minPoints, const QString& chosenPath) {
    const QStringList lines = MobileExportLines(choice, minPoints, Clock::now().date());
    if (lines.isEmpty()) return Outcome::refuse(kNoMobileMatchedText);
    QStringEncoder gb("GB18030");
    if (!gb.isValid()) return Outcome::refuse(QStringLiteral("导出失败：系统不支持GB18030编码"));
    QString text;
    for (const QString& l : lines)
        text += l + QStringLiteral("\r\n");
    // The conversion runs when the result becomes a QByteArray, so hasError can only be asked
    // after this line.
    const QByteArray bytes = gb.encode(text);
    if (gb.hasError()) return Outcome::refuse(QStringLiteral("导出失败：有文字无法转换为GB18030编码"));
    // Written beside the target and moved over it at the end, so a failed write keeps the old file.
    QSaveFile file(MobileExportPath(chosenPath));
    // The steps stop at the first failure, so a short write never reaches commit, the call that
    // replaces the target.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        return Outcome::refuse(QStringLiteral("导出失败：") + file.errorString());
    return Outcome::success(kMobileExportDoneText);
}
