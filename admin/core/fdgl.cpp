/*
 * Keeps the shop's branch row in jxc_fd and exports the shop's data as a workbook of five sheets.
 * ExportBranchData checks the folder, the branch and the file name before it queries anything,
 * then builds every sheet in memory through sheetOf and writes them in one go. The export date is
 * stored last, so a failed write leaves the previous one standing.
 */
#include "fdgl.h"
#include "clock.h"
#include "dataaccess.h"
#include "goodskey.h"
#include "sheets.h"
#include "textutil.h"
#include "transaction.h"
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {
// One sheet from a select: the header is the columns' names, numbers stay numbers.
SheetData sheetOf(const QString& name, const QString& sql, const QVariantList& params = {},
                  const QStringList& skip = {}) {
    SheetData s;
    s.name = name;
    QSqlQuery q = SelectSql(sql, params);
    // The record is read before the first row, so a select that finds nothing still gives a sheet
    // with its header.
    const QSqlRecord rec = q.record();
    QList<int> columns;
    for (int c = 0; c < rec.count(); ++c) {
        // Kept positions are remembered in columns and reused for each row, which holds the cells
        // under their headings when a column is skipped.
        if (skip.contains(rec.fieldName(c), Qt::CaseInsensitive)) continue;
        columns << c;
        s.header << rec.fieldName(c);
    }
    while (q.next()) {
        QVariantList row;
        for (int c : columns) {
            const QVariant v = q.value(c);
            // A null becomes empty text; the cell is still added, or the rest of the row would
            // shift left.
            row << (v.isNull() ? QVariant(QString()) : v);
        }
        s.rows << row;
    }
    return s;
}
} // namespace

BranchRow LoadBranch() {
    BranchRow b;
    QuerySlot& q = OpenSelect("select fd_sn, fd_name, fd_dcrq from jxc_fd order by id limit 1");
    // Without a row, present stays false and the texts empty; ExportBranchData refuses on that.
    if (q.next()) {
        b.present = true;
        b.sn = ValueText(q.value(0));
        b.name = ValueText(q.value(1));
        b.lastExport = ValueText(q.value(2));
    }
    q.close();
    return b;
}

Outcome SaveBranch(const QString& sn, const QString& name) {
    const QString s = ReplaceSpecialChars(sn.trimmed());
    const QString n = ReplaceSpecialChars(name.trimmed());
    // Tested after trimming and replacement, so a text that these leave empty is refused too.
    if (s.isEmpty()) return Outcome::refuse(QStringLiteral("分店编号不能为空，请重新输入！"));
    if (n.isEmpty()) return Outcome::refuse(QStringLiteral("分店名称不能为空，请重新输入！"));
    // Longer values are cut without a message: the number to 8 characters, the name to 64.
    if (!LoadBranch().sn.isEmpty())
        RunSql("update jxc_fd set fd_sn=?, fd_name=?", {s.left(8), n.left(64)});
    else
        RunSql("insert into jxc_fd (fd_sn, fd_name, fd_dcrq) values (?,?,'')", {s.left(8), n.left(64)});
    return Outcome::success(QStringLiteral("保存成功！"));
}

QString BranchExportFileName() {
    return QStringLiteral("系统数据库") + Clock::now().toString(QStringLiteral("yy_MM_dd_HH_mm_ss")) +
           QStringLiteral(".xls");
}

Outcome ExportBranchData(const QString& folder, const QString& fromDate, const QString& toDate,
                         QString* written, const std::function<void(int)>& advanced) {
    const QString dir = QDir::fromNativeSeparators(folder.trimmed());
    if (dir.isEmpty()) return Outcome::refuse(QStringLiteral("导出路径不能为空，请重新输入！"));
    if (!LoadBranch().present) return Outcome::refuse(QStringLiteral("分店信息不存在，不能导出！"));
    // "D:/out" and "D:/out/" lead to the same file.
    const QString file = (dir.endsWith('/') ? dir : dir + '/') + BranchExportFileName();
    // The name changes only once a second, so a second export within that second meets the first
    // one's file and is refused instead of overwriting it.
    if (QFileInfo::exists(file))
        return Outcome::refuse(QStringLiteral("文件已存在：") + QDir::toNativeSeparators(file));
    // Calling an empty std::function throws, and the callback is optional.
    auto step = [&advanced](int by) {
        if (advanced) advanced(by);
    };
    // Counter sales carry their time: the last day runs to its end.
    const QVariantList range{fromDate, toDate + QStringLiteral(" 23:59:59")};
    QList<SheetData> sheets;
    // The goods as the head office reads them: without the list's own search key.
    sheets << sheetOf("1", "select * from jxc_goods order by id", {}, {"id", kGoodsSearchKeyColumn});
    step(20);
    sheets << sheetOf("2", "select g_sn, kc_sl, kc_cbj from jxc_kcsp order by id");
    step(15);
    // The inner join drops lines whose header is not approved. Date and time compare as text, so
    // the bounds must be written in the same year-first form as the column.
    sheets << sheetOf("3",
                      "select l.gl_djh, l.ls_dj, l.ls_sl, l.a_name, l.ls_zhje, h.ls_xsrq from jxc_lsxssp l "
                      "join jxc_lsxsd h on h.gl_djh=l.gl_djh and h.ls_status=1 "
                      "where h.ls_xsrq>=? and h.ls_xsrq<=? order by h.ls_xsrq, l.id",
                      range);
    step(35);
    sheets << sheetOf("4",
                      "select l.gl_djh, l.th_dj, l.th_sl, l.a_name, l.th_zhje, h.th_xsrq from jxc_xsthsp l "
                      "join jxc_xsthd h on h.gl_djh=l.gl_djh and h.th_status=1 "
                      "where h.th_xsrq>=? and h.th_xsrq<=? order by h.th_xsrq, l.id",
                      range);
    step(25);
    sheets << sheetOf("5", "select fd_sn, fd_name from jxc_fd order by id");
    QString error;
    // On failure the progress stays at 95 (20 + 15 + 35 + 25), and neither the export date nor
    // *written is touched.
    if (!WriteWorkbook(file, sheets, &error)) return Outcome::refuse(QStringLiteral("导出失败：") + error);
    // The last step once the workbook is on disk: the bar is full only when the file is there.
    step(5);
    RunSql("update jxc_fd set fd_dcrq=?", {Today()});
    if (written) *written = file;
    return Outcome::success(QStringLiteral("备份完成！"));
}
