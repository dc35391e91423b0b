// Express waybills: carriers and their codes, the checks of a save, the waybill of a sale (one per
// sale, receiver and freight from the sale), printing exactly the waybill just saved on the
// carrier's form, and the list reached from the sales menu.
#include "core/kdddy.h"
#include "dataaccess.h"
#include "listwindow.h"
#include "mainform.h"
#include "menuregistry.h"
#include "printreadback.h"
#include "programfolder.h"
#include "report.h"
#include "reportdesigner.h"
#include "session.h"
#include "settingscache.h"
#include "shellfixture.h"
#include "windowcatalog.h"
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>
#include <QTableWidget>

namespace {
// Builds a waybill that SaveWaybill accepts as it stands, so each test changes only the field it
// is about. It carries the carrier's code alone; the name has to be looked up from it.
Waybill filled(const QString& receiver) {
    Waybill w;
    w.carrierSn = QStringLiteral("1002");
    w.number = QStringLiteral("SF1001");
    w.date = QStringLiteral("2026-12-16");
    w.weight = Decimal::fromString("1.25");
    w.freight = Decimal::fromString("18");
    w.sender = QStringLiteral("王店长");
    w.senderAddress = QStringLiteral("一号路 1 号");
    w.senderPhone = QStringLiteral("010-1234");
    w.receiver = receiver;
    w.receiverAddress = QStringLiteral("二号路 2 号");
    w.receiverPhone = QStringLiteral("139000");
    return w;
}

// The customer and sale the entry is prefilled from: contact, phone, address and region become the
// receiver's fields, the customer's name the receiver's company, and ls_yf the freight. The window
// tests compare against these exact values, so a change here must be repeated there.
void addSale() {
    RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kh_lxr, kh_tele, kh_address, z_name, kh_forbid) "
           "values ('200001', ?, 'BGS', ?, '13800138000', ?, ?, 0)",
           {QStringLiteral("北方公司"), QStringLiteral("赵经理"), QStringLiteral("北京路 8 号"),
            QStringLiteral("华北")});
    RunSql("insert into jxc_lsxsd (gl_djh, kh_sn, ls_xsrq, ls_yf) values ('XS2612160001', '200001', "
           "'2026-12-16', 12.5)");
}
} // namespace

// Calls the service functions directly and reads the tables back, without opening a window.
class Waybills : public DbTest {};

// The required fields in their order, then the carrier: each refusal writes nothing.
TEST_F(Waybills, SaveRefusesMissingFieldsAndCarrier) {
    // The pointer to member lets one loop blank a different field in each round and pair it with
    // the message belonging to that field.
    struct Case {
        QString Waybill::*field;
        const char* text;
    };
    const Case cases[] = {{&Waybill::sender, "寄件人必须填写！"},
                          {&Waybill::senderAddress, "寄件地址必须填写！"},
                          {&Waybill::senderPhone, "寄件人联系电话必须填写！"},
                          {&Waybill::receiver, "收件人必须填写！"},
                          {&Waybill::receiverAddress, "收件人联系地址必须填写！"},
                          {&Waybill::receiverPhone, "收件人联系电话必须填写！"},
                          {&Waybill::carrierSn, "请选择快递公司！"}};
    for (const Case& c : cases) {
        // A new waybill for each round: with a shared one the fields blanked earlier would stay
        // blank, and the first of them could answer for all later rounds.
        Waybill w = filled(QStringLiteral("李四"));
        // Blanks instead of an empty text, so a check that only asks for an empty string would let
        // the field through and fail here.
        w.*c.field = QStringLiteral("  ");
        const WaybillSaved s = SaveWaybill(w, QStringLiteral("admin"));
        EXPECT_FALSE(s.outcome.ok) << c.text;
        EXPECT_EQ(s.outcome.text, QString::fromUtf8(c.text));
    }
    Waybill gone = filled(QStringLiteral("李四"));
    // This code is not blank, so the test for a missing text does not catch it; it has to be
    // refused as a choice that names no carrier.
    gone.carrierSn = QStringLiteral("-1"); // the new-carrier item
    EXPECT_EQ(SaveWaybill(gone, {}).outcome.text, kWaybillNoCarrierText);
    // One count at the end covers all eight attempts, since a row written by any of them would
    // still be there.
    EXPECT_EQ(value("select count(*) from jxc_kdd"), "0");
}

// Two waybills saved one after the other (as two workstations do): each print set holds exactly
// its own row, with the carrier's name, never the other's.
TEST_F(Waybills, PrintSetIsExactlyTheSavedRow) {
    // Both saves come before either print set is read. A print set that took the newest row would
    // then show 乙收件人 for the first id and fail.
    const WaybillSaved a = SaveWaybill(filled(QStringLiteral("甲收件人")), QStringLiteral("one"));
    const WaybillSaved b = SaveWaybill(filled(QStringLiteral("乙收件人")), QStringLiteral("two"));
    ASSERT_TRUE(a.outcome.ok && b.outcome.ok);
    EXPECT_NE(a.id, b.id);
    for (const auto& [id, who] :
         {std::pair{a.id, QStringLiteral("甲收件人")}, std::pair{b.id, QStringLiteral("乙收件人")}}) {
        const ReportDataSet set = WaybillPrintSet(id);
        ASSERT_EQ(set.rowCount(), 1);
        EXPECT_EQ(set.value(0, "kd_sjr").toString(), who);
        EXPECT_EQ(set.value(0, "kg_name").toString(), QStringLiteral("顺丰快递"));
    }
    // A rewrite keeps the row and its sale number.
    RunSql("update jxc_kdd set gl_djh='XS1' where id=?", {a.id});
    // The waybill read back brings its id along, and that makes SaveWaybill rewrite the row
    // instead of adding one. The sale number set directly in the table must survive, while a_name
    // changes from one to three.
    Waybill again = ReadWaybill(a.id);
    again.note = QStringLiteral("易碎");
    EXPECT_EQ(SaveWaybill(again, QStringLiteral("three")).id, a.id);
    EXPECT_EQ(rows("select kd_note, gl_djh, a_name from jxc_kdd where id=?", {a.id}),
              (QList<QStringList>{{QStringLiteral("易碎"), "XS1", "three"}}));
}

// Carriers: the next code after the defaults, a rename that keeps the code, and a delete that
// leaves the waybills in the table but out of the list.
TEST_F(Waybills, CarriersAddRenameDelete) {
    QString sn;
    EXPECT_EQ(AddCarrier(" ", &sn).text, kCarrierNameText);
    ASSERT_TRUE(AddCarrier(QStringLiteral("本地快递"), &sn).ok);
    EXPECT_EQ(sn, "1022");
    ASSERT_TRUE(RenameCarrier(sn, QStringLiteral("同城快递")).ok);
    EXPECT_EQ(value("select kg_name from jxc_kdgs where kg_sn='1022'"), QStringLiteral("同城快递"));
    // The refused blank name and the rename add no row: 21 carriers were there before, and the one
    // added makes 22, matching its code 1022.
    EXPECT_EQ(value("select count(*) from jxc_kdgs"), "22");
    Waybill w = filled(QStringLiteral("收件人"));
    w.carrierSn = sn;
    ASSERT_TRUE(SaveWaybill(w, {}).outcome.ok);
    const QDate d(2026, 12, 16);
    // Counts what the list would show by wrapping the search's own SQL and parameters. A query
    // without a result counts as 0, so the expected ones below also prove that the statement runs.
    auto listed = [&](const QString& carrier, const QString& text) {
        const WaybillQuery q = WaybillSearch(d, d, carrier, text);
        return int(SelectRowsOnOwnConnection("select count(*) from (" + q.sql + ") x", q.params)
                       .value_or(QList<QVariantList>{{0}})[0][0]
                       .toInt());
    };
    // In the search -1 stands for all carriers, whereas in a save the same value is the
    // new-carrier item and is refused.
    EXPECT_EQ(listed("-1", {}), 1);
    EXPECT_EQ(listed(sn, QStringLiteral("二号路")), 1);
    EXPECT_EQ(listed("1001", {}), 0);
    EXPECT_EQ(listed("-1", QStringLiteral("50%")), 0);
    DeleteCarrier(sn);
    EXPECT_EQ(listed("-1", {}), 0);
    EXPECT_EQ(value("select count(*) from jxc_kdd"), "1");
}

// Drives the real windows. Each modal window is answered by a script queued beforehand, messages
// are announced the same way, and print jobs are recorded for the tests to inspect.
class WaybillWindows : public ShellTest {
protected:
    // The base set-up comes first because addSale needs its database. The operator is set before
    // the main form is created, and the shop's name, address and phone come last, so nothing in
    // the form's activation can replace the values the sender fields are compared with.
    void SetUp() override {
        ShellTest::SetUp();
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        addSale();
        ShipTemplates({"kd1001", "kd1002"});
        SetReportPrinting(&printing);
        session().CurOperName = QStringLiteral("admin");
        form = std::make_unique<TF_MainForm>();
        form->FormActivate();
        SysParams().c_name = QStringLiteral("本店");
        SysParams().c_address = QStringLiteral("本店地址");
        SysParams().c_tele = QStringLiteral("010-8888");
    }
    // The form goes first, while the recorder it may print to is still registered. The recorder is
    // a member of this fixture, so its pointer must be withdrawn before the fixture is destroyed.
    void TearDown() override {
        form.reset();
        SetReportPrinting(nullptr);
        ClearMenuWindows();
        ShellTest::TearDown();
    }
    // The entry as the sales query's "打快递单" opens it for the sale.
    void openForSale(const ScriptedModalRunner::Script& script) {
        Session& s = session();
        // The sale reaches the entry through the session and not through a parameter, so both
        // values must be in place before the window opens.
        s.CurContractSn = QStringLiteral("XS2612160001");
        s.ModuleCode = QStringLiteral("kdddy_add");
        // The script must be queued before the window is opened: the window is modal, and the call
        // below returns only after the script has closed it.
        modal.expect("TF_Kdddy_Sele", script);
        OpenMenuWindow(QStringLiteral("TF_Kdddy_Sele"));
        // Cleared again so that a waybill entered later is not tied to this sale.
        s.CurContractSn.clear();
        s.ModuleCode.clear();
    }
    static QString text(QDialog& d, const char* name) { return Drive::get<QLineEdit>(&d, name)->text(); }
    RecordingReportPrinting printing;
    std::unique_ptr<TF_MainForm> form;
};

// The waybill of a sale takes receiver and freight from the sale, prints on the carrier's form
// what was saved, and remembers the sale; opened again for that sale it edits the same row.
TEST_F(WaybillWindows, SaleWaybillPrintedAndEditedAgain) {
    openForSale([&](QDialog& d) -> int {
        auto* carrier = Drive::get<QComboBox>(&d, "comCarrier");
        EXPECT_EQ(carrier->currentText(), "EMS");
        EXPECT_EQ(carrier->itemText(carrier->count() - 1), kNewCarrierItem);
        EXPECT_EQ(text(d, "tsjr"), QStringLiteral("赵经理"));
        EXPECT_EQ(text(d, "tdest"), QStringLiteral("华北"));
        EXPECT_EQ(text(d, "tdwmc2"), QStringLiteral("北方公司"));
        EXPECT_EQ(text(d, "tmobile2"), "13800138000");
        // The sale holds 12.5 and the field shows two decimals; the weight, which the sale does
        // not supply, starts at 0.00.
        EXPECT_EQ(text(d, "tje"), "12.50");
        EXPECT_EQ(text(d, "tzl"), "0.00");
        EXPECT_EQ(text(d, "tdwmc"), QStringLiteral("本店"));
        EXPECT_EQ(text(d, "ttele"), "010-8888");
        // Chosen by its code, so the test does not depend on the order of the carriers in the
        // combo.
        carrier->setCurrentIndex(carrier->findData("1002"));
        Drive::type(&d, "tdh", "SF778899");
        // The message has to be announced before the click, because it appears during it. The
        // sender's name is still empty, so the print button must neither save nor print, and the
        // entry stays open for the second try.
        messages.expectInfo(QStringLiteral("寄件人必须填写！"));
        Drive::click(&d, "btnPrint");
        EXPECT_TRUE(printing.jobs.isEmpty());
        Drive::type(&d, "tjjr", QStringLiteral("王店长"));
        Drive::type(&d, "tsrc", QStringLiteral("上海"));
        Drive::click(&d, "btnPrint");
        return d.result();
    });
    ASSERT_EQ(printing.jobs.size(), 1);
    EXPECT_FALSE(printing.jobs[0].preview);
    EXPECT_FALSE(printing.jobs[0].options.showDialog);
    EXPECT_TRUE(printing.jobs[0].templateFile.endsWith("kd1002.vrt"))
        << printing.jobs[0].templateFile.toStdString();
    // Turns the recorded job into a PDF and reads its text, so the check covers what lands on the
    // paper and not just the data handed to the report.
    const QString pdf = PdfText(printing.jobs[0].document, folder->path());
    for (const QString& s :
         {QStringLiteral("SF778899"), QStringLiteral("赵经理"), QStringLiteral("北京路 8 号"),
          QStringLiteral("运费：12.50"), QStringLiteral("王店长")})
        EXPECT_TRUE(pdf.contains(s)) << s.toStdString() << "\n" << pdf.toStdString();
    EXPECT_EQ(rows("select kg_sn, kd_dh, kd_je, kd_sjr, gl_djh, a_name from jxc_kdd"),
              (QList<QStringList>{
                  {"1002", "SF778899", "12.5", QStringLiteral("赵经理"), "XS2612160001", "admin"}}));

    // Again for the same sale: the saved waybill comes back and is rewritten, not doubled; the
    // sender's name and origin are remembered for a new one.
    openForSale([&](QDialog& d) -> int {
        EXPECT_EQ(text(d, "tdh"), "SF778899");
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comCarrier")->currentData().toString(), "1002");
        // The freight from the sale is only a starting value: 15 typed here replaces the 12.5
        // saved before.
        Drive::get<QLineEdit>(&d, "tje")->setText("15");
        Drive::key(&d, Qt::Key_F5);
        return d.result();
    });
    EXPECT_EQ(rows("select kd_je, gl_djh from jxc_kdd"), (QList<QStringList>{{"15", "XS2612160001"}}));
}

// 销售管理 → 快递单打印: add through the entry (with a new carrier chosen on the way and the recent
// receivers), the summary view, modify and delete.
TEST_F(WaybillWindows, ListFromTheSalesMenu) {
    // Dated 2026-11-20 to fall into the list's default period. The sender's fields hold single
    // letters because the row is modified and saved further down, where an empty required field
    // would be refused.
    RunSql("insert into jxc_kdd (kd_dh, kg_sn, kd_rq, kd_je, kd_jjr, kd_address, kd_tele, kd_sjr, "
           "kd_address2, kd_tele2, kd_dwmc2) "
           "values ('OLD1', '1001', '2026-11-20', 5, 's', 'a', 't', ?, ?, '137', ?)",
           {QStringLiteral("钱老板"), QStringLiteral("南京路 3 号"), QStringLiteral("南方公司")});
    // The scripts are nested as the windows are: each one queues the next window's script just
    // before the action that opens it. All of them run inside the menu click at the end, so
    // capturing locals by reference holds.
    modal.expect("TF_Kdddy", [&](QDialog& d) -> int {
        auto& list = static_cast<TListWindow&>(d);
        EXPECT_EQ(list.list().rowCount(), 1); // from the first day of last month
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comCarrier")->currentText(), kAllCarriersItem);
        modal.expect("TF_Kdddy_Sele", [&](QDialog& e) -> int {
            auto* carrier = Drive::get<QComboBox>(&e, "comCarrier");
            // The new-carrier item opens the carriers; a carrier added there is taken back.
            modal.expect("TF_Kdgs", [&](QDialog& k) -> int {
                modal.expect("TF_Kdgs_Add", [&](QDialog& a) -> int {
                    messages.expectInfo(kCarrierNameText);
                    Drive::key(&a, Qt::Key_F5);
                    Drive::type(&a, "tname", QStringLiteral("同城快递"));
                    Drive::key(&a, Qt::Key_F5);
                    return a.result();
                });
                Drive::click(&k, "btnAdd");
                EXPECT_EQ(static_cast<TListWindow&>(k).currentText("kg_sn"), "1022");
                Drive::click(&k, "btnOK");
                return k.result();
            });
            // Choosing the last item opens the carriers within this call. When it returns, the
            // combo has been refilled with the new carrier selected and the new-carrier item last
            // again.
            carrier->setCurrentIndex(carrier->count() - 1);
            EXPECT_EQ(carrier->currentText(), QStringLiteral("同城快递"));
            EXPECT_EQ(carrier->itemText(carrier->count() - 1), kNewCarrierItem);
            Drive::type(&e, "tjjr", QStringLiteral("王店长"));
            // The recent receivers filtered by what is typed, taken with F5.
            Drive::type(&e, "tsjr", QStringLiteral("钱"));
            Drive::click(&e, "btnRecent");
            Drive::key(&e, Qt::Key_F5);
            EXPECT_EQ(text(e, "tdwmc2"), QStringLiteral("南方公司"));
            EXPECT_EQ(text(e, "taddress2"), QStringLiteral("南京路 3 号"));
            // The first F5 took the recent receiver; this one saves the waybill.
            Drive::key(&e, Qt::Key_F5);
            return e.result();
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(list.list().rowCount(), 2);
        EXPECT_EQ(list.currentText("kg_name"), QStringLiteral("同城快递"));
        EXPECT_TRUE(list.currentText("gl_djh").isEmpty());
        EXPECT_EQ(list.footerText("kg_name"), QStringLiteral("记录数：2"));

        Drive::click(&d, "btnView");
        EXPECT_EQ(printing.jobs.size(), 1);
        // EXPECT does not stop the test, and ASSERT cannot be used in a lambda that returns a
        // value, so the access to the first job needs its own guard.
        if (!printing.jobs.isEmpty()) {
            EXPECT_EQ(printing.jobs[0].dataSets.value(kWaybillSet).rowCount(), 1);
        }

        // The summary has one row per carrier: one waybill each for 1001 and 1022 gives two rows,
        // and the footer adds their counts to 2.
        Drive::get<QRadioButton>(&d, "rbSum")->setChecked(true);
        EXPECT_EQ(list.list().rowCount(), 2);
        EXPECT_EQ(list.footerText("kd_count"), "2");
        Drive::get<QRadioButton>(&d, "rbDoc")->setChecked(true);

        list.selectWhere("kd_dh", "OLD1");
        modal.expect("TF_Kdddy_Sele", [&](QDialog& e) -> int {
            EXPECT_EQ(text(e, "tsjr"), QStringLiteral("钱老板"));
            Drive::get<QLineEdit>(&e, "tnote")->setText(QStringLiteral("到付"));
            Drive::key(&e, Qt::Key_F5);
            return e.result();
        });
        Drive::click(&d, "btnModi");
        EXPECT_EQ(value("select kd_note from jxc_kdd where kd_dh='OLD1'"), QStringLiteral("到付"));

        list.selectWhere("kd_dh", "OLD1");
        messages.expectAsk(kWaybillDeleteText, true);
        Drive::click(&d, "btnDele");
        EXPECT_EQ(list.list().rowCount(), 1);

        // 表单设计: the carriers, and the focused carrier's form in the designer.
        modal.expect("TF_Kdgs", [&](QDialog& k) -> int {
            static_cast<TListWindow&>(k).selectWhere("kg_sn", "1002");
            modal.expect("TF_ReportDesigner", [&](QDialog& g) -> int {
                auto& des = static_cast<TF_ReportDesigner&>(g);
                // The form's file follows from the carrier's code, here 1002. The page width
                // checked next shows that the file was loaded and not merely named.
                EXPECT_EQ(des.filePath(), ProgramPath("report/kd1002.vrt"));
                EXPECT_DOUBLE_EQ(des.templ().page.width, 230);
                return int(QDialog::Rejected);
            });
            Drive::click(&k, "btnDesign");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnDesign");
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu2_Btn2");
    // Most checks sit inside scripts, and a window that never opened would skip them silently;
    // this makes sure the queued scripts were used.
    modal.verify();
    messages.verify();
    EXPECT_EQ(value("select count(*) from jxc_kdd"), "1");
}

// The sales document query's "打快递单" on the focused sale opens the entry for that sale.
TEST_F(WaybillWindows, SalesQueryOpensTheEntryForTheFocusedSale) {
    RunSql("update jxc_lsxsd set ls_status=1");
    SysParams().cs_kddy = QStringLiteral("1");
    modal.expect("TF_Xsdjcx", [&](QDialog& q) -> int {
        auto* grid = Drive::get<QTableView>(&q, "gridDocs");
        // Looks for the exact sale number in the first column and stops at the first hit, so the
        // row's position does not matter.
        const QModelIndexList hit = grid->model()->match(grid->model()->index(0, 0), Qt::DisplayRole,
                                                         QStringLiteral("XS2612160001"), 1, Qt::MatchExactly);
        EXPECT_EQ(hit.size(), 1);
        if (hit.isEmpty()) return int(QDialog::Rejected);
        grid->setCurrentIndex(hit[0]);
        modal.expect("TF_Kdddy_Sele", [&](QDialog& e) -> int {
            // The query hands the sale over through the session as well, and must have cleared it
            // once the entry is closed.
            EXPECT_EQ(session().CurContractSn, "XS2612160001");
            EXPECT_EQ(text(e, "tsjr"), QStringLiteral("赵经理"));
            Drive::type(&e, "tjjr", QStringLiteral("王店长"));
            Drive::key(&e, Qt::Key_F5);
            return e.result();
        });
        Drive::click(&q, "btnExpress");
        EXPECT_TRUE(session().CurContractSn.isEmpty());
        return int(QDialog::Rejected);
    });
    OpenMenuWindow(QStringLiteral("TF_Xsdjcx"));
    // No freight was typed, so the 12.5 stored here can only come from the sale.
    EXPECT_EQ(rows("select gl_djh, kd_je from jxc_kdd"), (QList<QStringList>{{"XS2612160001", "12.5"}}));
}
