#pragma once
// "赠品管理": the confirmed exchanges line by line, with the undo of a line, and the gift settings
// that enable gift-marked goods with a points price ("赠品设置", TF_Zpgl_Sele).
#include "basewindow.h"

class ListModel;

namespace Ui {
class TF_Zpgl;
class TF_Zpgl_Sele;
} // namespace Ui

class TF_Zpgl_Sele : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Zpgl_Sele(QWidget* parent = nullptr);
    ~TF_Zpgl_Sele() override;
    // The goods the dialog sets; ModuleCode says "add" or "modi".
    void setGoods(const QString& goodsSn) { m_sn = goodsSn; }

public slots:
    void btnOKClick();

protected:
    void FormActivate() override;

private:
    Ui::TF_Zpgl_Sele* ui;
    QString m_sn;
};

class TF_Zpgl : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Zpgl(QWidget* parent = nullptr);
    ~TF_Zpgl() override;
    ListModel& records() { return *m_records; }
    ListModel& available() { return *m_available; }
    ListModel& enabled() { return *m_enabled; }

public slots:
    void search();
    void btnDeleClick();
    void btnExchangeClick();
    void btnPrintClick();
    void btnAddClick();
    void btnModiClick();
    void btnRevokeClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void loadSettings();
    void openPoints(const QString& mode, const QString& goodsSn);
    Ui::TF_Zpgl* ui;
    ListModel* m_records;
    ListModel* m_available;
    ListModel* m_enabled;
};
