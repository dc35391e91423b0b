/*
 * Pairs a list of goods with low stock with the movements of the focused one, and lets the limit
 * be changed. A search loads the goods, focuses the first row and then runs the movement query,
 * which asks currentGoods for its key, so the focus must be in place before runQuery. The limit
 * dialog receives its goods through the session's PickedKey, and the search is repeated after it
 * closes, whether or not a limit was saved.
 */
#include "kcbj.h"
#include "clock.h"
#include "core/kccx.h"
#include "core/stockmoves.h"
#include "gridkit.h"
#include "listreport.h"
#include "report.h"
#include "salescombos.h"
#include "session.h"
#include "toolwidgets.h"
#include "ui_kcbj.h"
#include "ui_kcbj_modi.h"
#include "uikit.h"
#include <QIntValidator>

using namespace inventory;

namespace {
// Shared by the stock column, the movement quantities and the dialog's stock label, so that the
// same quantity reads alike in all of them.
const QString kQty = QStringLiteral("0.00;-0.00");
} // namespace

TF_Kcbj::TF_Kcbj(QWidget* parent) : TQueryWindow(parent), ui(new Ui::TF_Kcbj) {
    ui->setupUi(this);
    m_ck = ui->comCk;
    m_key = ui->tKey;
    InstallSearchKeyFilter(m_key);
    m_goodsGrid = ui->gridGoods;
    // The goods list has its own model outside the base window's pages; page(0), which detail()
    // returns, is the movement list added further down.
    m_goods = new ListModel(this);
    BindGrid(m_goodsGrid, m_goods,
             {{"g_sn", QStringLiteral("商品编号"), 90, "", FooterKind::Text, QStringLiteral("商品合计：")},
              {"g_name", QStringLiteral("商品名称"), 150, "", FooterKind::Count, QString()},
              {"dw_name", QStringLiteral("单位"), 50},
              {"gg_name", QStringLiteral("商品规格"), 80},
              {"kcsl", QStringLiteral("当前库存"), 80, kQty},
              {"g_zdkc", QStringLiteral("最低库存"), 70},
              {"g_sccs", QStringLiteral("生产厂商"), 120}});
    m_footer = ui->lblFooter;
    m_goodsName = ui->lblGoodsName;
    m_detailFooter = ui->lblDetailFooter;
    QPushButton* cx = ui->btnCx;
    QPushButton* search1 = ui->btnSearch1;
    QPushButton* modi = ui->btnModi;
    QPushButton* print = ui->btnPrint;
    QPushButton* exportButton = ui->btnExport;
    QPushButton* exit = ui->btnExit;
    auto* detailGrid = ui->gridDetail;
    bindDates(ui->date1, ui->date2, ui->btnDate);
    addPage(detailGrid,
            {{"rq", QStringLiteral("日期"), 90, "", FooterKind::Text, QStringLiteral("单据合计：")},
             {"djh", QStringLiteral("单据号"), 110},
             {"dnote", QStringLiteral("说明"), 90},
             {"ghskh", QStringLiteral("供货商/客户"), 120},
             {"rksl", QStringLiteral("入库数"), 70, kQty, FooterKind::Sum},
             {"cksl", QStringLiteral("出库数"), 70, kQty, FooterKind::Sum},
             {"ck_name", QStringLiteral("仓库"), 90},
             {"u_name", QStringLiteral("经办人"), 70},
             {"a_name", QStringLiteral("操作员"), 70}},
            [this](const QString& from, const QString& to) {
                // Goods and warehouse are read when the query runs, not when the page is added, so
                // each run follows the current focus and combo choice.
                return GoodsMovements(currentGoods(), from, to, ComboCode(m_ck), true);
            });
    onClick(cx, &TF_Kcbj::btnCxClick);
    onClick(search1, &TF_Kcbj::btnSearch1Click);
    onClick(modi, &TF_Kcbj::btnModiClick);
    onClick(print, &TF_Kcbj::btnPrintClick);
    onSignal(m_goodsGrid, &QTableView::clicked, [this] { btnSearch1Click(); });
    onClick(exportButton, [this] {
        if (m_goods->rowCount() > 0) ExportGrid(this, m_goodsGrid, *m_goods);
    });
    connect(exit, &QPushButton::clicked, this, &QDialog::close);
    // Filling the combo and setting its index can both emit this signal; without the m_init test a
    // search would start before FormActivate has cleared the key and set the dates.
    onSignal(m_ck, &QComboBox::currentIndexChanged, [this] {
        if (!m_init) btnCxClick();
    });
    bindKeys(nullptr, exit);
}

TF_Kcbj::~TF_Kcbj() {
    delete ui;
}

void TF_Kcbj::FormActivate() {
    m_init = true;
    // The operator's own warehouses when he is restricted to them.
    FillCombo(m_ck, StockWarehouses(true));
    if (m_ck->count() > 0) m_ck->setCurrentIndex(0);
    m_key->clear();
    const QDate today = Clock::now().date();
    // The period runs from the first of the month to today, so on the 17th it covers days 1 to 17.
    findChild<QDateEdit*>("date1")->setDate(QDate(today.year(), today.month(), 1));
    findChild<QDateEdit*>("date2")->setDate(today);
    m_init = false;
    btnCxClick();
}

bool TF_Kcbj::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    Guard([this] { btnCxClick(); });
    return true;
}

QString TF_Kcbj::currentGoods() const {
    const int r = FocusedRow(m_goodsGrid, *m_goods);
    // Without a focused row the movement query gets an empty goods code.
    return r < 0 ? QString() : m_goods->text(r, "g_sn");
}

void TF_Kcbj::btnCxClick() {
    QSqlQuery q = StockAlarm(ComboCode(m_ck), m_key->text());
    m_goods->load(q);
    m_footer->setText(GridFooterText(*m_goods));
    // Loading replaces the rows, so the focus is set anew before the details are read; otherwise
    // they might not belong to the goods now listed.
    FocusFirstRow(m_goodsGrid, *m_goods);
    btnSearch1Click();
}

void TF_Kcbj::btnSearch1Click() {
    const int r = FocusedRow(m_goodsGrid, *m_goods);
    m_goodsName->setText(r < 0 ? QString() : m_goods->text(r, "g_name"));
    runQuery();
    m_detailFooter->setText(GridFooterText(detail()));
}

void TF_Kcbj::btnModiClick() {
    // The limit can be changed only while the warehouse combo's code is "-1"; with another
    // warehouse chosen, or with no goods listed, the button does nothing.
    if (ComboCode(m_ck) != QLatin1String("-1") || m_goods->rowCount() == 0) return;
    // PickedKey must be set before the dialog runs, since its FormActivate reads it, and is
    // emptied afterwards so that no later window finds this goods code there.
    session().PickedKey = currentGoods();
    Modal().run(WindowRegistry::get<TF_Kcbj_Modi>());
    session().PickedKey.clear();
    btnCxClick();
}

void TF_Kcbj::btnPrintClick() {
    if (m_goods->rowCount() == 0) return;
    ListReportSpec spec;
    spec.title = QStringLiteral("库存报警商品");
    spec.headerLines = {QStringLiteral("仓库：") + m_ck->currentText(),
                        QStringLiteral("打印日期：") + Today()};
    Report rep = ListReportFromView(*m_goodsGrid, spec);
    rep.setVariable(QStringLiteral("ckName"), "'" + m_ck->currentText() + "'");
    rep.preview(this);
}

// ---- 修改商品库存下限

TF_Kcbj_Modi::TF_Kcbj_Modi(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Kcbj_Modi) {
    ui->setupUi(this);
    // The order must match the columns of GoodsLimitInfo, because FormActivate puts column i into
    // label i. Index 5 is lblStock, the one formatted as a quantity, so moving it means changing
    // that index too.
    m_info = {ui->lblGoodsSn, ui->lblGoodsName, ui->lblSpec, ui->lblUnit,
              ui->lblColor,   ui->lblStock,     ui->lblNote, ui->lblLimit};
    m_limit = ui->tLimit;
    m_limit->setValidator(new QIntValidator(-9999, 99999, m_limit));
    QPushButton* ok = ui->btnOK;
    QPushButton* exit = ui->btnExit;
    onClick(ok, &TF_Kcbj_Modi::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    bindKeys(ok, exit);
}

TF_Kcbj_Modi::~TF_Kcbj_Modi() {
    delete ui;
}

void TF_Kcbj_Modi::FormActivate() {
    // Keeps its own copy, so that the save uses the goods shown even if the session slot changes
    // meanwhile.
    m_goods = session().PickedKey;
    QSqlQuery q = GoodsLimitInfo(m_goods);
    const bool found = q.next();
    for (int i = 0; i < m_info.size(); ++i) {
        // If the goods are not found, the labels are filled from empty values and keep nothing of
        // the goods shown before.
        const QVariant v = found ? q.value(i) : QVariant();
        m_info[i]->setText(i == 5 ? FormatCell(v, kQty) : v.toString());
    }
    m_limit->setText("1");
}

void TF_Kcbj_Modi::btnOKClick() {
    bool ok = false;
    const int limit = m_limit->text().trimmed().toInt(&ok);
    // The validator lets unfinished input such as an empty box or a lone minus sign stand while
    // typing; toInt fails on these, and the dialog stays open with the focus back in the box.
    if (!ok) {
        m_limit->setFocus();
        return;
    }
    const QString refusal = SetGoodsLowerLimit(m_goods, limit);
    // An empty text means the limit was accepted. A refusal is shown and the dialog stays open for
    // another try.
    if (!refusal.isEmpty()) {
        ShowInfo(refusal);
        return;
    }
    accept();
}
