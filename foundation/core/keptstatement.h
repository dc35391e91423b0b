#pragma once
// Statements a routine runs at every keystroke or scan (the counter's goods lookup and line insert),
// prepared once on a connection and kept there, instead of being parsed and planned anew each time.
// A kept statement runs as a HotStatement: on SQLite on the engine's own interface, on the server
// through the SQL layer as a statement the server keeps prepared.
//
// They are kept per connection and SQL text until the connection is closed or opened again (the
// data module drops them first: SQLite will not close a connection with statements still open on
// it); a connection found with another engine handle than they were prepared on drops them too.
// The main thread's connections only: workers read on connections of their own.
#include "datamodule.h"
#include "hotstatement.h"
#include <QString>
#include <memory>

// One use of the kept statement of this text on a connection: bind, run and read it through ->.
// When the use ends, a select left half read is ended, so that it holds no read lock until the next
// use; a use that ends by an exception lets go of the statement, which the next use prepares afresh
// (the server refuses a kept plan whose columns changed under it, until it is prepared again). While
// one use is open, another use of the same text (a routine calling itself) gets a statement of its
// own, prepared for it alone, and so does every use while a HotStatement::SqlLayerOnly lives.
class KeptStatement {
public:
    explicit KeptStatement(const QString& sql, const QString& connection = kMainConn);
    ~KeptStatement();
    KeptStatement(const KeptStatement&) = delete;
    KeptStatement& operator=(const KeptStatement&) = delete;

    HotStatement* operator->() const { return m_statement.get(); }
    HotStatement& operator*() const { return *m_statement; }

    struct Entry;

private:
    QString m_sql, m_connection;
    int m_exceptions;
    std::shared_ptr<Entry> m_entry;
    std::shared_ptr<HotStatement> m_statement;
};

// Lets go of every statement kept on the connection. The data module calls it before it closes or
// reopens one.
void DropKeptStatements(const QString& connection);
// How many statements are kept on the connection (for tests).
int KeptStatementCount(const QString& connection = kMainConn);
