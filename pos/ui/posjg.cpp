/*
 * Lists the sales put on hold in a date range, shows the goods lines of the current one, and
 * resumes it into the opener's sale, deletes it or prints the list. A search fills m_held, and the
 * upper grid's row numbers are indexes into it, so the two have to be filled together and in the
 * same order. The current row is turned into a document number, which the line view, resuming and
 * deleting all start from. Both printouts work from the sales of the last search.
 */
#include "posjg.h"
#include "clock.h"
#include "core/posxs.h"
#include "datemenu.h"
#include "listreport.h"
#include "ui_posjg.h"
#include <QDateEdit>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>

namespace {
const Qt::Alignment kRight = Qt::AlignRight | Qt::AlignVCenter;

QTableWidgetItem* cell(const QString& text, Qt::Alignment align = Qt::AlignLeft | Qt::AlignVCenter) {
    auto* it = new QTableWidgetItem(text);
    it->setTextAlignment(align);
    return it;
}

// Adds the outer quotes without escaping a quote inside the text; previewList passes it date
// texts.
QString quoted(const QString& text) {
    return QLatin1Char('\'') + text + QLatin1Char('\'');
}
} // namespace

TF_Posjg::TF_Posjg(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Posjg) {
    ui->setupUi(this);
    ui->gridHeld->setColumnCount(6);
    ui->gridHeld->setHorizontalHeaderLabels({QStringLiteral("单据编号"), QStringLiteral("挂单日期"),
                                             QStringLiteral("会员编号"), QStringLiteral("会员姓名"),
                                             QStringLiteral("应付金额"), QStringLiteral("操作员")});
    ui->gridLines->setColumnCount(7);
    ui->gridLines->setHorizontalHeaderLabels({QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                              QStringLiteral("单价"), QStringLiteral("折扣"),
                                              QStringLiteral("折后单价"), QStringLiteral("数量"),
                                              QStringLiteral("金额")});
    for (QTableWidget* g : {ui->gridHeld, ui->gridLines})
        g->horizontalHeader()->setStretchLastSection(true);
    ui->btnDate->setMenu(DatePresetMenu(this, ui->dtp1, ui->dtp2, [this] { btnCxClick(); }));
    auto* print = new QMenu(this);
    QAction* summary = print->addAction(QStringLiteral("汇总表(&Y)"));
    summary->setObjectName(QStringLiteral("mnuSummary"));
    QAction* detail = print->addAction(QStringLiteral("明细表(&Z)"));
    detail->setObjectName(QStringLiteral("mnuDetail"));
    ui->btnPrint->setMenu(print);
    onTriggered(summary, &TF_Posjg::printSummary);
    onTriggered(detail, &TF_Posjg::printDetail);
    onClick(ui->btnCx, &TF_Posjg::btnCxClick);
    onClick(ui->btnJg, &TF_Posjg::btnJgClick);
    onClick(ui->btnDele, &TF_Posjg::btnDeleClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    // Moving to another held sale reloads the lower grid. The signal also fires on a move between
    // columns of one row, which reads the same lines again.
    onSignal(ui->gridHeld, &QTableWidget::currentCellChanged, [this] { showLines(); });
    onSignal(ui->edtHy, &QLineEdit::returnPressed, [this] { btnCxClick(); });
    // Pasted text is cleaned as typed text is.
    connect(ui->edtHy, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString clean = CleanScanText(t);
        if (clean != t) ui->edtHy->setText(clean);
    });
    ui->edtHy->installEventFilter(this);
    bindKeys(ui->btnJg, ui->btnExit);
}

TF_Posjg::~TF_Posjg() {
    delete ui;
}

// Both dates and the member field are reset before the search, because btnCxClick reads them; the
// window therefore opens on today's held sales.
void TF_Posjg::FormActivate() {
    const QDate today = Clock::now().date();
    ui->dtp1->setDate(today);
    ui->dtp2->setDate(today);
    ui->edtHy->clear();
    btnCxClick();
}

bool TF_Posjg::functionKey(int key) {
    if (key == Qt::Key_F2) {
        btnCxClick();
        return true;
    }
    if (key == Qt::Key_F3) {
        btnDeleClick();
        return true;
    }
    return false;
}

bool TF_Posjg::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->edtHy && e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Arrow and modifier keys carry no text, so the empty test has to come before at(0).
        // Returning true keeps the character from reaching the field.
        if (!k->text().isEmpty() && IsSwallowedScanChar(k->text().at(0))) return true;
    }
    return TF_Base::eventFilter(o, e);
}

// Rereads the held sales and rebuilds the upper grid, making the first sale current.
void TF_Posjg::btnCxClick() {
    m_held = FindHeldSales(DateText(ui->dtp1->date()), DateText(ui->dtp2->date()), ui->edtHy->text());
    QTableWidget* g = ui->gridHeld;
    // While signals are blocked, neither the refill nor setCurrentCell runs showLines, which would
    // otherwise query lines for a half-filled grid.
    QSignalBlocker block(g);
    g->setRowCount(int(m_held.size()));
    Decimal sum;
    for (int r = 0; r < m_held.size(); ++r) {
        const HeldSale& h = m_held[r];
        g->setItem(r, 0, cell(h.docNo));
        g->setItem(r, 1, cell(h.date));
        g->setItem(r, 2, cell(h.cardNo));
        g->setItem(r, 3, cell(h.memberName));
        g->setItem(r, 4, cell(h.due.toString(2), kRight));
        g->setItem(r, 5, cell(h.cashier));
        sum += h.due;
    }
    ui->lblHeldFooter->setText(
        QStringLiteral("记录数：%1    应付金额：%2").arg(m_held.size()).arg(sum.toString(2)));
    if (!m_held.isEmpty()) g->setCurrentCell(0, 0);
    // Called by hand because the selection signal was blocked; with no sale found it also empties
    // the lower grid.
    showLines();
}

QString TF_Posjg::chosen() const {
    const int r = ui->gridHeld->currentRow();
    // currentRow is -1 when nothing is current. An empty text stands for no choice, and the
    // callers test for it.
    return r >= 0 && r < m_held.size() ? m_held[r].docNo : QString();
}

void TF_Posjg::showLines() {
    const QString docNo = chosen();
    // With no sale chosen the query is skipped, and the empty list leaves the grid without rows
    // and the totals at zero.
    const QList<HeldSaleLine> lines = docNo.isEmpty() ? QList<HeldSaleLine>() : HeldSaleLines(docNo);
    ui->lblDetail->setText(QStringLiteral("单据 ") + docNo + QStringLiteral(" 的详细信息"));
    QTableWidget* g = ui->gridLines;
    g->setRowCount(int(lines.size()));
    Decimal qty, amount;
    for (int r = 0; r < lines.size(); ++r) {
        const HeldSaleLine& l = lines[r];
        g->setItem(r, 0, cell(l.goodsSn));
        g->setItem(r, 1, cell(l.goodsName));
        g->setItem(r, 2, cell(l.price.toString(2), kRight));
        g->setItem(r, 3, cell(l.discount.toString(2), kRight));
        g->setItem(r, 4, cell(l.netPrice.toString(2), kRight));
        g->setItem(r, 5, cell(l.quantity.toString(), kRight));
        g->setItem(r, 6, cell(l.amount.toString(2), kRight));
        qty += l.quantity;
        amount += l.amount;
    }
    ui->lblLinesFooter->setText(QStringLiteral("记录数：%1    数量：%2    金额：%3")
                                    .arg(lines.size())
                                    .arg(qty.toString(), amount.toString(2)));
}

void TF_Posjg::btnJgClick() {
    const QString docNo = chosen();
    // Resuming needs the opener's sale to write into; without it, or without a chosen row, the
    // button does nothing.
    if (docNo.isEmpty() || !m_sale) return;
    // A refused resume keeps the window open and searches again, so the list shows what is held
    // now. On success the window closes with the sale filled and m_salesman passed along to the
    // call.
    if (!refuse(ResumeHeldSale(docNo, *m_sale, &m_salesman))) {
        btnCxClick();
        return;
    }
    accept();
}

void TF_Posjg::btnDeleClick() {
    const QString docNo = chosen();
    if (docNo.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除单据信息吗！"), kAskCaption)) return;
    DeleteHeldSale(docNo);
    // The fresh search brings m_held and the grid back into step after the deletion and returns to
    // the first row.
    btnCxClick();
}

// One row for each sale in m_held, with no new search; the amount due is converted to a double for
// the report.
void TF_Posjg::printSummary() {
    ReportDataSet rows({"djh", "rq", "hybh", "hyname", "yfje", "czy"}, {});
    for (const HeldSale& h : m_held)
        rows.addRow({h.docNo, h.date, h.cardNo, h.memberName, h.due.toDouble(), h.cashier});
    previewList(QStringLiteral("挂单汇总表"),
                {{"djh", QStringLiteral("单据编号"), 32},
                 {"rq", QStringLiteral("挂单日期"), 24},
                 {"hybh", QStringLiteral("会员编号"), 24},
                 {"hyname", QStringLiteral("会员姓名"), 24},
                 {"yfje", QStringLiteral("应付金额"), 22, HAlign::Right, "0.00", QString(), true},
                 {"czy", QStringLiteral("操作员"), 20}},
                rows);
}

// Reads the lines anew for each held sale, one HeldSaleLines call apiece, so a long list means as
// many calls. A sale without lines adds no row.
void TF_Posjg::printDetail() {
    ReportDataSet rows({"djh", "spbh", "spmc", "dj", "zk", "sl", "je"}, {});
    for (const HeldSale& h : m_held)
        for (const HeldSaleLine& l : HeldSaleLines(h.docNo))
            rows.addRow({h.docNo, l.goodsSn, l.goodsName, l.price.toDouble(), l.discount.toDouble(),
                         l.quantity.toDouble(), l.amount.toDouble()});
    previewList(QStringLiteral("挂单明细表"),
                {{"djh", QStringLiteral("单据编号"), 30},
                 {"spbh", QStringLiteral("商品编号"), 22},
                 {"spmc", QStringLiteral("商品名称"), 34},
                 {"dj", QStringLiteral("单价"), 18, HAlign::Right, "0.00"},
                 {"zk", QStringLiteral("折扣"), 14, HAlign::Right, "0.00"},
                 {"sl", QStringLiteral("数量"), 14, HAlign::Right, QString(), QString(), true},
                 {"je", QStringLiteral("金额"), 20, HAlign::Right, "0.00", QString(), true}},
                rows);
}

// Shared end of both printouts: title, period, columns and record count are put into a list report
// and previewed.
void TF_Posjg::previewList(const QString& title, const QList<ListReportColumn>& columns,
                           const ReportDataSet& rows) {
    const QString from = DateText(ui->dtp1->date()), to = DateText(ui->dtp2->date());
    ListReportSpec spec;
    spec.title = title;
    spec.headerLines = {QStringLiteral("查询时间：") + from + QStringLiteral(" 至 ") + to};
    spec.columns = columns;
    // Counts report rows, not sales: two held sales with 3 and 2 lines give 2 in the summary but 5
    // in the detail list.
    spec.footerLines = {QStringLiteral("记录数：") + QString::number(rows.rowCount())};
    Report r = MakeListReport(spec, rows);
    // The period goes in a second time as quoted variables, beside the plain text in the header
    // line.
    r.setVariable("date1", quoted(from));
    r.setVariable("date2", quoted(to));
    r.preview(this);
}
