#pragma once
// The mobile numbers of a group of members as a text file for other messaging tools: one line per
// member (card number, name, mobile, separated by spaces, ended by CR LF), in the Windows Chinese
// code page those tools read.
#include "messages.h"
#include <QDate>
#include <QString>
#include <QStringList>

enum class MobileChoice {
    All,           // "导出所有会员的手机号"
    PointsAtLeast, // "导出指定积分会员的手机号": points at least the number typed
    NoPoints,      // "导出无积分会员的手机号": points 0 or less
    BirthdayToday  // "导出今天生日会员的手机号"
};

inline const QString kMobileExportDoneText = QStringLiteral("导出成功！");
inline const QString kNoMobileMatchedText = QStringLiteral("没有符合条件的会员手机号，没有导出文件！");

// The lines of the members with a mobile number that the choice takes, in id order.
QStringList MobileExportLines(MobileChoice choice, int minPoints, const QDate& today);
// The file name as written: ".txt" added unless the name already ends with it.
QString MobileExportPath(const QString& chosen);
// Writes the lines to the file (replacing it) in GB18030. "导出成功！" when written; no file and
// kNoMobileMatchedText when no member matched; "导出失败：" and the reason when the file could not be
// written (an existing file is then left as it was).
Outcome ExportMobiles(MobileChoice choice, int minPoints, const QString& chosenPath);
