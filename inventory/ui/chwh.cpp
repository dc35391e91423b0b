/*
 * Lists the serial replacements of a period, prints one or the whole list, deletes records, and
 * opens a second dialog to enter new ones. Activation sets the period from the first of the month
 * to today and searches; adding and deleting search again so that list and footer stay current. In
 * the entry dialog the old serial is looked up to show its goods, and ReplaceSerial decides on OK
 * whether the replacement goes through.
 */
#include "chwh.h"
#include "clock.h"
#include "core/chwh.h"
#include "gridkit.h"
#include "gridmenu.h"
#include "listreport.h"
#include "report.h"
#include "ui_chwh.h"
#include "ui_chwh_add.h"
#include "uikit.h"
#include <QDateEdit>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

using namespace inventory;

TF_Chwh::TF_Chwh(QWidget* parent) : TQueryWindow(parent), ui(new Ui::TF_Chwh) {
    ui->setupUi(this);
    m_key = ui->tKey;
    InstallSearchKeyFilter(m_key);
    auto* grid = ui->gridList;
    m_footer = ui->lblFooter;
    QPushButton* search = ui->btnSearch;
    QPushButton* add = ui->btnAdd;
    QPushButton* view = ui->btnView;
    QPushButton* dele = ui->btnDele;
    QPushButton* print = ui->btnPrint;
    QPushButton* exportButton = ui->btnExport;
    QPushButton* exit = ui->btnExit;

    bindDates(ui->date1, ui->date2, ui->btnDate);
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
                // The search text is read when the query runs, not when the page is set up, and
                // the dates arrive as arguments.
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
    onSignal(grid, &QTableView::doubleClicked, [this] { btnViewClick(); });
    onClick(exportButton, [this] { exportPage(0); });
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    // This window has nothing to confirm, so nullptr stands where the entry dialog passes its OK
    // button.
    bindKeys(nullptr, exit);
}

TF_Chwh::~TF_Chwh() {
    delete ui;
}

void TF_Chwh::FormActivate() {
    // Read once so that both dates come from the same day: on the 17th the period runs from the
    // 1st to the 17th.
    const QDate today = Clock::now().date();
    // The date boxes are found by object name here and in btnPrintClick. Renaming them in the form
    // would make findChild return null.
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
    // Has to follow runQuery, as the footer is worked out from the rows just loaded.
    m_footer->setText(GridFooterText(list()));
}

void TF_Chwh::btnAddClick() {
    Modal().run(WindowRegistry::get<TF_Chwh_Add>());
    // Searches whether or not a replacement was entered, since the dialog's result is not looked
    // at.
    btnSearchClick();
}

void TF_Chwh::btnViewClick() {
    if (list().rowCount() == 0) return;
    const int r = FocusedRow(pageGrid(0), list());
    QList<QVariantList> rows;
    QVariantList row;
    // Values are collected in the order of fields(), the same list that names the columns of the
    // data set; the two must stay in step.
    for (const QString& f : list().fields())
        row << list().value(r, f);
    rows << row;
    Report rep;
    rep.loadTemplate(QStringLiteral("chghd"));
    // The data set name differs from the one in btnPrintClick, each going with its own template.
    rep.setDataSet(QStringLiteral("frxDBDataset1"), ReportDataSet(list().fields(), rows));
    rep.preview(this);
}

void TF_Chwh::btnDeleClick() {
    if (list().rowCount() == 0) return;
    const int r = FocusedRow(pageGrid(0), list());
    if (!AskYesNo(
            QStringLiteral("删除单据后，该次串号更换操作仍然有效！\r\n\r\n您确定要删除该串号更换记录吗？")))
        return;
    // Removes the record of the replacement only. As the question tells the user, the new serial
    // stays in force.
    DeleteSerialReplacement(list().text(r, "gl_djh"));
    btnSearchClick();
}

void TF_Chwh::btnPrintClick() {
    if (list().rowCount() == 0) return;
    QList<QVariantList> rows;
    // Takes the loaded rows in their present order, not just the focused one as btnViewClick does.
    for (int r = 0; r < list().rowCount(); ++r) {
        QVariantList row;
        for (const QString& f : list().fields())
            row << list().value(r, f);
        rows << row;
    }
    Report rep;
    rep.loadTemplate(QStringLiteral("chghjl"));
    // The quotes are part of the value, so the report receives the date as a quoted text.
    rep.setVariable(QStringLiteral("date1"), "'" + DateText(findChild<QDateEdit*>("date1")->date()) + "'");
    rep.setVariable(QStringLiteral("date2"), "'" + DateText(findChild<QDateEdit*>("date2")->date()) + "'");
    rep.setDataSet(QStringLiteral("frxDBDataset2"), ReportDataSet(list().fields(), rows));
    rep.preview(this);
}

// ---- 添加串号更换记录

TF_Chwh_Add::TF_Chwh_Add(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Chwh_Add) {
    ui->setupUi(this);
    m_old = ui->tjch;
    m_new = ui->txch;
    m_note = ui->tNote;
    for (QLineEdit* e : {m_old, m_new, m_note})
        InstallSearchKeyFilter(e);
    // The order must match the columns of SerialGoods, because tjchExit fills the labels by
    // position: column 0 goes to lblGoodsSn and column 6 to lblNote.
    m_info = {ui->lblGoodsSn, ui->lblGoodsName, ui->lblSpec, ui->lblUnit,
              ui->lblColor,   ui->lblSerial,    ui->lblNote};
    QPushButton* ok = ui->btnOK;
    QPushButton* exit = ui->btnExit;
    // Watches for the loss of focus, so the goods is also looked up when the user leaves the box
    // by Tab or mouse without pressing Enter.
    m_old->installEventFilter(this);
    onSignal(m_old, &QLineEdit::returnPressed, [this] { tjchExit(); });
    onClick(ok, &TF_Chwh_Add::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

TF_Chwh_Add::~TF_Chwh_Add() {
    delete ui;
}

bool TF_Chwh_Add::eventFilter(QObject* o, QEvent* e) {
    if (o == m_old && e->type() == QEvent::FocusOut) Guard([this] { tjchExit(); });
    // The event is passed on after the lookup, so the box still handles its own loss of focus.
    return TF_Base::eventFilter(o, e);
}

void TF_Chwh_Add::FormActivate() {
    // Clears what an earlier use of the dialog left behind, including the goods shown for the old
    // serial.
    for (QLineEdit* e : {m_old, m_new, m_note})
        e->clear();
    for (QLabel* l : m_info)
        l->clear();
    m_old->setFocus();
}

void TF_Chwh_Add::tjchExit() {
    QSqlQuery q = SerialGoods(m_old->text());
    const bool found = q.next();
    // An unknown serial empties the labels, so the goods of the serial looked up before does not
    // stay on view.
    for (int i = 0; i < m_info.size(); ++i)
        m_info[i]->setText(found ? q.value(i).toString() : QString());
}

void TF_Chwh_Add::btnOKClick() {
    const QString refusal = ReplaceSerial(m_old->text(), m_new->text(), m_note->text());
    // An empty text means the replacement was made. Otherwise the reason is shown and the dialog
    // stays open with the input kept for correction.
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    accept();
}
