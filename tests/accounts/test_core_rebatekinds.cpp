// The price-protection and rebate documents as kinds of the registry: complete, told apart from the
// bundles they share the prefix KB with, and kept out of the reference checks of goods, parties,
// warehouses and operators as before they were registered.
#include "accountstest.h"
#include "core/admin.h"
#include "core/partyuse.h"
#include "core/rebatekinds.h"
#include "core/rebates.h"
#include "core/spxxgl.h"
#include "dockinds.h"
#include "docvars.h"

namespace {
using RebateKinds = AccountsTest;

const RebateKind kAll[] = {RebateKind::SupplierProtection, RebateKind::SupplierRebate,
                           RebateKind::CustomerProtection, RebateKind::CustomerRebate};
} // namespace

TEST_F(RebateKinds, AreRegisteredCompleteWithTheirTablesAndNoWarehouse) {
    for (RebateKind kind : kAll) {
        const RebateKindDef& d = RebateKindOf(kind);
        const DocKindDef* k = FindKind(RebateKindCode(kind));
        ASSERT_TRUE(k) << d.prefix.toStdString();
        SCOPED_TRACE(k->code.toStdString());
        EXPECT_EQ(k->prefix, d.prefix);
        EXPECT_EQ(k->headerTable, d.header);
        EXPECT_EQ(k->lineTable, d.lines);
        EXPECT_EQ(k->partyCol, d.partyCol);
        EXPECT_TRUE(k->warehouseCol.isEmpty());
        EXPECT_FALSE(k->approvable());
        EXPECT_FALSE(k->movable);
        EXPECT_FALSE(k->deletable);
        EXPECT_EQ(MissingKindHooks(*k), QStringList());
    }
    // The bundle keeps the code KB; the customer price protection only borrows its prefix.
    EXPECT_EQ(FindKind("KB")->headerTable, "jxc_kbd");
    EXPECT_EQ(KindsWithPrefix("KB").size(), 2);
}

// A KB number is the kind's whose header holds it; a number no header holds yet stays the bundle's,
// as it was before the customer price protection joined the registry. Its print finds the lines of
// its own kind: a bundle's lines, none for a price protection (it prints through its own window).
TEST_F(RebateKinds, AKbNumberIsToldApartByTheHeaderThatHoldsIt) {
    RunSql("insert into jxc_kbd (gl_djh) values ('KB26121010001')");
    RunSql("insert into jxc_khjbd (gl_djh, kh_sn, jb_rq) values ('KB26121010002', '100001', '2026-12-10')");
    RunSql("insert into jxc_ghsfld (gl_djh, ghs_sn, fl_rq) values ('GL26121010001', '100001', '2026-12-10')");
    struct Case {
        const char* number;
        const char* code;
    };
    for (const Case& c : {Case{"KB26121010001", "KB"}, Case{"KB26121010002", "KHJB"},
                          Case{"KB26121010003", "KB"}, Case{"GL26121010001", "GHSFL"}}) {
        SCOPED_TRACE(c.number);
        const DocKindDef* k = KindOfDocNo(c.number);
        ASSERT_TRUE(k);
        EXPECT_EQ(k->code, c.code);
    }
    const QString bundleLines = FindKind("KB")->printLinesSql;
    ASSERT_FALSE(bundleLines.isEmpty());
    EXPECT_EQ(OpenDocLines("KB26121010001", "KB"), bundleLines);
    EXPECT_EQ(OpenDocLines("KB26121010003", "KB"), bundleLines);
    EXPECT_EQ(OpenDocLines("KB26121010002", "KB"), QString());
    EXPECT_EQ(OpenDocLines("none", "KB"), bundleLines);
}

// Goods, parties and operators named only by price protection and rebates may still go, and no
// warehouse check reads their headers (they carry none).
TEST_F(RebateKinds, StayOutOfTheReferenceChecks) {
    RunSql("insert into jxc_goods (g_sn, g_name, gc_sn) values ('G9', 'x', '1001')");
    RunSql(
        "insert into jxc_ghsjbsp (gl_djh, g_sn, jb_sl, a_name) values ('GB26121010001', 'G9', 1, 'clerk')");
    RunSql("insert into jxc_khflsp (gl_djh, g_sn, fl_sl, a_name) values ('KL26121010001', 'G9', 1, 'clerk')");
    EXPECT_FALSE(GoodsCodeInUse("G9"));
    const QStringList rebateTables{"jxc_ghsjbd", "jxc_ghsfld", "jxc_khjbd", "jxc_khfld"};
    for (RefKind kind : {RefKind::Customer, RefKind::Supplier, RefKind::Warehouse})
        for (const TableRef& r : DocumentTableRefs(kind))
            EXPECT_FALSE(rebateTables.contains(r.table)) << r.table.toStdString();
    for (const QString& t : OperatorBusinessTables())
        EXPECT_FALSE(rebateTables.contains(t)) << t.toStdString();
}
