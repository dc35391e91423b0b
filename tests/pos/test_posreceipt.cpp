// Receipts printed after payment and again from the reprint window, on the paper the print settings
// choose, read back from the PDF the printer wrote.
#include "core/posprint.h"
#include "dataaccess.h"
#include "defaults.h"
#include "session.h"
#include "settingscache.h"
#include "tillfixture.h"
#include "ui/posprinset.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

namespace {
// Pays for sales, prints their receipts and compares the text with the stored figures. The paper
// width, the titles and the number of copies come from the single settings row in jxc_posprint,
// which the first test writes through the settings window and the last changes by SQL. The
// fixture's printer keeps each job with its template, its preview flag and its text. This helper
// takes the whitespace out of that text, so the checks do not depend on column spacing.
QString squeeze(QString s) {
    return s.remove(QRegularExpression("\\s"));
}

class Receipts : public TillTest {
protected:
    // One point for every 10 spent. The parameters are loaded again after the update, because the
    // cached ones would still carry the old rate.
    void SetUp() override {
        TillTest::SetUp();
        RunSql("update jxc_jfsz set jf_mfje = 10");
        LoadSystemParams();
    }
};
} // namespace

TEST_F(Receipts, SettingsWindowStoresTheRowAndPicksThePaper) {
    login();
    EXPECT_EQ(PosReceiptTemplate(), "posxp"); // a fresh row has no width: wide paper
    modal.expect("TF_PosPrinSet", [this](QDialog& d) {
        // The code of the opener is set only while the window is open from the sale screen, and it
        // is what sets this call apart from the direct one at the end of the test.
        EXPECT_EQ(session().OpenerCode, "posxs");
        EXPECT_TRUE(Drive::find(&d, "chkZjdy")->isEnabled());
        Drive::get<QCheckBox>(&d, "chkZjdy")->setChecked(true);
        // Entry 0 is the narrow paper: it is stored as pp_kd 0 and selects the templates ending in
        // 58.
        Drive::get<QComboBox>(&d, "comKd")->setCurrentIndex(0);
        Drive::get<QLineEdit>(&d, "edtBt1")->setText(QStringLiteral("  一号店 "));
        // Fields left empty are not stored empty: the row below shows 1 for pp_fs and 5 for
        // pp_khs. The title loses its surrounding blanks.
        Drive::get<QLineEdit>(&d, "edtFs")->clear();
        Drive::get<QLineEdit>(&d, "edtKhs")->clear();
        messages.expectInfo(QStringLiteral("保存成功！"));
        Drive::key(Drive::find(&d, "edtBt1"), Qt::Key_F5);
        return d.result();
    });
    menu("mnuPrintSet");
    EXPECT_EQ(session().OpenerCode, "");
    EXPECT_EQ(rows("select pp_zjdy, pp_kd, pp_bt1, pp_bt2, pp_fs, pp_khs, pp_bzxx from jxc_posprint"),
              (QList<QStringList>{
                  {"1", "0", QStringLiteral("一号店"), QStringLiteral("欢迎惠顾"), "1", "5", "1"}}));
    EXPECT_EQ(PosReceiptTemplate(), "posxp58");
    EXPECT_EQ(PosSlipTemplate(), "jbxp58");
    // Follows the switch that was just stored.
    EXPECT_TRUE(PosReceiptTickedByDefault());
    // Opened from elsewhere the switch stays as stored.
    modal.expect("TF_PosPrinSet", [](QDialog& d) {
        EXPECT_FALSE(Drive::find(&d, "chkZjdy")->isEnabled());
        EXPECT_TRUE(Drive::get<QCheckBox>(&d, "chkZjdy")->isChecked());
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comKd")->currentIndex(), 0);
        return int(QDialog::Rejected);
    });
    // Shown without the sale screen's menu, so the opener code is empty and the switch is locked
    // but still displays its stored value.
    WindowRegistry::showModal<TF_PosPrinSet>();
}

TEST_F(Receipts, CombinedMemberSalePrintsEveryVariableAndItsCopies) {
    login();
    // The member signs in before the goods are scanned, so the sale carries the card when it is
    // paid.
    modal.expect("TF_Posxs_Hy", [](QDialog& d) {
        Drive::type(&d, "edtCard", "HY100001");
        Drive::type(&d, "edtPwd", "66");
        Drive::key(Drive::find(&d, "edtPwd"), Qt::Key_F5);
        return d.result();
    });
    Drive::key(input(), Qt::Key_F2);
    scan("860000000000011");
    scan("SJK");
    // Read before payment, while this is still the current sale on the screen.
    const QString no = screen->sale().docNo;
    modal.expect("TF_Posfk", [](QDialog& d) {
        // F10 turns to combined payment, whose parts are then filled in: 1100 + 800 + 135.5 + 88.5
        // = 2124 against 2024 due, which leaves 100 change.
        Drive::key(Drive::find(&d, "edtSfje"), Qt::Key_F10);
        Drive::get<QLineEdit>(&d, "edtXj")->setText("1100");
        Drive::get<QLineEdit>(&d, "edtYhk")->setText("800");
        Drive::get<QLineEdit>(&d, "edtDjq")->setText("135.5");
        Drive::get<QLineEdit>(&d, "edtCzk")->setText("88.5");
        Drive::key(Drive::find(&d, "edtXj"), Qt::Key_F4);
        Drive::get<QSpinBox>(&d, "spinCopies")->setValue(2);
        Drive::click(&d, "btnOK");
        return d.result();
    });
    Drive::key(input(), Qt::Key_F5);
    ASSERT_EQ(value("select pos_zffs from jxc_posxsd where gl_djh=?", {no}), "5");
    // One job per copy, both with the same text. The settings row is untouched here, so the wide
    // template is used.
    ASSERT_EQ(printer->jobs.size(), 2);
    EXPECT_EQ(printer->jobs[0].templateFile, "posxp.vrt");
    EXPECT_FALSE(printer->jobs[0].preview);
    EXPECT_EQ(printer->text(0), printer->text(1));

    const QString t = squeeze(printer->text(0));
    const QString customer = value("select kh_name from jxc_khxx where kh_sn=?", {GetDefaultCustomerSn()});
    const QString salesman = value("select u_name from jxc_user where u_sn='100001'");
    // 2024 earns 202 points on 120: the total printed is the member's new total, once.
    for (const QString& part : {value("select pp_bt1 from jxc_posprint"),
                                QStringLiteral("欢迎惠顾"),
                                QStringLiteral("单号：") + no,
                                QStringLiteral("时间：2026-12-1610:00:00"),
                                QStringLiteral("收银员：") + salesman,
                                QStringLiteral("客户：") + customer,
                                QStringLiteral("华为手机11999.001999.00"),
                                QStringLiteral("手机壳125.0025.00"),
                                QStringLiteral("合计22024.00"),
                                QStringLiteral("应付：2024.00"),
                                QStringLiteral("实收：2024.00"),
                                QStringLiteral("付款：2124.00"),
                                QStringLiteral("找零：100.00"),
                                QStringLiteral("抹零：0.00"),
                                QStringLiteral("联合结账"),
                                QStringLiteral("会员：HY100001"),
                                QStringLiteral("卡余额：0.00"),
                                QStringLiteral("本次积分：202"),
                                QStringLiteral("累计积分：322"),
                                QStringLiteral("备注：联合结账:2024"),
                                value("select pp_jz1 from jxc_posprint").remove(' '),
                                value("select pp_jz2 from jxc_posprint").remove(' ')})
        EXPECT_TRUE(t.contains(squeeze(part))) << part.toStdString() << "\n" << t.toStdString();
}

TEST_F(Receipts, ReprintListsTodaysPaidReceiptsWithTheMembersFiguresOfNow) {
    const QString cash = payCash({"SJK"}, "30");
    // Spends 50 and so earns 5 points, which are stored with the sale on top of the member's 120.
    const QString member = payCash({"SJK", "SJK"}, "50", "HY100001");
    // Neither a held sale nor yesterday's receipt is offered.
    RunSql("insert into jxc_posxsd (gl_djh, pos_xsrq, pos_yfje, pos_sfje, pos_note, a_name) values "
           "('XS26121610009', '2026-12-16', 25, 0, 'gd', 'admin')");
    RunSql("insert into jxc_posxsd (gl_djh, pos_xsrq, pos_yfje, pos_sfje, pos_note, a_name) values "
           "('XS26121510001', '2026-12-15 18:00:00', 25, 25, '', 'admin')");
    // Changes the member after the sale, to tell figures read at reprint from those kept with the
    // sale: the balance must print as 12.50, the points total must not become 500.
    RunSql("update jxc_hyxx set hy_jf = 500, hy_zhje = 12.5 where hy_sn = '100002'");
    RunSql("update jxc_posprint set pp_kd = 0");
    login();
    modal.expect("TF_Posxp_Bd", [&](QDialog& d) {
        auto* docs = Drive::get<QTableWidget>(&d, "gridDocs");
        // Two receipts are left, the later one on top, and the footer adds them up: 25 + 50 = 75.
        EXPECT_EQ(docs->rowCount(), 2);
        EXPECT_EQ(docs->item(0, 0)->text(), member);
        EXPECT_EQ(docs->item(0, 2)->text(), "HY100001");
        EXPECT_EQ(docs->item(1, 0)->text(), cash);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblDocsFooter")->text(),
                  QStringLiteral("记录数：2    应付金额：75.00"));
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblDetail")->text(),
                  QStringLiteral("单据 ") + member + QStringLiteral(" 的详细信息"));
        // The same case scanned twice stays as two lines of one piece each.
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblLinesFooter")->text(),
                  QStringLiteral("记录数：2    数量：2    金额：50.00"));
        // The first receipt is already selected when the window opens, so F5 prints the member's
        // sale; the second is printed only after its row is made current.
        Drive::key(docs, Qt::Key_F5);
        docs->setCurrentCell(1, 0);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblLinesFooter")->text(),
                  QStringLiteral("记录数：1    数量：1    金额：25.00"));
        Drive::click(&d, "btnPrint");
        return int(QDialog::Rejected);
    });
    menu("mnuReprint");
    ASSERT_EQ(printer->jobs.size(), 2);
    // A reprint goes through the preview, unlike the receipt printed at payment.
    EXPECT_TRUE(printer->jobs[0].preview);
    EXPECT_EQ(printer->jobs[0].templateFile, "posxp58.vrt");
    const QString withMember = squeeze(printer->text(0));
    EXPECT_TRUE(withMember.contains(QStringLiteral("会员：HY100001"))) << withMember.toStdString();
    EXPECT_TRUE(withMember.contains(QStringLiteral("卡余额：12.50")));
    EXPECT_TRUE(withMember.contains(QStringLiteral("累计积分：125"))); // 120 + 5 as stored with the sale
    // A sale without member prints its member fields empty.
    const QString plain = squeeze(printer->text(1));
    // With the spacing gone, the four captions stand directly behind one another when nothing is
    // printed between them.
    EXPECT_TRUE(plain.contains(QStringLiteral("会员：卡余额：本次积分：累计积分："))) << plain.toStdString();
    EXPECT_TRUE(plain.contains(QStringLiteral("现金结账")));
}
