#include "memberpos.h"
#include "dataaccess.h"
#include "settingscache.h"
#include "sqlrow.h"
#include "transaction.h"
#include <QDate>

using namespace postings;

namespace {
// The whole part of a number: its integer part towards zero.
Decimal whole(Decimal d) {
    return Decimal::fromRaw(d.raw() / Decimal::Scale * Decimal::Scale);
}

// The whole part of a / b, exactly (no rounding of the quotient to six places first).
Decimal wholeQuotient(Decimal a, Decimal b) {
    if (b.isZero()) return Decimal();
    return Decimal(static_cast<long long>(a.raw() / b.raw()));
}

// a / b rounded half away from zero to an integer, exactly.
Decimal roundedQuotient(Decimal a, Decimal b) {
    return a.divided(b, 0);
}

Decimal setting(const QString& name) {
    return Decimal::fromString(SysParam(name));
}

// A switch that only "0" and "False" turn off: an unset one counts as on.
bool onUnlessZeroOrFalse(const QString& text) {
    const QString t = text.trimmed();
    return t != QLatin1String("0") && t.compare(QLatin1String("False"), Qt::CaseInsensitive) != 0;
}

struct PosHeader {
    Decimal storedValuePaid; // pos_czk
    Decimal amount;          // pos_yfje
    QString date;            // first ten characters of pos_xsrq
    Decimal bonus;           // pos_jfye
    Decimal points;          // pos_bcjf
};

bool readHeader(const QString& docNo, PosHeader& h) {
    QSqlQuery q =
        SelectSql("select pos_czk, pos_yfje, pos_xsrq, pos_jfye, pos_bcjf from jxc_posxsd where gl_djh=? "
                  "order by id limit 1",
                  {docNo});
    if (!q.next()) return false;
    h.storedValuePaid = Dec(q, 0);
    h.amount = Dec(q, 1);
    h.date = Txt(q, 2).left(10);
    h.bonus = Dec(q, 3);
    h.points = Dec(q, 4);
    return true;
}

struct Member {
    Decimal points;    // hy_jf
    Decimal remainder; // hy_ye
    QString autoLevel; // hy_sj
    QString level;     // hl_sn
    QString birthday;  // hy_sr
    QString option;    // hh_sn
};

bool readMember(const QString& memberSn, Member& m) {
    QSqlQuery q = SelectSql("select hy_jf, hy_ye, hy_sj, hl_sn, hy_sr, hh_sn from jxc_hyxx where hy_sn=? "
                            "order by id limit 1",
                            {memberSn});
    if (!q.next()) return false;
    m.points = Dec(q, 0);
    m.remainder = Dec(q, 1);
    m.autoLevel = Txt(q, 2);
    m.level = Txt(q, 3);
    m.birthday = Txt(q, 4);
    m.option = Txt(q, 5);
    return true;
}

// The level the member's points give him, when his card upgrades by points; his own level otherwise
// (or when no level holds the points).
QString levelFor(const Member& m, Decimal points) {
    if (!onUnlessZeroOrFalse(m.autoLevel)) return m.level;
    const QString l = GetMemberLevel(points.toString());
    return l.isEmpty() ? m.level : l;
}

void setLevel(const QString& memberSn, const Member& m, const QString& level) {
    if (level != m.level) RunSql("update jxc_hyxx set hl_sn=? where hy_sn=?", {level, memberSn});
}

void recordInHeader(const QString& docNo, Decimal points, Decimal total, Decimal bonus) {
    RunSql("update jxc_posxsd set pos_bcjf=?, pos_zjf=?, pos_jfye=? where gl_djh=?",
           {Val(points), Val(total), Val(bonus), docNo});
}

void reverse(const QString& docNo, const QString& memberSn, bool sale, const PosHeader& h) {
    // The header holds what the applying mode credited (a return: minus what it took back).
    if (sale)
        RunSql("update jxc_hyxx set hy_jf=coalesce(hy_jf,0)-?, hy_zje=coalesce(hy_zje,0)-?, "
               "hy_cs=coalesce(hy_cs,0)-1, "
               "hy_zhje=coalesce(hy_zhje,0)+?-? where hy_sn=?",
               {Val(h.points), Val(h.amount), Val(h.storedValuePaid), Val(h.bonus), memberSn});
    else
        RunSql("update jxc_hyxx set hy_jf=coalesce(hy_jf,0)-?, hy_zje=coalesce(hy_zje,0)-?, "
               "hy_cs=coalesce(hy_cs,0)+1, "
               "hy_zhje=coalesce(hy_zhje,0)-? where hy_sn=?",
               {Val(h.points), Val(h.amount), Val(h.bonus), memberSn});
    Member m;
    if (!readMember(memberSn, m)) return;
    // The level follows the remaining points by the same rule the sale or return applied.
    setLevel(memberSn, m, levelFor(m, whole(m.points)));
    UpdateMemberBalance(memberSn);
}

bool birthdayApplies(const Member& m, const QString& date) {
    if (m.birthday.size() < 10 || date.size() < 10) return false;
    const QString b = date.left(5) + m.birthday.mid(5, 5);
    const QString kind = SysParam("jf_srjflx").trimmed();
    if (kind == QLatin1String("0")) return b == date;
    if (kind != QLatin1String("1")) return false;
    const QDate d = QDate::fromString(date, QStringLiteral("yyyy-MM-dd"));
    if (!d.isValid()) return false;
    const qint64 days = whole(setting("jf_srjfts")).raw() / Decimal::Scale;
    const QString from = d.addDays(-days).toString(QStringLiteral("yyyy-MM-dd"));
    const QString to = d.addDays(days).toString(QStringLiteral("yyyy-MM-dd"));
    return b >= from && b <= to;
}

// Sum of the line amounts that may earn points (special-price goods excluded); false when no line may.
bool pointEarningLines(const QString& docNo, Decimal& sum) {
    QSqlQuery q = SelectSql("select l.pos_zje from jxc_posxssp l join jxc_goods g on g.g_sn=l.g_sn "
                            "where l.gl_djh=? and coalesce(g.g_tjsp,0)=0",
                            {docNo});
    bool any = false;
    sum = Decimal();
    while (q.next()) {
        any = true;
        sum += Dec(q, 0);
    }
    return any;
}

// A counter return against its sale takes back what that sale granted, in the share of the sale's
// amount it returns: the sale's own points and bonus, truncated like the sale's, with no factor of the
// return's day.
void takeBackGranted(const QString& docNo, const QString& memberSn, const PosHeader& h, const PosHeader& sold) {
    Member m;
    if (!readMember(memberSn, m)) return;
    Decimal points, bonus;
    if (sold.amount > Decimal()) {
        const Decimal returned = -h.amount;
        points = whole(sold.points * returned / sold.amount);
        bonus = Decimal::fromRaw((sold.bonus * returned / sold.amount).raw() / 10000 * 10000);
        if (points > sold.points) points = sold.points;
        if (bonus > sold.bonus) bonus = sold.bonus;
    }
    const Decimal total = whole(m.points - points);
    RunSql("update jxc_hyxx set hy_jf=coalesce(hy_jf,0)-?, hy_zje=coalesce(hy_zje,0)+?, hy_cs=coalesce(hy_cs,0)-1, "
           "hy_zhje=coalesce(hy_zhje,0)-? where hy_sn=?",
           {Val(points), Val(h.amount), Val(bonus), memberSn});
    recordInHeader(docNo, -points, total, -bonus);
    setLevel(memberSn, m, levelFor(m, total));
    UpdateMemberBalance(memberSn);
}

void apply(const QString& docNo, const QString& memberSn, bool sale, const PosHeader& h) {
    Member m;
    if (!readMember(memberSn, m)) return;

    Decimal points;
    Decimal basis = sale ? h.amount : -h.amount;
    bool birthday = false;
    const Decimal perPoint = setting("jf_mfje");
    if (!perPoint.isZero()) {
        if (SysParam("jf_jfgz").trimmed() == QLatin1String("0")) basis -= h.storedValuePaid;
        Decimal earning;
        if (!onUnlessZeroOrFalse(SysParam("cs_tjcyjf"))) {
            if (!pointEarningLines(docNo, earning)) {
                earning = Decimal();
                basis = Decimal();
            } else if (!sale) {
                earning = -earning;
            }
        }
        const Decimal carried = StrIsTrue(SysParam("jf_yelj")) ? m.remainder : Decimal();
        if (earning < basis && !earning.isZero()) basis = earning;
        basis = sale ? whole(basis + carried) : whole(basis);

        if (basis.isZero()) {
            // Nothing earns points, but it is still a purchase (or a return) of the member's: it counts,
            // adds to the total spent and takes its stored-value payment, and its header says that no
            // points and no bonus were credited, so the reversal takes back exactly this.
            if (sale)
                RunSql("update jxc_hyxx set hy_zje=coalesce(hy_zje,0)+?, hy_cs=coalesce(hy_cs,0)+1, "
                       "hy_zhje=coalesce(hy_zhje,0)-? where hy_sn=?",
                       {Val(h.amount), Val(h.storedValuePaid), memberSn});
            else
                RunSql("update jxc_hyxx set hy_zje=coalesce(hy_zje,0)+?, hy_cs=coalesce(hy_cs,0)-1 where "
                       "hy_sn=?",
                       {Val(h.amount), memberSn});
            recordInHeader(docNo, Decimal(), whole(m.points), Decimal());
            UpdateMemberBalance(memberSn);
            return;
        }

        // A return takes back the rounded value, a sale earns the truncated one.
        points = sale ? wholeQuotient(basis, perPoint) : roundedQuotient(basis, perPoint);

        const Decimal birthdayFactor = setting("jf_srjfbs");
        if (!birthdayFactor.isZero() && birthdayApplies(m, h.date)) {
            birthday = true;
            points = points * birthdayFactor;
        }
    }

    Decimal bonus;
    if (!m.option.isEmpty()) {
        QSqlQuery q =
            SelectSql("select hh_yh2, hh_yh3 from jxc_hyyh where hh_sn=? order by id limit 1", {m.option});
        if (q.next()) {
            const Decimal spent = Dec(q, 0), cash = Dec(q, 1);
            if (!spent.isZero() && !cash.isZero()) bonus = whole(cash * wholeQuotient(basis, spent));
        }
    }

    const Decimal factor = setting("jf_dbjf");
    if (!factor.isZero() && !birthday) {
        const QString from = SysParam("jf_dbrq1"), to = SysParam("jf_dbrq2");
        if (h.date >= from && h.date <= to) points = points * factor;
    }

    points = whole(points);
    const Decimal total = whole(sale ? m.points + points : m.points - points);
    const QString level = levelFor(m, total);

    if (sale) {
        RunSql("update jxc_hyxx set hy_jf=coalesce(hy_jf,0)+?, hy_zje=coalesce(hy_zje,0)+?, "
               "hy_cs=coalesce(hy_cs,0)+1, "
               "hy_zhje=coalesce(hy_zhje,0)-?+? where hy_sn=?",
               {Val(points), Val(h.amount), Val(h.storedValuePaid), Val(bonus), memberSn});
        recordInHeader(docNo, points, total, bonus);
    } else {
        RunSql("update jxc_hyxx set hy_jf=coalesce(hy_jf,0)-?, hy_zje=coalesce(hy_zje,0)+?, "
               "hy_cs=coalesce(hy_cs,0)-1, "
               "hy_zhje=coalesce(hy_zhje,0)-? where hy_sn=?",
               {Val(points), Val(h.amount), Val(bonus), memberSn});
        recordInHeader(docNo, -points, total, -bonus);
    }
    setLevel(memberSn, m, level);
    UpdateMemberBalance(memberSn);
}
} // namespace

void PostMemberPosEffect(const QString& docNo, const QString& memberSn, const QString& mode,
                         const QString& saleNo) {
    const QString md = mode.trimmed();
    const bool sale = md == QLatin1String("XS") || md == QLatin1String("unXS");
    const bool reversing = md.startsWith(QLatin1String("un"));
    if (!sale && md != QLatin1String("XT") && md != QLatin1String("unXT")) return;

    Transaction t;
    PosHeader h;
    if (!readHeader(docNo, h)) return;
    PosHeader sold;
    if (reversing)
        reverse(docNo, memberSn, sale, h);
    else if (!sale && !saleNo.isEmpty() && readHeader(saleNo, sold))
        takeBackGranted(docNo, memberSn, h, sold);
    else
        apply(docNo, memberSn, sale, h);
    t.commit();
}

void UpdateMemberBalance(const QString& memberSn) {
    if (!StrIsTrue(SysParam("jf_yelj"))) return;
    const std::int64_t perPoint = whole(setting("jf_mfje")).raw() / Decimal::Scale;
    if (perPoint <= 0) return;
    QSqlQuery q = SelectSql("select hy_zje from jxc_hyxx where hy_sn=? order by id limit 1", {memberSn});
    if (!q.next()) return;
    const std::int64_t spent = whole(Dec(q, 0)).raw() / Decimal::Scale;
    q.finish();
    RunSql("update jxc_hyxx set hy_ye=? where hy_sn=?", {static_cast<qlonglong>(spent % perPoint), memberSn});
}

QString GetMemberLevel(const QString& points) {
    const QVariant p = Decimal::fromString(points).toVariant();
    return GetSqlValue("select hl_sn from jxc_hyfl where hl_jfxx<=? and hl_jfsx>=? order by id limit 1",
                       {p, p});
}
