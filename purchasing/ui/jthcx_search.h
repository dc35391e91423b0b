#pragma once
// The advanced search "高级查询" of the purchase in/return query: supplier, dates, warehouse, operator
// and goods class, and its supplier picker.
#include "recorddialog.h"
#include <QDate>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTableView;
class QTreeWidget;
class GoodsClassTree;
class ListModel;

struct PurchaseSearchChoice {
    QDate from, to;
    QString supplier;     // the supplier field's text, trimmed
    QString warehouseSn;  // empty for every warehouse
    QString operatorName; // empty for every operator
    QString classSn;      // empty for every class
};

// The search's supplier picker: the operator's suppliers filtered as typed; "确定(F5)" takes the
// name, "修改(F9)" opens the supplier's editor.
class TF_Cgth_Zdth_Search_GhsSele : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search_GhsSele(QWidget* parent = nullptr);
    QString chosenName() const { return m_chosen; }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void reload();
    void btnOKClick();
    void btnModiClick();
    ListModel* m_suppliers;
    QTableView* m_grid;
    QLineEdit* m_key;
    QString m_chosen;
};

class TF_Cgth_Zdth_Search : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search(QWidget* parent = nullptr);
    const PurchaseSearchChoice& choice() const { return m_choice; }

protected:
    void FormActivate() override;

private:
    void btnQueryClick();
    void takeClass();
    QLineEdit *m_supplier, *m_class;
    QDateEdit *m_from, *m_to;
    QComboBox *m_warehouse, *m_operator;
    QTreeWidget* m_tree;
    GoodsClassTree* m_classes;
    PurchaseSearchChoice m_choice;
    QString m_classSn;
};
