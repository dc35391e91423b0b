/*
 * Adds or changes one contract, including its party, handler, date, note and attachment. The
 * session tells FormActivate() what to do: ModuleCode is the mode, ContextCode the contract kind
 * and CurContractSn the contract to change. The party is chosen in a panel laid over the form,
 * where takeParty() keeps its number in m_partySn and shows just the name. btnOKClick() gathers
 * everything for SaveContract() and hands a new contract's number back through the session.
 */
#include "clock.h"
#include "core/contracts.h"
#include "docfields.h"
#include "htgl.h"
#include "picklists.h"
#include "session.h"
#include "ui_htgl_sele.h"
#include "uikit.h"
#include <QHeaderView>
#include <QKeyEvent>

TF_Htgl_Sele::TF_Htgl_Sele(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Htgl_Sele) {
    ui->setupUi(this);
    ui->gridUnit->setColumnCount(4);
    ui->gridUnit->setHorizontalHeaderLabels(
        {QStringLiteral("单位名称"), QStringLiteral("联系人"), QStringLiteral("联系电话"), QStringLiteral("联系地址")});
    ui->gridUnit->verticalHeader()->hide();
    onClick(ui->btnOK, &TF_Htgl_Sele::btnOKClick);
    onClick(ui->btnBrowse, &TF_Htgl_Sele::btnBrowseClick);
    onClick(ui->btnUnit, &TF_Htgl_Sele::btnUnitClick);
    onClick(ui->btnUnitOK, &TF_Htgl_Sele::btnUnitOKClick);
    onClick(ui->btnUnitExit, &TF_Htgl_Sele::btnUnitExitClick);
    connect(ui->tfind, &QLineEdit::textChanged, this, [this] { filterParties(); });
    connect(ui->gridUnit, &QTableWidget::cellDoubleClicked, this, [this](int row) { takeParty(row); });
    bindKeys(ui->btnOK, ui->btnExit);
}

TF_Htgl_Sele::~TF_Htgl_Sele() {
    delete ui;
}

void TF_Htgl_Sele::FormActivate() {
    Session& s = session();
    // The number is not visible on the form, so a leftover one would be saved unnoticed with the
    // next contract.
    m_partySn.clear();
    ui->pnlUnit->hide();
    ui->tunit->setEnabled(true);
    ui->btnUnit->setEnabled(true);
    ui->btnOK->setEnabled(true);
    ComboItems users;
    FillCodeCombo(users, "jxc_user", "u_name", QString(), "id", "u_sn");
    FillCombo(ui->comUser, users);
    // The grid must be filled before the mode is handled, since the order modes look up the
    // party's name in its rows.
    loadParties();
    ui->tpath->clear();
    ui->lblFile->clear();
    const QString mode = s.ModuleCode;
    if (mode == QLatin1String("modi")) {
        const ContractRow c = ReadContract(s.CurContractSn);
        m_partySn = c.partySn;
        ui->tunit->setText(c.partyName);
        ui->comUser->setCurrentIndex(ui->comUser->findText(c.userName));
        // The first ten characters are the date: "2024-03-05 00:00:00" is cut to "2024-03-05".
        ui->dtDate->setDate(QDate::fromString(c.date.left(10), QStringLiteral("yyyy-MM-dd")));
        ui->tname->setText(c.name);
        ui->mnote->setPlainText(c.note);
        // The stored attachment is shown in the label, while tpath stays empty until a new file is
        // picked.
        ui->lblFile->setText(c.location + c.fileName);
        return;
    }
    ui->dtDate->setDate(Clock::now().date());
    ui->tname->clear();
    ui->mnote->clear();
    ui->tunit->clear();
    ui->comUser->setCurrentIndex(ui->comUser->count() > 0 ? 0 : -1);
    if (mode == QLatin1String("cgddadd") || mode == QLatin1String("spddadd")) {
        // The document's own party and salesman; the contract belongs to that document.
        const bool sale = mode == QLatin1String("spddadd");
        m_partySn = sale ? s.CurCustomerSn : s.CurSupplierSn;
        // The session hands over just the party's number, so its name is taken from the matching
        // grid row.
        for (int r = 0; r < ui->gridUnit->rowCount(); ++r)
            if (ui->gridUnit->item(r, 0)->data(Qt::UserRole).toString() == m_partySn)
                ui->tunit->setText(ui->gridUnit->item(r, 0)->text());
        if (!s.HandOverValue.isEmpty()) SelectTextOrFirst(ui->comUser, s.HandOverValue);
        ui->tunit->setEnabled(false);
        ui->btnUnit->setEnabled(false);
        // The order modes differ from a plain add in how the form is filled; SaveContract() then
        // receives "add".
        s.ModuleCode = QStringLiteral("add");
    }
}

void TF_Htgl_Sele::loadParties() {
    const QList<ContractParty> parties = ContractParties(session().ContextCode);
    ui->gridUnit->setRowCount(int(parties.size()));
    for (int r = 0; r < parties.size(); ++r) {
        const ContractParty& p = parties[r];
        auto* name = new QTableWidgetItem(p.name);
        // The party's number travels with the name cell, so takeParty() can read it from the row
        // whatever the filter hides.
        name->setData(Qt::UserRole, p.sn);
        // What the search box looks in, besides the shown columns.
        name->setData(Qt::UserRole + 1, QStringList{p.name, p.jm, p.sn, p.phone, p.address}.join('\n'));
        ui->gridUnit->setItem(r, 0, name);
        ui->gridUnit->setItem(r, 1, new QTableWidgetItem(p.contact));
        ui->gridUnit->setItem(r, 2, new QTableWidgetItem(p.phone));
        ui->gridUnit->setItem(r, 3, new QTableWidgetItem(p.address));
    }
    filterParties();
}

void TF_Htgl_Sele::filterParties() {
    const QString key = ui->tfind->text().trimmed();
    int shown = 0;
    for (int r = 0; r < ui->gridUnit->rowCount(); ++r) {
        // An empty key matches every row; otherwise the key may stand anywhere in the joined text,
        // in either case.
        const bool match =
            key.isEmpty() || ui->gridUnit->item(r, 0)->data(Qt::UserRole + 1).toString().contains(key, Qt::CaseInsensitive);
        ui->gridUnit->setRowHidden(r, !match);
        shown += match ? 1 : 0;
    }
    ui->lblCount->setText(QStringLiteral("记录数：%1").arg(shown));
}

void TF_Htgl_Sele::takeParty(int row) {
    // currentRow() is -1 when nothing is selected, and the current row may have been hidden by the
    // filter; neither may be taken as the party.
    if (row < 0 || row >= ui->gridUnit->rowCount() || ui->gridUnit->isRowHidden(row)) return;
    m_partySn = ui->gridUnit->item(row, 0)->data(Qt::UserRole).toString();
    ui->tunit->setText(ui->gridUnit->item(row, 0)->text());
    ui->pnlUnit->hide();
}

void TF_Htgl_Sele::btnUnitClick() {
    ui->pnlUnit->show();
    ui->tfind->setFocus();
}

void TF_Htgl_Sele::btnUnitOKClick() {
    takeParty(ui->gridUnit->currentRow());
}

void TF_Htgl_Sele::btnUnitExitClick() {
    ui->pnlUnit->hide();
}

void TF_Htgl_Sele::btnBrowseClick() {
    const QString path = Files().openFile(this, QStringLiteral("合同附件"), QString());
    if (!path.isEmpty()) ui->tpath->setText(path);
}

void TF_Htgl_Sele::btnOKClick() {
    Session& s = session();
    ContractInput in;
    in.mode = s.ModuleCode;
    in.kind = s.ContextCode;
    in.sn = s.CurContractSn;
    in.partySn = m_partySn;
    in.name = ui->tname->text();
    // With no handler shown, an empty code is saved instead of asking the combo for one.
    in.userSn = ui->comUser->currentText().isEmpty() ? QString() : ComboCode(ui->comUser);
    in.date = ui->dtDate->date();
    in.note = ui->mnote->toPlainText();
    in.attachment = ui->tpath->text();
    // Disabled during the save so that a second click cannot store the contract twice.
    ui->btnOK->setEnabled(false);
    const ContractSaved r = SaveContract(in, Clock::now());
    ui->btnOK->setEnabled(true);
    if (!refuse(r.outcome)) return;
    // Tells the opener which contract was created; a change keeps the number it came with.
    if (in.mode != QLatin1String("modi")) s.CurContractSn = r.sn;
    // A failed upload is reported, but the contract itself is stored, so the window still closes
    // as accepted.
    if (r.ftpFailed) ShowInfo(kFtpFailedText);
    accept();
}

bool TF_Htgl_Sele::functionKey(int key) {
    if (key != Qt::Key_F2 || ui->pnlUnit->isHidden()) return false;
    ui->tfind->setFocus();
    return true;
}

void TF_Htgl_Sele::keyPressEvent(QKeyEvent* e) {
    // While the pick panel is up, F5 and Esc belong to it.
    if (!ui->pnlUnit->isHidden() && (e->key() == Qt::Key_F5 || e->key() == Qt::Key_Escape)) {
        if (e->key() == Qt::Key_F5)
            btnUnitOKClick();
        else
            btnUnitExitClick();
        // Returning here keeps the base class from acting on the same key, which would reach the
        // form behind the panel.
        return;
    }
    TF_Base::keyPressEvent(e);
}
