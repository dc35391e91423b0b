#pragma once
// The base of query windows: a date range with the presets of the clock's today, pages of results
// (documents, summary, detail) each a grid over column specs, and export of a page through the same
// specs.
//
//   class TF_Xyzcx : public TQueryWindow {
//       TF_Xyzcx() { ui->setupUi(this);
//                    bindDates(ui->date1, ui->date2, ui->btnDate);
//                    addPage(ui->gridDocs, columns, [](const QString& from, const QString& to) {
//                        return XyzDocuments(from, to); });
//                    onClick(ui->btnQuery, &TF_Xyzcx::runQuery); }
//   };
// The range reaches the statements as from "yyyy-MM-dd" and to "yyyy-MM-dd 23:59:59". A preset
// sets both dates and runs the query. A subclass prints a page with ListReportFromView over its grid.
#include "basewindow.h"
#include "datepresets.h"
#include "listwindow.h"
#include <QMap>
#include <QSqlQuery>
#include <functional>

class QAbstractButton;
class QDate;
class QDateEdit;
class QTableView;

class TQueryWindow : public TF_Base {
    Q_OBJECT
public:
    explicit TQueryWindow(QWidget* parent = nullptr);

    QString fromText() const;
    QString toText() const;
    // Sets the range without running the query.
    void setRange(const QDate& from, const QDate& to);
    // Sets the range to the preset (index into DatePresets) and runs the query.
    void applyPreset(int index);
    int pageCount() const { return int(m_pages.size()); }
    ListModel& page(int i) { return *m_pages[i].model; }
    QTableView* pageGrid(int i) const { return m_pages[i].grid; }
    void runQuery();
    // The document number ("gl_djh") of the focused row of page view; on the totals page the number
    // comes from the rows under the totals (underGrid over under). Empty without a row or page.
    QString focusedDocNo(int view, int totalsPage, const QTableView* underGrid, const ListModel& under) const;
    // Only one page, for windows that read a page when it is shown.
    void runQuery(int page);
    // "导出" of a page: its visible columns through a save dialog.
    bool exportPage(int i);
    // The rows shown under a page's current row, offered beside the page's own list by "导出".
    struct RowsUnder {
        QString listText, rowsText; // the menu's two entries
        QTableView* grid;
        ListModel* rows;
    };
    // "导出" of page view: with rows under it, a menu of its list and those rows (rows only when
    // there are some); else the page itself.
    void exportPageOrRows(int view, const QMap<int, RowsUnder>& under);

protected:
    using PageSource = std::function<QSqlQuery(const QString& from, const QString& to)>;
    // presetButton gets a menu of the presets; it may be null.
    void bindDates(QDateEdit* from, QDateEdit* to, QAbstractButton* presetButton);
    void addPage(QTableView* grid, const QList<ColumnSpec>& columns, PageSource source);
    // Opens the menu window windowClass on the document no (the payment or collection of one
    // document); true when that window handed a result back, for the query to search again.
    bool openOnDocument(const QString& no, const QString& windowClass);

private:
    struct Page {
        QTableView* grid;
        ListModel* model;
        PageSource source;
    };
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QList<Page> m_pages;
};
