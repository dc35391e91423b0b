#pragma once
// "商品采购统计": purchase lines, goods, classes and the class chart of a period, with the advanced
// find "查找", the document view and the list prints. Read only.
#include "core/spcgtj.h"
#include "statframe.h"

namespace Ui {
class TF_Spcgtj;
class TF_Spcgtj_Cx;
} // namespace Ui
class PartyPanel;

class TF_Spcgtj_Cx : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Spcgtj_Cx(QWidget* parent = nullptr);
    ~TF_Spcgtj_Cx() override;
    // The choices of the last confirmed dialog.
    spcgtj::Find find() const;

protected:
    void FormActivate() override;

private:
    Ui::TF_Spcgtj_Cx* ui;
    PartyPanel* m_party;
};

class TF_Spcgtj : public TStatWindow {
    Q_OBJECT
public:
    enum Tab { Lines = 0, Goods = 1, Classes = 2, Chart = 3 };
    explicit TF_Spcgtj(QWidget* parent = nullptr);
    ~TF_Spcgtj() override;

    // "统计(F2)": the list of the tab shown (the class list for the chart), then the advanced
    // conditions are forgotten.
    void search();
    void applyColumnRights() override;

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    SourceParams current() const;
    void drawChart();
    void btnFindClick();
    void btnViewClick();
    void btnPrintClick();
    void classChosen();

    Ui::TF_Spcgtj* ui;
    bool m_init = false;
    QString m_classSn;
    spcgtj::Find m_find;
};
