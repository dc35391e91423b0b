/*
 * Shows the pending documents of one kind, optionally with the lines of the focused one, and runs
 * approval, deletion, redating, viewing, printing and line changes on them. The spec decides what
 * the page looks like; a hook, where set, usually takes the place of the standard action of the
 * document kind. search fills the list, a change of row leads to showFocusedLines, and actions
 * that change data end in a reload, so the grids show what is stored. activate has to be called to
 * apply the operator's rights to the buttons.
 */
#include "pendingpage.h"
#include "approveall.h"
#include "docdate.h"
#include "docentry.h"
#include "docregistry.h"
#include "docreport.h"
#include "errorhandler.h"
#include "gridkit.h"
#include "listwindow.h"
#include "menuregistry.h"
#include "modidate.h"
#include "pendinglist.h"
#include "rights.h"
#include "settingscache.h"
#include "stocktakeguard.h"
#include "ui_pendingpage.h"
#include <QLabel>
#include <QMenu>
#include <QTabWidget>
#include <QTableView>

namespace {
const QString kDeleteLineText = QStringLiteral("您确定要删除当前选中的商品吗！");
} // namespace

TPendingPage::TPendingPage(const PendingPageSpec& spec, const PendingPageHooks& hooks, QWidget* parent)
    : QWidget(parent), ui(new Ui::TPendingPage), m_spec(spec), m_hooks(hooks), m_list(new ListModel(this)),
      m_lines(new ListModel(this)), m_menu(new QMenu(this)) {
    ui->setupUi(this);
    // Checked before anything else asks for the kind, since kind() is used throughout the
    // constructor.
    if (!FindKind(spec.kind)) throw DbError("unknown document kind " + spec.kind);
    if (!spec.keyCaption.isEmpty()) ui->lblKey->setText(spec.keyCaption);
    ui->lblNote->setText(spec.note);
    ui->lblNote->setVisible(!spec.note.isEmpty());
    BindGrid(ui->cxGrid2View, m_list, spec.docColumns);
    const bool lines = !spec.lineColumns.isEmpty();
    if (lines) BindGrid(ui->cxGrid3View, m_lines, spec.lineColumns);
    for (QWidget* w : std::initializer_list<QWidget*>{ui->cxGrid3View, ui->lblFooter3, ui->btnShSerials})
        w->setVisible(lines);
    // A line button shows only when its hook exists. buildLinesMenu relies on this hidden state to
    // disable the matching menu item.
    ui->btnShAdd->setVisible(lines && bool(hooks.addLine));
    ui->btnShModi->setVisible(lines && bool(hooks.changeLine));
    ui->btnShDele->setVisible(lines && bool(hooks.deleteLine));
    if (spec.showFocusedNo) {
        ui->layLinesBar->insertWidget(0, new QLabel(QStringLiteral("单据编号："), this));
        m_focusedNo = new QLabel(this);
        m_focusedNo->setObjectName(QStringLiteral("lblShNo"));
        ui->layLinesBar->insertWidget(1, m_focusedNo);
    }
    ui->btnShDelDoc->setVisible(canDelete());
    ui->btnShModiDate->setVisible(kind().movable);
    ui->btnShView->setVisible(canView());
    ui->btnShPrint->setVisible(!spec.listColumns.isEmpty() || bool(hooks.printList));

    wire(ui->btnSearch, &TPendingPage::search);
    wire(ui->btnShCheck, &TPendingPage::approveOne);
    wire(ui->btnShAll, &TPendingPage::approveAll);
    wire(ui->btnShDelDoc, &TPendingPage::deleteDoc);
    wire(ui->btnShModiDate, &TPendingPage::changeDate);
    wire(ui->btnShView, &TPendingPage::viewDoc);
    wire(ui->btnShPrint, &TPendingPage::printList);
    wire(ui->btnShExport, &TPendingPage::exportList);
    wire(ui->btnShSerials, &TPendingPage::viewSerials);
    wire(ui->btnShAdd, &TPendingPage::addLine);
    wire(ui->btnShModi, &TPendingPage::changeLine);
    wire(ui->btnShDele, &TPendingPage::deleteLine);
    // Closes the whole window that contains the page, not just the page.
    connect(ui->btnShExit, &QPushButton::clicked, this, [this] { window()->close(); });
    // Connected only after BindGrid: a Qt view gets a new selection model when a model is set on
    // it, and an earlier connection would stay with the old one.
    ConnectGuarded(ui->cxGrid2View->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
                   [this] { showFocusedLines(); });
    ConnectGuarded(ui->cxGrid2View, &QTableView::doubleClicked, this, [this] {
        if (canView()) viewDoc();
    });
    ConnectGuarded(ui->cxGrid3View, &QTableView::doubleClicked, this, [this] {
        if (m_hooks.changeLine) changeLine();
    });
    connect(m_list, &ListModel::viewChanged, this,
            [this] { ui->lblFooter2->setText(GridFooterText(*m_list)); });
    connect(m_lines, &ListModel::viewChanged, this,
            [this] { ui->lblFooter3->setText(GridFooterText(*m_lines)); });
    InstallSearchKeyFilter(ui->tchkKey);

    buildMenu();
    buildLinesMenu();
    // Runs after the visibility rules above, so a button named here stays hidden even when its
    // kind or hook would show it.
    for (const QString& name : spec.hiddenButtons)
        if (auto* b = findChild<QPushButton*>(name)) b->hide();
    for (const auto& [name, caption] : spec.captions)
        if (auto* b = findChild<QPushButton*>(name)) b->setText(caption);
    // Renaming comes last because hiddenButtons and captions look the buttons up by their own
    // names; renamed earlier, they would not be found.
    for (const auto& [own, theirs] : spec.objectNames)
        if (QObject* o = findChild<QObject*>(own)) o->setObjectName(theirs);
    // Nothing is listed yet, so this puts the line buttons and the number label into their state
    // for no document.
    showFocusedLines();
}

void TPendingPage::buildMenu() {
    // The right-click menu of the list, while it has rows.
    using Action = PendingPageSpec::Action;
    QList<QPair<Action, QString>> items = m_spec.menu;
    if (items.isEmpty())
        items = {{Action::Approve, QStringLiteral("审核单据(&W)")},
                 {Action::View, QStringLiteral("查看单据(&X)")},
                 {Action::DeleteDoc, QStringLiteral("删除单据(&Y)")},
                 {Action::Redate, QStringLiteral("更改日期(&Z)")},
                 {Action::Export, QStringLiteral("导出Excel表(&E)")}};
    m_menu->setObjectName("popupPending");
    for (const auto& [action, caption] : items) {
        // Stays null when the kind or the hooks do not offer the action, and the item is then left
        // out. For example, the default menu of a kind that is neither printable, movable nor
        // deletable, with no view or delete hook, shrinks from five items to two: approve and
        // export.
        void (TPendingPage::*run)() = nullptr;
        const char* name = "";
        switch (action) {
        case Action::Approve:
            // With an approvedField the list can hold approved documents too, so the one item both
            // approves and cancels.
            run = m_spec.approvedField.isEmpty() ? &TPendingPage::approveOne : &TPendingPage::approveOrCancel;
            name = "actCheck";
            break;
        case Action::View:
            if (canView()) run = &TPendingPage::viewDoc;
            name = "actView";
            break;
        case Action::DeleteDoc:
            if (canDelete()) run = &TPendingPage::deleteDoc;
            name = "actDelDoc";
            break;
        case Action::Redate:
            if (kind().movable) run = &TPendingPage::changeDate;
            name = "actModiDate";
            break;
        case Action::Export:
            run = &TPendingPage::exportList;
            name = "actExport";
            break;
        }
        if (!run) continue;
        QAction* a = m_menu->addAction(caption);
        a->setObjectName(QString::fromLatin1(name));
        ConnectGuarded(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
        if (action == Action::Approve) {
            // Item and caption are kept because refreshMenu swaps the text for cancelCaption on an
            // approved row and must be able to put it back.
            m_menuCheck = a;
            m_checkCaption = caption;
        }
        if (action == Action::Redate) m_menuRedate = a;
    }
    connect(m_menu, &QMenu::aboutToShow, this, [this] { refreshMenu(); });
    ui->cxGrid2View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->cxGrid2View, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        // The position is relative to the viewport, not to the view with its headers, so the
        // viewport maps it to the screen.
        if (m_list->rowCount() > 0) m_menu->popup(ui->cxGrid2View->viewport()->mapToGlobal(p));
    });
}

void TPendingPage::refreshMenu() {
    // Null when the spec's own menu has no approve item; the same goes for the redate item below.
    if (m_menuCheck) {
        m_menuCheck->setEnabled(canApprove());
        m_menuCheck->setText(isApproved(currentRow()) ? m_spec.cancelCaption : m_checkCaption);
    }
    if (m_menuRedate) m_menuRedate->setEnabled(canRedate());
}

void TPendingPage::buildLinesMenu() {
    if (m_spec.linesMenu.isEmpty() || m_spec.lineColumns.isEmpty()) return;
    m_linesMenu = new QMenu(this);
    m_linesMenu->setObjectName("popupPendingLines");
    // Each item is paired with its button, so the menu follows the button's state and needs no
    // rules of its own.
    QList<QPair<QAction*, QPushButton*>> items;
    for (const auto& [action, caption] : m_spec.linesMenu) {
        using Line = PendingPageSpec::LineAction;
        QPushButton* button = action == Line::Add      ? ui->btnShAdd
                              : action == Line::Change ? ui->btnShModi
                                                       : ui->btnShDele;
        void (TPendingPage::*run)() = action == Line::Add      ? &TPendingPage::addLine
                                      : action == Line::Change ? &TPendingPage::changeLine
                                                               : &TPendingPage::deleteLine;
        QAction* a = m_linesMenu->addAction(caption);
        ConnectGuarded(a, &QAction::triggered, this, [this, run] { (this->*run)(); });
        items.append({a, button});
    }
    // Read on each opening because showFocusedLines switches the buttons with the focused
    // document. isHidden reports only a button hidden itself, whereas isVisible would also be
    // false because of a hidden parent.
    connect(m_linesMenu, &QMenu::aboutToShow, this, [items] {
        for (const auto& [a, button] : items)
            a->setEnabled(!button->isHidden() && button->isEnabled());
    });
    ui->cxGrid3View->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->cxGrid3View, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { m_linesMenu->popup(ui->cxGrid3View->viewport()->mapToGlobal(p)); });
}

TPendingPage::~TPendingPage() {
    delete ui;
}

const DocKindDef& TPendingPage::kind() const {
    // Looked up each time: a kind registered again replaces its entry.
    const DocKindDef* k = FindKind(m_spec.kind);
    if (!k) throw DbError("unknown document kind " + m_spec.kind);
    return *k;
}

QTableView* TPendingPage::grid() const {
    return ui->cxGrid2View;
}

QTableView* TPendingPage::linesGrid() const {
    return ui->cxGrid3View;
}

QBoxLayout* TPendingPage::filterBar() const {
    return ui->layFilter;
}

QBoxLayout* TPendingPage::panels() const {
    return ui->layPanels;
}

QBoxLayout* TPendingPage::linesBar() const {
    return ui->layLinesBar;
}

QBoxLayout* TPendingPage::buttonsBar() const {
    return ui->layButtons;
}

void TPendingPage::wire(QPushButton* button, void (TPendingPage::*action)()) {
    ConnectGuarded(button, &QPushButton::clicked, this, [this, action] { (this->*action)(); });
}

QLineEdit* TPendingPage::keyEdit() const {
    return ui->tchkKey;
}

const DocKindDef& TPendingPage::rowKind(int row) const {
    // On a page of mixed kinds the row's number decides its kind. The number is read from the
    // column of the page's own kind, so the list must deliver the numbers of all its rows under
    // that name.
    if (m_spec.kindsByNumber && row >= 0) {
        // A number no kind knows is shown as the page's kind: its actions then find nothing.
        if (const DocKindDef* k = KindOfDocNo(m_list->text(row, kind().numberCol))) return *k;
    }
    return kind();
}

QString TPendingPage::dateField(int row) const {
    // A date column named in the spec wins over that of the row's kind. The result can be empty,
    // which approveOne allows for.
    return m_spec.dateField.isEmpty() ? rowKind(row).dateCol : m_spec.dateField;
}

ApprovalOutcome TPendingPage::approveRow(int row) {
    // Both the single approval and the standard approval of all come through here, so the hook
    // covers both.
    if (m_hooks.approve) return m_hooks.approve(row);
    return ApproveDoc(rowKind(row).code, m_list->value(row, "id").toLongLong());
}

int TPendingPage::currentRow() const {
    return FocusedRow(ui->cxGrid2View, *m_list);
}

qint64 TPendingPage::currentId() const {
    const int r = currentRow();
    // 0 stands for "no document focused"; the actions test for it before they touch anything.
    return r < 0 ? 0 : m_list->value(r, "id").toLongLong();
}

QString TPendingPage::currentNo() const {
    const int r = currentRow();
    return r < 0 ? QString() : m_list->text(r, kind().numberCol);
}

QString TPendingPage::currentText(const QString& field) const {
    const int r = currentRow();
    return r < 0 ? QString() : m_list->text(r, field);
}

int TPendingPage::currentLineRow() const {
    return FocusedRow(ui->cxGrid3View, *m_lines);
}

bool TPendingPage::canApprove() const {
    // The hook replaces the right check altogether. Without it, a kind whose approveRight is not
    // set may be approved by every operator.
    if (m_hooks.canApprove) return m_hooks.canApprove();
    const DocRight& r = kind().approveRight;
    return !r.isSet() || HasRight(r.column, r.position);
}

bool TPendingPage::canView() const {
    return kind().printable() || bool(m_hooks.view);
}

bool TPendingPage::canRedate() const {
    // Comes before the hook, so a hook cannot make an unmovable kind redatable.
    if (!kind().movable) return false;
    return m_hooks.canRedate ? m_hooks.canRedate() : SysParams().CanChangeDocDate;
}

bool TPendingPage::mayApprove(int row) const {
    if (canApprove()) return true;
    // Without explainMissingRight the refusal is silent. The row serves only to name the document
    // kind in the text.
    if (m_spec.explainMissingRight)
        ShowInfo(QStringLiteral("您没有审核") + rowKind(row).title + QStringLiteral("的权限！"));
    return false;
}

// The constructor decides which buttons exist, this call which of them are enabled. Call it again
// when the operator or the settings may have changed, or the buttons keep the earlier state.
void TPendingPage::activate() {
    ui->btnShCheck->setEnabled(canApprove());
    ui->btnShAll->setEnabled(canApprove());
    ui->btnShModiDate->setEnabled(canRedate());
    // The menu's items as the buttons, before it is first shown.
    refreshMenu();
    ui->btnShPrint->setEnabled(!m_hooks.canPrintList || m_hooks.canPrintList());
    ApplyColumnRules(ui->cxGrid2View, *m_list);
    if (!m_spec.lineColumns.isEmpty()) ApplyColumnRules(ui->cxGrid3View, *m_lines);
}

void TPendingPage::searchWhenShownIn(QTabWidget* tabs) {
    ConnectGuarded(tabs, &QTabWidget::currentChanged, this, [this, tabs](int i) {
        // The signal comes for every tab of the widget; only a switch to this page reloads it.
        if (tabs->widget(i) == this) search();
    });
}

void TPendingPage::search() {
    const QString key = ui->tchkKey->text().trimmed();
    // A list hook must return the columns that the page reads by name: "id", the kind's number
    // column and, where used, the date and approved columns.
    QSqlQuery q = m_hooks.list ? m_hooks.list(key) : ListPendingDocs(m_spec.kind, key);
    m_list->load(q);
    if (m_list->rowCount() > 0) ui->cxGrid2View->setCurrentIndex(m_list->index(0, 1));
    // Called explicitly because currentRowChanged need not fire, for instance when the list came
    // back empty. When it does fire, the lines are loaded twice, so the lines and focused hooks
    // must bear being repeated.
    showFocusedLines();
}

void TPendingPage::searchKeeping(qint64 headerId) {
    search();
    // Looks the document up by id, as its number may have changed in between. If it is no longer
    // listed, the first row chosen by search keeps the focus.
    const int r = m_list->find("id", QString::number(headerId));
    if (r >= 0) ui->cxGrid2View->setCurrentIndex(m_list->index(r, 1));
    showFocusedLines();
}

void TPendingPage::showFocusedLines() {
    const qint64 id = currentId();
    if (!m_spec.lineColumns.isEmpty()) {
        // Clearing matters here: otherwise the lines of the document focused before would remain
        // on screen.
        if (id == 0 || !m_hooks.lines) {
            m_lines->clearRows();
        } else {
            QSqlQuery q = m_hooks.lines(id, currentNo());
            m_lines->load(q);
            FocusFirstRow(ui->cxGrid3View, *m_lines);
        }
        const bool anyLine = m_lines->rowCount() > 0;
        // Adding needs only a document, changing and deleting need a line. A document with 0 lines
        // thus has Add enabled and the other two disabled.
        ui->btnShAdd->setEnabled(id != 0);
        ui->btnShModi->setEnabled(anyLine);
        ui->btnShDele->setEnabled(anyLine);
    }
    if (m_focusedNo) m_focusedNo->setText(currentNo());
    // Also called when no document is focused; the hook then gets a negative row and has to cope
    // with it.
    if (m_hooks.focused) m_hooks.focused(currentRow());
}

void TPendingPage::approveOne() {
    const int r = currentRow();
    if (r < 0 || !mayApprove(r)) return;
    if (isApproved(r)) {
        // Approved already (perhaps by another operator): nothing to do but show it as it stands.
        search();
        return;
    }
    // A dialog hook takes over the whole approval: neither approveQuestion nor approveRow is used
    // then.
    if (m_hooks.approveDialog) {
        // The dialog is not worth opening for a document a stocktake holds back.
        const DocKindDef& k = rowKind(r);
        const QString date = dateField(r);
        // Only kinds with a ledgerFlag are asked about. The date passed on is that of the
        // document, or empty when no date column is known.
        if (!k.ledgerFlag.isEmpty() &&
            !StocktakeAllowsApproval(currentNo(), date.isEmpty() ? QString() : currentText(date)))
            return;
        m_hooks.approveDialog(r);
    } else {
        if (!m_spec.approveQuestion.isEmpty() && !AskYesNo(m_spec.approveQuestion)) return;
        const ApprovalOutcome a = approveRow(r);
        // A failure without a text is not reported; the reload below happens in either case.
        if (!a.ok && !a.text.isEmpty()) ShowInfo(a.text, a.caption);
    }
    if (m_hooks.approved) m_hooks.approved();
    search();
}

void TPendingPage::approveAll() {
    // The right is checked once for the whole list. Row 0 only supplies the kind named in a
    // refusal, so on a mixed page that is the kind of the first document.
    if (m_list->rowCount() == 0 || !mayApprove(0)) return;
    if (m_hooks.approveAll) {
        m_hooks.approveAll();
    } else {
        // Each listed header is approved as listed; the approval runs every check of the kind itself.
        ApproveEveryListed(
            *m_list, [this](int r) { return approveRow(r); }, m_spec.approveAllQuietText);
    }
    if (m_hooks.approved) m_hooks.approved();
    search();
}

bool TPendingPage::isApproved(int row) const {
    // Only the exact text "1" counts as approved. A negative row is allowed, because refreshMenu
    // and approveOrCancel pass currentRow unchecked.
    return !m_spec.approvedField.isEmpty() && row >= 0 && row < m_list->rowCount() &&
           m_list->text(row, m_spec.approvedField) == QLatin1String("1");
}

void TPendingPage::cancelOne() {
    const int r = currentRow();
    // Cancelling takes the same right as approving, but a missing right ends it without a message.
    if (r < 0 || !canApprove()) return;
    Outcome o;
    if (m_hooks.cancel) {
        o = m_hooks.cancel(r);
    } else {
        // Approval goes by the header's id, cancelling by the document number.
        const ApprovalOutcome a = CancelApproval(rowKind(r).code, currentNo());
        o = {a.ok, a.text, a.caption};
    }
    if (!o.ok && !o.text.isEmpty()) ShowInfo(o.text, o.caption);
    search();
}

void TPendingPage::approveOrCancel() {
    if (isApproved(currentRow()))
        cancelOne();
    else
        approveOne();
}

bool TPendingPage::canDelete() const {
    // A delete hook makes documents deletable even when their kind is not marked so.
    return bool(m_hooks.deleteDoc) || kind().deletable;
}

void TPendingPage::deleteDoc() {
    const qint64 id = currentId();
    const QString question = m_spec.deleteQuestion.isEmpty() ? QStringLiteral("您确定要删除“待审核”单据吗！")
                                                             : m_spec.deleteQuestion;
    if (!canDelete() || id == 0) return;
    // The check comes before the question, so the operator is not asked to confirm a deletion that
    // would then be refused.
    if (m_hooks.checkDelete) {
        const Outcome check = m_hooks.checkDelete(id);
        if (!check.ok) {
            if (!check.text.isEmpty()) ShowInfo(check.text, check.caption);
            return;
        }
    }
    if (!AskYesNo(question)) return;
    // The hook gets only the id; the standard way also needs the kind of the focused row.
    const Outcome o =
        m_hooks.deleteDoc ? m_hooks.deleteDoc(id) : DeletePendingOfKind(rowKind(currentRow()).code, id);
    if (!o.ok && !o.text.isEmpty()) ShowInfo(o.text, o.caption);
    search();
}

void TPendingPage::changeDate() {
    const int r = currentRow();
    if (r < 0 || !canRedate()) return;
    // Taken before any dialog runs. Redating changes the number but the id stays, so searchKeeping
    // can find the document again.
    qint64 id = currentId();
    if (m_hooks.redateDialog) {
        m_hooks.redateDialog(r);
        searchKeeping(id);
        return;
    }
    const QString no = currentNo();
    // Only the first ten characters count: "2024-03-05 10:22:00" is cut to "2024-03-05" and
    // parsed. A text of another form yields an invalid QDate.
    const QDate date = QDate::fromString(currentText(dateField(r)).left(10), QStringLiteral("yyyy-MM-dd"));
    // Runs only when the operator saved, and before RedateDocument returns, so capturing the
    // locals by reference is sound. The redate hook replaces MoveDocToDate and gets the same three
    // values.
    RedateDocument(no, date, [&](const QString& newNo, const QDate& newDate) {
        if (m_hooks.redate)
            m_hooks.redate(no, newNo, newDate);
        else
            MoveDocToDate(no, newNo, newDate);
    });
    // Reloads after a cancelled dialog too, keeping the focus on the same document.
    searchKeeping(id);
}

void TPendingPage::viewDoc() {
    const qint64 id = currentId();
    if (id == 0) return;
    if (m_hooks.view) {
        m_hooks.view(id);
        return;
    }
    // The number as stored now: another operator may have moved it to another date meanwhile.
    const DocKindDef& k = rowKind(currentRow());
    const QString no = HeaderDocNo({k.prefix, k.headerTable, k.numberTable(), k.numberCol}, id);
    // An empty number opens no preview.
    if (!no.isEmpty()) PreviewStoredDoc(no, window());
}

void TPendingPage::printList() {
    if (m_list->rowCount() == 0) return;
    // The hook comes first, so a page can print without listColumns. The constructor shows the
    // button when either of the two is present.
    if (m_hooks.printList) {
        m_hooks.printList();
        return;
    }
    if (m_spec.listColumns.isEmpty()) return;
    PendingListReport(*m_list, *ui->cxGrid2View, m_spec.listTitle, m_spec.listColumns, m_spec.listMoney,
                      m_spec.moneyFormat)
        .preview(window());
}

void TPendingPage::exportList() {
    if (m_list->rowCount() > 0) ExportGrid(window(), ui->cxGrid2View, *m_list);
}

void TPendingPage::viewSerials() {
    const int r = currentLineRow();
    // The lines query must deliver g_sn and g_xlh, even if no visible column shows them.
    if (r >= 0) OpenLineSerials(m_lines->text(r, "g_sn"), m_lines->text(r, "g_xlh"));
}

void TPendingPage::afterLineChange(qint64 headerId) {
    // Runs before the reload, so that whatever the hook stores, such as new totals in the header,
    // already appears in the list.
    if (m_hooks.linesChanged) m_hooks.linesChanged(headerId);
    searchKeeping(headerId);
}

void TPendingPage::addLine() {
    const qint64 id = currentId();
    // The hook is tested here too, since a menu from the spec can name an action whose hook is not
    // set.
    if (id == 0 || !m_hooks.addLine) return;
    m_hooks.addLine(id);
    afterLineChange(id);
}

void TPendingPage::changeLine() {
    const qint64 id = currentId();
    const int r = currentLineRow();
    if (id == 0 || r < 0 || !m_hooks.changeLine) return;
    // The hook gets the row in the lines grid, not the line's id; deleteLine passes the id
    // instead.
    m_hooks.changeLine(id, r);
    afterLineChange(id);
}

void TPendingPage::deleteLine() {
    const qint64 id = currentId();
    const int r = currentLineRow();
    // The question stands last, so it appears only when there is a line and a hook to delete it.
    if (id == 0 || r < 0 || !m_hooks.deleteLine || !AskYesNo(kDeleteLineText)) return;
    // When the hook returns true, the list is simply reloaded with the first row focused and
    // linesChanged is not called. When it returns false, linesChanged runs and the same document
    // keeps the focus.
    if (m_hooks.deleteLine(id, m_lines->value(r, "id").toLongLong()))
        search();
    else
        afterLineChange(id);
}
