// The counter's devices against real stand-ins: the pole display on a pseudo-terminal (line
// settings and bytes read back), the drawer through a FIFO in place of the parallel port and through
// a private printing system's raw queue; missing and vanished devices leave the counter working.
#include "core/posdevices.h"
#include "dataaccess.h"
#include "devicestandins.h"
#include "posfixture.h"
#include "programfolder.h"
#include <QElapsedTimer>
#include <QSettings>
#include <cups/cups.h>
#include <termios.h>

namespace {
class PosDevices : public PosTest {
protected:
    void TearDown() override {
        Devices().configure({});
        PosTest::TearDown();
    }
    static void till(const QString& key, const QString& value) {
        QSettings s(ProgramPath("vendrel.conf"), QSettings::IniFormat);
        s.setValue(key, value);
    }
    static void counterSettings(int drawer, int display, int openOnPay = 0) {
        RunSql("update jxc_poscs set pos_qxjk = ?, pos_kxjk = ?, pos_dkqx = ?", {drawer, display, openOnPay});
        Devices().configure(setPoscs());
    }
};
const QByteArray kShow1250("\x0c\x1bs2\x1bQA" "12.50\r", 13);
} // namespace

TEST_F(PosDevices, DisplaySequenceAndSettingsRow) {
    EXPECT_EQ(PoleDisplaySequence("12.50"), kShow1250);
    EXPECT_EQ(PoleDisplaySequence(""), QByteArray("\x0c\x1bs2\x1bQA" "0.00\r"));
    EXPECT_EQ(kDrawerCommand.toHex(), "1b70008080");
    RunSql("update jxc_poscs set pos_qxjk = 2, pos_kxjk = 3, pos_dkqx = 0");
    const PosDeviceSettings s = setPoscs();
    EXPECT_EQ(std::tuple(s.drawer, s.displayPort, s.drawerOnPay), std::tuple(2, 3, false));
    RunSql("delete from jxc_poscs");
    EXPECT_EQ(setPoscs().displayPort, 0);
    // The ports of this till, with their defaults.
    EXPECT_EQ(SerialDevicePath(1), "/dev/ttyS0");
    EXPECT_EQ(ParallelDevicePath(), "/dev/usb/lp0");
    till("devices/COM3", "/dev/ttyUSB0");
    EXPECT_EQ(SerialDevicePath(3), "/dev/ttyUSB0");
}

TEST_F(PosDevices, DisplayAt2400EightNoneOneOnThePseudoTerminal) {
    PtyPair pty;
    ASSERT_FALSE(pty.slavePath.isEmpty());
    till("devices/COM2", pty.slavePath);
    counterSettings(0, 2);
    ASSERT_TRUE(Devices().ComKxInit());
    termios t{};
    ASSERT_EQ(tcgetattr(pty.slave, &t), 0);
    EXPECT_EQ(cfgetospeed(&t), speed_t(B2400));
    EXPECT_EQ(t.c_cflag & CSIZE, tcflag_t(CS8));
    EXPECT_EQ(t.c_cflag & (PARENB | CSTOPB), tcflag_t(0));
    Devices().setMoneyValue("12.50");
    Devices().setMoneyValue("");
    EXPECT_EQ(pty.read(), kShow1250 + PoleDisplaySequence("0.00"));

    // Another display port, or none, writes nothing here.
    counterSettings(0, 1);
    Devices().setMoneyValue("1.00");
    counterSettings(0, 9);
    Devices().setMoneyValue("1.00");
    counterSettings(0, 0);
    Devices().setMoneyValue("1.00");
    EXPECT_TRUE(pty.read().isEmpty());

    // The display pulled out: nothing is written and nothing waits.
    counterSettings(0, 2);
    pty.closeMaster();
    QElapsedTimer took;
    took.start();
    for (int i = 0; i < 3; ++i)
        Devices().setMoneyValue("5.00");
    EXPECT_LT(took.elapsed(), 2000);
}

TEST_F(PosDevices, DrawerThroughTheParallelPort) {
    FifoSink lpt;
    ASSERT_GE(lpt.reader, 0);
    till("devices/LPT1", lpt.path);
    counterSettings(2, 0);
    Devices().openQx();
    EXPECT_EQ(lpt.read(), kDrawerCommand);
    counterSettings(0, 0);
    Devices().openQx();
    EXPECT_TRUE(lpt.read().isEmpty());
    // No port behind the path, or nobody at the other end: nothing, at once.
    counterSettings(2, 0);
    lpt.closeReader();
    QElapsedTimer took;
    took.start();
    Devices().openQx();
    till("devices/LPT1", lpt.path + ".missing");
    Devices().openQx();
    EXPECT_LT(took.elapsed(), 1000);
}

TEST_F(PosDevices, DrawerThroughTheReceiptPrintersRawQueue) {
    PrivateCups cups;
    QString why;
    if (!cups.start(&why)) GTEST_SKIP() << why.toStdString();
    const QByteArray server = cups.socket().toLocal8Bit();
    cupsSetServer(server.constData());
    counterSettings(1, 0);
    Devices().openQx();
    EXPECT_EQ(cups.captured(5).toHex(), kDrawerCommand.toHex());
    // A printer the system does not know: nothing is sent, nothing is reported.
    till("devices/printer", "nosuchprinter");
    EXPECT_FALSE(SendRawToPrinter(ReceiptPrinterName(), kDrawerCommand));
    Devices().openQx();
    cupsSetServer(nullptr);
}
