#pragma once
// The dated schema upgrade: brings a database file made by an older release to the current layout in
// place, step by step, and moves old data into the new columns. The stored version is the key of the
// last step done (jxc_xtcs.cs_employdate); a step runs when its key is greater, compared as text.
#include <QList>
#include <QString>
#include <functional>

struct UpgradeStep {
    QString key; // "2013-10-14" ... "2015-03-16"; a text key, not a calendar date ("2015-02-29")
    // The probe: a select of this column of this table. When it fails (the column or the table is
    // missing) the block runs; an empty probe runs the block every time.
    QString probeTable;
    QString probeColumn;
    std::function<void()> block;
    std::function<void()> always; // runs whether the probe failed or not (may be empty)
};

// Every step, in the order it runs.
const QList<UpgradeStep>& UpgradeSteps();

// Runs every step whose key is greater than the stored version, each in one transaction that writes
// its key last: a step that fails is rolled back whole and tried again at the next run, and the error
// travels on to the caller (the run stops there). A database at the current version is only read.
void UpgradeSchema();

// Gives the lines of a line table the colour name of their goods.
void CopyGoodsColourName(const QString& table);

// A step is still to run over the database (the login's upgrade will run it).
bool UpgradePending();
