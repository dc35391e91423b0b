// A second program approving sales documents on the same shop database as the test that starts it:
//   approve_worker <program folder> <header id>...
// It connects through the folder's vendrel.conf, waits for a line on stdin so that two workers start
// together, then approves each document in turn and prints one line per document:
// "<id> ok", "<id> refused <text>" or "<id> error <text>".
#include "approval.h"
#include "datamodule.h"
#include "dberror.h"
#include "installkinds.h"
#include "productinfo.h"
#include "programfolder.h"
#include "session.h"
#include "settingscache.h"
#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3) {
        std::fprintf(stderr, "usage: approve_worker <program folder> <header id>...\n");
        return 2;
    }
    SetProgramFolder(args.at(1));
    InitProductInfo();
    InstallDocKinds();
    try {
        TF_DataModule dm(true);
        ResetSession();
        session().CurOperName = QStringLiteral("admin");
        ResetSystemParams();
        SysParams().cs_kc = "0"; // shortages are refused, never asked about
        SysParams().cs_kp = "0";
        SysParams().cs_xsjgts = "1";
        std::printf("ready\n");
        std::fflush(stdout);
        char line[16];
        if (!std::fgets(line, sizeof line, stdin)) return 1;
        for (int i = 2; i < args.size(); ++i) {
            const qint64 id = args.at(i).toLongLong();
            QString result;
            try {
                const ApprovalOutcome r = ApproveSalesDoc(id);
                result = r.ok ? QStringLiteral("ok") : QStringLiteral("refused ") + r.text.simplified();
            } catch (const DbError& e) {
                result = QStringLiteral("error ") + e.text().simplified();
            }
            std::printf("%lld %s\n", id, result.toUtf8().constData());
            std::fflush(stdout);
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "approve_worker: %s\n", e.text().toUtf8().constData());
        return 1;
    }
    return 0;
}
