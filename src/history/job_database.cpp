/*
 * Opens the job history, either a local SQLite file or a shared PostgreSQL server, brings its
 * schema up to kSchemaVersion and runs changes inside transactions. For a local file, open first
 * inspects any existing file read-only on a throwaway connection. It refuses a newer schema,
 * renames a damaged file aside together with its -wal and -shm files, then opens a named
 * connection with foreign keys, WAL and full sync. open_server connects through the QPSQL driver
 * with the bench's settings. Both paths end in finish_opening, which reads the schema version
 * again inside a transaction and migrates from there. Each JobDatabase owns one named Qt
 * connection, which its methods look up by connection_ and its destructor removes. verdict_of
 * judges a test set against its own tolerance. import_set_file_once copies a set file into the
 * current job, at most once per database.
 */
#include "history/job_database.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <array>

#include "core/measurement_format.h"
#include "history/job_server.h"
#include "history/job_sql.h"

namespace {

using namespace job_sql;

// SQLite's result codes for a file that is not a database or is damaged.
const QString kNotADatabase = QStringLiteral("26");
const QString kCorrupt = QStringLiteral("11");

// A writer waits this long for another program's transaction before it reports the database busy.
constexpr int kBusyTimeoutMs = 10000;

// Each step brings the schema from its index to the next version, inside one transaction.
const std::array<const char *const *, JobDatabase::kSchemaVersion> &migrations()
{
    // Each step is a list of statements ended by nullptr, and migrate runs a list until it reaches
    // that nullptr. The array's length is kSchemaVersion, so a new version needs a new list here
    // as well as a higher kSchemaVersion.
    static const char *const to_version_1[] = {
        "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
        "CREATE TABLE jobs ("
        " id INTEGER PRIMARY KEY,"
        " uuid TEXT NOT NULL UNIQUE,"
        " workshop TEXT NOT NULL DEFAULT '',"
        " customer TEXT NOT NULL DEFAULT '',"
        " note TEXT NOT NULL DEFAULT '',"
        " workshop_fold TEXT NOT NULL DEFAULT '',"
        " customer_fold TEXT NOT NULL DEFAULT '',"
        " tolerance_percent REAL NOT NULL,"
        " created_ms INTEGER NOT NULL,"
        " finished_ms INTEGER,"
        " entry_count INTEGER NOT NULL DEFAULT 0,"
        " verdict INTEGER NOT NULL DEFAULT 0)",
        "CREATE TABLE entries ("
        " id INTEGER PRIMARY KEY AUTOINCREMENT,"
        " job_id INTEGER NOT NULL REFERENCES jobs(id) ON DELETE CASCADE,"
        " position INTEGER NOT NULL,"
        " revision INTEGER NOT NULL DEFAULT 1,"
        " name TEXT NOT NULL,"
        " name_fold TEXT NOT NULL,"
        " time_ms INTEGER NOT NULL,"
        " resistance REAL,"
        " opening_current REAL,"
        " opening_time REAL,"
        " result BLOB NOT NULL)",
        "CREATE TABLE traces ("
        " entry_id INTEGER NOT NULL REFERENCES entries(id) ON DELETE CASCADE,"
        " position INTEGER NOT NULL,"
        " kind TEXT NOT NULL,"
        " unit TEXT NOT NULL,"
        " sample_count INTEGER NOT NULL,"
        " samples BLOB NOT NULL,"
        " PRIMARY KEY (entry_id, position))",
        "CREATE INDEX entries_by_job ON entries (job_id, position)",
        nullptr,
    };
    // The statements are written once and passed through in_dialect by migrate, which gives the
    // SQLite or PostgreSQL form for the connection in use.
    static const char *const to_version_2[] = {
        // Before and after cleaning: a job may follow the one it repeats.
        "ALTER TABLE jobs ADD COLUMN stage INTEGER NOT NULL DEFAULT 0",
        "ALTER TABLE jobs ADD COLUMN follows_job INTEGER REFERENCES jobs(id) ON DELETE SET NULL",
        "CREATE INDEX jobs_by_follows ON jobs (follows_job)",
        // The history lists newest first and filters by verdict; injector names are searched per job.
        "CREATE INDEX jobs_by_created ON jobs (created_ms, id)",
        "CREATE INDEX jobs_by_verdict ON jobs (verdict, created_ms)",
        "CREATE INDEX jobs_unfinished ON jobs (finished_ms, created_ms)",
        "CREATE INDEX entries_by_name ON entries (name_fold, job_id)",
        nullptr,
    };
    static const char *const to_version_3[] = {
        // Benches share a server: each job says which bench tested it, and when it reached the
        // server (on the server itself the column stays empty).
        "ALTER TABLE jobs ADD COLUMN bench TEXT NOT NULL DEFAULT ''",
        "ALTER TABLE jobs ADD COLUMN sent_ms INTEGER",
        "CREATE INDEX jobs_unsent ON jobs (sent_ms, finished_ms)",
        nullptr,
    };
    // steps[v] brings version v to v + 1: a fresh database starts at 0 and runs all three lists,
    // while one at version 2 runs only to_version_3.
    static const std::array<const char *const *, JobDatabase::kSchemaVersion> steps = {to_version_1, to_version_2,
                                                                                       to_version_3};
    return steps;
}

QString connection_name()
{
    // Qt keeps connections in a process-wide registry keyed by name; the atomic counter gives each
    // open and each inspection a distinct name, even across threads.
    static QAtomicInteger<int> counter;
    return QStringLiteral("velora-jobs-%1").arg(counter.fetchAndAddRelaxed(1));
}

bool is_damage(const QSqlError &e)
{
    // Only these two native codes count as damage. Any other error, such as a lock or a permission
    // problem, is a plain failure, and the file stays where it is.
    return e.nativeErrorCode() == kNotADatabase || e.nativeErrorCode() == kCorrupt;
}

QString set_aside(const QString &path)
{
    const QFileInfo info(path);
    // The stamp is local time to the second, giving names such as jobs.damaged-<stamp>.db. A
    // second move within the same second adds -2, then -3, until the name is free.
    const QString stamp = QDateTime::fromMSecsSinceEpoch(now_ms()).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target =
        info.dir().filePath(QStringLiteral("%1.damaged-%2.%3").arg(info.completeBaseName(), stamp, info.suffix()));
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = info.dir().filePath(
            QStringLiteral("%1.damaged-%2-%3.%4").arg(info.completeBaseName(), stamp).arg(n).arg(info.suffix()));
    // An empty result tells open that the file is still in place, so no new database is created
    // over it.
    if (!QFile::rename(path, target))
        return QString();
    // The log and index of a damaged database belong to it, not to the new one.
    for (const char *companion : {"-wal", "-shm"})
        if (QFileInfo::exists(path + QLatin1String(companion)))
            QFile::rename(path + QLatin1String(companion), target + QLatin1String(companion));
    return target;
}

// The verdict on an existing file. Empty means it has no tables; Ours means meta holds a positive
// schema version; Damaged means it is unreadable, a foreign database, or its version is missing or
// unusable; Failed means it could not be examined for another reason, and is the default.
struct Inspection
{
    enum class Kind
    {
        Empty,
        Ours,
        Damaged,
        Failed,
    } kind = Kind::Failed;
    int version = 0;
    QString problem;
};

// Looks at an existing file without writing to it: its schema version, or why it is unusable.
Inspection inspect(const QString &path)
{
    Inspection result;
    // A private connection name, so the inspection never shares a connection that is in use
    // elsewhere.
    const QString name = connection_name();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        // Read-only, so a file that turns out to be damaged or foreign is never changed before it
        // is moved aside.
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (!db.open()) {
            result.kind = is_damage(db.lastError()) ? Inspection::Kind::Damaged : Inspection::Kind::Failed;
            result.problem = db.lastError().text();
        } else {
            QSqlQuery tables(db);
            if (!tables.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"))) {
                result.kind = is_damage(tables.lastError()) ? Inspection::Kind::Damaged : Inspection::Kind::Failed;
                result.problem = error_of(tables);
            } else {
                QStringList names;
                while (tables.next())
                    names.append(tables.value(0).toString());
                // A file with no tables, as a zero-length SQLite file reads, is treated as a fresh
                // database and not as damage.
                if (names.isEmpty()) {
                    result.kind = Inspection::Kind::Empty;
                } else if (!names.contains(QStringLiteral("meta"))) {
                    result.kind = Inspection::Kind::Damaged;
                    result.problem = QStringLiteral("the file is a database of something else");
                } else {
                    QSqlQuery version(db);
                    if (!version.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'")) ||
                        !version.next()) {
                        result.kind =
                            is_damage(version.lastError()) ? Inspection::Kind::Damaged : Inspection::Kind::Failed;
                        result.problem = version.lastError().isValid()
                                             ? error_of(version)
                                             : QStringLiteral("its schema version is missing");
                        // A query error is judged by its code, but a query that succeeds and finds
                        // no row is always Damaged: meta exists without a version.
                        if (!version.lastError().isValid())
                            result.kind = Inspection::Kind::Damaged;
                    } else {
                        bool ok = false;
                        result.version = version.value(0).toString().toInt(&ok);
                        // "3" gives Ours at version 3, while "0", a negative number or "x" gives
                        // Damaged.
                        result.kind = ok && result.version > 0 ? Inspection::Kind::Ours : Inspection::Kind::Damaged;
                        if (result.kind == Inspection::Kind::Damaged)
                            result.problem = QStringLiteral("its schema version is not a number");
                    }
                }
            }
        }
        db.close();
    }
    // Called only after the block has ended, because Qt requires that no QSqlDatabase handle still
    // refers to a connection when it is removed.
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

JobVerdict verdict_of(const TestSet &set)
{
    // A job without entries is NoResults, never within tolerance.
    if (set.entries.empty())
        return JobVerdict::NoResults;
    // The medians once, not once per entry: a job may hold thousands of entries.
    const std::array<ComparedValue, 3> compared = {ComparedValue::Resistance, ComparedValue::OpeningCurrent,
                                                   ComparedValue::OpeningTime};
    std::array<std::optional<double>, 3> medians;
    for (std::size_t v = 0; v < compared.size(); ++v)
        medians[v] = set_median(set, compared[v]);
    for (const InjectorEntry &entry : set.entries)
        for (std::size_t v = 0; v < compared.size(); ++v)
            if (outside_tolerance(deviation_percent(measurement_number(compared_raw(entry, compared[v])), medians[v]),
                                  set.tolerance_percent))
                return JobVerdict::OutsideTolerance;
    return JobVerdict::WithinTolerance;
}

JobDatabase::JobDatabase(QString path, QString connection, bool server)
    : path_(std::move(path)), connection_(std::move(connection)), server_(server)
{
}

JobDatabase::~JobDatabase()
{
    {
        // Passing false fetches the handle without trying to open a connection that may never have
        // opened. The inner scope drops the handle before removeDatabase.
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

std::unique_ptr<JobDatabase> JobDatabase::open(const QString &path, Opening &opening)
{
    // Reset first, so an Opening reused across calls never keeps a status or problem from an
    // earlier attempt.
    opening = Opening{};
    const QFileInfo info(path);
    // A directory or any other non-file at the path is refused before anything is created.
    if (info.exists() && !info.isFile()) {
        opening.status = OpenStatus::Failed;
        opening.problem = QStringLiteral("%1 is not a regular file").arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    // mkpath also succeeds when the folder already exists, so this fails only when the folder
    // cannot be made.
    if (!QDir().mkpath(info.absolutePath())) {
        opening.status = OpenStatus::Failed;
        opening.problem =
            QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(info.absolutePath()));
        return nullptr;
    }
    if (info.exists()) {
        const Inspection found = inspect(path);
        // Recorded even for a damaged file, whose version is 0, and later raised by finish_opening
        // to the version read in the transaction.
        opening.found_schema = found.version;
        switch (found.kind) {
        case Inspection::Kind::Failed:
            opening.status = OpenStatus::Failed;
            opening.problem = found.problem;
            return nullptr;
        case Inspection::Kind::Ours:
            // Refused before any writable connection exists, so a newer program's file is never
            // touched; finish_opening checks again in case the file changed in between.
            if (found.version > kSchemaVersion) {
                opening.status = OpenStatus::NewerSchema;
                opening.problem = QStringLiteral("the job database was written by a newer program (schema %1; this "
                                                 "program knows up to %2)")
                                      .arg(found.version)
                                      .arg(kSchemaVersion);
                return nullptr;
            }
            break;
        case Inspection::Kind::Damaged:
            opening.problem = found.problem;
            // The damaged file is renamed away and a new database is then created at the same
            // path; the problem text stays in opening for the caller.
            opening.set_aside_path = set_aside(path);
            if (opening.set_aside_path.isEmpty()) {
                // Never start over on top of a file that could not be moved away.
                opening.status = OpenStatus::Failed;
                return nullptr;
            }
            // finish_opening keeps SetAside instead of Opened when it succeeds, so the caller can
            // report the move.
            opening.status = OpenStatus::SetAside;
            break;
        case Inspection::Kind::Empty:
            // A file without tables is opened and migrated from version 0, just like a path where
            // no file exists yet.
            break;
        }
    }

    const QString name = connection_name();
    // The object exists before the connection is added, so returning nullptr below destroys it,
    // and its destructor removes the connection again.
    std::unique_ptr<JobDatabase> database(new JobDatabase(path, name, false));
    // The handle is let go before the database can be closed again on a refusal.
    const std::optional<QString> problem = [&]() -> std::optional<QString> {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (!db.open())
            return db.lastError().text();
        QSqlQuery pragma(db);
        // Foreign keys are per connection; the write-ahead log lets a second program read while
        // one writes; a full sync makes a committed job survive a power cut too.
        for (const char *statement :
             {"PRAGMA foreign_keys = ON", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"})
            if (!pragma.exec(QLatin1String(statement)))
                return error_of(pragma);
        return std::nullopt;
    }();
    if (problem) {
        opening.status = OpenStatus::Failed;
        opening.problem = *problem;
        return nullptr;
    }
    return finish_opening(std::move(database), opening);
}

std::unique_ptr<JobDatabase> JobDatabase::open_server(const JobServerSettings &server, Opening &opening)
{
    opening = Opening{};
    // Failed is set in advance because every early return below is a failure.
    opening.status = OpenStatus::Failed;
    if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL"))) {
        opening.problem = QStringLiteral("the PostgreSQL driver of Qt SQL is not installed");
        return nullptr;
    }
    const QString name = connection_name();
    // Only a label for messages and path_, made of host, port and database name as
    // host:port/database.
    const QString where = QStringLiteral("%1:%2/%3").arg(server.host.trimmed()).arg(server.port).arg(server.database);
    std::unique_ptr<JobDatabase> database(new JobDatabase(where, name, true));
    database->set_bench(server.bench);
    const std::optional<QString> problem = [&]() -> std::optional<QString> {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
        db.setHostName(server.host.trimmed());
        db.setPort(server.port);
        db.setDatabaseName(server.database);
        db.setUserName(server.user);
        db.setPassword(server.password);
        db.setConnectOptions(job_server::connect_options(server));
        if (db.open())
            return std::nullopt;
        const QSqlError e = db.lastError();
        // The driver's own text is used alone when it is non-empty; otherwise the full error text
        // is returned.
        return (e.databaseText().isEmpty() ? e.text() : e.databaseText()).trimmed();
    }();
    if (problem) {
        opening.problem = *problem;
        return nullptr;
    }
    return finish_opening(std::move(database), opening);
}

std::unique_ptr<JobDatabase> JobDatabase::finish_opening(std::unique_ptr<JobDatabase> database, Opening &opening)
{
    const auto fail = [&](const QString &problem) {
        opening.status = OpenStatus::Failed;
        opening.problem = problem;
        return nullptr;
    };
    const bool server = database->server_;
    // from stays 0 when no version row is read, so a fresh database runs every migration step.
    int from = 0;
    const auto migrated = database->in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        QSqlQuery q(tx);
        if (server) {
            // Benches starting together wait here for the one that migrates; the lock ends with
            // the transaction.
            if (!q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(7460290)")))
                return error_of(q);
            // A failed statement spoils a PostgreSQL transaction, so the table is looked for first.
            if (!q.exec(QStringLiteral("SELECT COUNT(*) FROM information_schema.tables "
                                       "WHERE table_schema = current_schema() AND table_name = 'meta'")) ||
                !q.next())
                return error_of(q);
            // has_meta decides whether meta is queried at all, so a server without the table never
            // runs a failing statement inside the transaction.
            const bool has_meta = q.value(0).toInt() > 0;
            // finish releases the previous result before the query object runs its next statement.
            q.finish();
            // On the server, a meta table without a version row also leaves from at 0.
            if (has_meta && q.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'")) && q.next())
                from = q.value(0).toString().toInt();
        } else if (q.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'")) && q.next()) {
            // Read again inside the transaction: another program may have created or migrated it.
            from = q.value(0).toString().toInt();
        }
        q.finish();
        // Returned as an error so the transaction rolls back with nothing migrated; the caller
        // tells this case apart from other errors by from.
        if (from > kSchemaVersion)
            return QStringLiteral("the job database%1 was written by a newer program (schema %2; this program knows "
                                  "up to %3), so it is left as it is")
                .arg(server ? QStringLiteral(" on the server") : QString())
                .arg(from)
                .arg(kSchemaVersion);
        return database->migrate(from);
    });
    if (migrated) {
        // from keeps the value set inside the lambda, which is how a newer schema is told apart
        // from a failed migration.
        if (from > kSchemaVersion) {
            opening.status = OpenStatus::NewerSchema;
            opening.found_schema = from;
            opening.problem = *migrated;
            return nullptr;
        }
        return fail(*migrated);
    }
    // found_schema is the version the database had before migration: a file at version 1 migrated
    // to the latest version reports 1.
    opening.found_schema = std::max(opening.found_schema, from);
    if (opening.status != OpenStatus::SetAside)
        opening.status = OpenStatus::Opened;
    return database;
}

std::optional<QString> JobDatabase::migrate(int from)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    // Steps run from `from` up to kSchemaVersion − 1 in order. The first failing statement stops
    // the loop and names its target version, and the caller's transaction rolls back every step.
    for (int version = from; version < kSchemaVersion; ++version)
        for (const char *const *statement = migrations()[std::size_t(version)]; *statement; ++statement)
            if (!q.exec(in_dialect(QLatin1String(*statement), server_ ? Dialect::Postgres : Dialect::Sqlite)))
                return QStringLiteral("the database could not be brought to schema %1: %2")
                    .arg(version + 1)
                    .arg(error_of(q));
    // No step ran, so the stored version row is left untouched.
    if (from == kSchemaVersion)
        return std::nullopt;
    // An upsert, because a fresh database has no version row while a migrated one still holds the
    // old value.
    q.prepare(QStringLiteral("INSERT INTO meta (key, value) VALUES ('schema_version', ?) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
    q.addBindValue(QString::number(kSchemaVersion));
    if (!q.exec())
        return error_of(q);
    return std::nullopt;
}

std::optional<QString> JobDatabase::in_transaction(const std::function<std::optional<QString>(QSqlDatabase &)> &change)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    {
        // IMMEDIATE takes the write lock at once: two programs wait for each other here, where
        // the busy timeout applies, instead of failing when a read turns into a write.
        QSqlQuery begin(db);
        if (!begin.exec(server_ ? QStringLiteral("BEGIN") : QStringLiteral("BEGIN IMMEDIATE")))
            return error_of(begin);
    }
    // change runs on the same connection inside the open transaction. Only a successful COMMIT
    // after a change that returned no error gives nullopt.
    std::optional<QString> error = change(db);
    QSqlQuery end(db);
    if (!error && end.exec(QStringLiteral("COMMIT")))
        return std::nullopt;
    // A failed COMMIT reports the commit's own error, and the transaction is still rolled back.
    if (!error)
        error = error_of(end);
    // ROLLBACK's own result is ignored, so the caller gets the first error.
    end.exec(QStringLiteral("ROLLBACK"));
    return error;
}

JobDatabase::Import JobDatabase::import_set_file_once(const QString &set_file)
{
    Import result;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    {
        QSqlQuery q(db);
        // The marker makes the import happen at most once per database. A failing lookup counts as
        // not yet imported.
        if (q.exec(QStringLiteral("SELECT 1 FROM meta WHERE key = 'set_file_imported'")) && q.next())
            return result;
    }
    // No file means nothing to do and no marker is written, so a file that appears later is still
    // imported.
    if (!QFileInfo::exists(set_file))
        return result;
    TestSetLoad loaded = load_test_set(set_file);
    result.problem = loaded.problem;
    result.set_aside_path = loaded.set_aside_path;
    // A file that could be neither read nor moved aside is tried again at the next start.
    if (loaded.problem && loaded.set_aside_path.isEmpty())
        return result;
    QString error;
    // The set's details and entries go into the job that current_job returns.
    const auto job = current_job(error);
    if (!job) {
        result.problem = error;
        return result;
    }
    const auto failed = in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        QSqlQuery q(tx);
        // The marker is written in the same transaction as the job update, so either both are
        // stored or neither is. It holds the file path in native separators.
        q.prepare(QStringLiteral("INSERT INTO meta (key, value) VALUES ('set_file_imported', ?)"));
        q.addBindValue(QDir::toNativeSeparators(set_file));
        if (!q.exec())
            return error_of(q);
        // A set with no entries and empty job details only records the marker.
        if (loaded.set.entries.empty() && loaded.set.job == JobInfo{})
            return std::nullopt;
        q.prepare(QStringLiteral("UPDATE jobs SET workshop = ?, customer = ?, note = ?, workshop_fold = ?, "
                                 "customer_fold = ?, tolerance_percent = ? WHERE id = ?"));
        // Bound in placeholder order: the three texts, the two folded forms, the tolerance and the
        // job id.
        for (const QVariant &v :
             {text_value(loaded.set.job.workshop), text_value(loaded.set.job.customer), text_value(loaded.set.job.note),
              text_value(fold(loaded.set.job.workshop)), text_value(fold(loaded.set.job.customer)),
              QVariant(loaded.set.tolerance_percent), QVariant(*job)})
            q.addBindValue(v);
        if (!q.exec())
            return error_of(q);
        q.finish();
        return std::nullopt;
    });
    if (failed) {
        result.problem = *failed;
        return result;
    }
    // Each entry is its own change, as if added in the window; an entry that fails is reported.
    for (const InjectorEntry &entry : loaded.set.entries)
        if (const auto e = add_entry(*job, entry)) {
            result.problem = *e;
            return result;
        }
    // A file that had a problem but was moved aside is marked and its loaded content kept, yet
    // imported stays false and the problem is returned.
    result.imported = !loaded.problem;
    return result;
}
