#pragma once
// The import of sales lines from a workbook "销售单数据导入": page one reads the file and checks its
// rows, page two shows them with their marks, "导入(F5)" adds the importable rows to the sale on the
// sales window's entry page.
#include "basewindow.h"
#include "core/spxs_import.h"

class ListModel;
namespace Ui {
class TF_Spxs_Import;
}
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableView;

class TF_Spxs_Import : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Spxs_Import(QWidget* parent = nullptr);
    ~TF_Spxs_Import() override;
    const sales::ImportCounts& counts() const { return m_counts; }
    ListModel& review() const { return *m_review; }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void FormClose() override;

private:
    void btnOpenClick();
    void btnPrevClick();
    void btnNextClick();
    void btnImportClick();
    void btnTemplateClick();
    Ui::TF_Spxs_Import* ui;
    QStackedWidget* m_pages;
    QTableView* m_grid;
    ListModel* m_review;
    QPushButton *m_open, *m_prev, *m_next, *m_import, *m_exit;
    QLabel* m_file;
    sales::ImportCounts m_counts;
    QString m_warehouseSn;
};
