/*
 * Edits the header of one pending sale. setSale copies the chosen list row into a text map,
 * FormActivate fills the widgets from that map, and saving gathers the widgets into one
 * HeaderEdit. setSale therefore has to run before the dialog is shown. The map is a snapshot, so
 * later changes of the list do not reach the open dialog.
 */
#include "modidatexs.h"
#include "clock.h"
#include "dataaccess.h"
#include "picklists.h"
#include "rights.h"
#include "salescombos.h"
#include "session.h"
#include "settingscache.h"
#include "ui_modidatexs.h"

using namespace sales;

TF_ModiDateXs::TF_ModiDateXs(QWidget* parent) : TRecordDialog(parent), ui(new Ui::TF_ModiDateXs) {
    ui->setupUi(this);
    bindButtons(ui->btnSave, ui->btnExit);
    onClick(ui->btnSave, &TF_ModiDateXs::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    onSignal(ui->dateCg, &QDateEdit::dateChanged, [this] {
        if (!m_opening) dateChanged();
    });
}

TF_ModiDateXs::~TF_ModiDateXs() {
    delete ui;
}

void TF_ModiDateXs::setSale(const ListModel& list, int row) {
    m_id = list.value(row, "id").toLongLong();
    m_row.clear();
    for (const QString& f : list.fields())
        m_row.insert(f, list.text(row, f));
}

void TF_ModiDateXs::FormActivate() {
    // Setting the date below can emit dateChanged; the flag keeps that from replacing the number
    // just loaded.
    m_opening = true;
    ui->gldjh->setText(m_row.value("gl_djh"));
    // Only the date part is parsed: "2024-03-05 14:20:00" is cut to "2024-03-05".
    ui->dateCg->setDate(QDate::fromString(m_row.value("ls_xsrq").left(10), "yyyy-MM-dd"));
    ComboItems items;
    FillCodeComboWhereAllLast(items, "jxc_khxx", "kh_name", "", "where kh_forbid = 0", "id", "kh_sn");
    FillCombo(ui->comKh, items);
    ui->comKh->setCurrentIndex(std::max(0, ui->comKh->findText(m_row.value("kh_name"))));
    FillOperatorWarehouses(ui->comCk);
    ui->comCk->setCurrentIndex(std::max(0, ui->comCk->findText(m_row.value("ck_name"))));
    FillSalesmen(ui->comUser);
    // A name that is not found leaves the index at -1, and btnSaveClick then asks for a handler
    // instead of saving.
    ui->comUser->setCurrentIndex(ui->comUser->findText(m_row.value("u_name")));
    ui->tyf->setText(m_row.value("ls_yf"));
    ui->tbzf->setText(m_row.value("ls_bzf"));
    ui->chkWfff->setChecked(m_row.value("ls_yffs") == QStringLiteral("我方付运费"));
    // Hiding affects only the display. The boxes keep the loaded texts and btnSaveClick still
    // reads them.
    const bool express = StrIsTrue(SysParam("cs_kddy"));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tyf, ui->tbzf, ui->lblYf, ui->lblBzf, ui->chkWfff})
        w->setVisible(express);
    ui->tfpno->setText(m_row.value("ls_fpno"));
    ui->tfpje->setText(m_row.value("ls_fpje"));
    const bool invoice = StrIsTrue(SysParam("cs_kp"));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->tfpno, ui->tfpje, ui->lblFpno, ui->lblFpje})
        w->setVisible(invoice);
    m_opening = false;
}

void TF_ModiDateXs::dateChanged() {
    // Only a number that starts with "XS" follows the date; a number of another form stays as it
    // is.
    if (ui->gldjh->text().startsWith(QLatin1String("XS")))
        ui->gldjh->setText(HeaderEditNumber(DateText(ui->dateCg->date())));
}

void TF_ModiDateXs::btnSaveClick() {
    if (ui->comUser->currentIndex() < 0) {
        ShowInfo(QStringLiteral("请选择经办人！"));
        return;
    }
    HeaderEdit e;
    e.headerId = m_id;
    e.newNo = ui->gldjh->text();
    e.date = DateText(ui->dateCg->date());
    e.customerSn = ui->comKh->currentData().toString();
    e.warehouseSn = ui->comCk->currentData().toString();
    e.userSn = ui->comUser->currentData().toString();
    e.invoiceNo = ui->tfpno->text();
    e.invoiceAmount = Decimal::fromString(ui->tfpje->text());
    e.freight = Decimal::fromString(ui->tyf->text());
    e.packing = Decimal::fromString(ui->tbzf->text());
    e.shopPays = ui->chkWfff->isChecked();
    // A refusal keeps the dialog open.
    if (!refuse(SaveHeaderEdit(e))) return;
    ui->gldjh->setText(e.newNo);
    accept();
}
