/*
 * Shows one lent line, takes a quantity or serials from the user and books the return. The caller
 * sets the line id first; FormActivate() then reads the line into m_line, and btnOKClick() sends
 * the input off together with the lent quantity read at that time. m_opening is held while the
 * fields are filled, so that their signals are not taken for user input.
 */
#include "khjhgl_hh.h"
#include "clock.h"
#include "core/spxs_sele.h"
#include "khjhgl_settle.h"
#include "numbering.h"
#include "ui_khjhgl_hh.h"
#include "salesgrids.h"
#include "uikit.h"

using namespace sales;

TF_Khjhgl_Hh::TF_Khjhgl_Hh(QWidget* parent)
    : TRecordDialog(parent), ui(new Ui::TF_Khjhgl_Hh), m_serials(new ListModel(this)), m_open(new ListModel(this)) {
    ui->setupUi(this);
    bindButtons(ui->btnOK, ui->btnExit);
    BindSerialMemo(ui->gridSerials, m_serials, ui->mSerials, ui->tsl, &m_opening);
    BindOpenBorrowings(ui->gridOpen, m_open);
    ui->dateHh->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    onClick(ui->btnOK, &TF_Khjhgl_Hh::btnOKClick);
    onClick(ui->btnTake, &TF_Khjhgl_Hh::btnTakeClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    // A new date gives a new number, but not while FormActivate() sets today's date, as it fetches
    // the number itself.
    connect(ui->dateHh, &QDateEdit::dateChanged, this, [this](const QDate& d) {
        if (!m_opening) ui->lblDjh->setText(GetNewDocNoForDate("jxc_khjhsp", "gl_djh", "HH", d));
    });
}

TF_Khjhgl_Hh::~TF_Khjhgl_Hh() {
    delete ui;
}

void TF_Khjhgl_Hh::FormActivate() {
    m_opening = true;
    ui->dateHh->setDate(Clock::now().date());
    FillSettleHandlers(ui->comUser, QStringLiteral("u_kc"));
    ui->lblDjh->setText(GetNewDocNo("jxc_khjhsp", "gl_djh", "HH"));
    m_line = ReadBorrowedLine(m_lineId);
    ShowBorrowedLine(ui, m_line, m_open);
    ui->lblYhsl->setText(m_line.returned.toString());
    // Proposes what is still out: 5 lent and 2 returned gives 3.
    ui->tsl->setText((m_line.lent - m_line.returned).toString());
    ui->mSerials->clear();
    // Ticks are cleared before the serial rows are read below; a line without serials has none to
    // clear.
    if (!m_line.serials.trimmed().isEmpty()) ClearSerialTicks(m_line.goodsSn);
    m_serials->setRows({"id", "t_xlh", "t_sele"}, LentSerialRows(m_line));
    m_opening = false;
}

void TF_Khjhgl_Hh::btnOKClick() {
    ReturnInput in;
    in.lineId = m_lineId;
    in.shownLent = m_line.lent;
    in.qty = Decimal::fromString(ui->tsl->text());
    in.serials = ui->mSerials->toPlainText();
    in.date = DateText(ui->dateHh->date());
    in.userSn = ComboCode(ui->comUser);
    in.note = ui->tnote->text();
    const BorrowResult r = ReturnBorrowed(in);
    // The number is shown even if the outcome is refused below, in which case the dialog stays
    // open.
    if (!r.docNo.isEmpty()) ui->lblDjh->setText(r.docNo);
    if (!refuse(r.outcome)) return;
    accept();
}

void TF_Khjhgl_Hh::btnTakeClick() {
    TakePickedSerials(ui->gridSerials, *m_serials, ui->mSerials);
}
