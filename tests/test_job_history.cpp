#include <QLabel>
#include <QMessageBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include "history/job_database.h"
#include "postgres_server.h"
#include "report/history_window.h"
#include "report/report_window.h"
#include "scripted_prompts.h"

// The report and history windows of a bench that shares its jobs with other benches through a
// PostgreSQL server, which this test starts (support/postgres_server.h).

namespace {

InjectorEntry injector_entry()
{
    InjectorEntry e;
    e.name = QStringLiteral("Cyl 1");
    e.measurement.resistance = 1500.0;
    e.measurement.opening_current = 800.0;
    e.measurement.opening_time = 400.0;
    e.time = QDateTime(QDate(2026, 12, 17), QTime(9, 0), Qt::UTC);
    e.traces.push_back(TraceSeries{QStringLiteral("current"), QStringLiteral("A"), {0.0, 1e-6, 2e-6}, {0.0, 1.0, 2.0}});
    return e;
}

} // namespace

char *toString(const std::optional<QString> &error)
{
    return QTest::toString(error ? *error : QStringLiteral("(no error)"));
}

class TestJobHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // With a shared server that the sender reached, the history lists every bench's jobs from
    // there, this bench's unsent ones first, with each job's bench; otherwise this bench's own.
    // The report window stamps its jobs with the bench's name and tells the sender of a finish.
    void history_lists_every_bench_from_the_server()
    {
        if (postgres_program(QStringLiteral("initdb")).isEmpty())
            QSKIP("initdb is not installed (Debian's postgresql package; scripts/deps.sh installs it)");
        ScriptedPrompts prompts;
        PostgresServer server;
        const QString started = server.start_first_time();
        QVERIFY2(started.isEmpty(), qPrintable(started + server.log()));
        const QString name = server.create_database();
        QVERIFY(!name.isEmpty());
        const JobServerSettings here = server.settings(name, QStringLiteral("Bench L"));
        QTemporaryDir dir;
        const QString set_path = dir.filePath(QStringLiteral("set.json"));
        const QString path = ReportWindow::database_path_beside(set_path);
        const InjectorEntry injector = injector_entry();
        int finished = 0;
        {
            const ReportSource source{
                [&] { return injector; }, {}, [&] { return here; }, [] { return true; }, [&] { ++finished; }};
            ReportWindow report(source, set_path);
            report.add_current();
            prompts.button_answers = {QMessageBox::Yes};
            report.finish_job();
            QCOMPARE(finished, 1);
        }
        const auto finish = [&](JobDatabase &db, const QString &customer) {
            QString error;
            const qint64 job = *db.current_job(error);
            db.update_job(job, JobInfo{QStringLiteral("Ülo"), customer, {}}, 10.0);
            db.add_entry(job, injector);
            const QString uuid = db.load_job(job, error)->summary.uuid;
            qint64 next = 0;
            db.finish_job(job, next);
            return uuid;
        };
        {
            JobDatabase::Opening opening;
            auto local = JobDatabase::open(path, opening);
            auto other = JobDatabase::open(dir.filePath(QStringLiteral("other/jobs.sqlite")), opening);
            auto shared = JobDatabase::open_server(here, opening);
            QVERIFY2(local && other && shared, qPrintable(opening.problem));
            local->set_bench(QStringLiteral("Bench L"));
            other->set_bench(QStringLiteral("Bench R"));
            QCOMPARE(local->send_job(finish(*local, QStringLiteral("Sent car")), *shared, QString()), std::nullopt);
            QCOMPARE(other->send_job(finish(*other, QStringLiteral("Other car")), *shared, QString()), std::nullopt);
        }

        HistoryWindow window(path, [] { return QStringLiteral("en"); });
        QVERIFY(!window.shows_server());
        window.show_server(here, true);
        QVERIFY(window.shows_server());
        QVERIFY2(window.ui().lbl_source->text().contains(QStringLiteral("every bench")),
                 qPrintable(window.ui().lbl_source->text()));
        // The job finished in the report window and the current job wait here; two are on the server.
        const auto rows = [&] {
            QStringList out;
            for (int row = 0; row < window.ui().jobs->rowCount(); ++row)
                out << QStringLiteral("%1 %2|%3")
                           .arg(window.is_local_row(row) ? QStringLiteral("here") : QStringLiteral("server"),
                                window.ui().jobs->item(row, 1)->text(), window.ui().jobs->item(row, 3)->text());
            out.sort();
            return out;
        };
        QCOMPARE(rows(),
                 (QStringList{QStringLiteral("here |Bench L"), QStringLiteral("here |Bench L"),
                              QStringLiteral("server Other car|Bench R"), QStringLiteral("server Sent car|Bench L")}));
        QCOMPARE(window.ui().lbl_page->text(), QStringLiteral("Jobs 1 to 4 of 4"));
        QCOMPARE(window.ui().jobs->findItems(QStringLiteral("not sent yet"), Qt::MatchContains).size(), 1);
        // A job of the other bench opens from the server with its injector.
        const int other_row = window.ui().jobs->findItems(QStringLiteral("Other car"), Qt::MatchExactly)[0]->row();
        window.select_job(other_row);
        QVERIFY(window.selected_job());
        QCOMPARE(window.selected_job()->summary.bench, QStringLiteral("Bench R"));
        QCOMPARE(window.selected_job()->set.entries.size(), std::size_t(1));

        // A server the sender did not reach is not asked; one that is gone says why.
        window.show_server(here, false);
        QVERIFY(!window.shows_server());
        QCOMPARE(window.shown_jobs().size(), std::size_t(3));
        QVERIFY(window.ui().lbl_source->text().contains(QStringLiteral("the last attempt to send failed")));
        QCOMPARE(server.stop(QStringLiteral("immediate")), QString());
        window.show_server(here, true);
        QVERIFY(!window.shows_server());
        QCOMPARE(window.shown_jobs().size(), std::size_t(3));
        QVERIFY2(window.ui().lbl_source->text().contains(QStringLiteral("could not be reached (")) &&
                     !window.ui().lbl_source->text().contains(QStringLiteral("last attempt")),
                 qPrintable(window.ui().lbl_source->text()));
    }
};

QTEST_MAIN(TestJobHistory)
#include "test_job_history.moc"
