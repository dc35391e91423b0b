#pragma once
// The borrowing line dialog "商品信息(商品借货)": quantity, colour and the lent serials of one line.
#include "core/khjh.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Khjhgl_Sele;
}

class TF_Khjhgl_Sele : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Sele(QWidget* parent = nullptr);
    ~TF_Khjhgl_Sele() override;
    // What the next opening edits (the opener sets ModuleCode and PickedKey as well).
    void setTarget(sales::BorrowLineTarget target, qint64 rowId, const QString& goodsSn, const QString& warehouseSn,
                   const QString& customerSn);
    ListModel& serials() { return *m_serials; }

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    void btnTakeClick();
    Ui::TF_Khjhgl_Sele* ui;
    sales::BorrowLineTarget m_target = sales::BorrowLineTarget::Stage;
    qint64 m_rowId = 0;
    QString m_goods, m_warehouse, m_customer;
    ListModel* m_serials;
    ListModel* m_history;
    ListModel* m_quotes;
    bool m_opening = false;
};
