/*
 * Runs the entry of one rebate or price-protection document, with captions, columns, tables and
 * print template chosen by the kind. Activation picks the default party, draws a number and
 * empties the lines under it; the chooser and the line dialog then change stored lines, and
 * reloadLines shows them again. Amounts and prints are computed from those stored lines through
 * the document number, not from the grid. The party is held in m_partySn and mirrored to the
 * session, where the chooser reads it. Once lines exist the party can no longer be changed.
 */
#include "rebatewin.h"
#include "balances.h"
#include "clock.h"
#include "defaults.h"
#include "gridkit.h"
#include "rebatekit.h"
#include "rebatewin_add.h"
#include "rebatewin_sele.h"
#include "report.h"
#include "session.h"
#include "textutil.h"
#include "ui_rebatewin.h"
#include "uikit.h"
#include <QKeyEvent>
#include <QMenu>

using namespace rebateui;

namespace {
// The names by which the picker's columns, the key search and partyPicked reach the party rows; a
// rename has to be made in all of them.
const QStringList kPartyFields{"sn", "name", "lxr", "tele", "address", "jm"};

// Protection kinds show the new purchase and sale prices, each under its own right. Rebate kinds
// show one base amount under the right of the party's side. The hidden id stays in the list
// because changing and deleting a line go by it.
QList<ColumnSpec> lineColumns(RebateKind kind) {
    const RebateKindDef& d = RebateKindOf(kind);
    const bool supplier = isSupplier(kind);
    QList<ColumnSpec> cols{hidden("id"),
                           countCol("g_name", QStringLiteral("商品名称"),
                                    kind == RebateKind::CustomerRebate ? QStringLiteral("记录数：")
                                                                       : QStringLiteral("商品数：")),
                           col("dw_name", QStringLiteral("单位")),
                           col("gg_name", QStringLiteral("规格型号"))};
    if (d.protection)
        cols << col("xjj", QStringLiteral("新进价"), kMoney, seesCost)
             << col("xsj", QStringLiteral("新售价"), kMoney, seesSale)
             << col("dj", QStringLiteral("价保单价"), kMoney)
             << sumCol("sl", QStringLiteral("价保数量"), kQty)
             << sumCol("zje", QStringLiteral("总金额"), kMoney) << col("g_xlh", QStringLiteral("串号"));
    else
        cols << col("base", supplier ? QStringLiteral("采购金额") : QStringLiteral("销售金额"), kMoney,
                    sidePriceRule(d.side))
             << col("dj", QStringLiteral("返利单价"), kMoney) << sumCol("sl", QStringLiteral("数量"), kQty)
             << sumCol("zje", QStringLiteral("返利金额"), kMoney);
    return cols;
}
} // namespace

namespace rebateui {
// The lines are read from storage by v.number, while the header values come from v as the caller
// holds them. An entry that is not yet saved can therefore be printed with what the window shows.
void PrintRebateDoc(QWidget* parent, RebateKind kind, const PrintValues& v, bool preview) {
    const RebateKindDef& d = RebateKindOf(kind);
    // Indexed by the numeric value of the kind, so the order must follow the RebateKind enum and a
    // new kind needs an entry here.
    static const char* const templates[] = {"ghsjbd", "ghsfld", "khjbd", "khfld"};
    Report r;
    r.loadTemplate(QString::fromLatin1(templates[static_cast<int>(kind)]));
    r.setDataSet(kDocLinesSet, RebatePrintLines(kind, v.number));
    r.setVariable("comName", SysParams().c_name);
    r.setVariable("comTele", SysParams().c_tele);
    r.setVariable("comAddress", SysParams().c_address);
    const RebatePartyCard c = RebatePartyOf(d.side, v.party);
    // Templates name their party variables by side: a supplier's name goes to ghsName, a
    // customer's to khName.
    const QString pv = d.side == PartySide::Supplier ? QStringLiteral("ghs") : QStringLiteral("kh");
    r.setVariable(pv + "Name", c.name);
    r.setVariable(pv + "Lxr", c.contact);
    r.setVariable(pv + "Tele", c.tele);
    r.setVariable(pv + "Address", c.address);
    r.setVariable("jhDate", v.date);
    r.setVariable("Note", v.note);
    r.setVariable("uName", v.userName);
    r.setVariable("yf", MoneyToChinese(v.amount));
    r.setVariable("djh", v.number);
    r.setVariable("aName", v.enteredBy);
    if (preview)
        r.preview(parent);
    else
        r.print({}, parent);
}
} // namespace rebateui

TRebateWindow::TRebateWindow(RebateKind kind, QWidget* parent)
    : TDocumentWindow(parent), ui(new Ui::TRebateWindow), m_kind(kind), m_parties(new ListModel(this)) {
    ui->setupUi(this);
    const RebateKindDef& d = RebateKindOf(kind);
    const bool supplier = isSupplier(kind);
    setWindowTitle(d.caption);
    ui->lblTitle->setText(d.title);
    ui->btnAddOld->setText(d.addButton);
    const QString word = partyWord(d.side);
    ui->lblParty->setText(word + QStringLiteral("："));
    ui->lblKey->setText(QStringLiteral("查找") + word + QStringLiteral("(F2)："));
    // The object name follows the side, but the code reaches the panel through ui->RzPanelGhs for
    // both.
    ui->RzPanelGhs->setObjectName(supplier ? QStringLiteral("RzPanelGhs") : QStringLiteral("RzPanelKh"));
    // save() stores the index of this box as the payment way, 0 for cash and 1 for the prepayment,
    // so the order of the items matters.
    ui->comFkfs->addItems({word + QStringLiteral("支付现款"), QStringLiteral("存入预付款")});
    InstallSearchKeyFilter(ui->tkey);
    BindGrid(ui->gridParty, m_parties,
             {hidden("sn"), col("name", word + QStringLiteral("名称")), col("lxr", QStringLiteral("联系人")),
              col("tele", QStringLiteral("联系电话")), col("address", QStringLiteral("联系地址")),
              hidden("jm")});
    bindEntry(RebateEntryTables(kind), ui->gldjh, ui->dateCg, ui->gridLines, nullptr, ui->lFooter);
    setLineColumns(lineColumns(kind));

    auto* printMenu = new QMenu(ui->btnPrin);
    for (const auto& [text, name, preview] :
         {std::tuple{QStringLiteral("打印单据(&Y)"), "actPrint", false},
          std::tuple{QStringLiteral("预览单据(&Z)"), "actPreview", true}}) {
        QAction* a = printMenu->addAction(text);
        a->setObjectName(QString::fromLatin1(name));
        // A structured binding cannot be captured by a lambda in C++17, hence the plain copy.
        const bool pv = preview;
        onTriggered(a, [this, pv] { print(pv); });
    }
    ui->btnPrin->setMenu(printMenu);

    onClick(ui->btnAddOld, &TRebateWindow::btnAddOldClick);
    onClick(ui->btnModi, &TRebateWindow::btnModiClick);
    onClick(ui->btnDel, &TRebateWindow::btnDelClick);
    onClick(ui->btnOK, &TRebateWindow::btnOKClick);
    onClick(ui->btnSeleGhs, &TRebateWindow::btnSeleClick);
    onClick(ui->btnPartyOK, &TRebateWindow::partyPicked);
    connect(ui->btnPartyExit, &QPushButton::clicked, ui->RzPanelGhs, &QWidget::hide);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // The customer side also finds a party by its contact person.
    QStringList search{"name", "jm", "sn", "tele", "address"};
    if (!supplier) search << "lxr";
    // textChanged also fires for setText, which lets text typed in edtParty filter the list when
    // it is passed on to tkey.
    connect(ui->tkey, &QLineEdit::textChanged, this,
            [this, search](const QString& t) { m_parties->setSearch(t, search); });
    onSignal(ui->gridParty, &QTableView::doubleClicked, [this] { partyPicked(); });
    if (kind == RebateKind::SupplierProtection)
        onSignal(ui->gridLines, &QTableView::doubleClicked, [this] { btnModiClick(); });
    // On the customer side the party box works as a search box: typing opens the panel and hands
    // the text to its key box. The party itself changes only when a row is picked.
    if (!supplier) {
        InstallSearchKeyFilter(ui->edtParty);
        connect(ui->edtParty, &QLineEdit::textEdited, this, [this](const QString& t) {
            ui->RzPanelGhs->show();
            ui->tkey->setText(t);
        });
    }
    bindKeys(ui->btnOK, ui->btnExit);
}

TRebateWindow::~TRebateWindow() {
    delete ui;
}

// The order matters: the party is set before setPartyPanel reads its totals, and the number is
// drawn before the lines under it are cleared and reloaded. The party controls are enabled first
// because linesChanged may lock them again.
void TRebateWindow::FormActivate() {
    const bool supplier = isSupplier(m_kind);
    ui->btnSeleGhs->setEnabled(true);
    ui->edtParty->setEnabled(true);
    ui->RzPanelGhs->hide();
    m_partySn = supplier ? GetDefaultSupplierSn() : GetDefaultCustomerSn();
    (supplier ? session().CurSupplierSn : session().CurCustomerSn) = m_partySn;
    ui->edtParty->setText(supplier ? GetDefaultSupplierName() : GetDefaultCustomerName());
    ui->tnote->clear();
    setPartyPanel();
    // A fresh number of today; what the operator left under it in an abandoned entry goes.
    newDocument(QDate::fromString(Today(), kDateFormat));
    ClearRebateLines(m_kind, docNo());
    reloadLines();
    ui->comFkfs->setCurrentIndex(0);
    ui->comUser->clear();
    for (const auto& [name, sn] : RebateHandlers(m_kind))
        ui->comUser->addItem(name, sn);
    // Without handlers the index is -1, which save() turns into an empty handler.
    ui->comUser->setCurrentIndex(ui->comUser->count() > 0 ? 0 : -1);
    m_parties->loadAs(ListRebateParties(RebateKindOf(m_kind).side), kPartyFields);
}

SourceRows TRebateWindow::entryLines(const QString& docNo) {
    return RowsOfQuery(ListRebateLines(m_kind, docNo));
}

// The number is set before the reload because entryLines looks the lines up by the number it is
// given.
void TRebateWindow::openGridViewData(const QString& number) {
    setDocNo(number);
    reloadLines();
}

// The amount is asked from storage, so the two money boxes match the stored lines whatever the
// grid is showing. With the last line deleted the actions disappear and the party can be chosen
// again.
void TRebateWindow::linesChanged() {
    ApplyColumnRules(ui->gridLines, lines());
    const QString amount = RebateDocAmount(m_kind, docNo()).toString(2);
    ui->tyfje->setText(amount);
    ui->tsfje->setText(amount);
    // With lines the party is fixed; the line actions are offered.
    const bool any = hasLines();
    ui->btnModi->setVisible(any);
    ui->btnDel->setVisible(any);
    ui->btnPrin->setVisible(any);
    ui->btnSeleGhs->setEnabled(!any);
    ui->edtParty->setEnabled(!any);
}

// While the party panel is open F2 moves to its key box and other keys are reported as not
// handled. With the panel closed F2 opens the goods chooser.
bool TRebateWindow::functionKey(int key) {
    if (ui->RzPanelGhs->isVisible()) {
        if (key == Qt::Key_F2) ui->tkey->setFocus();
        return key == Qt::Key_F2;
    }
    if (key == Qt::Key_F2) {
        Guard([this] { btnAddOldClick(); });
        return true;
    }
    return false;
}

void TRebateWindow::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5 && ui->RzPanelGhs->isVisible()) {
        Guard([this] { partyPicked(); });
        return;
    }
    TDocumentWindow::keyPressEvent(e);
}

// The load calls fill one shared totals record, so it is read right after loading, before another
// load can replace it.
void TRebateWindow::setPartyPanel() {
    if (isSupplier(m_kind))
        LoadSupplierRebateTotals(m_partySn);
    else
        LoadCustomerRebateTotals(m_partySn);
    const RebateTotals& t = SharedRebateTotals();
    ui->lJbje->setText(t.ProtectionPaidTotal);
    ui->lFlje->setText(t.RebatePaidTotal);
    ui->lHjje->setText(t.ProtectionRebateTotal);
}

// Does nothing without lines. The handler chosen in the window and the logged-in operator are
// passed separately, as userName and enteredBy.
void TRebateWindow::print(bool preview) {
    if (!hasLines()) return;
    PrintRebateDoc(this, m_kind,
                   {docNo(), m_partySn, dateText(), ui->tnote->text(), ui->comUser->currentText(),
                    RebateDocAmount(m_kind, docNo()).toString(), session().CurOperName},
                   preview);
}

void TRebateWindow::btnSeleClick() {
    ui->RzPanelGhs->show();
    ui->tkey->setFocus();
}

// Without a focused row the panel stays open and the party is unchanged. Otherwise member,
// session, name box and totals are updated together so that they describe the same party.
void TRebateWindow::partyPicked() {
    const int row = FocusedRow(ui->gridParty, *m_parties);
    if (row < 0) return;
    m_partySn = m_parties->text(row, "sn");
    (isSupplier(m_kind) ? session().CurSupplierSn : session().CurCustomerSn) = m_partySn;
    ui->edtParty->setText(m_parties->text(row, "name"));
    setPartyPanel();
    ui->RzPanelGhs->hide();
}

// The party is written to the session again because the chooser reads it there and another window
// may have changed the slot meanwhile. The reload follows however the chooser was closed.
void TRebateWindow::btnAddOldClick() {
    (isSupplier(m_kind) ? session().CurSupplierSn : session().CurCustomerSn) = m_partySn;
    TRebateChooser chooser(this, this);
    Modal().run(chooser);
    reloadLines();
}

// The goods code and module code are put in the session just for the run of the dialog and cleared
// afterwards, so they do not linger for later dialogs. The line to change is identified by its id,
// not by its row.
void TRebateWindow::btnModiClick() {
    const int row = currentLine();
    if (row < 0) return;
    const QString goods = lines().text(row, "g_sn");
    session().PickedKey = goods;
    session().ModuleCode = RebateKindOf(m_kind).moduleCode;
    TRebateLineDialog dlg(m_kind, TRebateLineDialog::Mode::ModiDoc, goods,
                          lines().text(row, "id").toLongLong(), this);
    Modal().run(dlg);
    session().PickedKey.clear();
    session().ModuleCode.clear();
    reloadLines();
}

void TRebateWindow::btnDelClick() {
    const int row = currentLine();
    if (row < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteRebateLine(m_kind, lines().text(row, "id").toLongLong());
    reloadLines();
}

void TRebateWindow::btnOKClick() {
    save();
}

// Returns true only when the document was stored. An entry without lines, party name or handler
// goes straight to SaveRebateDoc, so its refusal is shown without asking for confirmation first.
bool TRebateWindow::save() {
    RebateDocInput in;
    in.number = docNo();
    in.party = m_partySn;
    in.partyName = ui->edtParty->text();
    in.date = dateText();
    in.handler = ui->comUser->currentIndex() >= 0 ? ui->comUser->currentData().toString() : QString();
    in.way = ui->comFkfs->currentIndex();
    in.note = ui->tnote->text();
    // The refusals first, then the question.
    if (RebateLineCount(m_kind, in.number) == 0 || in.partyName.trimmed().isEmpty() || in.handler.isEmpty())
        return refuse(SaveRebateDoc(m_kind, in));
    if (!AskYesNo(QStringLiteral(
            "单据保存后不能再修改，是否确认保存！\r\n\r\n管理员可以在价保返利查询中整单删除错误的数据！")))
        return false;
    // refuse() returns true when the save went through, so false here means it was turned down and
    // the entry stays in the window for correction.
    if (!refuse(SaveRebateDoc(m_kind, in))) return false;
    activateAgain();
    return true;
}

// With the party panel open, the first request to close only hides the panel; the next one reaches
// the document window's own check.
bool TRebateWindow::FormCloseQuery() {
    if (ui->RzPanelGhs->isVisible()) {
        ui->RzPanelGhs->hide();
        return false;
    }
    return TDocumentWindow::FormCloseQuery();
}
