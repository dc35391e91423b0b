#pragma once
// The base of pickers: a list read from the database in pages of 100 rows as the operator scrolls,
// sorted by the database when a column header is clicked, filtered by a search box over the rows
// already read, with a footer count of the whole list; the picker hands a typed result to its opener.
//
//   class TF_Xyz_Add : public TPicker<XyzPick> {
//       TF_Xyz_Add() { ui->setupUi(this);
//                      bindList(ui->gridGoods, ui->tKey, ui->lblCount, columns, {"g_name", "g_sn"});
//                      setSource([this](int off, int n, const QString& order, bool desc) {
//                          return XyzGoodsPage(filter(), off, n, order, desc); },
//                          [this] { return XyzGoodsCount(filter()); }); }
//       void FormActivate() override { reloadList(); ... }
//       ... result().copied = ...;                      // what the opener reads afterwards
//   };
#include "basewindow.h"
#include "listwindow.h"
#include <QSqlQuery>
#include <functional>

class QLabel;
class QLineEdit;
class QTableView;

inline const QString kStagedRowsQuestion = QStringLiteral("所选商品还未保存，是否保存？");
// The pickers that fill a document ask this instead.
inline const QString kUnsavedDocQuestion = QStringLiteral("当前单据还未保存，是否保存？");

// Closing a window that holds staged rows: question ("所选商品还未保存，是否保存？") Yes runs save (closing
// when it succeeds), No runs clear and closes, Cancel keeps the window open. True when it may close.
bool CloseWithStagedRows(int staged, const std::function<bool()>& save, const std::function<void()>& clear,
                         const QString& question = kStagedRowsQuestion);

// The keys of a picker staging rows: F9 changes the staged row, F8 adds the current goods, Del
// deletes the staged row. True when the key was one of them.
bool StagingPickerKey(int key, const std::function<void()>& modify, const std::function<void()>& pick,
                      const std::function<void()>& remove);

class TPickerBase : public TF_Base {
    Q_OBJECT
public:
    static constexpr int kPageSize = 100;
    explicit TPickerBase(QWidget* parent = nullptr);

    ListModel& list() { return *m_model; }
    int currentRow() const;
    QVariant currentValue(const QString& field) const;
    // The rows read so far and the size of the whole list.
    int loadedRows() const { return m_model->loadedCount(); }
    int totalRows() const { return m_total; }
    // Reads the next page (scrolling does it by itself).
    void fetchMore();
    // Orders the list by the column's field in the database and reads it again; an empty field goes
    // back to the list's own order.
    void orderBy(const QString& field, bool descending);

protected:
    using PageSource = std::function<QSqlQuery(int offset, int limit, const QString& order, bool descending)>;
    void bindList(QTableView* grid, QLineEdit* search, QLabel* footer, const QList<ColumnSpec>& columns,
                  const QStringList& searchFields);
    // A further view of the same list (another page of the picker, say one with a class tree beside
    // it): sorting, scrolling and double clicks work there as in the first.
    void addListView(QTableView* grid);
    // The view whose current row the picker reads (the one on the page shown).
    void setActiveListView(QTableView* grid);
    void setSource(PageSource page, std::function<int()> count);
    // The search box filters on Enter only (else as the text changes).
    void setSearchOnEnter(bool onEnter) { m_searchOnEnter = onEnter; }
    void reloadList();
    void runSearch();
    virtual void rowActivated() {}
    // Closing while lines are staged: "所选商品还未保存，是否保存？" Yes copies them, No clears them
    // (both close), Cancel keeps the picker open. True when it may close.
    bool closeWithStaged(int staged, const std::function<void()>& copy, const std::function<void()>& clear,
                         const QString& question = kStagedRowsQuestion);

private:
    void wireView(QTableView* grid);
    QTableView* m_grid = nullptr;
    QLineEdit* m_search = nullptr;
    QLabel* m_footer = nullptr;
    ListModel* m_model;
    QStringList m_searchFields;
    PageSource m_page;
    std::function<int()> m_count;
    QString m_order;
    bool m_desc = false;
    bool m_searchOnEnter = false;
    int m_total = 0;
    bool m_more = false;
    QStringList m_fields;
    QList<QVariantList> m_rows;
};

template <class Result> class TPicker : public TPickerBase {
public:
    using TPickerBase::TPickerBase;
    const Result& result() const { return m_result; }

protected:
    Result m_result;
};
