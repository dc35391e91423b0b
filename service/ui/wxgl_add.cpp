// The charges dialog, the parts picker and the parts line dialog.
#include "classtree.h"
#include "clock.h"
#include "docentry.h"
#include "docfields.h"
#include "gridkit.h"
#include "report.h"
#include "session.h"
#include "settingscache.h"
#include "ui_wxgl_add.h"
#include "ui_wxgl_add2.h"
#include "ui_wxgl_sele.h"
#include "uikit.h"
#include "wxgl.h"
#include <QKeyEvent>
#include <QListWidget>
#include <QMenu>
#include <QTreeWidget>

using namespace repair;

namespace {
Decimal amountOf(const QLineEdit* e) {
    QString t = e->text();
    t.remove(QChar(u'¥'));
    return Decimal::fromString(t.trimmed());
}

QList<ColumnSpec> partColumns() {
    return {
        ColumnSpec{"g_sn", QStringLiteral("配件编号"), 90, {}, FooterKind::Count, QStringLiteral("记录数：")},
        ColumnSpec{"g_name", QStringLiteral("配件名称"), 120},
        ColumnSpec{"gg_name", QStringLiteral("规格型号"), 90},
        ColumnSpec{"color_name", QStringLiteral("颜色"), 50},
        ColumnSpec{"dw_name", QStringLiteral("单位"), 50},
        ColumnSpec{"wx_dj", QStringLiteral("单价"), 70, QStringLiteral("0.00")},
        ColumnSpec{"wx_sl", QStringLiteral("数量"), 60, QStringLiteral("0.##")},
        ColumnSpec{"wx_zje", QStringLiteral("金额"), 80, QStringLiteral("0.00")},
        ColumnSpec{"id", QStringLiteral("id"), 0, {}, FooterKind::None, {}, {}, {}, true}};
}

QList<ColumnSpec> goodsColumns() {
    return {
        ColumnSpec{"g_sn", QStringLiteral("配件编号"), 90, {}, FooterKind::Count, QStringLiteral("记录数：")},
        ColumnSpec{"g_name", QStringLiteral("配件名称"), 130},
        ColumnSpec{"dw_name", QStringLiteral("单位"), 50},
        ColumnSpec{"gg_name", QStringLiteral("规格"), 90},
        ColumnSpec{"color_name", QStringLiteral("颜色"), 50},
        ColumnSpec{"g_sj", QStringLiteral("预设售价"), 80, QStringLiteral("0.00")},
        ColumnSpec{"kc_sl", QStringLiteral("库存数"), 70, QStringLiteral("0.##")}};
}
} // namespace

// ---- charges ----

TF_Wxgl_Add::TF_Wxgl_Add(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Wxgl_Add) {
    ui->setupUi(this);
    BindGrid(ui->gridParts, &m_parts, partColumns());
    connect(ui->ttm, &QLineEdit::returnPressed, this, [this] { Guard([&] { barcodeEntered(); }); });
    onClick(ui->btnAdd, &TF_Wxgl_Add::btnAddClick);
    onClick(ui->btnModi, &TF_Wxgl_Add::btnModiClick);
    onClick(ui->btnDele, &TF_Wxgl_Add::btnDeleClick);
    connect(ui->btnSave, &QPushButton::clicked, this, [this] { Guard([&] { save(true); }); });
    const auto total = [this] {
        if (!m_loading) recomputeTotal();
    };
    connect(ui->tpjfy, &QLineEdit::textEdited, this, total);
    connect(ui->twxfy, &QLineEdit::textEdited, this, total);
    auto* print = new QMenu(this);
    connect(print->addAction(QStringLiteral("打印单据(&W)")), &QAction::triggered, this, [this] {
        Guard([&] {
            Report r = report();
            r.print();
        });
    });
    connect(print->addAction(QStringLiteral("预览单据(&X)")), &QAction::triggered, this, [this] {
        Guard([&] {
            Report r = report();
            r.preview(this);
        });
    });
    ui->btnPrint->setMenu(print);
    auto* panel = new QMenu(this);
    QAction* toggle = panel->addAction(QString());
    connect(panel, &QMenu::aboutToShow, this, [this, toggle] {
        toggle->setText(!ui->pnlTm->isHidden() ? QStringLiteral("隐藏条码输入面板(&Z)")
                                               : QStringLiteral("显示条码输入面板(&Z)"));
    });
    connect(toggle, &QAction::triggered, this, [this] { ui->pnlTm->setVisible(ui->pnlTm->isHidden()); });
    ui->gridParts->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(ui->gridParts, &QWidget::customContextMenuRequested, panel,
            [this, panel](const QPoint& p) { panel->popup(ui->gridParts->viewport()->mapToGlobal(p)); });
    bindKeys(ui->btnSave, ui->btnExit);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Wxgl_Add::~TF_Wxgl_Add() {
    delete ui;
}

void TF_Wxgl_Add::FormActivate() {
    m_saved = false;
    m_loading = true;
    const QString no = property("orderNo").toString();
    const bool afterSales = property("afterSales").toBool();
    const OrderView v = ReadOrderView(no);
    const QDate today = Clock::now().date();
    if (afterSales) {
        const SoldPhone& p = WindowRegistry::get<TF_Sjwx>().sale();
        ui->lblXlh->setText(p.serial);
        ui->lblName->setText(p.goodsName);
        ui->lblColor->setText(p.color);
        ui->lblGgxh->setText(p.model);
        ui->lblBxsj->setText(QString::number(p.months));
        ui->lblUnit->setText(QStringLiteral("个月"));
        ui->lblSxrq->setText(p.saleDate);
        ui->lblJzrq->setText(p.warranty.end.toString(QStringLiteral("yyyy-MM-dd")));
        ui->lblZt->setText(p.warranty.text);
    } else {
        const QDate registered = QDate::fromString(v.registered.left(10), QStringLiteral("yyyy-MM-dd"));
        const Warranty w = WalkInWarranty(registered, v.warranty, today);
        ui->lblXlh->setText(v.serial);
        ui->lblName->setText(v.phoneName);
        ui->lblColor->setText(v.color);
        ui->lblGgxh->setText(v.model);
        ui->lblBxsj->setText(QString::number(v.warranty));
        ui->lblUnit->setText(QStringLiteral("(天)"));
        ui->lblSxrq->setText(v.registered);
        ui->lblJzrq->setText(w.end.toString(QStringLiteral("yyyy-MM-dd")));
        ui->lblZt->setText(w.text);
    }
    ui->lblKh->setText(v.customerName);
    // The parts line dialog shows this customer's quotations.
    session().CurCustomerSn = v.customerSn;
    ui->lblLxr->setText(v.contact);
    ui->lblTele->setText(v.phone);
    ui->lblAddress->setText(v.address);
    ui->lblFdpj->setText(v.accessories);
    ui->lblWgsm->setText(v.appearance);
    ui->lblCk->setText(v.shopName);
    ui->lblBx->setText(v.warrantyChoice);
    ui->lblSn->setText(v.sn);
    ui->lblBysj->setText(v.loanPhone);
    ui->lblBjpz->setText(v.configuration);
    ui->lblKhsm->setText(v.statement);
    ui->lblGzms->setText(v.fault);
    ui->tsn2->setText(v.sn2);
    ui->tbcxx->setText(v.extraInfo);
    ui->tnote->setText(v.note);
    ui->dateWx->setDate(today);
    FillCombo(ui->comUser, RepairHandlers(true));
    SelectTextOrFirst(ui->comUser, v.handlerName);
    ui->twxfy->setText(v.labourFee.toString(2));
    ui->pnlTm->show();
    m_loading = false;
    openGridViewData();
    ui->ttm->setFocus();
}

void TF_Wxgl_Add::openGridViewData() {
    const QString no = property("orderNo").toString();
    QList<QVariantList> rows;
    for (const PartLine& l : PartLines(no, session().CurOperName))
        rows.append({l.goods, l.name, l.model, l.color, l.unit, l.price.toDouble(), l.qty.toDouble(),
                     l.amount.toDouble(), l.id});
    m_parts.setRows({"g_sn", "g_name", "gg_name", "color_name", "dw_name", "wx_dj", "wx_sl", "wx_zje", "id"},
                    rows);
    FocusFirstRow(ui->gridParts, m_parts);
    ui->lblCount->setText(QStringLiteral("记录数：") + QString::number(m_parts.rowCount()));
    ui->btnModi->setVisible(m_parts.rowCount() > 0);
    ui->btnDele->setVisible(m_parts.rowCount() > 0);
    recomputeParts();
}

void TF_Wxgl_Add::recomputeParts() {
    ui->tpjfy->setText(PartsSum(property("orderNo").toString()).toString(2));
    recomputeTotal();
}

void TF_Wxgl_Add::recomputeTotal() {
    ui->tzje->setText((amountOf(ui->tpjfy) + amountOf(ui->twxfy)).toString(2));
}

QString TF_Wxgl_Add::currentLineId() const {
    return FocusedText(ui->gridParts, m_parts, QStringLiteral("id"));
}

bool TF_Wxgl_Add::functionKey(int key) {
    if (key != Qt::Key_F2) return false;
    btnAddClick();
    return true;
}

void TF_Wxgl_Add::barcodeEntered() {
    const Outcome o = AddPartByBarcode(property("orderNo").toString(), ui->ttm->text());
    ui->ttm->clear();
    if (!refuse(o)) return;
    openGridViewData();
}

void TF_Wxgl_Add::btnAddClick() {
    WindowRegistry::showModal<TF_Wxgl_Add2>();
    openGridViewData();
}

void TF_Wxgl_Add::btnModiClick() {
    const QString id = currentLineId();
    if (id.isEmpty()) return;
    session().ModuleCode = QStringLiteral("wxgl_modi2");
    session().PickedKey = FocusedText(ui->gridParts, m_parts, QStringLiteral("g_sn"));
    session().SubModuleCode = id;
    WindowRegistry::showModal<TF_Wxgl_Sele>();
    openGridViewData();
}

void TF_Wxgl_Add::btnDeleClick() {
    const QString id = currentLineId();
    if (id.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的配件吗！"))) return;
    DeletePartLine(id.toLongLong());
    openGridViewData();
}

bool TF_Wxgl_Add::save(bool ask) {
    if (ask && !AskYesNo(QStringLiteral("该维修记录保存后不能修改，是否确认保存？"))) return false;
    Charges c;
    c.orderNo = property("orderNo").toString();
    c.repairDate = ui->dateWx->date().toString(QStringLiteral("yyyy-MM-dd"));
    c.handlerSn = ComboCode(ui->comUser);
    c.newSn = ui->tsn2->text();
    c.extraInfo = ui->tbcxx->text();
    c.note = ui->tnote->text();
    c.partsFee = amountOf(ui->tpjfy);
    c.labourFee = amountOf(ui->twxfy);
    c.total = amountOf(ui->tzje);
    if (!refuse(SaveCharges(c))) return false;
    m_saved = true;
    accept();
    return true;
}

bool TF_Wxgl_Add::FormCloseQuery() {
    if (m_saved || m_parts.rowCount() == 0) return true;
    switch (AskYesNoCancel(QStringLiteral("当前单据还未保存，是否保存？"))) {
    case MessageSeam::Answer::Yes:
        return save(false);
    case MessageSeam::Answer::No:
        DeleteOperatorLines(property("orderNo").toString());
        return true;
    default:
        return false;
    }
}

Report TF_Wxgl_Add::report() const {
    const QString no = property("orderNo").toString();
    Report r;
    r.loadTemplate(QStringLiteral("wxd"));
    QList<QPair<QString, QString>> vars = PrintVariables(no, QString());
    const QString repairDate = ui->dateWx->date().toString(QStringLiteral("yyyy-MM-dd"));
    const QHash<QString, QString> shown = {
        {"wx_rq", ui->lblSxrq->text()}, {"wx_bxsj", ui->lblBxsj->text()},
        {"jhDate", repairDate},         {"wx_rq2", repairDate},
        {"Note", ui->tnote->text()},    {"uName", ui->comUser->currentText()},
        {"mSN2", ui->tsn2->text()},     {"mBcxx", ui->tbcxx->text()}};
    for (auto& [name, value] : vars)
        if (shown.contains(name)) value = shown.value(name);
    SetFeeVariables(vars, amountOf(ui->twxfy), amountOf(ui->tpjfy), amountOf(ui->tzje));
    for (const auto& [name, value] : vars)
        r.setVariable(name, value);
    r.setDataSet(kDocLinesSet, PrintLinesData(no));
    return r;
}

// ---- parts picker ----

TF_Wxgl_Add2::TF_Wxgl_Add2(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Wxgl_Add2) {
    ui->setupUi(this);
    BindGrid(ui->gridGoods, &m_goods, goodsColumns());
    BindGrid(ui->gridClassGoods, &m_classGoods, goodsColumns());
    BindGrid(
        ui->gridSel, &m_selected,
        {ColumnSpec{
             "g_name", QStringLiteral("配件名称"), 130, {}, FooterKind::Count, QStringLiteral("记录数：")},
         ColumnSpec{"dw_name", QStringLiteral("单位"), 50},
         ColumnSpec{"ts_dj", QStringLiteral("单价"), 70, QStringLiteral("0.00")},
         ColumnSpec{"ts_dzl", QStringLiteral("打折率"), 60, QStringLiteral("0.##")},
         ColumnSpec{"zhj", QStringLiteral("折后价"), 70, QStringLiteral("0.00")},
         ColumnSpec{"ts_sl", QStringLiteral("数量"), 60, QStringLiteral("0.##"), FooterKind::Sum},
         ColumnSpec{"ts_zje", QStringLiteral("总金额"), 80, QStringLiteral("0.00"), FooterKind::Sum},
         ColumnSpec{"id", QStringLiteral("id"), 0, {}, FooterKind::None, {}, {}, {}, true}});
    m_tree = new GoodsClassTree(ui->treeClass, false);
    m_tree->setRootShown(false);
    connect(ui->treeClass, &QTreeWidget::itemClicked, this, [this] { Guard([&] { loadClassGoods(); }); });
    connect(ui->pages, &QTabWidget::currentChanged, this, [this](int i) {
        if (i == 1) Guard([&] { loadClassGoods(); });
    });
    onClick(ui->btnJoin, &TF_Wxgl_Add2::btnJoinClick);
    onClick(ui->btnModi, &TF_Wxgl_Add2::btnModiClick);
    onClick(ui->btnDele, &TF_Wxgl_Add2::btnDeleClick);
    onClick(ui->btnOK, &TF_Wxgl_Add2::btnOKClick);
    connect(ui->gridGoods, &QTableView::doubleClicked, this, [this] { Guard([&] { btnJoinClick(); }); });
    connect(ui->gridClassGoods, &QTableView::doubleClicked, this, [this] { Guard([&] { btnJoinClick(); }); });
    connect(ui->gridSel, &QTableView::doubleClicked, this, [this] { Guard([&] { btnOKClick(); }); });
    bindKeys(ui->btnOK, ui->btnExit);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Wxgl_Add2::~TF_Wxgl_Add2() {
    delete ui;
}

void TF_Wxgl_Add2::FormActivate() {
    m_confirmed = false;
    {
        const QSignalBlocker block(ui->pages);
        ui->pages->setCurrentIndex(0);
    }
    m_tree->reload();
    m_tree->selectFirstLeaf();
    loadGoods();
    loadClassGoods();
    loadSelected();
}

// The goods of the class chosen in the tree and of the classes under it.
void TF_Wxgl_Add2::loadClassGoods() {
    QSqlQuery q = PartsInStock(m_tree->currentSn());
    m_classGoods.load(q);
    FocusFirstRow(ui->gridClassGoods, m_classGoods);
}

void TF_Wxgl_Add2::loadGoods() {
    QSqlQuery all = PartsInStock();
    m_goods.load(all);
    FocusFirstRow(ui->gridGoods, m_goods);
    ui->lblGoods->setText(GridFooterText(m_goods));
}

void TF_Wxgl_Add2::loadSelected() {
    QList<QVariantList> rows;
    for (const ScratchRow& r : ScratchRows())
        rows.append({r.name, r.unit, r.price.toDouble(), r.discount.toDouble(),
                     (r.price * r.discount).toDouble(), r.qty.toDouble(), r.amount.toDouble(), r.id});
    m_selected.setRows({"g_name", "dw_name", "ts_dj", "ts_dzl", "zhj", "ts_sl", "ts_zje", "id"}, rows);
    FocusFirstRow(ui->gridSel, m_selected);
    ui->lblSel->setText(GridFooterText(m_selected));
}

bool TF_Wxgl_Add2::functionKey(int key) {
    if (key == Qt::Key_F9) {
        btnModiClick();
        return true;
    }
    return false;
}

// Del deletes the chosen part (the list keeps no editor of its own that would want the key).
void TF_Wxgl_Add2::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Delete) {
        Guard([&] { btnDeleClick(); });
        return;
    }
    TF_Base::keyPressEvent(e);
}

void TF_Wxgl_Add2::btnJoinClick() {
    const bool all = ui->pages->currentIndex() == 0;
    QTableView* grid = all ? ui->gridGoods : ui->gridClassGoods;
    ListModel& model = all ? m_goods : m_classGoods;
    const QString goods = FocusedText(grid, model, QStringLiteral("g_sn"));
    if (goods.isEmpty()) return;
    const Decimal stock = Decimal::fromString(FocusedText(grid, model, QStringLiteral("kc_sl")));
    if (stock.rounded(0) <= Decimal() && !OnUnlessOff(SysParam("cs_kc"))) {
        ShowInfo(QStringLiteral("库存为零不能销售！"));
        return;
    }
    session().ModuleCode = QStringLiteral("wxgl_add");
    session().PickedKey = goods;
    session().HandOverValue = stock.toString();
    WindowRegistry::showModal<TF_Wxgl_Sele>();
    loadSelected();
}

void TF_Wxgl_Add2::btnModiClick() {
    const QString id = FocusedText(ui->gridSel, m_selected, QStringLiteral("id"));
    if (id.isEmpty()) return;
    session().ModuleCode = QStringLiteral("wxgl_modi");
    session().SubModuleCode = id;
    session().PickedKey = ReadLineEntry(LineMode::EditScratch, id.toLongLong()).goods;
    WindowRegistry::showModal<TF_Wxgl_Sele>();
    loadSelected();
}

void TF_Wxgl_Add2::btnDeleClick() {
    const QString id = FocusedText(ui->gridSel, m_selected, QStringLiteral("id"));
    if (id.isEmpty()) return;
    if (!AskYesNo(QStringLiteral("您确定要删除当前选中的商品吗！"))) return;
    DeleteScratch(id.toLongLong());
    loadSelected();
}

void TF_Wxgl_Add2::btnOKClick() {
    TF_Wxgl_Add& add = WindowRegistry::get<TF_Wxgl_Add>();
    CopyScratchToOrder(add.property("orderNo").toString());
    m_confirmed = true;
    add.openGridViewData();
    accept();
}

bool TF_Wxgl_Add2::FormCloseQuery() {
    if (m_confirmed || m_selected.rowCount() == 0) return true;
    switch (AskYesNoCancel(QStringLiteral("所选商品还未保存，是否保存？"))) {
    case MessageSeam::Answer::Yes:
        btnOKClick();
        return true;
    case MessageSeam::Answer::No:
        ClearScratch();
        return true;
    default:
        return false;
    }
}

// ---- parts line ----

TF_Wxgl_Sele::TF_Wxgl_Sele(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Wxgl_Sele) {
    ui->setupUi(this);
    BindGrid(ui->gridHistory, &m_history,
             {ColumnSpec{"ls_xsrq", QStringLiteral("销售日期"), 90},
              ColumnSpec{"gl_djh", QStringLiteral("单据号"), 130},
              ColumnSpec{"ls_dj", QStringLiteral("销售单价"), 80, QStringLiteral("0.00")},
              ColumnSpec{"ls_sl", QStringLiteral("数量"), 60, QStringLiteral("0.##")},
              ColumnSpec{"ls_zje", QStringLiteral("总金额"), 80, QStringLiteral("0.00")}});
    BindGrid(ui->gridQuote, &m_quotes,
             {ColumnSpec{"kb_bjrq", QStringLiteral("报价日期"), 90},
              ColumnSpec{"kb_bj", QStringLiteral("报价"), 80, QStringLiteral("0.00")},
              ColumnSpec{"g_jj", QStringLiteral("预设进价"), 80, QStringLiteral("0.00")},
              ColumnSpec{"g_sj", QStringLiteral("预设售价"), 80, QStringLiteral("0.00")},
              ColumnSpec{"u_name", QStringLiteral("报价人"), 70},
              ColumnSpec{"kb_note", QStringLiteral("备注"), 120}});
    for (QLineEdit* e : {ui->tdj, ui->tdzl, ui->tsl})
        connect(e, &QLineEdit::textEdited, this, [this] { recompute(); });
    connect(ui->tzje, &QLineEdit::textEdited, this, [this] { totalTyped(); });
    connect(ui->memoXlh, &QPlainTextEdit::textChanged, this, [this] {
        const int n = int(MemoSerials(ui->memoXlh->toPlainText()).size());
        ui->tsl->setText(QString::number(n == 0 ? 1 : n));
        recompute();
    });
    InstallSearchKeyFilter(ui->tfindXlh);
    connect(ui->tfindXlh, &QLineEdit::textChanged, this, [this] { filterSerials(); });
    connect(ui->btnSeleXlh, &QPushButton::clicked, this, [this] { takeSerials(); });
    onClick(ui->btnOK, &TF_Wxgl_Sele::btnOKClick);
    bindKeys(ui->btnOK, ui->btnExit);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
}

TF_Wxgl_Sele::~TF_Wxgl_Sele() {
    delete ui;
}

bool TF_Wxgl_Sele::enterMovesOn(QWidget* w) const {
    return w != ui->memoXlh;
}

void TF_Wxgl_Sele::FormActivate() {
    m_shown = false;
    const QString mode = session().ModuleCode;
    const QString goods = session().PickedKey;
    if (mode == QLatin1String("wxgl_add")) {
        m_entry = LineEntry{};
        m_entry.goods = goods;
        m_entry.discount = Decimal(1);
        m_entry.qty = Decimal(1);
        m_entry.stock = Decimal::fromString(session().HandOverValue);
        m_entry.price = Decimal::fromString(ReadGoodsFacts(goods, kPartsWarehouse).sale.toString());
    } else {
        m_entry = ReadLineEntry(mode == QLatin1String("wxgl_modi2") ? LineMode::EditOrderLine
                                                                    : LineMode::EditScratch,
                                session().SubModuleCode.toLongLong());
    }
    if (SysParam("cs_xsdj") == QLatin1String("1")) m_entry.price = PartPrice(goods);
    const GoodsFacts g = ReadGoodsFacts(goods, kPartsWarehouse);
    ui->lblSn->setText(g.sn);
    ui->lblName->setText(g.name);
    ui->lblGgxh->setText(g.model);
    ui->lblDw->setText(g.unit);
    ui->lblSccs->setText(g.maker);
    ui->lblColor->setText(g.color);
    ui->lblBz->setText(g.note);
    ui->lblKc->setText(m_entry.stock.toString());
    ui->tdj->setText(m_entry.price.toString(2));
    ui->tdj->setReadOnly(!OnUnlessOff(SysParam("cs_xgdj")));
    ui->tdzl->setText(m_entry.discount.toString());
    {
        const QSignalBlocker block(ui->memoXlh);
        ui->memoXlh->setPlainText(m_entry.serials);
    }
    ui->tsl->setText(m_entry.qty.toString());
    recompute();
    if (m_entry.mode != LineMode::NewScratch) ui->tzje->setText(m_entry.amount.toString(2));
    QSqlQuery history = PartSalesHistory(goods);
    m_history.load(history);
    QSqlQuery quotes = PartQuotes(goods, session().CurCustomerSn);
    m_quotes.load(quotes);
    ui->pages->setTabVisible(1, m_quotes.rowCount() > 0);
    ui->listXlh->clear();
    for (const QString& s : PartSerialsInStock(goods)) {
        auto* item = new QListWidgetItem(s, ui->listXlh);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    ui->tfindXlh->clear();
    ui->tsl->setFocus();
    m_shown = true;
}

void TF_Wxgl_Sele::recompute() {
    const Decimal net = amountOf(ui->tdj) * amountOf(ui->tdzl);
    ui->tzhdj->setText(net.toString(2));
    ui->tzje->setText((net * amountOf(ui->tsl)).toString(2));
}

void TF_Wxgl_Sele::totalTyped() {
    if (!m_shown) return;
    const Decimal base = amountOf(ui->tdj) * amountOf(ui->tsl);
    if (base.isZero()) return;
    ui->tdzl->setText(amountOf(ui->tzje).divided(base, 4).toString());
    ui->tzhdj->setText((amountOf(ui->tdj) * amountOf(ui->tdzl)).toString(2));
}

void TF_Wxgl_Sele::filterSerials() {
    const QString key = ui->tfindXlh->text().trimmed();
    for (int i = 0; i < ui->listXlh->count(); ++i) {
        QListWidgetItem* item = ui->listXlh->item(i);
        item->setHidden(!item->text().contains(key, Qt::CaseInsensitive));
    }
}

void TF_Wxgl_Sele::takeSerials() {
    QStringList memo = MemoSerials(ui->memoXlh->toPlainText());
    for (int i = 0; i < ui->listXlh->count(); ++i) {
        QListWidgetItem* item = ui->listXlh->item(i);
        if (item->isHidden() || item->checkState() != Qt::Checked) continue;
        if (!memo.contains(item->text())) memo << item->text();
        item->setCheckState(Qt::Unchecked);
    }
    ui->memoXlh->setPlainText(memo.join(QStringLiteral("\n")));
}

void TF_Wxgl_Sele::btnOKClick() {
    LineEntry e = m_entry;
    e.price = amountOf(ui->tdj);
    e.discount = amountOf(ui->tdzl);
    e.qty = amountOf(ui->tsl);
    e.amount = amountOf(ui->tzje);
    e.serials = ui->memoXlh->toPlainText();
    const Outcome o =
        SaveLineEntry(e, [](const QString& text, const QString& caption) { return AskYesNo(text, caption); });
    if (!refuse(o)) return;
    accept();
}
