#pragma once
// "盘点商品添加": goods with a stock row in the counted warehouse, counted one by one through the count
// editor into the operator's scratch rows and copied into the stocktake on "确定(F5)".
#include "picker.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class QTabWidget;
class QTreeWidget;
class TF_Kcpd;

class TF_Kcpd_Add : public TPickerBase {
    Q_OBJECT
public:
    explicit TF_Kcpd_Add(QWidget* parent = nullptr);
    void setOwner(TF_Kcpd* owner) { m_owner = owner; }
    ListModel& staged() { return *m_staged; }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool functionKey(int key) override;
    void rowActivated() override { btnAddSelClick(); }
    void keyPressEvent(QKeyEvent* e) override;

private:
    void reloadStaged();
    void btnAddSelClick();
    void btnModiClick();
    void btnDeleClick();
    void btnDeleAllClick();
    void btnOKClick();
    void copy();

    TF_Kcpd* m_owner = nullptr;
    ListModel* m_staged;
    // "商品列表": the goods of the class selected in the tree.
    bool byClass() const;
    QString m_warehouse, m_classSn;
    QTabWidget* m_pages;
    QTreeWidget* m_tree;
    QTableView* m_goodsGrid;
    QTableView* m_stagedGrid;
    QLineEdit* m_key;
    QLabel *m_keyLabel, *m_count, *m_stagedFooter;
    QPushButton *m_addSel, *m_ok, *m_modi, *m_dele, *m_exit;
};
