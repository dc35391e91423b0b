#include "kcbj.h"
#include "clock.h"
#include "core/kccx.h"
#include "core/stockmoves.h"
#include "gridkit.h"
#include "listreport.h"
#include "report.h"
#include "salescombos.h"
#include "session.h"
#include "toolwidgets.h"
#include "uikit.h"
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace inventory;

namespace {
const QString kQty = QStringLiteral("0.00;-0.00");
} // namespace

TF_Kcbj::TF_Kcbj(QWidget* parent) : TQueryWindow(parent) {
    setObjectName("TF_Kcbj");
    setWindowTitle(QStringLiteral("库存报警查询"));
    resize(1000, 640);
    auto* v = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("当前仓库："), this));
    m_ck = new QComboBox(this);
    m_ck->setObjectName("comCk");
    top->addWidget(m_ck);
    top->addWidget(new QLabel(QStringLiteral("输入商品相关信息进行查询："), this));
    m_key = new QLineEdit(this);
    m_key->setObjectName("tKey");
    InstallSearchKeyFilter(m_key);
    top->addWidget(m_key);
    QPushButton* cx = NamedButton(this, "btnCx", QStringLiteral("查询(F2)"));
    top->addWidget(cx);
    top->addStretch();
    v->addLayout(top);
    m_goodsGrid = new QTableView(this);
    m_goodsGrid->setObjectName("gridGoods");
    m_goods = new ListModel(this);
    BindGrid(m_goodsGrid, m_goods,
             {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Text, QStringLiteral("商品合计：")},
              {"g_name", QStringLiteral("商品名称"), 150, "", FooterKind::Count, QString()},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("商品规格"), 80},
              {"kcsl", QStringLiteral("当前库存"), 80, kQty},
              {"g_zdkc", QStringLiteral("最低库存"), 70},
              {"g_sccs", QStringLiteral("生产厂商"), 120}});
    v->addWidget(m_goodsGrid, 3);
    m_footer = new QLabel(this);
    m_footer->setObjectName("lblFooter");
    v->addWidget(m_footer);
    auto* mid = new QHBoxLayout;
    mid->addWidget(new QLabel(QStringLiteral("进货销售明细："), this));
    m_goodsName = new QLabel(this);
    m_goodsName->setObjectName("lblGoodsName");
    mid->addWidget(m_goodsName);
    auto* d1 = new QDateEdit(this);
    d1->setObjectName("date1");
    d1->setCalendarPopup(true);
    auto* d2 = new QDateEdit(this);
    d2->setObjectName("date2");
    d2->setCalendarPopup(true);
    auto* presets = new QToolButton(this);
    presets->setObjectName("btnDate");
    presets->setText(QStringLiteral("日期"));
    mid->addWidget(d1);
    mid->addWidget(new QLabel(QStringLiteral("至"), this));
    mid->addWidget(d2);
    mid->addWidget(presets);
    QPushButton* search1 = NamedButton(this, "btnSearch1", QStringLiteral("查询"));
    mid->addWidget(search1);
    mid->addStretch();
    v->addLayout(mid);
    auto* detailGrid = new QTableView(this);
    detailGrid->setObjectName("gridDetail");
    v->addWidget(detailGrid, 2);
    m_detailFooter = new QLabel(this);
    m_detailFooter->setObjectName("lblDetailFooter");
    v->addWidget(m_detailFooter);
    QPushButton* modi = NamedButton(this, "btnModi", QStringLiteral("修改数量"));
    QPushButton* print = NamedButton(this, "btnPrint", QStringLiteral("打印"));
    QPushButton* exportButton = NamedButton(this, "btnExport", QStringLiteral("导出"));
    QPushButton* exit = NamedButton(this, "btnExit", QStringLiteral("退出"));
    v->addLayout(ButtonRow({modi, print, exportButton, exit}));

    bindDates(d1, d2, presets);
    addPage(detailGrid,
            {{"rq", QStringLiteral("日期"), 90, "", FooterKind::Text, QStringLiteral("单据合计：")},
             {"djh", QStringLiteral("单据号"), 110},
             {"dnote", QStringLiteral("说明"), 90},
             {"ghskh", QStringLiteral("供货商/客户"), 120},
             {"rksl", QStringLiteral("入库数"), 70, kQty, FooterKind::Sum},
             {"cksl", QStringLiteral("出库数"), 70, kQty, FooterKind::Sum},
             {"ck_name", QStringLiteral("仓库"), 90},
             {"u_name", QStringLiteral("经办人"), 70},
             {"a_name", QStringLiteral("操作员"), 70}},
            [this](const QString& from, const QString& to) {
                return GoodsMovements(currentGoods(), from, to, ComboCode(m_ck), true);
            });
    onClick(cx, &TF_Kcbj::btnCxClick);
    onClick(search1, &TF_Kcbj::btnSearch1Click);
    onClick(modi, &TF_Kcbj::btnModiClick);
    onClick(print, &TF_Kcbj::btnPrintClick);
    connect(m_goodsGrid, &QTableView::clicked, this, [this] { Guard([this] { btnSearch1Click(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] {
        Guard([this] {
            if (m_goods->rowCount() > 0) ExportGrid(this, m_goodsGrid, *m_goods);
        });
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    connect(m_ck, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_init) Guard([this] { btnCxClick(); });
    });
    bindKeys(nullptr, exit);
}

void TF_Kcbj::FormActivate() {
    m_init = true;
    // The operator's own warehouses when he is restricted to them.
    FillCombo(m_ck, StockWarehouses(true));
    if (m_ck->count() > 0) m_ck->setCurrentIndex(0);
    m_key->clear();
    const QDate today = Clock::now().date();
    findChild<QDateEdit*>("date1")->setDate(QDate(today.year(), today.month(), 1));
    findChild<QDateEdit*>("date2")->setDate(today);
    m_init = false;
    btnCxClick();
}

bool TF_Kcbj::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    Guard([this] { btnCxClick(); });
    return true;
}

QString TF_Kcbj::currentGoods() const {
    const int r = FocusedRow(m_goodsGrid, *m_goods);
    return r < 0 ? QString() : m_goods->text(r, "g_sn");
}

void TF_Kcbj::btnCxClick() {
    QSqlQuery q = StockAlarm(ComboCode(m_ck), m_key->text());
    m_goods->load(q);
    m_footer->setText(GridFooterText(*m_goods));
    FocusFirstRow(m_goodsGrid, *m_goods);
    btnSearch1Click();
}

void TF_Kcbj::btnSearch1Click() {
    const int r = FocusedRow(m_goodsGrid, *m_goods);
    m_goodsName->setText(r < 0 ? QString() : m_goods->text(r, "g_name"));
    runQuery();
    m_detailFooter->setText(GridFooterText(detail()));
}

void TF_Kcbj::btnModiClick() {
    if (ComboCode(m_ck) != QLatin1String("-1") || m_goods->rowCount() == 0) return;
    session().PickedKey = currentGoods();
    Modal().run(WindowRegistry::get<TF_Kcbj_Modi>());
    session().PickedKey.clear();
    btnCxClick();
}

void TF_Kcbj::btnPrintClick() {
    if (m_goods->rowCount() == 0) return;
    ListReportSpec spec;
    spec.title = QStringLiteral("库存报警商品");
    spec.headerLines = {QStringLiteral("仓库：") + m_ck->currentText(),
                        QStringLiteral("打印日期：") + Today()};
    Report rep = ListReportFromView(*m_goodsGrid, spec);
    rep.setVariable(QStringLiteral("ckName"), "'" + m_ck->currentText() + "'");
    rep.preview(this);
}

// ---- 修改商品库存下限

TF_Kcbj_Modi::TF_Kcbj_Modi(QWidget* parent) : TF_Base(parent) {
    setObjectName("TF_Kcbj_Modi");
    setWindowTitle(QStringLiteral("修改商品库存下限"));
    auto* v = new QVBoxLayout(this);
    auto* g = new QGroupBox(this);
    auto* f = new QFormLayout(g);
    const struct {
        const char* name;
        QString caption;
    } rows[] = {{"lblGoodsSn", QStringLiteral("商品编号：")}, {"lblGoodsName", QStringLiteral("商品名称：")},
                {"lblSpec", QStringLiteral("规格型号：")},    {"lblUnit", QStringLiteral("单位：")},
                {"lblColor", QStringLiteral("颜色：")},       {"lblStock", QStringLiteral("当前库存：")},
                {"lblNote", QStringLiteral("备注：")},        {"lblLimit", QStringLiteral("库存下限：")}};
    for (const auto& r : rows) {
        auto* l = new QLabel(g);
        l->setObjectName(QString::fromLatin1(r.name));
        f->addRow(r.caption, l);
        m_info << l;
    }
    v->addWidget(g);
    auto* lf = new QFormLayout;
    m_limit = new QLineEdit(this);
    m_limit->setObjectName("tLimit");
    m_limit->setMaxLength(5);
    m_limit->setValidator(new QIntValidator(-9999, 99999, m_limit));
    lf->addRow(QStringLiteral("新库存下限："), m_limit);
    v->addLayout(lf);
    QPushButton* ok = NamedButton(this, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton* exit = NamedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    v->addLayout(ButtonRow({ok, exit}));
    onClick(ok, &TF_Kcbj_Modi::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

void TF_Kcbj_Modi::FormActivate() {
    m_goods = session().PickedKey;
    QSqlQuery q = GoodsLimitInfo(m_goods);
    const bool found = q.next();
    for (int i = 0; i < m_info.size(); ++i) {
        const QVariant v = found ? q.value(i) : QVariant();
        m_info[i]->setText(i == 5 ? FormatCell(v, kQty) : v.toString());
    }
    m_limit->setText("1");
}

void TF_Kcbj_Modi::btnOKClick() {
    bool ok = false;
    const int limit = m_limit->text().trimmed().toInt(&ok);
    if (!ok) {
        m_limit->setFocus();
        return;
    }
    const QString refusal = SetGoodsLowerLimit(m_goods, limit);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    accept();
}
