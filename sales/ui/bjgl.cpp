/*
 * Runs a two-page window over price quotations, customers on page 0 and suppliers on page 1, with
 * one set of handlers for both. A handler takes its page from the current tab and works through
 * that page's widgets and list model; those that may change stored quotations end in search().
 * search() turns the page's dates and text boxes into a query and reloads the grid. The price
 * dialog gets its context through the session fields ModuleCode and PickedKey.
 */
#include "bjgl.h"
#include "bjgl_parts.h"
#include "clock.h"
#include "datepresets.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "listreport.h"
#include "session.h"
#include "settingscache.h"
#include "textutil.h"
#include "ui_bjgl.h"
#include "uikit.h"
#include <QKeyEvent>
#include <QMenu>

using namespace sales;
using namespace bjgl;

namespace {
// The field names are a contract with the code below: handlers read id and g_sn from the model,
// and printing looks up party_name, g_sn, g_name, gg_name, dw_name, color_name and bj, so both
// lists must keep these.
QList<ColumnSpec> quoteColumns(QuoteParty party) {
    if (customers(party))
        return {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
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
                {"note", QStringLiteral("备注"), 120}};
    return {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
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
            {"note", QStringLiteral("备注"), 120}};
}
} // namespace

TF_Bjgl::TF_Bjgl(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Bjgl), m_presets(new QMenu(this)) {
    ui->setupUi(this);
    // The indexes must match the tab order, because active() uses the tab index to pick the page.
    // The model stays null until bindPage creates it, so both pages are filled in before bindPage
    // is called.
    m_pages[0] = {QuoteParty::Customer, ui->date1, ui->date2, ui->tParty, ui->tGoods,
                  ui->gridQuotes, nullptr, ui->lblFooter, ui->pnlKh, {}};
    m_pages[1] = {QuoteParty::Supplier, ui->date12, ui->date22, ui->tParty2, ui->tGoods2,
                  ui->gridQuotes2, nullptr, ui->lblFooter2, ui->pnlGhs, {}};
    const QList<DatePreset> presets = DatePresets(Clock::now().date());
    // The action keeps only the preset's position; presetPicked works the dates out anew, so a
    // window left open past midnight gets ranges for the current day.
    for (int i = 0; i < presets.size(); ++i)
        onTriggered(m_presets->addAction(presets[i].caption), [this, i] { presetPicked(i); });
    auto* gridMenu = new QMenu(this);
    gridMenu->addActions({ui->actAdd, ui->actModi, ui->actDele});
    onTriggered(ui->actAdd, &TF_Bjgl::btnAddClick);
    onTriggered(ui->actModi, &TF_Bjgl::btnModiClick);
    onTriggered(ui->actDele, &TF_Bjgl::btnDeleClick);
    bindPage(0, gridMenu);
    bindPage(1, gridMenu);
    for (QPushButton* b : {ui->btnAdd, ui->btnAdd2})
        onClick(b, &TF_Bjgl::btnAddClick);
    for (QPushButton* b : {ui->btnModi, ui->btnModi2})
        onClick(b, &TF_Bjgl::btnModiClick);
    for (QPushButton* b : {ui->btnDele, ui->btnDele2})
        onClick(b, &TF_Bjgl::btnDeleClick);
    for (QPushButton* b : {ui->btnPrint, ui->btnPrint2})
        onClick(b, &TF_Bjgl::btnPrintClick);
    for (QPushButton* b : {ui->btnExport, ui->btnExport2})
        onClick(b, &TF_Bjgl::btnExportClick);
    onClick(ui->btnCx, &TF_Bjgl::btnCxClick);
    for (QPushButton* b : {ui->btnExit, ui->btnExit2})
        connect(b, &QPushButton::clicked, this, &QDialog::reject);
    for (QPushButton* b : {ui->btnDate, ui->btnDate2})
        connect(b, &QPushButton::clicked, this,
                [this, b] { m_presets->popup(b->mapToGlobal(QPoint(0, b->height()))); });
    onClick(ui->btnSearch, [this] { search(0); });
    onClick(ui->btnSearch2, [this] { search(1); });
    onClick(ui->btnParty, [this] { ui->pnlKh->showFiltered(QString()); });
    onClick(ui->btnParty2, [this] { ui->pnlGhs->showFiltered(QString()); });
    onSignal(ui->cxPage, &QTabWidget::currentChanged, [this](int i) { pageChanged(i); });
}

TF_Bjgl::~TF_Bjgl() {
    delete ui;
}

void TF_Bjgl::bindPage(int index, QMenu* gridMenu) {
    Page& p = m_pages[index];
    for (QDateEdit* d : {p.from, p.to}) {
        d->setDisplayFormat("yyyy-MM-dd");
        d->setCalendarPopup(true);
    }
    InstallSearchKeyFilter(p.partyBox);
    InstallSearchKeyFilter(p.goodsBox);
    p.model = new ListModel(this);
    BindGrid(p.grid, p.model, quoteColumns(p.party));
    p.panel->setParty(p.party);
    // textEdited fires for typing only, so the setText in partyPicked does not open the panel
    // again.
    connect(p.partyBox, &QLineEdit::textEdited, p.panel, &TPartyPanel::showFiltered);
    onSignal(p.panel, &TPartyPanel::picked,
             [this, index](const QString& sn, const QString& name) { partyPicked(index, sn, name); });
    onSignal(p.panel, &TPartyPanel::allPicked,
             [this, index] { partyPicked(index, QString(), allText(m_pages[index].party)); });
    AttachGridMenu(p.grid, gridMenu);
    onSignal(p.grid, &QTableView::doubleClicked, [this] { btnModiClick(); });
}

// A party taken from the panel (an empty number for all of them) searches the page again.
void TF_Bjgl::partyPicked(int index, const QString& sn, const QString& name) {
    Page& p = m_pages[index];
    p.partySn = sn;
    // With all parties picked the name is the allText caption, which search() recognises and drops
    // as a filter.
    p.partyBox->setText(name);
    (customers(p.party) ? session().CurCustomerSn : session().CurSupplierSn) = sn;
    search(index);
}

void TF_Bjgl::presetPicked(int preset) {
    const DatePreset d = DatePresets(Clock::now().date()).value(preset);
    Page& p = m_pages[active()];
    p.from->setDate(d.from);
    p.to->setDate(d.to);
    search(active());
}

// QTabWidget reports -1 when it has no current page; the clamp turns that into 0, so m_pages is
// not indexed below its start.
int TF_Bjgl::active() const {
    return std::max(0, ui->cxPage->currentIndex());
}

// Puts the page back to the current month up to today without searching: on the 15th it covers the
// 1st to the 15th. The callers follow it with search(), which fills the grid for these values.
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
}

// Starts on the customers' page with no leftover advanced filters. The supplier page is not reset
// here because pageChanged does that when it is shown. Tab 0 becomes current before the supplier
// tab may be hidden, so the hidden tab is not the one in front.
void TF_Bjgl::FormActivate() {
    const QSignalBlocker quiet(ui->cxPage);
    ui->cxPage->setCurrentIndex(0);
    session().CurCustomerSn.clear();
    m_cxPending = false;
    m_cxGoods.clear();
    m_cxUser.clear();
    resetPage(0);
    search(0);
    ui->cxPage->setTabVisible(1, SysParams().CanSeeCostPrice);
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
    // The caption for all parties is ordinary text in the box; left in, it would be searched for
    // as a name.
    if (s.partyText == allText(p.party)) s.partyText.clear();
    // Goods text from the advanced search replaces the box's text only when given. The customer
    // text needs no handling here: btnCxClick wrote it into the party box, where later searches
    // find it too.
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

// The dialog's result is not looked at: the search runs however it closed, since closing it can
// also save the staged rows.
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
    const int r = FocusedRow(p.grid, *p.model);
    if (r < 0) return;
    const qint64 id = p.model->value(r, "id").toLongLong();
    Session& s = session();
    // The context is set before the dialog runs and cleared before the early return, so a
    // cancelled edit leaves nothing behind for the next dialog. The starting price is read by id
    // from the stored quotation, not from the grid.
    s.ModuleCode = customers(p.party) ? QStringLiteral("bjgl") : QStringLiteral("bjgl2");
    s.PickedKey = p.model->text(r, "g_sn");
    TF_Bjgl_Modi& dlg = WindowRegistry::get<TF_Bjgl_Modi>();
    dlg.setGoods(s.PickedKey, priceCaption(p.party), StoredQuotePrice(p.party, id));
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
    const int r = FocusedRow(p.grid, *p.model);
    // Without a focused row the condition ends the method before any question is asked.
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
    // columns, widths and spec.columns grow in step, so one position means the same field in all
    // three. The widths are those the grid has at this moment.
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
    // HandOverValue is the sign of a confirmed dialog: it is emptied first so that an old value
    // cannot pass for one, and if it is still empty afterwards the page stays as it was.
    s.HandOverValue.clear();
    TF_Bjgl_Cx& dlg = WindowRegistry::get<TF_Bjgl_Cx>();
    Modal().run(dlg);
    if (s.HandOverValue.isEmpty()) return;
    s.HandOverValue.clear();
    m_pages[0].partyBox->setText(dlg.customerText());
    m_cxUser = dlg.userSn();
    m_cxGoods = dlg.goodsText();
    // Must be set before search(0), which uses the two filters up. Switching to tab 0 runs no
    // search of its own, because pageChanged ignores that page.
    m_cxPending = true;
    ui->cxPage->setCurrentIndex(0);
    search(0);
}

bool TF_Bjgl::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    search(active());
    return true;
}

void TF_Bjgl::keyPressEvent(QKeyEvent* e) {
    // The panel is asked first; otherwise Esc and F5 would go to the window while the panel is
    // showing.
    if (m_pages[active()].panel->panelKey(e->key())) return;
    TF_Base::keyPressEvent(e);
}
