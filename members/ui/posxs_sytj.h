#pragma once
// "收银员收银统计": the amounts due and taken per cashier between two moments, and the receipts of
// the chosen cashier, which "查看单据" prints again.
#include "statframe.h"

namespace Ui {
class TF_Posxs_Sytj;
}
class QMenu;

class TF_Posxs_Sytj : public TStatWindow {
    Q_OBJECT
public:
    enum List { Totals = 0, Receipts = 1 };
    explicit TF_Posxs_Sytj(QWidget* parent = nullptr);
    ~TF_Posxs_Sytj() override;

    // "查询(F2)": the totals, then the receipts of the current cashier.
    void search();
    // The receipts of the cashier of that row of the totals.
    void showCashier(int row);
    QMenu* printMenu() const { return m_printMenu; }
    QMenu* exportMenu() const { return m_exportMenu; }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void btnViewClick();
    void printChoice(int list);
    QString begin() const;
    QString end() const;

    Ui::TF_Posxs_Sytj* ui;
    QMenu* m_printMenu = nullptr;
    QMenu* m_exportMenu = nullptr;
    // The period of the last search, which the receipts keep when another cashier is clicked.
    QString m_begin, m_end;
    QString m_cashier; // whose receipts the lower list shows
};
