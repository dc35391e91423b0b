#include "kcpd_sele.h"
#include "core/kcdb.h"
#include "serialpick.h"
#include "textutil.h"
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace inventory;

namespace {
QLabel* named(const char* name, QWidget* parent) {
    auto* l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    return l;
}
} // namespace

TF_Kcpd_Sele::TF_Kcpd_Sele(QWidget* parent) : TF_Base(parent) {
    setWindowTitle(QStringLiteral("盘点商品设置"));
    auto* root = new QVBoxLayout(this);
    auto* info = new QGroupBox(QStringLiteral("商品信息"), this);
    auto* form = new QFormLayout(info);
    m_goodsSn = named("lblGoodsSn", info);
    m_goodsName = named("lblGoodsName", info);
    m_spec = named("lblModel", info);
    m_unit = named("lblUnit", info);
    m_color = named("lblGoodsColor", info);
    m_maker = named("lblMaker", info);
    m_stock = named("lblStock", info);
    m_note = named("lblNote", info);
    form->addRow(QStringLiteral("商品编号："), m_goodsSn);
    form->addRow(QStringLiteral("商品名称："), m_goodsName);
    form->addRow(QStringLiteral("规格型号："), m_spec);
    form->addRow(QStringLiteral("单        位："), m_unit);
    form->addRow(QStringLiteral("颜        色："), m_color);
    form->addRow(QStringLiteral("生产厂商："), m_maker);
    form->addRow(QStringLiteral("当前库存："), m_stock);
    form->addRow(QStringLiteral("备        注："), m_note);
    m_qty = new QLineEdit(info);
    m_qty->setObjectName("tsl");
    m_qty->setMaxLength(9);
    m_qty->setValidator(
        new QRegularExpressionValidator(QRegularExpression("-?\\d{0,8}(\\.\\d{0,2})?"), m_qty));
    form->addRow(QStringLiteral("盘点数量："), m_qty);
    root->addWidget(info);

    auto* serialBox = new QGroupBox(QStringLiteral("串号信息"), this);
    auto* sl = new QHBoxLayout(serialBox);
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(QStringLiteral("输入串号,支持手工输入或扫描输入"), serialBox));
    m_serials = new QPlainTextEdit(serialBox);
    m_serials->setObjectName("mSerials");
    left->addWidget(m_serials);
    sl->addLayout(left);
    m_take = new QPushButton(QStringLiteral("<<"), serialBox);
    m_take->setObjectName("btnTake");
    sl->addWidget(m_take);
    auto* right = new QVBoxLayout;
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("可选串号："), serialBox));
    m_serialKey = new QLineEdit(serialBox);
    m_serialKey->setObjectName("tSerialKey");
    filter->addWidget(m_serialKey);
    right->addLayout(filter);
    m_available = new QListWidget(serialBox);
    m_available->setObjectName("listSerials");
    right->addWidget(m_available);
    sl->addLayout(right);
    root->addWidget(serialBox);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    m_ok = new QPushButton(QStringLiteral("确定(F5)"), this);
    m_ok->setObjectName("btnOK");
    m_exit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    m_exit->setObjectName("btnExit");
    buttons->addWidget(m_ok);
    buttons->addWidget(m_exit);
    root->addLayout(buttons);

    bindKeys(m_ok, m_exit);
    onClick(m_ok, &TF_Kcpd_Sele::btnOKClick);
    onClick(m_take, &TF_Kcpd_Sele::btnTakeClick);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    InstallSerialBoxFilter(m_serials);
    connect(m_serials, &QPlainTextEdit::textChanged, this, [this] { serialsChanged(); });
    connect(m_serialKey, &QLineEdit::textChanged, this, [this] { Guard([this] { loadSerials(); }); });
    StoreSerialTicks(this, m_available);
}

void TF_Kcpd_Sele::setTarget(CountMode mode, qint64 rowId, const QString& goodsSn, const QString& warehouse) {
    m_edit = CountEdit{};
    m_edit.mode = mode;
    m_edit.rowId = rowId;
    m_edit.goodsSn = goodsSn;
    m_edit.warehouse = warehouse;
}

void TF_Kcpd_Sele::FormActivate() {
    m_edit.start = OpenCountEditor(m_edit.mode, m_edit.rowId, m_edit.goodsSn, m_edit.warehouse);
    const CountStart& s = m_edit.start;
    m_goodsSn->setText(m_edit.goodsSn);
    m_goodsName->setText(s.goodsName);
    m_spec->setText(s.spec);
    m_unit->setText(s.unit);
    m_color->setText(s.color);
    m_maker->setText(s.maker);
    m_note->setText(s.goodsNote);
    m_stock->setText(s.stock.toString());
    ShowStoredSerials(m_serials, s.serials);
    m_qty->setText(s.qty.toString());
    m_serialKey->clear();
    loadSerials();
    m_qty->setFocus();
    m_qty->selectAll();
}

void TF_Kcpd_Sele::loadSerials() {
    LoadSerialPicks(m_available, m_edit.goodsSn, m_edit.warehouse, m_serialKey->text(), Qt::CaseSensitive);
}

void TF_Kcpd_Sele::btnTakeClick() {
    QString text = m_serials->toPlainText();
    for (int i = 0; i < m_available->count(); ++i) {
        QListWidgetItem* it = m_available->item(i);
        if (it->checkState() != Qt::Checked) continue;
        if (!text.contains(it->text()))
            text += (text.isEmpty() || text.endsWith('\n') ? "" : "\n") + it->text();
        it->setCheckState(Qt::Unchecked);
    }
    m_serials->setPlainText(text);
}

void TF_Kcpd_Sele::serialsChanged() {
    m_qty->setText(QuantityOfSerialText(m_serials->toPlainText()).toString());
}

void TF_Kcpd_Sele::btnOKClick() {
    m_edit.qty = Decimal::fromString(m_qty->text().trimmed());
    m_edit.serials = m_serials->toPlainText();
    if (!refuse(ApplyCountEdit(m_edit))) return;
    accept();
}
