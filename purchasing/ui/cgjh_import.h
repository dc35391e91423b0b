#pragma once
// The import wizard "采购单据导入": purchase lines read from a workbook, reviewed row by row, and the
// importable ones added to the receipt being entered.
#include "core/cgjh_import.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Cgjh_Import;
}
class QLabel;
class QPushButton;
class QTableView;
class QWidget;

class TF_Cgjh_Import : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Cgjh_Import(QWidget* parent = nullptr);
    ~TF_Cgjh_Import() override;
    const purchasing::ImportRun& run() const { return m_run; }
    ListModel& review() { return *m_review; }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void firstPanel();
    void btnOpenClick();
    void btnNextClick();
    void btnImportClick();
    void lnkTemplateClick();
    Ui::TF_Cgjh_Import* ui;
    QWidget *m_step1, *m_step2;
    QPushButton *m_open, *m_next, *m_back, *m_import, *m_cancel1, *m_cancel2;
    QTableView* m_grid;
    ListModel* m_review;
    purchasing::ImportRun m_run;
};
