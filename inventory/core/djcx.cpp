/*
 * Searches documents of ten kinds as one list, shows the lines of a chosen document, traces a
 * serial through the ledger and edits the remark of an approved sale. The kind table drives the
 * list: kindSelect turns each entry into a select of the same shape, and FindDocuments joins them
 * with union all, cuts the page and then looks up the names. SQL text and bound values grow side
 * by side, so each condition must append its values in the order of its placeholders. The column
 * lists name their fields by the aliases used in the selects, so the two must change together.
 */
#include "djcx.h"
#include "dataaccess.h"
#include "kccx.h"
#include "serials.h"
#include "textutil.h"

namespace inventory {

namespace {
using C = SourceColumn;
const QString kMoney = QStringLiteral("0.00;-0.00");
const QString kQty = QStringLiteral("0.##;-0.##");
const QString kNoParty = QStringLiteral("---------");
const QString kNoOrigin = QStringLiteral("------");

// How one kind's headers read as rows of the list.
struct DocListKind {
    // Empty texts mean the kind lacks that column: due and paid then read as 0, party as none, and
    // state drops the status condition. Origin has two such forms, "" for an empty cell and "-"
    // for the dashes of kNoOrigin. The other names go into the SQL unchecked and must exist in the
    // table.
    QString title, prefix, table, number, date, due, paid, party, warehouse, origin, note, state;
    // Sorts the kinds within the combined list; only the relative size matters, so gaps are
    // harmless.
    int order;
};

// party: "ghs" or "kh" (the header's party code column joined to its table), or "" for none.
const QList<DocListKind>& listKinds() {
    static const QList<DocListKind> kinds = {
        {QStringLiteral("采购进货单"), "CJ", "jxc_jhd", "j_sn", "j_jhrq", "j_yfje", "j_sfje", "ghs", "ck_sn",
         "j_sn2", "j_note", "j_status", 1},
        {QStringLiteral("采购退货单"), "CT", "jxc_thd", "gl_djh", "th_thrq", "th_yfje", "th_sfje", "ghs",
         "ck_sn", "", "th_note", "th_status", 2},
        {QStringLiteral("商品销售单"), "XS", "jxc_lsxsd", "gl_djh", "ls_xsrq", "ls_yfje", "ls_sfje", "kh",
         "ck_sn", "gl_djh2", "ls_note", "ls_status", 4},
        {QStringLiteral("顾客退货单"), "XT", "jxc_xsthd", "gl_djh", "th_xsrq", "th_yfje", "th_sfje", "kh",
         "ck_sn", "", "th_note", "th_status", 5},
        {QStringLiteral("库存调拨单"), "DB", "jxc_kcdbd", "gl_djh", "db_dbrq", "", "", "", "ck_out", "-",
         "db_note", "db_status", 7},
        {QStringLiteral("商品报损单"), "BS", "jxc_bsd", "gl_djh", "bs_bsrq", "", "", "", "ck_sn", "-",
         "bs_note", "bs_status", 8},
        {QStringLiteral("商品报溢单"), "BY", "jxc_byd", "gl_djh", "by_byrq", "", "", "", "ck_sn", "-",
         "by_note", "by_status", 9},
        {QStringLiteral("商品拆分单"), "CF", "jxc_cfd", "gl_djh", "cf_cfrq", "", "", "", "ck_sn", "-",
         "cf_note", "cf_status", 10},
        {QStringLiteral("商品捆绑单"), "KB", "jxc_kbd", "gl_djh", "kb_kbrq", "", "", "", "ck_sn", "-",
         "kb_note", "kb_status", 11},
        // Gift exchanges are written approved: every row counts.
        {QStringLiteral("赠品兑换单"), "DH", "jxc_dhd", "gl_djh", "dh_dhrq", "", "", "", "ck_sn", "-",
         "dh_note", "", 12},
    };
    return kinds;
}

// A typed search text as LIKE patterns: as typed, and in the form the special-character rule
// stores texts in, when that differs (a remark saved with "%" holds "％", a serial keeps its "-").
QStringList likePatterns(const QString& typed) {
    // Blank input gives no patterns, which callers take as no text condition. For "5%" the result
    // is two patterns, one for the escaped "5%" and one for the stored "5％"; plain "abc" normally
    // gives just one.
    const QString text = typed.trimmed();
    if (text.isEmpty()) return {};
    QStringList out{LikeContains(text)};
    const QString stored = LikeContains(ReplaceSpecialChars(text));
    if (stored != out.first()) out << stored;
    return out;
}

// "(a like ? escape '\' or b like ? ...)" over the columns, each pattern bound.
QString anyLike(const QStringList& columns, const QStringList& patterns, QVariantList& p) {
    // Two columns with two patterns give four placeholders and append four values, column by
    // column. Both lists must be non-empty, since empty brackets are not valid SQL.
    QStringList parts;
    for (const QString& c : columns)
        for (const QString& like : patterns) {
            parts << c + QStringLiteral(" like ? escape '\\'");
            p << like;
        }
    return "(" + parts.join(QStringLiteral(" or ")) + ")";
}

// The select of one kind with its conditions, its codes not yet named (the page is cut first, then
// only its rows are joined to the names); values appended in order.
QString kindSelect(const DocListKind& k, const DocQuery& q, const QStringList& like, QVariantList& p) {
    // The selects are joined by union all, which matches columns by position, so each kind must
    // yield the same columns in the same order, with constants standing in for what it lacks. Gift
    // exchanges, prefix DH, give an empty usn and so show no handler name.
    const QString h = "h.";
    // The texts put into the statement are the code's own constants, never typed input.
    QString sql = "select h." + k.number + " as djh, h." + k.date + " as kdrq, '" + k.title + "' as zflx, " +
                  (k.party.isEmpty() ? QStringLiteral("''") : QString(h + k.party + "_sn")) + " as psn, '" +
                  k.party + "' as pkind, h." + k.warehouse + " as cksn, " +
                  (k.due.isEmpty() ? QStringLiteral("0") : QString(h + k.due)) + " as yfje, " +
                  (k.paid.isEmpty() ? QStringLiteral("0") : QString(h + k.paid)) + " as sfje, " +
                  (k.prefix == "DH" ? QStringLiteral("''") : QStringLiteral("coalesce(h.u_sn,'')")) +
                  " as usn, " +
                  (k.origin == "-"      ? QString("'" + kNoOrigin + "'")
                   : k.origin.isEmpty() ? QStringLiteral("''")
                                        : QString("coalesce(h." + k.origin + ",'')")) +
                  " as ysdh, coalesce(h." + k.note + ",'') as bz, coalesce(h.a_name,'') as a_name, " +
                  QString::number(k.order) + " as xh from " + k.table + " h where 1=1 ";
    // Only approved documents are listed; a kind without a state column skips the test.
    if (!k.state.isEmpty()) sql += "and h." + k.state + "=1 ";
    if (!q.from.isEmpty()) {
        sql += "and h." + k.date + ">=? ";
        p << q.from;
    }
    if (!q.to.isEmpty()) {
        sql += "and h." + k.date + "<=? ";
        // A bare day sorts before the same day with a time behind it, so without this suffix
        // documents stamped during the last day would drop out.
        p << q.to + QStringLiteral(" 23:59:59");
    }
    if (!like.isEmpty()) {
        QStringList columns{"h." + k.number, "coalesce(h." + k.note + ",'')"};
        // The "-" marker is not a column name and must not reach the SQL.
        if (!k.origin.isEmpty() && k.origin != "-") columns << "coalesce(h." + k.origin + ",'')";
        sql += "and " + anyLike(columns, like, p) + " ";
    }
    // Comes after the other conditions so that anything it binds follows their values. A transfer
    // is judged by its ck_out warehouse, the column its kind entry names.
    RestrictToOwnWarehouses(sql, p, "h." + k.warehouse);
    return sql;
}

// Maps the ledger's flag to a label; a flag not listed here gives an empty one.
QString serialLabel() {
    return QStringLiteral(
        "case l.gl_flag when 'xs' then '商品销售' when 'xt' then '顾客退货' when 'cj' then '采购进货' "
        "when 'ct' then '采购退货' when 'bs' then '商品报损单' when 'by' then '商品报溢单' when 'cf' then "
        "'商品拆分单' "
        "when 'kb' then '商品捆绑单' when 'db' then '库存调拨单' else '' end");
}
} // namespace

// These titles are also the values FindDocuments compares with DocQuery::kind, so a choice can be
// passed back unchanged.
QStringList DocQueryKinds() {
    QStringList out{kAllDocKindsText};
    for (const DocListKind& k : listKinds())
        out << k.title;
    return out;
}

SourceRows FindDocuments(const DocQuery& q, int offset, int limit) {
    const QStringList like = likePatterns(q.text);
    QStringList parts;
    QVariantList p;
    // The loop adds select and values together, keeping p in step with the placeholders of the
    // union. An empty kind or the "all" text takes every entry.
    for (const DocListKind& k : listKinds())
        if (q.kind.isEmpty() || q.kind == kAllDocKindsText || q.kind == k.title)
            parts << kindSelect(k, q, like, p);
    SourceRows out;
    // An unknown kind matches no entry; the result then has neither rows nor fields.
    if (parts.isEmpty()) return out;
    // The order is needed inside the page query because the limit cuts by it. Kind comes first,
    // then date, then number.
    QString page =
        "select * from (" + parts.join(QStringLiteral(" union all ")) + ") x order by xh, kdrq, djh";
    // A limit of 0 or less returns the whole list and ignores the offset. Limit 50 with offset 100
    // gives rows 101 to 150.
    if (limit > 0) {
        page += QStringLiteral(" limit ? offset ?");
        p << limit << qMax(0, offset);
    }
    // Left joins keep a document whose party, handler or warehouse row is gone, with an empty
    // name. Testing pkind in the join stops a supplier code from picking up a customer with the
    // same code. The final order by repeats the page's order, since a join does not promise to
    // keep it.
    const QString sql =
        "select d.djh, d.kdrq, d.zflx, case d.pkind when 'ghs' then coalesce(s.ghs_name,'') when 'kh' "
        "then coalesce(c.kh_name,'') else '" +
        kNoParty +
        "' end as dwmc, coalesce(w.ck_name,'') as ckmc, d.yfje, d.sfje, coalesce(u.u_name,'') as jbr, "
        "d.ysdh, d.bz, d.a_name, d.xh from (" +
        page +
        ") d left join jxc_ghsxx s on d.pkind='ghs' and s.ghs_sn=d.psn left join jxc_khxx c on "
        "d.pkind='kh' and c.kh_sn=d.psn left join jxc_user u on d.usn<>'' and u.u_sn=d.usn "
        "left join jxc_ckxx w on w.ck_sn=d.cksn order by d.xh, d.kdrq, d.djh";
    ForEachRow(
        sql, p, [&out](const QVariantList& row) { out.rows << row; }, &out.fields);
    return out;
}

// The select also returns xh, which serves only for sorting and has no column here.
QList<SourceColumn> DocumentColumns() {
    return {C("djh", QStringLiteral("单据号"), 120).footerText(QStringLiteral("单据合计：")),
            C("kdrq", QStringLiteral("开单日期"), 130).count(),
            C("zflx", QStringLiteral("单据类型"), 80),
            C("dwmc", QStringLiteral("供货商/客户"), 130),
            C("ckmc", QStringLiteral("仓库名称"), 80),
            C("yfje", QStringLiteral("应付金额"), 80).format(kMoney),
            C("sfje", QStringLiteral("实付金额"), 80).format(kMoney),
            C("jbr", QStringLiteral("经办人"), 60),
            C("ysdh", QStringLiteral("原始单号"), 100),
            C("bz", QStringLiteral("备注"), 150)};
}

SourceRows DocumentLines(const QString& docNo) {
    struct L {
        QString prefix, table, number, qty;
        bool serials;
    };
    // Which line table, number column and quantity column belong to a number's prefix. Gift
    // exchange lines are marked as having no serial list, so g_xlh is not read from them.
    static const QList<L> tables = {
        {"CJ", "jxc_jhsp", "j_sn", "jh_sl", true},     {"CT", "jxc_thsp", "gl_djh", "th_sl", true},
        {"XS", "jxc_lsxssp", "gl_djh", "ls_sl", true}, {"XT", "jxc_xsthsp", "gl_djh", "th_sl", true},
        {"DB", "jxc_dbsp", "gl_djh", "db_sl", true},   {"BS", "jxc_bssp", "gl_djh", "bs_sl", true},
        {"BY", "jxc_bysp", "gl_djh", "by_sl", true},   {"CF", "jxc_cfsp", "gl_djh", "cf_sl", true},
        {"KB", "jxc_kbsp", "gl_djh", "kb_sl", true},   {"DH", "jxc_dhzp", "gl_djh", "dh_sl", false},
    };
    SourceRows out;
    // Case is folded for choosing the table only; the number itself is bound as given. A prefix
    // not in the table leaves the result empty.
    const QString prefix = docNo.left(2).toUpper();
    for (const L& t : tables) {
        if (t.prefix != prefix) continue;
        // The left join keeps a line whose goods row is gone, with empty names. The document's
        // status is not tested, so pending lines are returned too.
        const QString sql =
            "select l.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, l." + t.qty + " as sl, " +
            (t.serials ? QStringLiteral("coalesce(l.g_xlh,'')") : QStringLiteral("''")) + " as g_xlh from " +
            t.table + " l left join jxc_goods g on g.g_sn=l.g_sn where l." + t.number + "=? order by l.id";
        ForEachRow(
            sql, {docNo}, [&out](const QVariantList& row) { out.rows << row; }, &out.fields);
    }
    return out;
}

QList<SourceColumn> DocumentLineColumns() {
    return {C("g_sn", QStringLiteral("商品编号"), 90).footerText(QStringLiteral("记录数：")),
            C("g_name", QStringLiteral("商品名称"), 150).count(),
            C("dw_name", QStringLiteral("单位"), 50),
            C("gg_name", QStringLiteral("规格型号"), 80),
            C("color_name", QStringLiteral("颜色"), 60),
            C("sl", QStringLiteral("数量"), 60).format(kQty).sum(),
            C("g_xlh", QStringLiteral("串号"), 10).hidden()};
}

QString DocumentLinesCaption(const QString& docNo) {
    return QStringLiteral("单据") + docNo + QStringLiteral("的详细内容：");
}

// Gift exchanges (DH) are listed but not printable. PD numbers count only when the caller asks for
// them, so the same PD number gives true or false depending on withStocktake.
bool DocQueryPrintable(const QString& docNo, bool withStocktake) {
    static const QStringList printed{"XS", "XT", "CJ", "CT", "DB", "BS", "BY", "CF", "KB"};
    const QString prefix = docNo.left(2).toUpper();
    return printed.contains(prefix) || (withStocktake && prefix == QLatin1String("PD"));
}

// Two passes: first the rows whose list holds exactly this serial, and only if there are none, the
// rows whose list merely contains the text. An empty text is refused with rows already cleared.
Outcome FindSerialMovements(const QString& serial, SourceRows& rows) {
    rows = SourceRows{};
    // Serials are searched as typed (bound, LIKE characters escaped): the special-character rule
    // would turn the "-" of a serial into a character no stored serial holds.
    const QString text = serial.trimmed();
    if (text.isEmpty()) return Outcome::refuse(kEnterSerialText);
    // Current warehouse and goods names win; the names kept in the ledger row stand in when the
    // joined row is gone.
    const QString select =
        "select l.gl_djh, l.gl_kdrq, " + serialLabel() +
        " as djlx, coalesce(w.ck_name, l.ck_name) as ck_name, l.ghs_name, l.g_sn, "
        "coalesce(g.g_name, l.g_name) as g_name, g.dw_name, g.gg_name, g.color_name, l.u_name, "
        "l.g_xlh from jxc_goodslist l left join jxc_goods g on g.g_sn=l.g_sn "
        "left join jxc_ckxx w on w.ck_sn=l.ck_sn where ";
    const QString order = QStringLiteral(" order by l.gl_kdrq desc, l.id desc");
    const QStringList like = likePatterns(text);
    // The exact serial: the goods that know it (the serial stock is indexed by serial), then their
    // movements whose list names it as one of its items.
    {
        // The serial is bound first because the subselect's placeholder precedes the LIKE that
        // anyLike appends.
        QVariantList p{text};
        QString sql = select + "l.g_sn in (select t.g_sn from jxc_tkc t where t.t_xlh=?) and " +
                      anyLike({"l.g_xlh"}, {LikeContains(text)}, p) + " ";
        RestrictToOwnWarehouses(sql, p, QStringLiteral("l.ck_sn"));
        SourceRows exact;
        ForEachRow(
            sql + order, p, [&](const QVariantList& row) { exact.rows << row; }, &exact.fields);
        const int xlh = exact.fieldIndex(QStringLiteral("g_xlh"));
        rows.fields = exact.fields;
        // LIKE lets through longer serials as well: searching 123 fetches lists with 123 and with
        // 1234, and comparing whole items keeps only the first. This comparison is case-sensitive.
        for (const QVariantList& row : exact.rows)
            if (SplitSerialList(row.value(xlh).toString()).contains(text)) rows.rows << row;
        // Any exact hit ends the search, so partial matches are not mixed in.
        if (!rows.rows.isEmpty()) return Outcome::success();
    }
    QVariantList p;
    // Here both patterns apply, the typed one and the stored form, and the goods are no longer
    // limited through the serial stock. Finding nothing still counts as success, with no rows.
    QString sql = select + anyLike({"l.g_xlh"}, like, p) + " ";
    RestrictToOwnWarehouses(sql, p, QStringLiteral("l.ck_sn"));
    rows = SourceRows{};
    ForEachRow(
        sql + order, p, [&rows](const QVariantList& row) { rows.rows << row; }, &rows.fields);
    return Outcome::success();
}

QList<SourceColumn> SerialMovementColumns() {
    return {C("gl_djh", QStringLiteral("单据号"), 120).footerText(QStringLiteral("记录数：")),
            C("gl_kdrq", QStringLiteral("开单日期"), 130).count(),
            C("djlx", QStringLiteral("单据类型"), 80),
            C("ck_name", QStringLiteral("仓库"), 80),
            C("ghs_name", QStringLiteral("客户/供货商名称"), 130),
            C("g_sn", QStringLiteral("商品编号"), 90),
            C("g_name", QStringLiteral("商品名称"), 150),
            C("dw_name", QStringLiteral("单位"), 50),
            C("gg_name", QStringLiteral("规格型号"), 80),
            C("color_name", QStringLiteral("颜色"), 60),
            C("u_name", QStringLiteral("经办人"), 60),
            C("g_xlh", QStringLiteral("串号"), 130)};
}

// Reads approved sales only. On false, r keeps what the caller had in it.
bool ReadSaleRemark(const QString& docNo, SaleRemark& r) {
    QSqlQuery q = SelectSql(
        "select h.gl_djh, h.ls_xsrq, coalesce(c.kh_name,''), coalesce(h.ls_note,'') from jxc_lsxsd h "
        "left join jxc_khxx c on c.kh_sn=h.kh_sn where h.gl_djh=? and h.ls_status=1",
        {docNo});
    if (!docNo.startsWith(QLatin1String("XS")) || !q.next()) return false;
    r = SaleRemark{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                   q.value(3).toString()};
    return true;
}

Outcome SaveSaleRemark(const QString& docNo, const QString& note) {
    // Refused without a text, unlike the missing document below, which gives a message.
    if (!docNo.startsWith(QLatin1String("XS"))) return Outcome::refuse(QString());
    // The remark is stored with its special characters replaced, the form that the second pattern
    // of likePatterns searches for.
    const int n = RunSqlCount("update jxc_lsxsd set ls_note=? where gl_djh=? and ls_status=1",
                              {ReplaceSpecialChars(note.trimmed()), docNo});
    // No row changed means that no approved sale has this number, which includes one still
    // pending.
    if (n == 0) return Outcome::refuse(QStringLiteral("该单据不存在或已被删除！"));
    return Outcome::success(kRemarkSavedText);
}

} // namespace inventory
