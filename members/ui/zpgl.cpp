/*
 * Runs a two-tab window, exchange records on the first and gift settings on the second, together
 * with the small dialog that sets the points of one gift. Lists are filled through loadGrid, and
 * the handlers that change data reload them afterwards, so the grids follow the database instead
 * of being edited in place. The window hands the dialog its goods number through setGoods and its
 * mode through session().ModuleCode, both before it opens. Activation loads the records alone; the
 * settings lists wait until their tab is selected.
 */
#include "zpgl.h"
#include "clock.h"
#include "datemenu.h"
#include "docfields.h"
#include "gifts.h"
#include "listreport.h"
#include "menuregistry.h"
#include "session.h"
#include "ui_zpgl.h"
#include "ui_zpgl_sele.h"
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>

namespace {
// Shared by the quantity and points columns of both tabs, so a change here shows in all of them.
const QString kPoints = QStringLiteral("0;-0");

// The model is filled first because the footer text and the current row are both taken from it.
// The first row becomes current so the buttons that work on the focused row have one without a
// click; an empty list gets none. A null footer means the caller writes the label itself.
void loadGrid(ListModel& model, QTableView* grid, QLabel* footer, QSqlQuery q) {
    model.load(q);
    ApplyColumnRules(grid, model);
    if (footer) footer->setText(GridFooterText(model));
    if (model.rowCount() > 0) grid->setCurrentIndex(model.index(0, 0));
}

// One column set for both gift lists keeps them alike: six columns without points, seven with
// g_zpjf before the hidden one.
QList<ColumnSpec> giftColumns(bool withPoints) {
    QList<ColumnSpec> c{
        {"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"g_name", QStringLiteral("商品名称"), 150},
        {"dw_name", QStringLiteral("单位"), 50},
        {"gg_name", QStringLiteral("规格型号"), 90},
        {"color_name", QStringLiteral("颜色"), 60}};
    if (withPoints) c << ColumnSpec{"g_zpjf", QStringLiteral("所需积分"), 70, kPoints};
    // Not shown, but the filter box searches g_jm, so it has to be among the model's columns.
    ColumnSpec jm{"g_jm", "g_jm"};
    jm.hidden = true;
    return c << jm;
}
} // namespace

// ---- points dialog ----

TF_Zpgl_Sele::TF_Zpgl_Sele(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Zpgl_Sele) {
    ui->setupUi(this);
    // Has to precede any setValue: a QSpinBox starts with 0 to 99 and would turn a stored 150 into
    // 99. Negative points can be entered.
    ui->spinPoints->setRange(-99999, 99999);
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Zpgl_Sele::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Zpgl_Sele::~TF_Zpgl_Sele() {
    delete ui;
}

// Queries by m_sn, so setGoods must have run before the dialog is shown. When no record is found
// every field is blanked and the points become 0, which keeps the previous goods' values from
// staying on screen.
void TF_Zpgl_Sele::FormActivate() {
    QSqlQuery q = GiftRecord(m_sn);
    const bool found = q.next();
    const QList<QLabel*> labels{ui->lblSn,    ui->lblName,  ui->lblSpec, ui->lblMaker,
                                ui->lblColor, ui->lblStock, ui->lblNote};
    // Pairs with labels by position, so both lists change together. lblMaker, the fourth label,
    // takes column 4, because column 3 is the unit and is set on its own below.
    const QList<int> columns{0, 1, 2, 4, 5, 6, 7};
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(found ? ValueText(q.value(columns[i])) : QString());
    ui->lblUnit->setText(found ? ValueText(q.value(3)) : QString());
    // Rounded before the cast, since int only cuts: 12.6 shows as 13, not 12.
    ui->spinPoints->setValue(found ? int(Decimal::fromVariant(q.value(8)).rounded(0).toDouble()) : 0);
    ui->spinPoints->setFocus();
    ui->spinPoints->selectAll();
}

// Whatever ModuleCode holds other than "add" counts as a change of an enabled gift. A refused
// outcome leaves the dialog open with the entered points.
void TF_Zpgl_Sele::btnOKClick() {
    const bool add = session().ModuleCode == QLatin1String("add");
    if (!refuse(SetGiftPoints(m_sn, ui->spinPoints->value(), add))) return;
    accept();
}

// ---- the window ----

TF_Zpgl::TF_Zpgl(QWidget* parent)
    : TF_Base(parent), ui(new Ui::TF_Zpgl), m_records(new ListModel(this)), m_available(new ListModel(this)),
      m_enabled(new ListModel(this)) {
    ui->setupUi(this);
    // Kept in the model unseen so btnDeleClick can tell which exchange line to undo.
    ColumnSpec id{"id", "id"};
    id.hidden = true;
    BindGrid(
        ui->gridRecords, m_records,
        {{"gl_djh", QStringLiteral("兑换单据号"), 110, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"hy_bh", QStringLiteral("会员编号"), 90},
         {"hy_name", QStringLiteral("会员姓名"), 80},
         {"g_sn", QStringLiteral("赠品编号"), 90},
         {"g_name", QStringLiteral("赠品名称"), 150},
         {"dh_sl", QStringLiteral("数量"), 60, kPoints, FooterKind::Sum},
         {"dh_jf", QStringLiteral("兑换积分"), 70, kPoints, FooterKind::Sum},
         {"dh_dhrq", QStringLiteral("兑换日期"), 130},
         {"ck_name", QStringLiteral("仓库名称"), 90},
         {"a_name", QStringLiteral("操作员"), 70},
         id});
    BindGrid(ui->gridAvailable, m_available, giftColumns(false));
    BindGrid(ui->gridEnabled, m_enabled, giftColumns(true));
    for (QLineEdit* box : {ui->edtMember, ui->edtGift})
        InstallSearchKeyFilter(box);
    ui->btnDates->setMenu(
        DatePresetMenu(this, ui->dtFrom, ui->dtTo, [this] { Guard([this] { search(); }); }));
    ui->btnDates->setPopupMode(QToolButton::InstantPopup);
    onClick(ui->btnSearch, &TF_Zpgl::search);
    onClick(ui->btnDele, &TF_Zpgl::btnDeleClick);
    onClick(ui->btnExchange, &TF_Zpgl::btnExchangeClick);
    onClick(ui->btnPrint, &TF_Zpgl::btnPrintClick);
    onClick(ui->btnAdd, &TF_Zpgl::btnAddClick);
    onClick(ui->btnModi, &TF_Zpgl::btnModiClick);
    onClick(ui->btnRevoke, &TF_Zpgl::btnRevokeClick);
    onClick(ui->btnExport, [this] { ExportGrid(this, ui->gridRecords, *m_records); });
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { close(); });
    onSignal(ui->gridAvailable, &QTableView::doubleClicked, [this] { btnAddClick(); });
    onSignal(ui->gridEnabled, &QTableView::doubleClicked, [this] { btnModiClick(); });
    // Filters the rows already loaded, without a query. textEdited fires for typing only, so
    // clearing the box in FormActivate does not run this.
    connect(ui->edtFilter, &QLineEdit::textEdited, this, [this](const QString& text) {
        m_available->setSearch(text.trimmed(), {"g_jm", "g_name", "g_sn"});
        ui->lblAvailable->setText(GridFooterText(*m_available));
    });
    // Entering the settings tab reloads both lists each time.
    onSignal(ui->tabs, &QTabWidget::currentChanged, [this](int page) {
        if (page == 1) loadSettings();
    });
}

TF_Zpgl::~TF_Zpgl() {
    delete ui;
}

void TF_Zpgl::FormActivate() {
    ui->tabs->blockSignals(true);
    ui->tabs->setCurrentIndex(0);
    ui->tabs->blockSignals(false);
    const QDate today = Clock::now().date();
    // The default period runs from the first of the month to today: opened on the 17th, it covers
    // the 1st to the 17th. It must be set before search, which reads the boxes.
    ui->dtFrom->setDate(QDate(today.year(), today.month(), 1));
    ui->dtTo->setDate(today);
    ui->edtMember->clear();
    ui->edtGift->clear();
    ui->edtFilter->clear();
    session().SubModuleCode.clear();
    search();
}

bool TF_Zpgl::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    Guard([this] { search(); });
    return true;
}

// Takes its four conditions from the boxes at the moment of the call, so the button, F2, the date
// menu and the reloads after a change all use what is on screen.
void TF_Zpgl::search() {
    loadGrid(*m_records, ui->gridRecords, ui->lblFooter,
             ExchangeRecords(DateText(ui->dtFrom->date()), DateText(ui->dtTo->date()), ui->edtMember->text(),
                             ui->edtGift->text()));
}

void TF_Zpgl::btnDeleClick() {
    // Text that is no number converts to 0, so without a usable row the method ends before the
    // question.
    const qint64 id = FocusedText(ui->gridRecords, *m_records, "id").toLongLong();
    if (id == 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除该兑换商品信息吗！"))) return;
    // The result is not tested because the list is read again either way, refused or not.
    refuse(UndoExchangeLine(id));
    search();
}

void TF_Zpgl::btnExchangeClick() {
    OpenMenuWindow(QStringLiteral("TF_Dhzp"));
    search();
}

void TF_Zpgl::btnPrintClick() {
    if (m_records->rowCount() == 0) return;
    ListReportSpec spec;
    spec.title = QStringLiteral("兑换赠品信息");
    spec.headerLines = {QStringLiteral("兑换日期：") + DateText(ui->dtFrom->date()) + QStringLiteral(" 至 ") +
                            DateText(ui->dtTo->date()),
                        QStringLiteral("打印日期：") + NowText()};
    spec.footerLines = {QStringLiteral("记录数：") + QString::number(m_records->rowCount())};
    Report r = ListReportFromView(*ui->gridRecords, spec);
    // These values carry their own single quotes, unlike the plain dates in the header line.
    r.setVariable(QStringLiteral("date1"), "'" + DateText(ui->dtFrom->date()) + "'");
    r.setVariable(QStringLiteral("date2"), "'" + DateText(ui->dtTo->date()) + "'");
    r.preview(this);
}

// The available list is loaded without a footer because the filter text still in the box must be
// applied to the new rows first; the label is then written in the same order as while typing.
void TF_Zpgl::loadSettings() {
    loadGrid(*m_available, ui->gridAvailable, nullptr, AvailableGifts());
    m_available->setSearch(ui->edtFilter->text().trimmed(), {"g_jm", "g_name", "g_sn"});
    ui->lblAvailable->setText(GridFooterText(*m_available));
    loadGrid(*m_enabled, ui->gridEnabled, ui->lblEnabled, EnabledGifts());
}

// The mode and goods number are set before opening, since the dialog reads the number on
// activation and the mode on OK. The mode is cleared only afterwards, so it does not linger in the
// session. An empty number, as with no focused row, does nothing.
void TF_Zpgl::openPoints(const QString& mode, const QString& goodsSn) {
    if (goodsSn.isEmpty()) return;
    session().ModuleCode = mode;
    WindowRegistry::get<TF_Zpgl_Sele>().setGoods(goodsSn);
    OpenMenuWindow(QStringLiteral("TF_Zpgl_Sele"));
    session().ModuleCode.clear();
    loadSettings();
}

void TF_Zpgl::btnAddClick() {
    openPoints(QStringLiteral("add"), FocusedText(ui->gridAvailable, *m_available, "g_sn"));
}

void TF_Zpgl::btnModiClick() {
    openPoints(QStringLiteral("modi"), FocusedText(ui->gridEnabled, *m_enabled, "g_sn"));
}

void TF_Zpgl::btnRevokeClick() {
    const QString sn = FocusedText(ui->gridEnabled, *m_enabled, "g_sn");
    if (sn.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要撤销该赠品信息吗！"))) return;
    RevokeGift(sn);
    // Reloads both lists, as a revoked gift concerns the available and the enabled one alike.
    loadSettings();
}
