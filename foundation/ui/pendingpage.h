#pragma once
// The page of pending documents of a document window: the pending list of one kind of the registry
// with its footer, the lines of the focused document with theirs, a search, and the actions of a
// pending page driven by the kind's description: 审核单据 and 审核全部 (ApproveDoc), 删除单据,
// 更改日期 (the one date-change routine), 查看单据 (the kind's templates), 打印 (the list), 导出,
// 查看串号, and the line changes 新增商品 / 修改商品 / 删除商品.
//
// A window gives the columns and only the hooks where it really differs:
//   PendingPageSpec s;
//   s.kind = "XT";
//   s.docColumns = {...};  s.lineColumns = {...};
//   s.listTitle = "销售退货待审核单据清单";  s.listColumns = {...};  s.listMoney = {"th_yfje"};
//   PendingPageHooks h;
//   h.list = [this](const QString& key) { return PendingReturns(party(), key); };
//   h.lines = [](qint64 id, const QString&) { return PendingReturnLines(id); };
//   h.deleteDoc = DeletePendingReturn;
//   m_pendingPage = new TPendingPage(s, h, tab);
// Without a hook the page does what the kind says: the list is ListPendingDocs, an approval is
// ApproveDoc with its refusal shown, a new date goes through MoveDocToDate, the document previews on
// the kind's template, a deletable kind's delete goes through DeletePendingOfKind; an action whose hook
// a kind needs and lacks (delete, line changes) is hidden.
#include "approval.h"
#include "dockinds.h"
#include "gridcolumns.h"
#include "listmodel.h"
#include "messages.h"
#include <QDate>
#include <QPair>
#include <QSqlQuery>
#include <QWidget>
#include <functional>

class QBoxLayout;
class QLabel;
class QLineEdit;
class QAction;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;

namespace Ui {
class TPendingPage;
}

struct PendingPageSpec {
    QString kind; // the registry's code
    // The pending list; it loads the header's "id" and the kind's number column.
    QList<ColumnSpec> docColumns;
    // The lines of the focused document; empty: the kind has none and the page shows no line grid.
    QList<ColumnSpec> lineColumns;
    QString keyCaption; // the caption before the search box; empty: "关键字："
    QString note;       // the explanation under the lines
    // "打印": the list's title, the columns printed (field, caption) and the money columns summed.
    QString listTitle;
    QList<QPair<QString, QString>> listColumns;
    QStringList listMoney;
    QString moneyFormat = QStringLiteral("￥,0.00;￥-,0.00");
    // "单据编号：" and the focused document's number (lblShNo) at the start of the lines bar.
    bool showFocusedNo = false;

    // The list holds documents of several kinds: each row's kind is the kind of its number, and kind
    // is the one the buttons are shown for.
    bool kindsByNumber = false;
    // The list's date column; empty: the kind's date column.
    QString dateField;
    // Asked before "审核单据" approves; empty: nothing asked.
    QString approveQuestion;
    // An approval started without the right (a menu item enabled by other means) says
    // "您没有审核<the row's kind>的权限！" instead of doing nothing.
    bool explainMissingRight = false;
    // The refusal "审核全部" does not show (e.g. one approved meanwhile by someone else).
    QString approveAllQuietText;
    // The names a window's users and tests know the page's widgets by, as {page's name, window's
    // name} ("btnSearch" -> "btnShSearch").
    QList<QPair<QString, QString>> objectNames;
    // The page's buttons the window does not offer.
    QStringList hiddenButtons;
    // Captions of the page's buttons in the window's words, as {page's name, caption}.
    QList<QPair<QString, QString>> captions;
    // Asked before "删除单据" deletes; empty: "您确定要删除“待审核”单据吗！".
    QString deleteQuestion;
    // The right-click menu of the list in the window's order and captions; empty: 审核单据(&W),
    // 查看单据(&X), 删除单据(&Y), 更改日期(&Z), 导出Excel表(&E) as the kind and hooks allow. An item
    // whose action the kind or hooks do not allow is left out.
    enum class Action { Approve, View, DeleteDoc, Redate, Export };
    QList<QPair<Action, QString>> menu;
    // The right-click menu of the lines in the window's order and captions, each item enabled while
    // its button is; empty: the lines have none.
    enum class LineAction { Add, Change, Delete };
    QList<QPair<LineAction, QString>> linesMenu;
    // The list shows approved documents too: a row whose approvedField reads "1" is approved.
    // "审核单据" passes over such a row, and the menu's approval item reads cancelCaption on it and
    // cancels the approval (asking nothing itself). Empty: every listed row is pending.
    QString approvedField;
    QString cancelCaption = QStringLiteral("取消审核(&Z)");
};

struct PendingPageHooks {
    // The pending list for the search key (default: ListPendingDocs of the kind) and the lines of a
    // listed header.
    std::function<QSqlQuery(const QString& key)> list;
    std::function<QSqlQuery(qint64 headerId, const QString& docNo)> lines;
    // "审核单据" through the window's own dialog for the listed row; the stocktake guard has let the
    // document through. Default: ApproveDoc on the row's header, its refusal shown.
    std::function<void(int row)> approveDialog;
    // The approval of a listed row by "审核单据" without a dialog and by "审核全部"; default:
    // ApproveDoc of the row's kind.
    std::function<ApprovalOutcome(int row)> approve;
    // "审核全部" by the window's own question and report over the listed rows (the approval still
    // runs every check itself); default: each row through approve, each refusal shown.
    std::function<void()> approveAll;
    // "删除单据"; unset: DeletePendingOfKind where the kind is deletable, else the page offers none.
    std::function<Outcome(qint64 headerId)> deleteDoc;
    // "更改日期" through the window's own dialog for the listed row (it moves the document itself);
    // default: "修改开单日期" and the redate hook.
    std::function<void(int row)> redateDialog;
    // Moves the document to another date and number; default MoveDocToDate.
    std::function<QString(const QString& oldNo, const QString& newNo, const QDate& date)> redate;
    // "查看单据" through the window's own preview of the listed header; default: the kind's template
    // (without either the page offers no preview).
    std::function<void(qint64 headerId)> view;
    // The line changes; a button whose hook is unset is hidden. deleteLine returns true when the
    // document went with its last line; linesChanged runs after each change (amounts recomputed).
    std::function<void(qint64 headerId)> addLine;
    std::function<void(qint64 headerId, int lineRow)> changeLine;
    std::function<bool(qint64 headerId, qint64 lineId)> deleteLine;
    std::function<void(qint64 headerId)> linesChanged;
    // After another document got the focus (row -1: none).
    std::function<void(int row)> focused;
    // Rights; defaults: the kind's approval right, the right to change document dates of a movable
    // kind, and list printing for everyone.
    std::function<bool()> canApprove, canRedate, canPrintList;
    // "打印" by the window's own list print; default: the list-print columns the window gives.
    std::function<void()> printList;
    // After "审核单据" or "审核全部" ran (whatever each approval said), before the list is read again:
    // a window whose other pages show what an approval changes reads them again.
    std::function<void()> approved;
    // The cancellation of an approved listed row (with approvedField); default: CancelApproval of the
    // row's kind, its refusal shown.
    std::function<Outcome(int row)> cancel;
    // Checked before "删除单据" asks anything; a refusal is shown and nothing is deleted.
    std::function<Outcome(qint64 headerId)> checkDelete;
};

class TPendingPage : public QWidget {
    Q_OBJECT
public:
    TPendingPage(const PendingPageSpec& spec, const PendingPageHooks& hooks, QWidget* parent = nullptr);
    ~TPendingPage() override;

    const DocKindDef& kind() const;
    ListModel& list() { return *m_list; }
    ListModel& lines() { return *m_lines; }
    QTableView* grid() const;
    QTableView* linesGrid() const;
    QMenu* menu() const { return m_menu; }
    // The lines' right-click menu; null without one.
    QMenu* linesMenu() const { return m_linesMenu; }
    // The focused document: its row (-1 without rows), header id (0) and number.
    int currentRow() const;
    qint64 currentId() const;
    QString currentNo() const;
    QString currentText(const QString& field) const;
    // The kind of a listed row (the page's kind unless kindsByNumber).
    const DocKindDef& rowKind(int row) const;
    // The search box.
    QLineEdit* keyEdit() const;
    // The focused line's row, -1 without lines.
    int currentLineRow() const;

    // Where a window puts what is its own: party filters before the search box, panels under the
    // search row, labels before 查看串号, buttons of its own beside the page's.
    QBoxLayout* filterBar() const;
    QBoxLayout* panels() const;
    QBoxLayout* linesBar() const;
    // The row of the page's buttons, for a window's own.
    QBoxLayout* buttonsBar() const;

    // Reads the list again, the first document focused.
    void search();
    // Reads the list again keeping the focus on the header id when it is still listed.
    void searchKeeping(qint64 headerId);
    // The lines of the focused document read again (and the focus hook run).
    void showFocusedLines();
    // At each activation: buttons by the rights, columns by their rules.
    void activate();
    // The page searches whenever the tab widget shows it.
    void searchWhenShownIn(QTabWidget* tabs);

    void approveOne();
    void approveAll();
    // The focused row's approval cancelled (with approvedField).
    void cancelOne();
    // The menu's approval item: cancels on an approved row, approves on a pending one.
    void approveOrCancel();
    // The menu's items enabled and captioned for the focused row, as when it is shown.
    void refreshMenu();
    // Whether a listed row is approved (never without approvedField).
    bool isApproved(int row) const;
    void deleteDoc();
    void changeDate();
    void viewDoc();
    void printList();
    void exportList();
    void viewSerials();
    void addLine();
    void changeLine();
    void deleteLine();

private:
    void afterLineChange(qint64 headerId);
    bool canApprove() const;
    bool canDelete() const;
    // canApprove(), telling the operator why not where the window asks for it.
    bool mayApprove(int row) const;
    bool canRedate() const;
    bool canView() const;
    QString dateField(int row) const;
    ApprovalOutcome approveRow(int row);
    void buildMenu();
    void buildLinesMenu();
    void wire(QPushButton* button, void (TPendingPage::*action)());

    Ui::TPendingPage* ui;
    PendingPageSpec m_spec;
    PendingPageHooks m_hooks;
    ListModel* m_list;
    ListModel* m_lines;
    QMenu* m_menu;
    QMenu* m_linesMenu = nullptr;
    QLabel* m_focusedNo = nullptr;
    QAction* m_menuCheck = nullptr;
    QAction* m_menuRedate = nullptr;
    QString m_checkCaption;
};
