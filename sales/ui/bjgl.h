#pragma once
// The quotation window "报价管理" with its pages "我方报价" (customers) and "供货商报价" (suppliers),
// the batch entry dialogs "添加报价商品", the price dialogs "报价商品信息" and the advanced search
// "我方报价高级查询".
#include "core/bjgl.h"
#include "picker.h"
#include "recorddialog.h"
#include <QFrame>

class GoodsClassTree;
class QCheckBox;
class QTabBar;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QTabWidget;
class QTableView;

// The party picker panel laid over a page: the parties the operator may use, "查询全部客户"
// ("查询全部供货商"), "确定(F5)" and "退出(Esc)".
class TPartyPanel : public QFrame {
    Q_OBJECT
public:
    TPartyPanel(sales::QuoteParty party, QWidget* parent);
    void reload();
    // Shows the panel filtered by the text (name, short code or code containing it).
    void showFiltered(const QString& text);
    // "确定(F5)": the current party; false without one.
    bool pickCurrent();
    ListModel& model() const { return *m_model; }

signals:
    void picked(const QString& sn, const QString& name);
    void allPicked();

private:
    sales::QuoteParty m_party;
    QTableView* m_grid;
    ListModel* m_model;
    QCheckBox* m_all;
};

// "报价商品信息": the goods and its preset prices, and the price field captioned by the opener.
class TF_Bjgl_Price : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Bjgl_Price(QWidget* parent = nullptr);
    void setGoods(const QString& goodsSn, const QString& priceCaption, Decimal price);
    Decimal price() const;

private:
    QLabel *m_sn, *m_name, *m_jj, *m_sj, *m_caption;
    QLineEdit* m_price;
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
    sales::QuoteParty m_party;
    QTabBar* m_pagesBar;
    GoodsClassTree* m_classes;
    QString m_classSn;
    QTableView* m_grid;
    QTableView* m_chosenGrid;
    ListModel* m_chosen;
    QLineEdit *m_key, *m_partyBox, *m_note;
    QComboBox* m_user;
    TPartyPanel* m_panel;
    QString m_partySn;
    bool m_saved = false;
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
    QString userSn() const;
    QString goodsText() const;
    QString customerText() const;

protected:
    void FormActivate() override;

private:
    QComboBox* m_user;
    QLineEdit *m_goods, *m_customer;
    TPartyPanel* m_panel;
};

class TF_Bjgl : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Bjgl(QWidget* parent = nullptr);
    ListModel& list(int page) const { return *m_pages[page].model; }
    QMenu* presetMenu() const { return m_presets; }
    void search(int page);

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    struct Page {
        sales::QuoteParty party;
        QDateEdit *from = nullptr, *to = nullptr;
        QLineEdit *partyBox = nullptr, *goodsBox = nullptr;
        QTableView* grid = nullptr;
        ListModel* model = nullptr;
        QLabel* footer = nullptr;
        TPartyPanel* panel = nullptr;
        QString partySn;
        bool opened = false;
    };
    QWidget* buildPage(int index);
    int active() const;
    void pageChanged(int index);
    void resetPage(int index);
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnPrintClick();
    void btnExportClick();
    void btnCxClick();
    QTabWidget* m_tabs;
    Page m_pages[2];
    QMenu* m_presets;
    // The advanced search's filters, used by the next search of "我方报价" only.
    QString m_cxGoods, m_cxUser;
    bool m_cxPending = false;
};
