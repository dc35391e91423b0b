/*
 * Exempts multi-line text boxes from Enter moving on, so they can take line breaks.
 */
#include "recorddialog.h"
#include <QPlainTextEdit>
#include <QTextEdit>

TRecordDialog::TRecordDialog(QWidget* parent) : TF_Base(parent) {}

bool TRecordDialog::enterMovesOn(QWidget* focused) const {
    return !qobject_cast<QPlainTextEdit*>(focused) && !qobject_cast<QTextEdit*>(focused);
}
