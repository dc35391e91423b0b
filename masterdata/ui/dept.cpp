/*
 * Runs the department list and its name dialog, and returns the choice to the entry form that
 * opened the window. The dialog serves adding and editing: the list sets session().ModuleCode
 * before running it and clears it afterwards. Entry forms register a callback under their opener
 * code, and the OK button looks it up by session().OpenerCode.
 */
#include "dept.h"
#include "core/dept.h"
#include "errorhandler.h"
#include "session.h"
#include "ui_dept.h"
#include "ui_dept_sele.h"
#include "uikit.h"
#include <QHash>

namespace {
QHash<QString, DeptHandBack>& handBacks() {
    // Created on first use, so registering does not depend on the order in which static objects
    // are built.
    static QHash<QString, DeptHandBack> h;
    return h;
}
} // namespace

void SetDeptHandBack(const QString& openerCode, DeptHandBack handBack) {
    if (handBack)
        handBacks().insert(openerCode, std::move(handBack));
    else
        handBacks().remove(openerCode);
}

TF_Dept_Sele::TF_Dept_Sele(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Dept_Sele) {
    ui->setupUi(this);
    bindButtons(ui->btnSave, ui->btnExit);
    onClick(ui->btnSave, &TF_Dept_Sele::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Dept_Sele::~TF_Dept_Sele() {
    delete ui;
}

void TF_Dept_Sele::setDept(qint64 id, const QString& name) {
    m_id = id;
    m_name = name;
}

void TF_Dept_Sele::FormActivate() {
    // Only "modi" prefills the name; any other mode starts empty, even if setDept was called
    // earlier.
    ui->tname->setText(session().ModuleCode == QLatin1String("modi") ? m_name : QString());
    ui->tname->setFocus();
}

void TF_Dept_Sele::btnSaveClick() {
    const bool modi = session().ModuleCode == QLatin1String("modi");
    // The id -1 asks for a new department, so an id left from an earlier edit is not used when
    // adding.
    const Outcome o = SaveDept(modi ? m_id : -1, ui->tname->text());
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    accept();
}

TF_Dept::TF_Dept(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_Dept) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    // Hidden, but the edit button reads the row's id from it.
    ColumnSpec id{"id", "id"};
    id.hidden = true;
    setColumnSpecs({ColumnSpec{"de_sn", QStringLiteral("部门编号"), 80},
                    ColumnSpec{"de_name", QStringLiteral("部门名称"), 140}, id});
    const auto click = [this](QPushButton* b, void (TF_Dept::*slot)()) {
        onClick(b, [this, slot] { (this->*slot)(); });
    };
    click(ui->btnAdd, &TF_Dept::btnAddClick);
    click(ui->btnModi, &TF_Dept::btnModiClick);
    click(ui->btnDele, &TF_Dept::btnDeleClick);
    click(ui->btnOK, &TF_Dept::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Dept::~TF_Dept() {
    delete ui;
}

void TF_Dept::reload() {
    // The code survives a rename, so the edited department stays selected; without a match the
    // first row is taken.
    const QString keep = currentText("de_sn");
    loadRows(kDeptListSql);
    if (keep.isEmpty() || !selectWhere("de_sn", keep)) selectRow(0);
}

void TF_Dept::FormActivate() {
    reload();
}

void TF_Dept::btnAddClick() {
    session().ModuleCode = QStringLiteral("add");
    WindowRegistry::showModal<TF_Dept_Sele>();
    // Cleared only after the dialog closes, because it reads the mode both on activation and on
    // saving.
    session().ModuleCode.clear();
    reload();
}

void TF_Dept::btnModiClick() {
    if (!hasCurrent()) return;
    session().ModuleCode = QStringLiteral("modi");
    TF_Dept_Sele& dlg = WindowRegistry::get<TF_Dept_Sele>();
    dlg.setDept(currentValue("id").toLongLong(), currentText("de_name"));
    Modal().run(dlg);
    session().ModuleCode.clear();
    reload();
}

void TF_Dept::btnDeleClick() {
    if (!hasCurrent()) return;
    if (DeleteDeptAsked(currentText("de_sn"))) reload();
}

// For the two entry forms, refills their department list and passes it on with the current row
// chosen. Other openers, or a code with no callback registered, just get the window closed.
void TF_Dept::btnOKClick() {
    const QString& opener = session().OpenerCode;
    if (opener == QLatin1String("fyjsr_add") || opener == QLatin1String("fyjsr_add1")) {
        if (const DeptHandBack fn = handBacks().value(opener)) {
            ComboItems items;
            FillCodeComboWhereAllLast(items, "jxc_dept", "de_name", QStringLiteral("添加新部门..."),
                                      QString(), "id", "de_sn");
            // The "all" item is added only together with a condition: this list always ends with it.
            if (items.indexOf(QStringLiteral("添加新部门...")) < 0)
                items.add(QStringLiteral("添加新部门..."), kAllCode);
            // Without a current row the index is -1, meaning nothing is chosen.
            items.current = hasCurrent() ? items.indexOf(currentText("de_name")) : -1;
            fn(items);
        }
    }
    accept();
}
