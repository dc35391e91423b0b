#pragma once
// The sticky note: one formatted note for everybody, kept in the first row of jxc_bqjl.
#include <QString>

// What an emptied note is stored as.
inline const QString kEmptyNoteText = QStringLiteral("无内容");

// The stored note ("" when there is none yet).
QString LoadStickyNote();
// Stores the note; the row is made when the table has none.
void SaveStickyNote(const QString& text);
