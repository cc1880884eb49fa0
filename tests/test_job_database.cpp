/*
 * Tests the job database against real SQLite files, with each case making its own temporary folder
 * so no state is shared between cases. Helpers build entries and evenly sampled traces, hash files
 * to prove they were left untouched, and read or write the file through a separate raw connection
 * that bypasses the database class. The same executable doubles as a writer process: main checks
 * for the writer flag before the test library starts. The concurrency cases launch copies of it
 * and inspect the shared file only after those copies have finished or been killed.
 */
#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <cstdio>

#include "core/clock.h"
#include "history/job_database.h"
#include "history/trace_blob.h"

// The job database against real SQLite files in temporary folders. Two of the cases run this
// program a second and third time as a writer (--writer), so that two processes really share the
// file and one can be killed between two writes.

namespace {

// Trace count per entry in unbounded writer mode; the killed-writer case checks every surviving
// entry has exactly this many.
constexpr int kWriterTraces = 4;
// Samples per writer trace, large enough that each commit takes a while, so a kill is likely to
// land inside one.
constexpr int kWriterSamples = 50'000;

// Builds an entry with the three measurement values and a fixed UTC time, so a loaded entry's time
// can be compared exactly with the one written.
InjectorEntry entry_with(const QString &name, double resistance, double current, double time)
{
    InjectorEntry e;
    e.name = name;
    e.measurement.resistance = resistance;
    e.measurement.opening_current = current;
    e.measurement.opening_time = time;
    e.time = QDateTime(QDate(2026, 12, 17), QTime(9, 0), Qt::UTC);
    return e;
}

// Evenly spaced trace: x steps by 2 microseconds and y is a sine of amplitude 12 that completes a
// cycle every 500·2π samples. For example, sample 1234 sits at x = 0.002468 s.
TraceSeries even_trace(const QString &kind, std::size_t n)
{
    TraceSeries t{kind, QStringLiteral("A"), {}, {}};
    t.xs.resize(n);
    t.ys.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        t.xs[i] = double(i) * 2e-6;
        t.ys[i] = std::sin(double(i) / 500.0) * 12.0;
    }
    return t;
}

// SHA-256 of the whole file, or an empty array when the file cannot be opened.
QByteArray file_hash(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Opens the database and, on failure, logs the reason from the opening record before returning the
// null pointer.
std::unique_ptr<JobDatabase> open_ok(const QString &path)
{
    JobDatabase::Opening opening;
    auto db = JobDatabase::open(path, opening);
    if (!db)
        qWarning() << "open failed:" << opening.problem;
    return db;
}

// Runs SQL straight on a file, as another program (or an older one) would.
bool run_sql(const QString &path, const QStringList &statements)
{
    // If the open fails, ok is false, so no statement runs and the function reports failure.
    bool ok = true;
    {
        // The connection name is fixed, so only one raw connection exists at a time; sql_answer
        // uses the same name and removes it the same way.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString &s : statements)
            if (ok && !q.exec(s)) {
                qWarning() << s << q.lastError().text();
                ok = false;
            }
        q.finish();
        db.close();
    }
    // The inner block destroys the connection and query objects first; removing a connection while
    // handles to it still live makes Qt warn that it is in use.
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return ok;
}

// Returns the first column of the first row as text. It returns an empty string if the open or the
// query fails, or if the query yields no rows.
QString sql_answer(const QString &path, const QString &statement)
{
    QString answer;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("raw"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery q(db);
            if (q.exec(statement) && q.next())
                answer = q.value(0).toString();
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("raw"));
    return answer;
}

// The writer: adds `count` entries (or until killed when count is 0) to the current job, each
// with four traces, and says "added N" after each change is committed.
int run_writer(const QStringList &args)
{
    // The arguments arrive with the program name already dropped: the writer flag, path, count and
    // tag, hence four or more.
    if (args.size() < 4)
        return 2;
    const QString path = args[1];
    const int count = args[2].toInt();
    const QString tag = args[3];
    JobDatabase::Opening opening;
    auto db = JobDatabase::open(path, opening);
    if (!db) {
        std::fprintf(stderr, "%s\n", qPrintable(opening.problem));
        return 1;
    }
    QString error;
    const auto job = db->current_job(error);
    if (!job) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Traces are added only in the unbounded mode used by the kill test. Counted runs write bare
    // entries, so the two concurrent writers finish quickly.
    const bool with_traces = count == 0;
    for (int n = 1; count == 0 || n <= count; ++n) {
        // Names run "tag 1", "tag 2", … and resistance is 1500 + n, so each entry is
        // distinguishable, e.g. entry 3 of writer A is "A 3" at 1503.
        InjectorEntry e = entry_with(QStringLiteral("%1 %2").arg(tag).arg(n), 1500 + n, 800, 400);
        if (with_traces)
            for (int t = 0; t < kWriterTraces; ++t)
                e.traces.push_back(even_trace(QStringLiteral("trace %1").arg(t), kWriterSamples));
        if (const auto failed = db->add_entry(*job, e)) {
            std::fprintf(stderr, "%s\n", qPrintable(*failed));
            return 1;
        }
        // The line is printed and flushed only after add_entry returns without error, so it never
        // runs ahead of what is committed.
        std::printf("added %d\n", n);
        std::fflush(stdout);
    }
    return 0;
}

// The schema the first version of the database had, as a program of that version wrote it.
const QStringList kSchemaOne = {
    QStringLiteral("CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)"),
    QStringLiteral("CREATE TABLE jobs (id INTEGER PRIMARY KEY, uuid TEXT NOT NULL UNIQUE, workshop TEXT NOT NULL "
                   "DEFAULT '', customer TEXT NOT NULL DEFAULT '', note TEXT NOT NULL DEFAULT '', workshop_fold TEXT "
                   "NOT NULL DEFAULT '', customer_fold TEXT NOT NULL DEFAULT '', tolerance_percent REAL NOT NULL, "
                   "created_ms INTEGER NOT NULL, finished_ms INTEGER, entry_count INTEGER NOT NULL DEFAULT 0, verdict "
                   "INTEGER NOT NULL DEFAULT 0)"),
    QStringLiteral(
        "CREATE TABLE entries (id INTEGER PRIMARY KEY AUTOINCREMENT, job_id INTEGER NOT NULL REFERENCES jobs(id) ON "
        "DELETE CASCADE, position INTEGER NOT NULL, revision INTEGER NOT NULL DEFAULT 1, name TEXT NOT "
        "NULL, name_fold TEXT NOT NULL, time_ms INTEGER NOT NULL, resistance REAL, opening_current REAL, "
        "opening_time REAL, result BLOB NOT NULL)"),
    QStringLiteral("CREATE TABLE traces (entry_id INTEGER NOT NULL REFERENCES entries(id) ON DELETE CASCADE, "
                   "position INTEGER NOT NULL, kind TEXT NOT NULL, unit TEXT NOT NULL, sample_count INTEGER NOT "
                   "NULL, samples BLOB NOT NULL, PRIMARY KEY (entry_id, position))"),
    QStringLiteral("CREATE INDEX entries_by_job ON entries (job_id, position)"),
    QStringLiteral("INSERT INTO meta VALUES ('schema_version', '1')"),
};

} // namespace

// A refusal's text in the failure message, found by the test library through the argument's type.
char *toString(const std::optional<QString> &error)
{
    // Prints an absent error as "(no error)" so a failed comparison with nullopt shows both sides;
    // the char buffer comes from QTest::toString, which the test library frees.
    return QTest::toString(error ? *error : QStringLiteral("(no error)"));
}

class TestJobDatabase : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs after every case, undoing the fixed clock that the search case installs.
    void cleanup() { clock_source::reset_for_tests(); }

    void new_database_is_created_in_wal_mode_with_foreign_keys()
    {
        QTemporaryDir dir;
        // The history subfolder does not exist in the fresh temporary folder, so a successful open
        // shows the missing folder is made.
        const QString path = dir.filePath(QStringLiteral("history/jobs.sqlite"));
        JobDatabase::Opening opening;
        auto db = JobDatabase::open(path, opening);
        QVERIFY(db);
        QCOMPARE(opening.status, JobDatabase::OpenStatus::Opened);
        // Read through a second connection: WAL mode is stored in the file, so a fresh connection
        // reporting "wal" proves it persisted.
        QCOMPARE(sql_answer(path, QStringLiteral("PRAGMA journal_mode")), QStringLiteral("wal"));
        QCOMPARE(sql_answer(path, QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'")),
                 QString::number(JobDatabase::kSchemaVersion));
        // Foreign keys on: removing an entry takes its traces with it.
        QString error;
        const auto job = db->current_job(error);
        QVERIFY(job);
        InjectorEntry e = entry_with(QStringLiteral("Cyl 1"), 1500, 800, 400);
        e.traces = {even_trace(QStringLiteral("current"), 10)};
        qint64 id = 0;
        // The id output parameter receives the new entry's row id, which remove_entry needs below.
        QCOMPARE(db->add_entry(*job, e, &id), std::nullopt);
        QCOMPARE(sql_answer(path, QStringLiteral("SELECT COUNT(*) FROM traces")), QStringLiteral("1"));
        QCOMPARE(db->remove_entry(id), std::nullopt);
        QCOMPARE(sql_answer(path, QStringLiteral("SELECT COUNT(*) FROM traces")), QStringLiteral("0"));
    }

    void older_schema_is_migrated_forward()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jobs.sqlite"));
        // Version-one tables with one job (id 7, entry_count 1) and one entry whose result column
        // holds the whole entry as JSON, the way that version stored it.
        QStringList old = kSchemaOne;
        old << QStringLiteral("INSERT INTO jobs (id, uuid, customer, customer_fold, tolerance_percent, created_ms, "
                              "entry_count, verdict) VALUES (7, 'a-b', 'Audi A4', 'audi a4', 10, 1765962000000, 1, 1)")
            << QStringLiteral("INSERT INTO entries (id, job_id, position, name, name_fold, time_ms, resistance, "
                              "result) VALUES (3, 7, 1, 'Cyl 1', 'cyl 1', 1765962000000, 1500, '{\"name\":\"Cyl "
                              "1\",\"measurement\":{\"resistance\":1500},\"pulse\":{\"state\":\"\",\"success\":0,"
                              "\"failed\":0,\"total\":0,\"errors\":[]},\"traces\":[],\"instrument\":{\"serial_"
                              "number\":\"\",\"firmware\":\"\",\"hardware\":\"\"},\"time\":\"2025-12-17T09:00:00."
                              "000Z\"}')");
        QVERIFY(run_sql(path, old));

        JobDatabase::Opening opening;
        auto db = JobDatabase::open(path, opening);
        QVERIFY(db);
        QCOMPARE(opening.status, JobDatabase::OpenStatus::Opened);
        // found_schema reports the version read from the meta table before migration, here the '1'
        // inserted by the old schema.
        QCOMPARE(opening.found_schema, 1);
        QCOMPARE(sql_answer(path, QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'")),
                 QString::number(JobDatabase::kSchemaVersion));
        QString error;
        const auto job = db->load_job(7, error);
        QVERIFY2(job, qPrintable(error));
        QCOMPARE(job->summary.job.customer, QStringLiteral("Audi A4"));
        // The migrated job has no stage row of its own yet and loads as JobStage::None.
        QCOMPARE(job->summary.stage, JobStage::None);
        QCOMPARE(job->set.entries.size(), std::size_t(1));
        QVERIFY(job->set.entries[0].measurement.resistance == DeviceMessage(1500));
        // What the new schema adds works on the migrated jobs.
        QCOMPARE(db->set_stage(7, JobStage::BeforeCleaning, 0), std::nullopt);
        QCOMPARE(db->load_job(7, error)->summary.stage, JobStage::BeforeCleaning);
    }

    void newer_schema_is_refused_and_left_untouched()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jobs.sqlite"));
        {
            auto db = open_ok(path);
            QVERIFY(db);
            QString error;
            // Asking for the current job makes the database create one, so the file has real
            // content before its version is raised.
            QVERIFY(db->current_job(error));
        }
        QVERIFY(run_sql(path, {QStringLiteral("UPDATE meta SET value = '99' WHERE key = 'schema_version'"),
                               QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)")}));
        const QByteArray before = file_hash(path);
        const QStringList files_before = QDir(dir.path()).entryList(QDir::Files);

        JobDatabase::Opening opening;
        // A newer version must be refused outright, with no migration and no setting aside.
        QVERIFY(!JobDatabase::open(path, opening));
        QCOMPARE(opening.status, JobDatabase::OpenStatus::NewerSchema);
        QCOMPARE(opening.found_schema, 99);
        QVERIFY2(opening.problem.contains(QStringLiteral("newer program")), qPrintable(opening.problem));
        QCOMPARE(file_hash(path), before);
        // Nothing set aside, nothing created beside it but SQLite's own shared-memory index.
        QStringList files_after = QDir(dir.path()).entryList(QDir::Files);
        // SQLite may create or remove its WAL and shared-memory files just by opening, so both
        // lists drop them before comparing.
        files_after.removeAll(QStringLiteral("jobs.sqlite-shm"));
        files_after.removeAll(QStringLiteral("jobs.sqlite-wal"));
        QStringList expected = files_before;
        expected.removeAll(QStringLiteral("jobs.sqlite-shm"));
        expected.removeAll(QStringLiteral("jobs.sqlite-wal"));
        QCOMPARE(files_after, expected);
    }

    void damaged_database_is_set_aside_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QByteArray>("bytes");
        // No statements: the bytes alone become a plain-text file where the database should be.
        QTest::newRow("text file") << QStringList() << QByteArray("injector,ohm\nCyl 1,1.5\n");
        // A real database whose first 100 bytes, the SQLite header, are overwritten with 0xff; the
        // rest of the file stays as written.
        QTest::newRow("header overwritten")
            << QStringList{QStringLiteral("CREATE TABLE t (x)")} << QByteArray(100, '\xff');
        // A valid SQLite file holding none of the expected tables.
        QTest::newRow("another program's database")
            << QStringList{QStringLiteral("CREATE TABLE customers (name TEXT)")} << QByteArray();
    }

    void damaged_database_is_set_aside()
    {
        QFETCH(QStringList, statements);
        QFETCH(QByteArray, bytes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jobs.sqlite"));
        if (!statements.isEmpty())
            QVERIFY(run_sql(path, statements << QStringLiteral("PRAGMA journal_mode = DELETE")));
        if (!bytes.isEmpty()) {
            QFile f(path);
            // ReadWrite does not truncate, so only the leading bytes are replaced; for a missing
            // file it creates one holding just the bytes.
            QVERIFY(f.open(QIODevice::ReadWrite));
            f.write(bytes);
        }
        const QByteArray original = file_hash(path);

        JobDatabase::Opening opening;
        auto db = JobDatabase::open(path, opening);
        QVERIFY2(db, qPrintable(opening.problem));
        QCOMPARE(opening.status, JobDatabase::OpenStatus::SetAside);
        QVERIFY(!opening.problem.isEmpty());
        QVERIFY(opening.set_aside_path.contains(QStringLiteral("jobs.damaged-")));
        // The set-aside copy must be byte-for-byte the file as it was before opening.
        QCOMPARE(file_hash(opening.set_aside_path), original);
        // The new database works.
        QString error;
        const auto job = db->current_job(error);
        QVERIFY2(job, qPrintable(error));
        QCOMPARE(db->add_entry(*job, entry_with(QStringLiteral("Cyl 1"), 1, 2, 3)), std::nullopt);
    }

    void a_folder_in_its_place_is_reported_and_left()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jobs.sqlite"));
        // mkpath turns the database path itself into a directory.
        QVERIFY(QDir().mkpath(path));
        JobDatabase::Opening opening;
        QVERIFY(!JobDatabase::open(path, opening));
        QCOMPARE(opening.status, JobDatabase::OpenStatus::Failed);
        QVERIFY(!opening.problem.isEmpty());
        // Unlike a damaged file, a directory is neither moved nor replaced; it is still there
        // after the failed open.
        QVERIFY(QFileInfo(path).isDir());
    }

    void entries_are_kept_with_their_traces()
    {
        QTemporaryDir dir;
        auto db = open_ok(dir.filePath(QStringLiteral("jobs.sqlite")));
        QVERIFY(db);
        QString error;
        const qint64 job = *db->current_job(error);
        InjectorEntry a = entry_with(QStringLiteral("Pihusti 1"), 1520, 830, 412.5);
        a.measurement.type = "solenoid";
        a.pulse.success = 95;
        a.pulse.errors = {{QStringLiteral("short_circuit"), 3}};
        a.instrument = {QStringLiteral("VL2-0042"), QStringLiteral("1.4.2"), QStringLiteral("C")};
        // Unevenly spaced x values (gaps of 10, 20 and 40 µs), checked exactly below so any
        // storage that assumes even spacing would fail.
        TraceSeries uneven{QStringLiteral("voltage"), QStringLiteral("V"), {0.0, 1e-5, 3e-5, 7e-5}, {13.8, 0, -40, 1}};
        // 330,000 samples span x from 0 to 0.659998 s.
        a.traces = {even_trace(QStringLiteral("current"), 330'000), uneven};
        qint64 a_id = 0;
        QCOMPARE(db->add_entry(job, a, &a_id), std::nullopt);
        qint64 b_id = 0;
        // The non-ASCII name checks that text survives storage in Unicode.
        QCOMPARE(db->add_entry(job, entry_with(QStringLiteral("Форсунка 2"), 1600, 900, 500), &b_id), std::nullopt);
        QCOMPARE(db->update_job(job, JobInfo{QStringLiteral("Ülo"), QStringLiteral("Škoda"), QStringLiteral("n")}, 7.5),
                 std::nullopt);

        auto loaded = db->load_job(job, error);
        QVERIFY2(loaded, qPrintable(error));
        QCOMPARE(loaded->set.job.customer, QStringLiteral("Škoda"));
        QCOMPARE(loaded->set.tolerance_percent, 7.5);
        QCOMPARE(loaded->set.entries.size(), std::size_t(2));
        const InjectorEntry &got = loaded->set.entries[0];
        QCOMPARE(got.name, a.name);
        QVERIFY(got.measurement.type == a.measurement.type);
        QCOMPARE(got.pulse.errors, a.pulse.errors);
        QCOMPARE(got.instrument, a.instrument);
        QCOMPARE(got.time, a.time);
        QCOMPARE(got.traces.size(), std::size_t(2));
        QCOMPARE(got.traces[0].xs.size(), std::size_t(330'000));
        // Checks the first, a middle and the last sample: x within 1e-12, y at float precision
        // only, which is all the comparison demands.
        for (std::size_t i : {std::size_t(0), std::size_t(1234), std::size_t(329'999)}) {
            QVERIFY(std::abs(got.traces[0].xs[i] - a.traces[0].xs[i]) < 1e-12);
            QCOMPARE(float(got.traces[0].ys[i]), float(a.traces[0].ys[i]));
        }
        QCOMPARE(got.traces[1].xs, uneven.xs);
        QCOMPARE(got.traces[1].kind, QStringLiteral("voltage"));

        // Rename, replace and remove keep the order; entries not changed are taken from the known job.
        QCOMPARE(db->rename_entry(b_id, QStringLiteral("Left 2")), std::nullopt);
        InjectorEntry c = entry_with(QStringLiteral("Pihusti 1"), 1700, 830, 412.5);
        QCOMPARE(db->replace_entry(a_id, c), std::nullopt);
        // Passing the earlier load lets load_job reuse entries that did not change. The renamed
        // and replaced entries must still come back fresh.
        auto again = db->load_job(job, error, &*loaded);
        QVERIFY(again);
        // The replacement entry had no traces, so the old entry's two traces must be gone, not
        // carried over.
        QCOMPARE(again->set.entries[0].traces.size(), std::size_t(0));
        QVERIFY(again->set.entries[0].measurement.resistance == DeviceMessage(1700));
        QCOMPARE(again->set.entries[1].name, QStringLiteral("Left 2"));
        QCOMPARE(db->remove_entry(a_id), std::nullopt);
        // entry_ids lists the job's entries in order; only the renamed one remains.
        QCOMPARE(db->load_job(job, error)->entry_ids, std::vector<qint64>{b_id});
    }

    void a_trace_over_the_bound_keeps_its_extremes()
    {
        // One million samples, beyond the stored bound, covering x from 0 to 1.999998 s.
        TraceSeries long_trace = even_trace(QStringLiteral("current"), 1'000'000);
        // ±99 lies outside the sine's ±12 range, so the reduced trace's maximum and minimum can
        // only come from keeping these two samples.
        long_trace.ys[777'777] = 99.0;
        long_trace.ys[123'456] = -99.0;
        const TraceBlob blob = encode_trace_samples(long_trace);
        QVERIFY(blob.sample_count <= kMaxStoredTraceSamples);
        // The stored count must stay above half the bound, so reduction keeps real detail and does
        // not collapse the trace.
        QVERIFY(blob.sample_count > kMaxStoredTraceSamples / 2);
        TraceSeries back;
        QVERIFY(decode_trace_samples(blob.bytes, back));
        QCOMPARE(*std::max_element(back.ys.begin(), back.ys.end()), 99.0);
        QCOMPARE(*std::min_element(back.ys.begin(), back.ys.end()), -99.0);
        // The last x survives within 1e-9, so the reduced trace still spans the full duration.
        QVERIFY(std::abs(back.xs.back() - long_trace.xs.back()) < 1e-9);
        // Anything else is refused, never read past its end.
        QVERIFY(!decode_trace_samples(blob.bytes.left(blob.bytes.size() - 1), back));
        QVERIFY(!decode_trace_samples(QByteArray("VTR1\xff\xff\xff\xff\x01", 9), back));
    }

    void finished_job_is_read_only_and_the_next_one_keeps_the_workshop()
    {
        QTemporaryDir dir;
        auto db = open_ok(dir.filePath(QStringLiteral("jobs.sqlite")));
        QVERIFY(db);
        QString error;
        const qint64 job = *db->current_job(error);
        // The bench named after the job began is the one that finished it.
        db->set_bench(QStringLiteral("Bench 2"));
        qint64 entry = 0;
        QCOMPARE(db->add_entry(job, entry_with(QStringLiteral("Cyl 1"), 1, 2, 3), &entry), std::nullopt);
        QCOMPARE(db->update_job(job, JobInfo{QStringLiteral("Ülo"), QStringLiteral("Audi"), QString()}, 5.0),
                 std::nullopt);
        qint64 next = 0;
        // finish_job writes the id of the job it starts into next, which becomes the current job.
        QCOMPARE(db->finish_job(job, next), std::nullopt);
        QVERIFY(next != job);
        QCOMPARE(*db->current_job(error), next);
        auto fresh = db->load_job(next, error);
        // The new job keeps the workshop and tolerance but starts with an empty customer and no
        // entries.
        QCOMPARE(fresh->set.job.workshop, QStringLiteral("Ülo"));
        QVERIFY(fresh->set.job.customer.isEmpty());
        QCOMPARE(fresh->set.tolerance_percent, 5.0);
        QVERIFY(fresh->set.entries.empty());
        QCOMPARE(fresh->summary.bench, QStringLiteral("Bench 2"));
        // A freshly started job has no valid sent time.
        QVERIFY(!fresh->summary.sent.isValid());

        // All five calls run in order while the list is built; each targets the finished job or
        // its entry and must fail with a message mentioning that it is finished.
        for (const auto &refused : {db->add_entry(job, entry_with(QStringLiteral("Cyl 2"), 1, 2, 3)),
                                    db->rename_entry(entry, QStringLiteral("x")), db->remove_entry(entry),
                                    db->update_job(job, JobInfo{}, 10.0), db->finish_job(job, next)})
            QVERIFY(refused && refused->contains(QStringLiteral("finished")));
        auto kept = db->load_job(job, error);
        QCOMPARE(kept->set.entries.size(), std::size_t(1));
        QVERIFY(kept->summary.finished.isValid());
        QCOMPARE(kept->set.job.customer, QStringLiteral("Audi"));
        QCOMPARE(kept->summary.bench, QStringLiteral("Bench 2"));
        // Only the finished job waits for the server.
        QCOMPARE(db->unsent_jobs(error), std::vector<QString>{kept->summary.uuid});
    }

    void set_file_is_imported_once_and_kept()
    {
        QTemporaryDir dir;
        const QString set_file = dir.filePath(QStringLiteral("test_set.json"));
        TestSet set;
        set.job = {QStringLiteral("Ülo"), QStringLiteral("Audi A4"), QStringLiteral("note")};
        set.tolerance_percent = 8.0;
        set.entries = {entry_with(QStringLiteral("Cyl 1"), 1500, 800, 400),
                       entry_with(QStringLiteral("Cyl 2"), 1510, 810, 410)};
        set.entries[0].traces = {even_trace(QStringLiteral("current"), 100)};
        // save_test_set writes the set file that the import then reads.
        QCOMPARE(save_test_set(set_file, set), std::nullopt);
        const QByteArray original = file_hash(set_file);

        auto db = open_ok(dir.filePath(QStringLiteral("jobs.sqlite")));
        const JobDatabase::Import first = db->import_set_file_once(set_file);
        QVERIFY(first.imported);
        QCOMPARE(first.problem, std::nullopt);
        // The import must leave the set file itself unchanged.
        QCOMPARE(file_hash(set_file), original);
        QString error;
        auto job = db->load_job(*db->current_job(error), error);
        QCOMPARE(job->set.job, set.job);
        QCOMPARE(job->set.tolerance_percent, 8.0);
        QCOMPARE(job->set.entries.size(), std::size_t(2));
        QCOMPARE(job->set.entries[0].traces.size(), std::size_t(1));

        // A second import of the same file adds nothing: the flag is false and the current job
        // still holds two entries.
        const JobDatabase::Import second = db->import_set_file_once(set_file);
        QVERIFY(!second.imported);
        QCOMPARE(db->load_job(*db->current_job(error), error)->set.entries.size(), std::size_t(2));
    }

    void damaged_set_file_is_set_aside_on_import()
    {
        QTemporaryDir dir;
        const QString set_file = dir.filePath(QStringLiteral("test_set.json"));
        QFile f(set_file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file is cut off in the middle of a key, so it is not valid JSON.
        f.write("{\"format\": \"velora-test-set\", \"entr");
        f.close();
        auto db = open_ok(dir.filePath(QStringLiteral("jobs.sqlite")));
        const JobDatabase::Import import = db->import_set_file_once(set_file);
        QVERIFY(!import.imported);
        QVERIFY(import.problem);
        // A file that cannot be parsed is moved to set_aside_path and reported, not imported.
        QVERIFY(QFileInfo::exists(import.set_aside_path));
    }

    void search_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("workshop");
        QTest::addColumn<QString>("injector");
        QTest::addColumn<int>("from_day");
        QTest::addColumn<int>("until_day");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QStringList>("expected");
        // Jobs (customer, workshop, day of December, injectors): see the test.
        QTest::newRow("all, newest first") << QString() << QString() << QString() << 0 << 0 << -1
                                           << QStringList{"Volvo V70", "ŠKODA Octavia", "Audi A4 100%", "Audi A6"};
        // Lower-case input with an accented letter finds the upper-case customer, so case folding
        // goes beyond ASCII.
        QTest::newRow("customer, any case, any part")
            << QStringLiteral("škoda") << QString() << QString() << 0 << 0 << -1 << QStringList{"ŠKODA Octavia"};
        // In SQL LIKE, % matches anything; here it must match only itself, leaving just the one
        // customer that contains it.
        QTest::newRow("customer with a pattern character taken literally")
            << QStringLiteral("100%") << QString() << QString() << 0 << 0 << -1 << QStringList{"Audi A4 100%"};
        // Matches two workshops that differ only in case.
        QTest::newRow("workshop") << QString() << QStringLiteral("tartu") << QString() << 0 << 0 << -1
                                  << QStringList{"Volvo V70", "Audi A6"};
        // Two spaces and lower case still find the single-spaced, capitalised injector name.
        QTest::newRow("injector name") << QString() << QString() << QStringLiteral("left  bank") << 0 << 0 << -1
                                       << QStringList{"Audi A4 100%"};
        // From day 2 to day 4 keeps the jobs made on days 2 and 3.
        QTest::newRow("date range") << QString() << QString() << QString() << 2 << 4 << -1
                                    << QStringList{"ŠKODA Octavia", "Audi A4 100%"};
        // Only that job has an entry far from the others, 3000 against 1500, with a tolerance of
        // 10.
        QTest::newRow("outside the tolerance") << QString() << QString() << QString() << 0 << 0
                                               << int(JobVerdict::OutsideTolerance) << QStringList{"Audi A4 100%"};
        // The job with no entries is the only one without results.
        QTest::newRow("no results") << QString() << QString() << QString() << 0 << 0 << int(JobVerdict::NoResults)
                                    << QStringList{"Volvo V70"};
        // Customer and workshop filters combine, so only the one job matching both remains.
        QTest::newRow("together") << QStringLiteral("audi") << QStringLiteral("tartu") << QString() << 0 << 0 << -1
                                  << QStringList{"Audi A6"};
    }

    void search()
    {
        QFETCH(QString, customer);
        QFETCH(QString, workshop);
        QFETCH(QString, injector);
        QFETCH(int, from_day);
        QFETCH(int, until_day);
        QFETCH(int, verdict);
        QFETCH(QStringList, expected);

        QTemporaryDir dir;
        auto db = open_ok(dir.filePath(QStringLiteral("jobs.sqlite")));
        const auto day = [](int d) { return QDateTime(QDate(2026, 12, d), QTime(12, 0), Qt::UTC); };
        struct Made
        {
            const char *customer;
            const char *workshop;
            int day;
            std::vector<InjectorEntry> entries;
        };
        const std::vector<Made> jobs = {
            {"Audi A6", "Tartu Diesel", 1, {entry_with("Cyl 1", 1500, 800, 400), entry_with("Cyl 2", 1510, 800, 400)}},
            {"Audi A4 100%",
             "Ülo",
             2,
             {entry_with("Left bank 1", 1500, 800, 400), entry_with("Cyl 2", 3000, 800, 400)}},
            {"ŠKODA Octavia", "Ülo", 3, {entry_with("Cyl 1", 1500, 800, 400)}},
            {"Volvo V70", "TARTU Diesel", 5, {}},
        };
        QString error;
        qint64 id = 0;
        qint64 next = 0;
        for (const Made &m : jobs) {
            // Finishing a job starts the next one, so the clock is set before.
            const double seconds = double(day(m.day).toMSecsSinceEpoch()) / 1000.0;
            clock_source::set_for_tests({[seconds] { return seconds; }, {}, {}});
            if (id) {
                // Finishing the previous job here starts the new one under this job's day, as the
                // existing comment requires.
                QCOMPARE(db->finish_job(id, next), std::nullopt);
                id = next;
            } else {
                id = *db->current_job(error);
            }
            for (const InjectorEntry &e : m.entries)
                QCOMPARE(db->add_entry(id, e), std::nullopt);
            QCOMPARE(
                db->update_job(id, JobInfo{QString::fromUtf8(m.workshop), QString::fromUtf8(m.customer), {}}, 10.0),
                std::nullopt);
        }
        // Finishes the last job too; the empty job this starts is excluded by finished_only below.
        QCOMPARE(db->finish_job(id, next), std::nullopt);

        JobQuery query;
        query.customer = customer;
        query.workshop = workshop;
        query.injector = injector;
        if (from_day)
            query.from = day(from_day);
        if (until_day)
            query.until = day(until_day);
        if (verdict >= 0)
            query.verdict = JobVerdict(verdict);
        query.finished_only = true;
        QStringList found;
        for (const JobSummary &s : db->search(query, 0, 100, error))
            found << s.job.customer;
        QCOMPARE(found, expected);
        // count must agree with the length of the unpaged search for the same query.
        QCOMPARE(db->count(query, error), int(expected.size()));
        // Paging: one at a time gives the same list.
        QStringList paged;
        // Ten single-row pages cover every expected list; pages past the end return nothing.
        for (int offset = 0; offset < 10; ++offset)
            for (const JobSummary &s : db->search(query, offset, 1, error))
                paged << s.job.customer;
        QCOMPARE(paged, expected);
    }

    void two_programs_add_at_once_and_both_are_kept()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jobs.sqlite"));
        {
            auto db = open_ok(path);
            QString error;
            QVERIFY(db->current_job(error));
        }
        constexpr int kEach = 40;
        QProcess first;
        QProcess second;
        first.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--writer"), path, QString::number(kEach), QStringLiteral("A")});
        second.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--writer"), path, QString::number(kEach), QStringLiteral("B")});
        // Both writers are awaited before their exit codes are read; stderr carries each writer's
        // failure message.
        QVERIFY(first.waitForFinished(120000));
        QVERIFY(second.waitForFinished(120000));
        QVERIFY2(first.exitCode() == 0, first.readAllStandardError().constData());
        QVERIFY2(second.exitCode() == 0, second.readAllStandardError().constData());

        auto db = open_ok(path);
        QString error;
        auto job = db->load_job(*db->current_job(error), error);
        QVERIFY2(job, qPrintable(error));
        QCOMPARE(job->set.entries.size(), std::size_t(2 * kEach));
        QStringList names;
        for (const InjectorEntry &e : job->set.entries)
            names << e.name;
        for (const QString tag : {QStringLiteral("A"), QStringLiteral("B")})
            for (int n = 1; n <= kEach; ++n)
                QVERIFY2(names.count(QStringLiteral("%1 %2").arg(tag).arg(n)) == 1, qPrintable(tag));
        // The stored entry count must agree with the entries actually present.
        QCOMPARE(job->summary.entry_count, 2 * kEach);
    }

    void a_writer_killed_between_writes_leaves_whole_entries()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("jobs.sqlite"));
        QProcess writer;
        // A count of 0 makes the writer loop with traces until it is killed.
        writer.start(QCoreApplication::applicationFilePath(),
                     {QStringLiteral("--writer"), path, QStringLiteral("0"), QStringLiteral("K")});
        // Killed while it writes on: after its third commit, somewhere in a later one.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(path) &&
                                     sql_answer(path, QStringLiteral("SELECT COUNT(*) FROM entries")).toInt() >= 3,
                                 60000);
        writer.kill();
        QVERIFY(writer.waitForFinished(10000));

        // Checked on the raw file before the database class opens it, so no repair by the class
        // can hide damage.
        QCOMPARE(sql_answer(path, QStringLiteral("PRAGMA integrity_check")), QStringLiteral("ok"));
        auto db = open_ok(path);
        QVERIFY(db);
        QString error;
        auto job = db->load_job(*db->current_job(error), error);
        QVERIFY2(job, qPrintable(error));
        QVERIFY(job->set.entries.size() >= 3);
        for (std::size_t i = 0; i < job->set.entries.size(); ++i) {
            const InjectorEntry &e = job->set.entries[i];
            // Surviving entries are numbered 1, 2, 3… with no gap, so the entry being written at
            // the kill is either whole or absent.
            QCOMPARE(e.name, QStringLiteral("K %1").arg(i + 1));
            QCOMPARE(e.traces.size(), std::size_t(kWriterTraces));
            for (const TraceSeries &t : e.traces)
                QCOMPARE(t.ys.size(), std::size_t(kWriterSamples));
        }
        QCOMPARE(job->summary.entry_count, int(job->set.entries.size()));
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    // The writer flag is handled before the test library sees the arguments. mid(1) drops the
    // program name, so run_writer receives the flag first.
    if (argc > 1 && qstrcmp(argv[1], "--writer") == 0)
        return run_writer(app.arguments().mid(1));
    TestJobDatabase test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "test_job_database.moc"
