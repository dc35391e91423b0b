/*
 * Builds the select statements behind the member dialogs and hands most of them back as open
 * queries. Where a member row is read, its option and level are left-joined to it, so a member
 * whose hh_sn or hl_sn finds no row still appears, with those names null. Nothing is written here
 * and no state is kept between calls.
 */
#include "memberreads.h"
#include "dataaccess.h"
#include "members.h"

namespace {
// column is pasted into the statement as text, so it has to stay a fixed column name like those of
// the two callers below; only key is bound. If several rows share the key, the one with the lowest
// id is taken.
QSqlQuery memberHeader(const QString& column, const QString& key) {
    return SelectSql("select m.hy_bh, m.hy_name, m.hy_zhje, h.hh_name, f.hl_name, m.hy_jf, m.hy_zje "
                     "from jxc_hyxx m left join jxc_hyyh h on h.hh_sn = m.hh_sn "
                     "left join jxc_hyfl f on f.hl_sn = m.hl_sn where m." +
                         column + " = ? order by m.id limit 1",
                     {key});
}
} // namespace

QSqlQuery MemberHeaderByCard(const QString& card) { return memberHeader(QStringLiteral("hy_bh"), card); }

QSqlQuery MemberHeaderBySn(const QString& sn) { return memberHeader(QStringLiteral("hy_sn"), sn); }

QString LevelLowerPoints(const QString& levelSn) {
    return GetSqlValue("select hl_jfxx from jxc_hyfl where hl_sn = ? limit 1", {levelSn});
}

QSqlQuery MemberLevel(const QString& levelSn) {
    return SelectSql("select hl_name, hl_zk, hl_jfxx, hl_jfsx from jxc_hyfl where hl_sn = ?", {levelSn});
}

QSqlQuery MemberLevels() { return SelectSql("select hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx from jxc_hyfl order by id"); }

QSqlQuery MemberOptions() { return SelectSql("select hh_sn, hh_name, hh_zlname, hh_note from jxc_hyyh order by id"); }

QSqlQuery TransferReceivers(const QString& giverSn) {
    // The two values are bound in the order of the question marks. A row without a hy_sn passes
    // neither comparison, so it is not offered either.
    return SelectSql("select m.hy_sn, m.hy_bh, m.hy_name, h.hh_name, f.hl_name, m.hy_zhje from jxc_hyxx m "
                     "left join jxc_hyyh h on h.hh_sn = m.hh_sn left join jxc_hyfl f on f.hl_sn = m.hl_sn "
                     "where m.hy_sn <> ? and m.hy_sn <> ? order by m.id desc",
                     {kWalkInMemberSn, giverSn});
}

QSqlQuery TopUpMember(const QString& sn) {
    return SelectSql("select m.hy_bh, m.hy_name, m.hy_zhje, m.hh_sn, h.hh_name from jxc_hyxx m "
                     "left join jxc_hyyh h on h.hh_sn = m.hh_sn where m.hy_sn = ? limit 1",
                     {sn});
}

QSqlQuery BatchTopUpMembers() {
    return SelectSql("select 0 as tick, m.hy_sn, m.hy_bh, m.hy_name, h.hh_name, f.hl_name, m.hy_jf, m.hy_zje, "
                     "m.hy_zhje from jxc_hyxx m left join jxc_hyyh h on h.hh_sn = m.hh_sn "
                     "left join jxc_hyfl f on f.hl_sn = m.hl_sn where m.hy_sn <> ? order by m.id desc",
                     {kWalkInMemberSn});
}
