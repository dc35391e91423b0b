#pragma once
// The advanced search "高级查询" of the purchase in/return query: supplier, dates, warehouse, operator
// and goods class, and its supplier picker.
#include "docsearch.h"
#include "recorddialog.h"

class ListModel;

namespace Ui {
class TF_Cgth_Zdth_Search_GhsSele;
}

// The search's supplier picker: the operator's suppliers filtered as typed; "确定(F5)" takes the
// name, "修改(F9)" opens the supplier's editor.
class TF_Cgth_Zdth_Search_GhsSele : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search_GhsSele(QWidget* parent = nullptr);
    ~TF_Cgth_Zdth_Search_GhsSele() override;
    QString chosenName() const { return m_chosen; }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void reload();
    void btnOKClick();
    void btnModiClick();
    Ui::TF_Cgth_Zdth_Search_GhsSele* ui;
    ListModel* m_suppliers;
    QString m_chosen;
};

// The in/return query's search: the supplier by name, picked in TF_Cgth_Zdth_Search_GhsSele.
class TF_Cgth_Zdth_Search : public TDocSearchDialog {
    Q_OBJECT
public:
    explicit TF_Cgth_Zdth_Search(QWidget* parent = nullptr);

protected:
    QString pickParty(const QPoint& pos) override;
};
