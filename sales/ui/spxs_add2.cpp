/*
 * Turns the goods picker into the gift picker by swapping the list source and the line editor,
 * while staging, copying and closing stay with the base class. Its FormActivate works on both
 * sides of the base call: the customer filter is switched off before it, the price columns are set
 * after it.
 */
#include "spxs_add2.h"
#include "core/spxs_gift.h"
#include "settingscache.h"
#include "spxs_sele2.h"
#include "uikit.h"
#include <QCheckBox>
#include <QTableView>

using namespace sales;

TF_Spxs_Add2::TF_Spxs_Add2(QWidget* parent) : TF_Spxs_Add(parent) {
    setObjectName("TF_Spxs_Add2");
    setWindowTitle(QStringLiteral("增加商品(商品赠送)"));
    m_gifts = true;
    // Replaces the source set by the base constructor; m_filter is shared, so paging and class
    // filter work as before.
    setSource([this](int off, int n, const QString& order,
                     bool desc) { return GiftListPage(m_filter, off, n, order, desc); },
              [this] { return GiftListCount(m_filter); });
}

void TF_Spxs_Add2::FormActivate() {
    // The gift list knows no "only this customer's goods".
    if (auto* own = findChild<QCheckBox*>("chkKh")) {
        // Unticking would fire the base's toggled handler and reload the list too early. The base
        // FormActivate reads the box itself and so gets customerOnly as false.
        const QSignalBlocker quiet(own);
        own->setChecked(false);
        own->setVisible(false);
    }
    TF_Spxs_Add::FormActivate();
    auto* grid = findChild<QTableView*>("gridChosen");
    const bool price = SysParams().CanSeeSalesPrice;
    const bool discount = price && StrIsTrue(SysParam("cs_jhzk"));
    // This must follow the base call, whose ApplyColumnRules sets the visibility of the same grid.
    for (const auto& [field, shown] : {std::pair{"ts_dj", price}, std::pair{"ts_zje", price},
                                       std::pair{"ts_dzl", discount}, std::pair{"zhj", discount}})
        grid->setColumnHidden(chosen().columnOf(QString::fromLatin1(field)), !shown);
}

TF_Spxs_Sele& TF_Spxs_Add2::lineEditor() {
    return WindowRegistry::get<TF_Spxs_Sele2>();
}
