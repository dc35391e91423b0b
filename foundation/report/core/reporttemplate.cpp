/*
 * Converts report templates between their structures in memory and the JSON text of a template
 * file, and holds the paper sizes and name rules that go with them. Saving goes from the template
 * through its bands to their items; loading takes the same path back and gives up at the first
 * unknown band, item or barcode type. Both directions share the name tables and the
 * default-constructed structures, so a change to either affects the reading of existing files.
 * ReportTemplatePath turns a report name from settings or callers into the path that can be given
 * to the load and save functions.
 */
#include "reporttemplate.h"
#include "programfolder.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

namespace {

// The spellings here are part of the file format: renaming one makes files that hold the old name
// fail to load. A band type without a row would be written with an empty type, which the reader
// refuses.
const QList<QPair<BandType, QString>>& bandNames() {
    static const QList<QPair<BandType, QString>> names = {
        {BandType::ReportTitle, "reportTitle"},   {BandType::PageHeader, "pageHeader"},
        {BandType::ColumnHeader, "columnHeader"}, {BandType::DataHeader, "dataHeader"},
        {BandType::GroupHeader, "groupHeader"},   {BandType::MasterData, "masterData"},
        {BandType::GroupFooter, "groupFooter"},   {BandType::DataFooter, "dataFooter"},
        {BandType::Summary, "summary"},           {BandType::PageFooter, "pageFooter"},
    };
    return names;
}

// Used for writing and reading alike, so a new item type needs its row here before it can be
// stored.
const QList<QPair<ItemType, QString>>& itemNames() {
    static const QList<QPair<ItemType, QString>> names = {
        {ItemType::Text, "text"},       {ItemType::Line, "line"},       {ItemType::Rect, "rect"},
        {ItemType::Picture, "picture"}, {ItemType::Barcode, "barcode"},
    };
    return names;
}

const QList<QPair<BarcodeKind, QString>>& barcodeNames() {
    static const QList<QPair<BarcodeKind, QString>> names = {
        {BarcodeKind::Ean13, "EAN13"},
        {BarcodeKind::Ean8, "EAN8"},
        {BarcodeKind::Code128, "CODE128"},
        {BarcodeKind::Code39, "CODE39"},
    };
    return names;
}

// A value missing from the list gives an empty name and no error.
template <class E> QString nameOf(const QList<QPair<E, QString>>& list, E v) {
    for (const auto& p : list)
        if (p.first == v) return p.second;
    return {};
}
// Case is ignored, so "PAGEHEADER" in a file edited by hand still loads. The empty result leaves
// the error message to the caller, which knows what kind of name it was reading.
template <class E> std::optional<E> valueOf(const QList<QPair<E, QString>>& list, const QString& name) {
    for (const auto& p : list)
        if (p.second.compare(name, Qt::CaseInsensitive) == 0) return p.first;
    return std::nullopt;
}

QString alignName(HAlign a) {
    return a == HAlign::Center ? "center" : a == HAlign::Right ? "right" : "left";
}
QString valignName(VAlign a) {
    return a == VAlign::Top ? "top" : a == VAlign::Bottom ? "bottom" : "middle";
}

// Writers leave out values equal to their defaults, so files stay short and readable; readers take
// the same defaults, so a load of a save gives the same template.
void putNum(QJsonObject& o, const char* key, double v, double def) {
    // The comparison is exact, so a number that differs from the default even slightly is written.
    if (v != def) o[key] = v;
}
void putStr(QJsonObject& o, const char* key, const QString& v, const QString& def = {}) {
    if (v != def) o[key] = v;
}
void putBool(QJsonObject& o, const char* key, bool v, bool def) {
    if (v != def) o[key] = v;
}

// An empty family and a size of 0 are left out; they mean "not set", and fontOf fills them in when
// the font is used.
QJsonObject fontToJson(const ReportFont& f) {
    QJsonObject o;
    putStr(o, "family", f.family);
    putNum(o, "size", f.size, 0);
    putBool(o, "bold", f.bold, false);
    putBool(o, "italic", f.italic, false);
    putBool(o, "underline", f.underline, false);
    return o;
}

ReportFont fontFromJson(const QJsonObject& o) {
    ReportFont f;
    f.family = o.value("family").toString();
    f.size = o.value("size").toDouble(0);
    f.bold = o.value("bold").toBool(false);
    f.italic = o.value("italic").toBool(false);
    f.underline = o.value("underline").toBool(false);
    return f;
}

QJsonObject itemToJson(const ReportItem& it) {
    // A fresh item supplies the defaults. Since values equal to them are not written, changing a
    // default in the structure also changes what existing files mean wherever the key is absent.
    const ReportItem d;
    QJsonObject o;
    o["type"] = nameOf(itemNames(), it.type);
    putStr(o, "name", it.name);
    // Position and size are written even when zero, so an item's place can be read from the file
    // directly.
    o["x"] = it.x;
    o["y"] = it.y;
    o["width"] = it.width;
    o["height"] = it.height;
    putStr(o, "text", it.text);
    // No "font" key means the item follows the template's font. An empty object is different: the
    // item then has a font of its own, with bold, italic and underline off.
    if (it.font) o["font"] = fontToJson(*it.font);
    if (it.align != d.align) o["align"] = alignName(it.align);
    if (it.valign != d.valign) o["valign"] = valignName(it.valign);
    putBool(o, "wordWrap", it.wordWrap, d.wordWrap);
    putBool(o, "canGrow", it.canGrow, d.canGrow);
    putBool(o, "stretch", it.stretch, d.stretch);
    putStr(o, "format", it.format);
    putStr(o, "border", it.border);
    putNum(o, "lineWidth", it.lineWidth, d.lineWidth);
    putStr(o, "color", it.color);
    putStr(o, "fill", it.fill);
    putBool(o, "dash", it.dash, d.dash);
    putStr(o, "file", it.file);
    putStr(o, "imageData", it.imageData);
    putBool(o, "keepAspect", it.keepAspect, d.keepAspect);
    // Written for each barcode, even of the default kind, and left out for other item types, whose
    // kind has no use.
    if (it.type == ItemType::Barcode) o["barcode"] = nameOf(barcodeNames(), it.barcode);
    putBool(o, "showText", it.showText, d.showText);
    return o;
}

// Only an unknown item or barcode type fails. A missing key, or one holding the wrong JSON type,
// takes the default given beside it. On failure the item may be partly filled and must be dropped.
bool itemFromJson(const QJsonObject& o, ReportItem& it, QString& error) {
    const ReportItem d;
    auto type = valueOf(itemNames(), o.value("type").toString());
    if (!type) {
        error = QStringLiteral("未知的报表元素类型：%1").arg(o.value("type").toString());
        return false;
    }
    it.type = *type;
    it.name = o.value("name").toString();
    it.x = o.value("x").toDouble(0);
    it.y = o.value("y").toDouble(0);
    it.width = o.value("width").toDouble(0);
    it.height = o.value("height").toDouble(0);
    it.text = o.value("text").toString();
    if (o.contains("font")) it.font = fontFromJson(o.value("font").toObject());
    const QString a = o.value("align").toString("left");
    // Unlike the type names, alignments are matched by exact case, and an unknown one becomes
    // left, or middle for the vertical one, without an error.
    it.align = a == "center" ? HAlign::Center : a == "right" ? HAlign::Right : HAlign::Left;
    const QString v = o.value("valign").toString("middle");
    it.valign = v == "top" ? VAlign::Top : v == "bottom" ? VAlign::Bottom : VAlign::Middle;
    it.wordWrap = o.value("wordWrap").toBool(d.wordWrap);
    it.canGrow = o.value("canGrow").toBool(d.canGrow);
    it.stretch = o.value("stretch").toBool(d.stretch);
    it.format = o.value("format").toString();
    it.border = o.value("border").toString();
    it.lineWidth = o.value("lineWidth").toDouble(d.lineWidth);
    it.color = o.value("color").toString();
    it.fill = o.value("fill").toString();
    it.dash = o.value("dash").toBool(d.dash);
    it.file = o.value("file").toString();
    it.imageData = o.value("imageData").toString();
    it.keepAspect = o.value("keepAspect").toBool(d.keepAspect);
    if (it.type == ItemType::Barcode) {
        // A barcode without a kind is read as CODE128, but a kind that is present and unknown
        // stops the load. For other item types a "barcode" key is not looked at.
        auto kind = valueOf(barcodeNames(), o.value("barcode").toString("CODE128"));
        if (!kind) {
            error = QStringLiteral("未知的条码类型：%1").arg(o.value("barcode").toString());
            return false;
        }
        it.barcode = *kind;
    }
    it.showText = o.value("showText").toBool(d.showText);
    return true;
}

// Items are stored in list order, which bandFromJson restores.
QJsonObject bandToJson(const ReportBand& b) {
    const ReportBand d;
    QJsonObject o;
    o["type"] = BandTypeName(b.type);
    putStr(o, "name", b.name);
    o["height"] = b.height;
    putStr(o, "dataSet", b.dataSet);
    putStr(o, "groupBy", b.groupBy);
    putBool(o, "repeatOnEveryPage", b.repeatOnEveryPage, d.repeatOnEveryPage);
    putBool(o, "printOnFirstPage", b.printOnFirstPage, d.printOnFirstPage);
    QJsonArray items;
    for (const ReportItem& it : b.items)
        items.append(itemToJson(it));
    o["items"] = items;
    return o;
}

// Fails on an unknown band type or on the first item that fails, passing that item's message up
// unchanged. The band is then incomplete, and TemplateFromJson drops it with the rest of the
// template.
bool bandFromJson(const QJsonObject& o, ReportBand& b, QString& error) {
    const ReportBand d;
    auto type = BandTypeFromName(o.value("type").toString());
    if (!type) {
        error = QStringLiteral("未知的报表区域类型：%1").arg(o.value("type").toString());
        return false;
    }
    b.type = *type;
    b.name = o.value("name").toString();
    b.height = o.value("height").toDouble(d.height);
    b.dataSet = o.value("dataSet").toString();
    b.groupBy = o.value("groupBy").toString();
    b.repeatOnEveryPage = o.value("repeatOnEveryPage").toBool(d.repeatOnEveryPage);
    b.printOnFirstPage = o.value("printOnFirstPage").toBool(d.printOnFirstPage);
    // A missing "items" key reads as an empty array, so a band without items is valid.
    for (const QJsonValue& v : o.value("items").toArray()) {
        ReportItem it;
        if (!itemFromJson(v.toObject(), it, error)) return false;
        b.items << it;
    }
    return true;
}

} // namespace

// Returns the first match in template order, or null. The data set counts only for data bands, is
// compared by exact case, and an empty one accepts any: asking for a PageHeader of "lines" finds
// the page header whatever its set. The pointer leads into the bands list, so it must not be kept
// across changes to that list.
const ReportBand* ReportTemplate::band(BandType type, const QString& dataSet) const {
    for (const ReportBand& b : bands)
        if (b.type == type && (!IsDataBand(type) || dataSet.isEmpty() || b.dataSet == dataSet)) return &b;
    return nullptr;
}

// The pointers refer to the template's own bands and are good only while the template lives and
// its band list is unchanged.
QList<const ReportBand*> ReportTemplate::masterBands() const {
    QList<const ReportBand*> out;
    for (const ReportBand& b : bands)
        if (b.type == BandType::MasterData) out << &b;
    return out;
}

// Family and size are each filled from the item, then the template, then the built-in default;
// bold, italic and underline come from the item alone once it has a font. With a template font of
// no family and size 0, an item font of size 12 without family prints in the default family at 12,
// and an item without a font at 9.
ReportFont ReportTemplate::fontOf(const ReportItem& item) const {
    ReportFont f = font;
    if (f.family.isEmpty()) f.family = kDefaultFontFamily;
    if (f.size <= 0) f.size = 9;
    if (!item.font) return f;
    ReportFont r = *item.font;
    if (r.family.isEmpty()) r.family = f.family;
    if (r.size <= 0) r.size = f.size;
    return r;
}

// Each row holds the stored name, the label, width and height in millimetres, and whether the
// paper has no fixed length. The fan-fold forms are not continuous in that sense, because each has
// a definite height; the rolls have height 0, which is valid only together with the continuous
// flag.
const QList<PaperPreset>& PaperPresets() {
    // The continuous forms are the 241 mm wide fan-fold paper of dot-matrix printers, torn at the
    // half (139.7 mm) or third (93.1 mm) of an 11 inch sheet.
    static const QList<PaperPreset> presets = {
        {"A4", "A4 (210×297)", 210, 297, false},
        {"A5", "A5 (148×210)", 148, 210, false},
        {"B5", "B5 (176×250)", 176, 250, false},
        {"half241", "二等分连续纸 (241×139.7)", 241, 139.7, false},
        {"third241", "三等分连续纸 (241×93.1)", 241, 93.1, false},
        {"full241", "整张连续纸 (241×279.4)", 241, 279.4, false},
        {"roll58", "58mm 小票卷纸", 58, 0, true},
        {"roll80", "80mm 小票卷纸", 80, 0, true},
    };
    return presets;
}

// The result points into a static list, so it stays valid until the program ends; null means that
// the name is no preset.
const PaperPreset* FindPaperPreset(const QString& name) {
    for (const PaperPreset& p : PaperPresets())
        if (p.name.compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

// An unknown name returns false before anything is changed. Otherwise paper, size, orientation and
// the continuous flag are set together, while margins and background stay as they were.
bool ApplyPaperPreset(ReportPageSetup& page, const QString& name, bool landscape) {
    const PaperPreset* p = FindPaperPreset(name);
    if (!p) return false;
    page.paper = p->name;
    page.continuous = p->continuous;
    // Rolls are never turned: swapping their sides would make the width 0. For A5 in landscape the
    // page becomes 210 wide and 148 high.
    page.landscape = landscape && !p->continuous;
    page.width = page.landscape ? p->height : p->width;
    page.height = page.landscape ? p->width : p->height;
    return true;
}

QString BandTypeName(BandType t) {
    return nameOf(bandNames(), t);
}
std::optional<BandType> BandTypeFromName(const QString& name) {
    return valueOf(bandNames(), name);
}

// These bands belong to a data set, and ReportTemplate::band compares the set name for them alone.
// A new band type tied to a set must be added here, or lookups by set would return the first band
// of its type.
bool IsDataBand(BandType t) {
    return t == BandType::DataHeader || t == BandType::GroupHeader || t == BandType::MasterData ||
           t == BandType::GroupFooter || t == BandType::DataFooter;
}

QByteArray TemplateToJson(const ReportTemplate& t) {
    const ReportPageSetup dp;
    QJsonObject root;
    // Format name and version are written without regard to defaults, since the reader checks both
    // before it takes anything else.
    root["format"] = kTemplateFormatName;
    root["version"] = kTemplateFormatVersion;
    putStr(root, "title", t.title);

    QJsonObject page;
    page["paper"] = t.page.paper;
    putBool(page, "landscape", t.page.landscape, dp.landscape);
    // Width and height are stored as already turned for landscape, and the reader takes them
    // without swapping. Because they are written each time, the size survives even where the paper
    // name is no preset.
    page["width"] = t.page.width;
    page["height"] = t.page.height;
    QJsonObject margins;
    margins["left"] = t.page.marginLeft;
    margins["top"] = t.page.marginTop;
    margins["right"] = t.page.marginRight;
    margins["bottom"] = t.page.marginBottom;
    page["margins"] = margins;
    putBool(page, "continuous", t.page.continuous, dp.continuous);
    putStr(page, "background", t.page.background);
    root["page"] = page;
    root["font"] = fontToJson(t.font);

    // Empty lists are left out; the reader gets an empty array for a missing key, so the result is
    // the same.
    if (!t.variables.isEmpty()) root["variables"] = QJsonArray::fromStringList(t.variables);
    if (!t.dataSets.isEmpty()) {
        QJsonArray sets;
        for (const ReportDataSetInfo& ds : t.dataSets) {
            QJsonObject o;
            o["name"] = ds.name;
            o["fields"] = QJsonArray::fromStringList(ds.fields);
            sets.append(o);
        }
        root["dataSets"] = sets;
    }
    QJsonArray bands;
    for (const ReportBand& b : t.bands)
        bands.append(bandToJson(b));
    root["bands"] = bands;
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// Checks run from the outside in: valid JSON, format name, version, page size, then the bands.
// Nothing of a template is returned after a failure. The error pointer may be null and is written
// only on failure, so callers must judge by the result and not by the text.
std::optional<ReportTemplate> TemplateFromJson(const QByteArray& json, QString* error) {
    QString err;
    auto fail = [&](const QString& text) -> std::optional<ReportTemplate> {
        if (error) *error = text;
        return std::nullopt;
    };
    QJsonParseError pe;
    QJsonDocument doc = QJsonDocument::fromJson(json, &pe);
    if (doc.isNull() || !doc.isObject())
        return fail(QStringLiteral("报表模板格式错误：%1（位置 %2）").arg(pe.errorString()).arg(pe.offset));
    const QJsonObject root = doc.object();
    if (root.value("format").toString() != kTemplateFormatName)
        return fail(QStringLiteral("不是报表模板文件"));
    // A newer file is refused because keys this reader does not know would be dropped silently. A
    // missing version counts as 0 and passes.
    if (root.value("version").toInt(0) > kTemplateFormatVersion)
        return fail(QStringLiteral("报表模板的版本比本程序新，请升级程序"));

    ReportTemplate t;
    const ReportPageSetup dp;
    t.title = root.value("title").toString();
    const QJsonObject page = root.value("page").toObject();
    t.page.paper = page.value("paper").toString(dp.paper);
    t.page.landscape = page.value("landscape").toBool(dp.landscape);
    t.page.continuous = page.value("continuous").toBool(dp.continuous);
    t.page.background = page.value("background").toString();
    // The preset has to come before the explicit sizes below, which override it one by one. A file
    // with paper "A4" and landscape alone gets 297×210; if it also gives a width of 200, the page
    // is 200×210. For an unknown paper name the structure's own size is the fallback.
    if (const PaperPreset* p = FindPaperPreset(t.page.paper)) {
        // A file that names only its paper gets the paper's size.
        t.page.width = t.page.landscape ? p->height : p->width;
        t.page.height = t.page.landscape ? p->width : p->height;
        if (!page.contains("continuous")) t.page.continuous = p->continuous;
    }
    t.page.width = page.value("width").toDouble(t.page.width);
    t.page.height = page.value("height").toDouble(t.page.height);
    const QJsonObject m = page.value("margins").toObject();
    t.page.marginLeft = m.value("left").toDouble(dp.marginLeft);
    t.page.marginTop = m.value("top").toDouble(dp.marginTop);
    t.page.marginRight = m.value("right").toDouble(dp.marginRight);
    t.page.marginBottom = m.value("bottom").toDouble(dp.marginBottom);
    // Checked after preset and explicit values are merged, so it judges the final size. A height
    // of 0 is accepted only for continuous paper, which has no fixed page length.
    if (t.page.width <= 0 || (!t.page.continuous && t.page.height <= 0))
        return fail(QStringLiteral("报表模板的纸张尺寸无效"));

    // Without this key the template keeps the font its structure starts with.
    if (root.contains("font")) t.font = fontFromJson(root.value("font").toObject());
    for (const QJsonValue& v : root.value("variables").toArray())
        t.variables << v.toString();
    for (const QJsonValue& v : root.value("dataSets").toArray()) {
        ReportDataSetInfo ds;
        ds.name = v.toObject().value("name").toString();
        for (const QJsonValue& f : v.toObject().value("fields").toArray())
            ds.fields << f.toString();
        t.dataSets << ds;
    }
    for (const QJsonValue& v : root.value("bands").toArray()) {
        ReportBand b;
        // One bad band fails the whole load, so a template cannot come back with bands silently
        // missing.
        if (!bandFromJson(v.toObject(), b, err)) return fail(err);
        t.bands << b;
    }
    return t;
}

// Errors in the content are reported by TemplateFromJson through the same pointer.
std::optional<ReportTemplate> LoadTemplateFile(const QString& path, QString* error) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("报表模板文件不存在：%1").arg(path);
        return std::nullopt;
    }
    return TemplateFromJson(f.readAll(), error);
}

bool SaveTemplateFile(const ReportTemplate& t, const QString& path, QString* error) {
    // Written through a temporary file, so a failed save leaves the old template whole.
    QSaveFile f(path);
    // The order of the chain matters: commit runs only after opening and writing succeeded, and it
    // is the step that puts the new file in place of the old. On an earlier failure the temporary
    // file is discarded when f goes out of scope.
    if (!f.open(QIODevice::WriteOnly) || f.write(TemplateToJson(t)) < 0 || !f.commit()) {
        if (error) *error = QStringLiteral("报表模板保存失败：%1").arg(f.errorString());
        return false;
    }
    return true;
}

// Reduces a name to its stem and adds the template extension, so "report\spxs.fr3", "spxs.fr3" and
// "spxs" all lead to the same file. Either kind of slash is accepted. A path through another
// folder keeps its folder part, and SafeFileInFolder decides about it.
QString ReportTemplatePath(const QString& nameOrStem) {
    QString name = nameOrStem.trimmed();
    const int slash = qMax(name.lastIndexOf('/'), name.lastIndexOf('\\'));
    // "report\spxs.fr3" as the settings and callers write it: only the file name counts.
    if (slash >= 0 && name.left(slash).compare("report", Qt::CaseInsensitive) == 0)
        name = name.mid(slash + 1);
    const int dot = name.lastIndexOf('.');
    // Only the last extension is cut: "a.b.fr3" becomes "a.b". A dot in first place is not taken
    // as the start of an extension, so the name does not become empty here.
    if (dot > 0) name = name.left(dot);
    // Blank input or just "report/" has no file name left and gives an empty path, which callers
    // have to expect.
    if (name.isEmpty()) return {};
    return SafeFileInFolder(ProgramPath("report"), name + kTemplateExtension);
}
