#pragma once
// "报表设计": one button per print template, each opening that template in the designer.
#include <QDialog>

namespace Ui {
class TF_Bbsj;
}

class TF_Bbsj : public QDialog {
    Q_OBJECT
public:
    explicit TF_Bbsj(QWidget* parent = nullptr);
    ~TF_Bbsj() override;
    // The template the designer has open (while it is open).
    const QString& currentPath() const { return m_path; }

private:
    void design(const QString& file);
    Ui::TF_Bbsj* ui;
    QString m_path;
};
