#pragma once
// The serial boxes of the line dialogs (one serial a line, typed or scanned).
class QPlainTextEdit;

// The box refuses the characters search boxes refuse as they are typed; after Enter, Backspace,
// Space or Delete its blank lines go (the line being typed stays).
void InstallSerialBoxFilter(QPlainTextEdit* box);
