/*
 * Checks and shapes text for SQL statements: the two Require functions throw on text that does not
 * fit and otherwise do nothing, while the other two only compute a result.
 */
#include "sqlident.h"
#include "dberror.h"
#include <QRegularExpression>
#include <QStringList>

void RequireIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    if (!re.match(name).hasMatch()) throw DbError(QStringLiteral("无效的名称：") + name);
}

void RequireOrderList(const QString& order) {
    static const QRegularExpression re(QStringLiteral("^\\s*[A-Za-z_][A-Za-z0-9_]*(\\s+(asc|desc))?\\s*$"),
                                       QRegularExpression::CaseInsensitiveOption);
    // split keeps empty parts, so an empty order, "id," and "id,,u_sn" all throw.
    const QStringList parts = order.split(QLatin1Char(','));
    for (const QString& p : parts)
        if (!re.match(p).hasMatch()) throw DbError(QStringLiteral("无效的排序：") + order);
}

QString PrefixUpperBound(const QString& prefix) {
    QString upper = prefix;
    if (upper.isEmpty()) return upper;
    // "AB" gives "AC": "AB99" sorts below it, "AC" does not.
    upper[upper.size() - 1] = QChar(upper.at(upper.size() - 1).unicode() + 1);
    return upper;
}

bool IsAllDigits(const QString& text) {
    if (text.isEmpty()) return false;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
