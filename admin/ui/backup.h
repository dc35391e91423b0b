#pragma once
// "备份/恢复数据库": the backup settings with a backup now, and the restore of the working database
// (the maintenance page opens it); "备份当前数据库": the first-use guide's one-shot backup.
#include "basewindow.h"

class ProgressTicker;

namespace Ui {
class TF_Backup;
class TF_Backup2;
} // namespace Ui

class TF_Backup : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Backup(QWidget* parent = nullptr);
    ~TF_Backup() override;

protected:
    void FormActivate() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void btnOKClick();
    void btnPathClick();
    void btnRestoreFileClick();
    Ui::TF_Backup* ui;
    ProgressTicker *m_backupProgress, *m_restoreProgress;
};

class TF_Backup2 : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Backup2(QWidget* parent = nullptr);
    ~TF_Backup2() override;

protected:
    void FormActivate() override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void btnOKClick();
    Ui::TF_Backup2* ui;
};
