#pragma once
// The goods chooser of the price-protection and rebate windows: the goods bought from the window's
// supplier or sold to its customer in a period (all goods, or those of a class picked in the class
// tree), staged line by line through the line dialog and copied into the document on OK.
#include "basewindow.h"
#include "core/rebates.h"
#include "listmodel.h"

class TRebateWindow;
class QTableView;

namespace Ui {
class TRebateChooser;
}

class TRebateChooser : public TF_Base {
    Q_OBJECT
public:
    TRebateChooser(TRebateWindow* window, QWidget* parent = nullptr);
    ~TRebateChooser() override;
    // The goods list of the first page and that of the class page.
    ListModel& sources() { return *m_sources; }
    ListModel& classSources() { return *m_classSources; }
    ListModel& staged() { return *m_staged; }

protected:
    void FormActivate() override;
    bool functionKey(int key) override;
    bool FormCloseQuery() override;

private:
    bool onClassPage() const;
    void btnSearchClick();
    void btnSeleClick();
    void btnModiClick();
    void btnDelClick();
    void btnOKClick();
    void loadStaged();

    Ui::TRebateChooser* ui;
    TRebateWindow* m_window;
    RebateKind m_kind;
    QString m_classSn;
    ListModel *m_sources, *m_classSources, *m_staged;
    bool m_confirmed = false;
};
