#pragma once
// The tip of the day: pages through the usage tips; shown at start-up while switched on.
#include <QDialog>

namespace Ui {
class TF_Mryt;
}

class TF_Mryt : public QDialog {
    Q_OBJECT
public:
    explicit TF_Mryt(QWidget* parent = nullptr);
    ~TF_Mryt() override;
    // The id of the tip on screen ("0" when the window opens).
    QString currentTipId() const { return m_tipId; }

public slots:
    void FormActivate();
    void btnPrevClick();
    void btnNextClick();
    void btnExitClick();

protected:
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void showTip(const QString& id);
    Ui::TF_Mryt* ui;
    QString m_tipId = QStringLiteral("0");
};
