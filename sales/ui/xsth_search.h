#pragma once
// The advanced search "高级查询" of the sales document query, with its customer picker.
#include "docsearch.h"
#include "recorddialog.h"

class QLineEdit;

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

// The sales query's search: the customer by name, picked in TF_Xsth_Search_KhSele.
class TF_Xsth_Search : public TDocSearchDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Search(QWidget* parent = nullptr);

protected:
    QString pickParty(const QPoint& pos) override;
};
