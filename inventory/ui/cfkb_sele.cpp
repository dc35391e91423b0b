#include "cfkb_sele.h"
#include "core/cgjh_sele.h"
#include "core/purchasehistory.h"
#include "gridkit.h"
#include "defaults.h"
#include "docfields.h"
#include "listwindow.h"
#include "serialpick.h"
#include "settingscache.h"
#include "textutil.h"
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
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

TF_Cfkb_Sele::TF_Cfkb_Sele(QWidget* parent) : TF_Base(parent) {
    setObjectName(QStringLiteral("TF_Cfkb_Sele"));
    auto* form = new QFormLayout;
    m_goods = label(this, "lblGoodsSn");
    m_name = label(this, "lblGoodsName");
    m_spec = label(this, "lblModel");
    m_unit = label(this, "lblUnit");
    m_maker = label(this, "lblMaker");
    m_color = label(this, "lblGoodsColor");
    m_stock = label(this, "lblStock");
    m_note = label(this, "lblNote");
    m_preset = label(this, "lblPreset");
    m_presetCaption = new QLabel(QStringLiteral("预设进价："), this);
    m_costCaption = label(this, "lblCostCaption");
    m_whCaption = new QLabel(QStringLiteral("入库仓库："), this);
    form->addRow(QStringLiteral("商品编号："), m_goods);
    form->addRow(QStringLiteral("商品名称："), m_name);
    form->addRow(QStringLiteral("规格型号："), m_spec);
    form->addRow(QStringLiteral("单        位："), m_unit);
    form->addRow(QStringLiteral("生产厂商："), m_maker);
    form->addRow(QStringLiteral("颜        色："), m_color);
    form->addRow(QStringLiteral("当前库存："), m_stock);
    form->addRow(QStringLiteral("备        注："), m_note);
    form->addRow(m_presetCaption, m_preset);
    m_cost = new QLineEdit(this);
    m_cost->setObjectName(QStringLiteral("tcbj"));
    m_cost->setValidator(
        new QRegularExpressionValidator(QRegularExpression("-?\\d{0,12}(\\.\\d{0,6})?"), m_cost));
    m_qty = new QLineEdit(this);
    m_qty->setObjectName(QStringLiteral("tsl"));
    m_qty->setValidator(
        new QRegularExpressionValidator(QRegularExpression("-?\\d{0,8}(\\.\\d{0,2})?"), m_qty));
    m_warehouse = new QComboBox(this);
    m_warehouse->setObjectName(QStringLiteral("comCk"));
    form->addRow(m_costCaption, m_cost);
    form->addRow(QStringLiteral("数        量："), m_qty);
    form->addRow(m_whCaption, m_warehouse);
    m_serials = new QPlainTextEdit(this);
    m_serials->setObjectName(QStringLiteral("mSerials"));
    m_serials->setPlaceholderText(QStringLiteral("输入串号,支持手工输入或扫描输入"));
    m_pickBox = new QWidget(this);
    m_serialKey = new QLineEdit(m_pickBox);
    m_serialKey->setObjectName(QStringLiteral("tSerialKey"));
    m_available = new QListWidget(m_pickBox);
    m_available->setObjectName(QStringLiteral("listSerials"));
    auto* take = new QPushButton(QStringLiteral("<<"), m_pickBox);
    take->setObjectName(QStringLiteral("btnTake"));
    take->setAutoDefault(false);
    auto* pick = new QVBoxLayout(m_pickBox);
    pick->addWidget(new QLabel(QStringLiteral("可选串号："), m_pickBox));
    auto* keyRow = new QHBoxLayout;
    keyRow->addWidget(m_serialKey);
    keyRow->addWidget(take);
    pick->addLayout(keyRow);
    pick->addWidget(m_available);
    auto* serialPage = new QWidget(this);
    auto* serialBox = new QHBoxLayout(serialPage);
    serialBox->addWidget(m_serials, 1);
    serialBox->addWidget(m_pickBox, 1);
    m_history = new ListModel(this);
    m_historyGrid = new QTableView(this);
    m_historyGrid->setObjectName(QStringLiteral("gridHistory"));
    BindGrid(m_historyGrid, m_history, PurchaseHistoryColumns());
    auto* pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pcLine"));
    pages->addTab(serialPage, QStringLiteral("串号信息"));
    pages->addTab(m_historyGrid, QStringLiteral("该商品进货记录"));
    m_ok = new QPushButton(QStringLiteral("确定(F5)"), this);
    m_ok->setObjectName(QStringLiteral("btnOK"));
    m_exit = new QPushButton(QStringLiteral("退出(Esc)"), this);
    m_exit->setObjectName(QStringLiteral("btnExit"));
    for (QPushButton* b : {m_ok, m_exit})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_ok);
    buttons->addWidget(m_exit);
    auto* main = new QVBoxLayout(this);
    main->addLayout(form);
    main->addWidget(pages, 1);
    main->addLayout(buttons);

    bindKeys(m_ok, m_exit);
    onClick(m_ok, &TF_Cfkb_Sele::btnOKClick);
    onClick(take, &TF_Cfkb_Sele::btnTakeClick);
    connect(m_exit, &QPushButton::clicked, this, &QDialog::reject);
    InstallSearchKeyFilter(m_serialKey);
    connect(m_serials, &QPlainTextEdit::textChanged, this, [this] { serialsChanged(); });
    connect(m_serialKey, &QLineEdit::textChanged, this, [this] { Guard([this] { loadSerials(); }); });
    StoreSerialTicks(this, m_available);
}

void TF_Cfkb_Sele::setTarget(Assembly kind, LineMode mode, qint64 rowId, const QString& goodsSn,
                             const QString& warehouse) {
    m_edit = AssemblyLineEdit{};
    m_edit.kind = kind;
    m_edit.mode = mode;
    m_edit.rowId = rowId;
    m_edit.goodsSn = goodsSn;
    m_edit.warehouse = warehouse;
    setObjectName(kind == Assembly::Split ? QStringLiteral("TF_Cfkb_Sele") : QStringLiteral("TF_Cfkb_Sele2"));
}

void TF_Cfkb_Sele::FormActivate() {
    const bool split = m_edit.kind == Assembly::Split;
    setWindowTitle(split ? QStringLiteral("商品信息(商品拆分)") : QStringLiteral("商品信息(商品捆绑)"));
    const AssemblyLineStart s = OpenAssemblyLine(m_edit.kind, m_edit.mode, m_edit.rowId, m_edit.goodsSn);
    // A bundle line leaves the picker's warehouse, or the one its stored line names.
    if (!split && (m_edit.mode == LineMode::Entry || m_edit.mode == LineMode::Pending))
        m_edit.warehouse = s.warehouse;
    m_goods->setText(m_edit.goodsSn);
    m_name->setText(s.goodsName);
    m_spec->setText(s.spec);
    m_unit->setText(s.unit);
    m_maker->setText(s.maker);
    m_color->setText(s.color);
    m_stock->setText(s.bookStock.toString());
    m_note->setText(s.goodsNote);
    m_preset->setText(QStringLiteral("￥") + s.presetPrice.toString() + QStringLiteral("元"));
    m_costCaption->setText(split ? QStringLiteral("拆分成本：") : QStringLiteral("捆绑成本："));
    m_costCaption->setToolTip(split ? QStringLiteral("拆分成本是拆分商品的成本价") : QString());
    const bool cost = SysParams().CanSeeCostPrice;
    m_cost->setVisible(cost);
    m_costCaption->setVisible(cost);
    m_preset->setVisible(cost && split);
    m_presetCaption->setVisible(cost && split);
    m_whCaption->setVisible(split);
    m_warehouse->setVisible(split);
    m_pickBox->setVisible(!split);
    if (split) {
        FillOperatorWarehouses(m_warehouse);
        SelectTextOrFirst(m_warehouse, GetDefaultWarehouseName());
        if (!s.warehouse.isEmpty()) {
            for (int i = 0; i < m_warehouse->count(); ++i)
                if (m_warehouse->itemData(i).toString() == s.warehouse) m_warehouse->setCurrentIndex(i);
        }
    }
    ShowStoredSerials(m_serials, s.serials);
    m_cost->setText(s.cost.toString());
    m_qty->setText(s.qty.toString());
    m_serialKey->clear();
    loadSerials();
    // The goods' last purchases, whoever supplied them.
    QSqlQuery history = purchasing::PurchaseHistory(m_edit.goodsSn, QString());
    m_history->load(history);
    m_qty->setFocus();
    m_qty->selectAll();
}

void TF_Cfkb_Sele::loadSerials() {
    if (m_edit.kind == Assembly::Split) {
        const QSignalBlocker b(m_available);
        m_available->clear();
        return;
    }
    LoadSerialPicks(m_available, m_edit.goodsSn, m_edit.warehouse, m_serialKey->text(), Qt::CaseInsensitive);
}

void TF_Cfkb_Sele::serialsChanged() {
    m_qty->setText(QString::number(SerialBoxQuantity(m_serials->toPlainText())));
}

void TF_Cfkb_Sele::btnTakeClick() {
    QString text = m_serials->toPlainText();
    for (int i = 0; i < m_available->count(); ++i) {
        QListWidgetItem* it = m_available->item(i);
        if (it->checkState() != Qt::Checked) continue;
        if (!text.contains(it->text())) {
            if (!text.isEmpty() && !text.endsWith('\n')) text += '\n';
            text += it->text();
        }
        SetSerialTick(it->data(Qt::UserRole).toLongLong(), false);
    }
    m_serials->setPlainText(text);
    loadSerials();
}

void TF_Cfkb_Sele::btnOKClick() {
    m_edit.qty = Decimal::fromString(m_qty->text());
    m_edit.cost = Decimal::fromString(m_cost->text());
    m_edit.serials = m_serials->toPlainText();
    if (m_edit.kind == Assembly::Split) m_edit.warehouse = ComboCode(m_warehouse);
    if (!refuse(ApplyAssemblyLine(m_edit))) return;
    accept();
}
