#pragma once
// The purchase in/return query "进退货查询": approved receipts and purchase returns of a period, the
// ledger rows of the chosen one, the cancelling of its approval and its payment.
#include "querywindow.h"

class QLineEdit;
class QPushButton;
class QTableView;

class TF_Jthcx : public TQueryWindow {
    Q_OBJECT
public:
    explicit TF_Jthcx(QWidget* parent = nullptr);

    QString currentNumber() const;
    ListModel& documents() { return page(0); }
    ListModel& documentLines() { return *m_lines; }
    void search();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void showLines();
    void btnUnapproveClick();
    void btnPayClick();

    QLineEdit* m_key;
    QTableView *m_docGrid, *m_linesGrid;
    ListModel* m_lines;
    QPushButton* m_btnUnapprove;
};
