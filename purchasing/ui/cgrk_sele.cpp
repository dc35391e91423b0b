/*
 * Edits the quantity, serials and delivery date of one instalment line and writes the result where
 * the target's mode says: a new staged row, an existing one, or a document line. FormActivate
 * shows the source line's figures and the starting values, and from then on each change in the
 * serial box recalculates the quantity. OK has CheckInstalmentLine judge the input before anything
 * is written. EditInstalmentLine sets the target, runs the window and reports whether it wrote.
 */
#include "cgrk_sele.h"
#include "clock.h"
#include "docfields.h"
#include "listwindow.h"
#include "serialbox.h"
#include "session.h"
#include "uikit.h"
#include "ui_cgrk_sele.h"
#include <QRegularExpressionValidator>

namespace {
QString qtyText(const Decimal& d) {
    return d.toString();
}
} // namespace

TInstalmentLineEditor::TInstalmentLineEditor(InstalmentSide side, QWidget* parent)
    : TRecordDialog(parent), ui(new Ui::TF_Cgrk_Sele), m_side(side) {
    ui->setupUi(this);
    const bool in = side == InstalmentSide::Warehousing;
    setObjectName(in ? "TF_Cgrk_Sele" : "TF_Spck_Sele");
    setWindowTitle(in ? QStringLiteral("商品信息(商品入库)") : QStringLiteral("商品信息(商品出库)"));
    ui->lblCapQty->setText(in ? QStringLiteral("进货数量：") : QStringLiteral("销售数量："));
    ui->lblCapDone->setText(in ? QStringLiteral("已入库数：") : QStringLiteral("已出库数："));
    ui->lblCapSource->setText(in ? QStringLiteral("进货单号：") : QStringLiteral("销售单号："));
    ui->lblCapSl->setText(in ? QStringLiteral("入库数量：") : QStringLiteral("出库数量："));
    ui->lblSerialHint->setText(in ? QStringLiteral("一行一个手机串号,每输完一个串号请回车")
                                  : QStringLiteral("输入串号,支持手工输入或扫描输入"));
    // Two decimals, never negative.
    ui->tsl->setValidator(new QRegularExpressionValidator(QRegularExpression("\\d{0,9}(\\.\\d{0,2})?"), ui->tsl));
    InstallSerialBoxFilter(ui->mXlh);
    bindButtons(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TInstalmentLineEditor::btnOKClick);
    onClick(ui->btnExit, [this] { reject(); });
    // This signal also fires when the code itself fills the box, which is why serialsChanged tests
    // m_filling first.
    onSignal(ui->mXlh, &QPlainTextEdit::textChanged, [this] { serialsChanged(); });
}

TInstalmentLineEditor::~TInstalmentLineEditor() {
    delete ui;
}

void TInstalmentLineEditor::FormActivate() {
    // Reset on each opening, so a cancelled run does not report the success of an earlier one.
    m_written = false;
    // The last two arguments name the row being edited, as a document line or as a staged row. Row
    // 7 goes in as 7, 0 for a document line and as 0, 7 for a staged row; a new choice passes 0,
    // 0.
    const SourceLineShare s =
        ShareOfSourceLine(m_side, m_target.sourceLineId, m_target.warehouseSn,
                          m_target.mode == InstalmentLineTarget::Mode::DocLine ? m_target.rowId : 0,
                          m_target.mode == InstalmentLineTarget::Mode::StagedRow ? m_target.rowId : 0);
    ui->lblSn->setText(s.goods);
    ui->lblName->setText(s.name);
    ui->lblSpec->setText(s.spec);
    ui->lblUnit->setText(s.unit);
    ui->lblColor->setText(s.color);
    ui->lblMaker->setText(s.maker);
    ui->lblNote->setText(s.note);
    ui->lblQty->setText(qtyText(s.qty));
    ui->lblDone->setText(qtyText(s.done));
    ui->lblSource->setText(s.sourceNo);
    ui->lblStock->setText(qtyText(s.stock));
    // Keeps serialsChanged out until both the serials and the quantity are in place.
    m_filling = true;
    if (m_target.mode == InstalmentLineTarget::Mode::StageNew) {
        // The open rest, and the serials of the line no other document holds yet.
        ui->mXlh->setPlainText(s.serials.trimmed().replace("\r\n", "\n"));
        ui->tsl->setText(qtyText(s.open));
        ui->dateJh->setDate(QDate::fromString(Today(), "yyyy-MM-dd"));
    } else {
        ui->mXlh->setPlainText(m_target.serials.trimmed().replace("\r\n", "\n"));
        ui->tsl->setText(qtyText(m_target.qty));
        // A delivery date that does not parse, an empty one included, falls back to today.
        const QDate d = QDate::fromString(m_target.deliveryDate, "yyyy-MM-dd");
        ui->dateJh->setDate(d.isValid() ? d : QDate::fromString(Today(), "yyyy-MM-dd"));
    }
    // Edits count from here on. The check below skips an empty serial box on purpose:
    // serialsChanged would set the quantity to 1 and wipe out an open rest of, say, 12.5.
    m_filling = false;
    // A serial list decides the quantity as soon as it is shown.
    if (!ui->mXlh->toPlainText().trimmed().isEmpty()) serialsChanged();
    ui->tsl->setFocus();
    ui->tsl->selectAll();
}

// Removes ignored characters from the serials, then sets the quantity to the number of lines that
// are not blank. "A1", a blank line and "A2" give 2.
void TInstalmentLineEditor::serialsChanged() {
    if (m_filling) return;
    QString text = ui->mXlh->toPlainText();
    QString kept;
    for (const QChar c : text)
        if (!IsIgnoredSearchChar(c)) kept += c;
    // Writing the text back raises textChanged again inside this call. The flag makes that inner
    // call return at once, and the count below then uses the filtered text.
    if (kept != text) {
        m_filling = true;
        ui->mXlh->setPlainText(kept);
        m_filling = false;
        text = kept;
    }
    int lines = 0;
    for (const QString& l : text.split('\n'))
        if (!l.trimmed().isEmpty()) ++lines;
    // An emptied box gives 1, not 0, so after deleting the last serial the quantity may have to be
    // typed again.
    ui->tsl->setText(QString::number(lines == 0 ? 1 : lines));
}

// The checked entry, not the raw fields, is what gets written. A refused check returns with the
// window still open and m_written false, so the input can be corrected.
void TInstalmentLineEditor::btnOKClick() {
    const LineEntry e = CheckInstalmentLine(
        m_side, m_target.sourceLineId, m_target.warehouseSn, Decimal::fromString(ui->tsl->text().trimmed()),
        ui->mXlh->toPlainText(), m_target.mode == InstalmentLineTarget::Mode::DocLine ? m_target.rowId : 0,
        m_target.mode == InstalmentLineTarget::Mode::StagedRow ? m_target.rowId : 0);
    if (!refuse(e.outcome)) return;
    const QString date = ui->dateJh->date().toString("yyyy-MM-dd");
    // The row id means a staged row in one mode and a document line in another, so each mode must
    // keep to its own write function.
    switch (m_target.mode) {
    case InstalmentLineTarget::Mode::StageNew:
        StageChoice(m_side, m_target.sourceLineId, e, date);
        break;
    case InstalmentLineTarget::Mode::StagedRow:
        UpdateStagedChoice(m_target.rowId, e, date);
        break;
    case InstalmentLineTarget::Mode::DocLine:
        UpdateInstalmentLine(m_side, m_target.rowId, e, date);
        break;
    }
    m_written = true;
    accept();
}

// Each side has its own window. The target goes in before the run, since FormActivate fills the
// fields from it.
bool EditInstalmentLine(InstalmentSide side, const InstalmentLineTarget& target) {
    TInstalmentLineEditor& editor =
        side == InstalmentSide::Warehousing
            ? static_cast<TInstalmentLineEditor&>(WindowRegistry::get<TF_Cgrk_Sele>())
            : WindowRegistry::get<TF_Spck_Sele>();
    editor.setTarget(target);
    Modal().run(editor);
    return editor.written();
}
