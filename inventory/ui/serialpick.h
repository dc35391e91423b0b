#pragma once
// The "可选串号" list of the line dialogs (loss/overflow, split/bundle, transfer, stock count): the
// goods' serials in stock in a warehouse, each with a tick kept in the database, so a tick outlives
// a new filter and the take button finds it; and the serial box beside it.
#include "serialbox.h"
#include <Qt>

class QListWidget;
class QObject;
class QPlainTextEdit;
class QString;

// Fills list with the serials in stock whose text holds the typed key (blank: all), ticked as stored.
void LoadSerialPicks(QListWidget* list, const QString& goodsSn, const QString& warehouse,
                     const QString& typedKey, Qt::CaseSensitivity cs);
// Stores each tick the operator sets or clears in list (context: the dialog).
void StoreSerialTicks(QObject* context, QListWidget* list);

// The serial box shows a line's stored serials (CR LF as line breaks) without a change being signalled.
void ShowStoredSerials(QPlainTextEdit* box, const QString& stored);
// The quantity the serial box stands for: its non-blank lines, at least 1.
int SerialBoxQuantity(const QString& text);
