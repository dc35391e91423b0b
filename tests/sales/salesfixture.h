#pragma once
// A shop for the sales tests: the built-in customer, warehouse and salesman, a phone sold by serial
// (two IMEIs in stock) and a plain goods item, the parameters set in jxc_xtcs and loaded.
#include "testkit.h"
#include "uikit.h"

class SalesTest : public DbTest {
protected:
    void SetUp() override;
    // Sets parameters of jxc_xtcs and reloads the settings cache.
    static void params(const QString& assignments);
    static QString lines(const QString& docNo);
};

// A save dialog that answers with a fixed path and remembers the filter it was shown.
class SavingFiles : public FileChooser {
public:
    QString saveFile(QWidget*, const QString&, const QString&, const QString& filter) override {
        seenFilter = filter;
        return path;
    }
    QString path, seenFilter;
};
// Puts a real chooser back (SetUiSeams keeps the current one for a null member).
inline void RestoreFileChooser() {
    static FileChooser plain;
    SetUiSeams({nullptr, nullptr, &plain});
}
