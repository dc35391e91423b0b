#pragma once
// "修改密码": the current operator changes his own password. Both programs open it: the back office
// from the maintenance page, the counter from its menu item "修改密码(&S)"; open it with
// WindowRegistry::showModal<TF_PwdModi>() or OpenMenuWindow("TF_PwdModi") once registered.
#include "recorddialog.h"

namespace Ui {
class TF_PwdModi;
}

class TF_PwdModi : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_PwdModi(QWidget* parent = nullptr);
    ~TF_PwdModi() override;
    // The next showing asks the named administrator, who has no password yet, for his first one
    // (no current password, an empty one refused). Each showing returns to the ordinary mode.
    void askFirstPassword(const QString& operatorName);

public slots:
    void FormActivate() override;
    void btnOKClick();

private:
    Ui::TF_PwdModi* ui;
    QString m_firstFor;
};

// Installs the login's demand that an administrator without password sets one before his login
// completes. The programs call it once at start (the back office through RegisterAdminWindows).
void InstallFirstPasswordPrompt();
