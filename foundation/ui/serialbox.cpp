/*
 * Watches the key presses of a serial box: an ignored character is swallowed, and an editing key
 * schedules a clean-up of the blank lines once the box has handled it.
 */
#include "serialbox.h"
#include "listwindow.h"
#include <QKeyEvent>
#include <QPlainTextEdit>

namespace {
// The serial box refuses the characters search boxes refuse; after Enter, Backspace, Space or Delete
// the blank lines between serials go (the line being typed stays).
class SerialBoxFilter : public QObject {
public:
    // The box is the filter's parent and deletes it, so m_box stays valid for the filter's life.
    explicit SerialBoxFilter(QPlainTextEdit* box) : QObject(box), m_box(box) {}
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const auto* k = static_cast<QKeyEvent*>(e);
        if (k->text().size() == 1 && IsIgnoredSearchChar(k->text()[0])) return true;
        switch (k->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Backspace:
        case Qt::Key_Space:
        case Qt::Key_Delete:
            // The filter sees the key before the box does; queued, the clean-up works on the text
            // the key has already changed.
            QMetaObject::invokeMethod(
                this, [this] { dropBlankLines(); }, Qt::QueuedConnection);
            break;
        default:
            break;
        }
        return false;
    }

private:
    void dropBlankLines() {
        const QStringList lines = m_box->toPlainText().split('\n');
        QStringList kept;
        for (int i = 0; i < lines.size(); ++i)
            if (!lines[i].trimmed().isEmpty() || i == lines.size() - 1) kept << lines[i];
        // Setting the text resets the cursor and the undo history, so unchanged text is left
        // alone. "A", "", "B", "" becomes "A", "B", "": the last line stays though blank.
        if (kept == lines) return;
        m_box->setPlainText(kept.join('\n'));
        m_box->moveCursor(QTextCursor::End);
    }
    QPlainTextEdit* m_box;
};
} // namespace

void InstallSerialBoxFilter(QPlainTextEdit* box) {
    box->installEventFilter(new SerialBoxFilter(box));
}
