#include "chwh.h"
#include "clock.h"
#include "core/chwh.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "listreport.h"
#include "report.h"
#include "toolwidgets.h"
#include "uikit.h"
#include <QDateEdit>
#include <QEvent>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

using namespace inventory;

namespace {
QLineEdit* box(QWidget* parent, const char* name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setMaxLength(maxLength);
    InstallSearchKeyFilter(e);
    return e;
}
} // namespace

TF_Chwh::TF_Chwh(QWidget* parent) : TQueryWindow(parent) {
    setObjectName("TF_Chwh");
    setWindowTitle(QStringLiteral("串号更换"));
    resize(1000, 560);
    auto* v = new QVBoxLayout(this);
    v->addWidget(
        new QLabel(QStringLiteral("该功能用于把一个在商品中出现过的串号更换成另外一个串号。更换"), this));
    v->addWidget(new QLabel(
        QStringLiteral("成功后，所有出现过原串号的单据都将被更新，原串号将被新串号所代替。"), this));
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("请输入手机串号信息进行查询："), this));
    m_key = box(this, "tKey", 64);
    top->addWidget(m_key);
    auto* d1 = new QDateEdit(this);
    d1->setObjectName("date1");
    d1->setCalendarPopup(true);
    auto* d2 = new QDateEdit(this);
    d2->setObjectName("date2");
    d2->setCalendarPopup(true);
    auto* presets = new QToolButton(this);
    presets->setObjectName("btnDate");
    presets->setText(QStringLiteral("日期"));
    top->addWidget(d1);
    top->addWidget(new QLabel(QStringLiteral("至"), this));
    top->addWidget(d2);
    top->addWidget(presets);
    QPushButton* search = NamedButton(this, "btnSearch", QStringLiteral("查询(F2)"));
    top->addWidget(search);
    v->addLayout(top);
    auto* grid = new QTableView(this);
    grid->setObjectName("gridList");
    v->addWidget(grid);
    m_footer = new QLabel(this);
    m_footer->setObjectName("lblFooter");
    v->addWidget(m_footer);
    QPushButton* add = NamedButton(this, "btnAdd", QStringLiteral("增加"));
    QPushButton* view = NamedButton(this, "btnView", QStringLiteral("查看"));
    QPushButton* dele = NamedButton(this, "btnDele", QStringLiteral("删除"));
    QPushButton* print = NamedButton(this, "btnPrint", QStringLiteral("打印"));
    QPushButton* exportButton = NamedButton(this, "btnExport", QStringLiteral("导出"));
    QPushButton* exit = NamedButton(this, "btnExit", QStringLiteral("退出"));
    v->addLayout(ButtonRow({add, view, dele, print, exportButton, exit}));

    bindDates(d1, d2, presets);
    // Two bands: the replacement, then the goods of the new serial.
    addPage(grid,
            {{"gl_djh", QStringLiteral("单据编号"), 120, "", FooterKind::Text, QStringLiteral("记录数：")},
             {"ch_whrq", QStringLiteral("更换日期"), 90, "", FooterKind::Count, QString()},
             {"ch_jch", QStringLiteral("原串号"), 130},
             {"ch_xch", QStringLiteral("更新后串号"), 130},
             {"ch_note", QStringLiteral("备注"), 120},
             {"a_name", QStringLiteral("操作员"), 70},
             {"g_sn", QStringLiteral("商品编号"), 80},
             {"g_name", QStringLiteral("商品名称"), 120},
             {"dw_name", QStringLiteral("单位"), 50},
             {"gg_name", QStringLiteral("规格型号"), 80},
             {"color_name", QStringLiteral("颜色"), 60}},
            [this](const QString& from, const QString& to) {
                return SerialReplacements(m_key->text(), from, to);
            });
    auto* menu = new QMenu(grid);
    QAction* aAdd = menu->addAction(QStringLiteral("增加更换记录(&X)"));
    QAction* aView = menu->addAction(QStringLiteral("查看单据详细信息(&Y)"));
    QAction* aDele = menu->addAction(QStringLiteral("删除本单据(&Z)"));
    AttachGridMenu(grid, menu);
    onTriggered(aAdd, &TF_Chwh::btnAddClick);
    onTriggered(aView, &TF_Chwh::btnViewClick);
    onTriggered(aDele, &TF_Chwh::btnDeleClick);
    onClick(search, &TF_Chwh::btnSearchClick);
    onClick(add, &TF_Chwh::btnAddClick);
    onClick(view, &TF_Chwh::btnViewClick);
    onClick(dele, &TF_Chwh::btnDeleClick);
    onClick(print, &TF_Chwh::btnPrintClick);
    connect(grid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnViewClick(); }); });
    connect(exportButton, &QPushButton::clicked, this, [this] { Guard([this] { exportPage(0); }); });
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    bindKeys(nullptr, exit);
}

void TF_Chwh::FormActivate() {
    const QDate today = Clock::now().date();
    findChild<QDateEdit*>("date1")->setDate(QDate(today.year(), today.month(), 1));
    findChild<QDateEdit*>("date2")->setDate(today);
    m_key->clear();
    btnSearchClick();
}

bool TF_Chwh::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    Guard([this] { btnSearchClick(); });
    return true;
}

void TF_Chwh::btnSearchClick() {
    runQuery();
    m_footer->setText(GridFooterText(list()));
}

void TF_Chwh::btnAddClick() {
    Modal().run(WindowRegistry::get<TF_Chwh_Add>());
    btnSearchClick();
}

void TF_Chwh::btnViewClick() {
    if (list().rowCount() == 0) return;
    const int r = FocusedRow(pageGrid(0), list());
    QList<QVariantList> rows;
    QVariantList row;
    for (const QString& f : list().fields())
        row << list().value(r, f);
    rows << row;
    Report rep;
    rep.loadTemplate(QStringLiteral("chghd"));
    rep.setDataSet(QStringLiteral("frxDBDataset1"), ReportDataSet(list().fields(), rows));
    rep.preview(this);
}

void TF_Chwh::btnDeleClick() {
    if (list().rowCount() == 0) return;
    const int r = FocusedRow(pageGrid(0), list());
    if (!AskYesNo(
            QStringLiteral("删除单据后，该次串号更换操作仍然有效！\r\n\r\n您确定要删除该串号更换记录吗？")))
        return;
    DeleteSerialReplacement(list().text(r, "gl_djh"));
    btnSearchClick();
}

void TF_Chwh::btnPrintClick() {
    if (list().rowCount() == 0) return;
    QList<QVariantList> rows;
    for (int r = 0; r < list().rowCount(); ++r) {
        QVariantList row;
        for (const QString& f : list().fields())
            row << list().value(r, f);
        rows << row;
    }
    Report rep;
    rep.loadTemplate(QStringLiteral("chghjl"));
    rep.setVariable(QStringLiteral("date1"), "'" + DateText(findChild<QDateEdit*>("date1")->date()) + "'");
    rep.setVariable(QStringLiteral("date2"), "'" + DateText(findChild<QDateEdit*>("date2")->date()) + "'");
    rep.setDataSet(QStringLiteral("frxDBDataset2"), ReportDataSet(list().fields(), rows));
    rep.preview(this);
}

// ---- 添加串号更换记录

TF_Chwh_Add::TF_Chwh_Add(QWidget* parent) : TF_Base(parent) {
    setObjectName("TF_Chwh_Add");
    setWindowTitle(QStringLiteral("添加串号更换记录"));
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    m_old = box(this, "tjch", 64);
    m_new = box(this, "txch", 64);
    m_note = box(this, "tNote", 128);
    f->addRow(QStringLiteral("被更新串号："), m_old);
    f->addRow(QStringLiteral("新手机串号："), m_new);
    f->addRow(QStringLiteral("备注："), m_note);
    v->addLayout(f);
    auto* g = new QGroupBox(QStringLiteral("被更新串号对应的商品基本信息"), this);
    auto* gf = new QFormLayout(g);
    const struct {
        const char* name;
        QString caption;
    } rows[] = {{"lblGoodsSn", QStringLiteral("商品编号：")}, {"lblGoodsName", QStringLiteral("商品名称：")},
                {"lblSpec", QStringLiteral("规格型号：")},    {"lblUnit", QStringLiteral("单位：")},
                {"lblColor", QStringLiteral("颜色：")},       {"lblSerial", QStringLiteral("串号：")},
                {"lblNote", QStringLiteral("备注：")}};
    for (const auto& r : rows) {
        auto* l = new QLabel(g);
        l->setObjectName(QString::fromLatin1(r.name));
        gf->addRow(r.caption, l);
        m_info << l;
    }
    v->addWidget(g);
    QPushButton* ok = NamedButton(this, "btnOK", QStringLiteral("确定(F5)"));
    QPushButton* exit = NamedButton(this, "btnExit", QStringLiteral("退出(Esc)"));
    v->addLayout(ButtonRow({ok, exit}));
    m_old->installEventFilter(this);
    connect(m_old, &QLineEdit::returnPressed, this, [this] { Guard([this] { tjchExit(); }); });
    onClick(ok, &TF_Chwh_Add::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

bool TF_Chwh_Add::eventFilter(QObject* o, QEvent* e) {
    if (o == m_old && e->type() == QEvent::FocusOut) Guard([this] { tjchExit(); });
    return TF_Base::eventFilter(o, e);
}

void TF_Chwh_Add::FormActivate() {
    for (QLineEdit* e : {m_old, m_new, m_note})
        e->clear();
    for (QLabel* l : m_info)
        l->clear();
    m_old->setFocus();
}

void TF_Chwh_Add::tjchExit() {
    QSqlQuery q = SerialGoods(m_old->text());
    const bool found = q.next();
    for (int i = 0; i < m_info.size(); ++i)
        m_info[i]->setText(found ? q.value(i).toString() : QString());
}

void TF_Chwh_Add::btnOKClick() {
    const QString refusal = ReplaceSerial(m_old->text(), m_new->text(), m_note->text());
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    accept();
}
