#pragma once
// "进销存统计": the ledger's movements of a period with the running stock ("明细表") and the
// per-goods summary of opening, in, out and closing ("汇总表"); the document behind a movement
// previewed, and its approval cancelled from the detail list.
#include "core/jxctj.h"
#include "statframe.h"

namespace Ui {
class TF_Jxctj;
}

class TF_Jxctj : public TStatWindow {
    Q_OBJECT
public:
    explicit TF_Jxctj(QWidget* parent = nullptr);
    ~TF_Jxctj() override;
    enum List { Detail = 0, Summary = 1 };

    void btnCxClick();
    void btnViewClick();
    void btnCancelClick();
    bool summaryShown() const;

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    inventory::JxcQuery jxcQuery() const;
    void showList();
    Ui::TF_Jxctj* ui;
    bool m_init = false;
};
