#pragma once
// "新增借货转销售": the rest of one lent line kept by the customer and sold to him.
#include "core/khjh.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Khjhgl_Xs;
}

class TF_Khjhgl_Xs : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Xs(QWidget* parent = nullptr);
    ~TF_Khjhgl_Xs() override;
    void setLine(qint64 lineId) { m_lineId = lineId; }

protected:
    void FormActivate() override;

private:
    void priceChanged();
    void btnOKClick();
    Ui::TF_Khjhgl_Xs* ui;
    qint64 m_lineId = 0;
    sales::BorrowedLine m_line;
    ListModel* m_open;
    bool m_opening = false;
};
