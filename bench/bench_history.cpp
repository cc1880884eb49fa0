// The job database at a workshop's scale: a search among 100,000 jobs (target under 50 ms),
// opening a job of 5,000 entries (target under 200 ms) and adding a result with four
// 330,000-sample traces (target under 100 ms; the report window does it on the UI thread).
// The databases are real SQLite files in a temporary folder; the bulk of the jobs is written
// in one transaction so that building them does not take the run's time.
#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>
#include <QVariant>
#include <benchmark/benchmark.h>
#include <cmath>

#include "history/job_database.h"

namespace {

// Makes a repeatable entry from n. The name cycles through Cyl 1 to Cyl 8, the values cycle modulo
// 40, 25 and 30, and the time moves one minute per step of n. For example, n = 9 gives Cyl 2,
// resistance 1509, opening current 809 and opening time 409.
InjectorEntry entry_with(int n)
{
    InjectorEntry e;
    e.name = QStringLiteral("Cyl %1").arg(n % 8 + 1);
    e.measurement.resistance = 1500 + n % 40;
    e.measurement.opening_current = 800 + n % 25;
    e.measurement.opening_time = 400.0 + n % 30;
    e.time = QDateTime(QDate(2026, 1, 1), QTime(8, 0), Qt::UTC).addSecs(n * 60);
    return e;
}

// Writes `jobs` finished jobs of `entries_each` entries (and the current job) straight into
// the tables, in one transaction.
void fill(const QString &path, int jobs, int entries_each)
{
    {
        // Opening through JobDatabase and asking for the current job comes first, so the jobs and
        // entries tables exist for the raw inserts below. The scope closes this connection before
        // the second one opens the same file.
        JobDatabase::Opening opening;
        auto db = JobDatabase::open(path, opening);
        QString error;
        db->current_job(error);
    }
    const QStringList makes = {"Audi A4", "VW Golf", "Škoda Octavia", "Volvo V70", "Toyota Hilux", "Ford Transit"};
    const QStringList shops = {"Tartu Diesel", "Autoremont Ülo", "Pärnu Motors"};
    {
        // A separately named connection keeps these inserts apart from JobDatabase's own. The
        // braces destroy the database object and its queries before removeDatabase is called,
        // because Qt expects no handle to a connection to be alive when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fill"));
        db.setDatabaseName(path);
        db.open();
        QSqlQuery q(db);
        // A single BEGIN and COMMIT around every insert lets SQLite write all the rows as one
        // transaction instead of committing each row on its own.
        q.exec(QStringLiteral("BEGIN"));
        QSqlQuery job(db);
        job.prepare(QStringLiteral("INSERT INTO jobs (uuid, workshop, customer, workshop_fold, customer_fold, "
                                   "tolerance_percent, created_ms, finished_ms, entry_count, verdict) "
                                   "VALUES (?, ?, ?, ?, ?, 10, ?, ?, ?, ?)"));
        QSqlQuery entry(db);
        entry.prepare(QStringLiteral("INSERT INTO entries (job_id, position, name, name_fold, time_ms, resistance, "
                                     "opening_current, opening_time, result) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"));
        // Each job is created 30 minutes after the one before it and finished one hour after its
        // own creation. For example, job 3 is created 90 minutes after the start.
        const qint64 start = QDateTime(QDate(2020, 1, 1), QTime(8, 0), Qt::UTC).toMSecsSinceEpoch();
        for (int j = 0; j < jobs; ++j) {
            const QString customer = QStringLiteral("%1 %2").arg(makes[j % makes.size()]).arg(100 + j % 900);
            const QString shop = shops[j % shops.size()];
            const qint64 created = start + qint64(j) * 30 * 60 * 1000;
            // The values are bound in placeholder order; tolerance_percent is fixed at 10 in the
            // SQL. The verdict is 2 for every fifth job (j = 0, 5, 10, ...) and 1 for all others,
            // because the comparison adds a bool.
            for (const QVariant &v :
                 {QVariant(QUuid::createUuid().toString(QUuid::WithoutBraces)), QVariant(shop), QVariant(customer),
                  QVariant(shop.toCaseFolded()), QVariant(customer.toCaseFolded()), QVariant(created),
                  QVariant(created + 3600000), QVariant(entries_each), QVariant(1 + (j % 5 == 0))})
                job.addBindValue(v);
            job.exec();
            // The row id of the job just inserted is the job_id that its entries point to.
            const qint64 id = job.lastInsertId().toLongLong();
            for (int e = 0; e < entries_each; ++e) {
                // The index j × entries_each + e gives each entry in the file its own n, so names
                // and values spread across jobs instead of repeating within each one.
                const InjectorEntry made = entry_with(j * entries_each + e);
                for (const QVariant &v :
                     {QVariant(id), QVariant(e + 1), QVariant(made.name), QVariant(made.name.toCaseFolded()),
                      QVariant(made.time.toMSecsSinceEpoch()), QVariant(made.measurement.resistance.get<double>()),
                      QVariant(made.measurement.opening_current.get<double>()),
                      QVariant(made.measurement.opening_time.get<double>()),
                      QVariant(QByteArray::fromStdString(entry_to_json(made, false).dump()))})
                    entry.addBindValue(v);
                entry.exec();
            }
        }
        q.exec(QStringLiteral("COMMIT"));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("fill"));
}

// The fill writes 100,000 jobs of four entries each outside the timed loop. The argument then
// picks one of four queries, and each iteration runs the count and the first page of 50 rows for
// it.
void BM_SearchIn100000Jobs(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jobs.sqlite"));
    fill(path, 100'000, 4);
    JobDatabase::Opening opening;
    auto db = JobDatabase::open(path, opening);
    JobQuery query;
    switch (state.range(0)) {
    case 0:
        break; // the first page of everything
    case 1:
        // This is lower case, like the case-folded columns that fill writes.
        query.customer = QStringLiteral("golf 4");
        break;
    case 2:
        query.injector = QStringLiteral("cyl 9"); // no job has it: every job is looked at
        break;
    default:
        // The default case combines three filters at once: workshop text, verdict and a start
        // date.
        query.workshop = QStringLiteral("ülo");
        query.verdict = JobVerdict::OutsideTolerance;
        query.from = QDateTime(QDate(2022, 1, 1), QTime(0, 0), Qt::UTC);
        break;
    }
    QString error;
    for (auto _ : state) {
        const int count = db->count(query, error);
        const std::vector<JobSummary> page = db->search(query, 0, 50, error);
        benchmark::DoNotOptimize(count);
        benchmark::DoNotOptimize(page.data());
    }
    // Every call shares the one error string, so a failure anywhere in the loop is reported here,
    // after the loop ends.
    if (!error.isEmpty())
        state.SkipWithError(qPrintable(error));
}
BENCHMARK(BM_SearchIn100000Jobs)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond)->Iterations(20);

// The fill writes a single finished job of 5,000 entries. A search with finished_only and one row
// finds its id, which the loop then loads again and again.
void BM_Open5000EntryJob(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("jobs.sqlite"));
    fill(path, 1, 5000);
    JobDatabase::Opening opening;
    auto db = JobDatabase::open(path, opening);
    JobQuery query;
    query.finished_only = true;
    QString error;
    const qint64 id = db->search(query, 0, 1, error).at(0).id;
    for (auto _ : state) {
        auto job = db->load_job(id, error);
        if (!job || job->set.entries.size() != 5000)
            state.SkipWithError("the job was not read");
        // The verdict the history shows is worked out again as the window would.
        benchmark::DoNotOptimize(verdict_of(job->set));
    }
}
BENCHMARK(BM_Open5000EntryJob)->Unit(benchmark::kMillisecond)->Iterations(10);

// Builds one entry with four traces of 330,000 points each. Every iteration adds this same entry
// to the database's current job.
void BM_AddResultWithFourLongTraces(benchmark::State &state)
{
    QTemporaryDir dir;
    JobDatabase::Opening opening;
    auto db = JobDatabase::open(dir.filePath(QStringLiteral("jobs.sqlite")), opening);
    QString error;
    const qint64 job = *db->current_job(error);
    InjectorEntry entry = entry_with(1);
    for (const char *kind : {"current", "voltage", "resistance", "inductance"}) {
        TraceSeries t{QString::fromLatin1(kind), QStringLiteral("A"), {}, {}};
        t.xs.resize(330'000);
        t.ys.resize(330'000);
        for (std::size_t i = 0; i < t.xs.size(); ++i) {
            // With x in steps of 1e-6, the 330,000 points span 0.33. The sine's period is about
            // 6,283 samples and its amplitude is 10.
            t.xs[i] = double(i) * 1e-6;
            t.ys[i] = std::sin(double(i) * 0.001) * 10.0;
        }
        entry.traces.push_back(std::move(t));
    }
    for (auto _ : state) {
        if (db->add_entry(job, entry))
            state.SkipWithError("the entry was not added");
    }
}
BENCHMARK(BM_AddResultWithFourLongTraces)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char **argv)
{
    // Qt SQL needs an application object to exist before any connection is made.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
