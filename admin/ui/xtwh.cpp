/*
 * Builds the maintenance page from the table MaintenanceButtons() and routes its buttons and menu
 * items through buttonClick(). That method looks the entry up by control name, runs its check, and
 * opens the entry's window if the check passes or shows the refusal if not.
 */
#include "xtwh.h"
#include "core/xtwh.h"
#include "errorhandler.h"
#include "menuregistry.h"
#include "ui_xtwh.h"
#include <QMenu>
#include <QPushButton>

TF_Xtwh::TF_Xtwh(QWidget* parent) : QDialog(parent), ui(new Ui::TF_Xtwh) {
    ui->setupUi(this);
    auto* branch = new QMenu(this);
    branch->addAction(ui->actFdsz);
    branch->addAction(ui->actFdExport);
    ui->btnFdgl->setMenu(branch);
    ui->btnFdgl->setPopupMode(QToolButton::InstantPopup);
    ui->btnFdgl->setVisible(false);
    for (const MaintenanceButton& b : MaintenanceButtons()) {
        // The handlers run long after this loop, so they capture their own copy of the name
        // instead of a reference to the entry.
        const QString name = b.control;
        if (auto* button = findChild<QPushButton*>(name)) {
            button->setVisible(b.shown);
            ConnectGuarded(button, &QPushButton::clicked, this, [this, name] { buttonClick(name); });
        } else if (auto* action = findChild<QAction*>(name)) {
            ConnectGuarded(action, &QAction::triggered, this, [this, name] { buttonClick(name); });
        }
    }
    connect(ui->btnExit, &QPushButton::clicked, this, [this] { reject(); });
}

TF_Xtwh::~TF_Xtwh() {
    delete ui;
}

void TF_Xtwh::buttonClick(const QString& control) {
    const MaintenanceButton* b = FindMaintenanceButton(control);
    // A name that is not in the table is ignored without a message.
    if (!b) return;
    const Outcome o = CheckMaintenanceButton(*b);
    if (!o) {
        ShowInfo(o.text, o.caption);
        return;
    }
    // The windows of later subsystems open once they are registered.
    OpenMenuWindow(b->window);
}
