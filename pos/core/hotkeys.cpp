/*
 * Translates between key events, virtual-key codes and key names, and stores which function each
 * code triggers. SaveHotKey writes a binding to jxc_gnb, while HotKeys works from a copy in
 * memory, so a new binding reaches it only with the next loadKey. At a key press VirtualKeyOf
 * turns the Qt key into a code and functionOf turns that code into a function name. Code 0 means
 * "no key" throughout.
 */
#include "hotkeys.h"
#include "dataaccess.h"
#include "transaction.h"
#include <QSqlQuery>
#include <Qt>

// The texts double as the values of gn_name and as the keys of HotKeys, so a changed spelling
// loses the bindings saved under the old one. If two functions hold the same code, the earlier one
// here wins.
const QStringList& HotKeyFunctions() {
    static const QStringList f{
        QStringLiteral("删除当前"), QStringLiteral("删除全部"), QStringLiteral("挂单"),
        QStringLiteral("解挂"),     QStringLiteral("修改数量"), QStringLiteral("修改折扣"),
        QStringLiteral("选择会员"), QStringLiteral("付款结账"), QStringLiteral("锁定屏幕"),
        QStringLiteral("打开钱箱"), QStringLiteral("浏览图片")};
    return f;
}

// Must hold the same names as HotKeyFunctions, in whatever order: loadKey ignores a row whose name
// is not in that list.
const QStringList& HotKeySettingsOrder() {
    static const QStringList f{
        QStringLiteral("付款结账"), QStringLiteral("修改折扣"), QStringLiteral("修改数量"),
        QStringLiteral("删除当前"), QStringLiteral("删除全部"), QStringLiteral("选择会员"),
        QStringLiteral("打开钱箱"), QStringLiteral("挂单"),     QStringLiteral("解挂"),
        QStringLiteral("锁定屏幕"), QStringLiteral("浏览图片")};
    return f;
}

QString GetKeyCodeName(int code) {
    // Function keys are consecutive: 118 - 111 gives F7.
    if (code >= 112 && code <= 123) return QStringLiteral("F%1").arg(code - 111);
    switch (code) {
    case 32:
        return QStringLiteral("Space");
    case 33:
        return QStringLiteral("Page Up");
    case 34:
        return QStringLiteral("Page Down");
    case 35:
        return QStringLiteral("End");
    case 36:
        return QStringLiteral("Home");
    case 37:
        return QStringLiteral("←");
    case 39:
        return QStringLiteral("→");
    case 45:
        return QStringLiteral("Insert");
    case 46:
        return QStringLiteral("Delete");
    case 107:
        return QStringLiteral("+");
    // The minus of the number block and 189 on the main block show the same name, as do both
    // slashes, so a name cannot be turned back into one code.
    case 109:
        return QStringLiteral("-");
    case 111:
        return QStringLiteral("/");
    case 186:
        return QStringLiteral(";");
    case 187:
        return QStringLiteral("=");
    case 188:
        return QStringLiteral(",");
    case 189:
        return QStringLiteral("-");
    case 191:
        return QStringLiteral("/");
    case 192:
        return QStringLiteral("`");
    case 219:
        return QStringLiteral("[");
    case 220:
        return QStringLiteral("\\");
    case 221:
        return QStringLiteral("]");
    case 222:
        return QStringLiteral("'");
    // The empty name also decides what can be bound, since SaveHotKey turns such codes away.
    // Naming a code here makes it bindable.
    default:
        return QString();
    }
}

// A row holding a code without a name, such as 0, gives an empty text just like a missing row.
QString GetFuncHotKeyName(const QString& function) {
    const QString code =
        GetSqlValue("select gn_jz from jxc_gnb where gn_name = ? order by id limit 1", {function});
    return code.isEmpty() ? QString() : GetKeyCodeName(code.toInt());
}

// Nothing is written until the key is known to be free and to have a name. F5 and F1 are answered
// from constants, so they stay reserved even with no row in the table.
Outcome SaveHotKey(const QString& function, int code) {
    QString holder;
    if (code == kVkF5)
        holder = QStringLiteral("付款结账");
    else if (code == kVkF1)
        holder = QStringLiteral("帮助");
    else
        holder = GetSqlValue("select gn_name from jxc_gnb where gn_jz = ? order by id limit 1", {code});
    if (!holder.isEmpty())
        return Outcome::refuse(QStringLiteral("该键已设置为 “") + holder + QStringLiteral("” 的快捷键，\n\n请选择其它键！"),
                               kInfoCaption);
    const QString name = GetKeyCodeName(code);
    if (name.isEmpty()) return Outcome::refuse(QString());
    Transaction t;
    // Updates the function's row or adds its first one. The update goes by name, so duplicate rows
    // of a function all take the new code.
    if (GetSqlValue("select 1 from jxc_gnb where gn_name = ? limit 1", {function}).isEmpty())
        RunSql("insert into jxc_gnb (gn_name, gn_jz) values (?, ?)", {function, code});
    else
        RunSql("update jxc_gnb set gn_jz = ? where gn_name = ?", {code, function});
    t.commit();
    return Outcome::success(name);
}

// Relies on Qt numbering F1 to F12, A to Z and 0 to 9 without gaps: F5 gives 112 + 4 = 116. A 7
// gives 103 on the number block and 55 on the main one, so the two can be told apart.
int VirtualKeyOf(int qtKey, bool keypad) {
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F12) return 112 + (qtKey - Qt::Key_F1);
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) return 65 + (qtKey - Qt::Key_A);
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9) return (keypad ? 96 : 48) + (qtKey - Qt::Key_0);
    switch (qtKey) {
    case Qt::Key_Space:
        return 32;
    case Qt::Key_PageUp:
        return 33;
    case Qt::Key_PageDown:
        return 34;
    case Qt::Key_End:
        return 35;
    case Qt::Key_Home:
        return 36;
    case Qt::Key_Left:
        return 37;
    case Qt::Key_Up:
        return 38;
    case Qt::Key_Right:
        return 39;
    case Qt::Key_Down:
        return 40;
    case Qt::Key_Insert:
        return 45;
    case Qt::Key_Delete:
        return 46;
    // The main block's star gives 0 and so matches no binding.
    case Qt::Key_Asterisk:
        return keypad ? 106 : 0;
    case Qt::Key_Plus:
        return keypad ? 107 : 187; // shifted "=" on the main block
    case Qt::Key_Equal:
        return 187;
    case Qt::Key_Minus:
        return keypad ? 109 : 189;
    // Qt reports the character typed, so shifted characters are listed beside their unshifted
    // ones; a binding works with or without Shift.
    case Qt::Key_Underscore:
        return 189;
    case Qt::Key_Slash:
        return keypad ? 111 : 191;
    case Qt::Key_Question:
        return 191;
    case Qt::Key_Semicolon:
    case Qt::Key_Colon:
        return 186;
    case Qt::Key_Comma:
    case Qt::Key_Less:
        return 188;
    case Qt::Key_QuoteLeft:
    case Qt::Key_AsciiTilde:
        return 192;
    case Qt::Key_BracketLeft:
    case Qt::Key_BraceLeft:
        return 219;
    case Qt::Key_Backslash:
    case Qt::Key_Bar:
        return 220;
    case Qt::Key_BracketRight:
    case Qt::Key_BraceRight:
        return 221;
    case Qt::Key_Apostrophe:
    case Qt::Key_QuoteDbl:
        return 222;
    default:
        return 0;
    }
}

void HotKeys::loadKey() {
    m_codes.clear();
    // Entering each function with 0 first also makes the map the list of known names, against
    // which the rows below are checked.
    for (const QString& f : HotKeyFunctions())
        m_codes.insert(f, 0);
    QSqlQuery q = SelectSql("select gn_name, gn_jz from jxc_gnb order by id");
    // A first row holding 0 does not count as bound: rows of 0 and then 118 for one function give
    // 118.
    while (q.next()) {
        const QString name = ValueText(q.value(0));
        // The first row of a function counts, as the settings window reads it.
        if (m_codes.contains(name) && m_codes.value(name) == 0) m_codes[name] = q.value(1).toInt();
    }
}

QString HotKeys::functionOf(int code) const {
    // Unbound functions also hold 0, so without this test a key that has no code would trigger the
    // first unbound function.
    if (code == 0) return QString();
    // Walks the fixed list rather than the hash, whose order is not defined, so a code shared by
    // two functions gives the same answer each time.
    for (const QString& f : HotKeyFunctions())
        if (m_codes.value(f) == code) return f;
    return QString();
}
