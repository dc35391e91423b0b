/*
 * Swaps one device serial for another in the serial stock and in the serial lists of document and
 * ledger lines, and keeps a numbered record of the swap. ReplaceSerial goes through its refusals
 * first, then makes its changes inside one transaction and returns an empty string on success. The
 * goods lookup, the replacement and the record search pass typed serials through NormalSerial, so
 * they compare in one form.
 */
#include "chwh.h"
#include "clock.h"
#include "dataaccess.h"
#include "numbering.h"
#include "oplog.h"
#include "rights.h"
#include "serials.h"
#include "session.h"
#include "sqlrow.h"
#include "textutil.h"
#include "transaction.h"

using namespace postings;

namespace inventory {

QString NormalSerial(const QString& typed) {
    return ReplaceSpecialChars2(typed.trimmed());
}

QSqlQuery SerialGoods(const QString& serial) {
    return SelectSql("select g.g_sn, g.g_name, g.gg_name, g.dw_name, g.color_name, t.t_xlh, g.g_bz "
                     "from jxc_tkc t join jxc_goods g on g.g_sn=t.g_sn where t.t_xlh=? order by t.id limit 1",
                     {NormalSerial(serial)});
}

namespace {
// The list with every entry equal to the old serial (letter case ignored) replaced; "changed" tells
// whether there was one.
QString replacedList(const QString& list, const QString& oldSerial, const QString& newSerial, bool& changed) {
    // Items are compared whole: replacing AB1 in a list of AB12 and ab1 changes only ab1.
    QStringList items = SplitSerialList(list);
    changed = false;
    for (QString& s : items)
        if (s.compare(oldSerial, Qt::CaseInsensitive) == 0) {
            s = newSerial;
            changed = true;
        }
    return JoinSerialLines(items);
}
} // namespace

QString ReplaceSerial(const QString& oldTyped, const QString& newTyped, const QString& note, QString* docNo) {
    const QString oldSerial = NormalSerial(oldTyped), newSerial = NormalSerial(newTyped);
    if (!HasRight("kcgl", 8)) return MenuNoRightText(QStringLiteral("串号更换！"));
    if (oldSerial.isEmpty()) return QStringLiteral("被更新串号必须填写！");
    if (newSerial.isEmpty()) return QStringLiteral("新手机串号必须填写！");
    QString goods;
    {
        // Ordered by id as in SerialGoods: when several goods hold the same serial, the lowest row
        // id decides whose serial is changed.
        QSqlQuery q = SelectSql("select g_sn from jxc_tkc where t_xlh=? order by id limit 1", {oldSerial});
        if (!q.next()) return QStringLiteral("被更新串号不存在，请重新输入！");
        goods = Txt(q, 0);
    }
    // Counted over all goods. This also refuses a new serial equal to the old one, which was just
    // found in the same table.
    if (GetSqlValue("select count(*) from jxc_tkc where t_xlh=?", {newSerial}) != "0")
        return QStringLiteral("新手机串号已存在，请重新输入！");

    Transaction t;
    // Only the serial's own goods: the same text under another goods item is another device.
    RunSql("update jxc_tkc set t_xlh=? where t_xlh=? and g_sn=?", {newSerial, oldSerial, goods});
    // Lowered on both sides because replacedList ignores case. The pattern only narrows the rows;
    // a longer serial containing the old one matches too.
    const QString like = LikeContains(oldSerial.toLower());
    for (const char* table : {"jxc_jhsp", "jxc_thsp", "jxc_lsxssp", "jxc_xsthsp", "jxc_goodslist"}) {
        QList<std::pair<qint64, QString>> rows;
        {
            QSqlQuery q = SelectSql(QStringLiteral("select id, g_xlh from %1 where g_sn=? and "
                                                   "lower(coalesce(g_xlh,'')) like ? escape '\\' order by id")
                                        .arg(table),
                                    {goods, like});
            // The rows are read to the end before the table they come from is updated.
            while (q.next())
                rows.append({q.value(0).toLongLong(), Txt(q, 1)});
        }
        for (const auto& [id, list] : rows) {
            bool changed = false;
            const QString next = replacedList(list, oldSerial, newSerial, changed);
            if (changed) RunSql(QStringLiteral("update %1 set g_xlh=? where id=?").arg(table), {next, id});
        }
    }
    const QString no = GetNewDocNo("jxc_chwh", "gl_djh", "WH");
    // The note is cut after the character replacement, so the 128 limit applies to the text as
    // stored.
    RunSql("insert into jxc_chwh (gl_djh, ch_whrq, ch_jch, ch_xch, ch_note, ch_xgdj, a_name) "
           "values (?, ?, ?, ?, ?, '', ?)",
           {no, Today(), oldSerial, newSerial, ReplaceSpecialChars(note.trimmed()).left(128),
            session().CurOperName});
    WriteLog(QStringLiteral("串号更换：%1 %2 → %3（%4）").arg(no, oldSerial, newSerial, goods));
    t.commit();
    // Set only after the commit; a refusal leaves the caller's string untouched.
    if (docNo) *docNo = no;
    return QString();
}

QSqlQuery SerialReplacements(const QString& key, const QString& from, const QString& to) {
    // The inner joins leave out a record whose new serial has no stock row, and distinct folds
    // several stock rows of one goods item into one result.
    return SelectSql("select distinct c.gl_djh, c.ch_whrq, c.ch_jch, c.ch_xch, c.ch_note, c.a_name, g.g_sn, "
                     "g.g_name, g.dw_name, g.gg_name, g.color_name, c.id "
                     "from jxc_chwh c join jxc_tkc t on t.t_xlh=c.ch_xch join jxc_goods g on g.g_sn=t.g_sn "
                     "where coalesce(c.ch_xch,'') like ? escape '\\' and c.ch_whrq>=? and c.ch_whrq<=? "
                     "order by c.id desc",
                     {LikeContains(NormalSerial(key)), from, to});
}

void DeleteSerialReplacement(const QString& docNo) {
    Transaction t;
    RunSql("delete from jxc_chwh where gl_djh=?", {docNo});
    WriteLog(QStringLiteral("删除串号更换记录：%1").arg(docNo));
    t.commit();
}

} // namespace inventory
