/*
 * Keeps each operator's skin choice in jxc_skin and turns a skin name into the style sheet text
 * read from disk. A name from OperatorSkin or FirstSkinName can go to ReadSkinSheet, which takes
 * its path from SkinFilePath and throws rather than return a blank sheet. Looking up a skin can
 * also write: OperatorSkin inserts a row for an operator who has none.
 */
#include "skinstore.h"
#include "dataaccess.h"
#include "programfolder.h"
#include <QFile>
#include <stdexcept>

// Split once, on the first call; the space is the separator, so a name cannot contain one.
const QStringList& SkinNames() {
    // The names of the fixed list, in the order the combo shows them.
    static const QStringList names =
        QString::fromLatin1(
            "Black Blue Blueprint Caramel Coffee DarkRoom DarkSide DevExpressDarkStyle "
            "DevExpressStyle Foggy GlassOceans HighContrast iMaginary Lilian LiquidSky "
            "LondonLiquidSky McSkin Metropolis MetropolisDark MoneyTwins Office2007Black "
            "Office2007Blue Office2007Green Office2007Pink Office2007Silver Office2010Black "
            "Office2010Blue Office2010Silver Office2013DarkGray Office2013LightGray Office2013White "
            "Office2016Colorful Office2016Dark Pumpkin Seven SevenClassic Sharp SharpPlus Silver "
            "SpringTime Stardust Summer2008 TheAsphaltWorld Valentine VisualStudio2013Blue "
            "VisualStudio2013Dark VisualStudio2013Light VS2010 Whiteprint Xmas2008Blue")
            .split(QLatin1Char(' '));
    return names;
}

QString FirstSkinName() {
    return GetSqlValue(QStringLiteral("select skin_name from jxc_skin order by id limit 1"));
}

QString OperatorSkin(const QString& operatorName) {
    QuerySlot& q =
        OpenSelect(QStringLiteral("select skin_name from jxc_skin where a_name = ? order by id limit 1"),
                   {operatorName});
    // Keeps a missing row apart from a row with a blank name: the first leads to an insert, the
    // second is left as it is.
    const bool found = q.next();
    const QString skin = found ? ValueText(q.value(0)).trimmed() : QString();
    q.close();
    if (!found) {
        RunSql(QStringLiteral("insert into jxc_skin (skin_name, a_name) values (?, ?)"),
               {kDefaultSkin, operatorName});
        return kDefaultSkin;
    }
    // A row whose name was wiped would otherwise leave the operator without any skin file.
    return skin.isEmpty() ? kDefaultSkin : skin;
}

void SaveOperatorSkin(const QString& operatorName, const QString& skin) {
    const int changed = RunSqlCount(QStringLiteral("update jxc_skin set skin_name = ? where a_name = ?"),
                                    {skin, operatorName});
    // A matched row counts even when it already holds this skin, so saving the same choice twice
    // adds no second row.
    if (changed == 0)
        RunSql(QStringLiteral("insert into jxc_skin (skin_name, a_name) values (?, ?)"),
               {skin, operatorName});
}

QString SkinFilePath(const QString& skin) {
    return SafeFileInFolder(ProgramPath(QStringLiteral("skinfiles")), skin + QStringLiteral(".skinres"));
}

QString ReadSkinSheet(const QString& skin) {
    const QString path = SkinFilePath(skin);
    if (path.isEmpty()) throw std::runtime_error(QStringLiteral("皮肤名称无效：%1").arg(skin).toStdString());
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("皮肤文件无法打开：%1").arg(path).toStdString());
    const QString sheet = QString::fromUtf8(f.readAll());
    // A file of nothing but whitespace is refused like an empty one.
    if (sheet.trimmed().isEmpty())
        throw std::runtime_error(QStringLiteral("皮肤文件是空的：%1").arg(path).toStdString());
    return sheet;
}
