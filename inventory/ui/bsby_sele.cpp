#include "bsby_sele.h"
#include "core/bjgl.h"
#include "core/saleshistory.h"
#include "dataaccess.h"
#include "gridkit.h"
#include "listwindow.h"
#include "picklists.h"
#include "quotelist.h"
#include "salescombos.h"
#include "serialpick.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

using namespace inventory;

namespace {
QLabel* label(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}
} // namespace

TF_Bsby_Sele::TF_Bsby_Sele(QWidget* parent) : TF_Base(parent) {
    setObjectName(QStringLiteral("TF_Bsby_Sele"));
    auto* form = new QFormLayout;
    m_goods = label(this, "lblGoodsSn");
    m_name = label(this, "lblGoodsName");
    m_spec = label(this, "lblModel");
    m_unit = label(this, "lblUnit");
    m_color = label(this, "lblGoodsColor");
    m_maker = label(this, "lblMaker");
    m_note = label(this, "lblNote");
    m_stock = label(this, "lblStock");
    form->addRow(QStringLiteral("商品编号："), m_goods);
    form->addRow(QStringLiteral("商品名称："), m_name);
    form->addRow(QStringLiteral("规格型号："), m_spec);
    form->addRow(QStringLiteral("单位："), m_unit);
    form->addRow(QStringLiteral("颜色："), m_color);
    form->addRow(QStringLiteral("生产厂商："), m_maker);
    form->addRow(QStringLiteral("备注："), m_note);
    form->addRow(QStringLiteral("当前库存："), m_stock);
    m_qty = new QLineEdit(this);
    m_qty->setObjectName(QStringLiteral("tsl"));
    m_qty->setValidator(
        new QRegularExpressionValidator(QRegularExpression("-?\\d{0,8}(\\.\\d{0,2})?"), m_qty));
    m_lineNote = new QLineEdit(this);
    m_lineNote->setObjectName(QStringLiteral("tnote"));
    m_colors = new QComboBox(this);
    m_colors->setObjectName(QStringLiteral("comColor"));
    form->addRow(QStringLiteral("数量："), m_qty);
    form->addRow(QStringLiteral("颜色："), m_colors);
    form->addRow(QStringLiteral("备注："), m_lineNote);
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("cxPage"));
    m_history = new ListModel(this);
    m_historyGrid = new QTableView(m_pages);
    m_historyGrid->setObjectName(QStringLiteral("gridHistory"));
    BindGrid(m_historyGrid, m_history, SalesHistoryColumns());
    m_pages->addTab(m_historyGrid, QStringLiteral("客户消费该商品记录"));
    auto* serialPage = new QWidget(m_pages);
    m_serials = new QPlainTextEdit(serialPage);
    m_serials->setObjectName(QStringLiteral("mSerials"));
    m_serials->setPlaceholderText(QStringLiteral("输入串号,支持手工输入或扫描输入"));
    m_serialKey = new QLineEdit(serialPage);
    m_serialKey->setObjectName(QStringLiteral("tSerialKey"));
    m_available = new QListWidget(serialPage);
    m_available->setObjectName(QStringLiteral("listSerials"));
    auto* take = new QPushButton(QStringLiteral("<<"), serialPage);
    take->setObjectName(QStringLiteral("btnTake"));
    auto* serialBox = new QHBoxLayout(serialPage);
    serialBox->addWidget(m_serials);
    serialBox->addWidget(take);
    auto* avail = new QVBoxLayout;
    avail->addWidget(new QLabel(QStringLiteral("可选串号"), serialPage));
    avail->addWidget(m_serialKey);
    avail->addWidget(m_available);
    serialBox->addLayout(avail);
    m_pages->addTab(serialPage, QStringLiteral("串号信息"));
    // "报价记录" joins as the last page, shown only when the customer has quotations of the goods.
    m_quotes = new TQuoteList(m_pages);
    m_ok = new QPushButton(QStringLiteral("确定(F5)"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_exit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    m_exit->setObjectName(QStringLiteral("btnExit"));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_exit);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(m_pages);
    main->addLayout(buttons);

    bindKeys(m_ok, m_exit);
    onClick(m_ok, &TF_Bsby_Sele::btnOKClick);
    onClick(take, &TF_Bsby_Sele::btnTakeClick);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    InstallSearchKeyFilter(m_serialKey);
    InstallSerialBoxFilter(m_serials);
    InstallSearchKeyFilter(m_lineNote);
    connect(m_serials, &QPlainTextEdit::textChanged, this, [this] { serialsChanged(); });
    connect(m_serialKey, &QLineEdit::textChanged, this, [this] { Guard([this] { loadSerials(); }); });
    StoreSerialTicks(this, m_available);
}

void TF_Bsby_Sele::setTarget(Adjust kind, LineMode mode, qint64 rowId, const QString& goodsSn,
                             const QString& warehouse) {
    m_edit = AdjustLineEdit{};
    m_edit.kind = kind;
    m_edit.mode = mode;
    m_edit.rowId = rowId;
    m_edit.goodsSn = goodsSn;
    m_edit.warehouse = warehouse;
}

void TF_Bsby_Sele::FormActivate() {
    setWindowTitle(QStringLiteral("商品信息(") + AdjustKindOf(m_edit.kind).title + QStringLiteral(")"));
    const AdjustLineStart s =
        OpenAdjustLine(m_edit.kind, m_edit.mode, m_edit.rowId, m_edit.goodsSn, m_edit.warehouse);
    m_goods->setText(m_edit.goodsSn);
    m_name->setText(s.goodsName);
    m_spec->setText(s.spec);
    m_unit->setText(s.unit);
    m_color->setText(s.color);
    m_maker->setText(s.maker);
    m_note->setText(s.goodsNote);
    m_stock->setText(s.stock.toString());
    m_colors->clear();
    ComboItems colors;
    FillCxComboFromTableBlankLast(colors, "jxc_color", "color_name", "id");
    m_colors->addItems(colors.texts());
    m_colors->setCurrentIndex(std::max(0, m_colors->findText(s.lineColor)));
    ShowStoredSerials(m_serials, s.serials);
    m_qty->setText(s.qty.toString());
    m_lineNote->setText(s.note);
    m_serialKey->clear();
    loadSerials();
    QSqlQuery sales = AdjustGoodsSales(m_edit.goodsSn);
    m_history->load(sales);
    m_quotes->showQuotes(sales::QuoteParty::Customer, m_edit.goodsSn, session().CurCustomerSn);
    m_quotes->setPriceColumns(SysParams().CanSeeSalesPrice, SysParams().CanSeeCostPrice);
    m_pages->setCurrentIndex(m_pages->indexOf(m_serials->parentWidget()));
    m_qty->setFocus();
    m_qty->selectAll();
}

void TF_Bsby_Sele::loadSerials() {
    LoadSerialPicks(m_available, m_edit.goodsSn, m_edit.warehouse, m_serialKey->text(), Qt::CaseInsensitive);
}

void TF_Bsby_Sele::serialsChanged() {
    m_qty->setText(QString::number(SerialBoxQuantity(m_serials->toPlainText())));
}

void TF_Bsby_Sele::btnTakeClick() {
    QString text = m_serials->toPlainText();
    for (int i = 0; i < m_available->count(); ++i) {
        QListWidgetItem* it = m_available->item(i);
        if (it->checkState() != Qt::Checked) continue;
        if (!text.split('\n').contains(it->text())) {
            if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
            text += it->text();
        }
        SetSerialTick(it->data(Qt::UserRole).toLongLong(), false);
    }
    m_serials->setPlainText(text);
    loadSerials();
}

void TF_Bsby_Sele::btnOKClick() {
    m_edit.qty = Decimal::fromString(m_qty->text());
    m_edit.note = m_lineNote->text();
    m_edit.color = m_colors->currentText();
    m_edit.serials = m_serials->toPlainText();
    if (!refuse(ApplyAdjustLine(m_edit))) return;
    accept();
}
