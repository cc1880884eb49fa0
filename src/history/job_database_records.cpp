/*
 * Reads, changes and searches the jobs and entries of a JobDatabase. Every change runs inside
 * in_transaction: it first asks writable_job or writable_job_of_entry whether the job may still be
 * changed, then writes the entry row and its traces, and finally has refresh_job_totals store the
 * entry count and verdict on the job row, so the history can list and filter jobs without parsing
 * entries. load_job reads a job in one explicit read transaction and can reuse unchanged entries
 * from a copy the caller already holds, matched by id and revision. search and count build the
 * same filter through where_of, so a page and the total agree.
 */
#include "history/job_database.h"

#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>

#include "core/json_input.h"
#include "history/job_sql.h"
#include "history/trace_blob.h"

// The jobs and their entries: reading, changing, searching. Opening and the schema are in
// job_database.cpp.

using namespace job_sql;

// The lookup and any insert share one write transaction, so no other change can come between
// finding no current job and adding one.
std::optional<qint64> JobDatabase::current_job(QString &error)
{
    qint64 id = 0;
    const auto failed = in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        QSqlQuery q(tx);
        // Newest first; two jobs created in the same millisecond are ordered by the higher id.
        if (!q.exec(QStringLiteral("SELECT id FROM jobs WHERE finished_ms IS NULL "
                                   "ORDER BY created_ms DESC, id DESC LIMIT 1")))
            return error_of(q);
        if (q.next()) {
            id = q.value(0).toLongLong();
            return std::nullopt;
        }
        // Releases the SELECT's result before `q` is prepared again for the insert.
        q.finish();
        QString error;
        // A new current job gets a fresh uuid, the default tolerance, the current time and this
        // bench; workshop, customer and note stay empty until update_job sets them.
        const auto inserted = insert_returning_id(
            q, QStringLiteral("INSERT INTO jobs (uuid, tolerance_percent, created_ms, bench) VALUES (?, ?, ?, ?)"),
            {QUuid::createUuid().toString(QUuid::WithoutBraces), kDefaultTolerancePercent, now_ms(),
             text_value(bench_)},
            error);
        if (!inserted)
            return error;
        id = *inserted;
        return std::nullopt;
    });
    if (failed) {
        error = *failed;
        return std::nullopt;
    }
    return id;
}

std::optional<qint64> JobDatabase::insert_returning_id(QSqlQuery &q, const QString &insert, const QVariantList &values,
                                                       QString &error) const
{
    // On the server the id comes back as a result row, so " RETURNING id" is appended; SQLite
    // reports it through lastInsertId instead. Each value in `values` is bound in order, so their
    // count must match the placeholders in `insert`.
    q.prepare(server_ ? insert + QStringLiteral(" RETURNING id") : insert);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec()) {
        error = error_of(q);
        return std::nullopt;
    }
    if (!server_)
        return q.lastInsertId().toLongLong();
    // A RETURNING insert that yields no row leaves no id to give, which counts as a failure.
    if (!q.next()) {
        error = QStringLiteral("the server did not say which row it added");
        return std::nullopt;
    }
    const qint64 id = q.value(0).toLongLong();
    // Releases the returned row so the caller can prepare `q` again.
    q.finish();
    return id;
}

// Entries stay in position order. With `known` holding ids [5, 7] at revisions [1, 2] and the
// database holding 5 at revision 1, 7 at revision 3 and 9 at revision 1, entry 5 gets an empty
// placeholder and a reuse pair (0, 0), while 7 and 9 are parsed with their traces. Placeholders
// are filled from `known` only after the read succeeded.
std::optional<StoredJob> JobDatabase::load_job(qint64 id, QString &error, StoredJob *known)
{
    // `false`: the connection is looked up, not opened again.
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    StoredJob job;
    // Where an entry of `known` goes: (index in job, index in known).
    std::vector<std::pair<std::size_t, std::size_t>> reuse;
    // One read transaction, so the job and its entries come from the same moment.
    const auto failed = [&]() -> std::optional<QString> {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT uuid, workshop, customer, note, tolerance_percent, created_ms, finished_ms, "
                                 "entry_count, verdict, stage, follows_job, bench, sent_ms FROM jobs WHERE id = ?"));
        q.addBindValue(id);
        if (!q.exec())
            return error_of(q);
        if (!q.next())
            return QStringLiteral("the job is no longer in the database");
        JobSummary &s = job.summary;
        s.id = id;
        s.uuid = q.value(0).toString();
        s.job = JobInfo{q.value(1).toString(), q.value(2).toString(), q.value(3).toString()};
        s.tolerance_percent = q.value(4).toDouble();
        s.created = utc_of(q.value(5));
        s.finished = utc_of(q.value(6));
        s.entry_count = q.value(7).toInt();
        // Verdict and stage are stored as the integer values of their enums.
        s.verdict = JobVerdict(q.value(8).toInt());
        s.stage = JobStage(q.value(9).toInt());
        s.follows_job = q.value(10).toLongLong();
        s.bench = q.value(11).toString();
        s.sent = utc_of(q.value(12));
        // The set carries the stored job info and tolerance, so whatever is computed from it uses
        // the values saved with the job.
        job.set.job = s.job;
        job.set.tolerance_percent = s.tolerance_percent;

        // Entries with the same position are ordered by id.
        q.prepare(QStringLiteral("SELECT id, revision, result FROM entries WHERE job_id = ? ORDER BY position, id"));
        q.addBindValue(id);
        if (!q.exec())
            return error_of(q);
        // Prepared once and rebound for each entry that has to be read.
        QSqlQuery traces(db);
        traces.prepare(QStringLiteral("SELECT kind, unit, samples FROM traces WHERE entry_id = ? ORDER BY position"));
        // An entry's id is never given again (AUTOINCREMENT), so id and revision name its content.
        QHash<qint64, std::size_t> known_index;
        if (known)
            for (std::size_t k = 0; k < known->entry_ids.size(); ++k)
                known_index.insert(known->entry_ids[k], k);
        while (q.next()) {
            const qint64 entry_id = q.value(0).toLongLong();
            const qint64 revision = q.value(1).toLongLong();
            bool reused = false;
            // The same id with a different revision means replace_entry or rename_entry changed
            // the entry since `known` was read, so it is read again.
            if (const auto it = known_index.constFind(entry_id);
                it != known_index.cend() && known->entry_revisions[*it] == revision) {
                reuse.emplace_back(job.set.entries.size(), *it);
                // An empty entry holds the place so that indexes in the set, entry_ids and
                // entry_revisions stay aligned.
                job.set.entries.emplace_back();
                reused = true;
            }
            if (!reused) {
                const QByteArray bytes = q.value(2).toByteArray();
                // The stored result is parsed with a size limit; either the parser's reason or
                // entry_from_json's problem becomes the error, and one damaged entry fails the
                // whole load.
                const json_input::Parsed parsed = json_input::parse(
                    std::string_view(bytes.constData(), std::size_t(bytes.size())), kMaxEntryJsonBytes);
                QString problem;
                std::optional<InjectorEntry> entry;
                if (parsed.value)
                    entry = entry_from_json(*parsed.value, &problem);
                else
                    problem = QString::fromStdString(parsed.reason);
                if (!entry)
                    return QStringLiteral("an entry of the job is damaged: %1").arg(problem);
                traces.bindValue(0, entry_id);
                if (!traces.exec())
                    return error_of(traces);
                while (traces.next()) {
                    TraceSeries trace;
                    trace.kind = traces.value(0).toString();
                    trace.unit = traces.value(1).toString();
                    // Trace samples are decoded from their stored bytes; a blob that does not
                    // decode fails the load and names the entry.
                    if (!decode_trace_samples(traces.value(2).toByteArray(), trace))
                        return QStringLiteral("a trace of \"%1\" is damaged").arg(entry->name);
                    entry->traces.push_back(std::move(trace));
                }
                job.set.entries.push_back(std::move(*entry));
            }
            // Pushed for reused and read entries alike, so entry_ids[i] always names
            // set.entries[i].
            job.entry_ids.push_back(entry_id);
            job.entry_revisions.push_back(revision);
        }
        return std::nullopt;
    };
    // A plain BEGIN, not in_transaction, because this only reads; it keeps the job row and its
    // entries from one moment.
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN"))) {
        error = error_of(begin);
        return std::nullopt;
    }
    const auto problem = failed();
    // Ends the read transaction whether or not reading succeeded.
    begin.exec(QStringLiteral("COMMIT"));
    if (problem) {
        error = *problem;
        return std::nullopt;
    }
    // The only place `known` is touched, after every read has succeeded.
    for (const auto &[at, k] : reuse)
        job.set.entries[at] = std::move(known->set.entries[k]);
    return job;
}

// Null finished_ms marks the current job. Callers run this inside their transaction, so the check
// and the change that follows see the same state.
std::optional<QString> JobDatabase::writable_job(qint64 job)
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT finished_ms FROM jobs WHERE id = ?"));
    q.addBindValue(job);
    if (!q.exec())
        return error_of(q);
    if (!q.next())
        return QStringLiteral("the job is no longer in the database");
    if (!q.value(0).isNull())
        return QStringLiteral("the job is finished and can no longer be changed");
    return std::nullopt;
}

// Rebuilds a TestSet from only the three numeric columns of each entry and the job's tolerance,
// runs verdict_of on it, and stores the count and verdict on the job row, where search and count
// filter by them. Each change that can alter entries or tolerance calls this last, inside its
// transaction.
std::optional<QString> JobDatabase::refresh_job_totals(qint64 job)
{
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT tolerance_percent FROM jobs WHERE id = ?"));
    q.addBindValue(job);
    if (!q.exec() || !q.next())
        return error_of(q);
    TestSet numbers;
    numbers.tolerance_percent = q.value(0).toDouble();
    q.prepare(QStringLiteral("SELECT resistance, opening_current, opening_time FROM entries WHERE job_id = ?"));
    q.addBindValue(job);
    if (!q.exec())
        return error_of(q);
    // A NULL column becomes the text "-" rather than a number.
    const auto raw = [](const QVariant &v) { return v.isNull() ? DeviceMessage("-") : DeviceMessage(v.toDouble()); };
    while (q.next()) {
        InjectorEntry e;
        e.measurement.resistance = raw(q.value(0));
        e.measurement.opening_current = raw(q.value(1));
        e.measurement.opening_time = raw(q.value(2));
        numbers.entries.push_back(std::move(e));
    }
    q.prepare(QStringLiteral("UPDATE jobs SET entry_count = ?, verdict = ? WHERE id = ?"));
    q.addBindValue(qint64(numbers.entries.size()));
    q.addBindValue(int(verdict_of(numbers)));
    q.addBindValue(job);
    if (!q.exec())
        return error_of(q);
    return std::nullopt;
}

namespace {

// Replaces all traces of an entry: the old rows are deleted, then each trace is inserted with its
// index as position, which load_job orders by.
std::optional<QString> write_entry_rows(QSqlDatabase &tx, qint64 entry_id, const InjectorEntry &entry)
{
    QSqlQuery q(tx);
    q.prepare(QStringLiteral("DELETE FROM traces WHERE entry_id = ?"));
    q.addBindValue(entry_id);
    if (!q.exec())
        return error_of(q);
    q.prepare(QStringLiteral(
        "INSERT INTO traces (entry_id, position, kind, unit, sample_count, samples) VALUES (?, ?, ?, ?, ?, ?)"));
    for (std::size_t i = 0; i < entry.traces.size(); ++i) {
        const TraceSeries &trace = entry.traces[i];
        // The sample count is stored beside the encoded bytes.
        TraceBlob blob = encode_trace_samples(trace);
        // Values are bound by index so the one prepared insert is reused for every trace.
        q.bindValue(0, entry_id);
        q.bindValue(1, qint64(i));
        q.bindValue(2, trace.kind);
        q.bindValue(3, trace.unit);
        q.bindValue(4, qint64(blob.sample_count));
        q.bindValue(5, blob.bytes);
        if (!q.exec())
            return error_of(q);
    }
    return std::nullopt;
}

QByteArray result_json(const InjectorEntry &entry)
{
    // Compact dump; strings that are not valid UTF-8 get replacement characters instead of raising
    // an exception.
    return QByteArray::fromStdString(
        entry_to_json(entry, false).dump(-1, ' ', false, DeviceMessage::error_handler_t::replace));
}

} // namespace

// The new entry goes one past the job's highest position: 1 in an empty job, 6 after positions 1,
// 2 and 5. The job id is bound twice because the position subquery has its own placeholder. A
// missing test time falls back to now, and the folded name is what search and trend match against.
std::optional<QString> JobDatabase::add_entry(qint64 job, const InjectorEntry &entry, qint64 *entry_id)
{
    return in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        if (const auto refused = writable_job(job))
            return refused;
        QSqlQuery q(tx);
        QString error;
        const auto inserted = insert_returning_id(
            q,
            QStringLiteral(
                "INSERT INTO entries (job_id, position, name, name_fold, time_ms, resistance, opening_current, "
                "opening_time, result) VALUES (?, (SELECT COALESCE(MAX(position), 0) + 1 FROM entries WHERE job_id = "
                "?), ?, ?, ?, ?, ?, ?, ?)"),
            {QVariant(job), QVariant(job), text_value(entry.name), text_value(fold(entry.name)),
             QVariant(entry.time.isValid() ? entry.time.toMSecsSinceEpoch() : now_ms()),
             number_or_null(entry.measurement.resistance), number_or_null(entry.measurement.opening_current),
             number_or_null(entry.measurement.opening_time), QVariant(result_json(entry))},
            error);
        if (!inserted)
            return error;
        const qint64 id = *inserted;
        // Traces are written under the new id in the same transaction, so an entry never exists
        // without them.
        if (const auto e = write_entry_rows(tx, id, entry))
            return e;
        if (entry_id)
            *entry_id = id;
        return refresh_job_totals(job);
    });
}

namespace {

std::optional<qint64> job_of_entry(QSqlDatabase &tx, qint64 entry_id, QString &error)
{
    QSqlQuery q(tx);
    q.prepare(QStringLiteral("SELECT job_id FROM entries WHERE id = ?"));
    q.addBindValue(entry_id);
    if (!q.exec()) {
        error = error_of(q);
        return std::nullopt;
    }
    if (!q.next()) {
        error = QStringLiteral("the injector is no longer in the job");
        return std::nullopt;
    }
    return q.value(0).toLongLong();
}

} // namespace

// Finds the entry's job and sets `job` before asking whether that job may be changed.
std::optional<QString> JobDatabase::writable_job_of_entry(QSqlDatabase &tx, qint64 entry_id, qint64 &job)
{
    QString error;
    const auto found = job_of_entry(tx, entry_id, error);
    if (!found)
        return error;
    job = *found;
    return writable_job(job);
}

// The revision is raised so load_job reads this entry afresh instead of reusing an older copy; its
// position stays as it was. Traces are rewritten, then totals refreshed.
std::optional<QString> JobDatabase::replace_entry(qint64 entry_id, const InjectorEntry &entry)
{
    return in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        qint64 job = 0;
        if (const auto refused = writable_job_of_entry(tx, entry_id, job))
            return refused;
        QSqlQuery q(tx);
        q.prepare(QStringLiteral("UPDATE entries SET revision = revision + 1, name = ?, name_fold = ?, time_ms = ?, "
                                 "resistance = ?, opening_current = ?, opening_time = ?, result = ? WHERE id = ?"));
        for (const QVariant &v :
             {text_value(entry.name), text_value(fold(entry.name)),
              QVariant(entry.time.isValid() ? entry.time.toMSecsSinceEpoch() : now_ms()),
              number_or_null(entry.measurement.resistance), number_or_null(entry.measurement.opening_current),
              number_or_null(entry.measurement.opening_time), QVariant(result_json(entry)), QVariant(entry_id)})
            q.addBindValue(v);
        if (!q.exec())
            return error_of(q);
        if (const auto e = write_entry_rows(tx, entry_id, entry))
            return e;
        return refresh_job_totals(job);
    });
}

// The name lives in three places, the column, its folded form and the stored result, and all three
// change together with the revision. Totals are not refreshed, since they come only from the
// numeric columns.
std::optional<QString> JobDatabase::rename_entry(qint64 entry_id, const QString &name)
{
    return in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        qint64 job = 0;
        if (const auto refused = writable_job_of_entry(tx, entry_id, job))
            return refused;
        QSqlQuery q(tx);
        q.prepare(QStringLiteral("SELECT result FROM entries WHERE id = ?"));
        q.addBindValue(entry_id);
        if (!q.exec() || !q.next())
            return error_of(q);
        // The name is also inside the stored result, which is what the job is read back from.
        const QByteArray bytes = q.value(0).toByteArray();
        const json_input::Parsed parsed =
            json_input::parse(std::string_view(bytes.constData(), std::size_t(bytes.size())), kMaxEntryJsonBytes);
        // Only an object can take the "name" key, so anything else counts as damaged.
        if (!parsed.value || !parsed.value->is_object())
            return QStringLiteral("the injector's stored result is damaged");
        DeviceMessage result = *parsed.value;
        result["name"] = name.toStdString();
        q.prepare(QStringLiteral(
            "UPDATE entries SET revision = revision + 1, name = ?, name_fold = ?, result = ? WHERE id = ?"));
        q.addBindValue(text_value(name));
        q.addBindValue(text_value(fold(name)));
        q.addBindValue(QByteArray::fromStdString(result.dump(-1, ' ', false, DeviceMessage::error_handler_t::replace)));
        q.addBindValue(entry_id);
        if (!q.exec())
            return error_of(q);
        return std::nullopt;
    });
}

// Removes the entry row and refreshes totals; the remaining entries keep their positions, and
// add_entry continues after the highest one.
std::optional<QString> JobDatabase::remove_entry(qint64 entry_id)
{
    return in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        qint64 job = 0;
        if (const auto refused = writable_job_of_entry(tx, entry_id, job))
            return refused;
        QSqlQuery q(tx);
        q.prepare(QStringLiteral("DELETE FROM entries WHERE id = ?"));
        q.addBindValue(entry_id);
        if (!q.exec())
            return error_of(q);
        return refresh_job_totals(job);
    });
}

// The folded workshop and customer are stored for search; the tolerance can change the verdict, so
// totals are refreshed.
std::optional<QString> JobDatabase::update_job(qint64 job, const JobInfo &info, double tolerance_percent)
{
    return in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        if (const auto refused = writable_job(job))
            return refused;
        QSqlQuery q(tx);
        q.prepare(QStringLiteral("UPDATE jobs SET workshop = ?, customer = ?, note = ?, workshop_fold = ?, "
                                 "customer_fold = ?, tolerance_percent = ? WHERE id = ?"));
        for (const QVariant &v : {text_value(info.workshop), text_value(info.customer), text_value(info.note),
                                  text_value(fold(info.workshop)), text_value(fold(info.customer)),
                                  QVariant(tolerance_percent), QVariant(job)})
            q.addBindValue(v);
        if (!q.exec())
            return error_of(q);
        return refresh_job_totals(job);
    });
}

// Finishing and choosing the next job happen in one transaction, so a failure leaves the job
// current and `next_job` unused.
std::optional<QString> JobDatabase::finish_job(qint64 job, qint64 &next_job)
{
    return in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        if (const auto refused = writable_job(job))
            return refused;
        QSqlQuery q(tx);
        const qint64 now = now_ms();
        // The bench that finishes a job is the one it is kept under (a job started before the
        // bench had a name gets it here).
        q.prepare(QStringLiteral("UPDATE jobs SET finished_ms = ?, bench = CASE WHEN CAST(? AS TEXT) = '' THEN bench "
                                 "ELSE CAST(? AS TEXT) END WHERE id = ?"));
        q.addBindValue(now);
        q.addBindValue(text_value(bench_));
        q.addBindValue(text_value(bench_));
        q.addBindValue(job);
        if (!q.exec())
            return error_of(q);
        // Another program's current job, if it has one, is the one both continue with.
        if (!q.exec(QStringLiteral("SELECT id FROM jobs WHERE finished_ms IS NULL "
                                   "ORDER BY created_ms DESC, id DESC LIMIT 1")))
            return error_of(q);
        if (q.next()) {
            next_job = q.value(0).toLongLong();
            return std::nullopt;
        }
        q.finish();
        QString error;
        // Copies workshop and tolerance from the job just finished; customer and note start empty.
        // With workshop "North" and tolerance 5, the new job has the same workshop and 5 %.
        const auto inserted = insert_returning_id(
            q,
            QStringLiteral("INSERT INTO jobs (uuid, workshop, workshop_fold, tolerance_percent, created_ms, bench) "
                           "SELECT CAST(? AS TEXT), workshop, workshop_fold, tolerance_percent, CAST(? AS BIGINT), "
                           "CAST(? AS TEXT) FROM jobs WHERE id = ?"),
            {QUuid::createUuid().toString(QUuid::WithoutBraces), now, text_value(bench_), job}, error);
        if (!inserted)
            return error;
        next_job = *inserted;
        return std::nullopt;
    });
}

// Unlike the other changes, this does not check whether the job is finished, so stage and
// follow-up can be set on a finished job.
std::optional<QString> JobDatabase::set_stage(qint64 job, JobStage stage, qint64 follows_job)
{
    return in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        if (follows_job == job)
            return QStringLiteral("a job cannot follow itself");
        QSqlQuery q(tx);
        q.prepare(QStringLiteral("UPDATE jobs SET stage = ?, follows_job = ? WHERE id = ?"));
        q.addBindValue(int(stage));
        // A `follows_job` of 0 or less is stored as NULL, read back as 0.
        q.addBindValue(follows_job > 0 ? QVariant(follows_job) : QVariant(QMetaType(QMetaType::LongLong)));
        q.addBindValue(job);
        if (!q.exec())
            return error_of(q);
        // An update that touches no row means the id is gone.
        if (q.numRowsAffected() != 1)
            return QStringLiteral("the job is no longer in the database");
        return std::nullopt;
    });
}

namespace {

// Each term appends its values in placeholder order. Blank or whitespace-only fields add no term.
// With customer "Smith" and finished_only set, the result is " WHERE customer_fold LIKE ? ESCAPE
// '\' AND finished_ms IS NOT NULL" with one value.
QString where_of(const JobQuery &query, QVariantList &values)
{
    QStringList terms;
    if (!query.customer.trimmed().isEmpty()) {
        terms << QStringLiteral("customer_fold LIKE ? ESCAPE '\\'");
        values << contains_pattern(query.customer);
    }
    if (!query.workshop.trimmed().isEmpty()) {
        terms << QStringLiteral("workshop_fold LIKE ? ESCAPE '\\'");
        values << contains_pattern(query.workshop);
    }
    if (!query.injector.trimmed().isEmpty()) {
        // The names are looked through once, in their index, rather than once per job.
        terms << QStringLiteral("id IN (SELECT job_id FROM entries WHERE name_fold LIKE ? ESCAPE '\\')");
        values << contains_pattern(query.injector);
    }
    if (query.from.isValid()) {
        terms << QStringLiteral("created_ms >= ?");
        values << query.from.toMSecsSinceEpoch();
    }
    if (query.until.isValid()) {
        terms << QStringLiteral("created_ms < ?");
        values << query.until.toMSecsSinceEpoch();
    }
    if (query.verdict) {
        terms << QStringLiteral("verdict = ?");
        values << int(*query.verdict);
    }
    if (query.finished_only)
        terms << QStringLiteral("finished_ms IS NOT NULL");
    if (query.unsent_only)
        terms << QStringLiteral("sent_ms IS NULL");
    // No terms gives an empty string, so the query has no WHERE at all.
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

} // namespace

// Returns an empty list both on failure, with `error` set, and when nothing matches, with `error`
// untouched.
std::vector<JobSummary> JobDatabase::search(const JobQuery &query, int offset, int limit, QString &error)
{
    std::vector<JobSummary> out;
    QVariantList values;
    const QString where = where_of(query, values);
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT id, uuid, workshop, customer, note, tolerance_percent, created_ms, finished_ms, "
                             "entry_count, verdict, stage, follows_job, bench, sent_ms FROM jobs") +
              where + QStringLiteral(" ORDER BY created_ms DESC, id DESC LIMIT ? OFFSET ?"));
    // The filter's values come first, then limit and offset, matching the order of the
    // placeholders.
    for (const QVariant &v : values)
        q.addBindValue(v);
    q.addBindValue(limit);
    q.addBindValue(offset);
    if (!q.exec()) {
        error = error_of(q);
        return out;
    }
    while (q.next()) {
        JobSummary s;
        // Column indexes follow the SELECT list above; both must change together.
        s.id = q.value(0).toLongLong();
        s.uuid = q.value(1).toString();
        s.job = JobInfo{q.value(2).toString(), q.value(3).toString(), q.value(4).toString()};
        s.tolerance_percent = q.value(5).toDouble();
        s.created = utc_of(q.value(6));
        s.finished = utc_of(q.value(7));
        s.entry_count = q.value(8).toInt();
        s.verdict = JobVerdict(q.value(9).toInt());
        s.stage = JobStage(q.value(10).toInt());
        s.follows_job = q.value(11).toLongLong();
        s.bench = q.value(12).toString();
        s.sent = utc_of(q.value(13));
        out.push_back(std::move(s));
    }
    return out;
}

// Uses the same filter as search, so the total matches the pages. Returns 0 with `error` set on
// failure.
int JobDatabase::count(const JobQuery &query, QString &error)
{
    QVariantList values;
    const QString where = where_of(query, values);
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.prepare(QStringLiteral("SELECT COUNT(*) FROM jobs") + where);
    for (const QVariant &v : values)
        q.addBindValue(v);
    if (!q.exec() || !q.next()) {
        error = error_of(q);
        return 0;
    }
    return q.value(0).toInt();
}

std::vector<TrendSample> JobDatabase::trend(const QString &customer, const QString &name, ComparedValue value,
                                            QString &error)
{
    std::vector<TrendSample> out;
    // The column is one of three fixed names, so only known text goes into the SQL; any value
    // other than resistance or opening current selects opening time.
    const char *column = value == ComparedValue::Resistance       ? "e.resistance"
                         : value == ComparedValue::OpeningCurrent ? "e.opening_current"
                                                                  : "e.opening_time";
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    // Name and customer match by equality of their folded forms, not by LIKE; samples run in
    // test-time order, then by job.
    q.prepare(QStringLiteral("SELECT e.time_ms, e.job_id, %1 FROM entries e JOIN jobs j ON j.id = e.job_id "
                             "WHERE e.name_fold = ? AND j.customer_fold = ? ORDER BY e.time_ms, e.job_id")
                  .arg(QLatin1String(column)));
    q.addBindValue(fold(name));
    q.addBindValue(fold(customer));
    if (!q.exec()) {
        error = error_of(q);
        return out;
    }
    while (q.next())
        out.push_back(TrendSample{utc_of(q.value(0)), q.value(1).toLongLong(),
                                  q.value(2).isNull() ? std::nullopt : std::optional<double>(q.value(2).toDouble())});
    return out;
}
