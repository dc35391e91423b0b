#pragma once
// Helpers of the report tests: small templates built in code, PDF page counting, image probes and
// an EAN-13 reader that checks printed symbols without trusting the encoder.
#include "reporttemplate.h"
#include <QImage>
#include <QString>

namespace rt {

ReportItem text(double x, double y, double w, double h, const QString& t);
ReportBand band(BandType type, double height, const QString& dataSet = {}, QList<ReportItem> items = {});

// Pages of a PDF file as its page objects count them.
int PdfPageCount(const QString& path);
// Dark pixels (any channel under 128) inside a rectangle of an image.
int DarkPixels(const QImage& img, const QRect& r);
// Reads the EAN-13 symbol on one image row between x0 and x1; "" when no valid symbol is found.
QString ReadEan13(const QImage& img, int row, int x0, int x1);
// The folder of the installed templates: the staged program folder's, else the repository's.
QString StagedReportFolder();
// The text-to-character maps of a PDF's fonts, decompressed and joined (what readers use to search
// and copy text).
QString PdfToUnicodeMaps(const QString& path);
// A page of a PDF drawn by ghostscript, or a null image when gs is not installed.
QImage PdfPageWithGhostscript(const QString& path, int page, int dpi);

} // namespace rt
