#pragma once
// What the query pages of the instalment windows (商品入库 / 商品出库) read: the approved warehousing
// or outbound documents in three views (documents with their lines, a summary per goods, the lines
// one by one), and the approved purchases or sales that still have open lines with those lines.
//
// Every statement binds its values. The range reaches them as from "yyyy-MM-dd" and to
// "yyyy-MM-dd 23:59:59" and is compared as text; the key is trimmed, cleaned of the characters
// search boxes refuse and matched as a substring. With the warehouse restriction (cs_cgyh "1") and a
// role other than the administrator's only the operator's warehouses are read.
#include "instalments.h"
#include <QSqlQuery>
#include <QString>

struct InstalmentFilter {
    QString from, to;
    QString warehouseSn; // "" or "-1": every warehouse
    QString key;
};

// Approved documents newest first: id, gl_djh, party, docdate, ck_sn, ck_name, qty (the goods lines
// summed), checker, chkrq, u_name, a_name, note. Key: number, party name, short code or code.
QSqlQuery ApprovedInstalmentDocs(InstalmentSide side, const InstalmentFilter& f);
// The lines of one document: InstalmentDocLines (instalments.h).
// One row per goods received (shipped) in the filtered documents, by goods code: g_sn, g_name,
// dw_name, gg_name, color_name, g_sccs, g_bz, g_kc, qty (the lines summed), srcqty (the quantity of
// the purchase or sales lines they move, each source line counted once).
QSqlQuery InstalmentSummary(InstalmentSide side, const InstalmentFilter& f);
// The filtered lines in line order, of one goods when goodsSn is given: id, gl_djh, docdate, g_sn,
// g_name, dw_name, gg_name, color_name, qty, srcqty (the source line's quantity), party, checker,
// chkrq, a_name, source, t_jhrq, g_xlh.
QSqlQuery InstalmentLineList(InstalmentSide side, const InstalmentFilter& f,
                             const QString& goodsSn = QString());

// Approved purchases (sales) with at least one open line, dated in the range, newest first: id,
// docno, docdate, due, paid, ck_sn, ck_name, party, u_name, a_name, checker, chkrq, note. Key:
// number, note, party name, short code or code. warehouseSn is ignored here.
QSqlQuery OpenSourceList(InstalmentSide side, const InstalmentFilter& f);
// The open lines of one of them in line order: id, docno, g_sn, g_name, dw_name, gg_name,
// color_name, done (received or shipped), qty, taxdj, zje.
QSqlQuery OpenSourceLines(InstalmentSide side, const QString& sourceNo);
