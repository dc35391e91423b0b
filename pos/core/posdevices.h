#pragma once
// The counter's devices: the customer pole display on a serial port and the cash drawer, kicked
// through the receipt printer (a raw job to the printing system) or a parallel port. Whether and
// where they are comes from the shop's counter settings (jxc_poscs: COM1..COM8, drawer interface);
// which device file a COM or LPT port is on this till is the till's own installation setting
// ([devices] in vendrel.conf). A device that is missing or fails writes nothing and never stops
// the sale.
#include <QByteArray>
#include <QString>
#include <memory>

class QSerialPort;

// The drawer command: ESC "p", drawer 0, pulse on and off 128.
inline const QByteArray kDrawerCommand("\x1b\x70\x00\x80\x80", 5);

// What the display is sent for an amount ("0.00" when empty): clear, ESC "s" "2", ESC "Q" "A",
// the amount's characters and a carriage return.
QByteArray PoleDisplaySequence(const QString& amount);

struct PosDeviceSettings {
    int drawer = 0;       // pos_qxjk: 0 none, 1 the receipt printer, 2 the parallel port
    int displayPort = 0;  // pos_kxjk: 0 none, 1..8 COM1..COM8
    bool drawerOnPay = false; // pos_dkqx: open the drawer when the payment dialog opens
};
// The counter settings row; missing values read as 0.
PosDeviceSettings setPoscs();

// This till's device of COMn: devices/COMn, by default /dev/ttyS<n-1>.
QString SerialDevicePath(int comNumber);
void SetSerialDevicePath(int comNumber, const QString& path);
// This till's parallel port: devices/LPT1, by default /dev/usb/lp0.
QString ParallelDevicePath();
// This till's receipt printer: devices/printer, by default the printing system's default printer.
QString ReceiptPrinterName();

// The display port the shop chose in "客显设置" (jxc_poskx), "" when none, and its replacement.
QString StoredDisplayPort();
void SaveDisplayPort(const QString& portName);

// The serial ports of this till by name ("ttyS0", "ttyUSB0"), the ones the Linux equivalents of
// COM1 to COM4 when none is found; the stored port comes first when the system does not list it
// (an adapter unplugged for the moment).
QStringList AvailableDisplayPorts();
// The device file of a port name of that list.
QString DisplayPortDevice(const QString& portName);
// "客显设置"'s choice: stored for the shop, and this till's display port (COM of pos_kxjk, COM1
// while the display is off) put on that device, so the display follows it at once.
void ChooseDisplayPort(const QString& portName);

// Writes the bytes to the device without waiting for a reader; false when it cannot.
bool WriteToDevice(const QString& path, const QByteArray& bytes);
// A raw job of the bytes to the printer ("" for the default one); false when it cannot.
bool SendRawToPrinter(const QString& printer, const QByteArray& bytes);

class CounterDevices {
public:
    CounterDevices();
    ~CounterDevices();
    void configure(const PosDeviceSettings& settings);
    const PosDeviceSettings& settings() const { return m_settings; }
    // Opens the display's port at 2400 baud, 8 data bits, no parity, one stop bit and keeps it for
    // the session; false (silently) when there is no display or its device cannot be opened.
    bool ComKxInit();
    // Shows the amount on the display; a port that failed is opened again at the next amount.
    void setMoneyValue(const QString& amount);
    // The same on a port given by its device file (the display dialog's test).
    static bool showOn(const QString& devicePath, const QString& amount);
    void openQx();
    void close();

private:
    PosDeviceSettings m_settings;
    std::unique_ptr<QSerialPort> m_port;
};

// The counter's devices for the program's run.
CounterDevices& Devices();
