// The charges dialog of a repair order: its parts, fees and print.
#include "classtree.h"
#include "clock.h"
#include "docentry.h"
#include "docfields.h"
#include "gridkit.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "ui_wxgl_add.h"
#include "uikit.h"
#include "wxgl.h"
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

using namespace repair;

namespace {
// Field names here must match the ones openGridViewData passes to setRows. The zero-width id
// column is there for currentLineId, which edit and delete rely on to find the line behind the
// focused row.
QList<ColumnSpec> partColumns() {
    return {
        ColumnSpec{"g_sn", QStringLiteral("配件编号"), 90, {}, FooterKind::Count, QStringLiteral("记录数：")},
        ColumnSpec{"g_name", QStringLiteral("配件名称"), 120},
        ColumnSpec{"gg_name", QStringLiteral("规格型号"), 90},
        ColumnSpec{"color_name", QStringLiteral("颜色"), 50},
        ColumnSpec{"dw_name", QStringLiteral("单位"), 50},
        ColumnSpec{"wx_dj", QStringLiteral("单价"), 70, QStringLiteral("0.00")},
        ColumnSpec{"wx_sl", QStringLiteral("数量"), 60, QStringLiteral("0.##")},
        ColumnSpec{"wx_zje", QStringLiteral("金额"), 80, QStringLiteral("0.00")},
        ColumnSpec{"id", QStringLiteral("id"), 0, {}, FooterKind::None, {}, {}, {}, true}};
}

} // namespace

// Removes every ¥ and then trims, so "¥ 12.50" is parsed as 12.50. The fee fields can therefore
// hold text with or without the sign.
Decimal RepairAmount(const QLineEdit* e) {
    QString t = e->text();
    t.remove(QChar(u'¥'));
    return Decimal::fromString(t.trimmed());
}

TF_Wxgl_Add::TF_Wxgl_Add(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Wxgl_Add) {
    ui->setupUi(this);
    BindGrid(ui->gridParts, &m_parts, partColumns());
    onSignal(ui->ttm, &QLineEdit::returnPressed, [this] { barcodeEntered(); });
    onClick(ui->btnAdd, &TF_Wxgl_Add::btnAddClick);
    onClick(ui->btnModi, &TF_Wxgl_Add::btnModiClick);
    onClick(ui->btnDele, &TF_Wxgl_Add::btnDeleClick);
    // The button asks for confirmation first. FormCloseQuery passes false instead, because its own
    // question has already been answered.
    onClick(ui->btnSave, [this] { save(true); });
    // Recomputes the total while a fee is being typed. textEdited fires on typing only, not on
    // setText, so the fees written by recomputeParts do not come back through here.
    const auto total = [this] {
        if (!m_loading) recomputeTotal();
    };
    onSignal(ui->tpjfy, &QLineEdit::textEdited, total);
    onSignal(ui->twxfy, &QLineEdit::textEdited, total);
    // Each print action builds its report when it is chosen, so the paper shows what the fields
    // hold at that moment.
    auto* print = new QMenu(this);
    onTriggered(print->addAction(QStringLiteral("打印单据(&W)")), [this] {
        Report r = report();
        r.print();
    });
    onTriggered(print->addAction(QStringLiteral("预览单据(&X)")), [this] {
        Report r = report();
        r.preview(this);
    });
    ui->btnPrint->setMenu(print);
    auto* panel = new QMenu(this);
    QAction* toggle = panel->addAction(QString());
    // The caption is chosen each time the menu opens, so it follows the panel even after
    // FormActivate has shown it again. isHidden tells whether the panel itself was hidden,
    // whatever the state of its window.
    onSignal(panel, &QMenu::aboutToShow, [this, toggle] {
        toggle->setText(!ui->pnlTm->isHidden() ? QStringLiteral("隐藏条码输入面板(&Z)")
                                               : QStringLiteral("显示条码输入面板(&Z)"));
    });
    onTriggered(toggle, [this] { ui->pnlTm->setVisible(ui->pnlTm->isHidden()); });
    ui->gridParts->setContextMenuPolicy(Qt::CustomContextMenu);
    // The grid is a scroll area and reports the point in viewport coordinates, so the viewport has
    // to do the mapping. Mapping from the grid itself would shift the menu by the header sizes.
    onSignal(ui->gridParts, &QWidget::customContextMenuRequested,
             [this, panel](const QPoint& p) { panel->popup(ui->gridParts->viewport()->mapToGlobal(p)); });
    bindKeys(ui->btnSave, ui->btnExit);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Wxgl_Add::~TF_Wxgl_Add() {
    delete ui;
}

// The caller sets the orderNo and afterSales properties before the dialog is shown; everything
// here is read from them. State left by an earlier showing is reset first, since a leftover
// m_saved would let FormCloseQuery close without asking.
void TF_Wxgl_Add::FormActivate() {
    m_saved = false;
    m_loading = true;
    const QString no = property("orderNo").toString();
    const bool afterSales = property("afterSales").toBool();
    const OrderView v = ReadOrderView(no);
    const QDate today = Clock::now().date();
    // The phone comes from one of two places. For an after-sales repair it is the sale held by the
    // TF_Sjwx window, with its warranty counted in months; otherwise it is the order itself, with
    // the warranty worked out from the registration date and counted in days.
    if (afterSales) {
        const SoldPhone& p = WindowRegistry::get<TF_Sjwx>().sale();
        ui->lblXlh->setText(p.serial);
        ui->lblName->setText(p.goodsName);
        ui->lblColor->setText(p.color);
        ui->lblGgxh->setText(p.model);
        ui->lblBxsj->setText(QString::number(p.months));
        ui->lblUnit->setText(QStringLiteral("个月"));
        ui->lblSxrq->setText(p.saleDate);
        ui->lblJzrq->setText(p.warranty.end.toString(QStringLiteral("yyyy-MM-dd")));
        ui->lblZt->setText(p.warranty.text);
    } else {
        // Only the first ten characters are parsed, so "2024-03-05 14:20:00" gives 2024-03-05.
        // With the time left on, the text would not fit the format and the date would be invalid.
        const QDate registered = QDate::fromString(v.registered.left(10), QStringLiteral("yyyy-MM-dd"));
        const Warranty w = WalkInWarranty(registered, v.warranty, today);
        ui->lblXlh->setText(v.serial);
        ui->lblName->setText(v.phoneName);
        ui->lblColor->setText(v.color);
        ui->lblGgxh->setText(v.model);
        ui->lblBxsj->setText(QString::number(v.warranty));
        ui->lblUnit->setText(QStringLiteral("(天)"));
        ui->lblSxrq->setText(v.registered);
        ui->lblJzrq->setText(w.end.toString(QStringLiteral("yyyy-MM-dd")));
        ui->lblZt->setText(w.text);
    }
    ui->lblKh->setText(v.customerName);
    // The parts line dialog shows this customer's quotations.
    session().CurCustomerSn = v.customerSn;
    ui->lblLxr->setText(v.contact);
    ui->lblTele->setText(v.phone);
    ui->lblAddress->setText(v.address);
    ui->lblFdpj->setText(v.accessories);
    ui->lblWgsm->setText(v.appearance);
    ui->lblCk->setText(v.shopName);
    ui->lblBx->setText(v.warrantyChoice);
    ui->lblSn->setText(v.sn);
    ui->lblBysj->setText(v.loanPhone);
    ui->lblBjpz->setText(v.configuration);
    ui->lblKhsm->setText(v.statement);
    ui->lblGzms->setText(v.fault);
    ui->tsn2->setText(v.sn2);
    ui->tbcxx->setText(v.extraInfo);
    ui->tnote->setText(v.note);
    // The repair date starts at today for each showing, not at a date read from the order.
    ui->dateWx->setDate(today);
    FillCombo(ui->comUser, RepairHandlers(true));
    SelectTextOrFirst(ui->comUser, v.handlerName);
    // Must be set before openGridViewData below, which ends by adding this field to the parts fee.
    ui->twxfy->setText(v.labourFee.toString(2));
    ui->pnlTm->show();
    m_loading = false;
    openGridViewData();
    ui->ttm->setFocus();
}

// Reads the lines of this order for the current operator afresh, then refreshes the fees through
// recomputeParts. Every change to the lines ends here, so grid, count, buttons and fees stay in
// step. The values in each row follow the order of the names given to setRows.
void TF_Wxgl_Add::openGridViewData() {
    const QString no = property("orderNo").toString();
    QList<QVariantList> rows;
    for (const PartLine& l : PartLines(no, session().CurOperName))
        rows.append({l.goods, l.name, l.model, l.color, l.unit, l.price.toDouble(), l.qty.toDouble(),
                     l.amount.toDouble(), l.id});
    m_parts.setRows({"g_sn", "g_name", "gg_name", "color_name", "dw_name", "wx_dj", "wx_sl", "wx_zje", "id"},
                    rows);
    FocusFirstRow(ui->gridParts, m_parts);
    ui->lblCount->setText(QStringLiteral("记录数：") + QString::number(m_parts.rowCount()));
    // Edit and delete need a line to work on, so both disappear while the list is empty.
    ui->btnModi->setVisible(m_parts.rowCount() > 0);
    ui->btnDele->setVisible(m_parts.rowCount() > 0);
    recomputeParts();
}

// Takes the parts fee from the order's stored lines and overwrites whatever the field held,
// including an amount typed by hand.
void TF_Wxgl_Add::recomputeParts() {
    ui->tpjfy->setText(PartsSum(property("orderNo").toString()).toString(2));
    recomputeTotal();
}

// Adds the two fields as shown: parts 30.00 and labour 50 give 80.00. It works from the text, so a
// fee typed a moment ago counts at once.
void TF_Wxgl_Add::recomputeTotal() {
    ui->tzje->setText((RepairAmount(ui->tpjfy) + RepairAmount(ui->twxfy)).toString(2));
}

// Callers take an empty result to mean that no line is focused and do nothing.
QString TF_Wxgl_Add::currentLineId() const {
    return FocusedText(ui->gridParts, m_parts, QStringLiteral("id"));
}

bool TF_Wxgl_Add::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    btnAddClick();
    return true;
}

// The field is cleared before the outcome is looked at, so the next scan starts empty even when
// this one was refused. refuse returns true when the part was accepted, and only then is the list
// reloaded.
void TF_Wxgl_Add::barcodeEntered() {
    const Outcome o = AddPartByBarcode(property("orderNo").toString(), ui->ttm->text());
    ui->ttm->clear();
    if (!refuse(o)) return;
    openGridViewData();
}

// The picker reloads this list itself on OK; the reload here also covers every other way of
// closing it.
void TF_Wxgl_Add::btnAddClick() {
    WindowRegistry::showModal<TF_Wxgl_Add2>();
    openGridViewData();
}

// The line dialog takes no arguments, so the session carries them and must be filled before
// showModal. The code wxgl_modi2 goes with a line already on the order, while the picker uses
// wxgl_modi for a line still in its scratch list.
void TF_Wxgl_Add::btnModiClick() {
    const QString id = currentLineId();
    if (id.isEmpty()) return;
    session().ModuleCode = QStringLiteral("wxgl_modi2");
    session().PickedKey = FocusedText(ui->gridParts, m_parts, QStringLiteral("g_sn"));
    session().SubModuleCode = id;
    WindowRegistry::showModal<TF_Wxgl_Sele>();
    openGridViewData();
}

// The line is deleted as soon as the question is answered, without waiting for the charges to be
// saved.
void TF_Wxgl_Add::btnDeleClick() {
    const QString id = currentLineId();
    if (id.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的配件吗！"))) return;
    DeletePartLine(id.toLongLong());
    openGridViewData();
}

// Returns true only when the charges were stored. A declined question or a refusal leaves the
// dialog open with its fields untouched. m_saved is set before accept so that a close query finds
// nothing left to ask.
bool TF_Wxgl_Add::save(bool ask) {
    if (ask && !AskYesNo(QStringLiteral("该维修记录保存后不能修改，是否确认保存？"))) return false;
    Charges c;
    c.orderNo = property("orderNo").toString();
    c.repairDate = ui->dateWx->date().toString(QStringLiteral("yyyy-MM-dd"));
    c.handlerSn = ComboCode(ui->comUser);
    c.newSn = ui->tsn2->text();
    c.extraInfo = ui->tbcxx->text();
    c.note = ui->tnote->text();
    // All three amounts are taken from the fields as they stand; the total is not added up again
    // here.
    c.partsFee = RepairAmount(ui->tpjfy);
    c.labourFee = RepairAmount(ui->twxfy);
    c.total = RepairAmount(ui->tzje);
    if (!refuse(SaveCharges(c))) return false;
    m_saved = true;
    accept();
    return true;
}

// Asks only while there are part lines and no save has gone through. Yes closes only if the save
// succeeds, No deletes the operator's lines from the order before closing, and any other answer
// keeps the dialog open.
bool TF_Wxgl_Add::FormCloseQuery() {
    if (m_saved || m_parts.rowCount() == 0) return true;
    switch (AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
    case MessageSeam::Answer::Yes:
        return save(false);
    case MessageSeam::Answer::No:
        DeleteOperatorLines(property("orderNo").toString());
        return true;
    default:
        return false;
    }
}

// Starts from the order's stored variables and lays the dialog's fields over them, so unsaved
// edits are printed too. The part lines come from the store, where they already are before the
// charges are saved.
Report TF_Wxgl_Add::report() const {
    const QString no = property("orderNo").toString();
    Report r;
    r.loadTemplate(QStringLiteral("wxd"));
    QList<QPair<QString, QString>> vars = PrintVariables(no, QString());
    const QString repairDate = ui->dateWx->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QHash<QString, QString> shown = {
        {"wx_rq", ui->lblSxrq->text()}, {"wx_bxsj", ui->lblBxsj->text()},
        {"jhDate", repairDate},         {"wx_rq2", repairDate},
        {"Note", ui->tnote->text()},    {"uName", ui->comUser->currentText()},
        {"mSN2", ui->tsn2->text()},     {"mBcxx", ui->tbcxx->text()}};
    // Replaces values in place and only for names PrintVariables returned; a name found only in
    // the table above is not added.
    for (auto& [name, value] : vars)
        if (shown.contains(name)) value = shown.value(name);
    // Has to come before the loop below, which hands the finished list to the report.
    SetFeeVariables(vars, RepairAmount(ui->twxfy), RepairAmount(ui->tpjfy), RepairAmount(ui->tzje));
    for (const auto& [name, value] : vars)
        r.setVariable(name, value);
    r.setDataSet(kDocLinesSet, PrintLinesData(no));
    return r;
}
