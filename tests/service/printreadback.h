#pragma once
// What the label and waybill tests read back from a printed document with programs that know
// nothing of ours: the barcodes of a page with zbarimg, the text of a PDF with pdftotext; and the
// shipped templates copied into the test's program folder.
#include "reportlayout.h"
#include <QString>
#include <QStringList>

// Copies report/<stem>.vrt of the source tree into the test's program folder.
void ShipTemplates(const QStringList& stems);
// Each barcode of the page, in placement order, as zbarimg decodes it from the page's image.
QStringList DecodeBarcodes(const RenderedPage& page, const QString& workDir);
// The document written as a PDF and read back with pdftotext.
QString PdfText(const RenderedDocument& doc, const QString& workDir);
// The text of a PDF file the program wrote, as pdftotext reads it (in reading order, no layout).
QString PdfFileText(const QString& pdf);
