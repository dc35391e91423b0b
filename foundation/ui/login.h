#pragma once
// The operator login: first login of the back office, change of operator ("hb") and the login of
// the counter program ("PosLogin").
#include <QDialog>
#include <functional>

namespace Ui {
class TF_Login;
}

// What a completed login runs besides setting the operator. The schema upgrade runs in the back
// office only; the skin is applied in every program.
struct LoginHooks {
    std::function<void()> upgrade;
    std::function<void()> applySkin;
};
void SetLoginHooks(const LoginHooks& hooks);
// Asked once the password matched and before the operator takes over: an operator who must first
// set a password (an administrator who has none) completes his login only when it returns true. No
// prompt installed: the login goes on.
void SetFirstPasswordPrompt(std::function<bool(const QString& operatorName)> prompt);

class TF_Login : public QDialog {
    Q_OBJECT
public:
    explicit TF_Login(QWidget* parent = nullptr);
    ~TF_Login() override;

public slots:
    void FormActivate();
    void comAdminPropertiesChange();
    void btnOKClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;
    void done(int r) override;

private:
    void FormClose();
    bool handleKey(int key);
    Ui::TF_Login* ui;
};

// The machine's first non-loopback IPv4 address, or 127.0.0.1.
QString LocalIpAddress();
