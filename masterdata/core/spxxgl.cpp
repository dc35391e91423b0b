#include "spxxgl.h"
#include "dataaccess.h"
#include "dockinds.h"
#include "mdutil.h"
#include "settingscache.h"
#include "transaction.h"
#include <QSet>
#include <algorithm>
#include <future>
#include <optional>
#include <vector>

namespace {
// Tables whose rows carry a goods code and are business records, with the column of their document
// number (empty when they have none): the lines of every document kind (and the headers that name a
// goods item), then the records outside the documents.
struct GoodsRef {
    QString table;
    QString docColumn;
};

QList<GoodsRef> goodsRefs() {
    QList<GoodsRef> refs;
    for (const DocKindDef* k : AllKinds()) {
        if (!k->goodsInUse) continue;
        // A kind whose header is the whole document (a current-account entry, a cash document) names no goods.
        if (k->hasLines()) refs.append({k->lineTable, k->numberCol});
        if (k->headerNamesGoods) refs.append({k->headerTable, k->numberCol});
    }
    const char* const others[][2] = {
        {"jxc_posxssp", "gl_djh"},
        {"jxc_posthsp", "gl_djh"},
        {"jxc_lsxssptemp", "gl_djh"},
        {"jxc_rjsp", "gl_djh"},
        {"jxc_hyxssp", "gl_djh"},
        {"jxc_wxsp", "gl_djh"},
        {"jxc_dhzp", "gl_djh"},
        {"jxc_goodslist", "gl_djh"},
        {"jxc_kcsp", ""},
        {"jxc_tkc", ""},
        {"jxc_hycs", ""},
        {"jxc_hyzp", ""},
    };
    for (const auto& o : others)
        refs.append({QLatin1String(o[0]), QLatin1String(o[1])});
    return refs;
}

bool tableHolds(const QString& table, const QString& goodsSn) {
    return md::AnyRow(QStringLiteral("select 1 from %1 where g_sn = ? limit 1").arg(table), {goodsSn});
}

QString deleteRefusal(const QString& docNo) {
    return QStringLiteral("该商品已发生过业务，单据号：") + docNo + QStringLiteral(" 不能删除！");
}

// The oldest document number of the goods in a line table; "" when none (or the line has none).
QString oldestDocNo(const QString& table, const QString& docColumn, const QString& goodsSn, bool* found) {
    QSqlQuery q = SelectSql(
        QStringLiteral("select %1 from %2 where g_sn = ? order by id limit 1").arg(docColumn, table),
        {goodsSn});
    *found = q.next();
    return *found ? ValueText(q.value(0)) : QString();
}
} // namespace

namespace {
const char* const kGoodsFrom = "from jxc_goods g inner join jxc_goodsclass c on c.gc_sn = g.gc_sn";
// Held for every listed row: found by code, filtered by class, summed under the list.
const QStringList kGoodsKeyColumns = {"g.id", "g.g_sn", "g.gc_sn", "g.g_kc"};
const QStringList kGoodsPagedColumns = {"g.g_name",  "c.gc_name", "g.g_jy",   "g.dw_name", "g.gg_name",
                                        "g.color_name", "g.g_zdkc", "g.g_jj", "g.g_sj",    "g.g_lsj",
                                        "g.g_sj1",   "g.g_sj2",   "g.g_sj3",  "g.g_sj4",   "g.g_sj5",
                                        "g.g_tc",    "g.g_bzq",   "g.g_iszp", "g.g_sptm",  "g.g_jm",
                                        "g.g_sccs",  "g.g_bz",    "g.gc_cid"};

QString goodsWhereOrder(bool showDisabled) {
    QString sql;
    if (!showDisabled) sql += QStringLiteral(" where coalesce(g.g_jy, 0) = 0");
    sql += QStringLiteral(" order by g.id");
    return sql;
}
} // namespace

QString GoodsListSql(bool showDisabled) {
    return QStringLiteral(
               "select g.id, g.g_sn, g.g_name, c.gc_name, g.g_jy, g.dw_name, g.gg_name, g.color_name, g.g_zdkc, "
               "g.g_kc, g.g_jj, g.g_sj, g.g_lsj, g.g_sj1, g.g_sj2, g.g_sj3, g.g_sj4, g.g_sj5, g.g_tc, g.g_bzq, "
               "g.g_iszp, g.g_sptm, g.g_jm, g.g_sccs, g.g_bz, g.gc_sn, g.gc_cid ") +
           QLatin1String(kGoodsFrom) + goodsWhereOrder(showDisabled);
}

namespace {
// The class codes a listed goods item may have, from the rows of kClassCodesSql.
const char* const kClassCodesSql = "select gc_sn from jxc_goodsclass";
QSet<QString> classCodes(const QList<QVariantList>& rows) {
    QSet<QString> codes;
    for (const QVariantList& r : rows)
        if (!r.value(0).isNull()) codes.insert(r.value(0).toString());
    return codes;
}
bool listedClass(const QSet<QString>& codes, const QVariant& code) {
    return !code.isNull() && codes.contains(code.toString());
}

QString goodsOnlyWhere(bool showDisabled) {
    return showDisabled ? QStringLiteral(" where 1 = 1") : QStringLiteral(" where coalesce(g.g_jy, 0) = 0");
}

// The ids from low to high cut into as many parts of at least perPart ids as there is room for
// (at most most, at least one): the first part from the lowest id of all and the last one to the
// highest.
struct IdParts {
    qint64 low = 0, high = 0, count = 1;
    IdParts(const QVariantList& span, int most, qint64 perPart)
        : low(span.value(0).toLongLong()), high(span.value(1).toLongLong()),
          count(std::clamp<qint64>((high - low + 1) / std::max<qint64>(1, perPart), 1, std::max(1, most))) {}
    // The condition of part p on g.id, added to a where, and its values.
    QString where(qint64 p, QVariantList& params) const {
        QString sql;
        if (p > 0) {
            sql += QStringLiteral(" and g.id >= ?");
            params << low + (high - low + 1) * p / count;
        }
        if (p < count - 1) {
            sql += QStringLiteral(" and g.id < ?");
            params << low + (high - low + 1) * (p + 1) / count;
        }
        return sql;
    }
};
const char* const kIdSpanSql = "select min(id), max(id) from jxc_goods";
} // namespace

void ReadGoodsListKeys(bool showDisabled, QStringList& fields, ListRows& rows, SearchKeys& keys,
                       int maxParts, int idsPerPart) {
    fields.clear();
    for (const QString& c : kGoodsKeyColumns)
        fields << c.section('.', 1);
    QList<QVariantList> classes, span;
    ForEachRow(QLatin1String(kClassCodesSql), {}, [&classes](const QVariantList& r) { classes << r; });
    ForEachRow(QLatin1String(kIdSpanSql), {}, [&span](const QVariantList& r) { span << r; });
    const QSet<QString> codes = classCodes(classes);
    const IdParts parts(span.value(0), maxParts, idsPerPart);
    const QString select = QStringLiteral("select ") + kGoodsKeyColumns.join(QStringLiteral(", ")) +
                           QStringLiteral(", g.") + kGoodsSearchKeyColumn +
                           QStringLiteral(" from jxc_goods g") + goodsOnlyWhere(showDisabled);
    const QString order = QStringLiteral(" order by g.id");
    const int classAt = int(kGoodsKeyColumns.indexOf(QStringLiteral("g.gc_sn")));
    const int keyAt = int(kGoodsKeyColumns.size());
    struct Part {
        ListRows rows;
        SearchKeys keys;
    };
    auto keepInto = [&codes, classAt, keyAt](Part& into) {
        return [&into, &codes, classAt, keyAt](const QVariantList& row) {
            if (!listedClass(codes, row.at(classAt))) return;
            into.rows.append(row, keyAt);
            const QVariant& key = row.at(keyAt);
            if (key.isNull())
                into.keys.addNone();
            else
                into.keys.add(key.toString());
        };
    };
    auto readAll = [&] {
        Part all;
        ForEachRow(select + order, {}, keepInto(all));
        rows = std::move(all.rows);
        keys = std::move(all.keys);
    };
    rows = ListRows();
    keys = SearchKeys();
    // The parts are read side by side, the first here on the main connection (whose pages are at
    // hand), each other one on a connection of its own, and put one after the other. Inside a
    // transaction the other connections would not see its changes, so the main connection reads
    // all then, as it does when one part has room for every id or another part could not be read.
    if (parts.count < 2 || Transaction::depth() > 0) {
        readAll();
        return;
    }
    std::vector<std::future<std::optional<Part>>> jobs;
    for (qint64 p = 1; p < parts.count; ++p) {
        QVariantList params;
        const QString sql = select + parts.where(p, params) + order;
        jobs.push_back(std::async(std::launch::async, [sql, params, &keepInto]() {
            Part part;
            if (!ForEachRowOnOwnConnection(sql, params, keepInto(part))) return std::optional<Part>();
            return std::optional<Part>(std::move(part));
        }));
    }
    Part first;
    QVariantList params;
    ForEachRow(select + parts.where(0, params) + order, params,
               keepInto(first)); // a throw waits for the jobs
    rows = std::move(first.rows);
    keys = std::move(first.keys);
    bool read = true;
    for (auto& job : jobs) {
        std::optional<Part> part = job.get();
        if (!part) read = false;
        if (!read) continue;
        rows.append(std::move(part->rows));
        keys.append(std::move(part->keys));
    }
    if (!read) readAll();
}

QStringList GoodsListPagedFields() {
    QStringList fields;
    for (const QString& c : kGoodsPagedColumns)
        fields << c.section('.', 1);
    return fields;
}

QList<QVariantList> GoodsListRows(const QVariantList& ids) {
    QList<QVariantList> rows;
    if (ids.isEmpty()) return rows;
    QSqlQuery q = SelectSql(QStringLiteral("select g.id, ") + kGoodsPagedColumns.join(QStringLiteral(", ")) +
                                QLatin1Char(' ') + QLatin1String(kGoodsFrom) + QStringLiteral(" where g.id in (") +
                                Placeholders(int(ids.size())) + QLatin1Char(')'),
                            ids);
    const int n = int(kGoodsPagedColumns.size()) + 1;
    while (q.next()) {
        QVariantList r;
        r.reserve(n);
        for (int i = 0; i < n; ++i)
            r << q.value(i);
        rows << r;
    }
    return rows;
}

bool GoodsCodeInUse(const QString& goodsSn) {
    for (const GoodsRef& r : goodsRefs())
        if (tableHolds(r.table, goodsSn)) return true;
    return false;
}

bool AnyWarehouse() {
    return md::AnyRow(QStringLiteral("select 1 from jxc_ckxx limit 1"));
}

Outcome CheckGoodsDelete(const QString& goodsSn) {
    bool found = false;
    QString doc = oldestDocNo("jxc_jhsp", "j_sn", goodsSn, &found);
    if (found) return Outcome::refuse(deleteRefusal(doc));
    doc = oldestDocNo("jxc_lsxssp", "gl_djh", goodsSn, &found);
    if (found) return Outcome::refuse(deleteRefusal(doc));
    if (tableHolds("jxc_kcsp", goodsSn))
        return Outcome::refuse(QStringLiteral("该商品已在仓库中存在，不能删除！"));
    // Any other business record keeps its goods as well; serial rows go with the goods.
    for (const GoodsRef& r : goodsRefs()) {
        const QString& table = r.table;
        if (table == "jxc_jhsp" || table == "jxc_lsxssp" || table == "jxc_kcsp" || table == "jxc_tkc")
            continue;
        if (!r.docColumn.isEmpty()) {
            doc = oldestDocNo(r.table, r.docColumn, goodsSn, &found);
            if (found && !doc.isEmpty()) return Outcome::refuse(deleteRefusal(doc));
            if (found) return Outcome::refuse(QStringLiteral("该商品已在仓库中存在，不能删除！"));
        } else if (tableHolds(r.table, goodsSn)) {
            return Outcome::refuse(QStringLiteral("该商品已发生过业务，不能删除！"));
        }
    }
    return Outcome::success();
}

bool DeleteGoodsAsked(const QString& goodsSn) {
    const Outcome check = CheckGoodsDelete(goodsSn);
    if (!check) {
        ShowInfo(check.text, check.caption);
        return false;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除该商品信息吗！"))) return false;
    Transaction t;
    RunSql(QStringLiteral("delete from jxc_goods where g_sn = ?"), {goodsSn});
    RunSql(QStringLiteral("delete from jxc_tkc where g_sn = ?"), {goodsSn});
    t.commit();
    return true;
}

void SetGoodsDisabled(const QString& goodsSn, bool disabled) {
    RunSql(QStringLiteral("update jxc_goods set g_jy = ? where g_sn = ?"), {disabled ? 1 : 0, goodsSn});
}

QSqlQuery PriceTagRows(const PriceTagScope& scope) {
    QString sql = QStringLiteral("select g.*, c.gc_name, ? as company from jxc_goods g "
                                 "left join jxc_goodsclass c on c.gc_sn = g.gc_sn");
    QVariantList params{SysParams().c_jc};
    if (scope.onlyGoods) {
        sql += QStringLiteral(" where g.g_sn = ?");
        params << scope.goodsSn;
    } else {
        sql += QStringLiteral(" where g.g_sn <> ?");
        params << kPseudoGoodsSn;
        if (!SearchFold(scope.searchText).isEmpty()) {
            const QString like = SearchKeyLike(scope.searchText);
            sql += QStringLiteral(
                       " and (%1 like ? escape '\\' or %2 like ? escape '\\' or %3 like ? escape '\\' or "
                       "%4 like ? escape '\\')")
                       .arg(SearchFoldSql("g.g_name"), SearchFoldSql("g.g_sn"), SearchFoldSql("g.g_jm"),
                            SearchFoldSql("g.gg_name"));
            params << like << like << like << like;
        } else if (!scope.classCode.isEmpty()) {
            sql += QStringLiteral(" and g.gc_sn = ?");
            params << scope.classCode;
        }
        if (!scope.showDisabled) sql += QStringLiteral(" and coalesce(g.g_jy, 0) = 0");
    }
    sql += QStringLiteral(" order by g.id");
    return SelectSql(sql, params);
}
