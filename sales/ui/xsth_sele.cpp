#include "xsth_sele.h"
#include "formkit.h"
#include "picklists.h"
#include "price.h"
#include "rights.h"
#include "settingscache.h"
#include "uikit.h"
#include <QBoxLayout>
#include <QFormLayout>
#include <QPlainTextEdit>

using namespace sales;
using namespace formkit;

TF_Xsth_Sele::TF_Xsth_Sele(QWidget* parent)
    : TRecordDialog(parent), m_serials(new ListModel(this)), m_history(new ListModel(this)),
      m_quotes(new ListModel(this)) {
    setObjectName("TF_Xsth_Sele");
    setWindowTitle(QStringLiteral("商品信息(销售退货)"));
    auto* v = new QVBoxLayout(this);
    m_goods = label(this, QString(), "lblGoods");
    m_stock = label(this, QString(), "lblStock");
    v->addWidget(m_goods);
    v->addWidget(m_stock);
    auto* f = new QFormLayout;
    m_price = edit(this, "tdj");
    m_qty = edit(this, "tsl");
    m_tax = edit(this, "ttax");
    m_taxPrice = edit(this, "ttaxdj");
    m_retail = edit(this, "tlsj", true);
    m_color = named<QComboBox>(this, "comColor");
    auto* priceRow = new QHBoxLayout;
    priceRow->addWidget(m_price);
    QPushButton* choose = button(this, "btnPrice", QStringLiteral("..."));
    priceRow->addWidget(choose);
    f->addRow(QStringLiteral("退货单价："), priceRow);
    f->addRow(QStringLiteral("数量："), m_qty);
    f->addRow(QStringLiteral("税率："), m_tax);
    f->addRow(QStringLiteral("含税单价："), m_taxPrice);
    f->addRow(QStringLiteral("零售价："), m_retail);
    f->addRow(QStringLiteral("颜色："), m_color);
    // The line's fields and its serials beside the serials to choose from, the customer's purchases
    // and the quotes of the goods side by side below: stacked in one column the three grids showed a
    // row and a half each.
    auto* columns = new QHBoxLayout;
    v->addLayout(columns, 1);
    auto* left = new QVBoxLayout;
    auto* right = new QVBoxLayout;
    columns->addLayout(left, 2);
    columns->addLayout(right, 3);
    left->addLayout(f);
    m_memo = named<QPlainTextEdit>(this, "mSerials");
    m_memo->setPlaceholderText(QStringLiteral("输入串号,支持手工输入或扫描输入"));
    left->addWidget(m_memo, 1);
    right->addWidget(label(this, QStringLiteral("可选串号：")));
    m_serialKey = edit(this, "tSerialKey");
    right->addWidget(m_serialKey);
    m_serialGrid = grid(this, "gridSerials", m_serials, {{"t_xlh", QStringLiteral("串号"), 160}});
    m_serialGrid->setSelectionMode(QAbstractItemView::MultiSelection);
    right->addWidget(m_serialGrid, 1);
    QPushButton* take = button(this, "btnTake", QStringLiteral("选择串号"));
    right->addWidget(take);
    auto* lists = new QHBoxLayout;
    v->addLayout(lists, 1);
    auto* history = new QVBoxLayout;
    auto* quotes = new QVBoxLayout;
    lists->addLayout(history, 1);
    lists->addLayout(quotes, 1);
    history->addWidget(label(this, QStringLiteral("客户消费该商品记录")));
    history->addWidget(grid(this, "gridHistory", m_history,
                            {{"ls_xsrq", QStringLiteral("销售日期"), 90},
                             {"gl_djh", QStringLiteral("单据号"), 120},
                             {"ls_dj", QStringLiteral("销售单价"), 80, "0.00"},
                             {"ls_sl", QStringLiteral("数量"), 60, "0.##"},
                             {"ls_zje", QStringLiteral("总金额"), 80, "0.00"}}),
                       1);
    quotes->addWidget(label(this, QStringLiteral("报价记录")));
    quotes->addWidget(grid(this, "gridQuotes", m_quotes,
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
                            {"kb_note", QStringLiteral("备注"), 120}}),
                      1);
    auto* b = new QHBoxLayout;
    QPushButton* ok = button(this, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton* exit = button(this, "btnExit", QStringLiteral("退出(Esc)"));
    b->addWidget(ok);
    b->addWidget(exit);
    v->addLayout(b);
    resize(960, 660);
    bindButtons(ok, exit);
    onClick(ok, &TF_Xsth_Sele::btnOKClick);
    onClick(take, &TF_Xsth_Sele::btnTakeClick);
    connect(choose, &QPushButton::clicked, this, [this] {
        Guard([this] {
            // The price chooser of the sale, on this goods item.
            TF_Price& p = WindowRegistry::get<TF_Price>();
            p.setGoods(m_target.goodsSn, m_goods->text());
            if (Modal().run(p) != QDialog::Accepted) return;
            m_price->setText(p.chosen().toString(2));
            recompute();
        });
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    for (QLineEdit* e : {m_price, m_tax, m_qty})
        connect(e, &QLineEdit::textEdited, this, [this] { recompute(); });
    connect(m_taxPrice, &QLineEdit::textEdited, this, [this] { taxPriceTyped(); });
    connect(m_memo, &QPlainTextEdit::textChanged, this, [this] {
        if (m_opening) return;
        const QStringList s = MemoSerials(m_memo->toPlainText());
        m_qty->setText(QString::number(s.isEmpty() ? 1 : s.size()));
    });
    InstallSearchKeyFilter(m_serialKey);
    connect(m_serialKey, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_serials->setSearch(t, {"t_xlh"}); });
}

void TF_Xsth_Sele::FormActivate() {
    m_opening = true;
    const GoodsFacts g = ReadGoodsFacts(m_target.goodsSn, m_target.warehouseSn);
    m_goods->setText(g.sn + "  " + g.name + "  " + g.model + "  " + g.unit + "  " + g.maker);
    m_stock->setText(QStringLiteral("当前库存：") + g.stock.toString());
    ComboItems colors;
    FillCxComboFromTableBlankLast(colors, "jxc_color", "color_name", "id");
    m_color->clear();
    m_color->addItems(colors.texts());
    const LineValues v = OpenReturnLine(m_target);
    m_price->setText(v.price.toString(2));
    m_qty->setText(v.qty.toString());
    m_tax->setText(v.tax.toString(4));
    m_taxPrice->setText(v.taxPrice.toString(2));
    m_retail->setText(v.retail.toString(2));
    const int c = m_color->findText(v.color);
    m_color->setCurrentIndex(c >= 0 ? c : m_color->count() - 1);
    m_memo->setPlainText(QString(v.serials).replace("\r\n", "\n"));
    QSqlQuery s = OutSerials(m_target.goodsSn, m_target.warehouseSn);
    m_serials->load(s);
    QSqlQuery h = SalesHistory(m_target.goodsSn, m_target.customerSn);
    m_history->load(h);
    QSqlQuery quotes = Quotations(m_target.goodsSn, m_target.customerSn);
    m_quotes->load(quotes);
    m_serialKey->clear();
    const bool price = SysParams().CanSeeSalesPrice;
    m_price->setVisible(price);
    const bool changeable = StrIsTrue(SysParam("cs_xgdj")) || SysParam("cs_xgdj").isEmpty();
    m_price->setEnabled(changeable);
    findChild<QPushButton*>("btnPrice")->setVisible(price);
    findChild<QPushButton*>("btnPrice")->setEnabled(changeable);
    const bool tax = CanSeePrice(SysParam("cs_hs"), "xs");
    m_tax->setVisible(tax);
    m_taxPrice->setVisible(tax);
    m_retail->setVisible(StrIsTrue(SysParam("cs_lsj")));
    m_qty->setFocus();
    m_opening = false;
    recompute();
}

LineValues TF_Xsth_Sele::values() const {
    LineValues v;
    v.price = Decimal::fromString(m_price->text());
    v.qty = Decimal::fromString(m_qty->text());
    v.tax = Decimal::fromString(m_tax->text());
    v.taxPrice = Decimal::fromString(m_taxPrice->text());
    v.retail = Decimal::fromString(m_retail->text());
    v.color = m_color->currentText();
    v.serials = m_memo->toPlainText();
    return v;
}

void TF_Xsth_Sele::recompute() {
    if (m_opening) return;
    LineValues v = values();
    Recompute(v);
    m_taxPrice->setText(v.taxPrice.toString(2));
}

void TF_Xsth_Sele::taxPriceTyped() {
    if (m_opening) return;
    const LineValues v = values();
    const Decimal price = v.tax > Decimal() ? v.taxPrice / (Decimal(1) + v.tax / Decimal(100)) : v.taxPrice;
    m_price->setText(price.toString(2));
}

void TF_Xsth_Sele::btnOKClick() {
    if (!refuse(WriteReturnLine(m_target, values()))) return;
    accept();
}

void TF_Xsth_Sele::btnTakeClick() {
    QStringList memo = MemoSerials(m_memo->toPlainText());
    for (const QModelIndex& i : m_serialGrid->selectionModel()->selectedRows()) {
        const QString s = m_serials->text(i.row(), "t_xlh");
        if (!memo.contains(s)) memo << s;
    }
    m_serialGrid->clearSelection();
    m_memo->setPlainText(memo.join('\n'));
}
