/*
 * Splits template text into literals and placeholders, classifies what stands inside a
 * placeholder, and turns values into printed text. ParseReportText supplies the expression that
 * ParseReportExpr takes and the format that FormatReportValue takes. The functions share no
 * changing state, and bad input falls back to plain text or a variable name instead of an error.
 */
#include "reportexpr.h"
#include "gridcolumns.h"
#include "dataaccess.h"
#include "textutil.h"
#include <QDateTime>
#include <QRegularExpression>

// Walks the text once, collecting literal characters until a placeholder starts. "No [x|0.00]!"
// gives the literal "No ", the placeholder x with format "0.00", and the literal "!".
QList<ReportTextPart> ParseReportText(const QString& text) {
    QList<ReportTextPart> parts;
    QString literal;
    auto flush = [&] {
        if (!literal.isEmpty()) parts.append({false, literal, {}});
        literal.clear();
    };
    const int n = int(text.size());
    for (int i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == '[' && i + 1 < n && text[i + 1] == '[') {
            literal += '[';
            ++i;
        } else if (c == ']' && i + 1 < n && text[i + 1] == ']') {
            literal += ']';
            ++i;
        } else if (c == '[') {
            // The first closing bracket ends the placeholder, so an expression or its format
            // cannot contain one.
            const int close = int(text.indexOf(']', i + 1));
            if (close < 0) { // an unclosed bracket is just text
                literal += text.mid(i);
                break;
            }
            const QString inner = text.mid(i + 1, close - i - 1);
            // The literal before the placeholder must be stored first to keep the parts in
            // printing order.
            flush();
            const int bar = int(inner.indexOf('|'));
            ReportTextPart p;
            p.placeholder = true;
            p.text = (bar < 0 ? inner : inner.left(bar)).trimmed();
            p.format = bar < 0 ? QString() : inner.mid(bar + 1).trimmed();
            parts << p;
            i = close;
        } else {
            literal += c;
        }
    }
    flush();
    return parts;
}

QString ReportLiteral(const QString& text) {
    QString out = text;
    // The two replacements touch different characters, so neither doubles the other's result:
    // "a[1]" becomes "a[[1]]", which ParseReportText reads back as "a[1]".
    out.replace('[', QStringLiteral("[[")).replace(']', QStringLiteral("]]"));
    return out;
}

ReportExpr ParseReportExpr(const QString& expr) {
    static const QStringList builtins = {"Page", "TotalPages", "Line", "Date", "Time", "Now"};
    static const QStringList functions = {"SUM", "COUNT", "AVG", "MIN", "MAX"};
    ReportExpr e;
    const QString s = expr.trimmed();
    const int open = int(s.indexOf('('));
    if (open > 0 && s.endsWith(')')) {
        const QString fn = s.left(open).trimmed().toUpper();
        // An unknown function name is no error; the text goes on to the checks below and may end
        // as a field or a variable.
        if (functions.contains(fn)) {
            e.kind = ReportExpr::Aggregate;
            e.name = fn;
            const QString arg = s.mid(open + 1, s.size() - open - 2).trimmed();
            const int dot = int(arg.indexOf('.'));
            if (dot >= 0) {
                e.dataSet = arg.left(dot).trimmed();
                e.field = arg.mid(dot + 1).trimmed();
            } else if (fn == "COUNT") {
                e.dataSet = arg;
            } else {
                e.field = arg;
            }
            return e;
        }
    }
    // Builtins are tried before variables, so a variable called "page" cannot be reached by a
    // placeholder. The name is stored in the list's spelling, whatever case the template used.
    for (const QString& b : builtins)
        if (s.compare(b, Qt::CaseInsensitive) == 0) {
            e.kind = ReportExpr::Builtin;
            e.name = b;
            return e;
        }
    const int dot = int(s.indexOf('.'));
    if (dot > 0) {
        e.kind = ReportExpr::Field;
        e.dataSet = s.left(dot);
        e.field = s.mid(dot + 1);
        return e;
    }
    e.kind = ReportExpr::Variable;
    e.name = s;
    return e;
}

bool ReportValueIsNumber(const QVariant& value, Decimal* out) {
    if (!value.isValid() || value.isNull()) return false;
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        if (out) *out = Decimal::fromVariant(value);
        return true;
    default:
        break;
    }
    // Text counts as a number only in plain form: "-12.50" does, but "1,200", "1e5", "+5" and ".5"
    // do not. On failure the caller's out is left unchanged.
    static const QRegularExpression plain(QStringLiteral("^-?[0-9]+(\\.[0-9]+)?$"));
    const QString text = value.toString();
    if (!plain.match(text).hasMatch()) return false;
    bool ok = false;
    Decimal d = Decimal::fromString(text, &ok);
    if (ok && out) *out = d;
    return ok;
}

QString FormatReportNumber(Decimal value, const QString& pattern) {
    // The grids' formatter, so a printed list shows what its grid shows.
    if (!pattern.contains(QRegularExpression("[0#]"))) return value.toString();
    return FormatNumber(value, pattern);
}

QString FormatReportValue(const QVariant& value, const QString& format) {
    const QString text = ValueText(value);
    if (format.isEmpty()) return text;
    if (format.compare("capital", Qt::CaseInsensitive) == 0) {
        Decimal d;
        if (!ReportValueIsNumber(value, &d)) return text;
        return MoneyToChinese(d.toString());
    }
    if (format.startsWith("date:", Qt::CaseInsensitive)) {
        QDateTime t = QDateTime::fromString(text.left(19), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        // A text with only a date fails the first parse and is then read as midnight of that day.
        if (!t.isValid())
            t = QDateTime(QDate::fromString(text.left(10), QStringLiteral("yyyy-MM-dd")), QTime(0, 0));
        if (!t.isValid()) return text;
        return t.toString(format.mid(5));
    }
    Decimal d;
    if (!ReportValueIsNumber(value, &d)) return text;
    return FormatReportNumber(d, format);
}
