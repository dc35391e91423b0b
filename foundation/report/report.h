#pragma once
// The report object every window prints through: a template, its variables and its row sets, and
// the ways out (preview, printer, PDF, PNG, HTML, XLSX).
//
//   Report r;
//   r.loadTemplate("spxs2.fr3");                 // report/spxs2.vrt under the program folder
//   r.setVariable("khName", customerName);       // data: printed exactly as given
//   r.setDataSet(kDocLinesSet, DataModule().slot("GoodsPrin"));
//   r.preview(this);                             // or r.print(options, this), r.exportPdf(path)
#include "reportdata.h"
#include "reportlayout.h"
#include "reporttemplate.h"
#include <QString>

class QWidget;
class QuerySlot;
class Report;

// The row set name of a document's lines in the document templates.
inline const QString kDocLinesSet = QStringLiteral("frxDBDataset1");

struct PrintOptions {
    bool showDialog = false; // let the user pick the printer and copies first
    QString printerName;     // empty: the system's default printer
    int copies = 1;
};

// The printing seam: the program prints on real printers and previews in a window; tests put a
// recorder in its place.
class ReportPrinting {
public:
    virtual ~ReportPrinting() = default;
    // Lays the report out and prints it. False when the user cancelled the print dialog (error
    // left empty) or printing failed (the reason in *error).
    virtual bool print(Report& report, const PrintOptions& options, QWidget* parent, QString* error);
    // Shows the preview window modally (through the modal runner).
    virtual void preview(Report& report, QWidget* parent);
};
// Installs a stand-in; null puts the real printing back.
void SetReportPrinting(ReportPrinting* printing);
ReportPrinting& Printing();

class Report {
public:
    Report() = default;
    explicit Report(ReportTemplate tpl) : m_tpl(std::move(tpl)), m_loaded(true) {}

    // A template of the program folder's report/ folder, by stem or file name ("spxs2", "spxs2.fr3").
    // A missing or unreadable file leaves an empty template (a blank page) and returns false.
    bool loadTemplate(const QString& nameOrStem);
    bool loadFromFile(const QString& path);
    bool saveToFile(const QString& path);
    void setTemplate(const ReportTemplate& tpl);
    const ReportTemplate& templ() const { return m_tpl; }
    ReportTemplate& templ() { return m_tpl; }
    const QString& fileName() const { return m_file; }
    const QString& lastError() const { return m_error; }
    bool isLoaded() const { return m_loaded; }

    // Variables: every value is printed as the text it is.
    void clearVariables() { m_vars.clear(); }
    void setVariable(const QString& name, const QString& value) { m_vars.set(name, value); }
    // The period a list or statement covers, as the templates print it: date1 to date2.
    void setPeriod(const QString& from, const QString& to) {
        setVariable(QStringLiteral("date1"), from);
        setVariable(QStringLiteral("date2"), to);
    }
    QString variable(const QString& name) const { return m_vars.value(name); }
    const ReportVariables& variables() const { return m_vars; }

    // Row sets, read in full at once, so the caller may close its query afterwards.
    void setDataSet(const QString& name, const ReportDataSet& rows) { m_sets.insert(name, rows); }
    void setDataSet(const QString& name, QSqlQuery& query) {
        m_sets.insert(name, ReportDataSet::fromQuery(query));
    }
    void setDataSet(const QString& name, QSqlQuery&& query) { setDataSet(name, query); }
    void setDataSet(const QString& name, QuerySlot& slot);
    void clearDataSets() { m_sets.clear(); }
    const ReportDataSets& dataSets() const { return m_sets; }

    RenderedDocument render() const;

    bool exportPdf(const QString& path);
    bool exportPng(const QString& path, double dpi = 150);
    bool exportHtml(const QString& path);
    bool exportXlsx(const QString& path);
    // By the file's suffix: .pdf, .png, .htm/.html, .xlsx (anything else is written as PDF).
    bool exportFile(const QString& path);

    // False when cancelled (lastError empty) or failed (lastError says why).
    bool print(const PrintOptions& options = {}, QWidget* parent = nullptr);
    void preview(QWidget* parent = nullptr);

private:
    ReportTemplate m_tpl;
    ReportVariables m_vars;
    ReportDataSets m_sets;
    QString m_file;
    QString m_error;
    bool m_loaded = false;
};

// Previews a shop template over a period: the template's date1 and date2 set, its one row set given.
void PreviewPeriodTemplate(const QString& templateName, const QString& from, const QString& to,
                           const QString& setName, const ReportDataSet& rows, QWidget* parent);
void PreviewPeriodTemplate(const QString& templateName, const QString& from, const QString& to,
                           const QString& setName, QSqlQuery&& rows, QWidget* parent);

// A recorder for tests of windows that print: keeps what would have gone to the printer or the
// preview, and answers print requests with a fixed result.
class RecordingReportPrinting : public ReportPrinting {
public:
    struct Job {
        bool preview = false;
        QString templateFile;
        ReportVariables variables;
        ReportDataSets dataSets;
        RenderedDocument document;
        PrintOptions options;
    };
    bool print(Report& report, const PrintOptions& options, QWidget* parent, QString* error) override;
    void preview(Report& report, QWidget* parent) override;
    QList<Job> jobs;
    bool printResult = true;
};
