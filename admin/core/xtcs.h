#pragma once
// The system parameters window's rules: which control edits which column of the company row
// (jxc_company), the parameters row (jxc_xtcs) and the counter's device row (jxc_poscs), the checks
// made on saving, and the restoring of the defaults. The rows are written in place: columns the
// window does not edit keep their values, the layout version cs_employdate above all.
#include "messages.h"
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

enum class ParamKind {
    Check,    // a bit column; "1" ticked, "0" clear
    IntCheck, // an int column shown as a box: ticked when the stored text is "1"
    Combo,    // an int column holding the item index
    Number,   // a number edit
    Text,     // a text edit, written trimmed
    Secret,   // a credential: masked in the window, stored only in its protected form
};

struct ParamField {
    QString control; // objectName of the window's control
    QString table;
    QString column;
    ParamKind kind;
    QStringList items; // of a combo
    int decimals = 0;
    int maxLength = 0;    // of an edit; 0 for no limit
    bool shown = true;    // a field not shown keeps the value it was loaded with
    bool payment = false; // of the payment group, which only the administrator sees
};
const QList<ParamField>& ParamFields();
const ParamField* FindParamField(const QString& column);

// Column -> the value as the window holds it: a box "1"/"0", a combo its index, an edit its text.
using ParamValues = QMap<QString, QString>;

// The stored values. The payment group's fields are read only for the administrator (withPayment);
// the merchant key comes back readable for him to edit.
ParamValues LoadParamValues(bool withPayment);

// The stored secret of a column cannot be read on this PC (the installation key vendrel.key is
// missing or another one): the window shows kSecretUnreadableText in place of it, and a save
// leaves it as it is unless a new one was typed.
bool ParamSecretUnreadable(const QString& column);

struct ParamSave {
    Outcome outcome;
    // A switch the operator declined to turn on in the question of the save: the window clears it.
    QString untick;
};
// Checks in their order (company names, device decimals, prefixes, the two questions on switching
// warehousing or outbound on, open lines when switching them off), then writes the three rows in
// one unit of work. The payment fields are written only with withPayment; others keep their values.
// loaded is what the window was filled with (tells a switch newly turned on).
ParamSave SaveParamValues(const ParamValues& values, const ParamValues& loaded, bool withPayment);

// The refusal when a purchase line still waits for warehousing (sprkOn false) or a sales line for
// outbound (spckOn false), naming the newest such line.
Outcome CheckOpenWarehousing(bool sprkOn, bool spckOn);

// Asks, then recreates the parameters and device rows with their defaults and writes the layout
// version back. Success carries "默认系统设置已恢复！"; a refusal or No leaves everything.
Outcome RestoreDefaultParams();
