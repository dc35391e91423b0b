#pragma once
// Rows of one table rewritten by id, a chunk of rows per statement ("update ... from (values ...)",
// on both engines): one statement per row paid the cost per statement tens or hundreds of thousands
// of times over in the recomputations. Each row's values are amounts, written as Val() writes them.
// Not part of the public interface.
#include "decimal.h"
#include "hotstatement.h"
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace postings {

class ChunkedUpdate {
public:
    static constexpr int kRows = 256;
    ChunkedUpdate(const QString& table, const QStringList& columns) : m_table(table), m_columns(columns) {}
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
            run(*m_full);
        } else {
            HotStatement part(sql(rows));
            run(part);
        }
        m_ids.clear();
        m_values.clear();
    }

private:
    void run(HotStatement& st) {
        const int n = int(m_columns.size());
        int p = 1;
        for (size_t r = 0; r < m_ids.size(); ++r) {
            st.bind(p++, m_ids[r]);
            for (int c = 0; c < n; ++c)
                st.bind(p++, m_values[r * n + c]);
        }
        st.exec();
    }
    QString sql(int rows) const {
        QString row = QStringLiteral("(cast(? as bigint)");
        QStringList sets;
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            row += QStringLiteral(", cast(? as numeric)");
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
    std::vector<qint64> m_ids;
    std::vector<Decimal> m_values;
    std::unique_ptr<HotStatement> m_full;
};

} // namespace postings
