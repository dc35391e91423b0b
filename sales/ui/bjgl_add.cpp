/*
 * Lets the operator build a batch of quotations: goods come from a paged list, each gets a price
 * in a dialog and is staged, and the lower-level staged rows are read back into the grid of chosen
 * goods after every change. The party, user and note are applied to the whole batch only when
 * save() writes it. Activation empties the staging, so a batch does not carry over from one
 * opening to the next. One class serves customers and suppliers, told apart by m_party.
 */
#include "bjgl.h"
#include "bjgl_parts.h"
#include "classtree.h"
#include "commonroutines.h"
#include "gridkit.h"
#include "picklists.h"
#include "salescombos.h"
#include "session.h"
#include "core/spxs_add.h"
#include "goodsclasses.h"
#include "ui_bjgl_add.h"
#include "uikit.h"
#include <QTreeWidget>

using namespace sales;
using namespace bjgl;

TF_Bjgl_Add::TF_Bjgl_Add(QWidget* parent, QuoteParty party)
    : TPicker<int>(parent), ui(new Ui::TF_Bjgl_Add), m_party(party), m_chosen(new ListModel(this)) {
    ui->setupUi(this);
    setObjectName(customers(party) ? "TF_Bjgl_Add" : "TF_Bjgl_Add2");
    bindList(ui->gridGoods, ui->tKey, ui->lblCount,
             {{"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"g_jj", QStringLiteral("预设进价"), 80, kMoney},
              {"g_sj", QStringLiteral("预设售价"), 80, kMoney},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格"), 80},
              {"color_name", QStringLiteral("颜色"), 60}},
             {"g_name", "g_jm", "g_sn", "gg_name"});
    // Both functions read m_classSn when they are called, so a change of class needs only a new
    // value there and a reloadList().
    setSource([this](int off, int n, const QString& order,
                     bool desc) { return QuoteGoodsPage(m_classSn, off, n, order, desc); },
              [this] { return QuoteGoodsCount(m_classSn); });
    // "商品清单" lists every goods item, "商品列表" those of the class picked in the tree.
    ui->cxPage->addTab(QStringLiteral("商品清单"));
    ui->cxPage->addTab(QStringLiteral("商品列表"));
    ui->treeClass->hide();
    m_classes = new GoodsClassTree(ui->treeClass, false);
    // Connected after the tabs are added, because QTabBar already emits currentChanged for the
    // first tab it receives and the list would be loaded during construction.
    onSignal(ui->cxPage, &QTabBar::currentChanged, [this](int i) {
        ui->treeClass->setVisible(i == 1);
        classChanged();
    });
    // Tree changes count only while the class tab is in front; the reload and select in
    // FormActivate therefore do not load the list a second time.
    onSignal(ui->treeClass, &QTreeWidget::currentItemChanged, [this] {
        if (ui->cxPage->currentIndex() == 1) classChanged();
    });
    BindGrid(ui->gridChosen, m_chosen,
             {{"id", "id", 40, "", FooterKind::None, {}, {}, {}, true},
              {"g_sn", QStringLiteral("商品编号"), 90},
              {"g_name", QStringLiteral("商品名称"), 150},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("规格型号"), 80},
              {"color_name", QStringLiteral("颜色"), 60},
              {"ts_dj", QStringLiteral("报价"), 80, kMoney}});
    ui->pnlParty->setParty(party);
    if (!customers(party)) {
        ui->lblParty->setText(QStringLiteral("供货商名称："));
        ui->lblUser->hide();
        ui->comUser->hide();
    }

    bindKeys(ui->btnOK, ui->btnCancel);
    onClick(ui->btnPick, &TF_Bjgl_Add::btnPickClick);
    onClick(ui->btnModi, &TF_Bjgl_Add::btnModiClick);
    onClick(ui->btnDele, &TF_Bjgl_Add::btnDeleClick);
    onClick(ui->btnOK, &TF_Bjgl_Add::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    onSignal(ui->gridChosen, &QTableView::doubleClicked, [this] { btnModiClick(); });
    InstallSearchKeyFilter(ui->tParty);
    connect(ui->btnParty, &QPushButton::clicked, this, [this] { ui->pnlParty->showFiltered(QString()); });
    // Typing drops the picked number, so an edited name is not saved with the number of the party
    // chosen before. The setText calls below do not emit textEdited, which keeps a freshly picked
    // number in place.
    connect(ui->tParty, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_partySn.clear();
        ui->pnlParty->showFiltered(t);
    });
    connect(ui->pnlParty, &TPartyPanel::picked, this, [this](const QString& sn, const QString& name) {
        m_partySn = sn;
        ui->tParty->setText(name);
    });
    connect(ui->pnlParty, &TPartyPanel::allPicked, this, [this] {
        m_partySn.clear();
        ui->tParty->setText(allText(m_party));
    });
}

TF_Bjgl_Add::~TF_Bjgl_Add() {
    delete ui;
}

TF_Bjgl_Add2::TF_Bjgl_Add2(QWidget* parent) : TF_Bjgl_Add(parent, QuoteParty::Supplier) {}

// Leaves the class number empty on the first tab, and also on the second when the tree has no
// current class.
void TF_Bjgl_Add::classChanged() {
    const GoodsClass* c = m_classes->current();
    m_classSn = ui->cxPage->currentIndex() == 1 && c ? c->sn : QString();
    reloadList();
}

void TF_Bjgl_Add::FormActivate() {
    ui->tKey->clear();
    {
        // The blocked signal would have hidden the tree and reloaded the list, so both are done by
        // hand below, once the class number is cleared.
        const QSignalBlocker quiet(ui->cxPage);
        ui->cxPage->setCurrentIndex(0);
    }
    ui->treeClass->hide();
    m_classes->reload();
    if (const GoodsClass* leaf = FirstLeafClass(m_classes->classes())) m_classes->select(leaf->cid);
    m_classSn.clear();
    reloadList();
    // Staging is emptied before the grid reads it, so the grid starts without rows.
    ClearTempLines();
    reloadChosen();
    m_partySn.clear();
    ui->tParty->clear();
    ui->tnote->clear();
    ui->pnlParty->hide();
    ui->pnlParty->reload();
    if (customers(m_party)) {
        ComboItems users;
        FillCodeComboWhereAllLast(users, "jxc_user", "u_name", "", kNamedEmployees, "id", "u_sn");
        FillCombo(ui->comUser, users);
        ui->comUser->setCurrentIndex(ui->comUser->count() > 0 ? 0 : -1);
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
    dlg.setGoods(goods, priceCaption(m_party), Decimal::fromVariant(currentValue("g_sj")));
    if (Modal().run(dlg) != QDialog::Accepted) return;
    StageQuote(goods, dlg.price());
    reloadChosen();
}

void TF_Bjgl_Add::btnModiClick() {
    const int r = FocusedRow(ui->gridChosen, *m_chosen);
    if (r < 0) return;
    // The same dialog class also edits stored quotations under other module codes. Here the new
    // price goes to the staged row, found by its id, and the code is cleared whether or not the
    // dialog was accepted.
    session().ModuleCode = QStringLiteral("bjgl_add");
    TF_Bjgl_Modi& dlg = WindowRegistry::get<TF_Bjgl_Modi>();
    dlg.setGoods(m_chosen->text(r, "g_sn"), priceCaption(m_party), Decimal::fromVariant(m_chosen->value(r, "ts_dj")));
    const bool ok = Modal().run(dlg) == QDialog::Accepted;
    session().ModuleCode.clear();
    if (!ok) return;
    ChangeStagedQuote(m_chosen->value(r, "id").toLongLong(), dlg.price());
    reloadChosen();
}

void TF_Bjgl_Add::btnDeleClick() {
    const int r = FocusedRow(ui->gridChosen, *m_chosen);
    if (r < 0 || !AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteStagedLine(m_chosen->value(r, "id").toLongLong());
    reloadChosen();
}

// A refused batch returns false before m_result is set, so the dialog stays open with its entries.
// On success m_result holds the number of quotations written.
bool TF_Bjgl_Add::save() {
    QuoteBatch b;
    b.party = m_party;
    b.partyText = ui->tParty->text();
    b.partySn = m_partySn;
    b.userSn = ComboCode(ui->comUser);
    b.note = ui->tnote->text();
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
    // Hands over the count of staged rows with two ways to deal with them, saving or discarding;
    // the save is the same one the OK button uses, refusals included.
    return CloseWithStagedRows(StagedQuoteCount(), [this] { return save(); }, [] { ClearTempLines(); });
}

// These keys work on the grid of chosen goods, not on the goods list; false reports a key as not
// handled.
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
