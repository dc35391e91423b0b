#pragma once
// The region window and the supplier-type window: one grid with an edit panel below it.
#include "core/zone.h"
#include "listwindow.h"

class TFlatListWindow : public TListWindow {
    Q_OBJECT
public:
    TFlatListWindow(const FlatList& list, QWidget* parent);
    // "Add", "Modi" while the edit panel is open, "" otherwise.
    const QString& mode() const { return m_mode; }

public slots:
    void FormActivate() override;
    void btnAddClick();
    void btnModiClick();
    void btnDeleClick();
    void btnOKClick();
    void btnExit2Click();
    virtual void btnExitClick();
    void tKeyChange();

protected:
    void bindWindow();
    void rowActivated() override { btnModiClick(); }
    void reload();
    void setBtnStatus(bool editing);
    const FlatList& flat() const { return m_list; }

private:
    const FlatList& m_list;
    QString m_mode;
};
