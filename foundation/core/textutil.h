#pragma once
// Normalisation of typed text, Chinese capital amounts and weekday names.
#include <QList>
#include <QString>

// ASCII punctuation to full-width signs; ^ and ` removed. Applied to search keys.
QString ReplaceSpecialChars(const QString& text);
// The same, but ( ) + - / stay as typed. Applied to typed text before it is stored.
QString ReplaceSpecialChars2(const QString& text);
// The one form in which every search compares stored text with a typed key: the full-width signs
// that the stored forms above produce are folded back to their ASCII sign, ^ and ` are dropped,
// letters go to lower case and outer blanks are trimmed. Names stored by the goods form, by an import
// or by hand all reach the same form, whichever signs they were stored with.
QString SearchFold(const QString& text);
// Appends SearchFold(text) to out (out grows by half at least when it must grow).
void SearchFoldAppend(QStringView text, QString& out);
// The (full-width, ASCII) pairs SearchFold folds, and the signs it drops; for the SQL form.
struct SearchFoldPair {
    const char16_t* from;
    const char16_t* to;
};
const QList<SearchFoldPair>& SearchFoldPairs();

// "1234.56" -> "壹仟贰佰叁拾肆元伍角陆分"; "" when the text is not a plain amount.
QString MoneyToChinese(const QString& amount);
// Today's weekday as "星期日 " ... "星期六 " (with one trailing blank).
QString GetWeekdayName();
