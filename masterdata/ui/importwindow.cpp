/*
 * Runs an import as a series of pages: pick a class (goods only), open a workbook and pair its
 * columns with fields, stage the rows, then write the ticked ones. The importer object holds the
 * state; the two grids are redrawn from it after each larger step, while single ticks and field
 * choices are written straight back into it by row index. Derived windows call bindWindow after
 * building their controls, and showing the window starts the import afresh. A flag mutes the grid
 * signals while the code itself fills the cells.
 */
#include "importwindow.h"
#include "classtree.h"
#include "desktop.h"
#include "errorhandler.h"
#include "listwindow.h"
#include "messages.h"
#include "programfolder.h"
#include "uikit.h"
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTreeWidget>
#include <QUrl>

namespace {
// Both grids share the first three columns. The fourth holds the field box in the pairing grid and
// the status text in the grid of staged rows.
enum { kTickColumn = 0, kImageColumn = 1, kTextColumn = 2, kFieldColumn = 3 };

// An image code outside the three known ones gives an empty icon, so the cell stays blank.
QIcon statusIcon(QWidget* w, int image) {
    switch (image) {
    case kImportStaged:
        return w->style()->standardIcon(QStyle::SP_FileIcon);
    case kImportDone:
        return w->style()->standardIcon(QStyle::SP_DialogApplyButton);
    case kImportFailed:
        return w->style()->standardIcon(QStyle::SP_MessageBoxCritical);
    default:
        return QIcon();
    }
}

QTableWidgetItem* readOnlyItem(const QString& text) {
    auto* it = new QTableWidgetItem(text);
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    return it;
}

// The item can be ticked but not edited, as the editable flag is left out. The tick comes back
// through the grid's itemChanged signal.
QTableWidgetItem* tickItem(bool on) {
    auto* it = new QTableWidgetItem;
    it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    it->setCheckState(on ? Qt::Checked : Qt::Unchecked);
    return it;
}
} // namespace

TImportWindow::TImportWindow(ImportKind kind, QWidget* parent)
    : QDialog(parent), m_kind(kind), m_import(kind) {}

// The kind is fixed to Records here, so the window opens on the fields page and a box is usable
// only while its row is ticked, as for goods and suppliers.
TImportWindow::TImportWindow(std::shared_ptr<ImportRecords> records, QWidget* parent)
    : QDialog(parent), m_kind(ImportKind::Records), m_import(std::move(records)) {}

QWidget* TImportWindow::page(const char* name) const {
    return findChild<QWidget*>(QString::fromLatin1(name));
}

void TImportWindow::showPage(const char* name) {
    if (QWidget* p = page(name)) m_pages->setCurrentWidget(p);
}

// Controls are found by object name, so renaming one in a form cuts its link without a compile
// error. The auto-number box, the unique-names box and the class tree may be missing and are
// tested before use; the two grids and the select-all box are used untested, so a form must have
// them.
void TImportWindow::bindWindow() {
    m_pages = findChild<QStackedWidget*>("pages");
    m_fields = findChild<QTableWidget*>("gridFields");
    m_rows = findChild<QTableWidget*>("gridRows");
    m_grpFields = findChild<QGroupBox*>("grpFields");
    m_grpRows = findChild<QGroupBox*>("grpRows");
    m_next2 = findChild<QPushButton*>("btnNext2");
    m_next3 = findChild<QPushButton*>("btnNext3");
    m_import_ = findChild<QPushButton*>("btnImport");
    m_auto = findChild<QCheckBox*>("chkAuto");
    m_all = findChild<QCheckBox*>("chkAll");
    m_unique = findChild<QCheckBox*>("chkUnique");
    for (QTableWidget* t : {m_fields, m_rows}) {
        t->verticalHeader()->hide();
        t->setSelectionBehavior(QAbstractItemView::SelectRows);
        t->setColumnWidth(kTickColumn, 28);
        t->setColumnWidth(kImageColumn, 28);
        t->horizontalHeader()->setStretchLastSection(true);
    }
    m_fields->setColumnWidth(kTextColumn, 220);
    m_rows->setColumnWidth(kTextColumn, 320);

    // Without auto-default, Enter cannot press a button by accident. Cancel buttons are matched by
    // the start of their name, so each page can have its own, such as btnCancel2.
    for (QPushButton* b : findChildren<QPushButton*>()) {
        b->setAutoDefault(false);
        const QString n = b->objectName();
        if (n.startsWith(QLatin1String("btnCancel")))
            connect(b, &QPushButton::clicked, this, [this] { reject(); });
        else if (n == QLatin1String("lnkTemplate"))
            ConnectGuarded(b, &QPushButton::clicked, this, [this] { lnkTemplateClick(); });
    }
    // A form without one of these buttons simply gets no connection for it. The guarded connection
    // is used because the slots do the real import work.
    auto on = [this](const char* name, void (TImportWindow::*slot)()) {
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(name)))
            ConnectGuarded(b, &QPushButton::clicked, this, [this, slot] { (this->*slot)(); });
    };
    on("btnStart", &TImportWindow::btnStartClick);
    on("btnNext2", &TImportWindow::btnNext2Click);
    on("btnOpen", &TImportWindow::btnOpenClick);
    on("btnNext3", &TImportWindow::setcxGrid4Value);
    on("btnImport", &TImportWindow::btnImportClick);
    // "上一步" goes back one page.
    for (const char* prev : {"btnPrev2", "btnPrev3", "btnPrev4"}) {
        // The step back follows the page order in the stacked widget, and the lower limit of 0
        // keeps the first page in place.
        if (auto* b = findChild<QPushButton*>(QString::fromLatin1(prev)))
            connect(b, &QPushButton::clicked, this,
                    [this] { m_pages->setCurrentIndex(std::max(0, m_pages->currentIndex() - 1)); });
    }
    // Without a tree in the form m_tree stays null, so btnStartClick may only be reached in forms
    // that have one.
    if (auto* tree = findChild<QTreeWidget*>("DBTreeView")) {
        m_tree = new GoodsClassTree(tree, false);
        ConnectGuarded(tree, &QTreeWidget::itemClicked, this, [this] { DBTreeViewClick(); });
    }
    ConnectGuarded(m_all, &QCheckBox::clicked, this, [this] { chkAllClick(); });
    // itemChanged also fires when code sets text, icon or tick, so changes made during a fill and
    // changes in other columns are dropped.
    connect(m_fields, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (m_filling || it->column() != kTickColumn) return;
        Guard([this, it] { pairTicked(it->row(), it->checkState() == Qt::Checked); });
    });
    connect(m_fields, &QTableWidget::cellClicked, this, [this](int row, int) {
        // A click on a ticked row goes to its field.
        if (coupledPairing() && m_import.pairing().value(row).sele)
            if (QWidget* w = m_fields->cellWidget(row, kFieldColumn)) w->setFocus();
    });
    // Grid row and staged row have the same index, because fillStaged draws them one to one. The
    // range test covers a signal that comes when the list is shorter than the grid.
    connect(m_rows, &QTableWidget::itemChanged, this, [this](QTableWidgetItem* it) {
        if (m_filling || it->column() != kTickColumn) return;
        if (it->row() < m_import.staged().size())
            m_import.staged()[it->row()].sele = it->checkState() == Qt::Checked;
    });
}

// Each show event starts over, so a window that is kept and shown again does not carry on with the
// previous workbook.
void TImportWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Guard([this] { FormActivate(); });
}

// Enter is swallowed here because QDialog would otherwise click the default button. Escape closes
// the window as a rejection.
void TImportWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return;
    QDialog::keyPressEvent(e);
}

// The grids are redrawn after the reset so that they match the importer. Goods begin with the
// introduction because they need a target class first; the other kinds go straight to the fields
// and cannot move on until a workbook is open.
void TImportWindow::FormActivate() {
    m_import.reset();
    fillPairing();
    fillStaged();
    if (m_kind == ImportKind::Goods) {
        showPage("pageIntro");
    } else {
        showPage("pageFields");
        m_next3->setEnabled(false);
    }
}

// Preselects the first class that has no sub-classes. If there is none, the target is set to 0 and
// the next button stays disabled, and btnNext2Click also refuses a target of 0.
void TImportWindow::btnStartClick() {
    showPage("pageClass");
    m_tree->reload();
    const GoodsClass* leaf = FirstLeafClass(m_tree->classes());
    if (leaf) {
        m_tree->select(leaf->cid);
        m_import.setTargetClass(leaf->cid, leaf->sn, leaf->name);
    } else {
        m_import.setTargetClass(0, QString(), QString());
    }
    findChild<QLabel*>("lblClassName")->setText(m_import.targetClassName());
    m_next2->setEnabled(leaf != nullptr);
}

// Clicking the root or a class with sub-classes just disables the next button; the target and its
// label keep their last valid value until a usable class is clicked.
void TImportWindow::DBTreeViewClick() {
    const GoodsClass* c = m_tree->current();
    // Goods come only into classes without sub-classes.
    if (!c || c->isRoot() || HasSubClasses(m_tree->classes(), c->cid)) {
        m_next2->setEnabled(false);
        return;
    }
    m_import.setTargetClass(c->cid, c->sn, c->name);
    findChild<QLabel*>("lblClassName")->setText(c->name);
    m_next2->setEnabled(true);
}

// Entering the fields page drops the previous pairing, so a workbook has to be opened again before
// the next button comes back.
void TImportWindow::btnNext2Click() {
    if (m_import.targetClassCid() <= 0) return;
    showPage("pageFields");
    m_import.pairing().clear();
    fillPairing();
    m_next3->setEnabled(false);
}

// A cancelled file choice or an unreadable workbook returns before the grid is redrawn, so the
// title and the next button stay as they were.
void TImportWindow::btnOpenClick() {
    const QString path = Files().openFile(this, QStringLiteral("打开文件"),
                                          ChooserFilter(QStringLiteral("(*.xls)|*.xls|(*.xlsx)|*.xlsx")));
    if (path.isEmpty()) return;
    if (!m_import.openWorkbook(path)) {
        ShowInfo(m_import.unreadableText());
        return;
    }
    m_grpFields->setTitle(QStringLiteral("请选择要导入的字段（共") +
                          QString::number(m_import.pairing().size()) + QStringLiteral("个字段）"));
    fillPairing();
    m_next3->setEnabled(true);
}

// Draws one line per workbook column. m_filling is held for the whole fill, because setting items
// raises the same signals as a click by the user.
void TImportWindow::fillPairing() {
    m_filling = true;
    m_fields->clearContents();
    m_fields->setRowCount(int(m_import.pairing().size()));
    // The field list is fetched only when there are columns to pair.
    const QList<ImportField> fields = m_import.pairing().isEmpty() ? QList<ImportField>() : m_import.fields();
    for (int r = 0; r < m_import.pairing().size(); ++r) {
        const ImportPairRow& p = m_import.pairing()[r];
        m_fields->setItem(r, kTickColumn, tickItem(p.sele));
        auto* image = readOnlyItem(QString());
        image->setIcon(statusIcon(this, p.image));
        m_fields->setItem(r, kImageColumn, image);
        m_fields->setItem(r, kTextColumn, readOnlyItem(p.excelField));
        auto* box = new QComboBox;
        box->setObjectName(QStringLiteral("comField%1").arg(r));
        box->addItem(QString(), QString());
        for (const ImportField& f : fields)
            box->addItem(f.fieldName, f.fieldId);
        // The first entry is blank and has an empty id. A field id that is not in the list makes
        // findData return -1, which is raised to 0 and so shows the blank entry.
        box->setCurrentIndex(std::max(0, box->findData(p.fieldId)));
        box->setEnabled(!coupledPairing() || p.sele);
        // The row number is captured by value, so a box writes to the pairing row it was made for.
        // The connection comes after the first selection, so that selection is not written back.
        connect(box, &QComboBox::currentIndexChanged, this, [this, box, r] {
            if (!m_filling) m_import.setPairField(r, box->currentData().toString());
        });
        m_fields->setCellWidget(r, kFieldColumn, box);
    }
    m_filling = false;
}

// For customers the tick is just recorded and the box stays usable. For the other kinds tick and
// box go together: ticking unlocks the box and moves the focus there, unticking locks and blanks
// it.
void TImportWindow::pairTicked(int row, bool on) {
    if (row < 0 || row >= m_import.pairing().size()) return;
    m_import.pairing()[row].sele = on;
    if (!coupledPairing()) return;
    auto* box = qobject_cast<QComboBox*>(m_fields->cellWidget(row, kFieldColumn));
    if (!box) return;
    box->setEnabled(on);
    if (on) {
        box->setFocus();
    } else {
        // A column that is not ticked pairs with nothing.
        box->setCurrentIndex(0);
        // Written explicitly as well, since setCurrentIndex sends no signal when the box is
        // already at 0.
        m_import.setPairField(row, QString());
    }
}

// The wording of an ImportRecords object comes first; without that test the Records kind would
// fall through to the supplier text. Goods with 25 rows give "选择要导入的 商品资料（共25条记录）".
QString TImportWindow::rowsCaption(int count) const {
    const QString what = m_import.records()               ? m_import.records()->rowsWhat()
                         : m_kind == ImportKind::Goods     ? QStringLiteral("商品资料")
                         : m_kind == ImportKind::Customers ? QStringLiteral("客户资料")
                                                           : QStringLiteral("供货商资料");
    return QStringLiteral("选择要导入的 ") + what + QStringLiteral("（共") + QString::number(count) +
           QStringLiteral("条记录）");
}

// The options are copied to the importer before stage() runs, so staging works with what is ticked
// now. If staging fails, the window stays on the fields page with the pairing intact.
void TImportWindow::setcxGrid4Value() {
    if (m_auto) m_import.autoNumber = m_auto->isChecked();
    m_import.selectAll = m_all->isChecked();
    if (!m_import.stage()) {
        ShowInfo(m_import.unreadableText());
        return;
    }
    showPage("pageRows");
    m_grpRows->setTitle(rowsCaption(int(m_import.staged().size())));
    fillStaged();
    m_import_->setEnabled(m_all->isChecked());
}

// Redraws the rows after staging, after ticking all and after a run. The order must stay that of
// staged(), because the tick handler finds its row by index.
void TImportWindow::fillStaged() {
    m_filling = true;
    m_rows->clearContents();
    m_rows->setRowCount(int(m_import.staged().size()));
    for (int r = 0; r < m_import.staged().size(); ++r) {
        const ImportStagedRow& s = m_import.staged()[r];
        m_rows->setItem(r, kTickColumn, tickItem(s.sele));
        auto* image = readOnlyItem(QString());
        image->setIcon(statusIcon(this, s.image));
        image->setData(Qt::UserRole, s.image);
        m_rows->setItem(r, kImageColumn, image);
        m_rows->setItem(r, kTextColumn, readOnlyItem(s.text));
        m_rows->setItem(r, 3, readOnlyItem(s.status));
    }
    m_filling = false;
}

// The importer changes the ticks and the grid is then redrawn from it. Once a run has finished,
// ticking all again does not bring the import button back.
void TImportWindow::chkAllClick() {
    m_import.tickAll(m_all->isChecked());
    fillStaged();
    m_import_->setEnabled(m_all->isChecked() && !m_import.finished());
}

// The grid is redrawn before a message appears, so the new icons and status texts are already
// behind it. A refusal is shown by itself and skips importFinished, which derived windows may
// override.
void TImportWindow::btnImportClick() {
    if (m_unique) m_import.uniqueNames = m_unique->isChecked();
    const ImportResult r = m_import.run();
    fillStaged();
    if (m_import.finished()) m_import_->setEnabled(false);
    if (!r.refusal.isEmpty()) {
        ShowInfo(r.refusal);
        return;
    }
    importFinished(r);
}

void TImportWindow::importFinished(const ImportResult& r) {
    ShowInfo(r.summary());
}

// The template is looked up in the program's own folder under the importer's file name and handed
// to the desktop to open.
void TImportWindow::lnkTemplateClick() {
    OpenWithDesktop(
        QUrl::fromLocalFile(ProgramPath(QStringLiteral("模板文件/") + m_import.templateFileName())));
}
