#pragma once
// The sales document query: approved sales (XS) and customer returns (XT) of a period as documents,
// a goods summary, ledger detail, a daily series and a serial search. Returns count negative in the
// ledger, so sums are net sales.
#include <QSqlQuery>
#include <QString>

namespace sales {

struct SalesQueryFilter {
    QString from, to; // "yyyy-MM-dd" and "yyyy-MM-dd 23:59:59"
    QString key;
    QString kind;         // "" all, "xs" sales, "xt" returns, "qk" documents with arrears
    QString warehouseSn;  // advanced filter, empty for all
    QString operatorName; // advanced filter, empty for all
    QString classPrefix;  // advanced filter: goods classes whose code starts with it
};

// One row per document: gl_djh, kh_sn, ck_sn, rq, yfje, sfje, wfje, yhje, gtype, u_sn, dnote, a_name,
// gl_djh2, ls_th, kh_name, kh_jm, u_name, ck_name, dsort, ht_sn, checker, chkrq, hkje, ls_yf, ls_bzf,
// ls_yffs; newest first, sales before returns of a day.
QSqlQuery SalesDocuments(const SalesQueryFilter& f);
// The document's ledger rows in id order with sj = gl_dj × gl_dzl.
QSqlQuery DocumentLedgerRows(const QString& docNo);
// Per goods: g_sn, g_name, dw_name, gg_name, color_name, g_kc, sl, zje, je, taxje.
QSqlQuery GoodsSummary(const SalesQueryFilter& f);
// The ledger rows of one goods under the summary's filters.
QSqlQuery GoodsSummaryRows(const SalesQueryFilter& f, const QString& goodsSn);
// The ledger rows with lr and the profit rate lrl, gc_name.
QSqlQuery SalesDetail(const SalesQueryFilter& f);
// Per day: rq, xssl, xsje, xslr.
QSqlQuery DailySales(const SalesQueryFilter& f);
// Per sale date of one goods, approved sales only: rq, xssl, xsje, xslr.
QSqlQuery GoodsDailySales(const QString& goodsSn, const QString& fromDay, const QString& toDay);
// The goods the chart can be drawn for: not disabled, with their class name, in id order.
QSqlQuery ChartGoods();
// Ledger rows with serials: gl_djh, gl_kdrq, gl_flag, g_sn, g_name, ghs_name, kh_tele, gl_sl, g_xlh, ...
QSqlQuery SerialSearch(const QString& from, const QString& to, const QString& key);

} // namespace sales
