#include "stocktools.h"
#include "docentry.h"
#include "clock.h"
#include "core/kccx.h"
#include "gridkit.h"
#include "menuregistry.h"
#include "salescombos.h"
#include "session.h"
#include "toolwidgets.h"
#include "uikit.h"
#include <QComboBox>
#include <QDateEdit>
#include <QDoubleValidator>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

using namespace inventory;

namespace {
const QString kQty = QStringLiteral("0.00;-0.00");

QLabel* valueLabel(QWidget* parent, const char* name) {
    auto* l = new QLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}
} // namespace

// ---- 库存核对

TF_kccx_Hd::TF_kccx_Hd(QWidget* parent) : TF_Base(parent) {
    setObjectName("TF_kccx_Hd");
    setWindowTitle(QStringLiteral("库存核对"));
    resize(900, 560);
    auto* v = new QVBoxLayout(this);
    for (const QString& t :
         {QStringLiteral("说明："),
          QStringLiteral("下表中列出的是库存数量与进销存统计表中的结存数量不符的信息。"),
          QStringLiteral("出现库存数量不符的信息时，可以通过重新计算功能，重新计算进销存统计表的结存数量。"),
          QStringLiteral("重新计算后库存数量仍然不符时，可以使用库存同步功能进行库存调整。")})
        v->addWidget(new QLabel(t, this));
    auto* filter = new QHBoxLayout;
    filter->addWidget(new QLabel(QStringLiteral("请输入商品名称或编号或规格颜色或仓库名称："), this));
    m_key = new QLineEdit(this);
    m_key->setObjectName("tKey");
    InstallSearchKeyFilter(m_key);
    filter->addWidget(m_key);
    filter->addWidget(new QLabel(QStringLiteral("当前仓库："), this));
    m_ck = new QComboBox(this);
    m_ck->setObjectName("comCk");
    filter->addWidget(m_ck);
    QPushButton* search = NamedButton(this, "btnSearch", QStringLiteral("查询(F2)"));
    filter->addWidget(search);
    v->addLayout(filter);
    m_grid = new QTableView(this);
    m_grid->setObjectName("gridCheck");
    m_model = new ListModel(this);
    BindGrid(
        m_grid, m_model,
        {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"g_name", QStringLiteral("商品名称"), 150},
         {"dw_name", QStringLiteral("单位"), 50},
         {"gg_name", QStringLiteral("规格型号"), 80},
         {"color_name", QStringLiteral("颜色"), 60},
         {"ck_name", QStringLiteral("所在仓库"), 90},
         {"kc_sl", QStringLiteral("当前库存"), 80, kQty, FooterKind::Sum},
         {"kc_zsl", QStringLiteral("帐面库存(含未入库)"), 110, kQty, FooterKind::None, {}, {}, BookStockMode},
         {"gl_kc", QStringLiteral("结存数量"), 80, kQty, FooterKind::Sum}});
    v->addWidget(m_grid);
    m_footer = valueLabel(this, "lblFooter");
    v->addWidget(m_footer);
    QPushButton* recalc = NamedButton(this, "btnRecalc", QStringLiteral("重新计算"));
    m_sync = NamedButton(this, "btnSync", QStringLiteral("库存同步"));
    m_export = NamedButton(this, "btnExport", QStringLiteral("导出"));
    QPushButton* exit = NamedButton(this, "btnExit", QStringLiteral("退出"));
    v->addLayout(ButtonRow({recalc, m_sync, m_export, exit}));
    onClick(search, &TF_kccx_Hd::btnSearchClick);
    onClick(recalc, &TF_kccx_Hd::btnRecalcClick);
    onClick(m_sync, &TF_kccx_Hd::btnSyncClick);
    connect(m_export, &QPushButton::clicked, this, [this] {
        Guard([this] {
            if (m_model->rowCount() > 0) ExportGrid(this, m_grid, *m_model);
        });
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    bindKeys(nullptr, exit);
}

void TF_kccx_Hd::FormActivate() {
    m_key->clear();
    FillCombo(m_ck, StockWarehouses(true));
    if (m_ck->count() > 0) m_ck->setCurrentIndex(0);
    btnSearchClick();
}

bool TF_kccx_Hd::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    Guard([this] { btnSearchClick(); });
    return true;
}

void TF_kccx_Hd::btnSearchClick() {
    QSqlQuery q = StockCheckList(ComboCode(m_ck), m_key->text());
    m_model->load(q);
    ApplyColumnRules(m_grid, *m_model);
    m_footer->setText(GridFooterText(*m_model));
}

void TF_kccx_Hd::btnRecalcClick() {
    Modal().run(WindowRegistry::get<TF_Kccx_Js>());
    btnSearchClick();
}

void TF_kccx_Hd::btnSyncClick() {
    if (m_model->rowCount() == 0) return;
    TF_Kccx_Tb& d = WindowRegistry::get<TF_Kccx_Tb>();
    d.setFilter(ComboCode(m_ck), m_key->text());
    Modal().run(d);
    btnSearchClick();
}

// ---- 重新计算结存数据

TF_Kccx_Js::TF_Kccx_Js(QWidget* parent) : TF_Base(parent) {
    setObjectName("TF_Kccx_Js");
    setWindowTitle(QStringLiteral("重新计算结存数据"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_date = new QDateEdit(this);
    m_date->setObjectName("dateStart");
    m_date->setDisplayFormat("yyyy-MM-dd");
    m_date->setCalendarPopup(true);
    f->addRow(QStringLiteral("开始计算日期："), m_date);
    m_ck = new QComboBox(this);
    m_ck->setObjectName("comCk");
    f->addRow(QStringLiteral("当前仓库："), m_ck);
    v->addLayout(f);
    auto* g = new QGroupBox(QStringLiteral("重新计算进销存统计说明"), this);
    auto* gl = new QVBoxLayout(g);
    for (const QString& t :
         {QStringLiteral("1、只有在进销存统计的期初、期末数据不符时，才需要使用本功能。"),
          QStringLiteral("2、当前库存查询中的库存数量与商品资料中的库存数量不符时，也可以使用本功能。"),
          QStringLiteral("3、重新计算从开始计算日期起重算进销存统计表的结存数量和库存均价。"),
          QStringLiteral("4、重新计算会同时更新商品的库存总数和各仓库的销售数量。"),
          QStringLiteral("5、重新计算会修改数据，并且不可恢复。计算前请做好备份。")})
        gl->addWidget(new QLabel(t, g));
    v->addWidget(g);
    QPushButton* ok = NamedButton(this, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton* exit = NamedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    v->addLayout(ButtonRow({ok, exit}));
    onClick(ok, &TF_Kccx_Js::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

void TF_Kccx_Js::FormActivate() {
    const QDate today = Clock::now().date();
    m_date->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    FillCombo(m_ck, StockWarehouses(true));
    if (m_ck->count() > 0) m_ck->setCurrentIndex(0);
}

void TF_Kccx_Js::btnOKClick() {
    if (!AskYesNo(
            QStringLiteral("重新计算会修改期末结存及其他数据，\r\n\r\n并且不可恢复。现在是否重新计算？"))) {
        reject();
        return;
    }
    const QString refusal = RecalcStockFigures(DateText(m_date->date()), ComboCode(m_ck));
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    ShowInfo(QStringLiteral("重新计算完成！"));
    accept();
}

// ---- 库存同步

TF_Kccx_Tb::TF_Kccx_Tb(QWidget* parent) : TF_Base(parent) {
    setObjectName("TF_Kccx_Tb");
    setWindowTitle(QStringLiteral("库存同步"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_way = new QComboBox(this);
    m_way->setObjectName("comWay");
    f->addRow(QStringLiteral("选择数据同步方式："), m_way);
    v->addLayout(f);
    auto* g = new QGroupBox(QStringLiteral("库存数据同步说明"), this);
    auto* gl = new QVBoxLayout(g);
    for (const QString& t :
         {QStringLiteral("1、用结存数量替换库存数量：把库存数量改为进销存统计表中的结存数量。"),
          QStringLiteral(
              "2、用库存数量替换结存数量：在进销存统计表中增加一条同步记录，使结存数量等于库存数量。"),
          QStringLiteral("3、库存同步会修改数据，并且不可恢复。同步前请做好备份。")})
        gl->addWidget(new QLabel(t, g));
    v->addWidget(g);
    QPushButton* ok = NamedButton(this, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton* exit = NamedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    v->addLayout(ButtonRow({ok, exit}));
    onClick(ok, &TF_Kccx_Tb::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

void TF_Kccx_Tb::setFilter(const QString& warehouseSn, const QString& keyword) {
    m_warehouse = warehouseSn;
    m_keyword = keyword;
}

void TF_Kccx_Tb::FormActivate() {
    m_way->clear();
    for (SyncWay w : SyncWays())
        m_way->addItem(SyncWayText(w), int(w));
    m_way->setCurrentIndex(0);
}

void TF_Kccx_Tb::btnOKClick() {
    if (!AskYesNo(QStringLiteral("库存数据同步将修改商品的库存，\r\n\r\n并且不可恢复。现在是否同步？"))) {
        reject();
        return;
    }
    const QString refusal = SyncStock(SyncWay(m_way->currentData().toInt()), m_warehouse, m_keyword);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    ShowInfo(QStringLiteral("同步完成！"));
    accept();
}

// ---- 修改当前库存均价

TF_Kccx_Jj::TF_Kccx_Jj(QWidget* parent) : TF_Base(parent) {
    setObjectName("TF_Kccx_Jj");
    setWindowTitle(QStringLiteral("修改当前库存均价"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGroupBox(QStringLiteral("库存商品信息"), this);
    auto* f = new QFormLayout(g);
    m_sn = valueLabel(g, "lblGoodsSn");
    m_name = valueLabel(g, "lblGoodsName");
    m_ck = valueLabel(g, "lblWarehouse");
    m_avg = valueLabel(g, "lblAverage");
    f->addRow(QStringLiteral("商品编号："), m_sn);
    f->addRow(QStringLiteral("商品名称："), m_name);
    f->addRow(QStringLiteral("仓库名称："), m_ck);
    auto* avgRow = new QHBoxLayout;
    avgRow->addWidget(m_avg);
    avgRow->addWidget(new QLabel(QStringLiteral("(元)"), g));
    f->addRow(QStringLiteral("当前均价："), avgRow);
    v->addWidget(g);
    auto* pf = new QFormLayout;
    m_price = new QLineEdit(this);
    m_price->setObjectName("tPrice");
    m_price->setMaxLength(9);
    auto* val = new QDoubleValidator(-999999.99, 9999999.99, 2, m_price);
    val->setNotation(QDoubleValidator::StandardNotation);
    m_price->setValidator(val);
    pf->addRow(QStringLiteral("新均价："), m_price);
    v->addLayout(pf);
    v->addWidget(new QLabel(
        QStringLiteral("(注意：因为成本均价是由程序累计计算得到，在计算销售利润的时候会用到。所以，成本均价"),
        this));
    v->addWidget(new QLabel(QStringLiteral("不建议经常手动修改。)"), this));
    QPushButton* ok = NamedButton(this, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton* exit = NamedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    v->addLayout(ButtonRow({ok, exit}));
    onClick(ok, &TF_Kccx_Jj::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

void TF_Kccx_Jj::FormActivate() {
    const Session& s = session();
    m_goods = s.PickedKey;
    m_warehouse = s.ContextCode.isEmpty() ? kAllCode : s.ContextCode;
    m_sn->setText(m_goods);
    m_name->setText(ReadGoodsFacts(m_goods, QString()).name);
    m_ck->setText(m_warehouse == kAllCode ? QStringLiteral("所有仓库") : WarehouseName(m_warehouse));
    const QString avg = FormatNumber(Decimal::fromString(s.HandOverValue), "0.00");
    m_avg->setText(avg);
    m_price->setText(avg);
}

void TF_Kccx_Jj::btnOKClick() {
    const QString typed = m_price->text().trimmed();
    if (typed.isEmpty()) {
        m_price->setFocus();
        return;
    }
    bool ok = false;
    typed.toDouble(&ok);
    if (!ok) {
        m_price->setFocus();
        return;
    }
    const QString refusal = SetStockAverage(m_goods, m_warehouse, Decimal::fromString(typed));
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    accept();
}

// ---- 串号设置

TF_Kccx_Ch::TF_Kccx_Ch(QWidget* parent) : TF_Base(parent) {
    setObjectName("TF_Kccx_Ch");
    setWindowTitle(QStringLiteral("串号设置"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGroupBox(QStringLiteral("串号对应的商品基本信息"), this);
    auto* f = new QFormLayout(g);
    const struct {
        const char* name;
        QString caption;
    } rows[] = {
        {"lblGoodsSn", QStringLiteral("商品编号：")},  {"lblGoodsName", QStringLiteral("商品名称：")},
        {"lblSpec", QStringLiteral("规格型号：")},     {"lblSerial", QStringLiteral("串        号：")},
        {"lblUnit", QStringLiteral("单        位：")}, {"lblColor", QStringLiteral("颜        色：")},
        {"lblNote", QStringLiteral("备        注：")}};
    for (const auto& r : rows) {
        QLabel* l = valueLabel(g, r.name);
        f->addRow(r.caption, l);
        m_info << l;
    }
    v->addWidget(g);
    auto* cf = new QFormLayout;
    m_choice = new QComboBox(this);
    m_choice->setObjectName("comChoice");
    m_choice->addItems({QStringLiteral("保留串号"), QStringLiteral("取消串号"), QStringLiteral("删除串号")});
    cf->addRow(QStringLiteral("操作选择："), m_choice);
    v->addLayout(cf);
    QPushButton* ok = NamedButton(this, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton* exit = NamedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    v->addLayout(ButtonRow({ok, exit}));
    onClick(ok, &TF_Kccx_Ch::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

void TF_Kccx_Ch::FormActivate() {
    m_rowId = session().PickedKey;
    QSqlQuery q = SerialRowInfo(m_rowId);
    const bool found = q.next();
    for (int i = 0; i < m_info.size(); ++i)
        m_info[i]->setText(found ? q.value(i).toString() : QString());
    m_choice->setCurrentIndex(0);
}

void TF_Kccx_Ch::btnOKClick() {
    const int choice = m_choice->currentIndex();
    if (choice == 2 && !AskYesNo(QStringLiteral("串号删除之后不能恢复，确认删除吗？"))) return;
    const QString refusal = SetSerialRow(m_rowId, choice);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    accept();
}
