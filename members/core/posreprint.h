#pragma once
// A counter receipt printed again from the back office: which template, the variables and the lines
// it hands over. Sales and returns alike are read from the counter record (jxc_posxsd/jxc_posxssp),
// where the counter writes both; a return found only in the older return tables (jxc_posthd/
// jxc_posthsp) is read from there. A held sale is no receipt and prints nothing.
#include "reportdata.h"
#include <QList>
#include <QPair>
#include <QString>

// The condition that keeps a counter header out of the held ones (note "gd"); alias with its dot
// ("d.") or empty. Every back-office reading of the counter record goes through it.
QString PosReceiptNotHeld(const QString& alias = QString());

inline const QString kPosReprintLinesSet = QStringLiteral("frxDBDataset1");

struct PosReprint {
    QString templateStem; // "posxsd" for a sale, "posthd" for a return; empty: nothing to print
    QList<QPair<QString, QString>> variables; // kdrq, yf, sf
    ReportDataSet lines;                      // every column of the line table plus g_name, in id order
    bool printable() const { return !templateStem.isEmpty(); }
};

// What printPos hands its template for the receipt number: XS a sale, XT a return; any other number,
// an unknown or a held one gives nothing to print.
PosReprint PosReprintOf(const QString& docNo);
