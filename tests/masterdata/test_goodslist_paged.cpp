// The goods window holds only the key, class, stock and search keys of every row and reads the other
// fields a block of rows at a time: what it shows, finds, sums, sorts and exports must be exactly
// what a list loaded whole shows.
#include "core/spxxgl.h"
#include "goodskey.h"
#include "mdtest.h"
#include "sheets.h"
#include "spxxgl.h"
#include <QLineEdit>
#include <QTableView>

namespace {
// Every visible cell as the grid shows it, row by row.
QList<QStringList> shown(const ListModel& m) {
    QList<QStringList> out;
    for (int r = 0; r < m.rowCount(); ++r) {
        QStringList row;
        for (int c = 0; c < m.columnCount(); ++c)
            row << m.data(m.index(r, c), Qt::DisplayRole).toString() + "|" +
                       m.data(m.index(r, c), Qt::CheckStateRole).toString();
        out << row;
    }
    return out;
}

// The same list read whole, as lists of a few rows are read.
void loadWhole(ListModel& m, const QList<ColumnSpec>& columns) {
    m.setColumns(columns);
    QSqlQuery q = SelectSql(GoodsListSql(false));
    m.load(q);
}
} // namespace

class PagedGoodsListTest : public MdTest {
protected:
    void SetUp() override {
        MdTest::SetUp();
        RunSql("insert into jxc_goodsclass (gc_sn, gc_name, gc_jm, gc_pid, gc_cid) values "
               "('1000100', '手机', 'SJ', 2, 3)");
        // More rows than one block, with names, prices and stock that sort and fold differently.
        for (int i = 0; i < 260; ++i) {
            const QString sn = QStringLiteral("%1").arg(30000000 + (i * 7919) % 260);
            addGoods(sn, i % 3 ? QStringLiteral("华为Ｍａｔｅ%1").arg(i) : QStringLiteral("vivo %1").arg(i),
                     i % 2 ? "1000100" : "1000", i % 2 ? 3 : 2, i % 50 == 0 ? 1 : 0);
            RunSql("update jxc_goods set g_kc = ?, g_sj = ?, gg_name = ?, g_sptm = ?, g_bz = ? where g_sn = ?",
                   {(i % 9) * 1.5, 100 + (i * 37) % 250, i % 4 ? QVariant(QStringLiteral("P%1").arg(i % 11)) : QVariant(),
                    QStringLiteral("69%1").arg(i, 6, 10, QChar('0')), i % 5 ? QString() : QStringLiteral("备注"), sn});
        }
        // Written here behind the goods writers' backs: the search keys they would have written.
        RefreshGoodsSearchKeys();
    }
};

TEST_F(PagedGoodsListTest, ShowsFindsSumsAndSortsAsAListReadWhole) {
    TF_Spxxgl w;
    w.resize(1000, 600);
    w.show();
    ListModel whole;
    loadWhole(whole, w.list().columns());
    ASSERT_EQ(w.list().rowCount(), 254);
    EXPECT_EQ(shown(w.list()), shown(whole));
    EXPECT_EQ(w.list().sum("g_kc"), whole.sum("g_kc"));

    // A key typed (full-width letters fold to plain ones), a key that finds nothing, and back.
    auto* key = Drive::get<QLineEdit>(&w, "tkey");
    for (const QString& k : {QStringLiteral("mate1"), QStringLiteral("ｍａｔｅ2"), QStringLiteral("p3"),
                             QStringLiteral("690001"), QStringLiteral("nothing"), QString()}) {
        key->setText(k);
        whole.setSearch(k, GoodsSearchFields());
        EXPECT_EQ(shown(w.list()), shown(whole)) << k.toStdString();
    }

    // Sorted by a paged column and by a held one, up and down.
    for (const char* field : {"g_sj", "gg_name", "g_kc", "g_sn"}) {
        const int c = w.list().columnOf(field);
        for (Qt::SortOrder o : {Qt::AscendingOrder, Qt::DescendingOrder}) {
            w.list().sortBy(c, o);
            whole.sortBy(c, o);
            EXPECT_EQ(shown(w.list()), shown(whole)) << field;
        }
    }
    w.list().sortBy(-1, Qt::AscendingOrder);
    whole.sortBy(-1, Qt::AscendingOrder);

    // Found by code, and the export holds every visible row with all its fields.
    EXPECT_EQ(w.list().find("g_sn", "30000259"), whole.find("g_sn", "30000259"));
    auto texts = [](const SheetData& sheet) {
        QList<QStringList> out;
        for (const QVariantList& r : sheet.rows) {
            QStringList t;
            for (const QVariant& v : r)
                t << ValueText(v);
            out << t;
        }
        return out;
    };
    EXPECT_EQ(texts(GridSheet(w.grid(), w.list())), texts(GridSheet(w.grid(), whole)));
}

TEST_F(PagedGoodsListTest, AChangedPagedValueKeepsTheRowsOtherFieldsAndIsFoundBySearch) {
    TF_Spxxgl w;
    w.show();
    const int row = w.list().loadedRow(5);
    const QString name = w.list().text(5, "g_name");
    const QString price = w.list().text(5, "g_sj");
    w.list().setLoadedValue(row, "gg_name", QStringLiteral("Z999"));
    EXPECT_EQ(w.list().text(5, "gg_name"), "Z999");
    EXPECT_EQ(w.list().text(5, "g_name"), name);
    EXPECT_EQ(w.list().text(5, "g_sj"), price);
    Drive::get<QLineEdit>(&w, "tkey")->setText("z999");
    ASSERT_EQ(w.list().rowCount(), 1);
    EXPECT_EQ(w.list().text(0, "g_name"), name);
}

TEST_F(PagedGoodsListTest, ReadsTheFieldsOfTheRowsShownNotOfEveryRow) {
    int fetches = 0, fetched = 0;
    ListModel m;
    m.setColumns({ColumnSpec{"g_sn", "code"}, ColumnSpec{"g_name", "name"}});
    m.loadLazy(
        [](QStringList& fields, ListRows& rows, SearchKeys& keys) {
            ReadGoodsListKeys(false, fields, rows, keys);
        },
        GoodsListPagedFields(),
        [&](const QVariantList& ids) {
            ++fetches;
            fetched += int(ids.size());
            return GoodsListRows(ids);
        },
        GoodsSearchFields());
    EXPECT_EQ(fetches, 0);
    EXPECT_EQ(m.text(0, "g_sn"), m.text(0, "g_sn")); // held: no read
    EXPECT_EQ(fetches, 0);
    m.text(0, "g_name");
    m.text(150, "g_name");
    EXPECT_EQ(fetches, 1);
    EXPECT_EQ(fetched, 200);
    // Row 230 was not in the first block: it and the rows after it (to the end, 254) are read.
    m.text(230, "g_name");
    EXPECT_EQ(fetches, 2);
    EXPECT_EQ(fetched, 200 + 24);
    m.text(210, "g_name");
    EXPECT_EQ(fetched, 200 + 24 + 20);
    // A search over the held keys reads nothing.
    m.setSearch(QStringLiteral("vivo"), GoodsSearchFields());
    EXPECT_EQ(fetches, 3);
    EXPECT_GT(m.rowCount(), 0);
}
