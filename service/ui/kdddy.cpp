/*
 * Lists express waybills by date range, carrier and search text, either one by one or summed up
 * per carrier and customer. The radio buttons choose the view: applyView() sets its columns and
 * btnSearchClick() runs the matching query. Adding and changing pass the mode and the waybill id
 * through the session to the entry window, then clear them and search again. Actions on a single
 * waybill do nothing in the summary, and a preview prints the chosen waybill on its carrier's
 * template.
 */
#include "kdddy.h"
#include "clock.h"
#include "datemenu.h"
#include "menuregistry.h"
#include "report.h"
#include "servicecolumns.h"
#include "session.h"
#include "ui_kdddy.h"
#include "uikit.h"

// ---- the waybill list -------------------------------------------------------------------------

TF_Kdddy::TF_Kdddy(QWidget* parent) : TListWindow(parent), ui(new Ui::TF_Kdddy) {
    ui->setupUi(this);
    bindGrid(ui->cxGridView);
    ui->btnRange->setMenu(DatePresetMenu(this, ui->dtFrom, ui->dtTo, [this] { btnSearchClick(); }));
    ui->btnRange->setPopupMode(QToolButton::InstantPopup);
    onClick(ui->btnSearch, &TF_Kdddy::btnSearchClick);
    onClick(ui->btnAdd, &TF_Kdddy::btnAddClick);
    onClick(ui->btnModi, &TF_Kdddy::btnModiClick);
    onClick(ui->btnDele, &TF_Kdddy::btnDeleClick);
    onClick(ui->btnView, &TF_Kdddy::btnViewClick);
    onClick(ui->btnDesign, &TF_Kdddy::btnDesignClick);
    onClick(ui->btnExport, &TF_Kdddy::btnExportClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    onSignal(ui->tkey, &QLineEdit::returnPressed, [this] { btnSearchClick(); });
    onSignal(ui->comCarrier, &QComboBox::activated, [this] { btnSearchClick(); });
    // toggled fires when rbDoc is switched on as well as off, so this one connection covers both
    // directions of the change.
    onSignal(ui->rbDoc, &QRadioButton::toggled, [this] {
        // Columns first, so that the rows of the new query meet the columns of their own view.
        applyView();
        btnSearchClick();
    });
}

TF_Kdddy::~TF_Kdddy() {
    delete ui;
}

bool TF_Kdddy::summaryView() const {
    return ui->rbSum->isChecked();
}

void TF_Kdddy::applyView() {
    const QString money = QStringLiteral(",0.00;-,0.00");
    // A summary row carries a count and a freight total rather than one waybill, which is why the
    // handlers for add, change, delete and preview return early in this view.
    if (summaryView()) {
        setColumnSpecs({col("kg_name", QStringLiteral("快递公司"), 120, QString(), FooterKind::Count,
                            QStringLiteral("记录数：")),
                        col("kd_dwmc2", QStringLiteral("客户名称"), 200),
                        col("kd_count", QStringLiteral("快递数量"), 90, QStringLiteral("0"), FooterKind::Sum),
                        col("kd_je", QStringLiteral("运费金额"), 100, money, FooterKind::Sum)});
    } else {
        setColumnSpecs({col("kg_name", QStringLiteral("快递公司"), 100, QString(), FooterKind::Count,
                            QStringLiteral("记录数：")),
                        col("kd_dh", QStringLiteral("快递单号"), 120),
                        col("kd_rq", QStringLiteral("寄件日期"), 90),
                        col("kd_zl", QStringLiteral("重量"), 70, money),
                        col("kd_je", QStringLiteral("金额"), 80, money, FooterKind::Sum),
                        col("kd_sjr", QStringLiteral("收件人"), 80),
                        col("kd_dest", QStringLiteral("目的地"), 80),
                        col("kd_dwmc2", QStringLiteral("收件单位"), 140),
                        col("kd_tele2", QStringLiteral("收件电话"), 100),
                        col("kd_mobile2", QStringLiteral("收件人手机"), 100),
                        col("kd_address2", QStringLiteral("收件人地址"), 200),
                        col("kd_jjr", QStringLiteral("寄件人"), 80),
                        col("kd_src", QStringLiteral("始发地"), 80),
                        col("kd_dwmc", QStringLiteral("单位名称"), 140),
                        col("kd_tele", QStringLiteral("寄件电话"), 100),
                        col("kd_mobile", QStringLiteral("寄件人手机"), 100),
                        col("kd_address", QStringLiteral("寄件地址"), 200),
                        col("kd_zip", QStringLiteral("寄件邮编"), 70),
                        col("kd_zip2", QStringLiteral("收件邮编"), 70),
                        col("kd_note", QStringLiteral("备注"), 160),
                        col("a_name", QStringLiteral("操作员"), 80)});
    }
    applyColumns();
}

void TF_Kdddy::fillCarriers() {
    ui->comCarrier->clear();
    // The value "-1" stands for all carriers and goes to the query like a carrier number.
    ui->comCarrier->addItem(kAllCarriersItem, QStringLiteral("-1"));
    for (const Carrier& c : Carriers())
        ui->comCarrier->addItem(c.name, c.sn);
    ui->comCarrier->setCurrentIndex(0);
}

void TF_Kdddy::FormActivate() {
    const QDate today = Clock::now().date();
    const QDate monthStart(today.year(), today.month(), 1);
    {
        // Without the blocker, switching back from the summary would run a search here, before the
        // carriers and dates are set. The view and the search follow explicitly below.
        const QSignalBlocker block(ui->rbDoc);
        ui->rbDoc->setChecked(true);
    }
    fillCarriers();
    // The range starts a month earlier than this month's first day: on 17 May it is 1 April to 17
    // May, and in January it starts on 1 December of the year before.
    ui->dtFrom->setDate(monthStart.addMonths(-1));
    ui->dtTo->setDate(today);
    ui->tkey->clear();
    applyView();
    btnSearchClick();
}

void TF_Kdddy::btnSearchClick() {
    const QString carrier = ui->comCarrier->currentData().toString();
    const WaybillQuery q =
        summaryView() ? WaybillSummary(ui->dtFrom->date(), ui->dtTo->date(), carrier, ui->tkey->text())
                      : WaybillSearch(ui->dtFrom->date(), ui->dtTo->date(), carrier, ui->tkey->text());
    loadRows(q.sql, q.params);
    selectRow(0);
}

qint64 TF_Kdddy::currentId() const {
    // currentValue() cannot be called on a const object, hence the cast. An empty value converts
    // to 0.
    return const_cast<TF_Kdddy*>(this)->currentValue("id").toLongLong();
}

void TF_Kdddy::btnAddClick() {
    if (summaryView()) return;
    Session& s = session();
    s.ModuleCode = kWaybillAddMode;
    // The entry looks up a sale by this number, so it is emptied to start a waybill that belongs
    // to no sale.
    s.CurContractSn.clear();
    OpenMenuWindow(QStringLiteral("TF_Kdddy_Sele"));
    s.ModuleCode.clear();
    btnSearchClick();
}

void TF_Kdddy::btnModiClick() {
    if (summaryView() || !hasCurrent()) return;
    Session& s = session();
    s.ModuleCode = kWaybillModiMode;
    // The entry reads the waybill to change from PickedKey, as decimal text.
    s.PickedKey = QString::number(currentId());
    OpenMenuWindow(QStringLiteral("TF_Kdddy_Sele"));
    // The id is copied before the session field is cleared, because it is needed once more after
    // the search.
    const QString id = s.PickedKey;
    s.ModuleCode.clear();
    s.PickedKey.clear();
    btnSearchClick();
    // The search puts the selection on the first row; this returns it to the waybill that was
    // edited, and must therefore come last.
    selectWhere("id", id);
}

void TF_Kdddy::rowActivated() {
    btnModiClick();
}

void TF_Kdddy::btnDeleClick() {
    if (summaryView() || !hasCurrent()) return;
    if (!AskYesNo(kWaybillDeleteText)) return;
    DeleteWaybill(currentId());
    btnSearchClick();
}

void TF_Kdddy::btnViewClick() {
    if (summaryView() || !hasCurrent()) return;
    Report r;
    // The layout depends on the carrier of the row, while the data set is built for this one
    // waybill id.
    r.loadTemplate(CarrierTemplate(currentText("kg_sn")));
    r.setDataSet(kWaybillSet, WaybillPrintSet(currentId()));
    r.preview(this);
}

void TF_Kdddy::btnDesignClick() {
    OpenMenuWindow(QStringLiteral("TF_Kdgs"));
}

void TF_Kdddy::btnExportClick() {
    if (list().rowCount() == 0) return;
    exportVisible();
}

bool TF_Kdddy::functionKey(int key) {
    // F2 repeats the search; for other keys false reports that they were not handled here.
    if (key != Qt::Key_F2) return false;
    Guard([this] { btnSearchClick(); });
    return true;
}
