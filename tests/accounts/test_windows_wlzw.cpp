// The customer and supplier current-account windows opened from their main-window buttons: the
// documents of the picked party, the filter that the statement prints, settling one document through
// the single-document dialog, the consumption pages with their charts.
#include "accounts_register.h"
#include "accountstest.h"
#include "defaults.h"
#include "mainform.h"
#include "menuregistry.h"
#include "programfolder.h"
#include "report.h"
#include "sheets.h"
#include "uikit.h"
#include "wlzwchart.h"
#include "wlzwghs.h"
#include "wlzwkh.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

namespace {
// A save dialog answering with a fixed path.
class ExportFiles : public FileChooser {
public:
    // Records the filter the window asked for and returns the preset path, so an export runs
    // without a dialog on screen. The parent, title and suggested name are ignored.
    QString saveFile(QWidget*, const QString&, const QString&, const QString& filter) override {
        seenFilter = filter;
        return path;
    }
    // The test sets path before the export click and reads seenFilter after it. An unset path is
    // returned as an empty string.
    QString path, seenFilter;
};

// Fixture for both current-account windows. Each test queues what should happen inside a window
// with modal.expect and then clicks a main-window button; the queued lambda runs while the window
// is open, and its return value becomes the dialog's result.
class CurrentAccountWindows : public AccountsTest {
protected:
    // The base fixture comes first because everything after it writes to the test database. The
    // customers must exist before row() runs, since it looks up their names in jxc_khxx.
    void SetUp() override {
        AccountsTest::SetUp();
        ClearMenuWindows();
        RegisterAccountsWindows();
        SetReportPrinting(&printing);
        QDir().mkpath(ProgramPath("report"));
        for (const char* t : {"khdzd.vrt", "ghsdzd.vrt", "khdzmxb.vrt"}) {
            // QFile::copy does not overwrite an existing file, so an old template is removed
            // first; otherwise a stale one would stay in use.
            QFile::remove(ProgramPath(QStringLiteral("report/") + t));
            QFile::copy(QStringLiteral(VD_REPORT_SOURCE_DIR "/") + t,
                        ProgramPath(QStringLiteral("report/") + t));
        }
        form = std::make_unique<TF_MainForm>();
        form->FormActivate();
        addCustomer("200001", QStringLiteral("甲"));
        addCustomer("200002", QStringLiteral("乙"));
        // Only 甲 gets a customer type and a region. 乙 keeps neither, which later puts him into the
        // 无类型 group.
        RunSql("update jxc_khxx set kt_name=?, z_name=? where kh_sn='200001'",
               {QStringLiteral("一级"), QStringLiteral("省会地区")});
        // The goods belong to supplier 100001, so the sales seeded below also count as sales of
        // that supplier's goods.
        RunSql("insert into jxc_goods (g_sn, g_name, g_jm, dw_name, g_kc, ghs_sn, g_jy) values "
               "('10000001', ?, 'SJA', ?, 5, '100001', 0)",
               {QStringLiteral("手机A"), QStringLiteral("台")});
        // 100 due less 30 paid and 10 discount leaves 60 open. This is the one document with
        // arrears: the next sale is paid in full, and so is the return (15 less 15).
        sale("XS2612050001", "200001", "2026-12-05 10:00:00", 100, 30, 10, 0);
        sale("XS2612060001", "200002", "2026-12-06 10:00:00", 60, 60, 0, 0);
        RunSql("insert into jxc_xsthd (gl_djh, kh_sn, ck_sn, u_sn, th_xsrq, th_yfje, th_sfje, th_hkje, "
               "th_status) "
               "values ('XT2612070001', '200001', '100001', '100001', '2026-12-07 09:00:00', 15, 15, 0, 1)");
        ledger("kh", "200001", "2026-12-05 10:00:00", "XS2612050001", 100, 40);
        ledger("kh", "200001", "2026-12-07 09:00:00", "XT2612070001", -15, -15);
        ledger("kh", "200002", "2026-12-06 10:00:00", "XS2612060001", 60, 60);
        row("xs", "XS2612050001", "2026-12-05 10:00:00", "200001", 2, 100, 30);
        row("xt", "XT2612070001", "2026-12-07 09:00:00", "200001", -1, -15, -5);
        row("xs", "XS2612060001", "2026-12-06 10:00:00", "200002", 1, 60, 10);
        // This November sale exists only as a goods line, with no row in jxc_lsxsd. It therefore
        // counts on the consumption pages but is missing from the document list, which shows three
        // documents.
        row("xs", "XS2611030001", "2026-11-03 10:00:00", "200002", 1, 40, 8);
        // The returned goods line is given a serial number, which the serial viewer is later
        // expected to receive.
        RunSql("update jxc_goodslist set g_xlh='SN9' where gl_djh='XT2612070001'");
        RunSql("update jxc_khxx set kh_lxr=?, kh_tele='139' where kh_sn='200001'", {QStringLiteral("老甲")});
    }
    // The form goes before the window registrations are cleared, and the report printing pointer
    // is reset because it points at a member of this fixture. The base tears down last, mirroring
    // SetUp.
    void TearDown() override {
        modal.verify();
        form.reset();
        SetReportPrinting(nullptr);
        WindowRegistry::clear();
        ClearMenuWindows();
        AccountsTest::TearDown();
    }
    // Inserts one sale with status 1. The amounts are due, paid, discount and later collected, so
    // the open amount is due - paid - off - later.
    static void sale(const QString& no, const QString& kh, const QString& date, double due, double paid,
                     double off, double later) {
        RunSql(
            "insert into jxc_lsxsd (gl_djh, kh_sn, ck_sn, u_sn, a_name, ls_xsrq, ls_yfje, ls_sfje, ls_yhje, "
            "ls_hkje, ls_status) values (?, ?, '100001', '100001', 'admin', ?, ?, ?, ?, ?, 1)",
            {no, kh, date, due, paid, off, later});
    }
    // Inserts one goods line. The ghs_sn and ghs_name columns hold the customer here, with the
    // name read from jxc_khxx; an unknown number would leave the name null. zje fills both gl_zje
    // and gl_je, and returns pass negative quantity, amount and profit.
    static void row(const QString& flag, const QString& no, const QString& date, const QString& kh, double sl,
                    double zje, double lr) {
        RunSql(
            "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, g_name, g_jm, gl_sl, gl_zje, gl_je, "
            "gl_taxje, gl_lr, ck_sn, ghs_sn, ghs_name) values (?, ?, ?, '10000001', ?, 'SJA', ?, ?, ?, 0, ?, "
            "'100001', ?, (select kh_name from jxc_khxx where kh_sn=?))",
            {flag, no, date, QStringLiteral("手机A"), sl, zje, zje, lr, kh, kh});
    }
    // A column name cannot be a bound parameter, so it is put into the statement text; only the
    // value is bound. The parameters are reloaded afterwards so that the program sees the switch,
    // which makes it usable in the middle of a test too.
    static void setSwitch(const char* name, int on) {
        RunSql(QStringLiteral("update jxc_xtcs set %1=?").arg(QString::fromLatin1(name)), {on});
        LoadSystemParams();
    }
    // Collects one field over all rows in model order, so comparing the result checks the sorting
    // and the number of rows as well as the values.
    static QStringList column(const ListModel& m, const QString& field) {
        QStringList out;
        for (int r = 0; r < m.rowCount(); ++r)
            out << m.text(r, field);
        return out;
    }
    static QString label(QWidget* w, const char* name) { return Drive::get<QLabel>(w, name)->text(); }
    std::unique_ptr<TF_MainForm> form;
    // Keeps the print jobs of the whole test, across several windows. Tests therefore either
    // compare with a count taken before the click or clear the list.
    RecordingReportPrinting printing;
};
} // namespace

TEST_F(CurrentAccountWindows, CustomerDocumentsStatementAndSettlingOneDocument) {
    setSwitch("cs_zerocost", 1);
    QString handedKey;
    // The single-document collection dialog as it behaves: collects the rest of the sale.
    RegisterMenuWindow("TF_Yskgl_Sk", [&] {
        handedKey = session().PickedKey;
        // 60 is exactly what was left of the sale (100 - 30 - 10), so after this nothing is open
        // on it.
        RunSql("update jxc_lsxsd set ls_hkje=60 where gl_djh=?", {handedKey});
        session().HandOverResult = "60";
        return 1;
    });
    // Inside the lambda the checks use EXPECT and explicit guards: googletest's ASSERT macros
    // return without a value, which does not compile in a function returning int.
    modal.expect("TF_WlzwKh", [&](QDialog& w) -> int {
        // static_cast checks nothing at run time. It holds because the expectation names this very
        // window.
        auto& win = static_cast<TF_WlzwKh&>(w);
        EXPECT_EQ(w.windowTitle(), QStringLiteral("往来账务(客户)"));
        // Newest first, the 7th, 6th and 5th of December, with returns and sales in one list.
        EXPECT_EQ(column(*win.documents().model, "djh"),
                  (QStringList{"XT2612070001", "XS2612060001", "XS2612050001"}));
        EXPECT_TRUE(Drive::get<QWidget>(&w, "btnSettle")->isVisible());

        // Picking 甲 narrows the list to its documents.
        Drive::type(&w, "edtName", QStringLiteral("甲"));
        // Typing opens the picker panel, and F5 takes the customer found there and queries at
        // once, with no click on the query button.
        EXPECT_TRUE(Drive::get<QWidget>(&w, "pnlPicker")->isVisible());
        Drive::key(&w, Qt::Key_F5);
        EXPECT_EQ(session().CurCustomerSn, "200001");
        EXPECT_EQ(column(*win.documents().model, "djh"), (QStringList{"XT2612070001", "XS2612050001"}));
        // After the query the first row is current, so the label and the serial viewer below refer
        // to the return without any row being selected by the test.
        EXPECT_EQ(win.documents().text("djh"), "XT2612070001");
        EXPECT_EQ(label(&w, "lblDoc"),
                  QStringLiteral("XT2612070001 甲  入货仓库：") + win.documents().text("ck_name"));
        // "查看串号" hands the line's goods and serials to the viewer.
        QString serialGoods, serials;
        RegisterMenuWindow("TF_Ckxlh", [&] {
            serialGoods = session().PickedKey;
            serials = session().ContextCode;
            return 0;
        });
        Drive::click(&w, "lnkSerials");
        EXPECT_EQ(serialGoods, "10000001");
        EXPECT_EQ(serials, "SN9");
        // Typing another name without picking it forgets the picked customer: all customers again.
        Drive::type(&w, "edtName", QStringLiteral("乙"));
        Drive::key(&w, Qt::Key_Escape);
        EXPECT_TRUE(session().CurCustomerSn.isEmpty());
        // The typed 乙 is still no condition: without a picked number the query returns the
        // documents of both customers.
        Drive::click(&w, "btnQuery");
        EXPECT_EQ(win.documents().model->rowCount(), 3);
        // The field is emptied first so that 甲 alone is typed, and F5 then restores the pick that
        // the statement below needs.
        Drive::get<QLineEdit>(&w, "edtName")->clear();
        Drive::type(&w, "edtName", QStringLiteral("甲"));
        Drive::key(&w, Qt::Key_F5);

        // Arrears only: the statement prints exactly these rows, titled for the picked customer.
        win.applyFilter(DocFilter::Arrears);
        // One row, with 100 - 30 - 10 - 0 = 60. The return is settled (15 - 15 = 0) and drops out.
        EXPECT_EQ(column(*win.documents().model, "wfje"), (QStringList{"60"}));
        Drive::click(&w, "btnPrint");
        EXPECT_EQ(printing.jobs.size(), 1);
        // EXPECT_EQ does not stop the test, and last() on an empty list is not allowed, so the job
        // is looked at only if there is one.
        if (!printing.jobs.isEmpty()) {
            const auto& job = printing.jobs.last();
            EXPECT_TRUE(job.templateFile.endsWith("khdzd.vrt")) << job.templateFile.toStdString();
            EXPECT_EQ(job.dataSets.value("khdzd").rowCount(), 1);
            EXPECT_EQ(job.variables.value("bTitle"), QStringLiteral("甲客户对账单"));
            EXPECT_EQ(job.variables.value("sLjjeAll"), "60");
            // Checks the laid-out text as well as the data handed to the report: the return, which
            // the filter left out, must not appear on paper either.
            const QString text = job.document.plainText();
            EXPECT_TRUE(text.contains(QStringLiteral("甲客户对账单")));
            EXPECT_TRUE(text.contains("XS2612050001"));
            EXPECT_FALSE(text.contains("XT2612070001"));
        }

        // Settling the sale hands its number over and reloads the list with its filter.
        win.documents().view->setCurrentIndex(win.documents().model->index(0, 0));
        w.findChild<QAction*>("actSettle")->trigger();
        EXPECT_EQ(handedKey, "XS2612050001");
        // With 60 collected, 100 - 30 - 10 - 60 = 0, so the sale no longer meets the arrears
        // filter, which the reload kept. An unfiltered reload would show two rows.
        EXPECT_EQ(win.documents().model->rowCount(), 0);
        // The settled sale is visible again only without the filter, and it is needed here to read
        // its collected amount.
        win.applyFilter(DocFilter::All);
        EXPECT_EQ(win.documents().model->text(win.documents().model->find("djh", "XS2612050001"), "hkje"),
                  "60");

        // The fee summary refuses collecting; it prints as the customers' consumption and exports as
        // shown.
        setSwitch("cs_kddy", 1);
        // Gives one sale freight, a packing fee and a way of paying the freight. The text 寄付 is
        // what the printed summary is searched for.
        RunSql("update jxc_lsxsd set ls_yf=8, ls_bzf=2, ls_yffs=? where gl_djh='XS2612050001'",
               {QStringLiteral("寄付")});
        Drive::get<QRadioButton>(&w, "rbFees")->setChecked(true);
        // The message has to be announced before the click, because it appears while the click is
        // still being handled.
        messages.expectInfo(QStringLiteral("收款只能在单据表进行！"));
        Drive::click(&w, "btnSettle");
        // The statement printed above is already in the list, so the new job is counted relative
        // to it.
        const qsizetype printed = printing.jobs.size();
        Drive::click(&w, "btnPrint");
        EXPECT_EQ(printing.jobs.size(), printed + 1);
        const QString fees = printing.jobs.isEmpty() ? QString() : printing.jobs.last().document.plainText();
        EXPECT_TRUE(fees.contains(QStringLiteral("客户消费统计表"))) << fees.toStdString();
        EXPECT_TRUE(fees.contains(QStringLiteral("寄付"))) << fees.toStdString();
        // The directory and the exported file in it are deleted when this object goes out of
        // scope, so the file has to be checked inside the lambda.
        QTemporaryDir dir;
        ExportFiles files;
        files.path = dir.filePath("fees.xls");
        SetUiSeams({nullptr, nullptr, &files});
        Drive::click(&w, "btnExport");
        EXPECT_EQ(files.seenFilter, "(*.xls)");
        EXPECT_TRUE(QFile::exists(files.path));
        // files ends with this lambda, so a chooser that outlives it has to take its place; being
        // static, plain stays valid for whatever asks next.
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu2_Btn5");
}

TEST_F(CurrentAccountWindows, ConsumptionPagesAndTheirCharts) {
    modal.expect("TF_WlzwKh", [&](QDialog& w) -> int {
        auto& win = static_cast<TF_WlzwKh&>(w);
        Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(1);
        // The text 全部客户 stands for all customers. An empty field is refused by the advanced query
        // further down.
        Drive::get<QLineEdit>(&w, "edtName2")->setText(QStringLiteral("全部客户"));
        // The period has to reach back to November for the sale of the 3rd to be included.
        Drive::get<QDateEdit>(&w, "dateFrom2")->setDate(QDate(2026, 11, 1));
        Drive::key(&w, Qt::Key_F2);
        // One row for the only goods: 2 sold, 1 returned, 1 and 1 sold make 2 - 1 + 1 + 1 = 3. The
        // four lines behind it are listed separately.
        EXPECT_EQ(column(*win.goods2().model, "sl"), (QStringList{"3"}));
        EXPECT_EQ(column(*win.goodsRows2().model, "gl_djh").size(), 4);
        {
            // The goods summary prints with its period and exports as shown.
            Drive::click(&w, "btnPrint2");
            EXPECT_EQ(printing.jobs.size(), 1);
            const QString summary = printing.jobs.isEmpty() ? QString() : printing.jobs.last().document.plainText();
            EXPECT_TRUE(summary.contains(QStringLiteral("商品销售汇总表"))) << summary.toStdString();
            EXPECT_TRUE(summary.contains(QStringLiteral("手机A"))) << summary.toStdString();
            EXPECT_TRUE(summary.contains("2026-11-01")) << summary.toStdString();
            // The count starts again here, so the statements printed further down are jobs 1 and
            // 2.
            printing.jobs.clear();
            QTemporaryDir dir;
            ExportFiles files;
            files.path = dir.filePath("goods.xls");
            SetUiSeams({nullptr, nullptr, &files});
            Drive::click(&w, "btnExport2");
            EXPECT_EQ(files.seenFilter, "(*.xls)");
            // The file is read back instead of only being looked for. The heading is not among the
            // rows, so the single goods gives one row.
            SheetTable sheet;
            QString error;
            EXPECT_TRUE(ReadFirstSheet(files.path, &sheet, &error)) << error.toStdString();
            EXPECT_EQ(sheet.rows.size(), 1);
            EXPECT_TRUE(!sheet.rows.isEmpty() && sheet.rows.first().contains(QStringLiteral("手机A")));
            static FileChooser plain;
            SetUiSeams({nullptr, nullptr, &plain});
        }
        // The chart of the months counts sales only: 160 in December, 40 in November.
        Drive::get<QRadioButton>(&w, "rbChart2")->setChecked(true);
        const QList<ChartPoint> months = ChartPoints(Drive::get<QWidget>(&w, "chartHost2"));
        EXPECT_EQ(months.size(), 2);
        if (months.size() == 2) {
            // The latest month comes first. December is 100 + 60 = 160; with the return taken off
            // it would be 145.
            EXPECT_EQ(months[0].label, "2026-12");
            EXPECT_EQ(months[0].value, 160);
            EXPECT_EQ(months[1].value, 40);
        }
        // The goods keyword of the advanced query narrows the page until the next query.
        modal.expect("TF_WlzwKh_Cx", [&](QDialog& d) -> int {
            // The dialog opens with the party and the start date already set on the page.
            EXPECT_EQ(label(&d, "lParty"), QStringLiteral("全部客户"));
            EXPECT_EQ(label(&d, "lFrom"), "2026-11-01");
            // No goods match this keyword, so an empty page shows that the keyword reached the
            // query.
            Drive::type(&d, "edtGoods", "zzz");
            Drive::click(&d, "btnOK");
            return 1;
        });
        Drive::click(&w, "btnAdvanced2");
        EXPECT_EQ(win.goodsKeyword(), "zzz");
        Drive::get<QRadioButton>(&w, "rbFlow2")->setChecked(true);
        EXPECT_EQ(win.flow2().model->rowCount(), 0);
        // The dialog does not offer the earlier keyword again, so confirming it as it stands lifts
        // the restriction and all four lines return.
        modal.expect("TF_WlzwKh_Cx", [&](QDialog& d) -> int {
            EXPECT_TRUE(Drive::get<QLineEdit>(&d, "edtGoods")->text().isEmpty());
            Drive::click(&d, "btnOK");
            return 1;
        });
        Drive::click(&w, "btnAdvanced2");
        EXPECT_EQ(win.flow2().model->rowCount(), 4);
        // The detailed statement of the picked customer, with his contacts.
        Drive::get<QLineEdit>(&w, "edtName2")->clear();
        Drive::type(&w, "edtName2", QStringLiteral("甲"));
        Drive::key(&w, Qt::Key_F5);
        // 甲 has two lines, his sale and his return. 乙's two are left out.
        EXPECT_EQ(win.flow2().model->rowCount(), 2);
        Drive::click(&w, "btnPrint2");
        EXPECT_EQ(printing.jobs.size(), 1);
        if (!printing.jobs.isEmpty()) {
            const auto& job = printing.jobs.last();
            EXPECT_TRUE(job.templateFile.endsWith("khdzmxb.vrt")) << job.templateFile.toStdString();
            EXPECT_EQ(job.dataSets.value("khdzmxb").rowCount(), 2);
            EXPECT_EQ(job.variables.value("khName"), QStringLiteral("甲"));
            EXPECT_EQ(job.variables.value("khLxr"), QStringLiteral("老甲"));
            EXPECT_EQ(job.variables.value("title"), "11");
        }
        // A typed name is no pick: no contacts of another customer on its statement.
        Drive::get<QLineEdit>(&w, "edtName2")->clear();
        Drive::type(&w, "edtName2", QStringLiteral("乙"));
        // Escape closes the picker without a pick, and F2 then runs the query. The 老甲 from the
        // previous statement must not survive this.
        Drive::key(&w, Qt::Key_Escape);
        Drive::key(&w, Qt::Key_F2);
        Drive::click(&w, "btnPrint2");
        if (printing.jobs.size() == 2) { EXPECT_EQ(printing.jobs.last().variables.value("khLxr"), ""); }
        // The advanced query needs a name.
        Drive::get<QLineEdit>(&w, "edtName2")->clear();
        messages.expectInfo(QStringLiteral("请选择客户！"));
        Drive::click(&w, "btnAdvanced2");

        // Page 3: by type this month, 甲 in 一级 and 乙 without a type.
        Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(2);
        EXPECT_EQ(column(*win.typeGroups().model, "khtype"),
                  (QStringList{QStringLiteral("无类型"), QStringLiteral("一级")}));
        // December only: 乙 has 60, and 甲 has 100 - 15 = 85 because returns are deducted here,
        // unlike in the chart of the months. The November 40 is outside the period.
        EXPECT_EQ(column(*win.typeGroups().model, "xsje"), (QStringList{"60", "85"}));
        // 乙 is the one customer without a type, and that group stands in the first row.
        EXPECT_EQ(column(*win.typeCustomers().model, "kh_name"), (QStringList{QStringLiteral("乙")}));
        {
            // The groups print with their period and export as shown.
            const qsizetype printed = printing.jobs.size();
            Drive::click(&w, "btnPrint3");
            EXPECT_EQ(printing.jobs.size(), printed + 1);
            const QString groups =
                printing.jobs.isEmpty() ? QString() : printing.jobs.last().document.plainText();
            EXPECT_TRUE(groups.contains(QStringLiteral("按客户类型/地区统计"))) << groups.toStdString();
            EXPECT_TRUE(groups.contains(QStringLiteral("一级"))) << groups.toStdString();
            QTemporaryDir dir;
            ExportFiles files;
            files.path = dir.filePath("groups.xls");
            SetUiSeams({nullptr, nullptr, &files});
            Drive::click(&w, "btnExport3");
            EXPECT_TRUE(QFile::exists(files.path));
            static FileChooser plain;
            SetUiSeams({nullptr, nullptr, &plain});
        }
        Drive::get<QRadioButton>(&w, "rbGraph6")->setChecked(true);
        const QList<ChartPoint> bars = ChartPoints(Drive::get<QWidget>(&w, "chartHost6"));
        EXPECT_EQ(bars.size(), 2);
        if (bars.size() == 2) {
            // The bars follow the order of the groups table, so 一级 is second here as well.
            EXPECT_EQ(bars[1].label, QStringLiteral("一级"));
            EXPECT_EQ(bars[1].value, 85);
        }
        Drive::get<QComboBox>(&w, "comChart6")->setCurrentIndex(2); // profit
        const QList<ChartPoint> profit = ChartPoints(Drive::get<QWidget>(&w, "chartHost6"));
        // Profit of 甲's group: 30 from the sale less 5 for the return. With a wrong number of bars
        // the expression yields 0, which fails the check instead of reading past the end.
        EXPECT_EQ(profit.size() == 2 ? profit[1].value : 0, 25);
        // Lost customers: nobody within 60 days; for 9 days 乙, whose last purchase is 10 days old, with
        // all of his history.
        Drive::get<QTabWidget>(&w, "cxPage6")->setCurrentIndex(2);
        EXPECT_EQ(win.lost().model->rowCount(), 0);
        Drive::get<QSpinBox>(&w, "spnDays")->setValue(9);
        Drive::click(&w, "btnStat8");
        // 甲 is not listed although his sale is a day older than 乙's: his latest entry is the
        // return of the 7th.
        EXPECT_EQ(column(*win.lost().model, "kh_name"), (QStringList{QStringLiteral("乙")}));
        // 60 + 40: the November sale counts too, as the amount is not limited to the days asked
        // for.
        EXPECT_EQ(column(*win.lost().model, "xsje"), (QStringList{"100"}));
        EXPECT_EQ(label(&w, "lblLostRows"), QStringLiteral("客户：乙 历史消费清单"));
        // Oldest first, the other way round from the document list.
        EXPECT_EQ(column(*win.lostRows().model, "gl_djh"), (QStringList{"XS2611030001", "XS2612060001"}));
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu2_Btn5");
}

TEST_F(CurrentAccountWindows, CustomerOverviewHandsItsCustomerOver) {
    // The opening window takes its customer from the session: the number here and, in the next
    // line, the name, which travels in CurContractSn.
    session().CurCustomerSn = "200002";
    session().CurContractSn = QStringLiteral("乙");
    modal.expect("TF_WlzwKh", [&](QDialog& w) -> int {
        auto& win = static_cast<TF_WlzwKh&>(w);
        EXPECT_EQ(Drive::get<QLineEdit>(&w, "edtName")->text(), QStringLiteral("乙"));
        // The list is narrowed from the start, with no pick and no query by the test.
        EXPECT_EQ(column(*win.documents().model, "djh"), (QStringList{"XS2612060001"}));
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu2_Btn5");
    // The window uses the handed-over name up, so a later opening does not start with this
    // customer again.
    EXPECT_TRUE(session().CurContractSn.isEmpty());
}

TEST_F(CurrentAccountWindows, WithoutTheSalesPriceRightAmountsAndPrintsAreHidden) {
    // The role has all of xsgl, while the ninth position of qtcz is 0. The hidden amounts
    // therefore come from that position and not from a missing sales right.
    RunSql("insert into jxc_role (r_sn, r_name, xsgl, qtcz) values ('100007', 'li', '1111111111111111', "
           "'1111111101111111')");
    // The login and the parameters come before the window is opened, since the checks below look
    // at it as it opens, without any query.
    loginAs("li", "100007", "100007");
    LoadSystemParams();
    modal.expect("TF_WlzwKh", [&](QDialog& w) -> int {
        auto& win = static_cast<TF_WlzwKh&>(w);
        for (const char* b : {"btnPrint", "btnPrint2", "btnPrint3"})
            EXPECT_FALSE(Drive::get<QWidget>(&w, b)->isEnabled()) << b;
        for (const char* f : {"yfje", "sfje", "wfje", "yhje"})
            EXPECT_TRUE(win.documents().view->isColumnHidden(win.documents().model->columnOf(f))) << f;
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu2_Btn5");
}

TEST_F(CurrentAccountWindows, SupplierStatementNeedsTheCostPriceRight) {
    setSwitch("cs_barunique", 1);
    // Open amount: 500 - 200 - 50 - 100 = 150. Unlike the sale, this receipt already has a later
    // payment in j_hkje.
    RunSql(
        "insert into jxc_jhd (j_sn, ghs_sn, ck_sn, u_sn, j_jhrq, j_yfje, j_sfje, j_yhje, j_hkje, j_status) "
        "values ('CJ2612020001', '100001', '100001', '100001', '2026-12-02', 500, 200, 50, 100, 1)");
    QString handedKey;
    RegisterMenuWindow("TF_Yfkgl_Fk", [&] {
        handedKey = session().PickedKey;
        return 0; // nothing saved
    });
    modal.expect("TF_WlzwGhs", [&](QDialog& w) -> int {
        auto& win = static_cast<TF_WlzwGhs&>(w);
        EXPECT_EQ(column(*win.documents().model, "wfje"), (QStringList{"150"}));
        EXPECT_TRUE(Drive::get<QWidget>(&w, "btnPrint")->isEnabled());
        // No row is selected by the test; the only receipt is the current one, so its number is
        // handed over.
        Drive::click(&w, "btnSettle");
        EXPECT_EQ(handedKey, "CJ2612020001");
        Drive::click(&w, "btnPrint");
        EXPECT_EQ(printing.jobs.size(), 1);
        if (!printing.jobs.isEmpty()) {
            // Without a picked supplier the title speaks of all suppliers.
            EXPECT_EQ(printing.jobs.last().variables.value("bTitle"), QStringLiteral("所有供货商对账单"));
            EXPECT_EQ(printing.jobs.last().dataSets.value("ghsdzd").rowCount(), 1);
        }
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu1_Btn3");

    // The fee summary prints as the suppliers' consumption; the export writes the document table
    // even while the fee summary is shown.
    setSwitch("cs_kddy", 1);
    // The receipt gets its own freight, packing fee and freight payment for the fee summary, as
    // the sale did in the customers' test.
    RunSql("update jxc_jhd set j_yf=8, j_bzf=2, j_yffs=? where j_sn='CJ2612020001'", {QStringLiteral("到付")});
    // Each expectation covers one opening, so every button click in this test has its own.
    modal.expect("TF_WlzwGhs", [&](QDialog& w) -> int {
        Drive::get<QRadioButton>(&w, "rbFees")->setChecked(true);
        messages.expectInfo(QStringLiteral("付款只能在单据表进行！"));
        Drive::click(&w, "btnSettle");
        const qsizetype printed = printing.jobs.size();
        Drive::click(&w, "btnPrint");
        EXPECT_EQ(printing.jobs.size(), printed + 1);
        const QString fees = printing.jobs.isEmpty() ? QString() : printing.jobs.last().document.plainText();
        EXPECT_TRUE(fees.contains(QStringLiteral("供货商消费统计表"))) << fees.toStdString();
        EXPECT_TRUE(fees.contains(QStringLiteral("到付"))) << fees.toStdString();
        QTemporaryDir dir;
        ExportFiles files;
        files.path = dir.filePath("documents.xls");
        SetUiSeams({nullptr, nullptr, &files});
        Drive::click(&w, "btnExport");
        SheetTable sheet;
        QString error;
        EXPECT_TRUE(ReadFirstSheet(files.path, &sheet, &error)) << error.toStdString();
        EXPECT_EQ(sheet.rows.size(), 1);
        // The receipt number proves which table was written: the fee summary on screen is not what
        // lands in the file.
        EXPECT_TRUE(!sheet.rows.isEmpty() && sheet.rows.first().contains("CJ2612020001"));
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu1_Btn3");

    // Page 3: how the goods of the default supplier sold this month, returns netted out.
    modal.expect("TF_WlzwGhs", [&](QDialog& w) -> int {
        auto& win = static_cast<TF_WlzwGhs&>(w);
        Drive::get<QTabWidget>(&w, "cxPage")->setCurrentIndex(2);
        EXPECT_EQ(Drive::get<QLineEdit>(&w, "edtName3")->text(), GetDefaultSupplierName());
        // 100 + 60 - 15 = 145 for December. The customers' sales count for supplier 100001 through
        // the goods record, which names him.
        EXPECT_EQ(column(*win.summary(2).model, "xsje"), (QStringList{"145"}));
        Drive::get<QRadioButton>(&w, "rbFlow3")->setChecked(true);
        EXPECT_EQ(column(*win.flow(2).model, "gl_djh"),
                  (QStringList{"XT2612070001", "XS2612060001", "XS2612050001"}));
        Drive::get<QLineEdit>(&w, "edtName3")->clear();
        messages.expectInfo(QStringLiteral("请选择供货商！"));
        // F2 with an empty name only brings the message, which has to be announced beforehand.
        Drive::key(&w, Qt::Key_F2);
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu1_Btn3");

    // Without the cost-price right the amounts are hidden, and so is their print.
    RunSql("insert into jxc_role (r_sn, r_name, cggl, qtcz) values ('100007', 'li', '1111111111111111', "
           "'1111110111111111')");
    loginAs("li", "100007", "100007");
    LoadSystemParams();
    modal.expect("TF_WlzwGhs", [&](QDialog& w) -> int {
        auto& win = static_cast<TF_WlzwGhs&>(w);
        EXPECT_FALSE(Drive::get<QWidget>(&w, "btnPrint")->isEnabled());
        EXPECT_TRUE(win.documents().view->isColumnHidden(win.documents().model->columnOf("wfje")));
        const qsizetype printed = printing.jobs.size();
        // A click on a disabled button does nothing in Qt, so the number of jobs must stay the
        // same.
        Drive::click(&w, "btnPrint");
        EXPECT_EQ(printing.jobs.size(), printed);
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu1_Btn3");
}

// Each side's filter menus carry their own mnemonics: the supplier's "数据过滤" menu begins at (&V)
// and its table menu's filter entries at (&W), without an arrears entry. The purchase filter keeps
// the receipts.
TEST_F(CurrentAccountWindows, FilterMenusOfEachSide) {
    RunSql(
        "insert into jxc_jhd (j_sn, ghs_sn, ck_sn, u_sn, j_jhrq, j_yfje, j_sfje, j_yhje, j_hkje, j_status) "
        "values ('CJ2612020001', '100001', '100001', '100001', '2026-12-02', 500, 200, 50, 100, 1)");
    // A purchase return next to the receipt, so that the purchase filter has something to leave
    // out.
    RunSql("insert into jxc_thd (gl_djh, ghs_sn, ck_sn, u_sn, th_thrq, th_yfje, th_sfje, th_hkje, th_status) "
           "values ('CT2612030001', '100001', '100001', '100001', '2026-12-03', 80, 80, 0, 1)");
    // Lists the captions in menu order with their mnemonics and skips separators, so a moved or
    // renamed entry shows up as a difference.
    auto captions = [](QMenu* m) {
        QStringList out;
        for (QAction* a : m->actions())
            if (!a->isSeparator()) out << a->text();
        return out;
    };
    // filters is the window's filter menu; tableFilters is the submenu inside the document table's
    // menu. Their captions differ even where the entries do the same.
    struct Case {
        const char* window;
        const char* button;
        QStringList filters, tableFilters;
    };
    const Case cases[] = {
        {"TF_WlzwKh", "btn_Menu2_Btn5",
         {QStringLiteral("所有单据(&U)"), QStringLiteral("销售单(&V)"), QStringLiteral("退货单(&W)"),
          QStringLiteral("欠款单据查询(&Y)"), QStringLiteral("优惠单据查询(&Z)")},
         {QStringLiteral("所有单据(&U)"), QStringLiteral("销售单(&V)"), QStringLiteral("退货单(&W)"),
          QStringLiteral("欠款单(&Y)"), QStringLiteral("优惠单(&Z)")}},
        {"TF_WlzwGhs", "btn_Menu1_Btn3",
         {QStringLiteral("所有单据(&V)"), QStringLiteral("进货单(&W)"), QStringLiteral("退货单(&X)"),
          QStringLiteral("欠款单据查询(&Y)"), QStringLiteral("优惠单据查询(&Z)")},
         {QStringLiteral("所有单据(&W)"), QStringLiteral("进货单(&X)"), QStringLiteral("退货单(&Y)"),
          QStringLiteral("优惠单(&Z)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.window);
        modal.expect(c.window, [&](QDialog& w) -> int {
            // The loop serves both windows, so it casts to their common base, which offers the
            // menus and the document table.
            auto& win = static_cast<TCurrentAccounts&>(w);
            EXPECT_EQ(captions(win.filterMenu()), c.filters);
            // The submenu is found by being one, not by its caption. If there were several, the
            // last would be taken.
            QMenu* sub = nullptr;
            for (QAction* a : win.documentMenu()->actions())
                if (a->menu()) sub = a->menu();
            EXPECT_NE(sub, nullptr);
            if (sub) {
                EXPECT_EQ(captions(sub), c.tableFilters);
            }
            // Comparing as QLatin1String compares the text; == on two const char* would compare
            // addresses.
            if (QLatin1String(c.window) == QLatin1String("TF_WlzwGhs")) {
                // The second entry is 进货单. Triggering it must drop the return CT2612030001 and
                // keep the receipt.
                win.filterMenu()->actions().at(1)->trigger();
                EXPECT_EQ(column(*win.documents().model, "djh"), (QStringList{"CJ2612020001"}));
            }
            return int(QDialog::Rejected);
        });
        form->MenuButtonClick(c.button);
    }
}

TEST_F(CurrentAccountWindows, DocumentsAndFeesEachKeepTheirOwnFooter) {
    setSwitch("cs_kddy", 1);
    // Only one sale has fees, so the totals in the footer must equal its 8 and 2.
    RunSql("update jxc_lsxsd set ls_yf=8, ls_bzf=2, ls_yffs=? where gl_djh='XS2612050001'", {QStringLiteral("寄付")});
    modal.expect("TF_WlzwKh", [&](QDialog& w) -> int {
        auto& win = static_cast<TF_WlzwKh&>(w);
        auto* docs = Drive::get<QLabel>(&w, "lblDocsFooter");
        auto* fees = Drive::get<QLabel>(&w, "lblFeesFooter");
        // Three documents: the column rules applied after the query leave their count standing.
        EXPECT_EQ(win.documents().model->rowCount(), 3);
        EXPECT_TRUE(docs->text().startsWith(QStringLiteral("记录数：3"))) << docs->text().toStdString();
        // isVisibleTo asks whether the label would show if the window did, so the result depends
        // only on what is hidden inside the window.
        EXPECT_TRUE(docs->isVisibleTo(&w));
        EXPECT_FALSE(fees->isVisibleTo(&w));

        Drive::get<QRadioButton>(&w, "rbFees")->setChecked(true);
        // The count comes from the model, so the footer is compared with the rows really shown.
        // The next check rules out an empty table.
        const int parties = win.fees().model->rowCount();
        EXPECT_GT(parties, 0);
        EXPECT_TRUE(fees->text().startsWith(QStringLiteral("记录数：") + QString::number(parties)))
            << fees->text().toStdString();
        // The freight and packing fee of the one sale that has them.
        EXPECT_TRUE(fees->text().contains(QStringLiteral("8.00"))) << fees->text().toStdString();
        EXPECT_TRUE(fees->text().contains(QStringLiteral("2.00"))) << fees->text().toStdString();
        EXPECT_TRUE(fees->isVisibleTo(&w));
        EXPECT_FALSE(docs->isVisibleTo(&w));
        // The documents' footer still counts the documents.
        EXPECT_TRUE(docs->text().startsWith(QStringLiteral("记录数：3"))) << docs->text().toStdString();

        // Going back must bring the documents' footer back unchanged, without a new query.
        Drive::get<QRadioButton>(&w, "rbDocs")->setChecked(true);
        EXPECT_TRUE(docs->isVisibleTo(&w));
        EXPECT_TRUE(docs->text().startsWith(QStringLiteral("记录数：3"))) << docs->text().toStdString();
        return int(QDialog::Rejected);
    });
    form->MenuButtonClick("btn_Menu2_Btn5");
}
