/*
 * Edits the counted quantity and serials of one goods item. The caller names the row with
 * setTarget, activation fetches the starting values into m_edit.start, and OK hands the whole
 * m_edit to ApplyCountEdit. A change in the serial box recalculates the quantity, which the
 * operator can still overtype.
 */
#include "kcpd_sele.h"
#include "core/kcdb.h"
#include "serialpick.h"
#include "textutil.h"
#include "ui_kcpd_sele.h"
#include <QRegularExpressionValidator>

using namespace inventory;

TF_Kcpd_Sele::TF_Kcpd_Sele(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Kcpd_Sele) {
    ui->setupUi(this);
    // Allows an optional minus, up to eight digits and up to two decimals: -12.5 passes, 1.234
    // cannot be typed.
    ui->tsl->setValidator(
        new QRegularExpressionValidator(QRegularExpression("-?\\d{0,8}(\\.\\d{0,2})?"), ui->tsl));
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Kcpd_Sele::btnOKClick);
    onClick(ui->btnTake, &TF_Kcpd_Sele::btnTakeClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    InstallSerialBoxFilter(ui->mSerials);
    connect(ui->mSerials, &QPlainTextEdit::textChanged, this, [this] { serialsChanged(); });
    onSignal(ui->tSerialKey, &QLineEdit::textChanged, [this] { loadSerials(); });
    StoreSerialTicks(this, ui->listSerials);
}

TF_Kcpd_Sele::~TF_Kcpd_Sele() {
    delete ui;
}

// Replacing m_edit as a whole drops the start values, quantity and serials of the previous use, as
// the picker reuses one dialog.
void TF_Kcpd_Sele::setTarget(CountMode mode, qint64 rowId, const QString& goodsSn, const QString& warehouse) {
    m_edit = CountEdit{};
    m_edit.mode = mode;
    m_edit.rowId = rowId;
    m_edit.goodsSn = goodsSn;
    m_edit.warehouse = warehouse;
}

void TF_Kcpd_Sele::FormActivate() {
    m_edit.start = OpenCountEditor(m_edit.mode, m_edit.rowId, m_edit.goodsSn, m_edit.warehouse);
    const CountStart& s = m_edit.start;
    ui->lblGoodsSn->setText(m_edit.goodsSn);
    ui->lblGoodsName->setText(s.goodsName);
    ui->lblModel->setText(s.spec);
    ui->lblUnit->setText(s.unit);
    ui->lblGoodsColor->setText(s.color);
    ui->lblMaker->setText(s.maker);
    ui->lblNote->setText(s.goodsNote);
    ui->lblStock->setText(s.stock.toString());
    // This raises no textChanged, so the stored quantity set next stands: 5 with two serials
    // listed still shows 5.
    ShowStoredSerials(ui->mSerials, s.serials);
    ui->tsl->setText(s.qty.toString());
    ui->tSerialKey->clear();
    loadSerials();
    ui->tsl->setFocus();
    ui->tsl->selectAll();
}

void TF_Kcpd_Sele::loadSerials() {
    LoadSerialPicks(ui->listSerials, m_edit.goodsSn, m_edit.warehouse, ui->tSerialKey->text(),
                    Qt::CaseSensitive);
}

void TF_Kcpd_Sele::btnTakeClick() {
    QString text = ui->mSerials->toPlainText();
    for (int i = 0; i < ui->listSerials->count(); ++i) {
        QListWidgetItem* it = ui->listSerials->item(i);
        if (it->checkState() != Qt::Checked) continue;
        if (!text.contains(it->text()))
            text += (text.isEmpty() || text.endsWith('\n') ? "" : "\n") + it->text();
        // Clearing the tick emits itemChanged, through which StoreSerialTicks saves the cleared
        // state.
        it->setCheckState(Qt::Unchecked);
    }
    // Setting the text once after the loop recalculates the quantity through serialsChanged().
    ui->mSerials->setPlainText(text);
}

void TF_Kcpd_Sele::serialsChanged() {
    ui->tsl->setText(QuantityOfSerialText(ui->mSerials->toPlainText()).toString());
}

void TF_Kcpd_Sele::btnOKClick() {
    m_edit.qty = Decimal::fromString(ui->tsl->text().trimmed());
    m_edit.serials = ui->mSerials->toPlainText();
    // refuse() gives true when the edit went through; otherwise the dialog stays open with the
    // input kept.
    if (!refuse(ApplyCountEdit(m_edit))) return;
    accept();
}
