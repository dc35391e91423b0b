#pragma once
// What the purchase-return tests start from: an approved receipt of two phones with serials IMEI-A
// and IMEI-B at 1000 and ten cases at 5 into the main warehouse, paid in full; and a return line as
// the line editor writes it.
#include "core/cgjh.h"
#include "dataaccess.h"
#include "messages.h"
#include "testkit.h"

inline const QString kReturnTestReceipt = QStringLiteral("CJ26121610001");

inline void ApprovedReceiptForReturns(ScriptedMessages& messages) {
    RunSql("insert into jxc_jhsp (j_sn, g_sn, a_name, jh_dj, jh_sl, jh_dzl, jh_je, jh_tax, jh_taxdj, "
           "jh_taxje, jh_zje, jh_rksl, color_name, g_xlh) values "
           "(?, '10010001', 'admin', 1000, 2, 1, 2000, 0, 1000, 0, 2000, 2, '黑', ?), "
           "(?, '10010002', 'admin', 5, 10, 1, 50, 0, 5, 0, 50, 10, '', '')",
           {kReturnTestReceipt, QStringLiteral("IMEI-A\r\nIMEI-B"), kReturnTestReceipt});
    purchasing::PurchaseHeader h;
    h.docNo = kReturnTestReceipt;
    h.supplierSn = "100001";
    h.supplierText = QStringLiteral("普通供货商");
    h.warehouseSn = "100001";
    h.userSn = "100001";
    h.date = "2026-12-16";
    h.paid = Decimal::fromString("2050");
    h.account = QStringLiteral("现金");
    messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true, true);
    ASSERT_TRUE(purchasing::SavePurchase(h).saved);
    ASSERT_TRUE(purchasing::CheckDj(kReturnTestReceipt).ok);
}

inline void AddReturnLine(const QString& no, const QString& goods, int qty, int price,
                          const QString& serials = QString()) {
    RunSql("insert into jxc_thsp (gl_djh, g_sn, a_name, th_dj, th_sl, th_dzl, th_je, th_tax, th_taxdj, "
           "th_taxje, th_zje, color_name, g_xlh) values (?, ?, 'admin', ?, ?, 1, ?, 0, ?, 0, ?, '', ?)",
           {no, goods, price, qty, qty * price, price, qty * price, serials});
}
