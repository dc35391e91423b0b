#pragma once
// What the customer and the supplier current-account windows share: the first page of all approved
// documents of a party with the fee summary, the lines of the current document, the party picker,
// the document filter, the statement, the preview, settling one document and the serial numbers of
// a line. The picked party's code is the session's CurCustomerSn (CurSupplierSn); typing in the name
// box without picking forgets it, so rows, balance and title always name the same party.
#include "statframe.h"
#include "core/wlzw.h"
#include "listwindow.h"
#include <QStyledItemDelegate>

class QAbstractButton;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QTabWidget;
class QTableView;
class QToolButton;

// Draws a cell's figure in its colour while it is not zero.
class NonZeroColourDelegate : public QStyledItemDelegate {
public:
    NonZeroColourDelegate(QColor colour, QObject* parent) : QStyledItemDelegate(parent), m_colour(colour) {}
    QColor textColour(const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

private:
    QColor m_colour;
};

// A grid of a query page with its rows and its footer label: one list of the window's frame.
struct QueryGrid {
    QTableView* view = nullptr;
    ListModel* model = nullptr;
    QLabel* footer = nullptr;
    TStatWindow* frame = nullptr;
    int index = -1;
    void bind(QTableView* v, QLabel* f, const QList<ColumnSpec>& columns, TStatWindow* owner);
    void load(const SourceRows& rows);
    void clear();
    void refresh(); // column rules and footer
    int row() const;
    QString text(const QString& field) const;
    bool empty() const { return model->rowCount() == 0; }
};

// The preset menu of a date range: each item sets the range and runs `then`.
void BindRangePresets(QToolButton* button, QDateEdit* from, QDateEdit* to, std::function<void()> then,
                      bool withHalfYears = false);
QString DateText(const QDateEdit* d);
// The party's text for the searches of pages 2 and 3: trimmed.
ColumnSpec Col(const QString& field, const QString& caption, int width, const QString& format = QString(),
               std::function<bool()> visible = {});
ColumnSpec SumCol(const QString& field, const QString& caption, int width, const QString& format,
                  std::function<bool()> visible = {});
ColumnSpec CountCol(const QString& field, const QString& caption, int width);
extern const QString kMoneyFormat;
extern const QString kQtyFormat;

class TCurrentAccounts : public TStatWindow {
    Q_OBJECT
public:
    TCurrentAccounts(PartySide side, QWidget* parent);

    // Page 1.
    void search();
    void applyFilter(DocFilter f);
    void showLines();
    void print();
    void previewDocument();
    void settle();
    void showSerials();
    void exportPage1();
    bool feesShown() const;
    DocFilter filter() const { return m_filter; }
    PartyDocQuery documentQuery() const;
    // The party the first page and its statement are about; empty for all.
    QString partyFilter() const;
    QueryGrid& documents() { return m_docs; }
    QueryGrid& fees() { return m_fees; }
    QueryGrid& lines() { return m_lines; }
    ListModel& parties() { return *m_parties; }
    bool pickerShown() const;
    void pickCurrent();
    QMenu* documentMenu() const { return m_docMenu; }
    QMenu* filterMenu() const { return m_filterMenu; }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;
    // The page that F2 searches and the party picker fills; pages 2 and 3 come from the subclass.
    virtual void searchPage(int page);
    virtual void partyPicked(int page, const QString& name);
    virtual void allPartiesPicked(int page);
    void applyColumnRights() override;
    // Opens the picker over the window for the name box of that page.
    void openPicker(int page, const QString& text, bool untickAll);
    // The subclass calls this once its form is set up.
    void setUpPage1();
    template <class T> T* w(const char* name) const { return findChild<T*>(QString::fromLatin1(name)); }
    PartySide side() const { return m_side; }
    QTabWidget* pages() const { return m_pages; }
    bool canPrintStatement() const;
    bool showAmounts() const;
    QString m_goodsKeyword;

private:
    void filterPicker(const QString& text);
    void showFeeGrid(bool fees);
    PartySide m_side;
    QTabWidget* m_pages;
    QDateEdit* m_from;
    QDateEdit* m_to;
    QLineEdit* m_name;
    QLineEdit* m_number;
    QRadioButton* m_rbFees;
    QWidget* m_picker;
    QTableView* m_pickerGrid;
    ListModel* m_parties;
    QCheckBox* m_allParties;
    int m_pickerPage = 0;
    QueryGrid m_docs, m_fees, m_lines;
    DocFilter m_filter = DocFilter::All;
    QMenu* m_docMenu = nullptr;
    QMenu* m_filterMenu = nullptr;
    QAction* m_settleAction = nullptr;
};
