/*
 * Lets the operator gather goods from past purchases or sales into a staging list and hands them
 * over to the document window in one step. A search fills the source list of the page shown;
 * choosing a row opens the line dialog, which works on staged lines, and the staging list is then
 * loaded again. OK moves the staged lines under the window's document number, while closing
 * otherwise asks what to do with them. The party comes from the session, so the window must set it
 * before opening the dialog.
 */
#include "rebatewin_add.h"
#include "classtree.h"
#include "clock.h"
#include "datemenu.h"
#include "gridkit.h"
#include "picker.h"
#include "rebatekit.h"
#include "rebatewin.h"
#include "rebatewin_sele.h"
#include "session.h"
#include "ui_rebatewin_add.h"
#include "uikit.h"
#include <QSignalBlocker>
#include <QToolButton>
#include <QTreeWidget>

using namespace rebateui;

namespace {
// Shared by all kinds. btnSeleClick reads price, sl and zje by these names even where the kind's
// grid has no column for one of them.
const QStringList kSourceFields{"g_sn", "g_name", "gg_name", "sl", "price", "rq", "zje"};

// Protection kinds list quantity, unit price and date; rebate kinds list quantity and total value.
// The price or value column follows the right of the party's side.
QList<ColumnSpec> sourceColumns(RebateKind kind) {
    const RebateKindDef& d = RebateKindOf(kind);
    const bool supplier = isSupplier(kind);
    QList<ColumnSpec> cols{col("g_sn", QStringLiteral("商品编号")), col("g_name", QStringLiteral("商品名称")),
                           col("gg_name", QStringLiteral("规格型号"))};
    if (d.protection)
        cols << col("sl", QStringLiteral("数量"))
             << col("price", QStringLiteral("单价"), kMoney, sidePriceRule(d.side))
             << col("rq", supplier ? QStringLiteral("进货日期") : QStringLiteral("销售日期"));
    else
        cols << col("sl", supplier ? QStringLiteral("采购数量") : QStringLiteral("销售数量"))
             << col("zje", supplier ? QStringLiteral("采购金额") : QStringLiteral("销售金额"), kMoney,
                    sidePriceRule(d.side));
    return cols;
}

// The hidden id is what btnModiClick and btnDelClick use to name the staged line.
QList<ColumnSpec> stagedColumns(RebateKind kind) {
    const RebateKindDef& d = RebateKindOf(kind);
    const bool supplier = isSupplier(kind);
    QList<ColumnSpec> cols{hidden("id"), col("g_sn", QStringLiteral("商品编号")),
                           col("g_name", QStringLiteral("商品名称"))};
    if (d.protection)
        cols << col("xjj", QStringLiteral("新进价"), kMoney, seesCost)
             << col("xsj", supplier ? QStringLiteral("新售价") : QStringLiteral("现售价"), kMoney, seesSale)
             << col("dj", QStringLiteral("价保单价"), kMoney) << col("sl", QStringLiteral("价保数量"))
             << col("zje", QStringLiteral("价保金额"), kMoney);
    else
        cols << col("base", supplier ? QStringLiteral("采购金额") : QStringLiteral("销售金额"), kMoney,
                    sidePriceRule(d.side))
             << col("dj", QStringLiteral("返利单价"), kMoney) << col("sl", QStringLiteral("返利数量"))
             << col("zje", QStringLiteral("返利金额"), kMoney);
    return cols;
}
} // namespace

TRebateChooser::TRebateChooser(TRebateWindow* window, QWidget* parent)
    : TF_Base(parent), ui(new Ui::TRebateChooser), m_window(window), m_kind(window->kind()),
      m_sources(new ListModel(this)), m_classSources(new ListModel(this)), m_staged(new ListModel(this)) {
    ui->setupUi(this);
    const RebateKindDef& d = RebateKindOf(m_kind);
    const bool supplier = isSupplier(m_kind);
    setObjectName(unitName(m_kind, "_Add"));
    setWindowTitle(d.title);
    const QString word = partyWord(d.side);
    ui->grpParty->setTitle(word + QStringLiteral("信息"));
    ui->lblPName->setText(word + QStringLiteral("名称："));
    ui->lblPAddress->setText(word + QStringLiteral("地址："));
    ui->grpSearch->setTitle(supplier ? QStringLiteral("商品采购信息") : QStringLiteral("商品销售信息"));
    if (m_kind != RebateKind::SupplierRebate) InstallSearchKeyFilter(ui->tkey);
    // Choosing a preset searches at once, without a press of the search button.
    ui->btnDate->setMenu(DatePresetMenu(this, ui->tdate1, ui->tdate2, [this] { btnSearchClick(); }));
    ui->btnDate->setPopupMode(QToolButton::InstantPopup);
    BindGrid(ui->gridGoods, m_sources, sourceColumns(m_kind));
    BindGrid(ui->gridGoods2, m_classSources, sourceColumns(m_kind));
    BindGrid(ui->gridStaged, m_staged, stagedColumns(m_kind));

    onClick(ui->btnSearch1, &TRebateChooser::btnSearchClick);
    onClick(ui->btnSele, &TRebateChooser::btnSeleClick);
    onClick(ui->btnOK, &TRebateChooser::btnOKClick);
    onClick(ui->btnModi, &TRebateChooser::btnModiClick);
    onClick(ui->btnDel, &TRebateChooser::btnDelClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    for (QTableView* g : {ui->gridGoods, ui->gridGoods2})
        onSignal(g, &QTableView::doubleClicked, [this] { btnSeleClick(); });
    // In the other two kinds a staged line is changed through the button or its key, not by double
    // click.
    if (m_kind == RebateKind::SupplierProtection || m_kind == RebateKind::CustomerRebate)
        onSignal(ui->gridStaged, &QTableView::doubleClicked, [this] { btnModiClick(); });
    // A class clicked searches again; on the supplier side so does turning the page.
    if (supplier) {
        FollowClassTree(this, ui->cxPage, ui->tvClass, &m_classSn, [this] { btnSearchClick(); });
    } else {
        onSignal(ui->tvClass, &QTreeWidget::itemClicked, [this](QTreeWidgetItem* it) {
            // The class code is stored before the search because the class page filters by
            // m_classSn.
            m_classSn = it->data(0, Qt::UserRole).toString();
            btnSearchClick();
        });
    }
    bindKeys(ui->btnOK, ui->btnCancel);
}

TRebateChooser::~TRebateChooser() {
    delete ui;
}

// Each activation starts with an empty staging list, so lines left from an earlier run cannot slip
// into this document. Dates, class and key text are set before the single search at the end, which
// reads them.
void TRebateChooser::FormActivate() {
    m_confirmed = false;
    {
        // Back on the first page without a search of its own: the activation searches once below.
        const QSignalBlocker block(ui->cxPage);
        ui->cxPage->setCurrentIndex(0);
    }
    ui->tkey->clear();
    const QDate today = QDate::fromString(Today(), kDateFormat);
    // The range opens at the first of the previous month: in mid-March it starts on the first of
    // February, and in January addMonths steps back to December of the year before.
    ui->tdate1->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    ui->tdate2->setDate(today);
    // The filled tree supplies the starting class, so the class page has a filter value before
    // anything is clicked.
    m_classSn = FillGoodsClassTree(ui->tvClass);
    const RebatePartyCard p = RebatePartyOf(
        RebateKindOf(m_kind).side, isSupplier(m_kind) ? session().CurSupplierSn : session().CurCustomerSn);
    ui->lPName->setText(p.name);
    ui->lPAddress->setText(p.address);
    ui->lPContact->setText(p.contact);
    ui->lPTele->setText(p.tele);
    ui->lPNote->setText(p.note);
    ClearStagedLines();
    loadStaged();
    btnSearchClick();
}

// F2 searches; other keys go to StagingPickerKey, which receives the actions in the order change,
// choose, delete.
bool TRebateChooser::functionKey(int key) {
    if (key == Qt::Key_F2) {
        Guard([this] { btnSearchClick(); });
        return true;
    }
    return StagingPickerKey(
        key, [this] { Guard([this] { btnModiClick(); }); }, [this] { Guard([this] { btnSeleClick(); }); },
        [this] { Guard([this] { btnDelClick(); }); });
}

bool TRebateChooser::onClassPage() const {
    return ui->cxPage->currentIndex() == 1;
}

// The period and the key text apply on both pages. The other page's list is left as it was, so it
// can still show the result of earlier filter values.
void TRebateChooser::btnSearchClick() {
    RebateSourceFilter f;
    f.party = isSupplier(m_kind) ? session().CurSupplierSn : session().CurCustomerSn;
    f.from = ui->tdate1->date().toString(kDateFormat);
    f.to = ui->tdate2->date().toString(kDateFormat);
    f.text = ui->tkey->text();
    // One search fills the list of the page shown; the class page lists only the class picked.
    if (onClassPage()) {
        f.classCode = m_classSn;
        m_classSources->loadAs(ListRebateSources(m_kind, f), kSourceFields);
        ApplyColumnRules(ui->gridGoods2, *m_classSources);
    } else {
        m_sources->loadAs(ListRebateSources(m_kind, f), kSourceFields);
        ApplyColumnRules(ui->gridGoods, *m_sources);
    }
}

void TRebateChooser::loadStaged() {
    m_staged->load(ListStagedLines());
    ApplyColumnRules(ui->gridStaged, *m_staged);
}

// The row comes from the grid of the page shown, and its price, quantity and value are proposed
// before the dialog runs. The id is 0 because the line does not exist yet. The staging list is
// reloaded whether or not the dialog added something.
void TRebateChooser::btnSeleClick() {
    QTableView* grid = onClassPage() ? ui->gridGoods2 : ui->gridGoods;
    ListModel& list = onClassPage() ? *m_classSources : *m_sources;
    const int row = FocusedRow(grid, list);
    if (row < 0) return;
    const QString goods = list.text(row, "g_sn");
    session().PickedKey = goods;
    // The suffix tells this use apart from changing a staged line, which sets "_modi", and from
    // changing a document line, which sets the bare module code.
    session().ModuleCode = RebateKindOf(m_kind).moduleCode + "_add";
    TRebateLineDialog dlg(m_kind, TRebateLineDialog::Mode::AddStaged, goods, 0, this);
    dlg.propose(list.text(row, "price"), list.text(row, "sl"), list.text(row, "zje"));
    Modal().run(dlg);
    session().PickedKey.clear();
    session().ModuleCode.clear();
    loadStaged();
}

void TRebateChooser::btnModiClick() {
    const int row = FocusedRow(ui->gridStaged, *m_staged);
    if (row < 0) return;
    session().ModuleCode = RebateKindOf(m_kind).moduleCode + "_modi";
    TRebateLineDialog dlg(m_kind, TRebateLineDialog::Mode::ModiStaged, m_staged->text(row, "g_sn"),
                          m_staged->text(row, "id").toLongLong(), this);
    Modal().run(dlg);
    session().ModuleCode.clear();
    loadStaged();
}

// Removes the line from staging only; the document window's lines are not touched. Answering no
// changes nothing.
void TRebateChooser::btnDelClick() {
    const int row = FocusedRow(ui->gridStaged, *m_staged);
    if (row < 0) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteStagedLine(m_staged->text(row, "id").toLongLong());
    loadStaged();
}

// TakeStagedLines returns the number the lines were filed under, which may differ from the one
// passed in, so the window is switched to the returned number. With nothing staged the window
// keeps its number and the dialog just closes.
void TRebateChooser::btnOKClick() {
    if (StagedLineCount() > 0)
        m_window->openGridViewData(TakeStagedLines(m_kind, m_window->number(), m_window->date()));
    // Set before accept() so that FormCloseQuery lets the dialog go without a question.
    m_confirmed = true;
    loadStaged();
    accept();
}

// Closes at once after OK or with nothing staged. Otherwise the first callback takes the lines
// over exactly as OK does, and the second throws them away.
bool TRebateChooser::FormCloseQuery() {
    if (m_confirmed || StagedLineCount() == 0) return true;
    return CloseWithStagedRows(
        StagedLineCount(),
        [this] {
            btnOKClick();
            return true;
        },
        [] { ClearStagedLines(); }, kUnsavedDocQuestion);
}
