/*
 * Fills and reads the serial controls that several line dialogs share. Ticks make a round trip:
 * AvailableSerials supplies them, and StoreSerialTicks writes back each change under the id kept
 * in the item's user data.
 */
#include "serialpick.h"
#include "core/kcdb.h"
#include "errorhandler.h"
#include "textutil.h"
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QSqlQuery>
#include <algorithm>

using namespace inventory;

void LoadSerialPicks(QListWidget* list, const QString& goodsSn, const QString& warehouse,
                     const QString& typedKey, Qt::CaseSensitivity cs) {
    // Setting the check states below would otherwise emit itemChanged and write each loaded tick
    // straight back.
    const QSignalBlocker b(list);
    list->clear();
    const QString key = ReplaceSpecialChars(typedKey.trimmed());
    QSqlQuery q = AvailableSerials(goodsSn, warehouse);
    while (q.next()) {
        const QString serial = q.value(1).toString();
        if (!key.isEmpty() && !serial.contains(key, cs)) continue;
        auto* it = new QListWidgetItem(serial, list);
        it->setData(Qt::UserRole, q.value(0));
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(q.value(2).toInt() ? Qt::Checked : Qt::Unchecked);
    }
}

void StoreSerialTicks(QObject* context, QListWidget* list) {
    ConnectGuarded(list, &QListWidget::itemChanged, context, [](QListWidgetItem* it) {
        SetSerialTick(it->data(Qt::UserRole).toLongLong(), it->checkState() == Qt::Checked);
    });
}

void ShowStoredSerials(QPlainTextEdit* box, const QString& stored) {
    // Blocked so that a dialog deriving its quantity from the box keeps the stored one.
    const QSignalBlocker b(box);
    box->setPlainText(QString(stored).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

// "A", a blank line and "B" give 2; an empty box gives 1.
int SerialBoxQuantity(const QString& text) {
    int n = 0;
    for (const QString& s : text.split('\n'))
        if (!s.trimmed().isEmpty()) ++n;
    return std::max(n, 1);
}
