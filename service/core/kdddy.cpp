/*
 * Keeps the carriers and their waybills: builds the statements for the waybill lists, reads and
 * saves single waybills, and fills the row sets for printing and for choosing a receiver. The two
 * list functions return SQL with its bound values and leave running it to the caller; the others
 * run their statements here. A waybill for a sale can start in ReceiverOfSale, which fills in the
 * customer and leaves id at 0, and then goes to SaveWaybill, which runs CheckWaybill and appends a
 * row. One column list and one reader serve every path that yields a Waybill, so the two must
 * change together.
 */
#include "kdddy.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "dialect.h"
#include "numbering.h"
#include "sqlcontains.h"
#include "textutil.h"
#include "transaction.h"
#include <QSqlQuery>

namespace {
// The period's bounds are bound as text in this form. With the year first and every part
// zero-padded, text order is also date order: "2024-02-09" sorts before "2024-02-10".
const QString kDay = QStringLiteral("yyyy-MM-dd");

// The columns of a waybill in the order Waybill reads them.
const char* const kColumns =
    "d.id, d.kg_sn, c.kg_name, d.kd_dh, d.kd_rq, d.kd_zl, d.kd_je, d.kd_jjr, d.kd_src, "
    "d.kd_dwmc, d.kd_address, d.kd_tele, d.kd_mobile, d.kd_zip, d.kd_sjr, d.kd_dest, "
    "d.kd_dwmc2, d.kd_address2, d.kd_tele2, d.kd_mobile2, d.kd_zip2, d.kd_note, "
    "d.gl_djh, d.a_name";

// Takes the 24 columns of kColumns purely by position. A column added, dropped or moved there
// needs the same change here, otherwise every later field silently receives its neighbour's value.
Waybill readRow(QSqlQuery& q) {
    Waybill w;
    int i = 0;
    // Each call takes the next column, because the counter is captured by reference. The
    // assignments below therefore have to stay in column order, and the direct reads of id, weight
    // and freight advance the same counter.
    auto text = [&] { return ValueText(q.value(i++)); };
    w.id = q.value(i++).toLongLong();
    w.carrierSn = text();
    w.carrierName = text();
    w.number = text();
    w.date = text();
    w.weight = Decimal::fromVariant(q.value(i++));
    w.freight = Decimal::fromVariant(q.value(i++));
    w.sender = text();
    w.origin = text();
    w.senderCompany = text();
    w.senderAddress = text();
    w.senderPhone = text();
    w.senderMobile = text();
    w.senderZip = text();
    w.receiver = text();
    w.destination = text();
    w.receiverCompany = text();
    w.receiverAddress = text();
    w.receiverPhone = text();
    w.receiverMobile = text();
    w.receiverZip = text();
    w.note = text();
    w.saleNo = text();
    w.operatorName = text();
    return w;
}

// Reads the first match by id, or a default Waybill with id 0 when nothing matches. The left join
// keeps a waybill readable after its carrier's row has been deleted; only the carrier name is then
// missing. The condition goes into the SQL as it stands, so values belong in params.
Waybill readWhere(const QString& condition, const QVariantList& params) {
    QSqlQuery q = SelectSql(QStringLiteral("select %1 from jxc_kdd d left join jxc_kdgs c on c.kg_sn=d.kg_sn "
                                           "where %2 order by d.id")
                                .arg(QLatin1String(kColumns), condition),
                            params);
    return q.next() ? readRow(q) : Waybill{};
}

// Builds the shared from and where part of the list and the summary, adding each value to params
// in the order its placeholder appears. The inner join leaves out waybills whose carrier is gone,
// unlike the left join used to read a single one. A new condition must append its text and its
// value at the same point.
QString filterSql(const QDate& from, const QDate& to, const QString& carrierSn, const QString& text,
                  QVariantList& params) {
    QString sql =
        QStringLiteral(" from jxc_kdd d join jxc_kdgs c on c.kg_sn=d.kg_sn where d.kd_rq>=? and d.kd_rq<=?");
    params << from.toString(kDay) << to.toString(kDay);
    const QString key = ReplaceSpecialChars(text.trimmed());
    // A blank search text adds no condition, so it lists everything in the period. Its values must
    // enter params here, after the two dates and before the carrier code.
    if (!key.isEmpty())
        sql += " and " + ContainsAnyOf({"d.kd_dh", "d.kd_sjr", "d.kd_jjr", "d.kd_tele", "d.kd_tele2",
                                        "d.kd_address", "d.kd_address2"},
                                       key, params);
    if (!carrierSn.isEmpty() && carrierSn != QLatin1String("-1")) {
        sql += " and d.kg_sn=?";
        params << carrierSn;
    }
    return sql;
}

// Prepares the typed fields of a waybill. Carrier names and the search text go through
// ReplaceSpecialChars instead, so the two cleanings are not interchangeable.
QString clean(const QString& s) {
    return ReplaceSpecialChars2(s.trimmed());
}
} // namespace

// Carriers relies on this column order: the code at 0 and the name at 1.
QString CarrierListSql() {
    return QStringLiteral("select kg_sn, kg_name from jxc_kdgs order by id");
}

QString CarrierName(const QString& sn) {
    return GetSqlValue("select kg_name from jxc_kdgs where kg_sn=?", {sn});
}

QList<Carrier> Carriers() {
    QList<Carrier> list;
    QSqlQuery q = SelectSql(CarrierListSql());
    while (q.next())
        list << Carrier{ValueText(q.value(0)), ValueText(q.value(1))};
    return list;
}

// The code is drawn and its row inserted in one transaction. The caller's sn is set only after the
// commit, so on a refusal it keeps its old value.
Outcome AddCarrier(const QString& name, QString* sn) {
    if (name.trimmed().isEmpty()) return Outcome::refuse(kCarrierNameText);
    Transaction tx;
    const QString code = GetNextSn("jxc_kdgs", "kg_sn");
    RunSql("insert into jxc_kdgs (kg_sn, kg_name) values (?, ?)",
           {code, ReplaceSpecialChars(name.trimmed())});
    tx.commit();
    if (sn) *sn = code;
    return Outcome::success();
}

// The code itself never changes, because waybills refer to the carrier by kg_sn and the template
// name is made from it.
Outcome RenameCarrier(const QString& sn, const QString& name) {
    if (name.trimmed().isEmpty()) return Outcome::refuse(kCarrierNameText);
    RunSql("update jxc_kdgs set kg_name=? where kg_sn=?", {ReplaceSpecialChars(name.trimmed()), sn});
    return Outcome::success();
}

// Waybills of the deleted carrier disappear from WaybillSearch and WaybillSummary, which need the
// carrier's row, but ReadWaybill and printing still find them by id.
void DeleteCarrier(const QString& sn) {
    RunSql("delete from jxc_kdgs where kg_sn=?", {sn});
}

QString CarrierTemplate(const QString& sn) {
    return QStringLiteral("kd") + sn;
}

// Selects kColumns, so the rows have the layout readRow expects, newest id first. The values in
// params belong to this exact text and must be bound in the order given.
WaybillQuery WaybillSearch(const QDate& from, const QDate& to, const QString& carrierSn,
                           const QString& text) {
    WaybillQuery q;
    const QString where = filterSql(from, to, carrierSn, text, q.params);
    q.sql = QStringLiteral("select %1%2 order by d.id desc").arg(QLatin1String(kColumns), where);
    return q;
}

// Groups by the receiving company's text as stored, so two spellings of one company give two rows.
// Waybills without a freight still count in kd_count but add nothing to the sum.
WaybillQuery WaybillSummary(const QDate& from, const QDate& to, const QString& carrierSn,
                            const QString& text) {
    WaybillQuery q;
    const QString where = filterSql(from, to, carrierSn, text, q.params);
    q.sql = "select d.kg_sn, c.kg_name, d.kd_dwmc2, count(*) as kd_count, sum(d.kd_je) as kd_je" + where +
            " group by d.kg_sn, c.kg_name, d.kd_dwmc2 order by d.kg_sn, d.kd_dwmc2";
    return q;
}

Waybill ReadWaybill(qint64 id) {
    return readWhere("d.id=?", {id});
}

// A blank number is answered without a query: waybills saved without a sale have no number to be
// found by.
Waybill WaybillOfSale(const QString& saleNo) {
    if (saleNo.isEmpty()) return {};
    return readWhere("d.gl_djh=?", {saleNo});
}

// The sale number is set before the lookup, so it survives even when no sale is found. The left
// join still delivers the freight when the sale's customer has no row.
Waybill ReceiverOfSale(const QString& saleNo) {
    Waybill w;
    w.saleNo = saleNo;
    if (saleNo.isEmpty()) return w;
    QSqlQuery q =
        SelectSql("select s.ls_yf, k.kh_lxr, k.z_name, k.kh_name, k.kh_address, k.kh_tele from jxc_lsxsd s "
                  "left join jxc_khxx k on k.kh_sn=s.kh_sn where s.gl_djh=? order by s.id",
                  {saleNo});
    if (!q.next()) return w;
    w.freight = Decimal::fromVariant(q.value(0));
    w.receiver = ValueText(q.value(1));
    w.destination = ValueText(q.value(2));
    w.receiverCompany = ValueText(q.value(3));
    w.receiverAddress = ValueText(q.value(4));
    w.receiverPhone = ValueText(q.value(5));
    // The query reads one telephone for the customer, so it fills both the phone and the mobile
    // field.
    w.receiverMobile = w.receiverPhone;
    return w;
}

// The fields are tested in the order listed and the first blank one decides the message; spaces
// alone count as blank. The carrier comes last and must exist in the table at this moment, so one
// deleted while the entry was open is refused as well.
Outcome CheckWaybill(const Waybill& w) {
    const QList<QPair<QString, const char*>> required{{w.sender, "寄件人必须填写！"},
                                                      {w.senderAddress, "寄件地址必须填写！"},
                                                      {w.senderPhone, "寄件人联系电话必须填写！"},
                                                      {w.receiver, "收件人必须填写！"},
                                                      {w.receiverAddress, "收件人联系地址必须填写！"},
                                                      {w.receiverPhone, "收件人联系电话必须填写！"}};
    for (const auto& [value, text] : required)
        if (value.trimmed().isEmpty()) return Outcome::refuse(QString::fromUtf8(text));
    // An entry whose carrier list was left empty (the new-carrier item cancelled) has no carrier.
    if (w.carrierSn.isEmpty() || w.carrierSn == QLatin1String("-1") ||
        GetSqlValue("select count(*) from jxc_kdgs where kg_sn=?", {w.carrierSn}) == "0")
        return Outcome::refuse(kWaybillNoCarrierText);
    return Outcome::success();
}

// The check runs before the transaction opens, so a refusal returns with id 0 and nothing written.
// The stored operator is the operatorName argument, not the one held in the waybill.
WaybillSaved SaveWaybill(const Waybill& w, const QString& operatorName) {
    WaybillSaved r;
    r.outcome = CheckWaybill(w);
    if (!r.outcome) return r;
    // These 21 values follow the names in columns one for one; a field has to be added at the same
    // place in both.
    QVariantList values{clean(w.number),
                        w.carrierSn,
                        clean(w.date),
                        w.weight.toVariant(),
                        w.freight.toVariant(),
                        clean(w.sender),
                        clean(w.origin),
                        clean(w.senderCompany),
                        clean(w.senderAddress),
                        clean(w.senderPhone),
                        clean(w.senderMobile),
                        clean(w.senderZip),
                        clean(w.receiver),
                        clean(w.destination),
                        clean(w.receiverCompany),
                        clean(w.receiverAddress),
                        clean(w.receiverPhone),
                        clean(w.receiverMobile),
                        clean(w.receiverZip),
                        clean(w.note),
                        operatorName};
    const QString columns =
        "kd_dh, kg_sn, kd_rq, kd_zl, kd_je, kd_jjr, kd_src, kd_dwmc, kd_address, kd_tele, "
        "kd_mobile, kd_zip, kd_sjr, kd_dest, kd_dwmc2, kd_address2, kd_tele2, kd_mobile2, "
        "kd_zip2, kd_note, a_name";
    Transaction tx;
    if (w.id > 0) {
        QStringList sets;
        // Turns the column list into assignments, "kd_dh=?, kg_sn=?" and so on, so update and
        // insert share one list. The split needs exactly a comma and a space between names,
        // including where the literal's pieces meet. The row's id is appended last, for the where
        // clause.
        for (const QString& c : columns.split(", "))
            sets << c + "=?";
        values << w.id;
        RunSql("update jxc_kdd set " + sets.join(", ") + " where id=?", values);
        r.id = w.id;
    } else {
        // The sale number is the 22nd value and is written only on an insert. A waybill without a
        // sale stores null rather than an empty text.
        values << (w.saleNo.isEmpty() ? QVariant() : QVariant(w.saleNo));
        const Dialect d = DialectOf(DataModule().database());
        QSqlQuery q = PrepareSql("insert into jxc_kdd (" + columns + ", gl_djh) values (" + Placeholders(22) +
                                 ")" + ReturningIdSql(d));
        ExecPrepared(q, values);
        // The key this connection has just written: another workstation's waybill saved in the same
        // moment is never taken for this one.
        r.id = InsertedId(q, d);
    }
    tx.commit();
    return r;
}

void DeleteWaybill(qint64 id) {
    RunSql("delete from jxc_kdd where id=?", {id});
}

// An empty list returns early, since an "in" with no placeholders is not a valid statement; the
// result has two columns and no rows. Otherwise the rows come in id order, whatever the order of
// ids, and an id given twice yields one row.
ReportDataSet WaybillPrintSet(const QList<qint64>& ids) {
    if (ids.isEmpty()) return ReportDataSet(QStringList{"id", "kg_name"}, {});
    QVariantList params;
    for (qint64 id : ids)
        params << id;
    QSqlQuery q = SelectSql("select d.*, c.kg_name from jxc_kdd d left join jxc_kdgs c on c.kg_sn=d.kg_sn "
                            "where d.id in (" +
                                Placeholders(int(ids.size())) + ") order by d.id",
                            params);
    return ReportDataSet::fromQuery(q);
}

ReportDataSet WaybillPrintSet(qint64 id) {
    return WaybillPrintSet(QList<qint64>{id});
}

// The rows are sorted by receiver name, descending, before the limit applies, so the hundred kept
// are the last by name and not the latest written. Receivers that differ in any one of the seven
// columns count as distinct.
QList<Receiver> RecentReceivers() {
    QList<Receiver> list;
    QSqlQuery q =
        SelectSql("select distinct kd_sjr, kd_dest, kd_dwmc2, kd_address2, kd_tele2, kd_mobile2, kd_zip2 "
                  "from jxc_kdd order by kd_sjr desc limit 100");
    while (q.next()) {
        Receiver r{ValueText(q.value(0)), ValueText(q.value(1)), ValueText(q.value(2)), ValueText(q.value(3)),
                   ValueText(q.value(4)), ValueText(q.value(5)), ValueText(q.value(6)), {}};
        // The line breaks keep the fields apart, so a typed text cannot match across the end of
        // one field and the start of the next.
        r.search = QStringList{r.receiver, r.company, r.phone, r.mobile, r.address}.join('\n');
        list << r;
    }
    return list;
}

// A customer whose kh_forbid is null counts as not barred. The one telephone fills both phone and
// mobile, and the zip stays empty because none is read.
QList<Receiver> CustomerReceivers() {
    QList<Receiver> list;
    QSqlQuery q = SelectSql("select kh_lxr, z_name, kh_name, kh_address, kh_tele, kh_jm, kh_sn from jxc_khxx "
                            "where coalesce(kh_forbid,0)=0 order by id");
    while (q.next()) {
        Receiver r{ValueText(q.value(0)),
                   ValueText(q.value(1)),
                   ValueText(q.value(2)),
                   ValueText(q.value(3)),
                   ValueText(q.value(4)),
                   ValueText(q.value(4)),
                   {},
                   {}};
        // The filter text also takes in kh_jm and kh_sn, which Receiver has no field for, so a
        // customer can be found by them although they are not shown.
        r.search = QStringList{r.company, ValueText(q.value(5)), ValueText(q.value(6)), r.phone, r.receiver,
                               r.address}
                       .join('\n');
        list << r;
    }
    return list;
}
