/*
 * Shows goods reminders and low-stock goods on two tabs, edits reminders in a dialog and steps
 * through their notes in a viewer. The list window fills its two models by separate searches; its
 * add and edit buttons open dialogs that share one form, where the edit variant overrides only the
 * preset and the save. Between the dialog's methods the chosen goods travel in
 * session().PickedKey, not in a member, and the viewer takes its first reminder id from the same
 * place, so that key must be set before the viewer is activated.
 */
#include "sjtx.h"
#include "clock.h"
#include "datemenu.h"
#include "docfields.h"
#include "listreport.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "ui_sjtx.h"
#include "ui_sjtx_tx.h"
#include "ui_sjtxgl_add.h"
#include "uikit.h"
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>

namespace {
const QString kQty = QStringLiteral("0.00;-0.00");

// For fields the code needs but the user does not see: the id read for edit and delete, or g_jm,
// which the goods search matches. The field name doubles as the caption because a ColumnSpec is
// built from both.
ColumnSpec hidden(const char* field) {
    ColumnSpec c{QString::fromLatin1(field), QString::fromLatin1(field)};
    c.hidden = true;
    return c;
}

// The leading columns shared by the goods picker, the reminder list and the stock list. The number
// column must stay first: the stock list changes the footer text of element 0.
QList<ColumnSpec> goodsColumns() {
    return {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
            {"g_name", QStringLiteral("商品名称"), 150},
            {"dw_name", QStringLiteral("单位"), 50},
            {"gg_name", QStringLiteral("规格型号"), 90},
            {"color_name", QStringLiteral("颜色"), 60}};
}
} // namespace

// ---- add and edit ----

TF_Sjtxgl_Add::TF_Sjtxgl_Add(QWidget* parent)
    : TF_Base(parent), ui(new Ui::TF_Sjtxgl_Add), m_goods(new ListModel(this)) {
    ui->setupUi(this);
    // The position gives the weekday: index 0 is Monday and stands for day 1, index 6 is Sunday
    // and stands for day 7. Saving and presetting both count on this order.
    m_days = {ui->chkW1, ui->chkW2, ui->chkW3, ui->chkW4, ui->chkW5, ui->chkW6, ui->chkW7};
    QList<ColumnSpec> cols = goodsColumns();
    cols << ColumnSpec{"g_sccs", QStringLiteral("生产厂商"), 100} << hidden("g_jm");
    BindGrid(ui->gridGoods, m_goods, cols);
    // The order is fixed by ReminderMode: the index plus one is the mode that is saved and the
    // mode setMode expects. A new entry in the middle would shift the meaning of those after it.
    ui->cbMode->addItems({QStringLiteral("提醒一次"), QStringLiteral("每日提醒"), QStringLiteral("每周提醒"),
                          QStringLiteral("每月提醒")});
    // Entry d sits at index d - 1, so index 0 shows 01 and index 30 shows 31; saving adds the one
    // back.
    for (int d = 1; d <= 31; ++d)
        ui->cbDay->addItem(QStringLiteral("%1").arg(d, 2, 10, QLatin1Char('0')));
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Sjtxgl_Add::btnOKClick);
    onClick(ui->btnPickGoods, &TF_Sjtxgl_Add::btnPickClick);
    onClick(ui->btnGoodsOK, &TF_Sjtxgl_Add::btnGoodsOKClick);
    connect(ui->btnGoodsExit, &QPushButton::clicked, this, [this] { ui->pnlGoods->hide(); });
    // The first press closes an open goods list, and the dialog itself is left only when that list
    // is hidden.
    connect(ui->btnExit, &QPushButton::clicked, this, [this] {
        if (ui->pnlGoods->isVisible())
            ui->pnlGoods->hide();
        else
            reject();
    });
    onSignal(ui->gridGoods, &QTableView::doubleClicked, [this] { btnGoodsOKClick(); });
    connect(ui->cbMode, &QComboBox::currentIndexChanged, this, [this](int i) { setMode(i + 1); });
    // textEdited reports typing but not setText, so taking a goods row, which writes its name into
    // this box, does not open the list again.
    onSignal(ui->edtGoods, &QLineEdit::textEdited, [this](const QString& text) {
        if (!ui->pnlGoods->isVisible()) btnPickClick();
        m_goods->setSearch(text.trimmed(), {"g_name", "g_jm", "g_sn"});
    });
}

TF_Sjtxgl_Add::~TF_Sjtxgl_Add() {
    delete ui;
}

// Selects the mode and shows the one panel that belongs to it; daily reminders need no panel.
// Signals are blocked because the combo's change handler calls this method. The panels are set
// here directly, since choosing an index that is already current would raise no signal.
void TF_Sjtxgl_Add::setMode(int mode) {
    ui->cbMode->blockSignals(true);
    ui->cbMode->setCurrentIndex(mode - 1);
    ui->cbMode->blockSignals(false);
    ui->pnlDate->setVisible(mode == int(ReminderMode::Once));
    ui->pnlWeek->setVisible(mode == int(ReminderMode::Weekly));
    ui->pnlMonth->setVisible(mode == int(ReminderMode::Monthly));
}

// Puts the form back to an empty one-time reminder for everyone, dated today, and then lets
// preset() write over it. The order matters: preset() looks its target up in the filled combo, and
// a reset after it would wipe the loaded reminder. PickedKey is cleared because it belongs to the
// session and may hold a key from another window.
void TF_Sjtxgl_Add::FormActivate() {
    ui->edtGoods->clear();
    ui->memNote->clear();
    session().PickedKey.clear();
    ui->dtWhen->setDate(Clock::now().date());
    for (QCheckBox* b : m_days)
        b->setChecked(false);
    ui->cbDay->setCurrentIndex(0);
    ui->cbTarget->clear();
    ui->cbTarget->addItem(QStringLiteral("全体人员"), kAllStaffTarget);
    QSqlQuery q = ReminderTargets();
    while (q.next())
        ui->cbTarget->addItem(ValueText(q.value(1)), ValueText(q.value(0)));
    ui->cbTarget->setCurrentIndex(0);
    ui->pnlGoods->hide();
    setMode(int(ReminderMode::Once));
    preset();
    ui->edtGoods->setFocus();
}

// Rereads the goods at each opening and applies what is already typed as the filter. The first row
// is made current so that a confirmation straight afterwards has a row to take.
void TF_Sjtxgl_Add::btnPickClick() {
    QSqlQuery q = ReminderGoods();
    m_goods->load(q);
    ApplyColumnRules(ui->gridGoods, *m_goods);
    m_goods->setSearch(ui->edtGoods->text().trimmed(), {"g_name", "g_jm", "g_sn"});
    if (m_goods->rowCount() > 0) ui->gridGoods->setCurrentIndex(m_goods->index(0, 0));
    ui->pnlGoods->show();
}

// Keeps the goods number in the session, where btnOKClick reads it; the box itself shows just the
// name. Without a focused row the list stays open.
void TF_Sjtxgl_Add::btnGoodsOKClick() {
    const int row = FocusedRow(ui->gridGoods, *m_goods);
    if (row < 0) return;
    session().PickedKey = m_goods->text(row, "g_sn");
    ui->edtGoods->setText(m_goods->text(row, "g_name"));
    ui->pnlGoods->hide();
}

Outcome TF_Sjtxgl_Add::save(const ReminderInput& in) {
    return AddReminder(in);
}

// While the goods list is open, OK means taking its row, so the reminder is saved by a second OK.
void TF_Sjtxgl_Add::btnOKClick() {
    if (ui->pnlGoods->isVisible()) return btnGoodsOKClick();
    ReminderInput in;
    in.goodsSn = session().PickedKey;
    in.note = ui->memNote->toPlainText();
    in.target = ComboCode(ui->cbTarget);
    in.mode = ui->cbMode->currentIndex() + 1;
    // Ticked weekdays as numbers: Monday and Wednesday give 1 and 3.
    QList<int> days;
    for (int i = 0; i < m_days.size(); ++i)
        if (m_days[i]->isChecked()) days << i + 1;
    // The date, the weekdays and the day of the month are all passed, whatever panel is visible;
    // the mode goes with them to form the one stored text.
    in.when = ReminderWhenText(in.mode, ui->dtWhen->date(), days, ui->cbDay->currentIndex() + 1);
    // When saving fails the dialog stays open with the input untouched.
    if (!refuse(save(in))) return;
    accept();
}

TF_Sjtxgl_Modi::TF_Sjtxgl_Modi(QWidget* parent) : TF_Sjtxgl_Add(parent) {
    setWindowTitle(QStringLiteral("修改商品提醒"));
}

// Runs inside the base FormActivate, so setReminder must have been called before the dialog is
// shown. A reminder with mode 0 is taken as not found and leaves the blank defaults in place.
void TF_Sjtxgl_Modi::preset() {
    const Reminder r = ReminderById(m_id);
    if (r.mode == 0) return;
    session().PickedKey = r.goodsSn;
    ui->edtGoods->setText(r.goodsName);
    ui->memNote->setPlainText(r.note);
    setMode(r.mode);
    if (r.mode == int(ReminderMode::Once)) {
        // A one-time reminder starts with its date in ten characters; if they do not parse,
        // today's date stays.
        const QDate d = QDate::fromString(r.when.left(10), QStringLiteral("yyyy-MM-dd"));
        if (d.isValid()) ui->dtWhen->setDate(d);
    }
    // Asks the due rule itself instead of taking the stored text apart. 1 January 2024 was a
    // Monday, so i = 0 tests a Monday and i = 6, the 7th, a Sunday. For other modes the boxes are
    // unticked.
    for (int i = 0; i < m_days.size(); ++i)
        m_days[i]->setChecked(r.mode == int(ReminderMode::Weekly) &&
                              ReminderDueOn(r.mode, r.when, QDate(2024, 1, i + 1)));
    // The day is read from the third and fourth characters: "15" there gives index 14, which shows
    // 15. Text that is no number reads as 0 and is held at index 0.
    if (r.mode == int(ReminderMode::Monthly))
        ui->cbDay->setCurrentIndex(qMax(0, r.when.mid(2, 2).toInt() - 1));
    // A target missing from the combo leaves the first entry, all staff, selected.
    const int t = ui->cbTarget->findData(r.target);
    if (t >= 0) ui->cbTarget->setCurrentIndex(t);
}

Outcome TF_Sjtxgl_Modi::save(const ReminderInput& in) {
    return UpdateReminder(m_id, in);
}

// ---- viewer ----

TF_Sjtx_Tx::TF_Sjtx_Tx(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Sjtx_Tx) {
    ui->setupUi(this);
    ui->memNote->setReadOnly(true);
    bindKeys(ui->btnNext, ui->btnExit);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { close(); });
    // m_id is the cursor: each step asks for the neighbour of the reminder now shown, and
    // showReminder moves the cursor along.
    onClick(ui->btnNext, [this] { showReminder(NextReminderId(m_id)); });
    onClick(ui->btnPrev, [this] { showReminder(PrevReminderId(m_id)); });
}

TF_Sjtx_Tx::~TF_Sjtx_Tx() {
    delete ui;
}

void TF_Sjtx_Tx::FormActivate() {
    showReminder(session().PickedKey);
}

void TF_Sjtx_Tx::showReminder(const QString& id) {
    m_id = id;
    ui->memNote->setPlainText(ReminderById(id).note);
}

// ---- the window ----

TF_Sjtx::TF_Sjtx(QWidget* parent)
    : TF_Base(parent), ui(new Ui::TF_Sjtx), m_reminders(new ListModel(this)), m_stock(new ListModel(this)) {
    ui->setupUi(this);
    QList<ColumnSpec> cols = goodsColumns();
    cols << ColumnSpec{"tx_sj", QStringLiteral("提醒时间"), 100}
         << ColumnSpec{"target", QStringLiteral("提醒对象"), 80}
         << ColumnSpec{"tx_note", QStringLiteral("提醒内容"), 220} << hidden("id");
    BindGrid(ui->gridReminders, m_reminders, cols);
    QList<ColumnSpec> stock = goodsColumns();
    // Changes this list's own copy; the reminder columns built above keep their footer text.
    stock[0].footerText = QStringLiteral("商品合计：");
    stock << ColumnSpec{"dqkc", QStringLiteral("当前库存"), 80, kQty, FooterKind::Sum}
          << ColumnSpec{"g_zdkc", QStringLiteral("最低库存"), 80, kQty};
    BindGrid(ui->gridStock, m_stock, stock);
    for (QLineEdit* box : {ui->edtKey, ui->edtStockKey})
        InstallSearchKeyFilter(box);
    ui->btnDates->setMenu(
        DatePresetMenu(this, ui->dtFrom, ui->dtTo, [this] { Guard([this] { searchReminders(); }); }));
    ui->btnDates->setPopupMode(QToolButton::InstantPopup);
    onClick(ui->btnSearch, &TF_Sjtx::searchReminders);
    onClick(ui->btnStockSearch, &TF_Sjtx::searchStock);
    onClick(ui->btnAdd, &TF_Sjtx::btnAddClick);
    onClick(ui->btnModi, &TF_Sjtx::btnModiClick);
    onClick(ui->btnDele, &TF_Sjtx::btnDeleClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { close(); });
    onClick(ui->btnExport, [this] {
        if (m_reminders->rowCount()) ExportGrid(this, ui->gridReminders, *m_reminders);
    });
    onClick(ui->btnStockExport, [this] {
        if (m_stock->rowCount()) ExportGrid(this, ui->gridStock, *m_stock);
    });
    onClick(ui->btnPrint, [this] { print(false); });
    onClick(ui->btnStockPrint, [this] { print(true); });
    // FormActivate clears and refills this combo, and each index change on the way would otherwise
    // run a stock search.
    onSignal(ui->cbWarehouse, &QComboBox::currentIndexChanged, [this] {
        if (!m_filling) searchStock();
    });
    // Changing the page by hand starts it afresh: the search inputs are reset and the list is read
    // again.
    onSignal(ui->tabs, &QTabWidget::currentChanged, [this](int page) {
        if (page == 0) {
            ui->dtFrom->setDate(Clock::now().date());
            ui->dtTo->setDate(Clock::now().date());
            ui->edtKey->clear();
            searchReminders();
        } else {
            ui->edtStockKey->clear();
            searchStock();
        }
    });
}

TF_Sjtx::~TF_Sjtx() {
    delete ui;
}

// Searches both lists and then picks the page to open on. The tabs' signals stay blocked
// throughout, since every page switch here would otherwise run the handler above and repeat a
// search.
void TF_Sjtx::FormActivate() {
    ui->chkNoStart->setChecked(RemindersStartSuppressed());
    ui->tabs->blockSignals(true);
    ui->tabs->setCurrentIndex(0);
    m_filling = true;
    ui->cbWarehouse->clear();
    // The entry for all warehouses carries the code -1 and is offered to a system administrator,
    // or to everyone unless the parameter is 1.
    if (SysParam("cs_cgyh") != QLatin1String("1") || IsSystemAdmin())
        ui->cbWarehouse->addItem(QStringLiteral("所有仓库"), "-1");
    // Filled in a temporary combo and copied over, so the operator's own warehouses follow the
    // entry for all of them.
    QComboBox tmp;
    FillOperatorWarehouses(&tmp);
    for (int i = 0; i < tmp.count(); ++i)
        ui->cbWarehouse->addItem(tmp.itemText(i), tmp.itemData(i));
    ui->cbWarehouse->setCurrentIndex(ui->cbWarehouse->count() ? 0 : -1);
    m_filling = false;
    ui->edtStockKey->clear();
    ui->edtKey->clear();
    ui->dtFrom->setDate(Clock::now().date());
    ui->dtTo->setDate(Clock::now().date());
    searchReminders();
    searchStock();
    ui->lblReminderCount->setText(QStringLiteral("0 条"));
    ui->lblStockCount->setText(QStringLiteral("0 条"));
    // Reminders are tested after the stock and so win: 2 reminders and 5 stock rows open page 0,
    // no reminders and 5 stock rows open page 1, and with both empty page 0 stays.
    if (m_stock->rowCount() > 0) {
        ui->lblStockCount->setText(QString::number(m_stock->rowCount()) + QStringLiteral(" 条"));
        ui->tabs->setCurrentIndex(1);
    }
    if (m_reminders->rowCount() > 0) {
        ui->lblReminderCount->setText(QString::number(m_reminders->rowCount()) + QStringLiteral(" 条"));
        ui->tabs->setCurrentIndex(0);
    }
    ui->tabs->blockSignals(false);
}

void TF_Sjtx::FormClose() {
    Guard([this] { StoreRemindersAtStart(ui->chkNoStart->isChecked()); });
}

bool TF_Sjtx::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    Guard([this] { ui->tabs->currentIndex() == 0 ? searchReminders() : searchStock(); });
    return true;
}

// The rows arrive ready made with their field names, unlike the stock list, which is loaded from a
// query. Today's date is passed besides the chosen range.
void TF_Sjtx::searchReminders() {
    const ReminderRows r =
        ReminderList(ui->dtFrom->date(), ui->dtTo->date(), ui->edtKey->text(), Clock::now().date());
    m_reminders->setRows(r.fields, r.rows);
    ApplyColumnRules(ui->gridReminders, *m_reminders);
    ui->lblFooter->setText(GridFooterText(*m_reminders));
    if (m_reminders->rowCount() > 0) ui->gridReminders->setCurrentIndex(m_reminders->index(0, 0));
}

void TF_Sjtx::searchStock() {
    QSqlQuery q = StockAlarmList(ComboCode(ui->cbWarehouse), ui->edtStockKey->text());
    m_stock->load(q);
    ApplyColumnRules(ui->gridStock, *m_stock);
    ui->lblStockFooter->setText(GridFooterText(*m_stock));
    if (m_stock->rowCount() > 0) ui->gridStock->setCurrentIndex(m_stock->index(0, 0));
}

void TF_Sjtx::btnAddClick() {
    if (WindowRegistry::showModal<TF_Sjtxgl_Add>() == QDialog::Accepted) searchReminders();
}

void TF_Sjtx::btnModiClick() {
    const QString id = FocusedText(ui->gridReminders, *m_reminders, "id");
    if (id.isEmpty()) return;
    // The id has to be in place first, because showing the dialog activates it and activation
    // loads the reminder. The list is then reread however the dialog ended.
    WindowRegistry::get<TF_Sjtxgl_Modi>().setReminder(id);
    WindowRegistry::showModal<TF_Sjtxgl_Modi>();
    searchReminders();
}

void TF_Sjtx::btnDeleClick() {
    const QString id = FocusedText(ui->gridReminders, *m_reminders, "id");
    if (id.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除该提醒信息吗！"))) return;
    DeleteReminder(id);
    searchReminders();
}

// Prints the grid of the chosen page under a title and two header lines; an empty list prints
// nothing.
void TF_Sjtx::print(bool stockPage) {
    ListModel& model = stockPage ? *m_stock : *m_reminders;
    if (model.rowCount() == 0) return;
    ListReportSpec spec;
    spec.rowNumbers = !stockPage;
    spec.title = stockPage ? QStringLiteral("库存报警商品") : QStringLiteral("商品事件提醒记录");
    spec.headerLines = {stockPage ? QStringLiteral("当前仓库：") + ui->cbWarehouse->currentText()
                                  : QStringLiteral("提醒日期：") + DateText(ui->dtFrom->date()) +
                                        QStringLiteral(" 至 ") + DateText(ui->dtTo->date()),
                        QStringLiteral("打印日期：") + NowText()};
    Report r = ListReportFromView(stockPage ? *ui->gridStock : *ui->gridReminders, spec);
    if (stockPage) {
        // The single quotes are part of the value handed over, here and for the two dates: a
        // warehouse shown as A is passed as 'A'.
        r.setVariable(QStringLiteral("ckName"), "'" + ui->cbWarehouse->currentText() + "'");
    } else {
        r.setVariable(QStringLiteral("date1"), "'" + DateText(ui->dtFrom->date()) + "'");
        r.setVariable(QStringLiteral("date2"), "'" + DateText(ui->dtTo->date()) + "'");
    }
    r.preview(this);
}
