/*
 * Lets the operator pick another date for a document and shows the number it would get there. The
 * dialog stores nothing itself: Save sets DateSavedFlag, and RedateDocument reads the flag after
 * the modal run and passes the new number and date to the caller's move.
 */
#include "modidate.h"
#include "docdate.h"
#include "session.h"
#include "ui_modidate.h"
#include "uikit.h"

TF_ModiDate::TF_ModiDate(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_ModiDate) {
    ui->setupUi(this);
    onClick(ui->btnSave, &TF_ModiDate::btnSaveClick);
    connect(ui->btnExit, &QPushButton::clicked, this, &QDialog::reject);
    onSignal(ui->dateCg, &QDateEdit::dateChanged, [this] { dateCgChange(); });
    bindKeys(ui->btnSave, ui->btnExit);
}

TF_ModiDate::~TF_ModiDate() {
    delete ui;
}

void TF_ModiDate::setDocument(const QString& docNo, const QDate& date) {
    m_oldNo = docNo;
    // Without the blocker setDate would fire dateCgChange and replace the document's own number
    // before the operator has picked anything.
    const QSignalBlocker block(ui->dateCg);
    ui->gldjh->setText(docNo);
    ui->dateCg->setDate(date);
}

QString TF_ModiDate::newNumber() const {
    return ui->gldjh->text();
}

QDate TF_ModiDate::newDate() const {
    return ui->dateCg->date();
}

void TF_ModiDate::dateCgChange() {
    ui->gldjh->setText(NextDocNoForDate(ui->gldjh->text(), ui->dateCg->date()));
}

void TF_ModiDate::btnSaveClick() {
    session().DateSavedFlag = QStringLiteral("1");
    accept();
}

bool RedateDocument(const QString& no, const QDate& date,
                    const std::function<void(const QString& newNumber, const QDate& newDate)>& move) {
    Session& s = session();
    // The flag is shared through the session, so a leftover "1" would make a cancelled dialog
    // count as saved.
    s.DateSavedFlag.clear();
    TF_ModiDate& dlg = WindowRegistry::get<TF_ModiDate>();
    dlg.setDocument(no, date);
    Modal().run(dlg);
    const bool saved = s.DateSavedFlag == QLatin1String("1");
    if (saved) move(dlg.newNumber(), dlg.newDate());
    s.DateSavedFlag.clear();
    return saved;
}
