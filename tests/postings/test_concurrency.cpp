// Two programs approving the same documents on one shop database at the same time (two counters, or
// the back office and a counter): each document is posted once, each serial sold once, and the ledger
// carries one row per posted sale with unbroken running balances. Runs on the file and on the server.
#include "dataaccess.h"
#include "dberror.h"
#include "postingfixture.h"
#include <QProcess>
#include <QSet>

namespace {
struct Worker {
    std::unique_ptr<QProcess> process = std::make_unique<QProcess>();
    QHash<qint64, QString> results;
};
} // namespace

class ConcurrentApproval : public PostingTest {
protected:
    static constexpr int kPhones = 30;
};

TEST_F(ConcurrentApproval, EachDocumentAndSerialIsPostedOnce) {
    addGoods("G1", "Phone", 100);
    setStock("G1", "100001", kPhones, 100);
    RunSql(
        "insert into jxc_goodslist (gl_flag, gl_djh, gl_kdrq, g_sn, ck_sn, gl_sl, gl_je, gl_sqsl, gl_sqje, "
        "gl_kc, gl_pjjj, gl_kczje) values ('cj', 'CJ1', '2026-12-01', 'G1', '100001', ?, ?, 0, 0, ?, 100, ?)",
        {kPhones, kPhones * 100, kPhones, kPhones * 100});
    for (int s = 1; s <= kPhones; ++s)
        addSerial("G1", "100001", QStringLiteral("S%1").arg(s), 1);
    // Two sales of one phone for every serial.
    QList<qint64> ids;
    for (int i = 0; i < 2 * kPhones; ++i)
        ids << addSale(QStringLiteral("XS20261216%1").arg(i + 1, 4, 10, QChar('0')), "2026-12-16", 150, 150,
                       {{"G1", 1, 150, 1e99, QStringLiteral("S%1").arg(i % kPhones + 1), 100}});

    // Both programs try every document; at each step they approve the two sales of one serial.
    Worker a, b;
    QStringList argsA{folder->path()}, argsB{folder->path()};
    for (int i = 0; i < ids.size(); ++i) {
        argsA << QString::number(ids[i]);
        argsB << QString::number(ids[(i + kPhones) % ids.size()]);
    }
    a.process->start(VD_APPROVE_WORKER, argsA);
    b.process->start(VD_APPROVE_WORKER, argsB);
    for (Worker* w : {&a, &b}) {
        ASSERT_TRUE(w->process->waitForStarted(10000));
        ASSERT_TRUE(w->process->waitForReadyRead(30000)) << w->process->readAllStandardError().toStdString();
        ASSERT_EQ(w->process->readLine().trimmed(), "ready");
    }
    a.process->write("go\n");
    b.process->write("go\n");
    for (Worker* w : {&a, &b}) {
        ASSERT_TRUE(w->process->waitForFinished(120000));
        EXPECT_EQ(w->process->exitCode(), 0) << w->process->readAllStandardError().toStdString();
        for (const QByteArray& line : w->process->readAllStandardOutput().split('\n')) {
            const QString l = QString::fromUtf8(line).trimmed();
            if (l.isEmpty()) continue;
            const qint64 id = l.section(' ', 0, 0).toLongLong();
            EXPECT_FALSE(w->results.contains(id)) << l.toStdString();
            w->results.insert(id, l.section(' ', 1));
        }
        EXPECT_EQ(w->results.size(), ids.size());
    }

    // Every document got an answer from each program, at most one "ok" in all, and a database error
    // (a lock given up) only with the clear text and nothing posted.
    QSet<qint64> approved;
    for (qint64 id : ids) {
        int oks = 0;
        for (Worker* w : {&a, &b}) {
            const QString r = w->results.value(id);
            if (r == "ok")
                ++oks;
            else if (r.startsWith("error"))
                EXPECT_TRUE(r.contains(kConcurrencyText)) << r.toStdString();
            else
                EXPECT_TRUE(r.startsWith("refused ")) << id << " " << r.toStdString();
        }
        EXPECT_LE(oks, 1) << "document " << id << " approved twice";
        if (oks) approved.insert(id);
    }
    QSet<qint64> posted;
    for (const QStringList& r : rows("select id from jxc_lsxsd where ls_status=1"))
        posted.insert(r[0].toLongLong());
    EXPECT_EQ(posted, approved);
    // One sale per serial, one document per phone.
    EXPECT_EQ(approved.size(), kPhones);
    EXPECT_EQ(value("select count(*) from jxc_tkc where t_sl=0"), QString::number(kPhones));
    EXPECT_EQ(value("select count(distinct l.g_xlh) from jxc_lsxssp l join jxc_lsxsd h on h.gl_djh=l.gl_djh "
                    "where h.ls_status=1"),
              QString::number(kPhones));
    EXPECT_EQ(rows("select kc_sl, kc_zsl from jxc_kcsp where g_sn='G1'"), (QList<QStringList>{{"0", "0"}}));
    EXPECT_EQ(value("select g_kc from jxc_goods where g_sn='G1'"), "0");
    // The ledger: one row per posted sale, each starting from where the one before ended.
    const QList<QStringList> ledger = rows("select gl_sqsl, gl_sl, gl_kc, gl_pjjj from jxc_goodslist where "
                                           "g_sn='G1' and gl_flag='xs' order by id");
    ASSERT_EQ(ledger.size(), kPhones);
    for (int i = 0; i < ledger.size(); ++i)
        EXPECT_EQ(ledger[i],
                  (QStringList{QString::number(kPhones - i), "1", QString::number(kPhones - 1 - i), "100"}))
            << i;
}
