// The online payment log as the back office reviews it: records written by real payments through
// the gateway's stand-in, found by period, key and wallet, printed, exported and deleted one by one.
#include "core/wxcx.h"
#include "dataaccess.h"
#include "mainform.h"
#include "menuregistry.h"
#include "onlinepay.h"
#include "pdfprinting.h"
#include "programfolder.h"
#include "session.h"
#include "sheets.h"
#include "standin.h"
#include "testkit.h"
#include "windowcatalog.h"
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QLineEdit>
#include <QTableView>
#include <QTemporaryDir>

namespace {
// Answers the save dialog with a preset path, so the export can run without a user.
class SaveTo : public FileChooser {
public:
    QString saveFile(QWidget*, const QString&, const QString&, const QString&) override { return path; }
    QString path;
};

// Gives "number/amount" per row in the order fetched, so a comparison checks the sorting too.
// Amounts are not padded: 5.5 stays 5.5.
QStringList numbers(const SourceRows& rows) {
    QStringList out;
    for (int r = 0; r < rows.rows.size(); ++r)
        out << rows.value(r, "gl_djh").toString() + "/" + ValueText(rows.value(r, "je"));
    return out;
}
} // namespace

// Starts a test with three confirmed payments, written by the payment code itself from scripted
// replies. The session is filled by hand because nobody logs in here.
class OnlinePayRecords : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        session().CurOperName = "admin";
        session().CurOperSn = "100001";
        session().CurRoleSn = "100001";
        // This address comes back as mch_create_ip in the stored records.
        session().CurClientIp = "192.168.1.25";
        UseGatewayStandIn(folder->path());
        // Three payments of the day: by WeChat, by Alipay, and one whose reply named no trade type.
        const char* types[] = {"pay.weixin.micropay", "pay.alipay.micropay", ""};
        const char* orders[] = {"XS26121610001", "XS26121610002", "XS26121510007"};
        const char* amounts[] = {"12.34", "20", "5.5"};
        for (int i = 0; i < 3; ++i) {
            QJsonObject fields{{"status", "0"},
                               {"result_code", "0"},
                               {"mch_id", "$mch_id"},
                               {"out_trade_no", "$out_trade_no"},
                               {"total_fee", "$total_fee"},
                               {"transaction_id", QStringLiteral("755100000%1").arg(i)}};
            // The field is left out altogether for the third payment. The wallet search is
            // expected to list such a record under WeChat.
            if (*types[i]) fields.insert("trade_type", types[i]);
            // One reply is queued per payment, and it has to be there before pay() is called.
            GatewayStandIn::instance().script(QJsonArray{GatewayStandIn::reply(fields)});
            // The second payment is made for "spxs", the others for "pos"; the text is stored as
            // wx_flag.
            onlinepay::OnlinePayment pay(i == 1 ? "spxs" : "pos");
            const onlinepay::Step s = pay.pay("134567890123456789", amounts[i], orders[i]);
            EXPECT_TRUE(pay.anyConfirmed()) << s.text.toStdString() << s.transportError.toStdString();
        }
        // Moves the last record back a day, so that a search by period has something to leave out.
        // It was still written last, and the lists below keep it in front in spite of its earlier
        // time.
        RunSql("update jxc_wxfk set wx_time = '2026-12-15 23:59:30' where gl_djh = 'XS26121510007'");
    }
};

// The last day of the period counts in full, up to 23:59:30 here. The key ignores case and matches
// part of a text: "xs261216" finds two numbers, and "dmi" finds the three records through the
// operator admin. "%" and "_" are taken literally, and the payment code that was scanned,
// 134567..., is not searched.
TEST_F(OnlinePayRecords, FoundByPeriodKeyAndWallet) {
    struct Case {
        const char *from, *to, *key;
        WalletKind wallet;
        QStringList expected;
    } cases[] = {
        {"2026-12-01",
         "2026-12-16",
         "",
         WalletKind::All,
         {"XS26121510007/5.5", "XS26121610002/20", "XS26121610001/12.34"}},
        {"2026-12-01", "2026-12-15", "", WalletKind::All, {"XS26121510007/5.5"}},
        {"2026-12-16", "2026-12-16", "", WalletKind::All, {"XS26121610002/20", "XS26121610001/12.34"}},
        {"2026-12-01", "2026-12-16", "", WalletKind::Weixin, {"XS26121510007/5.5", "XS26121610001/12.34"}},
        {"2026-12-01", "2026-12-16", "", WalletKind::Alipay, {"XS26121610002/20"}},
        {"2026-12-01",
         "2026-12-16",
         "xs261216",
         WalletKind::All,
         {"XS26121610002/20", "XS26121610001/12.34"}},
        {"2026-12-01",
         "2026-12-16",
         "dmi",
         WalletKind::All,
         {"XS26121510007/5.5", "XS26121610002/20", "XS26121610001/12.34"}},
        {"2026-12-01", "2026-12-16", "%", WalletKind::All, {}},
        {"2026-12-01", "2026-12-16", "XS_6", WalletKind::All, {}},
        {"2026-12-01", "2026-12-16", "134567", WalletKind::All, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.from) + " " + c.to + " " + c.key);
        EXPECT_EQ(numbers(OnlinePayRecordsSource(c.from, c.to, c.key, c.wallet).fetch({})), c.expected);
    }
    const SourceRows all = OnlinePayRecordsSource("2026-12-01", "2026-12-16", "", WalletKind::All).fetch({});
    // Rows come last written first, so row 2 is the first payment and row 1 the "spxs" one.
    EXPECT_EQ(all.value(2, "wx_flag").toString(), "pos");
    EXPECT_EQ(all.value(1, "wx_flag").toString(), "spxs");
    EXPECT_EQ(all.value(2, "mch_create_ip").toString(), "192.168.1.25");
}

TEST_F(OnlinePayRecords, WindowListsPrintsExportsAndDeletes) {
    ClearMenuWindows();
    RegisterBackOfficeWindows();
    QDir().mkpath(ProgramPath("report"));
    QFile::copy(QStringLiteral(VD_REPORT_SOURCE_DIR "/wxcx.vrt"), ProgramPath("report/wxcx.vrt"));
    QTemporaryDir pdfs, sheets;
    PdfPrinting printer(pdfs.path());
    TF_MainForm form;
    modal.expect("TF_Wxcx", [&](QDialog& d) {
        // Asks the grid for its model on each call, so the count is current after a search or a
        // deletion.
        const auto shown = [&d] { return Drive::get<QTableView>(&d, "grid")->model()->rowCount(); };
        EXPECT_EQ(shown(), 3);
        EXPECT_EQ(Drive::get<QComboBox>(&d, "comKind")->currentText(), QStringLiteral("全部"));
        // Entry 2 is Alipay, which has one record; WeChat would show two. The choice takes effect
        // with F2.
        Drive::get<QComboBox>(&d, "comKind")->setCurrentIndex(2);
        Drive::key(&d, Qt::Key_F2);
        EXPECT_EQ(shown(), 1);
        // Back to the full list, since the print and the export below expect the three records.
        Drive::get<QComboBox>(&d, "comKind")->setCurrentIndex(0);
        Drive::key(&d, Qt::Key_F2);

        Drive::click(&d, "btnPrint");
        EXPECT_EQ(printer.jobs.size(), 1);
        const QString text = printer.text(0);
        // The total is 12.34 + 20 + 5.5 = 37.84, and 7551000000 is the transaction number of the
        // first payment.
        for (const QString& s : {QStringLiteral("微信支付宝付款信息表"), QStringLiteral("XS26121610001"),
                                 QStringLiteral("12.34"), QStringLiteral("金额合计："),
                                 QStringLiteral("37.84"), QStringLiteral("7551000000")})
            EXPECT_TRUE(text.contains(s)) << s.toStdString() << "\n" << text.toStdString();

        SaveTo files;
        files.path = sheets.filePath("wx.xls");
        SetUiSeams({nullptr, nullptr, &files});
        Drive::click(&d, "btnExport");
        // files ends with this handler, so the seam is given a chooser that lives on.
        static FileChooser plain;
        SetUiSeams({nullptr, nullptr, &plain});
        SheetTable sheet;
        QString error;
        EXPECT_TRUE(ReadFirstSheet(files.path, &sheet, &error)) << error.toStdString();
        EXPECT_EQ(sheet.rows.size(), 3);
        EXPECT_EQ(sheet.header.value(0), QStringLiteral("单据号"));
        EXPECT_FALSE(sheet.header.contains("mch_id"));

        // The focused (newest) record goes; the sale's own rows stay as they are.
        messages.expectAsk(QStringLiteral("您确定要删除该信息吗！"), false);
        Drive::click(&d, "btnDelete");
        // Answering no must leave the three rows as they were.
        EXPECT_EQ(shown(), 3);
        messages.expectAsk(QStringLiteral("您确定要删除该信息吗！"), true);
        Drive::click(&d, "btnDelete");
        EXPECT_EQ(shown(), 2);
        // The focused row is the one written last, XS26121510007, although its time is the
        // earliest.
        EXPECT_EQ(value("select count(*) from jxc_wxfk where gl_djh = 'XS26121510007'"), "0");
        return int(QDialog::Rejected);
    });
    form.MenuButtonClick("btn_Menu4_BtnC");
    modal.verify();
    // The fixture has no TearDown of its own, so the test itself clears the windows it registered.
    ClearMenuWindows();
    WindowRegistry::clear();
}
