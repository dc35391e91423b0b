#pragma once
// "入库日报月报" (purchase receipts and returns per supplier) and its twin "出库日报月报" (sales and
// customer returns per customer, with cost and profit): daily and monthly sums from the ledger, and
// the ledger rows behind the focused summary row. Read only.
#include "core/rkrbyb.h"
#include "statframe.h"

namespace Ui {
class TF_Rkrbyb;
}
class PartyPanel;

class TF_Rkrbyb : public TStatWindow {
    Q_OBJECT
public:
    enum ListNo { Daily = 0, DailyMoves, Monthly, MonthlyMoves };
    explicit TF_Rkrbyb(QWidget* parent = nullptr) : TF_Rkrbyb(rkrbyb::Side::In, parent) {}
    ~TF_Rkrbyb() override;

    // "查询(F2)" of the tab shown.
    void search();
    void applyColumnRights() override;

protected:
    TF_Rkrbyb(rkrbyb::Side side, QWidget* parent);
    void FormActivate() override;
    bool functionKey(int key) override;
    // Esc hides the party panel while it is shown, and closes the window otherwise.
    void keyPressEvent(QKeyEvent* e) override;

private:
    bool daily() const;
    rkrbyb::Filter filter(bool dailyTab) const;
    QString& partyCode() const;
    void showMoves(bool dailyTab);
    void btnPrintClick();

    Ui::TF_Rkrbyb* ui;
    rkrbyb::Side m_side;
    PartyPanel* m_party = nullptr;
    bool m_init = false;
};

class TF_Ckrbyb : public TF_Rkrbyb {
    Q_OBJECT
public:
    explicit TF_Ckrbyb(QWidget* parent = nullptr) : TF_Rkrbyb(rkrbyb::Side::Out, parent) {}
};
