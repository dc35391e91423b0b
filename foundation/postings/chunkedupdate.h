#pragma once
// Rows of one table rewritten by id, a chunk of rows per statement ("update ... from (values ...)",
// on both engines): one statement per row paid the cost per statement tens or hundreds of thousands
// of times over in the recomputations. Each row's values are amounts, written as Val() writes them.
// Not part of the public interface.
#include "datamodule.h"
#include "decimal.h"
#include "dialect.h"
#include "hotstatement.h"
#include <QString>
#include <QStringList>
#include <algorithm>
#include <memory>
#include <vector>

namespace postings {

class ChunkedUpdate {
public:
    // Rows per statement. What is left below that at a flush goes kTailRows to a statement, the last
    // of them padded with copies of its last row (the same row given the same values twice), so the
    // rows of any count are written by two statements prepared once each. Preparing the statement
    // costs about as much as running it: a statement of its own for every remainder, and 256 rows to
    // a statement, had every back-dated approval preparing some 750 rows' worth of statements for a
    // few thousand rows written, a fixed part of its time whatever the ledger's length.
    static constexpr int kRows = 64;
    static constexpr int kTailRows = 8;
    ChunkedUpdate(const QString& table, const QStringList& columns)
        : m_table(table), m_columns(columns),
          m_typed(DialectOf(DataModule().database(kMainConn)) != Dialect::Sqlite) {}
    // The row's values, in the order of the columns.
    void add(qint64 id, std::initializer_list<Decimal> values) {
        m_ids.push_back(id);
        m_values.insert(m_values.end(), values.begin(), values.end());
        if (int(m_ids.size()) == kRows) flush();
    }
    // Writes what was added since the last flush.
    void flush() {
        const int rows = int(m_ids.size());
        if (rows == 0) return;
        if (rows == kRows) {
            if (!m_full) m_full = std::make_unique<HotStatement>(sql(kRows));
            run(*m_full, 0, kRows);
        } else {
            if (!m_tail) m_tail = std::make_unique<HotStatement>(sql(kTailRows));
            for (int at = 0; at < rows; at += kTailRows)
                run(*m_tail, at, kTailRows);
        }
        m_ids.clear();
        m_values.clear();
    }

private:
    // Rows from `first` on into the statement of `count` rows; past the last row added, the last row
    // again.
    void run(HotStatement& st, int first, int count) {
        const int n = int(m_columns.size());
        const int last = int(m_ids.size()) - 1;
        int p = 1;
        for (int i = 0; i < count; ++i) {
            const size_t r = size_t(std::min(first + i, last));
            st.bind(p++, m_ids[r]);
            for (int c = 0; c < n; ++c)
                st.bind(p++, m_values[r * n + c]);
        }
        st.exec();
    }
    // The server types a VALUES list's columns from what it is given, so there every value is cast.
    // The embedded engine stores the values with the columns' numeric affinity, which keeps a whole
    // amount as an integer just as the cast did (what Val() bound alone stores too); parsing the
    // casts was half of preparing the statement, once per walk.
    QString sql(int rows) const {
        QString row = m_typed ? QStringLiteral("(cast(? as bigint)") : QStringLiteral("(?");
        QStringList sets;
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            row += m_typed ? QStringLiteral(", cast(? as numeric)") : QStringLiteral(", ?");
            sets << QStringLiteral("%1 = v.column%2").arg(m_columns[c]).arg(c + 2);
        }
        row += QLatin1Char(')');
        QStringList values;
        for (int i = 0; i < rows; ++i)
            values << row;
        return QStringLiteral("update %1 set %2 from (values %3) as v where %1.id = v.column1")
            .arg(m_table, sets.join(QStringLiteral(", ")), values.join(QLatin1Char(',')));
    }
    QString m_table;
    QStringList m_columns;
    bool m_typed;
    std::vector<qint64> m_ids;
    std::vector<Decimal> m_values;
    std::unique_ptr<HotStatement> m_full, m_tail;
};

} // namespace postings
