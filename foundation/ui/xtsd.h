#pragma once
// The screen lock: raised over the main window with F2, it stays until the current operator types
// his own password again. There is no way to cancel it.
#include <QDialog>

namespace Ui {
class TF_Xtsd;
}

class TF_Xtsd : public QDialog {
    Q_OBJECT
public:
    explicit TF_Xtsd(QWidget* parent = nullptr);
    ~TF_Xtsd() override;

public slots:
    void FormActivate();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    bool FormKeyDown(int key);
    Ui::TF_Xtsd* ui;
    bool m_unlocked = false;
};
