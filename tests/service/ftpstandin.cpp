/*
 * Runs a Python FTP server as a child process and learns its port from the first line it prints.
 * The constructor stops at the first failed step with m_reason set and m_port still 0, and the
 * destructor ends the child.
 */
#include "ftpstandin.h"
#include <QDir>
#include <QFileInfo>

FtpStandIn::FtpStandIn(const QStringList& options) {
    const QString python = QStringLiteral("/usr/bin/python3");
    if (!QFileInfo(python).isExecutable()) {
        m_reason = QStringLiteral("no /usr/bin/python3");
        return;
    }
    QProcess probe;
    probe.start(python, {QStringLiteral("-c"), QStringLiteral("import pyftpdlib")});
    probe.waitForFinished(10000);
    if (probe.exitCode() != 0) {
        m_reason = QStringLiteral("python3-pyftpdlib is not installed");
        return;
    }
    QDir(m_root.path()).mkdir(QStringLiteral("docs"));
    m_process = std::make_unique<QProcess>();
    // Keeps error text out of the port line and ready for m_reason.
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(python, QStringList{QStringLiteral(VD_FTP_SERVER), m_root.path(), kUser, kPassword} + options);
    if (!m_process->waitForStarted(10000)) {
        m_reason = QStringLiteral("the FTP server did not start");
        return;
    }
    // Waits for a whole line, giving up when ten seconds pass without output or the child exits;
    // toInt then gives 0 for empty text.
    while (!m_process->canReadLine() && m_process->waitForReadyRead(10000)) {
    }
    m_port = m_process->readLine().trimmed().toInt();
    if (m_port <= 0) m_reason = QStringLiteral("the FTP server gave no port: ") + m_process->readAllStandardError();
}

FtpStandIn::~FtpStandIn() {
    if (!m_process) return;
    m_process->terminate();
    // Waiting here ends the child before m_root removes its folder.
    if (!m_process->waitForFinished(5000)) m_process->kill();
    m_process->waitForFinished(5000);
}
