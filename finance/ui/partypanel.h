#pragma once
// The party picker panel of the statistics windows and their find dialogs: a name box, a button that
// shows the panel, and a grid of the suppliers or customers the operator may see. Typing in the box
// shows the panel and keeps the parties whose name, short code or code contains the text; "确定" or
// a double click takes the focused party, "退出" hides the panel.
#include "listmodel.h"
#include <QObject>
#include <functional>

class QAbstractButton;
class QLineEdit;
class QTableView;
class QWidget;

class PartyPanel : public QObject {
    Q_OBJECT
public:
    PartyPanel(QWidget* owner, QLineEdit* box, QAbstractButton* opener, QWidget* panel, QTableView* grid,
               QAbstractButton* ok, QAbstractButton* exit, bool suppliers, bool withContacts = false);
    // A further box with its button served by the same panel; the box typed in or opened from last
    // gets the party taken.
    void addBox(QLineEdit* box, QAbstractButton* opener);
    // Reads the parties the operator may see.
    void load();
    // Forgets the party and empties the box.
    void clear();
    // Takes the focused row (even none, when allowEmpty: then no party); false when nothing was taken.
    bool take(bool allowEmpty = false);
    QString sn() const { return m_sn; }
    ListModel& model() { return m_model; }
    // After a party was taken.
    std::function<void()> onPicked;
    // "确定" with no row takes no party instead of doing nothing.
    bool takesNone = false;

private:
    void filter();
    void bindBox(QLineEdit* box, QAbstractButton* opener);
    QWidget* m_owner;
    QLineEdit* m_box;
    QWidget* m_panel;
    QTableView* m_grid;
    bool m_suppliers;
    QString m_sn;
    ListModel m_model;
};
