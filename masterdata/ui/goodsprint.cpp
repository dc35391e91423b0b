/*
 * Builds two printouts and opens each in a preview over the caller's window. Price tags come from
 * a stored template that a query fills for the given scope. The goods list has no template: its
 * columns, header, footers and totals are set up here, and its cells are copied from the list
 * model that is passed in, so it prints the rows that model reports and runs no query of its own.
 * The cost price column is the one whose content depends on the operator's rights.
 */
#include "goodsprint.h"
#include "clock.h"
#include "listreport.h"
#include "listwindow.h"
#include "report.h"
#include "settingscache.h"

void PrintPriceTags(const PriceTagScope& scope, QWidget* parent) {
    Report r;
    r.loadTemplate(kPriceTagTemplate);
    QSqlQuery rows = PriceTagRows(scope);
    r.setDataSet(kPriceTagSet, rows);
    r.setVariable(QStringLiteral("company"), SysParams().c_jc);
    r.preview(parent);
}

void PrintGoodsList(const ListModel& list, const QString& className, QWidget* parent) {
    const bool costs = SysParams().CanSeeCostPrice;
    struct Col {
        const char* field;
        const char* caption;
        bool number;
    };
    // The order here is the print order, and the loop below builds the field names from the same
    // table, so moving an entry moves caption and cells together.
    const Col cols[] = {
        {"g_sn", "商品编号", false},   {"g_name", "商品名称", false},  {"gc_name", "商品类别", false},
        {"dw_name", "单位", false},    {"g_jj", "预设进价", true},     {"g_sj", "预设售价", true},
        {"g_kc", "库存数量", true},    {"gg_name", "规格型号", false}, {"color_name", "颜色", false},
        {"g_sccs", "生产厂商", false}, {"g_bz", "备注", false}};
    ListReportSpec spec;
    spec.title = QStringLiteral("商品基本信息");
    spec.headerLines << QStringLiteral("商品类别：") + className << QStringLiteral("打印时间：") + NowText();
    spec.landscape = true;
    spec.rowNumbers = true;
    spec.pageFooter = QStringLiteral("第 [Page] 页  共  [TotalPages]  页");
    QStringList fields;
    for (const Col& c : cols) {
        ListReportColumn col;
        col.field = QString::fromLatin1(c.field);
        col.caption = QString::fromUtf8(c.caption);
        if (c.number) {
            col.align = HAlign::Right;
            col.format = QStringLiteral("0.00");
        }
        // The footer line reads as one total: a caption under the number, the count of goods under
        // the name and the sum under the stock quantity.
        if (col.field == QLatin1String("g_kc")) col.sum = true;
        if (col.field == QLatin1String("g_sn")) col.footer = QStringLiteral("合计");
        if (col.field == QLatin1String("g_name"))
            col.footer = QStringLiteral("商品数：") + QString::number(list.rowCount());
        spec.columns << col;
        fields << col.field;
    }
    // Cells are matched to fields by position. A cost that may not be seen is therefore added as
    // an empty cell; leaving it out would shift the later cells one column to the left.
    QList<QVariantList> rows;
    for (int r = 0; r < list.rowCount(); ++r) {
        QVariantList row;
        for (const QString& f : fields) {
            // Operators who may not see costs get the column empty.
            if (f == QLatin1String("g_jj") && !costs)
                row << QString();
            else
                row << list.value(r, f);
        }
        rows << row;
    }
    Report report = MakeListReport(spec, ReportDataSet(fields, rows));
    report.setVariable(QStringLiteral("goodsclass"), className);
    report.preview(parent);
}
