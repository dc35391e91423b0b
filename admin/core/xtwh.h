#pragma once
// The buttons of the maintenance page: what each opens and the check it makes first. The page
// itself needs no right; each function checks its own.
#include "messages.h"
#include <QList>
#include <QString>

enum class MaintenanceCheck { None, Right, AdminOnly };

struct MaintenanceButton {
    QString control; // objectName on the page
    QString caption;
    MaintenanceCheck check;
    QString column; // the right, for MaintenanceCheck::Right
    int position = 0;
    QString operation; // the refusal's operation text
    QString window;    // the window class it opens
    bool shown = true; // buttons the page holds but does not show
};
const QList<MaintenanceButton>& MaintenanceButtons();
const MaintenanceButton* FindMaintenanceButton(const QString& control);
// The refusal of the button's check for the current operator; success when he may open it.
Outcome CheckMaintenanceButton(const MaintenanceButton& button);
