#include "bjgl.h"
#include "docentry.h"
#include "classtree.h"
#include "clock.h"
#include "commonroutines.h"
#include "core/spxs_add.h"
#include "dataaccess.h"
#include "datamodule.h"
#include "datepresets.h"
#include "listreport.h"
#include "picklists.h"
#include "salescombos.h"
#include "session.h"
#include "settingscache.h"
#include "spxs_add.h"
#include "textutil.h"
#include "uikit.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace sales;

namespace {
const QString kMoney = QStringLiteral("￥,0.00");
const QString kNamedEmployees = QStringLiteral("where coalesce(u_name,'')<>''");

QPushButton* button(QWidget* parent, const QString& name, const QString& text) {
    auto* b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}
QLineEdit* edit(QWidget* parent, const QString& name) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    return e;
}
QTableView* grid(QWidget* parent, const QString& name, ListModel* model) {
    auto* g = new QTableView(parent);
    g->setObjectName(name);
    g->setModel(model);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}
void hideKeys(QTableView* g, const ListModel& m) {
    for (int i = 0; i < m.columns().size(); ++i)
        g->setColumnHidden(i, m.columns()[i].hidden);
}
int rowOf(QTableView* g, const ListModel& m) {
    if (m.rowCount() == 0) return -1;
    return std::max(0, g->currentIndex().row());
}
// A small dialog: its fields, then "确定(F5)" and "退出(Esc)" at the bottom right.
void layOutForm(QDialog* d, QFormLayout* form, QPushButton** ok, QPushButton** exit) {
    *ok = button(d, "btnOK", QStringLiteral("确定(F5)"));
    *exit = button(d, "btnExit", QStringLiteral("退出(Esc)"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(*ok);
    row->addWidget(*exit);
    auto* layout = new QVBoxLayout(d);
    layout->addLayout(form);
    layout->addLayout(row);
}
bool customers(QuoteParty p) {
    return p == QuoteParty::Customer;
}
QString allText(QuoteParty p) {
    return customers(p) ? QStringLiteral("全部客户") : QStringLiteral("全部供货商");
}
} // namespace

// ---- party panel ----

TPartyPanel::TPartyPanel(QuoteParty party, QWidget* parent)
    : QFrame(parent), m_party(party), m_model(new ListModel(this)) {
    setObjectName(customers(party) ? "pnlKh" : "pnlGhs");
    setFrameShape(QFrame::Box);
    const QString sn = customers(party) ? "kh_sn" : "ghs_sn";
    const QString prefix = customers(party) ? "kh_" : "ghs_";
    m_model->setColumns(
        {{sn, QStringLiteral("编号"), 70},
         {prefix + "name", customers(party) ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), 150},
         {prefix + "lxr", QStringLiteral("联系人"), 70},
         {prefix + "tele", QStringLiteral("联系电话"), 90},
         {prefix + "address", QStringLiteral("联系地址"), 150}});
    m_grid = grid(this, "gridParty", m_model);
    m_all = new QCheckBox(
        customers(party) ? QStringLiteral("查询全部客户") : QStringLiteral("查询全部供货商"), this);
    m_all->setObjectName("chkAll");
    auto* ok = button(this, "btnPartyOK", QStringLiteral("确定(F5)"));
    auto* exit = button(this, "btnPartyExit", QStringLiteral("退出(Esc)"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    auto* row = new QHBoxLayout;
    row->addWidget(m_all);
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(exit);
    layout->addLayout(row);
    connect(ok, &QPushButton::clicked, this, [this] { Guard([this] { pickCurrent(); }); });
    connect(m_grid, &QTableView::doubleClicked, this, [this] { Guard([this] { pickCurrent(); }); });
    connect(exit, &QPushButton::clicked, this, &QWidget::hide);
    connect(m_all, &QCheckBox::clicked, this, [this](bool on) {
        if (!on) return;
        hide();
        emit allPicked();
    });
    hide();
}

void TPartyPanel::reload() {
    if (customers(m_party))
        OpenCustomerListForOperator();
    else
        OpenSupplierListForOperator();
    QuerySlot& s = DataModule().slot(customers(m_party) ? "Khxx" : "Ghsxx");
    m_model->load(s.query());
    s.close();
}

void TPartyPanel::showFiltered(const QString& text) {
    const QString p = customers(m_party) ? "kh_" : "ghs_";
    m_model->setSearch(text, {p + "name", p + "jm", p + "sn"});
    m_all->setChecked(false);
    show();
    raise();
}

bool TPartyPanel::pickCurrent() {
    const int r = rowOf(m_grid, *m_model);
    if (r < 0) return false;
    const QString p = customers(m_party) ? "kh_" : "ghs_";
    hide();
    emit picked(m_model->text(r, p + "sn"), m_model->text(r, p + "name"));
    return true;
}

// ---- price dialogs ----

TF_Bjgl_Price::TF_Bjgl_Price(QWidget* parent) : TRecordDialog(parent) {
    setWindowTitle(QStringLiteral("报价商品信息"));
    auto* form = new QFormLayout;
    const auto value = [this](const QString& name) {
        auto* l = new QLabel(this);
        l->setObjectName(name);
        return l;
    };
    m_sn = value("lblGoodsSn");
    m_name = value("lblGoodsName");
    m_jj = value("lblJj");
    m_sj = value("lblSj");
    m_caption = new QLabel(this);
    m_caption->setObjectName("lblPrice");
    m_price = edit(this, "tprice");
    m_price->setMaxLength(9);
    form->addRow(QStringLiteral("商品编号："), m_sn);
    form->addRow(QStringLiteral("商品名称："), m_name);
    form->addRow(QStringLiteral("预设进价："), m_jj);
    form->addRow(QStringLiteral("预设售价："), m_sj);
    form->addRow(m_caption, m_price);
    QPushButton *ok, *exit;
    layOutForm(this, form, &ok, &exit);
    bindButtons(ok, exit);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Bjgl_Price::setGoods(const QString& goodsSn, const QString& priceCaption, Decimal price) {
    const GoodsFacts g = ReadGoodsFacts(goodsSn, QString());
    if (!g.sn.isEmpty()) {
        m_sn->setText(g.sn);
        m_name->setText(g.name);
        m_jj->setText(FormatNumber(g.purchase, kMoney));
        m_sj->setText(FormatNumber(g.sale, kMoney));
    }
    m_caption->setText(priceCaption);
    m_price->setText(price.toString(2));
    m_price->setFocus();
    m_price->selectAll();
}

Decimal TF_Bjgl_Price::price() const {
    QString t = m_price->text().trimmed();
    t.remove(QChar(0xFFE5)).remove(',');
    return Decimal::fromString(t);
}

TF_Bjgl_Sele::TF_Bjgl_Sele(QWidget* parent) : TF_Bjgl_Price(parent) {
    setObjectName("TF_Bjgl_Sele");
}
TF_Bjgl_Modi::TF_Bjgl_Modi(QWidget* parent) : TF_Bjgl_Price(parent) {
    setObjectName("TF_Bjgl_Modi");
}

// ---- entry dialogs ----

TF_Bjgl_Add::TF_Bjgl_Add(QWidget* parent, QuoteParty party)
    : TPicker<int>(parent), m_party(party), m_chosen(new ListModel(this)) {
    setObjectName(customers(party) ? "TF_Bjgl_Add" : "TF_Bjgl_Add2");
    setWindowTitle(QStringLiteral("添加报价商品"));
    resize(980, 560);
    m_key = edit(this, "tKey");
    m_grid = new QTableView(this);
    m_grid->setObjectName("gridGoods");
    auto* count = new QLabel(this);
    count->setObjectName("lblCount");
    bindList(m_grid, m_key, count,
             {{"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"g_jj", QStringLiteral("预设进价"), 80, kMoney},
              {"g_sj", QStringLiteral("预设售价"), 80, kMoney},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格"), 80},
              {"color_name", QStringLiteral("颜色"), 60}},
             {"g_name", "g_jm", "g_sn", "gg_name"});
    setSource([this](int off, int n, const QString& order,
                     bool desc) { return QuoteGoodsPage(m_classSn, off, n, order, desc); },
              [this] { return QuoteGoodsCount(m_classSn); });
    // "商品清单" lists every goods item, "商品列表" those of the class picked in the tree.
    m_pagesBar = new QTabBar(this);
    m_pagesBar->setObjectName("cxPage");
    m_pagesBar->addTab(QStringLiteral("商品清单"));
    m_pagesBar->addTab(QStringLiteral("商品列表"));
    auto* tree = new QTreeWidget(this);
    tree->setObjectName("treeClass");
    tree->setHeaderHidden(true);
    tree->hide();
    m_classes = new GoodsClassTree(tree, false);
    connect(m_pagesBar, &QTabBar::currentChanged, this, [this, tree](int i) {
        tree->setVisible(i == 1);
        Guard([this] { classChanged(); });
    });
    connect(tree, &QTreeWidget::currentItemChanged, this, [this] {
        if (m_pagesBar->currentIndex() == 1) Guard([this] { classChanged(); });
    });
    m_chosen->setColumns({{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                          {"g_sn", QStringLiteral("商品编号"), 90},
                          {"g_name", QStringLiteral("商品名称"), 150},
                          {"dw_name", QStringLiteral("单位"), 50},
                          {"gg_name", QStringLiteral("规格型号"), 80},
                          {"color_name", QStringLiteral("颜色"), 60},
                          {"ts_dj", QStringLiteral("报价"), 80, kMoney}});
    m_chosenGrid = grid(this, "gridChosen", m_chosen);
    hideKeys(m_chosenGrid, *m_chosen);
    m_partyBox = edit(this, "tParty");
    auto* partyButton = button(this, "btnParty", QStringLiteral("..."));
    m_user = new QComboBox(this);
    m_user->setObjectName("comUser");
    m_note = edit(this, "tnote");
    m_note->setMaxLength(64);
    m_panel = new TPartyPanel(party, this);

    auto* pick = button(this, "btnPick", QStringLiteral("加入所选商品"));
    auto* modi = button(this, "btnModi", QStringLiteral("修改(F9)"));
    auto* dele = button(this, "btnDele", QStringLiteral("删除(Del)"));
    auto* ok = button(this, "btnOK", QStringLiteral("确定(F5)"));
    auto* cancel = button(this, "btnCancel", QStringLiteral("取消(Esc)"));

    auto* left = new QVBoxLayout;
    left->addWidget(m_pagesBar);
    left->addWidget(m_key);
    auto* lists = new QHBoxLayout;
    lists->addWidget(tree, 1);
    lists->addWidget(m_grid, 3);
    left->addLayout(lists);
    left->addWidget(count);
    auto* middle = new QVBoxLayout;
    middle->addStretch();
    middle->addWidget(pick);
    middle->addWidget(modi);
    middle->addWidget(dele);
    middle->addStretch();
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(QStringLiteral("所选商品"), this));
    right->addWidget(m_chosenGrid);
    auto* form = new QFormLayout;
    auto* partyRow = new QHBoxLayout;
    partyRow->addWidget(m_partyBox);
    partyRow->addWidget(partyButton);
    form->addRow(customers(party) ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："), partyRow);
    if (customers(party))
        form->addRow(QStringLiteral("报  价  人："), m_user);
    else
        m_user->hide();
    form->addRow(QStringLiteral("备        注："), m_note);
    right->addLayout(form);
    right->addWidget(m_panel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    auto* layout = new QHBoxLayout(this);
    layout->addLayout(left, 3);
    layout->addLayout(middle);
    layout->addLayout(right, 3);

    bindKeys(ok, cancel);
    onClick(pick, &TF_Bjgl_Add::btnPickClick);
    onClick(modi, &TF_Bjgl_Add::btnModiClick);
    onClick(dele, &TF_Bjgl_Add::btnDeleClick);
    onClick(ok, &TF_Bjgl_Add::btnOKClick);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_chosenGrid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
    InstallSearchKeyFilter(m_partyBox);
    connect(partyButton, &QPushButton::clicked, this, [this] { m_panel->showFiltered(QString()); });
    connect(m_partyBox, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_partySn.clear();
        m_panel->showFiltered(t);
    });
    connect(m_panel, &TPartyPanel::picked, this, [this](const QString& sn, const QString& name) {
        m_partySn = sn;
        m_partyBox->setText(name);
    });
    connect(m_panel, &TPartyPanel::allPicked, this, [this] {
        m_partySn.clear();
        m_partyBox->setText(allText(m_party));
    });
}

void TF_Bjgl_Add::classChanged() {
    const GoodsClass* c = m_classes->current();
    m_classSn = m_pagesBar->currentIndex() == 1 && c ? c->sn : QString();
    reloadList();
}

void TF_Bjgl_Add::FormActivate() {
    m_key->clear();
    {
        const QSignalBlocker quiet(m_pagesBar);
        m_pagesBar->setCurrentIndex(0);
    }
    findChild<QTreeWidget*>("treeClass")->hide();
    m_classes->reload();
    if (const GoodsClass* leaf = FirstLeafClass(m_classes->classes())) m_classes->select(leaf->cid);
    m_classSn.clear();
    reloadList();
    ClearTempLines();
    reloadChosen();
    m_partySn.clear();
    m_partyBox->clear();
    m_note->clear();
    m_panel->hide();
    m_panel->reload();
    if (customers(m_party)) {
        ComboItems users;
        FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", kNamedEmployees, "id", "u_sn");
        FillCombo(m_user, users);
        m_user->setCurrentIndex(m_user->count() > 0 ? 0 : -1);
    }
    m_result = 0;
}

void TF_Bjgl_Add::reloadChosen() {
    QSqlQuery q = StagedQuotes();
    m_chosen->load(q);
}

void TF_Bjgl_Add::btnPickClick() {
    if (currentRow() < 0) return;
    const QString goods = currentValue("g_sn").toString();
    TF_Bjgl_Sele& dlg = WindowRegistry::get<TF_Bjgl_Sele>();
    dlg.setGoods(goods, customers(m_party) ? QStringLiteral("我方报价：") : QStringLiteral("供货商报价："),
                 Decimal::fromVariant(currentValue("g_sj")));
    if (Modal().run(dlg) != QDialog::Accepted) return;
    StageQuote(goods, dlg.price());
    reloadChosen();
}

void TF_Bjgl_Add::btnModiClick() {
    const int r = rowOf(m_chosenGrid, *m_chosen);
    if (r < 0) return;
    session().ModuleCode = QStringLiteral("bjgl_add");
    TF_Bjgl_Modi& dlg = WindowRegistry::get<TF_Bjgl_Modi>();
    dlg.setGoods(m_chosen->text(r, "g_sn"),
                 customers(m_party) ? QStringLiteral("我方报价：") : QStringLiteral("供货商报价："),
                 Decimal::fromVariant(m_chosen->value(r, "ts_dj")));
    const bool ok = Modal().run(dlg) == QDialog::Accepted;
    session().ModuleCode.clear();
    if (!ok) return;
    ChangeStagedQuote(m_chosen->value(r, "id").toLongLong(), dlg.price());
    reloadChosen();
}

void TF_Bjgl_Add::btnDeleClick() {
    const int r = rowOf(m_chosenGrid, *m_chosen);
    if (r < 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteStagedLine(m_chosen->value(r, "id").toLongLong());
    reloadChosen();
}

bool TF_Bjgl_Add::save() {
    QuoteBatch b;
    b.party = m_party;
    b.partyText = m_partyBox->text();
    b.partySn = m_partySn;
    b.userSn = ComboCode(m_user);
    b.note = m_note->text();
    int written = 0;
    if (!refuse(SaveQuoteBatch(b, &written))) return false;
    m_result = written;
    m_partySn.clear();
    return true;
}

void TF_Bjgl_Add::btnOKClick() {
    if (save()) accept();
}

bool TF_Bjgl_Add::FormCloseQuery() {
    return CloseWithStagedRows(StagedQuoteCount(), [this] { return save(); }, [] { ClearTempLines(); });
}

bool TF_Bjgl_Add::functionKey(int key) {
    switch (key) {
    case Qt::Key_F9:
    case Qt::Key_F3:
        btnModiClick();
        return true;
    case Qt::Key_Delete:
        btnDeleClick();
        return true;
    }
    return false;
}

TF_Bjgl_Add2::TF_Bjgl_Add2(QWidget* parent) : TF_Bjgl_Add(parent, QuoteParty::Supplier) {}

// ---- advanced search ----

TF_Bjgl_Cx::TF_Bjgl_Cx(QWidget* parent) : TRecordDialog(parent) {
    setObjectName("TF_Bjgl_Cx");
    setWindowTitle(QStringLiteral("我方报价高级查询"));
    m_user = new QComboBox(this);
    m_user->setObjectName("comUser");
    m_goods = edit(this, "tGoods");
    m_customer = edit(this, "tCustomer");
    InstallSearchKeyFilter(m_goods);
    InstallSearchKeyFilter(m_customer);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("操 作员："), m_user);
    form->addRow(QStringLiteral("商品信息："), m_goods);
    form->addRow(QStringLiteral("客户名称："), m_customer);
    QPushButton *ok, *exit;
    layOutForm(this, form, &ok, &exit);
    m_panel = new TPartyPanel(QuoteParty::Customer, this);
    static_cast<QVBoxLayout*>(layout())->insertWidget(1, m_panel);
    connect(m_customer, &QLineEdit::textEdited, this, [this](const QString& t) { m_panel->showFiltered(t); });
    connect(m_panel, &TPartyPanel::picked, this,
            [this](const QString&, const QString& name) { m_customer->setText(name); });
    connect(m_panel, &TPartyPanel::allPicked, this,
            [this] { m_customer->setText(allText(QuoteParty::Customer)); });
    bindButtons(ok, exit);
    connect(ok, &QPushButton::clicked, this, [this] {
        session().HandOverValue = QStringLiteral("1");
        accept();
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
}

void TF_Bjgl_Cx::FormActivate() {
    ComboItems users;
    FillCodeComboWhereAllFirst(users, "jxc_user", "u_name", QStringLiteral("所有报价人"), kNamedEmployees,
                               "id", "u_sn");
    FillCombo(m_user, users);
    m_user->setCurrentIndex(0);
    m_goods->clear();
    m_customer->clear();
    m_panel->reload();
    m_panel->hide();
}

QString TF_Bjgl_Cx::userSn() const {
    const QString sn = ComboCode(m_user);
    return sn == kAllCode ? QString() : sn;
}
QString TF_Bjgl_Cx::goodsText() const {
    return m_goods->text().trimmed();
}
QString TF_Bjgl_Cx::customerText() const {
    return m_customer->text().trimmed();
}

// ---- the quotation window ----

TF_Bjgl::TF_Bjgl(QWidget* parent)
    : TF_Base(parent), m_tabs(new QTabWidget(this)), m_presets(new QMenu(this)) {
    setObjectName("TF_Bjgl");
    setWindowTitle(QStringLiteral("报价管理"));
    resize(1000, 620);
    m_tabs->setObjectName("cxPage");
    m_pages[0].party = QuoteParty::Customer;
    m_pages[1].party = QuoteParty::Supplier;
    m_tabs->addTab(buildPage(0), QStringLiteral("我方报价"));
    m_tabs->addTab(buildPage(1), QStringLiteral("供货商报价"));
    const QList<DatePreset> presets = DatePresets(Clock::now().date());
    for (int i = 0; i < presets.size(); ++i)
        connect(m_presets->addAction(presets[i].caption), &QAction::triggered, this, [this, i] {
            Guard([&] {
                const DatePreset p = DatePresets(Clock::now().date()).value(i);
                Page& page = m_pages[active()];
                page.from->setDate(p.from);
                page.to->setDate(p.to);
                search(active());
            });
        });
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int i) { Guard([&] { pageChanged(i); }); });
}

QWidget* TF_Bjgl::buildPage(int index) {
    Page& p = m_pages[index];
    const bool cust = customers(p.party);
    const QString s = index == 0 ? QString() : QStringLiteral("2");
    auto* page = new QWidget(m_tabs);
    page->setObjectName(index == 0 ? "cxTab1" : "cxTab2");
    p.from = new QDateEdit(page);
    p.from->setObjectName("date1" + s);
    p.to = new QDateEdit(page);
    p.to->setObjectName("date2" + s);
    for (QDateEdit* d : {p.from, p.to}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    auto* presetButton = button(page, "btnDate" + s, QStringLiteral("..."));
    connect(presetButton, &QPushButton::clicked, this, [this, presetButton] {
        m_presets->popup(presetButton->mapToGlobal(QPoint(0, presetButton->height())));
    });
    p.partyBox = edit(page, "tParty" + s);
    auto* partyButton = button(page, "btnParty" + s, QStringLiteral("..."));
    p.goodsBox = edit(page, "tGoods" + s);
    InstallSearchKeyFilter(p.partyBox);
    InstallSearchKeyFilter(p.goodsBox);
    auto* searchButton = button(page, "btnSearch" + s, QStringLiteral("查询(F2)"));
    auto* bar = new QHBoxLayout;
    bar->addWidget(new QLabel(QStringLiteral("查询日期："), page));
    bar->addWidget(p.from);
    bar->addWidget(new QLabel(QStringLiteral("至"), page));
    bar->addWidget(p.to);
    bar->addWidget(presetButton);
    bar->addWidget(
        new QLabel(cust ? QStringLiteral("按客户名称：") : QStringLiteral("按供货商名称："), page));
    bar->addWidget(p.partyBox);
    bar->addWidget(partyButton);
    bar->addWidget(new QLabel(QStringLiteral("按商品信息："), page));
    bar->addWidget(p.goodsBox);
    bar->addWidget(searchButton);

    p.model = new ListModel(this);
    if (cust)
        p.model->setColumns({{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                             {"party_name", QStringLiteral("客户名称"), 130},
                             {"g_sn", QStringLiteral("商品编号"), 90},
                             {"g_name", QStringLiteral("商品名称"), 140},
                             {"dw_name", QStringLiteral("单位"), 50},
                             {"gg_name", QStringLiteral("规格型号"), 80},
                             {"color_name", QStringLiteral("颜色"), 60},
                             {"bjrq", QStringLiteral("报价日期"), 90},
                             {"bj", QStringLiteral("我方报价"), 80, kMoney},
                             {"g_jj", QStringLiteral("预设进价"), 80, kMoney},
                             {"g_sj", QStringLiteral("预设售价"), 80, kMoney},
                             {"u_name", QStringLiteral("报价人"), 70},
                             {"note", QStringLiteral("备注"), 120}});
    else
        p.model->setColumns({{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
                             {"party_name", QStringLiteral("供货商名称"), 130},
                             {"g_sn", QStringLiteral("商品编号"), 90},
                             {"g_name", QStringLiteral("商品名称"), 140},
                             {"bjrq", QStringLiteral("报价日期"), 90},
                             {"bj", QStringLiteral("供货商报价"), 80, kMoney},
                             {"g_jj", QStringLiteral("预设进价"), 80, kMoney},
                             {"g_sj", QStringLiteral("预设售价"), 80, kMoney},
                             {"dw_name", QStringLiteral("单位"), 50},
                             {"gg_name", QStringLiteral("规格型号"), 80},
                             {"color_name", QStringLiteral("颜色"), 60},
                             {"note", QStringLiteral("备注"), 120}});
    p.grid = grid(page, "gridQuotes" + s, p.model);
    hideKeys(p.grid, *p.model);
    p.footer = new QLabel(page);
    p.footer->setObjectName("lblFooter" + s);
    p.panel = new TPartyPanel(p.party, page);

    auto* buttons = new QHBoxLayout;
    const auto add = [&](const QString& name, const QString& text, void (TF_Bjgl::*slot)()) {
        QPushButton* b = button(page, name + s, text);
        onClick(b, slot);
        buttons->addWidget(b);
        return b;
    };
    add("btnAdd", QStringLiteral("增加报价"), &TF_Bjgl::btnAddClick);
    add("btnModi", QStringLiteral("修改"), &TF_Bjgl::btnModiClick);
    add("btnDele", QStringLiteral("删除单据"), &TF_Bjgl::btnDeleClick);
    add("btnPrint", QStringLiteral("打印"), &TF_Bjgl::btnPrintClick);
    add("btnExport", QStringLiteral("导出"), &TF_Bjgl::btnExportClick);
    if (cust) add("btnCx", QStringLiteral("高级查询"), &TF_Bjgl::btnCxClick);
    QPushButton* exit = button(page, "btnExit" + s, QStringLiteral("退出"));
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addStretch();
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(page);
    layout->addLayout(bar);
    layout->addWidget(p.panel);
    layout->addWidget(p.grid);
    layout->addWidget(p.footer);
    layout->addLayout(buttons);

    connect(searchButton, &QPushButton::clicked, this, [this, index] { Guard([&] { search(index); }); });
    connect(partyButton, &QPushButton::clicked, this,
            [this, index] { m_pages[index].panel->showFiltered(QString()); });
    connect(p.partyBox, &QLineEdit::textEdited, this,
            [this, index](const QString& t) { m_pages[index].panel->showFiltered(t); });
    connect(p.panel, &TPartyPanel::picked, this, [this, index](const QString& sn, const QString& name) {
        Guard([&] {
            Page& pg = m_pages[index];
            pg.partySn = sn;
            pg.partyBox->setText(name);
            (customers(pg.party) ? session().CurCustomerSn : session().CurSupplierSn) = sn;
            search(index);
        });
    });
    connect(p.panel, &TPartyPanel::allPicked, this, [this, index] {
        Guard([&] {
            Page& pg = m_pages[index];
            pg.partySn.clear();
            pg.partyBox->setText(allText(pg.party));
            (customers(pg.party) ? session().CurCustomerSn : session().CurSupplierSn).clear();
            search(index);
        });
    });
    auto* menu = new QMenu(this);
    onTriggered(menu->addAction(QStringLiteral("增加报价(&X)")), &TF_Bjgl::btnAddClick);
    onTriggered(menu->addAction(QStringLiteral("修改报价(&Y)")), &TF_Bjgl::btnModiClick);
    onTriggered(menu->addAction(QStringLiteral("删除报价(&Z)")), &TF_Bjgl::btnDeleClick);
    p.grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(p.grid, &QWidget::customContextMenuRequested, this,
            [menu, g = p.grid](const QPoint& pt) { menu->popup(g->viewport()->mapToGlobal(pt)); });
    connect(p.grid, &QTableView::doubleClicked, this, [this] { Guard([this] { btnModiClick(); }); });
    return page;
}

int TF_Bjgl::active() const {
    return std::max(0, m_tabs->currentIndex());
}

void TF_Bjgl::resetPage(int index) {
    Page& p = m_pages[index];
    const QDate today = Clock::now().date();
    p.from->setDate(QDate(today.year(), today.month(), 1));
    p.to->setDate(today);
    p.partyBox->clear();
    p.goodsBox->clear();
    p.partySn.clear();
    p.panel->hide();
    p.panel->reload();
    p.opened = true;
}

void TF_Bjgl::FormActivate() {
    const QSignalBlocker quiet(m_tabs);
    m_tabs->setCurrentIndex(0);
    session().CurCustomerSn.clear();
    m_cxPending = false;
    m_cxGoods.clear();
    m_cxUser.clear();
    m_pages[1].opened = false;
    resetPage(0);
    search(0);
    m_tabs->setTabVisible(1, SysParams().CanSeeCostPrice);
}

void TF_Bjgl::pageChanged(int index) {
    // The supplier page starts afresh each time it is shown; the customer page keeps its state.
    if (index != 1) return;
    session().CurSupplierSn.clear();
    resetPage(1);
    search(1);
}

void TF_Bjgl::search(int index) {
    Page& p = m_pages[index];
    QuoteSearch s;
    s.from = p.from->date().toString("yyyy-MM-dd");
    s.to = p.to->date().toString("yyyy-MM-dd");
    s.goodsText = ReplaceSpecialChars(p.goodsBox->text().trimmed());
    s.partyText = ReplaceSpecialChars(p.partyBox->text().trimmed());
    if (s.partyText == allText(p.party)) s.partyText.clear();
    if (index == 0 && m_cxPending) {
        // The advanced search's filters hold for one search.
        if (!m_cxGoods.isEmpty()) s.goodsText = m_cxGoods;
        s.userSn = m_cxUser;
        m_cxPending = false;
    }
    QSqlQuery q = SearchQuotes(p.party, s);
    p.model->load(q);
    p.footer->setText(QStringLiteral("品种合计：") + QString::number(p.model->rowCount()));
}

void TF_Bjgl::btnAddClick() {
    const int i = active();
    if (customers(m_pages[i].party))
        WindowRegistry::showModal<TF_Bjgl_Add>();
    else
        WindowRegistry::showModal<TF_Bjgl_Add2>();
    search(i);
}

void TF_Bjgl::btnModiClick() {
    const int i = active();
    Page& p = m_pages[i];
    const int r = rowOf(p.grid, *p.model);
    if (r < 0) return;
    const qint64 id = p.model->value(r, "id").toLongLong();
    Session& s = session();
    s.ModuleCode = customers(p.party) ? QStringLiteral("bjgl") : QStringLiteral("bjgl2");
    s.PickedKey = p.model->text(r, "g_sn");
    TF_Bjgl_Modi& dlg = WindowRegistry::get<TF_Bjgl_Modi>();
    dlg.setGoods(s.PickedKey,
                 customers(p.party) ? QStringLiteral("我方报价：") : QStringLiteral("供货商报价："),
                 StoredQuotePrice(p.party, id));
    const bool ok = Modal().run(dlg) == QDialog::Accepted;
    s.ModuleCode.clear();
    s.PickedKey.clear();
    if (!ok) return;
    ChangeQuotePrice(p.party, id, dlg.price());
    search(i);
}

void TF_Bjgl::btnDeleClick() {
    const int i = active();
    Page& p = m_pages[i];
    const int r = rowOf(p.grid, *p.model);
    if (r < 0 || !AskYesNo(customers(p.party) ? QStringLiteral("您确定要删除该客户报价信息吗！")
                                              : QStringLiteral("您确定要删除该供货商报价信息吗！")))
        return;
    DeleteQuote(p.party, p.model->value(r, "id").toLongLong());
    search(i);
}

void TF_Bjgl::btnPrintClick() {
    Page& p = m_pages[active()];
    ListReportSpec spec;
    const QString party =
        p.partyBox->text().trimmed().isEmpty() ? allText(p.party) : p.partyBox->text().trimmed();
    spec.title = "(" + party + QStringLiteral(")报价表");
    spec.headerLines = {QStringLiteral("统计日期：") + p.from->date().toString("yyyy-MM-dd") +
                            QStringLiteral(" 至 ") + p.to->date().toString("yyyy-MM-dd"),
                        QStringLiteral("打印日期：") + NowText()};
    const QList<QPair<QString, QString>> cols = {{"party_name", QStringLiteral("业务方")},
                                                 {"g_sn", QStringLiteral("商品编号")},
                                                 {"g_name", QStringLiteral("商品名称")},
                                                 {"gg_name", QStringLiteral("规格型号")},
                                                 {"dw_name", QStringLiteral("单位")},
                                                 {"color_name", QStringLiteral("颜色")},
                                                 {"bj", QStringLiteral("报价")}};
    QList<int> columns, widths;
    for (const auto& c : cols) {
        const int col = p.model->columnOf(c.first);
        columns << col;
        widths << p.grid->columnWidth(col);
        ListReportColumn rc;
        rc.caption = c.second;
        spec.columns << rc;
    }
    spec.columns[0].footer =
        QStringLiteral("共") + QString::number(p.model->rowCount()) + QStringLiteral("种商品");
    spec.columns[1].footer = QStringLiteral("合计");
    ListReportFromModel(*p.model, columns, widths, spec).preview(this);
}

void TF_Bjgl::btnExportClick() {
    Page& p = m_pages[active()];
    ExportGrid(this, p.grid, *p.model);
}

void TF_Bjgl::btnCxClick() {
    Session& s = session();
    s.HandOverValue.clear();
    TF_Bjgl_Cx& dlg = WindowRegistry::get<TF_Bjgl_Cx>();
    Modal().run(dlg);
    if (s.HandOverValue.isEmpty()) return;
    s.HandOverValue.clear();
    Page& p = m_pages[0];
    p.partyBox->setText(dlg.customerText());
    m_cxUser = dlg.userSn();
    m_cxGoods = dlg.goodsText();
    m_cxPending = true;
    m_tabs->setCurrentIndex(0);
    search(0);
}

bool TF_Bjgl::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    search(active());
    return true;
}

void TF_Bjgl::keyPressEvent(QKeyEvent* e) {
    TPartyPanel* panel = m_pages[active()].panel;
    if (panel->isVisible() && (e->key() == Qt::Key_Escape || e->key() == Qt::Key_F5)) {
        if (e->key() == Qt::Key_Escape)
            panel->hide();
        else
            Guard([&] { panel->pickCurrent(); });
        return;
    }
    TF_Base::keyPressEvent(e);
}
