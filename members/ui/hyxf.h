#pragma once
// "储值续费", the top-up of the member handed over in ModuleCode (paid through the payment window),
// with the withdrawal of money from the card; and "批量续费", the same amount in cash for every
// member the operator ticks. The ticks are the window's own, so operators at other workstations
// never top up each other's choices.
#include "recorddialog.h"
#include "topup.h"
#include <QSet>

class ListModel;

namespace Ui {
class TF_Hyxf;
class TF_Hyxf_pl;
} // namespace Ui

class TF_Hyxf : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Hyxf(QWidget* parent = nullptr);
    ~TF_Hyxf() override;
    const MoneyResult& lastResult() const { return m_last; }

public slots:
    void btnSaveClick();
    void btnWithdrawClick();

protected:
    void FormActivate() override;

private:
    Ui::TF_Hyxf* ui;
    QString m_sn, m_option;
    MoneyResult m_last;
};

class TF_Hyxf_pl : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Hyxf_pl(QWidget* parent = nullptr);
    ~TF_Hyxf_pl() override;
    ListModel& members() { return *m_members; }
    // Ticks or unticks the member (as a click on his tick box does).
    void setTicked(const QString& memberSn, bool on);
    QStringList ticked() const;
    const MoneyResult& lastResult() const { return m_last; }

public slots:
    void btnAllClick();
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    void load();
    Ui::TF_Hyxf_pl* ui;
    ListModel* m_members;
    QSet<QString> m_ticked;
    MoneyResult m_last;
};

// Shows what a saved top-up's messages met: nothing when all went out or none was due.
void ShowFailedSms(const MoneyResult& r);
