#pragma once
// The line editor of goods received or shipped in instalments ("商品信息(商品入库)" /
// "商品信息(商品出库)"): one source line's goods, bought or sold and already received or shipped, the
// warehouse's stock, and the quantity, serials and delivery date of a line being staged in the
// chooser, of a staged choice, or of a line of the new or of a pending document.
#include "instalments.h"
#include "recorddialog.h"

namespace Ui {
class TF_Cgrk_Sele;
}

// What the editor works on (the opener sets it before each opening).
struct InstalmentLineTarget {
    enum class Mode { StageNew, StagedRow, DocLine };
    Mode mode = Mode::StageNew;
    qint64 sourceLineId = 0; // the purchase or sales line
    QString warehouseSn;     // whose stock and serials count
    qint64 rowId = 0;        // the staged row or document line edited
    // The values a staged row or a line starts from (StagedRow, DocLine).
    Decimal qty;
    QString serials, deliveryDate;
};

class TInstalmentLineEditor : public TRecordDialog {
    Q_OBJECT
public:
    TInstalmentLineEditor(InstalmentSide side, QWidget* parent = nullptr);
    ~TInstalmentLineEditor() override;
    void setTarget(const InstalmentLineTarget& t) { m_target = t; }
    // True after a confirmed "确定(F5)" wrote the line or row.
    bool written() const { return m_written; }

protected:
    void FormActivate() override;

private:
    void serialsChanged();
    void btnOKClick();
    Ui::TF_Cgrk_Sele* ui;
    InstalmentSide m_side;
    InstalmentLineTarget m_target;
    bool m_written = false;
    bool m_filling = false;
};

class TF_Cgrk_Sele : public TInstalmentLineEditor {
    Q_OBJECT
public:
    explicit TF_Cgrk_Sele(QWidget* parent = nullptr)
        : TInstalmentLineEditor(InstalmentSide::Warehousing, parent) {}
};

class TF_Spck_Sele : public TInstalmentLineEditor {
    Q_OBJECT
public:
    explicit TF_Spck_Sele(QWidget* parent = nullptr)
        : TInstalmentLineEditor(InstalmentSide::Outbound, parent) {}
};

// Opens the side's editor on the target; true when it wrote.
bool EditInstalmentLine(InstalmentSide side, const InstalmentLineTarget& target);
