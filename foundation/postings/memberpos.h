#pragma once
// What a sale or a return at the counter does to the member who made it: points earned or taken back,
// the total spent and the number of purchases, the stored value paid with, a cash bonus credited to
// the stored value, the member level following the points, and the spending remainder carried to the
// next purchase. The counter applies the effect once the document is written (modes "XS" sale, "XT"
// return); the back office takes it back when it cancels the approval of the sale or return derived
// from that document ("unXS", "unXT").
//
// The applying modes record in the counter header (jxc_posxsd) what they credited: points in
// pos_bcjf, the bonus in pos_jfye, the points total after the document in pos_zjf (a return records
// minus what it took back). The reversing modes take exactly those amounts, the document amount, one
// purchase and the stored-value payment back, so the header must still exist when they run.
//
// Settings come from the settings cache: jf_mfje (amount per point; "0" or empty: no points), jf_jfgz
// ("0": the stored-value part earns no points), jf_yelj (carry the remainder), the birthday and
// multiple-points factors and cs_tjcyjf (special-price goods earn points).
#include <QString>

// docNo: the counter document; memberSn: hy_sn; mode "XS", "XT", "unXS" or "unXT" (anything else does
// nothing). A return ("XT") made against a counter sale names it in saleNo: it then takes back the
// sale's points and bonus in the share of the sale's amount it returns, rather than computing points
// of its own. A number without a counter header or a code without a member changes nothing. One unit of
// work; each member update is one relative statement, so two programs updating the same member at
// once do not overwrite each other.
void PostMemberPosEffect(const QString& docNo, const QString& memberSn, const QString& mode,
                         const QString& saleNo = QString());

// With the remainder carried (jf_yelj) and points computed (jf_mfje set): hy_ye := the whole part of
// the total spent modulo the amount per point. Otherwise nothing.
void UpdateMemberBalance(const QString& memberSn);

// hl_sn of a level whose points range (both ends included) holds the points; "" when none. With
// overlapping ranges the first level wins.
QString GetMemberLevel(const QString& points);
