/*
 * Declares the fixed-asset window and the three dialogs it opens. The increase and decrease
 * dialogs own just their generated forms; input, checks and saving sit in their common base, which
 * reaches the form's widgets through pointers handed over once. The window works on a single
 * movement list, narrowed by its dates and the kind chosen in the context menu.
 */
#pragma once
// "财务报表管理--固定资产": the totals, the movements of a period and the opening, increase and
// decrease dialogs.
#include "basewindow.h"
#include "core/gdzc.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_Gdzc;
class TF_Gdzc_Qc;
class TF_Gdzc_Zj;
class TF_Gdzc_Js;
} // namespace Ui

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QMenu;

class TF_Gdzc_Qc : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Gdzc_Qc(QWidget* parent = nullptr);
    ~TF_Gdzc_Qc() override;

protected:
    void FormActivate() override;

private:
    void btnOKClick();
    Ui::TF_Gdzc_Qc* ui;
};

// The increase and decrease dialogs: the same fields, one sign apart.
class TAssetMovementDialog : public TRecordDialog {
    Q_OBJECT
protected:
    TAssetMovementDialog(bool increase, QWidget* parent);
    // Must be called once by the derived constructor, after its form is set up.
    void bindFields(QDoubleSpinBox* amount, QComboBox* handler, QLineEdit* note, QPushButton* ok,
                    QPushButton* exit);
    void FormActivate() override;

private:
    void btnOKClick();
    // Set at construction and not changed afterwards; it decides the direction of the movement
    // saved.
    bool m_increase;
    // These three point into the derived class's form, are not owned here, and stay null until
    // bindFields.
    QDoubleSpinBox* m_amount = nullptr;
    QComboBox* m_handler = nullptr;
    QLineEdit* m_note = nullptr;
};

class TF_Gdzc_Zj : public TAssetMovementDialog {
    Q_OBJECT
public:
    explicit TF_Gdzc_Zj(QWidget* parent = nullptr);
    ~TF_Gdzc_Zj() override;

private:
    Ui::TF_Gdzc_Zj* ui;
};

class TF_Gdzc_Js : public TAssetMovementDialog {
    Q_OBJECT
public:
    explicit TF_Gdzc_Js(QWidget* parent = nullptr);
    ~TF_Gdzc_Js() override;

private:
    Ui::TF_Gdzc_Js* ui;
};

class TF_Gdzc : public TF_Base {
    Q_OBJECT
public:
    explicit TF_Gdzc(QWidget* parent = nullptr);
    ~TF_Gdzc() override;

    ListModel& movements() { return *m_movements; }
    QMenu* kindMenu() const { return m_menu; }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;

private:
    void showTotals();
    void search();
    void showKind(const QString& kind);
    void btnZjClick();
    void btnJsClick();
    void btnQcClick();
    void btnPrintClick();
    Ui::TF_Gdzc* ui;
    // Created with the window as its parent, so Qt deletes it; the destructor frees just the form.
    ListModel* m_movements;
    QMenu* m_menu = nullptr;
    QString m_kind; // the kind the menu shows; empty: all
};
