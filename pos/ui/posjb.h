#pragma once
// "交班小票": the shift handover, opened from the sale screen's "换班(&H)", with the past handovers
// on its second tab; and "打印当前收银员明细", the current cashier's goods sold in a period.
#include "basewindow.h"
#include "core/posjb.h"

class ListModel;
class TF_Posxs;
namespace Ui {
class TF_Posjb;
class TF_Possyymx;
} // namespace Ui

class TF_Posjb : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Posjb(QWidget* parent = nullptr);
    ~TF_Posjb() override;
    // The opener sets the shift's start before it shows the window and reads whether the shift was
    // handed over after.
    void setShiftStart(const QString& start) { m_start = start; }
    bool handedOver() const { return m_done; }

public slots:
    void recalc();
    void btnOKClick();
    void btnQueryClick();
    void btnViewClick();
    void btnExportClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool enterMovesOn(QWidget* focused) const override { return true; }

private:
    QString beginText() const;
    QString endText() const;
    Ui::TF_Posjb* ui;
    ListModel* m_history;
    QString m_start;
    PosShiftSums m_sums;
    bool m_done = false;
};

class TF_Possyymx : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Possyymx(QWidget* parent = nullptr);
    ~TF_Possyymx() override;

public slots:
    void btnQueryClick();
    void btnPrintClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    QString beginText() const;
    QString endText() const;
    Ui::TF_Possyymx* ui;
    QList<PosCashierGoods> m_rows;
};

// The slip of a stored handover in the preview.
void PreviewPosSlip(qint64 handoverId, QWidget* parent = nullptr);
// The sale screen's "换班(&H)": refused while the sale has lines; after a handover the next shift
// starts now and the sale screen closes.
void PosShiftHandover(TF_Posxs& screen);
