#pragma once
// The remarks dialog "单据备注信息设置" and its one-line editor. The opener sets OpenerCode ("jh",
// "th", "xs", "xsth"), shows the dialog and, when it was accepted, puts chosen() into its note.
#include "basewindow.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Djbz;
class TF_Djbz_Add;
} // namespace Ui

class TF_Djbz_Add : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Djbz_Add(QWidget* parent = nullptr);
    ~TF_Djbz_Add() override;
    // id 0 adds; otherwise the remark of that id is changed.
    void setRemark(qint64 id, const QString& text);

protected:
    void FormActivate() override;

private:
    void btnSaveClick();
    Ui::TF_Djbz_Add* ui;
    qint64 m_id = 0;
    QString m_text;
};

class TF_Djbz : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Djbz(QWidget* parent = nullptr);
    ~TF_Djbz() override;
    QString chosen() const { return m_chosen; }

protected:
    void FormActivate() override;

private:
    void reload();
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();
    int currentRow() const;
    Ui::TF_Djbz* ui;
    ListModel* m_common;
    ListModel* m_history;
    QString m_chosen;
};
