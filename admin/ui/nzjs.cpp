/*
 * Lists the year-end closings with their totals, runs the closing of a chosen year and exports the
 * list. Grid and export each fetch ClosingRows afresh and rely on its column order: three text
 * columns, then three numeric ones. A closing goes through check, question, run, reload and
 * message in that order.
 */
#include "nzjs.h"
#include "clock.h"
#include "core/nzjs.h"
#include "decimal.h"
#include "sheets.h"
#include "ui_nzjs.h"
#include "uikit.h"

namespace {
// The outcome's text, success or refusal.
void tell(const Outcome& o) {
    if (!o.text.isEmpty()) ShowInfo(o.text, o.caption);
}
} // namespace

TF_Nzjs::TF_Nzjs(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Nzjs) {
    ui->setupUi(this);
    bindKeys(nullptr, ui->btn_Exit);
    onClick(ui->btn_OK, &TF_Nzjs::btn_OKClick);
    onClick(ui->btn_Export, &TF_Nzjs::btn_ExportClick);
    connect(ui->btn_Exit, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui->spnYear, &QSpinBox::valueChanged, this,
            [this](int y) { ui->lblRange->setText(QStringLiteral("%1-01-01至%1-12-31").arg(y)); });
    ui->gridNj->setColumnCount(6);
    ui->gridNj->setHorizontalHeaderLabels({QStringLiteral("结算日期"), QStringLiteral("年份"),
                                           QStringLiteral("结算项目"), QStringLiteral("单据数"),
                                           QStringLiteral("数量"), QStringLiteral("金额")});
    ui->gridNj->setEditTriggers(QAbstractItemView::NoEditTriggers);
}

TF_Nzjs::~TF_Nzjs() {
    delete ui;
}

void TF_Nzjs::FormActivate() {
    const int year = Clock::now().date().year();
    // The current year is the latest choice. The maximum comes first because QSpinBox cuts a value
    // to its range: with 2024 still the maximum, setting 2025 would give 2024.
    ui->spnYear->setMaximum(year);
    ui->spnYear->setValue(year);
    // Written directly as well, since valueChanged is not emitted when the box already holds this
    // year.
    ui->lblRange->setText(QStringLiteral("%1-01-01至%1-12-31").arg(year));
    reload();
}

void TF_Nzjs::reload() {
    const QList<QStringList> rows = ClosingRows();
    ui->gridNj->setRowCount(int(rows.size()));
    Decimal docs, qty, amount;
    for (int r = 0; r < rows.size(); ++r) {
        // Each row must have at least six entries. The grid owns the items and deletes those it
        // replaces.
        for (int c = 0; c < 6; ++c)
            ui->gridNj->setItem(r, c, new QTableWidgetItem(rows[r][c]));
        docs += Decimal::fromString(rows[r][3]);
        qty += Decimal::fromString(rows[r][4]);
        amount += Decimal::fromString(rows[r][5]);
    }
    // The first arg fills %1 with the row count; the second then fills %2 to %4 in one go.
    ui->lblFooter->setText(QStringLiteral("记录数：%1    单据数：%2    数量：%3    金额：%4")
                               .arg(rows.size())
                               .arg(docs.toString(), qty.toString(), amount.toString()));
}

void TF_Nzjs::btn_OKClick() {
    const QString year = QString::number(ui->spnYear->value());
    // refuse gives false for a failed check, so the question is not asked.
    if (!refuse(CheckYearEndClosing(year))) return;
    if (!AskYesNo(YearEndQuestion())) return;
    ui->btn_OK->setEnabled(false);
    // The destructor enables the button again on every way out, an exception included. It runs
    // after tell, so the button stays off while the message is open.
    struct Enable {
        QPushButton* b;
        ~Enable() { b->setEnabled(true); }
    } enableAgain{ui->btn_OK};
    const Outcome o = RunYearEndClosing(year);
    // Done before the message, so the list behind it is already current.
    reload();
    tell(o);
}

void TF_Nzjs::btn_ExportClick() {
    const QString file = Files().saveFile(this, QStringLiteral("导出"), QStringLiteral("年终结算.xls"),
                                          QStringLiteral("Excel 文件 (*.xls)"));
    if (file.isEmpty()) return;
    SheetData sheet;
    sheet.name = QStringLiteral("年终结算");
    for (int c = 0; c < ui->gridNj->columnCount(); ++c)
        sheet.header << ui->gridNj->horizontalHeaderItem(c)->text();
    for (const QStringList& r : ClosingRows()) {
        QVariantList cells;
        // Columns from index 3 go out as numbers, so "12" becomes 12.0; text that is not a number
        // becomes 0.
        for (int c = 0; c < r.size(); ++c)
            cells << (c >= 3 ? QVariant(r[c].toDouble()) : QVariant(r[c]));
        sheet.rows << cells;
    }
    QString error;
    // The ending is added only if missing: "a.XLS" stays, "a" becomes "a.xls". A successful export
    // shows no message.
    if (!WriteWorkbook(file.endsWith(".xls", Qt::CaseInsensitive) ? file : file + ".xls", {sheet}, &error))
        ShowInfo(error);
}
