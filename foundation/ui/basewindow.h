#pragma once
// The root of every window and dialog.
//
// A window built on it:
//   class TF_Xyz : public TF_Base {
//       TF_Xyz() { ui->setupUi(this); onClick(ui->btnSave, &TF_Xyz::btnSaveClick);
//                  bindKeys(ui->btnSave, ui->btnExit); }
//       void FormActivate() override { ... }          // once each time the window is shown
//       void btnSaveClick() { if (!refuse(SaveXyz(...))) return; ... }
//   };
// Handlers connected through onClick run inside the error guard, so a database error reaches the
// application-wide handler instead of Qt's event loop. refuse() shows an Outcome's text with its
// caption. F5 clicks the default button, Esc the cancel button (or closes), Enter moves to the next
// box when the window asks for it (record dialogs).
#include "errorhandler.h"
#include "messages.h"
#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <type_traits>

class TF_Base : public QDialog {
    Q_OBJECT
public:
    explicit TF_Base(QWidget* parent = nullptr);

    // Runs the activation again (a window that resets itself after a save).
    void activateAgain();

protected:
    virtual void FormActivate() {}
    // Function keys other than F5 and Esc; true when handled.
    virtual bool functionKey(int key) { return false; }
    // Enter in a box moves to the next control; off by default (lists and document windows keep
    // Enter for their own boxes).
    virtual bool enterMovesOn(QWidget* focused) const { return false; }
    // Closing through Esc or the window's close button; false keeps the window open.
    virtual bool FormCloseQuery() { return true; }
    virtual void FormClose() {}

    template <class T> void onClick(QAbstractButton* button, void (T::*slot)()) {
        connect(button, &QAbstractButton::clicked, this,
                [this, slot] { Guard([&] { (static_cast<T*>(this)->*slot)(); }); });
    }
    template <class T> void onTriggered(QAction* action, void (T::*slot)()) {
        connect(action, &QAction::triggered, this,
                [this, slot] { Guard([&] { (static_cast<T*>(this)->*slot)(); }); });
    }
    // The same for any handler (a lambda naming what it passes on), and for any other signal.
    template <class F>
        requires(!std::is_member_function_pointer_v<F>)
    void onClick(QAbstractButton* button, F f) {
        ConnectGuarded(button, &QAbstractButton::clicked, this, [f = std::move(f)] { f(); });
    }
    template <class F>
        requires(!std::is_member_function_pointer_v<F>)
    void onTriggered(QAction* action, F f) {
        ConnectGuarded(action, &QAction::triggered, this, [f = std::move(f)] { f(); });
    }
    template <class Sender, class Signal, class F> void onSignal(const Sender* sender, Signal signal, F f) {
        ConnectGuarded(sender, signal, this, std::move(f));
    }
    // Shows a refusal (its text, when there is one, with its caption); returns whether it was a
    // success.
    bool refuse(const Outcome& outcome);
    void bindKeys(QAbstractButton* defaultButton, QAbstractButton* cancelButton);

    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void closeEvent(QCloseEvent* e) override;
    void done(int r) override;

private:
    QAbstractButton* m_default = nullptr;
    QAbstractButton* m_cancel = nullptr;
    bool m_active = false;
};
