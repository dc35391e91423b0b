#pragma once
// The skin dialog: each operator picks the look of every window; a choice is previewed at once and
// stored only with "确定更换". The program uses a single instance (WindowRegistry).
#include <QDialog>

namespace Ui {
class TF_Skin;
}

class TF_Skin : public QDialog {
    Q_OBJECT
public:
    explicit TF_Skin(QWidget* parent = nullptr);
    ~TF_Skin() override;

    // Loads the skin's style sheet and puts it on the whole application. A skin without its file
    // throws; the previous skin stays on screen.
    void ChangeSkin(const QString& skinName);
    // The current operator's own skin (his row is made with the default skin when missing). The
    // login runs it after every successful login.
    void setAdminSkin();
    // The look before anyone has logged in: the skin of the first jxc_skin row (the default skin
    // when there is none).
    void setStartSkin();
    // The skin on screen ("" before any was applied).
    static QString currentSkin();

public slots:
    void FormActivate();
    void comSkinPropertiesChange();
    void btnOKClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    Ui::TF_Skin* ui;
};
