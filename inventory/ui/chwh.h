#pragma once
// "串号更换": the replacement records of a period and the dialog that replaces one serial by another.
#include "basewindow.h"
#include "querywindow.h"

namespace Ui {
class TF_Chwh;
class TF_Chwh_Add;
} // namespace Ui
class QLabel;
class QLineEdit;

class TF_Chwh : public TQueryWindow {
    Q_OBJECT
public:
    explicit TF_Chwh(QWidget* parent = nullptr);
    ~TF_Chwh() override;
    ListModel& list() { return page(0); }
    void btnSearchClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void btnAddClick();
    void btnViewClick();
    void btnDeleClick();
    void btnPrintClick();
    Ui::TF_Chwh* ui;
    QLineEdit* m_key;
    QLabel* m_footer;
};

class TF_Chwh_Add : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Chwh_Add(QWidget* parent = nullptr);
    ~TF_Chwh_Add() override;
    // The goods of the old serial into the information box.
    void tjchExit();

protected:
    void FormActivate() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void btnOKClick();
    Ui::TF_Chwh_Add* ui;
    QLineEdit *m_old, *m_new, *m_note;
    QList<QLabel*> m_info;
};
