#include "goodsclasses.h"
#include "dataaccess.h"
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
    // By row, not by tree id: two rows that share a tree id (an older release could write them) are
    // both shown; a loop in the stored links still ends here.
    QSet<int> seen;
    std::function<void(int)> walk = [&](int i) {
        if (seen.contains(i)) return;
        seen.insert(i);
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
