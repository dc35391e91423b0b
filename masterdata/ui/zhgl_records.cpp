// The contact records of suppliers and customers and the salesmen's log: add and edit dialogs.
#include "clock.h"
#include "dataaccess.h"
#include "partyui.h"
#include "session.h"
#include "settingscache.h"
#include "ui_ghslx_add.h"
#include "ui_ghslx_modi.h"
#include "ui_khlx_add.h"
#include "ui_khlx_modi.h"
#include "ui_ywyrz_add.h"
#include "ui_ywyrz_modi.h"
#include "uikit.h"
#include "user.h"
#include "zhgl.h"
#include <QComboBox>
#include <QDateEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// ---- contact and log dialogs ----

TPartnerRecordDialog::TPartnerRecordDialog(OverviewKind kind, bool edit, QWidget* parent)
    : TRecordDialog(parent), m_kind(kind), m_edit(edit) {}

// Wires the buttons after looking them up by object name. It cannot run in the base constructor,
// because the widgets do not exist until the subclass has called setupUi.
void TPartnerRecordDialog::bindDialog() {
    auto* ok = Ctl<QPushButton>(this, "btnOK");
    auto* exit = Ctl<QPushButton>(this, "btnExit");
    bindButtons(ok, exit);
    onClick(ok, &TPartnerRecordDialog::btnOKClick);
    connect(exit, &QPushButton::clicked, this, &QDialog::reject);
    // Tab moves on to the next control instead of putting a tab character into the text.
    Ctl<QPlainTextEdit>(this, "tContent")->setTabChangesFocus(true);
}

// Stores the keys that FormActivate and btnOKClick work with, so it has to be called before the
// dialog is shown.
void TPartnerRecordDialog::setRecord(const QString& partnerSn, qint64 id) {
    m_partner = partnerSn;
    m_id = id;
}

// Fills the form for a new record first, then in edit mode overwrites those values with the stored
// ones.
void TPartnerRecordDialog::FormActivate() {
    auto* date = Ctl<QDateEdit>(this, "tDate");
    auto* content = Ctl<QPlainTextEdit>(this, "tContent");
    auto* users = Ctl<QComboBox>(this, "comUser");
    date->setDate(Clock::now().date());
    content->clear();
    // comUser may be absent from a form; every use of it is guarded by this kind of null test.
    if (users) {
        FillCodeComboWhereAllLast(m_users, "jxc_user", "u_name", QString(),
                                  QStringLiteral("where coalesce(u_name, '') <> ''"), "id", "u_sn");
        // The first user is preselected; with no users the index is -1, meaning no selection.
        m_users.current = m_users.size() > 0 ? 0 : -1;
        FillBox(users, m_users);
    }
    if (m_edit) {
        QVariantList params;
        // The query returns the partner's whole list, so the loop below picks out the row whose id
        // is m_id.
        QSqlQuery q = SelectSql(PartnerRecordsSql(m_kind, m_partner, params), params);
        while (q.next()) {
            if (q.value("id").toLongLong() != m_id) continue;
            const bool log = m_kind == OverviewKind::Salesman;
            // The first ten characters are the date part; a time stored behind it would make the
            // parse fail.
            date->setDate(QDate::fromString(ValueText(q.value(log ? "rz_rq" : "lx_rq")).left(10),
                                            QStringLiteral("yyyy-MM-dd")));
            content->setPlainText(ValueText(q.value(log ? "rz_note" : "lx_note")));
            if (users) SelectText(users, ValueText(q.value("u_name")));
            break;
        }
    }
    content->setFocus();
}

// An id of -1 asks for a new record. On a refusal the dialog stays open with what was typed, so
// the user can correct it.
void TPartnerRecordDialog::btnOKClick() {
    auto* users = Ctl<QComboBox>(this, "comUser");
    const Outcome o = SavePartnerRecord(
        m_kind, m_edit ? m_id : -1, m_partner, DateText(Ctl<QDateEdit>(this, "tDate")->date()),
        Ctl<QPlainTextEdit>(this, "tContent")->toPlainText(), users ? BoxCode(users) : QString());
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    accept();
}

TF_Ghslx_Add::TF_Ghslx_Add(QWidget* parent)
    : TPartnerRecordDialog(OverviewKind::Supplier, false, parent), ui(new Ui::TF_Ghslx_Add) {
    ui->setupUi(this);
    bindDialog();
}
// Frees the generated Ui object alone; the widgets it points to belong to the dialog and Qt
// deletes them with it.
TF_Ghslx_Add::~TF_Ghslx_Add() {
    delete ui;
}

// Passing true makes FormActivate load the stored record and btnOKClick send m_id, so setRecord
// must supply a real id.
TF_Ghslx_Modi::TF_Ghslx_Modi(QWidget* parent)
    : TPartnerRecordDialog(OverviewKind::Supplier, true, parent), ui(new Ui::TF_Ghslx_Modi) {
    ui->setupUi(this);
    bindDialog();
}
TF_Ghslx_Modi::~TF_Ghslx_Modi() {
    delete ui;
}

TF_Khlx_Add::TF_Khlx_Add(QWidget* parent)
    : TPartnerRecordDialog(OverviewKind::Customer, false, parent), ui(new Ui::TF_Khlx_Add) {
    ui->setupUi(this);
    bindDialog();
}
TF_Khlx_Add::~TF_Khlx_Add() {
    delete ui;
}

TF_Khlx_Modi::TF_Khlx_Modi(QWidget* parent)
    : TPartnerRecordDialog(OverviewKind::Customer, true, parent), ui(new Ui::TF_Khlx_Modi) {
    ui->setupUi(this);
    bindDialog();
}
TF_Khlx_Modi::~TF_Khlx_Modi() {
    delete ui;
}

TF_Ywyrz_Add::TF_Ywyrz_Add(QWidget* parent)
    : TPartnerRecordDialog(OverviewKind::Salesman, false, parent), ui(new Ui::TF_Ywyrz_Add) {
    ui->setupUi(this);
    bindDialog();
}
TF_Ywyrz_Add::~TF_Ywyrz_Add() {
    delete ui;
}

TF_Ywyrz_Modi::TF_Ywyrz_Modi(QWidget* parent)
    : TPartnerRecordDialog(OverviewKind::Salesman, true, parent), ui(new Ui::TF_Ywyrz_Modi) {
    ui->setupUi(this);
    bindDialog();
}
TF_Ywyrz_Modi::~TF_Ywyrz_Modi() {
    delete ui;
}
