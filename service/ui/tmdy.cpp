/*
 * Runs the label queue: a goods code is typed or taken from the picker, checked, and stored with a
 * count, after which the queue is read back from the database and the row selected again. The
 * picker's goods are loaded once per activation and then filtered in memory by hiding rows. The
 * quantity dialog receives the goods number and count through the session, so btnModiClick() fills
 * PickedKey and HandOverValue before opening it and clears them afterwards. Printing needs at
 * least one row in the queue.
 */
#include "tmdy.h"
#include "core/tmdy.h"
#include "dataaccess.h"
#include "menuregistry.h"
#include "report.h"
#include "reportdesigner.h"
#include "servicecolumns.h"
#include "session.h"
#include "ui_tmdy.h"
#include "ui_tmdy_modi.h"
#include "uikit.h"
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <QSqlQuery>

namespace {
// The code box takes no character that could change a statement or a search pattern.
QValidator* codeValidator(QObject* parent) {
    // The validator matches the whole text, so one listed character anywhere is enough to refuse
    // the input: "A-01" can be typed, "A%01" cannot. The star also admits an empty box.
    return new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^!\"%&',=?@\\[\\]\\\\^]*")),
                                           parent);
}
} // namespace

TF_Tmdy::TF_Tmdy(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_Tmdy) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    setColumnSpecs({col("g_sn", QStringLiteral("商品编号"), 110, QString(), FooterKind::Count,
                        QStringLiteral("商品合计：")),
                    col("g_name", QStringLiteral("商品名称"), 220),
                    col("g_sptm", QStringLiteral("商品条码"), 150),
                    col("g_sj", QStringLiteral("零售价"), 90, QStringLiteral("￥,0.00;￥-,0.00")),
                    col("tm_sl", QStringLiteral("数量"), 80, QStringLiteral("0"), FooterKind::Sum)});
    ui->tcode->setValidator(codeValidator(this));
    // One add takes a count from 0 to 999, while the quantity dialog accepts up to 9999 for a row
    // already in the queue.
    ui->tsl->setValidator(new QIntValidator(0, 999, this));
    ui->gridGoods->setColumnCount(4);
    ui->gridGoods->setHorizontalHeaderLabels({QStringLiteral("商品编号"), QStringLiteral("商品名称"),
                                              QStringLiteral("商品条码"), QStringLiteral("零售价")});
    ui->gridGoods->verticalHeader()->hide();
    ui->gridGoods->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ui->gridGoods->setSelectionBehavior(QAbstractItemView::SelectRows);
    auto click = [this](QAbstractButton* b, void (TF_Tmdy::*slot)()) {
        onClick(b, [this, slot] { (this->*slot)(); });
    };
    click(ui->btnAdd, &TF_Tmdy::btnAddClick);
    click(ui->btnModi, &TF_Tmdy::btnModiClick);
    click(ui->btnDele, &TF_Tmdy::btnDeleClick);
    click(ui->btnPrint, &TF_Tmdy::btnPrintClick);
    click(ui->btnDesign, &TF_Tmdy::btnDesignClick);
    click(ui->btnPick, &TF_Tmdy::btnPickClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    // textEdited fires for typing only, not for setText() or clear(). With textChanged,
    // takeGoods() and resetCodeBox() would bring the picker back up.
    connect(ui->tcode, &QLineEdit::textEdited, this, [this] {
        ui->pnlGoods->show();
        filterGoods();
    });
    connect(ui->tcode, &QLineEdit::returnPressed, this, [this] {
        ui->pnlGoods->show();
        filterGoods();
    });
    connect(ui->gridGoods, &QTableWidget::cellDoubleClicked, this, [this](int row) { takeGoods(row); });
    // Moving on to the quantity or the queue puts the picker away.
    ui->tsl->installEventFilter(this);
    ui->cxGridView->installEventFilter(this);
}

TF_Tmdy::~TF_Tmdy() {
    delete ui;
}

// The code box is cleared before loadGoods(), which ends by filtering on its text; the picker thus
// starts with all goods shown, though hidden itself until it is needed.
void TF_Tmdy::FormActivate() {
    ui->tcode->clear();
    ui->tsl->setText(QStringLiteral("1"));
    ui->pnlGoods->hide();
    applyColumns();
    loadQueue();
    loadGoods();
    ui->tcode->setFocus();
}

// Only observes the focus change: the event still goes to the base class, so the box and the grid
// receive their focus as usual.
bool TF_Tmdy::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && (watched == ui->tsl || watched == ui->cxGridView))
        ui->pnlGoods->hide();
    return TListWindow::eventFilter(watched, event);
}

void TF_Tmdy::loadQueue() {
    loadRows(LabelQueueSql());
}

// The query's columns are code, name, short code, barcode and price. The short code has no grid
// column and goes only into the search text of the first cell.
void TF_Tmdy::loadGoods() {
    QSqlQuery q = SelectSql(LabelGoodsSql());
    ui->gridGoods->setRowCount(0);
    while (q.next()) {
        const int r = ui->gridGoods->rowCount();
        ui->gridGoods->insertRow(r);
        auto* code = new QTableWidgetItem(ValueText(q.value(0)));
        // What the box's text is looked for in: name, short code and code.
        code->setData(
            Qt::UserRole,
            QStringList{ValueText(q.value(1)), ValueText(q.value(2)), ValueText(q.value(0))}.join('\n'));
        ui->gridGoods->setItem(r, 0, code);
        ui->gridGoods->setItem(r, 1, new QTableWidgetItem(ValueText(q.value(1))));
        ui->gridGoods->setItem(r, 2, new QTableWidgetItem(ValueText(q.value(3))));
        ui->gridGoods->setItem(
            r, 3, new QTableWidgetItem(FormatCell(q.value(4), QStringLiteral("￥,0.00;￥-,0.00"))));
    }
    // New rows start out visible, so the filter has to be applied again after each load.
    filterGoods();
}

// Rows are hidden, not removed, so row numbers stay valid for takeGoods() and a shorter key can
// bring goods back without a query. The label counts visible rows only.
void TF_Tmdy::filterGoods() {
    const QString key = ui->tcode->text().trimmed();
    int shown = 0;
    for (int r = 0; r < ui->gridGoods->rowCount(); ++r) {
        const bool match =
            key.isEmpty() ||
            ui->gridGoods->item(r, 0)->data(Qt::UserRole).toString().contains(key, Qt::CaseInsensitive);
        ui->gridGoods->setRowHidden(r, !match);
        shown += match ? 1 : 0;
    }
    ui->lblGoodsCount->setText(QStringLiteral("商品合计:%1").arg(shown));
}

// Ignores a row that is out of range or filtered away. After a pick the quantity is selected, so
// the next digits typed replace it.
void TF_Tmdy::takeGoods(int row) {
    if (row < 0 || row >= ui->gridGoods->rowCount() || ui->gridGoods->isRowHidden(row)) return;
    ui->tcode->setText(ui->gridGoods->item(row, 0)->text());
    ui->pnlGoods->hide();
    ui->tsl->setFocus();
    ui->tsl->selectAll();
}

// Opens the picker only for an empty code box; with text in it, typing or Enter does so.
void TF_Tmdy::btnPickClick() {
    if (!ui->tcode->text().isEmpty()) return;
    ui->pnlGoods->show();
    filterGoods();
}

void TF_Tmdy::resetCodeBox() {
    ui->tcode->clear();
    ui->tcode->setFocus();
}

// CheckLabelGoods() supplies the goods number that the later steps use, so nothing is stored until
// it succeeds. Goods already queued need a yes before more labels are added; after a no the queue
// is unchanged, but its row is still selected and the code box emptied. An empty quantity counts
// as 0.
void TF_Tmdy::btnAddClick() {
    ui->pnlGoods->hide();
    QString sn;
    if (const Outcome check = CheckLabelGoods(ui->tcode->text(), &sn); !check) {
        ShowInfo(check.text, check.caption);
        return;
    }
    const int count = ui->tsl->text().toInt();
    if (IsLabelQueued(sn)) {
        if (AskYesNo(kLabelAccumulateText)) AddLabels(sn, count);
    } else {
        AddLabels(sn, count);
    }
    loadQueue();
    selectWhere("g_sn", sn);
    resetCodeBox();
}

// The goods number is copied out before the session is cleared, because it is needed to find the
// row again after the reload.
void TF_Tmdy::btnModiClick() {
    if (!hasCurrent()) return;
    Session& s = session();
    s.PickedKey = currentText("g_sn");
    s.HandOverValue = currentText("tm_sl");
    OpenMenuWindow(QStringLiteral("TF_Tmdy_Modi"));
    const QString sn = s.PickedKey;
    s.PickedKey.clear();
    s.HandOverValue.clear();
    loadQueue();
    selectWhere("g_sn", sn);
}

void TF_Tmdy::btnDeleClick() {
    if (!hasCurrent()) return;
    if (!AskYesNo(kLabelDeleteText)) return;
    RemoveLabels(currentText("g_sn"));
    loadQueue();
    resetCodeBox();
}

void TF_Tmdy::btnPrintClick() {
    if (list().rowCount() == 0) return;
    Report r;
    r.loadTemplate(kLabelTemplate);
    r.setDataSet(kDocLinesSet, BuildLabelSet());
    r.preview(this);
}

void TF_Tmdy::btnDesignClick() {
    DesignReportTemplate(ReportTemplatePath(kLabelTemplate), this);
}

// F4 adds, F3 puts the quantity back to 1 ready for overtyping, and F2 empties the code box. Other
// keys return false as not handled.
bool TF_Tmdy::functionKey(int key) {
    switch (key) {
    case Qt::Key_F4:
        Guard([this] { btnAddClick(); });
        return true;
    case Qt::Key_F3:
        ui->tsl->setText(QStringLiteral("1"));
        ui->tsl->setFocus();
        ui->tsl->selectAll();
        return true;
    case Qt::Key_F2:
        resetCodeBox();
        return true;
    default:
        return false;
    }
}

TF_Tmdy_Modi::TF_Tmdy_Modi(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Tmdy_Modi) {
    ui->setupUi(this);
    ui->tsl->setValidator(new QIntValidator(0, 9999, this));
    onClick(ui->btnOK, &TF_Tmdy_Modi::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(ui->btnOK, ui->btnExit);
}

TF_Tmdy_Modi::~TF_Tmdy_Modi() {
    delete ui;
}

// Reads what btnModiClick() left in the session, so the dialog must not be opened without those
// two values.
void TF_Tmdy_Modi::FormActivate() {
    ui->lblGoodsSn->setText(session().PickedKey);
    ui->tsl->setText(session().HandOverValue);
    ui->tsl->setFocus();
    ui->tsl->selectAll();
}

// An empty box is passed on as 0. A refused count leaves the dialog open, and PickedKey stays
// untouched for the caller to select the row by.
void TF_Tmdy_Modi::btnOKClick() {
    if (!refuse(SetLabelCount(session().PickedKey, ui->tsl->text().toInt()))) return;
    accept();
}
