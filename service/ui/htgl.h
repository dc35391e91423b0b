#pragma once
// The contract windows: the list "合同管理", the editor "合同设置", the viewer "合同查看" and the FTP
// settings "FTP参数". The purchase and sales windows open the editor and viewer by class name.
#include "basewindow.h"
#include "listwindow.h"

namespace Ui {
class TF_Htgl;
class TF_Htgl_Sele;
class TF_Htgl_Chakan;
class TF_Htgl_Ftp;
} // namespace Ui
class QMenu;

// The viewer's click on the attachment: fetches it and opens it with the desktop's program for its
// type; false with the refusal set when its checks or the download refused it.
bool OpenContractAttachment(const QString& sn, Outcome* refusal);

class TF_Htgl : public TListWindow {
    Q_OBJECT
public:
    explicit TF_Htgl(QWidget* parent = nullptr);
    ~TF_Htgl() override;

public slots:
    void btnSearchClick();
    void btnViewClick();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnFtpClick();
    void btnExportClick();

protected:
    void FormActivate() override;
    void rowActivated() override;
    bool functionKey(int key) override;

private:
    void openEditor(const QString& mode);
    Ui::TF_Htgl* ui;
};

class TF_Htgl_Sele : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Htgl_Sele(QWidget* parent = nullptr);
    ~TF_Htgl_Sele() override;

public slots:
    void btnOKClick();
    void btnBrowseClick();
    void btnUnitClick();
    void btnUnitOKClick();
    void btnUnitExitClick();

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void loadParties();
    void filterParties();
    void takeParty(int row);
    Ui::TF_Htgl_Sele* ui;
    QString m_partySn;
};

class TF_Htgl_Chakan : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Htgl_Chakan(QWidget* parent = nullptr);
    ~TF_Htgl_Chakan() override;

public slots:
    void fileClick();

protected:
    void FormActivate() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Ui::TF_Htgl_Chakan* ui;
    QString m_sn;
};

class TF_Htgl_Ftp : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Htgl_Ftp(QWidget* parent = nullptr);
    ~TF_Htgl_Ftp() override;

public slots:
    void btnOKClick();

protected:
    void FormActivate() override;
    bool enterMovesOn(QWidget* focused) const override { return true; }

private:
    Ui::TF_Htgl_Ftp* ui;
};
