// The report layer without a database: template files, filling, paging, exports and barcodes.
#include "barcode.h"
#include "clock.h"
#include "listreport.h"
#include "programfolder.h"
#include "report.h"
#include "reportexpr.h"
#include "reportrender.h"
#include "reporttestutil.h"
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QStandardItemModel>
#include <QStandardPaths>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace rt;

namespace {

// Rows 1 to n: the name is the prefix plus the number, odd rows are in group A and even ones in B,
// and the amount is 1.5 times the number. The amounts add up to 1.5 * n(n+1)/2, which the tests
// use for their totals.
ReportDataSet numbered(int n, const QString& prefix) {
    QList<QVariantList> rows;
    for (int i = 1; i <= n; ++i)
        rows << QVariantList{prefix + QString::number(i), i % 2 ? "A" : "B", 1.5 * i};
    return ReportDataSet({"name", "grp", "amount"}, rows);
}

// A4 with a 20 mm title, 10 mm page header and footer, two row sets with 8 mm rows.
ReportTemplate twoSetTemplate() {
    ReportTemplate t;
    t.title = "两个数据集";
    ApplyPaperPreset(t.page, "A4");
    t.bands << band(BandType::ReportTitle, 20, {}, {text(0, 0, 190, 10, "[comName]")});
    t.bands << band(BandType::PageHeader, 10, {}, {text(0, 0, 190, 10, "页眉")});
    ReportBand h1 = band(BandType::DataHeader, 8, "goods", {text(0, 0, 60, 8, "商品名称")});
    // Has to be set before the band goes into the list, because the list takes a copy.
    h1.repeatOnEveryPage = true;
    t.bands << h1;
    t.bands << band(BandType::MasterData, 8, "goods",
                    {text(0, 0, 60, 8, "[Line]. [goods.name]"), text(60, 0, 30, 8, "[goods.amount|0.00]")});
    t.bands << band(BandType::DataFooter, 8, "goods", {text(0, 0, 90, 8, "小计 [SUM(goods.amount)|0.00]")});
    // This set has neither a header nor a footer band, so its rows follow straight after the total
    // of the goods.
    t.bands << band(BandType::MasterData, 8, "pay", {text(0, 0, 60, 8, "[pay.name]")});
    t.bands << band(BandType::Summary, 8, {}, {text(0, 0, 90, 8, "共 [COUNT(goods)] 种")});
    t.bands << band(BandType::PageFooter, 10, {}, {text(0, 0, 190, 10, "第 [Page] 页 共 [TotalPages] 页")});
    return t;
}

} // namespace

// Sets properties of the page, bands and items to values that stand out, then writes and reads the
// template twice: through JSON in memory and through a file. A property the reader or writer
// forgets makes the comparison fail.
TEST(ReportTemplateFile, RoundTripKeepsEveryProperty) {
    ReportTemplate t = twoSetTemplate();
    ApplyPaperPreset(t.page, "half241");
    // A margin changed after the preset shows that the file's own numbers are kept and not
    // replaced by those of the named paper.
    t.page.marginLeft = 6.5;
    t.variables = {"comName", "khName"};
    t.dataSets = {{"goods", {"name", "amount"}}};
    ReportItem all = text(1.25, 2.5, 30, 6, "[x|#,##0.00] 文字");
    all.font = ReportFont{"Noto Serif CJK SC", 12.5, true, true, true};
    all.align = HAlign::Right;
    all.valign = VAlign::Bottom;
    all.wordWrap = all.canGrow = all.stretch = true;
    all.format = "0.00";
    all.border = "LB";
    all.lineWidth = 0.5;
    all.color = "#ff0000";
    all.fill = "#eeeeee";
    ReportItem ln;
    ln.type = ItemType::Line;
    ln.width = 100;
    ln.dash = true;
    ReportItem pic;
    pic.type = ItemType::Picture;
    pic.file = "picture/[g_sn].jpg";
    pic.keepAspect = false;
    ReportItem bc;
    bc.type = ItemType::Barcode;
    bc.barcode = BarcodeKind::Ean8;
    bc.text = "[g_sptm]";
    bc.showText = false;
    ReportBand g = band(BandType::GroupHeader, 7, "goods", {all, ln, pic, bc});
    g.groupBy = "grp";
    g.name = "分组";
    // Index 3 lies between the column header of the goods and their rows. The order of the bands
    // is part of what must survive.
    t.bands.insert(3, g);
    ReportBand pf = band(BandType::PageFooter, 5);
    pf.printOnFirstPage = false;
    // A second page footer beside the one from twoSetTemplate: two bands of one type must both
    // come back.
    t.bands << pf;

    const QByteArray json = TemplateToJson(t);
    QString error;
    auto back = TemplateFromJson(json, &error);
    ASSERT_TRUE(back) << error.toStdString();
    EXPECT_EQ(*back, t);
    // Writing the template read back gives the same bytes, so loading and saving an unchanged
    // template does not alter the file.
    EXPECT_EQ(TemplateToJson(*back), json);

    QTemporaryDir dir;
    const QString path = dir.filePath("t.vrt");
    ASSERT_TRUE(SaveTemplateFile(t, path));
    auto loaded = LoadTemplateFile(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(*loaded, t);
}

// One unknown band, item or barcode type refuses the whole template instead of dropping the part,
// and the message tells which kind of thing was not understood. Broken JSON, a foreign format and
// a newer version each have a message of their own.
TEST(ReportTemplateFile, RefusesWhatItCannotReadWhole) {
    struct Case {
        const char* json;
        const char* error;
    } cases[] = {
        {"{", "报表模板格式错误"},
        {R"({"format":"other","version":1})", "不是报表模板文件"},
        {R"({"format":"vendrel-report","version":99})", "报表模板的版本比本程序新"},
        {R"({"format":"vendrel-report","version":1,"bands":[{"type":"crossTab"}]})", "未知的报表区域类型"},
        {R"({"format":"vendrel-report","version":1,"bands":[{"type":"summary","items":[{"type":"chart"}]}]})",
         "未知的报表元素类型"},
        {R"({"format":"vendrel-report","version":1,"bands":[{"type":"summary","items":[{"type":"barcode","barcode":"QR"}]}]})",
         "未知的条码类型"},
    };
    for (const Case& c : cases) {
        QString error;
        EXPECT_FALSE(TemplateFromJson(c.json, &error)) << c.json;
        // Only a part of the message is compared, so it may carry further details.
        EXPECT_TRUE(error.contains(QString::fromUtf8(c.error))) << error.toStdString();
    }
    // A file naming only its paper gets the paper's size and continuity.
    auto roll = TemplateFromJson(R"({"format":"vendrel-report","version":1,"page":{"paper":"roll58"}})");
    ASSERT_TRUE(roll);
    EXPECT_EQ(roll->page.width, 58);
    EXPECT_TRUE(roll->page.continuous);
}

TEST(ReportTemplateFile, PathsStayInTheReportFolder) {
    QTemporaryDir dir;
    // The program folder is a global setting, so the test puts it back to the empty string at the
    // end; otherwise later tests would look in a deleted temporary folder.
    SetProgramFolder(dir.path());
    // A name may end in .fr3, have no suffix or already start with the report folder, even with a
    // backslash. Each form leads to the same place: report/<stem>.vrt under the program folder,
    // with the folder not doubled.
    EXPECT_EQ(ReportTemplatePath("spxs2.fr3"), QDir(dir.path()).absoluteFilePath("report/spxs2.vrt"));
    EXPECT_EQ(ReportTemplatePath("report\\cgjh2.fr3"), QDir(dir.path()).absoluteFilePath("report/cgjh2.vrt"));
    EXPECT_EQ(ReportTemplatePath("kcpdd"), QDir(dir.path()).absoluteFilePath("report/kcpdd.vrt"));
    // A path that climbs out of the report folder gives an empty result, as an empty name does.
    EXPECT_TRUE(ReportTemplatePath("../data/jxc.mdb").isEmpty());
    EXPECT_TRUE(ReportTemplatePath("").isEmpty());
    Report r;
    EXPECT_FALSE(r.loadTemplate("missing.fr3")); // a missing file prints a blank page, no error box
    EXPECT_EQ(r.render().pageCount(), 1);
    SetProgramFolder(QString());
}

TEST(ReportText, ValuesPrintAsTheyAreNeverAsTemplateText) {
    // A customer typed into the address what the template syntax uses: it must print verbatim and
    // change nothing else on the page.
    const QStringList values = {
        "O'Brien's \"shop\"", "[comName]", "路 [SUM(goods.amount)] 号 ]] [[",
        "'商品报损单'",       "a|0.00]",   "{x} (y) <b>&amp;",
    };
    for (const QString& v : values) {
        ReportTemplate t;
        t.bands << band(BandType::ReportTitle, 10, {}, {text(0, 0, 190, 10, "地址：[khAddress]。[comName]")});
        Report r(t);
        r.setVariable("comName", "本公司");
        r.setVariable("khAddress", v);
        // The goods set is supplied on purpose: if the typed [SUM(goods.amount)] were evaluated it
        // would print a real 4.5 and not just fail to resolve.
        r.setDataSet("goods", numbered(2, "g"));
        // The expected text is the template's own text with the raw value put in, so a change to
        // either the value or the words around it shows.
        EXPECT_EQ(r.render().plainText(), "地址：" + v + "。本公司") << v.toStdString();
    }
}

TEST(ReportText, PlaceholdersAndFormats) {
    // Halves round away from zero: 0.125 gives 0.13 and 12.345 gives 12.35. A value that rounds to
    // zero loses its minus sign, # drops trailing zeros, and text that is no number, or is empty,
    // passes unchanged. A second pattern after the semicolon serves negative numbers.
    struct Case {
        QString value, format, printed;
    } cases[] = {
        {"1234.5", "#,##0.00", "1,234.50"},
        {"-1234567.005", "#,##0.00", "-1,234,567.01"},
        {"0.5", "0", "1"},
        {"2.5000", "0.##", "2.5"},
        {"3", "0.##", "3"},
        {"12.345", "¥0.00元", "¥12.35元"},
        {"1000", "capital", "壹仟元整"},
        {"abc", "0.00", "abc"},
        {"", "0.00", ""},
        {"2026-12-16 10:00:00", "date:yyyy年M月d日", "2026年12月16日"},
        {"0.125", "0.00", "0.13"},
        {"-0.004", "0.00", "0.00"},
        // The grid patterns print as the grid shows them.
        {"1234.5", "￥,0.00", "￥1,234.50"},
        {"-1234.5", "￥,0.00;￥-,0.00", "￥-1,234.50"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatReportValue(c.value, c.format), c.printed)
            << c.value.toStdString() << " " << c.format.toStdString();

    // Doubled brackets stand for single ones and an opening bracket without an end stays text. The
    // five parts are the text "a [b] ", the placeholder x, a blank, the sum, and " [unclosed".
    const auto parts = ParseReportText("a [[b]] [x|0.00] [SUM(ds.f)] [unclosed");
    ASSERT_EQ(parts.size(), 5);
    EXPECT_EQ(parts[0].text, "a [b] ");
    EXPECT_TRUE(parts[1].placeholder);
    EXPECT_EQ(parts[1].format, "0.00");
    EXPECT_EQ(ParseReportExpr(parts[3].text).kind, ReportExpr::Aggregate);
    EXPECT_EQ(parts[4].text, " [unclosed");
    // ReportLiteral escapes a text so that parsing gives it back unchanged, even with an unpaired
    // closing bracket in it.
    EXPECT_EQ(ParseReportText(ReportLiteral("[a] b]")).first().text, "[a] b]");
}

// Covers paging with two row sets: where rows break, what is repeated on later pages, and in which
// order totals, the second set, the summary and the footer come out.
TEST(ReportLayout, TwoDataSetsPageOverWithRepeatedHeadersAndPageNumbers) {
    Report r(twoSetTemplate());
    r.setVariable("comName", "测试商店");
    r.setDataSet("goods", numbered(60, "商品"));
    r.setDataSet("pay", numbered(3, "付款"));
    const RenderedDocument doc = r.render();

    // Page 1: 297 - 10 - 10 (footer) = 277 mm; title 20, header 10, column head 8 from 10 mm: rows
    // fit from 48 to 277 -> 28 rows. Later pages: header 10 + repeated head 8 from 10: 31 rows.
    ASSERT_EQ(doc.pageCount(), 3);
    const QString p1 = doc.pages[0].plainText();
    EXPECT_TRUE(p1.startsWith("测试商店\n页眉\n商品名称\n1. 商品1\n1.50"));
    EXPECT_TRUE(p1.contains("28. 商品28")) << p1.toStdString();
    EXPECT_FALSE(p1.contains("29. 商品29"));
    // The first page already names the total of 3, which is known only after the last row has been
    // placed.
    EXPECT_TRUE(p1.endsWith("第 1 页 共 3 页"));
    const QString p2 = doc.pages[1].plainText();
    EXPECT_TRUE(p2.startsWith("页眉\n商品名称\n29. 商品29"));
    EXPECT_TRUE(p2.endsWith("第 2 页 共 3 页"));
    EXPECT_TRUE(p2.contains("59. 商品59"));
    // The first two pages take 28 + 31 = 59 rows, which leaves row 60 for this one. Its amount is
    // 60 * 1.5 = 90.00, and the subtotal covers the rows of all pages: 1.5 * 1830 = 2745.00. The
    // column header is repeated even for a single row.
    const QString p3 = doc.pages[2].plainText();
    EXPECT_EQ(
        p3,
        "页眉\n商品名称\n60. 商品60\n90.00\n小计 2745.00\n付款1\n付款2\n付款3\n共 60 种\n第 3 页 共 3 页");
    EXPECT_TRUE(doc.warnings.isEmpty());

    // The footer stands at the bottom of every sheet.
    const RenderedElement& footer = doc.pages[1].elements.last();
    EXPECT_DOUBLE_EQ(footer.rect.top(), 297 - 10 - 10);
}

// Aggregates follow the band they stand in: in a group's header or footer they cover that group,
// in the summary the whole set. The header prints its count before the rows, so the group has to
// be known in full by then. The sums are 1 + 2.5 = 3.5, then 4, then 7.5 overall.
TEST(ReportLayout, GroupsPrintTheirHeadersFootersAndTotals) {
    ReportTemplate t;
    ReportBand gh =
        band(BandType::GroupHeader, 6, "ds", {text(0, 0, 50, 6, "组 [ds.grp]（[COUNT(ds)] 行）")});
    gh.groupBy = "grp";
    ReportBand gf = band(BandType::GroupFooter, 6, "ds", {text(0, 0, 50, 6, "组计 [SUM(ds.amount)]")});
    gf.groupBy = "grp";
    // [name] without a set resolves to the row being printed, because the band belongs to ds.
    t.bands << gh << band(BandType::MasterData, 6, "ds", {text(0, 0, 50, 6, "[name]")}) << gf
            << band(BandType::Summary, 6, {}, {text(0, 0, 50, 6, "总计 [SUM(ds.amount)]")});
    Report r(t);
    r.setDataSet(
        "ds", ReportDataSet({"name", "grp", "amount"}, {{"a", "甲", 1}, {"b", "甲", 2.5}, {"c", "乙", 4}}));
    EXPECT_EQ(r.render().plainText(), "组 甲（2 行）\na\nb\n组计 3.5\n组 乙（1 行）\nc\n组计 4\n总计 7.5");
}

// The short name shows that a row which needs no more room keeps its design height of 11 mm; the
// long one shows how the growth of one cell moves the rest of the row.
TEST(ReportLayout, GrowingCellsWrapAndTheRowFollowsTheTallestCell) {
    ReportTemplate t;
    ReportItem name = text(0, 0, 20, 6, "[ds.name]");
    name.wordWrap = name.canGrow = true;
    ReportItem qty = text(20, 0, 15, 6, "[ds.qty]");
    qty.stretch = true;
    qty.border = "LTRB";
    // Stands directly below the name cell, so it must move down by just as much as the name grows.
    ReportItem note = text(0, 6, 35, 5, "备注");
    t.bands << band(BandType::MasterData, 11, "ds", {name, qty, note});
    Report r(t);
    r.setDataSet("ds",
                 ReportDataSet({"name", "qty"}, {{"短", 1}, {"这是一个很长很长很长很长很长的商品名称", 2}}));
    const RenderedDocument doc = r.render();
    // Two rows of three items, in the template's order: name, quantity and note are 0 to 2 for the
    // first row and 3 to 5 for the second.
    const auto& e = doc.pages[0].elements;
    ASSERT_EQ(e.size(), 6);
    EXPECT_DOUBLE_EQ(e[0].rect.height(), 6);
    EXPECT_DOUBLE_EQ(e[2].rect.top(), 10 + 6); // the note of the first row
    const double secondTop = 10 + 11;
    EXPECT_DOUBLE_EQ(e[3].rect.top(), secondTop);
    EXPECT_GT(e[3].rect.height(), 10);                        // wrapped over several lines
    EXPECT_DOUBLE_EQ(e[4].rect.height(), e[3].rect.height()); // the quantity cell stretched along
    // The growth is measured from the result, since the number of wrapped lines depends on the
    // font. The checks compare cells with each other and not with fixed heights.
    const double growth = e[3].rect.height() - 6;
    EXPECT_DOUBLE_EQ(e[5].rect.top(), secondTop + 6 + growth); // the note moved down, no overlap
    EXPECT_DOUBLE_EQ(e[5].rect.height(), 5);
}

// On continuous paper the page is as long as its bands: top margin, title, rows, footer and bottom
// margin. The footer comes right after the rows, not at the foot of a fixed sheet.
TEST(ReportLayout, ReceiptRollHeightFollowsTheContent) {
    ReportTemplate t;
    ApplyPaperPreset(t.page, "roll58");
    t.page.marginLeft = t.page.marginRight = 2;
    t.page.marginTop = 3;
    t.page.marginBottom = 5;
    t.bands << band(BandType::ReportTitle, 12, {}, {text(0, 0, 54, 12, "小票")});
    t.bands << band(BandType::MasterData, 4.5, "ds", {text(0, 0, 54, 4.5, "[name]")});
    t.bands << band(BandType::PageFooter, 8, {}, {text(0, 0, 54, 8, "谢谢惠顾")});
    // The expected heights are 32.5 mm for one row, 46 mm for four and 568 mm for 120, nearly two
    // A4 sheets, and still one page.
    for (int rows : {1, 4, 120}) {
        Report r(t);
        r.setDataSet("ds", numbered(rows, "x"));
        const RenderedDocument doc = r.render();
        ASSERT_EQ(doc.pageCount(), 1) << "a roll is never cut into pages";
        EXPECT_DOUBLE_EQ(doc.pages[0].size.width(), 58);
        EXPECT_NEAR(doc.pages[0].size.height(), 3 + 12 + 4.5 * rows + 8 + 5, 1e-9);
        EXPECT_TRUE(doc.pages[0].plainText().endsWith("谢谢惠顾"));
    }
}

TEST(ReportOutput, PdfHasThePagesAndEmbedsTheChineseFont) {
    QTemporaryDir dir;
    Report r(twoSetTemplate());
    r.setVariable("comName", "测试商店");
    r.setDataSet("goods", numbered(60, "商品"));
    r.setDataSet("pay", numbered(3, "付款"));
    const QString pdf = dir.filePath("two.pdf");
    ASSERT_TRUE(r.exportPdf(pdf)) << r.lastError().toStdString();
    EXPECT_EQ(PdfPageCount(pdf), 3);
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    EXPECT_TRUE(bytes.contains("NotoSansCJK")) << "the CJK font is embedded, so Chinese shows on any reader";
    EXPECT_TRUE(bytes.contains("/ToUnicode")) << "text stays searchable and copyable";

    // Readers map the glyphs back to characters: 测 试 商 店 are searchable.
    const QString maps = PdfToUnicodeMaps(pdf);
    // The UTF-16 codes of the four characters as a ToUnicode map writes them, in hex between angle
    // brackets.
    for (const char* code : {"<6D4B>", "<8BD5>", "<5546>", "<5E97>"})
        EXPECT_TRUE(maps.contains(code)) << code;

    // Drawn by another renderer, the page shows ink where the title and the rows are.
    const QImage page = PdfPageWithGhostscript(pdf, 1, 100);
    // GTEST_SKIP leaves the test here and marks it as skipped; the checks above have already run,
    // and a failure among them still counts.
    if (page.isNull()) GTEST_SKIP() << "ghostscript is not installed: the PDF was not drawn";
    const QImage ours = RenderPageImage(r.render().pages[0], 100);
    ASSERT_LE(std::abs(page.width() - ours.width()), 2);
    // The top 20 mm of the sheet at 100 dpi, 78 pixels: the 10 mm margin and the 10 mm title cell
    // below it. The smaller width is used because the two images may differ by up to two pixels.
    const QRect title(0, 0, qMin(page.width(), ours.width()), int(20 * 100 / 25.4));
    const int inPdf = DarkPixels(page, title), inOurs = DarkPixels(ours, title);
    EXPECT_GT(inPdf, 100);
    // Two renderers smooth the edges of letters differently, so the amount of ink may differ by a
    // quarter, but not more.
    EXPECT_NEAR(inPdf, inOurs, inOurs * 0.25);
}

// Checks positions by counting dark pixels in chosen areas. Item coordinates start at the page
// margins, so everything lies 10 mm further right and down on the image than in the template.
TEST(ReportOutput, PagesRenderToImagesWhereTheTemplatePutsThem) {
    ReportTemplate t;
    ApplyPaperPreset(t.page, "A5");
    ReportItem title = text(0, 0, 128, 12, "销售单");
    title.font = ReportFont{{}, 20, true};
    title.align = HAlign::Center;
    ReportItem box;
    box.type = ItemType::Rect;
    box.x = 0;
    box.y = 20;
    box.width = 128;
    box.height = 30;
    box.lineWidth = 0.5;
    t.bands << band(BandType::ReportTitle, 60, {}, {title, box});
    Report r(t);
    const QImage img = RenderPageImage(r.render().pages[0], 100);
    // Pixels per millimetre at 100 dpi, about 3.94.
    const double px = 100 / 25.4;
    EXPECT_EQ(img.width(), int(148 * px + 0.5));
    // The title's ink lies in its box, centred; the rest of the top is white paper.
    EXPECT_GT(DarkPixels(img, QRect(int(55 * px), int(10 * px), int(38 * px), int(12 * px))), 50);
    // The title cell begins at 10 mm, but centring around 74 mm must leave the stretch from 12 to
    // 42 mm blank. A left-aligned title would put ink here.
    EXPECT_EQ(DarkPixels(img, QRect(int(12 * px), int(10 * px), int(30 * px), int(12 * px))), 0);
    // The rectangle's left edge.
    EXPECT_GT(DarkPixels(img, QRect(int(10 * px) - 2, int(35 * px), 4, 10)), 5);

    QTemporaryDir dir;
    ASSERT_TRUE(r.exportPng(dir.filePath("p.png")));
    EXPECT_FALSE(QImage(dir.filePath("p.png")).isNull());
}

// Cell texts with markup characters must arrive escaped in the HTML and the workbook, and amounts
// must stay numbers so that a spreadsheet can calculate with them.
TEST(ReportOutput, HtmlAndWorkbookCarryTheTextsAsData) {
    ReportTemplate t;
    t.title = "导出";
    t.bands << band(BandType::MasterData, 6, "ds",
                    {text(0, 0, 40, 6, "[name]"), text(40, 0, 20, 6, "[amount]")});
    Report r(t);
    r.setDataSet("ds", ReportDataSet({"name", "amount"}, {{"A&B <\"x\">", 12.5}, {"第二行", 3}}));
    QTemporaryDir dir;
    ASSERT_TRUE(r.exportHtml(dir.filePath("a.html")));
    QFile h(dir.filePath("a.html"));
    ASSERT_TRUE(h.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(h.readAll());
    EXPECT_TRUE(html.contains("A&amp;B &lt;&quot;x&quot;&gt;"));
    EXPECT_TRUE(html.contains("第二行"));
    // The page is laid out in millimetres at the size of the sheet, here the A4 of a template that
    // sets no paper.
    EXPECT_TRUE(html.contains("width:210.00mm;height:297.00mm"));

    const RenderedDocument doc = r.render();
    EXPECT_DOUBLE_EQ(doc.pages[0].elements[1].number.toDouble(), 12.5); // a number cell, not text
    ASSERT_TRUE(r.exportXlsx(dir.filePath("a.xlsx"))) << r.lastError().toStdString();
    QFile x(dir.filePath("a.xlsx"));
    ASSERT_TRUE(x.open(QIODevice::ReadOnly));
    // A workbook is a zip archive, and those begin with the letters PK.
    EXPECT_TRUE(x.read(2) == "PK");
    const QString unzip = QStandardPaths::findExecutable("unzip");
    // The look inside is extra: without unzip on the machine the test still passes on the
    // signature above.
    if (!unzip.isEmpty()) {
        QProcess p;
        // With -p the named parts go to standard output, one after the other, so nothing has to be
        // unpacked to disk.
        p.start(unzip, {"-p", dir.filePath("a.xlsx"), "xl/worksheets/sheet1.xml", "xl/sharedStrings.xml"});
        p.waitForFinished();
        const QString xml = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_TRUE(xml.contains("<v>12.5</v>")) << "amounts are number cells";
        // XML allows a quote in text both plain and escaped, so either form is accepted; < and &
        // must be escaped.
        EXPECT_TRUE(xml.contains("A&amp;B &lt;\"x\"&gt;") || xml.contains("A&amp;B &lt;&quot;x&quot;&gt;"))
            << xml.toStdString();
        EXPECT_TRUE(xml.contains("第二行"));
    }
    // A folder that does not exist makes the export return false; it is not created on the way.
    EXPECT_FALSE(r.exportXlsx(dir.filePath("no/such/folder/a.xlsx")));
}

TEST(ReportBarcode, PrintedEan13ReadsBackWithItsCheckDigit) {
    ReportTemplate t;
    ReportItem bc;
    bc.type = ItemType::Barcode;
    bc.barcode = BarcodeKind::Ean13;
    bc.text = "[code]";
    bc.x = 10;
    bc.y = 5;
    bc.width = 50;
    bc.height = 25;
    t.bands << band(BandType::ReportTitle, 40, {}, {bc});
    Report r(t);
    r.setVariable("code", "690123456789");
    const RenderedDocument doc = r.render();
    ASSERT_TRUE(doc.pages[0].elements[0].barcode.ok) << doc.pages[0].elements[0].barcode.error.toStdString();
    const QImage img = RenderPageImage(doc.pages[0], 600);
    const double px = 600 / 25.4;
    // A pixel row 23 mm down the sheet: 10 mm margin, the item's 5 mm and 8 mm into its 25 mm
    // height, so the line crosses the bars.
    const int row = int((10 + 5 + 8) * px);
    // The scan runs from 20 to 70 mm, which is the margin plus the item's x and then its 50 mm
    // width. Twelve digits went in; the thirteenth must come out of the bars.
    EXPECT_EQ(ReadEan13(img, row, int(20 * px), int(70 * px)), "6901234567892");
}

TEST(ReportBarcode, SymbologiesAndRefusals) {
    // An EAN may come with or without its check digit: 9638507 and 96385074 give the same length.
    // A wrong check digit, a wrong number of digits and empty data are refused. EAN-13 has 3 + 42
    // + 5 + 42 + 3 = 95 modules, EAN-8 3 + 28 + 5 + 28 + 3 = 67.
    struct Case {
        BarcodeKind kind;
        QString data;
        bool ok;
        int modules; // 0: not checked
    } cases[] = {
        {BarcodeKind::Ean13, "6901234567892", true, 95}, {BarcodeKind::Ean13, "6901234567890", false, 0},
        {BarcodeKind::Ean13, "69012345", false, 0},      {BarcodeKind::Ean8, "9638507", true, 67},
        {BarcodeKind::Ean8, "96385074", true, 67},       {BarcodeKind::Code128, "XS2612161001", true, 0},
        {BarcodeKind::Code39, "ABC-123", true, 0},       {BarcodeKind::Code128, "", false, 0},
    };
    for (const Case& c : cases) {
        const BarcodeSymbol s = EncodeBarcode(c.kind, c.data);
        EXPECT_EQ(s.ok, c.ok) << c.data.toStdString() << " " << s.error.toStdString();
        if (c.ok) {
            EXPECT_TRUE(s.bars.first() && s.bars.last()) << "a symbol starts and ends with a bar";
            if (c.modules) {
                EXPECT_EQ(s.bars.size(), c.modules);
            }
        } else {
            // A refused code must say why.
            EXPECT_FALSE(s.error.isEmpty());
        }
    }
    // The asterisks are the start and stop character of Code 39, which the readable line shows as
    // well.
    EXPECT_EQ(EncodeBarcode(BarcodeKind::Code39, "ABC").humanText, "*ABC*");
}

TEST(ReportPictures, FilesComeOnlyFromInsideTheProgramFolder) {
    QTemporaryDir dir;
    SetProgramFolder(dir.path());
    QDir().mkpath(dir.filePath("picture"));
    QImage red(10, 10, QImage::Format_RGB32);
    red.fill(Qt::red);
    ASSERT_TRUE(red.save(dir.filePath("picture/10010001.jpg")));
    ReportTemplate t;
    ReportItem pic;
    pic.type = ItemType::Picture;
    // The row's value becomes part of the path, so it can be any text from the data; the path is
    // taken relative to the program folder.
    pic.file = "picture/[ds.g_sn].jpg";
    pic.width = pic.height = 20;
    t.bands << band(BandType::MasterData, 20, "ds", {pic});
    Report r(t);
    // Only the first row names a picture that is there. The row that climbs out of the folder and
    // the one whose file is missing draw nothing, which leaves a single element and no error.
    r.setDataSet("ds", ReportDataSet({"g_sn"}, {{"10010001"}, {"../../etc/passwd"}, {"missing"}}));
    const RenderedDocument doc = r.render();
    ASSERT_EQ(doc.pages[0].elements.size(), 1);
    EXPECT_FALSE(doc.pages[0].elements[0].image.isNull());
    SetProgramFolder(QString());
}

// The grid is the model here: hidden columns stay out, moved columns print where the user sees
// them, and the column headers become the headings.
TEST(ListReport, PrintsTheGridsVisibleColumnsInTheirOrderWithTotals) {
    QStandardItemModel model(3, 4);
    model.setHorizontalHeaderLabels({"单据号", "客户名称", "内部", "应付金额"});
    // The bracketed name would be taken for a placeholder if cell values were read as template
    // text.
    const QStringList names = {"甲[1]", "乙", "丙"};
    for (int r = 0; r < 3; ++r) {
        model.setItem(r, 0, new QStandardItem("XS26121610001" + QString::number(r)));
        model.setItem(r, 1, new QStandardItem(names[r]));
        model.setItem(r, 2, new QStandardItem("secret"));
        model.setItem(r, 3, new QStandardItem(QString::number(100 * (r + 1)) + ".00"));
    }
    QTableView view;
    view.setModel(&model);
    view.setColumnHidden(2, true);
    // Moves only the visual position; the model still has the amount in column 3. The order on
    // screen is now number, amount, customer, with the hidden column last.
    view.horizontalHeader()->moveSection(3, 1); // the amount is shown second
    ListReportSpec spec;
    spec.title = "商品销售单据表";
    spec.headerLines = {"查询日期：2026-12-01 至 2026-12-16"};
    spec.footerLines = {"记录数：3"};
    // Totals are keyed by model column, so the amount is 3 although it is shown second. The
    // customer column has no total and prints an empty cell, which is the blank line in the
    // expected text.
    Report r = ListReportFromView(view, spec, {{0, "合计"}, {3, "600.00"}});
    const RenderedDocument doc = r.render();
    ASSERT_EQ(doc.pageCount(), 1);
    EXPECT_EQ(doc.plainText(), "商品销售单据表\n查询日期：2026-12-01 至 2026-12-16\n"
                               "单据号\n应付金额\n客户名称\n"
                               "XS261216100010\n100.00\n甲[1]\n"
                               "XS261216100011\n200.00\n乙\n"
                               "XS261216100012\n300.00\n丙\n"
                               "合计\n600.00\n\n"
                               "记录数：3\n第 1 页 共 1 页");
    // The columns fill the sheet's width; numbers stand right.
    const ReportBand* data = r.templ().band(BandType::MasterData);
    ASSERT_EQ(data->items.size(), 3);
    // The sheet is 210 mm wide with 10 mm margins, so the last column must end at 190 mm whatever
    // the widths in the grid were.
    EXPECT_NEAR(data->items.last().x + data->items.last().width, 190, 1e-6);
    EXPECT_EQ(data->items[1].align, HAlign::Right);
    EXPECT_EQ(data->items[2].align, HAlign::Left);

    // Sums computed by the report when the grid gives none.
    ListReportSpec byField;
    byField.title = "汇总";
    // The last flag asks for a sum, here only for q.
    byField.columns = {{"g", "商品", 40, HAlign::Left, {}, {}, false},
                       {"q", "数量", 20, HAlign::Right, "0.00", {}, true}};
    Report s = MakeListReport(byField, ReportDataSet({"g", "q"}, {{"a", 1.5}, {"b", 2}}));
    // The blank line is the empty total cell of the first column; the sum 1.5 + 2 takes the
    // column's format and prints as 3.50.
    EXPECT_TRUE(s.render().plainText().contains("\n\n3.50\n"));
}

TEST(ListReport, WideListsTurnTheSheet) {
    ListReportSpec spec;
    // Twelve columns of 25 mm need 300 mm, far more than the 190 mm of an upright sheet; the five
    // kept below need 125 mm and leave it upright.
    for (int i = 0; i < 12; ++i)
        spec.columns << ListReportColumn{"c" + QString::number(i), "列", 25, HAlign::Left, {}, {}, false};
    EXPECT_TRUE(BuildListTemplate(spec).page.landscape);
    spec.columns.resize(5);
    EXPECT_FALSE(BuildListTemplate(spec).page.landscape);
}

TEST(ReportTemplateFile, EveryInstalledTemplateLoadsAndLaysOut) {
    const QDir dir(StagedReportFolder());
    const QStringList files = dir.entryList({"*.vrt"});
    // The document kinds, their variants and the receipts at least.
    for (const char* stem :
         {"cgjh",   "cgjh2", "cgth", "cgth2", "spxs", "spxs2", "spxs4", "xsth",  "xsth2", "xsth4",  "kcdbd",
          "kcdbd2", "cfd",   "cfd2", "kbd",   "kbd2", "bsby",  "bsby2", "kcpdd", "posxp", "posxp58"})
        EXPECT_TRUE(files.contains(QString(stem) + ".vrt")) << stem;
    // Goes through the files found, not just the names above, so a template added later is tested
    // without a change here.
    for (const QString& f : files) {
        QString error;
        auto t = LoadTemplateFile(dir.filePath(f), &error);
        ASSERT_TRUE(t) << f.toStdString() << ": " << error.toStdString();
        // Both sides are optionals: a template that could not be read again would be empty and so
        // differ from t.
        EXPECT_EQ(TemplateFromJson(TemplateToJson(*t)), t) << f.toStdString();
        // Without variables or rows a template must still lay out and give at least one page.
        EXPECT_GE(LayoutReport(*t, {}, {}).pageCount(), 1) << f.toStdString();
    }
}

// Text copied from the PDF must give the ordinary characters. Where one glyph serves two code
// points, the map has to name the one that was printed, and the changed file must remain a valid
// PDF.
TEST(ReportOutput, PdfTextReadsAsTheCharactersPrinted) {
    // These characters share their glyph with a radical sign in the CJK font.
    const QString printed = "一人金额大口日月木水火门车页 第 1 页";
    ReportTemplate t;
    t.bands << band(BandType::ReportTitle, 10, {}, {text(0, 0, 190, 10, printed)});
    ReportItem bold = text(0, 0, 190, 10, "合计金额");
    // Bold text is drawn with another font, so its map is checked too.
    bold.font = ReportFont{{}, 12, true};
    t.bands << band(BandType::Summary, 10, {}, {bold});
    QTemporaryDir dir;
    const QString pdf = dir.filePath("t.pdf");
    ASSERT_TRUE(Report(t).exportPdf(pdf));
    const QString maps = PdfToUnicodeMaps(pdf);
    // Each character is looked up as four upper-case hex digits: 一 is U+4E00 and must appear as
    // <4E00>, the blank as <0020>.
    for (QChar c : printed + "合计")
        EXPECT_TRUE(
            maps.contains("<" + QString::number(c.unicode(), 16).toUpper().rightJustified(4, '0') + ">"))
            << QString(c).toStdString();
    // None of the look-alikes may remain in the maps, for example U+2F00 in place of 一, nor a tab.
    for (char16_t radical : {u'\u2F00', u'\u2F08', u'\u2FA6', u'\u2EDA', u'\u2ED4', u'\t'})
        EXPECT_FALSE(maps.contains("<" + QString::number(radical, 16).toUpper().rightJustified(4, '0') + ">"))
            << int(radical);

    // The repaired file still has every object where its table says.
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray bytes = f.readAll();
    // The number after the last startxref is the byte offset of the cross-reference table; the 9
    // skips the word itself.
    const qsizetype xref =
        bytes.mid(bytes.lastIndexOf("startxref") + 9).trimmed().split('\n').first().toLongLong();
    ASSERT_EQ(bytes.mid(xref, 4), "xref");
    const QList<QByteArray> lines = bytes.mid(xref).split('\n');
    const int count = lines[1].split(' ')[1].toInt();
    for (int i = 1; i < count; ++i) {
        const qsizetype at = lines[2 + i].left(10).toLongLong();
        EXPECT_TRUE(bytes.mid(at).startsWith(QByteArray::number(i) + " 0 obj")) << "object " << i;
    }
    EXPECT_EQ(PdfPageCount(pdf), 1);
}
