/*
 * Runs the warehouse list and its dialogs. The list window keeps its current statement and
 * parameters in m_sql and m_params; activation, key search and the find dialog replace them, and
 * reload() runs them again. Add and edit share TWarehouseForm, which reaches its controls by
 * object name because each dialog has its own generated form. Saving, deleting and the SQL itself
 * are left to the core functions, whose Outcome decides whether a dialog closes.
 */
#include "ckgl.h"
#include "clock.h"
#include "errorhandler.h"
#include "partyui.h"
#include "textutil.h"
#include "ui_ckgl.h"
#include "ui_ckgl_add.h"
#include "ui_ckgl_modi.h"
#include "ui_ckgl_search.h"
#include "uikit.h"
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QTreeWidget>

// ---- add and edit ----

TWarehouseForm::TWarehouseForm(bool edit, QWidget* parent) : TRecordDialog(parent), m_edit(edit) {}

// Called by the derived constructors after setupUi, since the buttons are looked up by name and do
// not exist before that. Both forms must therefore name their controls alike.
void TWarehouseForm::bindForm() {
    auto* save = Ctl<QPushButton>(this, "btnSave");
    auto* exit = Ctl<QPushButton>(this, "btnExit");
    bindButtons(save, exit);
    onClick(save, &TWarehouseForm::btnSaveClick);
    connect(exit, &QPushButton::clicked, this, [this] { reject(); });
}

// Starts from blank controls and a fresh operator tree, so nothing typed in an earlier activation
// stays. In edit mode it then loads the warehouse m_sn, which has to be set by then.
void TWarehouseForm::FormActivate() {
    for (const char* n : {"ck_name", "ck_fzr", "ck_tele", "ck_address", "ck_note"})
        Ctl<QLineEdit>(this, QString::fromLatin1(n))->clear();
    Ctl<QCheckBox>(this, "chkDefault")->setChecked(false);
    Ctl<QCheckBox>(this, "chkPos")->setChecked(false);
    auto* tree = Ctl<QTreeWidget>(this, "chkTree");
    FillCheckTree(tree, m_edit ? QStringLiteral("选择负责人") : QStringLiteral("选择操作员"),
                  WarehouseOperatorNames());
    if (m_edit) {
        const WarehouseRow r = ReadWarehouse(m_sn);
        Ctl<QLineEdit>(this, "ck_name")->setText(r.values.name);
        Ctl<QLineEdit>(this, "ck_fzr")->setText(r.values.person);
        Ctl<QLineEdit>(this, "ck_tele")->setText(r.values.tele);
        Ctl<QLineEdit>(this, "ck_address")->setText(r.values.address);
        Ctl<QLineEdit>(this, "ck_note")->setText(r.values.note);
        Ctl<QCheckBox>(this, "chkDefault")->setChecked(r.values.isDefault);
        Ctl<QCheckBox>(this, "chkPos")->setChecked(r.values.isPos);
        // Ticks go by operator name and need the tree filled above.
        TickNames(tree, r.listedOperators);
    }
    Ctl<QLineEdit>(this, "ck_name")->setFocus();
}

// Hands the input over as typed and leaves the checks to the core. On a refusal the message is
// shown and the dialog stays open with its input; it is accepted only after a successful save.
void TWarehouseForm::btnSaveClick() {
    WarehouseInput in;
    in.name = Ctl<QLineEdit>(this, "ck_name")->text();
    in.person = Ctl<QLineEdit>(this, "ck_fzr")->text();
    in.tele = Ctl<QLineEdit>(this, "ck_tele")->text();
    in.address = Ctl<QLineEdit>(this, "ck_address")->text();
    in.note = Ctl<QLineEdit>(this, "ck_note")->text();
    in.isDefault = Ctl<QCheckBox>(this, "chkDefault")->isChecked();
    in.isPos = Ctl<QCheckBox>(this, "chkPos")->isChecked();
    in.operators = TickedNames(Ctl<QTreeWidget>(this, "chkTree"));
    const Outcome o = m_edit ? SaveWarehouse(m_sn, in) : AddWarehouse(in);
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    accept();
}

// The base class cannot bind the controls itself, because they are created by this class's
// setupUi.
TF_Ckgl_Add::TF_Ckgl_Add(QWidget* parent) : TWarehouseForm(false, parent), ui(new Ui::TF_Ckgl_Add) {
    ui->setupUi(this);
    bindForm();
}
TF_Ckgl_Add::~TF_Ckgl_Add() {
    // Frees only the structure of pointers; the widgets are children of the dialog and go with it.
    delete ui;
}
TF_Ckgl_Modi::TF_Ckgl_Modi(QWidget* parent) : TWarehouseForm(true, parent), ui(new Ui::TF_Ckgl_Modi) {
    ui->setupUi(this);
    bindForm();
}
TF_Ckgl_Modi::~TF_Ckgl_Modi() {
    delete ui;
}

// ---- find ----

TF_Ckgl_Search::TF_Ckgl_Search(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Ckgl_Search) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnExit);
    connect(ui->btnOK, &QPushButton::clicked, this, [this] { accept(); });
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}
TF_Ckgl_Search::~TF_Ckgl_Search() {
    delete ui;
}

// The order follows the members of WarehouseFind: name, person in charge, telephone, address. The
// texts are passed untrimmed.
WarehouseFind TF_Ckgl_Search::find() const {
    return {ui->tname->text(), ui->tfzr->text(), ui->ttele->text(), ui->taddress->text()};
}

// ---- the list ----

TF_Ckgl::TF_Ckgl(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_Ckgl) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    QList<ColumnSpec> cols{
        ColumnSpec{
            "ck_name", QStringLiteral("仓库名称"), 110, {}, FooterKind::Count, QStringLiteral("合计:")},
        ColumnSpec{"ck_fzr", QStringLiteral("负责人"), 70},
        ColumnSpec{"ck_aname", QStringLiteral("操作员"), 120},
        ColumnSpec{"ck_tele", QStringLiteral("联系电话"), 100},
        ColumnSpec{"ck_address", QStringLiteral("仓库地址"), 140},
        ColumnSpec{"ck_default", QStringLiteral("默认仓库"), 60, QStringLiteral("check")},
        ColumnSpec{"ck_pos", QStringLiteral("默认POS仓库"), 80, QStringLiteral("check")},
        ColumnSpec{"ck_note", QStringLiteral("备注"), 140}};
    // These columns are loaded but not shown. ck_sn is needed: reload(), edit and delete identify
    // the current warehouse by it.
    for (const char* f : {"id", "ck_sn", "ck_jm", "ck_asn"}) {
        ColumnSpec h{QString::fromLatin1(f), QString::fromLatin1(f)};
        h.hidden = true;
        cols << h;
    }
    setColumnSpecs(cols);
    InstallSearchKeyFilter(ui->tkey);
    onSignal(ui->tkey, &QLineEdit::returnPressed, [this] { searchKeys(); });
    // Lets buttons be tied to slots in one line each; the menu's helper below does the same for
    // actions, so both run the same code.
    const auto click = [this](QPushButton* b, void (TF_Ckgl::*slot)()) {
        onClick(b, [this, slot] { (this->*slot)(); });
    };
    click(ui->btnSearch2, &TF_Ckgl::searchKeys);
    click(ui->btnAdd, &TF_Ckgl::btnAddClick);
    click(ui->btnModi, &TF_Ckgl::btnModiClick);
    click(ui->btnDele, &TF_Ckgl::btnDeleClick);
    click(ui->btnSearch, &TF_Ckgl::btnSearchClick);
    click(ui->btnPrint, &TF_Ckgl::btnPrintClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    auto* menu = new QMenu(this);
    menu->setObjectName(QStringLiteral("gridMenu"));
    const auto item = [this, menu](const QString& text, void (TF_Ckgl::*slot)()) {
        QAction* a = menu->addAction(text);
        onTriggered(a, [this, slot] { (this->*slot)(); });
    };
    item(QStringLiteral("增加(&T)"), &TF_Ckgl::btnAddClick);
    item(QStringLiteral("修改(&V)"), &TF_Ckgl::btnModiClick);
    item(QStringLiteral("删除(&W)"), &TF_Ckgl::btnDeleClick);
    menu->addSeparator();
    item(QStringLiteral("查找(&X)"), &TF_Ckgl::btnSearchClick);
    item(QStringLiteral("全部(&Y)"), &TF_Ckgl::btnAllClick);
    item(QStringLiteral("打印(&Z)"), &TF_Ckgl::btnPrintClick);
    // For a scroll area the signal gives the point in viewport coordinates, hence the mapping
    // through the viewport and not the grid itself.
    connect(ui->cxGridView, &QWidget::customContextMenuRequested, this,
            [this, menu](const QPoint& p) { menu->popup(ui->cxGridView->viewport()->mapToGlobal(p)); });
}

TF_Ckgl::~TF_Ckgl() {
    delete ui;
}

// Remembers the selected warehouse by code, as its row number may change. If it is gone from the
// result, after a deletion for example, the first row is selected.
void TF_Ckgl::reload() {
    const QString keep = currentText("ck_sn");
    loadRows(m_sql, m_params);
    if (keep.isEmpty() || !selectWhere("ck_sn", keep)) selectRow(0);
}

void TF_Ckgl::FormActivate() {
    // Emptied first so that no value of the previous statement is left for the new one.
    m_params.clear();
    m_sql = WarehouseListSql(QString(), m_params);
    reload();
}

void TF_Ckgl::searchKeys() {
    m_params.clear();
    m_sql = WarehouseListSql(ReplaceSpecialChars(ui->tkey->text().trimmed()), m_params);
    reload();
}

void TF_Ckgl::btnAllClick() {
    ui->tkey->clear();
    searchKeys();
}

void TF_Ckgl::btnSearchClick() {
    TF_Ckgl_Search& dlg = WindowRegistry::get<TF_Ckgl_Search>();
    // Cancelling leaves the statement, the rows and the quick-search key as they were.
    if (Modal().run(dlg) != QDialog::Accepted) return;
    m_params.clear();
    m_sql = WarehouseFindSql(dlg.find(), m_params);
    reload();
    // The key no longer describes the rows shown. Clearing it starts no search, as returnPressed
    // comes only from the keyboard.
    ui->tkey->clear();
}

void TF_Ckgl::btnAddClick() {
    WindowRegistry::showModal<TF_Ckgl_Add>();
    // Goes back to the full list, whether or not something was saved, so a new warehouse is not
    // hidden by an earlier search.
    FormActivate();
}

void TF_Ckgl::btnModiClick() {
    if (!hasCurrent()) return;
    TF_Ckgl_Modi& form = WindowRegistry::get<TF_Ckgl_Modi>();
    // Must come before the dialog runs, because its FormActivate reads the warehouse by this code.
    form.setWarehouse(currentText("ck_sn"));
    Modal().run(form);
    // Unlike adding, editing keeps the current search; a warehouse that no longer matches it drops
    // out of the list.
    reload();
}

void TF_Ckgl::btnDeleClick() {
    if (!hasCurrent()) return;
    if (DeleteWarehouseAsked(currentText("ck_sn"))) reload();
}

void TF_Ckgl::btnPrintClick() {
    // Prints the rows now loaded, so a search narrows the report too; an empty list opens no
    // preview.
    if (list().rowCount() == 0) return;
    PreviewListRows(list(), QStringLiteral("仓库信息"), {QStringLiteral("报表日期：") + Today()},
                    {{"ck_name", QStringLiteral("仓库名称")},
                     {"ck_aname", QStringLiteral("负责人")},
                     {"ck_tele", QStringLiteral("联系电话")},
                     {"ck_address", QStringLiteral("仓库地址")},
                     {"ck_note", QStringLiteral("备注")}},
                    this);
}

// F2 searches with the key typed, like Enter in the key field. Other keys return false.
bool TF_Ckgl::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    searchKeys();
    return true;
}
