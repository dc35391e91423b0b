#include "dataaccess.h"
#include "login.h"
#include "mainform.h"
#include "mainroutines.h"
#include "menupictures.h"
#include "menuregistry.h"
#include "menutable.h"
#include "password.h"
#include "programfolder.h"
#include "rights.h"
#include "session.h"
#include "settingscache.h"
#include "shellfixture.h"
#include "skin.h"
#include "xtsd.h"
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QToolButton>

namespace {
const QString kRefusalTail = QStringLiteral("\r\n\r\n或者没有可用的仓库。");

QString refusal(const QString& operation) {
    return QStringLiteral("您没有权限进行") + operation + kRefusalTail;
}

// Shown means: it would be on screen together with the main window.
bool shown(TF_MainForm& form, const QString& name) {
    QWidget* w = Drive::find(&form, name);
    EXPECT_TRUE(w) << name.toStdString();
    return w && w->isVisibleTo(&form);
}

void clickAction(TF_MainForm& form, const QString& name) {
    auto* a = form.findChild<QAction*>(name);
    ASSERT_TRUE(a) << name.toStdString();
    a->trigger();
}
} // namespace

class MainForm : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        addOperator("100002", "clerk", "secret", "");
        addOperator("100003", "keeper", "", QString(32, '1'));
        form = std::make_unique<TF_MainForm>();
    }
    void TearDown() override {
        form.reset();
        ShellTest::TearDown();
    }
    void activate() { form->FormActivate(); }
    std::unique_ptr<TF_MainForm> form;
    StubRegistry stubs;
};

// Each button is checked by its own right and refused with its own text; buttons that only run
// another button's handler are refused with that button's text. Nothing opens, even where a window
// is registered.
TEST_F(MainForm, ButtonWithoutRightIsRefusedWithItsTextAndOpensNothing) {
    struct Case {
        const char* button;
        const char* window;
        const char* operation;
        bool menuItem;
    };
    const Case cases[] = {
        {"btn_Menu1_Btn1", "TF_Cgjh", "采购进货！", false},
        {"btn_Menu3_Btn5", "TF_Kccx", "库存商品变动查询！", false},
        {"img_Menu7_Cangku", "TF_Kccx", "库存变动查询！", false},
        {"btn_Menu7_Right3", "TF_Ghsgl", "供货商管理！", false}, // via btn_Menu4_Right2 to btn_Menu6_Btn2
        {"btn_Menu8_Right1", "TF_Fyjsr", "费用及收入！", false},
        {"btn_Djcx", "TF_Djcx", "串号单据查询！", false},
        {"btnRZywx", "TF_Wxgl", "维修管理！", true},
        {"btn_Syycrk", "TF_Posxs_Crk", "收银员出入款管理！", true},
    };
    loginAs("clerk");
    activate();
    for (const Case& c : cases) {
        if (!IsMenuWindowRegistered(c.window)) stubs.add(c.window);
        messages.expectInfo(refusal(QString::fromUtf8(c.operation)));
        if (c.menuItem)
            clickAction(*form, c.button);
        else
            form->MenuButtonClick(c.button);
        messages.verify();
    }
    EXPECT_EQ(session().NewWindowDateFlag, "");
}

TEST_F(MainForm, RegisteredWindowIsCreatedOnceAndShownModallyEachTime) {
    activate();
    int created = 0;
    RegisterMenuWindow("TF_Cgjh", [&created] {
        static std::unique_ptr<StubWindow> window;
        if (!window) {
            window = std::make_unique<StubWindow>();
            window->setObjectName("TF_Cgjh");
            ++created;
        }
        return Modal().run(*window);
    });
    QList<QDialog*> seen;
    for (int i = 0; i < 2; ++i)
        modal.expect("TF_Cgjh", [&seen](QDialog& d) {
            seen << &d;
            // The purchase window's new document is dated today.
            EXPECT_EQ(session().NewWindowDateFlag, "0");
            return int(QDialog::Accepted);
        });
    Drive::click(form.get(), "btn_Menu1_Btn1");
    Drive::click(form.get(), "btn_Menu1_Btn1");
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(created, 1);

    // A granted button whose window nobody registered opens nothing and shows nothing.
    session().NewWindowDateFlag.clear();
    Drive::click(form.get(), "btn_Menu2_Btn1");
    EXPECT_EQ(session().NewWindowDateFlag, "");
}

TEST_F(MainForm, WarehouseRestrictionRefusesCheckedButtonsOnly) {
    RunSql("update jxc_xtcs set cs_cgyh = 1");
    loginAs("keeper"); // every right, but in no warehouse's access list
    activate();
    for (const char* w : {"TF_Cgjh", "TF_Rjbz", "TF_Xtwh"})
        stubs.add(w);

    messages.expectInfo(refusal("采购进货！"));
    Drive::click(form.get(), "btn_Menu1_Btn1");
    messages.verify();

    // Sticky note, help page, maintenance page and skin dialog are not checked.
    modal.expect("TF_Bqjl", [](QDialog&) { return int(QDialog::Rejected); });
    Drive::click(form.get(), "btn_Bqjl");
    modal.expect("TF_Rjbz", [](QDialog&) { return int(QDialog::Rejected); });
    Drive::click(form.get(), "btn_Rjbz");
    modal.expect("TF_Xtwh", [](QDialog&) { return int(QDialog::Rejected); });
    form->MenuButtonClick("btn_Menu6_Btn9");
    modal.expect("TF_Skin", [](QDialog&) { return int(QDialog::Rejected); });
    form->MenuButtonClick("btn_Menu4_Right4");
    modal.verify();

    // Once listed in a warehouse he gets his rights.
    RunSql("update jxc_ckxx set ck_asn = '100001,100003,' where id = (select min(id) from jxc_ckxx)");
    modal.expect("TF_Cgjh", [](QDialog&) { return int(QDialog::Rejected); });
    Drive::click(form.get(), "btn_Menu1_Btn1");
}

TEST_F(MainForm, PanelsShowOneAtATimeWithTheirOptionalButtons) {
    RunSql("update jxc_xtcs set cs_sprk = 1, cs_spck = 0, cs_kddy = 0, cs_wxzf = 1, cs_kp = 0");
    activate();
    EXPECT_EQ(form->currentPanel(), 1);
    EXPECT_TRUE(shown(*form, "btn_Menu1_Btn6"));
    EXPECT_TRUE(shown(*form, "img_Menu1_Center"));
    EXPECT_FALSE(shown(*form, "img_Menu1_Center2"));

    Drive::click(form.get(), "menu2_btn");
    EXPECT_FALSE(shown(*form, "btn_Menu2_Btn3"));
    EXPECT_TRUE(shown(*form, "img_Menu2_Center2"));
    EXPECT_FALSE(shown(*form, "btn_Menu2_Btn2")); // express waybill off: the stock query instead
    EXPECT_TRUE(shown(*form, "btn_Menu2_Btn7"));

    Drive::click(form.get(), "menu4_btn");
    EXPECT_TRUE(shown(*form, "btn_Menu4_BtnC"));
    EXPECT_FALSE(shown(*form, "btn_Menu4_Btn5"));

    Drive::click(form.get(), "menu8_btn");
    EXPECT_FALSE(shown(*form, "btn_Menu8_Btn7"));
    EXPECT_TRUE(shown(*form, "img_Menu8_Center2"));
    for (const QString& target : {QStringLiteral("menu3_btn"), QStringLiteral("menu8_btn")}) {
        Drive::click(form.get(), target);
        int visible = 0;
        for (const MenuPanelDef& p : MenuPanels())
            visible += shown(*form, p.panel) ? 1 : 0;
        EXPECT_EQ(visible, 1);
        EXPECT_TRUE(Drive::get<QToolButton>(form.get(), target)->isChecked());
    }
    // The account-set button exists but nothing shows it.
    Drive::click(form.get(), "menu6_btn");
    EXPECT_FALSE(shown(*form, "btn_Menu6_Right1"));
    // The settlement is an entry of the counter's report menu like the others.
    EXPECT_TRUE(form->findChild<QAction*>("btn_Posrj")->isVisible());
}

TEST_F(MainForm, EscAsksToExitAndYesLogsTheExit) {
    activate();
    messages.expectAsk(QStringLiteral("是否要退出系统？"), false);
    Drive::key(form.get(), Qt::Key_Escape);
    messages.verify();
    EXPECT_EQ(endCalls, 0);
    EXPECT_EQ(value("select count(*) from jxc_log"), "0");

    int backups = 0;
    SetBackupDatabaseRoutine([&backups] { ++backups; });
    messages.expectAsk(QStringLiteral("是否要退出系统？"), true);
    Drive::key(Drive::find(form.get(), "menu1_btn"), Qt::Key_Escape); // whichever control has the focus
    SetBackupDatabaseRoutine(nullptr);
    EXPECT_EQ(endCalls, 1);
    EXPECT_EQ(rows("select a_name, log_note from jxc_log"), (QList<QStringList>{{"admin", "退出系统"}}));
    EXPECT_EQ(backups, 0); // back_exit is off
}

TEST_F(MainForm, F2LocksUntilTheOperatorsOwnPasswordIsTyped) {
    RunSql("update jxc_admin set a_pwd = ? where a_name = 'admin'", {MakePasswordRecord("boss")});
    loginAs("clerk");
    activate();
    modal.expect("TF_Xtsd", [this](QDialog& d) {
        EXPECT_EQ(Drive::get<QLabel>(&d, "lAdmin")->text(), "clerk");
        auto* pwd = Drive::get<QLineEdit>(&d, "tpwd");
        // Another operator's password does not open it.
        Drive::type(&d, "tpwd", "boss");
        messages.expectInfo(QStringLiteral("用户密码错误，请重新输入！"));
        Drive::click(&d, "btnOK");
        messages.verify();
        EXPECT_EQ(pwd->text(), "");
        // Neither Esc, Alt+F4 nor a close request leave it.
        Drive::key(pwd, Qt::Key_Escape);
        Drive::key(pwd, Qt::Key_F4, Qt::AltModifier);
        d.close();
        EXPECT_TRUE(d.isVisible());
        Drive::type(&d, "tpwd", " secret ");
        Drive::key(pwd, Qt::Key_F5);
        EXPECT_FALSE(d.isVisible());
        return d.result();
    });
    Drive::key(form.get(), Qt::Key_F2);
    modal.verify();
    EXPECT_EQ(WindowRegistry::get<TF_Xtsd>().result(), QDialog::Accepted);
}

TEST_F(MainForm, F1OpensTheHelpPageAndTheHelpPaneTheWebAddress) {
    activate();
    Drive::key(form.get(), Qt::Key_F1);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0], QUrl::fromLocalFile(ProgramPath("readme.htm")));
    EXPECT_TRUE(
        Drive::get<QLabel>(form.get(), "RzStatusPane_Help")->text().startsWith("按F1键查看帮助文档  "));
    EXPECT_EQ(Drive::get<QLabel>(form.get(), "RzStatusPane_Btns")->text(), "按F2键锁定屏幕");
}

TEST_F(MainForm, ChangeOfOperatorLogsInAsHbAndReloadsSettingsAndSkin) {
    activate();
    RunSql("update jxc_skin set skin_name = 'Pumpkin' where a_name = 'admin'");
    RunSql("insert into jxc_skin (skin_name, a_name) values ('Coffee', 'keeper')");
    RunSql("update jxc_xtcs set cs_kp = 1");
    SetLoginHooks({nullptr, [] { WindowRegistry::get<TF_Skin>().setAdminSkin(); }});
    modal.expect("TF_Login", [](QDialog& d) {
        EXPECT_EQ(session().ModuleCode, "hb");
        Drive::get<QComboBox>(&d, "comAdmin")->setCurrentText("keeper");
        Drive::click(&d, "btnOK");
        return d.result();
    });
    Drive::click(form.get(), "btn_Hbgl");
    SetLoginHooks({});
    EXPECT_EQ(session().ModuleCode, "");
    EXPECT_EQ(session().CurOperName, "keeper");
    EXPECT_EQ(Drive::get<QLabel>(form.get(), "RzStatusPane_Admin")->text(), "操作员：keeper");
    EXPECT_EQ(Drive::get<QLabel>(form.get(), "RzStatusPane_Rj")->text(),
              QStringLiteral("当前帐套:") + session().CurAccountName);
    EXPECT_TRUE(StrIsTrue(SysParams().cs_kp));
    EXPECT_EQ(TF_Skin::currentSkin(), "Coffee");
}

TEST_F(MainForm, ActivationSetsCaptionMonthRowsAndBackupTimer) {
    RunSql("insert into jxc_backup (back_auto, back_sj, back_exit) values (1, 2, 0)");
    activate();
    EXPECT_EQ(form->windowTitle(), MainCaption(value("select c_jc from jxc_company order by id limit 1")));
    EXPECT_NE(value("select count(*) from jxc_kcjs where js_rq = '2026-12'"), "0");
    EXPECT_TRUE(form->TimerBackUp.isActive());
    EXPECT_EQ(form->TimerBackUp.interval(), 7200000);

    RunSql("update jxc_backup set back_auto = 0");
    activate();
    EXPECT_FALSE(form->TimerBackUp.isActive());
    // An interval of no hours would fire without pause: the timer stays off.
    RunSql("update jxc_backup set back_auto = 1, back_sj = 0");
    activate();
    EXPECT_FALSE(form->TimerBackUp.isActive());
}

TEST_F(MainForm, ClosingAWindowOpenedFromAPanelKeepsThePanelAndSkipsTheActivation) {
    form->show();
    ASSERT_EQ(form->currentPanel(), 1);
    stubs.add("TF_Kcdb");
    Drive::click(form.get(), "menu3_btn");
    session().ReturnSourceDocNo = "XS2612160001";
    modal.expect("TF_Kcdb", [](QDialog&) { return int(QDialog::Accepted); });
    Drive::click(form.get(), "btn_Menu3_Btn1");
    QApplication::processEvents();
    EXPECT_EQ(form->currentPanel(), 3);
    EXPECT_EQ(session().ReturnSourceDocNo, "XS2612160001");
    form->hide();
}

TEST_F(MainForm, StartUpShowsTheTipOfTheDayAndTodaysReminders) {
    stubs.add("TF_Sjtx");
    modal.expect("TF_Mryt", [](QDialog&) { return int(QDialog::Rejected); });
    modal.expect("TF_Sjtx", [](QDialog&) { return int(QDialog::Rejected); });
    form->Timer1Timer();
    modal.verify();
    RunSql("update jxc_txdisp set t_mryt = '0', t_sjtx = '1'");
    form->Timer1Timer(); // nothing at all
}

TEST_F(MainForm, FormShowAppliesTheFirstSkinLogsInAndStartsTheStartUpTimer) {
    ResetSession();
    RunSql("update jxc_skin set skin_name = 'Whiteprint'");
    modal.expect("TF_Login", [](QDialog& d) {
        EXPECT_EQ(TF_Skin::currentSkin(), "Whiteprint");
        EXPECT_EQ(session().ModuleCode, "");
        Drive::click(&d, "btnOK"); // admin, empty password
        return d.result();
    });
    ASSERT_TRUE(form->FormShow());
    EXPECT_EQ(Drive::get<QLabel>(form.get(), "RzStatusPane_Admin")->text(), "操作员：admin");
    EXPECT_FALSE(shown(*form, "btn_Menu1_Btn6"));
    EXPECT_TRUE(form->Timer1.isActive());
    EXPECT_EQ(form->Timer1.interval(), 200);
    form->Timer1.stop();
    qApp->setStyleSheet(QString());

    // Cancelling the first login ends the program before the window is shown.
    TF_MainForm second;
    modal.expect("TF_Login", [](QDialog& d) {
        Drive::click(&d, "btnCancel");
        return d.result();
    });
    EXPECT_FALSE(second.FormShow());
    EXPECT_EQ(endCalls, 1);
}

// Every entry ends in something that runs: a window with a right the role editor knows, or one of
// the main window's own actions; names are unique, so each button is found by its name.
TEST(MenuTableData, EveryEntryResolvesAndEveryRightExists) {
    QSet<QString> names;
    for (const MenuEntry& e : MenuTable()) {
        EXPECT_FALSE(names.contains(e.name)) << e.name.toStdString();
        names.insert(e.name);
        const MenuEntry* r = ResolveMenuEntry(e.name);
        ASSERT_TRUE(r) << e.name.toStdString();
        if (r->action != MenuAction::Open) continue;
        EXPECT_TRUE(r->window.startsWith("TF_")) << e.name.toStdString();
        if (r->checksRight()) {
            EXPECT_TRUE(FindRight(r->column, r->position)) << e.name.toStdString();
            EXPECT_TRUE(r->refusal.endsWith(QStringLiteral("！"))) << e.name.toStdString();
        }
    }
}

// At 1024 pixels the status line keeps the help pane's whole text: the account pane yields, showing
// what fits of the account's name and the whole of it in its tip, and takes it back on a wider
// screen.
TEST_F(MainForm, OnANarrowScreenTheAccountPaneYieldsToTheHelpPane) {
    activate();
    const QString account = QStringLiteral("当前帐套:") + session().CurAccountName;
    form->show();
    auto* help = Drive::get<QLabel>(form.get(), "RzStatusPane_Help");
    auto* pane = Drive::get<QLabel>(form.get(), "RzStatusPane_Rj");
    const auto fits = [](QLabel* l) {
        return l->fontMetrics().horizontalAdvance(l->text()) <= l->contentsRect().width();
    };
    form->resize(1024, 768);
    QApplication::processEvents();
    EXPECT_LE(form->width(), 1024);
    EXPECT_EQ(help->text(), HelpPaneText());
    EXPECT_TRUE(fits(help)) << help->width();
    EXPECT_NE(pane->text(), account);
    EXPECT_TRUE(pane->text().startsWith(account.left(8))) << pane->text().toStdString();
    EXPECT_TRUE(fits(pane));
    EXPECT_EQ(pane->toolTip(), account);

    form->resize(1600, 900);
    QApplication::processEvents();
    EXPECT_EQ(pane->text(), account);
    EXPECT_TRUE(pane->toolTip().isEmpty());
    EXPECT_TRUE(fits(help));
    form->hide();
}

// The window takes its pictures from the resources made once (shell/menupictures_gen): every picture
// of the menu as it stands has one, each the size of what would be painted, so nothing is painted at
// start. A caption, glyph or colour changed without making the pictures again shows here.
TEST_F(MainForm, EveryMenuPictureIsAResourceOfThePaintedSize) {
    const QList<MadePicture> pictures = PicturesMadeOnce();
    ASSERT_GT(pictures.size(), 100);
    for (const MadePicture& m : pictures) {
        const QPixmap stored(QStringLiteral(":/menupictures/") + m.name + QStringLiteral(".png"));
        ASSERT_FALSE(stored.isNull()) << m.name.toStdString()
                                      << ": no resource, run menupictures_gen on the shell folder";
        EXPECT_EQ(stored.size(), m.paint().size()) << m.name.toStdString();
    }
    // A button shows its resource: the stored picture, not one painted again.
    auto* b = form->findChild<QToolButton*>(QStringLiteral("btn_Menu1_Btn1"));
    ASSERT_TRUE(b);
    const MenuEntry* e = FindMenuEntry(QStringLiteral("btn_Menu1_Btn1"));
    ASSERT_TRUE(e);
    EXPECT_EQ(b->icon().pixmap(b->iconSize()).toImage().convertToFormat(QImage::Format_ARGB32),
              MenuButtonPicture(*e, false).toImage().convertToFormat(QImage::Format_ARGB32));
    EXPECT_EQ(b->styleSheet(), QString());
}
