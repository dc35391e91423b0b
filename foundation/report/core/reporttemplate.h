#pragma once
// The print template: page, bands and the items placed on them, all measured in millimetres. It is
// plain data so the designer can build, change and save it, and it is stored as JSON text in the
// report/ folder (extension .vrt). Loading is strict: a file the layer cannot fully read is refused
// rather than half-loaded, so a designer never saves back a template with parts silently dropped.
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

inline const QString kTemplateExtension = QStringLiteral(".vrt");
inline const QString kTemplateFormatName = QStringLiteral("vendrel-report");
inline constexpr int kTemplateFormatVersion = 1;
inline const QString kDefaultFontFamily = QStringLiteral("Noto Sans CJK SC");

enum class BandType {
    ReportTitle,  // once, at the top of the first page
    PageHeader,   // top of every page
    ColumnHeader, // under the page header on every page
    DataHeader,   // before the rows of its data set (repeatable on every page)
    GroupHeader,  // when the group field of its data set changes
    MasterData,   // once per row of its data set
    GroupFooter,  // after the last row of a group
    DataFooter,   // after the last row of its data set
    Summary,      // once, after all data
    PageFooter,   // bottom of every page (right after the content on a roll)
};

enum class ItemType { Text, Line, Rect, Picture, Barcode };
enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };
enum class BarcodeKind { Ean13, Ean8, Code128, Code39 };

struct ReportFont {
    QString family;  // empty: the template's font
    double size = 0; // points; 0: the template's size
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const ReportFont&) const = default;
};

struct ReportItem {
    ItemType type = ItemType::Text;
    QString name;
    double x = 0, y = 0, width = 0, height = 0; // mm from the band's top left corner

    // Text and barcode: literal text with [placeholders] (see reportexpr.h).
    QString text;
    std::optional<ReportFont> font;
    HAlign align = HAlign::Left;
    VAlign valign = VAlign::Middle;
    bool wordWrap = false;
    bool canGrow = false;   // the item (and its band) grows to fit wrapped text
    bool stretch = false;   // the item takes the full height of its band when the band grew
    QString format;         // default number format of its placeholders ("0.00", "#,##0.00", "capital")
    QString border;         // sides drawn around the item: any of "L", "T", "R", "B"
    double lineWidth = 0.2; // mm: borders, lines, rectangles
    QString color;          // text or line colour, "#rrggbb"; empty: black
    QString fill;           // background, "#rrggbb"; empty: none

    // Line: from (x, y) to (x + width, y + height).
    bool dash = false;

    // Picture: a file under the program folder (placeholders allowed) or embedded image data.
    QString file;
    QString imageData; // base64 of a PNG or JPEG
    bool keepAspect = true;

    // Barcode.
    BarcodeKind barcode = BarcodeKind::Code128;
    bool showText = true;

    bool operator==(const ReportItem&) const = default;
};

struct ReportBand {
    BandType type = BandType::MasterData;
    QString name;
    double height = 10;             // mm
    QString dataSet;                // data bands: the row set they belong to
    QString groupBy;                // group header and footer: the field whose change starts a new group
    bool repeatOnEveryPage = false; // data header: printed again on each page the rows continue on
    bool printOnFirstPage = true;   // page header and footer
    QList<ReportItem> items;
    bool operator==(const ReportBand&) const = default;
};

struct ReportPageSetup {
    QString paper = QStringLiteral("A4"); // a preset name (PaperPresets) or "custom"
    bool landscape = false;
    double width = 210, height = 297; // mm, as printed (landscape already applied)
    double marginLeft = 10, marginTop = 10, marginRight = 10, marginBottom = 10;
    // Receipt rolls: one page whose height is the content's height; no page breaks.
    bool continuous = false;
    // A picture of a pre-printed form (a file under the program folder) that the designer shows
    // behind the page to place the fields on; it is never printed.
    QString background;
    bool operator==(const ReportPageSetup&) const = default;
};

// What the template expects to receive, for the designer's pickers; rendering does not need it.
struct ReportDataSetInfo {
    QString name;
    QStringList fields;
    bool operator==(const ReportDataSetInfo&) const = default;
};

struct ReportTemplate {
    QString title;
    ReportPageSetup page;
    ReportFont font{kDefaultFontFamily, 9};
    QStringList variables;
    QList<ReportDataSetInfo> dataSets;
    QList<ReportBand> bands; // in the order the designer shows them

    bool operator==(const ReportTemplate&) const = default;

    // The first band of a type (and data set, for data bands); null when absent.
    const ReportBand* band(BandType type, const QString& dataSet = {}) const;
    // The master data bands in template order.
    QList<const ReportBand*> masterBands() const;
    // The resolved font of an item.
    ReportFont fontOf(const ReportItem& item) const;
};

struct PaperPreset {
    QString name;
    QString caption;
    double width, height; // portrait, mm; height 0 for rolls
    bool continuous;
};
// A4, A5, the half and third continuous forms, the 58 mm and 80 mm receipt rolls, ...
const QList<PaperPreset>& PaperPresets();
const PaperPreset* FindPaperPreset(const QString& name);
// Sets paper, size, orientation and continuity from a preset; false for an unknown name.
bool ApplyPaperPreset(ReportPageSetup& page, const QString& name, bool landscape = false);

QString BandTypeName(BandType t);
std::optional<BandType> BandTypeFromName(const QString& name);
bool IsDataBand(BandType t);

// JSON text <-> template. Load refuses unknown band or item types, a wrong format name or a newer
// version, and says why in *error.
QByteArray TemplateToJson(const ReportTemplate& t);
std::optional<ReportTemplate> TemplateFromJson(const QByteArray& json, QString* error = nullptr);
std::optional<ReportTemplate> LoadTemplateFile(const QString& path, QString* error = nullptr);
bool SaveTemplateFile(const ReportTemplate& t, const QString& path, QString* error = nullptr);

// The file of a template under the program folder's report/ folder. Takes a stem ("spxs2") or a
// file name with any extension ("spxs2.fr3", "spxs2.vrt"), so the names the settings keep work as
// they are; empty when the name could leave the folder.
QString ReportTemplatePath(const QString& nameOrStem);
