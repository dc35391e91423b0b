#pragma once
// Common document remarks (jxc_djbz) and the notes typed on earlier purchase receipts, offered by
// the remarks dialog of every document window.
#include "datasource.h"
#include "messages.h"
#include <QString>

// id, dj_sn, dj_name by id.
SourceRows CommonRemarks();
// The first ten non-empty notes of purchase receipts by id: j_note.
SourceRows RemarkHistory();
// Adds (id 0) or changes a common remark: the typed text trimmed and normalised; refused when empty
// or when another remark has that text.
Outcome SaveRemark(qint64 id, const QString& typed);
void DeleteRemark(qint64 id);
