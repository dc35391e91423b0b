#pragma once
// The frame of statistics and query windows: a window is its .ui, a source or two, and the controls
// the frame binds. The frame reads the period (with the preset menu), the warehouse, the party, the
// goods class and the typed key into SourceParams, runs each list's source with them, shows the rows
// in the list's grid with the columns the operator's rights allow (qtcz 7 cost, 9 sales, both for
// profit, cs_hs for tax), writes the footer under each list, and exports and prints a list through
// the same columns, so grid, footer, export and print show the same text.
//
// A list over a source shows its first page at once; when the source has more rows, the rest is read
// on a worker over a connection of its own while the window goes on painting and taking input, and
// replaces the page when it arrives (the footer waits for the whole list). A new query drops what an
// older one is still reading. Whatever reads a list through the frame (list(), footerText(), export,
// print) waits for the whole list first, so a window's code never works on a page of it: only the
// grid shows the page meanwhile.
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

    // Runs every list, or one of them.
    void query();
    void queryList(int i);
    // Shows rows found elsewhere (a find dialog) in a list, with its footer.
    void showRows(int i, const SourceRows& rows);
    // Whether a list is still reading the rows after its first page.
    bool isLoading(int i) const;
    // Waits until a list holds every row of its last query.
    void waitForRows(int i) const;
    // The rows a source's list shows before the rest is read on a worker; 0 reads every row at once.
    void setFirstPageRows(int rows) { m_firstPageRows = rows; }

    int listCount() const { return int(m_lists.size()); }
    // The list with every row of its last query (waiting for the rest when it is still being read).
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
        RowsFetch fetch;
        std::optional<DataSource> source; // lists over a source read page first
        int generation = 0;               // counts the queries: a rest of an older one is dropped
    };
    struct RestLoad;
    void putRows(int i, const SourceRows& rows) const;
    void showFooter(int i) const;
    void readRest(int i, const SourceParams& p, const QStringList& fields);
    void takeRest(RestLoad* load) const;
    QList<List> m_lists;
    // Taken by whatever reads a list, const or not.
    mutable std::list<std::shared_ptr<RestLoad>> m_loads;
    int m_firstPageRows = 500;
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
