/*
 * Adds up a cashier's takings between two time stamps and stores them as a handover together with
 * the money counted, then lets past handovers be listed, exported and previewed as slips. The sale
 * screen's entry function passes the shift start in, runs the window modally and afterwards asks
 * whether the handover took place. The sums of the last calculation stay in the window, and
 * confirming saves those. A second window lists the goods the current cashier sold in a period;
 * its grid and its printout share one stored result.
 */
#include "posjb.h"
#include "clock.h"
#include "core/posprint.h"
#include "listwindow.h"
#include "messages.h"
#include "posgrid.h"
#include "posxs.h"
#include "report.h"
#include "session.h"
#include "ui_posjb.h"
#include "ui_possyymx.h"
#include "uikit.h"
#include <QDoubleValidator>
#include <QHeaderView>

namespace {
const QString kDateTime = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Fixed-width text with the year first, in the layout kDateTime parses, so comparing two stamps as
// text also compares them in time.
QString stamp(const QDateEdit* d, const QTimeEdit* t) {
    return d->date().toString(QStringLiteral("yyyy-MM-dd")) + ' ' +
           t->time().toString(QStringLiteral("HH:mm:ss"));
}

void setStamp(QDateEdit* d, QTimeEdit* t, const QDateTime& at) {
    d->setDate(at.date());
    t->setTime(at.time());
}

// The hidden id comes first: the constructor hides column 0, and btnViewClick reads the id from
// the model to find the slip.
QList<ColumnSpec> historyColumns() {
    const QString money = QStringLiteral("0.00");
    QList<ColumnSpec> c{{"id", "", 0}};
    c[0].hidden = true;
    const QList<QPair<const char*, const char*>> cols{
        {"a_name", "操作员"},    {"jb_begintime", "开始时间"}, {"jb_endtime", "结束时间"},
        {"jb_xjje", "现金"},     {"jb_czkje", "储值卡"},       {"jb_yhkje", "银行卡"},
        {"jb_djqje", "代金券"},  {"jb_thje", "退货金额"},      {"jb_rkje", "入款金额"},
        {"jb_ckje", "出款金额"}, {"jb_xsje", "销售金额"},      {"jb_yjje", "应交金额"},
        {"jb_sjje", "实交金额"}, {"jb_mlje", "抹零金额"},      {"jb_note", "备注"}};
    for (const auto& f : cols) {
        ColumnSpec s{QString::fromLatin1(f.first), QString::fromUtf8(f.second), 90};
        // The field name decides the format: jb_xjje starts with jb_ and ends with je, so it gets
        // two decimals and a footer sum; jb_endtime and jb_note fail the second test and stay
        // plain. A new money field has to follow this pattern to be totalled.
        if (s.field.startsWith(QLatin1String("jb_")) && s.field.endsWith(QLatin1String("je"))) {
            s.format = money;
            s.footer = FooterKind::Sum;
        }
        c << s;
    }
    return c;
}
} // namespace

TF_Posjb::TF_Posjb(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Posjb), m_history(new ListModel(this)) {
    ui->setupUi(this);
    auto* v = new QDoubleValidator(-99999999, 99999999, 2, ui->edtSjje);
    // The validator's default notation would also take exponents such as 1e5; the standard one
    // does not. Negative amounts are admitted.
    v->setNotation(QDoubleValidator::StandardNotation);
    ui->edtSjje->setValidator(v);
    m_history->setColumns(historyColumns());
    ui->gridHis->setModel(m_history);
    ui->gridHis->setColumnHidden(0, true);
    ui->gridHis->setSelectionBehavior(QAbstractItemView::SelectRows);
    ui->gridHis->setSelectionMode(QAbstractItemView::SingleSelection);
    onClick(ui->btnOK, &TF_Posjb::btnOKClick);
    onClick(ui->btnRecalc, &TF_Posjb::recalc);
    onClick(ui->btnQuery, &TF_Posjb::btnQueryClick);
    onClick(ui->btnView, &TF_Posjb::btnViewClick);
    onClick(ui->btnExport, &TF_Posjb::btnExportClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    // The history is read again whenever its tab comes to the front, so opening the window costs
    // no history query.
    onSignal(ui->tabMain, &QTabWidget::currentChanged, [this](int tab) {
        if (tab == 1) btnQueryClick();
    });
    bindKeys(ui->btnOK, ui->btnCancel);
}

TF_Posjb::~TF_Posjb() {
    delete ui;
}

QString TF_Posjb::beginText() const {
    return stamp(ui->dateBegin, ui->timeBegin);
}

QString TF_Posjb::endText() const {
    return stamp(ui->dateEnd, ui->timeEnd);
}

// Resets the window for a new run. The period fields have to be filled before recalc(), which
// reads them.
void TF_Posjb::FormActivate() {
    // Without this reset, a cancelled run after an earlier handover would still report the shift
    // as handed over.
    m_done = false;
    {
        QSignalBlocker block(ui->tabMain);
        ui->tabMain->setCurrentIndex(0);
    }
    ui->lblSyy->setText(session().CurOperName);
    const QDateTime now = Clock::now();
    const QDateTime start = QDateTime::fromString(m_start, kDateTime);
    // An empty or unreadable start gives an invalid time; the period then begins at the present
    // moment, the same as its end.
    setStamp(ui->dateBegin, ui->timeBegin, start.isValid() ? start : now);
    setStamp(ui->dateEnd, ui->timeEnd, now);
    ui->dateFrom->setDate(QDate(now.date().year(), now.date().month(), 1));
    ui->dateTo->setDate(now.date());
    ui->comOperator->clear();
    ui->comOperator->addItems(PosHandoverOperators());
    // findText gives -1 for a cashier who is not in the list; qMax turns that into 0, the first
    // entry.
    ui->comOperator->setCurrentIndex(qMax(0, ui->comOperator->findText(session().CurOperName)));
    ui->edtNote->clear();
    recalc();
}

// Sums the shift of the logged-on cashier for the period on screen and keeps the result in m_sums,
// which btnOKClick saves as it stands. The counted amount is set back to the expected one, so a
// figure typed earlier is lost; it is left selected for overtyping.
void TF_Posjb::recalc() {
    m_sums = SumPosShift(session().CurOperName, beginText(), endText());
    const QList<QPair<QLabel*, Decimal>> shown{
        {ui->lblXjje, m_sums.cash},     {ui->lblCzkje, m_sums.storedValue}, {ui->lblYhkje, m_sums.bankCard},
        {ui->lblDjqje, m_sums.voucher}, {ui->lblWxje, m_sums.online},       {ui->lblXsje, m_sums.sales},
        {ui->lblThje, m_sums.returns},  {ui->lblRkje, m_sums.cashIn},       {ui->lblCkje, m_sums.cashOut},
        {ui->lblMlje, m_sums.roundOff}, {ui->lblYjje, m_sums.toHandOver()}};
    for (const auto& s : shown)
        s.first->setText(s.second.toString(2));
    ui->edtSjje->setText(m_sums.toHandOver().toString(2));
    ui->edtSjje->setFocus();
    ui->edtSjje->selectAll();
}

void TF_Posjb::btnOKClick() {
    if (!AskYesNo(QStringLiteral("您确认要换班吗？"))) return;
    PosHandover h{beginText(),
                  endText(),
                  session().CurOperName,
                  m_sums,
                  Decimal::fromString(ui->edtSjje->text().trimmed()),
                  ui->edtNote->text()};
    // The stored handover's id is needed for the slip, so saving comes before printing.
    const qint64 id = SavePosHandover(h);
    if (ui->chkPrint->isChecked()) PreviewPosSlip(id, this);
    // Set before accept() ends the modal run, because PosShiftHandover reads it straight
    // afterwards.
    m_done = true;
    accept();
}

// Takes the dates and the operator from the second tab. The footer walks the column list and
// totals the columns marked Sum, so a money column added in historyColumns() appears here without
// further work.
void TF_Posjb::btnQueryClick() {
    m_history->setRows(PosHandoverFields(),
                       PosHandoverHistory(ui->dateFrom->date().toString(QStringLiteral("yyyy-MM-dd")),
                                          ui->dateTo->date().toString(QStringLiteral("yyyy-MM-dd")),
                                          ui->comOperator->currentText()));
    QStringList sums;
    for (const ColumnSpec& c : m_history->columns())
        if (c.footer == FooterKind::Sum)
            sums << c.caption + QStringLiteral("：") + m_history->sum(c.field).toString(2);
    ui->lblHisFooter->setText(QStringLiteral("记录数：%1    ").arg(m_history->rowCount()) +
                              sums.join(QStringLiteral("    ")));
}

void TF_Posjb::btnViewClick() {
    const int r = ui->gridHis->currentIndex().row();
    // The row is -1 while no row is current, and there is no slip to show.
    if (r < 0) return;
    PreviewPosSlip(m_history->value(r, "id").toLongLong(), this);
}

void TF_Posjb::btnExportClick() {
    ExportGrid(this, ui->gridHis, *m_history);
}

// F2 depends on the tab: on the first it flips the print tick, on the other it runs the history
// query.
bool TF_Posjb::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    if (ui->tabMain->currentIndex() == 0)
        ui->chkPrint->setChecked(!ui->chkPrint->isChecked());
    else
        btnQueryClick();
    return true;
}

// Builds the slip from the stored handover's id alone, so a slip shown right after saving and one
// opened from the history take the same path.
void PreviewPosSlip(qint64 handoverId, QWidget* parent) {
    Report r;
    r.loadTemplate(PosSlipTemplate());
    for (const auto& v : PosSlipVariables(handoverId))
        r.setVariable(v.first, v.second);
    r.preview(parent);
}

void PosShiftHandover(TF_Posxs& screen) {
    if (screen.sale().hasLines()) {
        ShowInfo(QStringLiteral("系统处于销售状态，不能换班！"));
        return;
    }
    auto& w = WindowRegistry::get<TF_Posjb>();
    // Has to precede the modal run, since FormActivate turns this text into the start of the
    // period.
    w.setShiftStart(screen.ShiftStartTime);
    Modal().run(w);
    // Leaving without a handover keeps the old shift start, so the next attempt again begins where
    // the shift did.
    if (!w.handedOver()) return;
    screen.ShiftStartTime = NowText();
    screen.close();
}

TF_Possyymx::TF_Possyymx(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Possyymx) {
    ui->setupUi(this);
    SetUpPosGrid(ui->gridDetail, {QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                  QStringLiteral("商品数量"), QStringLiteral("商品金额")});
    onClick(ui->btnQuery, &TF_Possyymx::btnQueryClick);
    onClick(ui->btnPrint, &TF_Possyymx::btnPrintClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(ui->btnQuery, ui->btnExit);
}

TF_Possyymx::~TF_Possyymx() {
    delete ui;
}

QString TF_Possyymx::beginText() const {
    return stamp(ui->dateBegin, ui->timeBegin);
}

QString TF_Possyymx::endText() const {
    return stamp(ui->dateEnd, ui->timeEnd);
}

// Opens with the period from midnight today until now and queries at once, so the grid and m_rows
// are filled before printing is possible.
void TF_Possyymx::FormActivate() {
    setWindowTitle(QStringLiteral("打印当前收银员“") + session().CurOperName + QStringLiteral("”明细"));
    const QDateTime now = Clock::now();
    setStamp(ui->dateBegin, ui->timeBegin, QDateTime(now.date(), QTime(0, 0, 0)));
    setStamp(ui->dateEnd, ui->timeEnd, now);
    btnQueryClick();
}

// Keeps the rows in m_rows for printing and totals them while filling the grid. With no goods sold
// the grid has zero rows and the footer shows zero totals.
void TF_Possyymx::btnQueryClick() {
    m_rows = PosCashierDetail(session().CurOperName, beginText(), endText());
    QTableWidget* g = ui->gridDetail;
    g->setRowCount(int(m_rows.size()));
    Decimal qty, amount;
    for (int r = 0; r < m_rows.size(); ++r) {
        const PosCashierGoods& l = m_rows[r];
        g->setItem(r, 0, PosGridCell(l.goodsSn));
        g->setItem(r, 1, PosGridCell(l.name));
        g->setItem(r, 2, PosGridCell(l.quantity.toString(), true));
        g->setItem(r, 3, PosGridCell(l.amount.toString(2), true));
        qty += l.quantity;
        amount += l.amount;
    }
    ui->lblFooter->setText(QStringLiteral("品种：%1    商品数量：%2    商品金额：%3")
                               .arg(m_rows.size())
                               .arg(qty.toString(), amount.toString(2)));
}

// Prints the rows of the last query without reading them again. Quantity and amount are passed as
// values, not as the formatted text the grid shows.
void TF_Possyymx::btnPrintClick() {
    Report r;
    r.loadTemplate(QStringLiteral("syymx"));
    r.setVariable("title", QStringLiteral("当前收银员“") + session().CurOperName + QStringLiteral("”明细"));
    r.setVariable("date1", beginText());
    r.setVariable("date2", endText());
    QList<QVariantList> rows;
    for (const PosCashierGoods& l : m_rows)
        rows << QVariantList{l.goodsSn, l.name, l.quantity.toVariant(), l.amount.toVariant()};
    r.setDataSet(kDocLinesSet, ReportDataSet({"g_sn", "g_name", "sl", "je"}, rows));
    r.preview(this);
}

bool TF_Possyymx::functionKey(int key) {
    if (key == Qt::Key_F2) {
        btnQueryClick();
        return true;
    }
    if (key == Qt::Key_F3) {
        btnPrintClick();
        return true;
    }
    return false;
}
