/*
 * Lists the entry types of one kind, expense or income, and edits them through a small modal
 * dialog. The list window does not store the kind: it derives it from the session's opener code
 * whenever it is needed and hands it to the editor with setType before the editor runs. Adding,
 * modifying and deleting end in a reload, which also runs after a cancelled editor.
 */
#include "fylx.h"
#include "core/fylx.h"
#include "errorhandler.h"
#include "session.h"
#include "ui_fylx.h"
#include "ui_fylx_sele.h"
#include "uikit.h"

TF_Fylx_Sele::TF_Fylx_Sele(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Fylx_Sele) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Fylx_Sele::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    InstallSearchKeyFilter(ui->edtName);
    InstallSearchKeyFilter(ui->edtNote);
}

TF_Fylx_Sele::~TF_Fylx_Sele() {
    delete ui;
}

// Call this before the dialog is run: the values wait in the members until FormActivate copies
// them into the boxes.
void TF_Fylx_Sele::setType(bool income, qint64 id, const QString& name, const QString& note) {
    m_income = income;
    m_id = id;
    m_name = name;
    m_note = note;
}

void TF_Fylx_Sele::FormActivate() {
    ui->edtName->setText(m_id ? m_name : QString());
    ui->edtNote->setText(m_id ? m_note : QString());
    ui->edtName->setFocus();
}

void TF_Fylx_Sele::btnOKClick() {
    // Id 0 means a new type, so the kind matters just for adding; a modification passes no kind.
    // When refuse returns false the dialog stays open with the typed text.
    const Outcome o = m_id ? ModifyEntryType(m_id, ui->edtName->text(), ui->edtNote->text())
                           : AddEntryType(m_income, ui->edtName->text(), ui->edtNote->text());
    if (!refuse(o)) return;
    accept();
}

TF_Fylx::TF_Fylx(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_Fylx) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    ColumnSpec id{"id", "id"};
    id.hidden = true;
    setColumnSpecs({id, ColumnSpec{"fy_lx", QStringLiteral("类型名称"), 140},
                    ColumnSpec{"fy_note", QStringLiteral("附加说明"), 200}});
    const auto click = [this](QPushButton* b, void (TF_Fylx::*slot)()) {
        onClick(b, [this, slot] { (this->*slot)(); });
    };
    click(ui->btnAdd, &TF_Fylx::btnAddClick);
    click(ui->btnModi, &TF_Fylx::btnModiClick);
    click(ui->btnDele, &TF_Fylx::btnDeleClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Fylx::~TF_Fylx() {
    delete ui;
}

bool TF_Fylx::income() const {
    return session().OpenerCode == QLatin1String("add1");
}

void TF_Fylx::reload() {
    // The id has to be read before loadRows replaces the rows. If that row is gone, as after a
    // deletion, or nothing was selected, the first row is selected instead.
    const QString keep = currentText("id");
    loadRows(EntryTypeListSql(), {income() ? 1 : 0});
    if (keep.isEmpty() || !selectWhere("id", keep)) selectRow(0);
}

void TF_Fylx::FormActivate() {
    reload();
}

void TF_Fylx::btnAddClick() {
    TF_Fylx_Sele& dlg = WindowRegistry::get<TF_Fylx_Sele>();
    dlg.setType(income(), 0);
    Modal().run(dlg);
    reload();
}

void TF_Fylx::btnModiClick() {
    if (!hasCurrent()) return;
    TF_Fylx_Sele& dlg = WindowRegistry::get<TF_Fylx_Sele>();
    dlg.setType(income(), currentValue("id").toLongLong(), currentText("fy_lx"), currentText("fy_note"));
    Modal().run(dlg);
    reload();
}

void TF_Fylx::btnDeleClick() {
    if (!hasCurrent()) return;
    const Outcome o = DeleteEntryType(currentValue("id").toLongLong());
    // A failure without text is passed over silently; the list is reloaded in either case.
    if (!o && !o.text.isEmpty()) ShowInfo(o.text, o.caption);
    reload();
}
