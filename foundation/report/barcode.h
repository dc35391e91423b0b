#pragma once
// One-dimensional barcodes for templates and labels, encoded by libzint and drawn by us, so bars
// fall on whole module widths of the item whatever the output's resolution.
#include "reporttemplate.h"
#include <QFont>
#include <QRectF>
#include <QString>
#include <QVector>

class QPainter;

struct BarcodeSymbol {
    BarcodeKind kind = BarcodeKind::Code128;
    bool ok = false;
    QString error;                       // why the data cannot be encoded
    QString data;                        // the data as given
    QString humanText;                   // the text printed under the bars (check digit included)
    QVector<bool> bars;                  // one entry per module, true for a dark module
    int quietLeft = 10, quietRight = 10; // light modules kept free on each side
};

BarcodeSymbol EncodeBarcode(BarcodeKind kind, const QString& data);

// Draws the symbol into rect (painter units), bars above the text; a symbol that could not be
// encoded is drawn as its data in a thin frame, so the label still shows the code.
void PaintBarcode(QPainter& painter, const QRectF& rect, const BarcodeSymbol& symbol, bool showText,
                  const QFont& font);
