#pragma once
// Employees (jxc_user): the handlers and salesmen that documents name. Their name is copied into the
// ledger, the cash journal, the fixed-asset movements and the customers' salesman lists, so a rename
// follows it there.
#include "messages.h"
#include "picklists.h"
#include <QString>
#include <QStringList>

inline const QString kEmployeeListSql =
    QStringLiteral("select * from jxc_user where coalesce(u_name, '') <> '' order by id");

struct EmployeeInput {
    QString name, duty, rate /* "5.00" or "5.00%" */, tele, address, note;
    bool purchase = true, sales = true, stock = true; // u_cg, u_xs, u_kc
};

// Every employee's name by id (the salesman tree of the customer forms).
QStringList EmployeeNames();
// The stored employee with that id as the edit form shows it.
EmployeeInput ReadEmployee(qint64 id);

Outcome AddEmployee(const EmployeeInput& in, QString* newSn = nullptr);
// Saves the employee with that id and carries a new name into the rows that copied the old one.
Outcome SaveEmployee(qint64 id, const EmployeeInput& in);
// The refusals of a deletion in their order: the built-in employee, then one with business.
Outcome CheckEmployeeDelete(const QString& sn);
bool DeleteEmployeeAsked(const QString& sn);

// The handler list of the window that opened the picker (by its opener code: "jh", "th", "xs",
// "xsth", "kcdb", "bsby", "kcpd", "cgrk", "spck"), refilled with the employees that window offers and
// the chosen one selected (none when he is not among them). False for any other opener code.
bool HandlerItemsFor(const QString& openerCode, const QString& chosenName, ComboItems& combo);
