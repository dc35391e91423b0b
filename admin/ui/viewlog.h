#pragma once
// "查看日志": the operation log for a date range and a search text; an operator with the right
// empties it.
#include "listwindow.h"

namespace Ui {
class TF_ViewLog;
}
class QMenu;

class TF_ViewLog : public TListWindow {
    Q_OBJECT
public:
    explicit TF_ViewLog(QWidget* parent = nullptr);
    ~TF_ViewLog() override;

public slots:
    void FormActivate() override;
    void btnSearchClick();
    void btnClearClick();
    // A quick range of the menu, by its index in the menu: sets both dates and searches.
    void rangeClick(int index);

protected:
    bool functionKey(int key) override;

private:
    Ui::TF_ViewLog* ui;
    QMenu* m_ranges;
};
