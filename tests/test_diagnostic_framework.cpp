// The diagnostic test base (status, timeout, hooks) and the number texts of the diagnostics.
#include <QLabel>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>

#include "core/number_text.h"
#include "diagnostics/base_test.h"

namespace {
// A minimal concrete test that records its hooks and exposes the protected operations.
class ProbeTest : public DiagnosticTest
{
public:
    // The timeout in seconds, or none, is kept in a public field that timeout_s hands back. The
    // null parent leaves the probe unowned, and every test here makes it on the stack.
    explicit ProbeTest(std::optional<double> timeout) : DiagnosticTest(nullptr), timeout(timeout) {}
    std::optional<double> timeout_s() const override { return timeout; }
    void render(QVBoxLayout *) override {}

    using DiagnosticTest::on_timeout;
    using DiagnosticTest::restart_timeout;
    using DiagnosticTest::set_status;
    // Exposes the protected timeout_timer_ so the tests can check whether it is active, its
    // interval and its remaining time.
    QTimer *timer() const { return timeout_timer_; }

    std::optional<double> timeout;
    // Each hook appends its own name and the status it sees when it runs. The list therefore shows
    // both the order of the hooks and whether the status changed before each one.
    QStringList hooks;

protected:
    // The "start:running" entries in the tests show that start sets Running before this hook runs.
    void on_start() override { hooks << QStringLiteral("start:") + test_status_value(status()); }
    void on_cancel() override { hooks << QStringLiteral("cancel:") + test_status_value(status()); }
    void on_reset() override { hooks << QStringLiteral("reset:") + test_status_value(status()); }
    void on_timed_out() override { hooks << QStringLiteral("timed_out:") + test_status_value(status()); }
};
} // namespace

class TestDiagnosticFramework : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each row parses a JSON text into a message and formats it back with json_number_text. An
    // empty expected text marks a value that is not a number.
    void number_text_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("expected");
        QTest::newRow("fraction keeps a point") << "1.0"
                                                << "1.0";
        QTest::newRow("nominal 4.0") << "4.0"
                                     << "4.0";
        QTest::newRow("shortest digits") << "0.05"
                                         << "0.05";
        QTest::newRow("trailing zero dropped") << "0.0510"
                                               << "0.051";
        QTest::newRow("whole JSON number") << "4"
                                           << "4";
        QTest::newRow("negative whole") << "-12"
                                        << "-12";
        // Values below 1e-4 switch to exponent form with at least two exponent digits: 0.00005
        // becomes "5e-05", while 0.0001 stays fixed.
        QTest::newRow("exponent below 1e-4") << "0.00005"
                                             << "5e-05";
        QTest::newRow("1e-4 stays fixed") << "0.0001"
                                          << "0.0001";
        QTest::newRow("tiny with digits") << "1.5e-7"
                                          << "1.5e-07";
        // 9999999999999998.0 is still written in fixed form with its point, but 1e16 switches to
        // "1e+16".
        QTest::newRow("large fixed") << "9999999999999998.0"
                                     << "9999999999999998.0";
        QTest::newRow("exponent from 1e16") << "1e16"
                                            << "1e+16";
        QTest::newRow("big exponent") << "1.2345e22"
                                      << "1.2345e+22";
        QTest::newRow("round trip digits") << "0.1"
                                           << "0.1";
        // Negative zero keeps both its sign and its ".0".
        QTest::newRow("negative zero") << "-0.0"
                                       << "-0.0";
        // The quoted "4" parses as a JSON string, not a number, so the text is empty.
        QTest::newRow("not a number") << "\"4\""
                                      << "";
    }
    void number_text()
    {
        QFETCH(QString, json);
        QFETCH(QString, expected);
        // The text goes through DeviceMessage::parse first, so the digits compared are those of
        // the parsed value, not of the input string.
        QCOMPARE(json_number_text(DeviceMessage::parse(json.toStdString())), expected);
    }

    // set_status emits status_changed only when the value changes. Success, Success again, then
    // NotExecuted gives two signals, because the second Success is equal to the first.
    void equal_status_emits_nothing()
    {
        ProbeTest test(10.0);
        QSignalSpy spy(&test, &DiagnosticTest::status_changed);
        test.set_status(TestStatus::Success);
        test.set_status(TestStatus::Success);
        test.set_status(TestStatus::NotExecuted);
        QCOMPARE(spy.count(), 2);
        // The hook runs even though cancel leaves the status unchanged, and it sees not_executed.
        test.cancel(); // already NotExecuted: the hook runs, no signal
        QCOMPARE(spy.count(), 2);
        QCOMPARE(test.hooks, QStringList{"cancel:not_executed"});
    }

    // Signal trace: start (NotExecuted to Running) 1, cancel (to NotExecuted) 2, start 3, Success
    // 4, start again from Success 5, reset 6. Every hook entry shows the status already changed.
    void lifecycle_runs_hooks_after_the_status()
    {
        ProbeTest test(2.5);
        QSignalSpy spy(&test, &DiagnosticTest::status_changed);
        test.start();
        QCOMPARE(test.status(), TestStatus::Running);
        QVERIFY(test.timer()->isActive());
        // A timeout of 2.5 s arms the timer at 2500 ms.
        QCOMPARE(test.timer()->interval(), 2500);
        test.cancel();
        QVERIFY(!test.timer()->isActive());
        test.start();
        test.set_status(TestStatus::Success);
        test.start(); // a finished test runs again, timeout re-armed
        QVERIFY(test.timer()->isActive());
        test.reset();
        QVERIFY(!test.timer()->isActive());
        QCOMPARE(test.status(), TestStatus::NotExecuted);
        QCOMPARE(test.hooks, (QStringList{"start:running", "cancel:not_executed", "start:running", "start:running",
                                          "reset:not_executed"}));
        QCOMPARE(spy.count(), 6);
    }

    // A 0.02 s timeout fires after about 20 ms. QTRY_COMPARE keeps the event loop running until
    // the status becomes Failed. The hook entry shows Failed was set before on_timed_out ran.
    void timeout_fails_a_running_test()
    {
        ProbeTest test(0.02);
        test.start();
        QTRY_COMPARE(test.status(), TestStatus::Failed);
        QCOMPARE(test.hooks, (QStringList{"start:running", "timed_out:failed"}));
    }

    // The timer is re-armed at 50 ms, so a remaining time above 5000 ms proves restart_timeout
    // starts the full 10 s again instead of continuing the shortened count.
    void restart_timeout_counts_the_full_time_again()
    {
        ProbeTest test(10.0);
        test.start();
        test.timer()->start(50); // as if most of the step had already passed
        test.restart_timeout();
        QVERIFY(test.timer()->isActive());
        QCOMPARE(test.timer()->interval(), 10000);
        QVERIFY(test.timer()->remainingTime() > 5000);
    }

    // The ending statuses are stored as ints and cast back to TestStatus in the test function.
    void late_timeout_changes_nothing_data()
    {
        QTest::addColumn<int>("ending");
        QTest::newRow("passed") << int(TestStatus::Success);
        QTest::newRow("failed") << int(TestStatus::Failed);
        QTest::newRow("cancelled") << int(TestStatus::NotExecuted);
    }
    // A timeout arriving after the test has left Running must leave the status alone, emit nothing
    // and skip on_timed_out.
    void late_timeout_changes_nothing()
    {
        QFETCH(int, ending);
        ProbeTest test(10.0);
        test.start();
        test.set_status(static_cast<TestStatus>(ending));
        // The spy is created after the ending status is set, so it counts only what on_timeout
        // does.
        QSignalSpy spy(&test, &DiagnosticTest::status_changed);
        test.on_timeout();
        QCOMPARE(int(test.status()), ending);
        QCOMPARE(spy.count(), 0);
        QCOMPARE(test.hooks, QStringList{"start:running"});
    }

    // With no timeout, neither start nor restart_timeout arms the timer, and after 30 ms the test
    // is still Running.
    void test_without_timeout_keeps_running()
    {
        ProbeTest test(std::nullopt);
        test.start();
        QVERIFY(!test.timer()->isActive());
        test.restart_timeout();
        QVERIFY(!test.timer()->isActive());
        QTest::qWait(30);
        QCOMPARE(test.status(), TestStatus::Running);
    }

    // clear_widget_refs is safe to call before render ever ran. While the test is running, it
    // stops the timer but leaves the status Running.
    void clear_widget_refs_stops_the_timer_only()
    {
        ProbeTest never_rendered(10.0);
        never_rendered.clear_widget_refs();
        never_rendered.start();
        never_rendered.clear_widget_refs();
        QVERIFY(!never_rendered.timer()->isActive());
        QCOMPARE(never_rendered.status(), TestStatus::Running);
    }

    // With no arguments, make_label gives empty text, centred, no wrapping, an expanding width and
    // 11 pt. The arguments are text, wrap and point size, in that order.
    void make_label_defaults()
    {
        std::unique_ptr<QLabel> plain(DiagnosticTest::make_label());
        QVERIFY(plain->text().isEmpty());
        QCOMPARE(plain->alignment(), Qt::AlignCenter);
        QVERIFY(!plain->wordWrap());
        QCOMPARE(plain->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(plain->sizePolicy().verticalPolicy(), QSizePolicy::Preferred);
        QCOMPARE(plain->font().pointSize(), 11);
        std::unique_ptr<QLabel> wrapped(DiagnosticTest::make_label(QStringLiteral("x"), true, 16));
        QVERIFY(wrapped->wordWrap());
        QCOMPARE(wrapped->font().pointSize(), 16);
    }
};

// Generates main, which creates the application object and runs every private slot as a test.
QTEST_MAIN(TestDiagnosticFramework)
#include "test_diagnostic_framework.moc"
