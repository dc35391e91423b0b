#pragma once
// The purchase-return goods picker "增加商品(采购退货)": the goods the return may take out of its
// warehouse, the lines staged through the line editor, and their copy into the return.
#include "cgjh_add.h"
#include "core/cgth_add.h"
#include "core/cgth_sele.h"
#include "picker.h"

class GoodsClassTree;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;
class QTreeWidget;

struct ReturnGoodsPick {
    QString docNo; // the number the lines went under
    int copied = 0;
};

class TF_Cgth_Add : public TPicker<ReturnGoodsPick> {
    Q_OBJECT
public:
    explicit TF_Cgth_Add(QWidget* parent = nullptr);
    ListModel& chosen() { return *m_chosen; }
    // The document the picker serves since its activation.
    const purchasing::ReturnContext& context() const { return m_context; }
    QMenu* goodsMenu() const { return m_goodsMenu; }
    QMenu* chosenMenu() const { return m_chosenMenu; }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool functionKey(int key) override;
    void rowActivated() override { btnPickClick(); }

private:
    void btnPickClick();
    void btnModiClick();
    void btnDeleClick();
    void btnDeleAllClick();
    void btnOKClick();
    void filterChanged();
    void reloadChosen();
    void edit(purchasing::ReturnLineMode mode, const QString& goods, qint64 rowId);
    bool copy();
    GoodsPickerLayout m_layout;
    QLineEdit* m_key;
    QTableView *m_goods, *m_chosenGrid;
    QTabWidget* m_lists;
    QTreeWidget* m_tree;
    ListModel* m_chosen;
    QMenu* m_goodsMenu;
    QMenu* m_chosenMenu;
    purchasing::ReturnContext m_context;
    purchasing::GoodsListFilter m_filter;
};
