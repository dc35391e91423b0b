#pragma once
// "POS销售流水账": the counter's receipts with their payment split on one page, their goods lines on
// the other, each page with its own period; a receipt prints again.
#include "statframe.h"

namespace Ui {
class TF_Posxs_Lsz;
}

class TF_Posxs_Lsz : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Lsz(QWidget* parent = nullptr);
    ~TF_Posxs_Lsz() override;

    void searchReceipts();
    void searchLines();
    void btnViewClick();
    void printReceipts();
    void printLines();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void applyColumnRights() override;

private:
    SourceParams linesParams() const;
    Ui::TF_Posxs_Lsz* ui;
};
