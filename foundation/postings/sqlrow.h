#pragma once
// Small helpers shared by the posting routines: reading typed values from a query row and exact
// three-place division. Not part of the public interface.
#include "dataaccess.h"
#include "decimal.h"
#include "dialect.h"
#include "transaction.h"
#include <QSqlQuery>
#include <QString>
#include <QVariantList>
#include <optional>

namespace postings {

inline Decimal Dec(const QSqlQuery& q, int column) {
    return Decimal::fromVariant(q.value(column));
}
inline QString Txt(const QSqlQuery& q, int column) {
    return ValueText(q.value(column));
}
inline QVariant Val(Decimal d) {
    return d.toVariant();
}

// num / den rounded half away from zero to three places, computed exactly (no intermediate rounding
// to six places first). A zero denominator gives 0.
Decimal DivRound3(Decimal num, Decimal den);

// A statement prepared once and run many times (hot loops of the recomputations and postings).
class Stmt {
public:
    explicit Stmt(const QString& sql) : m_q(PrepareSql(sql)) { ReadForwardOnly(m_q); }
    // Runs with fresh values; for a select the caller then walks next().
    QSqlQuery& run(const QVariantList& params) {
        m_q.finish();
        ExecPrepared(m_q, params);
        return m_q;
    }
    int runCount(const QVariantList& params) {
        run(params);
        int n = m_q.numRowsAffected();
        m_q.finish();
        return n;
    }
    QSqlQuery& query() { return m_q; }

private:
    QSqlQuery m_q;
};

// The unit of work of a posting or a recomputation: it joins the caller's open transaction, or
// begins one of its own when there is none. Unlike a nested Transaction it opens no savepoint, which
// would make SQLite copy every page the long tails touch into a statement journal; a failure inside
// an approval is rolled back by the approval's transaction anyway.
class WorkUnit {
public:
    WorkUnit() {
        if (Transaction::depth() == 0) m_t.emplace();
    }
    void commit() {
        if (m_t) m_t->commit();
    }

private:
    std::optional<Transaction> m_t;
};

} // namespace postings
