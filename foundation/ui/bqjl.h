/*
 * Declares a dialog that loads its note when shown, changes the format of the selected text
 * through its slots, and saves in done().
 */
#pragma once
// The sticky note: one formatted note shared by everybody, saved when the window closes.
#include <QDialog>

namespace Ui {
class TF_Bqjl;
}
class QTextCharFormat;

class TF_Bqjl : public QDialog {
    Q_OBJECT
public:
    explicit TF_Bqjl(QWidget* parent = nullptr);
    ~TF_Bqjl() override;

public slots:
    void FormActivate();
    void btnClockClick();
    void btnJcClick();
    void btnXtClick();
    void btnXhxClick();
    void fontNameChange();
    void fontSizeChange();
    void fontColorChange();
    void btnSearchClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void FormClose();
    // Takes a format holding just the properties to change; the others stay as they are in the
    // text.
    void applyToSelection(const QTextCharFormat& format);
    void showSelectionFormat();
    // Created in the constructor and deleted in the destructor.
    Ui::TF_Bqjl* ui;
};
