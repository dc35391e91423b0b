// Fixed assets: the value at a date as the signed sum of the movements up to it, and the window the
// main window's "固定资产" button opens with its opening, increase and decrease dialogs and its print.
#include "clock.h"
#include "core/gdzc.h"
#include "dataaccess.h"
#include "gdzc.h"
#include "mainform.h"
#include "menuregistry.h"
#include "printreadback.h"
#include "report.h"
#include "shellfixture.h"
#include "windowcatalog.h"
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>

namespace {
using Rows = QList<QStringList>;

// Pins the clock to nine o'clock on the given day. SetAssetOpening and AddAssetMovement take no
// date, so this is what decides the zc_rq of the rows they write; call it before each group of
// movements that needs a day of its own.
void on(const QDate& day) {
    Clock::setFixed(QDateTime(day, QTime(9, 0)));
}
} // namespace

class FixedAssets : public ShellTest {
protected:
    // The base set-up has to run before the insert. 张三 is the handler both tests use, by name in
    // the direct calls and as an entry of cbHandler in the dialogs.
    void SetUp() override {
        ShellTest::SetUp();
        RunSql("insert into jxc_user (u_sn, u_name) values ('100002', ?)", {QStringLiteral("张三")});
    }
    // ASSERT_TRUE needs a function returning void and leaves only this helper, so a failed step is
    // reported with its message text while the calling test goes on.
    static void ok(const Outcome& o) { ASSERT_TRUE(o.ok) << o.text.toStdString(); }
};

TEST_F(FixedAssets, ValueAtADateIsTheSignedSumOfTheMovementsUpToIt) {
    on(QDate(2026, 3, 1));
    ok(SetAssetOpening(Decimal(10000)));
    on(QDate(2026, 5, 10));
    ok(AddAssetMovement(true, Decimal::fromString("2000.50"), QStringLiteral("张三"), QString()));
    // A decrease is passed as a positive amount with false and stored negative, here as -500. The
    // day ends at 10000 + 2000.50 - 500 = 11500.5.
    ok(AddAssetMovement(false, Decimal(500), QStringLiteral("张三"), QString()));
    on(QDate(2026, 8, 1));
    // Takes the value from 11500.5 to -499.5: a decrease is not limited to what is there.
    ok(AddAssetMovement(false, Decimal(12000), QStringLiteral("张三"), QStringLiteral("报废")));
    const struct {
        const char* date;
        const char* value;
    } cases[] = {
        {"2026-02-28", "0"},                                 // before the opening
        {"2026-03-01", "10000"},                             // the opening day
        {"2026-05-09", "10000"},                             // the day before the movements
        {"2026-05-10", "11500.5"},                           // an increase and a decrease on the same day
        {"2026-07-31", "11500.5"}, {"2026-08-01", "-499.5"}, // a decrease beyond the total leaves it below 0
        {"2027-01-01", "-499.5"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssetValueAt(c.date).toString(), c.value) << c.date;
    // Read before the refused calls below, so that the last check can compare the stored total
    // with this one.
    const AssetTotals t = ReadAssetTotals();
    EXPECT_EQ(t.opening.toString(), "10000");
    // The date lies after every movement, so the sum covers all four rows and must equal the total
    // kept apart from them, -499.5.
    EXPECT_EQ(t.total, AssetValueAt("2099-12-31")) << "the stored total follows the movements";
    // Ordering by id keeps the two rows of 2026-05-10 in the order they were entered. The opening
    // row carries neither handler nor note.
    EXPECT_EQ(rows("select zc_rq, zc_lx, zc_je, u_name, zc_note from jxc_zcmx order by id"),
              (Rows{{"2026-03-01", QStringLiteral("期初资产"), "10000", "", ""},
                    {"2026-05-10", QStringLiteral("资产增加"), "2000.5", QStringLiteral("张三"), ""},
                    {"2026-05-10", QStringLiteral("资产减少"), "-500", QStringLiteral("张三"), ""},
                    {"2026-08-01", QStringLiteral("资产减少"), "-12000", QStringLiteral("张三"),
                     QStringLiteral("报废")}}));
    // A second opening is refused once any movement exists, and the checks come before any write.
    EXPECT_EQ(SetAssetOpening(Decimal(1)).text,
              QStringLiteral("固定资产已经存在资产增加或减少或期初资产，不能再期初建账！"));
    // The handler is filled in here and the amount is filled in below, so each call can fail only
    // on the field it leaves out.
    EXPECT_EQ(AddAssetMovement(true, Decimal(), QStringLiteral("张三"), QString()).text,
              QStringLiteral("金额必须填写！"));
    EXPECT_EQ(AddAssetMovement(true, Decimal(5), QString(), QString()).text,
              QStringLiteral("请选择经办人！"));
    // Still the opening and three movements: none of the refused calls left a row behind.
    EXPECT_EQ(value("select count(*) from jxc_zcmx"), "4");
    EXPECT_EQ(ReadAssetTotals().total, t.total);
}

TEST_F(FixedAssets, WindowFromTheMainWindowWithItsDialogsAndPrint) {
    ClearMenuWindows();
    RegisterBackOfficeWindows();
    // Stands in for the real preview: it renders the report and keeps its text, so the print can
    // be checked without a window. The temporary directory is handed to PdfText.
    struct PdfPrinting : ReportPrinting {
        void preview(Report& report, QWidget*) override { texts << PdfText(report.render(), dir.path()); }
        QTemporaryDir dir;
        QStringList texts;
    } printing;
    // The registered object is a local of this test, so the pointer must be taken back before the
    // test returns.
    SetReportPrinting(&printing);
    const auto label = [](QDialog& d, const char* name) { return Drive::get<QLabel>(&d, name)->text(); };
    // Queues the answer to the next entry dialog and returns the button's name, so a call can
    // stand as the argument of Drive::click. Arguments are evaluated before the click, which puts
    // the expectation in place before the dialog opens.
    const auto move = [&](const char* button, const char* dialog, double amount, const QString& note) {
        // Captured by value because the handler runs after this lambda has returned, when
        // references to its parameters would no longer hold.
        modal.expect(dialog, [=](QDialog& m) -> int {
            EXPECT_DOUBLE_EQ(Drive::get<QDoubleSpinBox>(&m, "edtAmount")->value(), 0);
            EXPECT_EQ(Drive::get<QComboBox>(&m, "cbHandler")->currentIndex(), 0);
            Drive::get<QComboBox>(&m, "cbHandler")->setCurrentText(QStringLiteral("张三"));
            Drive::get<QDoubleSpinBox>(&m, "edtAmount")->setValue(amount);
            Drive::type(&m, "edtNote", note);
            Drive::key(&m, Qt::Key_F5);
            return m.result();
        });
        return button;
    };

    TF_MainForm form;
    form.FormActivate();
    // The checks on the window sit inside a handler; without this flag they could be skipped
    // unnoticed if the window never opened.
    bool ran = false;
    modal.expect("TF_Gdzc", [&](QDialog& d) -> int {
        ran = true;
        auto& w = static_cast<TF_Gdzc&>(d);
        EXPECT_EQ(d.windowTitle(), QStringLiteral("财务报表管理--固定资产"));
        EXPECT_EQ(label(d, "lblTotal"), QStringLiteral("固定资产总额：0元"));

        modal.expect("TF_Gdzc_Qc", [&](QDialog& q) -> int {
            Drive::get<QDoubleSpinBox>(&q, "edtAmount")->setValue(10000);
            // Announced before the click, since the message appears while the click is still being
            // handled.
            messages.expectInfo(QStringLiteral("保存成功！"));
            Drive::click(&q, "btnOK");
            return q.result();
        });
        Drive::click(&d, "btnQc");
        // An amount of nothing is refused and the dialog stays.
        modal.expect("TF_Gdzc_Zj", [&](QDialog& m) -> int {
            messages.expectInfo(QStringLiteral("金额必须填写！"));
            Drive::key(&m, Qt::Key_F5);
            EXPECT_TRUE(m.isVisible());
            return m.result();
        });
        Drive::click(&d, "btnZj");
        // The note refuses the characters a search would trip over as they are typed.
        Drive::click(&d, move("btnZj", "TF_Gdzc_Zj", 2000, QStringLiteral("柜台,50%")));
        Drive::click(&d, move("btnJs", "TF_Gdzc_Js", 500, QStringLiteral("旧电脑")));
        EXPECT_EQ(label(d, "lblTotal"), QStringLiteral("固定资产总额：11500元"));
        EXPECT_EQ(label(d, "lblOpening"), QStringLiteral("期初金额：10000元"));
        // The opening, one increase and one decrease; the refused increase added no row. The sum
        // is 10000 + 2000 - 500 = 11500.
        EXPECT_EQ(w.movements().rowCount(), 3);
        EXPECT_EQ(w.movements().sum("zc_je"), Decimal(11500));

        // No dialog is queued this time: the refusal is the only answer expected from the button.
        messages.expectInfo(QStringLiteral("固定资产已经存在资产增加或减少或期初资产，不能再期初建账！"));
        Drive::click(&d, "btnQc");

        // The menu shows one kind or all; a decrease beyond the total leaves it negative.
        w.kindMenu()->actions().at(1)->trigger();
        EXPECT_EQ(w.movements().rowCount(), 1);
        // Entered while only decreases are listed, so the list grows from 1 to 2 rows. The total
        // goes from 11500 to 11500 - 20000 = -8500.
        Drive::click(&d, move("btnJs", "TF_Gdzc_Js", 20000, QString()));
        EXPECT_EQ(label(d, "lblTotal"), QStringLiteral("固定资产总额：-8500元"));
        EXPECT_EQ(w.movements().rowCount(), 2) << "the list keeps its kind";
        w.kindMenu()->actions().at(2)->trigger();
        EXPECT_EQ(w.movements().rowCount(), 4);

        Drive::click(&d, "btnPrint");
        EXPECT_EQ(printing.texts.size(), 1);
        // The handler returns an int, which rules out the ASSERT macros, so this guard keeps
        // texts[0] from being read when nothing was printed.
        if (!printing.texts.isEmpty()) {
            for (const QString& s :
                 {QStringLiteral("固定资产明细表"), QStringLiteral("统计日期：2026-12-01至2026-12-16"),
                  QStringLiteral("固定资产总额：-8500元"), QStringLiteral("期初金额：10000元"),
                  QStringLiteral("资产增加"), QStringLiteral("柜台50"), QStringLiteral("金额合计："),
                  QStringLiteral("-￥8,500.00"), QStringLiteral("打印时间：2026-12-16")})
                EXPECT_TRUE(printing.texts[0].contains(s)) << s.toStdString() << "\n"
                                                           << printing.texts[0].toStdString();
        }
        return int(QDialog::Rejected);
    });
    // The whole sequence above runs inside this click, while the window is open.
    Drive::click(&form, "btn_Menu5_Right3");
    EXPECT_TRUE(ran);
    modal.verify();
    messages.verify();
    // Restored while the local printing object still exists.
    SetReportPrinting(nullptr);
    WindowRegistry::clear();
    ClearMenuWindows();
    EXPECT_EQ(rows("select zc_lx, zc_je, u_name, zc_note from jxc_zcmx order by id"),
              (Rows{{QStringLiteral("期初资产"), "10000", "", ""},
                    {QStringLiteral("资产增加"), "2000", QStringLiteral("张三"), QStringLiteral("柜台50")},
                    {QStringLiteral("资产减少"), "-500", QStringLiteral("张三"), QStringLiteral("旧电脑")},
                    {QStringLiteral("资产减少"), "-20000", QStringLiteral("张三"), ""}}));
    EXPECT_EQ(AssetValueAt("2026-12-16").toString(), "-8500");
}
