#pragma once
// Checks an approval runs before it writes anything: the stocktake guards and the negative-stock
// check. Each gives its verdict as text; the callers show it.
#include <QString>

// "ok", or the refusal: a pending stocktake dated after the document, or any stocktake dated after it.
QString CheckStocktakeBeforeApprove(const QString& docNo, const QString& docDate);
// "ok", or the refusal when a stocktake was posted after the document's last ledger row.
QString CheckStocktakeBeforeUnapprove(const QString& docNo);

// Kinds "CJ", "CT", "XS", "XT", "DB", "JH". Empty when no goods item of the document would leave the
// warehouse below zero book stock (kc_zsl), or for another kind; otherwise the question (when cs_kc
// allows negative stock) or refusal to show, naming the smallest goods code short of stock. A goods
// item without a stock row in the warehouse has stock 0. With lineOperator set, only that operator's
// lines of the number count (pending copies of one number by several operators).
QString CheckNegativeStock(const QString& docNo, const QString& warehouseSn, const QString& kind,
                           const QString& lineOperator = QString());
