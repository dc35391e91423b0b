// The parts line dialog: price, discount, quantity and serials of one part, with its sales history
// and the customer's quotations.
#include "classtree.h"
#include "clock.h"
#include "docentry.h"
#include "docfields.h"
#include "gridkit.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "ui_wxgl_sele.h"
#include "uikit.h"
#include "wxgl.h"
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

using namespace repair;

TF_Wxgl_Sele::TF_Wxgl_Sele(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Wxgl_Sele) {
    ui->setupUi(this);
    BindGrid(ui->gridHistory, &m_history,
             {ColumnSpec{"ls_xsrq", QStringLiteral("销售日期"), 90},
              ColumnSpec{"gl_djh", QStringLiteral("单据号"), 130},
              ColumnSpec{"ls_dj", QStringLiteral("销售单价"), 80, QStringLiteral("0.00")},
              ColumnSpec{"ls_sl", QStringLiteral("数量"), 60, QStringLiteral("0.##")},
              ColumnSpec{"ls_zje", QStringLiteral("总金额"), 80, QStringLiteral("0.00")}});
    BindGrid(ui->gridQuote, &m_quotes,
             {ColumnSpec{"kb_bjrq", QStringLiteral("报价日期"), 90},
              ColumnSpec{"kb_bj", QStringLiteral("报价"), 80, QStringLiteral("0.00")},
              ColumnSpec{"g_jj", QStringLiteral("预设进价"), 80, QStringLiteral("0.00")},
              ColumnSpec{"g_sj", QStringLiteral("预设售价"), 80, QStringLiteral("0.00")},
              ColumnSpec{"u_name", QStringLiteral("报价人"), 70},
              ColumnSpec{"kb_note", QStringLiteral("备注"), 120}});
    // These handlers listen to typing only. recompute and totalTyped write into each other's
    // fields with setText, which does not fire textEdited, so the two cannot call each other in a
    // loop.
    for (QLineEdit* e : {ui->tdj, ui->tdzl, ui->tsl})
        onSignal(e, &QLineEdit::textEdited, [this] { recompute(); });
    onSignal(ui->tzje, &QLineEdit::textEdited, [this] { totalTyped(); });
    // The quantity follows the serials: three serials give 3, an emptied memo gives 1. textChanged
    // also fires when takeSerials fills the memo, so ticked serials count as well.
    onSignal(ui->memoXlh, &QPlainTextEdit::textChanged, [this] {
        const int n = int(MemoSerials(ui->memoXlh->toPlainText()).size());
        ui->tsl->setText(QString::number(n == 0 ? 1 : n));
        recompute();
    });
    InstallSearchKeyFilter(ui->tfindXlh);
    onSignal(ui->tfindXlh, &QLineEdit::textChanged, [this] { filterSerials(); });
    onClick(ui->btnSeleXlh, &TF_Wxgl_Sele::takeSerials);
    onClick(ui->btnOK, &TF_Wxgl_Sele::btnOKClick);
    bindKeys(ui->btnOK, ui->btnExit);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Wxgl_Sele::~TF_Wxgl_Sele() {
    delete ui;
}

// The memo holds one serial per line, so Enter has to start a new line there instead of moving to
// the next field.
bool TF_Wxgl_Sele::enterMovesOn(QWidget* w) const {
    return w != ui->memoXlh;
}

void TF_Wxgl_Sele::FormActivate() {
    // Stays false while the fields are being filled, so that totalTyped cannot work out a discount
    // from half-loaded values.
    m_shown = false;
    const QString mode = session().ModuleCode;
    const QString goods = session().PickedKey;
    // The module code picks the source: "wxgl_add" builds a new line with discount 1 and quantity
    // 1, "wxgl_modi2" reads an order line, and any other value reads a scratch line.
    if (mode == QLatin1String("wxgl_add")) {
        m_entry = LineEntry{};
        m_entry.goods = goods;
        m_entry.discount = Decimal(1);
        m_entry.qty = Decimal(1);
        m_entry.stock = Decimal::fromString(session().HandOverValue);
        m_entry.price = Decimal::fromString(ReadGoodsFacts(goods, kPartsWarehouse).sale.toString());
    } else {
        m_entry = ReadLineEntry(mode == QLatin1String("wxgl_modi2") ? LineMode::EditOrderLine
                                                                    : LineMode::EditScratch,
                                session().SubModuleCode.toLongLong());
    }
    // Placed after both branches, so with the setting at "1" this price also replaces the one read
    // from a stored line.
    if (SysParam("cs_xsdj") == QLatin1String("1")) m_entry.price = PartPrice(goods);
    const GoodsFacts g = ReadGoodsFacts(goods, kPartsWarehouse);
    ui->lblSn->setText(g.sn);
    ui->lblName->setText(g.name);
    ui->lblGgxh->setText(g.model);
    ui->lblDw->setText(g.unit);
    ui->lblSccs->setText(g.maker);
    ui->lblColor->setText(g.color);
    ui->lblBz->setText(g.note);
    ui->lblKc->setText(m_entry.stock.toString());
    ui->tdj->setText(m_entry.price.toString(2));
    ui->tdj->setReadOnly(!OnUnlessOff(SysParam("cs_xgdj")));
    ui->tdzl->setText(m_entry.discount.toString());
    {
        // Loading the serials must not run the handler that counts them; the quantity comes from
        // the entry itself.
        const QSignalBlocker block(ui->memoXlh);
        ui->memoXlh->setPlainText(m_entry.serials);
    }
    ui->tsl->setText(m_entry.qty.toString());
    recompute();
    // The stored total wins over the recomputed one, because a discount rounded to four places may
    // not lead back to it. Price 3000 with a typed total of 1000 stores 0.3333, which would give
    // 999.90.
    if (m_entry.mode != LineMode::NewScratch) ui->tzje->setText(m_entry.amount.toString(2));
    QSqlQuery history = PartSalesHistory(goods);
    m_history.load(history);
    QSqlQuery quotes = PartQuotes(goods, session().CurCustomerSn);
    m_quotes.load(quotes);
    ui->pages->setTabVisible(1, m_quotes.rowCount() > 0);
    ui->listXlh->clear();
    for (const QString& s : PartSerialsInStock(goods)) {
        auto* item = new QListWidgetItem(s, ui->listXlh);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    ui->tfindXlh->clear();
    ui->tsl->setFocus();
    m_shown = true;
}

// Multiplies by the unrounded net price. Price 9.99 at discount 0.95 is 9.4905: the net field
// shows 9.49, but a quantity of 100 totals 949.05 and not 949.00.
void TF_Wxgl_Sele::recompute() {
    const Decimal net = RepairAmount(ui->tdj) * RepairAmount(ui->tdzl);
    ui->tzhdj->setText(net.toString(2));
    ui->tzje->setText((net * RepairAmount(ui->tsl)).toString(2));
}

// Works backwards from a typed total to the discount. Price 100, quantity 2 and total 150 give 150
// / 200 = 0.75 and a net price of 75.00. A zero price or quantity leaves the discount alone, as
// there is nothing to divide by.
void TF_Wxgl_Sele::totalTyped() {
    if (!m_shown) return;
    const Decimal base = RepairAmount(ui->tdj) * RepairAmount(ui->tsl);
    if (base.isZero()) return;
    ui->tdzl->setText(RepairAmount(ui->tzje).divided(base, 4).toString());
    ui->tzhdj->setText((RepairAmount(ui->tdj) * RepairAmount(ui->tdzl)).toString(2));
}

// Only hides rows and leaves their ticks in place. An empty key is contained in every text and
// brings all rows back.
void TF_Wxgl_Sele::filterSerials() {
    const QString key = ui->tfindXlh->text().trimmed();
    for (int i = 0; i < ui->listXlh->count(); ++i) {
        QListWidgetItem* item = ui->listXlh->item(i);
        item->setHidden(!item->text().contains(key, Qt::CaseInsensitive));
    }
}

// Adds the ticked serials to those already in the memo, skipping duplicates. Rows hidden by the
// search are passed over and keep their ticks, so what is taken is what the operator can see.
void TF_Wxgl_Sele::takeSerials() {
    QStringList memo = MemoSerials(ui->memoXlh->toPlainText());
    for (int i = 0; i < ui->listXlh->count(); ++i) {
        QListWidgetItem* item = ui->listXlh->item(i);
        if (item->isHidden() || item->checkState() != Qt::Checked) continue;
        if (!memo.contains(item->text())) memo << item->text();
        item->setCheckState(Qt::Unchecked);
    }
    ui->memoXlh->setPlainText(memo.join(QStringLiteral("\n")));
}

void TF_Wxgl_Sele::btnOKClick() {
    // Works on a copy, so a refused save leaves m_entry as loaded. Fields not shown for editing,
    // such as the goods and the mode, travel along with it.
    LineEntry e = m_entry;
    e.price = RepairAmount(ui->tdj);
    e.discount = RepairAmount(ui->tdzl);
    e.qty = RepairAmount(ui->tsl);
    e.amount = RepairAmount(ui->tzje);
    e.serials = ui->memoXlh->toPlainText();
    // The callback lets SaveLineEntry put a question to the operator in the middle of its work
    // without opening a window itself.
    const Outcome o =
        SaveLineEntry(e, [](const QString& text, const QString& caption) { return AskYesNo(text, caption); });
    if (!refuse(o)) return;
    accept();
}
