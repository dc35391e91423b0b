/*
 * Drops and recreates groups of shop tables at three depths: the documents, the documents with the
 * business tables, or the whole database. Each list macro is expanded into an array that pairs a
 * table name with its creation routine. The recreate functions run an array from front to back,
 * and the order functions return the names from the same arrays, so the two cannot drift apart.
 * Rebuilding a table discards its rows and leaves only its default rows. The rebuilds commit after
 * their last step.
 */
#include "recreate.h"
#include "createroutines.h"
#include "dataaccess.h"
#include "schemaversion.h"
#include "session.h"
#include "transaction.h"

namespace {
// clang-format off
// The document, journal, ledger, point-of-sale, member-activity, settings and scratch tables.
#define VD_DOCUMENT_TABLES(X) \
    X(jxc_goodstmp) X(jxc_goodsprice) X(jxc_import) X(jxc_importchk) X(jxc_importdata) \
    X(jxc_goodsremind) X(jxc_ghsfk) X(jxc_khfk) X(jxc_goodslist) X(jxc_djbz) X(jxc_jhsp) X(jxc_jhd) \
    X(jxc_tempspbd) X(jxc_tempspxf) X(jxc_wxfk) X(jxc_tempyyfx) X(jxc_xjyh) X(jxc_shdj) X(jxc_shsp) \
    X(jxc_ghsbj) X(jxc_thd) X(jxc_thsp) X(jxc_log) X(jxc_fkfs) X(jxc_fkmx) X(jxc_lsxssp) X(jxc_lsxsd) \
    X(jxc_xsthsp) X(jxc_xsthd) X(jxc_khbj) X(jxc_lsxssptemp) X(jxc_posxsd) X(jxc_posxssp) X(jxc_jfsz) \
    X(jxc_jfdh) X(jxc_yhzh) X(jxc_kcdbd) X(jxc_dbsp) X(jxc_cfd) X(jxc_cfsp) X(jxc_kbd) X(jxc_kbsp) \
    X(jxc_yyfy) X(jxc_cfsptmp) X(jxc_bsd) X(jxc_bssp) X(jxc_byd) X(jxc_bysp) X(jxc_kcpd) \
    X(jxc_kcpdtemp) X(jxc_ckjth) X(jxc_kcjs) X(jxc_htgl) X(jxc_ftpcs) X(jxc_khhtgl) X(jxc_ghslx) \
    X(jxc_khlx) X(jxc_ywyrz) X(jxc_jhgl) X(jxc_tx) X(jxc_fylx) X(jxc_zcmx) X(jxc_gdzc) X(jxc_backup) \
    X(jxc_fd) X(jxc_lsfdxx) X(jxc_nj) X(jxc_tm) X(jxc_txm) X(jxc_tmdy) X(jxc_jbgl) X(jxc_poshb) \
    X(jxc_txdisp) X(jxc_dxdz) X(jxc_czxf) X(jxc_postable) X(jxc_posthsp) X(jxc_posthd) X(jxc_hyxssp) \
    X(jxc_hyxsd) X(jxc_poskx) X(jxc_dhd) X(jxc_dhzp) X(jxc_crk) X(jxc_rjd) X(jxc_rjsp) X(jxc_sptjtmp) \
    X(jxc_sptjb) X(jxc_tkc) X(jxc_zpxx) X(jxc_zpjh) X(jxc_zsd) X(jxc_zszp) X(jxc_hyyh) X(jxc_hyzdy) \
    X(jxc_hycs) X(jxc_hyxf) X(jxc_hycstmp) X(jxc_hycsjl) X(jxc_hyzp) X(jxc_jbgl2) X(jxc_wxd) \
    X(jxc_wxsp) X(jxc_chwh) X(jxc_wxdj) X(jxc_wxdjlist) X(jxc_wxdjpj) X(jxc_wxcs) X(jxc_ghsjbd) \
    X(jxc_ghsjbsp) X(jxc_ghsfld) X(jxc_ghsflsp) X(jxc_khjbd) X(jxc_khjbsp) X(jxc_khfld) X(jxc_khflsp) \
    X(jxc_ysyfk) X(jxc_jxchz) X(jxc_kcpdsp) X(jxc_bqjl) X(jxc_rksp) X(jxc_rkd) X(jxc_cksp) X(jxc_ckd) \
    X(jxc_ysyfk_dj) X(jxc_fpdjb) X(jxc_kdd) X(jxc_kdgs) X(jxc_poscs) X(jxc_dept) X(jxc_sms) \
    X(jxc_smshy) X(jxc_smscs) X(jxc_khjh) X(jxc_khjhsp)

// Stock rows, suppliers, supplier types, regions, customers, customer types and members.
#define VD_BUSINESS_TABLES(X) \
    X(jxc_kcsp) X(jxc_ghsxx) X(jxc_ghstype) X(jxc_zone) X(jxc_khxx) X(jxc_khtype) X(jxc_hyxx)

// Every table of a shop database.
#define VD_ALL_TABLES(X) \
    X(jxc_skin) X(jxc_goodsclass) X(jxc_goods) X(jxc_color) X(jxc_dw) X(jxc_ggxh) X(jxc_ckxx) \
    X(jxc_kcsp) X(jxc_goodstmp) X(jxc_ghsxx) X(jxc_goodsprice) X(jxc_import) X(jxc_importchk) \
    X(jxc_importdata) X(jxc_goodsremind) X(jxc_ghstype) X(jxc_zone) X(jxc_ghsfk) X(jxc_khxx) \
    X(jxc_khtype) X(jxc_khfk) X(jxc_user) X(jxc_admin) X(jxc_company) X(jxc_goodslist) X(jxc_djbz) \
    X(jxc_jhsp) X(jxc_jhd) X(jxc_tempspbd) X(jxc_tempspxf) X(jxc_wxfk) X(jxc_tempyyfx) X(jxc_xjyh) \
    X(jxc_shdj) X(jxc_shsp) X(jxc_ghsbj) X(jxc_thd) X(jxc_thsp) X(jxc_log) X(jxc_fkfs) X(jxc_fkmx) \
    X(jxc_lsxssp) X(jxc_lsxsd) X(jxc_xsthsp) X(jxc_xsthd) X(jxc_khbj) X(jxc_lsxssptemp) X(jxc_hyfl) \
    X(jxc_hyxx) X(jxc_hyjbxx) X(jxc_posxsd) X(jxc_posxssp) X(jxc_jfsz) X(jxc_jfdh) X(jxc_posprint) \
    X(jxc_gnb) X(jxc_posfont) X(jxc_yhzh) X(jxc_kcdbd) X(jxc_dbsp) X(jxc_cfd) X(jxc_cfsp) X(jxc_kbd) \
    X(jxc_kbsp) X(jxc_yyfy) X(jxc_cfsptmp) X(jxc_bsd) X(jxc_bssp) X(jxc_byd) X(jxc_bysp) X(jxc_kcpd) \
    X(jxc_kcpdtemp) X(jxc_ckjth) X(jxc_kcjs) X(jxc_htgl) X(jxc_ftpcs) X(jxc_khhtgl) X(jxc_ghslx) \
    X(jxc_khlx) X(jxc_ywyrz) X(jxc_jhgl) X(jxc_tx) X(jxc_fylx) X(jxc_zcmx) X(jxc_gdzc) X(jxc_backup) \
    X(jxc_dbmark) X(jxc_fd) X(jxc_lsfdxx) X(jxc_nj) X(jxc_tm) X(jxc_txm) X(jxc_tmdy) X(jxc_role) X(jxc_mryt) \
    X(jxc_jbgl) X(jxc_poshb) X(jxc_xtcs) X(jxc_txdisp) X(jxc_dxdz) X(jxc_czxf) X(jxc_postable) \
    X(jxc_posthsp) X(jxc_posthd) X(jxc_hyxssp) X(jxc_hyxsd) X(jxc_poskx) X(jxc_dhd) X(jxc_dhzp) \
    X(jxc_crk) X(jxc_rjd) X(jxc_rjsp) X(jxc_sptjtmp) X(jxc_sptjb) X(jxc_tkc) X(jxc_zpxx) X(jxc_zpjh) \
    X(jxc_zsd) X(jxc_zszp) X(jxc_hyyh) X(jxc_hyzdy) X(jxc_hycs) X(jxc_hyxf) X(jxc_hycstmp) \
    X(jxc_hycsjl) X(jxc_hyzp) X(jxc_jbgl2) X(jxc_wxd) X(jxc_wxsp) X(jxc_chwh) X(jxc_wxdj) \
    X(jxc_wxdjlist) X(jxc_wxdjpj) X(jxc_wxcs) X(jxc_ghsjbd) X(jxc_ghsjbsp) X(jxc_ghsfld) X(jxc_ghsflsp) \
    X(jxc_khjbd) X(jxc_khjbsp) X(jxc_khfld) X(jxc_khflsp) X(jxc_ysyfk) X(jxc_jxchz) X(jxc_kcpdsp) \
    X(jxc_bqjl) X(jxc_rksp) X(jxc_rkd) X(jxc_cksp) X(jxc_ckd) X(jxc_ysyfk_dj) X(jxc_fpdjb) X(jxc_kdd) \
    X(jxc_kdgs) X(jxc_poscs) X(jxc_dept) X(jxc_sms) X(jxc_smshy) X(jxc_smscs) X(jxc_khjh) X(jxc_khjhsp)
// clang-format on

struct Routine {
    // The name and the routine come from the same macro argument, so a pair cannot be mismatched.
    const char* table;
    void (*create)();
};

// The trailing comma separates the array elements, as the lists have no separators. A listed table
// without a CreateTable_ routine stops the build here.
#define VD_ROUTINE(t) Routine{#t, &CreateTable_##t},
// The position in the list is the order of creation. Tables such as jxc_goods, jxc_user and
// jxc_xtcs are not in this list, so their rows outlive a document rebuild.
constexpr Routine kDocumentTables[] = {VD_DOCUMENT_TABLES(VD_ROUTINE)};
constexpr Routine kBusinessTables[] = {VD_BUSINESS_TABLES(VD_ROUTINE)};
// A table missing from this list is not created by CreateAllTables, even if its routine exists, so
// a new shop table has to be entered here as well as in the list that declares its routine.
constexpr Routine kAllTables[] = {VD_ALL_TABLES(VD_ROUTINE)};
#undef VD_ROUTINE

// Taking the array by reference lets the compiler deduce its length, so no count has to be kept
// beside the lists.
template <size_t N> void createAll(const Routine (&list)[N]) {
    for (const Routine& r : list)
        r.create();
}

template <size_t N> QStringList names(const Routine (&list)[N]) {
    QStringList out;
    for (const Routine& r : list)
        out << QString::fromLatin1(r.table);
    return out;
}
} // namespace

void ClearTempLines() {
    // Only the current operator's rows go; those of other operators stay, which is why the table
    // is not simply recreated.
    RunSql("delete from jxc_tempspxf where a_name=?", {session().CurOperName});
}

void RecreateDocumentTables() {
    Transaction tx;
    // The goods themselves are kept and only their g_kc is set to zero. It shares the transaction
    // with the rebuild, so goods and documents are committed together.
    RunSql("update jxc_goods set g_kc=0");
    createAll(kDocumentTables);
    tx.commit();
}

void RecreateBusinessTables() {
    Transaction tx;
    // The inner function opens and commits a Transaction of its own while this one is still open,
    // so Transaction has to support nesting. This call also brings in the reset of g_kc, which
    // therefore need not be repeated here.
    RecreateDocumentTables();
    createAll(kBusinessTables);
    tx.commit();
}

// Rebuilds the goods, users and parameters too, which the two smaller rebuilds leave alone, so
// nothing entered in the listed tables survives.
void CreateAllTables() {
    Transaction tx;
    createAll(kAllTables);
    // The parameters row is born with the current version; stamping it here as well keeps a fresh
    // database out of the legacy upgrade steps whatever the row's declaration says.
    RunSql("update jxc_xtcs set cs_employdate=?", {kCurrentSchemaVersion});
    // The version is stamped before the commit, so the new tables and their version become visible
    // together.
    tx.commit();
}

// Gives the names in the order RecreateDocumentTables creates them, without touching the database.
QStringList DocumentTablesOrder() {
    return names(kDocumentTables);
}
// Holds only the business tables; RecreateBusinessTables rebuilds the document tables before them,
// so its full order is the document list followed by this one.
QStringList BusinessTablesOrder() {
    return names(kBusinessTables);
}
QStringList AllTablesOrder() {
    return names(kAllTables);
}
