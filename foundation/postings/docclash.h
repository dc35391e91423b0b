#pragma once
// Makes a document number unique before a purchase, purchase return, sale or customer return is
// approved. Numbers are drawn without reservation, so two operators can hold pending copies of one
// number: a copy that clashes with an approved document, or with another operator's pending copy, is
// renumbered to a fresh number of its own date together with that operator's lines. An operator's
// own further pending copies of the number are duplicates of one document and are removed.
#include <QString>

// Kind "CJ", "CT", "XS" or "XT"; any other kind does nothing. keepHeaderId, when it names one of an
// operator's pending copies, is the copy of that operator that survives (the one being approved);
// otherwise the operator's copy with the lowest id survives.
void ResolveDocNoClash(const QString& docNo, const QString& kind, qint64 keepHeaderId = 0);
