#pragma once
// Layout: a template filled with variables and rows becomes pages of placed elements (millimetres
// from the page's top left corner). Every output (preview, printer, PDF, images, HTML, workbook)
// draws or writes these same pages, so what the preview shows is what is printed.
#include "barcode.h"
#include "reportdata.h"
#include "reporttemplate.h"
#include <QFont>
#include <QHash>
#include <QImage>
#include <QLineF>
#include <QRectF>
#include <QSizeF>
#include <QVariant>

struct RenderedElement {
    enum Kind { Text, Line, Rect, Image, Barcode };
    Kind kind = Text;
    BandType band = BandType::MasterData;
    int bandInstance = -1; // running number of the band printing on its page (one workbook row each)
    QRectF rect;           // mm
    QLineF line;           // Line only, mm

    QString text; // Text: final text; Barcode: its data
    ReportFont font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wordWrap = false;
    QString border;
    double lineWidth = 0.2;
    QString color, fill;
    bool dash = false;
    // A Text element made of one numeric value keeps it, so a workbook gets a number cell.
    QVariant number;
    QList<int> pageCountAt; // while paging: where in text the page count goes

    QImage image;
    bool keepAspect = true;
    BarcodeSymbol barcode;
    bool showText = true;
};

struct RenderedPage {
    QSizeF size; // mm
    QList<RenderedElement> elements;
    // All text elements' texts in placement order, one a line (tests, search in the preview).
    QString plainText() const;
};

struct RenderedDocument {
    QString title;
    QList<RenderedPage> pages;
    QStringList warnings; // data sets the template asks for and was not given, unreadable pictures
    int pageCount() const { return int(pages.size()); }
    QString plainText() const;
};

using ReportDataSets = QHash<QString, ReportDataSet>;

RenderedDocument LayoutReport(const ReportTemplate& tpl, const ReportVariables& vars,
                              const ReportDataSets& sets);

// The Qt font of a template font; hinting is off so widths scale with the resolution and a line
// that fits in the preview also fits on paper.
QFont ReportQFont(const ReportFont& font);
// Height in mm that a text needs in a box of the given width (wrapped when wordWrap).
double MeasureTextHeight(const QString& text, const ReportFont& font, double widthMm, bool wordWrap);
// The inner padding of text boxes, mm.
inline constexpr double kTextPaddingX = 0.5;
inline constexpr double kTextPaddingY = 0.3;
