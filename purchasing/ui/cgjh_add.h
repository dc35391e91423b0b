#pragma once
// The purchase goods picker "增加商品(采购进货)" and the purchase line editor "商品信息(采购进货)".
#include "core/cgjh_add.h"
#include "core/purchasehistory.h"
#include "listwindow.h"
#include "cgjh_sele.h"
#include "picker.h"
#include <functional>

class QCheckBox;
class GoodsClassTree;
class QComboBox;
class QLabel;
class QTreeWidget;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTableView;

class QDialog;

// What the two purchase pickers (receipt and return) share, laid out in their .ui files under the
// same names: the search prompt and box, the pages "商品清单" and "商品列表" (class tree) over one goods
// grid with its count, "加入所选商品", the staged grid "所选商品" with its footer, and "修改(F9)",
// "删除(Del)", "确定(F5)", "取消(Esc)".
struct GoodsPickerLayout {
    QLabel *prompt, *count, *chosenFooter;
    QLineEdit* key;
    QTabWidget* lists;
    QTreeWidget* tree;
    GoodsClassTree* classes;
    QTableView *goods, *chosen;
    QPushButton *pick, *modi, *dele, *ok, *cancel;
};
// The parts of a picker set up from its .ui file, with the class tree over its tree.
GoodsPickerLayout GoodsPickerParts(QDialog* picker);
// At activation: the prompt by cs_hcj, the search box emptied and focused, the class tree read again
// with its first class without sub-classes selected, the page "商品清单" shown; no signal fires.
void ResetGoodsPickerLayout(const GoodsPickerLayout& l);
// The class the page shown narrows the list to: "" on "商品清单".
QString ShownClassSn(const GoodsPickerLayout& l);
// The goods list's columns (the model under its caption; a count in the footer when
// countText is given) and the fields its search box matches.
QList<ColumnSpec> PickerGoodsColumns(const QString& modelCaption, const QString& countText = QString());
const QStringList& PickerGoodsSearch();
// The staged grid's columns; the receipt's carry the discount and the discounted price.
QList<ColumnSpec> StagedRowColumns(bool withDiscount);
// The operator's staged rows into the staged grid's model, with the footer.
void ReloadStagedRows(ListModel& chosen, QLabel* footer);
// "删除(Del)": with staged rows, asks "您确定要删除当前选中的商品吗！" and deletes the current one.
// True when a row went.
bool DeleteCurrentStagedRow(const QTableView* grid, const ListModel& chosen);
struct PurchasePick {
    QString docNo; // the number the lines went under
    int copied = 0;
};

class TF_Cgjh_Add : public TPicker<PurchasePick> {
    Q_OBJECT
public:
    explicit TF_Cgjh_Add(QWidget* parent = nullptr);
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
    void btnNewClick();
    void btnOKClick();
    void filterChanged();
    void reloadChosen();
    void edit(purchasing::LineMode mode, const QString& goods, qint64 rowId);
    void copy();
    QCheckBox *m_byWarehouse, *m_bySupplier;
    QLabel *m_prompt, *m_chosenFooter;
    QLineEdit* m_key;
    QTableView *m_goods, *m_chosenGrid;
    QTabWidget* m_lists;
    QTreeWidget* m_tree;
    GoodsClassTree* m_classes;
    QPushButton *m_pick, *m_modi, *m_dele, *m_new, *m_ok, *m_cancel;
    ListModel* m_chosen;
    GoodsPickerLayout m_layout;
    purchasing::GoodsListFilter m_filter;
    QString m_pendingNo;
    bool m_pending = false;
};
