#pragma once
// "批量定义批发价": one price level of many goods as a factor of another of their prices.
#include "recorddialog.h"

namespace Ui {
class TF_Spxxgl_Pfj;
}

class TF_Spxxgl_Pfj : public TRecordDialog {
    Q_OBJECT
public:
    explicit TF_Spxxgl_Pfj(QWidget* parent = nullptr);
    ~TF_Spxxgl_Pfj() override;
    // The class of the goods list's focused row.
    void setFocusedClass(const QString& name, const QString& code);

public slots:
    void FormActivate() override;
    void btnSaveClick();

private:
    Ui::TF_Spxxgl_Pfj* ui;
    QString m_className, m_classCode;
};
