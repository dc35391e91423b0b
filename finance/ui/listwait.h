#pragma once
// Long statistics statements (a period of several years over the ledger) without freezing the
// window: the rows are read on a worker thread over a connection of its own while the window goes on
// painting; typing and clicks wait until the rows are there, under the busy cursor.
#include "datasource.h"
#include <QString>
#include <QVariantList>

// The rows of the statement. When no connection of its own can be had (or the statement fails there)
// it runs on the main connection, so that a failure reaches the error handler with the database's
// own text.
SourceRows ReadRowsKeepingWindowPainted(const QString& sql, const QVariantList& values);
// The same for a source asked with those parameters.
SourceRows ReadRowsKeepingWindowPainted(const DataSource& source, const SourceParams& p);
