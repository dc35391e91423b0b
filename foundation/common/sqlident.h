#pragma once
// Table, column and order names reach statements as text; they come from code, and this check keeps
// anything that is not a plain identifier (or an order list of them) out of the statement.
#include <QString>

// Throws DbError unless the text is an identifier ([A-Za-z_][A-Za-z0-9_]*).
void RequireIdentifier(const QString& name);
// Throws DbError unless the text is a comma-separated list of identifiers, each optionally followed
// by asc or desc ("id", "u_sn desc", "id desc, u_sn").
void RequireOrderList(const QString& order);
// The smallest text greater than every text that begins with the prefix (the prefix with its last
// character raised by one), for range searches that use the index: col >= prefix and col < this.
QString PrefixUpperBound(const QString& prefix);
// True when the text is non-empty and holds digits only.
bool IsAllDigits(const QString& text);
