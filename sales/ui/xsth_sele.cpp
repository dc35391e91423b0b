/*
 * Edits one line of a customer return: price, tax, quantity, colour and serials, with the serials
 * to choose from, the sales history and the quotes beside them. FormActivate loads everything for
 * the target, which must be set beforehand; values() reads the fields back and btnOKClick passes
 * them to WriteReturnLine. The price and the taxed price follow each other through recompute and
 * taxPriceTyped, and the serial memo drives the quantity. The flag m_opening silences these
 * handlers while the fields are being filled.
 */
#include "xsth_sele.h"
#include "gridkit.h"
#include "picklists.h"
#include "price.h"
#include "rights.h"
#include "settingscache.h"
#include "ui_xsth_sele.h"
#include "uikit.h"

using namespace sales;

TF_Xsth_Sele::TF_Xsth_Sele(QWidget* parent)
    : TRecordDialog(parent), ui(new Ui::TF_Xsth_Sele), m_serials(new ListModel(this)),
      m_history(new ListModel(this)), m_quotes(new ListModel(this)) {
    ui->setupUi(this);
    // The line's fields and its serials beside the serials to choose from, the customer's purchases
    // and the quotes of the goods side by side below: stacked in one column the three grids showed a
    // row and a half each.
    BindGrid(ui->gridSerials, m_serials, {{"t_xlh", QStringLiteral("串号"), 160}});
    // Several serials can be marked and then taken over together by btnTakeClick.
    ui->gridSerials->setSelectionMode(QAbstractItemView::MultiSelection);
    BindGrid(ui->gridHistory, m_history,
             {{"ls_xsrq", QStringLiteral("销售日期"), 90},
              {"gl_djh", QStringLiteral("单据号"), 120},
              {"ls_dj", QStringLiteral("销售单价"), 80, "0.00"},
              {"ls_sl", QStringLiteral("数量"), 60, "0.##"},
              {"ls_zje", QStringLiteral("总金额"), 80, "0.00"}});
    BindGrid(ui->gridQuotes, m_quotes,
             {{"kb_bjrq", QStringLiteral("报价日期"), 90},
              {"kb_bj", QStringLiteral("报价"), 80, "0.00"},
              {"g_jj",
               QStringLiteral("预设进价"),
               80,
               "0.00",
               FooterKind::None,
               {},
               {},
               [] { return SysParams().CanSeeCostPrice; }},
              {"g_sj", QStringLiteral("预设售价"), 80, "0.00"},
              {"u_name", QStringLiteral("报价人"), 70},
              {"kb_note", QStringLiteral("备注"), 120}});
    bindButtons(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Xsth_Sele::btnOKClick);
    onClick(ui->btnTake, &TF_Xsth_Sele::btnTakeClick);
    onClick(ui->btnPrice, &TF_Xsth_Sele::btnPriceClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // These react to typing only; a price or quantity set by code does not start a calculation.
    for (QLineEdit* e : {ui->tdj, ui->ttax, ui->tsl})
        onSignal(e, &QLineEdit::textEdited, [this] { recompute(); });
    // Typing a taxed price writes tdj by setText, which raises no textEdited. Were textChanged
    // used instead, recompute would overwrite the taxed price still being typed.
    onSignal(ui->ttaxdj, &QLineEdit::textEdited, [this] { taxPriceTyped(); });
    onSignal(ui->mSerials, &QPlainTextEdit::textChanged, [this] { serialsTyped(); });
    InstallSearchKeyFilter(ui->tSerialKey);
    onSignal(ui->tSerialKey, &QLineEdit::textChanged,
             [this](const QString& t) { m_serials->setSearch(t, {"t_xlh"}); });
}

TF_Xsth_Sele::~TF_Xsth_Sele() {
    delete ui;
}

void TF_Xsth_Sele::btnPriceClick() {
    // The price chooser of the sale, on this goods item.
    TF_Price& p = WindowRegistry::get<TF_Price>();
    p.setGoods(m_target.goodsSn, ui->lblGoods->text());
    if (Modal().run(p) != QDialog::Accepted) return;
    // setText does not raise textEdited, so the taxed price has to be recomputed explicitly.
    ui->tdj->setText(p.chosen().toString(2));
    recompute();
}

void TF_Xsth_Sele::serialsTyped() {
    if (m_opening) return;
    const QStringList s = MemoSerials(ui->mSerials->toPlainText());
    // The quantity follows the number of serials: three serials give 3, and an emptied memo gives
    // 1, not 0.
    ui->tsl->setText(QString::number(s.isEmpty() ? 1 : s.size()));
}

void TF_Xsth_Sele::FormActivate() {
    // Filling the memo raises textChanged. Without the flag, a line with quantity 5 and no serials
    // would have its quantity turned into 1 while opening.
    m_opening = true;
    const GoodsFacts g = ReadGoodsFacts(m_target.goodsSn, m_target.warehouseSn);
    ui->lblGoods->setText(g.sn + "  " + g.name + "  " + g.model + "  " + g.unit + "  " + g.maker);
    ui->lblStock->setText(QStringLiteral("当前库存：") + g.stock.toString());
    ComboItems colors;
    FillCxComboFromTableBlankLast(colors, "jxc_color", "color_name", "id");
    ui->comColor->clear();
    ui->comColor->addItems(colors.texts());
    const LineValues v = OpenReturnLine(m_target);
    ui->tdj->setText(v.price.toString(2));
    ui->tsl->setText(v.qty.toString());
    ui->ttax->setText(v.tax.toString(4));
    ui->ttaxdj->setText(v.taxPrice.toString(2));
    ui->tlsj->setText(v.retail.toString(2));
    const int c = ui->comColor->findText(v.color);
    // A colour not found in the list falls back to the last entry; an empty list gives -1, which
    // means no selection.
    ui->comColor->setCurrentIndex(c >= 0 ? c : ui->comColor->count() - 1);
    // The stored line breaks are reduced to a single newline, the separator btnTakeClick also uses
    // when it joins the memo.
    ui->mSerials->setPlainText(QString(v.serials).replace("\r\n", "\n"));
    QSqlQuery s = OutSerials(m_target.goodsSn, m_target.warehouseSn);
    m_serials->load(s);
    QSqlQuery h = SalesHistory(m_target.goodsSn, m_target.customerSn);
    m_history->load(h);
    QSqlQuery quotes = Quotations(m_target.goodsSn, m_target.customerSn);
    m_quotes->load(quotes);
    ui->tSerialKey->clear();
    const bool price = SysParams().CanSeeSalesPrice;
    ui->tdj->setVisible(price);
    // A setting that is empty counts as permission; only a value that is filled in and not true
    // locks the price.
    const bool changeable = StrIsTrue(SysParam("cs_xgdj")) || SysParam("cs_xgdj").isEmpty();
    ui->tdj->setEnabled(changeable);
    ui->btnPrice->setVisible(price);
    ui->btnPrice->setEnabled(changeable);
    const bool tax = CanSeePrice(SysParam("cs_hs"), "xs");
    ui->ttax->setVisible(tax);
    ui->ttaxdj->setVisible(tax);
    ui->tlsj->setVisible(StrIsTrue(SysParam("cs_lsj")));
    ui->tsl->setFocus();
    // The flag has to fall before recompute, which would otherwise return at once.
    m_opening = false;
    recompute();
}

LineValues TF_Xsth_Sele::values() const {
    LineValues v;
    v.price = Decimal::fromString(ui->tdj->text());
    v.qty = Decimal::fromString(ui->tsl->text());
    v.tax = Decimal::fromString(ui->ttax->text());
    v.taxPrice = Decimal::fromString(ui->ttaxdj->text());
    v.retail = Decimal::fromString(ui->tlsj->text());
    v.color = ui->comColor->currentText();
    v.serials = ui->mSerials->toPlainText();
    return v;
}

void TF_Xsth_Sele::recompute() {
    if (m_opening) return;
    LineValues v = values();
    Recompute(v);
    // Only the taxed price is written back, so the fields the operator types in keep their text
    // and cursor.
    ui->ttaxdj->setText(v.taxPrice.toString(2));
}

void TF_Xsth_Sele::taxPriceTyped() {
    if (m_opening) return;
    const LineValues v = values();
    // Takes the tax out of the typed price: 113 at a tax of 13 gives 113 / 1.13 = 100.00. Without
    // a positive tax both prices are equal.
    const Decimal price = v.tax > Decimal() ? v.taxPrice / (Decimal(1) + v.tax / Decimal(100)) : v.taxPrice;
    ui->tdj->setText(price.toString(2));
}

void TF_Xsth_Sele::btnOKClick() {
    // A false result means the line was not accepted; the dialog then stays open with the input
    // intact.
    if (!refuse(WriteReturnLine(m_target, values()))) return;
    accept();
}

void TF_Xsth_Sele::btnTakeClick() {
    QStringList memo = MemoSerials(ui->mSerials->toPlainText());
    for (const QModelIndex& i : ui->gridSerials->selectionModel()->selectedRows()) {
        const QString s = m_serials->text(i.row(), "t_xlh");
        // Serials already in the memo are skipped: A and B with B and C marked become A, B and C.
        if (!memo.contains(s)) memo << s;
    }
    ui->gridSerials->clearSelection();
    // Replacing the text raises textChanged, through which serialsTyped brings the quantity up to
    // date.
    ui->mSerials->setPlainText(memo.join('\n'));
}
