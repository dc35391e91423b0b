#pragma once
// The goods chooser of goods received or shipped in instalments ("增加商品(商品入库)" /
// "增加商品(商品出库)"): the open lines of the approved purchases (sales) of the document's warehouse
// and party, each staged through the line editor, then written as lines of the new or of a pending
// document; for a new document without lines, "整单入库"/"整单出库" takes a whole source at once.
#include "basewindow.h"
#include "instalments.h"

class GoodsClassTree;
class ListModel;

namespace Ui {
class TF_Cgrk_Add;
}

struct InstalmentChooserTarget {
    QString docNo, warehouseSn, partySn, date;
    bool pending = false;  // a pending document (else the new one)
    bool hasLines = false; // the new document has lines already
};

class TInstalmentChooser : public TF_Base {
    Q_OBJECT
public:
    TInstalmentChooser(InstalmentSide side, QWidget* parent = nullptr);
    ~TInstalmentChooser() override;
    void setTarget(const InstalmentChooserTarget& t) { m_target = t; }
    ListModel& list() { return *m_list; }
    ListModel& chosen() { return *m_chosen; }
    // The number the lines went under (the new document's may have been replaced); "" when none.
    QString writtenNo() const { return m_written; }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool functionKey(int key) override;

private:
    void reloadList();
    void reloadChosen();
    void setZdrk();
    void btnPickClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();
    void btnWholeClick();
    void write();
    int currentRow() const;
    Ui::TF_Cgrk_Add* ui;
    InstalmentSide m_side;
    InstalmentChooserTarget m_target;
    GoodsClassTree* m_classes;
    ListModel *m_list, *m_chosen;
    QString m_written;
};

class TF_Cgrk_Add : public TInstalmentChooser {
    Q_OBJECT
public:
    explicit TF_Cgrk_Add(QWidget* parent = nullptr)
        : TInstalmentChooser(InstalmentSide::Warehousing, parent) {}
};

class TF_Spck_Add : public TInstalmentChooser {
    Q_OBJECT
public:
    explicit TF_Spck_Add(QWidget* parent = nullptr) : TInstalmentChooser(InstalmentSide::Outbound, parent) {}
};

// Opens the side's chooser on the target; the number the lines went under, "" when none were written.
QString ChooseInstalmentLines(InstalmentSide side, const InstalmentChooserTarget& target);
