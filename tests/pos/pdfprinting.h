#pragma once
// A printer for the counter's tests: every print or preview of the report layer goes through QPrinter
// into a PDF file of its own, whose text pdftotext reads back.
#include "report.h"
#include <QStringList>

class PdfPrinting : public ReportPrinting {
public:
    explicit PdfPrinting(const QString& folder);
    ~PdfPrinting() override;
    bool print(Report& report, const PrintOptions& options, QWidget* parent, QString* error) override;
    void preview(Report& report, QWidget* parent) override;

    struct Job {
        bool preview = false;
        QString templateFile; // file name without folder
        QString pdf;
    };
    QList<Job> jobs;
    // The text of a job's PDF as pdftotext reads it.
    QString text(int job) const;

private:
    bool write(Report& report, bool preview, QString* error);
    QString m_folder;
};
