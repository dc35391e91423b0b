#pragma once
// One unit of work on a connection. The outermost guard begins and commits a transaction; guards
// inside it become savepoints. A guard left without commit() rolls its part back.
#include <QString>

class Transaction {
public:
    explicit Transaction(const QString& connection = QString());
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isOuter() const { return m_level == 1; }
    // Nesting depth of the connection (0 when no guard is active).
    static int depth(const QString& connection = QString());

private:
    QString m_connection;
    int m_level = 0;
    bool m_done = false;
};
