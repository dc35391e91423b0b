/*
 * Stores one goods record in jxc_goods and reads it back. Adding and updating take the same path:
 * the typed record is trimmed, checked in a fixed order where the first failure is returned as a
 * refusal, and turned into one list of values for the SQL. Both statements take that list by
 * position, so it and their column lists must change together. Updating also refuses a new code
 * while business records still refer to the old one.
 */
#include "spxxgl_add.h"
#include "dataaccess.h"
#include "defaults.h"
#include "goodskey.h"
#include "mdutil.h"
#include "numbering.h"
#include "pinyin.h"
#include "settingscache.h"
#include "spxxgl.h"
#include "spxxgl_modi.h"

namespace {
// The record as it is stored: typed texts trimmed. Goods texts keep their signs (a code "A.1" or a
// model "1.5L" must stay findable by what is printed on the goods).
GoodsRecord storedForm(const GoodsRecord& r) {
    GoodsRecord s = r;
    s.sn = r.sn.trimmed();
    s.name = r.name.trimmed();
    s.ggName = r.ggName.trimmed();
    s.sptm = r.sptm.trimmed();
    s.sccs = r.sccs.trimmed();
    s.bz = r.bz.trimmed();
    s.dwName = r.dwName.trimmed();
    s.colorName = r.colorName.trimmed();
    // A record without commission keeps no leftover amount: kind 0 with a typed 5 is stored with
    // 0.
    if (s.tclb == kNoCommission) s.tc = Decimal();
    return s;
}

// The refusals both forms share, after their own code check.
Outcome commonChecks(const GoodsRecord& s) {
    // The unit and colour lists hold entries that are prompts, not values; picked by mistake they
    // would be stored as a unit or colour. An empty colour passes, an empty unit does not.
    if (s.dwName.isEmpty() || s.dwName == kAddUnitItem || s.dwName == kNoUnitsItem)
        return Outcome::refuse(QStringLiteral("商品单位必须填写！"));
    if (s.colorName == kAddColourItem) return Outcome::refuse(QStringLiteral("商品颜色错误，请重新填写！"));
    return Outcome::success();
}

QVariantList recordValues(const GoodsRecord& s) {
    // These 25 values match, by position, the first 25 columns of the insert in AddGoods and of
    // the update in UpdateGoods, from gc_cid to g_search. The short code and search key are
    // computed here from the trimmed texts, so that neither lags behind a changed name, code or
    // model.
    return {s.gcCid,
            s.gcSn,
            s.name,
            s.sn,
            GoodsShortCode(s.name),
            s.sptm,
            s.ggName,
            s.dwName,
            s.colorName,
            s.zdkc,
            s.jj.toVariant(),
            s.sj.toVariant(),
            s.sccs,
            s.bz,
            s.levels[0].toVariant(),
            s.levels[1].toVariant(),
            s.levels[2].toVariant(),
            s.levels[3].toVariant(),
            s.levels[4].toVariant(),
            s.lsj.toVariant(),
            s.bzq,
            s.iszp ? 1 : 0,
            s.tclb,
            s.tc.toVariant(),
            GoodsSearchKey({GoodsShortCode(s.name), s.name, s.sn, s.ggName, s.sptm, s.colorName})};
}
} // namespace

bool AutoGoodsNumbering() {
    const QString v = SysParams().cs_spbh.trimmed();
    return v.isEmpty() || StrIsTrue(v);
}

QString ProposeGoodsCode(int classCid) {
    return GetNewGoodsSn(QString::number(classCid));
}

QString GoodsShortCode(const QString& name) {
    return GetPinyinCode(name).left(32);
}

Outcome AddGoods(const GoodsRecord& record) {
    const GoodsRecord s = storedForm(record);
    if (s.gcSn.isEmpty() && s.gcCid == 0) return Outcome::refuse(QStringLiteral("类别名称必须填写！"));
    if (s.sn.isEmpty()) return Outcome::refuse(QStringLiteral("商品编号必须填写！"));
    if (s.name.isEmpty()) return Outcome::refuse(QStringLiteral("商品名称必须填写！"));
    if (Outcome o = commonChecks(s); !o) return o;
    if (md::AnyRow(QStringLiteral("select 1 from jxc_goods where g_sn = ? limit 1"), {s.sn}))
        return Outcome::refuse(QStringLiteral("商品编号已经存在，请重新输入！"));
    QVariantList values = recordValues(s);
    // A new record's costs start at the preset purchase price; stock and counters at nothing.
    values << s.jj.toVariant() << s.jj.toVariant() << s.jj.toVariant() << GetDefaultSupplierSn();
    // The 29 listed values fill the columns up to ghs_sn; the seven zeros fill the last seven,
    // g_tcje to g_sy. A value added to recordValues needs its column before g_scjj.
    RunSql(
        QStringLiteral(
            "insert into jxc_goods (gc_cid, gc_sn, g_name, g_sn, g_jm, g_sptm, gg_name, dw_name, color_name, "
            "g_zdkc, g_jj, g_sj, g_sccs, g_bz, g_sj1, g_sj2, g_sj3, g_sj4, g_sj5, g_lsj, g_bzq, g_iszp, "
            "g_tclb, g_tc, g_search, g_scjj, g_pjjj, g_cbj, ghs_sn, g_tcje, g_kc, g_tjsp, g_cgpl, g_xspl, "
            "g_jy, g_sy) "
            "values (%1, 0, 0, 0, 0, 0, 0, 0)")
            .arg(Placeholders(int(values.size()))),
        values);
    return Outcome::success();
}

GoodsRecord LoadGoodsRecord(qint64 id, bool* found) {
    GoodsRecord r;
    QSqlQuery q = SelectSql(
        QStringLiteral("select gc_cid, gc_sn, g_sn, g_name, gg_name, dw_name, color_name, g_sptm, g_sccs, "
                       "g_bz, g_jj, g_sj, g_lsj, g_sj1, g_sj2, g_sj3, g_sj4, g_sj5, g_zdkc, g_bzq, "
                       "g_iszp, g_tclb, g_tc from jxc_goods where id = ?"),
        {id});
    const bool ok = q.next();
    if (found) *found = ok;
    // An unknown id gives the defaults of GoodsRecord, such as bzq 12, so a caller that must tell
    // the two apart passes found.
    if (!ok) return r;
    r.gcCid = q.value(0).toInt();
    r.gcSn = ValueText(q.value(1));
    r.sn = ValueText(q.value(2));
    r.name = ValueText(q.value(3));
    r.ggName = ValueText(q.value(4));
    r.dwName = ValueText(q.value(5));
    r.colorName = ValueText(q.value(6));
    r.sptm = ValueText(q.value(7));
    r.sccs = ValueText(q.value(8));
    r.bz = ValueText(q.value(9));
    r.jj = Decimal::fromVariant(q.value(10));
    r.sj = Decimal::fromVariant(q.value(11));
    r.lsj = Decimal::fromVariant(q.value(12));
    for (int i = 0; i < 5; ++i)
        r.levels[i] = Decimal::fromVariant(q.value(13 + i));
    // Rounds to a whole number before the scale is divided away; dividing first would cut 7.6 to 7
    // instead of giving 8.
    r.zdkc = int(Decimal::fromVariant(q.value(18)).rounded(0).raw() / Decimal::Scale);
    r.bzq = int(Decimal::fromVariant(q.value(19)).rounded(0).raw() / Decimal::Scale);
    r.iszp = !Decimal::fromVariant(q.value(20)).isZero();
    r.tclb = q.value(21).toInt();
    r.tc = Decimal::fromVariant(q.value(22));
    return r;
}

Outcome UpdateGoods(qint64 id, const GoodsRecord& record) {
    const GoodsRecord s = storedForm(record);
    if (s.gcSn.isEmpty() && s.gcCid == 0) return Outcome::refuse(QStringLiteral("类别名称必须填写！"));
    if (s.name.isEmpty()) return Outcome::refuse(QStringLiteral("商品名称必须填写！"));
    if (Outcome o = commonChecks(s); !o) return o;
    // A record without a code could never be found by a document again.
    if (s.sn.isEmpty()) return Outcome::refuse(QStringLiteral("商品编号必须填写！"));
    // The record's own row is left out, or saving with an unchanged code would refuse itself.
    if (md::AnyRow(QStringLiteral("select 1 from jxc_goods where g_sn = ? and id <> ? limit 1"), {s.sn, id}))
        return Outcome::refuse(QStringLiteral("商品编号已存在！"));
    const QString oldSn = GetSqlValue(QStringLiteral("select g_sn from jxc_goods where id = ?"), {id});
    if (oldSn != s.sn && GoodsCodeInUse(oldSn)) return Outcome::refuse(kGoodsCodeLockedText);
    QVariantList values = recordValues(s);
    values << id;
    // The id comes last, for the where clause. Costs, stock and supplier are not in the list and
    // stay as they were; g_tcje is set to 0 on each save.
    RunSql(QStringLiteral(
               "update jxc_goods set gc_cid = ?, gc_sn = ?, g_name = ?, g_sn = ?, g_jm = ?, g_sptm = ?, "
               "gg_name = ?, dw_name = ?, color_name = ?, g_zdkc = ?, g_jj = ?, g_sj = ?, g_sccs = ?, "
               "g_bz = ?, g_sj1 = ?, g_sj2 = ?, g_sj3 = ?, g_sj4 = ?, g_sj5 = ?, g_lsj = ?, g_bzq = ?, "
               "g_iszp = ?, g_tclb = ?, g_tc = ?, g_search = ?, g_tcje = 0 where id = ?"),
           values);
    return Outcome::success();
}

void ClearGoodsScratch() {
    RunSql(QStringLiteral("delete from jxc_goodstmp"));
}

qint64 GoodsIdOfCode(const QString& goodsSn) {
    // Where several records share a code, the lowest id is taken; with none the result is 0, as
    // toLongLong gives for empty text.
    return GetSqlValue(QStringLiteral("select id from jxc_goods where g_sn = ? order by id limit 1"),
                       {goodsSn})
        .toLongLong();
}
