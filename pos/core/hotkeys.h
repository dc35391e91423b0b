#pragma once
// The sale screen's hot keys. jxc_gnb binds eleven functions by name to Windows virtual-key codes
// (shared by every till of the shop); F5 always pays and F1 toggles the key legend. The screen keeps
// the codes in memory and matches the keys it receives by translating them to the same codes.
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
