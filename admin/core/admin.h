#pragma once
// Operators: the people who log in to both programs. Each carries a role (its rights), a password
// record and the largest round-off he may give at the counter. The operator 100001 is built in.
#include "decimal.h"
#include "messages.h"
#include <QString>
#include <QStringList>

inline const QString kBuiltInOperatorSn = QStringLiteral("100001");

// The list window's statement: every operator with his role's name, in the order they were added.
// Fields: id, a_sn, a_name, r_name, a_zreoje, r_sn.
QString OperatorListSql();

struct OperatorEntry {
    QString name;     // as typed
    QString roleSn;   // the chosen role's code
    QString password; // as typed in "用户密码："
    QString confirm;  // as typed in "验证密码："
    Decimal zreoje;   // 抹零金额
};

// Adds an operator under the next code. The refusals, in order: empty name, the two entries differ,
// the name is taken (letter case ignored). An empty password gives an operator without password.
Outcome AddOperator(const OperatorEntry& entry);
// Changes the operator row with that id. An empty password entry keeps the stored record. A rename
// rewrites the old name in the warehouses' access lists. The built-in operator keeps his role.
Outcome ModifyOperator(int id, const OperatorEntry& entry);

// The refusal of a deletion, checked before the question: business done under the name first, then
// the built-in operator. Success when the operator may be deleted.
Outcome CheckDeleteOperator(const QString& sn);
void DeleteOperator(const QString& sn);

// The copy buffer of the list window: lives as long as the program.
struct OperatorCopy {
    QString name; // "复制 " + the copied operator's name
    QString roleSn;
    QString passwordRecord;
    QString zreoje;
};
OperatorCopy CopyOperator(const QString& sn);
// Appends a new operator from the buffer: its name is the buffered name followed by the new code.
// Returns the new code.
QString PasteOperator(const OperatorCopy& copy);

// Rewrites each entry of an access list (entries closed by commas) equal to oldName, letter case
// ignored, as newName; other entries stay.
QString RenameInAccessList(const QString& list, const QString& oldName, const QString& newName);

struct RoleChoice {
    QString name;
    QString sn;
};
// The roles an operator may be given, in the order they were added.
QList<RoleChoice> RoleChoices();

// The document headers whose operator column counts as business done by an operator: the header
// of every kind of document that records its operator.
QStringList OperatorBusinessTables();
