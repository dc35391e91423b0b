#pragma once
// The CJK fonts draw many common characters (一 人 金 门 页 ...) with the very glyph of a radical
// sign, and the blank with the tab's glyph; the PDF writer records the lowest code of a glyph, so
// text copied or searched in the PDF reads "⾦额" instead of "金额" and has tabs for blanks. This
// repairs the text maps of a written PDF: such codes are mapped to the ideograph or the blank.
#include <QByteArray>
#include <QString>

// Rewrites the fonts' character maps of a PDF made by the report layer in place, keeping every
// object's offset right. False when the file is not laid out as expected (it is then left alone).
bool RepairPdfTextMaps(QByteArray& pdf);

// The ideograph (or the blank) drawn with the same glyph as the code in the report font; 0 when none.
char16_t IdeographOfSameGlyph(char16_t code);
