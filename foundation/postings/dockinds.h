#pragma once
// Where each kind of purchase and sales document keeps its header and lines. Table and column names
// come from here only, never from input.
#include <QString>

struct DocKind {
    QString code; // "CJ", "CT", "XS", "XT": also the number prefix
    QString headerTable;
    QString lineTable;
    QString numberCol; // in header and lines alike
    QString stateCol;  // 0 pending, 1 approved
    QString dateCol;
    QString checkerCol;
    QString checkDateCol;
    QString settleCol; // settlement method; returns always hold 1
    QString dueCol;
    QString paidCol;
    QString discountCol; // empty when the kind keeps none
    QString partyCol;    // ghs_sn or kh_sn on the header
    QString partyTable;  // jxc_ghsxx or jxc_khxx
    QString qtyCol;      // line quantity
    QString movedQtyCol; // line quantity put in or issued with the approval; empty: all of it
    bool takesGoodsOut;  // the approval runs the negative-stock check
};

// Null for any other code.
const DocKind* FindDocKind(const QString& code);
