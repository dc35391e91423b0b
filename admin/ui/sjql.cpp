/*
 * Empties the business data, either by handing over to the guide or by hand on a second panel. The
 * first panel makes that choice; the second offers a backup, asks for confirmation and clears. F5
 * and F6 press the same buttons as the mouse, so both ways share one path.
 */
#include "sjql.h"
#include "core/sjql.h"
#include "guide.h"
#include "ui_sjql.h"
#include "uikit.h"

namespace {
// The outcome's text, success or refusal.
void tell(const Outcome& o) {
    if (!o.text.isEmpty()) ShowInfo(o.text, o.caption);
}
} // namespace
#include <QKeyEvent>

TF_Sjql::TF_Sjql(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Sjql) {
    ui->setupUi(this);
    bindKeys(nullptr, ui->btnExit1);
    onClick(ui->btnOK1, &TF_Sjql::btnOK1Click);
    onClick(ui->btnOK2, &TF_Sjql::btnOK2Click);
    connect(ui->btnExit1, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui->btnExit2, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Sjql::~TF_Sjql() {
    delete ui;
}

void TF_Sjql::FormActivate() {
    ui->pnlFirst->show();
    ui->pnlSecond->hide();
    ui->rbManual->setChecked(true);
    ui->rbKeep->setChecked(true);
}

void TF_Sjql::keyPressEvent(QKeyEvent* e) {
    // F5 and F6 work whichever panel shows.
    if (e->key() == Qt::Key_F5) {
        ui->btnOK1->click();
        return;
    }
    if (e->key() == Qt::Key_F6) {
        ui->btnOK2->click();
        return;
    }
    TF_Base::keyPressEvent(e);
}

void TF_Sjql::btnOK1Click() {
    if (ui->rbManual->isChecked()) {
        ui->pnlFirst->hide();
        ui->pnlSecond->show();
        return;
    }
    // This dialog is out of sight while the guide runs, then closes whatever the guide's result.
    hide();
    WindowRegistry::showModal<TF_Guide>();
    reject();
}

void TF_Sjql::btnOK2Click() {
    // Declining the backup goes on to the next question; declining the deletion ends the dialog
    // with nothing cleared.
    if (AskYesNo(QStringLiteral("系统初始化之前建议先备份数据库，现在是否备份数据库？")))
        tell(BackupIntoProgramFolder());
    if (!AskYesNo(QStringLiteral("是否要删除所有营业数据？"))) {
        reject();
        return;
    }
    // FormActivate preselects rbKeep, so clearing everything takes a deliberate choice of rbAll.
    ClearShopData(ui->rbAll->isChecked() ? ClearingKind::All : ClearingKind::KeepGoods);
    ShowInfo(QStringLiteral("删除完成！"));
    accept();
}
