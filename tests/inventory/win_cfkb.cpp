// The split and bundle window reached from its main-window button: a split of a phone and a bundle
// of a phone and cases entered through the header chooser, the picker and the line dialogs, saved
// pending, approved on the pending pages and cancelled on the query pages, every table the
// approval touches compared whole before and after; the refusals on the way; the documents printed.
#include "cfkb.h"
#include "cfkb_add.h"
#include "dataaccess.h"
#include "docregistry.h"
#include "invfixture.h"
#include "mainform.h"
#include "menuregistry.h"
#include "report.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "windowcatalog.h"
#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlRecord>
#include <QTabBar>
#include <QTableView>

namespace {
using Rows = QList<QStringList>;
using Table = std::vector<std::string>; // one text per row, printed readably on a failure

class AssemblyWindow : public InventoryTest {
protected:
    void SetUp() override {
        InventoryTest::SetUp();
        addGoods("K1", QStringLiteral("套装"), 300, 1200);
        ClearMenuWindows();
        RegisterBackOfficeWindows();
        SetReportPrinting(&printing);
    }
    void TearDown() override {
        SetReportPrinting(nullptr);
        ClearMenuWindows();
        InventoryTest::TearDown();
    }
    void installTemplates() {
        const QString to = folder->path() + "/report";
        QDir().mkpath(to);
        const QString from = QStringLiteral(VD_REPORT_SOURCE_DIR);
        for (const QString& f : QDir(from).entryList({"*.vrt"}))
            QFile::copy(from + "/" + f, to + "/" + f);
    }

    // Every column of every row but the id (rows a cancellation inserts again get new ids) and the
    // serials' arrival date, sorted.
    static Table whole(const QString& table) {
        QSqlQuery q = SelectSql("select * from " + table);
        Table out;
        while (q.next()) {
            QStringList row;
            const QSqlRecord r = q.record();
            for (int i = 0; i < r.count(); ++i) {
                const QString name = r.fieldName(i).toLower();
                if (name == "id" || name == "t_rq") continue;
                row << name + "=" + q.value(i).toString();
            }
            out.push_back(row.join(" | ").toStdString());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
    static QMap<QString, Table> tables() {
        QMap<QString, Table> m;
        for (const char* t : {"jxc_kcsp", "jxc_goods", "jxc_kcjs", "jxc_tkc", "jxc_goodslist", "jxc_yyfy"})
            m[QString::fromLatin1(t)] = whole(QString::fromLatin1(t));
        return m;
    }
    static void expectSame(const QMap<QString, Table>& a, const QMap<QString, Table>& b) {
        for (auto it = a.begin(); it != a.end(); ++it)
            EXPECT_EQ(b.value(it.key()), it.value()) << it.key().toStdString();
    }
    static QString serialState(const QString& goods, const QString& serial) {
        return value("select ck_sn || ':' || t_sl from jxc_tkc where g_sn=? and t_xlh=?", {goods, serial});
    }

    // Picks a row of a grid by goods code.
    static void pickRow(QWidget* root, const char* grid, ListModel& model, const QString& goods) {
        const int r = model.find("g_sn", goods);
        EXPECT_GE(r, 0) << goods.toStdString();
        Drive::get<QTableView>(root, grid)->setCurrentIndex(model.index(r, 1));
    }
    // The header goods through the chooser panel.
    static void chooseHeader(TF_Cfkb& w, const QString& goods) {
        Drive::click(&w, "btnChoose");
        pickRow(&w, "gridChooser", w.chooser(), goods);
        Drive::click(&w, "btnChooseOk");
    }

    RecordingReportPrinting printing;
};

QString cell(ListModel& m, int row, const char* field) {
    return Decimal::fromString(m.text(row, field)).toString();
}
} // namespace

// A phone of A split into two cases for A and a set with its new serial for B (the set kept in A
// too, so that its average comes from stock once the split is cancelled).
TEST_F(AssemblyWindow, SplitEnteredApprovedAndCancelledFromTheMainWindow) {
    installTemplates();
    setStock("K1", A, 1, 300);
    ledgerRow("qc", "QC1", "K1", A, "2026-12-01", 1, 1, 300);
    TF_MainForm form;
    bool ran = false;
    QMap<QString, Table> beforeApproval;
    modal.expect("TF_Cfkb", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Cfkb&>(d);
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "CF26121610001");
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblWarehouse")->text(), QStringLiteral("出库仓库："));

        // The chooser: goods with stock in A only, and the stock shown.
        EXPECT_FALSE(Drive::get<QPushButton>(&d, "btnNext")->isEnabled());
        Drive::click(&d, "btnChoose");
        EXPECT_GE(w.chooser().find("g_sn", "P1"), 0);
        EXPECT_GE(w.chooser().find("g_sn", "C1"), 0);
        EXPECT_LT(w.chooser().find("g_sn", "00000000"), 0);
        RunSql("update jxc_goods set g_jy=1 where g_sn='K1'");
        Drive::get<QLineEdit>(&d, "tFind")->setText("K"); // the chooser follows the text
        EXPECT_EQ(w.chooser().rowCount(), 0);             // disabled goods are never offered
        RunSql("update jxc_goods set g_jy=0 where g_sn='K1'");
        Drive::get<QLineEdit>(&d, "tFind")->clear();
        pickRow(&d, "gridChooser", w.chooser(), "P1");
        Drive::click(&d, "btnChooseOk");
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblStock")->text(), "3");
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblCost")->text(), "500");
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblTotal")->text(), "500");

        // The picker: the source goods is never offered; two lines through the line dialog.
        modal.expect("TF_Cfkb_Add", [&](QDialog& p) {
            auto& picker = static_cast<TF_Cfkb_Add&>(p);
            EXPECT_EQ(p.windowTitle(), QStringLiteral("增加商品(拆分商品)"));
            EXPECT_LT(picker.list().find("g_sn", "P1"), 0);
            Drive::type(&p, "tKey", "%");
            EXPECT_EQ(Drive::get<QLineEdit>(&p, "tKey")->text(), "");
            // Two suppliers' receipts of K1 and one still pending: the line dialog lists the approved
            // ones of every supplier, newest first, even where receipts list one supplier's only.
            RunSql("insert into jxc_jhd (j_sn, j_jhrq, j_status, ghs_sn) values "
                   "('CJ26120110001', '2026-12-01', 1, 'S1'), ('CJ26120210001', '2026-12-02', 1, 'S2'), "
                   "('CJ26120310001', '2026-12-03', 0, 'S1')");
            RunSql("insert into jxc_jhsp (j_sn, g_sn, jh_dj, jh_sl, jh_zje) values "
                   "('CJ26120110001', 'K1', 280, 2, 560), ('CJ26120210001', 'K1', 290, 1, 290), "
                   "('CJ26120310001', 'K1', 270, 5, 1350)");
            params("cs_employ=1");
            pickRow(&p, "gridGoods", picker.list(), "K1");
            modal.expect("TF_Cfkb_Sele", [&](QDialog& e) {
                auto* history = Drive::get<QTableView>(&e, "gridHistory")->model();
                QStringList listed;
                for (int r = 0; r < history->rowCount(); ++r)
                    listed << history->index(r, 1).data().toString() + ':' + history->index(r, 3).data().toString();
                EXPECT_EQ(listed, (QStringList{"CJ26120210001:1", "CJ26120110001:2"}));
                EXPECT_EQ(history->headerData(0, Qt::Horizontal).toString(), QStringLiteral("供货日期"));
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "tcbj")->text(), "300"); // the goods' average cost
                Drive::get<QLineEdit>(&e, "tcbj")->setText("460");
                messages.expectInfo(QStringLiteral("数量不能为0！"));
                Drive::get<QLineEdit>(&e, "tsl")->setText("0");
                Drive::click(&e, "btnOK");
                messages.expectInfo(QStringLiteral("数量必须大于0！"));
                Drive::get<QLineEdit>(&e, "tsl")->setText("-1");
                Drive::click(&e, "btnOK");
                Drive::get<QPlainTextEdit>(&e, "mSerials")->setPlainText("K-001");
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "tsl")->text(), "1");
                auto* wh = Drive::get<QComboBox>(&e, "comCk");
                wh->setCurrentIndex(wh->findData(B));
                Drive::click(&e, "btnOK");
                return e.result();
            });
            Drive::click(&p, "btnAddSel");
            pickRow(&p, "gridGoods", picker.list(), "C1");
            modal.expect("TF_Cfkb_Sele", [&](QDialog& e) {
                Drive::get<QLineEdit>(&e, "tcbj")->setText("25");
                Drive::get<QLineEdit>(&e, "tsl")->setText("2");
                auto* wh = Drive::get<QComboBox>(&e, "comCk");
                wh->setCurrentIndex(wh->findData(A));
                Drive::click(&e, "btnOK");
                return e.result();
            });
            Drive::click(&p, "btnAddSel");
            EXPECT_EQ(picker.picked().rowCount(), 2);
            Drive::click(&p, "btnOK");
            return p.result();
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(w.lines().rowCount(), 2);

        // More than the warehouse holds, then the preview.
        messages.verify();
        Drive::get<QLineEdit>(&d, "tSl")->setText("4");
        messages.expectInfo(QStringLiteral("拆分数量不允许大于库存数量！"));
        Drive::click(&d, "btnNext");
        Drive::get<QLineEdit>(&d, "tSl")->setText("1");
        Drive::click(&d, "btnNext");
        EXPECT_EQ(w.preview().rowCount(), 3);
        EXPECT_EQ(cell(w.preview(), 0, "tmp_cksl"), "1");
        EXPECT_EQ(cell(w.preview(), 0, "tmp_kc"), "2");
        EXPECT_EQ(w.preview().text(1, "g_sn"), "K1");
        EXPECT_EQ(cell(w.preview(), 1, "tmp_rkje"), "460");
        EXPECT_EQ(cell(w.preview(), 2, "tmp_currkc"), "10");
        EXPECT_EQ(cell(w.preview(), 2, "tmp_kc"), "12");

        // The phone's serial: one of A's, one per unit.
        messages.expectInfo(QStringLiteral("被拆商品串号：S9\r\n在仓库中不存在。请重新输入！"));
        Drive::get<QPlainTextEdit>(&d, "mSerial")->setPlainText("S9");
        Drive::click(&d, "btnOk");
        messages.expectInfo(QStringLiteral("被拆商品串号：串号个数必须与拆分数量相同，请重新输入！"));
        Drive::get<QPlainTextEdit>(&d, "mSerial")->clear();
        Drive::click(&d, "btnOk");
        Drive::get<QPlainTextEdit>(&d, "mSerial")->setPlainText("S1");

        // The entry page previews the document being entered.
        d.findChild<QAction*>("actPreviewEntry")->trigger();
        EXPECT_EQ(printing.jobs.size(), 1);
        EXPECT_TRUE(printing.jobs[0].templateFile.endsWith("cfd.vrt"));
        EXPECT_EQ(printing.jobs[0].variables.value("gSn"), "P1");

        messages.expectAsk(QStringLiteral("单据保存后处于“未审核”状态，是否确认保存？"), true, true);
        Drive::click(&d, "btnOk");
        EXPECT_EQ(w.lines().rowCount(), 0);
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "CF26121610002");
        EXPECT_EQ(value("select count(*) from jxc_cfsptmp"), "0");
        EXPECT_EQ(rows("select g_sn, ck_sn, cf_cbj, cf_sl, cf_status, t_ph, u_sn, a_name from jxc_cfd"),
                  (Rows{{"P1", A, "500", "1", "0", "S1", "100001", "admin"}}));

        // Pending page: the document with its lines, printed from there; approved.
        auto* tabs = Drive::get<QTabBar>(&d, "cxPage");
        tabs->setCurrentIndex(2);
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(w.pendingLines().rowCount(), 2);
        Drive::click(&d, "btnShView");
        EXPECT_EQ(printing.jobs.size(), 2);
        EXPECT_TRUE(printing.jobs[1].templateFile.endsWith("cfd.vrt"));
        EXPECT_EQ(printing.jobs[1].variables.value("cfZje"), "500");
        beforeApproval = tables();
        messages.expectAsk(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？"), true, true);
        Drive::click(&d, "btnShAll");
        EXPECT_EQ(w.pendingList().rowCount(), 0);
        EXPECT_EQ(serialState("P1", "S1"), A + ":0");
        EXPECT_EQ(serialState("K1", "K-001"), B + ":1");
        EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn='K1' and ck_sn=?", {B}), "1");
        // C1: (10 × 5 + 2 × 25) / 12; the results are worth 10 more than the phone.
        EXPECT_EQ(num("select kc_cbj from jxc_kcsp where g_sn='C1' and ck_sn=?", {A}), "8.333");
        EXPECT_EQ(rows("select gl_djh, fy_lx, fy_note, fy_flag from jxc_yyfy"),
                  (Rows{{"CF26121610001", QStringLiteral("费用"),
                         QStringLiteral("拆分单CF26121610001成本差额"), "1"}}));
        EXPECT_EQ(num("select fy_je from jxc_yyfy"), "10");

        // Query page: the approved split, cancelled.
        tabs->setCurrentIndex(4);
        EXPECT_EQ(w.queryList().rowCount(), 1);
        EXPECT_EQ(w.queryLines().rowCount(), 2);
        messages.expectAsk(CancelConfirmText("CF26121610001"), true);
        Drive::click(&d, "btnCxUncheck");
        EXPECT_EQ(w.queryList().rowCount(), 0);
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu3_Btn2");
    ASSERT_TRUE(ran);
    messages.verify();
    expectSame(beforeApproval, tables());
    EXPECT_EQ(serialState("P1", "S1"), A + ":1");
    EXPECT_EQ(serialState("K1", "K-001"), "");
    EXPECT_EQ(value("select cf_status from jxc_cfd where gl_djh='CF26121610001'"), "0");
}

// A set made in A of a phone (its serial ticked in the line dialog) and two cases: the components
// and their serial leave, the set and its new serial come in at the set's own cost. Cancelling is
// refused while the set's serial is sold, and restores every table once it is back.
TEST_F(AssemblyWindow, BundleEnteredApprovedAndCancelledFromTheMainWindow) {
    installTemplates();
    setStock("K1", A, 1, 300);
    ledgerRow("qc", "QC1", "K1", A, "2026-12-01", 1, 1, 300);
    TF_MainForm form;
    bool ran = false;
    QMap<QString, Table> beforeApproval;
    modal.expect("TF_Cfkb", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Cfkb&>(d);
        auto* tabs = Drive::get<QTabBar>(&d, "cxPage");
        tabs->setCurrentIndex(1);
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "KB26121610001");
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblWarehouse")->text(), QStringLiteral("入库仓库："));
        chooseHeader(w, "K1");
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblCost")->text(), "300");

        modal.expect("TF_Cfkb_Add2", [&](QDialog& p) {
            auto& picker = static_cast<TF_Cfkb_Add&>(p);
            EXPECT_EQ(p.windowTitle(), QStringLiteral("增加商品(捆绑商品)"));
            EXPECT_LT(picker.list().find("g_sn", "K1"), 0); // the set itself
            // A header click reads the list again ordered on the warehouse's stock, a second one
            // the other way round; ties stay in code order.
            const auto listed = [&] {
                QStringList out;
                for (int r = 0; r < picker.list().rowCount(); ++r)
                    out << picker.list().text(r, "g_sn");
                return out;
            };
            const QString inStock = QStringLiteral(
                "select k.g_sn from jxc_kcsp k join jxc_goods g on g.g_sn=k.g_sn where k.ck_sn='%1' and "
                "k.g_sn not in ('K1', '00000000') and coalesce(g.g_jy,0)=0 order by k.kc_sl%2, k.g_sn");
            QHeaderView* header = Drive::get<QTableView>(&p, "gridGoods")->horizontalHeader();
            const int stockColumn = picker.list().columnOf("stock");
            const auto codes = [&](const QString& sql) {
                QStringList out;
                for (const QStringList& r : rows(sql))
                    out << r.value(0);
                return out;
            };
            emit header->sectionClicked(stockColumn);
            EXPECT_EQ(listed(), codes(inStock.arg(A, "")));
            emit header->sectionClicked(stockColumn);
            EXPECT_EQ(listed(), codes(inStock.arg(A, " desc")));
            // The bundle picker searches for the characters other boxes refuse.
            Drive::type(&p, "tKey", "%");
            EXPECT_EQ(Drive::get<QLineEdit>(&p, "tKey")->text(), "%");
            Drive::get<QLineEdit>(&p, "tKey")->clear();
            pickRow(&p, "gridGoods", picker.list(), "P1");
            modal.expect("TF_Cfkb_Sele2", [&](QDialog& e) {
                // B's phone is not in A; two phones need two serials.
                messages.expectInfo(QStringLiteral("串号：S9\r\n\r\n不存在，请重新输入！"));
                Drive::get<QPlainTextEdit>(&e, "mSerials")->setPlainText("S9");
                Drive::click(&e, "btnOK");
                Drive::get<QPlainTextEdit>(&e, "mSerials")->clear();
                Drive::get<QLineEdit>(&e, "tsl")->setText("2");
                messages.expectInfo(QStringLiteral("该商品按串号管理，串号个数必须与数量相同，请输入串号！"));
                Drive::click(&e, "btnOK");
                auto* list = Drive::get<QListWidget>(&e, "listSerials");
                EXPECT_EQ(list->count(), 3);
                list->item(1)->setCheckState(Qt::Checked);
                Drive::click(&e, "btnTake");
                EXPECT_EQ(Drive::get<QPlainTextEdit>(&e, "mSerials")->toPlainText(), "S2");
                EXPECT_EQ(Drive::get<QLineEdit>(&e, "tsl")->text(), "1");
                Drive::click(&e, "btnOK");
                return e.result();
            });
            Drive::click(&p, "btnAddSel");
            pickRow(&p, "gridGoods", picker.list(), "C1");
            modal.expect("TF_Cfkb_Sele2", [&](QDialog& e) {
                // Above A's stock of cases.
                Drive::get<QLineEdit>(&e, "tsl")->setText("11");
                messages.expectInfo(QStringLiteral("被捆绑商品的数量不能大于库存数量！"));
                Drive::click(&e, "btnOK");
                Drive::get<QLineEdit>(&e, "tsl")->setText("2");
                Drive::click(&e, "btnOK");
                return e.result();
            });
            Drive::click(&p, "btnAddSel");
            Drive::click(&p, "btnOK");
            return p.result();
        });
        Drive::click(&d, "btnAdd");
        EXPECT_EQ(w.lines().rowCount(), 2);
        Drive::click(&d, "btnNext");
        EXPECT_EQ(w.preview().rowCount(), 3);
        EXPECT_EQ(cell(w.preview(), 0, "tmp_rksl"), "1");
        EXPECT_EQ(cell(w.preview(), 1, "tmp_ckje"), "500");
        EXPECT_EQ(cell(w.preview(), 1, "tmp_kc"), "2");

        messages.expectInfo(QStringLiteral("捆绑成的商品串号：S1\r\n在仓库中已经存在。请重新输入！"));
        messages.expectInfo(QStringLiteral("请选择经办人！"));
        Drive::get<QPlainTextEdit>(&d, "mSerial")->setPlainText("S1");
        // (a serial of the phone is not one of the set's: allowed) -- the set's own one is checked
        RunSql("insert into jxc_tkc (g_sn, ck_sn, t_xlh, t_sl) values ('K1', ?, 'S1', 0)", {B});
        Drive::click(&d, "btnOk");
        RunSql("delete from jxc_tkc where g_sn='K1'");
        Drive::get<QPlainTextEdit>(&d, "mSerial")->setPlainText("K-100");
        const int user = Drive::get<QComboBox>(&d, "comUser")->currentIndex();
        Drive::get<QComboBox>(&d, "comUser")->setCurrentIndex(-1);
        Drive::click(&d, "btnOk");
        Drive::get<QComboBox>(&d, "comUser")->setCurrentIndex(user);
        messages.expectAsk(QStringLiteral("处于“未审核”状态的捆绑单"), true, true);
        Drive::click(&d, "btnOk");
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "KB26121610002");

        tabs->setCurrentIndex(3);
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        Drive::click(&d, "btnShView");
        EXPECT_EQ(printing.jobs.size(), 1);
        EXPECT_TRUE(printing.jobs[0].templateFile.endsWith("kbd.vrt"));
        beforeApproval = tables();
        messages.expectAsk(QStringLiteral("您确定要审核当前选中的单据吗！"), true);
        w.pendingMenu()->actions().at(0)->trigger();
        EXPECT_EQ(w.pendingList().rowCount(), 0);
        EXPECT_EQ(serialState("P1", "S2"), A + ":0");
        EXPECT_EQ(serialState("K1", "K-100"), A + ":1");
        EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn='C1' and ck_sn=?", {A}), "8");
        // The set comes in at its own cost, 300, against 510 going out.
        EXPECT_EQ(num("select fy_je from jxc_yyfy where gl_djh='KB26121610001'"), "-210");
        EXPECT_EQ(num("select kc_cbj from jxc_kcsp where g_sn='K1' and ck_sn=?", {A}), "300");

        tabs->setCurrentIndex(5);
        EXPECT_EQ(w.queryList().rowCount(), 1);
        Drive::click(&d, "btnCxView");
        EXPECT_EQ(printing.jobs.size(), 2);
        EXPECT_TRUE(printing.jobs[1].templateFile.endsWith("kbd.vrt"));
        // Sold meanwhile: the cancellation would take a serial back that has left.
        RunSql("update jxc_tkc set t_sl=0 where t_xlh='K-100'");
        messages.expectInfo(QStringLiteral("已不在库存中，不能取消审核！"), true);
        Drive::click(&d, "btnCxUncheck");
        EXPECT_EQ(w.queryList().rowCount(), 1);
        RunSql("update jxc_tkc set t_sl=1 where t_xlh='K-100'");
        messages.expectAsk(CancelConfirmText("KB26121610001"), true);
        Drive::click(&d, "btnCxUncheck");
        EXPECT_EQ(w.queryList().rowCount(), 0);
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu3_Btn2");
    ASSERT_TRUE(ran);
    messages.verify();
    expectSame(beforeApproval, tables());
    EXPECT_EQ(serialState("P1", "S2"), A + ":1");
    EXPECT_EQ(serialState("K1", "K-100"), "");
}

// Without the window's right the window does not open; without the approval right neither approval
// path runs and the cancellation refuses; the operator without the cost right prints the variant
// without costs; the header checks of "下一步".
TEST_F(AssemblyWindow, RightsAndRefusals) {
    loginWithRight("kcgl", 1);
    messages.expectInfo(MenuNoRightText(QStringLiteral("拆分、捆绑！")));
    OpenMenuWindow("TF_Cfkb");
    messages.verify();

    installTemplates();
    QString rights(30, QLatin1Char('0'));
    rights[4] = QLatin1Char('1');
    RunSql("update jxc_role set kcgl=? where r_sn='200001'", {rights});
    LoadSystemParams();
    RunSql(
        "insert into jxc_cfd (gl_djh, ck_sn, cf_cfrq, g_sn, cf_cbj, cf_sl, cf_status, cf_checker, cf_chkrq, "
        "u_sn, "
        "a_name, cf_note, t_ph) values ('CF26121610001', ?, '2026-12-16', 'C1', 5, 1, 0, '', '', '100001', "
        "'admin', '', '')",
        {A});
    RunSql("insert into jxc_cfsp (gl_djh, g_sn, cf_dj, cf_sl, cf_zje, ck_sn, a_name, g_xlh) values "
           "('CF26121610001', 'K1', 5, 1, 5, ?, 'admin', 'K-7')",
           {A});
    bool ran = false;
    modal.expect("TF_Cfkb", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Cfkb&>(d);
        messages.expectInfo(QStringLiteral("被拆分商品不存在，请选择被拆分商品！"));
        RunSql("insert into jxc_cfsp (gl_djh, g_sn, cf_dj, cf_sl, cf_zje, ck_sn, a_name) values "
               "('CF26121610002', 'K1', 5, 1, 5, ?, 'clerk')",
               {A});
        w.activateAgain();
        // The reset of the entry page drops the operator's lines left under its number.
        EXPECT_EQ(value("select count(*) from jxc_cfsp where gl_djh='CF26121610002'"), "0");
        RunSql("insert into jxc_cfsp (gl_djh, g_sn, cf_dj, cf_sl, cf_zje, ck_sn, a_name) values "
               "('CF26121610002', 'K1', 5, 1, 5, ?, 'clerk')",
               {A});
        w.reloadLines();
        Drive::click(&d, "btnNext");
        chooseHeader(w, "C1");
        Drive::get<QLineEdit>(&d, "tSl")->setText("0");
        messages.expectInfo(QStringLiteral("拆分数量必须大于0！"));
        Drive::click(&d, "btnNext");
        // Cost columns and labels are hidden from this operator.
        EXPECT_TRUE(Drive::get<QLabel>(&d, "lblCost")->isHidden());

        auto* tabs = Drive::get<QTabBar>(&d, "cxPage");
        tabs->setCurrentIndex(2);
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_FALSE(Drive::get<QPushButton>(&d, "btnShAll")->isEnabled());
        EXPECT_FALSE(w.pendingMenu()->actions().at(0)->isEnabled());
        // The action checks the right itself, not only its enabled state.
        messages.expectInfo(QStringLiteral("您没有审核商品拆分单的权限！"));
        w.pendingMenu()->actions().at(0)->setEnabled(true);
        w.pendingMenu()->actions().at(0)->trigger();
        EXPECT_EQ(value("select cf_status from jxc_cfd"), "0");
        Drive::click(&d, "btnShView");
        EXPECT_TRUE(!printing.jobs.isEmpty() && printing.jobs.last().templateFile.endsWith("cfd2.vrt"));

        RunSql("update jxc_cfd set cf_status=1, cf_checker='admin', cf_chkrq='2026-12-16'");
        tabs->setCurrentIndex(4);
        EXPECT_EQ(w.queryList().rowCount(), 1);
        messages.expectInfo(QStringLiteral("您没有取消审核商品拆分单的权限！"));
        Drive::get<QPushButton>(&d, "btnCxUncheck")->setEnabled(true);
        Drive::click(&d, "btnCxUncheck");
        EXPECT_EQ(w.queryList().rowCount(), 1);
        return int(QDialog::Rejected);
    });
    OpenMenuWindow("TF_Cfkb");
    ASSERT_TRUE(ran);
    messages.verify();
}

// The pending page edits a document's lines (picker, line dialog, delete: the last line takes the
// header), re-dates it under the new day's number; the advanced filter of one query page also
// filters the other until it is chosen again; the list prints; the serial viewer shows a line's
// serials. Approve-all goes on past a document the stock no longer covers, and saving with direct
// approval leaves the document pending behind a later stocktake.
TEST_F(AssemblyWindow, PendingEditsFiltersAndRefusedApprovals) {
    const auto header = [](const QString& table, const QString& p, const QString& no, const QString& wh,
                           const QString& goods, int status) {
        RunSql("insert into " + table + " (gl_djh, ck_sn, " + p + "_" + p + "rq, g_sn, " + p + "_cbj, " + p +
                   "_sl, " + p + "_status, " + p + "_checker, " + p + "_chkrq, u_sn, a_name, " + p +
                   "_note, t_ph) values (?, ?, '2026-12-16', ?, 5, 1, ?, '', '', '100001', 'admin', '', '')",
               {no, wh, goods, status});
    };
    header("jxc_cfd", "cf", "CF26121610001", A, "C1", 0);
    RunSql("insert into jxc_cfsp (gl_djh, g_sn, cf_dj, cf_sl, cf_zje, ck_sn, a_name, g_xlh) values "
           "('CF26121610001', 'K1', 5, 1, 5, ?, 'admin', 'K-7')",
           {A});
    header("jxc_cfd", "cf", "CF26121510001", A, "C1", 1);
    header("jxc_kbd", "kb", "KB26121510001", B, "K1", 1);
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Cfkb", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Cfkb&>(d);
        auto* tabs = Drive::get<QTabBar>(&d, "cxPage");
        tabs->setCurrentIndex(2);
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        modal.expect("TF_Ckxlh", [&](QDialog& v) {
            EXPECT_EQ(session().PickedKey, "K1");
            return int(QDialog::Rejected);
        });
        Drive::click(&d, "btnShSerial");
        EXPECT_TRUE(session().PickedKey.isEmpty());

        modal.expect("TF_Cfkb_Add", [&](QDialog& p) {
            auto& picker = static_cast<TF_Cfkb_Add&>(p);
            EXPECT_LT(picker.list().find("g_sn", "C1"), 0); // the document's header goods
            pickRow(&p, "gridGoods", picker.list(), "P1");
            modal.expect("TF_Cfkb_Sele", [&](QDialog& e) {
                // A serial the phone already has cannot be a new one.
                messages.expectInfo(QStringLiteral("串号：S3\r\n\r\n已存在，请重新输入！"));
                Drive::get<QPlainTextEdit>(&e, "mSerials")->setPlainText("S3");
                Drive::click(&e, "btnOK");
                Drive::get<QPlainTextEdit>(&e, "mSerials")->setPlainText("S7");
                Drive::click(&e, "btnOK");
                return e.result();
            });
            Drive::click(&p, "btnAddSel");
            // Closing with a staged row: Yes copies it.
            messages.expectAsk3(QStringLiteral("当前单据还未保存，是否保存？"), MessageSeam::Answer::Yes);
            p.close();
            return p.result();
        });
        Drive::click(&d, "btnShAdd");
        EXPECT_EQ(w.pendingLines().rowCount(), 2);
        EXPECT_EQ(value("select count(*) from jxc_tempspxf"), "0");

        Drive::get<QTableView>(&d, "cxGridShLines")->setCurrentIndex(w.pendingLines().index(1, 1));
        modal.expect("TF_Cfkb_Sele", [&](QDialog& e) {
            EXPECT_EQ(Drive::get<QPlainTextEdit>(&e, "mSerials")->toPlainText(), "S7");
            Drive::get<QLineEdit>(&e, "tcbj")->setText("250");
            Drive::click(&e, "btnOK");
            return e.result();
        });
        Drive::click(&d, "btnShModi");
        EXPECT_EQ(num("select cf_zje from jxc_cfsp where g_sn='P1'"), "250");

        modal.expect("TF_ModiDate", [&](QDialog& m) {
            Drive::get<QDateEdit>(&m, "dateCg")->setDate(QDate(2026, 12, 18));
            Drive::click(&m, "btnSave");
            return m.result();
        });
        Drive::click(&d, "btnShModiDate");
        EXPECT_EQ(w.pendingList().text(0, "gl_djh"), "CF26121810001");
        EXPECT_EQ(value("select count(*) from jxc_cfsp where gl_djh='CF26121810001'"), "2");

        for (int i = 0; i < 2; ++i) {
            messages.expectAsk(QStringLiteral("您确定要删除当前选中的商品吗！"), true);
            Drive::click(&d, "btnShDele");
        }
        EXPECT_EQ(w.pendingList().rowCount(), 0);
        EXPECT_EQ(value("select count(*) from jxc_cfd where cf_status=0"), "0");

        // One filter for both query pages.
        tabs->setCurrentIndex(4);
        EXPECT_EQ(w.queryList().rowCount(), 1);
        Drive::click(&d, "btnCxPrint");
        EXPECT_FALSE(printing.jobs.isEmpty());
        modal.expect("TF_Cfkb_Cx", [&](QDialog& c) {
            EXPECT_EQ(Drive::get<QLabel>(&c, "lblCk")->text(), QStringLiteral("拆分仓库："));
            auto* wh = Drive::get<QComboBox>(&c, "comCk");
            wh->setCurrentIndex(wh->findData(B));
            Drive::click(&c, "btnExit"); // leaving still applies the choice
            return c.result();
        });
        Drive::click(&d, "btnCxAdvanced");
        EXPECT_EQ(w.queryList().rowCount(), 0);
        tabs->setCurrentIndex(5);
        EXPECT_EQ(w.queryList().rowCount(), 1);
        modal.expect("TF_Cfkb_Cx", [&](QDialog& c) {
            EXPECT_EQ(Drive::get<QComboBox>(&c, "comCk")->currentText(), QStringLiteral("所有仓库"));
            Drive::click(&c, "btnOK");
            return c.result();
        });
        Drive::click(&d, "btnCxAdvanced");
        tabs->setCurrentIndex(4);
        EXPECT_EQ(w.queryList().rowCount(), 1);

        // Two pending splits of C1, the first no longer covered once the second is approved.
        RunSql("delete from jxc_cfd");
        RunSql("delete from jxc_cfsp");
        for (const char* no : {"CF26121610001", "CF26121610002"}) {
            RunSql(
                "insert into jxc_cfd (gl_djh, ck_sn, cf_cfrq, g_sn, cf_cbj, cf_sl, cf_status, cf_checker, "
                "cf_chkrq, u_sn, a_name, cf_note, t_ph) values (?, ?, '2026-12-16', 'C1', 5, 6, 0, '', '', "
                "'100001', 'admin', '', '')",
                {QString::fromLatin1(no), A});
            RunSql("insert into jxc_cfsp (gl_djh, g_sn, cf_dj, cf_sl, cf_zje, ck_sn, a_name, g_xlh) values "
                   "(?, 'K1', 30, 1, 30, ?, 'admin', '')",
                   {QString::fromLatin1(no), A});
        }
        tabs->setCurrentIndex(2);
        EXPECT_EQ(w.pendingList().rowCount(), 2);
        messages.expectAsk(QStringLiteral("您的操作将审核当前列表中所有未审核的单据，确认吗？"), true, true);
        messages.expectInfo(QStringLiteral("该单据中至少一种商品库存不足"), true);
        Drive::click(&d, "btnShAll");
        EXPECT_EQ(w.pendingList().rowCount(), 1);
        EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn='C1' and ck_sn=?", {A}), "4");
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu3_Btn2");
    ASSERT_TRUE(ran);
    messages.verify();
}

// With direct approval, saving approves without the approval right, unless a later stocktake is
// pending: then the document stays pending and the page starts the next one.
TEST_F(AssemblyWindow, DirectApprovalOnSavingAndTheStocktakeGuard) {
    params("cs_shdj=1");
    RunSql(
        "insert into jxc_kcpd (gl_djh, pd_rq, pd_status, ck_sn) values ('PD26121710001', '2026-12-17', 0, ?)",
        {A});
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Cfkb", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Cfkb&>(d);
        const auto enterAndSave = [&](const QString& no, const QString& refusal) {
            chooseHeader(w, "C1");
            RunSql("insert into jxc_cfsp (gl_djh, g_sn, cf_dj, cf_sl, cf_zje, ck_sn, a_name, g_xlh) values "
                   "(?, 'K1', 5, 1, 5, ?, 'admin', '')",
                   {no, A});
            w.reloadLines();
            Drive::click(&d, "btnNext");
            messages.expectAsk(QStringLiteral("单据保存后将直接审核，是否确认保存？"), true, true);
            if (!refusal.isEmpty()) messages.expectInfo(refusal);
            Drive::click(&d, "btnOk");
        };
        enterAndSave("CF26121610001", QStringLiteral("还有未审核的库存盘点单，请先审核库存盘点单，\r\n\r\n"
                                                     "在库存盘点单未审核之前不能审核任何单据！"));
        EXPECT_EQ(value("select cf_status from jxc_cfd where gl_djh='CF26121610001'"), "0");
        EXPECT_EQ(value("select count(*) from jxc_log where log_note like ?",
                        {QStringLiteral("增加未审核拆分单CF26121610001%")}),
                  "1");
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "CF26121610002");
        RunSql("delete from jxc_kcpd");
        enterAndSave("CF26121610002", QString());
        EXPECT_EQ(value("select cf_status from jxc_cfd where gl_djh='CF26121610002'"), "1");
        EXPECT_EQ(num("select kc_sl from jxc_kcsp where g_sn='C1' and ck_sn=?", {A}), "9");
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu3_Btn2");
    ASSERT_TRUE(ran);
    messages.verify();
}

// The entry page: a new date moves the operator's lines to that day's number; switching pages and
// back draws the same number and drops the lines left under it; a split's source is forgotten in a
// warehouse without its stock, a bundle's goods is kept there at 0.
TEST_F(AssemblyWindow, EntryPageDateWarehouseAndReset) {
    TF_MainForm form;
    bool ran = false;
    modal.expect("TF_Cfkb", [&](QDialog& d) {
        ran = true;
        auto& w = static_cast<TF_Cfkb&>(d);
        RunSql("insert into jxc_cfsp (gl_djh, g_sn, cf_dj, cf_sl, cf_zje, ck_sn, a_name) values "
               "('CF26121610001', 'K1', 5, 1, 5, ?, 'admin')",
               {A});
        w.reloadLines();
        Drive::get<QDateEdit>(&d, "dateCf")->setDate(QDate(2026, 12, 18));
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "CF26121810001");
        EXPECT_EQ(w.lines().rowCount(), 1);
        EXPECT_EQ(value("select gl_djh from jxc_cfsp"), "CF26121810001");

        auto* tabs = Drive::get<QTabBar>(&d, "cxPage");
        tabs->setCurrentIndex(2);
        tabs->setCurrentIndex(0);
        EXPECT_EQ(Drive::get<QLabel>(&d, "gldjh")->text(), "CF26121610001");
        RunSql("update jxc_cfsp set gl_djh='CF26121610001'");
        tabs->setCurrentIndex(1);
        tabs->setCurrentIndex(0);
        EXPECT_EQ(value("select count(*) from jxc_cfsp"), "0");

        // The phone is kept in A and B, the case only in A.
        auto* wh = Drive::get<QComboBox>(&d, "comCk");
        chooseHeader(w, "C1");
        wh->setCurrentIndex(wh->findData(B));
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tGoodsSn")->text(), "");
        EXPECT_EQ(Drive::get<QLineEdit>(&d, "tSl")->text(), "1");
        wh->setCurrentIndex(wh->findData(A));
        chooseHeader(w, "P1");
        wh->setCurrentIndex(wh->findData(B));
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblStock")->text(), "1");
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblCost")->text(), "600");

        tabs->setCurrentIndex(1);
        wh->setCurrentIndex(wh->findData(A));
        chooseHeader(w, "K1");
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblStock")->text(), "0");
        wh->setCurrentIndex(wh->findData(B));
        EXPECT_EQ(Drive::get<QLabel>(&d, "lblCost")->text(), "0");
        // Still chosen: the next step goes on to the lines' check.
        messages.expectInfo(QStringLiteral("捆绑数量必须大于0！"));
        Drive::get<QLineEdit>(&d, "tSl")->setText("0");
        RunSql("insert into jxc_kbsp (gl_djh, g_sn, kb_dj, kb_sl, kb_zje, ck_sn, a_name) values "
               "(?, 'C1', 5, 1, 5, ?, 'admin')",
               {Drive::get<QLabel>(&d, "gldjh")->text(), A});
        w.reloadLines();
        Drive::click(&d, "btnNext");
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu3_Btn2");
    ASSERT_TRUE(ran);
    messages.verify();
}
