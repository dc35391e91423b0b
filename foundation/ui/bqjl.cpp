/*
 * Loads the shared note into a rich text editor when the window is shown and stores it again in
 * done(). In between, the toolbar handlers each build a QTextCharFormat holding one property and
 * pass it to applyToSelection. The editor's own format signal runs back through
 * showSelectionFormat, which keeps the three style buttons in step with the cursor. F5 searches
 * the note, whether the key reaches the dialog or one of the two filtered boxes first.
 */
#include "bqjl.h"
#include "clock.h"
#include "errorhandler.h"
#include "stickynote.h"
#include "ui_bqjl.h"
#include <QKeyEvent>
#include <QPainter>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

namespace {
// The colours the colour box offers, black first.
const std::pair<const char*, QRgb> kColours[] = {
    {"黑色", 0x000000}, {"深红", 0x800000}, {"红色", 0xff0000}, {"橙色", 0xff8000}, {"绿色", 0x008000},
    {"青色", 0x008080}, {"蓝色", 0x0000ff}, {"紫色", 0x800080}, {"灰色", 0x808080},
};

// With a one-pixel pen, drawRect(0, 0, 13, 13) covers pixels 0 to 13, so the frame lies exactly on
// the edge of the 14 by 14 pixmap.
QIcon swatch(QColor c) {
    QPixmap pm(14, 14);
    pm.fill(c);
    QPainter p(&pm);
    p.setPen(QColor(80, 80, 80));
    p.drawRect(0, 0, 13, 13);
    return QIcon(pm);
}
} // namespace

TF_Bqjl::TF_Bqjl(QWidget* parent) : QDialog(parent), ui(new Ui::TF_Bqjl) {
    ui->setupUi(this);
    // Filled before the signals are connected: the first item added becomes the current one, which
    // would otherwise already call fontColorChange.
    for (const auto& [name, rgb] : kColours)
        ui->fontColor->addItem(swatch(QColor(rgb)), QString::fromUtf8(name), QColor(rgb));
    ConnectGuarded(ui->btnSearch, &QPushButton::clicked, this, [this] { btnSearchClick(); });
    ConnectGuarded(ui->btnClock, &QToolButton::clicked, this, [this] { btnClockClick(); });
    ConnectGuarded(ui->btnJc, &QToolButton::clicked, this, [this] { btnJcClick(); });
    ConnectGuarded(ui->btnXt, &QToolButton::clicked, this, [this] { btnXtClick(); });
    ConnectGuarded(ui->btnXhx, &QToolButton::clicked, this, [this] { btnXhxClick(); });
    ConnectGuarded(ui->fontName, &QFontComboBox::currentFontChanged, this, [this] { fontNameChange(); });
    ConnectGuarded(ui->fontSize, &QSpinBox::valueChanged, this, [this] { fontSizeChange(); });
    ConnectGuarded(ui->fontColor, &QComboBox::currentIndexChanged, this, [this] { fontColorChange(); });
    connect(ui->bqNote, &QTextEdit::currentCharFormatChanged, this, [this] { showSelectionFormat(); });
    ui->tword->installEventFilter(this);
    ui->bqNote->installEventFilter(this);
}

TF_Bqjl::~TF_Bqjl() {
    delete ui;
}

void TF_Bqjl::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    Guard([this] { FormActivate(); });
}

void TF_Bqjl::FormActivate() {
    const QString stored = LoadStickyNote();
    // The store holds either the HTML written by FormClose or plain text such as kEmptyNoteText,
    // so the kind is tested on each load.
    if (Qt::mightBeRichText(stored))
        ui->bqNote->setHtml(stored);
    else
        ui->bqNote->setPlainText(stored);
    // New typing: 12 points of 宋体 in black.
    QTextCharFormat f;
    f.setFontFamilies({QStringLiteral("宋体")});
    f.setFontPointSize(12);
    f.setForeground(QColor(Qt::black));
    QTextCursor c = ui->bqNote->textCursor();
    c.movePosition(QTextCursor::End);
    ui->bqNote->setTextCursor(c);
    // Set after the cursor has moved, because moving it makes the editor take over the format of
    // the text found there.
    ui->bqNote->setCurrentCharFormat(f);
    ui->tword->clear();
    ui->bqNote->setFocus();
}

// Merging changes only the properties set in format, so making a word bold keeps its font and
// colour. Without a selection only the format for the next typing changes.
void TF_Bqjl::applyToSelection(const QTextCharFormat& format) {
    QTextCursor c = ui->bqNote->textCursor();
    if (c.hasSelection()) c.mergeCharFormat(format);
    ui->bqNote->mergeCurrentCharFormat(format);
}

void TF_Bqjl::showSelectionFormat() {
    const QTextCharFormat f = ui->bqNote->currentCharFormat();
    ui->btnJc->setChecked(f.fontWeight() >= QFont::Bold);
    ui->btnXt->setChecked(f.fontItalic());
    ui->btnXhx->setChecked(f.fontUnderline());
}

void TF_Bqjl::btnClockClick() {
    ui->bqNote->textCursor().insertText(Clock::now().toString(QStringLiteral("yyyy-MM-dd HH:mm")));
}

void TF_Bqjl::btnJcClick() {
    QTextCharFormat f;
    // Any weight from Bold upwards counts as bold and goes back to Normal, the same test
    // showSelectionFormat uses for the button.
    f.setFontWeight(ui->bqNote->currentCharFormat().fontWeight() >= QFont::Bold ? QFont::Normal
                                                                                : QFont::Bold);
    applyToSelection(f);
    showSelectionFormat();
}

void TF_Bqjl::btnXtClick() {
    QTextCharFormat f;
    f.setFontItalic(!ui->bqNote->currentCharFormat().fontItalic());
    applyToSelection(f);
    showSelectionFormat();
}

void TF_Bqjl::btnXhxClick() {
    QTextCharFormat f;
    f.setFontUnderline(!ui->bqNote->currentCharFormat().fontUnderline());
    applyToSelection(f);
    showSelectionFormat();
}

void TF_Bqjl::fontNameChange() {
    QTextCharFormat f;
    f.setFontFamilies({ui->fontName->currentFont().family()});
    applyToSelection(f);
}

void TF_Bqjl::fontSizeChange() {
    QTextCharFormat f;
    f.setFontPointSize(ui->fontSize->value());
    applyToSelection(f);
}

void TF_Bqjl::fontColorChange() {
    QTextCharFormat f;
    f.setForeground(ui->fontColor->currentData().value<QColor>());
    applyToSelection(f);
}

void TF_Bqjl::btnSearchClick() {
    const QString word = ui->tword->text().trimmed();
    if (word.isEmpty()) return;
    // Starts at position 0 and ignores case, so pressing search again finds the first match again.
    const QTextCursor found = ui->bqNote->document()->find(word, 0);
    if (found.isNull()) return;
    // One character is selected where the text begins, so the place shows without hiding the word.
    QTextCursor c(ui->bqNote->document());
    // A word found at positions 10 to 14 leaves 10 to 11 selected.
    c.setPosition(found.selectionStart());
    c.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor);
    ui->bqNote->setTextCursor(c);
    ui->bqNote->setFocus();
}

void TF_Bqjl::FormClose() {
    // Tested on the plain text, since toHtml() returns markup even for an empty note. Spaces and
    // line breaks alone count as empty.
    if (ui->bqNote->toPlainText().trimmed().isEmpty()) {
        ui->bqNote->setPlainText(kEmptyNoteText);
        SaveStickyNote(kEmptyNoteText);
        return;
    }
    SaveStickyNote(ui->bqNote->toHtml());
}

// The result code plays no part: accepting and rejecting both save, so there is no way to leave
// and drop the changes.
void TF_Bqjl::done(int r) {
    // Esc, the close button and any other way out save the note first.
    Guard([this] { FormClose(); });
    QDialog::done(r);
}

void TF_Bqjl::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F5) {
        Guard([this] { btnSearchClick(); });
        return;
    }
    QDialog::keyPressEvent(e);
}

bool TF_Bqjl::eventFilter(QObject* o, QEvent* e) {
    if (e->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(e)->key() == Qt::Key_F5) {
        Guard([this] { btnSearchClick(); });
        // Swallowed here, so the box does not act on the key and it does not travel on to
        // keyPressEvent, which would search a second time.
        return true;
    }
    return QDialog::eventFilter(o, e);
}
