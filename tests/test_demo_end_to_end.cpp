#include <QtTest>

#include <QDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTranslator>
#include <cmath>

#include "app/demo_menu.h"
#include "app/main_window.h"
#include "core/config_manager.h"
#include "diagnostics/diagnostic_window.h"
#include "diagnostics/screen_tests.h"
#include "link/instrument_session.h"
#include "measurement/graph_widget.h"
#include "measurement/measurement_panel.h"
#include "offline_config.h"
#include "pulses/manage_pulses_window.h"
#include "scripted_prompts.h"
#include "settings/preferences_dialog.h"
#include "sim/demo_worker.h"
#include "tools/ahe_window.h"
#include "tools/cycle_test_window.h"

// The whole program against the demo instrument, on real timers: the mirror and keypad, a pulse
// program run from the library, the cycle-test and AHE windows, the 22 diagnostic steps, the
// preferences, slow and lost answers, and a pulled cable.
class TestDemoEndToEnd : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void mirror_keypad_and_identity();
    void pulse_program_from_the_library();
    void cycle_test_and_ahe_windows();
    void all_diagnostic_steps_pass();
    void load_shortcuts_as_the_keyboard_sends_them_data();
    void load_shortcuts_as_the_keyboard_sends_them();
    void preferences_read_and_save();
    void typed_value_survives_a_slow_answer();
    void pulse_list_after_a_lost_answer();
    void pulled_cable_and_reconnection();

private:
    QImage mirror() const { return window_->ui().screen_label->pixmap().toImage(); }
    QString panel_value(const char *row) const
    {
        return window_->ui()
            .measurement_panel->label(QString::fromLatin1(row), MeasurementPanel::Column::Value)
            ->text();
    }
    QString drive_diagnostics(DiagnosticWindow *window);

    QTemporaryDir dir_;
    QTranslator translator_;
    std::unique_ptr<ConfigManager> config_;
    DemoWorker *worker_ = nullptr;
    std::unique_ptr<MainWindow> window_;
    DemoMenu *menu_ = nullptr;
};

void TestDemoEndToEnd::init()
{
    config_ = std::make_unique<ConfigManager>(dir_.filePath(QStringLiteral("config.json")));
    mark_update_checks_done(*config_);
    worker_ = new DemoWorker(5);
    window_ = std::make_unique<MainWindow>(&translator_, config_.get(), worker_);
    menu_ = new DemoMenu(window_.get(), worker_);
    window_->show();
    // Connected, identified, and showing frames in automatic mode.
    QTRY_VERIFY_WITH_TIMEOUT(window_->session()->firmware_version().has_value(), 5000);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->ui().screen_label->pixmap().isNull(), 5000);
}

void TestDemoEndToEnd::cleanup()
{
    window_.reset();
    config_.reset();
}

void TestDemoEndToEnd::mirror_keypad_and_identity()
{
    QVERIFY(window_->windowTitle().contains(QStringLiteral("demo")));
    QCOMPARE(window_->ui().lbl_com->text(), QStringLiteral("USB: DEMO"));
    QCOMPARE(window_->ui().lbl_serial->text(), QStringLiteral("Serial: DEMO-0005"));
    QVERIFY(window_->ui().lbl_fw->text().contains(QString::fromLatin1(DemoInstrument::kFirmware)));
    QCOMPARE(window_->session()->screen().active_screen, QStringLiteral("main"));
    const QImage main_screen = mirror();
    QVERIFY(main_screen.pixelColor(40, 10) != main_screen.pixelColor(0, 127) || main_screen.width() == 256);

    // Down moves the highlight (the picture changes, the screen does not); Right opens the entry.
    window_->ui().btn_down->click();
    QTRY_VERIFY_WITH_TIMEOUT(mirror() != main_screen, 3000);
    QCOMPARE(window_->session()->screen().active_screen, QStringLiteral("main"));
    window_->ui().btn_right->click();
    QTRY_COMPARE_WITH_TIMEOUT(window_->session()->screen().active_screen, QStringLiteral("Cycle Test"), 3000);
    window_->ui().btn_left->click();
    QTRY_COMPARE_WITH_TIMEOUT(window_->session()->screen().active_screen, QStringLiteral("main"), 3000);
    // The Demo menu is in the menu bar.
    QVERIFY(window_->menuBar()->actions().contains(menu_->ui().menu->menuAction()));
}

void TestDemoEndToEnd::pulse_program_from_the_library()
{
    window_->set_modes(true, true); // the "Voltage Graph" option is a service tool
    window_->request_manage_pulses_window();
    ManagePulsesWindow *pulses = window_->manage_pulses_window();
    QVERIFY(pulses);
    QTRY_COMPARE_WITH_TIMEOUT(window_->session()->screen().active_screen, QStringLiteral("USB Mode"), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(pulses->ui().list_pulses->count(), 5, 5000);
    pulses->select_pulse_by_name(QStringLiteral("CR Bosch"));
    QTRY_VERIFY_WITH_TIMEOUT(pulses->ui().btn_run->isEnabled(), 5000);
    pulses->ui().chk_voltage_graph->setChecked(true);
    pulses->ui().spin_count->setValue(10);
    pulses->ui().spin_ppm->setValue(600);
    pulses->ui().btn_run->click();

    QTRY_VERIFY_WITH_TIMEOUT(window_->ui().lbl_pulse_status->text().startsWith(QStringLiteral("Test In Progress")),
                             3000);
    QTRY_COMPARE_WITH_TIMEOUT(window_->ui().lbl_pulse_status->text(), QStringLiteral("Test Successful 10/10"), 8000);
    QCOMPARE(window_->session()->pulse_status().success, 10);

    // The graph holds the current and the voltage of the last pulse shown.
    GraphWidget *graph = window_->ui().plot_widget;
    QVERIFY(graph->curve(QStringLiteral("current")));
    QVERIFY(graph->curve(QStringLiteral("voltage")));
    const std::vector<double> &xs = graph->series_x(QStringLiteral("current"));
    const std::vector<double> &ys = graph->series_y(QStringLiteral("current"));
    const double peak = *std::max_element(ys.begin(), ys.end());
    QVERIFY2(peak > 19.0 && peak < 21.5, qPrintable(QString::number(peak))); // the program's 20 A boost

    // The panel shows the injector's result, and it agrees with the trace on the graph.
    const MeasurementState &state = window_->session()->measurement();
    QCOMPARE(panel_value("type"), QStringLiteral("Coil"));
    const double opening_us = state.opening_time.get<double>();
    const double opening_ma = state.opening_current.get<double>();
    QCOMPARE(panel_value("opening_time"), QString::number(opening_us, 'f', 1));
    QCOMPARE(panel_value("actuator_current"), QString::number(opening_ma / 1000.0, 'f', 1));
    const auto at = std::size_t(std::lower_bound(xs.begin(), xs.end(), opening_us * 1e-6) - xs.begin());
    QVERIFY(at < ys.size());
    QVERIFY2(std::abs(ys[at] - opening_ma / 1000.0) < 0.6, qPrintable(QString::number(ys[at])));
    const double resistance_mohm = state.resistance.get<double>();
    QCOMPARE(panel_value("resistance"), QString::number(resistance_mohm, 'f', 0));
    QVERIFY(std::abs(resistance_mohm - worker_->instrument().base_injector().resistance_ohm * 1000.0) < 15.0);
}

void TestDemoEndToEnd::cycle_test_and_ahe_windows()
{
    // The instrument's own values reach the window when it opens...
    worker_->instrument().receive(DeviceMessage::parse(R"({"cycle_test":{"boost":12.5,"count":4,"ppm":600}})"), 0);
    window_->request_cycle_test_window();
    CycleTestWindow *cycle = window_->cycle_test_window();
    QVERIFY(cycle);
    QTRY_COMPARE_WITH_TIMEOUT(window_->session()->screen().active_screen, QStringLiteral("Cycle Test"), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(cycle->fields().spin_boost_current->value(), 12.5, 3000);
    QCOMPARE(cycle->fields().spin_pulse_count->value(), 4);
    // ...and the window's changes reach the instrument.
    cycle->fields().spin_hold_current->setValue(7.0);
    QTRY_COMPARE_WITH_TIMEOUT(worker_->instrument().cycle_parameters()["hold"].get<double>(), 7.0, 3000);
    // Start runs the test on the instrument; the button follows its state.
    QTRY_VERIFY_WITH_TIMEOUT(window_->session()->screen().safe_to_switch, 3000);
    cycle->ui().btn_start_stop->click();
    QTRY_COMPARE_WITH_TIMEOUT(cycle->ui().btn_start_stop->text(), QStringLiteral("STOP"), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(window_->ui().lbl_pulse_status->text(), QStringLiteral("Test Successful 4/4"), 5000);
    QTRY_COMPARE_WITH_TIMEOUT(cycle->ui().btn_start_stop->text(), QStringLiteral("Start"), 3000);
    cycle->close();
    QTRY_COMPARE_WITH_TIMEOUT(window_->session()->screen().active_screen, QStringLiteral("main"), 3000);

    worker_->instrument().receive(DeviceMessage::parse(R"({"ahe":{"current":7.5,"length":0.3}})"), 0);
    QTRY_VERIFY_WITH_TIMEOUT(window_->ui().btn_ahe->isEnabled(), 3000);
    window_->request_ahe_window();
    AheWindow *ahe = window_->ahe_window();
    QVERIFY(ahe);
    QTRY_COMPARE_WITH_TIMEOUT(window_->session()->screen().active_screen, QStringLiteral("AHE"), 3000);
    QTRY_COMPARE_WITH_TIMEOUT(ahe->fields().spin_current->value(), 7.5, 3000);
    QCOMPARE(ahe->fields().spin_time_s->value(), 0.3);
    ahe->fields().spin_slope_pct->setValue(20.0);
    QTRY_COMPARE_WITH_TIMEOUT(worker_->instrument().ahe_parameters()["slope"].get<double>(), 20.0, 3000);
    ahe->ui().btn_start_stop->click();
    QTRY_COMPARE_WITH_TIMEOUT(window_->ui().lbl_pulse_status->text(), QStringLiteral("Test Successful"), 5000);
    QVERIFY(window_->ui().plot_widget->curve(QStringLiteral("current")));
}

QString TestDemoEndToEnd::drive_diagnostics(DiagnosticWindow *window)
{
    window->show();
    const DemoMenu::Widgets &demo = menu_->ui();
    const auto wait_for = [](auto condition) { return QTest::qWaitFor(condition, 15000); };
    // The diagnostics window is modal, so the menu bar is out of reach: the technician's hands
    // (the load on the outputs, the instrument's buttons) are the Demo menu's Ctrl+Shift keys.
    const auto demo_key = [window](Qt::Key key) {
        QTest::keyClick(window, key, Qt::ControlModifier | Qt::ShiftModifier);
    };
    const Qt::Key button_keys[] = {Qt::Key_Return, Qt::Key_Up, Qt::Key_Down, Qt::Key_Left, Qt::Key_Right};
    const Qt::Key resistor_keys[] = {Qt::Key_1, Qt::Key_2, Qt::Key_3, Qt::Key_4, Qt::Key_5, Qt::Key_6};
    for (int i = 0; i < window->tests().size(); ++i) {
        DiagnosticTest *test = window->tests().at(i);
        if (i == 14)
            demo_key(Qt::Key_E); // the injector removed: nothing on the outputs
        if (i == 15)
            demo_key(Qt::Key_H); // the shunt connected
        if (i >= 16)
            demo_key(resistor_keys[i - 16]); // the named resistor
        window->select_test(i);
        if (auto *screen = qobject_cast<BaseScreenTest *>(test)) {
            // The technician compares the instrument's screen with the picture, then passes it.
            if (!wait_for([&] { return window_->session()->screen().active_screen != QStringLiteral("main"); }))
                return QStringLiteral("no pattern for ") + test->name();
            screen->btn_pass()->click();
        } else if (i >= 7 && i <= 11) {
            demo_key(button_keys[i - 7]);
        } else if (!test->auto_start() && test->status() != TestStatus::Running) {
            window->ui().btn_start->click();
        }
        if (!wait_for([&] { return test->status() == TestStatus::Success; }))
            return QStringLiteral("step %1 (%2) ended %3").arg(i).arg(test->name()).arg(int(test->status()));
        if (qobject_cast<BaseScreenTest *>(test) &&
            !wait_for([&] { return window_->session()->screen().active_screen == QStringLiteral("main"); }))
            return QStringLiteral("no return to the main screen after ") + test->name();
    }
    // From the Demo menu the same steps can fail: the 1 ohm resistor now reads 3 % high.
    demo_key(Qt::Key_D);
    if (!demo.action_diagnostics_out_of_line->isChecked())
        return QStringLiteral("Ctrl+Shift+D did not reach the Demo menu");
    demo_key(Qt::Key_4);
    window->select_test(19);
    window->ui().btn_start->click();
    if (!wait_for([&] { return window->tests().at(19)->status() == TestStatus::Failed; }))
        return QStringLiteral("the out-of-line reading did not fail");
    return QString();
}

void TestDemoEndToEnd::all_diagnostic_steps_pass()
{
    ScriptedPrompts prompts;
    prompts.choice_answers = {0}; // closing after the run: "Close"
    QString outcome = QStringLiteral("not run");
    int passed = 0;
    window_->set_dialog_runner([&](QDialog *dialog) {
        auto *diagnostics = qobject_cast<DiagnosticWindow *>(dialog);
        if (!diagnostics)
            return 0;
        outcome = drive_diagnostics(diagnostics);
        for (DiagnosticTest *test : diagnostics->tests())
            passed += test->status() == TestStatus::Success;
        dialog->close();
        return 0;
    });
    window_->show_diagnostics_window();
    QVERIFY2(outcome.isEmpty(), qPrintable(outcome));
    QCOMPARE(DiagnosticWindow::test_classes().size(), 22);
    QCOMPARE(passed, 21); // all 22 passed; the last run of the 1 ohm step then failed on demand
}

// Ctrl+Shift+digit as a keyboard sends it: the symbol that the layout puts above the digit, and
// the key's place in the top row.
void TestDemoEndToEnd::load_shortcuts_as_the_keyboard_sends_them_data()
{
#if defined(Q_OS_WIN)
    const int first = 2;
#else
    const int first = 10;
#endif
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("scan_code");
    QTest::addColumn<int>("load"); // index in the Connected to the Outputs menu
    QTest::newRow("1, English layout: !") << int(Qt::Key_Exclam) << first << 3;
    QTest::newRow("2, Estonian layout: \"") << int(Qt::Key_QuoteDbl) << first + 1 << 4;
    QTest::newRow("3, Russian layout: №") << 0x2116 << first + 2 << 5;
    QTest::newRow("4, English layout: $") << int(Qt::Key_Dollar) << first + 3 << 6;
    QTest::newRow("6, Estonian layout: &") << int(Qt::Key_Ampersand) << first + 5 << 8;
    QTest::newRow("5 as a digit") << int(Qt::Key_5) << 0 << 7;
}

void TestDemoEndToEnd::load_shortcuts_as_the_keyboard_sends_them()
{
#if !defined(Q_OS_WIN) && !defined(Q_OS_LINUX)
    QSKIP("the top row's scan codes are known on Linux and Windows");
#endif
    QFETCH(int, key);
    QFETCH(int, scan_code);
    QFETCH(int, load);
    const QList<QAction *> &loads = menu_->ui().load_actions;
    QVERIFY(loads.first()->isChecked());
    // A modal window blocks the menu bar, as the diagnostics do.
    QDialog modal(window_.get());
    modal.setModal(true);
    modal.show();
    QVERIFY(QTest::qWaitForWindowExposed(&modal));
    QKeyEvent press(QEvent::KeyPress, key, Qt::ControlModifier | Qt::ShiftModifier, quint32(scan_code), 0, 0);
    QApplication::sendEvent(&modal, &press);
    QVERIFY(loads.at(load)->isChecked());
    // Another key of the row with Shift is no shortcut of its own.
    QKeyEvent other(QEvent::KeyPress, Qt::Key_ParenLeft, Qt::ControlModifier | Qt::ShiftModifier, 0, 0, 0);
    QApplication::sendEvent(&modal, &other);
    QVERIFY(loads.at(load)->isChecked());
}

void TestDemoEndToEnd::preferences_read_and_save()
{
    window_->show_preferences_dialog();
    PreferencesDialog *preferences = window_->preferences_dialog();
    QVERIFY(preferences);
    QTRY_COMPARE_WITH_TIMEOUT(preferences->ui().slider_brightness->value(), 200, 3000);
    QCOMPARE(preferences->ui().spin_sleep_timer->value(), 10);
    preferences->ui().slider_brightness->setValue(120);
    preferences->ui().spin_sleep_timer->setValue(15);
    preferences->ui().btn_save->click();
    QTRY_COMPARE_WITH_TIMEOUT(worker_->instrument().settings()["brightness"].get<int>(), 120, 3000);
    QCOMPARE(worker_->instrument().settings()["sleep_timer"].get<int>(), 900);
    // A new dialog reads the stored values back.
    QTRY_VERIFY_WITH_TIMEOUT(!window_->preferences_dialog(), 3000);
    window_->show_preferences_dialog();
    QTRY_COMPARE_WITH_TIMEOUT(window_->preferences_dialog()->ui().slider_brightness->value(), 120, 3000);
    window_->preferences_dialog()->close();
}

void TestDemoEndToEnd::typed_value_survives_a_slow_answer()
{
    worker_->instrument().receive(DeviceMessage::parse(R"({"cycle_test":{"boost":12.5,"count":40}})"), 0);
    menu_->ui().action_slow_reply->trigger();
    window_->request_cycle_test_window();
    CycleTestWindow *cycle = window_->cycle_test_window();
    QVERIFY(cycle);
    // The technician types a count before the instrument's values have come.
    cycle->fields().spin_pulse_count->setValue(7);
    QVERIFY(!cycle->values_known());
    // While the answer is overdue, nothing built on the window's defaults has reached the instrument.
    QObject probe;
    DeviceMessage at_timeout;
    connect(window_->session(), &InstrumentSession::timed_out, &probe,
            [&] { at_timeout = worker_->instrument().cycle_parameters(); });
    QTRY_VERIFY_WITH_TIMEOUT(!at_timeout.is_null(), 5000);
    QCOMPARE(at_timeout["boost"].get<double>(), 12.5);
    QCOMPARE(at_timeout["count"].get<int>(), 40);
    // The late answer fills in the fields the technician left, and the typed count survives it...
    QTRY_VERIFY_WITH_TIMEOUT(cycle->values_known(), 5000);
    QCOMPARE(cycle->fields().spin_pulse_count->value(), 7);
    QCOMPARE(cycle->fields().spin_boost_current->value(), 12.5);
    // ...and goes out with the instrument's own values.
    QTRY_COMPARE_WITH_TIMEOUT(worker_->instrument().cycle_parameters()["count"].get<int>(), 7, 3000);
    QCOMPARE(worker_->instrument().cycle_parameters()["boost"].get<double>(), 12.5);
}

void TestDemoEndToEnd::pulse_list_after_a_lost_answer()
{
    menu_->ui().action_no_reply->trigger();
    window_->request_manage_pulses_window();
    ManagePulsesWindow *pulses = window_->manage_pulses_window();
    QVERIFY(pulses);
    // When the list is given up as lost, the window says so as it asks again.
    QObject probe;
    bool said_so = false;
    int listed_then = -1;
    connect(window_->session(), &InstrumentSession::request_ended, &probe,
            [&](InstrumentSession::RequestId, RequestKind kind, RequestEndReason reason) {
                if (kind != RequestKind::PulseList || reason != RequestEndReason::Lost)
                    return;
                said_so = pulses->ui().lbl_list_missing->isVisible() &&
                          pulses->ui().lbl_list_missing->text().contains(QStringLiteral("did not come"));
                listed_then = pulses->ui().list_pulses->count();
            });
    QTRY_VERIFY_WITH_TIMEOUT(said_so, 10000);
    QCOMPARE(listed_then, 0);
    // The second request is answered: the list is there and the notice gone.
    QTRY_COMPARE_WITH_TIMEOUT(pulses->ui().list_pulses->count(), 5, 3000);
    QVERIFY(!pulses->ui().lbl_list_missing->isVisible());
}

void TestDemoEndToEnd::pulled_cable_and_reconnection()
{
    // A test is running when the cable comes out.
    window_->request_cycle_test_window();
    QTRY_COMPARE_WITH_TIMEOUT(window_->session()->screen().active_screen, QStringLiteral("Cycle Test"), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(window_->session()->screen().safe_to_switch, 3000);
    window_->cycle_test_window()->ui().btn_start_stop->click();
    QTRY_VERIFY_WITH_TIMEOUT(window_->ui().lbl_pulse_status->text().startsWith(QStringLiteral("Test In Progress")),
                             3000);
    menu_->ui().action_pull_cable->trigger();

    QTRY_VERIFY_WITH_TIMEOUT(!window_->is_connected(), 1000);
    // The test was cut short, and the status says so rather than "Ready To Test".
    QVERIFY2(window_->ui().lbl_pulse_status->text().startsWith(QStringLiteral("Test Interrupted")),
             qPrintable(window_->ui().lbl_pulse_status->text()));
    QCOMPARE(window_->ui().lbl_com->text(), QStringLiteral("USB: Disconnected"));
    QVERIFY(window_->ui().screen_label->pixmap().isNull());
    QVERIFY(!window_->cycle_test_window());
    QCOMPARE(panel_value("resistance"), QStringLiteral("-"));

    // A few seconds later everything is back: identity, status bar, frames, and the instrument
    // answers again.
    QTRY_VERIFY_WITH_TIMEOUT(window_->is_connected(), 6000);
    QTRY_VERIFY_WITH_TIMEOUT(window_->session()->firmware_version().has_value(), 3000);
    QTRY_VERIFY_WITH_TIMEOUT(!window_->ui().screen_label->pixmap().isNull(), 3000);
    QCOMPARE(window_->ui().lbl_com->text(), QStringLiteral("USB: DEMO"));
    QCOMPARE(window_->ui().lbl_serial->text(), QStringLiteral("Serial: DEMO-0005"));
    QVERIFY(!window_->ui().lbl_hw->text().isEmpty());
    QCOMPARE(window_->session()->screen().active_screen, QStringLiteral("main"));
    // The instrument came back with its start-up report: nothing runs now.
    QCOMPARE(window_->ui().lbl_pulse_status->text(), QStringLiteral("Ready To Test"));
    QTRY_VERIFY_WITH_TIMEOUT(window_->ui().btn_cycle_test->isEnabled(), 3000);
    window_->request_cycle_test_window();
    QTRY_COMPARE_WITH_TIMEOUT(window_->session()->screen().active_screen, QStringLiteral("Cycle Test"), 3000);
}

QTEST_MAIN(TestDemoEndToEnd)
#include "test_demo_end_to_end.moc"
