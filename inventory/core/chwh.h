#pragma once
// "串号更换": one serial replaced by another in the serial stock and in the serial lists of the
// purchase, purchase-return, sales and sales-return lines and the ledger rows of the serial's goods,
// in one transaction, noted as a "WH" record and in the operation log.
#include <QSqlQuery>
#include <QString>

namespace inventory {

// Serials typed into the replacement are compared and stored in the form document lines keep them.
QString NormalSerial(const QString& typed);

// The goods of a serial as the entry dialog shows it: g_sn, g_name, gg_name, dw_name, color_name,
// t_xlh, g_bz of the first serial row holding it (any warehouse, any state).
QSqlQuery SerialGoods(const QString& serial);

// Replaces the old serial by the new one. Returns the refusal text ("" when done); docNo receives
// the record's number.
QString ReplaceSerial(const QString& oldSerial, const QString& newSerial, const QString& note,
                      QString* docNo = nullptr);

// Records whose new serial contains the key, dated from .. to (to taken up to " 23:59:59"), with the
// serial row of the new serial and its goods, newest first: gl_djh, ch_whrq, ch_jch, ch_xch, ch_note,
// a_name, g_sn, g_name, dw_name, gg_name, color_name.
QSqlQuery SerialReplacements(const QString& key, const QString& from, const QString& to);

// Deletes the record only; the replacement stays.
void DeleteSerialReplacement(const QString& docNo);

} // namespace inventory
