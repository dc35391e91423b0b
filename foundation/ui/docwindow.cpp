/*
 * Runs the entry page and the close question of a document window, holding the current number, its
 * date text and the line model. bindEntry comes first, since setLineColumns, newDocument and
 * setDocNo use the widgets it stores. A new document, a changed date or a replaced number sets the
 * number first and then reloads the lines, which are read by that number; the reload also
 * refreshes the footer and calls linesChanged.
 */
#include "docwindow.h"
#include "clock.h"
#include "picker.h"
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>

TDocumentWindow::TDocumentWindow(QWidget* parent) : TF_Base(parent), m_lines(new ListModel(this)) {}

void TDocumentWindow::bindEntry(const DocEntryTables& tables, QLabel* number, QDateEdit* date,
                                QTableView* grid, QLineEdit* scanBox, QLabel* footer) {
    m_tables = tables;
    m_number = number;
    m_date = date;
    m_grid = grid;
    m_scan = scanBox;
    m_footer = footer;
    m_date->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    m_grid->setModel(m_lines);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    onSignal(m_date, &QDateEdit::dateChanged, [this] {
        if (!m_settingDate) dateChanged();
    });
    if (m_scan)
        connect(m_scan, &QLineEdit::returnPressed, this, [this] {
            const QString text = m_scan->text().trimmed();
            // An empty box would find every goods item without a barcode.
            if (text.isEmpty()) return;
            Guard([&] { scan(text); });
        });
}

void TDocumentWindow::setLineColumns(const QList<ColumnSpec>& columns) {
    m_lines->setColumns(columns);
    for (int i = 0; i < columns.size(); ++i) {
        const ColumnSpec& c = columns[i];
        // A column is hidden by its flag or by a visible test that answers false. The grid takes
        // the answer as it is now, so a later change of it needs another call.
        m_grid->setColumnHidden(i, c.hidden || (c.visible && !c.visible()));
        m_grid->setColumnWidth(i, c.width);
    }
}

QString TDocumentWindow::dateText() const {
    return m_date ? DateText(m_date->date()) : QString();
}

int TDocumentWindow::currentLine() const {
    if (!m_grid || m_lines->rowCount() == 0) return -1;
    const int r = m_grid->currentIndex().row();
    return r >= 0 ? r : 0;
}

QVariant TDocumentWindow::currentLineValue(const QString& field) const {
    const int r = currentLine();
    return r < 0 ? QVariant() : m_lines->value(r, field);
}

void TDocumentWindow::setDocNo(const QString& no) {
    m_docNo = no;
    m_number->setText(no);
}

void TDocumentWindow::newDocument(const QDate& date) {
    // setDate emits dateChanged, which would renumber the document shown before; the flag keeps
    // that handler out while the new one is started.
    m_settingDate = true;
    m_date->setDate(date);
    m_settingDate = false;
    m_lastDate = dateText();
    setDocNo(DrawEntryDocNo(m_tables, m_lastDate));
    reloadLines();
}

QString TDocumentWindow::ownDocNo() {
    const QString no = KeepOwnDocNo(m_tables, m_docNo, dateText());
    // A changed number means the lines have moved to it, so the grid is read again before the
    // caller goes on with the returned number.
    if (no != m_docNo) {
        setDocNo(no);
        reloadLines();
    }
    return no;
}

void TDocumentWindow::reloadLines() {
    if (!m_grid) return;
    // The row is noted before the load and then clamped to the new rows: row 4 in a list now 3
    // long becomes 2, and no row (-1) becomes 0.
    const int keep = m_grid->currentIndex().row();
    m_lines->load(entryLines(m_docNo));
    if (m_lines->rowCount() > 0)
        m_grid->setCurrentIndex(m_lines->index(std::min(std::max(keep, 0), m_lines->rowCount() - 1), 0));
    if (m_footer) {
        QStringList parts;
        for (const ColumnSpec& c : m_lines->columns()) {
            // Columns without a footer kind add nothing; a sum falls back on the column's own
            // format when it has no footer format.
            if (c.footer == FooterKind::Count)
                parts << c.footerText + QString::number(m_lines->rowCount());
            else if (c.footer == FooterKind::Sum)
                parts << c.footerText + FormatNumber(m_lines->sum(c.field),
                                                     c.footerFormat.isEmpty() ? c.format : c.footerFormat);
        }
        m_footer->setText(parts.join(QStringLiteral("    ")));
    }
    linesChanged();
}

void TDocumentWindow::dateChanged() {
    const QString d = dateText();
    // The number already belongs to this date, so it is kept.
    if (d == m_lastDate) return;
    m_lastDate = d;
    setDocNo(RedateEntryDocNo(m_tables, m_docNo, d));
    reloadLines();
}

bool TDocumentWindow::deletePendingDocument(qint64 id, const std::function<Outcome(qint64 id)>& del) {
    if (id == 0 || !AskYesNo(QStringLiteral("您确定要删除“待审核”单据吗！"))) return false;
    // The return value tells that del ran, not that it succeeded: a refusal is shown and still
    // gives true.
    refuse(del(id));
    return true;
}

bool TDocumentWindow::FormCloseQuery() {
    // Without an entry page nothing is left unsaved.
    if (!m_grid) return true;
    return CloseWithStagedRows(
        CountOperatorLines(m_tables, m_docNo),
        [this] {
            // The window closes whatever the save did.
            saveFromClose();
            return true;
        },
        [this] {
            DeleteOperatorLines(m_tables, m_docNo);
            // The grid still shows the deleted lines until they are read again.
            reloadLines();
        },
        kUnsavedDocQuestion);
}

TPendingPage* TDocumentWindow::makePendingPage(const PendingPageSpec& spec, const PendingPageHooks& hooks,
                                               QWidget* parent) {
    m_pendingPage = new TPendingPage(spec, hooks, parent);
    m_pendingPage->setObjectName(QStringLiteral("pagePending"));
    return m_pendingPage;
}
