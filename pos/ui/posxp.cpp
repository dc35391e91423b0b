/*
 * Builds a receipt from a sale's document number alone: the template, the variables and the line
 * query go into a Report, which is then printed pass by pass or shown in a preview. The window
 * lists today's receipts with the sum of their due amounts, and a change of the current row
 * reloads the line grid below that choice. Its print button hands the current row's number to the
 * same preview function, so a reprint is put together by the same steps as the print after
 * payment.
 */
#include "posxp.h"
#include "core/posprint.h"
#include "core/posrecords.h"
#include "dataaccess.h"
#include "messages.h"
#include "posgrid.h"
#include "report.h"
#include "ui_posxp_bd.h"
#include <QHeaderView>
#include <QSqlQuery>

void PreparePosReceipt(Report& report, const QString& docNo) {
    report.loadTemplate(PosReceiptTemplate());
    report.clearVariables();
    for (const auto& v : PosReceiptVariables(docNo))
        report.setVariable(v.first, v.second);
    QSqlQuery lines = SelectSql(PosReceiptLinesSql(), {docNo});
    report.setDataSet(kDocLinesSet, lines);
}

// At least one pass runs: copies 0 prints once, copies 3 prints three times. The first failed pass
// ends the loop, so a failure on the second of three returns false although one pass has already
// gone through. A null error pointer just drops the reason.
bool printXp(const QString& docNo, int copies, QString* error) {
    Report r;
    PreparePosReceipt(r, docNo);
    PrintOptions once;
    for (int i = 0; i < qMax(1, copies); ++i) {
        if (!r.print(once)) {
            if (error) *error = r.lastError();
            return false;
        }
    }
    return true;
}

void PrintPaidReceipt(const QString& docNo, int copies) {
    QString error;
    if (!printXp(docNo, copies, &error)) ShowInfo(QStringLiteral("小票打印失败：") + error);
}

void previewXp(const QString& docNo, QWidget* parent) {
    Report r;
    PreparePosReceipt(r, docNo);
    r.preview(parent);
}

TF_Posxp_Bd::TF_Posxp_Bd(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Posxp_Bd) {
    ui->setupUi(this);
    SetUpPosGrid(ui->gridDocs,
                 {QStringLiteral("销售单号"), QStringLiteral("销售时间"), QStringLiteral("会员编号"),
                  QStringLiteral("会员姓名"), QStringLiteral("应付金额"), QStringLiteral("操作员")});
    SetUpPosGrid(ui->gridLines, {QStringLiteral("商品名称"), QStringLiteral("单价"), QStringLiteral("折扣"),
                                 QStringLiteral("折后单价"), QStringLiteral("数量"), QStringLiteral("金额")});
    onSignal(ui->gridDocs, &QTableWidget::currentCellChanged, [this] { loadLines(); });
    onClick(ui->btnPrint, &TF_Posxp_Bd::btnPrintClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(ui->btnPrint, ui->btnExit);
}

TF_Posxp_Bd::~TF_Posxp_Bd() {
    delete ui;
}

void TF_Posxp_Bd::FormActivate() {
    const QList<PosReceiptRow> rows = TodaysPosReceipts();
    QTableWidget* g = ui->gridDocs;
    // Resizing the grid and setting its current cell would emit currentCellChanged and load lines
    // in mid-fill. The block lasts to the end of the method, which is why loadLines is called by
    // hand below; with no receipts that call empties the line grid.
    QSignalBlocker block(g);
    g->setRowCount(int(rows.size()));
    Decimal total;
    for (int r = 0; r < rows.size(); ++r) {
        const PosReceiptRow& d = rows[r];
        g->setItem(r, 0, PosGridCell(d.docNo));
        g->setItem(r, 1, PosGridCell(d.time));
        g->setItem(r, 2, PosGridCell(d.cardNo));
        g->setItem(r, 3, PosGridCell(d.memberName));
        g->setItem(r, 4, PosGridCell(d.due.toString(2), true));
        g->setItem(r, 5, PosGridCell(d.cashier));
        total += d.due;
    }
    ui->lblDocsFooter->setText(
        QStringLiteral("记录数：%1    应付金额：%2").arg(rows.size()).arg(total.toString(2)));
    if (!rows.isEmpty()) g->setCurrentCell(0, 0);
    loadLines();
    g->setFocus();
}

// Empty when no row is current (currentRow gives -1) or the row has no number cell yet; callers
// take that as "no receipt chosen".
QString TF_Posxp_Bd::currentDoc() const {
    const int r = ui->gridDocs->currentRow();
    return r >= 0 && ui->gridDocs->item(r, 0) ? ui->gridDocs->item(r, 0)->text() : QString();
}

void TF_Posxp_Bd::loadLines() {
    const QString doc = currentDoc();
    const QList<PosReceiptLine> lines = doc.isEmpty() ? QList<PosReceiptLine>() : PosReceiptLines(doc);
    ui->lblDetail->setText(doc.isEmpty() ? QString()
                                         : QStringLiteral("单据 ") + doc + QStringLiteral(" 的详细信息"));
    QTableWidget* g = ui->gridLines;
    g->setRowCount(int(lines.size()));
    Decimal qty, amount;
    for (int r = 0; r < lines.size(); ++r) {
        const PosReceiptLine& l = lines[r];
        g->setItem(r, 0, PosGridCell(l.goodsName));
        g->setItem(r, 1, PosGridCell(l.price.toString(2), true));
        g->setItem(r, 2, PosGridCell(l.discount.toString(2), true));
        // The discount is a factor: 20.00 at 0.85 shows 17.00. This price is for display; the
        // amount column and the footer use the line's own amount, so rounding here does not reach
        // the totals.
        g->setItem(r, 3, PosGridCell((l.price * l.discount).toString(2), true));
        g->setItem(r, 4, PosGridCell(l.quantity.toString(), true));
        g->setItem(r, 5, PosGridCell(l.amount.toString(2), true));
        qty += l.quantity;
        amount += l.amount;
    }
    ui->lblLinesFooter->setText(QStringLiteral("记录数：%1    数量：%2    金额：%3")
                                    .arg(lines.size())
                                    .arg(qty.toString(), amount.toString(2)));
}

void TF_Posxp_Bd::btnPrintClick() {
    const QString doc = currentDoc();
    if (!doc.isEmpty()) previewXp(doc, this);
}
