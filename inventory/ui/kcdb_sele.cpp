/*
 * Loads one transfer line into a dialog, lets the operator change it and writes it back. Callers
 * must run setTarget before showing the dialog, because FormActivate loads by the mode, row, goods
 * and warehouse held in m_edit, and btnOKClick later completes that same record for ApplyLineEdit.
 * Serials reach the text box by typing or from the ticked pick list, and a change of that box
 * resets the quantity to its number of lines.
 */
#include "kcdb_sele.h"
#include "serialpick.h"
#include "dataaccess.h"
#include "listwindow.h"
#include "picklists.h"
#include "salescombos.h"
#include "settingscache.h"
#include "textutil.h"
#include "ui_kcdb_sele.h"
#include <QKeyEvent>
#include <QRegularExpressionValidator>

using namespace inventory;

TF_Kcdb_Sele::TF_Kcdb_Sele(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Kcdb_Sele) {
    ui->setupUi(this);
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Kcdb_Sele::btnOKClick);
    onClick(ui->btnTake, &TF_Kcdb_Sele::btnTakeClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // Takes an optional minus, up to six digits and up to two decimals, such as -12.50; an empty
    // text passes as well.
    ui->tsl->setValidator(new QRegularExpressionValidator(QRegularExpression("-?\\d{0,6}(\\.\\d{0,2})?"), ui->tsl));
    InstallSearchKeyFilter(ui->tSerialKey);
    ui->mSerials->installEventFilter(this);
    connect(ui->mSerials, &QPlainTextEdit::textChanged, this, [this] { serialsChanged(); });
    onSignal(ui->tSerialKey, &QLineEdit::textChanged, [this] { loadSerials(); });
    StoreSerialTicks(this, ui->listSerials);
}

TF_Kcdb_Sele::~TF_Kcdb_Sele() {
    delete ui;
}

// Starting from a blank LineEdit keeps the serials, price and colour of the line edited before out
// of this one.
void TF_Kcdb_Sele::setTarget(LineMode mode, qint64 rowId, const QString& goodsSn, const QString& outWarehouse) {
    m_edit = LineEdit{};
    m_edit.mode = mode;
    m_edit.rowId = rowId;
    m_edit.goodsSn = goodsSn;
    m_edit.outWarehouse = outWarehouse;
}

void TF_Kcdb_Sele::FormActivate() {
    const LineStart s = OpenLineEditor(m_edit.mode, m_edit.rowId, m_edit.goodsSn, m_edit.outWarehouse);
    m_edit.shownStock = s.stock;
    m_edit.salePrice = s.salePrice;
    ui->lblGoodsSn->setText(m_edit.goodsSn);
    ui->lblGoodsName->setText(s.goodsName);
    ui->lblModel->setText(s.spec);
    ui->lblMaker->setText(s.maker);
    ui->lblUnit->setText(s.unit);
    ui->lblGoodsColor->setText(s.color);
    ui->lblNote->setText(s.goodsNote);
    ui->lblStock->setText(s.stock.toString());
    ui->tdj->setText(s.price.toString());
    ui->lblSjValue->setText(s.salePrice.toString(2));
    ui->comColor->clear();
    ComboItems colors;
    FillCxComboFromTableBlankLast(colors, "jxc_color", "color_name", "id");
    ui->comColor->addItems(colors.texts());
    // A colour that is not in the list gives -1 from findText and falls to the first entry; an
    // empty colour is then moved to the last entry.
    ui->comColor->setCurrentIndex(std::max(0, ui->comColor->findText(s.lineColor)));
    if (s.lineColor.isEmpty()) ui->comColor->setCurrentIndex(ui->comColor->count() - 1);
    ShowStoredSerials(ui->mSerials, s.serials);
    // Must follow the serials: filling their box runs serialsChanged, which would turn a stored
    // quantity of 5 with two serials into 2.
    ui->tsl->setText(s.qty.toString());
    ui->tSerialKey->clear();
    // A hidden price box still holds the loaded price, and btnOKClick reads it back from there.
    const bool basis1 = TransferPriceBasis() == 1;
    ui->tdj->setVisible(!basis1 && SysParams().CanSeeCostPrice);
    ui->lblPrice->setVisible(!basis1 && SysParams().CanSeeCostPrice);
    ui->lblSj->setVisible(basis1);
    ui->lblSjValue->setVisible(basis1);
    // Clearing a key that is already empty emits no signal, so the picks for the new goods are
    // loaded here explicitly.
    loadSerials();
    ui->tsl->setFocus();
    ui->tsl->selectAll();
}

void TF_Kcdb_Sele::loadSerials() {
    LoadSerialPicks(ui->listSerials, m_edit.goodsSn, m_edit.outWarehouse, ui->tSerialKey->text(), Qt::CaseSensitive);
}

// Adds the ticked serials to the box and skips those already there. With A in the box and A and B
// ticked, the box ends as A, B and the quantity becomes 2 through serialsChanged.
void TF_Kcdb_Sele::btnTakeClick() {
    QStringList have = ui->mSerials->toPlainText().split('\n', Qt::SkipEmptyParts);
    for (QString& h : have)
        h = h.trimmed();
    for (int i = 0; i < ui->listSerials->count(); ++i) {
        QListWidgetItem* it = ui->listSerials->item(i);
        if (it->checkState() != Qt::Checked) continue;
        if (!have.contains(it->text())) have << it->text();
        it->setCheckState(Qt::Unchecked);
    }
    ui->mSerials->setPlainText(have.join('\n'));
}

void TF_Kcdb_Sele::serialsChanged() {
    const QStringList lines = ui->mSerials->toPlainText().split('\n', Qt::SkipEmptyParts);
    // An empty box counts as 1, three serial lines as 3.
    ui->tsl->setText(QString::number(std::max<qsizetype>(1, lines.size())));
}

bool TF_Kcdb_Sele::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->mSerials && e->type() == QEvent::KeyRelease) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Backspace || k == Qt::Key_Space ||
            k == Qt::Key_Delete) {
            const QString clean = CleanSerialText(ui->mSerials->toPlainText()).replace(QStringLiteral("\r\n"), "\n");
            // Keeps the line the operator is typing on.
            if (clean + (k == Qt::Key_Return || k == Qt::Key_Enter ? "\n" : "") != ui->mSerials->toPlainText()) {
                // Written only when the text differs, because setPlainText puts the cursor back at
                // the start and fires textChanged again.
                ui->mSerials->setPlainText(clean + (k == Qt::Key_Return || k == Qt::Key_Enter ? "\n" : ""));
                ui->mSerials->moveCursor(QTextCursor::End);
            }
        }
    }
    if (o == ui->mSerials && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        if (t.size() == 1 && IsIgnoredSearchChar(t[0])) return true;
    }
    return TF_Base::eventFilter(o, e);
}

// Enter has to stay a line break in the serial box, since serials are separated by lines.
bool TF_Kcdb_Sele::enterMovesOn(QWidget* focused) const {
    return focused != ui->mSerials;
}

void TF_Kcdb_Sele::btnOKClick() {
    m_edit.serials = ui->mSerials->toPlainText();
    m_edit.qty = Decimal::fromString(ui->tsl->text());
    m_edit.price = Decimal::fromString(ui->tdj->text());
    m_edit.color = ui->comColor->currentText();
    if (!refuse(ApplyLineEdit(m_edit))) return;
    accept();
}
