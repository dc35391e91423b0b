#pragma once
// The colour and unit lists: a list window that adds through a one-field dialog, deletes, and hands
// the chosen entry back to the window that opened it (by the hand-over text OpenerCode).
#include "core/color.h"
#include "listwindow.h"
#include "recorddialog.h"
#include <functional>

enum class SmallListKind { Colours, Units };
const SmallList& SmallListOf(SmallListKind kind);

// What an opener does with the entry handed back (the name of the list's current row, "" when the
// list is empty). Windows register themselves under their opener code; null removes.
using SmallListHandBack = std::function<void(const QString& name)>;
void SetSmallListHandBack(SmallListKind kind, const QString& openerCode, SmallListHandBack handBack);
// Opens TF_Color or TF_Dwgl modally.
int OpenSmallListWindow(SmallListKind kind);

class QAbstractButton;
class QLineEdit;

class TSmallListAdd : public TRecordDialog {
    Q_OBJECT
public:
    TSmallListAdd(SmallListKind kind, QWidget* parent);
    // The name stored by the last save.
    const QString& addedName() const { return m_added; }

public slots:
    void FormActivate() override;
    void btnSaveClick();

protected:
    void bindDialog(QLineEdit* name, QAbstractButton* save, QAbstractButton* exit);

private:
    SmallListKind m_kind;
    QLineEdit* m_name = nullptr;
    QString m_added;
};

class TSmallListWindow : public TListWindow {
    Q_OBJECT
public:
    TSmallListWindow(SmallListKind kind, QWidget* parent);

public slots:
    void FormActivate() override;
    void btnAddClick();
    void btnDeleClick();
    void btnOKClick();
    void setComValue();

protected:
    void bindList(QTableView* grid, QAbstractButton* add, QAbstractButton* dele, QAbstractButton* ok,
                  QAbstractButton* exit);
    void rowActivated() override { btnOKClick(); }
    virtual TSmallListAdd& addDialog() = 0;

private:
    void reload();
    SmallListKind m_kind;
};
