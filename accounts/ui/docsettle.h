#pragma once
// The single-document settlement dialogs: "单据收款" (TF_Yskgl_Sk) against a sale or customer return
// and "单据付款" (TF_Yfkgl_Fk) against a purchase or purchase return. The opener puts the document's
// number into PickedKey; HandOverValue holds the amount afterwards when something was saved.
#include "core/docsettle.h"
#include "recorddialog.h"
#include <memory>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
namespace Ui {
class TDocSettleDialog;
}

class TDocSettleDialog : public TRecordDialog {
    Q_OBJECT
public:
    TDocSettleDialog(accounts::SettleSide side, QWidget* parent = nullptr);
    ~TDocSettleDialog() override;

protected:
    void FormActivate() override;

private:
    void btnSaveClick();
    std::unique_ptr<Ui::TDocSettleDialog> ui;
    accounts::SettleSide m_side;
    accounts::SettleDoc m_doc;
    QLabel *m_number, *m_party, *m_balance;
    QDateEdit* m_date;
    QLineEdit *m_due, *m_paid, *m_collected, *m_amount, *m_remark;
    QComboBox *m_user, *m_account;
    QCheckBox* m_clear;
};

class TF_Yskgl_Sk : public TDocSettleDialog {
    Q_OBJECT
public:
    explicit TF_Yskgl_Sk(QWidget* parent = nullptr)
        : TDocSettleDialog(accounts::SettleSide::Customer, parent) {}
};

class TF_Yfkgl_Fk : public TDocSettleDialog {
    Q_OBJECT
public:
    explicit TF_Yfkgl_Fk(QWidget* parent = nullptr)
        : TDocSettleDialog(accounts::SettleSide::Supplier, parent) {}
};
