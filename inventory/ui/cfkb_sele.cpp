/*
 * Edits one line held in m_edit: setTarget starts it, FormActivate shows its stored values, and
 * btnOKClick completes it and passes it to ApplyAssemblyLine. setTarget must therefore run before
 * the window is activated. Serials ticked in the list are moved into the text box, and each change
 * of that box rewrites the quantity.
 */
#include "cfkb_sele.h"
#include "core/cgjh_sele.h"
#include "core/purchasehistory.h"
#include "gridkit.h"
#include "defaults.h"
#include "docfields.h"
#include "listwindow.h"
#include "serialpick.h"
#include "settingscache.h"
#include "textutil.h"
#include "ui_cfkb_sele.h"
#include <QRegularExpressionValidator>

using namespace inventory;

TF_Cfkb_Sele::TF_Cfkb_Sele(QWidget* parent)
    : TF_Base(parent), ui(new Ui::TF_Cfkb_Sele), m_history(new ListModel(this)) {
    ui->setupUi(this);
    // Up to 12 digits before the point and 6 after it, with an optional minus. For the quantity
    // below it is 8 and 2, so 12.34 can be typed but 12.345 cannot.
    ui->tcbj->setValidator(
        new QRegularExpressionValidator(QRegularExpression("-?\\d{0,12}(\\.\\d{0,6})?"), ui->tcbj));
    ui->tsl->setValidator(
        new QRegularExpressionValidator(QRegularExpression("-?\\d{0,8}(\\.\\d{0,2})?"), ui->tsl));
    BindGrid(ui->gridHistory, m_history, PurchaseHistoryColumns());
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Cfkb_Sele::btnOKClick);
    onClick(ui->btnTake, &TF_Cfkb_Sele::btnTakeClick);
    onClick(ui->btnExit, [this] { reject(); });
    InstallSearchKeyFilter(ui->tSerialKey);
    onSignal(ui->mSerials, &QPlainTextEdit::textChanged, [this] { serialsChanged(); });
    onSignal(ui->tSerialKey, &QLineEdit::textChanged, [this] { loadSerials(); });
    StoreSerialTicks(this, ui->listSerials);
}

TF_Cfkb_Sele::~TF_Cfkb_Sele() {
    delete ui;
}

void TF_Cfkb_Sele::setTarget(Assembly kind, LineMode mode, qint64 rowId, const QString& goodsSn,
                             const QString& warehouse) {
    // Starts from an empty edit so that quantity, cost and serials of the line edited before do
    // not carry over.
    m_edit = AssemblyLineEdit{};
    m_edit.kind = kind;
    m_edit.mode = mode;
    m_edit.rowId = rowId;
    m_edit.goodsSn = goodsSn;
    m_edit.warehouse = warehouse;
    setObjectName(kind == Assembly::Split ? QStringLiteral("TF_Cfkb_Sele") : QStringLiteral("TF_Cfkb_Sele2"));
}

void TF_Cfkb_Sele::FormActivate() {
    const bool split = m_edit.kind == Assembly::Split;
    setWindowTitle(split ? QStringLiteral("商品信息(商品拆分)") : QStringLiteral("商品信息(商品捆绑)"));
    const AssemblyLineStart s = OpenAssemblyLine(m_edit.kind, m_edit.mode, m_edit.rowId, m_edit.goodsSn);
    // A bundle line leaves the picker's warehouse, or the one its stored line names.
    if (!split && (m_edit.mode == LineMode::Entry || m_edit.mode == LineMode::Pending))
        m_edit.warehouse = s.warehouse;
    ui->lblGoodsSn->setText(m_edit.goodsSn);
    ui->lblGoodsName->setText(s.goodsName);
    ui->lblModel->setText(s.spec);
    ui->lblUnit->setText(s.unit);
    ui->lblMaker->setText(s.maker);
    ui->lblGoodsColor->setText(s.color);
    ui->lblStock->setText(s.bookStock.toString());
    ui->lblNote->setText(s.goodsNote);
    ui->lblPreset->setText(QStringLiteral("￥") + s.presetPrice.toString() + QStringLiteral("元"));
    ui->lblCostCaption->setText(split ? QStringLiteral("拆分成本：") : QStringLiteral("捆绑成本："));
    ui->lblCostCaption->setToolTip(split ? QStringLiteral("拆分成本是拆分商品的成本价") : QString());
    // Hiding affects only the display. The cost is still filled in below and read back by
    // btnOKClick, so an operator without the right keeps the line's cost unchanged.
    const bool cost = SysParams().CanSeeCostPrice;
    ui->tcbj->setVisible(cost);
    ui->lblCostCaption->setVisible(cost);
    ui->lblPreset->setVisible(cost && split);
    ui->lblPresetCaption->setVisible(cost && split);
    ui->lblWhCaption->setVisible(split);
    ui->comCk->setVisible(split);
    ui->pickBox->setVisible(!split);
    if (split) {
        FillOperatorWarehouses(ui->comCk);
        SelectTextOrFirst(ui->comCk, GetDefaultWarehouseName());
        // The stored warehouse overrides the default. If it is not among those offered to the
        // operator, the default stays selected.
        if (!s.warehouse.isEmpty()) {
            for (int i = 0; i < ui->comCk->count(); ++i)
                if (ui->comCk->itemData(i).toString() == s.warehouse) ui->comCk->setCurrentIndex(i);
        }
    }
    ShowStoredSerials(ui->mSerials, s.serials);
    ui->tcbj->setText(s.cost.toString());
    // Has to follow the filling of the serials box, whose change handler would replace the stored
    // quantity with the number of serials.
    ui->tsl->setText(s.qty.toString());
    ui->tSerialKey->clear();
    loadSerials();
    // The goods' last purchases, whoever supplied them.
    QSqlQuery history = purchasing::PurchaseHistory(m_edit.goodsSn, QString());
    m_history->load(history);
    ui->tsl->setFocus();
    ui->tsl->selectAll();
}

void TF_Cfkb_Sele::loadSerials() {
    if (m_edit.kind == Assembly::Split) {
        // A split has no serials to tick. Signals are blocked so that emptying the list is not
        // taken for a change of ticks.
        const QSignalBlocker b(ui->listSerials);
        ui->listSerials->clear();
        return;
    }
    LoadSerialPicks(ui->listSerials, m_edit.goodsSn, m_edit.warehouse, ui->tSerialKey->text(), Qt::CaseInsensitive);
}

void TF_Cfkb_Sele::serialsChanged() {
    ui->tsl->setText(QString::number(SerialBoxQuantity(ui->mSerials->toPlainText())));
}

void TF_Cfkb_Sele::btnTakeClick() {
    QString text = ui->mSerials->toPlainText();
    for (int i = 0; i < ui->listSerials->count(); ++i) {
        QListWidgetItem* it = ui->listSerials->item(i);
        if (it->checkState() != Qt::Checked) continue;
        if (!text.contains(it->text())) {
            // Adds a line break only where one is lacking: A1 followed by B2 gives two lines, and
            // a text already ending in a break gets no blank line.
            if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
            text += it->text();
        }
        // The stored tick is removed even if the serial was in the box already, so the reload
        // below does not show it as ticked again.
        SetSerialTick(it->data(Qt::UserRole).toLongLong(), false);
    }
    // Written once after the loop, so the quantity is worked out from the finished text.
    ui->mSerials->setPlainText(text);
    loadSerials();
}

void TF_Cfkb_Sele::btnOKClick() {
    m_edit.qty = Decimal::fromString(ui->tsl->text());
    m_edit.cost = Decimal::fromString(ui->tcbj->text());
    m_edit.serials = ui->mSerials->toPlainText();
    // A bundle keeps the warehouse settled in setTarget or FormActivate; its box is hidden and not
    // read.
    if (m_edit.kind == Assembly::Split) m_edit.warehouse = ComboCode(ui->comCk);
    if (!refuse(ApplyAssemblyLine(m_edit))) return;
    accept();
}
