/*
 * Turns one lent line into a sale. The caller sets the line id, FormActivate() loads the line and
 * proposes quantity, price and amounts, and btnOKClick() passes the price, payment and handler on
 * for booking. The amounts due and paid are worked out again with each price edit.
 */
#include "khjhgl_xs.h"
#include "balances.h"
#include "clock.h"
#include "khjhgl_settle.h"
#include "numbering.h"
#include "picklists.h"
#include "settingscache.h"
#include "core/spxs.h"
#include "ui_khjhgl_xs.h"
#include "uikit.h"

using namespace sales;

TF_Khjhgl_Xs::TF_Khjhgl_Xs(QWidget* parent)
    : TRecordDialog(parent), ui(new Ui::TF_Khjhgl_Xs), m_open(new ListModel(this)) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnExit);
    BindOpenBorrowings(ui->gridOpen, m_open);
    ui->dateHh->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    onClick(ui->btnOK, &TF_Khjhgl_Xs::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    connect(ui->btnYhzhClose, &QPushButton::clicked, ui->pnlYhzh, &QWidget::hide);
    // textEdited fires for typing only, so FormActivate() calls priceChanged() itself after
    // setting the price.
    connect(ui->tdj, &QLineEdit::textEdited, this, [this] { priceChanged(); });
    // Typing the amount paid offers the account it goes to.
    connect(ui->tsfje, &QLineEdit::textEdited, this,
            [this] { ui->pnlYhzh->setVisible(OnUnlessOff(SysParam("cs_xjyh"))); });
    // Skipped during opening, where the date is set before the number is fetched.
    connect(ui->dateHh, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!m_opening) ui->lblDjh->setText(GetNewDocNoForDate("jxc_lsxsd", "gl_djh", "XS", d));
    });
}

TF_Khjhgl_Xs::~TF_Khjhgl_Xs() {
    delete ui;
}

void TF_Khjhgl_Xs::FormActivate() {
    m_opening = true;
    ui->dateHh->setDate(Clock::now().date());
    FillSettleHandlers(ui->comUser, QString());
    ui->lblDjh->setText(GetNewDocNo("jxc_lsxsd", "gl_djh", "XS"));
    m_line = ReadBorrowedLine(m_lineId);
    ShowBorrowedLine(ui, m_line, m_open);
    ui->tsl->setText((m_line.lent - m_line.returned).toString());
    ui->tdj->setText(m_line.price.toString(2));
    ui->tlsj->setText(m_line.retail.toString(2));
    // Needs the quantity and price set just above, as it reads them from the fields.
    priceChanged();
    ui->mSerials->setPlainText(LentSerialsStillOut(m_line).join('\n'));
    ComboItems accounts;
    FillCodeCombo(accounts, "jxc_yhzh", "yh_name", "", "id", "yh_sn");
    FillCombo(ui->comYhzh, accounts);
    ui->comYhzh->setCurrentIndex(ui->comYhzh->count() ? 0 : -1);
    ui->comJsfs->clear();
    for (const auto& it : SettleComboItems("xs"))
        ui->comJsfs->addItem(it.first, it.second);
    // The parameter is used as a position in the list; text that is no number gives 0, the first
    // entry.
    ui->comJsfs->setCurrentIndex(SysParam("cs_activatets").toInt());
    ui->pnlYhzh->hide();
    m_opening = false;
}

// Quantity 3 at 120.50 gives 361.50 in both fields. An amount paid that was typed earlier is
// overwritten, so the price is entered first.
void TF_Khjhgl_Xs::priceChanged() {
    const Decimal due = Decimal::fromString(ui->tsl->text()) * Decimal::fromString(ui->tdj->text());
    ui->tyfje->setText(due.toString(2));
    ui->tsfje->setText(due.toString(2));
}

void TF_Khjhgl_Xs::btnOKClick() {
    // Quantity and serials on the form are not passed on; the line id stands for them.
    ConvertInput in;
    in.lineId = m_lineId;
    in.price = Decimal::fromString(ui->tdj->text());
    in.paid = Decimal::fromString(ui->tsfje->text());
    // No selection is -1 and is sent as 0.
    in.settle = std::max(0, ui->comJsfs->currentIndex());
    in.account = ui->comYhzh->currentText();
    in.date = DateText(ui->dateHh->date());
    in.userSn = ComboCode(ui->comUser);
    in.note = ui->tnote->text();
    const BorrowResult r = ConvertBorrowedToSale(in);
    // The sale number is shown before the outcome is checked, so it is visible after a refusal
    // too.
    if (!r.saleNo.isEmpty()) ui->lblDjh->setText(r.saleNo);
    if (!refuse(r.outcome)) return;
    accept();
}
