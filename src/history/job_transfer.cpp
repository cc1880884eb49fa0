/*
 * Copies a finished job, with its entries and their traces, from the bench's own database to the
 * server, then marks it sent here. send_job reads everything in one local read transaction through
 * read_job and inserts it in one server transaction. It writes sent_ms only after that insert
 * returned no problem. unsent_jobs lists what still waits, and answers checks a connection with a
 * trivial query.
 */
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include "history/job_database.h"
#include "history/job_sql.h"

// Sending a finished job from a bench's own database to the shared server. The rows are copied as
// they are kept (the entry's stored result, the traces' packed samples), so the server holds
// exactly what the bench holds, without reading the samples back into numbers and packing them again.

using namespace job_sql;

namespace {

// One entry as read: its nine column values and, per trace, five values, in the order the server's
// inserts bind them.
struct EntryRows
{
    QVariantList
        values; // position, revision, name, name_fold, time_ms, resistance, opening_current, opening_time, result
    std::vector<QVariantList> traces; // position, kind, unit, sample_count, samples
};

struct JobRows
{
    QVariantList values; // the columns of kJobColumns, in order
    QString follows_uuid;
    std::vector<EntryRows> entries;
};

// Shared by the SELECT and the INSERT so both use one column order; kBenchColumn and index 8
// (finished_ms) are positions in this list.
const QString kJobColumns = QStringLiteral("uuid, workshop, customer, note, workshop_fold, customer_fold, "
                                           "tolerance_percent, created_ms, finished_ms, entry_count, verdict, stage, "
                                           "bench");
constexpr int kJobColumnCount = 13;
constexpr int kBenchColumn = 12;

std::optional<QString> read_job(QSqlDatabase &db, const QString &uuid, JobRows &rows)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    QStringList columns = kJobColumns.split(QStringLiteral(", "));
    for (QString &column : columns)
        column.prepend(QStringLiteral("j."));
    // The self-join carries the followed job by uuid, which the server looks up again, rather than
    // by this database's id. LEFT JOIN keeps jobs that follow none, whose uuid reads back empty.
    q.prepare(QStringLiteral("SELECT j.id, f.uuid, %1 FROM jobs j LEFT JOIN jobs f ON f.id = j.follows_job "
                             "WHERE j.uuid = ?")
                  .arg(columns.join(QStringLiteral(", "))));
    q.addBindValue(uuid);
    if (!q.exec())
        return error_of(q);
    if (!q.next())
        return QStringLiteral("the job is no longer in the database");
    const qint64 id = q.value(0).toLongLong();
    rows.follows_uuid = q.value(1).toString();
    for (int c = 0; c < kJobColumnCount; ++c)
        rows.values << q.value(2 + c);
    // Index 8 is finished_ms: an unfinished job is not sent.
    if (rows.values[8].isNull())
        return QStringLiteral("the job is not finished");
    q.prepare(QStringLiteral("SELECT id, position, revision, name, name_fold, time_ms, resistance, opening_current, "
                             "opening_time, result FROM entries WHERE job_id = ? ORDER BY position, id"));
    q.addBindValue(id);
    if (!q.exec())
        return error_of(q);
    // A second query object is needed because q is still stepping through the entries while each
    // entry's traces are read. It is prepared once and rebound per entry.
    QSqlQuery traces(db);
    traces.setForwardOnly(true);
    traces.prepare(QStringLiteral(
        "SELECT position, kind, unit, sample_count, samples FROM traces WHERE entry_id = ? ORDER BY position"));
    while (q.next()) {
        EntryRows entry;
        for (int c = 1; c < 10; ++c)
            entry.values << q.value(c);
        traces.bindValue(0, q.value(0));
        if (!traces.exec())
            return error_of(traces);
        while (traces.next())
            entry.traces.push_back(
                {traces.value(0), traces.value(1), traces.value(2), traces.value(3), traces.value(4)});
        rows.entries.push_back(std::move(entry));
    }
    return std::nullopt;
}

} // namespace

bool JobDatabase::answers()
{
    // With false the named connection is taken as it is, not opened again; a failed or rowless
    // query counts as no answer.
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    return q.exec(QStringLiteral("SELECT 1")) && q.next();
}

std::vector<QString> JobDatabase::unsent_jobs(QString &error)
{
    std::vector<QString> out;
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    // Oldest first, by creation time then id, so a job is tried before the jobs created after it.
    if (!q.exec(QStringLiteral("SELECT uuid FROM jobs WHERE sent_ms IS NULL AND finished_ms IS NOT NULL "
                               "ORDER BY created_ms, id"))) {
        error = error_of(q);
        return out;
    }
    while (q.next())
        out.push_back(q.value(0).toString());
    return out;
}

std::optional<QString> JobDatabase::send_job(const QString &uuid, JobDatabase &server, const QString &bench)
{
    JobRows rows;
    {
        // One read transaction: the job and its entries as of one moment.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN")))
            return error_of(begin);
        const auto problem = read_job(db, uuid, rows);
        // The read only needs a consistent snapshot, so the transaction is ended whatever read_job
        // found.
        begin.exec(QStringLiteral("COMMIT"));
        if (problem)
            return problem;
    }
    // A job without a bench name takes the sender's, and one already named keeps its own.
    if (rows.values[kBenchColumn].toString().isEmpty())
        rows.values[kBenchColumn] = text_value(bench);

    const auto failed = server.in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        QSqlQuery q(tx);
        // The job followed is linked where the server has it; the link is not worth refusing the job.
        QVariant follows(QMetaType(QMetaType::LongLong));
        if (!rows.follows_uuid.isEmpty()) {
            q.prepare(QStringLiteral("SELECT id FROM jobs WHERE uuid = ?"));
            q.addBindValue(rows.follows_uuid);
            if (!q.exec())
                return error_of(q);
            if (q.next())
                follows = q.value(0);
            // Releases the result so q can be prepared again for the insert.
            q.finish();
        }
        QString placeholders = QStringLiteral("?");
        for (int c = 1; c <= kJobColumnCount; ++c)
            placeholders += QStringLiteral(", ?");
        QVariantList values = rows.values;
        values << follows;
        QString error;
        q.prepare(QStringLiteral("INSERT INTO jobs (%1, follows_job) VALUES (%2) ON CONFLICT (uuid) DO NOTHING "
                                 "RETURNING id")
                      .arg(kJobColumns, placeholders));
        for (const QVariant &v : values)
            q.addBindValue(v);
        if (!q.exec())
            return error_of(q);
        // No row: the server has had this job since an earlier send whose mark here was lost.
        if (!q.next())
            return std::nullopt;
        const qint64 job = q.value(0).toLongLong();
        q.finish();
        QSqlQuery traces(tx);
        traces.prepare(QStringLiteral(
            "INSERT INTO traces (entry_id, position, kind, unit, sample_count, samples) VALUES (?, ?, ?, ?, ?, ?)"));
        for (const EntryRows &entry : rows.entries) {
            // The server's new job id goes before the entry's nine values, matching the ten
            // placeholders.
            QVariantList entry_values{job};
            entry_values << entry.values;
            const auto id = server.insert_returning_id(
                q,
                QStringLiteral("INSERT INTO entries (job_id, position, revision, name, name_fold, time_ms, resistance, "
                               "opening_current, opening_time, result) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                entry_values, error);
            if (!id)
                return error;
            for (const QVariantList &trace : entry.traces) {
                // Parameter 0 is the entry's new server id, and the trace's five stored values,
                // samples included, are bound unchanged.
                traces.bindValue(0, *id);
                for (int c = 0; c < 5; ++c)
                    traces.bindValue(c + 1, trace[c]);
                if (!traces.exec())
                    return error_of(traces);
            }
        }
        return std::nullopt;
    });
    // A server problem returns before the local mark, so the job stays queued and is tried again.
    if (failed)
        return failed;
    // If this mark fails the job is sent again later, and the insert's ON CONFLICT finds it
    // already there.
    return in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        QSqlQuery q(tx);
        q.prepare(QStringLiteral("UPDATE jobs SET sent_ms = ? WHERE uuid = ?"));
        q.addBindValue(now_ms());
        q.addBindValue(uuid);
        if (!q.exec())
            return error_of(q);
        return std::nullopt;
    });
}
