/*
 * Supplies what a printed document needs: named header variables, the data set of its lines, and
 * the template to print with. DocReportVariables first gives each built-in kind without a variable
 * builder its own, by registering a changed copy of the kind, and then runs the builder of the
 * kind asked for. A builder reads the header as a field-to-text hash and writes into the caller's
 * list through Vars. Fields that are not found read as empty text, so a missing document still
 * yields its variable names. The line and template functions work from the kind registry alone and
 * do not need the builders.
 */
#include "docvars.h"
#include "balances.h"
#include "dataaccess.h"
#include "decimal.h"
#include "dockinds.h"
#include "messages.h"
#include "settingscache.h"
#include "textutil.h"
#include <QSqlRecord>
#include <functional>

namespace {

// The first row of a query as field -> text; empty when there is none.
QHash<QString, QString> firstRow(const QString& sql, const QVariantList& params) {
    // Keys are lower-cased, so lookups must use lower case. When two selected columns share a name
    // the later one replaces the earlier, which is why joined columns of the same name need
    // aliases.
    QHash<QString, QString> row;
    QSqlQuery q = SelectSql(sql, params);
    if (!q.next()) return row;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        row.insert(rec.fieldName(i).toLower(), ValueText(q.value(i)));
    return row;
}

QString capital(const QString& amount) {
    return MoneyToChinese(amount);
}

// Returns keep their amounts negative; their capitals read as the positive sum, like the window's.
QString negatedCapital(const QString& amount) {
    // An empty amount goes through unchanged, so it is not turned into a zero first. An amount of
    // -1200 is converted as 1200.
    if (amount.isEmpty()) return MoneyToChinese(amount);
    return MoneyToChinese((-Decimal::fromString(amount)).toString());
}

Decimal dec(const QString& text) {
    return Decimal::fromString(text);
}

// Writes into a list owned by the caller and keeps only a reference to it, so it must not outlive
// that list. Names stay unique among those written here: setting one again replaces its value and
// keeps its place in the order.
class Vars {
public:
    explicit Vars(QList<QPair<QString, QString>>& v) : m_v(v) {}
    void set(const QString& name, const QString& value) {
        for (auto& p : m_v)
            if (p.first == name) {
                p.second = value;
                return;
            }
        m_v.append({name, value});
    }

private:
    QList<QPair<QString, QString>>& m_v;
};

void company(Vars& v) {
    const TSystemParams& s = SysParams();
    v.set("comName", s.c_name);
    v.set("comTele", s.c_tele);
    v.set("comAddress", s.c_address);
}

// The prefix does two jobs: it starts the variable names and picks the columns, "ghs" meaning ghs_
// and anything else kh_. With an empty hash the variables are still set, to empty text.
void party(Vars& v, const QString& prefix, const QHash<QString, QString>& p, bool withNote) {
    const QString col = prefix == "ghs" ? "ghs_" : "kh_";
    v.set(prefix + "Name", p.value(col + "name"));
    v.set(prefix + "Lxr", p.value(col + "lxr"));
    v.set(prefix + "Tele", p.value(col + "tele"));
    v.set(prefix + "Address", p.value(col + "address"));
    if (withNote) v.set(prefix + "Note", p.value(col + "note"));
}

// Only the customer query reads a note, so only a customer's data can be passed to party with
// withNote.
QHash<QString, QString> readParty(bool supplier, const QString& sn) {
    if (supplier)
        return firstRow("select ghs_name, ghs_lxr, ghs_tele, ghs_address from jxc_ghsxx where ghs_sn=?",
                        {sn});
    return firstRow("select kh_name, kh_lxr, kh_tele, kh_address, kh_note from jxc_khxx where kh_sn=?", {sn});
}

// The customer's balance before and after a sale. A pending sale looks at today's balance and what
// its approval will add; an approved sale is reprinted with the balance of its own time, read from
// the current-account row its approval wrote, so later business does not change an old print.
QPair<QString, QString> saleBalances(const QHash<QString, QString>& h, const QString& docNo) {
    const QString customer = h.value("kh_sn");
    const bool onAccount = h.value("ls_jsfs") == "1";
    const bool approved = h.value("ls_status") == "1";
    if (approved) {
        // Should several rows match, the one with the lowest id counts.
        const auto row = firstRow("select id, k_rq, k_qcje, k_yfje, k_sfje, k_ljje from jxc_ysyfk "
                                  "where gl_djh=? and k_type='kh' and k_djlx='XS' and k_ghskh=? order by id",
                                  {docNo, customer});
        if (!row.isEmpty()) {
            // What this row added to the balance. With k_qcje 0, k_yfje 500 and k_sfje 200 the
            // movement is 300; a stored k_ljje of 1300 then gives 1000 before and 1300 after.
            const Decimal movement =
                dec(row.value("k_qcje")) + dec(row.value("k_yfje")) - dec(row.value("k_sfje"));
            Decimal after;
            // The running balance stored in the row is preferred. Without it, the balance worked
            // out for the row's id and date is taken as the one before the row, and the movement
            // is added.
            if (!row.value("k_ljje").isEmpty())
                after = dec(row.value("k_ljje"));
            else
                after =
                    dec(GetAccountBalanceAt(customer, "kh", row.value("id"), row.value("k_rq"))) + movement;
            return {round2(after - movement).toString(), round2(after).toString()};
        }
    }
    // Reached by a pending sale and by an approved one without an account row. Today's balance is
    // the "before" of the first and the "after" of the second. With a balance of 1000, ls_yfje 500
    // and ls_sfje 200, a pending sale shows 1000 and 1300, an approved one 700 and 1000. When
    // ls_jsfs is not 1, both figures are today's balance.
    const QString b = GetAccountBalance(customer, "kh");
    QString before = b, after = b;
    if (!approved && onAccount)
        after = (dec(b) + dec(h.value("ls_yfje")) - dec(h.value("ls_sfje"))).toString();
    else if (approved && onAccount)
        before = (dec(b) - dec(h.value("ls_yfje")) + dec(h.value("ls_sfje"))).toString();
    return {before, after};
}

// Serves the four purchase and sales kinds. Table, number column and party column come from the
// kind's registration, while the variables and their source columns are chosen by the print kind
// below.
void tradeKind(Vars& v, const QString& kind, const QString& docNo) {
    const DocKindDef* k = nullptr;
    for (const DocKindDef* d : AllKinds())
        if (d->printKind == kind) k = d;
    const bool supplier = k->partyKind == QLatin1String("ghs");
    // Inner joins: a header whose warehouse or employee row is missing counts as not found.
    const QString joins = "inner join jxc_ckxx c on a.ck_sn=c.ck_sn inner join jxc_user u on a.u_sn=u.u_sn";
    const QString from = k->headerTable + " a " + joins + " where a." + k->numberCol + "=?";
    const auto h = firstRow("select a.*, c.ck_name, u.u_name from " + from + " order by a.id", {docNo});
    // Without a header neither the party nor the balances are queried, but every variable of the
    // kind is still set, to empty or to the capitals of an empty amount.
    const bool found = !h.isEmpty();
    const auto p = found ? readParty(supplier, h.value(k->partyCol)) : QHash<QString, QString>();

    company(v);
    v.set("ckName", h.value("ck_name"));
    v.set("uName", h.value("u_name"));
    if (kind == "cgjh") {
        v.set("jhDate", h.value("j_jhrq"));
        v.set("Note", h.value("j_note"));
        v.set("gldjh2", h.value("j_sn2"));
        v.set("yunfei", h.value("j_yf"));
        v.set("baozfei", h.value("j_bzf"));
        v.set("checker", h.value("j_checker"));
        v.set("xxyh", h.value("j_yhje"));
        v.set("xxyf", h.value("j_yfje"));
        v.set("xxsf", h.value("j_sfje"));
        party(v, "ghs", p, false);
        v.set("yf", capital(h.value("j_yfje")));
        v.set("sf", capital(h.value("j_sfje")));
    } else if (kind == "cgth") {
        v.set("jhDate", h.value("th_thrq"));
        v.set("Note", h.value("th_note"));
        party(v, "ghs", p, false);
        // Return amounts are stored negative, hence the negated form here and for xsth, where
        // purchases and sales use capital.
        v.set("yf", negatedCapital(h.value("th_yfje")));
        v.set("sf", negatedCapital(h.value("th_sfje")));
    } else if (kind == "spxs") {
        v.set("jhDate", h.value("ls_xsrq"));
        v.set("Note", h.value("ls_note"));
        v.set("gldjh2", h.value("gl_djh2"));
        v.set("yunfei", h.value("ls_yf"));
        v.set("baozfei", h.value("ls_bzf"));
        v.set("checker", h.value("ls_checker"));
        v.set("xxyh", h.value("ls_yhje"));
        v.set("xxyf", h.value("ls_yfje"));
        v.set("xxsf", h.value("ls_sfje"));
        // The first of the pair is the balance before the sale, the second the balance after it.
        const auto balances = found ? saleBalances(h, docNo) : QPair<QString, QString>();
        v.set("khqk", balances.first);
        v.set("ljqkje", balances.second);
        party(v, "kh", p, true);
        v.set("yf", capital(h.value("ls_yfje")));
        v.set("sf", capital(h.value("ls_sfje")));
    } else { // xsth
        v.set("jhDate", h.value("th_xsrq"));
        v.set("Note", h.value("th_note"));
        party(v, "kh", p, false);
        v.set("yf", negatedCapital(h.value("th_yfje")));
        v.set("sf", negatedCapital(h.value("th_sfje")));
    }
}

// The warehouse table is joined twice, once for each side. Both names come from ck_name, so they
// need the aliases out_name and in_name to stay apart in the hash.
void transfer(Vars& v, const QString& docNo) {
    const auto h =
        firstRow("select a.*, u.u_name, o.ck_name as out_name, i.ck_name as in_name from jxc_kcdbd a "
                 "inner join jxc_user u on a.u_sn=u.u_sn inner join jxc_ckxx o on a.ck_out=o.ck_sn "
                 "inner join jxc_ckxx i on a.ck_in=i.ck_sn where a.gl_djh=? order by a.id",
                 {docNo});
    v.set("jhDate", h.value("db_dbrq"));
    v.set("uName", h.value("u_name"));
    v.set("ckOut", h.value("out_name"));
    v.set("ckIn", h.value("in_name"));
    v.set("Note", h.value("db_note"));
    // The transfer's value at selling prices, whatever its cost prices.
    Decimal value;
    // Sums quantity times g_sj over the lines: 3 at 10 and 2 at 25.5 give 81. The inner join
    // leaves out lines whose goods record is gone, and a transfer without lines gives the capitals
    // of zero.
    QSqlQuery q = SelectSql("select a.db_sl, b.g_sj from jxc_dbsp a inner join jxc_goods b on a.g_sn=b.g_sn "
                            "where a.gl_djh=?",
                            {docNo});
    while (q.next())
        value += Decimal::fromVariant(q.value(0)) * Decimal::fromVariant(q.value(1));
    v.set("yf", capital(value.toString()));
}

// Shared by splitting (cf) and bundling (kb), which differ in table and column prefix. Both fill
// the same cf... variable names, so a bundle's template reads cfSl and cfCbj too. The descending
// order takes the newest header row, unlike the other readers here.
void assembly(Vars& v, const QString& docNo, const QString& p, const QString& table) {
    const auto h = firstRow(
        "select a.*, b.g_name, b.dw_name, b.gg_name, b.color_name, c.ck_name, u.u_name from " + table +
            " a inner join jxc_goods b on a.g_sn=b.g_sn inner join jxc_ckxx c on "
            "a.ck_sn=c.ck_sn inner join jxc_user u on a.u_sn=u.u_sn where a.gl_djh=? "
            "order by a.id desc",
        {docNo});
    // The prefix appears twice in the date column: "cf" gives cf_cfrq and "kb" gives kb_kbrq.
    v.set("jhDate", h.value(p + "_" + p + "rq"));
    v.set("uName", h.value("u_name"));
    v.set("aName", h.value("a_name"));
    v.set("ckName", h.value("ck_name"));
    v.set("gName", h.value("g_name"));
    v.set("gSn", h.value("g_sn"));
    v.set("dwName", h.value("dw_name"));
    v.set("ggName", h.value("gg_name"));
    v.set("colorName", h.value("color_name"));
    v.set("cfCbj", h.value(p + "_cbj"));
    v.set("cfSl", h.value(p + "_sl"));
    // Split and bundle quantities are whole numbers in practice; a fraction is cut off.
    const Decimal qty = dec(h.value(p + "_sl"));
    // Integer division by Scale drops the fraction towards zero. A quantity of 2.75 at cost 10
    // gives a cfZje of 20, while cfSl above still shows 2.75.
    const Decimal whole = Decimal::fromRaw(qty.raw() / Decimal::Scale * Decimal::Scale);
    // A missing document prints an empty total, not a zero.
    v.set("cfZje", h.isEmpty() ? QString() : (whole * dec(h.value(p + "_cbj"))).toString());
    v.set("cfNote", h.value(p + "_note"));
}

// Shared by the loss (bs) and surplus (by) documents; the date column doubles the prefix, as in
// bs_bsrq. The title does not come from the database, so it is set even when no header is found.
void adjustment(Vars& v, const QString& docNo, const QString& p, const QString& table, const QString& title) {
    const auto h = firstRow("select a.*, c.ck_name, u.u_name from " + table +
                                " a inner join jxc_ckxx c on a.ck_sn=c.ck_sn inner join jxc_user u on "
                                "a.u_sn=u.u_sn where a.gl_djh=? order by a.id",
                            {docNo});
    v.set("title", title);
    v.set("jhDate", h.value(p + "_" + p + "rq"));
    v.set("uName", h.value("u_name"));
    v.set("aName", h.value("a_name"));
    v.set("ckName", h.value("ck_name"));
    v.set("dNote", h.value(p + "_note"));
}

// Goods received or shipped in instalments: the header with its warehouse, employee and party.
void instalment(Vars& v, const QString& docNo, bool in) {
    // Prefix of the document's own columns: rk_rq for a receipt, ck_rq for a shipment. The left
    // joins below keep the header when its warehouse or employee row is missing; those names are
    // then empty.
    const QString t = in ? "rk" : "ck";
    const auto h =
        firstRow("select a.*, c.ck_name, u.u_name from " + QString(in ? "jxc_rkd" : "jxc_ckd") +
                     " a left join jxc_ckxx c on a.ck_sn=c.ck_sn left join jxc_user u on a.u_sn=u.u_sn "
                     "where a.gl_djh=? order by a.id",
                 {docNo});
    company(v);
    v.set("ckName", h.value("ck_name"));
    v.set("jhDate", h.value(t + "_rq"));
    v.set("Note", h.value(t + "_note"));
    v.set("uName", h.value("u_name"));
    v.set("chkName", h.value(t + "_checker"));
    party(v, in ? "ghs" : "kh", readParty(in, h.value(in ? "ghs_sn" : "kh_sn")), false);
}
} // namespace

// Takes the first exact, case-sensitive match. An unknown name and a variable with an empty value
// both return empty text, so the caller cannot tell them apart.
QString DocVariables::value(const QString& name) const {
    for (const auto& p : values)
        if (p.first == name) return p.second;
    return {};
}

namespace {
using Builder = std::function<void(Vars&, const QString& docNo)>;

// The variables of the built-in kinds' prints, by template kind.
const QList<QPair<QString, Builder>>& builders() {
    // Built once, on first use, and kept for the life of the program, so the returned reference
    // stays valid.
    static const QList<QPair<QString, Builder>> all = [] {
        QList<QPair<QString, Builder>> b;
        for (const char* kind : {"cgjh", "cgth", "spxs", "xsth"}) {
            // Captured by copy, because the builder runs long after this loop has ended.
            const QString k = QString::fromLatin1(kind);
            b.append({k, [k](Vars& v, const QString& no) { tradeKind(v, k, no); }});
        }
        b.append({"cgrk", [](Vars& v, const QString& no) { instalment(v, no, true); }});
        b.append({"spck", [](Vars& v, const QString& no) { instalment(v, no, false); }});
        b.append({"kcdb", [](Vars& v, const QString& no) { transfer(v, no); }});
        b.append({"spcf", [](Vars& v, const QString& no) { assembly(v, no, "cf", "jxc_cfd"); }});
        b.append({"spkb", [](Vars& v, const QString& no) { assembly(v, no, "kb", "jxc_kbd"); }});
        b.append({"spbs", [](Vars& v, const QString& no) {
                      adjustment(v, no, "bs", "jxc_bsd", QStringLiteral("商品报损单"));
                  }});
        b.append({"spby", [](Vars& v, const QString& no) {
                      adjustment(v, no, "by", "jxc_byd", QStringLiteral("商品报溢单"));
                  }});
        // A stocktake reads its header without joins, so it offers only a date and a note.
        b.append({"kcpd", [](Vars& v, const QString& no) {
                      const auto h =
                          firstRow("select pd_rq, pd_note from jxc_kcpd where gl_djh=? order by id", {no});
                      v.set("jhDate", h.value("pd_rq"));
                      v.set("Note", h.value("pd_note"));
                  }});
        return b;
    }();
    return all;
}

// Hands each built-in kind its print variables (idempotent: a kind registered again gets them back).
void installPrintVariables() {
    for (const auto& [printKind, build] : builders())
        for (const DocKindDef* k : AllKinds()) {
            // A kind that already has a builder keeps it; this is also what makes repeated calls
            // cheap.
            if (k->printKind != printKind || k->printVariables) continue;
            // The registry hands out const definitions, so the change is made on a copy that is
            // registered again.
            DocKindDef d = *k;
            // The copy is named explicitly because C++17 does not let a lambda capture a
            // structured binding directly.
            d.printVariables = [build = build](const QString& no, QList<QPair<QString, QString>>& values) {
                Vars v(values);
                build(v, no);
            };
            RegisterDocKind(d);
        }
}
} // namespace

// The builders must be in place before the search, since a kind without one is passed over. The
// first kind with this print kind and a builder is used; if there is none, known keeps its default
// and the list stays empty.
DocVariables DocReportVariables(const QString& docNo, const QString& kind) {
    installPrintVariables();
    DocVariables out;
    for (const DocKindDef* k : AllKinds()) {
        if (k->printKind != kind || !k->printVariables) continue;
        out.known = true;
        out.clearFirst = k->printClearsVariables;
        k->printVariables(docNo, out.values);
        break;
    }
    return out;
}

// Returns a query text, not its result. It must take the document number as its single parameter,
// which is how DocLinesDataSet runs it.
QString OpenDocLines(const QString& docNo, const QString& prefix) {
    const QList<const DocKindDef*> kinds = KindsWithPrefix(prefix);
    // Where kinds share the prefix (KB: the bundles and the customer price protection), a stored
    // number prints the lines of its own kind, found by the header table that holds it.
    if (kinds.size() > 1 && docNo.startsWith(prefix, Qt::CaseInsensitive))
        if (const DocKindDef* k = KindOfDocNo(docNo)) return k->printLinesSql;
    // Also the way out for a shared prefix when the number does not start with it or no stored
    // document has it: the first kind that has a lines query is used.
    for (const DocKindDef* k : kinds)
        if (!k->printLinesSql.isEmpty()) return k->printLinesSql;
    return {};
}

// Without a lines query for the prefix the result is an empty data set and the database is not
// asked for lines.
ReportDataSet DocLinesDataSet(const QString& docNo, const QString& prefix) {
    const QString sql = OpenDocLines(docNo, prefix);
    if (sql.isEmpty()) return {};
    QSqlQuery q = SelectSql(sql, {docNo});
    return ReportDataSet::fromQuery(q);
}

// The document is found by its number alone; an unknown number, or a kind without a print kind,
// gives an empty choice.
DocPrintChoice DocPrintChoiceFor(const QString& docNo) {
    const DocKindDef* k = KindOfDocNo(docNo);
    if (!k || k->printKind.isEmpty()) return {};
    const TSystemParams& s = SysParams();
    // The user's right to see cost prices picks between the two default templates.
    QString name = s.CanSeeCostPrice ? k->templateWithCost : k->templateWithoutCost;
    // chosenTemplate is a pointer to a member of the system settings. When the kind has one and
    // that setting is filled in, it replaces either default, whatever the cost price right.
    if (k->chosenTemplate && !(s.*(k->chosenTemplate)).isEmpty()) name = s.*(k->chosenTemplate);
    return {name, k->printKind};
}
