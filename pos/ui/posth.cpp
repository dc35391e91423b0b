/*
 * Takes goods back against a sale. The number entered is loaded into m_return, which holds the
 * lines; the grid is only a picture of them, rebuilt by loadLines after each change. Lines are
 * found again through the id kept in the goods cell, not through the row. OK asks for the refund
 * in a second dialog, confirms the return under the supervisor set by the opener and prepares the
 * screen for the next one. Closing with lines still listed first asks what to do with them.
 */
#include "posth.h"
#include "core/posxs.h"
#include "posgrid.h"
#include "posgzsq.h"
#include "ui_posth.h"
#include "ui_posth_je.h"
#include "uikit.h"
#include <QDoubleValidator>
#include <QHeaderView>
#include <QIntValidator>
#include <QKeyEvent>

namespace {
enum Column { cGoods, cName, cUnit, cSpec, cColor, cPrice, cSold, cQty, cAmount };

} // namespace

TF_Posth_Je::TF_Posth_Je(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Posth_Je) {
    ui->setupUi(this);
    // The refund may be negative as well, down to -99999999.
    auto* v = new QDoubleValidator(-99999999, 99999999, 2, ui->edtThje);
    v->setNotation(QDoubleValidator::StandardNotation);
    ui->edtThje->setValidator(v);
    onClick(ui->btnOK, &TF_Posth_Je::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
    bindKeys(ui->btnOK, ui->btnCancel);
}

TF_Posth_Je::~TF_Posth_Je() {
    delete ui;
}

// Call before the dialog is shown: activation copies this amount into both fields.
void TF_Posth_Je::setComputed(Decimal computed) {
    m_computed = computed;
}

void TF_Posth_Je::FormActivate() {
    ui->edtSpze->setText(m_computed.toString(2));
    ui->edtThje->setText(m_computed.toString(2));
    ui->edtThje->setFocus();
    ui->edtThje->selectAll();
}

void TF_Posth_Je::btnOKClick() {
    // Only OK fills amountText. The opener clears it beforehand and reads an empty text as
    // cancelled, so confirming an emptied field counts as a cancel too.
    amountText = ui->edtThje->text().trimmed();
    accept();
}

TF_Posth::TF_Posth(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Posth) {
    ui->setupUi(this);
    SetUpPosGrid(ui->gridLines,
                 {QStringLiteral("商品编号"), QStringLiteral("商品名称"), QStringLiteral("单位"),
                  QStringLiteral("规格型号"), QStringLiteral("颜色"), QStringLiteral("单价"),
                  QStringLiteral("销售数量"), QStringLiteral("退货数量"), QStringLiteral("总金额")});
    ui->edtSlNew->setValidator(new QIntValidator(-99999999, 99999999, ui->edtSlNew));
    onSignal(ui->edtXsdh, &QLineEdit::returnPressed, [this] { saleEntered(); });
    // textEdited reports the user's edits but not setText, so writing the cleaned text back does
    // not call this again.
    connect(ui->edtXsdh, &QLineEdit::textEdited, this, [this](const QString& t) {
        const QString clean = CleanScanText(t);
        if (clean != t) ui->edtXsdh->setText(clean);
    });
    ui->edtXsdh->installEventFilter(this);
    connect(ui->edtFilter, &QLineEdit::textChanged, this, [this] { applyFilter(); });
    onClick(ui->btnDelete, &TF_Posth::btnDeleteClick);
    onClick(ui->btnQuantity, &TF_Posth::btnQuantityClick);
    onClick(ui->btnSlOK, &TF_Posth::btnSlOKClick);
    connect(ui->btnSlCancel, &QPushButton::clicked, this, [this] { ui->panelSl->hide(); });
    onClick(ui->btnOK, &TF_Posth::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { close(); });
    bindKeys(ui->btnOK, ui->btnExit);
}

TF_Posth::~TF_Posth() {
    delete ui;
}

void TF_Posth::FormActivate() {
    prepare();
}

void TF_Posth::prepare() {
    // Comes first, because the document number and the lines shown below are read from m_return.
    m_return.prepare();
    ui->lblDjh->setText(m_return.docNo);
    ui->edtXsdh->clear();
    ui->edtFilter->clear();
    ui->lblHybh->clear();
    ui->lblXsrq->clear();
    ui->panelSl->hide();
    loadLines();
    ui->edtXsdh->setFocus();
}

// Rebuilds all rows and sums the footer over every line, including those the filter then hides.
void TF_Posth::loadLines() {
    const QList<PosReturnLine> lines = m_return.lines();
    QTableWidget* g = ui->gridLines;
    g->setRowCount(int(lines.size()));
    Decimal qty, sold, amount;
    for (int r = 0; r < lines.size(); ++r) {
        const PosReturnLine& l = lines[r];
        auto* first = PosGridCell(l.goodsSn);
        first->setData(Qt::UserRole, l.id);
        // What the goods filter compares: short code, name, code and spec.
        first->setData(Qt::UserRole + 1,
                       (l.shortCode + '\n' + l.name + '\n' + l.goodsSn + '\n' + l.spec).toUpper());
        g->setItem(r, cGoods, first);
        g->setItem(r, cName, PosGridCell(l.name));
        g->setItem(r, cUnit, PosGridCell(l.unit));
        g->setItem(r, cSpec, PosGridCell(l.spec));
        g->setItem(r, cColor, PosGridCell(l.color));
        g->setItem(r, cPrice, PosGridCell(l.price.toString(2), true));
        g->setItem(r, cSold, PosGridCell(l.sold.toString(), true));
        g->setItem(r, cQty, PosGridCell(l.quantity.toString(), true));
        g->setItem(r, cAmount, PosGridCell(l.amount.toString(2), true));
        qty += l.quantity;
        sold += l.sold;
        amount += l.amount;
    }
    ui->lblFooter->setText(QStringLiteral("记录数：%1    退货数量：%2    销售数量：%3    总金额：%4")
                               .arg(lines.size())
                               .arg(qty.toString(), sold.toString(), amount.toString(2)));
    // The first row becomes current even if the filter hides it next; currentLineId then reports
    // no line.
    if (!lines.isEmpty()) g->setCurrentCell(0, 0);
    applyFilter();
}

void TF_Posth::applyFilter() {
    // Upper case on both sides makes the match ignore case. The line breaks between the stored
    // fields stop a match across two of them: short code AB before name CD is not found by BC.
    const QString key = ui->edtFilter->text().trimmed().toUpper();
    QTableWidget* g = ui->gridLines;
    for (int r = 0; r < g->rowCount(); ++r)
        g->setRowHidden(r, !key.isEmpty() &&
                               !g->item(r, cGoods)->data(Qt::UserRole + 1).toString().contains(key));
}

// Gives 0 without a current row and also for a row hidden by the filter, so that deleting or
// changing a quantity does not hit a line the cashier cannot see.
qint64 TF_Posth::currentLineId() const {
    const int r = ui->gridLines->currentRow();
    if (r < 0 || ui->gridLines->isRowHidden(r) || !ui->gridLines->item(r, cGoods)) return 0;
    return ui->gridLines->item(r, cGoods)->data(Qt::UserRole).toLongLong();
}

void TF_Posth::saleEntered() {
    const Outcome o = m_return.loadSale(ui->edtXsdh->text());
    ui->lblDjh->setText(m_return.docNo);
    if (!o) {
        refuse(o);
        // After a refusal the member and date are cleared only if m_return no longer holds a sale;
        // otherwise they still belong to the one it holds. The lines are reloaded either way.
        if (m_return.saleNo.isEmpty()) {
            ui->edtXsdh->clear();
            ui->lblHybh->clear();
            ui->lblXsrq->clear();
        }
        loadLines();
        ui->edtXsdh->setFocus();
        return;
    }
    ui->lblHybh->setText(m_return.cardNo);
    ui->lblXsrq->setText(m_return.saleTime);
    loadLines();
    ui->gridLines->setFocus();
}

void TF_Posth::btnDeleteClick() {
    const qint64 id = currentLineId();
    if (id == 0) return;
    if (!AskYesNo(QStringLiteral("确定要删除该退货商品吗？"))) return;
    m_return.deleteLine(id);
    loadLines();
}

void TF_Posth::btnQuantityClick() {
    const int r = ui->gridLines->currentRow();
    if (currentLineId() == 0) return;
    ui->lblSlName->setText(ui->gridLines->item(r, cName)->text());
    ui->lblSlOld->setText(ui->gridLines->item(r, cQty)->text());
    ui->edtSlNew->setText(ui->gridLines->item(r, cQty)->text());
    ui->panelSl->show();
    ui->edtSlNew->setFocus();
    ui->edtSlNew->selectAll();
}

void TF_Posth::btnSlOKClick() {
    const qint64 id = currentLineId();
    if (id == 0) return;
    // loadLines moves the current cell to the first row, so the row is remembered here and
    // selected again afterwards.
    const int row = ui->gridLines->currentRow();
    // Text that is not a whole number, such as an empty field or a lone minus, goes in as 0.
    const Outcome o = m_return.setQuantity(id, Decimal(ui->edtSlNew->text().trimmed().toInt()));
    // A refused quantity keeps the panel open for another try.
    if (!refuse(o)) return;
    loadLines();
    ui->gridLines->setCurrentCell(row, 0);
    ui->panelSl->hide();
}

// True only when the return was confirmed; a cancelled dialog or a refused confirmation leaves the
// lines in place.
bool TF_Posth::confirmReturn() {
    auto& dlg = WindowRegistry::get<TF_Posth_Je>();
    // The dialog object is shared between calls, so an amount left from an earlier return would
    // otherwise pass for an answer when this one is cancelled.
    dlg.amountText.clear();
    dlg.setComputed(m_return.proposedRefund());
    Modal().run(dlg);
    const QString typed = dlg.amountText;
    dlg.amountText.clear();
    if (typed.isEmpty()) return false;
    if (!refuse(m_return.confirm(Decimal::fromString(typed), m_supervisor))) return false;
    prepare();
    return true;
}

void TF_Posth::btnOKClick() {
    // While the quantity panel is open, OK applies the quantity and does not go on to the refund.
    if (ui->panelSl->isVisible()) {
        btnSlOKClick();
        return;
    }
    if (m_return.hasLines()) confirmReturn();
}

bool TF_Posth::functionKey(int key) {
    switch (key) {
    case Qt::Key_F2:
        ui->edtFilter->setFocus();
        return true;
    case Qt::Key_F3:
        btnDeleteClick();
        return true;
    case Qt::Key_F4:
        btnQuantityClick();
        return true;
    case Qt::Key_F6:
        ui->edtXsdh->setFocus();
        return true;
    }
    return false;
}

bool TF_Posth::FormCloseQuery() {
    // The first attempt to close only puts the quantity panel away; the next one reaches the
    // question below.
    if (ui->panelSl->isVisible()) {
        ui->panelSl->hide();
        return false;
    }
    if (!m_return.hasLines()) return true;
    bool closing = true;
    Guard([&] {
        switch (AskYesNoCancel(QStringLiteral("列表中有退货商品，是否退货？"))) {
        case MessageSeam::Answer::Yes:
            // Yes closes the window only if the return goes through; a cancelled or refused refund
            // keeps it open.
            closing = confirmReturn();
            break;
        case MessageSeam::Answer::No:
            m_return.discard();
            break;
        case MessageSeam::Answer::Cancel:
            closing = false;
            break;
        }
    });
    return closing;
}

bool TF_Posth::eventFilter(QObject* o, QEvent* e) {
    if (o == ui->edtXsdh && e->type() == QEvent::KeyPress) {
        const QString t = static_cast<QKeyEvent*>(e)->text();
        // Such a character is stopped before the field receives it; text arriving another way,
        // such as by pasting, is cleaned by the textEdited handler.
        if (!t.isEmpty() && IsSwallowedScanChar(t.at(0))) return true;
    }
    return TF_Base::eventFilter(o, e);
}

void PosCustomerReturn() {
    const PosSupervisor who = AskPosSupervisor(QStringLiteral("退货-柜长授权"));
    if (who.isEmpty()) return;
    auto& w = WindowRegistry::get<TF_Posth>();
    // confirmReturn passes this supervisor on with the refund, so it has to be set before the
    // window runs; it is dropped once the window closes.
    w.setSupervisor(who);
    Modal().run(w);
    w.setSupervisor(PosSupervisor());
}
