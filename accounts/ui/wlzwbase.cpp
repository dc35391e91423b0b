/*
 * Runs the document page of a current-accounts window for customers or suppliers, and supplies the
 * grid and column helpers it is built from. A search turns the dates, number, party and filter
 * into a PartyDocQuery, loads the documents, and then loads the goods lines of the focused one;
 * with the fee button checked, a fee summary takes their place. The party picker leaves the chosen
 * code in a session slot that partyFilter() reads back, so the name box and the slot must change
 * together. setUpPage1() has to run before the other page methods, because it finds the widgets
 * and binds the grids.
 */
#include "wlzwbase.h"
#include "clock.h"
#include "datepresets.h"
#include "docreport.h"
#include "errorhandler.h"
#include "gridkit.h"
#include "listreport.h"
#include "menuregistry.h"
#include "messages.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include <QBoxLayout>
#include <QCheckBox>
#include <QDateEdit>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

const QString kMoneyFormat = QStringLiteral("0.00;-0.00");
const QString kQtyFormat = QStringLiteral("0.####;-0.####");

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Returns a reference into the session, so callers can read, assign or clear the picked code of
// their side through the same call.
QString& pickedSlot(PartySide side) {
    return side == PartySide::Customer ? session().CurCustomerSn : session().CurSupplierSn;
}

// Texts in the customer name box that stand for no restriction: an empty box or one of the two
// fixed captions.
bool isAllWord(const QString& text) {
    return text.isEmpty() || text == QStringLiteral("全部客户") || text == QStringLiteral("当前客户");
}

// This and the next two functions look the value up at each call. The columns keep them as
// visibility rules, so a changed right or setting takes effect when the rules are next applied.
bool costRight() {
    return SysParams().CanSeeCostPrice;
}
bool salesRight() {
    return SysParams().CanSeeSalesPrice;
}
bool setting(const char* name) {
    return StrIsTrue(SysParam(QString::fromLatin1(name)));
}
} // namespace

// Judges the displayed text, not the number behind it: 0.05 is coloured, while 0.00, -0.00 and an
// empty cell are not. An amount that the format rounds to 0.00 therefore stays plain as well.
QColor NonZeroColourDelegate::textColour(const QModelIndex& index) const {
    static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
    return index.data(Qt::DisplayRole).toString().contains(nonZeroDigit) ? m_colour : QColor();
}

void NonZeroColourDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor c = textColour(index);
    if (!c.isValid()) return;
    option->palette.setColor(QPalette::Text, c);
    // The highlighted text gets the colour too, or the amount would lose it as soon as its row is
    // selected.
    option->palette.setColor(QPalette::HighlightedText, c);
}

// Registers the table with the owner window and keeps a pointer to the list model the owner holds
// for it. The other methods use these members unchecked, so bind() must come first and the owner
// must outlive the grid.
void QueryGrid::bind(QTableView* v, QLabel* f, const QList<ColumnSpec>& columns, TStatWindow* owner) {
    view = v;
    footer = f;
    frame = owner;
    index = owner->addList(v, columns, nullptr, f);
    model = &owner->list(index);
}

void QueryGrid::load(const SourceRows& rows) {
    frame->showRows(index, rows);
    refresh();
}

void QueryGrid::clear() {
    model->clearRows();
    refresh();
}

// Applies the column visibility rules and rebuilds the footer from the model. load() and clear()
// end here, so the footer follows the rows; a grid bound without a footer label is allowed.
void QueryGrid::refresh() {
    ApplyColumnRules(view, *model);
    if (footer) footer->setText(GridFooterText(*model));
}

int QueryGrid::row() const {
    return FocusedRow(view, *model);
}

// Reads a field of the focused row, or gives empty text when no row is focused, so callers need no
// row check of their own.
QString QueryGrid::text(const QString& field) const {
    const int r = row();
    return r < 0 ? QString() : model->text(r, field);
}

// Gives the two date boxes a common format and hangs a menu of periods on the button; a choice
// sets both dates and then calls then(). The actions are connected with the button as context, so
// both date boxes must live at least as long as the button.
void BindRangePresets(QToolButton* button, QDateEdit* from, QDateEdit* to, std::function<void()> then,
                      bool withHalfYears) {
    for (QDateEdit* d : {from, to}) {
        d->setDisplayFormat(kDateFormat);
        d->setCalendarPopup(true);
    }
    auto* menu = new QMenu(button);
    const int count = int(DatePresets(Clock::now().date()).size());
    // Indexes below count are the shared presets. With half years wanted, index count is the
    // six-month entry and count + 1 the twelve-month one.
    for (int i = 0; i < count + (withHalfYears ? 2 : 0); ++i) {
        const QString caption =
            i < count ? DatePresets(Clock::now().date())[i].caption
                      : (i == count ? QStringLiteral("最近6个月(&6)") : QStringLiteral("最近12个月(&1)"));
        QAction* a = menu->addAction(caption);
        a->setObjectName(QStringLiteral("actPreset%1").arg(i));
        ConnectGuarded(a, &QAction::triggered, button, [=] {
            // Computed when chosen: a window kept open over midnight moves on.
            const QDate today = Clock::now().date();
            if (i < count) {
                const DatePreset p = DatePresets(today)[i];
                from->setDate(p.from);
                to->setDate(p.to);
            } else {
                // Months are counted back from the first of the current month, which also avoids
                // short months cutting the day. In the middle of August, six months back gives 1
                // February up to today.
                const QDate monthStart(today.year(), today.month(), 1);
                from->setDate(monthStart.addMonths(i == count ? -6 : -12));
                to->setDate(today);
            }
            then();
        });
    }
    button->setMenu(menu);
    button->setPopupMode(QToolButton::InstantPopup);
}

QString DateText(const QDateEdit* d) {
    return d->date().toString(kDateFormat);
}

ColumnSpec Col(const QString& field, const QString& caption, int width, const QString& format,
               std::function<bool()> visible) {
    ColumnSpec c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.format = format;
    c.visible = std::move(visible);
    return c;
}

// A column whose footer shows the total, labelled with the column's own caption and a colon.
ColumnSpec SumCol(const QString& field, const QString& caption, int width, const QString& format,
                  std::function<bool()> visible) {
    ColumnSpec c = Col(field, caption, width, format, std::move(visible));
    c.footer = FooterKind::Sum;
    c.footerText = caption + QStringLiteral("：");
    return c;
}

ColumnSpec CountCol(const QString& field, const QString& caption, int width) {
    ColumnSpec c = Col(field, caption, width);
    c.footer = FooterKind::Count;
    c.footerText = QStringLiteral("记录数：");
    return c;
}

// Stores the side only. The form's widgets are not touched until setUpPage1() looks them up.
TCurrentAccounts::TCurrentAccounts(PartySide side, QWidget* parent) : TStatWindow(parent), m_side(side) {}

namespace {
// The two rules passed in are kept and asked again whenever column rules are applied. The hkje
// column needs the settlement setting on both sides, and for suppliers also the right to see
// amounts.
QList<ColumnSpec> documentColumns(PartySide side, std::function<bool()> amounts,
                                  std::function<bool()> settled) {
    const bool c = side == PartySide::Customer;
    const PartyTable& p = PartyOf(side);
    // The prefix picks the fee fields of the side: ls_bzf, ls_yf and ls_yffs for customers, j_bzf,
    // j_yf and j_yffs for suppliers.
    const QString fee = c ? "ls_" : "j_";
    auto fees = [] { return setting("cs_kddy"); };
    ColumnSpec dsort = Col("dsort", "dsort", 0);
    dsort.hidden = true;
    return {Col("djh", QStringLiteral("单据号"), 120),
            Col("rq", QStringLiteral("日期"), 130),
            CountCol(p.nameCol, c ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), 140),
            Col(c ? "fktype" : "zflx", c ? QStringLiteral("付款类型") : QStringLiteral("支付类型"), 100),
            SumCol("yfje", c ? QStringLiteral("应收金额") : QStringLiteral("应付金额"), 90, kMoneyFormat,
                   amounts),
            SumCol("sfje", c ? QStringLiteral("实收金额") : QStringLiteral("实付金额"), 90, kMoneyFormat,
                   amounts),
            SumCol("yhje", QStringLiteral("优惠金额"), 80, kMoneyFormat, amounts),
            SumCol("wfje", QStringLiteral("欠款金额"), 90, kMoneyFormat, amounts),
            SumCol("hkje", c ? QStringLiteral("回款金额") : QStringLiteral("付款金额"), 90, kMoneyFormat,
                   [=] { return settled() && (c || amounts()); }),
            SumCol(fee + "bzf", QStringLiteral("包装费"), 70, kMoneyFormat, fees),
            SumCol(fee + "yf", QStringLiteral("运费"), 70, kMoneyFormat, fees),
            Col(fee + "yffs", QStringLiteral("付费方式"), 70, QString(), fees),
            Col("u_name", QStringLiteral("经办人"), 70),
            Col("ck_name", QStringLiteral("仓库"), 80),
            Col("a_name", QStringLiteral("操作员"), 70),
            Col("checker", QStringLiteral("审核人"), 70),
            Col("chkrq", QStringLiteral("审核日期"), 90),
            Col("dnote", QStringLiteral("备注"), 160),
            dsort};
}

// These columns carry no rule of their own, because applyColumnRights() hides the whole choice
// between documents and fees when the fee setting is off. print() totals yfje, sl, yf and bzf by
// these names.
QList<ColumnSpec> feeColumns(PartySide side) {
    const bool c = side == PartySide::Customer;
    return {
        CountCol(PartyOf(side).nameCol, c ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), 160),
        SumCol("yfje", QStringLiteral("消费金额"), 90, kMoneyFormat),
        SumCol("sl", QStringLiteral("消费数量"), 80, kQtyFormat),
        SumCol("yf", QStringLiteral("运费"), 80, kMoneyFormat),
        SumCol("bzf", QStringLiteral("包装费"), 80, kMoneyFormat),
        Col("yffs", QStringLiteral("付费方式"), 80)};
}

QList<ColumnSpec> lineColumns(PartySide side) {
    const bool c = side == PartySide::Customer;
    // Customers: prices need the sales-price right; suppliers: the cost-price right.
    auto price = c ? std::function<bool()>(salesRight) : std::function<bool()>(costRight);
    // For customers the tax columns hang on the cs_hs setting alone; for suppliers the same
    // setting goes through CanSeePrice(). The next rule adds the sales-price right for customers.
    auto tax = c ? std::function<bool()>([] { return setting("cs_hs"); })
                 : std::function<bool()>([] { return CanSeePrice(SysParam("cs_hs"), "cj"); });
    auto taxAndPrice = [=] { return tax() && (c ? salesRight() : true); };
    // Kept out of sight but loaded with each line, because showSerials() hands its value on.
    ColumnSpec xlh = Col("g_xlh", "g_xlh", 0);
    xlh.hidden = true;
    QList<ColumnSpec> cols{CountCol("g_sn", QStringLiteral("商品编号"), 90),
                           Col("g_name", QStringLiteral("商品名称"), 140),
                           Col("dw_name", QStringLiteral("单位"), 50)};
    if (c)
        cols << Col("gl_cbj", QStringLiteral("成本价"), 80, kMoneyFormat, costRight)
             << Col("gl_lsj", QStringLiteral("零售价"), 80, kMoneyFormat, [] { return setting("cs_lsj"); });
    cols << Col("gl_dj", QStringLiteral("单价"), 80, kMoneyFormat, price);
    if (!c) cols << Col("gl_dzl", QStringLiteral("打折率"), 60);
    cols << SumCol("sl", QStringLiteral("数量"), 60, kQtyFormat);
    if (c) cols << SumCol("gl_zcb", QStringLiteral("总成本"), 80, kMoneyFormat, costRight);
    cols << SumCol("gl_je", QStringLiteral("金额"), 80, kMoneyFormat, taxAndPrice)
         << Col("gl_tax", QStringLiteral("税率"), 60, QString(), taxAndPrice)
         << Col("gl_taxdj", QStringLiteral("含税单价"), 80, kMoneyFormat, taxAndPrice)
         << SumCol("gl_taxje", QStringLiteral("税额"), 80, kMoneyFormat, taxAndPrice)
         << SumCol("zje", QStringLiteral("总金额"), 90, kMoneyFormat, price)
         << Col("gg_name", c ? QStringLiteral("商品规格") : QStringLiteral("产品规格"), 90)
         << Col("color_name", QStringLiteral("颜色"), 60) << xlh;
    return cols;
}
} // namespace

// The right that opens the amount columns of the document grid: sales prices for customers, cost
// prices for suppliers.
bool TCurrentAccounts::showAmounts() const {
    return m_side == PartySide::Customer ? salesRight() : costRight();
}

bool TCurrentAccounts::canPrintStatement() const {
    // The statement shows what is due and paid: only to those who may see these amounts.
    return m_side == PartySide::Customer ? costRight() && salesRight() : costRight();
}

// While the picker is open, Escape closes just the picker and F5 takes the focused party; neither
// reaches the base class, so Escape does not close the window. The supplier side also swallows the
// other keys, while the customer side lets them through.
void TCurrentAccounts::keyPressEvent(QKeyEvent* e) {
    if (pickerShown()) {
        if (e->key() == Qt::Key_Escape) {
            m_picker->hide();
            return;
        }
        if (e->key() == Qt::Key_F5) {
            Guard([this] { pickCurrent(); });
            return;
        }
        if (m_side == PartySide::Supplier) return;
    }
    TF_Base::keyPressEvent(e);
}

// Finds the form's widgets by name, binds the three grids and connects the controls. It is meant
// to run once per window, as a second call would connect the signals twice and add further menus.
void TCurrentAccounts::setUpPage1() {
    const bool c = m_side == PartySide::Customer;
    m_pages = w<QTabWidget>("cxPage");
    m_from = w<QDateEdit>("date1");
    m_to = w<QDateEdit>("date2");
    m_name = w<QLineEdit>("edtName");
    m_number = w<QLineEdit>("edtNo");
    m_rbFees = w<QRadioButton>("rbFees");
    m_picker = w<QWidget>("pnlPicker");
    m_pickerGrid = w<QTableView>("gridParty");
    m_allParties = w<QCheckBox>("chkAllParty");
    m_allParties->setVisible(c);
    // The picker serves the name boxes of every page: it lies over the pages, not in the first one.
    if (auto* top = qobject_cast<QBoxLayout*>(layout())) top->insertWidget(0, m_picker);
    m_picker->hide();
    BindRangePresets(w<QToolButton>("btnDate"), m_from, m_to,
                     [this] { searchPage(m_pages->currentIndex()); });

    // The setting that allows settlement has a different key on each side. FormActivate() reads
    // the same pair to show the settle button, so the two places must agree.
    auto settled = [c] { return setting(c ? "cs_zerocost" : "cs_barunique"); };
    m_docs.bind(w<QTableView>("gridDocs"), w<QLabel>("lblDocsFooter"),
                documentColumns(
                    m_side, [this] { return showAmounts(); }, settled),
                this);
    // Each grid has its footer: the fee summary must not overwrite the documents' count.
    m_fees.bind(w<QTableView>("gridFees"), w<QLabel>("lblFeesFooter"), feeColumns(m_side), this);
    m_lines.bind(w<QTableView>("gridLines"), w<QLabel>("lblLinesFooter"), lineColumns(m_side), this);
    // The column number is looked up in the model, so the colour follows the field if columns are
    // reordered. This works only after bind() has set the model.
    m_docs.view->setItemDelegateForColumn(m_docs.model->columnOf("wfje"),
                                          new NonZeroColourDelegate(Qt::red, this));
    m_docs.view->setItemDelegateForColumn(m_docs.model->columnOf("hkje"),
                                          new NonZeroColourDelegate(Qt::blue, this));
    // Touches the views and footers of both grids, so it has to come after both are bound.
    showFeeGrid(false);

    m_parties = new ListModel(this);
    BindGrid(m_pickerGrid, m_parties,
             {Col("p_sn", QStringLiteral("编号"), 70),
              Col("p_name", c ? QStringLiteral("客户名称") : QStringLiteral("供货商名称"), 160),
              Col("p_lxr", QStringLiteral("联系人"), 80), Col("p_tele", QStringLiteral("联系电话"), 100),
              Col("p_address", QStringLiteral("联系地址"), 180)});
    // The label counts the rows left by the current search text and is updated each time the model
    // reports a changed view.
    connect(m_parties, &ListModel::viewChanged, this, [this] {
        w<QLabel>("lblPartyCount")
            ->setText(QStringLiteral("记录数：") + QString::number(m_parties->rowCount()));
    });
    onSignal(m_pickerGrid, &QTableView::doubleClicked, [this] { pickCurrent(); });
    onClick(w<QAbstractButton>("btnPickOK"), &TCurrentAccounts::pickCurrent);
    connect(w<QAbstractButton>("btnPickExit"), &QAbstractButton::clicked, m_picker, &QWidget::hide);
    onClick(m_allParties, [this] {
        m_picker->hide();
        allPartiesPicked(m_pickerPage);
    });
    InstallSearchKeyFilter(m_name);
    InstallSearchKeyFilter(m_number);
    // textEdited reports typing only. With textChanged, the setText() in partyPicked() would come
    // through here as well, clear the code that was just picked and open the picker again.
    connect(m_name, &QLineEdit::textEdited, this, [this](const QString& text) {
        // A typed name is no pick: the party is forgotten until one is picked again.
        pickedSlot(m_side).clear();
        Guard([this, text] { openPicker(0, text, false); });
    });
    onClick(w<QAbstractButton>("btnParty"), [this] { openPicker(0, m_name->text(), true); });
    onSignal(m_number, &QLineEdit::returnPressed, [this] { search(); });

    onClick(w<QAbstractButton>("btnQuery"), &TCurrentAccounts::search);
    // toggled fires when the button is checked and when it is unchecked, so this one connection
    // serves both directions of the choice between documents and fees.
    onSignal(m_rbFees, &QAbstractButton::toggled, [this] { search(); });
    onClick(w<QAbstractButton>("btnView"), &TCurrentAccounts::previewDocument);
    onClick(w<QAbstractButton>("btnSettle"), &TCurrentAccounts::settle);
    onClick(w<QAbstractButton>("btnPrint"), &TCurrentAccounts::print);
    onClick(w<QAbstractButton>("btnExport"), &TCurrentAccounts::exportPage1);
    onClick(w<QAbstractButton>("lnkSerials"), &TCurrentAccounts::showSerials);
    // A form need not have all three exit buttons; a name that is not found is passed over.
    for (const char* exit : {"btnExit", "btnExit2", "btnExit3"})
        if (auto* b = w<QAbstractButton>(exit)) connect(b, &QAbstractButton::clicked, this, &QDialog::reject);
    onSignal(m_docs.view, &QTableView::clicked, [this] { showLines(); });
    onSignal(m_docs.view, &QTableView::doubleClicked, [this] { previewDocument(); });

    // The filter menu of "数据过滤" and the table's context menu.
    const QString sales = c ? QStringLiteral("销售单") : QStringLiteral("进货单");
    m_filterMenu = new QMenu(this);
    // The two sides give their menus their own mnemonics; the supplier's table menu has no arrears item.
    const QList<std::pair<QString, DocFilter>> items =
        c ? QList<std::pair<QString, DocFilter>>{{QStringLiteral("所有单据(&U)"), DocFilter::All},
                                                 {sales + "(&V)", DocFilter::Sales},
                                                 {QStringLiteral("退货单(&W)"), DocFilter::Returns},
                                                 {QStringLiteral("欠款单据查询(&Y)"), DocFilter::Arrears},
                                                 {QStringLiteral("优惠单据查询(&Z)"), DocFilter::Discount}}
          : QList<std::pair<QString, DocFilter>>{{QStringLiteral("所有单据(&V)"), DocFilter::All},
                                                 {sales + "(&W)", DocFilter::Sales},
                                                 {QStringLiteral("退货单(&X)"), DocFilter::Returns},
                                                 {QStringLiteral("欠款单据查询(&Y)"), DocFilter::Arrears},
                                                 {QStringLiteral("优惠单据查询(&Z)"), DocFilter::Discount}};
    for (const auto& [caption, f] : items) {
        QAction* a = m_filterMenu->addAction(caption);
        a->setObjectName(QStringLiteral("actFilter%1").arg(int(f)));
        // The names bound by the loop cannot outlast it, so the action gets a copy of the filter
        // value.
        const DocFilter filterValue = f;
        onTriggered(a, [this, filterValue] { applyFilter(filterValue); });
    }
    // The filters apply to documents only, so the menu stays closed while the fee summary is
    // shown. It opens 28 pixels below the top edge of the button.
    connect(w<QAbstractButton>("btnFilter"), &QAbstractButton::clicked, this, [this] {
        if (!feesShown()) m_filterMenu->popup(w<QAbstractButton>("btnFilter")->mapToGlobal(QPoint(0, 28)));
    });
    m_docMenu = new QMenu(this);
    QAction* view = m_docMenu->addAction(QStringLiteral("查看单据(&X)"));
    onTriggered(view, &TCurrentAccounts::previewDocument);
    // Kept as a member because FormActivate() enables or disables it by the settlement setting.
    m_settleAction =
        m_docMenu->addAction(c ? QStringLiteral("单据收款(&Y)") : QStringLiteral("单据付款(&Y)"));
    m_settleAction->setObjectName(QStringLiteral("actSettle"));
    onTriggered(m_settleAction, &TCurrentAccounts::settle);
    QMenu* sub = m_docMenu->addMenu(QStringLiteral("单据过滤(&Z)"));
    const QList<std::pair<QString, DocFilter>> subItems =
        c ? QList<std::pair<QString, DocFilter>>{{QStringLiteral("所有单据(&U)"), DocFilter::All},
                                                 {sales + "(&V)", DocFilter::Sales},
                                                 {QStringLiteral("退货单(&W)"), DocFilter::Returns},
                                                 {QStringLiteral("欠款单(&Y)"), DocFilter::Arrears},
                                                 {QStringLiteral("优惠单(&Z)"), DocFilter::Discount}}
          : QList<std::pair<QString, DocFilter>>{{QStringLiteral("所有单据(&W)"), DocFilter::All},
                                                 {sales + "(&X)", DocFilter::Sales},
                                                 {QStringLiteral("退货单(&Y)"), DocFilter::Returns},
                                                 {QStringLiteral("优惠单(&Z)"), DocFilter::Discount}};
    for (const auto& [caption, f] : subItems) {
        const DocFilter filterValue = f;
        onTriggered(sub->addAction(caption), [this, filterValue] { applyFilter(filterValue); });
    }
    QAction* exp = m_docMenu->addAction(QStringLiteral("导出为Excel(&E)"));
    onTriggered(exp, &TCurrentAccounts::exportPage1);
    m_docs.view->setContextMenuPolicy(Qt::CustomContextMenu);
    // For a table the position arrives in viewport coordinates, so it is mapped from the viewport;
    // mapping from the view would shift the menu by the header's size. An empty list gets no menu.
    connect(m_docs.view, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        if (!m_docs.empty()) m_docMenu->popup(m_docs.view->viewport()->mapToGlobal(p));
    });
}

// Resets the page and runs the first search. The dates, the name and the party list are set before
// it, because the query is built from the widgets.
void TCurrentAccounts::FormActivate() {
    const bool c = m_side == PartySide::Customer;
    {
        // Checking the other radio button unchecks this one, and its toggled signal would start a
        // search with the old dates before the new ones are set.
        const QSignalBlocker b(m_rbFees);
        w<QRadioButton>("rbDocs")->setChecked(true);
    }
    showFeeGrid(false);
    m_number->clear();
    m_goodsKeyword.clear();
    m_picker->hide();
    const QDate today = Clock::now().date();
    m_from->setDate(QDate(today.year(), today.month(), 1));
    m_to->setDate(today);
    m_pages->setCurrentIndex(0);
    // A party handed over by the overview window: its code is already the picked one.
    if (!session().CurContractSn.isEmpty()) m_name->setText(session().CurContractSn);
    const SourceRows parties = AllowedParties(m_side);
    m_parties->setRows(parties.fields, parties.rows);
    const bool settling = setting(c ? "cs_zerocost" : "cs_barunique");
    w<QWidget>("btnSettle")->setVisible(settling);
    m_settleAction->setEnabled(settling);
    search();
    // The handed-over name serves one activation; left in place, it would be taken again the next
    // time the window opens.
    session().CurContractSn.clear();
    applyColumnRights();
}

// Brings the page in line with the current settings and rights. The grids are refreshed because
// their column rules are evaluated there, not when the settings change.
void TCurrentAccounts::applyColumnRights() {
    const bool fees = setting("cs_kddy");
    w<QWidget>("grpKind")->setVisible(fees);
    w<QWidget>("btnPrint")->setEnabled(canPrintStatement());
    for (QueryGrid* g : {&m_docs, &m_fees, &m_lines})
        g->refresh();
}

void TCurrentAccounts::showFeeGrid(bool fees) {
    // A grid's footer goes with it.
    m_docs.view->setVisible(!fees);
    m_docs.footer->setVisible(!fees);
    m_fees.view->setVisible(fees);
    m_fees.footer->setVisible(fees);
}

bool TCurrentAccounts::feesShown() const {
    return m_rbFees->isChecked();
}

// Gives the picked party's code, or empty text for no restriction. The name box decides first:
// when it is empty, or on the customer side holds one of the fixed captions, a code still in the
// slot is ignored. A name typed without a pick also gives empty text, since typing cleared the
// slot.
QString TCurrentAccounts::partyFilter() const {
    const QString text = m_name->text().trimmed();
    if (m_side == PartySide::Customer ? isAllWord(text) : text.isEmpty()) return QString();
    return pickedSlot(m_side);
}

// Built from the widgets at each call, so the list, the fee summary and the printed statement
// share one set of conditions.
PartyDocQuery TCurrentAccounts::documentQuery() const {
    PartyDocQuery q;
    q.side = m_side;
    q.from = DateText(m_from);
    q.to = DateText(m_to);
    q.party = partyFilter();
    q.number = m_number->text();
    q.filter = m_filter;
    return q;
}

// A new search drops the filter chosen before and starts from all documents; settle() therefore
// calls applyFilter() directly to keep it. The picker is closed first, whichever way the search
// was started.
void TCurrentAccounts::search() {
    m_picker->hide();
    m_filter = DocFilter::All;
    w<QLabel>("lblDoc")->clear();
    if (feesShown()) {
        showFeeGrid(true);
        m_fees.load(PartyFeeSummary(documentQuery()));
        return;
    }
    showFeeGrid(false);
    applyFilter(DocFilter::All);
}

// m_filter must be set before the load, because documentQuery() reads it. While the fee summary is
// shown the call has no effect.
void TCurrentAccounts::applyFilter(DocFilter f) {
    if (feesShown()) return;
    m_filter = f;
    // The filter runs in the statement itself, so what is listed is exactly what prints.
    m_docs.load(PartyDocuments(documentQuery()));
    showLines();
}

// Shows the goods of the focused document. With no documents listed, the lines and the label are
// emptied, so nothing of the previous search stays beside an empty list.
void TCurrentAccounts::showLines() {
    if (m_docs.empty()) {
        m_lines.clear();
        w<QLabel>("lblDoc")->clear();
        return;
    }
    const PartyTable& p = PartyOf(m_side);
    const QString no = m_docs.text("djh");
    w<QLabel>("lblDoc")->setText(DocumentLabel(m_side, no, m_docs.text(p.nameCol), m_docs.text("ck_name")));
    m_lines.load(PartyDocumentLines(m_side, no));
}

// Prints whichever table is shown: the fee summary straight from its grid, the documents through a
// statement template. An empty table prints nothing.
void TCurrentAccounts::print() {
    if (!canPrintStatement()) return;
    const QString d1 = DateText(m_from), d2 = DateText(m_to);
    const bool c = m_side == PartySide::Customer;
    if (feesShown()) {
        if (m_fees.empty()) return;
        ListReportSpec spec;
        spec.title = c ? QStringLiteral("客户消费统计表") : QStringLiteral("供货商消费统计表");
        spec.headerLines = {QStringLiteral("统计日期：") + d1 + QStringLiteral("至") + d2,
                            QStringLiteral("打印日期：") + NowText()};
        // Footer texts are keyed by column number: the caption goes under column 0, and the sums
        // go under the columns where the four fields are found.
        QHash<int, QString> footer{{0, QStringLiteral("合计")}};
        for (const char* f : {"yfje", "sl", "yf", "bzf"})
            footer.insert(m_fees.model->columnOf(f),
                          FormatNumber(m_fees.model->sum(f),
                                       QString::fromLatin1(f) == "sl" ? kQtyFormat : kMoneyFormat));
        Report r = ListReportFromView(*m_fees.view, spec, footer);
        r.setPeriod(d1, d2);
        r.preview(this);
        return;
    }
    if (m_docs.empty()) return;
    const QString party = partyFilter();
    Report r;
    r.loadTemplate(c ? QStringLiteral("khdzd") : QStringLiteral("ghsdzd"));
    // The documents are queried again instead of being read from the grid, with the filter still
    // in force.
    const SourceRows rows = PartyDocuments(documentQuery());
    r.setDataSet(c ? QStringLiteral("khdzd") : QStringLiteral("ghsdzd"), ReportDataSet(rows.fields, rows.rows));
    // Without a party the title is made with an empty name, and the closing balance is asked for
    // with an empty party code, up to the end date.
    r.setVariable("bTitle", StatementTitle(m_side, party.isEmpty() ? QString() : PartyNameOf(m_side, party)));
    r.setVariable("sLjjeAll", ClosingBalance(m_side, party, d2));
    r.setPeriod(d1, d2);
    r.preview(this);
}

void TCurrentAccounts::previewDocument() {
    if (feesShown() || m_docs.empty()) return;
    PreviewStoredDoc(m_docs.text("djh"), this);
}

// Hands the focused document to the payment window through the session. HandOverResult is emptied
// beforehand, so a value found afterwards comes from this visit and not from an earlier one. The
// fee summary has no documents to settle, so there the user is only told so.
void TCurrentAccounts::settle() {
    const bool c = m_side == PartySide::Customer;
    if (feesShown()) {
        ShowInfo(c ? QStringLiteral("收款只能在单据表进行！") : QStringLiteral("付款只能在单据表进行！"));
        return;
    }
    if (m_docs.empty()) return;
    Session& s = session();
    s.PickedKey = m_docs.text("djh");
    s.HandOverResult.clear();
    OpenMenuWindow(c ? QStringLiteral("TF_Yskgl_Sk") : QStringLiteral("TF_Yfkgl_Fk"));
    // Something was saved: the list again, with the filter it had.
    if (!session().HandOverResult.isEmpty()) applyFilter(m_filter);
}

void TCurrentAccounts::showSerials() {
    if (m_lines.empty()) return;
    OpenLineSerials(m_lines.text("g_sn"), m_lines.text("g_xlh"));
}

void TCurrentAccounts::exportPage1() {
    // The supplier side always writes the document table, even empty.
    if (m_side == PartySide::Supplier) {
        ExportGrid(this, m_docs.view, *m_docs.model);
        return;
    }
    // Customers export the table they are looking at, and an empty one is skipped without a
    // message.
    QueryGrid& g = feesShown() ? m_fees : m_docs;
    if (!g.empty()) ExportGrid(this, g.view, *g.model);
}

bool TCurrentAccounts::pickerShown() const {
    return m_picker->isVisible();
}

// Remembers which page asked, so that a pick or the all-parties box is later answered on that
// page. The party button passes true to untick the box; typing a name leaves it alone.
void TCurrentAccounts::openPicker(int page, const QString& text, bool untickAll) {
    m_pickerPage = page;
    if (untickAll) m_allParties->setChecked(false);
    m_allParties->setVisible(m_side == PartySide::Customer);
    m_picker->show();
    filterPicker(text);
}

void TCurrentAccounts::filterPicker(const QString& text) {
    m_parties->setSearch(text.trimmed(), {"p_name", "p_jm", "p_sn"});
    // Selecting the first hit lets F5 or the OK button take it at once, without a click in the
    // list.
    if (m_parties->rowCount() > 0) m_pickerGrid->selectRow(0);
}

// The code goes into the session slot before partyPicked() runs, because the search started there
// reads it through partyFilter().
void TCurrentAccounts::pickCurrent() {
    const int row = FocusedRow(m_pickerGrid, *m_parties);
    if (row < 0) return;
    pickedSlot(m_side) = m_parties->text(row, "p_sn");
    m_picker->hide();
    partyPicked(m_pickerPage, m_parties->text(row, "p_name"));
}

// Only page 0 is handled here; for another page the code is already in the slot, but no box is
// filled and no search runs.
void TCurrentAccounts::partyPicked(int page, const QString& name) {
    if (page != 0) return;
    m_name->setText(name);
    search();
}

// The slot may keep an earlier code. The caption put in the name box makes partyFilter() ignore
// it, so the text has to be set before the search.
void TCurrentAccounts::allPartiesPicked(int page) {
    if (page != 0) return;
    m_name->setText(QStringLiteral("全部客户"));
    search();
}

void TCurrentAccounts::searchPage(int page) {
    if (page == 0) search();
}

// F2 searches the page in front. True reports the key as used even when searchPage() has nothing
// to do for that page.
bool TCurrentAccounts::functionKey(int key) {
    if (key == Qt::Key_F2) {
        searchPage(m_pages->currentIndex());
        return true;
    }
    return false;
}
