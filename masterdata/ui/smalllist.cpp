/*
 * Runs the colour and unit list windows, their add dialog and the way a chosen name travels back
 * to the opener. An opener registers a function under its code and sets the session's OpenerCode;
 * the list window looks that function up and calls it with a name. OK and a deletion hand back the
 * current row, while an addition hands back the new name for certain openers. Both kinds share the
 * code, and SmallListKind picks the table, captions and registry.
 */
#include "smalllist.h"
#include "color.h"
#include "dwgl.h"
#include "errorhandler.h"
#include "session.h"
#include "uikit.h"
#include <QAbstractButton>
#include <QHash>
#include <QLineEdit>

namespace {
// One registry per kind, kept for the whole run. An opener can therefore register different
// functions for colours and units under the same code. A registered function must stay callable
// until it is removed or replaced.
QHash<QString, SmallListHandBack>& handBacks(SmallListKind kind) {
    static QHash<QString, SmallListHandBack> colours, units;
    return kind == SmallListKind::Colours ? colours : units;
}

// The goods forms also take an entry just added; other openers only take what is chosen.
bool takesAddedEntries(const QString& opener) {
    return opener == QLatin1String("spxxgl_add") || opener == QLatin1String("spxxgl_modi");
}
} // namespace

const SmallList& SmallListOf(SmallListKind kind) {
    return kind == SmallListKind::Colours ? ColourList() : UnitList();
}

// Registering again under the same code replaces the earlier function.
void SetSmallListHandBack(SmallListKind kind, const QString& openerCode, SmallListHandBack handBack) {
    if (handBack)
        handBacks(kind).insert(openerCode, std::move(handBack));
    else
        handBacks(kind).remove(openerCode);
}

int OpenSmallListWindow(SmallListKind kind) {
    return kind == SmallListKind::Colours ? WindowRegistry::showModal<TF_Color>()
                                          : WindowRegistry::showModal<TF_Dwgl>();
}

// ---- the add dialog ----

TSmallListAdd::TSmallListAdd(SmallListKind kind, QWidget* parent) : TRecordDialog(parent), m_kind(kind) {}

// Must run before FormActivate and btnSaveClick, which use m_name without a test.
void TSmallListAdd::bindDialog(QLineEdit* name, QAbstractButton* save, QAbstractButton* exit) {
    m_name = name;
    bindButtons(save, exit);
    onClick(save, &TSmallListAdd::btnSaveClick);
    connect(exit, &QAbstractButton::clicked, this, [this] { reject(); });
}

void TSmallListAdd::FormActivate() {
    m_name->clear();
    m_name->setFocus();
}

// On failure the message is shown and the dialog stays open with the typed text, so the user can
// correct it. m_added changes on success alone and otherwise still holds the name from an earlier
// save, so read it after an accepted run.
void TSmallListAdd::btnSaveClick() {
    QString stored;
    const Outcome o = AddSmallListEntry(SmallListOf(m_kind), m_name->text(), &stored);
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    m_added = stored;
    accept();
}

// ---- the list window ----

TSmallListWindow::TSmallListWindow(SmallListKind kind, QWidget* parent) : TListWindow(parent), m_kind(kind) {}

void TSmallListWindow::bindList(QTableView* grid, QAbstractButton* add, QAbstractButton* dele,
                                QAbstractButton* ok, QAbstractButton* exit) {
    bindGrid(grid);
    const SmallList& l = SmallListOf(m_kind);
    ColumnSpec id{"id", "id"};
    id.hidden = true;
    setColumnSpecs({ColumnSpec{l.codeColumn, QStringLiteral("编号"), 80},
                    ColumnSpec{l.nameColumn,
                               m_kind == SmallListKind::Colours ? QStringLiteral("颜色名称")
                                                                : QStringLiteral("单位名称"),
                               160},
                    id});
    onClick(add, &TSmallListWindow::btnAddClick);
    onClick(dele, &TSmallListWindow::btnDeleClick);
    onClick(ok, &TSmallListWindow::btnOKClick);
    connect(exit, &QAbstractButton::clicked, this, [this] { reject(); });
}

void TSmallListWindow::reload() {
    loadRows(SmallListSql(SmallListOf(m_kind)));
    // Every reload moves the selection to the first row, so callers cannot count on the row that
    // was current before.
    selectRow(0);
}

void TSmallListWindow::FormActivate() {
    reload();
}

void TSmallListWindow::setComValue() {
    // For an unknown opener code, value returns an empty function, which the next line skips.
    const SmallListHandBack fn = handBacks(m_kind).value(session().OpenerCode);
    if (fn) fn(hasCurrent() ? currentText(SmallListOf(m_kind).nameColumn) : QString());
}

void TSmallListWindow::btnAddClick() {
    TSmallListAdd& dlg = addDialog();
    if (Modal().run(dlg) != QDialog::Accepted) return;
    reload();
    if (takesAddedEntries(session().OpenerCode)) {
        const SmallListHandBack fn = handBacks(m_kind).value(session().OpenerCode);
        // The name comes from the dialog because reload has just selected the first row, which
        // need not be the new entry.
        if (fn) fn(dlg.addedName());
    }
}

// Unlike an addition, a deletion is reported to any registered opener. With entries A and B,
// deleting A selects B and hands back "B"; deleting B as well leaves no row and hands back "".
void TSmallListWindow::btnDeleClick() {
    if (!hasCurrent()) return;
    if (!DeleteSmallListEntryAsked(SmallListOf(m_kind), currentText(SmallListOf(m_kind).codeColumn))) return;
    reload();
    // The opener's list must no longer offer the deleted entry.
    setComValue();
}

void TSmallListWindow::btnOKClick() {
    setComValue();
    accept();
}
