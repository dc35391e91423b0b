#pragma once
// The sale screen's hot keys. jxc_gnb binds eleven functions by name to Windows virtual-key codes
// (shared by every till of the shop); F5 always pays and F1 toggles the key legend. The screen keeps
// the codes in memory and matches the keys it receives by translating them to the same codes.
#include "messages.h"
#include <QHash>
#include <QString>
#include <QStringList>

inline constexpr int kVkF1 = 112;
inline constexpr int kVkF5 = 116;

// The eleven function names in the order the sale screen checks them.
const QStringList& HotKeyFunctions();

// Display name of a virtual-key code ("F7", "Delete", "="); "" for codes without one (letters,
// digits, the up and down arrows...).
QString GetKeyCodeName(int code);
// Name of the key bound to the function; "" when it has no row.
QString GetFuncHotKeyName(const QString& function);

// The eleven functions in the order the settings window "快捷键设置" lists them.
const QStringList& HotKeySettingsOrder();

// Binds the function to the key (the settings window's key release): refused with the name of the
// function that already has the key, F5 and F1 among them as "付款结账" and "帮助" (a function's own
// key too); a key without a name (letters, digits, the up and down arrows) is ignored, refused with
// no text. On success the key's name comes back in the outcome's text.
Outcome SaveHotKey(const QString& function, int code);

// The virtual-key code of a key event's Qt key (keypad set for keys of the number block); 0 when
// the key has none.
int VirtualKeyOf(int qtKey, bool keypad = false);

class HotKeys {
public:
    // Reads every binding; a function without a row gets code 0, which no key matches.
    void loadKey();
    int getKeyValue(const QString& function) const { return m_codes.value(function, 0); }
    // The function bound to the code ("" when none).
    QString functionOf(int code) const;

private:
    QHash<QString, int> m_codes;
};
