#pragma once
// The shop of the instalment tests: approved purchases and sales of the serial phone set up through
// the posting engine, warehousing and outbound documents staged, saved and approved, and the stock
// and serial figures they move.
#include "dataaccess.h"
#include "docregistry.h"
#include "instalments.h"
#include "purchasefixture.h"
#include "session.h"

namespace {
const QString kDate = QStringLiteral("2026-12-16");
const QString kCj = QStringLiteral("CJ26121610001");
const QString kXs = QStringLiteral("XS26121610001");
const QString kPhone = QStringLiteral("10010001");
const QString kWh = QStringLiteral("100001");
const DocAsker kYes = [](const QString&, const QString&) { return true; };

class Instalments : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        params("cs_shdj=0, cs_kc=0");
    }
    // An approved purchase of qty phones with serials; received: the quantity put on the shelf at once.
    void buy(const QString& no, int qty, int received, const QString& serials) {
        RunSql("insert into jxc_jhd (j_sn, ghs_sn, ck_sn, u_sn, j_jhrq, j_yfje, j_sfje, j_status, a_name, j_jsfs, "
               "j_kmmc) values (?,?,?,?,?,?,?,0,'admin',1,'现金')",
               {no, "100001", kWh, "100001", kDate, qty * 900, 0});
        RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_zje, jh_rksl, "
               "jh_qxsl, jh_dzl, a_name, color_name, g_xlh) values (?,?,900,?,?,0,900,0,?,?,0,1,'admin','黑',?)",
               {no, kPhone, qty, qty * 900, qty * 900, received, serials});
        approve("CJ", no, "jxc_jhd", "j_sn");
    }
    // An approved sale of qty phones with serials, nothing shipped yet.
    void sell(const QString& no, int qty, const QString& serials, int net = 0) {
        RunSql("insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, u_sn, ls_xsrq, ls_yfje, ls_sfje, ls_status, a_name, "
               "ls_jsfs, ls_kmmc) values (?,?,?,?,?,?,0,0,'admin',1,'现金')",
               {no, "100001", kWh, "100001", kDate, net ? net : qty * 1600});
        RunSql("insert into jxc_lsxssp (gl_djh, g_sn, ls_dj, ls_sl, ls_je, ls_zje, ls_cbj, ls_zcb, ls_tax, ls_taxdj, "
               "ls_taxje, ls_dzl, ls_cksl, ls_qxsl, a_name, g_xlh) values (?,?,1600,?,?,?,900,?,0,1600,0,1,0,0,'admin',?)",
               {no, kPhone, qty, qty * 1600, qty * 1600, qty * 900, serials});
        approve("XS", no, "jxc_lsxsd", "gl_djh");
    }
    void approve(const QString& kind, const QString& no, const QString& table, const QString& col) {
        const qint64 id = value("select id from " + table + " where " + col + "=? order by id desc limit 1", {no})
                              .toLongLong();
        const ApprovalOutcome a = ApproveDoc(kind, id, kYes);
        ASSERT_TRUE(a.ok) << kind.toStdString() << " " << a.text.toStdString();
    }
    // Stages the whole open rest of the source, keeps qty and serials of it, saves.
    DocSaveResult ship(InstalmentSide side, const QString& no, const QString& source, int qty,
                       const QString& serials) {
        const Outcome staged = StageWholeSource(side, no, source, kWh);
        EXPECT_TRUE(staged.ok) << staged.text.toStdString();
        const QString table = side == InstalmentSide::Warehousing ? "jxc_rksp" : "jxc_cksp";
        const QString qcol = side == InstalmentSide::Warehousing ? "rk_sl" : "ck_sl";
        RunSql("update " + table + " set " + qcol + "=?, g_xlh=? where gl_djh=?", {qty, serials, no});
        InstalmentHeader h{no, kDate, kWh, "100001", "100001", QStringLiteral(" 分批 ")};
        const DocSaveResult r = SaveInstalmentDoc(side, h);
        EXPECT_TRUE(r.outcome.ok) << r.outcome.text.toStdString();
        return r;
    }
    ApprovalOutcome approveNo(InstalmentSide side, const QString& no) {
        return ApprovePendingDoc(InstalmentKind(side), no);
    }
    // Shelf, book and sold stock of the phone, its goods stock.
    QStringList stock() {
        return QStringList{value("select kc_sl from jxc_kcsp where g_sn=? and ck_sn=?", {kPhone, kWh}),
                           value("select kc_zsl from jxc_kcsp where g_sn=? and ck_sn=?", {kPhone, kWh}),
                           value("select g_kc from jxc_goods where g_sn=?", {kPhone})};
    }
    QList<QStringList> serialStock() {
        return rows("select t_xlh, t_sl from jxc_tkc where g_sn=? order by t_xlh", {kPhone});
    }
};
} // namespace
