#pragma once
// Drawing laid-out pages through QPainter, and the file exports built on it.
#include "reportlayout.h"
#include <QImage>
#include <QString>
#include <QStringList>

class QPainter;
class QPrinter;

// Draws a page with its top left corner at the painter's origin, pxPerMm device pixels to the
// millimetre (the painter's current transform is kept, so a preview can translate first).
void PaintReportPage(QPainter& painter, const RenderedPage& page, double pxPerMm);

// One page as an image at the given resolution, white background.
QImage RenderPageImage(const RenderedPage& page, double dpi = 150);

// The exports return false and set *error when the file cannot be written.
bool ExportPdf(const RenderedDocument& doc, const QString& path, QString* error = nullptr);
// Page 1 goes to path, further pages beside it as name_2.png, name_3.png ...; the written files
// are listed in *files.
bool ExportPng(const RenderedDocument& doc, const QString& path, double dpi = 150,
               QStringList* files = nullptr, QString* error = nullptr);
bool ExportHtml(const RenderedDocument& doc, const QString& path, QString* error = nullptr);
// One worksheet: each printed band a row, each text a cell in the column of its left edge; the
// page headers and footers of later pages are left out so the rows read as one table.
bool ExportXlsx(const RenderedDocument& doc, const QString& path, QString* error = nullptr);

// Paints every page on a printer that the caller has set up (printer name, copies); each page
// gets its own paper size, so a receipt is cut at its content's length.
bool PrintDocument(const RenderedDocument& doc, QPrinter& printer, QString* error = nullptr);
