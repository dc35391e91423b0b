// mktemplates <templates folder> [<report folder>]: writes the Excel 97 import templates into
// the first folder, and the goods price-tag template into the second. The import templates' headers
// are the captions that pair a column with its field by themselves, so a filled template imports
// without any choice by the operator.
#include "reporttemplate.h"
#include "sheets.h"
#include "toolargs.h"
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

namespace {
// Builds one text item for a band, placed by its left, top, width and height. With size 0 and no
// bold the item's font is left as ReportItem sets it.
ReportItem text(const QString& t, double x, double y, double w, double h, double size = 0, bool bold = false,
                HAlign align = HAlign::Left) {
    ReportItem i;
    i.type = ItemType::Text;
    i.text = t;
    i.x = x;
    i.y = y;
    i.width = w;
    i.height = h;
    i.align = align;
    if (size > 0 || bold) i.font = ReportFont{QString(), size, bold};
    return i;
}

// Price tags: one framed tag per goods row, the shop's short name on top, name, model (规格),
// unit and place of make, and the selling price large.
ReportTemplate priceTagTemplate() {
    // Builds the template in memory: one data set, and one MasterData band bound to it that holds
    // the frame and the texts. Bracketed names in the texts stand for fields of that set, so a
    // field used in a text belongs in the list below too.
    ReportTemplate t;
    t.title = QStringLiteral("商品标价签");
    t.variables = {QStringLiteral("company")};
    ReportDataSetInfo set;
    set.name = QStringLiteral("frxDBDataset1");
    set.fields = {"g_sn", "g_name", "gg_name", "dw_name", "g_sccs",
                  "g_sj", "g_lsj",  "g_sptm",  "gc_name", "company"};
    t.dataSets << set;
    ReportBand band;
    band.type = BandType::MasterData;
    band.name = QStringLiteral("tag");
    // The band finds its data by this name, so it is copied from the set and not typed twice.
    band.dataSet = set.name;
    // The frame runs from 1 to 40 within the 42, which leaves a gap of 3 between the frames of
    // consecutive tags.
    band.height = 42;
    ReportItem frame;
    frame.type = ItemType::Rect;
    frame.x = 0;
    frame.y = 1;
    frame.width = 90;
    frame.height = 39;
    frame.lineWidth = 0.3;
    band.items << frame;
    band.items << text(QStringLiteral("[company]"), 2, 2, 86, 6, 11, true, HAlign::Center);
    band.items << text(QStringLiteral("品名：[g_name]"), 3, 9, 84, 5, 10);
    // Model and unit share a line: the first ends at 3 + 50 = 53, the second starts at 55 and ends
    // at 87, inside the frame's 90.
    band.items << text(QStringLiteral("规格：[gg_name]"), 3, 15, 50, 5);
    band.items << text(QStringLiteral("单位：[dw_name]"), 55, 15, 32, 5);
    band.items << text(QStringLiteral("产地：[g_sccs]"), 3, 21, 84, 5);
    band.items << text(QStringLiteral("编号：[g_sn]"), 3, 27, 40, 5);
    band.items << text(QStringLiteral("￥[g_sj|0.00]"), 40, 26, 47, 12, 20, true, HAlign::Right);
    t.bands << band;
    return t;
}
} // namespace

namespace {
const char kUsage[] = "usage: mktemplates [--] <templates folder> [<report folder>]\n"
                      "  writes the import templates into the first folder and the price-tag template\n"
                      "  into the second\n";
} // namespace

// Checks the arguments first, then writes the import templates, then the price tag if a second
// folder was given. Returns 0 on success or help, 1 when a file cannot be written and 2 for wrong
// arguments.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    // mid(1) drops the program's own name.
    const ToolArguments args = ParseToolArguments(app.arguments().mid(1));
    if (args.help) {
        std::fputs(kUsage, stderr);
        return 0;
    }
    const QStringList& folders = args.operands;
    QString error = args.error;
    // An error from the parser wins; the folder count is checked only without one. One or two
    // folders pass, none or three do not.
    if (error.isEmpty() && (folders.isEmpty() || folders.size() > 2))
        error = folders.isEmpty() ? QStringLiteral("no templates folder given")
                                  : QStringLiteral("more than two folders given");
    if (!error.isEmpty()) {
        std::fprintf(stderr, "mktemplates: %s\n%s", qPrintable(error), kUsage);
        return 2;
    }
    const QString folder = folders.at(0);
    // Creates missing parent folders as well, and an existing folder is no error.
    QDir().mkpath(folder);
    struct Template {
        const char* file;
        const char* sheet;
        QStringList header;
    };
    // Each entry gives the file name, the sheet name and the captions in column order. Another
    // import template needs only another entry, since the loop below handles them alike.
    const Template templates[] = {
        {"商品信息模板.xls",
         "商品信息",
         {"商品编号", "商品名称", "单位", "规格型号", "颜色", "商品条码", "预设进价", "预设售价", "一级价格",
          "二级价格", "三级价格", "四级价格", "五级价格", "零售价", "最低库存", "期初库存", "保修时间",
          "生产厂商", "备注"}},
        {"客户模板.xls",
         "客户",
         {"客户名称", "联系人", "联系电话", "联系地址", "客户类型", "所属地区", "备注"}},
        {"供货商模板.xls",
         "供货商",
         {"供货商名称", "联系人", "联系电话", "联系地址", "供货商类型", "所属地区", "备注"}},
        {"商品销售单模板.xls",
         "商品销售单",
         {"商品编号", "商品名称", "单位", "规格型号", "颜色", "单价", "打折率", "数量", "金额", "串号"}},
    };
    for (const Template& t : templates) {
        // Only the name and header are filled in, so the sheet goes out without data rows.
        SheetData s;
        s.name = QString::fromUtf8(t.sheet);
        s.header = t.header;
        QString error;
        const QString path = QDir(folder).filePath(QString::fromUtf8(t.file));
        if (!WriteXls(path, {s}, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
            // The first failure ends the run; templates written before it stay in the folder.
            return 1;
        }
    }
    if (folders.size() == 2) {
        const QString reportFolder = folders.at(1);
        QDir().mkpath(reportFolder);
        QString error;
        const QString path = QDir(reportFolder).filePath(QStringLiteral("goodsprice.vrt"));
        if (!SaveTemplateFile(priceTagTemplate(), path, &error)) {
            std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error));
            return 1;
        }
    }
    return 0;
}
