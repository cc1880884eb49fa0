// The diagnostics wizard: opening, selection, Next, summary, Reset All, instrument changes, closing.
#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <memory>

#include "core/app_paths.h"
#include "core/clock.h"
#include "diagnostics/button_tests.h"
#include "diagnostics/diagnostic_window.h"
#include "diagnostics/power_tests.h"
#include "diagnostics/resistance_tests.h"
#include "diagnostics/screen_tests.h"
#include "diagnostics/usb_connection_test.h"
#include "fake_device_worker.h"
#include "link/instrument_session.h"
#include "scripted_prompts.h"
#include "session_play.h"

// Hands a message to a diagnosis as the session does: decoded into its report.
template <typename Receiver> void report_to(Receiver &&receiver, const DeviceMessage &message)
{
    // Decodes the raw message with protocol::decode_diagnostic_report and passes the result to
    // on_report. Any pointer-like receiver works, here the window's unique_ptr.
    receiver->on_report(protocol::decode_diagnostic_report(message));
}


namespace {
// The single message expected when the window opens while an instrument is connected.
const char *const STOP = R"({"pulse":{"action":"stop"}})";

// Builds a fake worker, a session, a fake clock and the window for one test. Members are destroyed
// in reverse order, so the window goes before the session it points to.
struct Rig
{
    FakeDeviceWorker *worker = new FakeDeviceWorker; // the session owns it
    // It is declared after the worker, so the worker exists when the session takes it.
    InstrumentSession session{worker};
    std::unique_ptr<DiagnosticWindow> window;
    // The fake clock reading; button() moves it before each report.
    double now = 5000.0;

    explicit Rig(bool connected)
    {
        // The clock lambda captures this, so the destructor must reset the clock source before the
        // Rig is gone.
        clock_source::set_for_tests({[this] { return now; }, {}, {}});
        // Connection and versions are played into the session before the window is built, so the
        // window opens already knowing the instrument.
        if (connected) {
            session_play::connect_link(&session, QStringLiteral("ttyACM0"), QStringLiteral("VELORA_II_0001"));
            session_play::report_versions(&session, QStringLiteral("1.2.3"), QStringLiteral("B"));
        }
        window = std::make_unique<DiagnosticWindow>(&session);
    }
    ~Rig() { clock_source::reset_for_tests(); }

    // The index of a test matches its row in list_tests.
    DiagnosticTest *test(int i) const { return window->tests().at(i); }
    DiagnosticTest *current() const { return window->selected_test(); }
    // Samples the centre pixel of the row's 16×16 icon, which is the status colour of that row's
    // test.
    QColor dot(int row) const
    {
        return window->ui().list_tests->item(row)->icon().pixmap(16, 16).toImage().pixelColor(8, 8);
    }
    QStringList panel_texts() const
    {
        // Runs pending deleteLater calls so labels from a replaced panel are not collected with
        // the current ones.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QStringList out;
        for (const QLabel *label : window->ui().panel_widget->findChildren<QLabel *>())
            out << label->text();
        return out;
    }
    void send(const char *json) { report_to(window, DeviceMessage::parse(json)); }
    // Sets the clock to the given time before the report, so the window reads that time for the
    // press or release.
    void button(const char *key, bool pressed, double at)
    {
        now = at;
        report_to(window, DeviceMessage::object({{"ui", DeviceMessage::object({{key, pressed}})}}));
    }
    // Clicks the centre of the row on the list viewport, going through the mouse handling rather
    // than select_test.
    void click_row(int row)
    {
        QListWidget *list = window->ui().list_tests;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
    }

    // A screen judged bad by the technician, or a rail the instrument reports out of limits.
    void fail_current()
    {
        // Only screen and power-rail tests can be failed here. For any other test this does
        // nothing.
        if (auto *screen = dynamic_cast<BaseScreenTest *>(current()))
            QTest::mouseClick(screen->btn_fail(), Qt::LeftButton);
        else if (auto *rail = dynamic_cast<BasePowerRailTest *>(current()))
            report_to(window, DeviceMessage::object({{rail->rail(), DeviceMessage::object({{"valid", false}})}}));
    }

    // Completes the selected test the way a technician and a healthy instrument would.
    void pass_current()
    {
        DiagnosticTest *t = current();
        if (auto *screen = dynamic_cast<BaseScreenTest *>(t)) {
            QTest::mouseClick(screen->btn_pass(), Qt::LeftButton);
        } else if (auto *b = dynamic_cast<BaseButtonTest *>(t)) {
            // Sequence: released at t0, pressed at +1.0, released at +1.3, pressed at +2.0, still
            // pressed at +4.1, released at +4.5. That gives a 0.3 press and a 2.5 hold.
            const double t0 = now;
            button(b->button_key(), false, t0);
            button(b->button_key(), true, t0 + 1.0);
            button(b->button_key(), false, t0 + 1.3);
            button(b->button_key(), true, t0 + 2.0);
            button(b->button_key(), true, t0 + 4.1);
            button(b->button_key(), false, t0 + 4.5);
        } else if (auto *rail = dynamic_cast<BasePowerRailTest *>(t)) {
            // Reports the rail as valid, with voltage 14000.0 and time_us 5.
            report_to(window, DeviceMessage::object(
                {{rail->rail(), DeviceMessage::object({{"valid", true}, {"voltage", 14000.0}, {"time_us", 5}})}}));
        } else if (auto *circuit = dynamic_cast<BaseCircuitTest *>(t)) {
            // Reports the dcr state that the circuit test itself names as passing.
            report_to(window, 
                DeviceMessage::object({{"dcr", DeviceMessage::object({{"state", circuit->passing_state()}})}}));
        } else if (auto *r = dynamic_cast<BaseResistanceTest *>(t)) {
            // A resistance test sends nothing until Start is clicked, so Start comes before the
            // reading. The reported resistance equals the test's target.
            QTest::mouseClick(window->ui().btn_start, Qt::LeftButton);
            report_to(window, DeviceMessage::object(
                {{"dcr", DeviceMessage::object({{"state", "injector"}, {"resistance", r->target_ohms()}})}}));
        }
    }
};

// Start is hidden while running. Cancel stays visible but is enabled only while running.
// isVisibleTo checks visibility relative to the window itself.
void verify_buttons(const Rig &rig, bool running)
{
    QCOMPARE(rig.window->ui().btn_start->isVisibleTo(rig.window.get()), !running);
    QVERIFY(rig.window->ui().btn_cancel->isVisibleTo(rig.window.get()));
    QCOMPARE(rig.window->ui().btn_cancel->isEnabled(), running);
}
} // namespace

class TestDiagnosticWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Each test function points the application base directory at the source tree, and cleanup
    // clears it again.
    void init() { set_app_base_dir_for_tests(QStringLiteral(VELORA_SOURCE_DIR)); }
    void cleanup() { set_app_base_dir_for_tests(QString()); }

    // There are 22 tests in a fixed order. Row 16 is the first resistance step and row 21 the
    // last.
    void test_order_and_names()
    {
        Rig rig(false);
        QCOMPARE(rig.window->tests().size(), 22);
        QCOMPARE(rig.window->ui().list_tests->count(), 22);
        QCOMPARE(rig.window->ui().list_tests->item(0)->text(), QStringLiteral("USB Connection"));
        QCOMPARE(rig.window->ui().list_tests->item(10)->text(), QStringLiteral("Left Button"));
        QCOMPARE(rig.window->ui().list_tests->item(16)->text(), QStringLiteral("0.05 Ω"));
        QCOMPARE(rig.window->ui().list_tests->item(21)->text(), QStringLiteral("8 Ω"));
        QCOMPARE(rig.window->windowTitle(), QStringLiteral("Diagnostics"));
        QVERIFY(rig.window->isModal());
        QCOMPARE(rig.dot(0), QColor(160, 160, 160));
        // Before the window is shown, no test is selected.
        QCOMPARE(rig.window->current_index(), -1);
    }

    // Opening with no instrument sends nothing, selects the USB test at once, and fails it with
    // one line for each missing item.
    void opened_without_instrument()
    {
        Rig rig(false);
        rig.window->show();
        QVERIFY(rig.worker->sent.isEmpty());
        QCOMPARE(rig.window->current_index(), 0);
        QCOMPARE(rig.test(0)->status(), TestStatus::Failed);
        QCOMPARE(static_cast<UsbConnectionTest *>(rig.test(0))->detail_lines(),
                 (QStringList{"USB not connected", "Firmware version missing", "Hardware revision missing",
                              "Serial number missing"}));
        QVERIFY(rig.panel_texts().contains(QStringLiteral("✗ Failed")));
        QCOMPARE(rig.dot(0), QColor(198, 40, 40));
        verify_buttons(rig, false);
        QCOMPARE(rig.window->ui().btn_next->text(), QStringLiteral("Next"));
    }

    // Opening with an instrument sends exactly one stop, and the USB test passes.
    void opened_with_instrument_stops_the_pulse_once()
    {
        Rig rig(true);
        rig.window->show();
        QCOMPARE(rig.worker->sent_texts(), QStringList{STOP});
        QCOMPARE(rig.test(0)->status(), TestStatus::Success);
        QCOMPARE(rig.dot(0), QColor(46, 125, 50));
        rig.window->on_next_clicked(); // first screen pattern follows the stop
        QCOMPARE(rig.worker->sent_texts(), (QStringList{STOP, R"({"ui":{"screen":"all_pixels"}})"}));
        // A blue dot marks the running test.
        QCOMPARE(rig.dot(1), QColor(30, 136, 229));
        verify_buttons(rig, true);
    }

    // -1 in fail_at or skip_at means no such row. The counts are texts that must all appear on the
    // summary, not a complete list.
    void summary_verdict_data()
    {
        QTest::addColumn<int>("fail_at");
        QTest::addColumn<int>("skip_at");
        QTest::addColumn<QString>("verdict");
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QStringList>("counts");
        QTest::newRow("all passed") << -1 << -1 << "✓ All tests passed!"
                                    << "#2e7d32"
                                    << QStringList{"✓ Passed: 22", "✗ Failed: 0", "— Not run: 0", "Total: 22"};
        // Failing row 3 leaves 21 passed.
        QTest::newRow("one failure") << 3 << -1 << "✗ Some tests failed."
                                     << "#c62828" << QStringList{"✓ Passed: 21", "✗ Failed: 1", "— Not run: 0"};
        QTest::newRow("failure and skip") << 12 << 17 << "✗ Some tests failed."
                                          << "#c62828" << QStringList{"✓ Passed: 20", "✗ Failed: 1", "— Not run: 1"};
        QTest::newRow("skipped undecided screen") << -1 << 4 << "⚠ Tests completed with warnings or skipped tests."
                                                  << "#e65100" << QStringList{"✓ Passed: 21", "— Not run: 1"};
        // Skipping the last resistance step gives the warning verdict, with a warnings count of 0
        // and one test not run.
        QTest::newRow("skipped resistance") << -1 << 21 << "⚠ Tests completed with warnings or skipped tests."
                                            << "#e65100" << QStringList{"⚠ Warnings: 0", "— Not run: 1"};
    }
    void summary_verdict()
    {
        QFETCH(int, fail_at);
        QFETCH(int, skip_at);
        QFETCH(QString, verdict);
        QFETCH(QString, colour);
        QFETCH(QStringList, counts);
        Rig rig(true);
        rig.window->show();
        // Walks all 22 steps with the Next button. Its text reads Finish only on row 21.
        for (int i = 0; i < 22; ++i) {
            QCOMPARE(rig.window->current_index(), i);
            QCOMPARE(rig.window->ui().btn_next->text(), i == 21 ? QStringLiteral("Finish") : QStringLiteral("Next"));
            if (i == fail_at)
                rig.fail_current();
            else if (i != skip_at)
                rig.pass_current();
            // Every test except the skipped one must have finished before Next. The message names
            // the index that failed the check.
            QVERIFY2(i == skip_at || rig.test(i)->status() != TestStatus::Running, qPrintable(QString::number(i)));
            QTest::mouseClick(rig.window->ui().btn_next, Qt::LeftButton);
        }
        QVERIFY(rig.window->showing_summary());
        QCOMPARE(rig.window->current_index(), -1);
        QCOMPARE(rig.window->ui().list_tests->currentRow(), 21); // the row stays highlighted
        QVERIFY(!rig.window->ui().btn_start->isVisibleTo(rig.window.get()));
        QVERIFY(!rig.window->ui().btn_cancel->isVisibleTo(rig.window.get()));
        QVERIFY(!rig.window->ui().btn_next->isVisibleTo(rig.window.get()));
        const QStringList texts = rig.panel_texts();
        QVERIFY(texts.contains(QStringLiteral("Diagnostic Summary")));
        for (const QString &count : counts)
            QVERIFY2(texts.contains(count), qPrintable(count));
        auto *label = rig.window->ui().panel_widget->findChild<QLabel *>(QStringLiteral("lbl_verdict"));
        QVERIFY(label);
        QCOMPARE(label->text(), verdict);
        QVERIFY(label->styleSheet().contains(colour));
        // A skipped test is cancelled back to NotExecuted, so its dot is grey.
        if (skip_at >= 0)
            QCOMPARE(rig.dot(skip_at), QColor(160, 160, 160));

        rig.click_row(21); // the highlighted row: nothing happens
        QVERIFY(rig.window->showing_summary());
        rig.click_row(2); // another row leaves the summary
        QVERIFY(!rig.window->showing_summary());
        QCOMPARE(rig.window->current_index(), 2);
        // A test picked from the summary starts running straight away.
        QCOMPARE(rig.current()->status(), TestStatus::Running);
    }

    // Next on a screen test with no verdict cancels it to NotExecuted and sends "main". The next
    // pattern, for test 3, follows.
    void undecided_screen_test_cancelled_before_next_pattern()
    {
        Rig rig(true);
        rig.window->show();
        rig.window->select_test(2);
        // Drops the opening stop and the first pattern, so only the messages caused by Next are
        // compared.
        rig.worker->clear_sent();
        QTest::mouseClick(rig.window->ui().btn_next, Qt::LeftButton);
        QCOMPARE(rig.test(2)->status(), TestStatus::NotExecuted);
        QCOMPARE(rig.worker->sent_texts(),
                 (QStringList{R"({"ui":{"screen":"main"}})", R"({"ui":{"screen":"horizontal1st"}})"}));
    }

    // A second click on the selected row neither restarts the test nor sends another ui message.
    void clicking_the_selected_row_does_nothing()
    {
        Rig rig(true);
        rig.window->show();
        rig.click_row(1);
        QCOMPARE(rig.window->current_index(), 1);
        rig.click_row(1);
        QCOMPARE(rig.worker->sent_with("ui").size(), 1);
        QCOMPARE(rig.test(1)->status(), TestStatus::Running);
        rig.click_row(8); // leaving the screen test cancels it first
        // mid(1) skips the stop sent on opening.
        QCOMPARE(rig.worker->sent_texts().mid(1),
                 (QStringList{R"({"ui":{"screen":"all_pixels"}})", R"({"ui":{"screen":"main"}})"}));
        QCOMPARE(rig.test(1)->status(), TestStatus::NotExecuted);
        QCOMPARE(rig.test(8)->status(), TestStatus::Running);
    }

    // The resistance step at row 17 waits for Start. Cancel returns it to NotExecuted with a grey
    // dot and Start showing again.
    void resistance_waits_for_start_and_cancel_greys_the_dot()
    {
        Rig rig(true);
        rig.window->show();
        rig.worker->clear_sent();
        rig.click_row(17);
        QCOMPARE(rig.test(17)->status(), TestStatus::NotExecuted);
        QVERIFY(rig.worker->sent.isEmpty());
        QVERIFY(rig.panel_texts().contains(QStringLiteral("Connect a 0.1 Ω resistor to the device.")));
        verify_buttons(rig, false);
        QVERIFY(rig.window->ui().btn_start->isEnabled());
        QTest::mouseClick(rig.window->ui().btn_start, Qt::LeftButton);
        // Start sends the request for a resistance reading.
        QCOMPARE(rig.worker->sent_texts(), QStringList{R"({"dcr":"resistance"})"});
        QCOMPARE(rig.dot(17), QColor(30, 136, 229));
        verify_buttons(rig, true);
        QTest::mouseClick(rig.window->ui().btn_cancel, Qt::LeftButton);
        QCOMPARE(rig.test(17)->status(), TestStatus::NotExecuted);
        QCOMPARE(rig.dot(17), QColor(160, 160, 160));
        verify_buttons(rig, false);
        QTest::mouseClick(rig.window->ui().btn_start, Qt::LeftButton);
        rig.click_row(18); // leaving stops the polling at once
        // findChild finds no poll_timer, so the timer object is gone, not just stopped.
        QCOMPARE(rig.test(17)->findChild<QTimer *>(QStringLiteral("poll_timer")), nullptr);
        QCOMPARE(rig.test(17)->status(), TestStatus::NotExecuted);
    }

    // Results survive reports from the same instrument. A new serial number clears every result
    // and starts again from the USB test.
    void new_serial_number_resets_every_dot()
    {
        Rig rig(true);
        rig.window->show();
        for (int i = 0; i < 3; ++i) {
            rig.pass_current();
            rig.window->on_next_clicked();
        }
        // After three passes with Next, row 3 is selected and test 2 has passed.
        QCOMPARE(rig.test(2)->status(), TestStatus::Success);
        rig.send(R"({"tick":true})"); // same instrument: results kept
        QCOMPARE(rig.window->current_index(), 3);
        QCOMPARE(rig.test(2)->status(), TestStatus::Success);

        // Another instrument: its connection, then its versions.
        session_play::connect_link(&rig.session, QStringLiteral("ttyACM0"), QStringLiteral("VELORA_II_0002"));
        session_play::report_versions(&rig.session, QStringLiteral("1.2.3"), QStringLiteral("B"));
        // The checks follow one more report reaching the window after the new identity.
        rig.send(R"({"ui":{"screen":"main"}})");
        QCOMPARE(rig.window->current_index(), 0);
        QCOMPARE(rig.test(0)->status(), TestStatus::Success); // restarted with the new identity
        for (int i = 1; i < 22; ++i) {
            QCOMPARE(rig.test(i)->status(), TestStatus::NotExecuted);
            QCOMPARE(rig.dot(i), QColor(160, 160, 160));
        }
        // The first detail line shows the new serial number.
        QCOMPARE(static_cast<UsbConnectionTest *>(rig.test(0))->detail_lines().first(),
                 QStringLiteral("Serial: VELORA_II_0002"));
    }

    // Opening without an instrument fails the USB test. Once a link appears, the window goes back
    // to row 0, and Reset All keeps it there with later tests cleared.
    void first_instrument_after_opening_without_one_starts_over()
    {
        Rig rig(false);
        rig.window->show();
        QCOMPARE(rig.test(0)->status(), TestStatus::Failed);
        rig.window->on_next_clicked();
        session_play::connect_link(&rig.session, QStringLiteral("ttyACM0"), QStringLiteral("S9"));
        rig.send(R"({"system":{"firmware":"1.0"}})");
        QCOMPARE(rig.window->current_index(), 0);
        QCOMPARE(static_cast<UsbConnectionTest *>(rig.test(0))->detail_lines(),
                 (QStringList{"Firmware version missing", "Hardware revision missing"}));
        QTest::mouseClick(rig.window->ui().btn_reset_all, Qt::LeftButton); // Reset All restarts the USB test too
        QCOMPARE(rig.window->current_index(), 0);
        QCOMPARE(rig.test(1)->status(), TestStatus::NotExecuted);
    }

    // Keys meant for other tests (dcr, 60v_rail) are ignored by the selected 14V rail test. Only
    // 14v_rail decides its result.
    void routing_reaches_only_the_selected_test()
    {
        Rig rig(true);
        rig.window->show();
        rig.window->select_test(12); // 14V rail
        rig.send(R"({"dcr":{"state":"open"},"60v_rail":{"valid":true}})");
        QCOMPARE(rig.test(12)->status(), TestStatus::Running);
        QCOMPARE(rig.test(14)->status(), TestStatus::NotExecuted);
        rig.send(R"({"ui":{"up":false},"14v_rail":{"valid":true,"voltage":14012.34,"time_us":250}})");
        QCOMPARE(rig.test(12)->status(), TestStatus::Success);
        // 14012.34 is shown as 14.01 V against the 13.5–14.5 V range, with the time given in μs.
        QVERIFY(rig.panel_texts().contains(QStringLiteral("✓ 14.01 V, expected 13.5–14.5 V; time 250 μs")));
        verify_buttons(rig, false);
    }

    // Runs once with Escape and once with the title-bar close.
    void closing_cancels_the_running_test_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("title-bar close") << false;
        QTest::newRow("escape") << true;
    }
    void closing_cancels_the_running_test()
    {
        QFETCH(bool, escape);
        ScriptedPrompts prompts;
        prompts.choice_answers = {0}; // "Close"
        Rig rig(true);
        rig.window->show();
        // Next starts screen test 1. Closing must cancel it and send only the "main" screen.
        rig.window->on_next_clicked();
        rig.worker->clear_sent();
        if (escape)
            QTest::keyClick(rig.window.get(), Qt::Key_Escape);
        else
            rig.window->close();
        QVERIFY(!rig.window->isVisible());
        QCOMPARE(rig.test(1)->status(), TestStatus::NotExecuted);
        QCOMPARE(rig.worker->sent_texts(), QStringList{R"({"ui":{"screen":"main"}})"});
    }

    // One Escape, for example meant for a menu the window blocks, must not throw a run away.
    void closing_asks_when_steps_have_run_data()
    {
        QTest::addColumn<int>("steps");   // steps passed after the opening check
        QTest::addColumn<bool>("escape"); // else the title-bar close
        QTest::addColumn<int>("answer");  // 0 "Close", 1 "Go Back"
        QTest::addColumn<bool>("asked");
        QTest::addColumn<bool>("closed");
        // With only the opening check done, Escape closes without asking.
        QTest::newRow("Escape, only the opening check") << 0 << true << 0 << false << true;
        QTest::newRow("Escape after a step, Go Back") << 1 << true << 1 << true << false;
        QTest::newRow("Escape after steps, Close") << 3 << true << 0 << true << true;
        QTest::newRow("close after a step, Go Back") << 1 << false << 1 << true << false;
        QTest::newRow("close after a step, Close") << 1 << false << 0 << true << true;
    }
    void closing_asks_when_steps_have_run()
    {
        QFETCH(int, steps);
        QFETCH(bool, escape);
        QFETCH(int, answer);
        QFETCH(bool, asked);
        QFETCH(bool, closed);
        ScriptedPrompts prompts;
        prompts.choice_answers = {answer};
        Rig rig(true);
        rig.window->show();
        // Each step is started with Next and then passed, so by the time the window is closed each
        // row 1 to steps has a result.
        for (int i = 0; i < steps; ++i) {
            rig.window->on_next_clicked();
            rig.pass_current();
        }
        if (escape)
            QTest::keyClick(rig.window.get(), Qt::Key_Escape);
        else
            rig.window->close();
        QCOMPARE(prompts.shown.size(), asked ? 1 : 0);
        if (asked)
            QVERIFY(prompts.shown.first().text.contains(QString::number(steps + 1)));
        // The closed column is compared with whether the window is hidden.
        QCOMPARE(!rig.window->isVisible(), closed);
        for (int i = 1; i <= steps; ++i)
            QCOMPARE(rig.test(i)->status(), TestStatus::Success);
    }

    // The same window opened again shows the last run until Reset All starts a new one; another
    // instrument starts over.
    void reopening_shows_the_last_run()
    {
        // Two Close answers, one for each of the two closes below.
        ScriptedPrompts prompts;
        prompts.choice_answers = {0, 0};
        Rig rig(true);
        rig.window->show();
        rig.window->on_next_clicked();
        rig.pass_current();
        rig.window->on_next_clicked();
        rig.fail_current();
        rig.window->close();
        QVERIFY(!rig.window->isVisible());

        // Reopening the same window shows the summary with the earlier results and dots.
        rig.window->show();
        QVERIFY(rig.window->showing_summary());
        QCOMPARE(rig.test(1)->status(), TestStatus::Success);
        QCOMPARE(rig.test(2)->status(), TestStatus::Failed);
        QCOMPARE(rig.dot(1), DiagnosticWindow::status_color(TestStatus::Success));
        QCOMPARE(rig.dot(2), DiagnosticWindow::status_color(TestStatus::Failed));
        QVERIFY(rig.panel_texts().contains(QStringLiteral("✗ Failed: 1")));
        rig.click_row(1); // a step picked on the summary opens (and, as ever, runs again)
        QCOMPARE(rig.current(), rig.test(1));
        QCOMPARE(rig.test(2)->status(), TestStatus::Failed);

        // Reset All clears the results and goes back to row 0.
        QTest::mouseClick(rig.window->ui().btn_reset_all, Qt::LeftButton);
        QCOMPARE(rig.test(2)->status(), TestStatus::NotExecuted);
        QCOMPARE(rig.window->current_index(), 0);

        rig.window->on_next_clicked();
        rig.pass_current();
        rig.window->close();
        // A new instrument while the window is closed means the next opening starts a fresh run
        // instead of the summary.
        session_play::connect_link(&rig.session, QStringLiteral("ttyACM0"), QStringLiteral("VELORA_II_0002"));
        session_play::report_versions(&rig.session, QStringLiteral("1.2.3"), QStringLiteral("B"));
        rig.window->show();
        QVERIFY(!rig.window->showing_summary());
        QCOMPARE(rig.test(1)->status(), TestStatus::NotExecuted);
    }

    // Closing after test 1 already has a verdict sends no message and keeps the Success.
    void closing_after_a_verdict_sends_nothing_more()
    {
        ScriptedPrompts prompts;
        prompts.choice_answers = {0};
        Rig rig(true);
        rig.window->show();
        rig.window->on_next_clicked();
        rig.pass_current();
        rig.worker->clear_sent();
        rig.window->close();
        QCOMPARE(rig.test(1)->status(), TestStatus::Success);
        QVERIFY(rig.worker->sent.isEmpty());
    }

    // Renders a screen-test page and the summary as the technician sees them; with
    // VELORA_DIAG_SHOTS set to a folder the pictures are kept there for a look.
    void pages_render_offscreen()
    {
        Rig rig(true);
        rig.window->show();
        // Row 4 is a screen test, and its page shows a reference picture.
        rig.window->select_test(4);
        QCoreApplication::processEvents(); // new panel widgets are shown from the event loop
        const QImage screen_page = rig.window->grab().toImage();
        const QString folder = qEnvironmentVariable("VELORA_DIAG_SHOTS");
        if (!folder.isEmpty())
            QVERIFY(screen_page.save(folder + QStringLiteral("/diag_screen_test.png")));
        // Sampling every second pixel in each direction means each green hit stands for about four
        // pixels, so 1000 hits is a large green area.
        int green = 0;
        for (int y = 0; y < screen_page.height(); y += 2)
            for (int x = 0; x < screen_page.width(); x += 2)
                green += screen_page.pixelColor(x, y) == QColor(0, 255, 0);
        QVERIFY(green > 1000); // the reference picture is on the page
        rig.pass_current();
        // Selecting the last row and pressing Next leads to the summary.
        rig.window->select_test(21);
        rig.window->on_next_clicked();
        QCoreApplication::processEvents();
        const QImage summary = rig.window->grab().toImage();
        if (!folder.isEmpty())
            QVERIFY(summary.save(folder + QStringLiteral("/diag_summary.png")));
    }

    // The icon is a filled circle: the centre has the given colour and the corner is fully
    // transparent.
    void circle_icon()
    {
        const QImage image = DiagnosticWindow::make_circle_icon(QColor(230, 119, 0)).pixmap(16, 16).toImage();
        QCOMPARE(image.size(), QSize(16, 16));
        QCOMPARE(image.pixelColor(8, 8), QColor(230, 119, 0));
        QCOMPARE(image.pixelColor(0, 0).alpha(), 0);
    }
};

// Generates main, which creates the application object and runs every private slot as a test.
QTEST_MAIN(TestDiagnosticWindow)
#include "test_diagnostic_window.moc"
