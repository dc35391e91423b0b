/*
 * Holds the stock check list and four dialogs that correct stock data: recalculation,
 * synchronisation, average price and serials. The check list opens the first two and searches
 * again after either one, whatever its result. The synchronisation dialog gets its filter through
 * setFilter, while the price and serial dialogs read their subject from the session, so both must
 * be set before the dialog runs. The correcting functions return a refusal text: an empty one
 * closes the dialog, any other is shown and leaves it open.
 */
#include "stocktools.h"
#include "clock.h"
#include "core/kccx.h"
#include "docentry.h"
#include "gridkit.h"
#include "menuregistry.h"
#include "salescombos.h"
#include "session.h"
#include "ui_stocktools_ch.h"
#include "ui_stocktools_hd.h"
#include "ui_stocktools_jj.h"
#include "ui_stocktools_js.h"
#include "ui_stocktools_tb.h"
#include "uikit.h"
#include <QDoubleValidator>

using namespace inventory;

namespace {
// One section for positive and one for negative quantities, both with two decimals.
const QString kQty = QStringLiteral("0.00;-0.00");

} // namespace

// ---- 库存核对

TF_kccx_Hd::TF_kccx_Hd(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_kccx_Hd) {
    ui->setupUi(this);
    m_key = ui->tKey;
    InstallSearchKeyFilter(m_key);
    m_ck = ui->comCk;
    QPushButton* search = ui->btnSearch;
    m_grid = ui->gridCheck;
    m_model = new ListModel(this);
    // Puts three quantities side by side for comparison; the footer sums kc_sl and gl_kc but not
    // kc_zsl.
    BindGrid(
        m_grid, m_model,
        {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Count, QStringLiteral("记录数：")},
         {"g_name", QStringLiteral("商品名称"), 150},
         {"dw_name", QStringLiteral("单位"), 50},
         {"gg_name", QStringLiteral("规格型号"), 80},
         {"color_name", QStringLiteral("颜色"), 60},
         {"ck_name", QStringLiteral("所在仓库"), 90},
         {"kc_sl", QStringLiteral("当前库存"), 80, kQty, FooterKind::Sum},
         {"kc_zsl", QStringLiteral("帐面库存(含未入库)"), 110, kQty, FooterKind::None, {}, {}, BookStockMode},
         {"gl_kc", QStringLiteral("结存数量"), 80, kQty, FooterKind::Sum}});
    m_footer = ui->lblFooter;
    QPushButton* recalc = ui->btnRecalc;
    m_sync = ui->btnSync;
    m_export = ui->btnExport;
    QPushButton* exit = ui->btnExit;
    onClick(search, &TF_kccx_Hd::btnSearchClick);
    onClick(recalc, &TF_kccx_Hd::btnRecalcClick);
    onClick(m_sync, &TF_kccx_Hd::btnSyncClick);
    onClick(m_export, [this] {
        if (m_model->rowCount() > 0) ExportGrid(this, m_grid, *m_model);
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    bindKeys(nullptr, exit);
}

TF_kccx_Hd::~TF_kccx_Hd() {
    delete ui;
}

// The warehouse box is filled before the search, which reads its code.
void TF_kccx_Hd::FormActivate() {
    m_key->clear();
    FillCombo(m_ck, StockWarehouses(true));
    if (m_ck->count() > 0) m_ck->setCurrentIndex(0);
    btnSearchClick();
}

bool TF_kccx_Hd::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    Guard([this] { btnSearchClick(); });
    return true;
}

// The column rules and the footer are worked out from the loaded model, so both follow load().
void TF_kccx_Hd::btnSearchClick() {
    QSqlQuery q = StockCheckList(ComboCode(m_ck), m_key->text());
    m_model->load(q);
    ApplyColumnRules(m_grid, *m_model);
    m_footer->setText(GridFooterText(*m_model));
}

void TF_kccx_Hd::btnRecalcClick() {
    Modal().run(WindowRegistry::get<TF_Kccx_Js>());
    btnSearchClick();
}

// The dialog receives the warehouse and keyword, not the rows, so SyncStock works by filter. With
// an empty list it is not opened at all.
void TF_kccx_Hd::btnSyncClick() {
    if (m_model->rowCount() == 0) return;
    TF_Kccx_Tb& d = WindowRegistry::get<TF_Kccx_Tb>();
    d.setFilter(ComboCode(m_ck), m_key->text());
    Modal().run(d);
    btnSearchClick();
}

// ---- 重新计算结存数据

TF_Kccx_Js::TF_Kccx_Js(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Kccx_Js) {
    ui->setupUi(this);
    m_date = ui->dateStart;
    m_ck = ui->comCk;
    QPushButton* ok = ui->btnOK;
    QPushButton* exit = ui->btnExit;
    onClick(ok, &TF_Kccx_Js::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

TF_Kccx_Js::~TF_Kccx_Js() {
    delete ui;
}

void TF_Kccx_Js::FormActivate() {
    const QDate today = Clock::now().date();
    // Suggests the first day of the previous month. Going to day 1 before stepping back keeps the
    // month's length out of it: 31 March becomes 1 March, then 1 February, and a day in January
    // gives 1 December of the year before.
    m_date->setDate(QDate(today.year(), today.month(), 1).addMonths(-1));
    FillCombo(m_ck, StockWarehouses(true));
    if (m_ck->count() > 0) m_ck->setCurrentIndex(0);
}

// Answering no closes the dialog as rejected, while a refusal keeps it open so that another date
// or warehouse can be chosen.
void TF_Kccx_Js::btnOKClick() {
    if (!AskYesNo(
            QStringLiteral("重新计算会修改期末结存及其他数据，\r\n\r\n并且不可恢复。现在是否重新计算？"))) {
        reject();
        return;
    }
    const QString refusal = RecalcStockFigures(DateText(m_date->date()), ComboCode(m_ck));
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    ShowInfo(QStringLiteral("重新计算完成！"));
    accept();
}

// ---- 库存同步

TF_Kccx_Tb::TF_Kccx_Tb(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Kccx_Tb) {
    ui->setupUi(this);
    m_way = ui->comWay;
    QPushButton* ok = ui->btnOK;
    QPushButton* exit = ui->btnExit;
    onClick(ok, &TF_Kccx_Tb::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

TF_Kccx_Tb::~TF_Kccx_Tb() {
    delete ui;
}

void TF_Kccx_Tb::setFilter(const QString& warehouseSn, const QString& keyword) {
    m_warehouse = warehouseSn;
    m_keyword = keyword;
}

void TF_Kccx_Tb::FormActivate() {
    m_way->clear();
    // Each entry carries its SyncWay value as item data, and btnOKClick reads that back, so the
    // display order need not match the enum.
    for (SyncWay w : SyncWays())
        m_way->addItem(SyncWayText(w), int(w));
    m_way->setCurrentIndex(0);
}

void TF_Kccx_Tb::btnOKClick() {
    if (!AskYesNo(QStringLiteral("库存数据同步将修改商品的库存，\r\n\r\n并且不可恢复。现在是否同步？"))) {
        reject();
        return;
    }
    const QString refusal = SyncStock(SyncWay(m_way->currentData().toInt()), m_warehouse, m_keyword);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    ShowInfo(QStringLiteral("同步完成！"));
    accept();
}

// ---- 修改当前库存均价

TF_Kccx_Jj::TF_Kccx_Jj(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Kccx_Jj) {
    ui->setupUi(this);
    m_sn = ui->lblGoodsSn;
    m_name = ui->lblGoodsName;
    m_ck = ui->lblWarehouse;
    m_avg = ui->lblAverage;
    m_price = ui->tPrice;
    auto* val = new QDoubleValidator(-999999.99, 9999999.99, 2, m_price);
    // Standard notation keeps out exponents such as 1e5, which the validator would accept by
    // default.
    val->setNotation(QDoubleValidator::StandardNotation);
    m_price->setValidator(val);
    QPushButton* ok = ui->btnOK;
    QPushButton* exit = ui->btnExit;
    onClick(ok, &TF_Kccx_Jj::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

TF_Kccx_Jj::~TF_Kccx_Jj() {
    delete ui;
}

void TF_Kccx_Jj::FormActivate() {
    const Session& s = session();
    m_goods = s.PickedKey;
    // An empty context code means all warehouses, and the same code goes to SetStockAverage on OK.
    m_warehouse = s.ContextCode.isEmpty() ? kAllCode : s.ContextCode;
    m_sn->setText(m_goods);
    m_name->setText(ReadGoodsFacts(m_goods, QString()).name);
    m_ck->setText(m_warehouse == kAllCode ? QStringLiteral("所有仓库") : WarehouseName(m_warehouse));
    // The average is brought to two decimals once and used for both the label and the price box,
    // so OK without typing sends the figure shown, not the unrounded one.
    const QString avg = FormatNumber(Decimal::fromString(s.HandOverValue), "0.00");
    m_avg->setText(avg);
    m_price->setText(avg);
}

void TF_Kccx_Jj::btnOKClick() {
    const QString typed = m_price->text().trimmed();
    if (typed.isEmpty()) {
        m_price->setFocus();
        return;
    }
    // The validator lets unfinished input such as a lone minus stand, so the text is tested again
    // here. The double is just the test; the price is built from the text as a Decimal and takes
    // on no binary rounding.
    bool ok = false;
    typed.toDouble(&ok);
    if (!ok) {
        m_price->setFocus();
        return;
    }
    const QString refusal = SetStockAverage(m_goods, m_warehouse, Decimal::fromString(typed));
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    accept();
}

// ---- 串号设置

TF_Kccx_Ch::TF_Kccx_Ch(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Kccx_Ch) {
    ui->setupUi(this);
    // The labels are filled by position, so their order has to match the columns of SerialRowInfo.
    m_info = {ui->lblGoodsSn, ui->lblGoodsName, ui->lblSpec, ui->lblSerial,
              ui->lblUnit,    ui->lblColor,     ui->lblNote};
    m_choice = ui->comChoice;
    // The position of an entry is the code given to SetSerialRow: 0 keeps, 1 cancels and 2 deletes
    // the serial. Reordering them would change what OK does and which choice asks for
    // confirmation.
    m_choice->addItems({QStringLiteral("保留串号"), QStringLiteral("取消串号"), QStringLiteral("删除串号")});
    QPushButton* ok = ui->btnOK;
    QPushButton* exit = ui->btnExit;
    onClick(ok, &TF_Kccx_Ch::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

TF_Kccx_Ch::~TF_Kccx_Ch() {
    delete ui;
}

void TF_Kccx_Ch::FormActivate() {
    // Kept in a member, so OK works on the row shown here even if the session's key changes
    // meanwhile.
    m_rowId = session().PickedKey;
    QSqlQuery q = SerialRowInfo(m_rowId);
    const bool found = q.next();
    // A row that is not found blanks the labels, which could still show the previous one in a
    // reused dialog.
    for (int i = 0; i < m_info.size(); ++i)
        m_info[i]->setText(found ? q.value(i).toString() : QString());
    m_choice->setCurrentIndex(0);
}

void TF_Kccx_Ch::btnOKClick() {
    const int choice = m_choice->currentIndex();
    // Deleting is the one choice that asks first; answering no returns to the open dialog.
    if (choice == 2 && !AskYesNo(QStringLiteral("串号删除之后不能恢复，确认删除吗？"))) return;
    const QString refusal = SetSerialRow(m_rowId, choice);
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    accept();
}
