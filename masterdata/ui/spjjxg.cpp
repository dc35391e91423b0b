/*
 * Lists stock rows with their average cost and lets the user set a new cost for one of them. The
 * window turns its key, warehouse and zero-cost inputs into a query, and btn_ModiClick passes the
 * current row to the dialog. The dialog applies the new cost itself; the window then writes the
 * same value into the loaded row instead of querying again. Printing and export work on the rows
 * the list currently shows.
 */
#include "spjjxg.h"
#include "clock.h"
#include "core/spjjxg.h"
#include "errorhandler.h"
#include "listreport.h"
#include "session.h"
#include "ui_spjjxg.h"
#include "ui_spjjxg_modi.h"
#include "uikit.h"
#include <QRegularExpressionValidator>
#include <QSignalBlocker>

// ---- the dialog ----

TF_Spjjxg_Modi::TF_Spjjxg_Modi(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_Spjjxg_Modi) {
    ui->setupUi(this);
    // Accepts up to eight digits and, after a point, up to three more: "12345678.125" fits,
    // "1.2345" does not. Each part may be empty, so that a number can be typed step by step. The
    // edit box is the validator's parent and deletes it.
    ui->txdj->setValidator(new QRegularExpressionValidator(
        QRegularExpression(QStringLiteral("^\\d{0,8}(\\.\\d{0,3})?$")), ui->txdj));
    bindButtons(ui->btnOK, ui->btnCancel);
    onClick(ui->btnOK, &TF_Spjjxg_Modi::btnOKClick);
    connect(ui->btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Spjjxg_Modi::~TF_Spjjxg_Modi() {
    delete ui;
}

// Relies on setRow having been called before the dialog runs. cbj shows the old cost as the list
// gave it, while txdj starts from the same cost at three decimals, selected so that typing
// replaces it.
void TF_Spjjxg_Modi::FormActivate() {
    ui->gsn->setText(m_row.goodsSn);
    ui->gname->setText(m_row.goodsName);
    ui->ckname->setText(m_row.warehouseName);
    ui->cbj->setText(m_row.cost);
    ui->txdj->setText(Decimal::fromString(m_row.cost).toString(3));
    ui->txdj->setFocus();
    ui->txdj->selectAll();
}

// The cost is kept in m_newCost so the window can fetch it after the dialog closes. accept is
// reached only when ApplyNewAverageCost returns normally, so an exception leaves the dialog
// unaccepted.
void TF_Spjjxg_Modi::btnOKClick() {
    m_newCost = Decimal::fromString(ui->txdj->text()).rounded(3);
    ApplyNewAverageCost(m_row.id, m_newCost);
    accept();
}

// ---- the window ----

TF_Spjjxg::TF_Spjjxg(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_Spjjxg) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    QList<ColumnSpec> c;
    c << ColumnSpec{"g_sn", QStringLiteral("商品编号"), 100,
                    {},     FooterKind::Count,          QStringLiteral("记录数：")};
    c << ColumnSpec{"g_name", QStringLiteral("商品名称"), 180};
    c << ColumnSpec{"gg_name", QStringLiteral("规格型号"), 100};
    c << ColumnSpec{"dw_name", QStringLiteral("单位"), 50};
    c << ColumnSpec{"ck_name", QStringLiteral("仓库名称"), 100};
    c << ColumnSpec{"kc_cbj", QStringLiteral("本库成本均价"), 100, QStringLiteral("￥,0.00;-￥,0.00")};
    c << ColumnSpec{"kc_sl", QStringLiteral("本库存量"), 90, QStringLiteral("0.00;-0.00"), FooterKind::Sum};
    // These fields stay out of sight; btn_ModiClick reads id to tell the dialog which stock row to
    // change.
    for (const char* h : {"id", "kc_xssl", "ck_sn"}) {
        ColumnSpec s{QString::fromLatin1(h), QString::fromLatin1(h)};
        s.hidden = true;
        c << s;
    }
    setColumnSpecs(c);
    InstallSearchKeyFilter(ui->tName);
    onSignal(ui->tName, &QLineEdit::returnPressed, [this] { btnSearch1Click(); });
    onClick(ui->btnSearch1, &TF_Spjjxg::btnSearch1Click);
    onSignal(ui->comCk, &QComboBox::currentIndexChanged, [this] {
        // Filling the box changes its index and so raises this signal. The flag keeps FormActivate
        // from running a query for those changes.
        if (!m_initialising) btnSearch1Click();
    });
    onClick(ui->chkZero, &TF_Spjjxg::btnSearch1Click);
    onClick(ui->btn_Modi, &TF_Spjjxg::btn_ModiClick);
    onClick(ui->btn_Prin, &TF_Spjjxg::btn_PrinClick);
    onClick(ui->btn_Export, &TF_Spjjxg::btn_ExportClick);
    connect(ui->btn_Exit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Spjjxg::~TF_Spjjxg() {
    delete ui;
}

// Resets all inputs and runs a single search at the end, once the box, key and tick are settled.
// The flag must be back to false by then, or later choices of a warehouse would be ignored.
void TF_Spjjxg::FormActivate() {
    m_initialising = true;
    FillStockCostWarehouses(m_warehouses);
    ui->comCk->clear();
    for (const ComboItem& it : m_warehouses.items)
        ui->comCk->addItem(it.text);
    // The first warehouse is chosen when there is one; -1 leaves the box without a choice.
    ui->comCk->setCurrentIndex(m_warehouses.size() > 0 ? 0 : -1);
    ui->tName->clear();
    ui->chkZero->setChecked(false);
    m_initialising = false;
    btnSearch1Click();
}

// Builds the filter afresh from the controls each time, so the key, the box, the tick and F2 all
// lead to the same result.
void TF_Spjjxg::btnSearch1Click() {
    StockCostFilter f;
    f.key = ui->tName->text();
    const QString code = GetComboCode(m_warehouses, ui->comCk->currentIndex());
    // An operator without any warehouse of his own has no code here and sees no rows.
    f.warehouseSn = code;
    f.onlyZeroCost = ui->chkZero->isChecked();
    QVariantList params;
    // StockCostSql fills params through the pointer, so it has to finish before loadRows receives
    // them.
    const QString sql = StockCostSql(f, &params);
    loadRows(sql, params);
}

void TF_Spjjxg::btn_ModiClick() {
    if (!hasCurrent()) return;
    TF_Spjjxg_Modi& dlg = WindowRegistry::get<TF_Spjjxg_Modi>();
    TF_Spjjxg_Modi::Row row;
    row.id = currentValue("id").toLongLong();
    row.goodsSn = currentText("g_sn");
    row.goodsName = currentText("g_name");
    row.warehouseName = currentText("ck_name");
    row.cost = currentText("kc_cbj");
    dlg.setRow(row);
    // The visible position and the position among the loaded rows can differ, so the loaded one is
    // kept to find the row again. If visible row 2 is loaded row 5, the new cost is written to 5
    // and visibleRow(5) then tells where to put the selection.
    const int loaded = list().loadedRow(currentRow());
    if (Modal().run(dlg) != QDialog::Accepted) return;
    // The row shows its new cost at once and stays until the next query, even when it no longer
    // meets the filter.
    list().setLoadedValue(loaded, "kc_cbj", dlg.newCost().toVariant());
    selectRow(list().visibleRow(loaded));
}

void TF_Spjjxg::btn_PrinClick() {
    ListReportSpec spec;
    spec.title = QStringLiteral("商品均价信息");
    spec.headerLines << QStringLiteral("操作员：") + session().CurOperName
                     << QStringLiteral("打印时间：") + NowText();
    spec.rowNumbers = true;
    struct Col {
        const char* field;
        const char* caption;
        bool number;
    };
    // The order here is the order in the report and differs from the grid, which shows the cost
    // before the quantity.
    const Col cols[] = {{"g_sn", "商品编号", false},    {"g_name", "商品名称", false},
                        {"gg_name", "规格型号", false}, {"dw_name", "单位", false},
                        {"ck_name", "仓库名称", false}, {"kc_sl", "库存数量", true},
                        {"kc_cbj", "成本均价", true}};
    QStringList fields;
    for (const Col& c : cols) {
        ListReportColumn col;
        col.field = QString::fromLatin1(c.field);
        // The captions are plain char literals with Chinese text, so they are decoded as UTF-8;
        // Latin-1 is enough for the field names.
        col.caption = QString::fromUtf8(c.caption);
        if (c.number) {
            col.align = HAlign::Right;
            col.format = QStringLiteral("0.00");
        }
        // The footer holds the total label under the goods number and a sum under the quantity.
        // The average cost gets no sum.
        if (col.field == QLatin1String("g_sn")) col.footer = QStringLiteral("合计");
        if (col.field == QLatin1String("kc_sl")) col.sum = true;
        spec.columns << col;
        fields << col.field;
    }
    QList<QVariantList> rows;
    for (int r = 0; r < list().rowCount(); ++r) {
        QVariantList row;
        for (const QString& f : fields)
            row << list().value(r, f);
        rows << row;
    }
    Report report = MakeListReport(spec, ReportDataSet(fields, rows));
    // The variable has to be set before preview renders the report.
    report.setVariable(QStringLiteral("aName"), session().CurOperName);
    report.preview(this);
}

void TF_Spjjxg::btn_ExportClick() {
    // With no visible rows there is nothing to export, so no export is started; printing has no
    // such test.
    if (list().rowCount() == 0) return;
    exportVisible(QStringLiteral("(*.xls)|*.xls"));
}

bool TF_Spjjxg::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    btnSearch1Click();
    return true;
}
