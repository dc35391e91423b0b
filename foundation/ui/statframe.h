#pragma once
// The frame of statistics and query windows: a window is its .ui, a source or two, and the controls
// the frame binds. The frame reads the period (with the preset menu), the warehouse, the party, the
// goods class and the typed key into SourceParams, runs each list's source with them, shows the rows
// in the list's grid with the columns the operator's rights allow (qtcz 7 cost, 9 sales, both for
// profit, cs_hs for tax), writes the footer under each list, and exports and prints a list through
// the same columns, so grid, footer, export and print show the same text.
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
    // The rows of a page (kListPageRows unless set).
    void setPageRows(int i, int rows);
    static constexpr int kListPageRows = 200;
    // The next page of a paged list, when there are rows left; false when there were none.
    bool readNextPage(int i);
    // Every row of a paged list.
    void readWholeList(int i);
    // The visible row whose field holds the text, reading further pages of a paged list until it
    // comes; -1 when the list has no such row.
    int findInList(int i, const QString& field, const QString& text);
    // The number of rows of a list's whole result (a paged list may hold fewer).
    int listTotal(int i) const;

    // Runs every list, or one of them.
    void query();
    void queryList(int i);
    // Shows rows found elsewhere (a find dialog) in a list, with its footer.
    void showRows(int i, const SourceRows& rows);

    int listCount() const { return int(m_lists.size()); }
    ListModel& list(int i) { return *m_lists[i].model; }
    const ListModel& list(int i) const { return *m_lists[i].model; }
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
        RowsFetch fetch;
        // Paged lists.
        PageFetch page;
        TGridFooter* cells = nullptr;
        int pageRows = kListPageRows;
        int total = 0;                // rows of the whole result
        QHash<QString, Decimal> sums; // of the whole result
        bool whole = true;            // the model holds every row (the figures are its own)
        bool reading = false;         // a page is being put in: the grid's scrolling then is not the user's
    };
    void showPage(int i, const SourcePage& page);
    QList<List> m_lists;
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
