// Windows over the five-year shop that postings_bench generates (<data>/big.pristine.mdb): the login
// to the main window (after the splash painted, without its one-second ticks), the sales goods picker's first
// page, and the first page of each query window, each from the moment it is asked for to its first paint. The
// cold login is the first login of a fresh process: one sample per process, so it is taken in
// --login-processes=N processes (5 by default: this one and N-1 started before it on the same copy
// of the shop, each doing only the splash and its login rounds), and the figure is the median over
// the processes of each one's cold login over its own warm median.
// Usage: windows_bench --data=<folder> [--rounds=N] [--login-processes=N]
#include "dataaccess.h"
#include "datamodule.h"
#include "installkinds.h"
#include "loading.h"
#include "login.h"
#include "mainform.h"
#include "menuregistry.h"
#include "password.h"
#include "programfolder.h"
#include "session.h"
#include "shopgen.h"
#include "skin.h"
#include "spxs.h"
#include "spxs_add.h"
#include "startup.h"
#include "uikit.h"
#include "upgrade.h"
#include "windowcatalog.h"
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <vector>

namespace {
class QuietMessages : public MessageSeam {
public:
    void info(const QString& text, const QString&) override {
        std::fprintf(stderr, "shown: %s\n", qPrintable(text));
    }
    bool ask(const QString&, const QString&) override { return false; }
    void error(const QString& text, const QString&) override {
        std::fprintf(stderr, "error shown: %s\n", qPrintable(text));
    }
    Answer askYesNoCancel(const QString&, const QString&) override { return Answer::No; }
};

// Shows the window and returns once it has been painted: the window system's expose comes as an
// event (offscreen as on a screen), so the events are taken until the window's first paint.
class PaintWatch : public QObject {
public:
    explicit PaintWatch(QWidget& w) : m_w(w) { w.installEventFilter(this); }
    ~PaintWatch() override { m_w.removeEventFilter(this); }
    bool painted = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) painted = true;
        return false;
    }

private:
    QWidget& m_w;
};

void showPainted(QWidget& w) {
    PaintWatch watch(w);
    w.show();
    QElapsedTimer t;
    t.start();
    while (!watch.painted && t.elapsed() < 5000)
        QCoreApplication::processEvents();
    if (!watch.painted) std::fprintf(stderr, "%s was never painted\n", w.metaObject()->className());
}

// The login dialog is painted and answered at once (admin with the bench's password); a measured window is
// shown, painted and closed; every other window (tip of the day, reminders) is left unopened.
class BenchRunner : public ModalRunner {
public:
    QString measured;
    std::function<void()> shownAt;
    int run(QDialog& d) override {
        const QString name =
            d.objectName().isEmpty() ? QString::fromLatin1(d.metaObject()->className()) : d.objectName();
        if (name == QLatin1String("TF_Login")) {
            // On the screen before the operator logs in, as in the program.
            showPainted(d);
            if (auto* pwd = d.findChild<QLineEdit*>(QStringLiteral("tpwd")))
                pwd->setText(QStringLiteral("bench"));
            if (auto* ok = d.findChild<QPushButton*>(QStringLiteral("btnOK"))) ok->click();
            d.hide();
            return d.result();
        }
        if (name == measured) {
            d.resize(1200, 800);
            showPainted(d);
            if (shownAt) shownAt();
            d.hide();
        }
        return QDialog::Rejected;
    }
};

double loadAverage() {
    double l[1] = {0};
    return getloadavg(l, 1) == 1 ? l[0] : -1;
}

struct Figures {
    double cold = 0;
    std::vector<double> warm;
    void print(const char* what) const {
        std::vector<double> v = warm;
        std::sort(v.begin(), v.end());
        const double median = v.empty() ? 0 : v[v.size() / 2];
        std::printf("  %-34s cold %7.1f ms, then median %7.1f ms (max %.1f)   target <= 300   %s\n", what,
                    cold, median, v.empty() ? 0 : v.back(), median <= 300 ? "met" : "NOT MET");
    }
};

double msSince(const QElapsedTimer& t) {
    return t.nsecsElapsed() / 1e6;
}
} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    InstallDocKinds();
    QString dataDir = QDir::currentPath() + "/bench-data";
    int rounds = 5;
    int loginProcesses = 5;
    bool loginOnly = false; // a process started by this benchmark for one more cold login
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (a.startsWith("--data="))
            dataDir = QDir(a.mid(7)).absolutePath();
        else if (a.startsWith("--rounds="))
            rounds = std::max(1, a.mid(9).toInt());
        else if (a.startsWith("--login-processes="))
            loginProcesses = std::max(1, a.mid(18).toInt());
        else if (a == QLatin1String("--login-only"))
            loginOnly = true;
        else {
            std::fprintf(stderr, "unknown option %s\n", argv[i]);
            return 2;
        }
    }
    const QString pristine = dataDir + "/big.pristine.mdb";
    if (!QFile::exists(pristine)) {
        std::fprintf(stderr, "no five-year shop at %s: run postings_bench first\n", qPrintable(pristine));
        return 1;
    }
    const QString folder = dataDir + "/windows";
    QDir().mkpath(folder + "/data");
    if (!loginOnly) {
        for (const char* suffix : {"", "-wal", "-shm"})
            QFile::remove(folder + "/data/jxc.mdb" + suffix);
        QFile::copy(pristine, folder + "/data/jxc.mdb");
        ::sync();
    }
    // The other cold logins, each in a process of its own, before this one opens the shop.
    std::vector<double> loginRatios;
    for (int p = 1; p < loginProcesses && !loginOnly; ++p) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--data=") + dataDir, QStringLiteral("--rounds=%1").arg(rounds),
                     QStringLiteral("--login-only")});
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            std::fprintf(stderr, "a login process failed: %s\n", child.readAllStandardError().constData());
            return 1;
        }
        for (const QByteArray& line : child.readAllStandardOutput().split('\n'))
            if (line.startsWith("login-ratio|"))
                loginRatios.push_back(line.mid(12).toDouble());
            else if (line.startsWith("  login round"))
                std::printf("  (process %d)%s\n", p, line.mid(1).constData());
    }
    // The program folder's assets (skins, templates) come from the build's staged folder.
    const QString stage = QCoreApplication::applicationDirPath() + "/../stage";
    for (const char* asset : {"skinfiles", "report", "模板文件", "readme.htm"}) {
        const QString name = QString::fromUtf8(asset);
        if (!QFileInfo::exists(folder + "/" + name))
            QFile::link(QDir(stage).absoluteFilePath(name), folder + "/" + name);
    }
    SetProgramFolder(folder);

    InstallDefaultUiSeams();
    QuietMessages messages;
    BenchRunner runner;
    SetUiSeams({&messages, &runner, nullptr});
    RegisterBackOfficeWindows();
    TF_DataModule dataModule(false);
    ConnectAccountDb(QStringLiteral("jxc.mdb"));
    // An operator with a password of his own (an empty one asks for a new one first).
    RunSql("update jxc_admin set a_pwd = ? where a_name = 'admin'",
           {MakePasswordRecord(QStringLiteral("bench"))});
    LoginHooks hooks;
    hooks.upgrade = [] { UpgradeSchema(); };
    hooks.applySkin = [] { WindowRegistry::get<TF_Skin>().setAdminSkin(); };
    SetLoginHooks(hooks);
    // The shop's copy was written (and the one before it removed) and synced to the disk before
    // anything is timed, so that no write the login makes waits behind the benchmark's own.
    const double loadBefore = loadAverage();

    // The program shows its splash before it builds the main window (main.cpp) and prepares its
    // start while it is up, once the splash is painted: the same here, without waiting for the
    // splash's one-second ticks, so that the cold login finds what the splash left
    // as it does in the program (the fonts of its first text, the look, the login dialog, the
    // month's stock rows, the first panel's pictures).
    {
        TF_Loading splash;
        splash.setStartUpWork([] { PrepareBackOfficeStart(); });
        showPainted(splash);
        while (!splash.startUpWorkDone())
            QCoreApplication::processEvents();
        splash.hide();
    }

    // Login to the main window: the first one cold (the file just opened), then again.
    Figures login;
    for (int r = 0; r <= rounds; ++r) {
        QElapsedTimer t;
        t.start();
        TF_MainForm form;
        const double built = msSince(t);
        if (!form.FormShow()) {
            std::fprintf(stderr, "login refused\n");
            return 1;
        }
        const double loggedIn = msSince(t);
        form.Timer1.stop(); // the start-up windows come after the main window and are not counted
        form.resize(1280, 900);
        showPainted(form);
        (r == 0 ? login.cold : login.warm.emplace_back()) = msSince(t);
        std::printf("  login round %d: window built %.1f ms, logged in %.1f ms, shown %.1f ms\n", r, built,
                    loggedIn - built, msSince(t) - loggedIn);
        form.hide();
    }
    const double loginRatio = [&] {
        std::vector<double> v = login.warm;
        std::sort(v.begin(), v.end());
        const double warm = v.empty() ? 0 : v[v.size() / 2];
        return warm > 0 ? login.cold / warm : 0.0;
    }();
    if (loginOnly) {
        std::printf("login-ratio|%.4f\n", loginRatio);
        return 0;
    }
    loginRatios.push_back(loginRatio);

    // The sales goods picker as the sale opens it, for the sale's warehouse.
    Figures picker;
    {
        TF_Spxs& sale = WindowRegistry::get<TF_Spxs>();
        sale.show();
        sale.hide();
        session().SubModuleCode = QStringLiteral("spxs");
        for (int r = 0; r <= rounds; ++r) {
            TF_Spxs_Add& p = WindowRegistry::get<TF_Spxs_Add>();
            QElapsedTimer t;
            t.start();
            p.resize(1200, 800);
            showPainted(p);
            (r == 0 ? picker.cold : picker.warm.emplace_back()) = msSince(t);
            p.hide();
        }
        session().SubModuleCode.clear();
    }

    // Every registered query window, opened as its main-window button opens it.
    struct Query {
        const char* window;
        const char* caption;
    };
    const Query queries[] = {
        {"TF_Kccx", "current stock query"},      {"TF_Yskgl", "receivables management"},
        {"TF_Yfkgl", "payables management"},     {"TF_Xsdjcx", "sales document query"},
        {"TF_Jthcx", "purchase document query"},
    };
    std::vector<std::pair<const char*, Figures>> queryFigures;
    for (const Query& q : queries) {
        if (!IsMenuWindowRegistered(QString::fromLatin1(q.window))) continue;
        Figures f;
        runner.measured = QString::fromLatin1(q.window);
        for (int r = 0; r <= rounds; ++r) {
            QElapsedTimer t;
            t.start();
            double shown = 0;
            runner.shownAt = [&] { shown = msSince(t); };
            OpenMenuWindow(runner.measured);
            (r == 0 ? f.cold : f.warm.emplace_back()) = shown;
        }
        queryFigures.emplace_back(q.caption, f);
    }

    std::printf(
        "windows over the five-year shop (%d rounds after the cold one); load average %.2f before, %.2f "
        "after\n",
        rounds, loadBefore, loadAverage());
    login.print("login to the main window");
    {
        std::vector<double> v = loginRatios;
        std::sort(v.begin(), v.end());
        std::printf("  cold login over the warm one, per process:");
        for (double r : loginRatios)
            std::printf(" %.2f", r);
        const double median = v[v.size() / 2];
        std::printf("; median %.2f\n", median);
        // The floor of the cold login is the warm one (its own warm column stays empty).
        shopgen::PrintFigure(QStringLiteral("login to the main window, cold over warm"), median, 0, 1.2);
    }
    picker.print("sales goods picker, first page");
    for (const auto& [caption, f] : queryFigures)
        f.print((QString::fromLatin1(caption) + ", first page").toLatin1().constData());
    WindowRegistry::clear();
    return 0;
}
