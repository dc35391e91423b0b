/*
 * Edits the quantity, colour and serials of one borrowing line, new or existing. setTarget() only
 * stores which line and for which goods, warehouse and customer; FormActivate() then loads
 * everything from those values, so it has to be called before the dialog runs. Sales history,
 * quotes and stock serials are shown as help, and SaveBorrowLine() gets the same target back on
 * OK.
 */
#include "khjhgl_sele.h"
#include "core/spxs_sele.h"
#include "picklists.h"
#include "ui_khjhgl_sele.h"
#include "salesgrids.h"
#include "uikit.h"

using namespace sales;

TF_Khjhgl_Sele::TF_Khjhgl_Sele(QWidget* parent)
    : TRecordDialog(parent), ui(new Ui::TF_Khjhgl_Sele), m_serials(new ListModel(this)),
      m_history(new ListModel(this)), m_quotes(new ListModel(this)) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnExit);
    // The helper is given the address of m_opening, which FormActivate() holds true while it fills
    // the fields.
    BindSerialMemo(ui->gridSerials, m_serials, ui->mSerials, ui->tsl, &m_opening);
    m_history->setColumns(SalesHistoryColumns());
    ui->gridHistory->setModel(m_history);
    m_quotes->setColumns({{"kb_bjrq", QStringLiteral("报价日期"), 90},
                          {"kb_bj", QStringLiteral("报价"), 80, "0.00"},
                          {"g_jj", QStringLiteral("预设进价"), 80, "0.00"},
                          {"g_sj", QStringLiteral("预设售价"), 80, "0.00"},
                          {"a_name", QStringLiteral("报价人"), 70},
                          {"kb_note", QStringLiteral("备注"), 120}});
    ui->gridQuotes->setModel(m_quotes);
    onClick(ui->btnOK, &TF_Khjhgl_Sele::btnOKClick);
    onClick(ui->btnTake, &TF_Khjhgl_Sele::btnTakeClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    InstallSearchKeyFilter(ui->tSerialKey);
    // Filters the rows already loaded; the database is not asked again.
    connect(ui->tSerialKey, &QLineEdit::textChanged, this,
            [this](const QString& t) { m_serials->setSearch(t, {"t_xlh"}); });
}

TF_Khjhgl_Sele::~TF_Khjhgl_Sele() {
    delete ui;
}

void TF_Khjhgl_Sele::setTarget(BorrowLineTarget target, qint64 rowId, const QString& goodsSn,
                               const QString& warehouseSn, const QString& customerSn) {
    m_target = target;
    m_rowId = rowId;
    m_goods = goodsSn;
    m_warehouse = warehouseSn;
    m_customer = customerSn;
}

void TF_Khjhgl_Sele::FormActivate() {
    m_opening = true;
    const GoodsFacts g = ReadGoodsFacts(m_goods, m_warehouse);
    ui->lblGoodsSn->setText(g.sn);
    ui->lblGoodsName->setText(g.name);
    ui->lblModel->setText(g.model);
    ui->lblUnit->setText(g.unit);
    ui->lblMaker->setText(g.maker);
    ui->lblColor->setText(g.color);
    ui->lblNote->setText(g.note);
    ui->lblStock->setText(g.stock.toString());
    ComboItems colors;
    FillCxComboFromTableBlankLast(colors, "jxc_color", "color_name", "id");
    ui->comColor->clear();
    for (const ComboItem& c : colors.items)
        ui->comColor->addItem(c.text);
    // Defaults for a new line: quantity 1, no serials and the colour of the goods.
    ui->tsl->setText("1");
    ui->mSerials->clear();
    QString color = g.color;
    // Any target but Stage has a stored row, whose values replace the defaults.
    if (m_target != BorrowLineTarget::Stage) {
        const BorrowLineValues v = ReadBorrowLine(m_target, m_rowId);
        ui->tsl->setText(v.qty.toString());
        // Stored serials are put one to a line in the memo.
        ui->mSerials->setPlainText(MemoSerials(v.serials).join('\n'));
        color = v.color;
    }
    // A colour not in the list gives -1, which becomes the first entry.
    ui->comColor->setCurrentIndex(std::max(0, ui->comColor->findText(color)));
    QSqlQuery h = SalesHistory(m_goods, m_customer);
    m_history->load(h);
    QSqlQuery q = BorrowQuotes(m_goods, m_customer);
    m_quotes->load(q);
    // The quotes tab appears only if this customer has quotes for the goods.
    ui->cxPage->setTabVisible(1, m_quotes->rowCount() > 0);
    ui->tSerialKey->clear();
    // Must come before the query below, so that ticks left from an earlier opening do not show up
    // in the list.
    ClearSerialTicks(m_goods);
    QSqlQuery s = StockSerials(m_goods, m_warehouse);
    m_serials->load(s);
    ui->cxPage->setCurrentIndex(2);
    ui->tsl->setFocus();
    m_opening = false;
}

void TF_Khjhgl_Sele::btnOKClick() {
    BorrowLineInput in;
    in.target = m_target;
    in.rowId = m_rowId;
    in.goodsSn = m_goods;
    in.warehouseSn = m_warehouse;
    in.serials = ui->mSerials->toPlainText();
    in.color = ui->comColor->currentText();
    in.qty = Decimal::fromString(ui->tsl->text());
    // On a refusal the dialog stays open with the input kept.
    if (!refuse(SaveBorrowLine(in))) return;
    accept();
}

void TF_Khjhgl_Sele::btnTakeClick() {
    TakePickedSerials(ui->gridSerials, *m_serials, ui->mSerials);
}
