#pragma once
// Texts on their way into the database are checked here, in the one write path every form and
// import goes through (RunSql, ExecSql, prepared statements): a text wider than the column it is
// written into, or holding a NUL or half a surrogate pair, is refused before the engine sees it.
// Without it the embedded engine stores any length and changes broken characters while the server
// refuses both with an SQL error, so a shop could not move from one to the other.
#include "dberror.h"
#include <QString>
#include <QVariantList>

// The width (in characters) a text column is declared with; 0 when the column takes any length or
// is not known. The schema's declarations give it; without one only the characters are checked.
using DeclaredWidthLookup = int (*)(const QString& table, const QString& column);
void SetDeclaredWidthLookup(DeclaredWidthLookup lookup);
int DeclaredTextWidth(const QString& table, const QString& column);

// A text refused on its way in: the operator reads the text; the unit of work is rolled back whole.
class TextRefused : public DbError {
public:
    using DbError::DbError;
};

// Characters as the server counts them: a surrogate pair is one.
qsizetype TextCharacters(const QString& text);
// Why the text cannot be stored in that column ("" when it can): too wide, a NUL, a broken pair.
QString WrittenTextRefusal(const QString& table, const QString& column, const QString& text);
// The text cut to the column's width (never between the halves of a pair), for the few places that
// store the beginning of a longer text rather than refusing it.
QString CutToColumn(const QString& table, const QString& column, const QString& text);

// Checks the texts bound to an insert or update: each value written straight into a column of a
// declared table against that column, every other text for its characters. Other statements pass
// as they are. Throws TextRefused.
void CheckWrittenTexts(const QString& sql, const QVariantList& params);
