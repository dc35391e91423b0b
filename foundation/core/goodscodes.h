#pragma once
// The pseudo goods: a hidden, disabled catalogue row whose lines carry a document's discounts and
// extra charges. It never moves stock, never has serials and is left out of every goods list.
#include <QString>

inline const QString kPseudoGoodsSn = QStringLiteral("00000000");
