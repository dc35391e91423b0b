/*
 * Runs the member management window: four grids, each with its own search, and the actions that
 * start from the focused member. A search builds its SQL and parameters from the filter boxes of
 * its tab and passes them to load, which refills the model, the grid and the footer together. Most
 * actions hand a member code to another window through session().ModuleCode, open that window by
 * class name, clear the code and search again so that the grid shows what was changed. The
 * m_loading flag holds back the tab handler while FormActivate resets the filters.
 */
#include "hygl.h"
#include "clock.h"
#include "datemenu.h"
#include "docfields.h"
#include "listreport.h"
#include "memberlist.h"
#include "members.h"
#include "menuregistry.h"
#include "session.h"
#include "ui_hygl.h"
#include <QMenu>
#include <utility>
#include <QTableView>

namespace {
// Each format has two sections split by a semicolon, the first for positive and the second for
// negative amounts, so the minus sign comes before the currency sign.
const QString kMoney = QStringLiteral("￥,0.00;-￥,0.00");
const QString kNumber = QStringLiteral("0.00;-0.00");

// Makes a column that is loaded with the row but not displayed. The field name doubles as the
// heading, since nobody sees it.
ColumnSpec hiddenColumn(const char* field) {
    ColumnSpec c{QString::fromLatin1(field), QString::fromLatin1(field)};
    c.hidden = true;
    return c;
}

// Shared last step of the four searches. The model has to be loaded first, because the column
// rules and the footer are worked out from its rows. The first row becomes current when there is
// one, so that the actions have a member to work on; with an empty result no row is selected here.
void load(ListModel& model, QTableView* grid, QLabel* footer, const QString& sql, const QVariantList& params) {
    QSqlQuery q = SelectSql(sql, params);
    model.load(q);
    ApplyColumnRules(grid, model);
    footer->setText(GridFooterText(model));
    if (model.rowCount() > 0) grid->setCurrentIndex(model.index(0, 0));
}
} // namespace

// Sets up everything that lasts for the life of the window: grid columns, signals and the context
// menu. Filter values and data are left to FormActivate, which sets them on activation. The models
// and the menu take this window as their parent.
TF_Hygl::TF_Hygl(QWidget* parent)
    : TF_Base(parent), ui(new Ui::TF_Hygl), m_members(new ListModel(this)), m_purchases(new ListModel(this)),
      m_topUps(new ListModel(this)), m_birthdays(new ListModel(this)) {
    ui->setupUi(this);
    QList<ColumnSpec> cols{
        {"hy_bh", QStringLiteral("会员编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"hy_name", QStringLiteral("会员姓名"), 80},
        {"hy_zt", QStringLiteral("会员状态"), 60},
        {"hy_sex", QStringLiteral("性别"), 40},
        {"hy_jrrq", QStringLiteral("加入日期"), 80},
        {"hh_name", QStringLiteral("优惠方式"), 80},
        {"hl_name", QStringLiteral("会员级别"), 80},
        {"hy_jf", QStringLiteral("会员积分"), 70, "0;-0", FooterKind::Sum},
        {"hy_zje", QStringLiteral("累计消费"), 90, kMoney, FooterKind::Sum},
        {"hy_zhje", QStringLiteral("卡内金额"), 90, kMoney, FooterKind::Sum},
        {"hy_sjtxt", QStringLiteral("按积分升级"), 70},
        {"hy_qxtxt", QStringLiteral("使用期限"), 70},
        {"hy_dqrq", QStringLiteral("失效日期"), 80},
        {"hy_sr", QStringLiteral("会员生日"), 80},
        {"hy_tele", QStringLiteral("固定电话"), 90},
        {"hy_mobile", QStringLiteral("移动电话"), 90},
        {"hy_email", QStringLiteral("电子邮件"), 100},
        {"hy_zjlx", QStringLiteral("证件类型"), 70},
        {"hy_zjhm", QStringLiteral("证件号码"), 110},
        {"hy_dwzy", QStringLiteral("单位职务"), 90},
        {"hy_address", QStringLiteral("联系地址"), 120},
        {"hy_qtxx", QStringLiteral("其他信息"), 90},
        {"hy_note", QStringLiteral("备注"), 120}};
    // These fields stay out of sight but are read by code: hy_sn identifies the focused member for
    // the dialogs and for finding the row again after a search, and hy_status decides the wording
    // of the first menu entry.
    for (const char* f : {"id", "hy_sn", "hy_jm", "hy_status", "hh_sn", "hl_sn", "hl_zk"})
        cols << hiddenColumn(f);
    BindGrid(ui->gridMembers, m_members, cols);
    BindGrid(ui->gridPurchases, m_purchases,
             {{"pos_xsrq", QStringLiteral("消费日期"), 130, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"hy_bh", QStringLiteral("会员卡号"), 90},
              {"hy_name", QStringLiteral("会员姓名"), 80},
              {"g_sn", QStringLiteral("商品编号"), 80},
              {"g_name", QStringLiteral("商品名称"), 120},
              {"dw_name", QStringLiteral("单位"), 40},
              {"pos_dj", QStringLiteral("单价"), 70, kMoney},
              {"pos_dzl", QStringLiteral("折扣率"), 60, kNumber},
              {"pos_zhj", QStringLiteral("折后价"), 70, kMoney},
              {"pos_sl", QStringLiteral("数量"), 60, kNumber, FooterKind::Sum},
              {"pos_zje", QStringLiteral("总金额"), 90, kMoney, FooterKind::Sum},
              {"a_name", QStringLiteral("操作员"), 70},
              {"pos_zffstxt", QStringLiteral("付款方式"), 80}});
    BindGrid(ui->gridTopUps, m_topUps,
             {{"xf_rq", QStringLiteral("交费日期"), 130, "", FooterKind::Count, QStringLiteral("记录数：")},
              {"hy_bh", QStringLiteral("会员卡号"), 90},
              {"hy_name", QStringLiteral("会员姓名"), 80},
              {"xf_je", QStringLiteral("续费金额"), 90, kMoney, FooterKind::Sum},
              {"xf_sjcr", QStringLiteral("实际存入"), 90, kMoney, FooterKind::Sum},
              {"xf_zt", QStringLiteral("续费类别"), 80},
              {"xf_note", QStringLiteral("备注"), 200}});
    QList<ColumnSpec> birthdays{
        {"hy_bh", QStringLiteral("会员编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
        {"hy_name", QStringLiteral("会员姓名"), 80},
        {"hy_sr", QStringLiteral("出生日期"), 80},
        {"hy_sex", QStringLiteral("性别"), 40},
        {"hy_tele", QStringLiteral("联系电话"), 90},
        {"hy_mobile", QStringLiteral("手机"), 90},
        {"hy_email", QStringLiteral("Email"), 110},
        {"hy_address", QStringLiteral("联系地址"), 130},
        {"hy_note", QStringLiteral("备注"), 120}};
    birthdays << hiddenColumn("id") << hiddenColumn("hy_sn");
    BindGrid(ui->gridBirthdays, m_birthdays, birthdays);

    for (QLineEdit* box : {ui->edtKey, ui->edtKey1, ui->edtKey2})
        InstallSearchKeyFilter(box);
    // The order matters: filterOf passes the index on as the status filter, so 0 means all, 1
    // usable and 2 not usable.
    ui->cbStatus->addItems({QStringLiteral("所有状态"), QStringLiteral("可用状态"), QStringLiteral("不可用状态")});
    // Choosing a preset runs the search of the same tab, so the date boxes and the grid stay in
    // step. The callback goes through Guard because the search reads the database.
    ui->btnDates1->setMenu(DatePresetMenu(this, ui->dtFrom1, ui->dtTo1, [this] { Guard([this] { searchPurchases(); }); }));
    ui->btnDates1->setPopupMode(QToolButton::InstantPopup);
    ui->btnDates2->setMenu(DatePresetMenu(this, ui->dtFrom2, ui->dtTo2, [this] { Guard([this] { searchTopUps(); }); }));
    ui->btnDates2->setPopupMode(QToolButton::InstantPopup);

    onClick(ui->btnSearch, &TF_Hygl::searchMembers);
    onClick(ui->btnSearch1, &TF_Hygl::searchPurchases);
    onClick(ui->btnSearch2, &TF_Hygl::searchTopUps);
    onClick(ui->btnSearch3, &TF_Hygl::searchBirthdays);
    onSignal(ui->edtKey, &QLineEdit::returnPressed, [this] { searchMembers(); });
    onClick(ui->btnAdd, &TF_Hygl::btnAddClick);
    onClick(ui->btnModi, &TF_Hygl::btnModiClick);
    onClick(ui->btnDele, &TF_Hygl::btnDeleClick);
    onClick(ui->btnTopUp, &TF_Hygl::btnTopUpClick);
    onClick(ui->btnSettings, &TF_Hygl::btnSettingsClick);
    onClick(ui->btnAdvanced, &TF_Hygl::btnAdvancedClick);
    onClick(ui->btnImport, &TF_Hygl::btnImportClick);
    onClick(ui->btnPrint, &TF_Hygl::btnPrintClick);
    onClick(ui->btnGift, &TF_Hygl::btnGiftClick);
    onClick(ui->btnSms, &TF_Hygl::btnSmsClick);
    onClick(ui->btnExport, [this] { ExportGrid(this, ui->gridMembers, *m_members); });
    // Wires the print and export buttons of one history tab. The inner handlers capture by value
    // because these parameters are gone once the constructor returns; the title is copied with
    // them.
    const auto history = [this](QPushButton* print, QPushButton* exp, QTableView* grid, ListModel* model,
                                const QString& title, bool dates) {
        onClick(print, [=, this] { printHistory(grid, *model, title, dates); });
        onClick(exp, [=, this] { ExportGrid(this, grid, *model); });
    };
    history(ui->btnPrint1, ui->btnExport1, ui->gridPurchases, m_purchases, QStringLiteral("会员消费情况"), true);
    history(ui->btnPrint2, ui->btnExport2, ui->gridTopUps, m_topUps, QStringLiteral("会员续费情况"), true);
    // The title is left empty because printHistory builds the birthday title itself, from the
    // number of days, when dates is false.
    history(ui->btnPrint3, ui->btnExport3, ui->gridBirthdays, m_birthdays, QString(), false);
    for (QPushButton* b : {ui->btnExit, ui->btnExit1, ui->btnExit2, ui->btnExit3})
        connect(b, &QPushButton::clicked, this, [this] { reject(); });
    onSignal(ui->gridMembers, &QAbstractItemView::doubleClicked, [this] { btnModiClick(); });
    // Showing a tab refreshes it, so the histories are read when they are looked at and not when
    // the window opens. The numbers are the tab positions in the form, and moving a tab means
    // changing them here too.
    connect(ui->pcMain, &QTabWidget::currentChanged, this, [this](int tab) {
        if (m_loading) return;
        Guard([this, tab] {
            if (tab == 0) searchMembers();
            if (tab == 1) searchPurchases();
            if (tab == 2) searchTopUps();
            if (tab == 3) {
                // Coming back to the birthday tab starts again from ten days; a different number
                // counts until the tab is left.
                ui->spnDays->setValue(10);
                searchBirthdays();
            }
        });
    });

    // The menu is built once and kept. Just m_statusAction is stored, because its text depends on
    // the focused member and is set anew in memberMenu.
    m_menu = new QMenu(this);
    m_menu->setObjectName(QStringLiteral("memberMenu"));
    const auto item = [this](const QString& text, void (TF_Hygl::*slot)()) {
        QAction* a = m_menu->addAction(text);
        onTriggered(a, slot);
        return a;
    };
    m_statusAction = item(QStringLiteral("设置会员状态为“不可用”(&U)"), &TF_Hygl::toggleStatus);
    item(QStringLiteral("修改会员信息(&Y)"), &TF_Hygl::btnModiClick);
    item(QStringLiteral("删除会员信息(&Z)"), &TF_Hygl::btnDeleClick);
    item(QStringLiteral("修改会员密码(&V)"), &TF_Hygl::changePassword);
    m_menu->addSeparator();
    item(QStringLiteral("清除当前会员积分(&Y)"), &TF_Hygl::clearPoints);
    item(QStringLiteral("清除所有会员积分(&Z)"), &TF_Hygl::clearAllPoints);
    m_menu->addSeparator();
    item(QStringLiteral("储值续费(&Y)"), &TF_Hygl::btnTopUpClick);
    item(QStringLiteral("批量续费(&Z)"), &TF_Hygl::batchTopUp);
    m_menu->addSeparator();
    item(QStringLiteral("会员换卡(&S)"), &TF_Hygl::replaceCard);
    item(QStringLiteral("会员转账(&T)"), &TF_Hygl::transfer);
    item(QStringLiteral("导出会员手机号(&E)"), &TF_Hygl::exportMobiles);
    // A right click does not have to move the current row, so the row under the mouse is made
    // current first; otherwise the menu would act on another member. A click below the last row
    // leaves the current row as it was. The position is relative to the viewport, hence the
    // mapping through it.
    connect(ui->gridMembers, &QWidget::customContextMenuRequested, this, [this](const QPoint& p) {
        const QModelIndex at = ui->gridMembers->indexAt(p);
        if (at.isValid()) ui->gridMembers->setCurrentIndex(at);
        memberMenu()->popup(ui->gridMembers->viewport()->mapToGlobal(p));
    });
    bindKeys(nullptr, ui->btnExit);
}

TF_Hygl::~TF_Hygl() {
    delete ui;
}

// The first entry names the state the toggle leads to, so a usable member gets the "不可用" wording.
// The status counts as usable unless its text is empty, "0" or "false", which covers both numeric
// and boolean forms of the column. Without a focused row the entry offers "可用".
QMenu* TF_Hygl::memberMenu() {
    const int row = FocusedRow(ui->gridMembers, *m_members);
    const bool enabled = row >= 0 && m_members->text(row, "hy_status") != QLatin1String("0") &&
                         !m_members->text(row, "hy_status").isEmpty() &&
                         m_members->text(row, "hy_status") != QLatin1String("false");
    m_statusAction->setText(enabled ? QStringLiteral("设置会员状态为“不可用”(&U)")
                                    : QStringLiteral("设置会员状态为“可用”(&U)"));
    return m_menu;
}

// Resets the window to its starting state: today for purchases, the first of the month up to today
// for top-ups, empty search keys and the first entry of both lists. On 17 May the top-up range is
// 1 May to 17 May.
void TF_Hygl::FormActivate() {
    // Going back to the first tab can emit currentChanged, which would search with the old filters
    // and a level list not yet refilled. The flag suppresses that, and the one search at the end
    // runs with the new values.
    m_loading = true;
    ui->pcMain->setCurrentIndex(0);
    const QDate today = Clock::now().date();
    ui->dtFrom1->setDate(today);
    ui->dtTo1->setDate(today);
    ui->dtFrom2->setDate(QDate(today.year(), today.month(), 1));
    ui->dtTo2->setDate(today);
    ui->edtKey->clear();
    ui->edtKey1->clear();
    ui->edtKey2->clear();
    ComboItems levels;
    FillCodeCombo(levels, "jxc_hyfl", "hl_name", QStringLiteral("所有等级"), "id", "hl_sn");
    FillCombo(ui->cbLevel, levels);
    ui->cbLevel->setCurrentIndex(0);
    ui->cbStatus->setCurrentIndex(0);
    m_loading = false;
    searchMembers();
}

// F2 and F3 search members and purchases whichever tab is showing; they do not switch tabs. Other
// keys return false.
bool TF_Hygl::functionKey(int key) {
    if (key == Qt::Key_F2) {
        Guard([this] { searchMembers(); });
        return true;
    }
    if (key == Qt::Key_F3) {
        Guard([this] { searchPurchases(); });
        return true;
    }
    return false;
}

namespace {
// Turns the filter row into a MemberFilter. The code "-1" leaves levelSn at its default, so no
// level is set in the filter. A status list without a selection reports -1, which is turned into
// 0, the entry for all states.
MemberFilter filterOf(const QComboBox* level, const QComboBox* status, const QLineEdit* key) {
    MemberFilter f;
    const QString code = ComboCode(level);
    if (code != QLatin1String("-1")) f.levelSn = code;
    f.status = status->currentIndex() < 0 ? 0 : status->currentIndex();
    f.text = key->text();
    return f;
}
} // namespace

// A search from the filter row carries no advanced conditions, so it also ends the effect of an
// earlier advanced search.
void TF_Hygl::searchMembers() {
    searchMembersWith(std::nullopt);
}

// Combines the filter row with the optional advanced conditions and keeps the focus on the same
// member across the reload.
void TF_Hygl::searchMembersWith(const std::optional<MemberConditions>& advanced) {
    QVariantList params;
    MemberFilter f = filterOf(ui->cbLevel, ui->cbStatus, ui->edtKey);
    f.advanced = advanced;
    const QString sql = MemberListSql(f, params);
    // Has to be read before load, which replaces the rows and moves the focus to the first one. If
    // the member is no longer in the result, the focus stays on that first row.
    const QString keep = focusedMember();
    load(*m_members, ui->gridMembers, ui->lblMembers, sql, params);
    const int row = m_members->find("hy_sn", keep);
    if (row >= 0) ui->gridMembers->setCurrentIndex(m_members->index(row, 0));
}

void TF_Hygl::searchPurchases() {
    QVariantList params;
    const QString sql = MemberPurchasesSql(ui->dtFrom1->date().toString("yyyy-MM-dd"),
                                           ui->dtTo1->date().toString("yyyy-MM-dd"), ui->edtKey1->text(), params);
    load(*m_purchases, ui->gridPurchases, ui->lblPurchases, sql, params);
}

void TF_Hygl::searchTopUps() {
    QVariantList params;
    const QString sql = MemberTopUpsSql(ui->dtFrom2->date().toString("yyyy-MM-dd"),
                                        ui->dtTo2->date().toString("yyyy-MM-dd"), ui->edtKey2->text(), params);
    load(*m_topUps, ui->gridTopUps, ui->lblTopUps, sql, params);
}

void TF_Hygl::searchBirthdays() {
    // The number is passed through BirthdayDays and written back to the box, so that the query,
    // the box and the printed title use the same value.
    ui->spnDays->setValue(BirthdayDays(ui->spnDays->value()));
    QVariantList params;
    const QString sql = BirthdaysSql(Clock::now().date(), ui->spnDays->value(), params);
    load(*m_birthdays, ui->gridBirthdays, ui->lblBirthdays, sql, params);
}

QString TF_Hygl::focusedMember() const {
    return FocusedText(ui->gridMembers, *m_members, "hy_sn");
}

// The code is in ModuleCode while the dialog is open and is cleared right after, so that a window
// opened later does not take it for its own. The search afterwards runs whether or not the dialog
// was confirmed.
bool TF_Hygl::openForMember(const QString& windowClass) {
    const QString sn = focusedMember();
    if (sn.isEmpty()) return false;
    session().ModuleCode = sn;
    OpenMenuWindow(windowClass);
    session().ModuleCode.clear();
    searchMembers();
    return true;
}

void TF_Hygl::btnAddClick() {
    OpenMenuWindow(QStringLiteral("TF_Hygl_Add"));
    searchMembers();
}

void TF_Hygl::btnModiClick() {
    if (focusedMember().isEmpty()) return;
    // The walk-in member is refused before the dialog opens; double click and the menu entry come
    // through here as well.
    if (focusedMember() == kWalkInMemberSn) {
        ShowInfo(QStringLiteral("该会员为系统默认会员，不能修改！"));
        return;
    }
    openForMember(QStringLiteral("TF_Hygl_Modi"));
}

void TF_Hygl::btnDeleClick() {
    const QString sn = focusedMember();
    if (sn.isEmpty()) return;
    // The check comes before the question, so the user is not asked to confirm a deletion that
    // would then be refused.
    if (!refuse(CanDeleteMember(sn))) return;
    if (!AskYesNo(QStringLiteral("您确定要删除该会员信息吗！"))) return;
    DeleteMember(sn);
    searchMembers();
}

void TF_Hygl::btnTopUpClick() {
    if (focusedMember().isEmpty()) return;
    if (focusedMember() == kWalkInMemberSn) {
        ShowInfo(QStringLiteral("默认会员不能续费！"));
        return;
    }
    openForMember(QStringLiteral("TF_Hyxf"));
}

void TF_Hygl::btnSettingsClick() {
    OpenMenuWindow(QStringLiteral("TF_Hyksz"));
    searchMembers();
}

void TF_Hygl::btnAdvancedClick() {
    int result = 0;
    // Empties the hand-over place first, so that conditions left from before cannot be taken for
    // the result of this dialog.
    HandedMemberConditions().reset();
    const bool opened = OpenMenuWindow(QStringLiteral("TF_Hygl_Gjcx"), &result);
    // The conditions count for the search that follows their confirmation; the next search of the
    // filter row is the filter row's own again.
    const std::optional<MemberConditions> advanced = std::exchange(HandedMemberConditions(), std::nullopt);
    const bool confirmed = session().ModuleCode == QLatin1String("1");
    session().ModuleCode.clear();
    // Three things must agree: the window opened, it was accepted, and it left "1" in ModuleCode.
    // In other cases the grid keeps its present rows, as no search runs.
    if (opened && result == QDialog::Accepted && confirmed) searchMembersWith(advanced);
}

void TF_Hygl::btnImportClick() {
    OpenMenuWindow(QStringLiteral("TF_Hygl_Import"));
    searchMembers();
}

void TF_Hygl::btnPrintClick() {
    if (m_members->rowCount() == 0) return;
    ListReportSpec spec;
    spec.title = QStringLiteral("会员信息");
    spec.headerLines = {QStringLiteral("打印日期：") + Clock::now().date().toString("yyyy-MM-dd")};
    spec.footerLines = {QStringLiteral("记录数：") + QString::number(m_members->rowCount())};
    ListReportFromView(*ui->gridMembers, spec).preview(this);
}

// Serves the three history tabs. With dates set, the grid decides which pair of date boxes is
// quoted; for birthdays the pair is fetched but not used, and the title carries the days instead.
// An empty grid prints nothing.
void TF_Hygl::printHistory(QTableView* grid, const ListModel& model, const QString& title, bool dates) {
    if (model.rowCount() == 0) return;
    ListReportSpec spec;
    const int days = ui->spnDays->value();
    spec.title = dates ? title : QStringLiteral("还有") + QString::number(days) + QStringLiteral("天要过生日的会员名单");
    QDateEdit* from = grid == ui->gridPurchases ? ui->dtFrom1 : ui->dtFrom2;
    QDateEdit* to = grid == ui->gridPurchases ? ui->dtTo1 : ui->dtTo2;
    if (dates)
        spec.headerLines = {QStringLiteral("查询日期：") + from->date().toString("yyyy-MM-dd") + QStringLiteral(" 至 ") +
                            to->date().toString("yyyy-MM-dd")};
    Report r = ListReportFromView(*grid, spec);
    if (dates) {
        // The quotes are part of the value: for 1 May 2024 the variable holds '2024-05-01' with
        // its quotes, as a text literal.
        r.setVariable(QStringLiteral("date1"), "'" + from->date().toString("yyyy-MM-dd") + "'");
        r.setVariable(QStringLiteral("date2"), "'" + to->date().toString("yyyy-MM-dd") + "'");
    } else {
        r.setVariable(QStringLiteral("title"), QStringLiteral("'还有") + QString::number(days) +
                                                   QStringLiteral("要过生日的会员名单'"));
    }
    r.preview(this);
}

void TF_Hygl::btnGiftClick() {
    const QString card = FocusedText(ui->gridMembers, *m_members, "hy_bh");
    if (card.isEmpty()) return;
    // The gift window takes the card number, not hy_sn, and takes it from SubModuleCode. It is
    // cleared afterwards because that window can also be opened without a member. The search that
    // follows picks up changed points.
    session().SubModuleCode = card;
    OpenMenuWindow(QStringLiteral("TF_Dhzp"));
    session().SubModuleCode.clear();
    searchMembers();
}

void TF_Hygl::btnSmsClick() {
    if (m_members->rowCount() == 0) return;
    OpenMenuWindow(QStringLiteral("TF_Sms"));
}

void TF_Hygl::toggleStatus() {
    const QString sn = focusedMember();
    if (sn.isEmpty()) return;
    ToggleMemberStatus(sn);
    searchMembers();
}

void TF_Hygl::clearPoints() {
    const QString sn = focusedMember();
    if (sn.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要清除该会员的积分吗？"))) return;
    ClearMemberPoints(sn);
    searchMembers();
}

void TF_Hygl::clearAllPoints() {
    if (!AskYesNo(QStringLiteral("您确定要清除当前") + QString::number(m_members->rowCount()) +
                  QStringLiteral("会员的积分吗？")))
        return;
    ClearFilteredPoints(filterOf(ui->cbLevel, ui->cbStatus, ui->edtKey));
    searchMembers();
}

void TF_Hygl::batchTopUp() {
    OpenMenuWindow(QStringLiteral("TF_Hyxf_pl"));
    searchMembers();
}

void TF_Hygl::changePassword() {
    openForMember(QStringLiteral("TF_Hygl_Pwd"));
}

void TF_Hygl::replaceCard() {
    openForMember(QStringLiteral("TF_Hygl_Hk"));
}

void TF_Hygl::transfer() {
    const int row = FocusedRow(ui->gridMembers, *m_members);
    if (row < 0) return;
    if (Decimal::fromVariant(m_members->value(row, "hy_zhje")) <= Decimal()) {
        ShowInfo(QStringLiteral("卡内金额为0不能转账！"));
        return;
    }
    // The transfer itself opens only after the password prompt of this same request confirmed it.
    session().ModuleCode = focusedMember();
    // Starts at 0, the value of a rejected dialog, so a prompt that reports no result does not
    // lead on to the transfer.
    int result = 0;
    if (OpenMenuWindow(QStringLiteral("TF_Hygl_Zz"), &result) && result == QDialog::Accepted)
        OpenMenuWindow(QStringLiteral("TF_Hygl_Zz2"));
    // Cleared after both windows, since the code set above has to last through the prompt and the
    // transfer.
    session().ModuleCode.clear();
    searchMembers();
}

void TF_Hygl::exportMobiles() {
    OpenMenuWindow(QStringLiteral("TF_Hygl_Mobile"));
}
