/*
 * Loads, checks and saves the settings kept in the company, parameter and device tables. kFields
 * describes each setting once, and ParamFields() turns it into the list that loading and saving
 * both walk. Values travel as text keyed by column: LoadParamValues converts them with
 * loadedValue, and SaveParamValues passes them through writeRow to columnValue. Saving also needs
 * the values loaded earlier, to see which functions are being switched on and to fill the hidden
 * fields.
 */
#include "xtcs.h"
#include "createtable.h"
#include "dataaccess.h"
#include "decimal.h"
#include "secrets.h"
#include "settingscache.h"
#include "textutil.h"
#include "transaction.h"

namespace {
// The rows of kFields are initialised by position, so the order of these members is the order of
// the entries in each row, and ParamFields() copies them one by one.
struct FieldRow {
    const char* control;
    const char* table;
    const char* column;
    ParamKind kind;
    // The choices of a combo. The column stores the index, not the text, so reordering the items
    // changes what stored numbers mean.
    std::initializer_list<const char*> items;
    // Places a Number is rounded to when saved and formatted with when loaded; 0 makes it a whole
    // number in the column.
    int decimals;
    // Characters kept of a text or secret, with 0 for no limit. The company columns are cut by the
    // fixed lengths in storedText instead.
    int maxLength;
    // When false, SaveParamValues ignores what the window passes and writes back the loaded value.
    bool shown;
    // Marks fields that are read and written only when the caller asks for the payment settings.
    bool payment;
};

// A column name may occur only once across all three tables, because ParamValues and
// FindParamField go by the column alone. Each name listed here goes straight into the select and
// update statements, so it must exist in its table.
const FieldRow kFields[] = {
    {"edtName", "jxc_company", "c_name", ParamKind::Text, {}, 0, 32, true, false},
    {"edtJc", "jxc_company", "c_jc", ParamKind::Text, {}, 0, 16, true, false},
    {"edtTele", "jxc_company", "c_tele", ParamKind::Text, {}, 0, 0, true, false},
    {"edtAddress", "jxc_company", "c_address", ParamKind::Text, {}, 0, 100, true, false},
    {"comCgdj",
     "jxc_xtcs",
     "cs_cgdj",
     ParamKind::Combo,
     {"平均进价", "最近进价", "预设进价"},
     0,
     0,
     true,
     false},
    {"comXsdj", "jxc_xtcs", "cs_xsdj", ParamKind::Combo, {"预设售价", "该客户上次售价"}, 0, 0, true, false},
    {"chkXjyh", "jxc_xtcs", "cs_xjyh", ParamKind::Check, {}, 0, 0, true, false},
    {"chkKc", "jxc_xtcs", "cs_kc", ParamKind::Check, {}, 0, 0, true, false},
    {"chkCt", "jxc_xtcs", "cs_ct", ParamKind::Check, {}, 0, 0, true, false},
    {"chkXt", "jxc_xtcs", "cs_xt", ParamKind::Check, {}, 0, 0, true, false},
    {"chkEmploy", "jxc_xtcs", "cs_employ", ParamKind::Check, {}, 0, 0, true, false},
    {"chkShdj", "jxc_xtcs", "cs_shdj", ParamKind::Check, {}, 0, 0, true, false},
    {"chkKp", "jxc_xtcs", "cs_kp", ParamKind::Check, {}, 0, 0, true, false},
    {"chkSprk", "jxc_xtcs", "cs_sprk", ParamKind::Check, {}, 0, 0, true, false},
    {"chkSpck", "jxc_xtcs", "cs_spck", ParamKind::Check, {}, 0, 0, true, false},
    {"chkSpcz", "jxc_xtcs", "cs_spcz", ParamKind::Check, {}, 0, 0, false, false},
    {"chkJhzk", "jxc_xtcs", "cs_jhzk", ParamKind::Check, {}, 0, 0, true, false},
    {"chkLsj", "jxc_xtcs", "cs_lsj", ParamKind::Check, {}, 0, 0, true, false},
    {"chkActivate", "jxc_xtcs", "cs_activate", ParamKind::Check, {}, 0, 0, true, false},
    {"chkXsyh", "jxc_xtcs", "cs_xsyh", ParamKind::IntCheck, {}, 0, 0, true, false},
    {"chkCgyh", "jxc_xtcs", "cs_cgyh", ParamKind::IntCheck, {}, 0, 0, true, false},
    {"chkShtc", "jxc_xtcs", "cs_shtc", ParamKind::Check, {}, 0, 0, true, false},
    {"chkYsdh", "jxc_xtcs", "cs_ysdh", ParamKind::Check, {}, 0, 0, true, false},
    {"chkSpbh", "jxc_xtcs", "cs_spbh", ParamKind::Check, {}, 0, 0, true, false},
    {"chkXgdj", "jxc_xtcs", "cs_xgdj", ParamKind::Check, {}, 0, 0, true, false},
    {"chkBarunique", "jxc_xtcs", "cs_barunique", ParamKind::Check, {}, 0, 0, true, false},
    {"chkZerocost", "jxc_xtcs", "cs_zerocost", ParamKind::Check, {}, 0, 0, true, false},
    {"chkHt", "jxc_xtcs", "cs_ht", ParamKind::Check, {}, 0, 0, true, false},
    {"chkSms", "jxc_xtcs", "cs_sms", ParamKind::Check, {}, 0, 0, true, false},
    {"chkDjzddy", "jxc_xtcs", "cs_djzddy", ParamKind::Check, {}, 0, 0, true, false},
    {"chkKddy", "jxc_xtcs", "cs_kddy", ParamKind::Check, {}, 0, 0, true, false},
    {"chkHcj", "jxc_xtcs", "cs_hcj", ParamKind::Check, {}, 0, 0, true, false},
    {"edtZdzk", "jxc_xtcs", "cs_zdzk", ParamKind::Number, {}, 2, 9, true, false},
    {"chkHs", "jxc_xtcs", "cs_hs", ParamKind::Check, {}, 0, 0, true, false},
    {"edtTax", "jxc_xtcs", "cs_tax", ParamKind::Number, {}, 4, 9, true, false},
    {"comXsjgts", "jxc_xtcs", "cs_xsjgts", ParamKind::Combo, {"平摊法", "优惠商品"}, 0, 0, true, false},
    {"comActivatets",
     "jxc_xtcs",
     "cs_activatets",
     ParamKind::Combo,
     {"实付结算", "余额记帐"},
     0,
     0,
     true,
     false},
    {"comCgje", "jxc_xtcs", "cs_cgje", ParamKind::Combo, {"应付金额", "零"}, 0, 0, true, false},
    {"comXsje", "jxc_xtcs", "cs_xsje", ParamKind::Combo, {"应收金额", "零"}, 0, 0, true, false},
    {"comDjsh", "jxc_xtcs", "cs_djsh", ParamKind::Combo, {"收货方支付", "发货方支付"}, 0, 0, true, false},
    {"comDbdj",
     "jxc_xtcs",
     "cs_dbdj",
     ParamKind::Combo,
     {"成本均价", "预设售价", "预设进价"},
     0,
     0,
     true,
     false},
    {"comDjrq", "jxc_xtcs", "cs_djrq", ParamKind::Combo, {"系统日期", "上单日期"}, 0, 0, true, false},
    {"edtPosfkws", "jxc_xtcs", "cs_posfkws", ParamKind::Number, {}, 0, 1, true, false},
    {"chkPosdj", "jxc_xtcs", "cs_posdj", ParamKind::Check, {}, 0, 0, true, false},
    {"chkPoshooktoday", "jxc_xtcs", "cs_poshooktoday", ParamKind::Check, {}, 0, 0, true, false},
    {"chkTjcyjf", "jxc_xtcs", "cs_tjcyjf", ParamKind::Check, {}, 0, 0, false, false},
    {"comTmlx",
     "jxc_poscs",
     "pos_tmlx",
     ParamKind::Combo,
     {"无", "数量(13位)", "金额(13位)", "数量+金额(18位)", "数量+单价(18位)", "金额+数量(18位)",
      "单价+数量(18位)"},
     0,
     0,
     false,
     false},
    {"edtJzqz", "jxc_poscs", "pos_jzqz", ParamKind::Number, {}, 0, 2, false, false},
    {"edtJsqz", "jxc_poscs", "pos_jsqz", ParamKind::Number, {}, 0, 2, false, false},
    {"edtJews", "jxc_poscs", "pos_jews", ParamKind::Number, {}, 0, 1, false, false},
    {"edtDjws", "jxc_poscs", "pos_djws", ParamKind::Number, {}, 0, 1, false, false},
    {"edtZlws", "jxc_poscs", "pos_zlws", ParamKind::Number, {}, 0, 1, false, false},
    {"comQxjk",
     "jxc_poscs",
     "pos_qxjk",
     ParamKind::Combo,
     {"无", "接小票机USB", "接小票机LPT "},
     0,
     0,
     true,
     false},
    {"comJkzl",
     "jxc_poscs",
     "pos_jkzl",
     ParamKind::Combo,
     {"无", "2,77", "27,112,0,128,128", "7,28"},
     0,
     0,
     false,
     false},
    {"chkDkqx", "jxc_poscs", "pos_dkqx", ParamKind::Check, {}, 0, 0, true, false},
    {"comKxjk",
     "jxc_poscs",
     "pos_kxjk",
     ParamKind::Combo,
     {"无", "COM1", "COM2", "COM3", "COM4", "COM5", "COM6", "COM7", "COM8"},
     0,
     0,
     true,
     false},
    {"edtMchid", "jxc_xtcs", "cs_mchid", ParamKind::Text, {}, 0, 50, true, true},
    {"edtKey", "jxc_xtcs", "cs_key", ParamKind::Secret, {}, 0, 50, true, true},
    {"chkWxzf", "jxc_xtcs", "cs_wxzf", ParamKind::Check, {}, 0, 0, true, true},
};

const QString kCompany = QStringLiteral("jxc_company");
const QString kParams = QStringLiteral("jxc_xtcs");
const QString kDevices = QStringLiteral("jxc_poscs");

QString lineBreak() {
    return QStringLiteral("\r\n\r\n");
}

// A column missing from the values counts as not ticked.
bool ticked(const ParamValues& v, const QString& column) {
    return v.value(column) == QLatin1String("1");
}

// The first row of a single-row table; the window writes that row only.
QString firstRowId(const QString& table) {
    // The lowest id is the row LoadParamValues reads with its order by id limit 1, so loading and
    // saving meet on the same row. writeRow takes an empty result to mean that there is no row
    // yet.
    return GetSqlValue(QStringLiteral("select min(id) from %1").arg(table));
}

// Company texts have their special characters replaced before they are cut, so the limit applies
// to the text as stored. Other texts are only trimmed and cut.
QString storedText(const ParamField& f, const QString& value) {
    if (f.table == kCompany) {
        QString s = ReplaceSpecialChars2(value.trimmed());
        if (f.column == QLatin1String("c_name")) return s.left(32);
        if (f.column == QLatin1String("c_jc")) return s.left(16);
        if (f.column == QLatin1String("c_address")) return s.left(100);
        return s;
    }
    // A length of -1 makes left() return the whole string.
    return value.trimmed().left(f.maxLength > 0 ? f.maxLength : -1);
}

// A box or combo of the window as the column takes it.
QVariant columnValue(const ParamField& f, const QString& value, const ParamValues& all) {
    // Takes the whole set of values as well as its own, because one field can depend on another:
    // cs_tax looks at cs_hs.
    switch (f.kind) {
    case ParamKind::Check:
    case ParamKind::IntCheck:
        // Anything but "1", an empty text included, is stored as 0.
        return value == QLatin1String("1") ? 1 : 0;
    case ParamKind::Combo: {
        // Text that is no number becomes 0, and an index outside the list falls back to the first
        // item: with three items "2" stays 2 and "3" becomes 0.
        const int index = value.toInt();
        return index >= 0 && index < f.items.size() ? index : 0;
    }
    case ParamKind::Number: {
        // Rounds to the field's own places, so 13.004 in cs_zdzk, which has two, is stored as 13.
        Decimal d = Decimal::fromString(value).rounded(f.decimals);
        // A negative value is stored as zero rather than refused.
        if (f.column == QLatin1String("cs_zdzk") && d.isNegative()) d = Decimal();
        // Without a tick in cs_hs the rate is stored as zero, whatever was typed.
        if (f.column == QLatin1String("cs_tax") && !ticked(all, QStringLiteral("cs_hs"))) d = Decimal();
        // The prefixes are text columns holding digits.
        if (f.column == QLatin1String("pos_jzqz") || f.column == QLatin1String("pos_jsqz"))
            return value.trimmed();
        // The value is already rounded to no decimals, so the conversion to int loses nothing
        // after the point.
        if (f.decimals == 0) return d.toString(0).toInt();
        return d.toVariant();
    }
    case ParamKind::Text:
        return storedText(f, value);
    case ParamKind::Secret:
        // Trimmed and cut before it is protected, so the length limit counts typed characters and
        // not those of the protected form.
        return ProtectSecret(storedText(f, value));
    }
    return value;
}

// The way back from columnValue: turns a database value into the text the window works with. A
// change to the stored form of a kind has to be made in both functions.
QString loadedValue(const ParamField& f, const QVariant& v) {
    const QString text = ValueText(v);
    switch (f.kind) {
    case ParamKind::Check:
        // Accepts whatever StrIsTrue takes for true, while an IntCheck below is on only for
        // exactly "1".
        return StrIsTrue(text) ? QStringLiteral("1") : QStringLiteral("0");
    case ParamKind::IntCheck:
        return text == QLatin1String("1") ? QStringLiteral("1") : QStringLiteral("0");
    case ParamKind::Combo: {
        // The same fallback as on saving, so a stored index beyond the list shows the first item.
        const int index = text.toInt();
        return QString::number(index >= 0 && index < f.items.size() ? index : 0);
    }
    case ParamKind::Number:
        // Number formatting would drop a leading zero and turn "02" into "2", so the prefixes pass
        // through as text.
        if (f.column == QLatin1String("pos_jzqz") || f.column == QLatin1String("pos_jsqz")) return text;
        // An empty column is read as zero.
        return Decimal::fromString(text.isEmpty() ? QStringLiteral("0") : text).toString(f.decimals);
    case ParamKind::Text:
        return text;
    case ParamKind::Secret:
        return UnprotectSecret(text);
    }
    return text;
}

bool included(const ParamField& f, bool withPayment) {
    return withPayment || !f.payment;
}

// The newest purchase or sales line still waiting to be received or issued: its number and goods.
std::pair<QString, QString> openLine(const QString& table, const QString& numberColumn,
                                     const QString& prefix) {
    // A line is open while its quantity exceeds the moved plus the cancelled quantity, with null
    // counted as 0. The prefix builds the column names: "jh" compares jh_sl with jh_rksl +
    // jh_qxsl, and "ls" uses ls_cksl in place of the former. With 10 ordered, 6 received and 3
    // cancelled, 10 > 9 leaves the line open; with 4 cancelled it is closed.
    QuerySlot& q =
        OpenSelect(QStringLiteral("select %2, g_sn from %1 where coalesce(%3_sl, 0) > "
                                  "coalesce(%3_%4, 0) + coalesce(%3_qxsl, 0) order by id desc limit 1")
                       .arg(table, numberColumn, prefix,
                            prefix == QLatin1String("jh") ? QStringLiteral("rksl") : QStringLiteral("cksl")));
    std::pair<QString, QString> line;
    // Without an open line both texts stay empty, which is how CheckOpenWarehousing recognises
    // that nothing is waiting.
    if (q.next()) line = {ValueText(q.value(0)), ValueText(q.value(1))};
    q.close();
    return line;
}

// The word in what is put into the text three times, and effect forms the middle paragraph. A No
// comes back as a refusal without text, as the operator has just answered and there is nothing
// more to report.
Outcome askSwitchOn(const QString& what, const QString& effect) {
    const QString text =
        QStringLiteral("正常情况不需要【启用商品%1功能】，只有在仓库独立管理时才可以考虑启用本功能。")
            .arg(what) +
        lineBreak() + effect + lineBreak() +
        QStringLiteral("不了解本功能工作过程的用户【不要启用商品%1功能】，以免增加您的工作量。").arg(what) +
        lineBreak() + QStringLiteral("确认启用商品%1功能吗？").arg(what);
    return AskYesNo(text) ? Outcome::success() : Outcome::refuse(QString());
}

// Writes one table's share of the values in a single statement. Columns absent from the values are
// left out of it and so keep what is stored. sets and params grow together, one question mark to
// one value, and must stay in step.
void writeRow(const QString& table, const ParamValues& values, bool withPayment) {
    QStringList sets;
    QVariantList params;
    for (const ParamField& f : ParamFields()) {
        if (f.table != table || !included(f, withPayment) || !values.contains(f.column)) continue;
        // Saving on a PC without the installation key must not wipe what the others can read.
        if (f.kind == ParamKind::Secret && values.value(f.column).trimmed().isEmpty() &&
            ParamSecretUnreadable(f.column))
            continue;
        sets << f.column + QStringLiteral(" = ?");
        params << columnValue(f, values.value(f.column), values);
    }
    // With no column to write, the statement would have an empty set list and be invalid.
    if (sets.isEmpty()) return;
    const QString id = firstRowId(table);
    if (id.isEmpty()) {
        QStringList cols;
        // Recovers the column name from its "name = ?" entry by cutting at the first space, so the
        // entries of sets must keep that form.
        for (const QString& s : sets)
            cols << s.left(s.indexOf(QLatin1Char(' ')));
        RunSql(QStringLiteral("insert into %1 (%2) values (%3)")
                   .arg(table, cols.join(QStringLiteral(", ")), Placeholders(int(cols.size()))),
               params);
        return;
    }
    // Bound last, to the question mark of the where clause.
    params << id.toInt();
    RunSql(QStringLiteral("update %1 set %2 where id = ?").arg(table, sets.join(QStringLiteral(", "))),
           params);
}
} // namespace

const QList<ParamField>& ParamFields() {
    // Built on the first call and kept for the whole run. FindParamField and LoadParamValues hold
    // pointers into this list, so it must not change afterwards.
    static const QList<ParamField> fields = [] {
        QList<ParamField> list;
        for (const FieldRow& r : kFields) {
            QStringList items;
            // The items contain Chinese text and are decoded as UTF-8; the control, table and
            // column names are plain ASCII.
            for (const char* i : r.items)
                items << QString::fromUtf8(i);
            list << ParamField{QString::fromLatin1(r.control),
                               QString::fromLatin1(r.table),
                               QString::fromLatin1(r.column),
                               r.kind,
                               items,
                               r.decimals,
                               r.maxLength,
                               r.shown,
                               r.payment};
        }
        return list;
    }();
    return fields;
}

const ParamField* FindParamField(const QString& column) {
    for (const ParamField& f : ParamFields())
        if (f.column == column) return &f;
    // An unknown column gives a null pointer, which callers have to test before use.
    return nullptr;
}

// Tries to unprotect the stored value and keeps only the flag. writeRow relies on it to tell two
// empty entries apart: if the stored secret can be read, an empty entry clears it; if not, the
// column is skipped. Unknown columns and those of another kind give false.
bool ParamSecretUnreadable(const QString& column) {
    const ParamField* f = FindParamField(column);
    if (!f || f->kind != ParamKind::Secret) return false;
    bool readable = true;
    UnprotectSecret(GetSqlValue(QStringLiteral("select %1 from %2 order by id limit 1").arg(f->column, f->table)),
                    &readable);
    return !readable;
}

ParamValues LoadParamValues(bool withPayment) {
    ParamValues values;
    for (const QString& table : {kCompany, kParams, kDevices}) {
        QStringList cols;
        // Runs parallel to cols, so field i of the query result belongs to fields[i].
        QList<const ParamField*> fields;
        for (const ParamField& f : ParamFields()) {
            if (f.table != table || !included(f, withPayment)) continue;
            cols << f.column;
            fields << &f;
        }
        QuerySlot& q = OpenSelect(QStringLiteral("select %1 from %2 order by id limit 1")
                                      .arg(cols.join(QStringLiteral(", ")), table));
        const bool found = q.next();
        // If the table has no row, each field is still entered, converted from an invalid
        // QVariant, so the result holds every requested column.
        for (int i = 0; i < fields.size(); ++i)
            values.insert(fields[i]->column, loadedValue(*fields[i], found ? q.value(i) : QVariant()));
        q.close();
    }
    return values;
}

// The arguments are the states wanted after the change. A function that is to be off is refused
// while a line still waits for it, since that line could then no longer be completed through it.
// Purchases are checked first, so if both sides have open lines only the purchase line is
// reported.
Outcome CheckOpenWarehousing(bool sprkOn, bool spckOn) {
    if (!sprkOn) {
        const auto [number, goods] =
            openLine(QStringLiteral("jxc_jhsp"), QStringLiteral("j_sn"), QStringLiteral("jh"));
        if (!number.isEmpty() || !goods.isEmpty())
            return Outcome::refuse(QStringLiteral("至少有一种商品没有完成入库，") + lineBreak() +
                                   QStringLiteral("单据号：") + number + QStringLiteral("，商品编号：") +
                                   goods + lineBreak() + QStringLiteral("不能取消商品入库功能！"));
    }
    if (!spckOn) {
        const auto [number, goods] =
            openLine(QStringLiteral("jxc_lsxssp"), QStringLiteral("gl_djh"), QStringLiteral("ls"));
        if (!number.isEmpty() || !goods.isEmpty())
            return Outcome::refuse(QStringLiteral("至少有一种商品没有完成出库，") + lineBreak() +
                                   QStringLiteral("单据号：") + number + QStringLiteral("，商品编号：") +
                                   goods + lineBreak() + QStringLiteral("不能取消商品出库功能！"));
    }
    return Outcome::success();
}

// Input checks come first, then the questions, then the open lines, and the writing last, so a
// refusal at any point leaves the settings unchanged. The second part of the result names the
// column whose switching on was declined and is empty otherwise.
ParamSave SaveParamValues(const ParamValues& values, const ParamValues& loaded, bool withPayment) {
    if (values.value(QStringLiteral("c_name")).trimmed().isEmpty() ||
        values.value(QStringLiteral("c_jc")).trimmed().isEmpty())
        return {Outcome::refuse(QStringLiteral("公司信息必须填写！")), {}};
    for (const char* col : {"pos_jews", "pos_djws", "pos_zlws"}) {
        // Three places are still accepted; the refusal starts above that.
        if (Decimal::fromString(values.value(QString::fromLatin1(col))) > Decimal(3))
            return {Outcome::refuse(QStringLiteral("POS金额小数位数、POS单价小数位数、") + lineBreak() +
                                    QStringLiteral("POS重量小数位数，不能超过3位")),
                    {}};
    }
    // Two empty prefixes are equal as well, so the caller has to pass both columns although their
    // fields are hidden.
    if (values.value(QStringLiteral("pos_jzqz")).trimmed() ==
        values.value(QStringLiteral("pos_jsqz")).trimmed())
        return {Outcome::refuse(QStringLiteral("计重前缀和计数前缀不能相同！")), {}};
    const bool sprk = ticked(values, QStringLiteral("cs_sprk"));
    const bool spck = ticked(values, QStringLiteral("cs_spck"));
    // The question is asked only when the function goes from off to on; saving again with it on
    // asks nothing.
    if (sprk && !ticked(loaded, QStringLiteral("cs_sprk")) &&
        !askSwitchOn(
            QStringLiteral("入库"),
            QStringLiteral(
                "启用商品入库功能后，采购进货不会改变库存数量，必须经过【商品入库】操作才会改变库存数量。")))
        return {Outcome::refuse(QString()), QStringLiteral("cs_sprk")};
    if (spck && !ticked(loaded, QStringLiteral("cs_spck")) &&
        !askSwitchOn(
            QStringLiteral("出库"),
            QStringLiteral(
                "启用商品出库功能后，商品销售不会改变库存数量，必须经过【商品出库】操作才会改变库存数量。")))
        return {Outcome::refuse(QString()), QStringLiteral("cs_spck")};
    const Outcome open = CheckOpenWarehousing(sprk, spck);
    if (!open) return {open, {}};

    // The window's hidden fields keep what they were loaded with; the payment fields are absent for
    // anyone but the administrator and so keep their stored values.
    ParamValues all = values;
    for (const ParamField& f : ParamFields())
        if (!f.shown && loaded.contains(f.column)) all.insert(f.column, loaded.value(f.column));
    // Opened after the last question, so no transaction waits while the operator decides. The
    // three tables are then saved together or not at all.
    Transaction t;
    writeRow(kCompany, all, withPayment);
    writeRow(kParams, all, withPayment);
    writeRow(kDevices, all, withPayment);
    t.commit();
    return {Outcome::success(), {}};
}

Outcome RestoreDefaultParams() {
    // Checked as if both functions were being switched off, so an open purchase or sales line
    // stops the reset before the question appears.
    const Outcome open = CheckOpenWarehousing(false, false);
    if (!open) return open;
    if (!AskYesNo(QStringLiteral("您的操作要恢复系统默认设置，确认吗？"))) return Outcome::refuse(QString());
    Transaction t;
    // Has to be read before CreateTable runs on jxc_xtcs and is written back after it, in the same
    // transaction, so this column outlasts the reset. The company table is not touched.
    const QString version =
        GetSqlValue(QStringLiteral("select cs_employdate from jxc_xtcs order by id limit 1"));
    CreateTable(kParams);
    CreateTable(kDevices);
    RunSql(QStringLiteral("update jxc_xtcs set cs_employdate = ?"), {version});
    t.commit();
    return Outcome::success(QStringLiteral("默认系统设置已恢复！"));
}
