#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <cstddef>

#include "core/device_message.h"

class QSqlQuery;

// What the job database's files share in talking to SQLite. Qt SQL stays out of the headers: a
// query is only named here.
namespace job_sql {

// A stored entry's result (without its traces) is our own JSON; anything larger is not ours.
inline constexpr std::size_t kMaxEntryJsonBytes = 16u * 1024u * 1024u;

qint64 now_ms();
QDateTime utc_of(const QVariant &ms);
// A measured number as a column value; NULL when there is none.
QVariant number_or_null(const DeviceMessage &raw);
// Searches and the trend ignore case and runs of spaces, as injector names do across jobs.
QString fold(const QString &text);
// A text as a column value: Qt binds a null QString as SQL NULL, and the text columns are NOT NULL.
QVariant text_value(const QString &text);
// A LIKE pattern that finds `text` anywhere, with its own % and _ taken literally.
QString contains_pattern(const QString &text);
// The query's error in the database's words, never empty.
QString error_of(const QSqlQuery &query);

// The schema is written once, in SQLite's words; the shared server's PostgreSQL needs its own
// names for three column types and for generated keys. Everything else (ON CONFLICT, LIKE with
// ESCAPE, LIMIT and OFFSET, transactions around DDL) both understand alike.
enum class Dialect
{
    Sqlite,
    Postgres,
};
// `statement` as `dialect` writes it: for PostgreSQL, INTEGER is BIGINT (times in milliseconds do
// not fit 32 bits), REAL is DOUBLE PRECISION (PostgreSQL's REAL has 4 bytes), BLOB is BYTEA, and an
// INTEGER PRIMARY KEY is an identity column.
QString in_dialect(const QString &statement, Dialect dialect);

} // namespace job_sql
