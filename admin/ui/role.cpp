/*
 * Maintains the roles and the rights each one carries. Rights travel as RightTicks, a list of
 * flags per group whose positions follow RoleRightGroups: setChkTree builds the tree in that
 * order, and ticks and setTicks read and write it by position. The edit dialog reuses the form of
 * the add dialog and replaces only how it is filled and saved. The list window runs these dialogs
 * and reloads after each accepted change.
 */
#include "role.h"
#include "errorhandler.h"
#include "listwindow.h"
#include "rights.h"
#include "ui_role.h"
#include "ui_role_add.h"
#include "uikit.h"
#include <QTreeWidget>

// ---- the dialogs ----

TF_Role_Add::TF_Role_Add(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Role_Add) {
    ui->setupUi(this);
    ui->chkTree->setHeaderHidden(true);
    InstallSearchKeyFilter(ui->tname);
    bindButtons(ui->btnOK, ui->btnCancel);
    // saveValue is virtual, so in TF_Role_Modi this same connection saves through ModifyRole.
    onClick(ui->btnOK, &TF_Role_Add::saveValue);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    onClick(ui->chkAll, &TF_Role_Add::chkAllClick);
}

TF_Role_Add::~TF_Role_Add() {
    delete ui;
}

void TF_Role_Add::setChkTree() {
    // The tree is built anew with nothing ticked. Call this before setTicks, which only marks
    // nodes that already exist.
    ui->chkTree->clear();
    for (const RightGroup& g : RoleRightGroups()) {
        auto* group = new QTreeWidgetItem(ui->chkTree, {g.caption});
        // A group node ticks or clears its children and shows a partial mark for some.
        group->setFlags(group->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
        group->setCheckState(0, Qt::Unchecked);
        for (const RightDef& r : g.rights) {
            auto* child = new QTreeWidgetItem(group, {r.caption});
            child->setFlags(child->flags() | Qt::ItemIsUserCheckable);
            child->setCheckState(0, Qt::Unchecked);
        }
    }
    ui->chkTree->expandAll();
}

// Only the rights are read, not the group marks. Two groups of two and one rights, with the first
// and the last right ticked, give {{true, false}, {true}}.
RightTicks TF_Role_Add::ticks() const {
    RightTicks t;
    for (int gi = 0; gi < ui->chkTree->topLevelItemCount(); ++gi) {
        const QTreeWidgetItem* group = ui->chkTree->topLevelItem(gi);
        QList<bool> g;
        for (int i = 0; i < group->childCount(); ++i)
            g << (group->child(i)->checkState(0) == Qt::Checked);
        t << g;
    }
    return t;
}

void TF_Role_Add::setTicks(const RightTicks& ticks) {
    // Both loops stop at the shorter side: nodes without a tick keep their state and surplus ticks
    // are ignored. The group marks follow from their children.
    for (int gi = 0; gi < ui->chkTree->topLevelItemCount() && gi < ticks.size(); ++gi) {
        QTreeWidgetItem* group = ui->chkTree->topLevelItem(gi);
        for (int i = 0; i < group->childCount() && i < ticks[gi].size(); ++i)
            group->child(i)->setCheckState(0, ticks[gi][i] ? Qt::Checked : Qt::Unchecked);
    }
}

void TF_Role_Add::chkAllClick() {
    // clicked arrives after the box has changed, so isChecked is already the new state.
    setTicks(AllTicks(ui->chkAll->isChecked()));
}

void TF_Role_Add::FormActivate() {
    setChkTree();
    ui->tname->clear();
    ui->tname->setFocus();
}

void TF_Role_Add::saveValue() {
    const Outcome o = AddRole(ui->tname->text(), ticks());
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    accept();
}

TF_Role_Modi::TF_Role_Modi(QWidget* parent) : TF_Role_Add(parent) {
    // The base constructor has already run setupUi, so the name and title set here replace those
    // of the form.
    setObjectName(QStringLiteral("TF_Role_Modi"));
    setWindowTitle(QStringLiteral("修改角色"));
}

void TF_Role_Modi::FormActivate() {
    setChkTree();
    // Read at each activation for the id given by setRoleId, which must be called before the
    // dialog runs.
    const RoleRecord r = LoadRole(m_id);
    ui->tname->setText(r.name);
    setTicks(TicksFromRights(r.rights));
    ui->tname->setFocus();
}

void TF_Role_Modi::saveValue() {
    const Outcome o = ModifyRole(m_id, ui->tname->text(), ticks());
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    accept();
}

// ---- the list ----

TF_Role::TF_Role(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_Role) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    ColumnSpec id{"id", "id"};
    // Kept out of sight but loaded, because the edit dialog finds its role by this id.
    id.hidden = true;
    setColumnSpecs(
        {ColumnSpec{
             "r_sn", QStringLiteral("角色编号"), 100, {}, FooterKind::Count, QStringLiteral("记录数：")},
         ColumnSpec{"r_name", QStringLiteral("角色名称"), 200}, id});
    onClick(ui->btnAdd, &TF_Role::btnAddClick);
    onClick(ui->btnModi, &TF_Role::btnModiClick);
    onClick(ui->btnDele, &TF_Role::btnDeleClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Role::~TF_Role() {
    delete ui;
}

void TF_Role::reload() {
    loadRows(RoleListSql());
}

void TF_Role::FormActivate() {
    reload();
    selectRow(0);
}

void TF_Role::btnAddClick() {
    if (Modal().run(WindowRegistry::get<TF_Role_Add>()) != QDialog::Accepted) return;
    reload();
    // Takes the last row as the place of the new role.
    selectRow(list().rowCount() - 1);
}

void TF_Role::btnModiClick() {
    if (!hasCurrent()) return;
    // Asked before the dialog opens, so nobody edits a role only to have it turned down for being
    // locked to changes.
    const Outcome o = CheckEditRole(currentText("r_sn"));
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    // Remembered because reload replaces the rows; the role is then found again by its number,
    // wherever it now stands.
    const QString sn = currentText("r_sn");
    TF_Role_Modi& dlg = WindowRegistry::get<TF_Role_Modi>();
    dlg.setRoleId(currentValue("id").toInt());
    if (Modal().run(dlg) != QDialog::Accepted) return;
    reload();
    selectWhere("r_sn", sn);
}

void TF_Role::btnDeleClick() {
    if (!hasCurrent()) return;
    const QString sn = currentText("r_sn");
    // The check comes before the question, so a role that may not go is refused without asking for
    // a confirmation.
    const Outcome o = CheckDeleteRole(sn);
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    if (!AskYesNo(QStringLiteral("您确定要删除选中的角色吗？"))) return;
    DeleteRole(sn);
    reload();
}
