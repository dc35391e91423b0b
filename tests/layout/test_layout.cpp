// Every window of both programs on the screens shops have (1024×768 and 1280×800), checked control by
// control: nothing outside its window, nothing under a sibling, no caption cut off. The back office's
// windows come from its registry, so a window is checked the day it is registered; the dialogs they
// open and the counter's windows are in the table below. With VD_RENDER_DIR set every window is also
// saved there as a PNG (scripts/render-windows.sh).
//
// The windows open on an empty shop and read nothing engine-specific, so this binary runs on SQLite
// only.
#include "layoutcheck.h"
#include "menuregistry.h"
#include "programfolder.h"
#include "session.h"
#include "settingscache.h"
#include "shellfixture.h"
#include "skin.h"
#include "windowcatalog.h"
#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>
#include <functional>
#include <memory>
// The dialogs and the counter's windows, each made as its opener makes it.
#include "accounts/ui/wlzwkh.h"
#include "accounts/ui/yskdj.h"
#include "accounts/ui/yskgl.h"
#include "admin/ui/admin.h"
#include "admin/ui/role.h"
#include "admin/ui/ztgl.h"
#include "foundation/report/reportpreview.h"
#include "foundation/ui/djbz.h"
#include "foundation/ui/loading.h"
#include "foundation/ui/login.h"
#include "foundation/ui/modidate.h"
#include "foundation/ui/tips.h"
#include "foundation/ui/wxfk.h"
#include "foundation/ui/xtsd.h"
#include "inventory/ui/bsby_add.h"
#include "inventory/ui/bsby_cx.h"
#include "inventory/ui/bsby_sele.h"
#include "inventory/ui/cfkb_add.h"
#include "inventory/ui/cfkb_cx.h"
#include "inventory/ui/cfkb_sele.h"
#include "inventory/ui/chwh.h"
#include "inventory/ui/kcbj.h"
#include "inventory/ui/kccx_cx.h"
#include "inventory/ui/kcdb_add.h"
#include "inventory/ui/kcdb_cx.h"
#include "inventory/ui/kcdb_sele.h"
#include "inventory/ui/kcpd_add.h"
#include "inventory/ui/kcpd_sele.h"
#include "inventory/ui/stocktools.h"
#include "masterdata/ui/ckgl.h"
#include "masterdata/ui/color.h"
#include "masterdata/ui/dept.h"
#include "masterdata/ui/dwgl.h"
#include "masterdata/ui/ghsgl.h"
#include "masterdata/ui/ghsgl_copy.h"
#include "masterdata/ui/ghsgl_import.h"
#include "masterdata/ui/ghsgl_type.h"
#include "masterdata/ui/khgl.h"
#include "masterdata/ui/khgl_import.h"
#include "masterdata/ui/khgl_type.h"
#include "masterdata/ui/partylist.h"
#include "masterdata/ui/spjjxg.h"
#include "masterdata/ui/spxxgl_add.h"
#include "masterdata/ui/spxxgl_import.h"
#include "masterdata/ui/spxxgl_modi.h"
#include "masterdata/ui/spxxgl_pfj.h"
#include "masterdata/ui/spxxgl_pic.h"
#include "masterdata/ui/user.h"
#include "masterdata/ui/zhgl.h"
#include "masterdata/ui/zone.h"
#include "members/ui/hyksz.h"
#include "pos/ui/kjjsz.h"
#include "pos/ui/posfk.h"
#include "pos/ui/posgzsq.h"
#include "pos/ui/posjb.h"
#include "pos/ui/posjg.h"
#include "pos/ui/poskx.h"
#include "pos/ui/posprinset.h"
#include "pos/ui/posrk.h"
#include "pos/ui/posth.h"
#include "pos/ui/posxp.h"
#include "pos/ui/posxs.h"
#include "pos/ui/posxs_hy.h"
#include "pos/ui/posxsws.h"
#include "purchasing/ui/cgjh_add.h"
#include "purchasing/ui/cgjh_check.h"
#include "purchasing/ui/cgjh_import.h"
#include "purchasing/ui/cgrk_add.h"
#include "purchasing/ui/cgrk_sele.h"
#include "purchasing/ui/cgth_add.h"
#include "purchasing/ui/cgth_check.h"
#include "purchasing/ui/cgth_sele.h"
#include "purchasing/ui/jthcx_search.h"
#include "sales/ui/bjgl.h"
#include "sales/ui/khjhgl_add.h"
#include "sales/ui/khjhgl_hh.h"
#include "sales/ui/khjhgl_sele.h"
#include "sales/ui/khjhgl_xs.h"
#include "sales/ui/modidatexs.h"
#include "sales/ui/price.h"
#include "sales/ui/spxs_add.h"
#include "sales/ui/spxs_add2.h"
#include "sales/ui/spxs_check.h"
#include "sales/ui/spxs_import.h"
#include "sales/ui/spxs_sele.h"
#include "sales/ui/spxs_sele2.h"
#include "sales/ui/xsth_add.h"
#include "sales/ui/xsth_check.h"
#include "sales/ui/xsth_search.h"
#include "sales/ui/xsth_sele.h"
#include "shell/mainform.h"

namespace {
const QList<QSize> kScreens = {QSize(1024, 768), QSize(1280, 800)};

// Windows that still do not fit, each with why. Document windows whose layout is still built in code
// stand here until their layout moves into their .ui file; the list only shrinks: a window that
// fits now fails the test until it is taken off.
const QMap<QString, QString> kKnownMisfits = {
    // Its supplier filter panel, still laid out in code, leaves the pending page's grids two rows.
    {QStringLiteral("TF_Cgth"), QStringLiteral("document window, layout built in code")},
    // Its customer panel, still laid out in code, leaves the pending page's grids two rows.
    {QStringLiteral("TF_Xsth"), QStringLiteral("document window, layout built in code")},
    // At 1024 pixels the help pane of the status line cuts the end of the web address: the panes
    // beside it take the rest of the line.
    {QStringLiteral("TF_MainForm"), QStringLiteral("help pane cut at 1024×768")},
};

// The windows no registry opens: the dialogs of the back office's windows and the counter's windows.
struct MadeWindow {
    QString name;
    std::function<std::unique_ptr<QWidget>()> make;
};
#define W(cls)                                                                                               \
    MadeWindow {                                                                                             \
        QStringLiteral(#cls), [] { return std::unique_ptr<QWidget>(new cls); }                               \
    }
const QList<MadeWindow>& UnregisteredWindows() {
    static const QList<MadeWindow> table = {
        W(TF_Admin_Add),
        W(TF_Admin_Modi),
        W(TF_Bjgl_Add),
        W(TF_Bjgl_Add2),
        W(TF_Bjgl_Cx),
        W(TF_Bjgl_Modi),
        W(TF_Bjgl_Price),
        W(TF_Bjgl_Sele),
        W(TF_Bsby_Add),
        W(TF_Bsby_Cx),
        W(TF_Bsby_Sele),
        W(TF_Cfkb_Add),
        W(TF_Cfkb_Cx),
        W(TF_Cfkb_Sele),
        W(TF_Cgjh_Add),
        W(TF_Cgjh_Check),
        W(TF_Cgjh_Import),
        W(TF_Cgjh_Sele),
        W(TF_Cgrk_Add),
        W(TF_Cgrk_Sele),
        W(TF_Cgth_Add),
        W(TF_Cgth_Check),
        W(TF_Cgth_Sele),
        W(TF_Cgth_Zdth_Search),
        W(TF_Cgth_Zdth_Search_GhsSele),
        W(TF_Chwh_Add),
        W(TF_Ckgl_Add),
        W(TF_Ckgl_Modi),
        W(TF_Ckgl_Search),
        W(TF_Color),
        W(TF_Color_Add),
        W(TF_Dept),
        W(TF_Dept_Sele),
        W(TF_Djbz),
        W(TF_Djbz_Add),
        W(TF_Dwgl),
        W(TF_Dwgl_Add),
        W(TF_Ghsgl_Add),
        W(TF_Ghsgl_Copy),
        W(TF_Ghsgl_Import),
        W(TF_Ghsgl_Jm),
        W(TF_Ghsgl_Modi),
        W(TF_Ghsgl_Search),
        W(TF_Ghsgl_Type),
        W(TF_Ghslx_Add),
        W(TF_Ghslx_Modi),
        W(TF_Hyfl_Add),
        W(TF_Hyfl_Modi),
        W(TF_Hyyh_Add),
        W(TF_Hyyh_Modi),
        W(TF_Kcbj_Modi),
        W(TF_Kccx_Cx),
        W(TF_Kccx_Jj),
        W(TF_Kccx_Js),
        W(TF_Kccx_Tb),
        W(TF_Kcdb_Add),
        W(TF_Kcdb_Cx),
        W(TF_Kcdb_Sele),
        W(TF_Kcpd_Add),
        W(TF_Kcpd_Sele),
        W(TF_Khgl_Add),
        W(TF_Khgl_Import),
        W(TF_Khgl_Modi),
        W(TF_Khgl_Search),
        W(TF_Khgl_Type),
        W(TF_Khgl_Type_Sele),
        W(TF_Khjhgl_Add),
        W(TF_Khjhgl_Hh),
        W(TF_Khjhgl_Sele),
        W(TF_Khjhgl_Xs),
        W(TF_Khlx_Add),
        W(TF_Khlx_Modi),
        W(TF_Kjjsz),
        W(TF_Loading),
        W(TF_Login),
        W(TF_MainForm),
        W(TF_ModiDate),
        W(TF_ModiDateJh),
        W(TF_ModiDateXs),
        W(TF_PosPrinSet),
        W(TF_Posfk),
        W(TF_Posgzsq),
        W(TF_Posjb),
        W(TF_Posjg),
        W(TF_Poskx),
        W(TF_Posml),
        W(TF_Posrk),
        W(TF_Possyymx),
        W(TF_Posth),
        W(TF_Posth_Je),
        W(TF_Posxp_Bd),
        W(TF_Posxs),
        W(TF_Posxs_Hy),
        W(TF_Posxsws),
        W(TF_Price),
        W(TF_ReportPreview),
        W(TF_Role_Add),
        W(TF_Role_Modi),
        W(TF_Spck_Add),
        W(TF_Spck_Sele),
        W(TF_Spjjxg_Modi),
        W(TF_Spxs_Add),
        W(TF_Spxs_Add2),
        W(TF_Spxs_Check),
        W(TF_Spxs_Import),
        W(TF_Spxs_Sele),
        W(TF_Spxs_Sele2),
        W(TF_Spxxgl_Add),
        W(TF_Spxxgl_Import),
        W(TF_Spxxgl_Modi),
        W(TF_Spxxgl_Pfj),
        W(TF_Spxxgl_Pic),
        W(TF_Tips),
        W(TF_User2),
        W(TF_User_Add),
        W(TF_User_Modi),
        W(TF_User_Search),
        W(TF_WlzwGhs_GhsGh),
        W(TF_WlzwKh_Cx),
        W(TF_Wxfk),
        W(TF_Xsth_Add),
        W(TF_Xsth_Check),
        W(TF_Xsth_Search),
        W(TF_Xsth_Search_KhSele),
        W(TF_Xsth_Sele),
        W(TF_Xtsd),
        W(TF_Yfkdj_Sele),
        W(TF_Yfkfk_Sele),
        W(TF_Yfkgl_Js),
        W(TF_Yskdj_Sele),
        W(TF_Yskgl_Js),
        W(TF_Ysksk_Sele),
        W(TF_Ywyrz_Add),
        W(TF_Ywyrz_Modi),
        W(TF_Zone),
        W(TF_Ztgl_Add),
        W(TF_Ztgl_BackUp),
        W(TF_Ztgl_Modi),
        W(TF_Ztgl_Restore),
    };
    return table;
}
#undef W

class QuietMessages : public MessageSeam {
public:
    void info(const QString&, const QString&) override {}
    bool ask(const QString&, const QString&) override { return false; }
    void error(const QString&, const QString&) override {}
    Answer askYesNoCancel(const QString&, const QString&) override { return Answer::Cancel; }
};

// Checks every window at every screen size; findings are kept by window class.
class Inspector {
public:
    void inspect(QWidget* w, const QString& cls) {
        if (m_seen.contains(cls)) return;
        m_seen << cls;
        const QString renderDir = qEnvironmentVariable("VD_RENDER_DIR");
        for (const QSize& s : kScreens) {
            for (const QString& f : CheckWindowLayout(w, s))
                findings[cls] << QStringLiteral("%1×%2: %3").arg(s.width()).arg(s.height()).arg(f);
            if (!renderDir.isEmpty())
                w->grab().save(QDir(renderDir).filePath(
                    QStringLiteral("%1-%2x%3.png").arg(cls).arg(s.width()).arg(s.height())));
        }
        w->hide();
    }
    void alsoNamed(const QString& cls, const QString& name) {
        if (m_seen.contains(cls) && !m_seen.contains(name)) m_seen << name;
    }
    QMap<QString, QStringList> findings;
    QStringList checked() const { return m_seen; }

private:
    QStringList m_seen;
};

// Every modal showing is checked instead of run.
class InspectingRunner : public ModalRunner {
public:
    explicit InspectingRunner(Inspector& i) : m_inspector(i) {}
    int run(QDialog& d) override {
        const QString cls = QString::fromLatin1(d.metaObject()->className());
        m_inspector.inspect(&d, cls);
        // A window whose form name another program's window already carries is registered, and
        // named, by that form name while its class has a name of its own.
        if (!d.objectName().isEmpty() && d.objectName() != cls) m_inspector.alsoNamed(cls, d.objectName());
        return QDialog::Rejected;
    }

private:
    Inspector& m_inspector;
};

class WindowLayout : public ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        LoadSystemParams();
        const QString dir = qEnvironmentVariable("VD_RENDER_DIR");
        if (!dir.isEmpty()) QDir().mkpath(dir);
        SetUiSeams({&quiet, &runner, nullptr});
        // The windows as the operator sees them: in his skin.
        WindowRegistry::get<TF_Skin>().setAdminSkin();
    }
    void TearDown() override {
        SetUiSeams({&messages, &modal, nullptr});
        WindowRegistry::clear();
        ShellTest::TearDown();
    }
    // Fails for every window with findings that is not a known misfit, and for every known misfit
    // among the checked windows that fits now.
    void verify(const QStringList& checked) {
        for (auto it = inspector.findings.cbegin(); it != inspector.findings.cend(); ++it) {
            if (kKnownMisfits.contains(it.key())) continue;
            ADD_FAILURE() << it.key().toStdString() << " does not fit:\n  "
                          << it.value().join(QStringLiteral("\n  ")).toStdString();
        }
        for (const QString& w : checked)
            if (kKnownMisfits.contains(w) && !inspector.findings.contains(w))
                ADD_FAILURE() << w.toStdString() << " fits now: take it off the known misfits";
    }
    QuietMessages quiet;
    Inspector inspector;
    InspectingRunner runner{inspector};
};
} // namespace

// The checker itself on a small dialog with one fault of each kind, and on the same controls laid
// out properly.
TEST_F(WindowLayout, TheCheckFindsEachKindOfMisfitAndPassesALaidOutDialog) {
    QDialog bad;
    bad.resize(300, 200);
    auto* print = new QPushButton(QStringLiteral("打印"), &bad);
    print->setObjectName("btnPrint");
    print->setGeometry(10, 10, 80, 30);
    auto* date = new QPushButton(QStringLiteral("更改日期"), &bad);
    date->setObjectName("btnDate");
    date->setGeometry(20, 20, 80, 30);
    auto* narrow = new QPushButton(QStringLiteral("单据审核"), &bad);
    narrow->setObjectName("btnCheck");
    narrow->setGeometry(10, 60, 30, 12);
    auto* combo = new QComboBox(&bad);
    combo->setObjectName("comJsfs");
    combo->addItems({QStringLiteral("现金"), QStringLiteral("余款记入往来账")});
    combo->setGeometry(10, 100, 70, 24);
    auto* away = new QLabel(QStringLiteral("客户名称"), &bad);
    away->setObjectName("lblKhmc");
    away->setGeometry(280, 150, 80, 20);
    auto* lines = new QTableView(&bad);
    lines->setObjectName("gridLines");
    lines->setGeometry(100, 60, 190, 50);
    auto* dateBox = new QDateEdit(&bad);
    dateBox->setObjectName("dateCg");
    dateBox->setGeometry(100, 120, 100, 24);
    const QStringList found = CheckWindowLayout(&bad, QSize(1024, 768));
    const QString all = found.join('\n');
    EXPECT_TRUE(all.contains("btnPrint (打印) lies under btnDate")) << all.toStdString();
    EXPECT_TRUE(all.contains("btnCheck (单据审核) cuts its text")) << all.toStdString();
    EXPECT_TRUE(all.contains("comJsfs cuts \"余款记入往来账\"")) << all.toStdString();
    EXPECT_TRUE(all.contains("lblKhmc (客户名称) lies partly outside")) << all.toStdString();
    EXPECT_TRUE(all.contains("gridLines shows 1 rows")) << all.toStdString();
    EXPECT_TRUE(all.contains("dateCg steps its date by arrows")) << all.toStdString();
    bad.hide();

    QDialog good;
    auto* v = new QVBoxLayout(&good);
    auto* row = new QHBoxLayout;
    v->addLayout(row);
    for (const char* t : {"打印", "更改日期", "单据审核"})
        row->addWidget(new QPushButton(QString::fromUtf8(t)));
    auto* c = new QComboBox;
    c->addItems({QStringLiteral("现金"), QStringLiteral("余款记入往来账")});
    v->addWidget(c);
    v->addWidget(new QLabel(QStringLiteral("客户名称")));
    auto* popup = new QDateEdit;
    popup->setCalendarPopup(true);
    v->addWidget(popup);
    v->addWidget(new QTableView);
    for (const QSize& s : kScreens)
        EXPECT_EQ(CheckWindowLayout(&good, s), QStringList()) << s.width();
    // A dialog larger than the screen it is shown on.
    QDialog big;
    big.setMinimumSize(1100, 500);
    EXPECT_TRUE(CheckWindowLayout(&big, QSize(1024, 768)).join('\n').contains("the window needs 1100×"));
    big.hide();
}

// Every window the back office registers, opened through the registry as its menus open it.
TEST_F(WindowLayout, EveryRegisteredWindowFitsBothScreens) {
    RegisterBackOfficeWindows();
    const QStringList windows = RegisteredMenuWindows();
    ASSERT_FALSE(windows.isEmpty());
    for (const QString& w : windows) {
        SCOPED_TRACE(w.toStdString());
        OpenMenuWindow(w);
    }
    for (const QString& w : windows)
        EXPECT_TRUE(inspector.checked().contains(w)) << w.toStdString() << " did not open";
    verify(inspector.checked());
}

// The dialogs the windows open and the counter's windows, each made on its own.
TEST_F(WindowLayout, EveryDialogAndCounterWindowFitsBothScreens) {
    // The counter's sale screen reads its skin from the program folder.
    QDir().mkpath(ProgramPath("skinfiles"));
    for (const MadeWindow& m : UnregisteredWindows()) {
        SCOPED_TRACE(m.name.toStdString());
        std::unique_ptr<QWidget> w = m.make();
        inspector.inspect(w.get(), m.name);
    }
    QStringList names;
    for (const MadeWindow& m : UnregisteredWindows())
        names << m.name;
    verify(names);
}
