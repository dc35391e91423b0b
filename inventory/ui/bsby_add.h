#pragma once
// "增加商品(商品报损)" / "增加商品(商品报溢)": goods with a stock row in the document's warehouse,
// staged with quantity, serials, note and colour, then written as lines of the document priced at
// the warehouse's cost.
#include "core/bsby.h"
#include "picker.h"

namespace Ui {
class TF_Bsby_Add;
}

// The document the picker and the line editor serve (SubModuleCode "bsby" or "bsby_sh").
struct AdjustContext {
    inventory::Adjust kind = inventory::Adjust::Loss;
    QString docNo, warehouse, date;
    bool pending = false;
};

class TF_Bsby;

class TF_Bsby_Add : public TPickerBase {
    Q_OBJECT
public:
    explicit TF_Bsby_Add(QWidget* parent = nullptr);
    ~TF_Bsby_Add() override;
    void setOwner(TF_Bsby* owner) { m_owner = owner; }
    ListModel& picked() { return *m_picked; }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool functionKey(int key) override;
    void rowActivated() override { btnSeleClick(); }
    void keyPressEvent(QKeyEvent* e) override;

private:
    // "商品列表": the goods of the class selected in the tree.
    bool byClass() const;
    void loadPicked();
    void btnSeleClick();
    void btnModiClick();
    void btnDelClick();
    bool save();
    void btnOKClick();

    TF_Bsby* m_owner = nullptr;
    AdjustContext m_ctx;
    QString m_classSn;
    Ui::TF_Bsby_Add* ui;
    ListModel* m_picked;
};
