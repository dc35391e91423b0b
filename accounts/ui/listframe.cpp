/*
 * Wires a list window's period, party and text boxes to one search callback and runs the party
 * picker panel. Typing in the name box opens the panel and filters the parties; a pick writes the
 * code to the session slot of the frame's side, fills the name box and starts the search. The
 * getters hand the current filter values back to the window. Call reset() before use: it loads the
 * picker's rows and sets the period, but does not search by itself.
 */
#include "listframe.h"
#include "clock.h"
#include "datepresets.h"
#include "errorhandler.h"
#include "session.h"
#include <QAbstractButton>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpression>
#include <QTableView>
#include <QToolButton>

namespace {
const QString kDateFormat = QStringLiteral("yyyy-MM-dd");

// Returns a reference into the session, so reads and writes go straight to the shared slot and
// frames of the same side see each other's pick.
QString& pickedSlot(PartySide side) {
    return side == PartySide::Customer ? session().CurCustomerSn : session().CurSupplierSn;
}
} // namespace

ColumnSpec GridColumn(const QString& field, const QString& caption, int width, const QString& format) {
    ColumnSpec c;
    c.field = field;
    c.caption = caption;
    c.width = width;
    c.format = format;
    return c;
}

ListFrame::ListFrame(QWidget* owner, PartySide side, const ListFrameWidgets& w, std::function<void()> search)
    : QObject(owner), m_owner(owner), m_side(side), m_w(w), m_search(std::move(search)),
      m_parties(new ListModel(this)) {
    const bool customer = side == PartySide::Customer;
    m_w.partyLabel->setText(customer ? QStringLiteral("客户名称：") : QStringLiteral("供货商名称："));
    for (QDateEdit* d : {m_w.from, m_w.to}) {
        d->setDisplayFormat(kDateFormat);
        d->setCalendarPopup(true);
    }

    auto* menu = new QMenu(owner);
    const QList<DatePreset> presets = DatePresets(Clock::now().date());
    for (int i = 0; i < presets.size(); ++i) {
        QAction* a = menu->addAction(presets[i].caption);
        a->setObjectName(QStringLiteral("actPreset%1").arg(i));
        // The index is kept rather than the dates, so DatePresets must return the same presets in
        // the same order on every call.
        ConnectGuarded(a, &QAction::triggered, this, [this, i] {
            // Computed when chosen: a window kept open over midnight moves on.
            const QList<DatePreset> now = DatePresets(Clock::now().date());
            m_w.from->setDate(now[i].from);
            m_w.to->setDate(now[i].to);
            m_search();
        });
    }
    m_w.presets->setMenu(menu);
    m_w.presets->setPopupMode(QToolButton::InstantPopup);

    const QList<std::pair<QString, QString>> shown{
        {"p_sn", QStringLiteral("编号")},
        {"p_name", customer ? QStringLiteral("客户名称") : QStringLiteral("供货商名称")},
        {"p_lxr", QStringLiteral("联系人")},
        {"p_tele", QStringLiteral("联系电话")},
        {"p_address", QStringLiteral("联系地址")},
        {"p_jm", QString()}};
    const int widths[] = {70, 160, 80, 100, 180, 0};
    QList<ColumnSpec> cols;
    for (int i = 0; i < shown.size(); ++i) {
        cols << GridColumn(shown[i].first, shown[i].second, widths[i]);
        // p_jm has no caption and is therefore hidden, but it stays in the model because
        // filterPicker searches it.
        cols.last().hidden = shown[i].second.isEmpty();
    }
    m_parties->setColumns(cols);
    QTableView* g = m_w.pickerGrid;
    g->setModel(m_parties);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    for (int i = 0; i < cols.size(); ++i) {
        g->setColumnHidden(i, cols[i].hidden);
        if (!cols[i].hidden) g->setColumnWidth(i, cols[i].width);
    }
    // Selecting the first row after the view changes lets OK or F5 take the top match at once.
    connect(m_parties, &ListModel::viewChanged, this, [this] {
        m_w.pickerCount->setText(QStringLiteral("记录数：") + QString::number(m_parties->rowCount()));
        if (m_parties->rowCount() > 0) m_w.pickerGrid->selectRow(0);
    });
    ConnectGuarded(g, &QTableView::doubleClicked, this, [this] { pickCurrent(); });

    InstallSearchKeyFilter(m_w.name);
    InstallSearchKeyFilter(m_w.text);
    // textEdited fires for typing but not for setText or clear, so pickCurrent and reset can fill
    // the box without reopening the panel.
    ConnectGuarded(m_w.name, &QLineEdit::textEdited, this, [this] {
        showPicker();
        filterPicker();
    });
    for (QLineEdit* box : {m_w.name, m_w.text})
        ConnectGuarded(box, &QLineEdit::returnPressed, this, [this] { m_search(); });
    ConnectGuarded(m_w.showPicker, &QAbstractButton::clicked, this, [this] {
        showPicker();
        filterPicker();
    });
    ConnectGuarded(m_w.pickOk, &QAbstractButton::clicked, this, [this] { pickCurrent(); });
    connect(m_w.pickExit, &QAbstractButton::clicked, this, [this] { hidePicker(); });
}

void ListFrame::reset() {
    pickedSlot(m_side).clear();
    m_w.pickerPanel->hide();
    const QDate today = Clock::now().date();
    // On the 15th of a month the period runs from the 1st to the 15th; on the 1st it is a single
    // day.
    m_w.from->setDate(QDate(today.year(), today.month(), 1));
    m_w.to->setDate(today);
    m_w.name->clear();
    m_w.text->clear();
    const SourceRows parties = AllowedParties(m_side);
    m_parties->setRows(parties.fields, parties.rows);
}

QString ListFrame::from() const {
    return m_w.from->date().toString(kDateFormat);
}

QString ListFrame::to() const {
    return m_w.to->date().toString(kDateFormat);
}

// A name box that is empty or holds only blanks gives an empty filter, even while the session
// still holds a code.
QString ListFrame::partyFilter() const {
    return m_w.name->text().trimmed().isEmpty() ? QString() : pickedParty();
}

QString ListFrame::pickedParty() const {
    return pickedSlot(m_side);
}

QString ListFrame::partyName() const {
    return m_w.name->text().trimmed();
}

QString ListFrame::text() const {
    return m_w.text->text();
}

bool ListFrame::pickerShown() const {
    return m_w.pickerPanel->isVisible();
}

void ListFrame::hidePicker() {
    m_w.pickerPanel->hide();
}

void ListFrame::showPicker() {
    m_w.pickerPanel->show();
}

void ListFrame::filterPicker() {
    QStringList fields{"p_name", "p_jm"};
    if (PartyOf(m_side).pickerMatchesCode) fields << "p_sn";
    m_parties->setSearch(m_w.name->text().trimmed(), fields);
}

// Without a current index the first row is taken; an empty list gives -1 and leaves name, code and
// panel as they were. The code is stored before m_search runs, so partyFilter already answers with
// the new party.
void ListFrame::pickCurrent() {
    const QModelIndex i = m_w.pickerGrid->currentIndex();
    const int row = i.isValid() ? i.row() : (m_parties->rowCount() > 0 ? 0 : -1);
    if (row < 0) return;
    m_w.name->setText(m_parties->text(row, "p_name"));
    setPicked(m_parties->text(row, "p_sn"));
    hidePicker();
    m_search();
}

void ListFrame::setPicked(const QString& code) {
    pickedSlot(m_side) = code;
}

// Judges the displayed text, not the number behind it: "0.00" has no digit from 1 to 9 and keeps
// the grid's colour, "-12.50" turns red, and a value its format rounds to zero stays plain.
QColor NonZeroRedDelegate::textColour(const QModelIndex& index) const {
    static const QRegularExpression nonZeroDigit(QStringLiteral("[1-9]"));
    return index.data(Qt::DisplayRole).toString().contains(nonZeroDigit) ? QColor(Qt::red) : QColor();
}

void NonZeroRedDelegate::initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QColor c = textColour(index);
    if (!c.isValid()) return;
    // Both roles are set so that the red also shows on a selected row.
    option->palette.setColor(QPalette::Text, c);
    option->palette.setColor(QPalette::HighlightedText, c);
}
