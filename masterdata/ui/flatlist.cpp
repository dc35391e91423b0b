/*
 * Runs a grid with an edit panel over whichever table the FlatList describes. bindWindow finds the
 * controls by object name, so a derived window calls it after its own setupUi; FormActivate then
 * loads the rows and closes the panel. Adding and editing open the panel and set m_mode,
 * btnOKClick saves according to that mode and reloads, and btnExit2Click closes the panel without
 * saving.
 */
#include "flatlist.h"
#include "dataaccess.h"
#include "errorhandler.h"
#include "partyui.h"
#include "textutil.h"
#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

// m_list is a reference, so the FlatList passed in must outlive the window.
TFlatListWindow::TFlatListWindow(const FlatList& list, QWidget* parent) : TListWindow(parent), m_list(list) {}

void TFlatListWindow::bindWindow() {
    bindGrid(Ctl<QTableView>(this, "cxGridView"));
    ColumnSpec id{"id", "id"};
    id.hidden = true;
    // Having a jmColumn is what marks the region list: it gets the short-code column and its own
    // heading, while the other list gets a key filter on its name field.
    const bool zone = !m_list.jmColumn.isEmpty();
    QList<ColumnSpec> cols{
        id, ColumnSpec{m_list.snColumn, QStringLiteral("编号"), 70},
        ColumnSpec{m_list.nameColumn, zone ? QStringLiteral("所属地区") : QStringLiteral("供货商类型"), 140}};
    if (zone) cols << ColumnSpec{m_list.jmColumn, QStringLiteral("简码"), 70};
    cols << ColumnSpec{m_list.defaultColumn, QStringLiteral("默认选择"), 60, QStringLiteral("check")};
    setColumnSpecs(cols);
    const auto click = [this](const char* name, void (TFlatListWindow::*slot)()) {
        onClick(Ctl<QPushButton>(this, QString::fromLatin1(name)), [this, slot] { (this->*slot)(); });
    };
    click("btnAdd", &TFlatListWindow::btnAddClick);
    click("btnModi", &TFlatListWindow::btnModiClick);
    click("btnDele", &TFlatListWindow::btnDeleClick);
    click("btnOK", &TFlatListWindow::btnOKClick);
    click("btnExit2", &TFlatListWindow::btnExit2Click);
    click("btnExit", &TFlatListWindow::btnExitClick);
    if (auto* key = Ctl<QLineEdit>(this, "tKey"))
        onSignal(key, &QLineEdit::textChanged, [this] { tKeyChange(); });
    if (!zone) InstallSearchKeyFilter(Ctl<QLineEdit>(this, "tname"));
}

void TFlatListWindow::reload() {
    // Read before loadRows replaces the rows. If that id is gone afterwards, or no row was
    // current, the first row is selected.
    const QString keep = currentText("id");
    loadRows(FlatListSql(m_list));
    if (keep.isEmpty() || !selectWhere("id", keep)) selectRow(0);
}

void TFlatListWindow::FormActivate() {
    if (auto* key = Ctl<QLineEdit>(this, "tKey")) key->clear();
    // Clearing the box signals a change only if it held text, so the filters are also dropped
    // here, before the rows load.
    list().clearFilters();
    reload();
    m_mode.clear();
    setBtnStatus(false);
}

void TFlatListWindow::setBtnStatus(bool editing) {
    Ctl<QPushButton>(this, "btnAdd")->setEnabled(!editing);
    Ctl<QPushButton>(this, "btnModi")->setEnabled(!editing);
    Ctl<QFrame>(this, "RzPanel_Operate")->setVisible(editing);
}

void TFlatListWindow::tKeyChange() {
    const QString key = ReplaceSpecialChars(Ctl<QLineEdit>(this, "tKey")->text().trimmed()).toUpper();
    const QStringList fields{m_list.snColumn, m_list.nameColumn, m_list.jmColumn};
    // The filter outlives this call, so key and fields are captured by value. A match may sit
    // anywhere in a column: key "B1" keeps a row whose code is "AB12".
    list().setRowFilter([key, fields](const ListModel& m, int row) {
        if (key.isEmpty()) return true;
        for (const QString& f : fields)
            if (ValueText(m.loadedValue(row, f)).contains(key)) return true;
        return false;
    });
    selectRow(0);
}

void TFlatListWindow::btnAddClick() {
    m_mode = QStringLiteral("Add");
    Ctl<QLineEdit>(this, "tname")->clear();
    Ctl<QCheckBox>(this, "chkDefault")->setChecked(false);
    setBtnStatus(true);
    Ctl<QLineEdit>(this, "tname")->setFocus();
}

void TFlatListWindow::btnModiClick() {
    if (!hasCurrent()) return;
    m_mode = QStringLiteral("Modi");
    Ctl<QLineEdit>(this, "tname")->setText(currentText(m_list.nameColumn));
    Ctl<QCheckBox>(this, "chkDefault")->setChecked(currentValue(m_list.defaultColumn).toInt() != 0);
    setBtnStatus(true);
}

void TFlatListWindow::btnOKClick() {
    // In "Add" mode the id is -1 even though a row may still be selected in the grid, so that
    // row's id is not passed on.
    const qint64 id = m_mode == QLatin1String("Modi") && hasCurrent() ? currentValue("id").toLongLong() : -1;
    const Outcome o = SaveFlatEntry(m_list, id, Ctl<QLineEdit>(this, "tname")->text(),
                                    Ctl<QCheckBox>(this, "chkDefault")->isChecked());
    // After a refusal the panel stays open and m_mode is kept, so the entry can be corrected and
    // saved again.
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    reload();
    m_mode.clear();
    setBtnStatus(false);
}

void TFlatListWindow::btnExit2Click() {
    m_mode.clear();
    setBtnStatus(false);
}

void TFlatListWindow::btnExitClick() {
    reject();
}

void TFlatListWindow::btnDeleClick() {
    if (!hasCurrent()) return;
    if (DeleteFlatEntryAsked(m_list, currentValue("id").toLongLong())) reload();
}
