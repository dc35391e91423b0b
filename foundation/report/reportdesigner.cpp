/*
 * Edits a report template on a graphics scene where one scene unit is one millimetre. The model
 * m_tpl leads: the boxes, the band tree and the property fields are refilled from it by rebuild(),
 * and edits reach it through change(), which keeps the former state for undo and redraws. The
 * selection is a pair of indices, m_band and m_item, with -1 for none. openFile() has to come
 * before the window is run for a file, since it resets the model, undo list, selection and save
 * flag that a reused window still holds.
 */
#include "reportdesigner.h"
#include "datasource.h"
#include "programfolder.h"
#include "ui_reportdesigner.h"
#include "uikit.h"
#include <QDir>
#include <QFileInfo>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QHash>
#include <QKeyEvent>
#include <QPen>
#include <QPixmap>
#include <QTimer>
#include <cmath>

namespace {
// Screen pixels to the millimetre at the view's own zoom.
constexpr double kZoom = 3.0;
// Drags land on half millimetres.
constexpr double kSnap = 0.5;

// Rounds to the nearest multiple of kSnap: 7.3 / 0.5 is 14.6, which rounds to 15 and gives 7.5.
double snap(double mm) {
    return std::round(mm / kSnap) * kSnap;
}

// The switch has no default, so a compiler that warns about unhandled enumerators points here when
// a band type is added. The empty text at the end is for a value outside the cases.
QString bandCaption(BandType t) {
    switch (t) {
    case BandType::ReportTitle:
        return QStringLiteral("报表标题");
    case BandType::PageHeader:
        return QStringLiteral("页头");
    case BandType::ColumnHeader:
        return QStringLiteral("列头");
    case BandType::DataHeader:
        return QStringLiteral("数据头");
    case BandType::GroupHeader:
        return QStringLiteral("分组头");
    case BandType::MasterData:
        return QStringLiteral("主数据");
    case BandType::GroupFooter:
        return QStringLiteral("分组尾");
    case BandType::DataFooter:
        return QStringLiteral("数据尾");
    case BandType::Summary:
        return QStringLiteral("报表合计");
    case BandType::PageFooter:
        return QStringLiteral("页脚");
    }
    return {};
}

QString itemCaption(const ReportItem& it) {
    switch (it.type) {
    case ItemType::Text:
        return QStringLiteral("文本 ") + it.text;
    case ItemType::Barcode:
        return QStringLiteral("条码 ") + it.text;
    case ItemType::Line:
        return QStringLiteral("线条");
    case ItemType::Rect:
        return QStringLiteral("矩形");
    case ItemType::Picture:
        return QStringLiteral("图片 ") + it.file;
    }
    return {};
}

QString mmText(double v) {
    return QString::number(v, 'f', 1);
}

struct SourceField {
    QString field, caption;
};
// The static local is built at the first call, so sources can be registered at any time. Keys are
// lower-case data set names, and a lookup has to lower its name first, as fillProperties() does.
QHash<QString, QList<SourceField>>& designerSources() {
    static QHash<QString, QList<SourceField>> sources;
    return sources;
}

// This order is also the order of rows in comBandType, where the constructor uses indexOf() to
// preselect one. A band type left out here is not offered for adding.
const QList<BandType>& bandTypes() {
    static const QList<BandType> types{BandType::ReportTitle, BandType::PageHeader,  BandType::ColumnHeader,
                                       BandType::DataHeader,  BandType::GroupHeader, BandType::MasterData,
                                       BandType::GroupFooter, BandType::DataFooter,  BandType::Summary,
                                       BandType::PageFooter};
    return types;
}
} // namespace

// An item on the page: picked by a click, moved by a drag; the model changes when the drag ends.
class DesignerItemBox : public QGraphicsRectItem {
public:
    // The rectangle starts at 0,0 and rebuild() places the box with setPos(), so pos() is in scene
    // units and a drag changes it by millimetres whatever the zoom. The two indices are those the
    // model had at that rebuild.
    DesignerItemBox(TF_ReportDesigner* d, int band, int item, const QRectF& r)
        : QGraphicsRectItem(r), m_d(d), m_band(band), m_item(item) {
        setFlags(ItemIsMovable | ItemIsSelectable);
    }

protected:
    void mousePressEvent(QGraphicsSceneMouseEvent* e) override {
        // Taken before the drag begins, because the base class moves the item itself and the
        // distance is worked out only on release.
        m_start = pos();
        QGraphicsRectItem::mousePressEvent(e);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent* e) override {
        QGraphicsRectItem::mouseReleaseEvent(e);
        const QPointF delta = pos() - m_start;
        // Plain copies for the lambda, which must not touch this box: select() has already deleted
        // it by the time the move is made. With d as the context, the call is dropped if the
        // designer is destroyed first.
        TF_ReportDesigner* d = m_d;
        const int band = m_band, item = m_item;
        // The scene is rebuilt after a change, this box with it: act once the event is over.
        QTimer::singleShot(0, d, [d, band, item, delta] {
            // Selecting comes first because moveSelectedItem() works on the selection. A plain
            // click has a zero delta and stops there.
            d->select(band, item);
            if (!qFuzzyIsNull(delta.x()) || !qFuzzyIsNull(delta.y()))
                d->moveSelectedItem(snap(delta.x()), snap(delta.y()));
        });
    }

private:
    TF_ReportDesigner* m_d;
    int m_band, m_item;
    QPointF m_start;
};

// Only field names and captions are copied, so the source need not outlive the call. Registering a
// data set again, in whatever letter case, replaces its list.
void RegisterDesignerSource(const QString& dataSet, const DataSource& source) {
    QList<SourceField> fields;
    for (const SourceColumn& c : source.columns)
        fields << SourceField{c.spec.field, c.spec.caption};
    designerSources().insert(dataSet.toLower(), fields);
}

void ClearDesignerSources() {
    designerSources().clear();
}

ReportTemplate NewReportTemplate(const QString& title) {
    ReportTemplate t;
    t.title = title;
    ApplyPaperPreset(t.page, QStringLiteral("A4"));
    t.page.marginLeft = t.page.marginTop = t.page.marginRight = t.page.marginBottom = 10;
    ReportBand title1;
    title1.type = BandType::ReportTitle;
    title1.name = QStringLiteral("reportTitle");
    title1.height = 15;
    // No type is set for this band, so it keeps the one a ReportBand starts with. With the top
    // margin the two bands end at 10 + 15 + 8 = 33 mm.
    ReportBand data;
    data.name = QStringLiteral("masterData");
    data.height = 8;
    t.bands << title1 << data;
    return t;
}

bool DesignReportTemplate(const QString& path, QWidget* parent) {
    Q_UNUSED(parent);
    // A name that would lead outside the report folder has no path.
    if (path.isEmpty()) return false;
    // The window is shared between calls, so openFile() must reset it before it runs. The result
    // is true once any save has succeeded since then, even if later edits were given up on
    // closing.
    TF_ReportDesigner& d = WindowRegistry::get<TF_ReportDesigner>();
    d.openFile(path);
    Modal().run(d);
    return d.saved();
}

TF_ReportDesigner::TF_ReportDesigner(QWidget* parent)
    : TF_Base(parent), ui(new Ui::TF_ReportDesigner), m_scene(new QGraphicsScene(this)) {
    ui->setupUi(this);
    ui->viewPage->setScene(m_scene);
    ui->viewPage->scale(kZoom, kZoom);
    ui->viewPage->setBackgroundBrush(QColor(0xd0, 0xd0, 0xd0));
    for (BandType t : bandTypes())
        ui->comBandType->addItem(bandCaption(t), BandTypeName(t));
    ui->comBandType->setCurrentIndex(int(bandTypes().indexOf(BandType::MasterData)));
    for (const PaperPreset& p : PaperPresets())
        ui->comPaper->addItem(p.caption, p.name);
    // This entry has to stay last, since fillPaper() picks the last row for a paper name it cannot
    // find.
    ui->comPaper->addItem(QStringLiteral("自定义"), QStringLiteral("custom"));
    ui->treeBands->setHeaderHidden(true);

    onClick(ui->btnSave, &TF_ReportDesigner::btnSaveClick);
    onClick(ui->btnUndo, &TF_ReportDesigner::btnUndoClick);
    onClick(ui->btnAddBand, &TF_ReportDesigner::btnAddBandClick);
    onClick(ui->btnAddText, &TF_ReportDesigner::btnAddTextClick);
    onClick(ui->btnAddBarcode, &TF_ReportDesigner::btnAddBarcodeClick);
    onClick(ui->btnAddLine, &TF_ReportDesigner::btnAddLineClick);
    onClick(ui->btnAddRect, &TF_ReportDesigner::btnAddRectClick);
    onClick(ui->btnDelete, &TF_ReportDesigner::btnDeleteClick);
    onClick(ui->btnBackground, &TF_ReportDesigner::btnBackgroundClick);
    onClick(ui->btnClearBackground, &TF_ReportDesigner::btnClearBackgroundClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { close(); });
    // The signals activated and clicked come from the user's actions only, so fillPaper() can set
    // the combo and the check box without starting paperChosen() again.
    connect(ui->comPaper, &QComboBox::activated, this, [this] { paperChosen(); });
    connect(ui->chkLandscape, &QCheckBox::clicked, this, [this] { paperChosen(); });
    connect(ui->tPageWidth, &QLineEdit::editingFinished, this, [this] { applyProperty("pageWidth"); });
    connect(ui->tPageHeight, &QLineEdit::editingFinished, this, [this] { applyProperty("pageHeight"); });
    const QList<QPair<QLineEdit*, const char*>> fields{{ui->tName, "name"},
                                                       {ui->tX, "x"},
                                                       {ui->tY, "y"},
                                                       {ui->tW, "width"},
                                                       {ui->tH, "height"},
                                                       {ui->tText, "text"},
                                                       {ui->tBandHeight, "bandHeight"}};
    // The names are the keys applyProperty() compares with, so a new edit box needs an entry here
    // and a branch there.
    for (const auto& [edit, field] : fields) {
        const QString f = QString::fromLatin1(field);
        connect(edit, &QLineEdit::editingFinished, this, [this, f] { applyProperty(f); });
    }
    connect(ui->comDataSet, &QComboBox::textActivated, this, [this] { applyProperty("dataSet"); });
    connect(ui->treeBands, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* it) {
        select(it->data(0, Qt::UserRole).toInt(), it->data(0, Qt::UserRole + 1).toInt());
    });
    // text() returns a copy, which stays valid while the insertion refills this list and deletes
    // the clicked entry.
    connect(ui->listFields, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* it) { insertPlaceholder(it->text()); });
    connect(ui->listVars, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* it) { insertPlaceholder(it->text()); });
}

TF_ReportDesigner::~TF_ReportDesigner() {
    delete ui;
}

// A path without a file, or with one that cannot be read, starts a new template named after the
// file; in the second case the reason follows the path in lblFile. m_cleanState becomes equal to
// the model, so opening alone counts as no edit. The first band is selected if there is one.
void TF_ReportDesigner::openFile(const QString& path) {
    m_path = path;
    QString error;
    std::optional<ReportTemplate> t = QFileInfo::exists(path) ? LoadTemplateFile(path, &error) : std::nullopt;
    m_tpl = t ? *t : NewReportTemplate(QFileInfo(path).completeBaseName());
    m_cleanState = m_tpl;
    m_undo.clear();
    m_saved = false;
    m_band = m_tpl.bands.isEmpty() ? -1 : 0;
    m_item = -1;
    ui->lblFile->setText(QDir::toNativeSeparators(path) +
                         (error.isEmpty() ? QString() : QStringLiteral("（") + error + QStringLiteral("）")));
    setWindowTitle(QStringLiteral("报表设计器 - ") + QFileInfo(path).fileName());
    rebuild();
}

void TF_ReportDesigner::FormActivate() {
    rebuild();
}

bool TF_ReportDesigner::FormCloseQuery() {
    if (!modified()) return true;
    switch (AskYesNoCancel(QStringLiteral("模板已修改，是否保存？"))) {
    case MessageSeam::Answer::Yes:
        btnSaveClick();
        // m_saved may still be true from an earlier save, so modified() is asked as well: a save
        // that fails now leaves m_cleanState behind the model, and the window stays open.
        return m_saved && !modified();
    case MessageSeam::Answer::No:
        return true;
    default:
        return false;
    }
}

// Works on the live model after taking a full copy. An edit that leaves the template equal adds no
// undo step and redraws nothing, so callers may simply return from the edit to refuse a value.
// Since rebuild() runs inside this call, scene items and tree rows held from before are gone
// afterwards; callers therefore carry indices and not pointers.
void TF_ReportDesigner::change(const std::function<void(ReportTemplate&)>& edit) {
    ReportTemplate before = m_tpl;
    edit(m_tpl);
    if (m_tpl == before) return;
    m_undo << before;
    rebuild();
}

void TF_ReportDesigner::btnUndoClick() {
    if (m_undo.isEmpty()) return;
    m_tpl = m_undo.takeLast();
    // The restored template may be shorter than the selection expects. With band 2 selected of
    // three, undoing the insertion of that band leaves two, and the selection moves to band 1.
    // With no bands left it becomes -1, which also clears the item.
    if (m_band >= m_tpl.bands.size()) m_band = int(m_tpl.bands.size()) - 1;
    if (m_band < 0 || m_item >= m_tpl.bands[m_band].items.size()) m_item = -1;
    rebuild();
}

void TF_ReportDesigner::btnSaveClick() {
    QString error;
    if (!SaveTemplateFile(m_tpl, m_path, &error)) {
        ShowInfo(error.isEmpty() ? QStringLiteral("模板文件保存失败！") : error);
        return;
    }
    // Reached only after a successful write, so a failed one leaves both the flag and the
    // comparison state as they were. The undo list is kept, and steps from before the save can
    // still be taken back.
    m_saved = true;
    m_cleanState = m_tpl;
}

// Anything out of range becomes -1, and an item counts only within a valid band. This matters for
// the delayed calls from DesignerItemBox, whose indices date from an earlier rebuild. An item of
// -1 selects the band itself.
void TF_ReportDesigner::select(int band, int item) {
    m_band = band >= 0 && band < m_tpl.bands.size() ? band : -1;
    m_item = m_band >= 0 && item >= 0 && item < m_tpl.bands[m_band].items.size() ? item : -1;
    rebuild();
}

// Only negative indices are tested, so both must otherwise lie inside the model. The pointer
// refers into m_tpl and must not be kept across a change() that alters the lists.
ReportItem* TF_ReportDesigner::currentItem() {
    if (m_band < 0 || m_item < 0) return nullptr;
    return &m_tpl.bands[m_band].items[m_item];
}

// The sum is snapped, not just the distance, so an item off the grid lands on it: x 10.2 moved by
// 1.5 gives 11.7, which becomes 11.5. Positions stop at 0, the left and top edge of the band's
// content area.
void TF_ReportDesigner::moveSelectedItem(double dx, double dy) {
    if (!currentItem()) return;
    const int b = m_band, i = m_item;
    change([&](ReportTemplate& t) {
        ReportItem& it = t.bands[b].items[i];
        it.x = std::max(0.0, snap(it.x + dx));
        it.y = std::max(0.0, snap(it.y + dy));
    });
}

void TF_ReportDesigner::addItem(ItemType type) {
    if (m_band < 0) {
        ShowInfo(QStringLiteral("请先选择一个区域！"));
        return;
    }
    const int b = m_band;
    ReportItem it;
    it.type = type;
    switch (type) {
    case ItemType::Text:
        it.width = 30, it.height = 6, it.text = QStringLiteral("文本");
        break;
    case ItemType::Barcode:
        it.width = 50, it.height = 15, it.barcode = BarcodeKind::Code128;
        break;
    case ItemType::Line:
        it.width = 40, it.height = 0;
        break;
    default:
        it.width = 30, it.height = 10;
        break;
    }
    // The number is one more than the items of all bands together, so a template holding four
    // items gets "item5".
    int n = 1;
    for (const ReportBand& band : m_tpl.bands)
        n += int(band.items.size());
    it.name = QStringLiteral("item%1").arg(n);
    // The redraw inside change() still shows the old selection; the new item exists only after it,
    // at the end of the list, and is then selected by its index.
    change([&](ReportTemplate& t) { t.bands[b].items << it; });
    select(b, int(m_tpl.bands[b].items.size()) - 1);
}

void TF_ReportDesigner::btnAddTextClick() {
    addItem(ItemType::Text);
}
void TF_ReportDesigner::btnAddBarcodeClick() {
    addItem(ItemType::Barcode);
}
void TF_ReportDesigner::btnAddLineClick() {
    addItem(ItemType::Line);
}
void TF_ReportDesigner::btnAddRectClick() {
    addItem(ItemType::Rect);
}

void TF_ReportDesigner::btnAddBandClick() {
    // The optional is read without a test. That holds because the constructor filled the combo's
    // data with BandTypeName(), so whatever is offered there has to convert back through
    // BandTypeFromName().
    const BandType type = *BandTypeFromName(ui->comBandType->currentData().toString());
    ReportBand band;
    band.type = type;
    band.height = IsDataBand(type) ? 8 : 12;
    band.name = BandTypeName(type) + QString::number(m_tpl.bands.size() + 1);
    if (IsDataBand(type) && !m_tpl.dataSets.isEmpty()) band.dataSet = m_tpl.dataSets.first().name;
    // A new band goes right below the selected one, or to the end when none is selected. With band
    // 1 selected it becomes band 2 and the later ones move down.
    const int at = m_band >= 0 ? m_band + 1 : int(m_tpl.bands.size());
    change([&](ReportTemplate& t) { t.bands.insert(at, band); });
    select(at);
}

void TF_ReportDesigner::btnDeleteClick() {
    if (m_band < 0) return;
    const int b = m_band, i = m_item;
    if (i >= 0) {
        change([&](ReportTemplate& t) { t.bands[b].items.removeAt(i); });
        select(b);
    } else {
        change([&](ReportTemplate& t) { t.bands.removeAt(b); });
        select(std::min(b, int(m_tpl.bands.size()) - 1));
    }
}

void TF_ReportDesigner::btnBackgroundClick() {
    QString path =
        Files().openFile(this, QStringLiteral("背景图"), QStringLiteral("(*.png *.jpg *.jpeg *.bmp)"));
    if (path.isEmpty()) return;
    // Kept relative to the program folder when it lies there, so the template moves with it.
    const QString rel = QDir(ProgramPath(QString())).relativeFilePath(path);
    // A file outside the folder gives a path starting with "..", and then the absolute path is
    // kept. On Windows a file on another drive has no relative form, so rel is absolute already.
    if (!rel.startsWith(QLatin1String(".."))) path = rel;
    change([&](ReportTemplate& t) { t.page.background = path; });
}

void TF_ReportDesigner::btnClearBackgroundClick() {
    change([](ReportTemplate& t) { t.page.background.clear(); });
}

// Presets are applied by name together with the orientation. What ApplyPaperPreset() does not
// accept is handled as custom, where the sides are swapped only if the orientation really changes:
// 240 by 90 turned becomes 90 by 240, and choosing custom again leaves it so.
void TF_ReportDesigner::paperChosen() {
    const QString name = ui->comPaper->currentData().toString();
    const bool landscape = ui->chkLandscape->isChecked();
    change([&](ReportTemplate& t) {
        if (ApplyPaperPreset(t.page, name, landscape)) return;
        // A custom form keeps its size; turning it swaps the sides.
        t.page.paper = QStringLiteral("custom");
        t.page.continuous = false;
        if (landscape != t.page.landscape) std::swap(t.page.width, t.page.height);
        t.page.landscape = landscape;
    });
}

// One entry point for the edit boxes and the data set combo, told apart by the field name. The
// page size is handled first because it needs no selection, then the band's values, then those of
// the item; each stage returns when its selection is missing. m_filling keeps out signals raised
// while the fields are being filled.
void TF_ReportDesigner::applyProperty(const QString& field) {
    if (m_filling) return;
    auto number = [](QLineEdit* e, double* out) {
        bool ok = false;
        const double v = e->text().trimmed().toDouble(&ok);
        if (ok && v >= 0) *out = v;
        return ok && v >= 0;
    };
    const int b = m_band, i = m_item;
    change([&](ReportTemplate& t) {
        double v = 0;
        if (field == QLatin1String("pageWidth") || field == QLatin1String("pageHeight")) {
            QLineEdit* e = field == QLatin1String("pageWidth") ? ui->tPageWidth : ui->tPageHeight;
            if (!number(e, &v) || v <= 0) return;
            t.page.paper = QStringLiteral("custom");
            (field == QLatin1String("pageWidth") ? t.page.width : t.page.height) = v;
            return;
        }
        if (b < 0) return;
        ReportBand& band = t.bands[b];
        if (field == QLatin1String("bandHeight")) {
            if (number(ui->tBandHeight, &v) && v > 0) band.height = v;
            return;
        }
        if (field == QLatin1String("dataSet")) {
            band.dataSet = ui->comDataSet->currentText().trimmed();
            return;
        }
        if (i < 0) return;
        ReportItem& it = band.items[i];
        if (field == QLatin1String("name")) it.name = ui->tName->text().trimmed();
        if (field == QLatin1String("text")) it.text = ui->tText->text();
        if (field == QLatin1String("x") && number(ui->tX, &v)) it.x = v;
        if (field == QLatin1String("y") && number(ui->tY, &v)) it.y = v;
        if (field == QLatin1String("width") && number(ui->tW, &v)) it.width = v;
        if (field == QLatin1String("height") && number(ui->tH, &v)) it.height = v;
    });
    // A value refused above shows the model's again.
    fillProperties();
}

// With a text or barcode selected, the field is appended to its content: "A" and the field x give
// "A[x]". With a band or another kind of item selected, a new text box is made to hold it.
void TF_ReportDesigner::insertPlaceholder(const QString& name) {
    if (m_band < 0 || name.isEmpty()) return;
    const QString placeholder = QLatin1Char('[') + name + QLatin1Char(']');
    ReportItem* it = currentItem();
    if (it && (it->type == ItemType::Text || it->type == ItemType::Barcode)) {
        const int b = m_band, i = m_item;
        change([&](ReportTemplate& t) {
            ReportItem& x = t.bands[b].items[i];
            // A new box's sample text gives way to the field.
            x.text = x.text == QStringLiteral("文本") ? placeholder : x.text + placeholder;
        });
        return;
    }
    addItem(ItemType::Text);
    // Read again after addItem(), which has selected the new box. Adding and filling are two
    // changes, so undo first brings back the sample text and then removes the box.
    const int b = m_band, i = m_item;
    if (i >= 0) change([&](ReportTemplate& t) { t.bands[b].items[i].text = placeholder; });
}

// Adds the top margin and the heights of the bands before this one. With a margin of 10 and
// heights 15 and 8, the bands start at 10 and 25, and passing the band count gives the lower end,
// 33.
double TF_ReportDesigner::bandTop(int band) const {
    double y = m_tpl.page.marginTop;
    for (int i = 0; i < band && i < m_tpl.bands.size(); ++i)
        y += m_tpl.bands[i].height;
    return y;
}

// clear() deletes every scene item, so this must not run while one of them is still handling an
// event.
void TF_ReportDesigner::rebuild() {
    m_scene->clear();
    const ReportPageSetup& p = m_tpl.page;
    const double contentHeight = bandTop(int(m_tpl.bands.size())) + p.marginBottom;
    // Continuous paper, or a page without a height, is drawn just as long as its bands and margins
    // need.
    const double pageHeight = p.continuous || p.height <= 0 ? contentHeight : std::max(p.height, 1.0);
    m_scene->addRect(QRectF(0, 0, p.width, pageHeight), QPen(Qt::black, 0), QBrush(Qt::white));
    if (!p.background.isEmpty()) {
        // The counterpart of btnBackgroundClick(): a relative name is looked up in the program
        // folder.
        const QString file = QDir::isAbsolutePath(p.background) ? p.background : ProgramPath(p.background);
        QPixmap pix(file);
        if (!pix.isNull()) {
            auto* bg = m_scene->addPixmap(pix);
            // Turns image pixels into millimetres, so 2100 pixels on a 210 mm page are scaled by
            // 0.1. Width and height are scaled separately, and the picture fills the page whatever
            // its proportions.
            bg->setTransform(QTransform::fromScale(p.width / pix.width(), pageHeight / pix.height()));
            bg->setOpacity(0.35);
        }
    }
    const double width = p.width - p.marginLeft - p.marginRight;
    QFont small(kDefaultFontFamily);
    small.setPointSizeF(2.2);
    for (int b = 0; b < m_tpl.bands.size(); ++b) {
        const ReportBand& band = m_tpl.bands[b];
        const double top = bandTop(b);
        // A pen of width 0 is cosmetic and stays one pixel wide at every zoom. The band is red
        // only when it is selected itself, not when one of its items is.
        QPen pen(b == m_band && m_item < 0 ? QColor(Qt::red) : QColor(0x80, 0x80, 0xff), 0, Qt::DashLine);
        m_scene->addRect(QRectF(p.marginLeft, top, width, band.height), pen);
        auto* caption =
            m_scene->addSimpleText(bandCaption(band.type) + QLatin1Char(' ') + band.dataSet, small);
        caption->setBrush(QColor(0x80, 0x80, 0xff));
        caption->setPos(1, top);
        for (int i = 0; i < band.items.size(); ++i) {
            const ReportItem& it = band.items[i];
            // The minimum of 0.5 gives a line, whose height is 0, an area the mouse can hit. It
            // affects only the box and not the model.
            auto* box = new DesignerItemBox(this, b, i,
                                            QRectF(0, 0, std::max(it.width, 0.5), std::max(it.height, 0.5)));
            box->setPos(p.marginLeft + it.x, top + it.y);
            box->setPen(QPen(b == m_band && i == m_item ? QColor(Qt::red) : QColor(Qt::darkGray), 0));
            m_scene->addItem(box);
            if (it.type == ItemType::Text || it.type == ItemType::Barcode) {
                QFont f = small;
                f.setPointSizeF(std::max(1.5, m_tpl.fontOf(it).size * 0.3528)); // points to mm
                // As a child of the box the text follows it during a drag and is deleted with it.
                auto* text = new QGraphicsSimpleTextItem(
                    it.type == ItemType::Barcode ? QStringLiteral("▌▌▍▌ ") + it.text : it.text, box);
                text->setFont(f);
                text->setPos(0.3, 0);
            }
        }
    }
    m_scene->setSceneRect(QRectF(-10, -5, p.width + 20, pageHeight + 10));
    fillTree();
    fillPaper();
    fillProperties();
}

void TF_ReportDesigner::fillTree() {
    ui->treeBands->clear();
    for (int b = 0; b < m_tpl.bands.size(); ++b) {
        const ReportBand& band = m_tpl.bands[b];
        auto* top =
            new QTreeWidgetItem(ui->treeBands, {bandCaption(band.type) + QStringLiteral(" ") + band.name});
        // Each row stores its band and item index, with -1 as the item of a band's own row. The
        // itemClicked handler passes the pair straight to select(), so the numbering must match
        // the model's.
        top->setData(0, Qt::UserRole, b);
        top->setData(0, Qt::UserRole + 1, -1);
        for (int i = 0; i < band.items.size(); ++i) {
            auto* child = new QTreeWidgetItem(top, {itemCaption(band.items[i])});
            child->setData(0, Qt::UserRole, b);
            child->setData(0, Qt::UserRole + 1, i);
            if (b == m_band && i == m_item) ui->treeBands->setCurrentItem(child);
        }
        if (b == m_band && m_item < 0) ui->treeBands->setCurrentItem(top);
    }
    ui->treeBands->expandAll();
}

void TF_ReportDesigner::fillPaper() {
    m_filling = true;
    // An unknown paper name shows as the last entry, the custom one.
    const int at = ui->comPaper->findData(m_tpl.page.paper);
    ui->comPaper->setCurrentIndex(at >= 0 ? at : ui->comPaper->count() - 1);
    ui->chkLandscape->setChecked(m_tpl.page.landscape);
    ui->tPageWidth->setText(mmText(m_tpl.page.width));
    ui->tPageHeight->setText(mmText(m_tpl.page.height));
    m_filling = false;
}

void TF_ReportDesigner::fillProperties() {
    m_filling = true;
    const ReportItem* it = currentItem();
    // Disabling a box that has the focus can make it send editingFinished; m_filling stops
    // applyProperty() from taking that for input.
    for (QLineEdit* e : {ui->tName, ui->tX, ui->tY, ui->tW, ui->tH, ui->tText})
        e->setEnabled(it != nullptr);
    ui->tName->setText(it ? it->name : QString());
    ui->tX->setText(it ? mmText(it->x) : QString());
    ui->tY->setText(it ? mmText(it->y) : QString());
    ui->tW->setText(it ? mmText(it->width) : QString());
    ui->tH->setText(it ? mmText(it->height) : QString());
    ui->tText->setText(it ? it->text : QString());

    const ReportBand* band = m_band >= 0 ? &m_tpl.bands[m_band] : nullptr;
    ui->tBandHeight->setEnabled(band != nullptr);
    ui->tBandHeight->setText(band ? mmText(band->height) : QString());
    ui->comDataSet->clear();
    for (const ReportDataSetInfo& ds : m_tpl.dataSets)
        ui->comDataSet->addItem(ds.name);
    ui->comDataSet->setEnabled(band && IsDataBand(band->type));
    ui->comDataSet->setCurrentText(band ? band->dataSet : QString());

    // The fields of the band's data set; a band without one offers every data set's fields.
    ui->listFields->clear();
    // Data sets can share field names, so each name is listed once, in the order first met. Data
    // set names are compared without regard to case.
    QStringList fields;
    for (const ReportDataSetInfo& ds : m_tpl.dataSets)
        if (!band || band->dataSet.isEmpty() || ds.name.compare(band->dataSet, Qt::CaseInsensitive) == 0)
            for (const QString& f : ds.fields)
                if (!fields.contains(f)) fields << f;
    ui->listFields->addItems(fields);
    // Adds what a registered source offers beyond the template's own list. If the template has a
    // and b and the source b and c, the list shows a, b, c, and only c carries its caption as a
    // tooltip.
    if (band && !band->dataSet.isEmpty())
        for (const SourceField& f : designerSources().value(band->dataSet.toLower())) {
            if (fields.contains(f.field)) continue;
            fields << f.field;
            auto* item = new QListWidgetItem(f.field, ui->listFields);
            item->setToolTip(f.caption);
        }
    ui->listVars->clear();
    ui->listVars->addItems(m_tpl.variables);
    m_filling = false;
}

void TF_ReportDesigner::keyPressEvent(QKeyEvent* e) {
    // The arrow keys nudge the selected item while the page has the focus.
    if (focusWidget() == ui->viewPage && currentItem()) {
        // Ctrl makes the step ten times as long, 5 mm instead of 0.5. Each step that moves the
        // item is an undo step of its own.
        const double step = e->modifiers() & Qt::ControlModifier ? 5 : kSnap;
        switch (e->key()) {
        case Qt::Key_Left:
            moveSelectedItem(-step, 0);
            return;
        case Qt::Key_Right:
            moveSelectedItem(step, 0);
            return;
        case Qt::Key_Up:
            moveSelectedItem(0, -step);
            return;
        case Qt::Key_Down:
            moveSelectedItem(0, step);
            return;
        default:
            break;
        }
    }
    TF_Base::keyPressEvent(e);
}
