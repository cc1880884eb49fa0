#pragma once

#include <QDateTime>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/test_set.h"
#include "history/job_comparison.h"

class QSqlDatabase;
class QSqlQuery;
struct JobServerSettings;

// Every job the workshop tested, in one SQLite database: the current job the report window adds
// to, and the finished ones the history lists. The same schema (and the same migrations) also
// lives on a PostgreSQL server shared by several benches, which receives the finished jobs of
// each bench (job_sender.h); the few SQL differences are in job_sql::in_dialect. One change is one transaction (an
// entry is written with all its traces or not at all), so a program killed in the middle leaves the last complete
// change; the write-ahead log lets two running programs add to the same job, each waiting its turn, and each reads the
// job again after its own change so it shows the other's entries too. Messages are in English; windows translate the
// situations they name.

enum class JobStage
{
    None = 0,
    BeforeCleaning = 1,
    AfterCleaning = 2,
};

enum class JobVerdict
{
    NoResults = 0,
    WithinTolerance = 1,
    OutsideTolerance = 2,
};

// The verdict a set gets: no results, all within its tolerance, or some value outside it.
JobVerdict verdict_of(const TestSet &set);

// One job as the history lists it.
struct JobSummary
{
    qint64 id = 0;
    QString uuid;
    JobInfo job;
    double tolerance_percent = kDefaultTolerancePercent;
    QDateTime created;  // UTC
    QDateTime finished; // UTC; invalid while the job is the current one
    int entry_count = 0;
    JobVerdict verdict = JobVerdict::NoResults;
    JobStage stage = JobStage::None;
    qint64 follows_job = 0; // the job this one follows (0: none)
    QString bench;          // the bench it was tested on; empty for jobs kept before benches had names
    QDateTime sent;         // UTC; when it reached the shared server, invalid while it has not
};

// A job with its entries, in their order; `entry_ids[i]` is the stored id of `set.entries[i]`.
struct StoredJob
{
    JobSummary summary;
    TestSet set;
    std::vector<qint64> entry_ids;
    std::vector<qint64> entry_revisions;
};

// What the history searches for; empty fields match everything.
struct JobQuery
{
    QString customer; // customer or vehicle, any part of it, any case
    QString workshop;
    QString injector; // any part of an entry's name
    QDateTime from;   // created at or after (UTC)
    QDateTime until;  // created before (UTC)
    std::optional<JobVerdict> verdict;
    bool finished_only = false;
    // Only the jobs the shared server does not have yet.
    bool unsent_only = false;
};

class JobDatabase
{
public:
    // Raised by every new schema; a database with a higher one is refused and left as it is.
    static constexpr int kSchemaVersion = 3;

    enum class OpenStatus
    {
        Opened,
        // Written by a newer program: refused, the file left untouched.
        NewerSchema,
        // Not a database or damaged: moved aside (`set_aside_path`) and a new one started.
        SetAside,
        // Could not be opened or created at all (a folder in its place, no permission).
        Failed,
    };

    struct Opening
    {
        OpenStatus status = OpenStatus::Failed;
        // What was wrong, one line in English (empty when opened cleanly).
        QString problem;
        QString set_aside_path;
        int found_schema = 0;
    };

    // Opens the database file at `path`, creating it (and its folder) when missing, and migrates
    // an older schema forward. Empty on NewerSchema and Failed; on SetAside the new database.
    static std::unique_ptr<JobDatabase> open(const QString &path, Opening &opening);
    // Connects to the shared server and migrates its schema forward in one server transaction,
    // holding a lock so two benches starting at once do not both migrate. A newer schema is
    // refused (NewerSchema) and left untouched; an unreachable server is Failed. Blocks until the
    // server answers or the connection times out, so it belongs on a worker thread.
    static std::unique_ptr<JobDatabase> open_server(const JobServerSettings &server, Opening &opening);
    ~JobDatabase();
    JobDatabase(const JobDatabase &) = delete;
    JobDatabase &operator=(const JobDatabase &) = delete;

    const QString &path() const { return path_; }
    bool on_server() const { return server_; }

    // The bench that new and finished jobs are stamped with.
    void set_bench(const QString &bench) { bench_ = bench; }
    const QString &bench() const { return bench_; }

    // Imports the set file of earlier versions once (the file is kept where it is). Returns what
    // loading it reported, if anything; a file that is gone or already imported is not read.
    struct Import
    {
        bool imported = false;
        std::optional<QString> problem;
        QString set_aside_path;
    };
    Import import_set_file_once(const QString &set_file);

    // The job that is not finished, the newest if two programs left one each; a new one when
    // there is none. Empty on failure, with `error` set.
    std::optional<qint64> current_job(QString &error);

    // The job `id`. Entries whose id and revision match `known`'s are moved from it rather than
    // read again (their traces are the costly part); only once the whole job has been read, so
    // on failure `known` is as it was.
    std::optional<StoredJob> load_job(qint64 id, QString &error, StoredJob *known = nullptr);

    // Each returns the error on failure, when nothing was changed.
    std::optional<QString> add_entry(qint64 job, const InjectorEntry &entry, qint64 *entry_id = nullptr);
    std::optional<QString> replace_entry(qint64 entry_id, const InjectorEntry &entry);
    std::optional<QString> rename_entry(qint64 entry_id, const QString &name);
    std::optional<QString> remove_entry(qint64 entry_id);
    std::optional<QString> update_job(qint64 job, const JobInfo &info, double tolerance_percent);
    // Finishes `job` (it becomes read-only) and starts the next current job with the same
    // workshop and tolerance; its id goes to `next_job`.
    std::optional<QString> finish_job(qint64 job, qint64 &next_job);
    std::optional<QString> set_stage(qint64 job, JobStage stage, qint64 follows_job);

    // The jobs matching `query`, newest first, `limit` from `offset`.
    std::vector<JobSummary> search(const JobQuery &query, int offset, int limit, QString &error);
    int count(const JobQuery &query, QString &error);

    // One injector (`name` within the jobs of `customer`, case and spaces aside) across jobs:
    // each of its entries with the time it was tested and its `value`, as trend_points takes them.
    std::vector<TrendSample> trend(const QString &customer, const QString &name, ComparedValue value, QString &error);

    // Whether the database still answers: a server may have gone since the last statement.
    bool answers();
    // The finished jobs the server does not have yet (their uuids), oldest first.
    std::vector<QString> unsent_jobs(QString &error);
    // Copies the finished job `uuid` with its entries and traces to `server` in one server
    // transaction; a job the server already has is left as it is there (its uuid is unique), so a
    // job sent twice is kept once. A job without a bench gets `bench`. On success the job is marked
    // sent here; if that mark is lost the next send finds the job on the server and only marks it.
    std::optional<QString> send_job(const QString &uuid, JobDatabase &server, const QString &bench);

private:
    JobDatabase(QString path, QString connection, bool server);
    std::optional<QString> migrate(int from);
    // Runs `change` in one write transaction, committed when it returns no error.
    std::optional<QString> in_transaction(const std::function<std::optional<QString>(QSqlDatabase &)> &change);
    std::optional<QString> refresh_job_totals(qint64 job);
    std::optional<QString> writable_job(qint64 job);
    // The job of an entry, and why it may not be changed (it is finished, or the entry is gone).
    std::optional<QString> writable_job_of_entry(QSqlDatabase &tx, qint64 entry_id, qint64 &job);
    // Opens `db` (made by the caller) and brings its schema forward; shared by both kinds.
    static std::unique_ptr<JobDatabase> finish_opening(std::unique_ptr<JobDatabase> database, Opening &opening);
    // Runs an INSERT prepared in `q` and gives the new row's id, which each driver reports its own
    // way (SQLite as the last rowid, PostgreSQL only through RETURNING).
    std::optional<qint64> insert_returning_id(QSqlQuery &q, const QString &insert, const QVariantList &values,
                                              QString &error) const;

    QString path_;
    QString connection_;
    bool server_ = false;
    QString bench_;
};
