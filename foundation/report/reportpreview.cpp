/*
 * Lays out the report when the dialog is shown, keeps the result in m_doc and gives the view a
 * pointer to one of its pages to paint. Paging and zooming change m_page, m_zoom or m_fit and then
 * go through refresh(), which works out a fitted zoom, passes the page on and enables the paging
 * buttons. Because the view points into m_doc, replacing m_doc must be followed by setPage()
 * before the next paint. Printing and exporting are done by the Report, not from the pages on
 * screen.
 */
#include "reportpreview.h"
#include "errorhandler.h"
#include "messages.h"
#include "report.h"
#include "reportrender.h"
#include "ui_reportpreview.h"
#include "uikit.h"
#include <QFileInfo>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScrollBar>

namespace {
// Must stay in ascending order: zooming in takes the first larger step, zooming out scans from the
// end for the first smaller one.
constexpr double kZoomSteps[] = {0.25, 0.5, 0.75, 1.0, 1.25, 1.5, 2.0, 3.0, 4.0};
constexpr int kPageGap = 12; // grey border around the sheet, px
} // namespace

ReportPageView::ReportPageView(QWidget* parent) : QWidget(parent) {
    setObjectName("pageView");
    // Qt no longer clears the background, so paintEvent() has to cover the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

double ReportPageView::pxPerMm() const {
    return m_zoom * logicalDpiY() / 25.4;
}

// The page is kept by pointer and must live until the next call; null leaves a grey area of A4
// size. At 96 dpi and zoom 1 a millimetre is 3.78 px, so A4 gives 793 + 24 by 1122 + 24 px.
void ReportPageView::setPage(const RenderedPage* page, double zoom) {
    m_page = page;
    m_zoom = zoom;
    const QSizeF mm = page ? page->size : QSizeF(210, 297);
    resize(int(mm.width() * pxPerMm()) + 2 * kPageGap, int(mm.height() * pxPerMm()) + 2 * kPageGap);
    // A resize to the same size causes no repaint, so turning to a page of equal size needs this.
    update();
}

void ReportPageView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0x80, 0x80, 0x80));
    if (!m_page) return;
    const QRect sheet(kPageGap, kPageGap, width() - 2 * kPageGap, height() - 2 * kPageGap);
    p.fillRect(sheet.translated(3, 3), QColor(0x50, 0x50, 0x50));
    p.fillRect(sheet, Qt::white);
    // PaintReportPage() draws from the painter's origin, so the origin moves to the sheet's
    // corner, inside the grey border.
    p.translate(sheet.topLeft());
    PaintReportPage(p, *m_page, pxPerMm());
}

TF_ReportPreview::TF_ReportPreview(QWidget* parent) : QDialog(parent), ui(new Ui::TF_ReportPreview) {
    ui->setupUi(this);
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    m_view = new ReportPageView;
    ui->scrollPages->setWidget(m_view);
    ui->scrollPages->setBackgroundRole(QPalette::Dark);
    // Matches the initial m_fit of 1, page width.
    ui->comZoom->setCurrentIndex(1);

    auto* menu = new QMenu(ui->btnExport);
    menu->setObjectName("menuExport");
    const QList<QPair<QString, QString>> kinds = {{"PDF 文件(&P)", "pdf"},
                                                  {"图片 PNG(&G)", "png"},
                                                  {"网页 HTML(&H)", "html"},
                                                  {"Excel 文件(&X)", "xlsx"}};
    for (const auto& k : kinds) {
        QAction* a = menu->addAction(k.first);
        a->setObjectName("actExport_" + k.second);
        // A copy for the lambda, which outlives the loop variable and the list.
        const QString suffix = k.second;
        ConnectGuarded(a, &QAction::triggered, this, [this, suffix] { exportTo(suffix); });
    }
    ui->btnExport->setMenu(menu);

    ConnectGuarded(ui->btnPrint, &QToolButton::clicked, this, [this] { btnPrintClick(); });
    connect(ui->btnClose, &QToolButton::clicked, this, [this] { reject(); });
    connect(ui->btnFirst, &QToolButton::clicked, this, [this] { showPage(0); });
    connect(ui->btnPrior, &QToolButton::clicked, this, [this] { showPage(m_page - 1); });
    connect(ui->btnNext, &QToolButton::clicked, this, [this] { showPage(m_page + 1); });
    connect(ui->btnLast, &QToolButton::clicked, this, [this] { showPage(m_doc.pageCount() - 1); });
    connect(ui->edtPage, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    connect(ui->comZoom, &QComboBox::activated, this, [this] { comZoomChange(); });
    // The 0.01 margin keeps a zoom already on a step from choosing that step again. From a fitted
    // 1.1, in goes to 1.25 and out to 1.0; past either end of the table nothing happens.
    connect(ui->btnZoomIn, &QToolButton::clicked, this, [this] {
        for (double z : kZoomSteps)
            if (z > m_zoom + 0.01) return setZoom(z);
    });
    connect(ui->btnZoomOut, &QToolButton::clicked, this, [this] {
        for (int i = int(std::size(kZoomSteps)) - 1; i >= 0; --i)
            if (kZoomSteps[i] < m_zoom - 0.01) return setZoom(kZoomSteps[i]);
    });
}

TF_ReportPreview::~TF_ReportPreview() {
    delete ui;
}

// The dialog does not own the report, so the caller keeps it alive or passes null here. A new
// report is rendered at the next FormActivate().
void TF_ReportPreview::setReport(Report* report) {
    m_report = report;
    if (!report) {
        m_doc = RenderedDocument();
        m_view->setPage(nullptr, m_zoom);
    }
}

void TF_ReportPreview::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Guard([this] { FormActivate(); });
}

void TF_ReportPreview::FormActivate() {
    m_doc = m_report ? m_report->render() : RenderedDocument();
    setWindowTitle(m_doc.title.isEmpty() ? QStringLiteral("打印预览")
                                         : QStringLiteral("打印预览 - ") + m_doc.title);
    m_page = 0;
    // Changing the maximum or the value would emit valueChanged and call showPage() halfway
    // through the setup. The box counts from 1, m_page from 0.
    ui->edtPage->blockSignals(true);
    ui->edtPage->setMaximum(qMax(1, m_doc.pageCount()));
    ui->edtPage->setValue(1);
    ui->edtPage->blockSignals(false);
    ui->btnPrint->setEnabled(m_report != nullptr && m_doc.pageCount() > 0);
    ui->btnExport->setEnabled(m_report != nullptr && m_doc.pageCount() > 0);
    refresh();
}

// Returns the zoom at which the page fills the viewport, less the grey border and 4 spare pixels.
// At 96 dpi a viewport 828 px wide leaves 800 px, and A4 is 793.7 px wide, so page width gives
// about 1.01.
double TF_ReportPreview::fitZoom(bool wholePage) const {
    if (m_doc.pages.isEmpty()) return 1;
    const QSizeF mm = m_doc.pages[m_page].size;
    const double perMm = logicalDpiY() / 25.4;
    const QSize area = ui->scrollPages->viewport()->size() - QSize(2 * kPageGap + 4, 2 * kPageGap + 4);
    const double byWidth = area.width() / (mm.width() * perMm);
    const double byHeight = area.height() / (mm.height() * perMm);
    return qBound(0.1, wholePage ? qMin(byWidth, byHeight) : byWidth, 8.0);
}

void TF_ReportPreview::refresh() {
    if (m_fit >= 0) m_zoom = fitZoom(m_fit == 0);
    const bool any = !m_doc.pages.isEmpty();
    m_view->setPage(any ? &m_doc.pages[m_page] : nullptr, m_zoom);
    ui->labPage->setText(QStringLiteral("共 %1 页").arg(m_doc.pageCount()));
    ui->btnFirst->setEnabled(m_page > 0);
    ui->btnPrior->setEnabled(m_page > 0);
    ui->btnNext->setEnabled(m_page + 1 < m_doc.pageCount());
    ui->btnLast->setEnabled(m_page + 1 < m_doc.pageCount());
}

void TF_ReportPreview::showPage(int page) {
    if (m_doc.pages.isEmpty()) return;
    // Callers may pass -1 or the page count; the clamp turns these into the first or last page.
    m_page = qBound(0, page, m_doc.pageCount() - 1);
    ui->edtPage->blockSignals(true);
    ui->edtPage->setValue(m_page + 1);
    ui->edtPage->blockSignals(false);
    refresh();
    ui->scrollPages->verticalScrollBar()->setValue(0);
}

void TF_ReportPreview::setZoom(double zoom) {
    // Leaves the fit mode first, otherwise refresh() would overwrite m_zoom with a fitted value.
    m_fit = -1;
    m_zoom = qBound(0.1, zoom, 8.0);
    const int percent = int(m_zoom * 100 + 0.5);
    // 1.25 selects the entry "125%" if the list has it; other values appear as edit text. Neither
    // emits activated, so comZoomChange() is not called back.
    const int idx = ui->comZoom->findText(QString::number(percent) + "%");
    if (idx >= 0)
        ui->comZoom->setCurrentIndex(idx);
    else
        ui->comZoom->setEditText(QString::number(percent) + "%");
    refresh();
}

void TF_ReportPreview::comZoomChange() {
    const int idx = ui->comZoom->currentIndex();
    // The first two entries are the fit modes and their index is the m_fit value. Other text is
    // read as a percentage: "130%" gives 1.3, while text that is no positive number leaves the
    // zoom alone.
    if (idx == 0 || idx == 1) {
        m_fit = idx;
        refresh();
        return;
    }
    QString t = ui->comZoom->currentText();
    t.remove('%');
    bool ok = false;
    const double percent = t.toDouble(&ok);
    if (ok && percent > 0) setZoom(percent / 100);
}

void TF_ReportPreview::btnPrintClick() {
    if (!m_report) return;
    PrintOptions options;
    options.showDialog = true;
    // A false result without an error text stays silent.
    if (!m_report->print(options, this) && !m_report->lastError().isEmpty()) ShowInfo(m_report->lastError());
}

void TF_ReportPreview::exportTo(const QString& suffix) {
    if (!m_report) return;
    static const QHash<QString, QString> filters = {{"pdf", "PDF 文件 (*.pdf)"},
                                                    {"png", "PNG 图片 (*.png)"},
                                                    {"html", "网页文件 (*.html *.htm)"},
                                                    {"xlsx", "Excel 文件 (*.xlsx)"}};
    QString name = m_doc.title.isEmpty() ? QStringLiteral("报表") : m_doc.title;
    // Drops characters that file names cannot hold on Windows: the title "A/B: 1" suggests "AB 1".
    name.remove(QRegularExpression(QStringLiteral("[\\\\/:*?\"<>|]")));
    QString path = Files().saveFile(this, QStringLiteral("导出"), name + '.' + suffix, filters.value(suffix));
    if (path.isEmpty()) return;
    // "list" becomes "list.pdf"; an extension the user typed is kept. The format follows the menu
    // entry, not that extension.
    if (QFileInfo(path).suffix().isEmpty()) path += '.' + suffix;
    bool ok = false;
    if (suffix == "png")
        ok = m_report->exportPng(path);
    else if (suffix == "html")
        ok = m_report->exportHtml(path);
    else if (suffix == "xlsx")
        ok = m_report->exportXlsx(path);
    else
        ok = m_report->exportPdf(path);
    if (!ok) ShowInfo(m_report->lastError());
}

void TF_ReportPreview::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_PageDown:
        showPage(m_page + 1);
        return;
    case Qt::Key_PageUp:
        showPage(m_page - 1);
        return;
    case Qt::Key_Home:
        // Without Ctrl, Home and End go on to the base class.
        if (e->modifiers() & Qt::ControlModifier) return showPage(0);
        break;
    case Qt::Key_End:
        if (e->modifiers() & Qt::ControlModifier) return showPage(m_doc.pageCount() - 1);
        break;
    case Qt::Key_P:
        if (e->modifiers() & Qt::ControlModifier) return Guard([this] { btnPrintClick(); });
        break;
    default:
        break;
    }
    QDialog::keyPressEvent(e);
}

void TF_ReportPreview::resizeEvent(QResizeEvent* e) {
    QDialog::resizeEvent(e);
    // A fixed zoom does not depend on the window size, so only the fit modes recompute.
    if (m_fit >= 0) refresh();
}
