#pragma once
// "业务员采购统计": the purchase receipts and returns an employee handled, their lines, every goods
// movement of them and a per-goods summary, with the find dialog "查找". Read only.
#include "core/ywycgtj.h"
#include "statframe.h"

namespace Ui {
class TF_Ywycgtj;
class TF_Ywycgtj_Cx;
} // namespace Ui
class PartyPanel;

class TF_Ywycgtj_Cx : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Ywycgtj_Cx(QWidget* parent = nullptr);
    ~TF_Ywycgtj_Cx() override;
    // The salesman name ("" for all), the kind text ("" for all), the warehouse code ("" for all).
    QString salesman() const;
    QString kind() const;
    QString warehouseSn() const;
    QString supplierSn() const;

protected:
    void FormActivate() override;

private:
    Ui::TF_Ywycgtj_Cx* ui;
    PartyPanel* m_party;
};

class TF_Ywycgtj : public TStatWindow {
    Q_OBJECT
public:
    enum Tab { Docs = 0, Moves = 1, Goods = 2 };
    // The document lines' list.
    enum { DocLines = 3 };
    explicit TF_Ywycgtj(QWidget* parent = nullptr);
    ~TF_Ywycgtj() override;

    void search();
    void applyColumnRights() override;
    const ywycgtj::Filter& filter() const { return m_filter; }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    ywycgtj::Filter currentFilter() const;
    void showLines();
    void btnFindClick();
    void btnViewClick();
    void btnPrintClick();
    void btnSerialsClick();

    Ui::TF_Ywycgtj* ui;
    bool m_init = false;
    // The find dialog's choices stay for the run; its supplier until the tab changes.
    ywycgtj::Filter m_filter;
};
