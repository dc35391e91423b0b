/*
 * Answers small questions against the shop database, each with a single-row query whose result
 * comes back as text. The proposals for user, supplier, customer and warehouse all go through
 * firstOf, once for the code and once for the name, so the two agree as long as the table does not
 * change between the calls. GetCustomerPrice looks for an earlier sale first and then uses
 * GetCustomerTypeSn to choose a price column. The two counters are the only routines that write.
 */
#include "defaults.h"
#include "dataaccess.h"
#include "sqlident.h"

namespace {
// The column of the first row (by id) that meets the preferred condition; failing that, of the first
// row that meets the fallback condition (every preferred row meets it too).
QString firstOf(const char* table, const char* column, const QString& preferred, const QString& fallback) {
    // The filter is the fallback alone and the sort key lifts preferred rows to the front, so one
    // query serves both choices. With open suppliers 3 and 5, of which only 5 is the default, the
    // keys are (1,3) and (0,5), and 5 wins. The conditions become part of the SQL text, fallback
    // as %3 before preferred as %4, so they must be constants and not input.
    return GetSqlValue(
        QStringLiteral("select %1 from %2 where %3 order by case when %4 then 0 else 1 end, id limit 1")
            .arg(QLatin1String(column), QLatin1String(table), fallback, preferred));
}

const QString kAnyRow = QStringLiteral("1=1");
// When such a user exists, GetDefaultUserName returns an empty text while GetDefaultUserSn returns
// that user's code.
const QString kNamelessUser = QStringLiteral("(u_name is null or u_name = '')");
// A NULL in ghs_forbid fails the comparison with 0, so such a supplier is neither default nor open
// and is not proposed.
const QString kDefaultSupplier = QStringLiteral("ghs_default <> 0 and ghs_forbid = 0");
const QString kOpenSupplier = QStringLiteral("ghs_forbid = 0");
const QString kDefaultCustomer = QStringLiteral("kh_default <> 0 and kh_forbid = 0");
const QString kOpenCustomer = QStringLiteral("kh_forbid = 0");
const QString kDefaultWarehouse = QStringLiteral("ck_default <> 0");
} // namespace

QString GetDefaultUserSn() {
    return firstOf("jxc_user", "u_sn", kNamelessUser, kAnyRow);
}
QString GetDefaultUserName() {
    return firstOf("jxc_user", "u_name", kNamelessUser, kAnyRow);
}
QString GetDefaultSupplierSn() {
    return firstOf("jxc_ghsxx", "ghs_sn", kDefaultSupplier, kOpenSupplier);
}
QString GetDefaultSupplierName() {
    return firstOf("jxc_ghsxx", "ghs_name", kDefaultSupplier, kOpenSupplier);
}
QString GetDefaultCustomerSn() {
    return firstOf("jxc_khxx", "kh_sn", kDefaultCustomer, kOpenCustomer);
}
QString GetDefaultCustomerName() {
    return firstOf("jxc_khxx", "kh_name", kDefaultCustomer, kOpenCustomer);
}
QString GetDefaultWarehouseSn() {
    return firstOf("jxc_ckxx", "ck_sn", kDefaultWarehouse, kAnyRow);
}
QString GetDefaultWarehouseName() {
    return firstOf("jxc_ckxx", "ck_name", kDefaultWarehouse, kAnyRow);
}

bool RecordExists(const QString& table, const QString& column, const QString& condition,
                  const QVariantList& params) {
    // Table and column are joined into the SQL text and so are checked as identifiers. The
    // condition is not checked, which is why its values belong in params.
    RequireIdentifier(table);
    RequireIdentifier(column);
    QString sql = QStringLiteral("select %1 from %2").arg(column, table);
    if (!condition.trimmed().isEmpty()) sql += QLatin1Char(' ') + condition.trimmed();
    sql += QStringLiteral(" limit 1");
    // One row is read without an order, and it is its value that is tested: a row whose column is
    // empty counts as absent. Pass a column that is filled in every row.
    return !GetSqlValue(sql, params).isEmpty();
}

QString GetImportFieldId(const QString& fieldName, const QString& tableName) {
    return GetSqlValue(
        QStringLiteral("select i_fieldid from jxc_import where i_tablename = ? and i_fieldname = ? "
                       "order by id limit 1"),
        {tableName, fieldName});
}

QString GetCustomerTypeSn(const QString& customerSn) {
    const QString type = GetSqlValue(
        QStringLiteral("select kt_sn from jxc_khxx where kh_sn = ? order by id limit 1"), {customerSn});
    // The fallback code ends in 0, so GetCustomerPrice names no price level for it and uses plain
    // g_sj.
    return type.isEmpty() ? QStringLiteral("1000") : type;
}

QString GetCustomerPrice(const QString& customerSn, const QString& goodsSn) {
    // The latest sale is the one with the highest line id, whatever the document dates say. The
    // join to the header is needed because customer and approval state are stored there.
    const QString last = GetSqlValue(
        QStringLiteral("select s.ls_dj from jxc_lsxssp s inner join jxc_lsxsd d on d.gl_djh = s.gl_djh "
                       "where s.g_sn = ? and d.ls_status = 1 and d.kh_sn = ? order by s.id desc limit 1"),
        {goodsSn, customerSn});
    // Only an empty text falls through to the price levels; a last price of zero is still
    // returned.
    if (!last.isEmpty()) return last;

    // Types 1001 to 1005 are the price levels g_sj1 to g_sj5; the retail type, and any code that
    // names no level, is offered the preset selling price.
    const QString type = GetCustomerTypeSn(customerSn);
    // "1003" gives g_sj3, while "1000", "1006" or "10031" stay with g_sj. Only a digit tested to
    // lie between 1 and 5 reaches the column name, so the stored type cannot put other text into
    // the SQL.
    QString column = QStringLiteral("g_sj");
    if (type.size() == 4 && type.startsWith(QLatin1String("100")) && type.at(3) >= QLatin1Char('1') &&
        type.at(3) <= QLatin1Char('5'))
        column += type.at(3);
    const QString price = GetSqlValue(
        QStringLiteral("select %1 from jxc_goods where g_sn = ? order by id limit 1").arg(column), {goodsSn});
    // An empty level price does not fall back to g_sj; it yields "0" at once.
    return price.isEmpty() ? QStringLiteral("0") : price;
}

QString GetStockQty(const QString& warehouseSn, const QString& goodsSn) {
    const QString qty = GetSqlValue(
        QStringLiteral("select kc_sl from jxc_kcsp where ck_sn = ? and g_sn = ? order by id limit 1"),
        {warehouseSn, goodsSn});
    return qty.isEmpty() ? QStringLiteral("0") : qty;
}

void IncUserPurchaseCount(const QString& userSn) {
    // NULL + 1 is NULL in SQL, so without coalesce a counter that was never set would stay NULL.
    // Adding inside the update avoids writing back a count read earlier.
    RunSql(QStringLiteral("update jxc_user set u_cgpl = coalesce(u_cgpl, 0) + 1 where u_sn = ?"), {userSn});
}

void IncUserSalesCount(const QString& userSn) {
    RunSql(QStringLiteral("update jxc_user set u_xspl = coalesce(u_xspl, 0) + 1 where u_sn = ?"), {userSn});
}
