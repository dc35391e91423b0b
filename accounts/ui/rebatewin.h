#pragma once
// The price-protection and rebate windows: one design with four members (supplier price protection,
// supplier rebate, customer price protection, customer rebate). Each is a document window: lines are
// entered under the operator's provisional number through the goods chooser and the line dialog, and
// the save posts the document at once. There is no pending state: a saved document is found, viewed
// and deleted whole in the queries (rebatewin_cx.h).
#include "core/rebates.h"
#include "docwindow.h"

class QMenu;

namespace Ui {
class TRebateWindow;
}

class TRebateWindow : public TDocumentWindow {
    Q_OBJECT
public:
    explicit TRebateWindow(RebateKind kind, QWidget* parent = nullptr);
    ~TRebateWindow() override;
    RebateKind kind() const { return m_kind; }
    QString number() const { return docNo(); }
    QString date() const { return dateText(); }
    // Shows the number (the chooser may have drawn a fresh one) with the operator's lines under it.
    void openGridViewData(const QString& number);

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool FormCloseQuery() override;
    // With the party panel shown F5 takes the focused party instead of saving.
    void keyPressEvent(QKeyEvent* e) override;
    SourceRows entryLines(const QString& docNo) override;
    void linesChanged() override;
    void saveFromClose() override { save(); }

private:
    void btnAddOldClick();
    void btnModiClick();
    void btnDelClick();
    void btnOKClick();
    void btnSeleClick();
    void print(bool preview);
    void partyPicked();
    void setPartyPanel();
    bool save();

    Ui::TRebateWindow* ui;
    RebateKind m_kind;
    QString m_partySn;
    ListModel* m_parties;
};

class TF_Ghsjb : public TRebateWindow {
    Q_OBJECT
public:
    TF_Ghsjb() : TRebateWindow(RebateKind::SupplierProtection) {}
};
class TF_Ghsfl : public TRebateWindow {
    Q_OBJECT
public:
    TF_Ghsfl() : TRebateWindow(RebateKind::SupplierRebate) {}
};
class TF_Khjb : public TRebateWindow {
    Q_OBJECT
public:
    TF_Khjb() : TRebateWindow(RebateKind::CustomerProtection) {}
};
class TF_Khfl : public TRebateWindow {
    Q_OBJECT
public:
    TF_Khfl() : TRebateWindow(RebateKind::CustomerRebate) {}
};
