#pragma once
// The price-protection and rebate windows: the document window of each of the four kinds with its
// goods chooser and line dialog, and the supplier and customer queries where saved documents are
// viewed and deleted whole.
#include "basewindow.h"
#include "core/rebates.h"
#include "listwindow.h"

class QComboBox;
class QDateEdit;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

class TRebateDocWindow : public TF_Base {
    Q_OBJECT
public:
    explicit TRebateDocWindow(RebateKind kind, QWidget* parent = nullptr);
    RebateKind kind() const { return m_kind; }
    QString number() const;
    QString date() const;
    ListModel& lines() { return *m_lines; }
    // Reloads the operator's lines of the number and the amounts.
    void openGridViewData(const QString& number);

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool FormCloseQuery() override;
    // With the party panel shown F5 takes the focused party instead of saving.
    void keyPressEvent(QKeyEvent* e) override;

private:
    void btnAddOldClick();
    void btnModiClick();
    void btnDelClick();
    void btnOKClick();
    void btnSeleClick();
    void print(bool preview);
    void partyPicked();
    void dateChanged();
    void updateBottomJe();
    void setPartyPanel();
    void lockParty();
    bool save();

    RebateKind m_kind;
    bool m_initialising = false;
    QString m_lastDate;
    QString m_partySn;
    QLabel *m_number, *m_protection, *m_rebate, *m_total, *m_footer;
    QLineEdit *m_party, *m_key, *m_note, *m_due, *m_paid;
    QPushButton *m_btnParty, *m_btnModi, *m_btnDel, *m_btnPrint;
    QDateEdit* m_date;
    QComboBox *m_user, *m_way;
    QWidget* m_panel;
    QTableView *m_grid, *m_partyGrid;
    ListModel *m_lines, *m_parties;
};

class TF_Ghsjb : public TRebateDocWindow {
    Q_OBJECT
public:
    TF_Ghsjb() : TRebateDocWindow(RebateKind::SupplierProtection) {}
};
class TF_Ghsfl : public TRebateDocWindow {
    Q_OBJECT
public:
    TF_Ghsfl() : TRebateDocWindow(RebateKind::SupplierRebate) {}
};
class TF_Khjb : public TRebateDocWindow {
    Q_OBJECT
public:
    TF_Khjb() : TRebateDocWindow(RebateKind::CustomerProtection) {}
};
class TF_Khfl : public TRebateDocWindow {
    Q_OBJECT
public:
    TF_Khfl() : TRebateDocWindow(RebateKind::CustomerRebate) {}
};

// The line dialog: a staged line to add or change, or a document line to change.
class TRebateLineDialog : public TF_Base {
    Q_OBJECT
public:
    enum class Mode { AddStaged, ModiStaged, ModiDoc };
    TRebateLineDialog(RebateKind kind, Mode mode, const QString& goods, qint64 id, QWidget* parent = nullptr);
    // Adding: the earlier unit price and (rebates) the quantity and base proposed by the chooser.
    void propose(const QString& earlier, const QString& quantity, const QString& base);

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    void serialsChanged();
    void amountChanged();

    RebateKind m_kind;
    Mode m_mode;
    QString m_goods;
    qint64 m_id;
    Decimal m_base, m_buyPrice;
    QString m_earlier, m_proposedQty, m_proposedBase;
    QLabel *m_goodsInfo, *m_stock, *m_earlierLabel, *m_total;
    QDoubleSpinBox *m_unit, *m_qty, *m_newBuy, *m_newSell;
    QPlainTextEdit* m_serials;
};

// The goods chooser: the party's goods of a period, staged through the line dialog.
class TRebateChooser : public TF_Base {
    Q_OBJECT
public:
    TRebateChooser(TRebateDocWindow* window, QWidget* parent = nullptr);
    ListModel& sources() { return *m_sources; }
    ListModel& staged() { return *m_staged; }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool FormCloseQuery() override;

private:
    void btnSearchClick();
    void btnSeleClick();
    void btnModiClick();
    void btnDelClick();
    void btnOKClick();
    void loadStaged();

    TRebateDocWindow* m_window;
    RebateKind m_kind;
    QLineEdit* m_key;
    QDateEdit *m_from, *m_to;
    QTableView *m_sourceGrid, *m_stagedGrid;
    ListModel *m_sources, *m_staged;
    bool m_confirmed = false;
};

// The queries of saved documents of one side.
class TRebateQuery : public TF_Base {
    Q_OBJECT
public:
    explicit TRebateQuery(PartySide side, QWidget* parent = nullptr);
    ListModel& docs() { return *m_docs; }
    ListModel& docLines() { return *m_lines; }
    void setKindFilter(const QString& kind);

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void btnSearch1Click();
    void setGhsJbflsp();
    void btn_DeleClick();
    void btn_ChaKanClick();
    void btn_PrinClick();

    PartySide m_side;
    QString m_kindFilter;
    QLineEdit* m_key;
    QDateEdit *m_from, *m_to;
    QLabel *m_caption, *m_footer;
    QTableView *m_docGrid, *m_lineGrid;
    ListModel *m_docs, *m_lines;
};

class TF_Ghsjbflcx : public TRebateQuery {
    Q_OBJECT
public:
    TF_Ghsjbflcx() : TRebateQuery(PartySide::Supplier) {}
};
class TF_Khjbflcx : public TRebateQuery {
    Q_OBJECT
public:
    TF_Khjbflcx() : TRebateQuery(PartySide::Customer) {}
};
