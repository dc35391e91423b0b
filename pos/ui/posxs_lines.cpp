// The sale screen's lines: the grid, the quantity and price panels on the current line, deleting,
// the grid's font and the goods picture of the current line.
#include "core/posdevices.h"
#include "core/spxxgl_pic.h"
#include "messages.h"
#include "possalegrid.h"
#include "posxs.h"
#include "ui_posxs.h"
#include "uikit.h"
#include "xtsd.h"
#include <QFontDialog>
#include <QHeaderView>
#include <QPixmap>

namespace {
Decimal number(const QString& text) {
    return Decimal::fromString(text.trimmed());
}
} // namespace

void TF_Posxs::setUpLinePanels() {
    // The cashier reads what was scanned: the goods name takes what the other columns leave.
    QHeaderView* header = ui->gridSale->horizontalHeader();
    // The overload without a column sets the mode for all sections, so it has to run first; after
    // the next line it would fix the name column too.
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(TPosSaleGrid::cName, QHeaderView::Stretch);
    onClick(ui->btnSlOK, [this] { btnSlOKClick(); });
    onClick(ui->btnSlCancel, [this] { ui->panelSl->hide(); });
    onClick(ui->btnDjOK, [this] { btnDjOKClick(); });
    onClick(ui->btnDjCancel, [this] { ui->panelDj->hide(); });
    // textEdited fires for the user's edits, not for setText, so the handlers can fill each
    // other's fields without setting off a loop.
    onSignal(ui->edtDjPrice, &QLineEdit::textEdited, [this] { djPriceOrDiscountEdited(false); });
    onSignal(ui->edtDjZk, &QLineEdit::textEdited, [this] { djPriceOrDiscountEdited(true); });
    onSignal(ui->edtDjJe, &QLineEdit::textEdited, [this] { djAmountEdited(); });
}

void TF_Posxs::loadLines() {
    ui->gridSale->showLines(m_sale.lines());
}

void TF_Posxs::placePanel(QWidget* panel, QWidget* besideOf) {
    const QPoint p = besideOf->mapTo(ui->centralwidget, QPoint(0, 0));
    // One row plus 60 pixels below the widget, but no lower than 600: with rows of 30, a widget at
    // 20 gives 110 and one at 560 gives 600 instead of 650.
    const int y = qMin(p.y() + ui->gridSale->verticalHeader()->defaultSectionSize() + 60, 600);
    panel->move(p.x(), y);
    panel->raise();
    panel->show();
}

void TF_Posxs::showPanelTotal() {
    ui->lblHjje->setText(m_sale.goodsTotal().toString());
}

void TF_Posxs::posYxsp() {
    // The two panels work on the same current line, so neither opens while the other is visible;
    // posXgdj makes the matching check.
    if (ui->panelDj->isVisible()) return;
    const qint64 id = ui->gridSale->currentLineId();
    if (id == 0) return;
    const Outcome o = m_sale.canChangeQuantity(id);
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    const TPosSaleGrid* g = ui->gridSale;
    ui->lblSlName->setText(g->currentText(TPosSaleGrid::cName));
    ui->edtSlPrice->setText(g->currentText(TPosSaleGrid::cPrice));
    ui->edtSlOld->setText(g->currentText(TPosSaleGrid::cQty));
    ui->edtSlZk->setText(g->currentText(TPosSaleGrid::cDiscount));
    ui->edtSlNew->setText(g->currentText(TPosSaleGrid::cQty));
    showPanelTotal();
    placePanel(ui->panelSl, ui->lblCkCaption);
    ui->edtSlNew->setFocus();
    ui->edtSlNew->selectAll();
}

void TF_Posxs::btnSlOKClick() {
    const qint64 id = ui->gridSale->currentLineId();
    if (id == 0) return;
    // Price and discount come from the sale's own line, not from the panel's texts, so this panel
    // can change nothing but the quantity. A line that has gone from the sale ends the call.
    const QList<PosSaleLine> lines = m_sale.lines();
    const auto line = std::find_if(lines.begin(), lines.end(), [id](const PosSaleLine& l) { return l.id == id; });
    if (line == lines.end()) return;
    bool ok = false;
    Decimal qty = Decimal::fromString(ui->edtSlNew->text(), &ok);
    // Text that can't be read as a number is saved as a quantity of 1.
    if (!ok) qty = Decimal(1);
    lineSaved(ui->panelSl, m_sale.saveLine(id, line->price, line->discount, qty));
}

void TF_Posxs::lineSaved(QWidget* panel, const Outcome& o) {
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    // The row is noted before loadLines refills the grid and selected again after it. On a refusal
    // the panel stays open with what was typed.
    const int r = ui->gridSale->currentRow();
    loadLines();
    ui->gridSale->setCurrentCell(r, 0);
    updateBottomHjje();
    panel->hide();
    ui->edtInput->setFocus();
}

void TF_Posxs::posXgdj() {
    const Outcome allowed = OpenSale::canChangePrice();
    if (!allowed) {
        ShowInfo(allowed.text, allowed.caption);
        return;
    }
    if (ui->panelSl->isVisible()) return;
    if (ui->gridSale->currentLineId() == 0) return;
    const TPosSaleGrid* g = ui->gridSale;
    ui->lblDjName->setText(g->currentText(TPosSaleGrid::cName));
    ui->edtDjPrice->setText(g->currentText(TPosSaleGrid::cPrice));
    ui->edtDjOld->setText(g->currentText(TPosSaleGrid::cQty));
    ui->edtDjZk->setText(g->currentText(TPosSaleGrid::cDiscount));
    ui->edtDjSl->setText(g->currentText(TPosSaleGrid::cQty));
    ui->edtDjJe->setText(g->currentText(TPosSaleGrid::cAmount));
    // Left over from an earlier line, a set flag would make btnDjOKClick save that line's ratio
    // instead of the discount shown here.
    m_discountFromAmount = false;
    showPanelTotal();
    placePanel(ui->panelDj, ui->comYwy);
    ui->edtDjZk->setFocus();
    ui->edtDjZk->selectAll();
}

void TF_Posxs::djPriceOrDiscountEdited(bool fromDiscount) {
    m_discountFromAmount = false;
    const Decimal discount = number(ui->edtDjZk->text());
    // A discount of zero, as when typing 0.8 has only got to its 0, leaves the amount standing.
    // Otherwise 0.9 at price 20 for 3 pieces shows 54.00.
    if (fromDiscount && discount <= Decimal()) return;
    const Decimal amount = discount * number(ui->edtDjPrice->text()) * number(ui->edtDjSl->text());
    ui->edtDjJe->setText(amount.toString(2));
}

void TF_Posxs::djAmountEdited() {
    const Decimal qty = number(ui->edtDjSl->text()), price = number(ui->edtDjPrice->text());
    // Both are divisors below. An amount of 2 for one piece at 3 gives 0.666..., kept unrounded in
    // m_amountDiscount and shown as 0.67, which alone would come to 2.01.
    if (qty.isZero() || price.isZero()) return;
    // The discount shown is rounded to its four characters; the line keeps the amount typed.
    m_amountDiscount = number(ui->edtDjJe->text()) / (price * qty);
    m_discountFromAmount = true;
    ui->edtDjZk->setText(m_amountDiscount.toString(2));
}

void TF_Posxs::btnDjOKClick() {
    const qint64 id = ui->gridSale->currentLineId();
    if (id == 0) return;
    // Whichever was edited last decides: after the amount, the unrounded ratio and the amount
    // itself go to saveLine; after price or discount, the discount shown goes and the optional
    // stays empty.
    const Decimal discount = m_discountFromAmount ? m_amountDiscount : number(ui->edtDjZk->text());
    std::optional<Decimal> amount;
    if (m_discountFromAmount) amount = number(ui->edtDjJe->text());
    lineSaved(ui->panelDj, m_sale.saveLine(id, number(ui->edtDjPrice->text()), discount,
                                           number(ui->edtDjSl->text()), amount));
}

void TF_Posxs::delCurrRec() {
    ui->edtInput->clear();
    const qint64 id = ui->gridSale->currentLineId();
    if (id == 0) return;
    m_sale.deleteLine(id);
    loadLines();
    // The last remaining line becomes current. If the grid has no rows left the index is -1, which
    // selects no cell.
    ui->gridSale->setCurrentCell(ui->gridSale->rowCount() - 1, 0);
    updateBottomHjje();
}

void TF_Posxs::delAllRec() {
    if (!m_sale.hasLines()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除所有信息吗！"))) return;
    m_sale.deleteAll();
    loadLines();
    updateBottomHjje();
}

void TF_Posxs::menuFontClick() {
    QFontDialog dlg(ui->gridSale->font(), this);
    if (Modal().run(dlg) != QDialog::Accepted) return;
    const int size = dlg.currentFont().pointSize();
    if (size <= 0) return;
    SavePosFontSize(size);
    ui->gridSale->setPointSize(size);
}

void TF_Posxs::dispPic() {
    if (ui->gridSale->currentLineId() == 0) return;
    const QString file = ExistingGoodsPhoto(ui->gridSale->currentText(TPosSaleGrid::cGoods));
    QPixmap pic;
    if (!file.isEmpty()) pic.load(file);
    // Without a photo, or when loading fails, the pixmap is null and clears the picture of the
    // line looked at before.
    ui->imgPicture->setPixmap(pic);
    ui->imgPicture->move(ui->centralwidget->width() - 240 - ui->imgPicture->width() / 2,
                         qMax(0, ui->centralwidget->height() - 350));
    ui->imgPicture->raise();
    ui->imgPicture->show();
}

void TF_Posxs::suoJi() {
    WindowRegistry::showModal<TF_Xtsd>();
}

void TF_Posxs::openQx() {
    Devices().openQx();
}
