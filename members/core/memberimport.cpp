/*
 * Supplies the member-specific steps of the shared Excel import: the preview text of a sheet row,
 * the check before a run and the insert into jxc_hyxx. beginStaging has to come before stageText,
 * as it sets the counter for the previewed numbers. importRow refuses a row by throwing
 * ImportRowRefused before it inserts anything, and otherwise returns a warning or an empty text.
 * Missing or unreadable dates, sex and amounts are replaced by defaults and do not stop the row.
 */
#include "memberimport.h"
#include "clock.h"
#include "dataaccess.h"
#include "members.h"
#include "numbering.h"
#include "pinyin.h"
#include <QDate>

namespace {
const char kPrefix[] = "HY";

// The number after "HY" of the next card number.
qint64 nextNumber() {
    // Dropping two characters relies on the length of kPrefix: HY1005 gives 1005. Text that is no
    // number would give 0.
    return GetNextMemberNo("jxc_hyxx", "hy_bh").mid(2).toLongLong();
}

QString cardOf(qint64 n) {
    return QLatin1String(kPrefix) + QString::number(n);
}

bool anyRow(const QString& sql, const QVariantList& params) {
    return !GetSqlValue(sql, params).isEmpty();
}
} // namespace

QString ImportDateText(const QString& cell) {
    const QString t = cell.trimmed();
    if (t.isEmpty()) return {};
    // Tried before the day numbers, because 20240315 is a number too and would be out of range
    // there. Eight characters that are no such date, as in 2024-3-5, go on to the later forms.
    if (t.size() == 8) {
        const QDate d = QDate::fromString(t, QStringLiteral("yyyyMMdd"));
        if (d.isValid()) return d.toString("yyyy-MM-dd");
    }
    bool numeric = false;
    const double serial = t.toDouble(&numeric);
    // A cell that is a plain number is settled here and not tried as a written date. 45366 gives
    // 2024-03-15; the fraction of 45366.75, a time of day, is cut off. The upper limit 2958465 is
    // 9999-12-31.
    if (numeric) {
        // Excel counts days from 1899-12-30 (its 1900 leap-year slip included).
        if (serial < 1 || serial > 2958465) return {};
        return QDate(1899, 12, 30).addDays(qint64(serial)).toString("yyyy-MM-dd");
    }
    // Drops a time after the date: 2024/3/5 0:00:00 is read as 2024/3/5 and returned as
    // 2024-03-05.
    const QString datePart = t.section(' ', 0, 0);
    for (const char* f : {"yyyy-M-d", "yyyy/M/d", "yyyy.M.d"}) {
        const QDate d = QDate::fromString(datePart, QLatin1String(f));
        if (d.isValid()) return d.toString("yyyy-MM-dd");
    }
    return {};
}

void MemberImportRecords::beginStaging(MasterImport& imp) {
    // Read once, since staging inserts nothing and asking again for each row would not move the
    // number on.
    m_nextNo = imp.autoNumber ? nextNumber() : 0;
}

QString MemberImportRecords::stageText(const ImportCells& row, MasterImport& imp) {
    if (row.blank()) return {};
    QString card = row.trimmed("hy_bh");
    // Only a preview: importRow asks for the number again when it inserts, so the final one can
    // differ, for instance after a refused row. A blank row has returned already and uses up no
    // number.
    if (imp.autoNumber) card = cardOf(m_nextNo++);
    return QLatin1Char('[') + card + QLatin1Char(']') + row.trimmed("hy_name");
}

// Both choices go into every imported row, so they must be set before the run. An empty return
// means no objection.
QString MemberImportRecords::checkRun(MasterImport&) {
    if (levelSn.isEmpty() || optionSn.isEmpty()) return QStringLiteral("请选择会员等级及优惠方式！");
    return {};
}

QString MemberImportRecords::importRow(const ImportCells& row, MasterImport& imp) {
    const QString name = row.trimmed("hy_name").left(32);
    if (name.isEmpty()) throw ImportRowRefused{QStringLiteral("导入失败,会员名称不能为空!")};
    // Holds one text: a later finding replaces an earlier one, so with both dates empty the row
    // reports the join date.
    QString warning;
    QString card = row.trimmed("hy_bh").left(32);
    if (!imp.autoNumber) {
        if (card.isEmpty()) throw ImportRowRefused{QStringLiteral("导入失败,会员卡号不能为空!")};
        // The number is compared in the shortened form that gets stored. Rows imported earlier
        // from the same sheet count as well, being in the table by now.
        if (anyRow("select 1 from jxc_hyxx where hy_bh = ? limit 1", {card}))
            throw ImportRowRefused{QStringLiteral("导入失败,会员卡号不能重复!")};
    }
    if (imp.uniqueNames && anyRow("select 1 from jxc_hyxx where hy_name = ? limit 1", {name}))
        throw ImportRowRefused{QStringLiteral("导入失败,会员名称已经存在!")};

    const QDate today = Clock::now().date();
    QString birthday = ImportDateText(row.raw("hy_sr"));
    if (birthday.isEmpty()) {
        warning = row.trimmed("hy_sr").isEmpty() ? QStringLiteral("生日为空，将使用默认日期!")
                                                 : QStringLiteral("生日不是日期，将使用默认日期!");
        // The default is 360 months, or 30 years, before today: 2024-03-15 gives 1994-03-15.
        birthday = today.addMonths(-360).toString("yyyy-MM-dd");
    }
    QString joined = ImportDateText(row.raw("hy_jrrq"));
    if (joined.isEmpty()) {
        warning = row.trimmed("hy_jrrq").isEmpty() ? QStringLiteral("加入日期为空，将使用默认日期!")
                                                   : QStringLiteral("加入日期不是日期，将使用默认日期!");
        joined = today.toString("yyyy-MM-dd");
    }
    const QString sexCell = row.trimmed("hy_sex");
    if (sexCell.isEmpty()) warning = QStringLiteral("性别为空，将使用默认性别!");
    // Any text other than 男 is stored as 女; only an empty cell brings the warning.
    const QString sex =
        sexCell.isEmpty() || sexCell == QStringLiteral("男") ? QStringLiteral("男") : QStringLiteral("女");
    // An amount that is no number is taken as 0, and the row says so: nothing is lost unseen.
    const auto amount = [&](const char* field, const QString& caption) {
        const QString t = row.trimmed(QLatin1String(field));
        // An empty cell is 0 without a warning; only text that cannot be read as a number brings
        // one.
        if (t.isEmpty()) return Decimal();
        bool ok = false;
        const Decimal d = Decimal::fromString(t, &ok);
        if (ok) return d;
        warning = caption + QStringLiteral("不是数字，已按0导入!");
        return Decimal();
    };
    const Decimal points = amount("hy_jf", QStringLiteral("会员积分"));
    const Decimal stored = amount("hy_zhje", QStringLiteral("卡内金额"));
    const Decimal spent = amount("hy_zje", QStringLiteral("累计消费"));
    // Taken after the last check that can refuse the row; a number in the sheet is ignored in this
    // mode.
    if (imp.autoNumber) card = GetNextMemberNo("jxc_hyxx", "hy_bh");

    // Imported members start enabled, with automatic level on and no expiry, and hy_dqrq is filled
    // with a far date. The stored amount goes straight into hy_zhje; unlike AddMember, no journal
    // or cash row is written. Texts are cut to fixed lengths, and the password is cut to 16
    // characters before its record is made.
    RunSql(
        "insert into jxc_hyxx (hy_sn, hy_fsn, hy_bh, hy_name, hy_jm, hy_status, hl_sn, hh_sn, hy_mm, hy_jf, "
        "hy_zhje, hy_ye, hy_zje, hy_jrrq, hy_dqrq, hy_sj, hy_qx, hy_cs, hy_syje, hy_xjsyje, hy_sex, hy_sr, "
        "hy_tele, hy_mobile, hy_email, hy_zjlx, hy_zjhm, hy_dwzy, hy_address, hy_cg, hy_chk) values (?, '', "
        "?, "
        "?, ?, 1, ?, ?, ?, ?, ?, 0, ?, ?, '2100-12-31', 1, 0, 0, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, 0, 0)",
        {GetNextSn("jxc_hyxx", "hy_sn"),
         card,
         name,
         GetPinyinCode(name).left(32),
         levelSn,
         optionSn,
         MemberPasswordRecord(row.raw("hy_mm").left(16)),
         points.toVariant(),
         stored.toVariant(),
         spent.toVariant(),
         joined,
         sex,
         birthday,
         row.trimmed("hy_tele").left(32),
         row.trimmed("hy_mobile").left(16),
         row.trimmed("hy_email").left(64),
         row.trimmed("hy_zjlx").left(64),
         row.trimmed("hy_zjhm").left(64),
         row.trimmed("hy_dwzy").left(64),
         row.trimmed("hy_address").left(64)});
    return warning;
}
