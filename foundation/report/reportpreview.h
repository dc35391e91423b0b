#pragma once
// The print preview: one page at a time with zoom, paging, printing and export to a file.
#include "reportlayout.h"
#include <QDialog>
#include <QWidget>

namespace Ui {
class TF_ReportPreview;
}
class Report;

// The page itself, drawn at the preview's zoom.
class ReportPageView : public QWidget {
    Q_OBJECT
public:
    explicit ReportPageView(QWidget* parent = nullptr);
    void setPage(const RenderedPage* page, double zoom);
    double pxPerMm() const;

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    const RenderedPage* m_page = nullptr;
    double m_zoom = 1;
};

class TF_ReportPreview : public QDialog {
    Q_OBJECT
public:
    explicit TF_ReportPreview(QWidget* parent = nullptr);
    ~TF_ReportPreview() override;

    // The report to show; it is laid out again each time the window opens.
    void setReport(Report* report);
    const RenderedDocument& document() const { return m_doc; }
    int currentPage() const { return m_page; } // 0-based
    double zoom() const { return m_zoom; }

public slots:
    void FormActivate();
    void btnPrintClick();
    void exportTo(const QString& suffix);
    void showPage(int page);
    void setZoom(double zoom);
    void comZoomChange();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void refresh();
    double fitZoom(bool wholePage) const;

    Ui::TF_ReportPreview* ui;
    ReportPageView* m_view;
    Report* m_report = nullptr;
    RenderedDocument m_doc;
    int m_page = 0;
    double m_zoom = 1;
    int m_fit = 1; // 0 whole page, 1 page width, -1 a fixed zoom
};
