#pragma once
// The text of a template item: literal text with placeholders in square brackets.
//
//   [comName]                 a report variable
//   [lines.g_name]            a field of the data set "lines" (in a data band also just [g_name])
//   [SUM(lines.ls_zje)]       SUM, AVG, MIN, MAX of a field, COUNT(lines) of the rows: over the
//                             current group in a group footer, over the whole set elsewhere
//   [Page] [TotalPages] [Line] [Date] [Time] [Now]
//                             page number, page count, row number in its set, print date and time
//   [xxyf|#,##0.00]           a number format after a bar (see FormatReportValue)
//   [[ and ]]                 a literal bracket
//
// The template text is read once; the values put in its place are never read again, so a value
// holding brackets or quotes prints exactly as it is.
#include "decimal.h"
#include <QList>
#include <QString>
#include <QVariant>

struct ReportTextPart {
    bool placeholder = false;
    QString text;   // literal text, or the placeholder's expression
    QString format; // placeholder only
};

QList<ReportTextPart> ParseReportText(const QString& text);
// A text to be put into a template as it is (brackets doubled), for captions built from data.
QString ReportLiteral(const QString& text);

// A parsed placeholder expression.
struct ReportExpr {
    enum Kind { Builtin, Variable, Field, Aggregate } kind = Variable;
    QString name;    // builtin or variable name, or the aggregate function (upper case)
    QString dataSet; // field and aggregate: empty for the current band's set
    QString field;   // field and aggregate (empty for COUNT)
};
ReportExpr ParseReportExpr(const QString& expr);

// A value as printed with a format:
//  ""            the plain text of the value (numbers without exponent or trailing zeros)
//  "0", "0.00", "#,##0.00", "0.##", "¥#,##0.00元"
//                a number: '0' a digit always shown, '#' one shown when needed, ',' thousands
//                grouping, literal text around the digits kept; rounded half away from zero
//  "capital"     the amount in Chinese capitals
//  "date:<pattern>"  a "yyyy-MM-dd[ HH:mm:ss]" text in another pattern ("date:yyyy年M月d日")
// A value that is not a number (or not a date) is printed as it is, whatever the format.
QString FormatReportValue(const QVariant& value, const QString& format);
QString FormatReportNumber(Decimal value, const QString& pattern);
// Whether the value reads as a number (for spreadsheets and alignment).
bool ReportValueIsNumber(const QVariant& value, Decimal* out = nullptr);
