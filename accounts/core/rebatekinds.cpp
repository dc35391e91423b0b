/*
 * Turns the rebate definitions of rebates.cpp into entries of the document registry. One loop
 * serves both party sides: it reads each kind's definition, derives the column names from it and
 * registers the result under the code RebateKindCode gives.
 */
#include "rebatekinds.h"
#include "dockinds.h"

QString RebateKindCode(RebateKind kind) {
    switch (kind) {
    case RebateKind::SupplierProtection:
        return QStringLiteral("GHSJB");
    case RebateKind::SupplierRebate:
        return QStringLiteral("GHSFL");
    case RebateKind::CustomerProtection:
        return QStringLiteral("KHJB");
    // Leaves the switch for the final return, which thus also answers a value outside the enum.
    case RebateKind::CustomerRebate:
        break;
    }
    return QStringLiteral("KHFL");
}

void InstallRebateKinds() {
    for (RebateKind kind : RebateKindsOf(PartySide::Supplier) + RebateKindsOf(PartySide::Customer)) {
        const RebateKindDef& d = RebateKindOf(kind);
        const bool supplier = d.side == PartySide::Supplier;
        DocKindDef k;
        k.code = RebateKindCode(kind);
        k.prefix = d.prefix;
        k.title = (supplier ? QStringLiteral("供货商") : QStringLiteral("客户")) +
                  (d.protection ? QStringLiteral("价保单") : QStringLiteral("返利单"));
        k.headerTable = d.header;
        k.lineTable = d.lines;
        k.numberCol = QStringLiteral("gl_djh");
        // Built from the column prefix: "jb" gives jb_rq, and further down jb_yfje, jb_sfje and
        // jb_sl.
        k.dateCol = d.col + "_rq";
        k.warehouseCol.clear();
        k.partyCol = d.partyCol;
        k.partyKind = d.partyKind;
        k.partyTable = supplier ? QStringLiteral("jxc_ghsxx") : QStringLiteral("jxc_khxx");
        k.dueCol = d.col + "_yfje";
        k.paidCol = d.col + "_sfje";
        k.qtyCol = d.col + "_sl";
        k.goodsInUse = false;
        k.partyInUse = false;
        k.operatorInUse = false;
        k.yieldsPrefix = !supplier && d.protection;
        RegisterBuiltInKind(k);
    }
}
