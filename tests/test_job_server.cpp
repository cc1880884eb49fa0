/*
 * Runs the shared job database against a real PostgreSQL server that one PostgresServer starts in
 * initTestCase and stops in cleanupTestCase, with each test working in a fresh database from
 * new_database so that no test sees another's jobs. The helpers finish_jobs and open_local fill
 * local SQLite job databases with finished jobs. The tests then send those jobs with
 * JobDatabase::send_job or a JobSender. Sql opens its own QPSQL connection, apart from
 * JobDatabase, so the tests can check what actually reached the server, and server_contents and
 * expected_contents turn that into lines that can be compared. The sender test stops and restarts
 * the shared server, and later tests rely on it being started again.
 */
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

#include "history/job_database.h"
#include "history/job_sender.h"
#include "history/job_server.h"
#include "history/job_sql.h"
#include "postgres_server.h"

// The shared job database against a real PostgreSQL server, which this test starts in a
// temporary folder on 127.0.0.1 and a free port (support/postgres_server.h), and stops and
// starts again in the middle of sending.

namespace {

// Runs statements on one of the server's databases as the program's user.
class Sql
{
public:
    // Each instance registers a Qt connection named after its database, so only one may exist per
    // database at a time; the tests scope each Sql in a block before they make another.
    Sql(const PostgresServer &server, const QString &database) : name_(QStringLiteral("raw-%1").arg(database))
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
        // Only the host, port, user and password are taken from the settings; no bench is given.
        const JobServerSettings s = server.settings(database);
        db.setHostName(s.host);
        db.setPort(s.port);
        db.setDatabaseName(database);
        db.setUserName(s.user);
        db.setPassword(s.password);
        // A failed open only warns; exec and rows then fail on the closed connection and report
        // that through their own warnings and results.
        if (!db.open())
            qWarning() << "raw connection:" << db.lastError().text();
    }
    ~Sql()
    {
        // The connection is closed and the temporary handle released before removeDatabase, so the
        // name is not still in use when it is removed.
        QSqlDatabase::database(name_, false).close();
        QSqlDatabase::removeDatabase(name_);
    }
    // On failure it logs the statement with the server's error, so a failing
    // QVERIFY(sql.exec(...)) shows why it failed.
    bool exec(const QString &statement)
    {
        QSqlQuery q(QSqlDatabase::database(name_, false));
        if (q.exec(statement))
            return true;
        qWarning() << statement << q.lastError().text();
        return false;
    }
    // The rows of a query, each one line of its values joined by "|".
    QStringList rows(const QString &statement)
    {
        QStringList out;
        QSqlQuery q(QSqlDatabase::database(name_, false));
        if (!q.exec(statement)) {
            qWarning() << statement << q.lastError().text();
            // A failed query yields the single line "(failed)", so a comparison with expected rows
            // fails visibly instead of matching an empty list.
            return {QStringLiteral("(failed)")};
        }
        while (q.next()) {
            QStringList values;
            for (int c = 0; c < q.record().count(); ++c)
                values << q.value(c).toString();
            out << values.join(QLatin1Char('|'));
        }
        return out;
    }
    QString answer(const QString &statement)
    {
        const QStringList r = rows(statement);
        // Gives the first line only, or an empty QString when there are no rows; for example, a
        // COUNT(*) query gives "7".
        return r.isEmpty() ? QString() : r.front();
    }

private:
    QString name_;
};

// Builds one injector with a "current" and a "voltage" trace of `samples` points each, with xs
// spaced 2e-6 apart and ys equal to sin(i/300 + resistance). For samples = 3 the xs are {0, 2e-6,
// 4e-6}. Because the resistance is part of the sine, injectors with different resistances get
// different samples.
InjectorEntry entry_with(const QString &name, double resistance, int samples)
{
    InjectorEntry e;
    e.name = name;
    e.measurement.resistance = resistance;
    e.measurement.opening_current = 800.0;
    e.measurement.opening_time = 400.0;
    e.time = QDateTime(QDate(2026, 12, 17), QTime(9, 0), Qt::UTC);
    // Two traces per entry, which is why expected_contents expects twice as many traces as
    // entries.
    for (const char *kind : {"current", "voltage"}) {
        TraceSeries t{QString::fromLatin1(kind), QStringLiteral("A"), {}, {}};
        for (int i = 0; i < samples; ++i) {
            t.xs.push_back(double(i) * 2e-6);
            t.ys.push_back(std::sin(double(i) / 300.0 + resistance));
        }
        e.traces.push_back(std::move(t));
    }
    return e;
}

// Finishes `count` jobs of `entries` injectors each in `db` and gives their uuids, oldest first.
QStringList finish_jobs(JobDatabase &db, const QString &customer, int count, int entries, int samples)
{
    QStringList uuids;
    QString error;
    // Each pass fills the database's current job and finishes it, so the next current_job call
    // gives a new job.
    for (int j = 0; j < count; ++j) {
        const auto job = db.current_job(error);
        // update_job, add_entry and finish_job count as failed when their result tests true. Any
        // failure returns an empty list, which the callers' size checks catch. Customers are
        // numbered, so the prefix "Car " gives "Car 0", "Car 1" and so on.
        if (!job || db.update_job(*job, JobInfo{QStringLiteral("Garage"), customer + QString::number(j), {}}, 5.0))
            return {};
        for (int e = 0; e < entries; ++e)
            if (db.add_entry(*job, entry_with(QStringLiteral("Cyl %1").arg(e + 1), 1000 + j * 10 + e, samples)))
                return {};
        // The uuid is read from the loaded job before it is finished.
        uuids << db.load_job(*job, error)->summary.uuid;
        // finish_job fills next as an out-parameter; its value is not used here.
        qint64 next = 0;
        if (db.finish_job(*job, next))
            return {};
    }
    return uuids;
}

// Returns null, after a warning carrying the opening problem, when the file cannot be opened;
// callers QVERIFY the pointer.
std::unique_ptr<JobDatabase> open_local(const QString &path, const QString &bench)
{
    JobDatabase::Opening opening;
    auto db = JobDatabase::open(path, opening);
    if (!db)
        qWarning() << "local:" << opening.problem;
    else
        db->set_bench(bench);
    return db;
}

// What the server holds of its jobs: per job, its bench and how many entries and traces it has.
QStringList server_contents(Sql &sql)
{
    // Each job gives uuid|bench|stored entry_count|counted entries|counted traces, so the stored
    // count must agree with the rows actually written. Ordering by uuid makes the result
    // comparable with a sorted uuid list.
    return sql.rows(
        QStringLiteral("SELECT j.uuid, j.bench, j.entry_count, (SELECT COUNT(*) FROM entries e WHERE e.job_id = j.id), "
                       "(SELECT COUNT(*) FROM traces t JOIN entries e ON e.id = t.entry_id WHERE e.job_id = j.id) "
                       "FROM jobs j ORDER BY j.uuid"));
}

QStringList expected_contents(const QStringList &uuids, const QString &bench, int entries)
{
    QStringList out;
    for (const QString &uuid : uuids)
        out << QStringLiteral("%1|%2|%3|%3|%4").arg(uuid, bench).arg(entries).arg(entries * 2);
    return out;
}

} // namespace

// Lets QCOMPARE print a std::optional<QString> error. An empty optional shows as "(no error)", so
// a failed comparison with std::nullopt shows the actual message.
char *toString(const std::optional<QString> &error)
{
    return QTest::toString(error ? *error : QStringLiteral("(no error)"));
}

class TestJobServer : public QObject
{
    Q_OBJECT

private:
    PostgresServer server_;
    // Holds the local SQLite files of every test; file names keep apart tests that would otherwise
    // share a file.
    QTemporaryDir dir_;

    QString new_database() { return server_.create_database(); }

private Q_SLOTS:
    // A QSKIP here skips every test in the case. start_first_time returns an empty string on
    // success; on failure the server log is appended to its message.
    void initTestCase()
    {
        if (postgres_program(QStringLiteral("initdb")).isEmpty())
            QSKIP("initdb is not installed (Debian's postgresql package; scripts/deps.sh installs it)");
        QVERIFY2(QSqlDatabase::isDriverAvailable(QStringLiteral("QPSQL")),
                 "Qt's PostgreSQL driver is missing (libqt6sql6-psql)");
        const QString problem = server_.start_first_time();
        QVERIFY2(problem.isEmpty(), qPrintable(problem + server_.log()));
    }

    // The result of the stop is ignored, because nothing remains to be checked.
    void cleanupTestCase() { server_.stop(QStringLiteral("fast")); }

    // TLS is required of every server but this computer itself.
    void tls_is_required_away_from_this_computer_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("required");
        QTest::newRow("name") << QStringLiteral("db.workshop.example") << true;
        QTest::newRow("address") << QStringLiteral("192.168.1.20") << true;
        QTest::newRow("other loopback") << QStringLiteral("127.0.0.2") << true;
        // Surrounding spaces and mixed case still count as this computer.
        QTest::newRow("localhost") << QStringLiteral(" LocalHost ") << false;
        QTest::newRow("127.0.0.1") << QStringLiteral("127.0.0.1") << false;
        QTest::newRow("::1") << QStringLiteral("::1") << false;
        QTest::newRow("[::1]") << QStringLiteral("[::1]") << false;
    }
    void tls_is_required_away_from_this_computer()
    {
        QFETCH(QString, host);
        QFETCH(bool, required);
        JobServerSettings s;
        s.host = host;
        QCOMPARE(job_server::is_this_computer(host), !required);
        // The options form one ";"-separated string; the connect timeout is expected for every
        // host.
        const QStringList options = job_server::connect_options(s).split(QLatin1Char(';'));
        QCOMPARE(options.contains(QStringLiteral("sslmode=require")), required);
        QVERIFY(options.contains(QStringLiteral("connect_timeout=%1").arg(job_server::kConnectTimeoutSeconds)));
    }

    void an_older_schema_on_the_server_is_migrated_forward()
    {
        const QString name = new_database();
        QVERIFY(!name.isEmpty());
        {
            // The first schema as the first version would have made it on the server.
            Sql sql(server_, name);
            // The statements are written in the local dialect (AUTOINCREMENT, BLOB) and run
            // through job_sql::in_dialect for Postgres before execution. finished_ms is above
            // 2^32, which tests the width of the time columns after migration.
            for (const char *statement :
                 {"CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT NOT NULL)",
                  "CREATE TABLE jobs (id INTEGER PRIMARY KEY, uuid TEXT NOT NULL UNIQUE, workshop TEXT NOT NULL "
                  "DEFAULT '', customer TEXT NOT NULL DEFAULT '', note TEXT NOT NULL DEFAULT '', workshop_fold TEXT "
                  "NOT NULL DEFAULT '', customer_fold TEXT NOT NULL DEFAULT '', tolerance_percent REAL NOT NULL, "
                  "created_ms INTEGER NOT NULL, finished_ms INTEGER, entry_count INTEGER NOT NULL DEFAULT 0, verdict "
                  "INTEGER NOT NULL DEFAULT 0)",
                  "CREATE TABLE entries (id INTEGER PRIMARY KEY AUTOINCREMENT, job_id INTEGER NOT NULL REFERENCES "
                  "jobs(id) ON DELETE CASCADE, position INTEGER NOT NULL, revision INTEGER NOT NULL DEFAULT 1, name "
                  "TEXT NOT NULL, name_fold TEXT NOT NULL, time_ms INTEGER NOT NULL, resistance REAL, opening_current "
                  "REAL, opening_time REAL, result BLOB NOT NULL)",
                  "CREATE TABLE traces (entry_id INTEGER NOT NULL REFERENCES entries(id) ON DELETE CASCADE, position "
                  "INTEGER NOT NULL, kind TEXT NOT NULL, unit TEXT NOT NULL, sample_count INTEGER NOT NULL, samples "
                  "BLOB NOT NULL, PRIMARY KEY (entry_id, position))",
                  "CREATE INDEX entries_by_job ON entries (job_id, position)",
                  "INSERT INTO meta VALUES ('schema_version', '1')",
                  "INSERT INTO jobs (uuid, customer, customer_fold, tolerance_percent, created_ms, finished_ms) "
                  "VALUES ('old-job', 'Audi A4', 'audi a4', 10, 1765962000000, 1765962000001)"})
                QVERIFY(sql.exec(job_sql::in_dialect(QString::fromLatin1(statement), job_sql::Dialect::Postgres)));
        }
        JobDatabase::Opening opening;
        auto db = JobDatabase::open_server(server_.settings(name, QStringLiteral("Bench 1")), opening);
        QVERIFY2(db, qPrintable(opening.problem));
        // A successful open with found_schema 1 shows that the version-1 layout was found and
        // brought forward.
        QCOMPARE(opening.status, JobDatabase::OpenStatus::Opened);
        QCOMPARE(opening.found_schema, 1);
        Sql sql(server_, name);
        QCOMPARE(sql.answer(QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'")),
                 QString::number(JobDatabase::kSchemaVersion));
        QString error;
        const auto jobs = db->search(JobQuery{}, 0, 10, error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(jobs.size(), std::size_t(1));
        QCOMPARE(jobs[0].job.customer, QStringLiteral("Audi A4"));
        // A job from before the bench column has an empty bench after migration.
        QCOMPARE(jobs[0].bench, QString());
        // The times keep their milliseconds past 32 bits, and the new columns take values.
        QCOMPARE(jobs[0].finished.toMSecsSinceEpoch(), 1765962000001);
        // set_stage writes to a column that a later schema added.
        QCOMPARE(db->set_stage(jobs[0].id, JobStage::BeforeCleaning, 0), std::nullopt);
        QCOMPARE(db->load_job(jobs[0].id, error)->summary.stage, JobStage::BeforeCleaning);
        // Opening again changes nothing.
        db.reset();
        // Opening again without a bench must find the current schema version, so the migration
        // does not run twice.
        QVERIFY(JobDatabase::open_server(server_.settings(name), opening));
        QCOMPARE(opening.found_schema, JobDatabase::kSchemaVersion);
    }

    void a_newer_schema_on_the_server_is_refused_and_left_untouched()
    {
        const QString name = new_database();
        JobDatabase::Opening opening;
        QVERIFY(JobDatabase::open_server(server_.settings(name), opening));
        Sql sql(server_, name);
        // Makes the database look as if a newer program had written it.
        QVERIFY(sql.exec(QStringLiteral("UPDATE meta SET value = '99' WHERE key = 'schema_version'")));
        // Lists every column of the public tables; the lists taken before and after the refused
        // open must be identical.
        const QString layout =
            QStringLiteral("SELECT table_name, column_name, data_type FROM information_schema.columns "
                           "WHERE table_schema = 'public' ORDER BY 1, 2");
        const QStringList before = sql.rows(layout);
        // Confirms the layout is the migrated one before the refusal is tried.
        QVERIFY(before.contains(QStringLiteral("jobs|bench|text")));

        QVERIFY(!JobDatabase::open_server(server_.settings(name), opening));
        QCOMPARE(opening.status, JobDatabase::OpenStatus::NewerSchema);
        QCOMPARE(opening.found_schema, 99);
        QVERIFY2(opening.problem.contains(QStringLiteral("on the server was written by a newer program")),
                 qPrintable(opening.problem));
        QCOMPARE(sql.rows(layout), before);
        QCOMPARE(sql.answer(QStringLiteral("SELECT value FROM meta WHERE key = 'schema_version'")),
                 QStringLiteral("99"));
    }

    void a_wrong_password_or_no_server_is_an_opening_failure_data()
    {
        QTest::addColumn<bool>("wrong_password");
        QTest::newRow("wrong password") << true;
        QTest::newRow("nothing listening") << false;
    }

    void a_wrong_password_or_no_server_is_an_opening_failure()
    {
        QFETCH(bool, wrong_password);
        JobServerSettings s = server_.settings(QStringLiteral("postgres"));
        if (wrong_password) {
            s.password = QStringLiteral("wrong");
        } else {
            // The operating system picks a free port for the probe, so no PostgreSQL server is on
            // it; the probe stays in scope during the open attempt.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            s.port = probe.serverPort();
        }
        JobDatabase::Opening opening;
        QVERIFY(!JobDatabase::open_server(s, opening));
        QCOMPARE(opening.status, JobDatabase::OpenStatus::Failed);
        QVERIFY(!opening.problem.isEmpty());
    }

    void a_job_sent_twice_is_kept_once_with_everything()
    {
        const QString name = new_database();
        auto local = open_local(dir_.filePath(QStringLiteral("twice.sqlite")), QStringLiteral("Bench T"));
        QVERIFY(local);
        const QStringList uuids = finish_jobs(*local, QStringLiteral("Car "), 3, 4, 2000);
        QCOMPARE(uuids.size(), 3);
        JobDatabase::Opening opening;
        auto server = JobDatabase::open_server(server_.settings(name, QStringLiteral("Bench T")), opening);
        QVERIFY2(server, qPrintable(opening.problem));
        QString error;
        QCOMPARE(local->unsent_jobs(error).size(), std::size_t(3));
        for (const QString &uuid : uuids)
            QCOMPARE(local->send_job(uuid, *server, QStringLiteral("Bench T")), std::nullopt);
        QVERIFY(local->unsent_jobs(error).empty());
        // The marks here lost (as if the bench died right after the server's commit): sent again.
        {
            // Clears sent_ms on every local job through a separate SQLite connection. The block
            // ends the query and handle before removeDatabase runs.
            QSqlDatabase raw = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("local-raw"));
            raw.setDatabaseName(local->path());
            QVERIFY(raw.open());
            QSqlQuery q(raw);
            QVERIFY(q.exec(QStringLiteral("UPDATE jobs SET sent_ms = NULL")));
        }
        QSqlDatabase::removeDatabase(QStringLiteral("local-raw"));
        // All three jobs count as unsent again, so the second round sends every job a second time.
        QCOMPARE(local->unsent_jobs(error).size(), std::size_t(3));
        for (const QString &uuid : uuids)
            QCOMPARE(local->send_job(uuid, *server, QStringLiteral("Bench T")), std::nullopt);
        QVERIFY(local->unsent_jobs(error).empty());

        Sql sql(server_, name);
        QStringList sorted = uuids;
        sorted.sort();
        QCOMPARE(server_contents(sql), expected_contents(sorted, QStringLiteral("Bench T"), 4));
        // What the server gives back is what the bench keeps, traces and all.
        const auto on_server = server->search(JobQuery{}, 0, 10, error);
        QCOMPARE(on_server.size(), std::size_t(3));
        for (const JobSummary &s : on_server) {
            const auto there = server->load_job(s.id, error);
            QVERIFY2(there, qPrintable(error));
            // The local copy is found through the customer text; the customers "Car 0" to "Car 2"
            // are unique.
            const auto here_id = local->search(JobQuery{s.job.customer}, 0, 1, error).at(0).id;
            const auto here = local->load_job(here_id, error);
            QCOMPARE(there->summary.uuid, here->summary.uuid);
            QCOMPARE(there->summary.created, here->summary.created);
            QCOMPARE(there->summary.verdict, here->summary.verdict);
            QCOMPARE(there->set.entries.size(), here->set.entries.size());
            for (std::size_t e = 0; e < here->set.entries.size(); ++e) {
                QCOMPARE(there->set.entries[e].name, here->set.entries[e].name);
                // Exact double equality: the resistance must come back from the server without
                // rounding.
                QVERIFY(there->set.entries[e].measurement.resistance == here->set.entries[e].measurement.resistance);
                QCOMPARE(there->set.entries[e].traces.size(), std::size_t(2));
                // The voltage trace's samples must come back exactly.
                QVERIFY(there->set.entries[e].traces[1].ys == here->set.entries[e].traces[1].ys);
            }
        }
        // The server searches as the bench does.
        JobQuery by_injector;
        // The lower-case "cyl 4" must match "Cyl 4", the last of the four entries in each job, so
        // all 3 jobs count.
        by_injector.injector = QStringLiteral("cyl 4");
        QCOMPARE(server->count(by_injector, error), 3);
    }

    void the_server_stopped_mid_run_loses_and_doubles_nothing_data()
    {
        QTest::addColumn<bool>("down_from_the_start");
        QTest::newRow("stopped while sending") << false;
        QTest::newRow("down when the sender starts") << true;
    }

    void the_server_stopped_mid_run_loses_and_doubles_nothing()
    {
        QFETCH(bool, down_from_the_start);
        const QString name = new_database();
        // The database name is part of the file name, so each data row gets its own local file.
        const QString path = dir_.filePath(QStringLiteral("crash-%1.sqlite").arg(name));
        QStringList uuids;
        {
            auto local = open_local(path, QStringLiteral("Bench C"));
            QVERIFY(local);
            // Large enough that a job takes a while to write, so the stop falls inside one.
            uuids = finish_jobs(*local, QStringLiteral("Van "), 8, 6, 20'000);
            QCOMPARE(uuids.size(), 8);
        }
        // In the second row the sender starts against a server that is already stopped.
        if (down_from_the_start)
            QCOMPARE(server_.stop(QStringLiteral("immediate")), QString());
        bool stopped = down_from_the_start;
        JobSender sender(path, server_.settings(name, QStringLiteral("Bench C")), JobSender::Delays{100, 400, 60'000});
        QSignalSpy sent(&sender, &JobSender::job_sent);
        QSignalSpy states(&sender, &JobSender::state_changed);
        // The first job_sent stops the server, so the stop lands while later jobs are being
        // written. The flag makes sure the stop happens only once.
        connect(&sender, &JobSender::job_sent, &sender, [&] {
            if (!stopped) {
                stopped = true;
                QCOMPARE(server_.stop(QStringLiteral("immediate")), QString());
            }
        });
        QTRY_VERIFY_WITH_TIMEOUT(stopped && sender.state() == JobSender::State::Waiting, 30'000);
        QVERIFY(!sender.server_reachable());
        // Fewer jobs sent than finished shows that the stop really interrupted the run.
        QVERIFY(sent.size() < uuids.size());
        // Restarting the same server must let the waiting sender retry and send the rest.
        QCOMPARE(server_.start(), QString());
        QTRY_VERIFY_WITH_TIMEOUT(sender.state() == JobSender::State::Idle && sender.server_reachable(), 60'000);
        // The third state_changed argument must be 0 here, where the refusal test sees 1 while one
        // job is still queued.
        QCOMPARE(states.last().at(2).toInt(), 0);

        Sql sql(server_, name);
        QStringList sorted = uuids;
        sorted.sort();
        // Exactly 8 jobs with 6 entries and 12 traces each: the interrupted write lost nothing and
        // doubled nothing.
        QCOMPARE(server_contents(sql), expected_contents(sorted, QStringLiteral("Bench C"), 6));
    }

    // A job the server refuses (here by a rule a server administrator added) stays queued on the
    // bench without holding up the jobs after it.
    void a_job_the_server_refuses_holds_up_no_other()
    {
        const QString name = new_database();
        const QString path = dir_.filePath(QStringLiteral("refused.sqlite"));
        QStringList uuids;
        {
            auto local = open_local(path, QStringLiteral("Bench X"));
            QVERIFY(local);
            uuids << finish_jobs(*local, QStringLiteral("Fine car "), 1, 1, 10)
                  << finish_jobs(*local, QStringLiteral("Refused car "), 1, 1, 10)
                  << finish_jobs(*local, QStringLiteral("Later car "), 1, 1, 10);
            QCOMPARE(uuids.size(), 3);
            JobDatabase::Opening opening;
            // Opening the server creates its tables, so that the constraint below can be added to
            // jobs.
            QVERIFY(JobDatabase::open_server(server_.settings(name), opening));
        }
        {
            Sql sql(server_, name);
            // The check rejects customers that start with "Refused", which is only "Refused car
            // 0".
            QVERIFY(sql.exec(QStringLiteral("ALTER TABLE jobs ADD CONSTRAINT no_refused CHECK (customer NOT LIKE "
                                            "'Refused%')")));
        }
        JobSender sender(path, server_.settings(name, QStringLiteral("Bench X")), JobSender::Delays{200, 400, 60'000});
        QSignalSpy states(&sender, &JobSender::state_changed);
        QTRY_VERIFY_WITH_TIMEOUT(
            !states.isEmpty() && states.last().at(0).value<JobSender::State>() == JobSender::State::Waiting, 10'000);
        // The waiting state's message carries the server's error, which names the constraint.
        QVERIFY2(states.last().at(1).toString().contains(QStringLiteral("no_refused")),
                 qPrintable(states.last().at(1).toString()));
        QCOMPARE(states.last().at(2).toInt(), 1);
        // The server answered: it is reachable, and the history may list its jobs.
        QVERIFY(sender.server_reachable());
        Sql sql(server_, name);
        QCOMPARE(sql.rows(QStringLiteral("SELECT customer FROM jobs ORDER BY customer")),
                 (QStringList{QStringLiteral("Fine car 0"), QStringLiteral("Later car 0")}));
        auto local = open_local(path, QString());
        QString error;
        // Only the refused job is still unsent; "Later car 0", queued after it, was sent.
        QCOMPARE(local->unsent_jobs(error), std::vector<QString>{uuids[1]});
    }

    void two_benches_send_to_one_server()
    {
        const QString name = new_database();
        const QString path_a = dir_.filePath(QStringLiteral("a.sqlite"));
        const QString path_b = dir_.filePath(QStringLiteral("b.sqlite"));
        QStringList from_a;
        QStringList from_b;
        {
            auto a = open_local(path_a, QStringLiteral("Bench A"));
            // Bench B's jobs were kept before it had a name: the sender gives them its own.
            auto b = open_local(path_b, QString());
            QVERIFY(a && b);
            from_a = finish_jobs(*a, QStringLiteral("Audi "), 3, 2, 500);
            // Both benches use the customers "Audi 0" to "Audi 2", but their uuids differ, so the
            // server keeps all six.
            from_b = finish_jobs(*b, QStringLiteral("Audi "), 3, 2, 500);
        }
        {
            JobSender a(path_a, server_.settings(name, QStringLiteral("Bench A")));
            JobSender b(path_b, server_.settings(name, QStringLiteral("Bench B")));
            QSignalSpy sent_a(&a, &JobSender::job_sent);
            QSignalSpy sent_b(&b, &JobSender::job_sent);
            // Both senders write to the same server database at the same time.
            QTRY_VERIFY_WITH_TIMEOUT(sent_a.size() == 3 && sent_b.size() == 3, 30'000);
            QTRY_VERIFY(a.state() == JobSender::State::Idle && b.state() == JobSender::State::Idle);
            // A bench that finishes another job tells its sender, which sends it at once.
            auto again = open_local(path_a, QStringLiteral("Bench A"));
            from_a << finish_jobs(*again, QStringLiteral("Audi "), 1, 1, 10);
            a.send_now();
            QTRY_COMPARE_WITH_TIMEOUT(sent_a.size(), 4, 10'000);
        }
        Sql sql(server_, name);
        // 7 is 3 from each bench plus the extra job from Bench A.
        QCOMPARE(sql.answer(QStringLiteral("SELECT COUNT(*) FROM jobs")), QStringLiteral("7"));
        QCOMPARE(sql.rows(QStringLiteral("SELECT bench, COUNT(DISTINCT uuid) FROM jobs GROUP BY bench ORDER BY 1")),
                 (QStringList{QStringLiteral("Bench A|4"), QStringLiteral("Bench B|3")}));
        for (const QString &uuid : from_b)
            QCOMPARE(sql.answer(QStringLiteral("SELECT bench FROM jobs WHERE uuid = '%1'").arg(uuid)),
                     QStringLiteral("Bench B"));
    }
};

QTEST_GUILESS_MAIN(TestJobServer)
#include "test_job_server.moc"
