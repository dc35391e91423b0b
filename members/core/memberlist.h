#pragma once
// What the member window lists and does to the members it lists: the member search, the status
// switch, clearing points, and the statements of its three history tabs (counter purchases, the
// stored-value journal, coming birthdays). Statements come back with their values in params, for
// the window to load into its grids.
#include "decimal.h"
#include <QDate>
#include <QString>
#include <QVariantList>
#include <optional>
#include <utility>

// The conditions of the advanced search ("高级查询"), each one only when its box is ticked.
struct MemberConditions {
    enum Compare { Equal, Greater, Less }; // "=", ">", "<"
    struct Comparison {
        Compare op = Equal;
        Decimal value;
    };
    using Days = std::pair<QString, QString>; // "yyyy-MM-dd" from and to, both inclusive
    std::optional<QString> optionSn;          // hh_sn
    std::optional<Comparison> points, spent, stored; // hy_jf, hy_zje, hy_zhje
    std::optional<Days> birthday, joined, expiry;    // hy_sr, hy_jrrq, hy_dqrq
    std::optional<QString> idNumber, address;        // contained in hy_zjhm, hy_address
    int status = 0; // 0 "全部" keeps the list's own status filter, 1 "可用", 2 "不可用" replace it
};

// The filter row of the member list. levelSn empty: all levels. status 0 all, 1 enabled cards,
// 2 disabled ones. text: as typed; it is trimmed and cleaned here.
struct MemberFilter {
    QString levelSn;
    int status = 0;
    QString text;
    std::optional<MemberConditions> advanced; // a confirmed advanced search, for the search after it
};

// The conditions the advanced search hands to the member window when it is confirmed (ModuleCode
// "1"); the window takes them for its next search.
std::optional<MemberConditions>& HandedMemberConditions();

// Every member but the walk-in one with its level (name, factor as hl_zk) and option name, newest
// first. The text is looked for in card number, short code, name, landline and mobile.
QString MemberListSql(const MemberFilter& f, QVariantList& params);

void ToggleMemberStatus(const QString& memberSn);
void ClearMemberPoints(const QString& memberSn);
// Clears the points of every member that the filter's level, status and text (card number, short
// code or name) match, the walk-in member included. Returns how many rows changed.
int ClearFilteredPoints(const MemberFilter& f);

// Counter sale lines of members between the two days (the end day whole), held sales left out,
// whose card number, name or short code holds the text; newest sale first.
QString MemberPurchasesSql(const QString& fromDay, const QString& toDay, const QString& text,
                           QVariantList& params);
// The stored-value journal between the two days whose member's card number or short code holds the
// text, newest first, with "实际存入" as xf_sjcr.
QString MemberTopUpsSql(const QString& fromDay, const QString& toDay, const QString& text,
                        QVariantList& params);
// The days the birthday tab looks ahead: 10 for 0 or less.
int BirthdayDays(int typed);
// Members whose birthday (month and day) falls from today to today + days, in id order. A range
// that runs over the turn of the year goes on in January; a year or more ahead takes every birthday.
QString BirthdaysSql(const QDate& today, int days, QVariantList& params);
