#pragma once
// "单据查询": the approved stock documents of a period found by number, original number, remark and
// kind, the lines of the one clicked with its serials and print preview; the movements of a serial;
// and the sale remark dialog "销售单备注修改".
#include "basewindow.h"
#include "core/djcx.h"
#include "statframe.h"

namespace Ui {
class TF_Djcx;
class TF_Djcx_Modi;
} // namespace Ui

class TF_Djcx_Modi : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Djcx_Modi(QWidget* parent = nullptr);
    ~TF_Djcx_Modi() override;
    void start(const QString& docNo) { m_docNo = docNo; }

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    Ui::TF_Djcx_Modi* ui;
    QString m_docNo;
};

class TF_Djcx : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Djcx(QWidget* parent = nullptr);
    ~TF_Djcx() override;
    enum List { Docs = 0, Lines = 1, Serials = 2 };

    void btnCxClick();
    void btnCx2Click();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void showLines();
    void viewDoc(QTableView* grid, int list, const QString& field);
    void serialsClick();
    void remarkClick();
    Ui::TF_Djcx* ui;
};
