#include "pdfprinting.h"
#include "pdftext.h"
#include "reportrender.h"
#include <QFile>
#include <QFileInfo>
#include <QPrinter>
#include <QProcess>

PdfPrinting::PdfPrinting(const QString& folder) : m_folder(folder) {
    SetReportPrinting(this);
}

PdfPrinting::~PdfPrinting() {
    SetReportPrinting(nullptr);
}

bool PdfPrinting::write(Report& report, bool preview, QString* error) {
    const QString file = m_folder + QStringLiteral("/job%1.pdf").arg(jobs.size() + 1);
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    if (!PrintDocument(report.render(), printer, error)) return false;
    // The report layer's own repair of the text maps, so that the text reads as printed.
    QFile f(file);
    if (f.open(QIODevice::ReadOnly)) {
        QByteArray pdf = f.readAll();
        f.close();
        if (RepairPdfTextMaps(pdf) && f.open(QIODevice::WriteOnly | QIODevice::Truncate)) f.write(pdf);
    }
    jobs.append({preview, QFileInfo(report.fileName()).fileName(), file});
    return true;
}

bool PdfPrinting::print(Report& report, const PrintOptions& options, QWidget*, QString* error) {
    // The PDF output ignores QPrinter's copy count: each copy is a job of its own here.
    for (int i = 0; i < qMax(1, options.copies); ++i)
        if (!write(report, false, error)) return false;
    return true;
}

void PdfPrinting::preview(Report& report, QWidget*) {
    write(report, true, nullptr);
}

QString PdfPrinting::text(int job) const {
    QProcess p;
    p.start("pdftotext", {"-layout", "-enc", "UTF-8", jobs.value(job).pdf, "-"});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}
