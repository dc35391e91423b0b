/*
 * Edits a single rebate or price-protection line in one of three modes: a new staged line, an
 * existing staged line, or a line of the document. The constructor shows the fields that suit the
 * kind, FormActivate() fills them, and OK gathers them into a RebateLine for the storage call of
 * the mode. When adding, propose() must be called before activation, since its values are read
 * there. m_base has no field on the form: it is set while filling and passed on unchanged when
 * saving.
 */
#include "rebatewin_sele.h"
#include "rebatekit.h"
#include "serialbox.h"
#include "ui_rebatewin_sele.h"
#include <QPlainTextEdit>
#include <QSignalBlocker>

using namespace rebateui;

TRebateLineDialog::TRebateLineDialog(RebateKind kind, Mode mode, const QString& goods, qint64 id,
                                     QWidget* parent)
    : TF_Base(parent), ui(new Ui::TRebateLineDialog), m_kind(kind), m_mode(mode), m_goods(goods), m_id(id) {
    ui->setupUi(this);
    const RebateKindDef& d = RebateKindOf(kind);
    setObjectName(unitName(kind, "_Sele"));
    if (d.protection) {
        ui->lblEarlier->setText(isSupplier(kind) ? QStringLiteral("原采购价格：")
                                                 : QStringLiteral("原销售价格："));
        for (QWidget* w : std::initializer_list<QWidget*>{ui->lblTotal, ui->lzje})
            w->hide();
        // The purchase price shows with the cost right, the sale price with the sale-price right.
        ui->gjj->setVisible(isSupplier(kind) ? seesCost() : seesSale());
        // Without the right a new-price box stays in view but locked, so OK sends back the value
        // that FormActivate() put in.
        ui->ttzjj->setEnabled(seesCost());
        ui->ttzsj->setEnabled(seesSale());
        InstallSerialBoxFilter(ui->txlh);
        connect(ui->txlh, &QPlainTextEdit::textChanged, this, [this] { serialsChanged(); });
    } else {
        for (QWidget* w : std::initializer_list<QWidget*>{ui->lblEarlier, ui->gjj, ui->lblNewBuy, ui->ttzjj,
                                                          ui->lblNewBuyYuan, ui->lblNewSell, ui->ttzsj,
                                                          ui->lblNewSellYuan, ui->lblExplain, ui->grpSerials})
            w->hide();
        ui->lblUnit->setText(QStringLiteral("单品返利："));
        ui->lblQty->setText(QStringLiteral("数量："));
        connect(ui->tjbdj, &QDoubleSpinBox::valueChanged, this, [this] { amountChanged(); });
        connect(ui->tjbsl, &QDoubleSpinBox::valueChanged, this, [this] { amountChanged(); });
    }
    onClick(ui->btnOK, &TRebateLineDialog::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ui->btnOK, ui->btnExit);
}

TRebateLineDialog::~TRebateLineDialog() {
    delete ui;
}

// Only stores the values for FormActivate() in AddStaged mode. Price protection uses the earlier
// price, and rebates other than the supplier's use the quantity and the base.
void TRebateLineDialog::propose(const QString& earlier, const QString& quantity, const QString& base) {
    m_earlier = earlier;
    m_proposedQty = quantity;
    m_proposedBase = base;
}

// Signals are blocked because a text change would run serialsChanged() and replace the quantity by
// the number of serials. A stored line with quantity 5 and two serials would otherwise open with
// quantity 2.
void TRebateLineDialog::setSerials(const QString& text) {
    const QSignalBlocker block(ui->txlh);
    ui->txlh->setPlainText(text);
}

void TRebateLineDialog::FormActivate() {
    const RebateKindDef& d = RebateKindOf(m_kind);
    const QStringList g = RebateGoodsData(m_goods);
    // An index past the end of the list yields empty text instead of an invalid access. Entry 6 is
    // used as the stock, 7 as the purchase price and 8 as the sale price.
    const auto at = [&g](int i) { return i < g.size() ? g[i] : QString(); };
    ui->lGoods->setText(QStringLiteral("商品编号：") + m_goods + QStringLiteral("  商品名称：") + at(0) +
                        QStringLiteral("  规格型号：") + at(1) + QStringLiteral("  生产厂商：") + at(2));
    ui->lStock->setText(at(6));
    m_buyPrice = Decimal::fromString(at(7));
    setSerials(QString());
    const QString what = d.protection ? QStringLiteral("价保商品") : QStringLiteral("返利商品");
    setWindowTitle(QStringLiteral("修改") + what);
    if (m_mode == Mode::AddStaged) {
        setWindowTitle(QStringLiteral("添加") + what);
        ui->tjbdj->setValue(0);
        if (d.protection) {
            ui->gjj->setText(m_earlier);
            ui->ttzjj->setValue(at(7).toDouble());
            ui->ttzsj->setValue(at(8).toDouble());
            ui->tjbsl->setValue(1);
        } else if (m_kind == RebateKind::SupplierRebate) {
            // The book stock proposed, valued at the preset purchase price.
            ui->tjbsl->setValue(at(6).toDouble());
            // A stock of 12 at a purchase price of 3.50 gives a base of 42. Editing the quantity
            // afterwards does not change it.
            m_base = Decimal::fromString(at(6)) * m_buyPrice;
        } else {
            ui->tjbsl->setValue(m_proposedQty.toDouble());
            m_base = Decimal::fromString(m_proposedBase);
        }
        // Called directly because a spin box sends no signal when it is set to the value it
        // already has, which would leave an old total on the label.
        amountChanged();
        return;
    }
    // m_id is the id of a staged line in one mode and of a document line in the other, so the mode
    // decides which of the two is loaded.
    const StoredRebateLine s =
        m_mode == Mode::ModiStaged ? LoadStagedLine(m_id) : LoadRebateLine(m_kind, m_id);
    ui->tjbdj->setValue(dbl(s.line.unit));
    // The stored quantity as it is, fractions included.
    ui->tjbsl->setValue(dbl(s.line.quantity));
    m_base = s.line.base;
    if (d.protection) {
        ui->gjj->setText(s.line.earlier.toString(2));
        ui->ttzjj->setValue(dbl(s.line.newBuy));
        ui->ttzsj->setValue(dbl(s.line.newSell));
        setSerials(s.line.serials);
    }
    amountChanged();
}

// Counts the lines that hold more than blanks: two serials with an empty line between them give 2.
// An empty box gives 1, not 0.
void TRebateLineDialog::serialsChanged() {
    int n = 0;
    for (const QString& s : ui->txlh->toPlainText().split('\n', Qt::SkipEmptyParts))
        if (!s.trimmed().isEmpty()) ++n;
    ui->tjbsl->setValue(n == 0 ? 1 : n);
}

void TRebateLineDialog::amountChanged() {
    ui->lzje->setText((decOf(ui->tjbdj) * decOf(ui->tjbsl)).toString());
}

void TRebateLineDialog::btnOKClick() {
    RebateLine line;
    line.goods = m_goods;
    line.unit = decOf(ui->tjbdj);
    line.quantity = decOf(ui->tjbsl);
    line.newBuy = decOf(ui->ttzjj);
    line.newSell = decOf(ui->ttzsj);
    // The earlier price is read back from its label, which is why FormActivate() fills the label
    // even when the constructor has hidden it.
    line.earlier = Decimal::fromString(ui->gjj->text());
    line.serials = ui->txlh->toPlainText();
    line.base = m_base;
    Outcome o;
    switch (m_mode) {
    case Mode::AddStaged:
        o = StageRebateLine(m_kind, line);
        break;
    case Mode::ModiStaged:
        o = EditStagedLine(m_kind, m_id, line);
        break;
    case Mode::ModiDoc:
        o = EditRebateLine(m_kind, m_id, line);
        break;
    }
    // When refuse() returns false the dialog stays open with its entries, so the user can correct
    // them and press OK again.
    if (!refuse(o)) return;
    accept();
}
