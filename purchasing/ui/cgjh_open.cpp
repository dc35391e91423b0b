// The dialogs the purchase window opens: the goods picker, the line editor, the approval dialog, the
// header editor and the Excel import.
#include "cgjh.h"
#include "cgjh_add.h"
#include "cgjh_check.h"
#include "cgjh_import.h"
#include "menuregistry.h"
#include "rights.h"
#include "session.h"
#include "stockcheck.h"
#include "stocktakeguard.h"
#include "uikit.h"
#include <QTableView>

using namespace purchasing;

void TF_Cgjh::show_Add_Form() {
    WindowRegistry::showModal<TF_Cgjh_Add>();
}

void TF_Cgjh::editEntryLine(qint64 lineId, const QString& goods, const QString& moduleCode) {
    Session& s = session();
    s.ModuleCode = moduleCode;
    s.PickedKey = goods;
    const PurchaseContext c = context();
    LineTarget t;
    t.mode = LineModeFromCode(moduleCode);
    t.goodsSn = goods;
    t.warehouseSn = c.warehouseSn;
    t.supplierSn = c.supplierSn;
    t.rowId = lineId;
    t.docNo = c.docNo;
    t.date = c.date;
    TF_Cgjh_Sele& editor = WindowRegistry::get<TF_Cgjh_Sele>();
    editor.setTarget(t);
    Modal().run(editor);
    s.ModuleCode.clear();
    s.PickedKey.clear();
}

void TF_Cgjh::btnShAddClick() {
    if (currentPendingId() == 0) return;
    session().SubModuleCode = QStringLiteral("cgjhsh");
    show_Add_Form();
    session().SubModuleCode = QStringLiteral("cgjh");
    updateCheckShdjYfje();
}

void TF_Cgjh::btnShModiClick() {
    if (pendingLines().rowCount() == 0) return;
    const int r = std::max(0, findChild<QTableView*>("cxGrid3View")->currentIndex().row());
    session().SubModuleCode = QStringLiteral("cgjhsh");
    editEntryLine(pendingLines().value(r, "id").toLongLong(), pendingLines().text(r, "g_sn"),
                  QStringLiteral("cgjh_modish"));
    session().SubModuleCode = QStringLiteral("cgjh");
    updateCheckShdjYfje();
}
void TF_Cgjh::btnShCheckClick() {
    const qint64 id = currentPendingId();
    if (id == 0 || !HasRight("cggl", 6)) return;
    const int r = std::max(0, findChild<QTableView*>("cxGrid2View")->currentIndex().row());
    if (!StocktakeAllowsApproval(pendingList().text(r, "j_sn"), pendingList().text(r, "j_jhrq"))) return;
    {
        // Created for each use and destroyed after it.
        TF_Cgjh_Check check(this);
        check.setReceipt(pendingList(), r);
        Modal().run(check);
    }
    searchPending();
}

void TF_Cgjh::btnShModiDateClick() {
    if (currentPendingId() == 0 || !HasRight("qtcz", 8)) return;
    TF_ModiDateJh& dlg = WindowRegistry::get<TF_ModiDateJh>();
    dlg.setReceipt(pendingList(), std::max(0, findChild<QTableView*>("cxGrid2View")->currentIndex().row()));
    if (Modal().run(dlg) == QDialog::Accepted) searchPending();
}
void TF_Cgjh::btnImportClick() {
    WindowRegistry::showModal<TF_Cgjh_Import>();
    reloadLines();
}
