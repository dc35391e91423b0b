/*
 * Shows the account sets in a grid and opens the dialogs that add, edit, back up or restore one.
 * The last three are not handed a set: they ask the registered TF_Ztgl for its current row, which
 * makes that selection the state they share. The edit and restore dialogs inherit layout and OK
 * handling from the add and back-up dialogs and override the steps that differ. FormActivate()
 * begins the catalogue work before the list is read, and FormClose() ends it.
 */
#include "ztgl.h"
#include "progressticker.h"
#include "ui_ztgl.h"
#include "ui_ztgl_add.h"
#include "ui_ztgl_backup.h"
#include "uikit.h"
#include <QMenu>

namespace {
// Serves success and failure alike; an outcome without text shows nothing.
void tell(const Outcome& o) {
    if (!o.text.isEmpty()) ShowInfo(o.text, o.caption);
}
// Reads the grid's selection anew on each call, so a dialog sees the row that is current at that
// moment, or a default AccountSet if there is none.
AccountSet currentSet() {
    return WindowRegistry::get<TF_Ztgl>().current();
}
} // namespace

TF_Ztgl::TF_Ztgl(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Ztgl) {
    ui->setupUi(this);
    bindKeys(nullptr, ui->btn_Exit);
    auto* menu = new QMenu(this);
    QAction* backUp = menu->addAction(QStringLiteral("备份帐套数据到文件(&Y)"));
    backUp->setObjectName("actBackUp");
    QAction* restore = menu->addAction(QStringLiteral("从帐套备份文件恢复数据(&Z)"));
    restore->setObjectName("actRestore");
    ui->btnBackupRestore->setMenu(menu);
    ui->btnBackupRestore->setPopupMode(QToolButton::InstantPopup);
    onClick(ui->btn_Add, &TF_Ztgl::btn_AddClick);
    onClick(ui->btn_Modi, &TF_Ztgl::btn_ModiClick);
    onClick(ui->btn_Dele, &TF_Ztgl::btn_DeleClick);
    onTriggered(backUp, &TF_Ztgl::btnBackUpClick);
    onTriggered(restore, &TF_Ztgl::btnRestoreClick);
    connect(ui->btn_Exit, &QPushButton::clicked, this, [this] { reject(); });
    onSignal(ui->gridZt, &QTableWidget::cellDoubleClicked, [this] { btn_ModiClick(); });
    ui->gridZt->setColumnCount(5);
    ui->gridZt->setHorizontalHeaderLabels({QStringLiteral("编号"), QStringLiteral("帐套名称"),
                                           QStringLiteral("默认帐套"), QStringLiteral("是否禁用"),
                                           QStringLiteral("备注")});
    ui->gridZt->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->gridZt->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->gridZt->setSelectionMode(QAbstractItemView::SingleSelection);
}

TF_Ztgl::~TF_Ztgl() {
    delete ui;
}

void TF_Ztgl::FormActivate() {
    BeginCatalogWork();
    reload();
}

void TF_Ztgl::FormClose() {
    EndCatalogWork();
}

void TF_Ztgl::reload() {
    // Remembered before setRowCount() can move the current row, then clamped to the new list.
    // Deleting the last of four sets gives clamp(3, 0, 2) = 2, the new last row; a grid without a
    // current row gives -1, which becomes 0. The empty list is excluded because clamp() needs a
    // lower bound no greater than the upper one.
    const int row = ui->gridZt->currentRow();
    m_sets = LoadAccountSets();
    ui->gridZt->setRowCount(int(m_sets.size()));
    const QString yes = QStringLiteral("是"), no = QStringLiteral("否");
    for (int r = 0; r < m_sets.size(); ++r) {
        const AccountSet& s = m_sets[r];
        const QStringList cells{s.sn, s.name, s.isDefault ? yes : no, s.forbidden ? yes : no, s.note};
        // The grid takes ownership of the item and deletes the one it replaces in that cell.
        for (int c = 0; c < cells.size(); ++c)
            ui->gridZt->setItem(r, c, new QTableWidgetItem(cells[c]));
    }
    if (!m_sets.isEmpty()) ui->gridZt->setCurrentCell(std::clamp(row, 0, int(m_sets.size()) - 1), 0);
    ui->lblFooter->setText(QStringLiteral("合计:%1").arg(m_sets.size()));
}

// A grid row and its set share one index, because reload() fills the grid in the order of m_sets.
// Sorting the grid on its own would break this lookup.
AccountSet TF_Ztgl::current() const {
    const int r = ui->gridZt->currentRow();
    return r >= 0 && r < m_sets.size() ? m_sets[r] : AccountSet{};
}

void TF_Ztgl::btn_AddClick() {
    // The list is reloaded whether the dialog was accepted or cancelled.
    WindowRegistry::showModal<TF_Ztgl_Add>();
    reload();
}

void TF_Ztgl::btn_ModiClick() {
    if (m_sets.isEmpty()) return;
    WindowRegistry::showModal<TF_Ztgl_Modi>();
    reload();
}

void TF_Ztgl::btn_DeleClick() {
    if (m_sets.isEmpty()) return;
    // One copy serves both the check and the deletion, so the set that was checked is the one
    // deleted even if the selection changes during the question.
    const AccountSet s = current();
    // A false result from refuse() ends the deletion before the question is asked.
    if (!refuse(CheckDeleteAccountSet(s))) return;
    if (!AskYesNo(kDeleteSetQuestion)) return;
    DeleteAccountSet(s);
    reload();
}

void TF_Ztgl::btnBackUpClick() {
    if (m_sets.isEmpty()) return;
    WindowRegistry::showModal<TF_Ztgl_BackUp>();
}

void TF_Ztgl::btnRestoreClick() {
    if (m_sets.isEmpty()) return;
    if (!refuse(CheckRestoreAccountSet(current()))) return;
    WindowRegistry::showModal<TF_Ztgl_Restore>();
}

TF_Ztgl_Add::TF_Ztgl_Add(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Ztgl_Add) {
    ui->setupUi(this);
    bindKeys(ui->btnOK, ui->btnCancel);
    onClick(ui->btnOK, &TF_Ztgl_Add::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    // The two marks exclude each other.
    connect(ui->chkDefault, &QCheckBox::toggled, this, [this](bool on) {
        // Unticking the other box emits toggled(false), which its handler ignores, so the pair
        // settles after one step. Both may be off.
        if (on) ui->chkForbid->setChecked(false);
    });
    connect(ui->chkForbid, &QCheckBox::toggled, this, [this](bool on) {
        if (on) ui->chkDefault->setChecked(false);
    });
}

TF_Ztgl_Add::~TF_Ztgl_Add() {
    delete ui;
}

// Clears what an earlier showing may have left. The edit dialog overrides this and fills the same
// fields from the selected set.
void TF_Ztgl_Add::FormActivate() {
    ui->edtName->clear();
    ui->edtNote->clear();
    ui->chkDefault->setChecked(false);
    ui->chkForbid->setChecked(false);
    ui->chkForbid->setEnabled(true);
    ui->edtName->setFocus();
}

Outcome TF_Ztgl_Add::saveValue() {
    return AddAccountSet(ui->edtName->text(), ui->edtNote->text(), ui->chkDefault->isChecked(),
                         ui->chkForbid->isChecked());
}

void TF_Ztgl_Add::btnOKClick() {
    // Disabled while saving so that a second click cannot save twice. An exception enables the
    // button again before it travels on, otherwise the dialog would be left without a usable OK.
    ui->btnOK->setEnabled(false);
    Outcome o;
    try {
        // Virtual: the edit dialog saves through its own override, while this handler stays the
        // same for both.
        o = saveValue();
    } catch (...) {
        ui->btnOK->setEnabled(true);
        throw;
    }
    ui->btnOK->setEnabled(true);
    if (!o) {
        tell(o);
        return;
    }
    accept();
}

TF_Ztgl_Modi::TF_Ztgl_Modi(QWidget* parent) : TF_Ztgl_Add(parent) {
    setObjectName("TF_Ztgl_Modi");
    setWindowTitle(QStringLiteral("修改帐套"));
}

void TF_Ztgl_Modi::FormActivate() {
    const AccountSet s = currentSet();
    ui->edtName->setText(s.name);
    ui->edtNote->setText(s.note);
    // The order matters for a set carrying both marks: ticking the second box clears the first, so
    // the forbidden mark would win.
    ui->chkDefault->setChecked(s.isDefault);
    ui->chkForbid->setChecked(s.forbidden);
    // For the set numbered 100001 the forbidden box shows its state but cannot be changed by the
    // user.
    ui->chkForbid->setEnabled(s.sn != QLatin1String("100001"));
}

Outcome TF_Ztgl_Modi::saveValue() {
    // The id comes from the list's current row at the time of saving, the other values from the
    // dialog.
    return ModifyAccountSet(currentSet().id, ui->edtName->text(), ui->edtNote->text(),
                            ui->chkDefault->isChecked(), ui->chkForbid->isChecked());
}

TF_Ztgl_BackUp::TF_Ztgl_BackUp(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Ztgl_BackUp) {
    ui->setupUi(this);
    m_progress = new ProgressTicker(ui->pbProgress);
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Ztgl_BackUp::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui->btnPath, &QPushButton::clicked, this, [this] {
        // Resolved at click time: a folder for a backup, a file for a restore. An empty answer
        // keeps the path already entered.
        const QString p = choosePath();
        if (!p.isEmpty()) ui->edtPath->setText(p);
    });
}

TF_Ztgl_BackUp::~TF_Ztgl_BackUp() {
    delete ui;
}

// Also used by the restore dialog, which does not override it: the path starts empty and the
// progress is reset on each activation.
void TF_Ztgl_BackUp::FormActivate() {
    const AccountSet s = currentSet();
    ui->lblName->setText(s.name);
    ui->lblNote->setText(s.note);
    ui->edtPath->clear();
    m_progress->reset();
}

QString TF_Ztgl_BackUp::choosePath() {
    return Files().folder(this, QStringLiteral("选择备份目录"));
}

Outcome TF_Ztgl_BackUp::run(const AccountSet& set, const QString& path) {
    return BackupAccountSet(set, path);
}

void TF_Ztgl_BackUp::btnOKClick() {
    m_progress->reset();
    // run() is virtual and does the backup or the restore. The ticker starts once it has returned
    // success; after a failure the message is shown and the dialog stays open with its path for
    // another try.
    const Outcome o = run(currentSet(), ui->edtPath->text());
    if (o) m_progress->start();
    tell(o);
    if (!o) return;
    accept();
}

// The base constructor has already built the layout and connected the buttons; here the name,
// title and captions change.
TF_Ztgl_Restore::TF_Ztgl_Restore(QWidget* parent) : TF_Ztgl_BackUp(parent) {
    setObjectName("TF_Ztgl_Restore");
    setWindowTitle(QStringLiteral("从备份文件恢复帐套数据"));
    ui->lblProgressCaption->setText(QStringLiteral("恢复进度："));
    ui->lblPathCaption->setText(QStringLiteral("恢复文件："));
}

QString TF_Ztgl_Restore::choosePath() {
    return Files().openFile(this, QStringLiteral("从备份文件恢复帐套数据"),
                            QStringLiteral("备份文件 (*.DAT *.dat);;所有文件 (*)"));
}

Outcome TF_Ztgl_Restore::run(const AccountSet& set, const QString& path) {
    return RestoreAccountSet(set, path);
}
