/*
 * Sets up a pseudo-terminal, a FIFO and a CUPS scheduler so that a test can read back what was
 * sent to a device. The terminal and the FIFO open their descriptors in the constructor, and
 * reading them takes whatever is pending without waiting. The scheduler needs a successful start()
 * before captured() can poll the file its queue writes to. A descriptor of -1 means closed or
 * never opened, and reads and closes check for it. Configuration, spool, socket and captured
 * output share one temporary folder, from which start() and captured() build their paths.
 */
#include "devicestandins.h"
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <pty.h>
#include <sys/stat.h>
#include <termios.h>
#include <unistd.h>

namespace {
// Needs a non-blocking descriptor, since an idle blocking one would hang in read(). The loop ends
// on 0 or an error, so "nothing pending" and "other end closed" both give just the bytes gathered
// so far.
QByteArray drain(int fd) {
    QByteArray out;
    char buf[256];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n <= 0) break;
        out.append(buf, int(n));
    }
    return out;
}

bool writeFile(const QString& path, const QByteArray& text, QFile::Permissions perms = {}) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(text);
    f.close();
    // An empty perms value keeps the mode the file got when it was created; a script has to pass
    // its execute bits.
    return perms ? f.setPermissions(perms) : true;
}
} // namespace

PtyPair::PtyPair() {
    char name[128] = {};
    if (openpty(&master, &slave, name, nullptr, nullptr) != 0) return;
    slavePath = QString::fromLocal8Bit(name);
    ::fcntl(master, F_SETFL, ::fcntl(master, F_GETFL) | O_NONBLOCK);
}

PtyPair::~PtyPair() {
    closeMaster();
    // Holding a slave descriptor for the pair's whole life keeps the master from reporting a
    // hang-up when the display code closes its own end.
    if (slave >= 0) ::close(slave);
}

QByteArray PtyPair::read() {
    return master >= 0 ? drain(master) : QByteArray();
}

void PtyPair::closeMaster() {
    if (master >= 0) ::close(master);
    // The -1 makes a second call harmless: the destructor calls this again after a test has closed
    // the master early.
    master = -1;
}

FifoSink::FifoSink() {
    path = m_dir.filePath("lp0");
    if (::mkfifo(QFile::encodeName(path).constData(), 0600) != 0) return;
    // With O_NONBLOCK the open returns at once; without it the constructor would wait here until
    // some writer opened the FIFO. drain() relies on the same flag.
    reader = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK);
}

FifoSink::~FifoSink() {
    closeReader();
}

QByteArray FifoSink::read() {
    return reader >= 0 ? drain(reader) : QByteArray();
}

void FifoSink::closeReader() {
    // Once the last reader is gone, a writer's next write fails with EPIPE, which lets a test play
    // a lost port.
    if (reader >= 0) ::close(reader);
    reader = -1;
}

PrivateCups::PrivateCups() = default;

PrivateCups::~PrivateCups() {
    // The scheduler has to end before m_dir removes the folder it works in: a polite request
    // first, then a kill after five seconds.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(5000)) m_cupsd.kill();
        m_cupsd.waitForFinished(2000);
    }
}

QString PrivateCups::socket() const {
    return m_dir.filePath("cups.sock");
}

bool PrivateCups::start(QString* why) {
    // Given a folder list, findExecutable looks there and not in PATH, which often lacks the sbin
    // folders for ordinary users.
    const QString cupsd = QStandardPaths::findExecutable("cupsd", {"/usr/sbin", "/sbin"});
    const QString lpadmin = QStandardPaths::findExecutable("lpadmin", {"/usr/sbin", "/usr/bin"});
    if (cupsd.isEmpty() || lpadmin.isEmpty() || !QDir("/usr/lib/cups").exists()) {
        *why = "cupsd or lpadmin is not installed (Debian package cups)";
        return false;
    }
    const QString root = m_dir.path();
    // The scheduler runs the queue's backend as its own user: it must reach the capture folder.
    QFile::setPermissions(root, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                    QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther);
    for (const char* d : {"spool", "cache", "state", "log", "out", "bin/backend"})
        QDir(root).mkpath(QLatin1String(d));
    // Qt's permission flags use one hex digit each for owner, user, group and other, hence hex
    // 0x7777 and not octal 0777.
    QFile::setPermissions(root + "/out", QFile::Permissions(0x7777));
    // The raw queue's backend: what it is given goes to the file its address names.
    for (const char* d : {"filter", "daemon", "notifier"})
        QFile::link(QStringLiteral("/usr/lib/cups/") + QLatin1String(d), root + "/bin/" + QLatin1String(d));
    // Called without arguments, a backend lists its devices. For a job, the script strips
    // "capture:" from DEVICE_URI and appends the sixth argument's file, or standard input when
    // there is none, so successive jobs add up in one file.
    writeFile(root + "/bin/backend/capture",
              "#!/bin/sh\n"
              "if [ $# -eq 0 ]; then echo 'direct capture \"Unknown\" \"Capture\"'; exit 0; fi\n"
              "out=\"${DEVICE_URI#capture:}\"\n"
              "if [ -n \"$6\" ]; then cat \"$6\" >> \"$out\"; else cat >> \"$out\"; fi\n",
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup | QFile::ExeGroup |
                  QFile::ReadOther | QFile::ExeOther);
    writeFile(root + "/cupsd.conf",
              ("Listen " + socket() +
               "\nLogLevel warn\nBrowsing No\nDefaultAuthType None\nWebInterface No\n"
               "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
               "<Policy default>\n  <Limit All>\n    Order allow,deny\n    Allow all\n  </Limit>\n</Policy>\n")
                  .toUtf8());
    writeFile(root + "/cups-files.conf",
              QStringLiteral("FileDevice Yes\nServerRoot %1\nRequestRoot %1/spool\nCacheDir %1/cache\n"
                             "StateDir %1/state\nTempDir %1/spool\nErrorLog %1/log/error_log\n"
                             "AccessLog %1/log/access_log\nPageLog %1/log/page_log\nServerBin %1/bin\n"
                             "DataDir /usr/share/cups\n")
                  .arg(root)
                  .toUtf8());
    // With -f cupsd stays in the foreground, so m_cupsd is the scheduler itself and the destructor
    // can stop it.
    m_cupsd.start(cupsd, {"-f", "-c", root + "/cupsd.conf", "-s", root + "/cups-files.conf"});
    if (!m_cupsd.waitForStarted(5000)) {
        *why = "cupsd did not start";
        return false;
    }
    QDeadlineTimer deadline(10000);
    // A started process is not yet listening, and lpadmin needs the socket, so its file is awaited
    // for up to ten seconds.
    while (!QFile::exists(socket()) && !deadline.hasExpired() && m_cupsd.state() == QProcess::Running)
        QThread::msleep(50);
    if (!QFile::exists(socket())) {
        *why = "cupsd did not open its socket: " + QString::fromUtf8(m_cupsd.readAllStandardError());
        return false;
    }
    // The order matters: the queue must exist before -d can make it the default. Placed after -p,
    // -E enables the queue and lets it accept jobs; placed before, it would ask for encryption.
    for (const QStringList& args :
         {QStringList{"-h", socket(), "-p", "drawer", "-E", "-v", "capture:" + root + "/out/drawer.bin"},
          QStringList{"-h", socket(), "-d", "drawer"}}) {
        QProcess p;
        p.start(lpadmin, args);
        p.waitForFinished(15000);
        if (p.exitCode() != 0) {
            *why = "lpadmin failed: " + QString::fromUtf8(p.readAllStandardError());
            return false;
        }
    }
    return true;
}

QByteArray PrivateCups::captured(int atLeast) {
    const QString file = m_dir.filePath("out/drawer.bin");
    QDeadlineTimer deadline(15000);
    QByteArray data;
    // The file appears with the first job, so a failed open just means another round. After the
    // timeout the shorter data is returned, and the caller has to check the size.
    while (!deadline.hasExpired()) {
        QFile f(file);
        if (f.open(QIODevice::ReadOnly)) data = f.readAll();
        if (data.size() >= atLeast) break;
        QThread::msleep(50);
    }
    return data;
}
