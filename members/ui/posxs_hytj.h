#pragma once
// "会员消费统计": members' receipts of a period with the lines of the current one, and the ledger rows
// of their receipts with profit; filtered by member, level and document kind. The counter's member
// dialog carries the form name TF_Posxs_Hy too, so this class has a name of its own and the window
// is registered, and named, as TF_Posxs_Hy.
#include "poshy.h"
#include "statframe.h"

namespace Ui {
class TF_Posxs_Hytj;
}
class QMenu;

class TF_Posxs_Hytj : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Posxs_Hytj(QWidget* parent = nullptr);
    ~TF_Posxs_Hytj() override;

    void search();
    void receiptChosen();
    void btnViewClick();
    void btnExportClick();
    QMenu* filterMenu() const { return m_filterMenu; }
    MemberConsumptionFilter filter() const;

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    Ui::TF_Posxs_Hytj* ui;
    QMenu* m_filterMenu = nullptr;
    MemberDocFilter m_docs = MemberDocFilter::All;
    QString m_receipt;
    bool m_loading = false;
};
