#pragma once
// "增加商品(商品报损)" / "增加商品(商品报溢)": goods with a stock row in the document's warehouse,
// staged with quantity, serials, note and colour, then written as lines of the document priced at
// the warehouse's cost.
#include "basewindow.h"
#include "core/bsby.h"
#include "listwindow.h"

class QLineEdit;
class QPushButton;
class QTableView;

// The document the picker and the line editor serve (SubModuleCode "bsby" or "bsby_sh").
struct AdjustContext {
    inventory::Adjust kind = inventory::Adjust::Loss;
    QString docNo, warehouse, date;
    bool pending = false;
};

class TF_Bsby;

class TF_Bsby_Add : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Bsby_Add(QWidget* parent = nullptr);
    void setOwner(TF_Bsby* owner) { m_owner = owner; }
    ListModel& list() { return *m_goods; }
    ListModel& picked() { return *m_picked; }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool functionKey(int key) override;

private:
    void search();
    void loadPicked();
    void btnSeleClick();
    void btnModiClick();
    void btnDelClick();
    bool save();
    void btnOKClick();

    TF_Bsby* m_owner = nullptr;
    AdjustContext m_ctx;
    ListModel* m_goods;
    ListModel* m_picked;
    QLineEdit* m_key;
    QTableView *m_goodsGrid, *m_pickedGrid;
    QPushButton *m_ok, *m_cancel, *m_modi;
};
