#include "cgth.h"
#include "core/cgth.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "jthcx.h"
#include "jthcx_search.h"
#include "mainform.h"
#include "menuregistry.h"
#include "programfolder.h"
#include "purchasefixture.h"
#include "report.h"
#include "returnfixture.h"
#include "session.h"
#include "uikit.h"
#include "windowcatalog.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTableView>

namespace {
const QString kReturn = QStringLiteral("CT26121610001");

// A save dialog that answers with a fixed path and remembers the filter it was shown.
class SavingFiles : public FileChooser {
public:
    QString saveFile(QWidget*, const QString&, const QString&, const QString& filter) override {
        seenFilter = filter;
        return path;
    }
    QString path, seenFilter;
};

class PurchaseQueryWindow : public PurchaseTest {
protected:
    void SetUp() override {
        PurchaseTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
    }
    void TearDown() override {
        ClearMenuWindows();
        PurchaseTest::TearDown();
    }
    // The receipt, and a return of IMEI-B and four cases approved from it.
    void receiveAndReturn() {
        ApprovedReceiptForReturns(messages);
        AddReturnLine(kReturn, "10010001", 1, 1000, "IMEI-B");
        AddReturnLine(kReturn, "10010002", 4, 5);
        RunSql(
            "insert into jxc_thd (gl_djh, ghs_sn, ck_sn, th_thrq, th_yfje, th_sfje, u_sn, th_note, a_name, "
            "th_status, th_jsfs, th_hkje, th_kmmc, th_qk) values (?, '100001', '100001', '2026-12-16', "
            "-1020, "
            "-1020, '100001', '', 'admin', 0, 1, 0, '现金', 0)",
            {kReturn});
        ASSERT_TRUE(purchasing::CheckReturnDj(kReturn).ok);
    }
    // Opens the query through its main-window button and runs the script in it.
    void throughMenu(const std::function<void(QDialog&, TF_Jthcx&)>& script) {
        TF_MainForm form;
        bool ran = false;
        modal.expect("TF_Jthcx", [&](QDialog& d) {
            ran = true;
            script(d, static_cast<TF_Jthcx&>(d));
            return int(QDialog::Rejected);
        });
        Drive::click(&form, "btn_Menu1_Btn4");
        ASSERT_TRUE(ran);
    }
    static void select(QDialog& d, TF_Jthcx& w, const QString& no) {
        for (int r = 0; r < w.documents().rowCount(); ++r)
            if (w.documents().text(r, "gl_djh") == no) {
                Drive::get<QTableView>(&d, "gridDocs")->setCurrentIndex(w.documents().index(r, 0));
                return;
            }
        ADD_FAILURE() << "no document " << no.toStdString();
    }
    static void setView(QDialog& d, int v) { Drive::get<QComboBox>(&d, "comView")->setCurrentIndex(v); }
    static void kind(QDialog& d, const QString& code) {
        for (QAction* a : Drive::get<QMenu>(&d, "menuFilter")->actions())
            if (a->objectName() == "actKind_" + code) a->trigger();
    }
};
} // namespace

// The three views from the main-window button: the documents with the ledger rows of the chosen one,
// the totals per goods netting the return with the goods' rows below, the detail; the kind filter and
// the advanced search narrow them, and the actions of the document table refuse elsewhere.
TEST_F(PurchaseQueryWindow, ViewsSearchAndFilters) {
    receiveAndReturn();
    params("cs_barunique=1");
    throughMenu([&](QDialog& d, TF_Jthcx& w) {
        EXPECT_EQ(w.view(), 0);
        ASSERT_EQ(w.documents().rowCount(), 2);
        EXPECT_EQ(w.currentNumber(), "CJ26121610001");
        EXPECT_EQ(w.documentLines().rowCount(), 2);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblDocLines")->text(), QStringLiteral("CJ26121610001  普通供货商"));
        select(d, w, kReturn);
        EXPECT_EQ(w.documentLines().rowCount(), 2);
        EXPECT_EQ(w.documentLines().text(0, "gl_sl"), "-1");
        EXPECT_TRUE(Drive::get<QPushButton>(&d, "btnPay")->isVisibleTo(&d));

        setView(d, 1);
        ListModel& totals = w.page(1);
        ASSERT_EQ(totals.rowCount(), 2);
        EXPECT_EQ(totals.text(0, "g_sn"), "10010001");
        EXPECT_EQ(totals.text(0, "sl"), "1");
        EXPECT_EQ(totals.text(1, "sl"), "6");
        EXPECT_EQ(w.goodsRows().rowCount(), 2);
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblSumRows")->text(), QStringLiteral("手机"));
        EXPECT_EQ(w.currentNumber(), "CJ26121610001");
        // The document table's actions are refused here.
        messages.expectInfo(QStringLiteral("取消审核操作只能在“单据表”进行。"));
        Drive::click(&d, "btnUnapprove");
        messages.expectInfo(QStringLiteral("付款只能在“单据表”进行！"));
        Drive::click(&d, "btnPay");

        setView(d, 2);
        EXPECT_EQ(w.page(2).rowCount(), 4);
        kind(d, "ct");
        EXPECT_EQ(w.page(2).rowCount(), 2);
        EXPECT_EQ(w.currentNumber(), kReturn);
        kind(d, "qk");
        EXPECT_EQ(w.page(2).rowCount(), 0);
        kind(d, "all");

        // The advanced search: its supplier text becomes the key, so a number matches too.
        setView(d, 0);
        modal.expect("TF_Cgth_Zdth_Search", [](QDialog& s) {
            EXPECT_EQ(Drive::get<QComboBox>(&s, "comCk")->currentText(), QStringLiteral("所有仓库"));
            EXPECT_EQ(Drive::get<QComboBox>(&s, "comOper")->currentText(), QStringLiteral("所有操作员"));
            Drive::get<QLineEdit>(&s, "tGhs")->setText(" CT2612 ");
            Drive::click(&s, "btnQuery");
            return s.result();
        });
        Drive::click(&d, "btnAdvanced");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tKey")->text(), "CT2612");
        ASSERT_EQ(w.documents().rowCount(), 1);
        EXPECT_EQ(w.currentNumber(), kReturn);
        // Typed in the key field, Enter searches.
        Drive::get<QLineEdit>(&d, "tKey")->clear();
        Drive::type(&d, "tKey", QStringLiteral("普通"));
        Drive::key(Drive::get<QLineEdit>(&d, "tKey"), Qt::Key_Return);
        EXPECT_EQ(w.documents().rowCount(), 2);
    });
    messages.verify();
    modal.verify();
}

// Every refusal of the query's "取消审核": the document stays approved and listed.
TEST_F(PurchaseQueryWindow, UnapprovalRefusals) {
    receiveAndReturn();
    const QString receipt = kReturnTestReceipt;
    const QString rights = value("select cggl from jxc_role where r_sn=?", {session().CurRoleSn});
    QString without7 = rights;
    without7[6] = QLatin1Char('0');
    struct Case {
        const char* name;
        QString doc;
        QStringList setUp, tearDown;
        QString text;
    };
    const QList<Case> cases{
        {"return without the return right",
         kReturn,
         {"update jxc_role set cggl='" + without7 + "'"},
         {"update jxc_role set cggl='" + rights + "'"},
         QStringLiteral("您没有取消审核采购退货单的权限！")},
        {"return whose serial is in stock again",
         kReturn,
         {"update jxc_tkc set t_sl=1 where t_xlh='IMEI-B'"},
         {"update jxc_tkc set t_sl=0 where t_xlh='IMEI-B'"},
         QStringLiteral("该单据CT26121610001中的串号“IMEI-B”已经重新入库，不能取消审核！")},
        {"receipt with a serial returned",
         receipt,
         {},
         {},
         QStringLiteral("该单据CJ26121610001中的串号“IMEI-B”已经出库，不能取消审核！")},
        {"receipt with a cancelled rest",
         receipt,
         {"update jxc_jhsp set jh_qxsl=1 where g_sn='10010002'"},
         {"update jxc_jhsp set jh_qxsl=0"},
         QStringLiteral("该单据CJ26121610001已取消入库，不能取消审核！")},
        {"receipt with goods warehoused",
         receipt,
         {"insert into jxc_rksp (gl_djh, j_sn, g_sn, rk_sl) values ('RK26121610001', 'CJ26121610001', "
          "'10010002', 1)"},
         {"delete from jxc_rksp"},
         QStringLiteral(
             "该单据CJ26121610001已有入库信息，不能取消审核！\r\n\r\n请在商品入库单中删除该单据的所有信息，"
             "\r\n\r\n然后再取消审核！")},
        {"return before a stocktake",
         kReturn,
         {"insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn) values ('pd', 'PD26121610001', "
          "'2026-12-16 18:00:00', '10010002', '100001')"},
         {"delete from jxc_goodslist where gl_flag='pd'"},
         QStringLiteral(
             "在此单据‘CT26121610001’之后已做过库存盘点单，\r\n\r\n单号为：【PD26121610001】，\r\n\r\n"
             "在库存盘点单之前的单据不能取消审核！")},
    };
    throughMenu([&](QDialog& d, TF_Jthcx& w) {
        ASSERT_EQ(w.documents().rowCount(), 2);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            for (const QString& s : c.setUp)
                RunSql(s);
            select(d, w, c.doc);
            messages.expectInfo(c.text);
            Drive::click(&d, "btnUnapprove");
            EXPECT_EQ(w.documents().rowCount(), 2);
            for (const QString& s : c.tearDown)
                RunSql(s);
        }
        EXPECT_EQ(value("select j_status from jxc_jhd"), "1");
        EXPECT_EQ(value("select th_status from jxc_thd"), "1");
        // Without either approval right the button is off.
        RunSql("update jxc_role set cggl=?", {QString(rights).replace(5, 2, "00")});
        w.activateAgain();
        EXPECT_FALSE(Drive::get<QPushButton>(&d, "btnUnapprove")->isEnabled());
        EXPECT_FALSE(Drive::get<QPushButton>(&d, "btnWhole")->isEnabled());
        Drive::click(&d, "btnUnapprove");
        RunSql("update jxc_role set cggl=?", {rights});
    });
    messages.verify();
}

// "整单退货" from the query: a return number is refused; the receipt, partly returned already, is
// staged in the purchase return window with only its rest, saved there and marked returned whole.
TEST_F(PurchaseQueryWindow, WholeReturnAfterAPartialReturn) {
    receiveAndReturn();
    throughMenu([&](QDialog& d, TF_Jthcx& w) {
        select(d, w, kReturn);
        messages.expectInfo(QStringLiteral("单据CT26121610001不能退货，只有“CJ”开头的单据才能退货！"));
        Drive::click(&d, "btnWhole");

        // Lines left on the return window's entry page are saved or dropped first.
        select(d, w, kReturnTestReceipt);
        const QString next = QStringLiteral("CT26121610002");
        AddReturnLine(next, "10010002", 1, 5);
        messages.expectInfo(QStringLiteral("请先保存本次的退货单据！"));
        Drive::click(&d, "btnWhole");
        RunSql("delete from jxc_thsp where gl_djh=?", {next});

        bool shown = false;
        modal.expect("TF_Cgth", [&](QDialog& r) {
            shown = true;
            auto& cgth = static_cast<TF_Cgth&>(r);
            EXPECT_EQ(Drive::get<QLineEdit>(&r, "tghs")->text(), QStringLiteral("普通供货商"));
            EXPECT_FALSE(Drive::get<QLineEdit>(&r, "tghs")->isEnabled());
            EXPECT_EQ(Drive::get<QLineEdit>(&r, "tyfje")->text(), "1030.00");
            EXPECT_EQ(Drive::get<QLineEdit>(&r, "tsfje")->text(), "1030.00");
            EXPECT_EQ(
                rows("select g_sn, th_sl, th_zje, g_xlh from jxc_thsp where gl_djh=? order by id",
                     {cgth.docNo()}),
                (QList<QStringList>{{"10010001", "1", "1000", "IMEI-A\r\n"}, {"10010002", "6", "30", ""}}));
            EXPECT_EQ(cgth.lines().rowCount(), 2);
            messages.expectAsk(QStringLiteral("处于“未审核”状态的退货单"), true, true);
            Drive::click(&r, "btnSave");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnWhole");
        ASSERT_TRUE(shown);
        EXPECT_EQ(rows("select j_th, j_dhdid from jxc_jhd"), (QList<QStringList>{{"1", "CT26121610002"}}));
        EXPECT_EQ(value("select th_status from jxc_thd where gl_djh='CT26121610002'"), "0");
        // The receipt went back whole once: not again.
        select(d, w, kReturnTestReceipt);
        messages.expectInfo(QStringLiteral("该单据已经进行过整单退货，不能重复退货！"));
        Drive::click(&d, "btnWhole");
    });
    messages.verify();
    modal.verify();
}

// "打印" and "导出" of each view and "查看单据": the document list and the totals through the window's own
// layouts with the period, the detail through its template, a document through its kind's template.
TEST_F(PurchaseQueryWindow, PrintsExportsAndShowsTheDocument) {
    receiveAndReturn();
    RecordingReportPrinting printing;
    SetReportPrinting(&printing);
    QDir().mkpath(ProgramPath("report"));
    for (const char* stem : {"jthmxb", "cgjh", "cgth"})
        QFile::copy(QStringLiteral(VD_SOURCE_ROOT "/report/") + stem + ".vrt",
                    ProgramPath(QStringLiteral("report/") + stem + ".vrt"));
    SavingFiles files;
    SetUiSeams({nullptr, nullptr, &files});
    throughMenu([&](QDialog& d, TF_Jthcx& w) {
        Drive::click(&d, "btnPrint");
        ASSERT_EQ(printing.jobs.size(), 1);
        QString text = printing.jobs.last().document.plainText();
        EXPECT_TRUE(text.contains(QStringLiteral("采购进货单据表")));
        EXPECT_TRUE(text.contains(QStringLiteral("查询日期：2026-11-01 至 2026-12-16")));
        EXPECT_TRUE(text.contains(QStringLiteral("应付金额合计：1030.00元"))) << text.toStdString();

        setView(d, 1);
        Drive::click(&d, "btnPrint");
        ASSERT_EQ(printing.jobs.size(), 2);
        text = printing.jobs.last().document.plainText();
        EXPECT_TRUE(text.contains(QStringLiteral("商品采购进货汇总表")));
        EXPECT_TRUE(text.contains(QStringLiteral("记录数：2")));

        setView(d, 2);
        Drive::click(&d, "btnPrint");
        ASSERT_EQ(printing.jobs.size(), 3);
        EXPECT_TRUE(printing.jobs.last().templateFile.endsWith("jthmxb.vrt"));
        EXPECT_EQ(printing.jobs.last().variables.value("date1"), "2026-11-01");
        EXPECT_TRUE(
            printing.jobs.last().document.plainText().contains(QStringLiteral("商品采购进退货明细表")));
        // The detail exports at once, to an Excel file chosen in the save dialog.
        files.path = folder->path() + "/detail.xlsx";
        Drive::click(&d, "btnExport");
        EXPECT_EQ(files.seenFilter, "(*.xls)");
        EXPECT_TRUE(QFile::exists(files.path));

        // From the detail the document of the row chosen; from the list the one chosen there.
        Drive::click(&d, "btnView");
        ASSERT_EQ(printing.jobs.size(), 4);
        EXPECT_TRUE(printing.jobs.last().templateFile.endsWith("cgjh.vrt"));
        setView(d, 0);
        select(d, w, kReturn);
        Drive::click(&d, "btnView");
        ASSERT_EQ(printing.jobs.size(), 5);
        EXPECT_TRUE(printing.jobs.last().templateFile.endsWith("cgth.vrt"));
    });
    SetReportPrinting(nullptr);
    static FileChooser plain;
    SetUiSeams({nullptr, nullptr, &plain});
    messages.verify();
}

// "采购付款" pays the chosen receipt in the single-document payment: the table is read again with the
// amount paid later and nothing owing, and the receipt's approval then stays while the payment does.
TEST_F(PurchaseQueryWindow, PaysTheChosenReceipt) {
    ApprovedReceiptForReturns(messages);
    RunSql("update jxc_jhd set j_sfje=2000");
    params("cs_barunique=1");
    throughMenu([&](QDialog& d, TF_Jthcx& w) {
        ASSERT_EQ(w.documents().rowCount(), 1);
        EXPECT_EQ(w.documents().text(0, "wfje"), "50");
        modal.expect("TF_Yfkgl_Fk", [&](QDialog& p) {
            EXPECT_EQ(Drive::get<QLabel>(&p, "lblDjh")->text(), kReturnTestReceipt);
            EXPECT_EQ(Drive::get<QLineEdit>(&p, "tje")->text(), "50.00");
            Drive::click(&p, "btnSave");
            return p.result();
        });
        Drive::click(&d, "btnPay");
        ASSERT_EQ(w.documents().rowCount(), 1);
        EXPECT_EQ(w.documents().text(0, "hkje"), "50");
        EXPECT_EQ(w.documents().text(0, "wfje"), "0");
        messages.expectInfo(QStringLiteral("该单据CJ26121610001已有付款记录，不能取消审核！"), true);
        Drive::click(&d, "btnUnapprove");
        EXPECT_EQ(value("select j_status from jxc_jhd"), "1");
    });
    messages.verify();
    modal.verify();
}

// The contract of the chosen receipt (with contracts switched on) and the serials of the chosen ledger
// row go to their viewers, which get them handed over and find the hand-over empty again afterwards.
TEST_F(PurchaseQueryWindow, ContractAndSerialViewers) {
    ApprovedReceiptForReturns(messages);
    RunSql("update jxc_jhd set ht_sn='HT0001'");
    params("cs_ht=1");
    QStringList seen;
    RegisterMenuWindow("TF_Htgl_Chakan", [&] {
        seen << "chakan:" + session().ContextCode;
        return int(QDialog::Accepted);
    });
    RegisterMenuWindow("TF_Ckxlh", [&] {
        seen << "ckxlh:" + session().PickedKey + ":" + session().ContextCode;
        return int(QDialog::Accepted);
    });
    throughMenu([&](QDialog& d, TF_Jthcx& w) {
        ASSERT_EQ(w.documents().rowCount(), 1);
        EXPECT_EQ(w.documents().text(0, "ht_sn"), "HT0001");
        QMenu* popup = Drive::get<QMenu>(&d, "popupDocs");
        for (QAction* a : popup->actions())
            if (a->objectName() == "actContract") a->trigger();
        Drive::click(&d, "btnSerials");
    });
    EXPECT_EQ(seen, (QStringList{"chakan:HT0001", "ckxlh:10010001:IMEI-A\r\nIMEI-B"}));
    EXPECT_TRUE(session().ContextCode.isEmpty());
    EXPECT_TRUE(session().PickedKey.isEmpty());
    messages.verify();
}
