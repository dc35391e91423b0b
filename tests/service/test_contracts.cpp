// Contracts and their attachments: the checks and columns of a save, the attachment shared through
// a real FTP server between two program folders, the failures that must leave no row claiming the
// server copy, and the names read from rows that must never lead outside the attachment folders.
#include "commonroutines.h"
#include "core/contracts.h"
#include "dataaccess.h"
#include "ftpstandin.h"
#include "programfolder.h"
#include "secrets.h"
#include "testkit.h"
#include <QDir>
#include <QFile>
#include <QRegularExpression>

namespace {
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
} // namespace

class Contracts : public DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        RunSql("insert into jxc_ghsxx (ghs_sn, ghs_name, ghs_jm, ghs_forbid) values ('200001', ?, 'JGHS', 0)",
               {QStringLiteral("甲供货商")});
        RunSql("insert into jxc_khxx (kh_sn, kh_name, kh_jm, kh_forbid) values ('200001', ?, 'YKH', 0)",
               {QStringLiteral("乙客户")});
        RunSql("insert into jxc_user (u_sn, u_name) values ('200009', ?)", {QStringLiteral("小李")});
        source = folder->filePath(QStringLiteral("合同.pdf"));
        bytes = QByteArray("%PDF-1.4 contract ") + QByteArray(200000, 'x'); // several data blocks
        writeFile(source, bytes);
    }
    ContractInput input(const QString& kind = QStringLiteral("0")) const {
        ContractInput in;
        in.mode = QStringLiteral("add");
        in.kind = kind;
        in.partySn = QStringLiteral("200001");
        in.name = QStringLiteral(" 供货合同 ");
        in.userSn = QStringLiteral("200009");
        in.date = QDate(2026, 12, 1);
        in.note = QStringLiteral("条款");
        in.attachment = source;
        return in;
    }
    void useServer(const FtpStandIn& ftp, const QString& password = FtpStandIn::kPassword,
                   const QString& port = QString(), const QString& folder = QStringLiteral("docs")) {
        FtpServer s{QStringLiteral("127.0.0.1"), FtpStandIn::kUser, password, port.isEmpty() ? ftp.port() : port,
                    folder, false};
        ASSERT_TRUE(SaveFtpSettings(s).ok);
    }
    QString column(const QString& sn, const QString& col) {
        return value("select " + col + " from jxc_htgl where ht_sn=?", {sn});
    }
    const QDateTime now{QDate(2016, 3, 5), QTime(9, 8, 7, 123)};
    QString source;
    QByteArray bytes;
};

// The refusals come in the order given, each with nothing written.
TEST_F(Contracts, ChecksRefuseInOrderAndWriteNothing) {
    struct Case {
        std::function<void(ContractInput&)> change;
        QString text;
    };
    const QList<Case> cases{
        {[](ContractInput& in) { in.partySn.clear(), in.name.clear(); }, QStringLiteral("必须选择合同单位！")},
        {[](ContractInput& in) { in.name = "  ", in.userSn.clear(); }, QStringLiteral("合同名称必须填写！")},
        {[](ContractInput& in) { in.userSn.clear(); }, QStringLiteral("请选择经办人！")},
        {[this](ContractInput& in) { in.attachment = folder->filePath("missing.pdf"); },
         QStringLiteral("合同附件复制失败，请检查文件：") + folder->filePath("missing.pdf")},
    };
    for (const Case& c : cases) {
        ContractInput in = input();
        c.change(in);
        const ContractSaved r = SaveContract(in, now);
        EXPECT_FALSE(r.outcome.ok);
        EXPECT_EQ(r.outcome.text, c.text);
    }
    EXPECT_EQ(value("select count(*) from jxc_htgl"), "0");
}

// Without a server the file is copied under a stored name of time, code and extension; a contract
// without a file has no attachment columns; modifying without a file keeps them.
TEST_F(Contracts, LocalAttachmentColumnsAndModify) {
    const ContractSaved a = SaveContract(input(), now);
    ASSERT_TRUE(a.outcome.ok);
    EXPECT_EQ(a.sn, "100001");
    EXPECT_FALSE(a.ftpFailed);
    EXPECT_EQ(rows("select ht_type, ghs_sn, ht_rq, ht_name, ht_fjname, ht_fujian, u_sn, ht_note, gl_djh from jxc_htgl"),
              (QList<QStringList>{{"ghs", "200001", "2026-12-01", QStringLiteral("供货合同"), QStringLiteral("合同.pdf"),
                                   "20160305090807123100001.pdf", "200009", QStringLiteral("条款"), ""}}));
    EXPECT_EQ(QDir::cleanPath(column(a.sn, "ht_path")), QDir::cleanPath(ProgramPath("ghsht")));
    EXPECT_EQ(readAll(ProgramPath("ghsht/20160305090807123100001.pdf")), bytes);

    ContractInput bare = input(QStringLiteral("1"));
    bare.attachment.clear();
    const ContractSaved b = SaveContract(bare, now);
    EXPECT_EQ(rows("select ht_type, ht_fjname, ht_fujian, ht_path from jxc_htgl where ht_sn=?", {b.sn}),
              (QList<QStringList>{{"kh", "", "", ""}}));

    ContractInput modi = input();
    modi.mode = QStringLiteral("modi");
    modi.sn = a.sn;
    modi.name = QStringLiteral("新名称");
    modi.attachment.clear();
    ASSERT_TRUE(SaveContract(modi, now.addSecs(60)).outcome.ok);
    EXPECT_EQ(column(a.sn, "ht_name"), QStringLiteral("新名称"));
    EXPECT_EQ(column(a.sn, "ht_fujian"), "20160305090807123100001.pdf");

    const AttachmentFile f = FetchAttachment(a.sn);
    ASSERT_TRUE(f.outcome.ok) << f.outcome.text.toStdString();
    EXPECT_EQ(readAll(f.path), bytes);
}

// The FTP password is kept protected; the dialog's checks come in order; the port and TLS stay.
TEST_F(Contracts, FtpSettingsKeepThePasswordProtected) {
    struct Case {
        FtpServer s;
        QString text;
    };
    const QList<Case> cases{
        {{" ", "u", "p", "21", "", false}, QStringLiteral("IP地址必须填写！")},
        {{"h", " ", "p", "21", "", false}, QStringLiteral("用户名必须填写！")},
        {{"h", "u", "", "21", "", false}, QStringLiteral("密码、端口号必须填写！")},
        {{"h", "u", "p", " ", "", false}, QStringLiteral("密码、端口号必须填写！")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SaveFtpSettings(c.s).text, c.text);
    EXPECT_EQ(value("select count(*) from jxc_ftpcs"), "0");
    ASSERT_TRUE(SaveFtpSettings({" 10.0.0.5 ", "shop", "geheim", "2121", "docs", true}).ok);
    ASSERT_TRUE(SaveFtpSettings({"10.0.0.6", "shop", "geheim", "2121", "docs", true}).ok);
    EXPECT_EQ(value("select count(*) from jxc_ftpcs"), "1");
    const QString stored = value("select ftp_pwd from jxc_ftpcs");
    EXPECT_TRUE(IsProtectedSecret(stored));
    EXPECT_FALSE(stored.contains("geheim"));
    const FtpSettings f = ReadFtpSettings();
    EXPECT_EQ(f.server.host, "10.0.0.6");
    EXPECT_EQ(f.server.password, "geheim");
    EXPECT_EQ(f.server.port, "2121");
    EXPECT_TRUE(f.server.tls);
}

// Saved in one program folder, the attachment opens from a second one against the same database and
// server, downloaded under its own name.
TEST_F(Contracts, AttachmentTravelsBetweenProgramFoldersThroughTheServer) {
    FtpStandIn ftp;
    if (!ftp.available()) GTEST_SKIP() << ftp.reason().toStdString();
    useServer(ftp);
    const ContractSaved a = SaveContract(input(), now);
    ASSERT_TRUE(a.outcome.ok);
    EXPECT_FALSE(a.ftpFailed);
    EXPECT_EQ(column(a.sn, "ht_path"), kRemoteAttachment);
    EXPECT_EQ(readAll(ftp.root() + "/docs/20160305090807123100001.pdf"), bytes);

    // The second workstation: its own program folder with the shop's key.
    QTemporaryDir second;
    QFile::copy(SecretKeyPath(), second.filePath("vendrel.key"));
    const QString first = ProgramFolder();
    SetProgramFolder(second.path());
    const AttachmentFile f = FetchAttachment(a.sn);
    ASSERT_TRUE(f.outcome.ok) << f.outcome.text.toStdString();
    EXPECT_EQ(QDir::cleanPath(f.path), QDir::cleanPath(second.filePath(QStringLiteral("ghsht/合同.pdf"))));
    EXPECT_EQ(readAll(f.path), bytes);
    // A contract removed from the list leaves the server copy alone.
    RemoveContract(a.sn);
    EXPECT_TRUE(QFile::exists(ftp.root() + "/docs/20160305090807123100001.pdf"));
    SetProgramFolder(first);
}

// Every failure of the upload leaves the row pointing at the local copy; every failure of the
// download opens nothing, and leaves no partial file under the attachment's name.
TEST_F(Contracts, FailedTransfersNeverClaimTheServerCopy) {
    FtpStandIn ftp, dropping({QStringLiteral("--drop")});
    if (!ftp.available()) GTEST_SKIP() << ftp.reason().toStdString();
    SetFtpStallSeconds(3);
    struct Case {
        const char* what;
        QString password, port, folder;
        bool drop = false, tls = false;
    };
    const QList<Case> cases{
        {"refused login", QStringLiteral("wrong"), {}, QStringLiteral("docs")},
        {"missing folder", FtpStandIn::kPassword, {}, QStringLiteral("nowhere")},
        {"non-numeric port", FtpStandIn::kPassword, QStringLiteral("21x"), QStringLiteral("docs")},
        {"dropped transfer", FtpStandIn::kPassword, {}, QStringLiteral("docs"), true},
        {"TLS asked of a plain server", FtpStandIn::kPassword, {}, QStringLiteral("docs"), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FtpStandIn& server = c.drop ? dropping : ftp;
        ASSERT_TRUE(SaveFtpSettings({"127.0.0.1", FtpStandIn::kUser, c.password, c.port.isEmpty() ? server.port() : c.port,
                                     c.folder, c.tls})
                        .ok);
        const ContractSaved r = SaveContract(input(), now);
        ASSERT_TRUE(r.outcome.ok);
        EXPECT_TRUE(r.ftpFailed);
        EXPECT_NE(column(r.sn, "ht_path"), kRemoteAttachment);
        EXPECT_TRUE(QFile::exists(ProgramPath("ghsht/") + column(r.sn, "ht_fujian"))) << "the local copy stays";

        // The same failure on the way back: a row that says the server has it.
        RunSql("update jxc_htgl set ht_path=? where ht_sn=?", {kRemoteAttachment, r.sn});
        writeFile(server.root() + "/docs/" + column(r.sn, "ht_fujian"), bytes);
        QFile::remove(ProgramPath(QStringLiteral("ghsht/合同.pdf")));
        const AttachmentFile f = FetchAttachment(r.sn);
        EXPECT_FALSE(f.outcome.ok);
        EXPECT_EQ(f.outcome.text, kFtpFailedText);
        EXPECT_TRUE(f.path.isEmpty());
        EXPECT_FALSE(QFile::exists(ProgramPath(QStringLiteral("ghsht/合同.pdf"))));
    }
    SetFtpStallSeconds(30);
}

// Names read from a row are base names inside the kind's folder, and only document types open.
TEST_F(Contracts, StoredNamesAndTypesCannotLeadAnywhereElse) {
    writeFile(folder->filePath("evil.pdf"), "outside");
    writeFile("/tmp/evil.pdf", "outside");
    struct Case {
        QString fjname, fujian, path;
        QString text;
    };
    const QString local = ProgramPath("ghsht/");
    const QList<Case> cases{
        {"run.sh", "20160305090807123.sh", local, QStringLiteral("该类型的附件不能打开：run.sh")},
        {"a.desktop", "1.pdf", local, QStringLiteral("该类型的附件不能打开：a.desktop")},
        {"a.pdf", "../evil.pdf", local, QStringLiteral("本机找不到合同附件：a.pdf")},
        {"a.pdf", "/tmp/evil.pdf", local, QStringLiteral("本机找不到合同附件：a.pdf")},
        {"a.pdf", "../../evil.pdf", kRemoteAttachment, kFtpFailedText},
    };
    int n = 0;
    for (const Case& c : cases) {
        const QString sn = QString::number(900000 + ++n);
        RunSql("insert into jxc_htgl (ht_sn, ht_type, ht_fjname, ht_fujian, ht_path) values (?, 'ghs', ?, ?, ?)",
               {sn, c.fjname, c.fujian, c.path});
        const AttachmentFile f = FetchAttachment(sn);
        EXPECT_EQ(f.outcome.text, c.text) << c.fujian.toStdString();
        EXPECT_TRUE(f.path.isEmpty());
    }
    QFile::remove("/tmp/evil.pdf");
    EXPECT_TRUE(IsOpenableAttachment("x.PDF"));
    EXPECT_FALSE(IsOpenableAttachment("x.exe"));
}
