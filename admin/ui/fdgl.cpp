/*
 * Lets the operator edit the branch's number and name in one dialog and export its data for a span
 * of dates in another. Both read the branch with LoadBranch on activation and leave the work to
 * functions that answer with an Outcome. A successful Outcome closes the dialog; a failed one
 * leaves it open with the input as typed.
 */
#include "fdgl.h"
#include "clock.h"
#include "core/fdgl.h"
#include "listwindow.h"
#include "programfolder.h"
#include "ui_fdexport.h"
#include "ui_fdsz.h"
#include "uikit.h"
#include <QDir>

TF_Fdsz::TF_Fdsz(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_Fdsz) {
    ui->setupUi(this);
    // The signs that the search boxes ignore are not taken here either.
    InstallSearchKeyFilter(ui->edtSn);
    InstallSearchKeyFilter(ui->edtName);
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_Fdsz::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Fdsz::~TF_Fdsz() {
    delete ui;
}

void TF_Fdsz::FormActivate() {
    const BranchRow b = LoadBranch();
    ui->edtSn->setText(b.sn);
    ui->edtName->setText(b.name);
}

void TF_Fdsz::btnOKClick() {
    const Outcome o = SaveBranch(ui->edtSn->text(), ui->edtName->text());
    ShowInfo(o.text, o.caption);
    if (o) accept();
}

TF_FdExport::TF_FdExport(QWidget* parent) : TF_Base(parent), ui(new Ui::TF_FdExport) {
    ui->setupUi(this);
    bindKeys(ui->btnOK, ui->btnExit);
    onClick(ui->btnOK, &TF_FdExport::btnOKClick);
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
    connect(ui->btnBrowse, &QPushButton::clicked, this, [this] {
        const QString f = Files().folder(this, QStringLiteral("选择导出路径"));
        if (!f.isEmpty()) ui->edtPath->setText(QDir::toNativeSeparators(f));
    });
}

TF_FdExport::~TF_FdExport() {
    delete ui;
}

void TF_FdExport::FormActivate() {
    const BranchRow b = LoadBranch();
    // Without a branch record both buttons are off, and the early return leaves title, dates and
    // path untouched.
    ui->btnOK->setEnabled(b.present);
    ui->btnBrowse->setEnabled(b.present);
    ui->pbExport->setValue(0);
    if (!b.present) {
        ShowInfo(QStringLiteral("分店信息不存在，不能导出！"));
        return;
    }
    setWindowTitle(QStringLiteral("数据导出(分店编号:") + b.sn + QStringLiteral("分店名称:") + b.name + ")");
    ui->lblLast->setText(QStringLiteral("最后一次导出时间为：") + b.lastExport);
    const QDate today = Clock::now().date();
    ui->dtFrom->setDate(today);
    // Both ends start at today, so an unchanged range covers a single day.
    ui->dtTo->setDate(today);
    ui->edtPath->setText(QDir::toNativeSeparators(ProgramFolder()));
}

void TF_FdExport::btnOKClick() {
    ui->pbExport->setValue(0);
    const Outcome o = ExportBranchData(QDir::fromNativeSeparators(ui->edtPath->text()),
                                       ui->dtFrom->date().toString(QStringLiteral("yyyy-MM-dd")),
                                       ui->dtTo->date().toString(QStringLiteral("yyyy-MM-dd")), nullptr,
                                       [this](int by) {
                                           // The callback gets an increment, not a position: at
                                           // 30, a call with 20 sets 50. The click handler is
                                           // still running, so repaint draws at once where update
                                           // would wait for the event loop. QProgressBar ignores a
                                           // value beyond its maximum.
                                           ui->pbExport->setValue(ui->pbExport->value() + by);
                                           ui->pbExport->repaint();
                                       });
    if (!o) {
        refuse(o);
        return;
    }
    ShowInfo(o.text, o.caption);
    accept();
}
