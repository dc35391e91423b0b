#include "posxs.h"
#include "posdatabase.h"
#include "clock.h"
#include "dataaccess.h"
#include "defaults.h"
#include "dialect.h"
#include "keptstatement.h"
#include "numbering.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "transaction.h"
#include <QSqlQuery>
#include <optional>

namespace {
const QString kPseudoGoods = QStringLiteral("00000000");

Decimal dec(const QSqlQuery& q, int c) {
    return Decimal::fromVariant(q.value(c));
}
QString txt(const QSqlQuery& q, int c) {
    return ValueText(q.value(c));
}

// Negative stock allowed: every goods with a stock row in the warehouse can be sold.
bool negativeStockAllowed() {
    const QString t = SysParam("cs_kc").trimmed();
    return !(t == QLatin1String("0") || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0);
}

QString stockCondition() {
    return negativeStockAllowed()
               ? QStringLiteral("exists (select 1 from jxc_kcsp k where k.g_sn = g.g_sn and k.ck_sn = ?)")
               : QStringLiteral("exists (select 1 from jxc_kcsp k where k.g_sn = g.g_sn and k.ck_sn = ? and "
                                "k.kc_sl > 0)");
}

const char* const kGoodsColumns = "g.g_sn, g.g_name, g.dw_name, g.gg_name, g.color_name, g.g_sj, t.t_xlh";

void readRows(QSqlQuery& q, QList<PosGoodsRow>& out) {
    while (q.next())
        out << PosGoodsRow{txt(q, 0), txt(q, 1), txt(q, 2), txt(q, 3), txt(q, 4), dec(q, 5), txt(q, 6)};
}

// What a line takes of the goods besides its price and colour, read with them: the retail price,
// the cost in the warehouse (the stock row's cost price, else the goods' purchase price, as
// GetCostPrice gives it; one value, the warehouse) and whether the row read is the goods code's first
// one, whose prices a line takes when the code is held by more than one row.
const char* const kLineFactsColumns =
    "g.g_lsj, (select k.kc_cbj from jxc_kcsp k where k.g_sn = g.g_sn and k.ck_sn = ? order by k.id limit 1), "
    "g.g_jj, case when g.id = (select min(f.id) from jxc_goods f where f.g_sn = g.g_sn) then 1 else 0 end";

Decimal costOf(const QString& stockCost, const QString& purchasePrice) {
    const QString text = stockCost.isEmpty() ? purchasePrice : stockCost;
    return text.isEmpty() ? Decimal() : Decimal::fromString(text);
}

// The exact lookups run at every scan: kept prepared, read as the SQL layer reads them, with what the
// line takes when the row is found alone.
void readRows(const QString& sql, const QVariantList& params, QList<PosGoodsRow>& out) {
    KeptStatement q(sql);
    q->bindAll(params);
    while (q->next()) {
        PosGoodsRow r{q->text(0), q->text(1), q->text(2), q->text(3), q->text(4), q->decimal(5), q->text(6)};
        if (q->int64(10) == 1) r.facts = PosGoodsRow::LineFacts{q->decimal(7), costOf(q->text(8), q->text(9))};
        out << r;
    }
    // Several rows go to the cashier to pick from, maybe long after: the line reads the goods then.
    if (out.size() > 1)
        for (PosGoodsRow& r : out)
            r.facts.reset();
}

// Two tills may have drawn the same number: the check that the number is free and the line that takes
// it are one unit of work, serialised between programs (SQLite's immediate transaction; on the server
// a transaction-wide lock on the counter's numbering).
void lockSaleNumbers(Dialect d) {
    if (d != Dialect::Postgres) return;
    KeptStatement lock(QStringLiteral("select pg_advisory_xact_lock(?)"));
    lock->bind(1, qint64(0x4B53584C));
    lock->next();
}

// Whether the cashier's own lines hold the number, and whether one of them holds the serial (never
// for an empty one). Lines of his own make the number his, whoever else drew it, since every till and
// document that takes a number looks for lines under it first (IsDocNoUsed). The serial's lines are
// found by the sale's number: the goods code must not pick the index, since the lines of every paid
// sale stay in the table (thousands for a goods item after a few years).
struct OwnLines {
    bool any = false, holdingSerial = false;
};
OwnLines ownLines(Dialect d, const QString& docNo, const QString& me, const QString& goodsSn, const QString& serial) {
    KeptStatement q(
        QStringLiteral("select case when exists (select 1 from jxc_lsxssp o where o.gl_djh = ? and o.a_name = ?) "
                       "then 1 else 0 end, case when ? = 1 and exists (select 1 from jxc_lsxssp l where "
                       "l.gl_djh = ? and l.a_name = ? and l.g_sn || '' = ? and %1(l.g_xlh, ?) > 0) then 1 else 0 end")
            .arg(d == Dialect::Postgres ? QStringLiteral("strpos") : QStringLiteral("instr")));
    q->bindAll({docNo, me, serial.isEmpty() ? 0 : 1, docNo, me, goodsSn, serial});
    OwnLines o;
    if (q->next()) o = OwnLines{q->int64(0) == 1, q->int64(1) == 1};
    return o;
}

QString freshSaleNumber() {
    const QString a =
        GetNewDocNo(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
    const QString b =
        GetNewDocNo(QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
    return a > b ? a : b;
}

// The one writer of a line's price columns: every amount follows price, discount and quantity, so
// the sales posting reads a consistent line (amount before tax, total cost) whatever was edited.
void writeLine(qint64 id, Decimal price, Decimal discount, Decimal quantity, Decimal cost,
               std::optional<Decimal> given = std::nullopt) {
    const Decimal amount = given ? *given : price * discount * quantity;
    const Decimal unit = given && !quantity.isZero() ? amount / quantity : price * discount;
    RunSql("update jxc_lsxssp set ls_dj = ?, ls_taxdj = ?, ls_dzl = ?, ls_dhdj = ?, ls_sl = ?, ls_cksl = ?, "
           "ls_zje = ?, ls_zhje = ?, ls_je = ?, ls_zcb = ? where id = ?",
           {price.toVariant(), price.toVariant(), discount.toVariant(), unit.toVariant(),
            quantity.toVariant(), quantity.toVariant(), amount.toVariant(), amount.toVariant(),
            amount.toVariant(), (cost * quantity).toVariant(), id});
}

struct RawLine {
    qint64 id;
    QString goodsSn;
    Decimal price, quantity, cost;
};

QList<RawLine> rawLines(const QString& docNo) {
    QList<RawLine> out;
    QSqlQuery q =
        SelectSql("select id, g_sn, ls_dj, ls_sl, ls_cbj from jxc_lsxssp where gl_djh = ? and a_name = ? "
                  "order by id",
                  {docNo, session().CurOperName});
    while (q.next())
        out << RawLine{q.value(0).toLongLong(), txt(q, 1), dec(q, 2), dec(q, 3), dec(q, 4)};
    return out;
}

// A goods discount rate left empty or 0 means no goods discount, not free goods.
Decimal goodsDiscount(const QVariant& v) {
    const Decimal d = Decimal::fromVariant(v);
    return d.isZero() ? Decimal(1) : d;
}
// A NUL or half a surrogate pair: no stored code, barcode or serial holds one (PostgreSQL refuses
// them), and the exact lookups would hand the key to the engine as it is.
bool hasInvalidChars(QStringView text) {
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (c.unicode() == 0 || c.isSurrogate())
            return true;
    }
    return false;
}
} // namespace

bool IsSwallowedScanChar(QChar c) {
    static const QString swallowed = QStringLiteral("!\"%&',=?@[]\\^");
    return swallowed.contains(c);
}

QString CleanScanText(const QString& text) {
    QString out;
    for (QChar c : text)
        if (!IsSwallowedScanChar(c)) out += c.toUpper();
    return out;
}

QList<PosGoodsRow> SearchPosGoods(const QString& key, const QString& warehouseSn) {
    QList<PosGoodsRow> out;
    if (key.isEmpty() || hasInvalidChars(key)) return out;
    const QString stock = stockCondition();
    // A full scan names its goods exactly: the indexed lookups answer at once on a big shop.
    readRows(QStringLiteral("select %1, %3 from jxc_tkc t join jxc_goods g on g.g_sn = t.g_sn "
                            "where t.t_xlh = ? and t.ck_sn = ? and t.t_sl > 0 and g.g_sn <> ? "
                            "and %2 order by g.g_sn")
                 .arg(kGoodsColumns, stock, kLineFactsColumns),
             {warehouseSn, key, warehouseSn, kPseudoGoods, warehouseSn}, out);
    if (!out.isEmpty()) return out;
    readRows(QStringLiteral("select %1, %3 from jxc_goods g left join jxc_tkc t on t.g_sn = g.g_sn and "
                            "t.ck_sn = ? and t.t_sl > 0 where (g.g_sn = ? or g.g_sptm = ?) and g.g_sn <> ? "
                            "and %2 order by g.g_sn, t.t_xlh")
                 .arg(kGoodsColumns, stock, kLineFactsColumns),
             {warehouseSn, warehouseSn, key, key, kPseudoGoods, warehouseSn}, out);
    if (!out.isEmpty()) return out;
    const QString like = LikeContains(key.toLower());
    QSqlQuery q = SelectSql(
        QStringLiteral(
            "select distinct %1 from jxc_goods g left join jxc_tkc t on t.g_sn = g.g_sn and t.ck_sn = ? and "
            "t.t_sl > 0 where g.g_sn <> ? and %2 and (lower(g.g_sn) like ? escape '\\' or "
            "lower(coalesce(g.g_sptm, '')) like ? escape '\\' or lower(coalesce(g.g_name, '')) like ? escape "
            "'\\' "
            "or lower(coalesce(g.g_jm, '')) like ? escape '\\' or lower(coalesce(t.t_xlh, '')) like ? escape "
            "'\\') "
            "order by g.g_sn, t.t_xlh")
            .arg(kGoodsColumns, stock),
        {warehouseSn, kPseudoGoods, warehouseSn, like, like, like, like, like});
    readRows(q, out);
    return out;
}

void ClearExpiredSpecials() {
    RunSql("update jxc_goods set g_tjsp = 0, g_tjqx = 0, g_ks = '', g_js = '' where coalesce(g_tjsp, 0) <> 0 "
           "and "
           "coalesce(g_tjqx, 0) <> 0 and coalesce(g_js, '') <> '' and substr(g_js, 1, 10) < ?",
           {Today()});
}

int PosFontSize() {
    bool ok = false;
    const int size =
        GetSqlValue("select font_size from jxc_posfont order by id limit 1").trimmed().toInt(&ok);
    return ok && size > 0 ? size : 14;
}

void SavePosFontSize(int size) {
    Transaction t;
    RunSql("delete from jxc_posfont");
    RunSql("insert into jxc_posfont (font_size) values (?)", {QString::number(size)});
    t.commit();
}

void FillPosSalesmen(ComboItems& combo) {
    if (SysParam("cs_xsyh").trimmed() == QLatin1String("1"))
        FillSalesmanCombo(combo, QStringLiteral("u_name"), QStringLiteral("u_sn"));
    else
        FillCodeComboWhereAllLast(combo, QStringLiteral("jxc_user"), QStringLiteral("u_name"), QString(),
                                  QStringLiteral("where u_xs <> 0 and u_name <> '' and u_name is not null"),
                                  QStringLiteral("id"), QStringLiteral("u_sn"));
}

void FillPosWarehouses(ComboItems& combo) {
    if (!StrIsTrue(SysParam("cs_cgyh")) || IsSystemAdmin())
        FillCodeCombo(combo, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QString(),
                      QStringLiteral("id"), QStringLiteral("ck_sn"));
    else {
        const WarehouseAccess a = WarehouseAccessOnList(session().CurOperSn);
        FillCodeComboWhereAllLast(combo, QStringLiteral("jxc_ckxx"), QStringLiteral("ck_name"), QString(),
                                  "where " + a.sql, QStringLiteral("id"), QStringLiteral("ck_sn"), {a.param});
    }
}

QString CounterWarehouseName() {
    return GetSqlValue("select ck_name from jxc_ckxx where coalesce(ck_pos, 0) <> 0 order by id limit 1");
}

void OpenSale::start(const QString& number) {
    if (number.isEmpty()) {
        docNo = GetNewDocNo(QStringLiteral("jxc_lsxsd"), QStringLiteral("gl_djh"), QStringLiteral("XS"));
        member = TillMember();
    } else {
        docNo = number;
    }
}

bool OpenSale::hasLines() const {
    return !GetSqlValue("select 1 from jxc_lsxssp where gl_djh = ? and a_name = ? limit 1",
                        {docNo, session().CurOperName})
                .isEmpty();
}

QList<PosSaleLine> OpenSale::lines() const {
    QList<PosSaleLine> out;
    QSqlQuery q =
        SelectSql("select l.id, l.g_sn, g.g_name, l.color_name, g.gg_name, l.ls_dj, l.ls_dzl, l.ls_sl, "
                  "l.ls_zje, l.g_xlh from jxc_lsxssp l left join jxc_goods g on g.g_sn = l.g_sn "
                  "where l.gl_djh = ? and l.a_name = ? order by l.id",
                  {docNo, session().CurOperName});
    while (q.next())
        out << PosSaleLine{q.value(0).toLongLong(),
                           txt(q, 1),
                           txt(q, 2),
                           txt(q, 3),
                           txt(q, 4),
                           dec(q, 5),
                           dec(q, 6),
                           dec(q, 7),
                           dec(q, 8),
                           txt(q, 9)};
    return out;
}

QString OpenSale::total() const {
    QSqlQuery q = SelectSql("select ls_zje from jxc_lsxssp where gl_djh = ? and a_name = ?",
                            {docNo, session().CurOperName});
    bool any = false;
    Decimal sum;
    while (q.next()) {
        any = true;
        sum += dec(q, 0);
    }
    return any ? round2(sum).toString(2) : QString();
}

Decimal OpenSale::goodsTotal() const {
    QSqlQuery q = SelectSql("select ls_zje from jxc_lsxssp where gl_djh = ? and a_name = ? and g_sn <> ?",
                            {docNo, session().CurOperName, kPseudoGoods});
    Decimal sum;
    while (q.next())
        sum += dec(q, 0);
    return sum;
}

Outcome OpenSale::add(const PosGoodsRow& row, PosSaleLine* added) {
    const QString me = session().CurOperName;
    const Dialect d = DialectOf(DataModule().database());
    // The goods' prices and colour and the line's cost come with a row the scan found alone; a row
    // picked from several is read again now.
    Decimal price = row.price, retail, cost;
    QString color = row.color;
    if (row.facts) {
        retail = row.facts->retail;
        cost = row.facts->cost;
    } else {
        KeptStatement g(QStringLiteral("select g.g_sj, g.color_name, %1 from jxc_goods g where g.g_sn = ? "
                                       "order by g.id limit 1")
                            .arg(kLineFactsColumns));
        g->bindAll({warehouseSn, row.goodsSn});
        if (!g->next()) return Outcome::refuse(QStringLiteral("仓库里没有所查询的商品信息，请重新输入！"));
        price = g->decimal(0);
        color = g->text(1);
        retail = g->decimal(2);
        cost = costOf(g->text(3), g->text(4));
    }
    if (SysParam("cs_xsdj").trimmed() == QLatin1String("1")) {
        const QString proposed = GetCustomerPrice(QString(), row.goodsSn);
        if (!proposed.isEmpty()) price = Decimal::fromString(proposed);
    }
    const Decimal discount = member.isEmpty() ? Decimal(1) : member.levelDiscount;
    const Decimal amount = price * discount;
    if (Outcome db = CheckPosDatabase(); !db.ok) return db;

    Transaction t;
    lockSaleNumbers(d);
    const OwnLines own = ownLines(d, docNo, me, row.goodsSn, row.serial);
    if (own.holdingSerial) return Outcome::refuse(QStringLiteral("该串号的手机已经存在，不能重复添加！"));
    // A number that holds none of the cashier's lines (a new sale, or one whose lines were all
    // deleted) may have been drawn and taken by another till or document meanwhile.
    if (!own.any && IsDocNoUsed(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), docNo))
        docNo = freshSaleNumber();
    KeptStatement insert(
        "insert into jxc_lsxssp (gl_djh, g_sn, g_xlh, color_name, ls_dj, ls_taxdj, ls_dzl, ls_dhdj, ls_sl, "
        "ls_cksl, ls_zje, ls_zhje, ls_je, ls_tax, ls_taxje, ls_lsj, ls_cbj, ls_zcb, a_name, t_zp) "
        "values (?, ?, ?, ?, ?, ?, ?, ?, 1, 1, ?, ?, ?, 0, 0, ?, ?, ?, ?, '')" +
        ReturningIdSql(d));
    insert->bindAll({docNo, row.goodsSn, row.serial, color, price.toVariant(), price.toVariant(),
                     discount.toVariant(), amount.toVariant(), amount.toVariant(), amount.toVariant(),
                     amount.toVariant(), retail.toVariant(), cost.toVariant(), cost.toVariant(), me});
    const qint64 id = insert->insert();
    t.commit();
    // As lines() reads it back: the goods' name and model, the line's own colour and amounts.
    if (added)
        *added = PosSaleLine{id, row.goodsSn, row.name, color, row.spec, price, discount, Decimal(1), amount,
                             row.serial};
    return Outcome::success();
}

Outcome OpenSale::scan(const QString& key, QList<PosGoodsRow>* choices) {
    const QList<PosGoodsRow> rows = SearchPosGoods(key, warehouseSn);
    if (rows.isEmpty()) return Outcome::refuse(QStringLiteral("仓库里没有所查询的商品信息，请重新输入！"));
    if (rows.size() == 1) return add(rows.first());
    if (choices) *choices = rows;
    return Outcome::success();
}

Outcome OpenSale::canChangeQuantity(qint64 lineId) const {
    const QString serial = GetSqlValue("select g_xlh from jxc_lsxssp where id = ?", {lineId});
    if (!serial.trimmed().isEmpty())
        return Outcome::refuse(QStringLiteral("该串号只有一个手机，不能修改数量！"));
    return Outcome::success();
}

Outcome OpenSale::canChangePrice() {
    const QString t = SysParam("cs_posdj").trimmed();
    if (t == QLatin1String("0") || t.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0)
        return Outcome::refuse(QStringLiteral("您不能修改商品单价！"));
    return Outcome::success();
}

Outcome OpenSale::saveLine(qint64 lineId, Decimal price, Decimal discount, Decimal quantity,
                           std::optional<Decimal> amount) {
    if (price <= Decimal()) return Outcome::refuse(QStringLiteral("单价必须大于0，请重新输入！"));
    QSqlQuery q = SelectSql("select g_xlh, ls_cbj from jxc_lsxssp where id = ? and a_name = ?",
                            {lineId, session().CurOperName});
    if (!q.next()) return Outcome::success();
    const bool serial = !txt(q, 0).trimmed().isEmpty();
    const Decimal cost = dec(q, 1);
    q.finish();
    if (quantity < Decimal()) quantity = Decimal(1);
    if (serial) quantity = Decimal(1);
    if (discount < Decimal() || discount > Decimal(1)) {
        discount = Decimal(1);
        amount.reset();
    }
    writeLine(lineId, price, discount, quantity, cost, amount);
    return Outcome::success();
}

void OpenSale::deleteLine(qint64 lineId) {
    RunSql("delete from jxc_lsxssp where id = ? and a_name = ?", {lineId, session().CurOperName});
}

void OpenSale::deleteAll() {
    RunSql("delete from jxc_lsxssp where gl_djh = ? and a_name = ?", {docNo, session().CurOperName});
}

Outcome OpenSale::attachMember(const QString& key, const QString& typedPassword) {
    const QString card = key.trimmed();
    if (card.isEmpty()) {
        member = TillMember();
    } else {
        TillMember found;
        const Outcome o = FindTillMember(card, typedPassword, found);
        if (!o) return o;
        member = found;
    }
    reprice();
    return Outcome::success();
}

void OpenSale::reprice() {
    const QList<RawLine> rows = rawLines(docNo);
    const bool withMember = !member.isEmpty();
    const Decimal level = withMember ? member.levelDiscount : Decimal(1);
    const QString today = Today();

    Transaction t;
    for (const RawLine& r : rows)
        writeLine(r.id, r.price, level, r.quantity, r.cost);

    QStringList seen;
    for (const RawLine& r : rows) {
        if (seen.contains(r.goodsSn)) continue;
        seen << r.goodsSn;
        QSqlQuery g =
            SelectSql("select g_sj, g_dzll, g_tjsp, g_tjqx, g_ks, g_js, g_tj, g_hyj, g_dxdz from jxc_goods "
                      "where g_sn = ? order by id limit 1",
                      {r.goodsSn});
        if (!g.next()) continue;
        Decimal price = dec(g, 0);
        std::optional<Decimal> rate = Decimal(1);
        if (withMember) rate = member.levelDiscount;
        const Decimal own = goodsDiscount(g.value(1));
        if (own != Decimal(1) && *rate == Decimal(1)) rate = own;
        const bool timed = dec(g, 3) != Decimal();
        const QString from = txt(g, 4).left(10), to = txt(g, 5).left(10);
        const bool special = dec(g, 2) != Decimal() && (!timed || (today >= from && today <= to));
        const Decimal specialPrice = dec(g, 6), memberPrice = dec(g, 7);
        const bool perLevel = dec(g, 8) != Decimal();
        g.finish();
        if (perLevel) {
            rate.reset();
            if (withMember) {
                QSqlQuery d =
                    SelectSql("select hl_dxzk from jxc_dxdz where g_sn = ? and hl_sn = ? order by id limit 1",
                              {r.goodsSn, member.levelSn});
                if (d.next() && !d.value(0).isNull()) rate = dec(d, 0);
            }
        }
        if (special) {
            if (withMember && !memberPrice.isZero()) {
                price = memberPrice;
                rate = Decimal(1);
            } else if (!withMember && !specialPrice.isZero()) {
                price = specialPrice;
                rate = Decimal(1);
            }
        }
        if (!rate) continue;
        for (const RawLine& same : rows)
            if (same.goodsSn == r.goodsSn) writeLine(same.id, price, *rate, same.quantity, same.cost);
    }
    t.commit();
}
