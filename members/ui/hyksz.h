#pragma once
// "会员卡设置": member levels, stored-value options and the points rules, with the add and edit
// dialogs of a level and of an option. The edit dialogs take the row's code from ModuleCode.
#include "recorddialog.h"

class ListModel;

namespace Ui {
class TF_Hyksz;
class TF_Hyfl_Add;
class TF_Hyfl_Modi;
class TF_Hyyh_Add;
class TF_Hyyh_Modi;
} // namespace Ui

class TLevelForm : public TRecordDialog {
    Q_OBJECT
public:
    TLevelForm(bool edit, QWidget* parent);
public slots:
    void btnSaveClick();

protected:
    void bindForm();
    void FormActivate() override;

private:
    bool m_edit;
    QString m_sn;
};

class TF_Hyfl_Add : public TLevelForm {
    Q_OBJECT
public:
    explicit TF_Hyfl_Add(QWidget* parent = nullptr);
    ~TF_Hyfl_Add() override;

private:
    Ui::TF_Hyfl_Add* ui;
};

class TF_Hyfl_Modi : public TLevelForm {
    Q_OBJECT
public:
    explicit TF_Hyfl_Modi(QWidget* parent = nullptr);
    ~TF_Hyfl_Modi() override;

private:
    Ui::TF_Hyfl_Modi* ui;
};

class TOptionForm : public TRecordDialog {
    Q_OBJECT
public:
    TOptionForm(bool edit, QWidget* parent);
public slots:
    void btnSaveClick();

protected:
    void bindForm();
    void FormActivate() override;

private:
    // Shows the kind's line and resets the three values.
    void kindChosen(int kind);
    bool m_edit;
    QString m_sn;
};

class TF_Hyyh_Add : public TOptionForm {
    Q_OBJECT
public:
    explicit TF_Hyyh_Add(QWidget* parent = nullptr);
    ~TF_Hyyh_Add() override;

private:
    Ui::TF_Hyyh_Add* ui;
};

class TF_Hyyh_Modi : public TOptionForm {
    Q_OBJECT
public:
    explicit TF_Hyyh_Modi(QWidget* parent = nullptr);
    ~TF_Hyyh_Modi() override;

private:
    Ui::TF_Hyyh_Modi* ui;
};

class TF_Hyksz : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Hyksz(QWidget* parent = nullptr);
    ~TF_Hyksz() override;

public slots:
    void levelAdd();
    void levelModi();
    void levelDele();
    void optionAdd();
    void optionModi();
    void optionDele();
    void pointsSave();

protected:
    void FormActivate() override;

private:
    void loadLevels();
    void loadOptions();
    Ui::TF_Hyksz* ui;
    ListModel *m_levels, *m_options;
};
