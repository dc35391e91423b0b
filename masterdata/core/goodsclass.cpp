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

QList<GoodsClass> LoadGoodsClasses() {
    QList<GoodsClass> out;
    QSqlQuery q = SelectSql(
        QStringLiteral("select id, gc_cid, gc_pid, gc_sn, gc_name, gc_jm from jxc_goodsclass order by id"));
    while (q.next()) {
        GoodsClass c;
        c.id = q.value(0).toLongLong();
        c.cid = q.value(1).toInt();
        c.pid = q.value(2).toInt();
        c.sn = ValueText(q.value(3));
        c.name = ValueText(q.value(4));
        c.jm = ValueText(q.value(5));
        out << c;
    }
    return out;
}

QList<GoodsClass> GoodsClassesInTreeOrder(const QList<GoodsClass>& classes) {
    QHash<int, QList<int>> children; // parent tree id -> indexes in table order
    QSet<int> ids;
    for (const GoodsClass& c : classes)
        ids.insert(c.cid);
    QList<int> roots;
    for (int i = 0; i < classes.size(); ++i) {
        // A row whose parent is missing is shown at the top rather than lost.
        if (classes[i].pid == 0 || !ids.contains(classes[i].pid) || classes[i].pid == classes[i].cid)
            roots << i;
        else
            children[classes[i].pid] << i;
    }
    QList<GoodsClass> out;
    QSet<int> seen;
    std::function<void(int)> walk = [&](int i) {
        if (seen.contains(classes[i].cid)) return; // a loop in the stored links ends here
        seen.insert(classes[i].cid);
        out << classes[i];
        for (int c : children.value(classes[i].cid))
            walk(c);
    };
    for (int r : roots)
        walk(r);
    return out;
}

bool HasSubClasses(const QList<GoodsClass>& classes, int cid) {
    for (const GoodsClass& c : classes)
        if (c.pid == cid && c.cid != cid) return true;
    return false;
}

const GoodsClass* FirstLeafClass(const QList<GoodsClass>& classes) {
    static thread_local GoodsClass found;
    for (const GoodsClass& c : GoodsClassesInTreeOrder(classes)) {
        if (c.isRoot() || HasSubClasses(classes, c.cid)) continue;
        found = c;
        return &found;
    }
    return nullptr;
}

int NextGoodsClassCid() {
    int next = GetSqlValue(QStringLiteral("select max(gc_cid) from jxc_goodsclass")).toInt() + 1;
    if (next > 10 && next % 10 == 0) ++next;
    return next;
}

int CreateGoodsClass(int parentCid) {
    Transaction t;
    const int cid = NextGoodsClassCid();
    RunSql(QStringLiteral("insert into jxc_goodsclass (gc_name, gc_pid, gc_cid) values (?, ?, ?)"),
           {kNewClassName, parentCid, cid});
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
    QList<int> doomed{cid};
    for (int i = 0; i < doomed.size(); ++i) {
        for (const GoodsClass& c : all)
            if (c.pid == doomed[i] && c.cid != doomed[i] && !doomed.contains(c.cid)) doomed << c.cid;
    }
    Transaction t;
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
    if (text.isEmpty()) return -1;
    const QString t = text.toLower();
    for (const GoodsClass& c : LoadGoodsClasses()) {
        if (c.isRoot()) continue;
        if (c.jm.toLower().startsWith(t) || c.name.toLower().startsWith(t)) return c.cid;
    }
    return -1;
}
