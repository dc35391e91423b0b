/*
 * Serves the colour list and the unit list with the same routines. A SmallList supplies the table,
 * the columns and the messages, so the functions hold nothing specific to either list and a caller
 * chooses by passing ColourList() or UnitList().
 */
#include "color.h"
#include "dataaccess.h"
#include "numbering.h"
#include "textutil.h"

const SmallList& ColourList() {
    static const SmallList l{"jxc_color", "color_sn", "color_name", QStringLiteral("颜色名称必须填写！"),
                             QStringLiteral("您确定要删除该颜色信息吗！")};
    return l;
}

const SmallList& UnitList() {
    static const SmallList l{"jxc_dw", "dw_sn", "dw_name", QStringLiteral("单位名称必须填写！"),
                             QStringLiteral("您确定要删除该单位信息吗！")};
    return l;
}

QString SmallListSql(const SmallList& list) {
    // Table and column names cannot be bound as values, so they are put into the text; they come
    // from the fixed definitions above. Typed names and codes go through placeholders.
    return QStringLiteral("select id, %1, %2 from %3 order by id desc")
        .arg(list.codeColumn, list.nameColumn, list.table);
}

Outcome AddSmallListEntry(const SmallList& list, const QString& typedName, QString* storedName) {
    const QString name = typedName.trimmed();
    if (name.isEmpty()) return Outcome::refuse(list.requiredText);
    const QString stored = ReplaceSpecialChars(name);
    const QString code = GetNextSn(list.table, list.codeColumn);
    RunSql(QStringLiteral("insert into %1 (%2, %3) values (?, ?)")
               .arg(list.table, list.codeColumn, list.nameColumn),
           {code, stored});
    // Hands back the normalised name, which can differ from what was typed.
    if (storedName) *storedName = stored;
    return Outcome::success();
}

bool DeleteSmallListEntryAsked(const SmallList& list, const QString& code) {
    if (!AskYesNo(list.deleteQuestion)) return false;
    RunSql(QStringLiteral("delete from %1 where %2 = ?").arg(list.table, list.codeColumn), {code});
    return true;
}
