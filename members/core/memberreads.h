#pragma once
// The member rows the member dialogs show: one member's header, the levels and options of the card
// settings, and the lists of the transfer and the batch top-up. Each comes back open on the
// connection for the dialog to read or load into its grid.
#include <QSqlQuery>
#include <QString>

// One member by card number or by code: hy_bh, hy_name, hy_zhje, hh_name, hl_name, hy_jf, hy_zje.
QSqlQuery MemberHeaderByCard(const QString& card);
QSqlQuery MemberHeaderBySn(const QString& sn);
// The lowest points of a level (hl_jfxx), "" for none.
QString LevelLowerPoints(const QString& levelSn);
// One level: hl_name, hl_zk, hl_jfxx, hl_jfsx.
QSqlQuery MemberLevel(const QString& levelSn);
// Every level (hl_sn, hl_name, hl_zk, hl_jfxx, hl_jfsx) and every option (hh_sn, hh_name,
// hh_zlname, hh_note), in the order they were made.
QSqlQuery MemberLevels();
QSqlQuery MemberOptions();
// Who may receive a transfer from giverSn: every member but the giver and the walk-in one, newest
// first (hy_sn, hy_bh, hy_name, hh_name, hl_name, hy_zhje).
QSqlQuery TransferReceivers(const QString& giverSn);
// The top-up dialog's member: hy_bh, hy_name, hy_zhje, hh_sn, hh_name.
QSqlQuery TopUpMember(const QString& sn);
// The batch top-up's list: a tick column (0) and every member but the walk-in one, newest first.
QSqlQuery BatchTopUpMembers();
