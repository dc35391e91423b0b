#pragma once
#include <QString>

// The layout version of a database, kept in jxc_xtcs.cs_employdate: the key of the last dated
// upgrade step. A freshly created database carries it, so the old steps never run over tables that
// already have the current layout.
inline const QString kCurrentSchemaVersion = QStringLiteral("2015-04-12");
