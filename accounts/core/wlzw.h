#pragma once
#include "datasource.h"
// The current accounts of one customer or supplier as its documents show them: every approved sale
// and customer return (purchase receipt and purchase return) with what was due, paid at once,
// discounted, settled later and still owed; the freight and packing fees per party; the lines of one
// document; the closing balance of the current-account ledger for the statement. Then what customers
// bought (per goods, per ledger row, per month, per customer type and region, lost customers) and what
// suppliers delivered and how their goods sold. Everything here only reads.
#include "core/yskgl.h"
#include <QDate>
#include <QSqlQuery>
#include <QString>

// The one criterion of the document table's filter; it is part of the statement too, so a printed
// statement holds exactly the rows the list shows.
enum class DocFilter { All, Sales, Returns, Arrears, Discount };

struct PartyDocQuery {
    PartySide side = PartySide::Customer;
    QString from, to; // yyyy-MM-dd
    QString party;    // picked party code; empty: all parties
    QString number;   // document number contains it (fee summary: the party's code, short code or name)
    DocFilter filter = DocFilter::All;
};

// Documents: djh, rq, fktype (customers) / zflx (suppliers), yfje, sfje, wfje, hkje, yhje, the fees
// ls_yf, ls_bzf, ls_yffs (j_yf, j_bzf, j_yffs), checker, chkrq, dnote, dsort, the party's code, name
// and short code (kh_sn, kh_name, kh_jm / ghs_sn, ghs_name, ghs_jm), ck_sn, ck_name, u_sn, u_name,
// a_name; newest first, sales before returns of one date.
SourceRows PartyDocuments(const PartyDocQuery& q);
// Fee summary of the approved sales (receipts) with freight or packing fees: one row per party and
// payment way: party code and name, yffs, yfje, sfje, yhje, yf, bzf, sl; by party code.
SourceRows PartyFeeSummary(const PartyDocQuery& q);
// The stock-ledger rows of one document whose goods exist, by row id: g_sn, g_name, dw_name, gl_cbj,
// gl_lsj, gl_dj, gl_dzl, sl, gl_zcb, gl_je, gl_tax, gl_taxdj, gl_taxje, zje, gg_name, color_name,
// g_xlh. The customer side shows returns with positive quantities and amounts; the supplier side
// shows them as stored.
SourceRows PartyDocumentLines(PartySide side, const QString& docNo);
// "XS0001 张三  出货仓库：总仓" / "XT0002 张三  入货仓库：总仓" (CJ / CT on the supplier side).
QString DocumentLabel(PartySide side, const QString& docNo, const QString& partyName,
                      const QString& warehouseName);
// The current-account balance at the end of the day `to`: the party's last ledger row up to then, or
// the sum of every party's last row when party is empty; "0" without rows.
QString ClosingBalance(PartySide side, const QString& party, const QString& to);
// The statement title: the picked party's name, or "所有" for all, then "客户对账单" / "供货商对账单".
QString StatementTitle(PartySide side, const QString& pickedPartyName);

// ---- what customers bought: ledger rows "xs" and "xt" ----

struct ConsumptionQuery {
    QString from, to; // yyyy-MM-dd
    QString customer; // text the customer matches (contains); empty, "全部客户", "当前客户": all
    QString goods;    // goods keyword: code, name or short code contains it; empty: all goods
};
// Per goods: g_sn, g_name, dw_name, sl, zje, je, taxje, g_kc, gg_name, g_sccs, g_bz; by goods id.
SourceRows GoodsConsumption(const ConsumptionQuery& q);
// The ledger rows of one goods: ghs_name, gl_djh, gl_kdrq, gl_lsj, gl_dj, gl_sl, gl_je, gl_tax,
// gl_taxdj, gl_taxje, gl_zje, dw_name, gg_name, color_name, gl_checker, gl_chkrq; by row id.
SourceRows GoodsConsumptionRows(const ConsumptionQuery& q, const QString& goodsSn);
// Every row with lr (gl_lr) and lrl (margin in %, 2 decimals, 0 without net amount); by row id.
SourceRows ConsumptionFlow(const ConsumptionQuery& q);
// Sales only (returns are not counted), per month newest first: kdrq (yyyy-MM), xssl, xsje, xslr.
SourceRows MonthlyConsumption(const ConsumptionQuery& q);

enum class CustomerGroup { Type, Region };
// Groups of customers by type (region) whose name contains `contains` (empty: every group): khtype
// ("无类型" / "无地区" for an empty name), xssl, je, taxje, xsje, xslr; by label.
SourceRows ConsumptionByGroup(CustomerGroup g, const QString& from, const QString& to,
                             const QString& contains);
// The customers of exactly that group label: kh_name, xssl, je, taxje, xsje, xslr.
SourceRows GroupCustomers(CustomerGroup g, const QString& label, const QString& from, const QString& to);
// Customers with business but none in the last `days` days before today: kh_sn, kh_name, kh_lxr,
// kh_tele, kt_name, z_name and over all rows xssl, xsje, xslr; by customer code.
SourceRows LostCustomers(int days, const QDate& today);
// A lost customer's rows older than `days` days, newest row first.
SourceRows LostCustomerRows(const QString& customerSn, int days, const QDate& today);

// The contact person, telephone and address of a customer; empty texts when there is no such customer.
struct CustomerContacts {
    QString person, telephone, address;
};
CustomerContacts ContactsOfCustomer(const QString& customerSn);

// ---- suppliers ----

struct SupplyQuery {
    QString from, to;
    QString supplier; // code, short code or name contains it
    QString goods;    // goods keyword
};
// Receipts and purchase returns per goods (not the pseudo goods 00000000 nor disabled goods): g_sn,
// g_name, dw_name, rq (latest date), sl, je, taxje, zje, g_kc, gg_name, color_name, g_bz; by goods code.
SourceRows SupplySummary(const SupplyQuery& q);
// The receipt and return rows, by row id.
SourceRows SupplyFlow(const SupplyQuery& q);
// Sales of the goods whose default supplier matches: per goods with xssl, xsje, xslr, je, taxje, lrl.
SourceRows SupplierGoodsSales(const SupplyQuery& q);
// The sale and return rows of those goods with ghs_jm and lrl, newest first.
SourceRows SupplierGoodsSalesFlow(const SupplyQuery& q);
