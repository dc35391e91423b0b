#pragma once
// The base of document windows: an entry page for the document being entered and a page of pending
// documents.
//
// A document window built on it gives its header fields, its line columns and what is its own:
//   class TF_Xyz : public TDocumentWindow {
//       TF_Xyz() { ui->setupUi(this);
//                  bindEntry(XyzTables(), ui->gldjh, ui->dateCg, ui->cxGrid1View, ui->tBarcode);
//                  setLineColumns({...}); }
//       SourceRows entryLines(const QString& no) override { return XyzEntryLines(no); }
//       void scan(const QString& text) override { ... core scan, then reloadLines() ... }
//       void FormActivate() override { newDocument(Today()); ... }
//   };
// The base draws the number for the document date, draws it again (moving the operator's lines)
// when the date changes or another operator holds it, keeps the line grid with its footer, hands
// Enter in the scan box to scan() (an empty box adds nothing), and asks "当前单据还未保存，是否保存？"
// when the window closes with lines: Yes saves (saveFromClose) and closes, No deletes the operator's
// lines, Cancel stays. A window whose documents are entered in a dialog of their own (the
// current-account entries) binds no entry page: it is its pending page and what is its own. Every
// document window owns one pending page (makePendingPage) driven by its kind.
#include "basewindow.h"
#include "datasource.h"
#include "docentry.h"
#include "listwindow.h"
#include "pendingpage.h"
#include <QSqlQuery>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;

class TDocumentWindow : public TF_Base {
    Q_OBJECT
public:
    explicit TDocumentWindow(QWidget* parent = nullptr);

    QString docNo() const { return m_docNo; }
    QString dateText() const;
    ListModel& lines() { return *m_lines; }
    // The grid's current line (visible row), -1 without lines.
    int currentLine() const;
    QVariant currentLineValue(const QString& field) const;
    bool hasLines() const { return m_lines->rowCount() > 0; }

    // Reloads the entry grid for the shown number and runs linesChanged().
    void reloadLines();

protected:
    void bindEntry(const DocEntryTables& tables, QLabel* number, QDateEdit* date, QTableView* grid,
                   QLineEdit* scanBox, QLabel* footer = nullptr);
    void setLineColumns(const QList<ColumnSpec>& columns);
    const DocEntryTables& tables() const { return m_tables; }
    // A window entering documents of several kinds switches the tables with the kind (no lines
    // entered yet).
    void setEntryTables(const DocEntryTables& tables) { m_tables = tables; }

    // A fresh entry page for the date: number drawn, the operator's lines under it shown again.
    void newDocument(const QDate& date);
    // The number to write lines under: the shown one, or a fresh one when someone else holds it
    // (the operator's lines move along and the grid follows).
    QString ownDocNo();
    void setDocNo(const QString& no);

    // "删除单据" of the pending page: asks "您确定要删除“待审核”单据吗！" for the document id (0: none)
    // and runs del on yes, showing its refusal. True when it ran, for the page to search again.
    bool deletePendingDocument(qint64 id, const std::function<Outcome(qint64 id)>& del);

    // The lines entered under the number; a window without an entry page has none.
    virtual SourceRows entryLines(const QString& docNo) { return {}; }
    virtual void scan(const QString& text) {}
    virtual void linesChanged() {}
    // Yes to the close question.
    virtual void saveFromClose() {}

    bool FormCloseQuery() override;

    // The window's page of pending documents, built once from the kind's spec and the window's hooks
    // (named "pagePending"); its place in the window's layout is the window's.
    TPendingPage* makePendingPage(const PendingPageSpec& spec, const PendingPageHooks& hooks, QWidget* parent);
    TPendingPage* m_pendingPage = nullptr;

private:
    void dateChanged();
    DocEntryTables m_tables;
    QLabel* m_number = nullptr;
    QDateEdit* m_date = nullptr;
    QTableView* m_grid = nullptr;
    QLineEdit* m_scan = nullptr;
    QLabel* m_footer = nullptr;
    ListModel* m_lines;
    QString m_docNo;
    QString m_lastDate;
    bool m_settingDate = false;
};
