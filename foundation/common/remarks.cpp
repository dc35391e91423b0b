/*
 * Reads, saves and deletes the remarks kept in jxc_djbz and lists earlier receipt notes; saving
 * checks the cleaned text first and returns a refusal before anything is written.
 */
#include "remarks.h"
#include "dataaccess.h"
#include "numbering.h"
#include "textutil.h"

SourceRows CommonRemarks() {
    return RowsOfQuery(SelectSql("select id, dj_sn, dj_name from jxc_djbz order by id"));
}

SourceRows RemarkHistory() {
    return RowsOfQuery(SelectSql("select j_note from jxc_jhd where j_note<>'' order by id limit 10"));
}

Outcome SaveRemark(qint64 id, const QString& typed) {
    const QString text = ReplaceSpecialChars(typed.trimmed());
    if (text.isEmpty()) return Outcome::refuse(QStringLiteral("备注信息必须填写！"));
    // Leaving out the row's own id lets remark 5 be saved again unchanged, while the same text in
    // row 8 is refused.
    if (!GetSqlValue("select 1 from jxc_djbz where dj_name=? and id<>? limit 1", {text, id}).isEmpty())
        return Outcome::refuse(QStringLiteral("备注信息不能重复！"));
    if (id == 0)
        RunSql("insert into jxc_djbz (dj_sn, dj_name) values (?, ?)", {GetNextSn("jxc_djbz", "dj_sn"), text});
    else
        RunSql("update jxc_djbz set dj_name=? where id=?", {text, id});
    return Outcome::success();
}

void DeleteRemark(qint64 id) {
    RunSql("delete from jxc_djbz where id=?", {id});
}
