#pragma once
// Column specs and the one number formatter. A grid, its export and its printed list read the same
// specs and format through FormatNumber, so a pattern such as "￥,0.00" prints as the grid shows it.
#include "decimal.h"
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>

enum class FooterKind { None, Count, Sum, Text };

// Every member has its own default, so a spec may name only its first fields ({"g_sn", "商品编号", 90})
// and positional lists stay free of missing-initializer warnings.
struct ColumnSpec {
    QString field{};   // column of the loaded rows (as the statement names it)
    QString caption{}; // header text
    int width = 80;
    // "" shows the value as loaded; a number pattern ("￥,0.00;￥-,0.00", "0.0000;-0.0000",
    // "0.00%"); "check" shows a 0/1 switch as a tick.
    QString format{};
    FooterKind footer = FooterKind::None;
    // Text: the text shown; Count and Sum: the text put before the figure.
    QString footerText{};
    // Pattern of a Sum; empty takes the column's own.
    QString footerFormat{};
    // Asked each time the columns are applied; null shows the column always.
    std::function<bool()> visible{};
    // A loaded column that is never shown (keys, filters).
    bool hidden = false;
};

// Number patterns: an optional negative section after ';' (shown with the absolute value), literal
// text around the digits, ',' for thousands, the digits after '.' for the number of decimals.
QString FormatNumber(Decimal value, const QString& pattern);
// A cell as the grid shows it.
QString FormatCell(const QVariant& value, const QString& format);

// A format that is a number pattern (not empty, not "check").
bool IsNumberPattern(const QString& format);
// A value the database or a model holds as a number.
bool IsNumericValue(const QVariant& v);
