// The build's tools answer --help and a bare call with their usage and refuse options they do not
// know, writing nothing: "mkdb --help" once made a shop in a folder called "--help".
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {
// Exit code -1 means the tool gave no code of its own; the cases below expect 0 or 2, so it
// matches none of them.
struct ToolRun {
    int exitCode = -1;
    QString out, err;
};

ToolRun runTool(const QString& program, const QStringList& args, const QString& cwd) {
    QProcess p;
    // Relative folder names in the arguments resolve against this directory, so whatever a tool
    // makes by mistake lands where contents can find it.
    p.setWorkingDirectory(cwd);
    p.start(program, args);
    p.waitForFinished(120000);
    ToolRun r;
    // After a crash exitCode is not meaningful, so it is replaced by -1.
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

// Every file and folder below dir, so that a call that should write nothing shows what it wrote.
QStringList contents(const QString& dir) {
    QStringList all;
    QDir d(dir);
    // Hidden entries are included so that dot files count as written. Leaving out "." and ".."
    // keeps the recursion from running in circles. For a plain file the nested call lists nothing.
    for (const QFileInfo& f : d.entryInfoList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden))
        all << f.fileName() << contents(f.filePath());
    return all;
}
} // namespace

TEST(ToolArguments, HelpNoArgumentAndUnknownOptionsWriteNothing) {
    struct Case {
        const char* tool;
        QStringList args;
        int exitCode;
        const char* refusal; // on standard error besides the usage; nullptr: the usage alone
    };
    // Help that was asked for exits with 0, a refused call with 2. A lone --server is a known
    // option, so the complaint is the missing folder, while --serverx after a valid folder must be
    // refused before that folder is made.
    const Case cases[] = {
        {VD_MKDB, {"--help"}, 0, nullptr},
        {VD_MKDB, {"-h"}, 0, nullptr},
        {VD_MKDB, {}, 2, "no program folder given"},
        {VD_MKDB, {"--hlep"}, 2, "unknown option --hlep"},
        {VD_MKDB, {"-x", "shop"}, 2, "unknown option -x"},
        {VD_MKDB, {"shop", "--serverx"}, 2, "unknown option --serverx"},
        {VD_MKDB, {"--server"}, 2, "no program folder given"},
        {VD_MKDB, {"shop", "other"}, 2, "more than one program folder given"},
        {VD_MKTEMPLATES, {"--help"}, 0, nullptr},
        {VD_MKTEMPLATES, {}, 2, "no templates folder given"},
        {VD_MKTEMPLATES, {"--force", "out"}, 2, "unknown option --force"},
        {VD_MKTEMPLATES, {"out", "-r"}, 2, "unknown option -r"},
        {VD_MKTEMPLATES, {"a", "b", "c"}, 2, "more than two folders given"},
    };
    for (const Case& c : cases) {
        // A new directory for each case, so leftovers of one call are not blamed on the next.
        QTemporaryDir dir;
        const QString what = QString::fromLatin1(c.tool) + ' ' + c.args.join(' ');
        const ToolRun r = runTool(QString::fromLatin1(c.tool), c.args, dir.path());
        EXPECT_EQ(r.exitCode, c.exitCode) << what.toStdString() << "\n" << r.err.toStdString();
        // Usage goes to standard error even for --help.
        EXPECT_TRUE(r.out.isEmpty()) << what.toStdString();
        EXPECT_TRUE(r.err.contains("usage: ")) << what.toStdString() << "\n" << r.err.toStdString();
        if (c.refusal) {
            EXPECT_TRUE(r.err.contains(c.refusal)) << what.toStdString() << "\n" << r.err.toStdString();
        }
        EXPECT_EQ(contents(dir.path()), QStringList()) << what.toStdString();
    }
}

TEST(ToolArguments, FoldersAreStillMadeAndMayStartWithADashAfterTheEndOfOptions) {
    QTemporaryDir dir;
    // "--" ends the options, so -shop is taken as a folder, whereas -x without it is refused
    // above.
    ToolRun r = runTool(QStringLiteral(VD_MKDB), {"--", "-shop"}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath("-shop/data/jxc.mdb")));
    EXPECT_TRUE(QFile::exists(dir.filePath("-shop/data/codeinfo.dll")));
    r = runTool(QStringLiteral(VD_MKTEMPLATES), {dir.filePath("tpl"), dir.filePath("rep")}, dir.path());
    ASSERT_EQ(r.exitCode, 0) << r.err.toStdString();
    // Counts only files directly in the folder; subfolders are left out.
    EXPECT_EQ(QDir(dir.filePath("tpl")).entryList(QDir::Files).size(), 4);
    EXPECT_TRUE(QFile::exists(dir.filePath("rep/goodsprice.vrt")));
}
