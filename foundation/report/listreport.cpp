/*
 * Turns a list description or a grid into a printable A4 report. A view is reduced to its visible
 * columns and pixel widths, the model step reads captions and display texts and completes the
 * column list, and the template step lays out the bands in millimetres. Template and rows meet
 * through kListSet and the field names, so both must use the same ones. A separate helper exports
 * a list model's rows without building a template.
 */
#include "listreport.h"
#include "listmodel.h"
#include "reportexpr.h"
#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>

namespace {
constexpr double kDefaultColumnMm = 25;
constexpr double kRowNumberMm = 10;
constexpr double kPxToMm = 25.4 / 96.0; // grid widths are screen pixels

ReportItem cell(double x, double width, double height, const QString& text) {
    ReportItem it;
    it.type = ItemType::Text;
    it.x = x;
    it.width = width;
    it.height = height;
    it.text = text;
    it.border = "LTRB";
    it.lineWidth = 0.2;
    it.wordWrap = true;
    return it;
}

ReportItem line(double y, double width, double height, const QString& text, HAlign align, double size,
                bool bold) {
    ReportItem it;
    it.type = ItemType::Text;
    it.y = y;
    it.width = width;
    it.height = height;
    it.text = text;
    it.align = align;
    it.font = ReportFont{{}, size, bold};
    return it;
}
} // namespace

ReportTemplate BuildListTemplate(const ListReportSpec& spec) {
    ReportTemplate t;
    t.title = spec.title;
    double natural = spec.rowNumbers ? kRowNumberMm : 0;
    for (const ListReportColumn& c : spec.columns)
        natural += c.width > 0 ? c.width : kDefaultColumnMm;
    // Upright A4 leaves 190 mm between the margins, and an excess of up to 15 % is accepted before
    // the page is turned, so the limit is 218.5 mm. Eight default columns (200 mm) stay upright
    // and shrink to 23.75 mm each; nine (225 mm) go landscape and widen to about 30.8 mm.
    const bool landscape = spec.landscape || natural > 190 * 1.15;
    ApplyPaperPreset(t.page, "A4", landscape);
    const double usable = t.page.width - t.page.marginLeft - t.page.marginRight;
    // Columns are stretched as well as shrunk to fill the usable width; with no columns at all, 1
    // avoids a division by zero.
    const double scale = natural > 0 ? usable / natural : 1;
    t.font = ReportFont{kDefaultFontFamily, 9};

    ReportBand title;
    title.type = BandType::ReportTitle;
    double y = 0;
    title.items << line(y, usable, 10, ReportLiteral(spec.title), HAlign::Center, 16, true);
    y += 11;
    for (const QString& h : spec.headerLines) {
        title.items << line(y, usable, 5.5, ReportLiteral(h), HAlign::Left, 9, false);
        y += 5.5;
    }
    // Two header lines give 11 + 2 * 5.5 + 1 = 23 mm.
    title.height = y + 1;
    t.bands << title;

    ReportBand head, data, foot;
    head.type = BandType::DataHeader;
    head.dataSet = kListSet;
    head.repeatOnEveryPage = true;
    head.height = 7;
    data.type = BandType::MasterData;
    data.dataSet = kListSet;
    data.height = 6;
    foot.type = BandType::DataFooter;
    foot.dataSet = kListSet;
    foot.height = 6;
    bool hasFooter = false;

    double x = 0;
    // Adds one column to the header, data and footer bands at the same x and width, so the borders
    // line up down the page, then moves x on. The caption is made literal here; text and footer
    // are taken as expressions, so plain text must be escaped before it is passed in.
    auto addColumn = [&](double width, const QString& caption, const QString& text, HAlign align,
                         const QString& format, const QString& footer) {
        ReportItem h = cell(x, width, head.height, ReportLiteral(caption));
        h.align = HAlign::Center;
        h.font = ReportFont{{}, 0, true};
        h.fill = "#e8e8e8";
        h.stretch = true;
        h.canGrow = true;
        head.items << h;
        ReportItem d = cell(x, width, data.height, text);
        d.align = align;
        d.format = format;
        // One wrapped cell grows the whole band, and stretch makes its neighbours follow, so the
        // row keeps a closed frame.
        d.canGrow = true;
        d.stretch = true;
        data.items << d;
        ReportItem f = cell(x, width, foot.height, footer);
        f.align = align;
        f.format = format;
        f.font = ReportFont{{}, 0, true};
        f.canGrow = true;
        f.stretch = true;
        foot.items << f;
        x += width;
    };
    if (spec.rowNumbers)
        addColumn(kRowNumberMm * scale, QStringLiteral("序号"), "[Line]", HAlign::Center, {}, {});
    for (const ListReportColumn& c : spec.columns) {
        QString footer = ReportLiteral(c.footer);
        // A given footer text wins over the sum. A summed field c5 yields [SUM(list.c5)].
        if (footer.isEmpty() && c.sum) footer = "[SUM(" + kListSet + "." + c.field + ")]";
        hasFooter = hasFooter || !footer.isEmpty();
        addColumn((c.width > 0 ? c.width : kDefaultColumnMm) * scale, c.caption,
                  "[" + kListSet + "." + c.field + "]", c.align, c.format, footer);
    }
    t.bands << head << data;
    // Footer cells exist for every column by now, but without any footer text the band is left
    // out, so no empty totals row prints.
    if (hasFooter) t.bands << foot;

    if (!spec.footerLines.isEmpty()) {
        ReportBand summary;
        summary.type = BandType::Summary;
        double sy = 1;
        for (const QString& f : spec.footerLines) {
            summary.items << line(sy, usable, 5.5, ReportLiteral(f), HAlign::Left, 9, false);
            sy += 5.5;
        }
        summary.height = sy;
        t.bands << summary;
    }

    ReportBand pageFoot;
    pageFoot.type = BandType::PageFooter;
    pageFoot.height = 7;
    // Not passed through ReportLiteral, unlike the title and header lines, so that [Page] and
    // [TotalPages] are evaluated.
    pageFoot.items << line(1, usable, 5, spec.pageFooter, HAlign::Center, 9, false);
    t.bands << pageFoot;

    ReportDataSetInfo info;
    info.name = kListSet;
    for (const ListReportColumn& c : spec.columns)
        info.fields << c.field;
    t.dataSets << info;
    return t;
}

Report MakeListReport(const ListReportSpec& spec, const ReportDataSet& rows) {
    Report r(BuildListTemplate(spec));
    r.setDataSet(kListSet, rows);
    return r;
}

Report ListReportFromModel(const QAbstractItemModel& model, const QList<int>& columns,
                           const QList<int>& widthsPx, ListReportSpec spec,
                           const QHash<int, QString>& footer) {
    const bool ownColumns = spec.columns.isEmpty();
    QStringList fields;
    // Field names come from the model's column number (column 4 is c4), so they do not depend on
    // captions, which may be blank or repeated.
    for (int i = 0; i < columns.size(); ++i)
        fields << "c" + QString::number(columns[i]);
    QList<QVariantList> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        for (int c : columns)
            row << model.data(model.index(r, c), Qt::DisplayRole).toString();
        rows << row;
    }
    if (!ownColumns) {
        // The spec's columns describe the given model columns one by one.
        for (int i = 0; i < spec.columns.size() && i < columns.size(); ++i) {
            spec.columns[i].field = fields[i];
            if (spec.columns[i].caption.isEmpty())
                spec.columns[i].caption =
                    model.headerData(columns[i], Qt::Horizontal, Qt::DisplayRole).toString();
            if (spec.columns[i].footer.isEmpty()) spec.columns[i].footer = footer.value(columns[i]);
        }
        // Columns beyond the given model columns have no cells to show and are dropped. Model
        // columns beyond the spec's stay in the rows but are not printed.
        while (spec.columns.size() > columns.size())
            spec.columns.removeLast();
    } else {
        for (int i = 0; i < columns.size(); ++i) {
            const int c = columns[i];
            ListReportColumn col;
            col.field = fields[i];
            col.caption = model.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
            // 96 pixels become 25.4 mm; 0 lets BuildListTemplate use its default width.
            col.width = i < widthsPx.size() && widthsPx[i] > 0 ? widthsPx[i] * kPxToMm : 0;
            col.footer = footer.value(c);
            // Numbers stand right, as in the grid.
            const QVariant a =
                model.rowCount() ? model.data(model.index(0, c), Qt::TextAlignmentRole) : QVariant();
            // Decides the side when the model states no alignment. Thousands commas are removed
            // first, so 1,234.50 is tested as 1234.50, and blank cells have no say; a single other
            // text puts the column on the left.
            bool numeric = model.rowCount() > 0;
            for (const QVariantList& row : rows) {
                const QString v = row[i].toString().remove(',');
                if (!v.isEmpty() && !ReportValueIsNumber(v)) numeric = false;
            }
            const int flags = a.isValid() ? a.toInt() : 0;
            col.align = (flags & Qt::AlignRight) || (!a.isValid() && numeric) ? HAlign::Right
                        : (flags & Qt::AlignHCenter)                          ? HAlign::Center
                                                                              : HAlign::Left;
            spec.columns << col;
        }
    }
    return MakeListReport(spec, ReportDataSet(fields, rows));
}

Report ListReportFromView(const QTableView& view, ListReportSpec spec, const QHash<int, QString>& footer) {
    QList<int> columns, widths;
    const QAbstractItemModel* model = view.model();
    if (!model) return MakeListReport(spec, {});
    const QHeaderView* header = view.horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        // Walks by position on screen but stores logical numbers, since those are the model's
        // columns; a dragged column prints where the user put it.
        const int logical = header->logicalIndex(visual);
        if (view.isColumnHidden(logical) || header->isSectionHidden(logical)) continue;
        columns << logical;
        widths << view.columnWidth(logical);
    }
    return ListReportFromModel(*model, columns, widths, std::move(spec), footer);
}

ReportDataSet ListRowsDataSet(const ListModel& model) {
    QList<QVariantList> rows;
    for (int r = 0; r < model.rowCount(); ++r) {
        QVariantList row;
        // Each row follows the order of fields(), which is also the set's field list, so values
        // and names stay paired.
        for (const QString& f : model.fields())
            row << model.value(r, f);
        rows << row;
    }
    return ReportDataSet(model.fields(), rows);
}
