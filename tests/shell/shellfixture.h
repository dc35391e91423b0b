#pragma once
// Shared set-up of the shell tests: operators with and without passwords and rights, the skin files
// in the test's program folder, a desktop opener that records what it was asked to open.
#include "testkit.h"
#include <QDialog>
#include <QList>
#include <QUrl>

class ShellTest : public DbTest {
protected:
    void SetUp() override;
    void TearDown() override;
    // Logs the operator in without the login dialog (as a completed login leaves the state).
    void loginAs(const QString& name);
    // Adds an operator with his own role; rights "" gives a role without any right.
    void addOperator(const QString& sn, const QString& name, const QString& password, const QString& rights);

    QList<QUrl> opened;
};

// A window of a later subsystem as the registry sees it: a dialog known by its class name.
class StubWindow : public QDialog {
    Q_OBJECT
public:
    StubWindow() { setObjectName(QStringLiteral("StubWindow")); }
};

// Registers one stub instance per window name; returns what each showing saw.
struct StubRegistry {
    void add(const QString& windowClass);
    QDialog* window(const QString& windowClass);
    QHash<QString, std::shared_ptr<QDialog>> windows;
};
