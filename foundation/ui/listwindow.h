#pragma once
// The shape every master-data list window shares: a read-only grid over rows loaded in one go and
// described by a table of column specs, filtered as the operator types, with a footer of totals,
// export of the visible columns to a workbook and the keys of a list window (Esc closes, the
// derived window takes the function keys). A window keeps only what is its own: its statement, its
// columns, its buttons.
#include "dataaccess.h"
#include "decimal.h"
#include "gridcolumns.h"
#include <QAbstractTableModel>
#include <QDialog>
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

// Search boxes swallow these as they are typed: ! " % & ' , = ? @ [ \ ] ^
bool IsIgnoredSearchChar(QChar c);
void InstallSearchKeyFilter(QLineEdit* box);
// The form in which searches compare texts: SearchFold, as the SQL searches use it.
QString SearchForm(const QString& text);

// The loaded rows and the view of them: filtered, sorted, formatted by the column specs.
class ListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ListModel(QObject* parent = nullptr);
    ~ListModel() override;

    void setColumns(const QList<ColumnSpec>& columns);
    const QList<ColumnSpec>& columns() const { return m_columns; }
    int columnOf(const QString& field) const;

    // Replaces the rows with what the query returns (from its current position); keeps filters
    // and the sort.
    void load(QSqlQuery& query);
    void setRows(const QStringList& fields, const QList<QVariantList>& rows);
    // Long lists (100,000 goods): only the fields every row needs at once (the key first, then
    // those filtered, summed or found) are loaded for all rows; the paged fields of a row are read
    // with those of the rows after it, through fetch, when a cell, a sort or an export first asks
    // for them. fetch gets the keys and returns rows of the key followed by the paged fields, in
    // any order. With searchFields and texts, the rows' search keys are made on worker threads that
    // start before the rows are read: texts gives the parts of the list, each of which reads on a
    // connection of its own, in the loaded order, every row's key and the texts of searchFields
    // (each followed by kSearchTextSep); a row no part returned is keyed from its own fields.
    using RowFetcher = std::function<QList<QVariantList>(const QVariantList& keys)>;
    using TextSink = std::function<void(const QVariant& key, const QString& texts)>;
    using TextPart = std::function<bool(const TextSink& sink)>; // false: the part could not be read
    using SearchTexts = std::function<QList<TextPart>()>;
    // read gives the fields' names and the rows, in the list's order.
    using RowReader = std::function<void(QStringList& fields, QList<QVariantList>& rows)>;
    void loadLazy(const RowReader& read, const QStringList& pagedFields, RowFetcher fetch,
                  const QStringList& searchFields = {}, SearchTexts texts = {});
    void clearRows();
    const QStringList& fields() const { return m_fields; }
    int loadedCount() const { return int(m_rows.size()); }

    // A row stays when any of the fields contains the key (both sides in SearchForm). An empty key
    // lets every row through.
    void setSearch(const QString& key, const QStringList& fields);
    QString searchKey() const { return m_key; }
    // A further condition on loaded rows; null lets every row through.
    using RowFilter = std::function<bool(const ListModel& model, int loadedRow)>;
    void setRowFilter(RowFilter filter);
    void clearFilters();
    // Both at once, with one pass over the rows: the row filter (null for none) and the search.
    void setFilters(RowFilter filter, const QString& key, const QStringList& fields);

    // Sorting by a column; column -1 returns to the loaded order.
    void sortBy(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Visible rows.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;

    int loadedRow(int visibleRow) const;
    int visibleRow(int loadedRow) const; // -1 when filtered out
    QVariant value(int visibleRow, const QString& field) const;
    QVariant loadedValue(int loadedRow, const QString& field) const;
    // Changes one loaded value in place (the row keeps its place until the next filter or load).
    void setLoadedValue(int loadedRow, const QString& field, const QVariant& value);
    QString text(int visibleRow, const QString& field) const; // the value as text (ValueText)
    // Visible row of the first visible row whose field equals the text; -1 when none.
    int find(const QString& field, const QString& text) const;
    // Over the visible rows.
    Decimal sum(const QString& field) const;

signals:
    void viewChanged();

private:
    void rebuild();
    // The search fields of a row joined, each followed by kSearchTextSep, before the fold.
    QString searchTextOf(int loadedRow) const;
    // The rows' search texts in SearchForm, and the workers folding them: see listwindow.cpp.
    struct Haystack;
    std::unique_ptr<Haystack> m_hay;
    // Puts the search texts folded on the workers in place, waiting for them if need be.
    void takeHaystackJob();
    // Keys every row from its own fields unless the texts are in place already.
    void ensureHaystack();
    void resetRows(const QStringList& fields, const QList<QVariantList>& rows, int loadedFields, RowFetcher fetch);
    int fieldIndex(const QString& field) const;
    // The value of field index f (loaded fields first, then the paged ones) of a loaded row.
    QVariant cell(int loadedRow, int f) const;
    // Reads the paged fields of the row and of the visible rows after it that lack them.
    void fetchPaged(int loadedRow) const;
    int m_loadedFieldCount = 0; // fields held for every row; the paged ones follow in m_fields
    RowFetcher m_fetch;
    mutable QList<QVariantList> m_pagedRows; // per loaded row; empty until fetched
    QList<ColumnSpec> m_columns;
    QList<int> m_columnField; // per column: index into m_fields, -1 when not loaded
    QStringList m_fields;
    QList<QVariantList> m_rows;
    QStringList m_searchFields;
    QString m_key;
    RowFilter m_filter;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    QList<int> m_visible;
};

class TListWindow : public QDialog {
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
                      const QStringList& searchFields = {}, ListModel::SearchTexts texts = {});
    void refreshFooter();

    // The activation handler, run each time the window is shown.
    virtual void FormActivate() {}
    // A double click or Enter on a row.
    virtual void rowActivated() {}
    // Function keys not taken by a control; true when handled.
    virtual bool functionKey(int key) { return false; }

    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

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
