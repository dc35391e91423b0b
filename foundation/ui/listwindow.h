#pragma once
// The shape every master-data list window shares: a read-only grid over rows loaded in one go and
// described by a table of column specs, filtered as the operator types, with a footer of totals,
// export of the visible columns to a workbook and the keys of a list window (Esc closes, the
// derived window takes the function keys). A window keeps only what is its own: its statement, its
// columns, its buttons. It is a TF_Base like every other window: the activation, the guarded
// handlers (onClick, onTriggered), refuse() and the keys are the root's.
#include "basewindow.h"
#include "dataaccess.h"
#include "decimal.h"
#include "gridcolumns.h"
#include "listmodel.h"
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class QLineEdit;
class QTableView;
class GridFooter;
struct SheetData;

// Search boxes swallow the characters IsIgnoredSearchChar names as they are typed.
void InstallSearchKeyFilter(QLineEdit* box);

class TListWindow : public TF_Base {
    Q_OBJECT
public:
    explicit TListWindow(QWidget* parent = nullptr);
    ~TListWindow() override;

    ListModel& list() { return *m_model; }
    QTableView* grid() const { return m_grid; }
    // The footer text under a column, as shown.
    QString footerText(const QString& field) const;
    // The focused visible row; -1 when the list is empty.
    int currentRow() const;
    bool hasCurrent() const { return currentRow() >= 0; }
    QVariant currentValue(const QString& field) const;
    QString currentText(const QString& field) const;
    // Focuses the first visible row whose field has that text; false when none.
    bool selectWhere(const QString& field, const QString& text);
    void selectRow(int visibleRow);

    // The visible columns in their order on screen and every visible row: numbers stay numbers.
    SheetData visibleSheet(const QString& sheetName = QString()) const;
    // "导出": asks for a file (filter in the "(*.xls)|*.xls" form) and writes the visible columns of
    // every visible row. False when the operator cancelled. Write failures throw.
    bool exportVisible(const QString& filter = QStringLiteral("(*.xls)|*.xls"));

protected:
    // Binds the grid of the form and puts the footer under it.
    void bindGrid(QTableView* grid);
    // Binds a search box: the characters above are swallowed; with asYouType each change filters,
    // Enter always does.
    void bindSearchBox(QLineEdit* box, const QStringList& fields, bool asYouType = true);
    void setSearchAsYouType(bool on) { m_asYouType = on; }
    // Filters the loaded rows by the text of the search box (or the key given).
    void runSearch();
    void runSearch(const QString& key);

    void setColumnSpecs(const QList<ColumnSpec>& columns);
    // Captions, widths and the visibility rules, asked again.
    void applyColumns();
    void loadRows(const QString& sql, const QVariantList& params = {});
    // Long lists: read gives the key and the fields every row needs; see ListModel::loadLazy.
    void loadLazyRows(const ListModel::RowReader& read, const QStringList& pagedFields, ListModel::RowFetcher fetch,
                      const QStringList& searchFields = {});
    void refreshFooter();

    // A double click or Enter on a row.
    virtual void rowActivated() {}

private:
    void headerClicked(int section);
    ListModel* m_model;
    QTableView* m_grid = nullptr;
    GridFooter* m_footer = nullptr;
    QLineEdit* m_searchBox = nullptr;
    QStringList m_searchFields;
    bool m_asYouType = true;
};

// The visible columns of a grid over a list model, in their order on screen, and every visible row:
// numbers stay numbers.
SheetData GridSheet(const QTableView* grid, const ListModel& model, const QString& sheetName = QString());
// Asks for a file (filter in the "(*.xls)|*.xls" form) and writes GridSheet. False when the operator
// cancelled; write failures throw.
bool ExportGrid(QWidget* parent, const QTableView* grid, const ListModel& model,
                const QString& filter = QStringLiteral("(*.xls)|*.xls"));

// "(*.xls)|*.xls|(*.xlsx)|*.xlsx" as a file chooser's filter: "(*.xls);;(*.xlsx)".
QString ChooserFilter(const QString& pipeFilter);
