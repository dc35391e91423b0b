#pragma once
// The header editor "修改开单日期" of a pending sale: date (and with it the number), customer,
// warehouse, handler, freight and invoice data.
#include "core/spxs.h"
#include "listwindow.h"
#include "recorddialog.h"

namespace Ui {
class TF_ModiDateXs;
}

class TF_ModiDateXs : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_ModiDateXs(QWidget* parent = nullptr);
    ~TF_ModiDateXs() override;
    void setSale(const ListModel& list, int row);

protected:
    void FormActivate() override;

private:
    void btnSaveClick();
    void dateChanged();
    Ui::TF_ModiDateXs* ui;
    qint64 m_id = 0;
    QHash<QString, QString> m_row;
    bool m_opening = false;
};
