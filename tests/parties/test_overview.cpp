// The overview pages of suppliers, customers and salesmen: the partner's approved documents and
// their lines, the amounts, the warehouse restriction, the links with their rights, and the note and
// contact records of the second tab.
#include "core/zhgl.h"
#include "mainform.h"
#include "partytest.h"
#include "programfolder.h"
#include "zhgl.h"
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableView>

namespace {
QString label(QWidget* w, const char* name) {
    return Drive::get<QLabel>(w, name)->text();
}
// Collects one field of every row in display order, so comparing the result checks the number of
// rows and their order along with the values.
QStringList column(ListModel& m, const QString& field) {
    QStringList out;
    for (int r = 0; r < m.rowCount(); ++r)
        out << m.text(r, field);
    return out;
}
} // namespace

// Gives supplier 100001 three documents that differ in approval and warehouse, so that each filter
// of the pages changes the list and the sums in a visible way. All three also carry employee
// 100001, which the salesman page relies on.
class OverviewPages : public PartyTest {
protected:
    void SetUp() override {
        PartyTest::SetUp();
        RunSql("insert into jxc_goods (g_sn, g_name, dw_name) values ('10000001', ?, ?)",
               {QStringLiteral("手机"), QStringLiteral("部")});
        // Supplier 100001: an approved receipt in the main warehouse, an approved return in the parts
        // warehouse, a pending receipt.
        RunSql("insert into jxc_jhd (j_sn, j_status, ghs_sn, ck_sn, u_sn, j_yfje, j_sfje) values "
               "('CJ26121610001', 1, '100001', '100001', '100001', 1234.5, 1000)");
        RunSql("insert into jxc_thd (gl_djh, th_status, ghs_sn, ck_sn, u_sn, th_yfje, th_sfje) values "
               "('CT26121610001', 1, '100001', '100002', '100001', 0, 0.5)");
        RunSql("insert into jxc_jhd (j_sn, j_status, ghs_sn, ck_sn, u_sn, j_yfje, j_sfje) values "
               "('CJ26121610002', 0, '100001', '100001', '100001', 99, 0)");
        // The receipt's single line: 2 pieces at 617.25 make the 1234.5 of its header. The return
        // has no lines, so an empty line list can be told apart from this one.
        RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_sl, jh_dj, jh_je, jh_tax, jh_taxdj, jh_taxje, jh_zje) "
               "values "
               "('CJ26121610001', '10000001', 2, 617.25, 1234.5, 0, 617.25, 0, 1234.5)");
        // Two current-account rows on different days. The page must show the later one, .5, and
        // neither the 7 of the first day nor the sum of 7.5.
        RunSql("insert into jxc_ysyfk (k_type, k_ghskh, k_rq, k_ljje) values ('ghs', '100001', '2026-12-01', "
               "7)");
        RunSql("insert into jxc_ysyfk (k_type, k_ghskh, k_rq, k_ljje) values ('ghs', '100001', '2026-12-16', "
               "0.5)");
    }
};

TEST_F(OverviewPages, AmountsShowAtMostTwoDecimalsWithoutLeadingZero) {
    // Zeros are not padded, so 1000 and 1234.5 stay as they are, and the leading zero goes even
    // behind a minus sign. A plain 0 keeps its digit, and 12.345 is rounded up to 12.35.
    const std::pair<const char*, const char*> cases[] = {{"1234.5", "1234.5"}, {"0.5", ".5"},
                                                         {"0", "0"},           {"-0.25", "-.25"},
                                                         {"12.345", "12.35"},  {"1000", "1000"}};
    for (const auto& [in, out] : cases)
        EXPECT_EQ(HeaderAmountText(Decimal::fromString(in)), out) << in;
}

TEST_F(OverviewPages, SupplierPageListsApprovedDocumentsLinesAndBalance) {
    // The preview takes its template from the program's report folder, so the purchase templates
    // are copied there first. QFile::copy does not overwrite, so a template already in place
    // stays.
    QDir().mkpath(ProgramPath("report"));
    const QDir src(QStringLiteral(VD_REPORT_SOURCE_DIR));
    for (const QString& f : src.entryList({"cg*.vrt"}, QDir::Files))
        QFile::copy(src.filePath(f), ProgramPath("report/" + f));
    TF_MainForm form;
    form.FormActivate();
    modal.expect("TF_GhsZhgl", [this](QDialog& w) {
        auto& page = static_cast<TOverviewPage&>(w);
        EXPECT_EQ(label(&w, "lName"), QStringLiteral("普通供货商"));
        EXPECT_EQ(session().CurSupplierSn, "100001");
        // The pending receipt CJ26121610002 is left out. Its 99 is therefore missing from the
        // first amount, while the second adds the payments of both approved documents: 1000 + 0.5
        // = 1000.5.
        EXPECT_EQ(column(page.list(), "djh"), (QStringList{"CJ26121610001", "CT26121610001"}));
        EXPECT_EQ(column(page.list(), "zflx"),
                  (QStringList{QStringLiteral("进货单"), QStringLiteral("退货单")}));
        EXPECT_EQ(page.footerText("djh"), QStringLiteral("记录数：2"));
        EXPECT_EQ(column(page.lines(), "g_name"), (QStringList{QStringLiteral("手机")}));
        EXPECT_EQ(label(&w, "lAmount1"), "1234.5");
        EXPECT_EQ(label(&w, "lAmount2"), "1000.5");
        EXPECT_EQ(label(&w, "lAmount3"), ".5");
        // A click on the return shows its lines (none here); the preview prints the stored document.
        page.selectWhere("djh", "CT26121610001");
        page.showLines();
        EXPECT_EQ(page.lines().rowCount(), 0);
        // The signal is sent with an invalid index, so the preview has to go by the list's current
        // row, the return selected just above. That is why the template checked at the end is
        // cgth.vrt.
        emit Drive::get<QTableView>(&w, "gridDocs")->doubleClicked(QModelIndex());
        EXPECT_EQ(printing.jobs.size(), 1);
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu5_Btn1");
    ASSERT_EQ(printing.jobs.size(), 1);
    EXPECT_TRUE(printing.jobs[0].preview);
    EXPECT_TRUE(printing.jobs[0].templateFile.endsWith("cgth.vrt"))
        << printing.jobs[0].templateFile.toStdString();
}

TEST_F(OverviewPages, RestrictedOperatorSeesOnlyHisWarehousesDocuments) {
    // He gets every right, so whatever is missing from the page is due to the warehouse
    // restriction alone.
    addOperator("100007", "li", QString(40, '1'));
    // Enters the operator in the parts warehouse's list, and cs_cgyh then switches the restriction
    // on. The receipt lies in the main warehouse and disappears from the list and the sums: the
    // first amount falls to 0, the second to the return's .5.
    RunSql("update jxc_ckxx set ck_asn = '100001,100007,' where ck_sn = '100002'");
    SysParams().cs_cgyh = "1";
    loginAs("li");
    TF_GhsZhgl& page = WindowRegistry::get<TF_GhsZhgl>();
    page.show();
    EXPECT_EQ(column(page.list(), "djh"), (QStringList{"CT26121610001"}));
    EXPECT_EQ(label(&page, "lAmount1"), "0");
    EXPECT_EQ(label(&page, "lAmount2"), ".5");
    page.hide();
}

TEST_F(OverviewPages, ListLinkChecksTheListsRightFirst) {
    addOperator("100007", "li", QString(40, '0'));
    loginAs("li");
    TF_GhsZhgl& page = WindowRegistry::get<TF_GhsZhgl>();
    page.show();
    messages.expectInfo(QStringLiteral("您没有权限进行供货商管理！"));
    Drive::click(&page, "btnList");
    messages.verify();
    // The page stays open while the operator changes. The same button now opens the list, so the
    // right is looked up at the click and not when the page is shown.
    loginAs("admin");
    modal.expect("TF_Ghsgl", [](QDialog&) { return int(QDialog::Rejected); });
    Drive::click(&page, "btnList");
    page.hide();
}

TEST_F(OverviewPages, PickPanelFindsAPartnerAndTheSecondTabKeepsNoteAndContacts) {
    RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kt_sn, kh_forbid) values ('100002', ?, 'HQ', "
           "'1001', 0)",
           {QStringLiteral("华强")});
    // One sale of 80 for the new customer, with one line. The default customer has no documents,
    // so the filled list after the pick proves that the page has moved to the other partner.
    RunSql("insert into jxc_lsxsd (gl_djh, ls_status, kh_sn, ck_sn, u_sn, ls_yfje, ls_sfje) values "
           "('XS26121610001', 1, '100002', '100001', '100001', 80, 80)");
    RunSql("insert into jxc_goodslist (gl_djh, g_sn, gl_sl, gl_dj, gl_zje) values ('XS26121610001', "
           "'10000001', 1, 80, 80)");
    TF_Khzhgl& page = WindowRegistry::get<TF_Khzhgl>();
    page.show();
    EXPECT_EQ(label(&page, "lName"), QStringLiteral("普通客户"));
    EXPECT_EQ(page.list().rowCount(), 0);
    EXPECT_EQ(label(&page, "lAmount3"), "0");

    // The key is typed in lower case and matches the short code HQ. Typing opens the pick panel,
    // F5 takes the found customer, and the panel closes again.
    setText(&page, "tkey", "hq");
    EXPECT_FALSE(Drive::find(&page, "pnlPick")->isHidden());
    EXPECT_EQ(page.pickList().rowCount(), 1);
    Drive::key(&page, Qt::Key_F5);
    EXPECT_TRUE(Drive::find(&page, "pnlPick")->isHidden());
    EXPECT_EQ(session().CurCustomerSn, "100002");
    EXPECT_EQ(column(page.list(), "fktype"), (QStringList{QStringLiteral("销售单")}));
    EXPECT_EQ(column(page.lines(), "zje"), (QStringList{"80"}));
    EXPECT_EQ(label(&page, "lAmount3"), "0.00") << "no current-account row";

    Drive::get<QTabWidget>(&page, "pageControl")->setCurrentIndex(1);
    // The blanks around the note are removed on saving.
    Drive::get<QPlainTextEdit>(&page, "tNote")->setPlainText(QStringLiteral("  月结客户 "));
    Drive::click(&page, "btnSaveNote");
    EXPECT_EQ(value("select kh_note from jxc_khxx where kh_sn = '100002'"), QStringLiteral("月结客户"));

    modal.expect("TF_Khlx_Add", [this](QDialog& d) {
        EXPECT_EQ(Drive::get<QDateEdit>(&d, "tDate")->date(), QDate(2026, 12, 16));
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comUser")->currentText(), QStringLiteral("默认员工"));
        messages.expectInfo(QStringLiteral("联系内容必须填写！"));
        // Content made of blanks counts as empty and is refused, and the dialog stays open for the
        // second attempt. The comma typed there is stored as a full-width one.
        Drive::get<QPlainTextEdit>(&d, "tContent")->setPlainText("   ");
        Drive::click(&d, "btnOK");
        messages.verify();
        Drive::get<QPlainTextEdit>(&d, "tContent")->setPlainText(QStringLiteral("谈价格,下周回访"));
        Drive::click(&d, "btnOK");
        return d.result();
    });
    Drive::click(&page, "btnRecAdd");
    // The record belongs to the customer picked above and to the employee preset in the dialog.
    // Its date is the one the dialog opened with, 2026-12-16, so the test needs the program's date
    // to be fixed on that day.
    EXPECT_EQ(rows("select lx_rq, lx_note, u_sn, kh_sn from jxc_khlx"),
              (QList<QStringList>{{"2026-12-16", QStringLiteral("谈价格，下周回访"), "100001", "100002"}}));
    EXPECT_EQ(label(&page, "lRecordsFooter"), QStringLiteral("记录数：1"));

    modal.expect("TF_Khlx_Modi", [](QDialog& d) {
        EXPECT_EQ(Drive::get<QPlainTextEdit>(&d, "tContent")->toPlainText(),
                  QStringLiteral("谈价格，下周回访"));
        Drive::get<QDateEdit>(&d, "tDate")->setDate(QDate(2026, 12, 18));
        Drive::click(&d, "btnOK");
        return d.result();
    });
    Drive::click(&page, "btnRecModi");
    EXPECT_EQ(value("select lx_rq from jxc_khlx"), "2026-12-18");

    messages.expectAsk(QStringLiteral("您确定要删除该联系信息吗！"), true);
    Drive::click(&page, "btnRecDele");
    EXPECT_EQ(value("select count(*) from jxc_khlx"), "0");
    EXPECT_EQ(page.records().rowCount(), 0);
    // No dialog is registered for this click, because the list has just become empty and the
    // button must return without opening one.
    Drive::click(&page, "btnRecModi"); // nothing to edit: no dialog
    page.hide();
}

// The list has one row per kind of document and not per document, so the two receipts share the
// first row.
TEST_F(OverviewPages, SalesmanPageSumsEveryDocumentOfTheEmployee) {
    TF_Ywygl& page = WindowRegistry::get<TF_Ywygl>();
    page.show();
    EXPECT_EQ(label(&page, "lName"), QStringLiteral("默认员工"));
    EXPECT_EQ(column(page.list(), "zflx"),
              (QStringList{QStringLiteral("采购进货"), QStringLiteral("采购退货")}));
    // 1234.5 of the approved receipt, 99 of the pending one and 0 of the return make 1333.5. The
    // supplier page leaves the 99 out.
    EXPECT_EQ(label(&page, "lAmount1"), "1333.5") << "the pending receipt counts too";
    EXPECT_EQ(label(&page, "lAmount2"), "0");

    Drive::get<QTabWidget>(&page, "pageControl")->setCurrentIndex(1);
    // Follows the same course as the customer's contact records: empty content is refused, and the
    // second save writes the row with the preset date and the employee of the page.
    modal.expect("TF_Ywyrz_Add", [this](QDialog& d) {
        messages.expectInfo(QStringLiteral("日志内容必须填写！"));
        Drive::click(&d, "btnOK");
        messages.verify();
        Drive::get<QPlainTextEdit>(&d, "tContent")->setPlainText(QStringLiteral("拜访客户"));
        Drive::click(&d, "btnOK");
        return d.result();
    });
    Drive::click(&page, "btnRecAdd");
    EXPECT_EQ(rows("select rz_rq, rz_note, u_sn from jxc_ywyrz"),
              (QList<QStringList>{{"2026-12-16", QStringLiteral("拜访客户"), "100001"}}));
    EXPECT_EQ(session().PickedKey, "100001");
    page.hide();
}
