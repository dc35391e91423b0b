#pragma once
// The quotation window "报价管理" with its pages "我方报价" (customers) and "供货商报价" (suppliers),
// the batch entry dialogs "添加报价商品", the price dialogs "报价商品信息" and the advanced search
// "我方报价高级查询".
#include "core/bjgl.h"
#include "picker.h"
#include "recorddialog.h"
#include <QFrame>

class GoodsClassTree;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;

namespace Ui {
class TPartyPanel;
class TF_Bjgl_Price;
class TF_Bjgl_Add;
class TF_Bjgl_Cx;
class TF_Bjgl;
} // namespace Ui

// The party picker panel laid over a page: the parties the operator may use, "查询全部客户"
// ("查询全部供货商"), "确定(F5)" and "退出(Esc)". It serves the customers until setParty says otherwise.
class TPartyPanel : public QFrame {
    Q_OBJECT
public:
    explicit TPartyPanel(QWidget* parent = nullptr);
    ~TPartyPanel() override;
    void setParty(sales::QuoteParty party);
    void reload();
    // Shows the panel filtered by the text (name, short code or code containing it).
    void showFiltered(const QString& text);
    // "确定(F5)": the current party; false without one.
    bool pickCurrent();
    // While the panel shows, Esc closes it and F5 takes its current party; true when the key was
    // one of them.
    bool panelKey(int key);
    ListModel& model() const { return *m_model; }

signals:
    void picked(const QString& sn, const QString& name);
    void allPicked();

private:
    Ui::TPartyPanel* ui;
    sales::QuoteParty m_party = sales::QuoteParty::Customer;
    ListModel* m_model;
};

// "报价商品信息": the goods and its preset prices, and the price field captioned by the opener.
class TF_Bjgl_Price : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Bjgl_Price(QWidget* parent = nullptr);
    ~TF_Bjgl_Price() override;
    void setGoods(const QString& goodsSn, const QString& priceCaption, Decimal price);
    Decimal price() const;

private:
    Ui::TF_Bjgl_Price* ui;
};
class TF_Bjgl_Sele : public TF_Bjgl_Price {
    Q_OBJECT
public:
    explicit TF_Bjgl_Sele(QWidget* parent = nullptr);
};
class TF_Bjgl_Modi : public TF_Bjgl_Price {
    Q_OBJECT
public:
    explicit TF_Bjgl_Modi(QWidget* parent = nullptr);
};

// "添加报价商品" for customers; TF_Bjgl_Add2 is the suppliers'.
class TF_Bjgl_Add : public TPicker<int> {
    Q_OBJECT
public:
    explicit TF_Bjgl_Add(QWidget* parent = nullptr, sales::QuoteParty party = sales::QuoteParty::Customer);
    ~TF_Bjgl_Add() override;
    ListModel& chosen() const { return *m_chosen; }

protected:
    void FormActivate() override;
    bool FormCloseQuery() override;
    bool functionKey(int key) override;
    void rowActivated() override { btnPickClick(); }

private:
    void btnPickClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();
    bool save();
    void reloadChosen();
    void classChanged();
    Ui::TF_Bjgl_Add* ui;
    sales::QuoteParty m_party;
    GoodsClassTree* m_classes;
    QString m_classSn;
    ListModel* m_chosen;
    QString m_partySn;
};
class TF_Bjgl_Add2 : public TF_Bjgl_Add {
    Q_OBJECT
public:
    explicit TF_Bjgl_Add2(QWidget* parent = nullptr);
};

// "我方报价高级查询".
class TF_Bjgl_Cx : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Bjgl_Cx(QWidget* parent = nullptr);
    ~TF_Bjgl_Cx() override;
    QString userSn() const;
    QString goodsText() const;
    QString customerText() const;

protected:
    void FormActivate() override;

private:
    Ui::TF_Bjgl_Cx* ui;
};

class TF_Bjgl : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Bjgl(QWidget* parent = nullptr);
    ~TF_Bjgl() override;
    ListModel& list(int page) const { return *m_pages[page].model; }
    QMenu* presetMenu() const { return m_presets; }
    void search(int page);

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    // The widgets of one page, from the form; the customers' page first.
    struct Page {
        sales::QuoteParty party;
        QDateEdit *from = nullptr, *to = nullptr;
        QLineEdit *partyBox = nullptr, *goodsBox = nullptr;
        QTableView* grid = nullptr;
        ListModel* model = nullptr;
        QLabel* footer = nullptr;
        TPartyPanel* panel = nullptr;
        QString partySn;
    };
    void bindPage(int index, QMenu* gridMenu);
    void partyPicked(int index, const QString& sn, const QString& name);
    void presetPicked(int preset);
    int active() const;
    void pageChanged(int index);
    void resetPage(int index);
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnPrintClick();
    void btnExportClick();
    void btnCxClick();
    Ui::TF_Bjgl* ui;
    Page m_pages[2];
    QMenu* m_presets;
    // The advanced search's filters, used by the next search of "我方报价" only.
    QString m_cxGoods, m_cxUser;
    bool m_cxPending = false;
};
