#pragma once
// "应收款管理" and "应付款管理": the detail list and the summary of the current accounts of customers or
// suppliers, the settlement of one document from the detail list, the recalculation of the running
// balances, export and print. One window class per side over one form.
#include "core/yskgl.h"
#include "listframe.h"
#include "listwindow.h"
#include "recorddialog.h"

class QAction;
class QMenu;

namespace Ui {
class TF_Yskgl;
class TF_Yskgl_Js;
} // namespace Ui

class TLedgerWindow : public TListWindow {
    Q_OBJECT
public:
    TLedgerWindow(PartySide side, QWidget* parent);
    ~TLedgerWindow() override;

    void search();
    bool summaryMode() const;
    ListFrame& frame() { return *m_frame; }
    // The context menu's "单据收款(&Z)" / "单据付款(&Z)" (actSettle) as it stands for the focused row.
    void updateMenu();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;
    virtual int runRecalcDialog() = 0;

private:
    LedgerFilter filter() const;
    void settle();
    void recalc();
    void print();
    void contextMenu(const QPoint& at);
    PartySide m_side;
    Ui::TF_Yskgl* ui;
    ListFrame* m_frame;
    NonZeroRedDelegate* m_red;
    QMenu* m_menu;
    QAction* m_settle;
};

class TF_Yskgl : public TLedgerWindow {
    Q_OBJECT
public:
    explicit TF_Yskgl(QWidget* parent = nullptr) : TLedgerWindow(PartySide::Customer, parent) {}

protected:
    int runRecalcDialog() override;
};

class TF_Yfkgl : public TLedgerWindow {
    Q_OBJECT
public:
    explicit TF_Yfkgl(QWidget* parent = nullptr) : TLedgerWindow(PartySide::Supplier, parent) {}

protected:
    int runRecalcDialog() override;
};

// "重新计算应收款" / "重新计算应付款": rebuilds the running balances of the party the management window
// names, or of every party, from the window's start date.
class TRecalcDialog : public TRecordDialog {
    Q_OBJECT
public:
    TRecalcDialog(PartySide side, QWidget* parent);
    ~TRecalcDialog() override;
    // What the management window shows: the name box, the picked code, the start date.
    void prepare(const QString& partyName, const QString& partyCode, const QString& from);

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    PartySide m_side;
    Ui::TF_Yskgl_Js* ui;
    QString m_name, m_code, m_from;
};

class TF_Yskgl_Js : public TRecalcDialog {
    Q_OBJECT
public:
    explicit TF_Yskgl_Js(QWidget* parent = nullptr) : TRecalcDialog(PartySide::Customer, parent) {}
};

class TF_Yfkgl_Js : public TRecalcDialog {
    Q_OBJECT
public:
    explicit TF_Yfkgl_Js(QWidget* parent = nullptr) : TRecalcDialog(PartySide::Supplier, parent) {}
};
