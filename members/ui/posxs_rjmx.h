#pragma once
// "日结单明细信息": the lines of the settlement handed over in SubModuleCode, and the receipt lines
// behind the current one; receipts print again, both lists print and export.
#include "statframe.h"

namespace Ui {
class TF_Posxs_Rjmx;
}
class QMenu;

class TF_Posxs_Rjmx : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Rjmx(QWidget* parent = nullptr);
    ~TF_Posxs_Rjmx() override;

    QString docNo() const { return m_docNo; }
    // The current settlement line fills the lower list.
    void lineChosen();
    void btnViewClick();
    void printLines();
    void printReceipts();
    QMenu* printMenu() const { return m_print; }
    QMenu* exportMenu() const { return m_export; }

protected:
    void FormActivate() override;

private:
    Ui::TF_Posxs_Rjmx* ui;
    QString m_docNo, m_goodsSn, m_day;
    QMenu* m_print = nullptr;
    QMenu* m_export = nullptr;
};
