/*
 * Declares a picker that gathers return lines in a staging list and reports to its opener which
 * document received them and how many.
 */
#pragma once
// The goods picker of the customer return "增加商品(销售退货)".
#include "core/xsth.h"
#include "picker.h"

namespace Ui {
class TF_Xsth_Add;
}

struct ReturnPick {
    QString docNo;
    // Stays 0 when the picker ends without copying.
    int copied = 0;
};

class TF_Xsth_Add : public TPicker<ReturnPick> {
    Q_OBJECT
public:
    explicit TF_Xsth_Add(QWidget* parent = nullptr);
    ~TF_Xsth_Add() override;
    ListModel& chosen() { return *m_chosen; }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool functionKey(int key) override;
    void rowActivated() override { btnPickClick(); }

private:
    void btnPickClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();
    void reloadChosen();
    void copy();
    void openEditor(sales::LineMode mode, const QString& goods, qint64 rowId);
    void pageChanged();
    Ui::TF_Xsth_Add* ui;
    ListModel* m_chosen;
    class GoodsClassTree* m_classes;
    sales::ReturnGoodsFilter m_filter;
    // Filled only for a pending return; empty for a new one, whose number copy() asks of the entry
    // window.
    QString m_pendingNo;
    bool m_pending = false;
};
