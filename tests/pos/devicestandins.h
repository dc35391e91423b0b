#pragma once
// Real stand-ins of the counter's devices: a pseudo-terminal pair for the pole display, a FIFO for
// the parallel port and a private printing system (cupsd on its own socket) whose raw queue writes
// what it is sent to a file.
#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A pseudo-terminal: the display code opens the slave by its path, the test reads the master.
struct PtyPair {
    PtyPair();
    ~PtyPair();
    int master = -1, slave = -1;
    QString slavePath;
    // Everything the display was sent since the last read.
    QByteArray read();
    void closeMaster();
};

// A FIFO with its reading end open (non-blocking).
struct FifoSink {
    FifoSink();
    ~FifoSink();
    QString path;
    int reader = -1;
    QByteArray read();
    void closeReader();

private:
    QTemporaryDir m_dir;
};

// cupsd on a private socket with one raw queue "drawer", the default, capturing into a file.
class PrivateCups {
public:
    PrivateCups();
    ~PrivateCups();
    // False (with the reason) when cupsd cannot run here.
    bool start(QString* why);
    QString socket() const;
    // The bytes the queue received, once it holds at least `atLeast` of them (waits up to 15 s).
    QByteArray captured(int atLeast);

private:
    QTemporaryDir m_dir;
    QProcess m_cupsd;
};
