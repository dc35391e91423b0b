#pragma once
// What the return and the sale-of-borrowed-goods dialogs show alike: the lent line at the top and the
// customer's open borrowing lines at the bottom. Both dialogs' forms name these controls alike.
#include "core/khjh.h"
#include "listwindow.h"
#include "salescombos.h"
#include <QComboBox>
#include <QLabel>
#include <QTableView>

void BindOpenBorrowings(QTableView* grid, ListModel* model);
// The employees with a name, by id (a further column flag when given), first one selected.
void FillSettleHandlers(QComboBox* box, const QString& flagColumn);

template <class Form> void ShowBorrowedLine(Form* ui, const sales::BorrowedLine& l, ListModel* open) {
    ui->lblKh->setText(l.customerName);
    ui->lblCk->setText(l.warehouseName);
    ui->lblGoodsSn->setText(l.goodsSn);
    ui->lblGoodsName->setText(l.goodsName);
    ui->lblJhrq->setText(l.jhDate);
    ui->lblJhsl->setText(l.lent.toString());
    ui->lblJhdj->setText(l.jhNo);
    ui->tnote->clear();
    QSqlQuery q = sales::OpenBorrowingsOf(l.customerSn);
    open->load(q);
    ui->lblOpenFooter->setText(QStringLiteral("借货数量：") + open->sum("jh_sl").toString() +
                               QStringLiteral("    记录数：") + QString::number(open->rowCount()));
}
