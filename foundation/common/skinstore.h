#pragma once
// Skins: every operator chooses the look of all windows. A skin is a style sheet of our own in
// skinfiles/<name>.skinres under the program folder; the choice is kept per operator in jxc_skin.
#include <QString>
#include <QStringList>

// The skin an operator gets when he has none yet.
inline const QString kDefaultSkin = QStringLiteral("iMaginary");

// The skin names the skin dialog offers, in its order.
const QStringList& SkinNames();
// skin_name of the first jxc_skin row (lowest id): the look before anyone has logged in. "" when
// the table is empty.
QString FirstSkinName();
// The operator's skin; an operator without a row gets one with the default skin.
QString OperatorSkin(const QString& operatorName);
// Stores the operator's choice (his row is made when missing).
void SaveOperatorSkin(const QString& operatorName, const QString& skin);
// Full path of the skin's file; "" when the name could not be a plain file name (a stored name
// never leads outside skinfiles/).
QString SkinFilePath(const QString& skin);
// The style sheet of the skin. Throws std::runtime_error when the file is missing or unreadable.
QString ReadSkinSheet(const QString& skin);
