/*
 * Maintains the tree of goods classes: creating, renaming, deleting and finding nodes. Nodes are
 * linked by tree ids (gc_pid to gc_cid), while goods are matched to classes by the prefix of their
 * class code. Deletion therefore uses both: the codes to see whether goods remain, the ids to
 * collect the subtree.
 */
#include "goodsclass.h"
#include "dataaccess.h"
#include "mdutil.h"
#include "numbering.h"
#include "pinyin.h"
#include "textutil.h"
#include "transaction.h"
#include <QHash>
#include <QSet>
#include <functional>

int NextGoodsClassCid() {
    // With no classes the maximum reads as 0 and the first id is 1. After 19 comes 21, as 20 is
    // stepped over; after 9 comes 10, which the test for above ten lets through.
    int next = GetSqlValue(QStringLiteral("select max(gc_cid) from jxc_goodsclass")).toInt() + 1;
    if (next > 10 && next % 10 == 0) ++next;
    return next;
}

int CreateGoodsClass(int parentCid) {
    Transaction t;
    const int cid = NextGoodsClassCid();
    RunSql(QStringLiteral("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values (?, ?, ?)"),
           {kNewClassName, parentCid, cid});
    // The insert stores no class code, so this has to follow it; the shared transaction keeps a
    // class without its code from being committed.
    FixGoodsClassCodes(cid, [](int c) { return GetNewClassCode(c); });
    t.commit();
    return cid;
}

void RenameGoodsClass(int cid, const QString& name) {
    const QString stored = md::Stored(name);
    if (stored.isEmpty()) return;
    SetGoodsClassName(cid, stored);
}

Outcome CheckDeleteGoodsClass(int cid) {
    QSqlQuery q = SelectSql(QStringLiteral("select gc_pid, gc_sn from jxc_goodsclass where gc_cid = ? "
                                           "order by id limit 1"),
                            {cid});
    // A class that is not there is refused without a text, which DeleteGoodsClassAsked takes as a
    // sign to show no message.
    if (!q.next()) return Outcome::refuse(QString());
    const int pid = q.value(0).toInt();
    const QString sn = ValueText(q.value(1));
    q.finish();
    if (pid == 0 || sn == kBuiltInClassCode)
        return Outcome::refuse(QStringLiteral("该类别是系统内置类别，不能删除！"));
    // A class owns the goods of all its sub-classes: their codes begin with its own.
    if (md::AnyRow(QStringLiteral("select 1 from jxc_goods where substr(gc_sn, 1, ?) = ? limit 1"),
                   {int(sn.size()), sn}))
        return Outcome::refuse(QStringLiteral("该类别下有商品信息，不能删除！"));
    return Outcome::success();
}

bool DeleteGoodsClassAsked(int cid) {
    const Outcome check = CheckDeleteGoodsClass(cid);
    if (!check) {
        if (!check.text.isEmpty()) ShowInfo(check.text, check.caption);
        return false;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除当前类别吗?"))) return false;
    const QList<GoodsClass> all = LoadGoodsClasses();
    // The list grows while it is walked, so each class found is searched for children in turn: 3
    // with child 5 and grandchild 7 becomes 3, then 3 5, then 3 5 7. The contains test keeps rows
    // that point at each other from being added without end.
    QList<int> doomed{cid};
    for (int i = 0; i < doomed.size(); ++i) {
        for (const GoodsClass& c : all)
            if (c.pid == doomed[i] && c.cid != doomed[i] && !doomed.contains(c.cid)) doomed << c.cid;
    }
    Transaction t;
    // Deletes in groups to limit the bound values per statement; 450 classes go as 200, 200 and
    // 50.
    for (int i = 0; i < doomed.size(); i += 200) {
        const QList<int> part = doomed.mid(i, 200);
        QVariantList params;
        for (int c : part)
            params << c;
        RunSql(QStringLiteral("delete from jxc_goodsclass where gc_cid in (%1)")
                   .arg(Placeholders(int(part.size()))),
               params);
    }
    t.commit();
    return true;
}

int FindGoodsClass(const QString& text) {
    // Every name begins with the empty text, so without this the first class would be returned.
    if (text.isEmpty()) return -1;
    const QString t = text.toLower();
    for (const GoodsClass& c : LoadGoodsClasses()) {
        if (c.isRoot()) continue;
        if (c.jm.toLower().startsWith(t) || c.name.toLower().startsWith(t)) return c.cid;
    }
    return -1;
}
