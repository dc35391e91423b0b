#pragma once
// The goods picker of the customer return "增加商品(销售退货)".
#include "core/xsth.h"
#include "picker.h"

struct ReturnPick {
    QString docNo;
    int copied = 0;
};

class TF_Xsth_Add : public TPicker<ReturnPick> {
    Q_OBJECT
public:
    explicit TF_Xsth_Add(QWidget* parent = nullptr);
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
    ListModel* m_chosen;
    QTableView* m_chosenGrid;
    QLabel* m_chosenFooter;
    void pageChanged();
    class QTabBar* m_pages;
    class QTreeWidget* m_tree;
    class GoodsClassTree* m_classes;
    sales::ReturnGoodsFilter m_filter;
    QString m_pendingNo;
    bool m_pending = false;
};
