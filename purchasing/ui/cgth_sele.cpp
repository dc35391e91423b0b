#include "cgth_sele.h"
#include "cgjh_add.h"
#include "docentry.h"
#include "docfields.h"
#include "picklists.h"
#include "rights.h"
#include "settingscache.h"
#include "textutil.h"
#include "uikit.h"
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace purchasing;

TF_Cgth_Sele::TF_Cgth_Sele(QWidget* parent)
    : TRecordDialog(parent), m_history(new ListModel(this)), m_quotes(new ListModel(this)) {
    setObjectName("TF_Cgth_Sele");
    setWindowTitle(QStringLiteral("商品信息(采购退货)"));
    auto* v = new QVBoxLayout(this);
    auto* group = new QFormLayout;
    v->addWidget(new QLabel(QStringLiteral("商品信息"), this));
    v->addLayout(group);
    const auto fact = [&](const QString& caption, const QString& name) {
        auto* l = NamedWidget<QLabel>(this, name);
        group->addRow(caption, l);
        return l;
    };
    m_sn = fact(QStringLiteral("商品编号："), "lblGoodsSn");
    m_name = fact(QStringLiteral("商品名称："), "lblGoodsName");
    m_model = fact(QStringLiteral("规格型号："), "lblModel");
    m_unit = fact(QStringLiteral("单位："), "lblUnit");
    m_maker = fact(QStringLiteral("生产厂商："), "lblMaker");
    m_colorLabel = fact(QStringLiteral("颜色："), "lblColor");
    m_stock = fact(QStringLiteral("当前库存："), "lblStock");
    m_note = fact(QStringLiteral("备注："), "lblNote");

    auto* in = new QGridLayout;
    v->addLayout(in);
    const auto field = [&](int row, int col, const QString& caption, const QString& name) {
        auto* l = new QLabel(caption, this);
        l->setObjectName("lbl_" + name);
        in->addWidget(l, row, col);
        auto* e = NamedWidget<QLineEdit>(this, name);
        e->setMaxLength(12);
        in->addWidget(e, row, col + 1);
        return e;
    };
    m_price = field(0, 0, QStringLiteral("退货单价："), "tgpjjj");
    m_qty = field(0, 3, QStringLiteral("数量："), "tsl");
    m_tax = field(1, 0, QStringLiteral("税率："), "ttax");
    m_percent = NamedWidget<QLabel>(this, "lblPercent");
    m_percent->setText("%");
    in->addWidget(m_percent, 1, 2);
    m_taxPrice = field(1, 3, QStringLiteral("含税单价："), "ttaxdj");
    in->addWidget(new QLabel(QStringLiteral("颜色："), this), 2, 0);
    m_color = NamedWidget<QComboBox>(this, "comColor");
    in->addWidget(m_color, 2, 1);

    m_tabs = NamedWidget<QTabWidget>(this, "cxPage");
    v->addWidget(m_tabs);
    m_historyGrid = NamedWidget<QTableView>(m_tabs, "gridHistory");
    m_tabs->addTab(m_historyGrid, QStringLiteral("该商品进货记录"));
    m_quoteGrid = NamedWidget<QTableView>(m_tabs, "gridQuotes");
    m_tabs->addTab(m_quoteGrid, QStringLiteral("报价记录"));
    auto* serialTab = new QWidget(m_tabs);
    auto* sv = new QHBoxLayout(serialTab);
    m_serials = NamedWidget<QPlainTextEdit>(serialTab, "mSerials");
    m_serials->setPlaceholderText(QStringLiteral("输入串号,支持手工输入或扫描输入"));
    sv->addWidget(m_serials);
    auto* pickSide = new QVBoxLayout;
    sv->addLayout(pickSide);
    m_serialKey = NamedWidget<QLineEdit>(serialTab, "tSerialKey");
    pickSide->addWidget(m_serialKey);
    m_stockSerials = NamedWidget<QListWidget>(serialTab, "listSerials");
    pickSide->addWidget(m_stockSerials);
    QPushButton* take = NamedButton(serialTab, "btnSerials", QStringLiteral("可选串号："));
    pickSide->addWidget(take);
    m_tabs->addTab(serialTab, QStringLiteral("串号信息"));
    BindGrid(m_historyGrid, m_history, PurchaseHistoryColumns());
    BindGrid(m_quoteGrid, m_quotes, SupplierQuoteColumns());

    auto* b = new QHBoxLayout;
    v->addLayout(b);
    b->addStretch();
    QPushButton* ok = NamedButton(this, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton* exit = NamedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    b->addWidget(ok);
    b->addWidget(exit);
    bindButtons(ok, exit);
    onClick(ok, &TF_Cgth_Sele::btnOKClick);
    onClick(take, &TF_Cgth_Sele::btnSerialsClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_price, &QLineEdit::textEdited, this, [this] { priceChanged(); });
    connect(m_tax, &QLineEdit::textEdited, this, [this] { priceChanged(); });
    connect(m_taxPrice, &QLineEdit::textEdited, this, [this] { taxPriceTyped(); });
    connect(m_serials, &QPlainTextEdit::textChanged, this, [this] {
        if (!m_opening) serialsChanged();
    });
    connect(m_serialKey, &QLineEdit::textChanged, this, [this] { Guard([this] { loadSerials(); }); });
    connect(m_historyGrid, &QTableView::doubleClicked, this, [this] { historyChosen(); });
    connect(m_quoteGrid, &QTableView::doubleClicked, this, [this] { quoteChosen(); });
    InstallSearchKeyFilter(m_serialKey);
    m_serials->installEventFilter(this);
}

void TF_Cgth_Sele::FormActivate() {
    m_opening = true;
    const GoodsFacts g = ReadGoodsFacts(m_target.goodsSn, m_target.context.warehouseSn);
    ShowGoodsFacts(g, {m_sn, m_name, m_model, m_unit, m_maker, m_colorLabel, m_note, m_stock});
    ComboItems colors;
    FillCxComboFromTableBlankLast(colors, "jxc_color", "color_name", "id");
    m_color->clear();
    m_color->addItems(colors.texts());
    QSqlQuery h = PurchaseHistory(m_target.goodsSn, m_target.context.supplierSn);
    m_history->load(h);
    QSqlQuery q = SupplierQuotes(m_target.goodsSn, m_target.context.supplierSn);
    m_quotes->load(q);
    ClearSerialTicks(m_target.goodsSn);
    m_serialKey->clear();
    loadSerials();
    m_tabs->setCurrentIndex(2);

    const LineValues v = OpenReturnLine(m_target);
    m_price->setText(v.price.toString());
    m_qty->setText(v.qty.toString());
    m_tax->setText(v.tax.toString());
    m_taxPrice->setText(v.taxPrice.toString());
    const int c = m_color->findText(v.color);
    m_color->setCurrentIndex(c >= 0 ? c : m_color->count() - 1);
    m_serials->setPlainText(QString(v.serials).replace("\r\n", "\n"));

    const bool price = SysParams().CanSeeCostPrice;
    m_price->setVisible(price);
    findChild<QLabel*>("lbl_tgpjjj")->setVisible(price);
    m_tabs->setTabVisible(0, price);
    m_tabs->setTabVisible(1, price);
    const bool tax = CanSeePrice(SysParam("cs_hs"), "cj");
    for (QWidget* w : std::initializer_list<QWidget*>{
             m_tax, m_taxPrice, m_percent, findChild<QLabel*>("lbl_ttax"), findChild<QLabel*>("lbl_ttaxdj")})
        w->setVisible(tax);
    m_qty->setFocus();
    m_opening = false;
}

bool TF_Cgth_Sele::enterMovesOn(QWidget* focused) const {
    // Enter in the serial list starts the next serial.
    return focused != m_serials && TRecordDialog::enterMovesOn(focused);
}

bool TF_Cgth_Sele::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_serials && event->type() == QEvent::KeyRelease) {
        const int k = static_cast<QKeyEvent*>(event)->key();
        if (k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Backspace || k == Qt::Key_Space ||
            k == Qt::Key_Delete) {
            // Blank lines are dropped; the line just started by Enter stays.
            QStringList lines = m_serials->toPlainText().split('\n');
            const bool trailing = !lines.isEmpty() && lines.last().trimmed().isEmpty() &&
                                  (k == Qt::Key_Return || k == Qt::Key_Enter);
            lines.removeIf([](const QString& l) { return l.trimmed().isEmpty(); });
            const QString clean = lines.join('\n') + (trailing && !lines.isEmpty() ? "\n" : "");
            if (clean != m_serials->toPlainText()) {
                m_serials->setPlainText(clean);
                m_serials->moveCursor(QTextCursor::End);
            }
        }
    }
    return TRecordDialog::eventFilter(watched, event);
}

LineValues TF_Cgth_Sele::values() const {
    LineValues v;
    v.price = Decimal::fromString(m_price->text());
    v.qty = Decimal::fromString(m_qty->text());
    v.tax = Decimal::fromString(m_tax->text());
    v.taxPrice = Decimal::fromString(m_taxPrice->text());
    v.color = m_color->currentText();
    v.serials = ReplaceSpecialChars2(m_serials->toPlainText().trimmed());
    return v;
}

void TF_Cgth_Sele::priceChanged() {
    LineValues v = values();
    ApplyTax(v);
    m_taxPrice->setText(v.taxPrice.toString());
}

void TF_Cgth_Sele::taxPriceTyped() {
    LineValues v = values();
    ApplyTypedTaxPrice(v);
    m_price->setText(v.price.toString());
}

void TF_Cgth_Sele::serialsChanged() {
    const QStringList s = MemoSerials(m_serials->toPlainText());
    m_qty->setText(QString::number(s.isEmpty() ? 1 : s.size()));
}

void TF_Cgth_Sele::loadSerials() {
    const QSignalBlocker block(m_stockSerials);
    m_stockSerials->clear();
    const QString key = ReplaceSpecialChars(m_serialKey->text().trimmed());
    QSqlQuery q = SerialsInStock(m_target.goodsSn, m_target.context.warehouseSn);
    while (q.next()) {
        const QString serial = ValueText(q.value(1));
        if (!key.isEmpty() && !serial.contains(key, Qt::CaseInsensitive)) continue;
        auto* it = new QListWidgetItem(serial, m_stockSerials);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
}

void TF_Cgth_Sele::btnSerialsClick() {
    QStringList ticked;
    for (int i = 0; i < m_stockSerials->count(); ++i) {
        QListWidgetItem* it = m_stockSerials->item(i);
        if (it->checkState() != Qt::Checked) continue;
        ticked << it->text();
        it->setCheckState(Qt::Unchecked);
    }
    m_serials->setPlainText(AppendSerials(m_serials->toPlainText(), ticked));
}

void TF_Cgth_Sele::historyChosen() {
    if (TakeHistoryRow(m_historyGrid, *m_history, m_price, m_qty, m_tax)) priceChanged();
}

void TF_Cgth_Sele::quoteChosen() {
    if (TakeQuoteRow(m_quoteGrid, *m_quotes, m_price, m_tax)) priceChanged();
}

void TF_Cgth_Sele::btnOKClick() {
    if (!refuse(WriteReturnLine(m_target, values()))) return;
    accept();
}
