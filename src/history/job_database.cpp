#include "history/job_database.h"

#include <QAtomicInteger>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <QVariant>
#include <array>
#include <cmath>

#include "core/clock.h"
#include "core/json_input.h"
#include "core/measurement_format.h"
#include "history/job_comparison.h"
#include "history/trace_blob.h"

namespace {

// SQLite's result codes for a file that is not a database or is damaged.
const QString kNotADatabase = QStringLiteral("26");
const QString kCorrupt = QStringLiteral("11");

// A stored entry's result (without its traces) is our own JSON; anything larger is not ours.
constexpr std::size_t kMaxEntryJsonBytes = 16u * 1024u * 1024u;

// A writer waits this long for another program's transaction before it reports the database busy.
constexpr int kBusyTimeoutMs = 10000;

// Each step brings the schema from its index to the next version, inside one transaction.
const std::array<const char *const *, JobDatabase::kSchemaVersion> &migrations()
{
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
    static const std::array<const char *const *, JobDatabase::kSchemaVersion> steps = {to_version_1, to_version_2};
    return steps;
}

QString connection_name()
{
    static QAtomicInteger<int> counter;
    return QStringLiteral("velora-jobs-%1").arg(counter.fetchAndAddRelaxed(1));
}

qint64 now_ms()
{
    return static_cast<qint64>(clock_source::wall_seconds() * 1000.0);
}

QDateTime utc_of(const QVariant &ms)
{
    return ms.isNull() ? QDateTime() : QDateTime::fromMSecsSinceEpoch(ms.toLongLong(), Qt::UTC);
}

QVariant number_or_null(const DeviceMessage &raw)
{
    const auto n = measurement_number(raw);
    return n && std::isfinite(*n) ? QVariant(*n) : QVariant(QMetaType(QMetaType::Double));
}

// Searches and the trend ignore case and runs of spaces, as injector names do across jobs.
QString fold(const QString &text)
{
    return injector_key(text);
}

// A text as a column value: Qt binds a null QString as SQL NULL, and the text columns are NOT NULL.
QVariant text_value(const QString &text)
{
    return text.isNull() ? QVariant(QString(QLatin1String(""))) : QVariant(text);
}

// A LIKE pattern that finds `text` anywhere, with its own % and _ taken literally.
QString contains_pattern(const QString &text)
{
    QString escaped = fold(text);
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('%'), QStringLiteral("\\%"));
    escaped.replace(QLatin1Char('_'), QStringLiteral("\\_"));
    return QLatin1Char('%') + escaped + QLatin1Char('%');
}

QString error_of(const QSqlQuery &query)
{
    const QSqlError e = query.lastError();
    const QString text = e.databaseText().isEmpty() ? e.text() : e.databaseText();
    return text.isEmpty() ? QStringLiteral("the database did not answer") : text;
}

bool is_damage(const QSqlError &e)
{
    return e.nativeErrorCode() == kNotADatabase || e.nativeErrorCode() == kCorrupt;
}

QString set_aside(const QString &path)
{
    const QFileInfo info(path);
    const QString stamp = QDateTime::fromMSecsSinceEpoch(now_ms()).toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target =
        info.dir().filePath(QStringLiteral("%1.damaged-%2.%3").arg(info.completeBaseName(), stamp, info.suffix()));
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = info.dir().filePath(
            QStringLiteral("%1.damaged-%2-%3.%4").arg(info.completeBaseName(), stamp).arg(n).arg(info.suffix()));
    if (!QFile::rename(path, target))
        return QString();
    // The log and index of a damaged database belong to it, not to the new one.
    for (const char *companion : {"-wal", "-shm"})
        if (QFileInfo::exists(path + QLatin1String(companion)))
            QFile::rename(path + QLatin1String(companion), target + QLatin1String(companion));
    return target;
}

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
    const QString name = connection_name();
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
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
                        if (!version.lastError().isValid())
                            result.kind = Inspection::Kind::Damaged;
                    } else {
                        bool ok = false;
                        result.version = version.value(0).toString().toInt(&ok);
                        result.kind = ok && result.version > 0 ? Inspection::Kind::Ours : Inspection::Kind::Damaged;
                        if (result.kind == Inspection::Kind::Damaged)
                            result.problem = QStringLiteral("its schema version is not a number");
                    }
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

} // namespace

JobVerdict verdict_of(const TestSet &set)
{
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

JobDatabase::JobDatabase(QString path, QString connection) : path_(std::move(path)), connection_(std::move(connection))
{
}

JobDatabase::~JobDatabase()
{
    {
        QSqlDatabase db = QSqlDatabase::database(connection_, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(connection_);
}

std::unique_ptr<JobDatabase> JobDatabase::open(const QString &path, Opening &opening)
{
    opening = Opening{};
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        opening.status = OpenStatus::Failed;
        opening.problem = QStringLiteral("%1 is not a regular file").arg(QDir::toNativeSeparators(path));
        return nullptr;
    }
    if (!QDir().mkpath(info.absolutePath())) {
        opening.status = OpenStatus::Failed;
        opening.problem =
            QStringLiteral("the folder %1 cannot be made").arg(QDir::toNativeSeparators(info.absolutePath()));
        return nullptr;
    }
    if (info.exists()) {
        const Inspection found = inspect(path);
        opening.found_schema = found.version;
        switch (found.kind) {
        case Inspection::Kind::Failed:
            opening.status = OpenStatus::Failed;
            opening.problem = found.problem;
            return nullptr;
        case Inspection::Kind::Ours:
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
            opening.set_aside_path = set_aside(path);
            if (opening.set_aside_path.isEmpty()) {
                // Never start over on top of a file that could not be moved away.
                opening.status = OpenStatus::Failed;
                return nullptr;
            }
            opening.status = OpenStatus::SetAside;
            break;
        case Inspection::Kind::Empty:
            break;
        }
    }

    const QString name = connection_name();
    std::unique_ptr<JobDatabase> database(new JobDatabase(path, name));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
    const auto fail = [&](const QString &problem) {
        opening.status = OpenStatus::Failed;
        opening.problem = problem;
        return nullptr;
    };
    if (!db.open())
        return fail(db.lastError().text());
    QSqlQuery pragma(db);
    // Foreign keys are per connection; the write-ahead log lets a second program read while
    // one writes; a full sync makes a committed job survive a power cut too.
    for (const char *statement : {"PRAGMA foreign_keys = ON", "PRAGMA journal_mode = WAL", "PRAGMA synchronous = FULL"})
        if (!pragma.exec(QLatin1String(statement)))
            return fail(error_of(pragma));
    pragma.finish();

    int from = 0;
    const auto migrated = database->in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        QSqlQuery q(tx);
        // Read again inside the transaction: another program may have created or migrated it.
        if (q.exec(QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'")) && q.next())
            from = q.value(0).toString().toInt();
        q.finish();
        if (from > kSchemaVersion)
            return QStringLiteral("the job database was written by a newer program (schema %1)").arg(from);
        return database->migrate(from);
    });
    if (migrated) {
        if (from > kSchemaVersion) {
            opening.status = OpenStatus::NewerSchema;
            opening.found_schema = from;
            opening.problem = *migrated;
            return nullptr;
        }
        return fail(*migrated);
    }
    if (opening.status != OpenStatus::SetAside)
        opening.status = OpenStatus::Opened;
    return database;
}

std::optional<QString> JobDatabase::migrate(int from)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    QSqlQuery q(db);
    for (int version = from; version < kSchemaVersion; ++version)
        for (const char *const *statement = migrations()[std::size_t(version)]; *statement; ++statement)
            if (!q.exec(QLatin1String(*statement)))
                return QStringLiteral("the database could not be brought to schema %1: %2")
                    .arg(version + 1)
                    .arg(error_of(q));
    if (from == kSchemaVersion)
        return std::nullopt;
    q.prepare(QStringLiteral("INSERT INTO meta (key, value) VALUES ('schema_version', ?) "
                             "ON CONFLICT (key) DO UPDATE SET value = excluded.value"));
    q.addBindValue(QString::number(kSchemaVersion));
    if (!q.exec())
        return error_of(q);
    return std::nullopt;
}

template <typename Change> std::optional<QString> JobDatabase::in_transaction(Change &&change)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    {
        // IMMEDIATE takes the write lock at once: two programs wait for each other here, where
        // the busy timeout applies, instead of failing when a read turns into a write.
        QSqlQuery begin(db);
        if (!begin.exec(QStringLiteral("BEGIN IMMEDIATE")))
            return error_of(begin);
    }
    std::optional<QString> error = change(db);
    QSqlQuery end(db);
    if (!error && end.exec(QStringLiteral("COMMIT")))
        return std::nullopt;
    if (!error)
        error = error_of(end);
    end.exec(QStringLiteral("ROLLBACK"));
    return error;
}

JobDatabase::Import JobDatabase::import_set_file_once(const QString &set_file)
{
    Import result;
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    {
        QSqlQuery q(db);
        if (q.exec(QStringLiteral("SELECT 1 FROM meta WHERE key = 'set_file_imported'")) && q.next())
            return result;
    }
    if (!QFileInfo::exists(set_file))
        return result;
    TestSetLoad loaded = load_test_set(set_file);
    result.problem = loaded.problem;
    result.set_aside_path = loaded.set_aside_path;
    // A file that could be neither read nor moved aside is tried again at the next start.
    if (loaded.problem && loaded.set_aside_path.isEmpty())
        return result;
    QString error;
    const auto job = current_job(error);
    if (!job) {
        result.problem = error;
        return result;
    }
    const auto failed = in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        QSqlQuery q(tx);
        q.prepare(QStringLiteral("INSERT INTO meta (key, value) VALUES ('set_file_imported', ?)"));
        q.addBindValue(QDir::toNativeSeparators(set_file));
        if (!q.exec())
            return error_of(q);
        if (loaded.set.entries.empty() && loaded.set.job == JobInfo{})
            return std::nullopt;
        q.prepare(QStringLiteral("UPDATE jobs SET workshop = ?, customer = ?, note = ?, workshop_fold = ?, "
                                 "customer_fold = ?, tolerance_percent = ? WHERE id = ?"));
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
    result.imported = !loaded.problem;
    return result;
}

std::optional<qint64> JobDatabase::current_job(QString &error)
{
    qint64 id = 0;
    const auto failed = in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        QSqlQuery q(tx);
        if (!q.exec(QStringLiteral("SELECT id FROM jobs WHERE finished_ms IS NULL "
                                   "ORDER BY created_ms DESC, id DESC LIMIT 1")))
            return error_of(q);
        if (q.next()) {
            id = q.value(0).toLongLong();
            return std::nullopt;
        }
        q.finish();
        q.prepare(QStringLiteral("INSERT INTO jobs (uuid, tolerance_percent, created_ms) VALUES (?, ?, ?)"));
        q.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        q.addBindValue(kDefaultTolerancePercent);
        q.addBindValue(now_ms());
        if (!q.exec())
            return error_of(q);
        id = q.lastInsertId().toLongLong();
        return std::nullopt;
    });
    if (failed) {
        error = *failed;
        return std::nullopt;
    }
    return id;
}

std::optional<StoredJob> JobDatabase::load_job(qint64 id, QString &error, StoredJob *known)
{
    QSqlDatabase db = QSqlDatabase::database(connection_, false);
    StoredJob job;
    // Where an entry of `known` goes: (index in job, index in known).
    std::vector<std::pair<std::size_t, std::size_t>> reuse;
    // One read transaction, so the job and its entries come from the same moment.
    const auto failed = [&]() -> std::optional<QString> {
        QSqlQuery q(db);
        q.prepare(QStringLiteral("SELECT uuid, workshop, customer, note, tolerance_percent, created_ms, finished_ms, "
                                 "entry_count, verdict, stage, follows_job FROM jobs WHERE id = ?"));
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
        s.verdict = JobVerdict(q.value(8).toInt());
        s.stage = JobStage(q.value(9).toInt());
        s.follows_job = q.value(10).toLongLong();
        job.set.job = s.job;
        job.set.tolerance_percent = s.tolerance_percent;

        q.prepare(QStringLiteral("SELECT id, revision, result FROM entries WHERE job_id = ? ORDER BY position, id"));
        q.addBindValue(id);
        if (!q.exec())
            return error_of(q);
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
            if (const auto it = known_index.constFind(entry_id);
                it != known_index.cend() && known->entry_revisions[*it] == revision) {
                reuse.emplace_back(job.set.entries.size(), *it);
                job.set.entries.emplace_back();
                reused = true;
            }
            if (!reused) {
                const QByteArray bytes = q.value(2).toByteArray();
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
                    if (!decode_trace_samples(traces.value(2).toByteArray(), trace))
                        return QStringLiteral("a trace of \"%1\" is damaged").arg(entry->name);
                    entry->traces.push_back(std::move(trace));
                }
                job.set.entries.push_back(std::move(*entry));
            }
            job.entry_ids.push_back(entry_id);
            job.entry_revisions.push_back(revision);
        }
        return std::nullopt;
    };
    QSqlQuery begin(db);
    if (!begin.exec(QStringLiteral("BEGIN"))) {
        error = error_of(begin);
        return std::nullopt;
    }
    const auto problem = failed();
    begin.exec(QStringLiteral("COMMIT"));
    if (problem) {
        error = *problem;
        return std::nullopt;
    }
    for (const auto &[at, k] : reuse)
        job.set.entries[at] = std::move(known->set.entries[k]);
    return job;
}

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
        TraceBlob blob = encode_trace_samples(trace);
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
    return QByteArray::fromStdString(
        entry_to_json(entry, false).dump(-1, ' ', false, DeviceMessage::error_handler_t::replace));
}

} // namespace

std::optional<QString> JobDatabase::add_entry(qint64 job, const InjectorEntry &entry, qint64 *entry_id)
{
    return in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        if (const auto refused = writable_job(job))
            return refused;
        QSqlQuery q(tx);
        q.prepare(QStringLiteral(
            "INSERT INTO entries (job_id, position, name, name_fold, time_ms, resistance, opening_current, "
            "opening_time, result) VALUES (?, (SELECT COALESCE(MAX(position), 0) + 1 FROM entries WHERE job_id = ?), "
            "?, ?, ?, ?, ?, ?, ?)"));
        for (const QVariant &v :
             {QVariant(job), QVariant(job), text_value(entry.name), text_value(fold(entry.name)),
              QVariant(entry.time.isValid() ? entry.time.toMSecsSinceEpoch() : now_ms()),
              number_or_null(entry.measurement.resistance), number_or_null(entry.measurement.opening_current),
              number_or_null(entry.measurement.opening_time), QVariant(result_json(entry))})
            q.addBindValue(v);
        if (!q.exec())
            return error_of(q);
        const qint64 id = q.lastInsertId().toLongLong();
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

std::optional<QString> JobDatabase::replace_entry(qint64 entry_id, const InjectorEntry &entry)
{
    return in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        QString error;
        const auto job = job_of_entry(tx, entry_id, error);
        if (!job)
            return error;
        if (const auto refused = writable_job(*job))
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
        return refresh_job_totals(*job);
    });
}

std::optional<QString> JobDatabase::rename_entry(qint64 entry_id, const QString &name)
{
    return in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        QString error;
        const auto job = job_of_entry(tx, entry_id, error);
        if (!job)
            return error;
        if (const auto refused = writable_job(*job))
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

std::optional<QString> JobDatabase::remove_entry(qint64 entry_id)
{
    return in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        QString error;
        const auto job = job_of_entry(tx, entry_id, error);
        if (!job)
            return error;
        if (const auto refused = writable_job(*job))
            return refused;
        QSqlQuery q(tx);
        q.prepare(QStringLiteral("DELETE FROM entries WHERE id = ?"));
        q.addBindValue(entry_id);
        if (!q.exec())
            return error_of(q);
        return refresh_job_totals(*job);
    });
}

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

std::optional<QString> JobDatabase::finish_job(qint64 job, qint64 &next_job)
{
    return in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        if (const auto refused = writable_job(job))
            return refused;
        QSqlQuery q(tx);
        const qint64 now = now_ms();
        q.prepare(QStringLiteral("UPDATE jobs SET finished_ms = ? WHERE id = ?"));
        q.addBindValue(now);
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
        q.prepare(QStringLiteral("INSERT INTO jobs (uuid, workshop, workshop_fold, tolerance_percent, created_ms) "
                                 "SELECT ?, workshop, workshop_fold, tolerance_percent, ? FROM jobs WHERE id = ?"));
        q.addBindValue(QUuid::createUuid().toString(QUuid::WithoutBraces));
        q.addBindValue(now);
        q.addBindValue(job);
        if (!q.exec())
            return error_of(q);
        next_job = q.lastInsertId().toLongLong();
        return std::nullopt;
    });
}

std::optional<QString> JobDatabase::set_stage(qint64 job, JobStage stage, qint64 follows_job)
{
    return in_transaction([&](QSqlDatabase &tx) -> std::optional<QString> {
        if (follows_job == job)
            return QStringLiteral("a job cannot follow itself");
        QSqlQuery q(tx);
        q.prepare(QStringLiteral("UPDATE jobs SET stage = ?, follows_job = ? WHERE id = ?"));
        q.addBindValue(int(stage));
        q.addBindValue(follows_job > 0 ? QVariant(follows_job) : QVariant(QMetaType(QMetaType::LongLong)));
        q.addBindValue(job);
        if (!q.exec())
            return error_of(q);
        if (q.numRowsAffected() != 1)
            return QStringLiteral("the job is no longer in the database");
        return std::nullopt;
    });
}

namespace {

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
        terms << QStringLiteral(
            "EXISTS (SELECT 1 FROM entries e WHERE e.job_id = jobs.id AND e.name_fold LIKE ? ESCAPE '\\')");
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
    return terms.isEmpty() ? QString() : QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
}

} // namespace

std::vector<JobSummary> JobDatabase::search(const JobQuery &query, int offset, int limit, QString &error)
{
    std::vector<JobSummary> out;
    QVariantList values;
    const QString where = where_of(query, values);
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT id, uuid, workshop, customer, note, tolerance_percent, created_ms, finished_ms, "
                             "entry_count, verdict, stage, follows_job FROM jobs") +
              where + QStringLiteral(" ORDER BY created_ms DESC, id DESC LIMIT ? OFFSET ?"));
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
        out.push_back(std::move(s));
    }
    return out;
}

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
    const char *column = value == ComparedValue::Resistance       ? "e.resistance"
                         : value == ComparedValue::OpeningCurrent ? "e.opening_current"
                                                                  : "e.opening_time";
    QSqlQuery q(QSqlDatabase::database(connection_, false));
    q.setForwardOnly(true);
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
