#pragma once
// "新增还货": goods of one lent line brought back.
#include "core/khjh.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Khjhgl_Hh;
}

class TF_Khjhgl_Hh : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Khjhgl_Hh(QWidget* parent = nullptr);
    ~TF_Khjhgl_Hh() override;
    // The borrowing line (the query's current detail row) the next opening returns from.
    void setLine(qint64 lineId) { m_lineId = lineId; }

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    void btnTakeClick();
    Ui::TF_Khjhgl_Hh* ui;
    qint64 m_lineId = 0;
    sales::BorrowedLine m_line;
    ListModel* m_serials;
    ListModel* m_open;
    bool m_opening = false;
};
