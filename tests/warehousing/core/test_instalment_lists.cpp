/*
 * Checks the read side of instalment deliveries against a real database: which approved documents,
 * summaries and still-open purchases or sales the queries return, and when a sale can go out
 * whole. A test builds its data through the fixture (set parameters, buy or sell, stage a
 * document, approve it), then runs a query and compares chosen columns as text. The order matters:
 * an open quantity exists once the purchase or sale is booked, and a staged document counts once
 * it is approved. A few states are written straight into the tables by SQL, which bypasses the
 * stock bookings of an approval.
 */
#include "core/instalmentlists.h"
#include "instalmentfixture.h"

namespace {
// The upper end carries a time so that the last day is included whole. Warehouse "-1" and an empty
// key both mean no restriction; the 2010 start is what keeps the 2009 document out.
const InstalmentFilter kAll{"2010-01-01", "2026-12-16 23:59:59", "-1", ""};

class InstalmentLists : public Instalments {
protected:
    // Reads columns by name, so the order in a row is that of the fields asked for, not of the
    // select. The query must still stand before its first row, as next() moves on from there; no
    // rows give an empty list.
    static QList<QStringList> table(QSqlQuery q, const QStringList& fields) {
        QList<QStringList> out;
        while (q.next()) {
            QStringList row;
            for (const QString& f : fields)
                row << ValueText(q.value(f));
            out << row;
        }
        return out;
    }
    QList<QStringList> docs(InstalmentSide side, const InstalmentFilter& f) {
        return table(ApprovedInstalmentDocs(side, f), {"gl_djh", "party", "ck_name", "qty", "checker"});
    }
    // A purchase of 4 received 1 + 1 + 1 in approved documents, and 1 more staged in a pending one; an
    // approved document dated 2009 received against the same line.
    void receivedInThree() {
        // The parameter comes first, so that the purchase is booked with 0 received and its 4
        // pieces wait for warehousing documents.
        params("cs_sprk=1");
        buy(kCj, 4, 0, "");
        for (const char* no : {"RK26121610001", "RK26121610002", "RK26121610003"}) {
            ship(InstalmentSide::Warehousing, no, kCj, 1, "");
            // ASSERT_TRUE returns from the function it stands in, which must therefore be void; it
            // ends this helper, not the calling test.
            ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, no).ok);
        }
        // Staged without approval: its quantity must not show up in the views, which would
        // otherwise give 4 received instead of 3.
        ship(InstalmentSide::Warehousing, "RK26121610004", kCj, 1, "");
        const QString jh = value("select id from jxc_jhsp where j_sn=?", {kCj});
        // Status 1 is written directly, so neither the stock nor the purchase line's received
        // quantity moves by these 5.
        RunSql(
            "insert into jxc_rkd (gl_djh, rk_rq, rk_zsl, ck_sn, ghs_sn, u_sn, a_name, rk_status, rk_checker) "
            "values ('RK09123110001', '2009-12-31', 5, ?, '100001', '100001', 'admin', 1, 'admin')",
            {kWh});
        // id2 holds the id of the same purchase line that the three later receipts use, which lets
        // the summary be tested for counting that line once.
        RunSql("insert into jxc_rksp (gl_djh, rk_sl, g_sn, a_name, j_sn, id2) values ('RK09123110001', 5, ?, "
               "'admin', "
               "?, ?)",
               {kPhone, kCj, jh});
    }
};
} // namespace

// The approved warehousing documents in the three views: pending ones and those before the range are
// left out; the summary counts the purchase line's quantity once for three receipts of it.
TEST_F(InstalmentLists, ApprovedDocumentsInThreeViews) {
    receivedInThree();
    const QString supplier = value("select ghs_name from jxc_ghsxx where ghs_sn='100001'");
    const QString warehouse = value("select ck_name from jxc_ckxx where ck_sn=?", {kWh});
    // The highest document number comes first here, while the line list further down runs in
    // ascending order.
    EXPECT_EQ(docs(InstalmentSide::Warehousing, kAll),
              (QList<QStringList>{{"RK26121610003", supplier, warehouse, "1", "admin"},
                                  {"RK26121610002", supplier, warehouse, "1", "admin"},
                                  {"RK26121610001", supplier, warehouse, "1", "admin"}}));
    EXPECT_EQ(table(InstalmentDocLines(InstalmentSide::Warehousing, "RK26121610002"),
                    {"g_sn", "g_name", "dw_name", "qty", "source"}),
              (QList<QStringList>{{kPhone, QStringLiteral("手机"), QStringLiteral("台"), "1", kCj}}));
    // The received quantity is 1 + 1 + 1 = 3, but the purchased one stays 4, not 3 × 4 = 12. The
    // stock of 3 comes from the approvals alone.
    EXPECT_EQ(table(InstalmentSummary(InstalmentSide::Warehousing, kAll),
                    {"g_sn", "g_name", "g_kc", "qty", "srcqty"}),
              (QList<QStringList>{{kPhone, QStringLiteral("手机"), "3", "3", "4"}}));
    // Unlike the summary, each receipt repeats the full 4 of its purchase line, so these rows
    // can't be added up for a purchased total.
    EXPECT_EQ(table(InstalmentLineList(InstalmentSide::Warehousing, kAll, kPhone),
                    {"gl_djh", "qty", "srcqty", "party"}),
              (QList<QStringList>{{"RK26121610001", "1", "4", supplier},
                                  {"RK26121610002", "1", "4", supplier},
                                  {"RK26121610003", "1", "4", supplier}}));
    EXPECT_TRUE(
        table(InstalmentLineList(InstalmentSide::Warehousing, kAll, "10010002"), {"gl_djh"}).isEmpty());

    // An earlier start takes the 2009 document in; the summary then counts the line still once.
    InstalmentFilter f = kAll;
    f.from = "2009-01-01";
    EXPECT_EQ(docs(InstalmentSide::Warehousing, f).size(), 4);
    // 3 + 5 = 8 received against a purchased quantity that is still 4.
    EXPECT_EQ(table(InstalmentSummary(InstalmentSide::Warehousing, f), {"qty", "srcqty"}),
              (QList<QStringList>{{"8", "4"}}));
}

// The filters of the approved documents: warehouse, key (number or supplier, a bound value) and
// the operator's warehouses under the restriction.
TEST_F(InstalmentLists, FiltersOfTheApprovedDocuments) {
    receivedInThree();
    struct Case {
        QString warehouse, key;
        int rows;
    };
    const QString shortCode = value("select ghs_jm from jxc_ghsxx where ghs_sn='100001'");
    // The supplier number is found despite the blanks around it, and the supplier's short code
    // works as a key too.
    const QList<Case> cases{{"-1", "RK26121610002", 1},
                            {"-1", "' or '1'='1", 0}, // a bound value, its signs made full width
                            {"-1", " 100001 ", 3},
                            {"-1", shortCode, 3},
                            {"-1", "nobody", 0},
                            {kWh, "", 3},
                            {"999", "", 0}};
    for (const Case& c : cases) {
        const InstalmentFilter f{kAll.from, kAll.to, c.warehouse, c.key};
        EXPECT_EQ(docs(InstalmentSide::Warehousing, f).size(), c.rows)
            << c.warehouse.toStdString() << " " << c.key.toStdString();
        // Without a goods number the list covers all goods; as each document here has one line, it
        // must give as many rows as the document list.
        EXPECT_EQ(table(InstalmentLineList(InstalmentSide::Warehousing, f), {"gl_djh"}).size(), c.rows);
    }

    // Restricted to warehouses whose access list names the operator.
    params("cs_cgyh='1'");
    // The role belongs to the shared session, so it is kept here and put back at the end; the
    // checks between are EXPECTs, which don't leave the test early.
    const QString role = session().CurRoleSn;
    session().CurRoleSn = "100002";
    RunSql("update jxc_ckxx set ck_asn=?", {QStringLiteral("999999,")});
    EXPECT_TRUE(docs(InstalmentSide::Warehousing, kAll).isEmpty());
    // Access list entries end with a comma, so the operator's number is written with one.
    RunSql("update jxc_ckxx set ck_asn=? where ck_sn=?", {session().CurOperSn + ",", kWh});
    EXPECT_EQ(docs(InstalmentSide::Warehousing, kAll).size(), 3);
    session().CurRoleSn = role;
}

// The purchases and sales with open lines: a fully received purchase and pending quantities do not
// count; the key finds the note; a cancelled rest takes the document off the list.
TEST_F(InstalmentLists, SourcesWithOpenLines) {
    params("cs_sprk=1, cs_spck=1");
    buy(kCj, 3, 0, "");
    RunSql("update jxc_jhd set j_note=? where j_sn=?", {QStringLiteral("急件"), kCj});
    // Of 3 bought, 1 is approved and 1 stays pending, which leaves 2 open; the second purchase is
    // received in full and must drop out.
    ship(InstalmentSide::Warehousing, "RK26121610001", kCj, 1, "");
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, "RK26121610001").ok);
    ship(InstalmentSide::Warehousing, "RK26121610002", kCj, 1, "");
    buy("CJ26121610002", 2, 0, "");
    ship(InstalmentSide::Warehousing, "RK26121610003", "CJ26121610002", 2, "");
    ASSERT_TRUE(approveNo(InstalmentSide::Warehousing, "RK26121610003").ok);

    const QList<QStringList> open = table(OpenSourceList(InstalmentSide::Warehousing, kAll),
                                          {"docno", "due", "paid", "ck_sn", "party", "checker", "note"});
    ASSERT_EQ(open.size(), 1);
    // The amount due is that of the whole purchase, 3 × 900 = 2700, not of its open part.
    EXPECT_EQ(open[0].mid(0, 4), (QStringList{kCj, "2700", "0", kWh}));
    EXPECT_EQ(open[0][6], QStringLiteral("急件"));
    EXPECT_EQ(table(OpenSourceLines(InstalmentSide::Warehousing, kCj),
                    {"docno", "g_sn", "done", "qty", "taxdj", "zje"}),
              (QList<QStringList>{{kCj, kPhone, "1", "3", "900", "2700"}}));
    // A part of the note, the document number and the supplier number each find the purchase. The
    // empty warehouse acts like "-1".
    for (const QString& key : {QStringLiteral("急"), QString(kCj), QStringLiteral("100001")})
        EXPECT_EQ(table(OpenSourceList(InstalmentSide::Warehousing, {kAll.from, kAll.to, "", key}), {"docno"})
                      .size(),
                  1)
            << key.toStdString();
    EXPECT_TRUE(table(OpenSourceList(InstalmentSide::Warehousing, {kAll.from, kAll.to, "", "CJ26121610002"}),
                      {"docno"})
                    .isEmpty());
    EXPECT_TRUE(
        table(OpenSourceList(InstalmentSide::Warehousing, {"2026-12-17", "2026-12-31 23:59:59", "", ""}),
              {"docno"})
            .isEmpty());

    // The pending document doesn't stop the cancellation. Received and cancelled quantities
    // together then cover the 3 bought, so nothing is open.
    ASSERT_TRUE(CancelUnmovedRest(InstalmentSide::Warehousing, kCj, kYes).outcome.ok);
    EXPECT_TRUE(table(OpenSourceList(InstalmentSide::Warehousing, kAll), {"docno"}).isEmpty());

    // The sales side: a sale of 3 shipped 1.
    params("cs_sprk=0");
    // With warehousing documents switched off, the goods are bought as already received, so that
    // there is stock to ship.
    buy("CJ26121610003", 3, 3, "");
    sell(kXs, 3, "");
    ship(InstalmentSide::Outbound, "CK26121610001", kXs, 1, "");
    ASSERT_TRUE(approveNo(InstalmentSide::Outbound, "CK26121610001").ok);
    EXPECT_EQ(table(OpenSourceList(InstalmentSide::Outbound, kAll), {"docno", "due"}),
              (QList<QStringList>{{kXs, "4800"}}));
    EXPECT_EQ(table(OpenSourceLines(InstalmentSide::Outbound, kXs), {"g_sn", "done", "qty", "taxdj", "zje"}),
              (QList<QStringList>{{kPhone, "1", "3", "1600", "4800"}}));
    EXPECT_EQ(table(ApprovedInstalmentDocs(InstalmentSide::Outbound, kAll), {"gl_djh", "qty"}),
              (QList<QStringList>{{"CK26121610001", "1"}}));
    EXPECT_EQ(table(InstalmentSummary(InstalmentSide::Outbound, kAll), {"g_sn", "qty", "srcqty"}),
              (QList<QStringList>{{kPhone, "1", "3"}}));
}

// "整单出库" needs the on-hand stock for every open line; goods without a stock row in the sale's
// warehouse are not compared, nor closed lines.
TEST_F(InstalmentLists, WholeOutboundNeedsTheShelf) {
    buy(kCj, 3, 3, "");
    params("cs_spck=1");
    sell(kXs, 3, "");
    ship(InstalmentSide::Outbound, "CK26121610001", kXs, 1, "");
    ASSERT_TRUE(approveNo(InstalmentSide::Outbound, "CK26121610001").ok);
    EXPECT_EQ(stock()[0], "2");
    // 2 are still open and 2 are on the shelf: an equal quantity is enough.
    EXPECT_EQ(WholeOutboundShortage(kXs), QString());
    RunSql("update jxc_kcsp set kc_sl=1 where g_sn=?", {kPhone});
    EXPECT_EQ(WholeOutboundShortage(kXs), QStringLiteral("至少有一种商品库存小于出库数量，\r\n\r\n如：‘") +
                                              kPhone + QStringLiteral("’不能整单出库！"));
    ASSERT_TRUE(CancelUnmovedRest(InstalmentSide::Outbound, kXs, kYes).outcome.ok);
    // A closed line has 0 open, and even that exceeds -1, so an empty answer shows that the line
    // is skipped rather than compared.
    RunSql("update jxc_kcsp set kc_sl=-1 where g_sn=?", {kPhone});
    EXPECT_EQ(WholeOutboundShortage(kXs), QString());

    sell("XS26121610002", 2, "");
    EXPECT_FALSE(WholeOutboundShortage("XS26121610002").isEmpty());
    // The same sale was short a moment ago at -1; with the stock row gone there is nothing to
    // compare, and the answer is empty.
    RunSql("delete from jxc_kcsp where g_sn=?", {kPhone});
    EXPECT_EQ(WholeOutboundShortage("XS26121610002"), QString());
}
