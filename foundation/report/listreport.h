#pragma once
// The list print of windows that print what their grid shows: a title, a few header lines, the
// grid's visible columns with their captions, the rows, a totals row and page numbers.
//
//   ListReportSpec spec;
//   spec.title = "商品销售单据表";
//   spec.headerLines = {"查询日期：" + d1 + " 至 " + d2, "打印日期：" + NowText()};
//   Report r = ListReportFromView(*ui->gridDocs, spec, {{4, "合计"}, {5, sumText}});
//   r.preview(this);
#include "report.h"
#include <QHash>

class QTableView;
class QAbstractItemModel;
class ListModel;

inline const QString kListSet = QStringLiteral("list");

struct ListReportColumn {
    QString field{}; // field of the row set
    QString caption{};
    double width = 0; // mm; columns are scaled together to the page's width
    HAlign align = HAlign::Left;
    QString format{}; // number format of the cells ("0.00")
    QString footer{}; // text of the totals row under this column
    bool sum = false; // totals row: the column's sum (formatted like the cells) when footer is empty
};

struct ListReportSpec {
    QString title;
    QStringList headerLines;
    QList<ListReportColumn> columns;
    QStringList footerLines; // under the totals row ("记录数：12")
    bool landscape = false;  // also chosen by itself when the columns do not fit upright
    bool rowNumbers = false; // a first column "序号"
    QString pageFooter = QStringLiteral("第 [Page] 页 共 [TotalPages] 页");
};

// The template of a list; its rows come from the set kListSet.
ReportTemplate BuildListTemplate(const ListReportSpec& spec);
Report MakeListReport(const ListReportSpec& spec, const ReportDataSet& rows);

// From a model: the given columns in that order, the model's header captions, widths in pixels as
// the grid shows them, the cells' display texts; footer texts by model column. Columns given in the
// spec describe the model columns one by one (their caption, width, alignment, sum); their field
// names are set here.
Report ListReportFromModel(const QAbstractItemModel& model, const QList<int>& columns,
                           const QList<int>& widthsPx, ListReportSpec spec,
                           const QHash<int, QString>& footer = {});
// From a grid: its visible columns in their visual order.
Report ListReportFromView(const QTableView& view, ListReportSpec spec,
                          const QHash<int, QString>& footer = {});

// The rows a list model shows, in their order on screen, with every field it loaded (as a template's
// named row set).
ReportDataSet ListRowsDataSet(const ListModel& model);
