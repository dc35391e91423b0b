#pragma once
// Normalisation of typed text, Chinese capital amounts and weekday names.
#include <QString>

// ASCII punctuation to full-width signs; ^ and ` removed. Applied to search keys.
QString ReplaceSpecialChars(const QString& text);
// The same, but ( ) + - / stay as typed. Applied to typed text before it is stored.
QString ReplaceSpecialChars2(const QString& text);
// "1234.56" -> "壹仟贰佰叁拾肆元伍角陆分"; "" when the text is not a plain amount.
QString MoneyToChinese(const QString& amount);
// Today's weekday as "星期日 " ... "星期六 " (with one trailing blank).
QString GetWeekdayName();
