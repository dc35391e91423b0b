/*
 * Measures the live widgets of a window against their parent, their siblings and their own font,
 * and returns each misfit as a line of text. CheckWindowLayout shows and sizes the window, then
 * walk goes down the tree of visible children, hands each one to checkText and collects the
 * findings in a single list. Further tab pages are turned to one at a time and walked separately.
 * Geometry is only right once Qt has laid the widgets out, so pending events are processed before
 * each round of measuring. The window is still shown, at its new size, when the check returns.
 */
#include "layoutcheck.h"
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFocusFrame>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRubberBand>
#include <QScrollArea>
#include <QSizeGrip>
#include <QSplitter>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextDocument>
#include <QToolBar>
#include <QToolButton>

// An ampersand is dropped and the character after it is taken unread, so "&File" gives "File" and
// "A&&B" gives "A&B". One at the very end has nothing to mark and is kept.
QString ShownText(const QString& text) {
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == QLatin1Char('&') && i + 1 < text.size()) ++i; // "&&" shows one
        out += text[i];
    }
    return out;
}

namespace {
// Counted in whole rows; a grid with room for fewer is reported.
constexpr int kFewestGridRows = 3;

// Names a widget in a finding: its object name, or its class where it has none, followed by at
// most 20 characters of its caption. Rich text is left out, since its tags would fill those
// characters.
QString name(const QWidget* w) {
    QString n =
        w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    QString text;
    if (auto* b = qobject_cast<const QAbstractButton*>(w))
        text = b->text();
    else if (auto* l = qobject_cast<const QLabel*>(w))
        text = l->text();
    if (!text.isEmpty() && !Qt::mightBeRichText(text))
        n += QStringLiteral(" (%1)").arg(ShownText(text).left(20));
    return n;
}

// Controls whose inside is Qt's own business: their parts are not checked one by one.
bool isLeaf(const QWidget* w) {
    // A leaf is still measured itself; only the descent stops at it. The last line takes in tables
    // and other scrolling views but not a plain QScrollArea, whose content is made of the window's
    // own controls.
    return qobject_cast<const QAbstractButton*>(w) || qobject_cast<const QLabel*>(w) ||
           qobject_cast<const QComboBox*>(w) || qobject_cast<const QLineEdit*>(w) ||
           qobject_cast<const QAbstractSpinBox*>(w) || qobject_cast<const QProgressBar*>(w) ||
           qobject_cast<const QAbstractSlider*>(w) || qobject_cast<const QCalendarWidget*>(w) ||
           qobject_cast<const QTabBar*>(w) || qobject_cast<const QMenuBar*>(w) ||
           (qobject_cast<const QAbstractScrollArea*>(w) && !qobject_cast<const QScrollArea*>(w));
}

// Pieces of Qt's machinery that sit over others on purpose.
bool isMachinery(const QWidget* w) {
    return qobject_cast<const QSplitterHandle*>(w) || qobject_cast<const QRubberBand*>(w) ||
           qobject_cast<const QSizeGrip*>(w) || qobject_cast<const QFocusFrame*>(w) ||
           w->objectName().startsWith(QLatin1String("qt_"));
}

// A control for the overlap check: something the user reads or works, or a tab set. A picture (a
// label without text) may lie under the controls it decorates.
bool isControl(const QWidget* w) {
    // Labels are decided first, because isLeaf accepts them with or without text.
    if (auto* l = qobject_cast<const QLabel*>(w)) return !l->text().isEmpty();
    return isLeaf(w) || qobject_cast<const QTabWidget*>(w) || qobject_cast<const QGroupBox*>(w);
}

// The font measures a string as one line, so a caption with line breaks is split and its widest
// line counts. Empty text gives 0.
int textWidth(const QFontMetrics& fm, const QString& text) {
    int widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n')))
        widest = qMax(widest, fm.horizontalAdvance(line));
    return widest;
}

// Picks the measurements by the kind of widget and adds nothing for a kind not listed. One widget
// can give two findings, one for its width and one for its height.
void checkText(QWidget* w, QStringList& out) {
    const QFontMetrics fm = w->fontMetrics();
    auto cut = [&](const QString& what) { out << QStringLiteral("%1 %2").arg(name(w), what); };
    if (auto* b = qobject_cast<QPushButton*>(w)) {
        const QString text = ShownText(b->text());
        if (text.isEmpty()) return;
        QStyleOptionButton opt;
        opt.initFrom(b);
        opt.text = b->text();
        opt.icon = b->icon();
        opt.iconSize = b->iconSize();
        // The style knows how much of a button its frame takes, so the room for the text is asked
        // from it and not taken from the button's full width.
        const QRect contents = b->style()->subElementRect(QStyle::SE_PushButtonContents, &opt, b);
        // An icon takes its own width and a gap of 4: a text of 48 pixels with an icon of 16 needs
        // 48 + 16 + 4 = 68.
        const int need = textWidth(fm, text) + (b->icon().isNull() ? 0 : b->iconSize().width() + 4);
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        if (contents.width() < need)
            cut(QStringLiteral("cuts its text: %1 of %2 pixels wide").arg(contents.width()).arg(need));
        if (b->height() < fm.height() * lines + 2)
            cut(QStringLiteral("cuts its text: %1 of %2 pixels high")
                    .arg(b->height())
                    .arg(fm.height() * lines + 2));
    } else if (qobject_cast<QCheckBox*>(w) || qobject_cast<QRadioButton*>(w)) {
        auto* b = static_cast<QAbstractButton*>(w);
        if (b->text().isEmpty()) return;
        // The size hint already counts the box or circle and its gap to the text. Two pixels of
        // slack are allowed: with a hint of 90, a width of 88 passes and 87 is reported.
        const QSize hint = b->sizeHint();
        if (b->width() < hint.width() - 2)
            cut(QStringLiteral("cuts its text: %1 of %2 pixels wide").arg(b->width()).arg(hint.width()));
        if (b->height() < fm.height())
            cut(QStringLiteral("cuts its text: %1 of %2 pixels high").arg(b->height()).arg(fm.height()));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        const QString text = l->text();
        // The source of a rich text is longer than what it shows, so measuring it would report
        // labels that fit.
        if (text.isEmpty() || l->textFormat() == Qt::RichText ||
            (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text)))
            return;
        const QRect r = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
        // A label treats the ampersand as a mnemonic only when it has a buddy; without one it is
        // drawn and takes up width.
        const QString shown = l->buddy() ? ShownText(text) : text;
        // Wrapped text adapts to the width and can only run out of height, so the line checks
        // below do not apply to it.
        if (l->wordWrap()) {
            if (l->heightForWidth(l->width()) > l->height() + 1)
                cut(QStringLiteral("cuts its text: %1 of %2 pixels high")
                        .arg(l->height())
                        .arg(l->heightForWidth(l->width())));
            return;
        }
        const int lines = int(shown.count(QLatin1Char('\n'))) + 1;
        // The first line takes the font's height and each further one the line spacing: with 16
        // and 18, three lines need 16 + 2 × 18 = 52. The check allows one pixel less.
        const int needH = fm.height() + (lines - 1) * fm.lineSpacing();
        if (r.width() < textWidth(fm, shown))
            cut(QStringLiteral("cuts its text: %1 of %2 pixels wide")
                    .arg(r.width())
                    .arg(textWidth(fm, shown)));
        if (r.height() < needH - 1)
            cut(QStringLiteral("cuts its text: %1 of %2 pixels high").arg(r.height()).arg(needH));
    } else if (auto* c = qobject_cast<QComboBox*>(w)) {
        QStyleOptionComboBox opt;
        opt.initFrom(c);
        opt.editable = c->isEditable();
        opt.frame = c->hasFrame();
        const QRect field =
            c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
        // A fixed list is read item by item; a long list from the shop's data only at its current
        // choice.
        const int n = c->count() <= 30 ? c->count() : 0;
        QStringList texts;
        for (int i = 0; i < n; ++i)
            texts << c->itemText(i);
        // The count n is 0 for a list of more than 30 entries and for an empty one, so text typed
        // into an editable combo without entries is measured too.
        if (n == 0 && !c->currentText().isEmpty()) texts << c->currentText();
        for (const QString& t : texts) {
            if (field.width() < fm.horizontalAdvance(t)) {
                cut(QStringLiteral("cuts \"%1\": %2 of %3 pixels wide")
                        .arg(t)
                        .arg(field.width())
                        .arg(fm.horizontalAdvance(t)));
                // One finding per combo is enough: the first entry that is too wide ends the loop.
                break;
            }
        }
        if (c->height() < fm.height() + 2)
            cut(QStringLiteral("cuts its text: %1 of %2 pixels high").arg(c->height()).arg(fm.height() + 2));
    } else if (auto* d = qobject_cast<QDateTimeEdit*>(w)) {
        // One stray click on a spin arrow moved a document to another year.
        if ((d->displayedSections() & QDateTimeEdit::DateSections_Mask) && !d->calendarPopup() &&
            !d->isReadOnly())
            cut(QStringLiteral("steps its date by arrows instead of opening a calendar"));
    } else if (auto* t = qobject_cast<QTableView*>(w)) {
        // A grid the user works in shows a few rows at once, not one and a half.
        const int row = t->verticalHeader()->defaultSectionSize();
        // The viewport leaves out the header and scroll bars, and the division drops a partly
        // shown row: 70 pixels at 30 a row count as 2 and are reported, 90 count as 3. A row
        // height of 0 gives 0 rows instead of a division by zero.
        const int rows = row > 0 ? t->viewport()->height() / row : 0;
        if (rows < kFewestGridRows)
            cut(QStringLiteral("shows %1 rows (%2 pixels high)").arg(rows).arg(t->height()));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        const QString title = ShownText(g->title());
        // The 8 pixels are room for the frame beside the title. A box without a title is not
        // measured.
        if (!title.isEmpty() && g->width() < fm.horizontalAdvance(title) + 8)
            cut(QStringLiteral("cuts its title: %1 of %2 pixels wide")
                    .arg(g->width())
                    .arg(fm.horizontalAdvance(title) + 8));
    }
}

// Gives the direct children in Qt's stacking order, later ones on top. Dialogs that merely have
// this parent are windows of their own and are left out, and so is whatever is hidden; isVisible
// also needs the whole chain of parents to be shown.
QList<QWidget*> shownChildren(QWidget* parent) {
    QList<QWidget*> kids;
    for (QObject* o : parent->children()) {
        auto* w = qobject_cast<QWidget*>(o);
        if (!w || w->isWindow() || !w->isVisible() || isMachinery(w)) continue;
        kids << w;
    }
    return kids;
}

void walk(QWidget* parent, QStringList& out) {
    const QList<QWidget*> kids = shownChildren(parent);
    // A scroll area's content may be larger than its view: that is what the scroll bars are for.
    const bool scrolled = qobject_cast<QScrollArea*>(parent->parentWidget()) != nullptr;
    // A child's geometry is counted from its parent's top left corner, so it is compared with the
    // parent's rect, which starts at 0,0.
    const QRect area = parent->rect();
    for (int i = 0; i < kids.size(); ++i) {
        QWidget* w = kids[i];
        const QRect g = w->geometry();
        if (!scrolled && !area.contains(g) && g.intersected(area) != g) {
            // A label at 280,150 of 80×20 in a dialog of 300×200 ends at 360 and lies partly
            // outside; starting at 300 or beyond, it would lie wholly outside.
            if (g.intersected(area).isEmpty())
                out << QStringLiteral("%1 lies outside %2").arg(name(w), name(parent));
            else
                out << QStringLiteral("%1 lies partly outside %2 (%3,%4 %5×%6 in %7×%8)")
                           .arg(name(w), name(parent))
                           .arg(g.x())
                           .arg(g.y())
                           .arg(g.width())
                           .arg(g.height())
                           .arg(area.width())
                           .arg(area.height());
        }
        if (isControl(w)) {
            // Starting at i + 1 takes each pair once, and since later siblings are on top, w is
            // the one underneath.
            for (int j = i + 1; j < kids.size(); ++j) {
                QWidget* o = kids[j];
                if (!isControl(o)) continue;
                const QRect both = g.intersected(o->geometry());
                // Controls that share a border line may overlap by one pixel. Two buttons of 80×30
                // at 10,10 and 20,20 overlap by 70×20 and are reported.
                if (both.width() > 1 && both.height() > 1)
                    out << QStringLiteral("%1 lies under %2").arg(name(w), name(o));
            }
        }
        checkText(w, out);
        // The viewport of a scroll area counts as machinery and would be skipped, so the walk goes
        // straight to the content widget.
        if (auto* scroll = qobject_cast<QScrollArea*>(w)) {
            if (scroll->widget()) walk(scroll->widget(), out);
        } else if (!isLeaf(w)) {
            walk(w, out);
        }
    }
}
} // namespace

QStringList CheckWindowLayout(QWidget* window, const QSize& screen) {
    window->show();
    // Lets the first layout happen before the window's own size is read below.
    QApplication::processEvents();
    const bool fills = qobject_cast<QMainWindow*>(window) ||
                       (window->windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen));
    // Each side is cut to the screen on its own, so 1100×500 on 1024×768 asks for 1024×500. Qt
    // does not go below a minimum size, so a window with a minimum width of 1100 stays at 1100 and
    // is reported below.
    window->resize(fills ? screen : window->size().boundedTo(screen));
    if (window->layout()) window->layout()->activate();
    QApplication::processEvents();
    QStringList out;
    if (window->width() > screen.width() || window->height() > screen.height())
        out << QStringLiteral("the window needs %1×%2").arg(window->width()).arg(window->height());
    walk(window, out);
    // Every page of every tab set, as the user turns to it.
    for (QTabWidget* tabs : window->findChildren<QTabWidget*>()) {
        const int shown = tabs->currentIndex();
        for (int i = 0; i < tabs->count(); ++i) {
            if (i == shown || !tabs->isTabEnabled(i) || !tabs->isVisible()) continue;
            tabs->setCurrentIndex(i);
            // A page gets its final size only when it is shown, so it is measured after these
            // events.
            QApplication::processEvents();
            // The findings of a page are collected apart, so each can be given the caption of its
            // tab.
            QStringList page;
            walk(tabs->widget(i), page);
            for (const QString& f : page)
                out << QStringLiteral("[%1] %2").arg(ShownText(tabs->tabText(i)), f);
        }
        // Goes back to the page that was open, so later tab sets and the caller find the window as
        // it was.
        tabs->setCurrentIndex(shown);
        QApplication::processEvents();
    }
    // Controls with the same name and fault give the same line, which is kept once; the tab
    // caption keeps equal findings on different tabs apart.
    out.removeDuplicates();
    return out;
}
