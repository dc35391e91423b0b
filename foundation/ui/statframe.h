#pragma once
// The frame of statistics and query windows: a window is its .ui, a source or two, and the controls
// the frame binds. The frame reads the period (with the preset menu), the warehouse, the party, the
// goods class and the typed key into SourceParams, runs each list's source with them, shows the rows
// in the list's grid with the columns the operator's rights allow (qtcz 7 cost, 9 sales, both for
// profit, cs_hs for tax), writes the footer under each list, and exports and prints a list through
// the same columns, so grid, footer, export and print show the same text.
//
// Every list shows the first page of its result at once and holds whether it has the rest. A list
// over a source reads the rest whole on a worker over a connection of its own while the window goes
// on painting and taking input, and the rows replace the page when they arrive (the footer waits for
// them); list() and footerText() wait for that worker. A paged list (its fetch reads one page, with
// the count and sums of the whole result) reads its next page when the grid is scrolled to its end,
// its footer showing the whole result's figures meanwhile. A new query drops what an older one is
// still reading. Export, print and findInList read the rest of either kind first.
//
//   class TF_Xyztj : public TStatWindow {
//       TF_Xyztj() { ui->setupUi(this);
//                    bindPeriod(ui->date1, ui->date2, ui->btnDate);
//                    bindWarehouse(ui->comCk, [] { return SourceWarehouses(true); });
//                    bindClassTree(ui->treeClass);
//                    bindKey(ui->tKey);
//                    addList(ui->gridGoods, XyzGoodsSource(), ui->lblFooter);
//                    onClick(ui->btnQuery, [this] { query(); });
//                    onClick(ui->btnExport, [this] { exportList(0); });
//                    onClick(ui->btnPrint, [this] { printList(0, QStringLiteral("商品销售统计")); }); }
//   };
#include "basewindow.h"
#include "datasource.h"
#include "listmodel.h"
#include "picklists.h"
#include <functional>
#include <list>
#include <memory>
#include <optional>

class QAbstractButton;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTableView;
class QTreeWidget;
class GoodsClassTree;
class Report;
class TGridFooter;

// The parties a statistics window asks about.
enum class StatParty { Supplier, Customer };

class TStatWindow : public TF_Base {
    Q_OBJECT
public:
    // Rows for a list: a source's fetch, or rows a core routine computed (weighted costs).
    using RowsFetch = std::function<SourceRows(const SourceParams&)>;

    explicit TStatWindow(QWidget* parent = nullptr);
    // Waits for the rows still being read: a worker never outlives its window.
    ~TStatWindow() override;

    // What the bound controls ask now, for the logged-in operator.
    SourceParams params() const;
    // A list over a source, or over columns and rows read by a routine of its own (fetch may be null
    // for a list whose rows are handed in through showRows). Its index comes back.
    int addList(QTableView* grid, const DataSource& source, QLabel* footer = nullptr);
    int addList(QTableView* grid, const QList<SourceColumn>& columns, RowsFetch fetch, QLabel* footer = nullptr);
    int addList(QTableView* grid, const QList<ColumnSpec>& columns, RowsFetch fetch, QLabel* footer = nullptr);
    // A list read page by page: a query reads its first page, scrolling to the end of the grid the
    // next one; the footer's count and sums are those of every row. An export or a print reads the
    // rest first. The footer stands under the grid with each figure under its own column.
    using PageFetch = std::function<SourcePage(int offset, int limit)>;
    int addPagedList(QTableView* grid, const QList<SourceColumn>& columns, PageFetch fetch,
                     TGridFooter* footer = nullptr);
    // A list over a source the window makes at each query, asked with parameters of its own (a
    // page's period and pickers, a filter dialog's choices): read as a list over a source is, its
    // first page at once and the rest on a worker. A statement a core routine writes whole comes as
    // DataSource::ofStatement.
    struct SourceQuery {
        DataSource source;
        SourceParams params;
    };
    using SourceQueryFetch = std::function<SourceQuery()>;
    int addSourceList(QTableView* grid, const QList<SourceColumn>& columns, SourceQueryFetch made,
                      QLabel* footer = nullptr);
    // The rows of a list's first page, and of each further page of a paged list: kListPageRows for
    // a paged list, kFirstPageRows for a list over a source unless set; 0 reads a source's list
    // whole at once.
    void setPageRows(int i, int rows);
    static constexpr int kListPageRows = 200;
    static constexpr int kFirstPageRows = 500;
    // The next page of a paged list, when there are rows left; false when there were none.
    bool readNextPage(int i);
    // Every row of a list's last query, however the list reads its rest.
    void readWholeList(int i);
    // The visible row whose field holds the text, reading the rest of the list until it comes; -1
    // when the list has no such row.
    int findInList(int i, const QString& field, const QString& text);
    // The number of rows of a list's whole result (a paged list may hold fewer).
    int listTotal(int i) const;

    // Runs every list, or one of them.
    void query();
    void queryList(int i);
    // Shows rows found elsewhere (a find dialog) in a list, with its footer.
    void showRows(int i, const SourceRows& rows);
    // Whether a list over a source is still reading the rows after its first page on its worker.
    bool isLoading(int i) const;
    // Waits until the worker of a list over a source has brought every row of its last query.
    void waitForRows(int i) const;

    int listCount() const { return int(m_lists.size()); }
    // The list's rows (waiting for a worker still reading the rest; a paged list holds the pages read).
    ListModel& list(int i) {
        waitForRows(i);
        return *m_lists[i].model;
    }
    const ListModel& list(int i) const {
        waitForRows(i);
        return *m_lists[i].model;
    }
    QTableView* listGrid(int i) const { return m_lists[i].grid; }
    // The footer text of a list as its label shows it.
    QString footerText(int i) const;
    void refreshFooter(int i);
    // The column rules of every list asked again (rights may have changed since the window was made);
    // a window with buttons that need a right of their own extends it.
    virtual void applyColumnRights();

    // "导出": the list's shown columns through a save dialog; false when cancelled.
    bool exportList(int i);
    // The printed list: the title, the period and the print date, the shown columns and rows, the
    // footer's figures under their columns.
    Report listReport(int i, const QString& title, const QStringList& headerLines = {}) const;
    void printList(int i, const QString& title, const QStringList& headerLines = {});

    // The bound pickers.
    QString warehouseSn() const;
    QString partySn() const { return m_partySn; }
    QString classSn() const;
    GoodsClassTree* classTree() const { return m_classTree; }
    // Sets the party as picked (code and name).
    void setParty(const QString& sn, const QString& name);

protected:
    // presets (may be null) gets the menu of the periods; choosing one sets both dates and queries.
    void bindPeriod(QDateEdit* from, QDateEdit* to, QAbstractButton* presets);
    // The combo is filled from choices each time the window is activated.
    void bindWarehouse(QComboBox* box, std::function<ComboItems()> choices);
    // The name box and its button: the button opens the party list; typing in the box without
    // picking forgets the picked party, so the rows always name the party the box shows.
    void bindParty(QLineEdit* name, QAbstractButton* button, StatParty kind);
    // The goods-class tree (the root "所有类别" first): a click on a class queries.
    void bindClassTree(QTreeWidget* tree);
    // The key box: Enter queries.
    void bindKey(QLineEdit* box);

    // Fills the pickers and applies the column rights; a subclass calling its own activation
    // handler calls this first.
    void FormActivate() override;
    // The picked party's list; a test drives it.
    virtual void pickParty();

private:
    struct List {
        QTableView* grid = nullptr;
        ListModel* model = nullptr;
        QLabel* footer = nullptr;
        TGridFooter* cells = nullptr;
        RowsFetch fetch;                  // every row at once
        std::optional<DataSource> source; // its first page, then the rest whole on a worker
        PageFetch page;                   // page by page as the grid is scrolled to its end
        SourceQueryFetch made;            // the source and its parameters made at each query
        int pageRows = kListPageRows;     // 0: a source's rows all at once
        int generation = 0;               // counts the queries: a rest of an older one is dropped
        // What the model holds of the last query's result.
        mutable int total = 0;                // rows of the whole result; -1 while not known
        mutable QHash<QString, Decimal> sums; // of the whole result, when the database gave them
        mutable bool whole = true;            // the model holds every row (the figures are its own)
        mutable bool reading = false;         // rows are being put in: the grid's scrolling then is not the user's
    };
    struct RestLoad;
    void putRows(int i, const SourceRows& rows) const;
    // The first rows of a result; more tells whether the result has rows past them.
    void showPage(int i, const SourcePage& page, bool more) const;
    void showFooter(int i) const;
    void readRest(int i, const SourceParams& p, const QStringList& fields);
    void takeRest(RestLoad* load) const;
    QList<List> m_lists;
    // Taken by whatever reads a list, const or not.
    mutable std::list<std::shared_ptr<RestLoad>> m_loads;
    QDateEdit* m_from = nullptr;
    QDateEdit* m_to = nullptr;
    QComboBox* m_warehouse = nullptr;
    std::function<ComboItems()> m_warehouseChoices;
    QLineEdit* m_partyName = nullptr;
    StatParty m_partyKind = StatParty::Customer;
    QString m_partySn;
    GoodsClassTree* m_classTree = nullptr;
    QLineEdit* m_key = nullptr;
};

// Columns of a list made from source columns: each one's visibility includes its right.
QList<ColumnSpec> SourceGridColumns(const QList<SourceColumn>& columns);
