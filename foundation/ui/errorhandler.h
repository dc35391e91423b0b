#pragma once
// The application-wide error handler and the guard through which every window handler runs.
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

// Shows an error that no handler caught: lower-cased; when it names the database file the program
// ends after the fatal box (once, however many errors arrive meanwhile).
void ApplicationEvents1Exception(const QString& message);
// Ends the program: the message loop stops; before the loop runs, the entry sees EndRequested().
void EndProgram(int code = 0);
bool EndRequested();
// Tests see the end instead of the program stopping; a null hook restores the real end.
void SetEndProgramHook(std::function<void(int)> hook);
void ResetEndRequested();

// The text of an error for the operator. With plain texts on (the counter), a failed statement reads
// as one sentence (kConcurrencyText when another PC held the rows, else kStatementFailedText) and
// the engine's text and the statement go to the log.
QString ErrorText(const std::exception& e);
void SetPlainErrorTexts(bool on);

// Runs a window handler; whatever it throws reaches the application-wide handler.
template <class F> void Guard(F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        ApplicationEvents1Exception(ErrorText(e));
    } catch (...) {
        ApplicationEvents1Exception(QStringLiteral("unknown error"));
    }
}

// A handler wrapped so that it runs inside the guard. It takes the signal's arguments it names, as a
// plain connect would: Qt sees the same call forms as the handler's own.
template <class F> struct Guarded {
    F f;
    template <class... A> auto operator()(A&&... a) const -> decltype(void(f(std::forward<A>(a)...))) {
        Guard([&] { f(std::forward<A>(a)...); });
    }
};

// Connects a signal to a handler run inside the guard, for widgets that are not windows (pages,
// frames, panels); windows use TF_Base's onClick, onTriggered and onSignal.
template <class Sender, class Signal, class F>
QMetaObject::Connection ConnectGuarded(const Sender* sender, Signal signal, const QObject* context, F f) {
    return QObject::connect(sender, signal, context, Guarded<F>{std::move(f)});
}

// The application object of both programs. Errors escaping Qt's event delivery land in the handler
// too; Qt's own dialogs (file, print, colour) speak Chinese from the start.
class VdApplication : public QApplication {
public:
    VdApplication(int& argc, char** argv);
    bool notify(QObject* receiver, QEvent* event) override;
};
