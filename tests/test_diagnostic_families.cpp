// The five families of instrument self-tests, each driven on its own panel with a fake link.
#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <memory>

#include "core/app_paths.h"
#include "core/clock.h"
#include "diagnostics/button_tests.h"
#include "diagnostics/power_tests.h"
#include "diagnostics/resistance_tests.h"
#include "diagnostics/screen_tests.h"
#include "diagnostics/usb_connection_test.h"
#include "fake_device_worker.h"
#include "link/instrument_session.h"
#include "session_play.h"

// Hands a message to a diagnosis as the session does: decoded into its report.
template <typename Receiver> void report_to(Receiver &&receiver, const DeviceMessage &message)
{
    // The forwarding reference lets callers pass a std::unique_ptr lvalue or a raw pointer without
    // moving it. The decoded report is built from the whole message, so one message can carry
    // fields for several tests, and each test picks out its own.
    receiver->on_report(protocol::decode_diagnostic_report(message));
}


namespace {
// A session on a fake link, connected or not, and a panel a test renders into.
struct Rig
{
    // The worker is declared before the session because the session's initializer uses it. The raw
    // pointer stays readable afterwards, and tests inspect what was sent through sent,
    // sent_texts() and sent_with().
    FakeDeviceWorker *worker = new FakeDeviceWorker; // the session owns it
    InstrumentSession session{worker};
    QWidget panel;
    // This is declared after panel because its initializer takes &panel. The layout is parented to
    // the panel, so everything a test renders into it becomes a child that texts() can find.
    QVBoxLayout *layout = new QVBoxLayout(&panel);

    // By default the instrument is linked and has reported firmware and hardware versions.
    // Rig(false) leaves the session with no instrument, which the timeout and nothing-sent cases
    // rely on.
    explicit Rig(bool connected = true)
    {
        if (connected) {
            session_play::connect_link(&session, QStringLiteral("ttyACM0"), QStringLiteral("VELORA_II_0001"));
            session_play::report_versions(&session, QStringLiteral("1.2.3"), QStringLiteral("B"));
        }
    }
    // The test is bound to this rig's session. With render false it exists without widgets.
    // Callers keep the returned pointer and may render it again into another rig's layout.
    template <typename T> std::unique_ptr<T> make(bool render = true)
    {
        auto test = std::make_unique<T>(&session);
        if (render)
            test->render(layout);
        return test;
    }
    // findChildren searches recursively, so labels nested anywhere under the panel are included.
    // Checks compare whole label texts, so an expected message must equal an entire label, not
    // just part of one.
    QStringList texts() const
    {
        QStringList out;
        for (const QLabel *label : panel.findChildren<QLabel *>())
            out << label->text();
        return out;
    }
};

// Timers are found by objectName. The result is nullptr when the test holds no such child, as
// checked after clear_widget_refs().
QTimer *timer_of(QObject *test, const char *name)
{
    return test->findChild<QTimer *>(QLatin1String(name));
}

// Invoking the timeout signal directly runs the test's handler at once, so no real interval has to
// pass. If a QVERIFY fails here, QTest records the failure and only this helper returns.
void fire(QTimer *timer)
{
    QVERIFY(timer);
    QVERIFY(QMetaObject::invokeMethod(timer, "timeout", Qt::DirectConnection));
}

DeviceMessage json(const char *text)
{
    return DeviceMessage::parse(text);
}

// Button script tokens: "<seconds><code>", code p/r = true/false, P/R = 1/0, e = "" (released),
// x = only other buttons reported, n = a message without `ui`.
DeviceMessage button_message(QChar code, const char *key)
{
    // Example: code 'P' with key "up" yields {"ui":{"up":1}}. 'x' reports down, left and right
    // plus a string mode, but never "up", "back" or "enter". Any other code, including 'n', falls
    // through to a pulse status message that has no ui object.
    switch (code.toLatin1()) {
    case 'p':
        return DeviceMessage::object({{"ui", DeviceMessage::object({{key, true}})}});
    case 'r':
        return DeviceMessage::object({{"ui", DeviceMessage::object({{key, false}})}});
    case 'P':
        return DeviceMessage::object({{"ui", DeviceMessage::object({{key, 1}})}});
    case 'R':
        return DeviceMessage::object({{"ui", DeviceMessage::object({{key, 0}})}});
    case 'e':
        return DeviceMessage::object({{"ui", DeviceMessage::object({{key, ""}})}});
    case 'x':
        return json(R"({"ui":{"down":true,"left":false,"right":false,"mode":"auto"}})");
    default:
        return json(R"({"pulse":{"status":{"state":"idle"}}})");
    }
}
} // namespace

// Each private slot is one test function, and a slot named X_data supplies the rows that X runs
// once per row. QTest calls init before each test function and cleanup after it.
class TestDiagnosticFamilies : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Resources resolved from the app base dir, such as the screen pictures, come from the source
    // tree unless a test repoints it.
    void init() { set_app_base_dir_for_tests(QStringLiteral(VELORA_SOURCE_DIR)); }
    // Both resets undo per-test overrides, namely the fake clock from button_step_machine and the
    // temporary base dir from screen_picture_missing. Without them these overrides would reach the
    // next test function.
    void cleanup()
    {
        clock_source::reset_for_tests();
        set_app_base_dir_for_tests(QString());
    }

    // ---- buttons ----

    void button_step_machine_data()
    {
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("script");
        QTest::addColumn<int>("step");
        QTest::addColumn<int>("status");
        // The status columns are ints, so the enum values are converted once here and converted
        // back when compared.
        const int running = int(TestStatus::Running), passed = int(TestStatus::Success);
        // In the scripts, step 1 waits for a released report. A press alone leaves it at step 1
        // with the test running.
        QTest::newRow("pressed at start waits") << "up"
                                                << "0p" << 1 << running;
        QTest::newRow("released moves on") << "up"
                                           << "0r" << 2 << running;
        // Trace: 0r moves to step 2, the press at 1 s starts timing, and the release at 1.9 s ends
        // a 0.9 s quick press, so the test reaches step 3.
        QTest::newRow("quick press") << "up"
                                     << "0r 1p 1.9r" << 3 << running;
        // Repeated pressed reports keep the first press time. The release at 2.1 s therefore
        // measures 1.1 s from the press at 1 s, which is not quick, so the test stays at step 2.
        QTest::newRow("first press time kept") << "up"
                                               << "0r 1p 1.5p 1.9p 2.1r" << 2 << running;
        // A press of exactly one second (1 s to 2 s) does not count as quick.
        QTest::newRow("long press not advancing") << "up"
                                                  << "0r 1p 2r" << 2 << running;
        QTest::newRow("long then quick press") << "up"
                                               << "0r 1p 2r 3p 3.4r" << 3 << running;
        QTest::newRow("release without press") << "up"
                                               << "0r 1r" << 2 << running;
        // In step 3 the hold is judged from pressed reports. A 3 s hold that is first seen ending
        // at its release at 5 s does not advance.
        QTest::newRow("hold reported once") << "up"
                                            << "0r 1p 1.2r 2p 5r" << 3 << running;
        // The pressed report at 4 s comes 2 s after the press at 2 s, which completes the hold
        // while the button is still down, giving step 4.
        QTest::newRow("hold completed by later report") << "up"
                                                        << "0r 1p 1.2r 2p 4p" << 4 << running;
        QTest::newRow("abandoned hold") << "up"
                                        << "0r 1p 1.2r 2p 3.5r 4p 5.9p" << 3 << running;
        // Releasing at 3.5 s abandons the hold. The new press at 4 s is then only 1.9 s old at 5.9
        // s, so the test stays at step 3.
        QTest::newRow("fresh hold after abandon") << "up"
                                                  << "0r 1p 1.2r 2p 3.5r 4p 6p" << 4 << running;
        // Step 4 waits for a release, so a further pressed report changes nothing.
        QTest::newRow("pressed in step 4 ignored") << "up"
                                                   << "0r 1p 1.2r 2p 4p 5p" << 4 << running;
        // The release at 4.5 s completes step 4. Success resets the step to 0.
        QTest::newRow("full pass") << "up"
                                   << "0r 1p 1.2r 2p 4p 4.5r" << 0 << passed;
        QTest::newRow("nothing after pass") << "up"
                                            << "0r 1p 1.2r 2p 4p 4.5r 5p 5.1r" << 0 << passed;
        // JSON 1 and 0 count as pressed and released, and an empty string counts as released.
        QTest::newRow("JSON truth values") << "up"
                                           << "0R 1P 1.2e 2P 4P 4.5R" << 0 << passed;
        // Reports about other keys, or reports without ui, never satisfy step 1.
        QTest::newRow("other buttons ignored") << "up"
                                               << "0x 1x 2n" << 1 << running;
        // The left variant reads the "back" key, which is why the 'x' message with "left":false
        // leaves it at step 1 below.
        QTest::newRow("left watches back") << "left"
                                           << "0r 1p 1.2r 2p 4p 4.5r" << 0 << passed;
        QTest::newRow("left ignores left key") << "left"
                                               << "0x" << 1 << running;
        // The right variant reads "enter". The script only reaches the quick-press step.
        QTest::newRow("right watches enter") << "right"
                                             << "0r 1p 1.2r" << 3 << running;
    }
    void button_step_machine()
    {
        QFETCH(QString, which);
        QFETCH(QString, script);
        QFETCH(int, step);
        QFETCH(int, status);
        // The lambda captures now by reference, so each assignment below moves the fake clock. The
        // other two parts of the clock source are left empty.
        double now = 1000.0;
        clock_source::set_for_tests({[&now] { return now; }, {}, {}});
        Rig rig;
        std::unique_ptr<BaseButtonTest> test;
        if (which == QLatin1String("left"))
            test = rig.make<LeftButtonTest>();
        else if (which == QLatin1String("right"))
            test = rig.make<RightButtonTest>();
        else
            test = rig.make<UpButtonTest>();
        // Reports are only judged after start().
        test->start();
        for (const QString &token : script.split(QLatin1Char(' '))) {
            // Example: token "1.9r" gives chopped(1) = "1.9", so now = 1001.9, and back() = 'r'
            // picks the released message.
            now = 1000.0 + token.chopped(1).toDouble();
            // button_key() supplies the key the variant watches, so one script serves up, left and
            // right.
            report_to(test, button_message(token.back(), test->button_key()));
        }
        QCOMPARE(test->step(), step);
        QCOMPARE(int(test->status()), status);
        // A passed test shows the pass label, while a running one shows its current step counter.
        if (status == int(TestStatus::Success))
            QVERIFY(rig.texts().contains(QStringLiteral("✓ Button test passed!")));
        else
            QVERIFY(rig.texts().contains(QStringLiteral("Step %1 of 4").arg(step)));
    }

    void button_timeout_keeps_the_step_shown()
    {
        // No instrument is linked here, yet the button test still starts and reacts to reports.
        Rig rig(false);
        auto test = rig.make<StartButtonTest>();
        test->start();
        QVERIFY(rig.texts().contains(QStringLiteral("Step 1 of 4")));
        QVERIFY(rig.texts().contains(QStringLiteral("Ensure the Start button is NOT pressed (released).")));
        // One step counter, not a second one inside the instruction.
        for (const QString &text : rig.texts())
            QVERIFY2(!text.contains(QStringLiteral("1/4")), qPrintable(text));
        // This release moves the test to step 2, which starts that step's own countdown.
        report_to(test, button_message('r', "start"));
        // Each step has its own ten seconds, and the panel says what is left of them.
        QCOMPARE(test->time_left_label()->text(), QStringLiteral("Time left for this step: 10 s"));
        // The timeout fails the whole test and clears the countdown label. The step reached stays
        // on screen beside the timeout message.
        fire(timer_of(test.get(), "timeout_timer"));
        QCOMPARE(test->status(), TestStatus::Failed);
        QCOMPARE(test->time_left_label()->text(), QString());
        QVERIFY(rig.texts().contains(QStringLiteral("Step 2 of 4")));
        QVERIFY(rig.texts().contains(QStringLiteral("◔ Timeout — test failed.")));
        // Once the test has failed, reports are ignored, so the step stays at 2.
        report_to(test, button_message('p', "start"));
        QCOMPARE(test->step(), 2);
        test->start(); // a new start begins at step 1 again
        QCOMPARE(test->step(), 1);
        // cancel() returns the step to 0 and removes the step counter from the panel.
        test->cancel();
        QCOMPARE(test->step(), 0);
        QVERIFY(!rig.texts().contains(QStringLiteral("Step 1 of 4")));
    }

    // A test's panel is drawn again whenever it is picked in the list: the outcome of its last
    // run is shown again, until a new run, a cancel or a reset.
    void outcome_stays_when_the_panel_is_drawn_again()
    {
        Rig rig;
        auto button = rig.make<StartButtonTest>();
        button->start();
        // This is release, press, then an immediate quick release (all at one clock time), which
        // reaches step 3 before the timeout fails it.
        for (const char *step : {"r", "p", "r"})
            report_to(button, button_message(step[0], "start"));
        fire(timer_of(button.get(), "timeout_timer"));
        QCOMPARE(button->status(), TestStatus::Failed);
        Rig again;
        // The second render must rebuild the failed outcome and the step reached from state the
        // test kept, not from the first panel's labels.
        button->render(again.layout);
        QVERIFY(again.texts().contains(QStringLiteral("◔ Timeout — test failed.")));
        QVERIFY(again.texts().contains(QStringLiteral("Step 3 of 4")));

        // This shares the first rig's session. The voltage arrives in millivolts: 14012.3 mV is
        // shown as 14.01 V, inside 13.5–14.5 V.
        auto rail = rig.make<Power14VTest>();
        rail->start();
        report_to(rail, DeviceMessage::parse(R"({"14v_rail":{"valid":true,"voltage":14012.3,"time_us":250}})"));
        QCOMPARE(rail->status(), TestStatus::Success);
        Rig later;
        rail->render(later.layout);
        QVERIFY(later.texts().contains(QStringLiteral("✓ 14.01 V, expected 13.5–14.5 V; time 250 μs")));
        // reset() clears the kept outcome, so a panel drawn afterwards starts blank.
        rail->reset();
        Rig after_reset;
        rail->render(after_reset.layout);
        QVERIFY(!after_reset.texts().join('|').contains(QStringLiteral("Voltage")));
    }

    // ---- resistance ----

    void resistance_result_data()
    {
        QTest::addColumn<double>("target");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        const int ok = int(TestStatus::Success), bad = int(TestStatus::Failed);
        // For a 0.05 Ω target the ±1% band is 0.0495–0.0505. The reading 0.0502 lies inside it,
        // while readings exactly on either bound are expected to fail. The expected texts also
        // show the number formats used: 0.0510 is shown as 0.051 and 5e-05 keeps its exponent.
        QTest::newRow("0.0502 passes") << 0.05 << "0.0502" << ok << "✓ Measured: 0.0502 Ω  (target: 0.05 Ω)";
        QTest::newRow("0.0510 fails") << 0.05 << "0.0510" << bad << "✗ Measured: 0.051 Ω  (expected: 0.05 Ω ± 1.0%)";
        QTest::newRow("0.0505 at the bound fails")
            << 0.05 << "0.0505" << bad << "✗ Measured: 0.0505 Ω  (expected: 0.05 Ω ± 1.0%)";
        QTest::newRow("0.0495 at the bound fails")
            << 0.05 << "0.0495" << bad << "✗ Measured: 0.0495 Ω  (expected: 0.05 Ω ± 1.0%)";
        QTest::newRow("tiny reading") << 0.05 << "5e-05" << bad << "✗ Measured: 5e-05 Ω  (expected: 0.05 Ω ± 1.0%)";
        QTest::newRow("integral 4") << 4.0 << "4" << ok << "✓ Measured: 4 Ω  (target: 4.0 Ω)";
        QTest::newRow("8.08 at the bound fails")
            << 8.0 << "8.08" << bad << "✗ Measured: 8.08 Ω  (expected: 8.0 Ω ± 1.0%)";
        // 0.995 lies inside 0.99–1.01 for the 1 Ω target, so it passes.
        QTest::newRow("1 Ω nominal") << 1.0 << "0.995" << ok << "✓ Measured: 0.995 Ω  (target: 1.0 Ω)";
    }
    void resistance_result()
    {
        QFETCH(double, target);
        QFETCH(QString, reply);
        QFETCH(int, status);
        QFETCH(QString, text);
        Rig rig;
        std::unique_ptr<BaseResistanceTest> test;
        // Exact double comparison works because the rows use only the literals 0.05, 1.0, 4.0 and
        // 8.0. Any other target falls to the 8 Ω variant.
        if (target == 0.05)
            test = rig.make<Resistance005Test>();
        else if (target == 1.0)
            test = rig.make<Resistance100Test>();
        else if (target == 4.0)
            test = rig.make<Resistance400Test>();
        else
            test = rig.make<Resistance800Test>();
        // Resistance tests do not start on their own. The measurement command goes out only on
        // start().
        QVERIFY(!test->auto_start());
        test->start();
        QVERIFY(rig.texts().contains(QStringLiteral("Measuring...")));
        QCOMPARE(rig.worker->sent_texts(), QStringList{R"({"dcr":"resistance"})"});
        // The reply text is spliced in unquoted, so "5e-05" and "4" arrive as JSON numbers.
        const std::string message = R"({"dcr":{"state":"injector","resistance":)" + reply.toStdString() + "}}";
        report_to(test, DeviceMessage::parse(message));
        QCOMPARE(int(test->status()), status);
        QVERIFY2(rig.texts().contains(text), qPrintable(rig.texts().join(QLatin1Char('|'))));
        // A result, pass or fail, stops both polling and the timeout.
        QVERIFY(!timer_of(test.get(), "poll_timer")->isActive());
        QVERIFY(!timer_of(test.get(), "timeout_timer")->isActive());
    }

    void resistance_ignores_other_answers_until_timeout()
    {
        Rig rig;
        auto test = rig.make<Resistance010Test>();
        // The instruction is drawn by render(), before start().
        QVERIFY(rig.texts().contains(QStringLiteral("Connect a 0.1 Ω resistor to the device.")));
        test->start();
        // These are ignored: states other than injector, a missing, null or string resistance, and
        // the bare command echo.
        for (const char *ignored :
             {R"({"dcr":{"state":"open"}})", R"({"dcr":{"state":"short","resistance":0.1}})",
              R"({"dcr":{"state":"injector"}})", R"({"dcr":{"state":"injector","resistance":null}})",
              R"({"dcr":{"state":"injector","resistance":"0.1"}})", R"({"dcr":"resistance"})"})
            report_to(test, json(ignored));
        QCOMPARE(test->status(), TestStatus::Running);
        // Each poll resends the measurement command, so one poll makes two dcr messages in total.
        fire(timer_of(test.get(), "poll_timer"));
        QCOMPARE(rig.worker->sent_with("dcr").size(), 2);
        fire(timer_of(test.get(), "timeout_timer"));
        QCOMPARE(test->status(), TestStatus::Failed);
        QVERIFY(!timer_of(test.get(), "poll_timer")->isActive());
        QVERIFY(rig.texts().contains(QStringLiteral("◔ Timeout — no response from device.")));
        // After the timeout, a valid late reading cannot turn the result into a pass.
        report_to(test, json(R"({"dcr":{"state":"injector","resistance":0.1}})"));
        QCOMPARE(test->status(), TestStatus::Failed);
    }

    void resistance_polling_stops_when_left()
    {
        Rig rig;
        auto test = rig.make<Resistance050Test>();
        test->start();
        QVERIFY(timer_of(test.get(), "poll_timer")->isActive());
        // cancel() stops polling and removes the measuring text.
        test->cancel();
        QVERIFY(!timer_of(test.get(), "poll_timer")->isActive());
        QVERIFY(!rig.texts().contains(QStringLiteral("Measuring...")));
        test->start();
        // After this the poll timer no longer exists as a child, and the timeout timer is stopped.
        // Reports still update status without any label to write to.
        test->clear_widget_refs(); // what the window does when the technician leaves the test
        QCOMPARE(timer_of(test.get(), "poll_timer"), nullptr);
        QVERIFY(!timer_of(test.get(), "timeout_timer")->isActive());
        report_to(test, json(R"({"dcr":{"state":"injector","resistance":0.5}})")); // no label left: no crash
        QCOMPARE(test->status(), TestStatus::Success);
    }

    void resistance_without_instrument_sends_nothing()
    {
        Rig rig(false);
        auto test = rig.make<Resistance005Test>();
        test->start();
        // With no instrument a poll sends nothing, not even the first command.
        fire(timer_of(test.get(), "poll_timer"));
        QVERIFY(rig.worker->sent.isEmpty());
    }

    // ---- power rails and circuits ----

    void power_rail_data()
    {
        QTest::addColumn<bool>("rail60");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        const int ok = int(TestStatus::Success), bad = int(TestStatus::Failed), running = int(TestStatus::Running);
        // 14012.34 mV rounds to 14.01 V, and the reply time is shown in μs.
        QTest::newRow("valid 14V") << false << R"({"14v_rail":{"valid":true,"voltage":14012.34,"time_us":250}})" << ok
                                   << "✓ 14.01 V, expected 13.5–14.5 V; time 250 μs";
        // A missing voltage fails with its own text, whatever "valid" says.
        QTest::newRow("missing fields") << false << R"({"14v_rail":{"valid":false}})" << bad
                                        << "✗ no voltage reported, expected 13.5–14.5 V";
        QTest::newRow("empty object") << false << R"({"14v_rail":{}})" << bad
                                      << "✗ no voltage reported, expected 13.5–14.5 V";
        // 11776.8 mV gives 11.78 V, outside 13.5–14.5 V, so the test fails.
        QTest::newRow("out of range, instrument says invalid")
            << false << R"({"14v_rail":{"valid":false,"voltage":11776.8,"time_us":210}})" << bad
            << "✗ 11.78 V, expected 13.5–14.5 V; time 210 μs";
        // Replies for the other rail, a non-object, or a non-numeric voltage are not treated as
        // answers, so the test keeps waiting.
        QTest::newRow("other rail ignored")
            << false << R"({"60v_rail":{"valid":true}})" << running << "Waiting for response...";
        QTest::newRow("not an object") << false << R"({"14v_rail":true})" << running << "Waiting for response...";
        QTest::newRow("voltage not a number")
            << false << R"({"14v_rail":{"valid":true,"voltage":"14"}})" << running << "Waiting for response...";
        // 60000 mV is shown as 60.00 V, inside 58.0–62.0 V.
        QTest::newRow("valid 60V") << true << R"({"60v_rail":{"valid":true,"voltage":60000,"time_us":12}})" << ok
                                   << "✓ 60.00 V, expected 58.0–62.0 V; time 12 μs";
    }
    void power_rail()
    {
        QFETCH(bool, rail60);
        QFETCH(QString, reply);
        QFETCH(int, status);
        QFETCH(QString, text);
        Rig rig;
        std::unique_ptr<BasePowerRailTest> test;
        if (rail60)
            test = rig.make<Power60VTest>();
        else
            test = rig.make<Power14VTest>();
        test->start();
        QCOMPARE(rig.worker->sent_texts(),
                 QStringList{rail60 ? R"({"measurement":"60v_rail"})" : R"({"measurement":"14v_rail"})"});
        report_to(test, DeviceMessage::parse(reply.toStdString()));
        QCOMPARE(int(test->status()), status);
        QVERIFY2(rig.texts().contains(text), qPrintable(rig.texts().join(QLatin1Char('|'))));
        // Power rail tests send their measurement once and do not poll.
        QCOMPARE(rig.worker->sent.size(), 1); // one command, never repeated
    }

    void power_rail_timeout()
    {
        Rig rig(false);
        auto test = rig.make<Power14VTest>();
        test->start();
        // Without an instrument, start() sends nothing and only the timeout can end the test.
        QVERIFY(rig.worker->sent.isEmpty());
        fire(timer_of(test.get(), "timeout_timer"));
        QCOMPARE(test->status(), TestStatus::Failed);
        QVERIFY(rig.texts().contains(QStringLiteral("◔ Timeout — no response from device.")));
    }

    void circuit_data()
    {
        QTest::addColumn<bool>("short_test");
        QTest::addColumn<QString>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("text");
        const int ok = int(TestStatus::Success), running = int(TestStatus::Running);
        // Each circuit test passes only on its own state. The opposite state or an injector
        // reading leaves it waiting.
        QTest::newRow("open detected") << false << R"({"dcr":{"state":"open"}})" << ok << "✓ Open circuit detected.";
        QTest::newRow("short during open")
            << false << R"({"dcr":{"state":"short"}})" << running << "Waiting for open circuit response...";
        QTest::newRow("injector during open") << false << R"({"dcr":{"state":"injector","resistance":1.2}})" << running
                                              << "Waiting for open circuit response...";
        QTest::newRow("short detected") << true << R"({"dcr":{"state":"short"}})" << ok << "✓ Short circuit detected.";
        QTest::newRow("open during short")
            << true << R"({"dcr":{"state":"open"}})" << running << "Waiting for short circuit response...";
    }
    void circuit()
    {
        QFETCH(bool, short_test);
        QFETCH(QString, reply);
        QFETCH(int, status);
        QFETCH(QString, text);
        Rig rig;
        std::unique_ptr<BaseCircuitTest> test;
        if (short_test)
            test = rig.make<ShortCircuitTest>();
        else
            test = rig.make<OpenCircuitTest>();
        test->start();
        QCOMPARE(rig.worker->sent_texts(), QStringList{R"({"dcr":"detection"})"});
        report_to(test, DeviceMessage::parse(reply.toStdString()));
        QCOMPARE(int(test->status()), status);
        QVERIFY(rig.texts().contains(text));
        // Polling runs exactly while the test is still waiting.
        QCOMPARE(timer_of(test.get(), "poll_timer")->isActive(), status == int(TestStatus::Running));
    }

    void circuit_cancel_and_timeout()
    {
        Rig rig;
        auto test = rig.make<OpenCircuitTest>();
        test->start();
        // A poll repeats the detection command, giving two dcr messages.
        fire(timer_of(test.get(), "poll_timer"));
        QCOMPARE(rig.worker->sent_with("dcr").size(), 2);
        test->cancel();
        QVERIFY(!timer_of(test.get(), "poll_timer")->isActive());
        // Unlike the resistance test, a cancelled circuit test goes back to its waiting text.
        QVERIFY(rig.texts().contains(QStringLiteral("Waiting for open circuit response...")));
        test->start();
        fire(timer_of(test.get(), "timeout_timer"));
        QCOMPARE(test->status(), TestStatus::Failed);
        QVERIFY(!timer_of(test.get(), "poll_timer")->isActive());
        QVERIFY(rig.texts().contains(QStringLiteral("◔ Timeout — open circuit not detected.")));
    }

    // ---- screen patterns ----

    void screen_test_sends_pattern_and_main_once()
    {
        Rig rig;
        auto test = rig.make<ScreenHorizontal2Test>();
        // Screen tests have no timeout; the verdict comes only from the pass and fail buttons.
        QVERIFY(!test->timeout_s());
        test->start();
        QCOMPARE(rig.worker->sent_texts(), QStringList{R"({"ui":{"screen":"horizontal2nd"}})"});
        QVERIFY(test->btn_pass()->isEnabled() && test->btn_fail()->isEnabled());
        // A verdict sends the main screen command once, after the pattern command, and disables
        // both buttons.
        QTest::mouseClick(test->btn_fail(), Qt::LeftButton);
        QCOMPARE(test->status(), TestStatus::Failed);
        QCOMPARE(rig.worker->sent_texts(),
                 (QStringList{R"({"ui":{"screen":"horizontal2nd"}})", R"({"ui":{"screen":"main"}})"}));
        QVERIFY(!test->btn_pass()->isEnabled() && !test->btn_fail()->isEnabled());
        // The first QLabel found under the panel holds the pattern picture, at 512×256.
        const auto picture = rig.panel.findChildren<QLabel *>().first()->pixmap();
        QCOMPARE(picture.size(), QSize(512, 256));
    }

    void screen_picture_missing()
    {
        QTemporaryDir empty;
        // An empty base dir means no picture can be found for the pattern.
        set_app_base_dir_for_tests(empty.path());
        Rig rig(false);
        auto test = rig.make<ScreenNoPixelsTest>();
        test->start();
        QVERIFY(rig.texts().contains(QStringLiteral("(Image not found: ScreenTest_NoPixels)")));
        QVERIFY(rig.worker->sent.isEmpty());
        // Without a picture or an instrument, the pass button still stays enabled after start().
        QVERIFY(test->btn_pass()->isEnabled());
    }

    // ---- USB connection ----

    void usb_connection_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("firmware");
        QTest::addColumn<QString>("hardware");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("identified") << true << "S1"
                                    << "1.0.2"
                                    << "C" << QStringList{"Serial: S1", "Firmware: 1.0.2", "Hardware: C"};
        QTest::newRow("no instrument") << false << ""
                                       << ""
                                       << ""
                                       << QStringList{"USB not connected", "Firmware version missing",
                                                      "Hardware revision missing", "Serial number missing"};
        QTest::newRow("identity not yet reported")
            << true << "S1"
            << ""
            << "" << QStringList{"Firmware version missing", "Hardware revision missing"};
        QTest::newRow("no serial number") << true << ""
                                          << "1.0"
                                          << "A" << QStringList{"Serial number missing"};
    }
    void usb_connection()
    {
        QFETCH(bool, connected);
        QFETCH(QString, serial);
        QFETCH(QString, firmware);
        QFETCH(QString, hardware);
        QFETCH(QStringList, lines);
        Rig rig(false);
        // When not connected, no serial reaches the session, even though versions are still
        // reported.
        if (connected)
            session_play::connect_link(&rig.session, QStringLiteral("ttyACM0"), serial);
        // A hardware revision present but empty counts as missing.
        session_play::report_versions(&rig.session, firmware.isEmpty() ? QString() : firmware, hardware);
        auto test = rig.make<UsbConnectionTest>();
        test->start();
        // The expected outcome follows from the rows: a pass has exactly three lines starting with
        // the serial, as in "identified". Any other row lists only what is missing and fails.
        const bool pass = lines.size() == 3 && lines.first().startsWith(QLatin1String("Serial: "));
        QCOMPARE(test->status(), pass ? TestStatus::Success : TestStatus::Failed);
        QCOMPARE(test->detail_lines(), lines);
        QVERIFY(rig.texts().contains(pass ? QStringLiteral("✓ Successful") : QStringLiteral("✗ Failed")));
        // The detail lines appear together in one label, joined by newlines.
        QVERIFY(rig.texts().contains(lines.join(QLatin1Char('\n'))));
        // The result is decided at start() from session state, with no command sent and no timer
        // left running.
        QVERIFY(!timer_of(test.get(), "timeout_timer")->isActive());
        QVERIFY(rig.worker->sent.isEmpty());
        // reset() empties the detail lines and removes their label.
        test->reset();
        QVERIFY(test->detail_lines().isEmpty());
        QVERIFY(!rig.texts().contains(lines.join(QLatin1Char('\n'))));
    }
};

// This expands to a main() that creates the application object and runs every test slot of the
// class.
QTEST_MAIN(TestDiagnosticFamilies)
#include "test_diagnostic_families.moc"
