/*
 * Turns laid-out pages, measured in millimetres from the sheet's top left corner, into pixels,
 * paper and files. PaintReportPage() is the shared drawing routine: the image, PDF and printer
 * paths each choose a resolution and call it page by page. HTML is written as markup instead, with
 * images and barcodes rendered through the same routine. Excel output ignores the drawing and
 * rebuilds a grid of rows and columns from the positions of the text elements.
 */
#include "reportrender.h"
#include "pdftext.h"
#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QSaveFile>
#include <QSet>
#include <xlsxwriter.h>

namespace {

QPageLayout layoutFor(const RenderedPage& page) {
    // A height of at least 1 mm keeps the page size valid for a page without content.
    const double w = page.size.width(), h = qMax(1.0, page.size.height());
    // Page sizes are kept portrait; a wide page is the same sheet turned.
    const bool landscape = w > h;
    // A page of 297 x 210 becomes a 210 x 297 sheet in landscape. ExactMatch keeps odd sizes, such
    // as a receipt's length, from snapping to a near standard size.
    const QPageSize size(landscape ? QSizeF(h, w) : QSizeF(w, h), QPageSize::Millimeter, QString(),
                         QPageSize::ExactMatch);
    // No margins, because element positions already count from the edge of the sheet.
    return QPageLayout(size, landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

// An empty name and one Qt cannot parse both give the fallback.
QColor colorOr(const QString& name, const QColor& fallback) {
    if (name.isEmpty()) return fallback;
    QColor c = QColor::fromString(name);
    return c.isValid() ? c : fallback;
}

Qt::Alignment qtAlign(HAlign h, VAlign v) {
    Qt::Alignment a = h == HAlign::Center  ? Qt::AlignHCenter
                      : h == HAlign::Right ? Qt::AlignRight
                                           : Qt::AlignLeft;
    a |= v == VAlign::Top ? Qt::AlignTop : v == VAlign::Bottom ? Qt::AlignBottom : Qt::AlignVCenter;
    return a;
}

// The sides are letters out of L, T, R and B, in any order and case. Lines are centred on the
// edge, so half their width falls outside the box.
void drawBorders(QPainter& p, const QRectF& r, const QString& sides, double width, const QColor& color) {
    if (sides.isEmpty()) return;
    QPen pen(color, width);
    // Square caps run half a pen width past the ends, which fills the corners where two sides
    // meet.
    pen.setCapStyle(Qt::SquareCap);
    p.setPen(pen);
    const QString s = sides.toUpper();
    if (s.contains('L')) p.drawLine(r.topLeft(), r.bottomLeft());
    if (s.contains('T')) p.drawLine(r.topLeft(), r.topRight());
    if (s.contains('R')) p.drawLine(r.topRight(), r.bottomRight());
    if (s.contains('B')) p.drawLine(r.bottomLeft(), r.bottomRight());
}

QString pngDataUri(const QImage& img) {
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return QStringLiteral("data:image/png;base64,") + QString::fromLatin1(bytes.toBase64());
}

// QString::number() writes a point as decimal separator in every locale, as CSS needs: 12.5 gives
// "12.50mm".
QString mm(double v) {
    return QString::number(v, 'f', 2) + "mm";
}

} // namespace

void PaintReportPage(QPainter& p, const RenderedPage& page, double pxPerMm) {
    p.save();
    // Fonts are sized by the device's resolution; the painter is scaled so that one millimetre
    // is pxPerMm pixels and a point stays a point at any zoom.
    const double u = p.device()->logicalDpiY() / 25.4;
    const double k = pxPerMm / u;
    p.scale(k, k);
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // Converts millimetres to painter units before scaling. Every length below is multiplied by u,
    // not by pxPerMm, because the painter already applies k.
    auto R = [u](const QRectF& r) { return QRectF(r.x() * u, r.y() * u, r.width() * u, r.height() * u); };

    for (const RenderedElement& e : page.elements) {
        const QRectF r = R(e.rect);
        const QColor ink = colorOr(e.color, Qt::black);
        switch (e.kind) {
        case RenderedElement::Text: {
            if (!e.fill.isEmpty()) p.fillRect(r, colorOr(e.fill, Qt::white));
            p.save();
            // Text too long for its box is cut at the edge. The intersection also respects a clip
            // the caller has set.
            p.setClipRect(r, Qt::IntersectClip);
            p.setFont(ReportQFont(e.font));
            p.setPen(ink);
            const QRectF inner =
                r.adjusted(kTextPaddingX * u, kTextPaddingY * u, -kTextPaddingX * u, -kTextPaddingY * u);
            int flags = int(qtAlign(e.align, e.valign));
            if (e.wordWrap) flags |= Qt::TextWordWrap;
            p.drawText(inner, flags, e.text);
            // The clip must be gone before the borders are drawn, or their outer half would be cut
            // away.
            p.restore();
            drawBorders(p, r, e.border, e.lineWidth * u, ink);
            break;
        }
        case RenderedElement::Line: {
            QPen pen(ink, e.lineWidth * u, e.dash ? Qt::DashLine : Qt::SolidLine);
            p.setPen(pen);
            p.drawLine(QLineF(e.line.p1() * u, e.line.p2() * u));
            break;
        }
        case RenderedElement::Rect:
            // Width 0 has to mean no outline here, since a QPen of width 0 still draws a one-pixel
            // line.
            p.setPen(e.lineWidth > 0 ? QPen(ink, e.lineWidth * u) : QPen(Qt::NoPen));
            p.setBrush(e.fill.isEmpty() ? QBrush(Qt::NoBrush) : QBrush(colorOr(e.fill, Qt::white)));
            p.drawRect(r);
            // Reset so the fill does not carry over to later elements.
            p.setBrush(Qt::NoBrush);
            break;
        case RenderedElement::Image: {
            QRectF target = r;
            // The largest size that fits, centred: a 200 x 100 picture in a square box takes the
            // full width and half the height. A null picture skips this and draws nothing but its
            // borders.
            if (e.keepAspect && !e.image.isNull()) {
                QSizeF s = QSizeF(e.image.size()).scaled(r.size(), Qt::KeepAspectRatio);
                target = QRectF(r.center() - QPointF(s.width() / 2, s.height() / 2), s);
            }
            p.drawImage(target, e.image);
            drawBorders(p, r, e.border, e.lineWidth * u, ink);
            break;
        }
        case RenderedElement::Barcode:
            PaintBarcode(p, r, e.barcode, e.showText, ReportQFont(e.font));
            break;
        }
    }
    p.restore();
}

QImage RenderPageImage(const RenderedPage& page, double dpi) {
    const double pxPerMm = dpi / 25.4;
    // Rounds to whole pixels, at least one each way, as an empty image could not be painted on. A4
    // at 150 dpi gives 1240 x 1754.
    QImage img(qMax(1, int(page.size.width() * pxPerMm + 0.5)),
               qMax(1, int(page.size.height() * pxPerMm + 0.5)), QImage::Format_ARGB32_Premultiplied);
    const int dpm = int(dpi / 0.0254 + 0.5);
    // Set before the painter starts, since PaintReportPage() reads the resolution from the device.
    // Fonts are then laid out at the target dpi and k stays close to 1.
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    PaintReportPage(p, page, pxPerMm);
    p.end();
    return img;
}

bool ExportPdf(const RenderedDocument& doc, const QString& path, QString* error) {
    if (doc.pages.isEmpty()) {
        if (error) *error = QStringLiteral("报表没有页面");
        return false;
    }
    // The PDF is built in memory because its bytes are changed again before they reach the disk.
    // The inner block ends the writer and the buffer first, so the bytes are complete by then.
    QByteArray bytes;
    {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(1200);
        writer.setTitle(doc.title);
        writer.setCreator(QStringLiteral("Vendrel"));
        // The first page's layout has to be in place before begin(), which opens that page.
        writer.setPageLayout(layoutFor(doc.pages.first()));
        QPainter p;
        if (!p.begin(&writer)) {
            if (error) *error = QStringLiteral("无法写入文件：%1").arg(path);
            return false;
        }
        const double pxPerMm = writer.resolution() / 25.4;
        for (int i = 0; i < doc.pages.size(); ++i) {
            if (i > 0) {
                // The layout applies to the page that newPage() starts, so it is set first.
                writer.setPageLayout(layoutFor(doc.pages[i]));
                writer.newPage();
            }
            PaintReportPage(p, doc.pages[i], pxPerMm);
        }
        p.end();
    }
    // Copying text out of the file must give the characters printed, not look-alike radicals.
    RepairPdfTextMaps(bytes);
    // QSaveFile writes to a temporary file and replaces the target on commit(), so a failed export
    // leaves an existing file as it was. A short write counts as a failure too.
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit()) {
        if (error) *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    return true;
}

bool ExportPng(const RenderedDocument& doc, const QString& path, double dpi, QStringList* files,
               QString* error) {
    const QFileInfo fi(path);
    for (int i = 0; i < doc.pages.size(); ++i) {
        // Only the last extension is dropped: "out/a.b.png" is followed by "out/a.b_2.png". The
        // first name is used exactly as given.
        const QString name =
            i == 0 ? path : fi.path() + '/' + fi.completeBaseName() + '_' + QString::number(i + 1) + ".png";
        // A failure stops the export; pages saved before it stay on disk and in *files.
        if (!RenderPageImage(doc.pages[i], dpi).save(name, "PNG")) {
            if (error) *error = QStringLiteral("无法写入文件：%1").arg(name);
            return false;
        }
        if (files) files->append(name);
    }
    return true;
}

bool ExportHtml(const RenderedDocument& doc, const QString& path, QString* error) {
    QString html;
    // The padding in .t is written out here, so changing kTextPaddingX or kTextPaddingY does not
    // reach the HTML. Borders start at width 0 and border-box keeps padding and borders inside the
    // element's rectangle.
    html += "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + doc.title.toHtmlEscaped() +
            "</title>\n<style>\n"
            "body{background:#808080;margin:0;padding:5mm 0}\n"
            ".page{position:relative;background:#fff;margin:0 auto 5mm auto;overflow:hidden}\n"
            ".t{position:absolute;box-sizing:border-box;overflow:hidden;display:flex;padding:0.3mm 0.5mm;"
            "line-height:1.15;border-color:#000;border-style:solid;border-width:0}\n"
            ".t span{display:block;width:100%}\n"
            "svg{position:absolute;left:0;top:0}\nimg{position:absolute}\n"
            "</style></head><body>\n";
    for (const RenderedPage& page : doc.pages) {
        const double w = page.size.width(), h = page.size.height();
        html += QStringLiteral("<div class=\"page\" style=\"width:%1;height:%2\">\n").arg(mm(w), mm(h));
        // Lines and rectangles collect in one SVG per page, placed before the boxes. Text and
        // pictures therefore lie above them, whatever the order of the elements.
        QString svg;
        QString boxes;
        for (const RenderedElement& e : page.elements) {
            const QString color = e.color.isEmpty() ? QStringLiteral("#000") : e.color.toHtmlEscaped();
            switch (e.kind) {
            case RenderedElement::Text: {
                QString style =
                    QStringLiteral("left:%1;top:%2;width:%3;height:%4;")
                        .arg(mm(e.rect.x()), mm(e.rect.y()), mm(e.rect.width()), mm(e.rect.height()));
                // The name stands in single quotes inside a double-quoted attribute: single quotes
                // are removed, the rest is escaped.
                style += QStringLiteral("font-family:'%1';font-size:%2pt;")
                             .arg(QString(e.font.family).remove('\'').toHtmlEscaped())
                             .arg(e.font.size);
                if (e.font.bold) style += "font-weight:bold;";
                if (e.font.italic) style += "font-style:italic;";
                if (e.font.underline) style += "text-decoration:underline;";
                style += "color:" + color + ";";
                if (!e.fill.isEmpty()) style += "background:" + e.fill.toHtmlEscaped() + ";";
                style += e.valign == VAlign::Top      ? "align-items:flex-start;"
                         : e.valign == VAlign::Bottom ? "align-items:flex-end;"
                                                      : "align-items:center;";
                const QString sides = e.border.toUpper();
                const QString bw = mm(e.lineWidth);
                if (sides.contains('L')) style += "border-left-width:" + bw + ";";
                if (sides.contains('T')) style += "border-top-width:" + bw + ";";
                if (sides.contains('R')) style += "border-right-width:" + bw + ";";
                if (sides.contains('B')) style += "border-bottom-width:" + bw + ";";
                const QString align = e.align == HAlign::Center  ? "center"
                                      : e.align == HAlign::Right ? "right"
                                                                 : "left";
                // One arg() call with all the values replaces them in a single pass, so a "%1"
                // inside the report's text stays as it is. Both white-space modes keep spaces and
                // line breaks; pre-wrap also wraps long lines.
                boxes += QStringLiteral(
                             "<div class=\"t\" style=\"%1\"><span style=\"text-align:%2;white-space:%3\">%4"
                             "</span></div>\n")
                             .arg(style, align, e.wordWrap ? "pre-wrap" : "pre", e.text.toHtmlEscaped());
                break;
            }
            case RenderedElement::Line:
                svg +=
                    QStringLiteral(
                        "<line x1=\"%1\" y1=\"%2\" x2=\"%3\" y2=\"%4\" stroke=\"%5\" stroke-width=\"%6\"%7/>")
                        .arg(e.line.x1())
                        .arg(e.line.y1())
                        .arg(e.line.x2())
                        .arg(e.line.y2())
                        .arg(color)
                        .arg(e.lineWidth)
                        .arg(e.dash ? " stroke-dasharray=\"1,0.6\"" : "");
                break;
            case RenderedElement::Rect:
                svg += QStringLiteral("<rect x=\"%1\" y=\"%2\" width=\"%3\" height=\"%4\" stroke=\"%5\" "
                                      "stroke-width=\"%6\" fill=\"%7\"/>")
                           .arg(e.rect.x())
                           .arg(e.rect.y())
                           .arg(e.rect.width())
                           .arg(e.rect.height())
                           .arg(e.lineWidth > 0 ? color : QStringLiteral("none"))
                           .arg(e.lineWidth)
                           .arg(e.fill.isEmpty() ? QStringLiteral("none") : e.fill.toHtmlEscaped());
                break;
            case RenderedElement::Image:
            case RenderedElement::Barcode: {
                // Pictures and barcodes go in as images of their box at print resolution.
                RenderedPage one;
                // The element becomes a page of its own, just as large as its box, so it moves to
                // the origin. A box of 50 x 20 mm gives 591 x 236 pixels on white.
                one.size = e.rect.size();
                RenderedElement copy = e;
                copy.rect.moveTopLeft(QPointF(0, 0));
                one.elements << copy;
                const QImage img = RenderPageImage(one, 300);
                boxes += QStringLiteral(
                             "<img style=\"left:%1;top:%2;width:%3;height:%4\" src=\"%5\" alt=\"%6\">\n")
                             .arg(mm(e.rect.x()), mm(e.rect.y()), mm(e.rect.width()), mm(e.rect.height()),
                                  pngDataUri(img), e.text.toHtmlEscaped());
                break;
            }
            }
        }
        // The viewBox has the page's size in millimetres, so coordinates and line widths go in
        // unconverted. The SVG text is inserted last so that no later arg() searches it for
        // placeholders.
        html += QStringLiteral("<svg width=\"%1\" height=\"%2\" viewBox=\"0 0 %3 %4\">%5</svg>\n")
                    .arg(mm(w), mm(h))
                    .arg(w)
                    .arg(h)
                    .arg(svg);
        html += boxes + "</div>\n";
    }
    html += "</body></html>\n";
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(html.toUtf8()) < 0 || !f.commit()) {
        if (error) *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    return true;
}

bool ExportXlsx(const RenderedDocument& doc, const QString& path, QString* error) {
    // The rows: text elements of each printed band, split into lines by their top edge.
    QList<QList<const RenderedElement*>> rows;
    const int last = int(doc.pages.size()) - 1;
    for (int p = 0; p <= last; ++p) {
        const RenderedPage& page = doc.pages[p];
        // Groups the texts by printed band; the map's order makes rows follow the instance
        // numbers. The pointers refer into doc, which must not change meanwhile.
        QMap<int, QList<const RenderedElement*>> instances;
        QMap<int, BandType> typeOf;
        for (const RenderedElement& e : page.elements) {
            if (e.kind != RenderedElement::Text) continue;
            instances[e.bandInstance] << &e;
            typeOf[e.bandInstance] = e.band;
        }
        bool sawRow = false;
        for (auto it = instances.begin(); it != instances.end(); ++it) {
            const BandType t = typeOf[it.key()];
            // Page and column headers are kept from the first page, page footers from the last.
            if ((t == BandType::PageHeader || t == BandType::ColumnHeader) && p > 0) continue;
            if (t == BandType::PageFooter && p < last) continue;
            // On a later page, a data header before any master row repeats the one already
            // written. After a master row it starts new data and is kept.
            if (t == BandType::DataHeader && p > 0 && !sawRow) continue; // repeated on a new page
            if (t == BandType::MasterData) sawRow = true;
            QMap<int, QList<const RenderedElement*>> lines;
            for (const RenderedElement* e : it.value())
                lines[int(e->rect.top() * 2 + 0.5)] << e;
            for (auto l = lines.begin(); l != lines.end(); ++l)
                rows << l.value();
        }
    }
    // The columns: left edges of all cells, edges closer than 1.5 mm taken as one.
    QList<double> edges;
    double right = 0;
    for (const auto& row : rows)
        for (const RenderedElement* e : row) {
            edges << e->rect.left();
            right = qMax(right, e->rect.right());
        }
    std::sort(edges.begin(), edges.end());
    QList<double> cols;
    // The distance is measured from the first edge of a column, not from the previous edge: 10, 11
    // and 12 give columns at 10 and 12.
    for (double x : edges)
        if (cols.isEmpty() || x - cols.last() > 1.5) cols << x;
    // Finds the last column starting no more than 1.5 mm right of x. With columns at 10, 40 and
    // 70, x = 39 gives column 1 and x = 38 column 0.
    auto colOf = [&](double x) {
        int c = 0;
        for (int i = 0; i < cols.size(); ++i)
            if (cols[i] <= x + 1.5) c = i;
        return c;
    };

    // libxlsxwriter creates the file in workbook_close(), which also frees the workbook and its
    // formats, so nothing may return between here and there.
    lxw_workbook* wb = workbook_new(QFile::encodeName(path).constData());
    if (!wb) {
        if (error) *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    lxw_worksheet* ws = workbook_add_worksheet(wb, nullptr);
    QHash<QString, lxw_format*> formats;
    // Cells with the same alignment, boldness, border and wrapping share a format. A property
    // added to the format must also go into the key, or cells would get the wrong cached one. A
    // border on any side becomes a thin border on all four.
    auto formatFor = [&](const RenderedElement* e) {
        const QString key = QStringLiteral("%1|%2|%3|%4")
                                .arg(int(e->align))
                                .arg(e->font.bold)
                                .arg(e->border.isEmpty())
                                .arg(e->wordWrap);
        auto it = formats.find(key);
        if (it != formats.end()) return it.value();
        lxw_format* f = workbook_add_format(wb);
        format_set_align(f, e->align == HAlign::Center  ? LXW_ALIGN_CENTER
                            : e->align == HAlign::Right ? LXW_ALIGN_RIGHT
                                                        : LXW_ALIGN_LEFT);
        format_set_align(f, LXW_ALIGN_VERTICAL_CENTER);
        if (e->font.bold) format_set_bold(f);
        if (!e->border.isEmpty()) format_set_border(f, LXW_BORDER_THIN);
        if (e->wordWrap) format_set_text_wrap(f);
        formats.insert(key, f);
        return f;
    };
    for (int c = 0; c < cols.size(); ++c) {
        // A column reaches to the next one's left edge, the last to the rightmost edge of any
        // text. Excel counts widths in characters: 38 mm gives 20, and 2 is the minimum.
        const double width = (c + 1 < cols.size() ? cols[c + 1] : right) - cols[c];
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), qMax(2.0, width / 1.9), nullptr);
    }
    for (int r = 0; r < rows.size(); ++r) {
        QList<const RenderedElement*> row = rows[r];
        // Texts that fall into one cell are joined in this order, so they read from left to right.
        std::sort(row.begin(), row.end(), [](auto* a, auto* b) { return a->rect.left() < b->rect.left(); });
        QMap<int, QString> texts;
        QMap<int, const RenderedElement*> first;
        QMap<int, int> span;
        for (const RenderedElement* e : row) {
            const int c = colOf(e->rect.left());
            if (texts.contains(c)) {
                texts[c] += ' ' + e->text;
                first[c] = nullptr; // two texts in one cell: no longer a number
                continue;
            }
            texts[c] = e->text;
            first[c] = e;
            span[c] = colOf(e->rect.right() - 1.5) - c;
        }
        for (auto it = texts.begin(); it != texts.end(); ++it) {
            const int c = it.key();
            const RenderedElement* e = first[c];
            // A joined cell has no single source element and is written without a format.
            lxw_format* f = e ? formatFor(e) : nullptr;
            int to = c + span.value(c);
            // Lowering the limit also ends the loop: from column 0 to 3 with a text in column 2,
            // the merge covers 0 and 1.
            for (int k = c + 1; k <= to; ++k)
                if (texts.contains(k)) to = k - 1; // a neighbour's cell stops the merge
            // libxlsxwriter refuses to merge a single cell, so that case is written directly
            // below.
            if (to > c) {
                worksheet_merge_range(ws, lxw_row_t(r), lxw_col_t(c), lxw_row_t(r), lxw_col_t(to),
                                      it.value().toUtf8().constData(), f);
                // The merge stores text in its first cell; writing the number over it keeps the
                // merge and lets Excel calculate with the value. No number format is set, so the
                // report's own formatting of the figure is not carried over.
                if (e && e->number.isValid())
                    worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), e->number.toDouble(), f);
            } else if (e && e->number.isValid()) {
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), e->number.toDouble(), f);
            } else {
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c), it.value().toUtf8().constData(), f);
            }
        }
    }
    // Packing and writing happen here, so a path that cannot be written shows up now.
    if (workbook_close(wb) != LXW_NO_ERROR) {
        if (error) *error = QStringLiteral("无法写入文件：%1").arg(path);
        return false;
    }
    return true;
}

bool PrintDocument(const RenderedDocument& doc, QPrinter& printer, QString* error) {
    if (doc.pages.isEmpty()) {
        if (error) *error = QStringLiteral("报表没有页面");
        return false;
    }
    // Puts the origin at the corner of the paper instead of the printable area, matching the page
    // coordinates.
    printer.setFullPage(true);
    printer.setPageLayout(layoutFor(doc.pages.first()));
    QPainter p;
    if (!p.begin(&printer)) {
        if (error) *error = QStringLiteral("打印机无法使用：%1").arg(printer.printerName());
        return false;
    }
    // Uses the resolution of the printer as set up by the caller: 600 dpi gives 23.62 pixels per
    // millimetre.
    const double pxPerMm = printer.resolution() / 25.4;
    for (int i = 0; i < doc.pages.size(); ++i) {
        if (i > 0) {
            // As in the PDF export, the new size must be set before the page it is meant for
            // begins.
            printer.setPageLayout(layoutFor(doc.pages[i]));
            printer.newPage();
        }
        PaintReportPage(p, doc.pages[i], pxPerMm);
    }
    return p.end();
}
