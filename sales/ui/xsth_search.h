#pragma once
// The advanced search "高级查询" of the sales document query, with its customer picker.
#include "docsearch.h"
#include "recorddialog.h"

namespace Ui {
class TF_Xsth_Search_KhSele;
}

// The search's customer picker: a customer list filtered as typed; "确定(F5)" takes its name.
class TF_Xsth_Search_KhSele : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Xsth_Search_KhSele(QWidget* parent = nullptr);
    ~TF_Xsth_Search_KhSele() override;
    QString chosenName() const { return m_chosen; }

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    Ui::TF_Xsth_Search_KhSele* ui;
    class ListModel* m_customers;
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
