#pragma once
// The split and bundle window "商品拆分捆绑": the entry of a new split or bundle in two steps (the
// lines, then the preview of what goes out and comes in), the pending documents of each kind and
// the query of approved ones of each kind. The six pages are three pages shown for either kind.
#include "core/cfkb.h"
#include "docwindow.h"

class QComboBox;
class QFrame;
class QLineEdit;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QTabBar;
class QTableView;

// The document a picker or line dialog serves (SubModuleCode "cfkb" or "cfkb_sh").
struct AssemblyContext {
    inventory::Assembly kind = inventory::Assembly::Split;
    QString docNo, date, headerGoods;
    bool pending = false;
};

class TF_Cfkb : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TF_Cfkb(QWidget* parent = nullptr);

    inventory::Assembly kind() const;
    AssemblyContext context();
    void linesCopied(const QString& docNo);
    ListModel& chooser() { return *m_chooser; }
    ListModel& preview() { return *m_preview; }
    ListModel& pendingList() { return *m_pending; }
    ListModel& pendingLines() { return *m_pendingLines; }
    ListModel& queryList() { return *m_query; }
    ListModel& queryLines() { return *m_queryLines; }
    QMenu* pendingMenu() const { return m_pendingMenu; }

protected:
    void FormActivate() override;
    QSqlQuery entryLines(const QString& docNo) override;
    void linesChanged() override;
    bool functionKey(int key) override;
    // The entered lines stay under the number until the next reset draws it again.
    bool FormCloseQuery() override { return true; }

private:
    QWidget* buildEntryPage();
    QWidget* buildPendingPage();
    QWidget* buildQueryPage();
    void pageChanged(int tab);
    void applyKindTexts();
    void resetEntry();
    void fillHeaderGoods(const QString& goodsSn);
    void clearHeaderGoods(bool forget);
    void updateTotal();
    void warehouseChanged();
    inventory::AssemblyHeader header() const;
    void f5();
    void esc();

    void btnChooseClick();
    void searchChooser();
    void chooserPick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnNextClick();
    void btnPrevClick();
    void btnOkClick();
    void printEntry(bool preview);
    void editLine(inventory::LineMode mode, qint64 rowId, const QString& goods);

    void searchPending();
    QString currentPendingNo() const;
    void showPendingLines();
    void reselectPending(const QString& docNo);
    void btnShAddClick();
    void btnShModiClick();
    void btnShDeleClick();
    void btnShDelDocClick();
    void btnShModiDateClick();
    void btnShViewClick();
    void btnShCheckClick();
    void btnShAllClick();
    void btnShPrintClick();
    void btnShExportClick();
    void btnShSerialClick();

    void searchQuery();
    void showQueryLines();
    QString currentQueryNo() const;
    void btnCxViewClick();
    void btnCxAdvancedClick();
    void btnCxUncheckClick();
    void btnCxPrintClick();
    void btnCxExportClick();
    void btnCxSerialClick();
    void printList(QTableView* grid, const ListModel& model, const QString& title, const QStringList& header);

    QTabBar* m_tabs;
    QStackedWidget* m_stack;
    bool m_initialising = false;
    QString m_goodsSn; // the chosen header goods
    Decimal m_chooserStock;
    // the advanced filter, shared by both query pages
    QString m_filterWarehouse, m_filterUser;

    // entry page
    QLabel *m_explain, *m_number, *m_dateLabel, *m_whLabel, *m_goodsLabel, *m_qtyLabel, *m_boxLabel,
        *m_totalLabel, *m_stepLabel, *m_resultLabel, *m_finalNote, *m_footer;
    QLabel *m_name, *m_spec, *m_unit, *m_color, *m_stock, *m_cost, *m_total;
    QLabel *m_costCaption, *m_totalCaption;
    QDateEdit* m_date;
    QComboBox *m_warehouse, *m_user;
    QLineEdit *m_goods, *m_qty, *m_note, *m_find;
    QPlainTextEdit* m_serial;
    QPushButton *m_choose, *m_add, *m_modi, *m_dele, *m_print, *m_next, *m_prev, *m_ok;
    QFrame* m_chooserPanel;
    QTableView *m_grid, *m_chooserGrid, *m_previewGrid;
    QStackedWidget* m_steps;
    ListModel* m_chooser;
    ListModel* m_preview;

    // pending page
    QLabel *m_shExplain, *m_shNo;
    QLineEdit* m_shKey;
    QTableView *m_pendingGrid, *m_pendingLinesGrid;
    QPushButton *m_shSearch, *m_shAll, *m_shModiDate, *m_shPrint;
    ListModel* m_pending;
    ListModel* m_pendingLines;
    QMenu* m_pendingMenu;
    QAction* m_shCheck;

    // query page
    QDateEdit *m_date1, *m_date2;
    QLineEdit* m_cxGoods;
    QLabel* m_cxNo;
    QTableView *m_queryGrid, *m_queryLinesGrid;
    QPushButton *m_cx, *m_cxUncheck, *m_cxPrint;
    ListModel* m_query;
    ListModel* m_queryLines;
};
