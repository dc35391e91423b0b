/*
 * Runs the customer pole display over a serial port and kicks the cash drawer through a raw CUPS
 * job or a device file. Database rows say which COM number and drawer interface the shop uses,
 * while the till's vendrel.conf maps them to device files. Devices() hands out one shared
 * CounterDevices, which keeps a copy of the settings and the open display port. configure() has to
 * supply the settings first; after that setMoneyValue() opens the port on demand and drops it
 * after a failed write, so the next amount starts with a fresh open.
 */
#include "posdevices.h"
#include "dataaccess.h"
#include "installsettings.h"
#include "programfolder.h"
#include "settingscache.h"
#include "transaction.h"
#include <QFile>
#include <QSerialPort>
#include <QSerialPortInfo>
#include <QSettings>
#include <QSqlQuery>
#include <cups/cups.h>
#include <fcntl.h>
#include <unistd.h>

namespace {
// Limits one wait for progress, not the whole message: writeAll() waits again as long as bytes
// remain and keep moving.
constexpr int kWriteWaitMs = 200;

// NULL, non-numeric text or a missing column all become 0 here, which both device settings take as
// "none".
int intValue(const QSqlQuery& q, const char* column) {
    return q.value(QLatin1String(column)).toInt();
}

bool openAtDisplaySettings(QSerialPort& port, const QString& devicePath) {
    port.setPortName(devicePath);
    if (!port.open(QIODevice::ReadWrite)) return false;
    // termios settings are not kept reliably after a close: they are set on every open.
    if (!port.setBaudRate(QSerialPort::Baud2400) || !port.setDataBits(QSerialPort::Data8) ||
        !port.setParity(QSerialPort::NoParity) || !port.setStopBits(QSerialPort::OneStop) ||
        !port.setFlowControl(QSerialPort::NoFlowControl)) {
        // True must mean open and fully set; a port left at another speed would send the display
        // garbage.
        port.close();
        return false;
    }
    return true;
}

// A full count from write() means the bytes were buffered, not sent, so the loop drains the buffer
// before success is reported.
bool writeAll(QSerialPort& port, const QByteArray& bytes) {
    if (port.write(bytes) != bytes.size()) return false;
    while (port.bytesToWrite() > 0)
        if (!port.waitForBytesWritten(kWriteWaitMs)) return false;
    return port.error() == QSerialPort::NoError;
}
} // namespace

// Builds the complete message afresh for each amount. " 12.50 " gives 13 bytes: form feed, two
// three-byte escape sequences, the five characters "12.50" and the carriage return. The hex
// escapes end correctly because s and Q are not hex digits; a letter from a to f there would be
// swallowed by the escape.
QByteArray PoleDisplaySequence(const QString& amount) {
    const QString a = amount.trimmed().isEmpty() ? QStringLiteral("0.00") : amount.trimmed();
    QByteArray out;
    out += '\x0c';
    out += "\x1bs2";
    out += "\x1bQA";
    out += a.toLatin1();
    out += '\r';
    return out;
}

PosDeviceSettings setPoscs() {
    PosDeviceSettings s;
    QSqlQuery q = SelectSql("select * from jxc_poscs order by id limit 1");
    // Without a row the defaults stand: no drawer, no display.
    if (!q.next()) return s;
    s.drawer = intValue(q, "pos_qxjk");
    s.displayPort = intValue(q, "pos_kxjk");
    s.drawerOnPay = StrIsTrue(ValueText(q.value(QLatin1String("pos_dkqx"))));
    return s;
}

QString SerialDevicePath(int comNumber) {
    return InstallSettings::value(QStringLiteral("devices/COM%1").arg(comNumber),
                                  QStringLiteral("/dev/ttyS%1").arg(comNumber - 1));
}

void SetSerialDevicePath(int comNumber, const QString& path) {
    QSettings s(ProgramPath("vendrel.conf"), QSettings::IniFormat);
    // The key must match the one SerialDevicePath() reads. The local QSettings object writes its
    // change out when it is destroyed on return.
    s.setValue(QStringLiteral("devices/COM%1").arg(comNumber), path);
}

QString ParallelDevicePath() {
    return InstallSettings::value(QStringLiteral("devices/LPT1"), QStringLiteral("/dev/usb/lp0"));
}

QString ReceiptPrinterName() {
    return InstallSettings::value(QStringLiteral("devices/printer"));
}

QString StoredDisplayPort() {
    return GetSqlValue("select pos_com from jxc_poskx order by id limit 1").trimmed();
}

void SaveDisplayPort(const QString& portName) {
    Transaction t;
    RunSql("delete from jxc_poskx");
    RunSql("insert into jxc_poskx (pos_com) values (?)", {portName});
    t.commit();
}

QStringList AvailableDisplayPorts() {
    QStringList out;
    for (const QSerialPortInfo& p : QSerialPortInfo::availablePorts())
        out << p.portName();
    // The fallback is decided before the stored port is added: with nothing detected and ttyUSB0
    // stored, the list is ttyUSB0 followed by ttyS0 to ttyS3.
    if (out.isEmpty()) out = QStringList{"ttyS0", "ttyS1", "ttyS2", "ttyS3"};
    const QString stored = StoredDisplayPort();
    if (!stored.isEmpty() && !out.contains(stored)) out.prepend(stored);
    return out;
}

QString DisplayPortDevice(const QString& portName) {
    return portName.startsWith('/') ? portName : QStringLiteral("/dev/") + portName;
}

// The order matters: the new device path must be in place before ComKxInit() looks it up, and
// configure() closes the port opened on the old device. With the display off, the path is still
// saved under COM1, but ComKxInit() returns false.
void ChooseDisplayPort(const QString& portName) {
    SaveDisplayPort(portName);
    const PosDeviceSettings settings = setPoscs();
    SetSerialDevicePath(settings.displayPort >= 1 && settings.displayPort <= 8 ? settings.displayPort : 1,
                        DisplayPortDevice(portName));
    Devices().configure(settings);
    Devices().ComKxInit();
}

bool WriteToDevice(const QString& path, const QByteArray& bytes) {
    if (path.isEmpty()) return false;
    // Non-blocking: a port nobody listens on (a pipe without reader, a printer that is off) fails
    // at once instead of holding the counter.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return false;
    const ssize_t n = ::write(fd, bytes.constData(), size_t(bytes.size()));
    ::close(fd);
    // There is one attempt and no retry: a short write and the error result -1 both differ from
    // the size and count as failure.
    return n == bytes.size();
}

bool SendRawToPrinter(const QString& printer, const QByteArray& bytes) {
    const QByteArray wanted = printer.toUtf8();
    cups_dest_t* dest =
        cupsGetNamedDest(CUPS_HTTP_DEFAULT, wanted.isEmpty() ? nullptr : wanted.constData(), nullptr);
    if (!dest) return false;
    // The name is copied because cupsFreeDests() releases the destination together with its
    // strings.
    const QByteArray name(dest->name);
    cupsFreeDests(1, dest);
    const int job = cupsCreateJob(CUPS_HTTP_DEFAULT, name.constData(), "drawer", 0, nullptr);
    if (job <= 0) return false;
    // The raw format keeps CUPS from filtering the control bytes as if they were a printable
    // document.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, name.constData(), job, "drawer", CUPS_FORMAT_RAW, 1) !=
        HTTP_STATUS_CONTINUE) {
        // The job already exists at this point; cancelling it keeps an empty job from staying in
        // the queue.
        cupsCancelJob(name.constData(), job);
        return false;
    }
    const bool written =
        cupsWriteRequestData(CUPS_HTTP_DEFAULT, bytes.constData(), size_t(bytes.size())) == HTTP_STATUS_CONTINUE;
    // The document is finished even after a failed write, so that the request on the shared
    // default connection is completed; hence the two separate results.
    const bool finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, name.constData()) == IPP_STATUS_OK;
    return written && finished;
}

CounterDevices::CounterDevices() = default;
// Defined here, where QSerialPort is a complete type; the header merely declares it, and
// unique_ptr needs the full type to delete the port.
CounterDevices::~CounterDevices() = default;

void CounterDevices::configure(const PosDeviceSettings& settings) {
    close();
    m_settings = settings;
}

bool CounterDevices::ComKxInit() {
    close();
    const int com = m_settings.displayPort;
    if (com < 1 || com > 8) return false;
    auto port = std::make_unique<QSerialPort>();
    if (!openAtDisplaySettings(*port, SerialDevicePath(com))) return false;
    // The member takes the port after opening and setup have succeeded, so a non-null m_port has
    // been through both.
    m_port = std::move(port);
    return true;
}

void CounterDevices::setMoneyValue(const QString& amount) {
    if (m_settings.displayPort < 1 || m_settings.displayPort > 8) return;
    if (!m_port && !ComKxInit()) return;
    if (!writeAll(*m_port, PoleDisplaySequence(amount))) close();
}

// Works on a port object of its own, so neither the saved settings nor the session's port changes.
bool CounterDevices::showOn(const QString& devicePath, const QString& amount) {
    QSerialPort port;
    if (!openAtDisplaySettings(port, devicePath)) return false;
    const bool ok = writeAll(port, PoleDisplaySequence(amount));
    port.close();
    return ok;
}

// The results of both writers are dropped on purpose, as a drawer that stays shut must not
// interrupt the sale.
void CounterDevices::openQx() {
    switch (m_settings.drawer) {
    case 1:
        SendRawToPrinter(ReceiptPrinterName(), kDrawerCommand);
        break;
    case 2:
        WriteToDevice(ParallelDevicePath(), kDrawerCommand);
        break;
    default:
        break;
    }
}

void CounterDevices::close() {
    if (m_port) {
        if (m_port->isOpen()) m_port->close();
        m_port.reset();
    }
}

CounterDevices& Devices() {
    // Built on the first call and kept until the program ends, so callers share the same settings
    // and open port.
    static CounterDevices devices;
    return devices;
}
