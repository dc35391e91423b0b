#pragma once
// The advanced search "高级查询" of the sales document query: customer, dates, warehouse, operator and
// goods class.
#include "recorddialog.h"
#include <QDate>

class QComboBox;
class QDateEdit;
class QLineEdit;
class QTreeWidget;
class GoodsClassTree;

struct SalesSearchChoice {
    QDate from, to;
    QString customer;
    QString warehouseSn;  // empty for every warehouse
    QString operatorName; // empty for every operator
    QString classSn;      // empty for every class
};

// The search's customer picker: a customer list filtered as typed; "确定(F5)" takes its name.
class TF_Xsth_Search_KhSele : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Search_KhSele(QWidget* parent = nullptr);
    QString chosenName() const { return m_chosen; }

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    class ListModel* m_customers;
    class QTableView* m_grid;
    QLineEdit* m_key;
    QString m_chosen;
};

class TF_Xsth_Search : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Search(QWidget* parent = nullptr);
    const SalesSearchChoice& choice() const { return m_choice; }

protected:
    void FormActivate() override;

private:
    void btnQueryClick();
    void takeClass();
    QLineEdit *m_customer, *m_class;
    QDateEdit *m_from, *m_to;
    QComboBox *m_warehouse, *m_operator;
    QTreeWidget* m_tree;
    GoodsClassTree* m_classes;
    SalesSearchChoice m_choice;
    QString m_classSn;
};
