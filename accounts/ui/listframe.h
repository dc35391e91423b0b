#pragma once
// The frame the receivable, payable, collection and payment windows share: the period with its
// shortcut menu, the party name box with its picker panel (filtered as one types; F5 picks, Esc
// hides), the number/remark box. The picked party's code is the session's CurCustomerSn (customers)
// or CurSupplierSn (suppliers).
#include "core/yskgl.h"
#include "listwindow.h"
#include <QObject>
#include <QStyledItemDelegate>
#include <functional>

class QAbstractButton;
class QDateEdit;
class QLabel;
class QLineEdit;
class QToolButton;
class QWidget;

// A grid column of these windows: field, caption, width and number format.
ColumnSpec GridColumn(const QString& field, const QString& caption, int width,
                      const QString& format = QString());

struct ListFrameWidgets {
    QDateEdit* from;
    QDateEdit* to;
    QToolButton* presets;
    QLabel* partyLabel;
    QLineEdit* name;
    QAbstractButton* showPicker;
    QLineEdit* text;
    QWidget* pickerPanel;
    QTableView* pickerGrid;
    QLabel* pickerCount;
    QAbstractButton* pickOk;
    QAbstractButton* pickExit;
};

class ListFrame : public QObject {
    Q_OBJECT
public:
    // search runs after a preset is chosen, a party is picked and Enter in either box.
    ListFrame(QWidget* owner, PartySide side, const ListFrameWidgets& w, std::function<void()> search);

    // Activation: picked party cleared, panel hidden, the first of the month to today, both boxes
    // empty, the picker's list opened again.
    void reset();
    QString from() const; // yyyy-MM-dd
    QString to() const;
    // The picked code when the name box is not empty.
    QString partyFilter() const;
    QString pickedParty() const;
    QString partyName() const;
    QString text() const;
    bool pickerShown() const;
    void hidePicker();
    void showPicker();
    // F5 in the panel: takes the focused party.
    void pickCurrent();
    ListModel& parties() { return *m_parties; }

private:
    void filterPicker();
    void setPicked(const QString& code);
    QWidget* m_owner;
    PartySide m_side;
    ListFrameWidgets m_w;
    std::function<void()> m_search;
    ListModel* m_parties;
};

// Draws a balance cell in red while it is not zero.
class NonZeroRedDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The colour of the cell's text; invalid for the grid's own.
    QColor textColour(const QModelIndex& index) const;

protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};
