/*
 * Fills a template with variables and rows and paginates it in a single walk down the page. Each
 * band is first built as elements relative to its own corner, then placed at a vertical cursor,
 * and a band that doesn't fit closes the page and opens the next. Opening a page prints the
 * heading bands again and closing it adds the footer, so both share the cursor and page number
 * with the data bands. Page counts are put into the texts at the very end, once the number of
 * pages is known.
 */
#include "reportlayout.h"
#include "clock.h"
#include "dataaccess.h"
#include "programfolder.h"
#include "reportexpr.h"
#include <QDir>
#include <QFileInfo>
#include <QFontMetricsF>
#include <limits>
#include <numeric>

namespace {

// Text is measured at a fine resolution, close to the PDF writer's, so wrapping matches the paper.
constexpr double kMeasureDpi = 1200.0;
constexpr double kMeasurePxPerMm = kMeasureDpi / 25.4;

// Only the resolution of this image matters: font metrics take their dots per inch from the device
// they are given. 1200 dpi comes to 47244 dots per metre, which matches the 47.24 pixels per
// millimetre used to convert back.
const QImage& measureDevice() {
    static const QImage img = [] {
        QImage i(4, 4, QImage::Format_ARGB32);
        const int dpm = int(kMeasureDpi / 0.0254 + 0.5);
        i.setDotsPerMeterX(dpm);
        i.setDotsPerMeterY(dpm);
        return i;
    }();
    return img;
}

// An exact name wins; only then is case ignored. The pointer leads into the caller's hash, and
// other code compares such pointers to tell whether two names mean the same set.
const ReportDataSet* findSet(const ReportDataSets& sets, const QString& name) {
    auto it = sets.find(name);
    if (it != sets.end()) return &it.value();
    for (auto i = sets.begin(); i != sets.end(); ++i)
        if (i.key().compare(name, Qt::CaseInsensitive) == 0) return &i.value();
    return nullptr;
}

// Where the band being printed stands in its data.
struct Context {
    // Null for bands that belong to no data set (title, page header, footer, summary). Their
    // aggregates then run over whole sets and their fields read the first row.
    const ReportDataSet* ds = nullptr;
    QString dsName;
    int row = -1;       // current row, -1 outside rows
    int rangeStart = 0; // aggregates run over [rangeStart, rangeEnd) of the current set
    int rangeEnd = -1;  // -1: the whole set
};

struct BandInstance {
    QList<RenderedElement> elements; // relative to the band's top left corner
    double height = 0;
};

// Serves one run: the document, page number and cursor build up in the members. The template,
// variables and sets are held by reference and must outlive it.
class Layouter {
public:
    Layouter(const ReportTemplate& t, const ReportVariables& v, const ReportDataSets& s)
        : m_t(t), m_vars(v), m_sets(s) {}

    RenderedDocument run();

private:
    BandInstance instantiate(const ReportBand& band, const Context& ctx);
    QString evaluate(const ReportItem& item, const Context& ctx, QList<int>* totalAt, QVariant* number);
    QVariant valueOf(const ReportExpr& e, const Context& ctx, bool* isTotalPages);
    QVariant aggregate(const ReportExpr& e, const Context& ctx);
    QImage picture(const ReportItem& item, const Context& ctx);

    void place(const ReportBand* band, const Context& ctx);
    void append(BandInstance& inst);
    void startPage();
    void finishPage();
    double limit() const;
    void printData(const ReportBand& master);

    const ReportTemplate& m_t;
    const ReportVariables& m_vars;
    const ReportDataSets& m_sets;
    RenderedDocument m_doc;
    int m_page = -1;
    double m_y = 0;
    // The cursor position below the page's headings. A cursor still here means no further band has
    // been printed on the page, so breaking again would gain no room.
    double m_contentStart = 0;
    int m_instance = 0;
    // The data header to print again at the top of each new page, with the context it was first
    // printed in; null outside the data set it belongs to.
    const ReportBand* m_repeatHeader = nullptr;
    Context m_repeatCtx;
    // Keyed by full path; a null image is kept too, so a file that can't be read is tried and
    // reported once rather than for every row.
    QHash<QString, QImage> m_images;
    QList<QList<int>> m_marks; // per page: the elements that show the page count
};

// The lowest position a band may reach. The footer's room is held back under the same first-page
// condition that finishPage uses to print it, so the two must change together. A continuous roll
// has no limit and so never breaks.
double Layouter::limit() const {
    if (m_t.page.continuous) return std::numeric_limits<double>::max();
    double footer = 0;
    if (const ReportBand* f = m_t.band(BandType::PageFooter))
        if (m_page > 0 || f->printOnFirstPage) footer = f->height;
    return m_t.page.height - m_t.page.marginBottom - footer;
}

// On missing input the functions differ. Without the data set COUNT gives 0 and the others a null
// value; over no usable values SUM and AVG give 0, while MIN and MAX give null.
QVariant Layouter::aggregate(const ReportExpr& e, const Context& ctx) {
    const QString setName = e.dataSet.isEmpty() ? ctx.dsName : e.dataSet;
    const ReportDataSet* ds = findSet(m_sets, setName);
    if (!ds) return e.name == "COUNT" ? QVariant(0) : QVariant();
    int from = 0, to = ds->rowCount();
    // The group range holds only for the band's own set. An aggregate over another set, or in a
    // band without a range, covers all rows of that set.
    if (ds == ctx.ds && ctx.rangeEnd >= 0) {
        from = ctx.rangeStart;
        to = ctx.rangeEnd;
    }
    // COUNT counts rows, whatever their cells hold, so it needs no field and is answered before
    // the column is looked up.
    if (e.name == "COUNT") return to - from;
    const int col = ds->fieldIndex(e.field);
    if (col < 0) return QVariant();
    Decimal sum, best;
    int n = 0;
    for (int r = from; r < to; ++r) {
        const QVariant v = ds->value(r, col);
        Decimal d;
        // Null and empty cells are skipped without raising n, so they don't pull an average down:
        // 10, empty, 20 averages to 15. Other text is converted to a decimal.
        if (!ReportValueIsNumber(v, &d)) {
            if (v.isNull() || v.toString().isEmpty()) continue;
            d = Decimal::fromString(v.toString());
        }
        sum += d;
        if (n == 0 || (e.name == "MIN" && d < best) || (e.name == "MAX" && d > best)) best = d;
        ++n;
    }
    Decimal result = sum;
    if (e.name == "AVG") result = n ? sum / Decimal(n) : Decimal();
    if (e.name == "MIN" || e.name == "MAX") {
        if (!n) return QVariant();
        result = best;
    }
    return result.toString();
}

QVariant Layouter::valueOf(const ReportExpr& e, const Context& ctx, bool* isTotalPages) {
    switch (e.kind) {
    case ReportExpr::Builtin:
        if (e.name == "Page") return m_page + 1;
        // The count isn't known while pages are still being laid out, so the caller is told to
        // remember the position instead of receiving a value.
        if (e.name == "TotalPages") {
            *isTotalPages = true;
            return {};
        }
        // Counts from the first row of the set and doesn't start again in each group.
        if (e.name == "Line") return ctx.row >= 0 ? QVariant(ctx.row + 1) : QVariant();
        if (e.name == "Date") return Today();
        if (e.name == "Time") return Clock::now().toString(QStringLiteral("HH:mm:ss"));
        return NowText();
    case ReportExpr::Field: {
        const ReportDataSet* ds = findSet(m_sets, e.dataSet);
        if (!ds) return {};
        // A field of another set than the band's comes from that set's first row (a header set).
        const int row = (ds == ctx.ds && ctx.row >= 0) ? ctx.row : 0;
        return ds->value(row, e.field);
    }
    case ReportExpr::Aggregate:
        return aggregate(e, ctx);
    case ReportExpr::Variable:
        // A variable handed in hides a column of the same name; the column is used only while a
        // row is current.
        if (m_vars.contains(e.name)) return m_vars.value(e.name);
        if (ctx.ds && ctx.row >= 0 && ctx.ds->fieldIndex(e.name) >= 0) return ctx.ds->value(ctx.row, e.name);
        return {};
    }
    return {};
}

QString Layouter::evaluate(const ReportItem& item, const Context& ctx, QList<int>* totalAt,
                           QVariant* number) {
    // One pass over the template text: the values put in are not looked at again.
    QString out;
    const QList<ReportTextPart> parts = ParseReportText(item.text);
    for (const ReportTextPart& p : parts) {
        if (!p.placeholder) {
            out += p.text;
            continue;
        }
        bool total = false;
        const QVariant v = valueOf(ParseReportExpr(p.text), ctx, &total);
        if (total) {
            // Positions refer to the text without any counts in it. On page 3, a page number, a
            // slash and the count give "3/" with position 2, which becomes "3/12" when there are
            // 12 pages.
            if (totalAt) totalAt->append(int(out.size()));
            continue;
        }
        // A format written in the placeholder overrides the item's own.
        const QString format = p.format.isEmpty() ? item.format : p.format;
        out += FormatReportValue(v, format);
        Decimal d;
        // The number is kept only when the placeholder is the whole text. A value with words
        // around it, or one shown in the capital or a date format, stays text.
        if (number && parts.size() == 1 && ReportValueIsNumber(v, &d) && format != "capital" &&
            !format.startsWith("date:"))
            *number = d.toDouble();
    }
    return out;
}

QImage Layouter::picture(const ReportItem& item, const Context& ctx) {
    // An embedded picture takes precedence over a file name.
    if (!item.imageData.isEmpty()) {
        QImage img;
        img.loadFromData(QByteArray::fromBase64(item.imageData.toLatin1()));
        return img;
    }
    if (item.file.isEmpty()) return {};
    ReportItem pathItem;
    pathItem.text = item.file;
    const QString rel = evaluate(pathItem, ctx, nullptr, nullptr).trimmed();
    // The name may come from data (goods photos by code): it must stay inside the program folder.
    const QString clean = QDir::cleanPath(rel);
    // Cleaning folds inner steps first, so "photos/../../a.png" arrives here as "../a.png" and is
    // refused by its leading dots. Colons and backslashes are refused on every platform. A refused
    // name gives a null image, and the item is left out.
    if (clean.isEmpty() || QDir::isAbsolutePath(clean) || clean.startsWith("..") || clean.contains(':') ||
        clean.contains('\\'))
        return {};
    const QString full = ProgramPath(clean);
    auto it = m_images.find(full);
    if (it != m_images.end()) return it.value();
    QImage img;
    if (QFileInfo::exists(full) && !img.load(full))
        m_doc.warnings << QStringLiteral("图片无法读取：%1").arg(clean);
    m_images.insert(full, img);
    return img;
}

// Builds the band's elements in three steps: evaluate each item and measure what it needs, work
// out how far growth pushes the items below, then apply the shifts and the new height. Nothing
// here touches the cursor or the page, so place can call it again after a page break.
BandInstance Layouter::instantiate(const ReportBand& band, const Context& ctx) {
    BandInstance inst;
    inst.height = band.height;
    struct Geometry {
        double top, height, grown;
        bool stretch;
    };
    QList<Geometry> geo; // one per element: where the template put it and how tall it became
    for (const ReportItem& item : band.items) {
        RenderedElement e;
        e.band = band.type;
        e.rect = QRectF(item.x, item.y, item.width, item.height);
        e.lineWidth = item.lineWidth;
        e.color = item.color;
        e.fill = item.fill;
        e.border = item.border;
        e.dash = item.dash;
        switch (item.type) {
        case ItemType::Text: {
            e.kind = RenderedElement::Text;
            QList<int> totalAt;
            e.text = evaluate(item, ctx, &totalAt, &e.number);
            e.font = m_t.fontOf(item);
            e.align = item.align;
            e.valign = item.valign;
            e.wordWrap = item.wordWrap;
            if (item.canGrow) {
                // Measured inside the padding and then padded again, so the height fits the box as
                // drawn. A text box only grows; it never shrinks below its template height.
                const double needed =
                    MeasureTextHeight(e.text, e.font, item.width - 2 * kTextPaddingX, item.wordWrap) +
                    2 * kTextPaddingY;
                if (needed > e.rect.height()) e.rect.setHeight(needed);
            }
            e.pageCountAt = totalAt; // filled in once the pages are counted
            break;
        }
        case ItemType::Line:
            e.kind = RenderedElement::Line;
            e.line = QLineF(item.x, item.y, item.x + item.width, item.y + item.height);
            break;
        case ItemType::Rect:
            e.kind = RenderedElement::Rect;
            break;
        case ItemType::Picture:
            e.kind = RenderedElement::Image;
            e.image = picture(item, ctx);
            e.keepAspect = item.keepAspect;
            // Skips the appends at the end of the loop as well, which keeps geo and inst.elements
            // index for index the same. The later steps rely on that.
            if (e.image.isNull()) continue;
            break;
        case ItemType::Barcode: {
            e.kind = RenderedElement::Barcode;
            // The symbol is encoded right here, before page counts exist, so no positions are
            // collected for it.
            e.text = evaluate(item, ctx, nullptr, nullptr);
            e.barcode = EncodeBarcode(item.barcode, e.text);
            e.showText = item.showText;
            e.font = m_t.fontOf(item);
            break;
        }
        }
        // A line may run upwards with a negative height; its top and extent are normalised so it
        // compares like a box.
        const double h = item.type == ItemType::Line ? std::abs(item.height) : item.height;
        const double top = item.type == ItemType::Line ? qMin(item.y, item.y + item.height) : item.y;
        geo.append({top, h, item.type == ItemType::Line ? h : e.rect.height(), item.stretch});
        inst.elements << e;
    }

    // Text that grew pushes down what lies under it, so the rows of a box never overlap; cells
    // that start on one line follow the tallest of them, so a table row keeps one grid.
    const int n = int(geo.size());
    QList<int> order(n);
    std::iota(order.begin(), order.end(), 0);
    // Going from top to bottom means the shift of everything above an item is final when the item
    // is reached.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return geo[a].top < geo[b].top; });
    QList<double> shift(n, 0.0);
    for (int a = 0; a < n; ++a) {
        const int i = order[a];
        for (int b = 0; b < a; ++b) {
            const int j = order[b];
            // Only items that ended above this one in the template push it, with 0.01 mm of
            // tolerance. A text at 0 of height 5 that grew to 9 moves an item at 6 down by 4; a
            // neighbour that also starts at 0 stays. Adding shift[j] carries the push along a
            // chain, and the largest push wins.
            if (geo[j].top + geo[j].height <= geo[i].top + 0.01)
                shift[i] = qMax(shift[i], shift[j] + geo[j].grown - geo[j].height);
        }
    }
    double extra = 0;
    for (int i = 0; i < n; ++i) {
        double grown = geo[i].grown;
        // A stretching item takes the height of the tallest item starting on its line, so the
        // borders of a table row end together.
        if (geo[i].stretch)
            for (int k = 0; k < n; ++k)
                if (std::abs(geo[k].top - geo[i].top) < 0.01) grown = qMax(grown, geo[k].grown);
        geo[i].grown = grown;
        extra = qMax(extra, shift[i] + grown - geo[i].height);
    }
    // Adding the growth to the template height keeps the blank space under the lowest item. It has
    // to be set before the next loop, since stretched vertical rules run down to it.
    inst.height = band.height + extra;
    for (int i = 0; i < n; ++i) {
        RenderedElement& e = inst.elements[i];
        if (e.kind == RenderedElement::Line) {
            e.line.translate(0, shift[i]);
            // A vertical rule set to stretch runs down to the band's new bottom.
            if (geo[i].stretch && e.line.dx() == 0) e.line.setP2(QPointF(e.line.x2(), inst.height));
        } else {
            e.rect.moveTop(e.rect.top() + shift[i]);
            e.rect.setHeight(geo[i].grown);
        }
        // An item reaching past the band's edge still makes the band taller, so the next band
        // starts below it.
        inst.height = qMax(inst.height, e.kind == RenderedElement::Line ? qMax(e.line.y1(), e.line.y2())
                                                                        : e.rect.bottom());
    }
    return inst;
}

// A null band is ignored, so callers pass template lookups straight in. It relies on a page being
// open.
void Layouter::place(const ReportBand* band, const Context& ctx) {
    if (!band) return;
    BandInstance inst = instantiate(*band, ctx);
    if (inst.height <= 0 && inst.elements.isEmpty()) return;
    // The second condition lets a band taller than the page print on a fresh page instead of
    // asking for new pages without end.
    if (m_y + inst.height > limit() && m_y > m_contentStart + 0.001) {
        finishPage();
        startPage();
        inst = instantiate(*band, ctx); // the page number has changed
    }
    append(inst);
}

// Moves the elements from band to page coordinates and advances the cursor. It checks no limit;
// that is up to the caller.
void Layouter::append(BandInstance& inst) {
    RenderedPage& page = m_doc.pages[m_page];
    const QPointF origin(m_t.page.marginLeft, m_y);
    for (RenderedElement e : inst.elements) {
        e.bandInstance = m_instance;
        e.rect.translate(origin);
        e.line.translate(origin);
        // The index is taken before the element is added, so it is the one the element is about to
        // get.
        if (!e.pageCountAt.isEmpty()) m_marks[m_page].append(int(page.elements.size()));
        page.elements << e;
    }
    ++m_instance;
    m_y += inst.height;
}

// The page and its list of marks must exist before the first place call, because append writes to
// both. The title comes above the page header and only on the first page.
void Layouter::startPage() {
    ++m_page;
    m_instance = 0;
    RenderedPage page;
    page.size = QSizeF(m_t.page.width, m_t.page.height);
    m_doc.pages << page;
    m_marks.append(QList<int>());
    m_y = m_t.page.marginTop;
    m_contentStart = m_y;
    if (m_page == 0) place(m_t.band(BandType::ReportTitle), {});
    const ReportBand* header = m_t.band(BandType::PageHeader);
    if (header && (m_page > 0 || header->printOnFirstPage)) place(header, {});
    place(m_t.band(BandType::ColumnHeader), {});
    if (m_repeatHeader) place(m_repeatHeader, m_repeatCtx);
    // Moved below the headings, so the first band after them is printed here even if it doesn't
    // fit, as another page would offer no more room.
    m_contentStart = m_y;
}

void Layouter::finishPage() {
    const ReportBand* footer = m_t.band(BandType::PageFooter);
    if (footer && (m_page > 0 || footer->printOnFirstPage)) {
        // The footer sits at the bottom of a sheet, right under the content on a roll.
        if (!m_t.page.continuous) m_y = m_t.page.height - m_t.page.marginBottom - footer->height;
        // Appended directly rather than through place: limit() has already held back this room,
        // and place could start another page break from inside this one.
        BandInstance inst = instantiate(*footer, {});
        append(inst);
    }
    // A roll is cut to its content: with the cursor at 62 mm and a bottom margin of 5 the page
    // becomes 67 mm long.
    if (m_t.page.continuous) m_doc.pages[m_page].size.setHeight(m_y + m_t.page.marginBottom);
}

// Prints one master band's set with its header, footer and groups. Rows aren't sorted here: a
// group is a run of neighbouring rows with equal keys, so a value that comes back later opens a
// new group.
void Layouter::printData(const ReportBand& master) {
    const QString name = master.dataSet;
    const ReportDataSet* ds = findSet(m_sets, name);
    // Stands in for a set that wasn't given, so the data header and footer still print around no
    // rows. It is static because contexts keep a pointer to it.
    static const ReportDataSet empty;
    if (!ds) {
        m_doc.warnings << QStringLiteral("报表数据集未提供：%1").arg(name);
        ds = &empty;
    }
    const ReportBand* dataHeader = nullptr;
    const ReportBand* dataFooter = nullptr;
    struct Level {
        QString field;
        const ReportBand* header = nullptr;
        const ReportBand* footer = nullptr;
        int start = 0;
    };
    // Outermost group first, in the order the grouping fields first appear among the template's
    // bands. The first header and first footer for a field are used; a level may have just one of
    // them.
    QList<Level> levels;
    auto levelOf = [&](const QString& field) -> Level& {
        for (Level& l : levels)
            if (l.field.compare(field, Qt::CaseInsensitive) == 0) return l;
        levels.append(Level{field});
        return levels.last();
    };
    for (const ReportBand& b : m_t.bands) {
        if (b.dataSet.compare(name, Qt::CaseInsensitive) != 0) continue;
        if (b.type == BandType::DataHeader && !dataHeader) dataHeader = &b;
        if (b.type == BandType::DataFooter && !dataFooter) dataFooter = &b;
        if (b.type == BandType::GroupHeader && !levelOf(b.groupBy).header) levelOf(b.groupBy).header = &b;
        if (b.type == BandType::GroupFooter && !levelOf(b.groupBy).footer) levelOf(b.groupBy).footer = &b;
    }

    Context whole;
    whole.ds = ds;
    whole.dsName = name;
    const int n = ds->rowCount();
    whole.row = n > 0 ? 0 : -1;
    place(dataHeader, whole);
    // Set only after the header was placed. Were it set earlier, a page break while placing the
    // header would print it twice in a row.
    if (dataHeader && dataHeader->repeatOnEveryPage) {
        m_repeatHeader = dataHeader;
        m_repeatCtx = whole;
    }

    auto key = [&](int row, int level) { return ValueText(ds->value(row, levels[level].field)); };
    // A group ends where its own field or any outer group's field changes.
    auto changedAt = [&](int row) {
        // Gives the outermost level whose key differs from the row before, or the number of levels
        // when none does. It reads row - 1, so row must be at least 1.
        for (int l = 0; l < levels.size(); ++l)
            if (key(row, l) != key(row - 1, l)) return l;
        return int(levels.size());
    };
    // Looks ahead for the row after the group's last one, so a group header can show totals of
    // rows not printed yet. With keys A, A, B, A the group starting at row 0 ends at 2.
    auto groupEnd = [&](int start, int level) {
        int r = start + 1;
        while (r < n && changedAt(r) > level)
            ++r;
        return r;
    };
    auto groupCtx = [&](int level, int row, int from, int to) {
        Context c = whole;
        c.row = row;
        c.rangeStart = from;
        c.rangeEnd = to;
        return c;
    };
    // Inner groups close before outer ones. Each footer stands on the group's last row, so its
    // fields show that row's values, and aggregates over its own set cover the rows from the
    // group's start up to endRow.
    auto closeGroups = [&](int fromLevel, int endRow) {
        for (int l = int(levels.size()) - 1; l >= fromLevel; --l)
            place(levels[l].footer, groupCtx(l, endRow - 1, levels[l].start, endRow));
    };

    for (int r = 0; r < n; ++r) {
        const int level = r == 0 ? 0 : changedAt(r);
        // Footers must come before the loop below, which overwrites the start rows they still
        // need. With two levels, a change of the inner key alone closes and reopens level 1 and
        // leaves level 0 running.
        if (r > 0 && level < levels.size()) closeGroups(level, r);
        for (int l = level; l < levels.size(); ++l) {
            levels[l].start = r;
            place(levels[l].header, groupCtx(l, r, r, groupEnd(r, l)));
        }
        // Carries no range, so an aggregate in a master row covers the whole set rather than its
        // group.
        Context row = whole;
        row.row = r;
        place(&master, row);
    }
    if (n > 0) closeGroups(0, n);
    Context foot = whole;
    foot.row = n > 0 ? n - 1 : -1;
    place(dataFooter, foot);
    // Cleared after the data footer, so pages begun by later master bands or the summary don't
    // repeat this set's header.
    m_repeatHeader = nullptr;
}

// The first page is opened before any data and the last one closed after the summary, so even a
// report without rows yields a page.
RenderedDocument Layouter::run() {
    m_doc.title = m_t.title;
    startPage();
    for (const ReportBand* master : m_t.masterBands())
        printData(*master);
    place(m_t.band(BandType::Summary), {});
    finishPage();

    // Page counts are known only now.
    const QString total = QString::number(m_doc.pages.size());
    for (int p = 0; p < m_doc.pages.size(); ++p)
        for (int index : m_marks[p]) {
            RenderedElement& e = m_doc.pages[p].elements[index];
            QList<int> at = e.pageCountAt;
            // Inserting from the right leaves the earlier positions valid. For "/" with counts at
            // 0 and 1 and 12 pages, the text becomes "/12" and then "12/12".
            std::sort(at.begin(), at.end(), std::greater<int>());
            for (int pos : at)
                e.text.insert(pos, total);
            e.pageCountAt.clear();
        }
    return m_doc;
}

} // namespace

QFont ReportQFont(const ReportFont& f) {
    QFont font(f.family.isEmpty() ? kDefaultFontFamily : f.family);
    // A missing or negative size falls back to 9 points.
    font.setPointSizeF(f.size > 0 ? f.size : 9);
    font.setBold(f.bold);
    font.setItalic(f.italic);
    font.setUnderline(f.underline);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    // Latin and Chinese text needs no shaping; shaped, the CJK fonts swap in digit forms after
    // Latin letters ("Mate60") that have no character code, and a PDF's text layer loses them.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

// Uses the same font settings as ReportQFont gives any other caller, so measured and drawn text
// agree.
double MeasureTextHeight(const QString& text, const ReportFont& font, double widthMm, bool wordWrap) {
    const QFontMetricsF fm(ReportQFont(font), &measureDevice());
    // Empty text still needs one line, so a growing box without a value keeps at least that
    // height.
    if (text.isEmpty()) return fm.height() / kMeasurePxPerMm;
    // The width is held to at least 1 mm, since a narrow item can have nothing left after padding.
    // The height is practically unbounded, so the result is the text's full need.
    const QRectF box(0, 0, qMax(1.0, widthMm) * kMeasurePxPerMm, 1e7);
    const QRectF r =
        fm.boundingRect(box, (wordWrap ? Qt::TextWordWrap : 0) | Qt::AlignLeft | Qt::AlignTop, text);
    return r.height() / kMeasurePxPerMm;
}

QString RenderedPage::plainText() const {
    QStringList lines;
    for (const RenderedElement& e : elements)
        if (e.kind == RenderedElement::Text) lines << e.text;
    return lines.join('\n');
}

QString RenderedDocument::plainText() const {
    QStringList out;
    for (const RenderedPage& p : pages)
        out << p.plainText();
    // A form feed on a line of its own marks where one page ends and the next begins.
    return out.join("\n\f\n");
}

RenderedDocument LayoutReport(const ReportTemplate& tpl, const ReportVariables& vars,
                              const ReportDataSets& sets) {
    return Layouter(tpl, vars, sets).run();
}
