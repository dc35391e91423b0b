// The sale screen's held sales: parking the open sale and taking one up again.
#include "core/heldsales.h"
#include "posjg.h"
#include "posxs.h"
#include "ui_posxs.h"
#include "uikit.h"

// On success the grid is drawn again from m_sale before setInitValue prepares the screen for the
// next sale.
void TF_Posxs::posGD() {
    const Outcome o = HoldPosSale(m_sale, GetComboCode(m_salesmen, ui->comYwy->currentIndex()));
    if (!o) return;
    loadLines();
    ShowInfo(o.text);
    setInitValue();
}

void TF_Posxs::posJG() {
    if (m_sale.hasLines()) {
        ShowInfo(kResumeWhileSellingText);
        return;
    }
    auto& dlg = WindowRegistry::get<TF_Posjg>();
    dlg.setSale(&m_sale);
    const int r = Modal().run(dlg);
    // The dialog belongs to the registry, so the pointer to this screen's sale is taken back on
    // every outcome, before the result is looked at.
    dlg.setSale(nullptr);
    if (r != QDialog::Accepted) return;
    // Copied before setInitValue and put back after it, so the resumed sale keeps its own
    // warehouse and member whatever the reset does.
    const QString warehouse = m_sale.warehouseSn;
    const TillMember member = m_sale.member;
    setInitValue(m_sale.docNo);
    m_sale.member = member;
    // findData gives -1 for a code the list lacks; the combo then stays as the reset left it.
    const int ck = ui->comCk->findData(warehouse);
    if (ck >= 0) ui->comCk->setCurrentIndex(ck);
    const int ywy = ui->comYwy->findData(dlg.resumedSalesman());
    if (ywy >= 0) ui->comYwy->setCurrentIndex(ywy);
    showMember();
    updateBottomHjje();
    ui->edtInput->setFocus();
}
