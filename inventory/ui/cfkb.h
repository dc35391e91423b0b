#pragma once
// The split and bundle window "商品拆分捆绑": the entry of a new split or bundle in two steps (the
// lines, then the preview of what goes out and comes in), the pending documents of each kind and
// the query of approved ones of each kind. The six pages are three pages shown for either kind.
#include "core/cfkb.h"
#include "docwindow.h"
#include "pendingpage.h"

namespace Ui {
class TF_Cfkb;
}
class QMenu;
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
    ~TF_Cfkb() override;

    inventory::Assembly kind() const;
    AssemblyContext context();
    void linesCopied(const QString& docNo);
    ListModel& chooser() { return *m_chooser; }
    ListModel& preview() { return *m_preview; }
    ListModel& pendingList() { return m_pendingPage->list(); }
    ListModel& pendingLines() { return m_pendingPage->lines(); }
    ListModel& queryList() { return *m_query; }
    ListModel& queryLines() { return *m_queryLines; }
    QMenu* pendingMenu() const { return m_pendingPage->menu(); }

protected:
    void FormActivate() override;
    SourceRows entryLines(const QString& docNo) override;
    void linesChanged() override;
    bool functionKey(int key) override;
    // The entered lines stay under the number until the next reset draws it again.
    bool FormCloseQuery() override { return true; }

private:
    void wireEntryPage();
    void buildPendingPage();
    void wireQueryPage();
    void pageChanged(int tab);
    void applyKindTexts();
    void resetEntry();
    void lockHeader(bool locked);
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
    void btnOkClick();
    void printEntry(bool preview);
    void editLine(inventory::LineMode mode, qint64 rowId, const QString& goods);

    // Whether the operator sees costs; whether the kind is the split.
    static bool seeCost();
    static bool split(inventory::Assembly k);
    // "商品拆分单" / "商品捆绑单" of the page shown.
    QString docTitle() const;
    // The grids' columns for a kind: the entry page's lines, the preview, the goods chooser, the
    // pending or approved documents and their lines.
    static QList<ColumnSpec> entryColumns(inventory::Assembly k);
    static QList<ColumnSpec> previewColumns(inventory::Assembly k);
    static QList<ColumnSpec> chooserColumns();
    static QList<ColumnSpec> headerColumns(inventory::Assembly k, bool approved);
    static QList<ColumnSpec> lineColumns(inventory::Assembly k);

    void searchQuery();
    void showQueryLines();
    QString currentQueryNo() const;
    void btnCxViewClick();
    void btnCxAdvancedClick();
    void btnCxUncheckClick();
    void btnCxSerialClick();
    void printList(QTableView* grid, const ListModel& model, const QString& title, const QStringList& header);

    Ui::TF_Cfkb* ui;
    bool m_initialising = false;
    QString m_goodsSn; // the chosen header goods
    Decimal m_chooserStock;
    // the advanced filter, shared by both query pages
    QString m_filterWarehouse, m_filterUser;
    ListModel* m_chooser;
    ListModel* m_preview;
    ListModel* m_query;
    ListModel* m_queryLines;
};
