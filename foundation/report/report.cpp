/*
 * Ties a template, variables and row sets into a rendered document and sends it out. Each export
 * starts from render(), which lays the report out anew from its current state. Printing and
 * previewing go a longer way: Report hands itself to the object that Printing() returns, the real
 * ReportPrinting unless SetReportPrinting() has put another in place, and that object renders the
 * report or gives it to the preview window.
 */
#include "report.h"
#include "datamodule.h"
#include "reportpreview.h"
#include "reportrender.h"
#include "uikit.h"
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

namespace {
ReportPrinting g_realPrinting;
ReportPrinting* g_printing = nullptr;

// The pages the print dialog asked for (all of them unless a range was chosen).
RenderedDocument pagesToPrint(const RenderedDocument& doc, const QPrinter& printer) {
    // Without a chosen range the document goes back whole. Page numbers count from 1 and the end
    // is held to the document: pages 2 to 9 of a five-page report give pages 2 to 5, and a missing
    // end means the last page.
    if (printer.printRange() != QPrinter::PageRange || printer.fromPage() <= 0) return doc;
    RenderedDocument part = doc;
    part.pages.clear();
    const int to = printer.toPage() > 0 ? printer.toPage() : doc.pageCount();
    for (int i = printer.fromPage(); i <= to && i <= doc.pageCount(); ++i)
        part.pages << doc.pages[i - 1];
    return part;
}
} // namespace

// The pointer is kept without ownership, so the object must stay alive until null or another one
// is set.
void SetReportPrinting(ReportPrinting* printing) {
    g_printing = printing;
}
ReportPrinting& Printing() {
    return g_printing ? *g_printing : g_realPrinting;
}

bool ReportPrinting::print(Report& report, const PrintOptions& options, QWidget* parent, QString* error) {
    const RenderedDocument doc = report.render();
    QPrinter printer(QPrinter::HighResolution);
    QString name = options.printerName.trimmed();
    // A named printer that is not installed gives way to the system's default. With neither, only
    // the dialog can still supply one.
    if (!name.isEmpty() && !QPrinterInfo::availablePrinterNames().contains(name)) name.clear();
    if (name.isEmpty()) name = QPrinterInfo::defaultPrinterName();
    if (name.isEmpty() && !options.showDialog) {
        if (error) *error = QStringLiteral("没有可用的打印机");
        return false;
    }
    if (!name.isEmpty()) printer.setPrinterName(name);
    printer.setDocName(doc.title.isEmpty() ? QStringLiteral("Vendrel") : doc.title);
    printer.setCopyCount(qMax(1, options.copies));
    if (options.showDialog) {
        QPrintDialog dialog(&printer, parent);
        dialog.setMinMax(1, qMax(1, doc.pageCount()));
        dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
        if (Modal().run(dialog) != QDialog::Accepted) return false;
    }
    RenderedDocument out = pagesToPrint(doc, printer);
    // Printers that cannot make copies themselves get the pages once per copy.
    const int copies = printer.copyCount();
    // Three copies of pages 1 and 2 become 1, 2, 1, 2, 1, 2. The printer's own count goes to 1,
    // since the copies are now in the pages.
    if (copies > 1 && !printer.supportsMultipleCopies()) {
        printer.setCopyCount(1);
        const QList<RenderedPage> once = out.pages;
        for (int c = 1; c < copies; ++c)
            out.pages += once;
    }
    return PrintDocument(out, printer, error);
}

void ReportPrinting::preview(Report& report, QWidget* parent) {
    // One preview window for the program, kept like every window; it is not reparented, since a
    // closing owner would take the kept window with it.
    TF_ReportPreview& window = WindowRegistry::get<TF_ReportPreview>();
    window.setReport(&report);
    Modal().run(window);
    // The kept window outlives this call, but the report may not, as with the local one in
    // PreviewPeriodTemplate().
    window.setReport(nullptr);
}

bool Report::loadTemplate(const QString& nameOrStem) {
    const QString path = ReportTemplatePath(nameOrStem);
    if (path.isEmpty()) {
        // The former template goes too, so a failed load cannot print with the old layout.
        m_tpl = ReportTemplate();
        m_file.clear();
        m_loaded = false;
        m_error = QStringLiteral("报表模板文件名无效：%1").arg(nameOrStem);
        return false;
    }
    return loadFromFile(path);
}

bool Report::loadFromFile(const QString& path) {
    // Set before the load, so fileName() names the file asked for even when loading fails.
    m_file = path;
    m_error.clear();
    auto t = LoadTemplateFile(path, &m_error);
    m_loaded = t.has_value();
    m_tpl = t ? *t : ReportTemplate();
    return m_loaded;
}

bool Report::saveToFile(const QString& path) {
    if (!SaveTemplateFile(m_tpl, path, &m_error)) return false;
    m_file = path;
    return true;
}

void Report::setTemplate(const ReportTemplate& tpl) {
    m_tpl = tpl;
    m_loaded = true;
}

void Report::setDataSet(const QString& name, QuerySlot& slot) {
    m_sets.insert(name, ReportDataSet::fromSlot(slot));
}

RenderedDocument Report::render() const {
    return LayoutReport(m_tpl, m_vars, m_sets);
}

bool Report::exportPdf(const QString& path) {
    return ExportPdf(render(), path, &m_error);
}
bool Report::exportPng(const QString& path, double dpi) {
    return ExportPng(render(), path, dpi, nullptr, &m_error);
}
bool Report::exportHtml(const QString& path) {
    return ExportHtml(render(), path, &m_error);
}
bool Report::exportXlsx(const QString& path) {
    return ExportXlsx(render(), path, &m_error);
}

bool Report::exportFile(const QString& path) {
    // Lower-cased, so "LIST.HTML" is written as HTML too.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == "png") return exportPng(path);
    if (suffix == "htm" || suffix == "html") return exportHtml(path);
    if (suffix == "xlsx") return exportXlsx(path);
    return exportPdf(path);
}

bool Report::print(const PrintOptions& options, QWidget* parent) {
    // Cleared first, so that after a false result an empty text can only mean a cancelled dialog.
    m_error.clear();
    return Printing().print(*this, options, parent, &m_error);
}

void Report::preview(QWidget* parent) {
    Printing().preview(*this, parent);
}

void PreviewPeriodTemplate(const QString& templateName, const QString& from, const QString& to,
                           const QString& setName, const ReportDataSet& rows, QWidget* parent) {
    Report r;
    r.loadTemplate(templateName);
    r.setPeriod(from, to);
    r.setDataSet(setName, rows);
    r.preview(parent);
}

void PreviewPeriodTemplate(const QString& templateName, const QString& from, const QString& to,
                           const QString& setName, QSqlQuery&& rows, QWidget* parent) {
    PreviewPeriodTemplate(templateName, from, to, setName, ReportDataSet::fromQuery(rows), parent);
}

bool RecordingReportPrinting::print(Report& report, const PrintOptions& options, QWidget*, QString*) {
    // The job holds copies and the finished layout, so it can be examined after the report is
    // gone.
    jobs.append({false, report.fileName(), report.variables(), report.dataSets(), report.render(), options});
    return printResult;
}

void RecordingReportPrinting::preview(Report& report, QWidget*) {
    jobs.append({true, report.fileName(), report.variables(), report.dataSets(), report.render(), {}});
}
