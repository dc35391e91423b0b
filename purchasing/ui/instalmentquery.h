#pragma once
// The two query pages of the instalment windows (商品入库 / 商品出库):
// - "入库查询" / "出库查询": the approved documents over a date range in three views ("单据表" with
//   the lines of the focused document, "汇总表" per goods with the lines of the focused goods,
//   "明细表" line by line), the preview of a document, the list print, the export, and the
//   cancellation of an approval (documents view only);
// - "待入库单据查询" / "待出库单据查询": the approved purchases or sales that still have open lines,
//   with those lines, "整单入库"/"整单出库" (handed to the window, which stages the lines on its
//   entry page), "取消入库"/"取消出库" (the rest booked as an approved return) and the export.
// Both pages search when brought to the front; F2 searches the page in front; the date button drops
// the presets menu, whose choice sets the page's range and searches.
#include "instalments.h"
#include <QWidget>

class ListModel;
struct InstalmentFilter;
class QButtonGroup;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QStackedWidget;
class QTableView;
class QToolButton;

namespace Ui {
class TInstalmentQueryPage;
class TOpenSourcesPage;
} // namespace Ui

class TInstalmentQueryPage : public QWidget {
    Q_OBJECT
public:
    enum View { Documents = 0, Summary = 1, Detail = 2 };
    TInstalmentQueryPage(InstalmentSide side, QWidget* parent = nullptr);
    ~TInstalmentQueryPage() override;

    // The window's activation: the range to this month, the warehouses the operator may see, the
    // cancel button by its right.
    void initialise();
    void search();
    View view() const;
    void setView(View v);

    ListModel& documents() { return *m_docs; }
    ListModel& docLines() { return *m_docLines; }
    ListModel& summary() { return *m_sum; }
    ListModel& goodsLines() { return *m_sumLines; }
    ListModel& detail() { return *m_detail; }

signals:
    // An approval was cancelled: the document is pending again.
    void approvalCancelled();

protected:
    void showEvent(QShowEvent* e) override;
    // F2 from any control of the page that leaves it alone: the page's search.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showDocLines();
    void showGoodsLines();
    void viewDoc();
    void print();
    void exportView();
    void unCheck();
    void showSerials();
    QString focusedDocNo() const;
    InstalmentFilter filter() const;
    QTableView* mainGrid() const;
    ListModel* mainModel() const;

    Ui::TInstalmentQueryPage* ui;
    InstalmentSide m_side;
    QDateEdit *m_from = nullptr, *m_to = nullptr;
    QComboBox* m_warehouse = nullptr;
    QLineEdit* m_key = nullptr;
    QButtonGroup* m_views = nullptr;
    QStackedWidget* m_panels = nullptr;
    QLabel *m_docCaption = nullptr, *m_goodsCaption = nullptr;
    QLabel *m_docFooter = nullptr, *m_docLinesFooter = nullptr, *m_sumFooter = nullptr,
           *m_sumLinesFooter = nullptr, *m_detailFooter = nullptr;
    QTableView *m_docGrid = nullptr, *m_docLineGrid = nullptr, *m_sumGrid = nullptr, *m_sumLineGrid = nullptr,
               *m_detailGrid = nullptr;
    ListModel *m_docs = nullptr, *m_docLines = nullptr, *m_sum = nullptr, *m_sumLines = nullptr,
              *m_detail = nullptr;
};

class TOpenSourcesPage : public QWidget {
    Q_OBJECT
public:
    TOpenSourcesPage(InstalmentSide side, QWidget* parent = nullptr);
    ~TOpenSourcesPage() override;

    void initialise();
    void search();
    ListModel& sources() { return *m_docs; }
    ListModel& lines() { return *m_lines; }
    // The focused source's number; empty without rows.
    QString focusedNo() const;

signals:
    // "整单入库" / "整单出库" on the focused source, with its warehouse and employee.
    void wholeRequested(const QString& sourceNo, const QString& warehouseSn, const QString& employee);

protected:
    void showEvent(QShowEvent* e) override;
    // F2 from any control of the page that leaves it alone: the page's search.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void showLines();
    void wholeSource();
    void cancelRest();
    void exportList();

    Ui::TOpenSourcesPage* ui;
    InstalmentSide m_side;
    QDateEdit *m_from = nullptr, *m_to = nullptr;
    QLineEdit* m_key = nullptr;
    QLabel *m_caption = nullptr, *m_footer = nullptr, *m_linesFooter = nullptr;
    QTableView *m_docGrid = nullptr, *m_lineGrid = nullptr;
    ListModel *m_docs = nullptr, *m_lines = nullptr;
};
