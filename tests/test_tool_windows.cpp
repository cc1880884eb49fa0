/*
 * Qt Test suite for the cycle test and AHE tool windows that the main window opens on the
 * instrument's behalf. Each test function gets a fresh MainWindow from init, with a
 * FakeDeviceWorker standing in for the device. The helpers then set the link, the reported screen
 * and the safe-to-switch flag through the session, open windows with request, and feed instrument
 * replies through the worker. Results are checked as the widget states and the filtered list of
 * messages the worker recorded. The ConfigManager and its temporary directory live for the whole
 * run. Each test's windows are destroyed in cleanup.
 */
#include <QApplication>
#include <QDoubleSpinBox>
#include <QMenuBar>
#include <QPushButton>
#include <QScreen>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <memory>

#include "app/main_window.h"
#include "core/config_manager.h"
#include "fake_device_worker.h"
#include "link/instrument_session.h"
#include "offline_config.h"
#include "pulses/manage_pulses_window.h"
#include "tools/ahe_window.h"
#include "tools/cycle_test_window.h"
#include "session_play.h"

namespace {
// Expected from start_or_stop on every click that is not a Start on the window's own screen with a
// link: while running, when the instrument shows another screen, or when the link is gone.
const char *const STOP_COMMAND = R"({"pulse":{"action":"stop"}})";
// The message that returns the instrument to its main screen;
// closing_returns_the_instrument_to_main expects it only in some rows.
const char *const MAIN_SCREEN = R"({"ui":{"screen":"main"}})";
// What reset must send for the cycle window; these are the same values the fields show before any
// reply (10.0, 5.0, 500, 50, 300).
const char *const CYCLE_DEFAULTS = R"({"cycle_test":{"boost":10.0,"hold":5.0,"length":500,"count":50,"ppm":300}})";
// What reset must send for AHE; field_values lists these in a different order, current, length,
// slope, as {6.0, 1.0, 10.0}.
const char *const AHE_DEFAULTS = R"({"ahe":{"current":6.0,"slope":10.0,"length":1.0}})";
} // namespace

// Drives the two test windows through a main window whose shared state the tests set directly,
// with a fake worker recording what would go to the instrument.
class TestToolWindows : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Built once in initTestCase, after the temporary directory has been checked, and shared by
    // the MainWindow of every test.
    std::unique_ptr<ConfigManager> config;
    // Passed by address to each MainWindow, so it must outlive them all.
    QTranslator translator;
    // The test keeps only this raw pointer; a new worker is created in init and handed to the
    // MainWindow constructor.
    FakeDeviceWorker *worker = nullptr;
    // Recreated in init and reset in cleanup, so no window or state carries over between test
    // functions or data rows.
    std::unique_ptr<MainWindow> mw;

    // The link as the main window and the session it hands the windows see it.
    void set_link(bool connected)
    {
        // Acts only on a change, so asking for the current state twice neither connects twice nor
        // sends a second disconnect.
        if (connected && !mw->session()->is_connected())
            session_play::connect_link(mw->session());
        else if (!connected && mw->session()->is_connected())
            session_play::disconnect_link(mw->session());
    }

    // Applies the three inputs the tests vary, then calls update_tool_button_states last so the
    // buttons reflect exactly what was just reported.
    void set_state(bool connected, const QString &screen, bool safe)
    {
        set_link(connected);
        session_play::report_screen(mw->session(), screen);
        session_play::report_safe_to_switch(mw->session(), safe);
        mw->update_tool_button_states();
    }

    // A pulse status report with this state, as the instrument sends it.
    void set_pulse_state(const QString &state)
    {
        // Builds {"pulse":{"status":{"state":...}}}; an empty QString still gives a "state" key
        // holding an empty string, which the "no state" rows rely on.
        DeviceMessage payload = DeviceMessage::object();
        payload["status"]["state"] = state.toStdString();
        // Delivered to the session directly, not through the worker, so it never appears in
        // worker->sent.
        mw->session()->deliver(DeviceMessage{{"pulse", payload}});
    }

    // What the windows sent, without the main window's own periodic traffic.
    QStringList sent()
    {
        QStringList texts;
        for (const DeviceMessage &m : worker->sent) {
            // Drops tick and system messages and {"ui":"auto"}, which the main window sends by
            // itself whatever the windows do.
            if (m.contains("tick") || m.contains("system") || (m.contains("ui") && m["ui"] == "auto"))
                continue;
            // The rows compare these texts exactly, so the key order and number formatting of each
            // expected string must match what dump produces, e.g. 10.0 stays "10.0".
            texts.append(QString::fromStdString(m.dump()));
        }
        return texts;
    }

    // Opens the window of `kind` ("cycle" or "ahe") the way the main window's button does.
    ScreenTestWindow *request(const QString &kind)
    {
        // Any kind other than "cycle" opens AHE.
        if (kind == QLatin1String("cycle")) {
            mw->request_cycle_test_window();
            // Returns the pointer the main window keeps, which stays null when the request was
            // refused.
            return mw->cycle_test_window();
        }
        mw->request_ahe_window();
        return mw->ahe_window();
    }

    // Opens the window on its own screen and forgets what opening sent.
    ScreenTestWindow *open_on_screen(const QString &kind)
    {
        // Safe is false, so the request is allowed only because the instrument already shows the
        // window's own screen.
        set_state(true, kind == QLatin1String("cycle") ? QStringLiteral("Cycle Test") : QStringLiteral("AHE"), false);
        ScreenTestWindow *window = request(kind);
        // Forgets the status request that opening sends, so the test sees only what follows.
        worker->clear_sent();
        return window;
    }

    // Reads the fields in a fixed order per window; integer spin boxes are converted so both
    // windows compare as QList<double>.
    static QList<double> field_values(ScreenTestWindow *window)
    {
        // Cycle order: boost, hold, length in microseconds, count, ppm.
        if (auto *c = qobject_cast<CycleTestWindow *>(window))
            return {c->fields().spin_boost_current->value(), c->fields().spin_hold_current->value(),
                    double(c->fields().spin_time_us->value()), double(c->fields().spin_pulse_count->value()),
                    double(c->fields().spin_ppm->value())};
        // Any window that is not a CycleTestWindow is treated as AHE; the order is current, length
        // in seconds, slope.
        auto *a = qobject_cast<AheWindow *>(window);
        return {a->fields().spin_current->value(), a->fields().spin_time_s->value(),
                a->fields().spin_slope_pct->value()};
    }

    // The instrument's message of the window's family carrying `value`, through the link.
    void reply(ScreenTestWindow *window, const DeviceMessage &value)
    {
        DeviceMessage message = DeviceMessage::object();
        // The key is chosen by window type, e.g. {"boost":12.5} for a cycle window becomes
        // {"cycle_test":{"boost":12.5}}.
        message[qobject_cast<CycleTestWindow *>(window) ? "cycle_test" : "ahe"] = value;
        // Injected through the worker, so the message takes the same path as real instrument
        // traffic.
        worker->inject(message);
    }

    // Runs pending deleteLater deletions now, so QPointers to closed windows become null and no
    // window outlives cleanup.
    static void flush_deletions() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

private Q_SLOTS:
    void initTestCase()
    {
        // The config path below is inside this directory, so it must exist first.
        QVERIFY(dir.isValid());
        config = std::make_unique<ConfigManager>(dir.filePath(QStringLiteral("config.json")));
        mark_update_checks_done(*config);
    }

    void init()
    {
        worker = new FakeDeviceWorker;
        // The worker is handed to the new main window; the fixture's pointer is replaced on every
        // init.
        mw = std::make_unique<MainWindow>(&translator, config.get(), worker);
        // A fixed position and size give the placement tests the same starting layout on every
        // run.
        mw->setGeometry(100, 50, 500, 200);
        // Starts every test from a cleared pulse status, so windows open with the Start look
        // unless a test delivers a status first.
        mw->reset_pulse_status_ui();
    }

    void cleanup()
    {
        // The main window goes first, then the flush deletes whatever it left queued for deletion.
        mw.reset();
        flush_deletions();
    }

    // Rows: with no link nothing is enabled. Safe to switch enables both buttons. Otherwise only
    // the button of the screen the instrument shows is enabled, and an empty screen means none was
    // reported yet.
    void button_enabling_data()
    {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("safe");
        QTest::addColumn<bool>("cycle_enabled");
        QTest::addColumn<bool>("ahe_enabled");
        QTest::newRow("disconnected") << false << "Cycle Test" << true << false << false;
        QTest::newRow("connected, not safe, main") << true << "main" << false << false << false;
        QTest::newRow("connected, not yet reported") << true << "" << false << false << false;
        QTest::newRow("instrument shows Cycle Test") << true << "Cycle Test" << false << true << false;
        QTest::newRow("instrument shows AHE") << true << "AHE" << false << false << true;
        QTest::newRow("safe to switch") << true << "main" << true << true << true;
    }
    void button_enabling()
    {
        QFETCH(bool, connected);
        QFETCH(QString, screen);
        QFETCH(bool, safe);
        QFETCH(bool, cycle_enabled);
        QFETCH(bool, ahe_enabled);
        set_state(connected, screen, safe);
        QCOMPARE(mw->ui().btn_cycle_test->isEnabled(), cycle_enabled);
        QCOMPARE(mw->ui().btn_ahe->isEnabled(), ahe_enabled);

        // A request that is not allowed opens nothing and sends nothing.
        mw->request_cycle_test_window();
        mw->request_ahe_window();
        // !(p == nullptr) turns the pointer into a bool to compare with the expected enabling.
        QCOMPARE(!(mw->cycle_test_window() == nullptr), cycle_enabled);
        QCOMPARE(!(mw->ahe_window() == nullptr), ahe_enabled);
        // Checked only when neither window opened, because an opened window sends its status
        // request.
        if (!cycle_enabled && !ahe_enabled)
            QCOMPARE(sent(), QStringList());
    }

    void second_request_raises_the_open_window_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("cycle test") << "cycle";
        QTest::newRow("AHE") << "ahe";
    }
    void second_request_raises_the_open_window()
    {
        QFETCH(QString, kind);
        // Main screen and safe, so either kind may open.
        set_state(true, QStringLiteral("main"), true);
        QPointer<ScreenTestWindow> first = request(kind);
        QVERIFY(first && first->isVisible());
        // The second request returns the same object instead of building another.
        QCOMPARE(request(kind), first.data());
        QCOMPARE(mw->findChildren<ScreenTestWindow *>().size(), 1);
        // The one message is the opening request; from main it is the combined screen switch and
        // status request, as opening_messages shows.
        QCOMPARE(sent().size(), 1); // only the first opening asked for the screen

        // Once closed it is forgotten, and the next request opens a fresh window.
        first->close();
        flush_deletions();
        QVERIFY(first.isNull());
        ScreenTestWindow *second = request(kind);
        QVERIFY(second && second->isVisible());
    }

    // The main window's buttons and badges stay free: the test windows open where they hide
    // none of them (beside the window where the screen has room), and not over each other.
    void placement_leaves_the_controls_free()
    {
        set_state(true, QStringLiteral("main"), true);
        mw->show();
        QVERIFY(QTest::qWaitForWindowExposed(mw.get()));
        // The widget holding the tool buttons; its global rectangle is the area the windows must
        // not cover.
        const QWidget *column = mw->ui().btn_ahe->parentWidget();
        const QRect controls(column->mapToGlobal(QPoint(0, 0)), column->size());
        const QRect menus(mw->menuBar()->mapToGlobal(QPoint(0, 0)), mw->menuBar()->size());
        // The available geometry excludes areas reserved by the desktop, so each window must fit
        // wholly inside it.
        const QRect area = mw->screen()->availableGeometry();
        ScreenTestWindow *cycle = request(QStringLiteral("cycle"));
        QVERIFY(!cycle->frameGeometry().intersects(controls));
        QVERIFY(!cycle->frameGeometry().intersects(menus));
        QVERIFY(area.contains(cycle->frameGeometry()));

        ScreenTestWindow *ahe = request(QStringLiteral("ahe"));
        QVERIFY(!ahe->frameGeometry().intersects(controls));
        // The second window must also avoid the first, not only the main window's controls.
        QVERIFY(!ahe->frameGeometry().intersects(cycle->frameGeometry()));
        QVERIFY(!ahe->frameGeometry().intersects(menus));
        QVERIFY(area.contains(ahe->frameGeometry()));
    }

    // Checks AHE placement when it is the only tool window, with no cycle window beside it.
    void ahe_alone_leaves_the_controls_free()
    {
        set_state(true, QStringLiteral("main"), true);
        mw->show();
        QVERIFY(QTest::qWaitForWindowExposed(mw.get()));
        const QWidget *column = mw->ui().btn_ahe->parentWidget();
        ScreenTestWindow *ahe = request(QStringLiteral("ahe"));
        QVERIFY(!ahe->frameGeometry().intersects(QRect(column->mapToGlobal(QPoint(0, 0)), column->size())));
    }

    void disconnection_closes_both_test_windows_only()
    {
        set_state(true, QStringLiteral("main"), true);
        QPointer<ScreenTestWindow> cycle = request(QStringLiteral("cycle"));
        QPointer<ScreenTestWindow> ahe = request(QStringLiteral("ahe"));
        // The pulse library window opened here must survive the tool windows' closing.
        mw->open_manage_pulses_window({});
        ManagePulsesWindow *library = mw->manage_pulses_window();
        worker->clear_sent();

        // The link is dropped first, so closing finds no link and must send nothing.
        set_state(false, QString(), false); // the link is gone before the windows are closed
        mw->close_usb_tool_windows();
        QVERIFY((mw->cycle_test_window() == nullptr));
        QVERIFY((mw->ahe_window() == nullptr));
        // The QPointer is null if the window was already deleted; otherwise the window must at
        // least be hidden.
        QVERIFY(!cycle || !cycle->isVisible());
        QVERIFY(!ahe || !ahe->isVisible());
        QVERIFY(library->isVisible());
        // The main window still keeps the same library window.
        QCOMPARE(mw->manage_pulses_window(), library);
        QCOMPARE(sent(), QStringList()); // nothing to send back without a link
    }

    // The link reports the loss itself: the windows close without trying to send the instrument
    // back to its main screen.
    void link_loss_closes_the_windows_silently_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("cycle") << "cycle";
        QTest::newRow("AHE") << "ahe";
    }
    void link_loss_closes_the_windows_silently()
    {
        QFETCH(QString, kind);
        // Connects through the worker, not through session_play, so the later loss is reported by
        // the worker itself.
        worker->connect_instrument();
        // No safe flag is reported, so only the window of the reported screen can open.
        session_play::report_screen(mw->session(), kind == QLatin1String("cycle") ? QStringLiteral("Cycle Test")
                                                                        : QStringLiteral("AHE"));
        mw->update_tool_button_states();
        QPointer<ScreenTestWindow> window = request(kind);
        QVERIFY(window && window->isVisible());
        worker->clear_sent();

        // No close_usb_tool_windows call follows; the loss alone must close the window.
        worker->disconnect_instrument();
        QVERIFY(!window || !window->isVisible());
        QCOMPARE(sent(), QStringList());
    }

    // On its own screen a window sends only "status". From another screen, with safe true, it
    // sends one message with the ui screen switch first and the status request second.
    void opening_messages_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<bool>("safe");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("cycle, already on its screen")
            << "cycle"
            << "Cycle Test" << false << QStringList{R"({"cycle_test":"status"})"};
        QTest::newRow("cycle, on its screen and safe")
            << "cycle"
            << "Cycle Test" << true << QStringList{R"({"cycle_test":"status"})"};
        QTest::newRow("cycle, switch from main")
            << "cycle"
            << "main" << true << QStringList{R"({"ui":{"screen":"Cycle Test"},"cycle_test":"status"})"};
        QTest::newRow("AHE, already on its screen") << "ahe"
                                                    << "AHE" << false << QStringList{R"({"ahe":"status"})"};
        QTest::newRow("AHE, switch from Cycle Test")
            << "ahe"
            << "Cycle Test" << true << QStringList{R"({"ui":{"screen":"AHE"},"ahe":"status"})"};
    }
    void opening_messages()
    {
        QFETCH(QString, kind);
        QFETCH(QString, screen);
        QFETCH(bool, safe);
        QFETCH(QStringList, expected);
        set_state(true, screen, safe);
        QVERIFY(request(kind));
        QCOMPARE(sent(), expected);
    }

    void restoring_a_minimised_window_sends_nothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("cycle") << "cycle";
        QTest::newRow("AHE") << "ahe";
    }
    void restoring_a_minimised_window_sends_nothing()
    {
        QFETCH(QString, kind);
        // Opening has already been checked and its traffic cleared.
        ScreenTestWindow *window = open_on_screen(kind);
        window->showMinimized();
        QVERIFY(window->isMinimized());
        // Restoring must not be taken for a new opening, which would send a status request.
        window->showNormal();
        QVERIFY(!window->isMinimized() && window->isVisible());
        QCOMPARE(sent(), QStringList());
    }

    // Rows show the clamping ranges: boost 0.2 becomes 1.0, hold 99 becomes 15.0, length 0 and
    // 6000 become 1 and 5000, count 100000 becomes 9999, ppm 10 becomes 60, and AHE slope 60
    // becomes 45. Keys a reply lacks keep their defaults.
    void instrument_replies_are_shown_not_echoed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("replies");
        QTest::addColumn<QList<double>>("expected");
        QTest::newRow("cycle, only boost")
            << "cycle" << QStringList{R"({"boost":12.5})"} << QList<double>{12.5, 5.0, 500, 50, 300};
        QTest::newRow("cycle, length above range")
            << "cycle" << QStringList{R"({"length":6000})"} << QList<double>{10.0, 5.0, 5000, 50, 300};
        QTest::newRow("cycle, all out of range")
            << "cycle" << QStringList{R"({"boost":0.2,"hold":99,"length":0,"count":100000,"ppm":10})"}
            << QList<double>{1.0, 15.0, 1, 9999, 60};
        QTest::newRow("cycle, full set")
            << "cycle" << QStringList{R"({"boost":20.3,"hold":7.5,"length":800,"count":10,"ppm":600})"}
            << QList<double>{20.3, 7.5, 800, 10, 600};
        // The non-object reply "status" is ignored, but ppm 120 from the earlier reply stays.
        QTest::newRow("cycle, not an object is ignored")
            << "cycle" << QStringList{R"({"ppm":120})", R"("status")"} << QList<double>{10.0, 5.0, 500, 50, 120};
        QTest::newRow("AHE, only length") << "ahe" << QStringList{R"({"length":1.5})"} << QList<double>{6.0, 1.5, 10.0};
        QTest::newRow("AHE, slope above range")
            << "ahe" << QStringList{R"({"slope":60})"} << QList<double>{6.0, 1.0, 45.0};
        // Values of the wrong JSON type leave the defaults, even "7" as a string.
        QTest::newRow("AHE, wrong types take defaults")
            << "ahe" << QStringList{R"({"current":"7","length":null,"slope":true})"} << QList<double>{6.0, 1.0, 10.0};
    }
    void instrument_replies_are_shown_not_echoed()
    {
        QFETCH(QString, kind);
        QFETCH(QStringList, replies);
        QFETCH(QList<double>, expected);
        ScreenTestWindow *window = open_on_screen(kind);
        for (const QString &text : replies)
            reply(window, DeviceMessage::parse(text.toStdString()));
        QCOMPARE(field_values(window), expected);
        // Showing the replied values must not send them back to the instrument.
        QCOMPARE(sent(), QStringList());
    }

    void stepping_a_field_sends_one_message_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QStringList>("expected");
        // The ppm field steps by 60 (300 to 360) and the AHE length by 0.1 (1.0 to 1.1). Each
        // message carries the whole set, not just the changed field.
        QTest::newRow("cycle ppm 300 -> 360")
            << "cycle" << true
            << QStringList{R"({"cycle_test":{"boost":10.0,"hold":5.0,"length":500,"count":50,"ppm":360}})"};
        QTest::newRow("AHE length 1.0 -> 1.1")
            << "ahe" << true << QStringList{R"({"ahe":{"current":6.0,"slope":10.0,"length":1.1}})"};
        QTest::newRow("cycle, link lost") << "cycle" << false << QStringList{};
        QTest::newRow("AHE, link lost") << "ahe" << false << QStringList{};
    }
    void stepping_a_field_sends_one_message()
    {
        QFETCH(QString, kind);
        QFETCH(bool, connected);
        QFETCH(QStringList, expected);
        ScreenTestWindow *window = open_on_screen(kind);
        // A full reply first, so the values are known and a change is sent at once.
        reply(window, DeviceMessage::parse(kind == QLatin1String("cycle")
                                               ? R"({"boost":10.0,"hold":5.0,"length":500,"count":50,"ppm":300})"
                                               : R"({"current":6.0,"slope":10.0,"length":1.0})"));
        QVERIFY(window->values_known());
        // The link goes only after the values are known, so the rows without a link test just the
        // missing link.
        if (!connected)
            set_link(false);
        QAbstractSpinBox *field = nullptr;
        if (auto *c = qobject_cast<CycleTestWindow *>(window))
            field = c->fields().spin_ppm;
        else
            field = qobject_cast<AheWindow *>(window)->fields().spin_time_s;
        // stepUp changes the value as a user step would, which should make the window send.
        field->stepUp();
        QCOMPARE(sent(), expected);
    }

    // Before the instrument's values have come, a change waits: it goes out with them, and the
    // answer leaves the changed field as the user set it.
    void a_change_waits_for_the_instruments_values_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QList<double>>("shown");
        QTest::addColumn<QString>("sent");
        // ppm is stepped from 300 to 360 before the answer. The answer's boost 12.5 is shown, but
        // its ppm 600 is not, so 360 remains and is sent with the answered values.
        QTest::newRow("cycle ppm stepped")
            << "cycle"
            << R"({"boost":12.5,"hold":5.0,"length":500,"count":50,"ppm":600})"
            << QList<double>{12.5, 5.0, 500, 50, 360}
            << R"({"cycle_test":{"boost":12.5,"hold":5.0,"length":500,"count":50,"ppm":360}})";
        // Length is stepped from 1.0 to 1.1. The answer gives current 7.0 and slope 20.0, and its
        // length 0.5 is dropped for the user's 1.1.
        QTest::newRow("AHE length stepped")
            << "ahe"
            << R"({"current":7.0,"slope":20.0,"length":0.5})" << QList<double>{7.0, 1.1, 20.0}
            << R"({"ahe":{"current":7.0,"slope":20.0,"length":1.1}})";
    }
    void a_change_waits_for_the_instruments_values()
    {
        QFETCH(QString, kind);
        QFETCH(QString, answer);
        QFETCH(QList<double>, shown);
        QFETCH(QString, sent);
        ScreenTestWindow *window = open_on_screen(kind);
        QVERIFY(!window->values_known());
        if (auto *c = qobject_cast<CycleTestWindow *>(window))
            c->fields().spin_ppm->stepUp();
        else
            qobject_cast<AheWindow *>(window)->fields().spin_time_s->stepUp();
        // Nothing is sent while the instrument's values are still unknown.
        QCOMPARE(this->sent(), QStringList());
        reply(window, DeviceMessage::parse(answer.toStdString()));
        QVERIFY(window->values_known());
        QCOMPARE(field_values(window), shown);
        // After the answer, one message carries the user's change merged with the instrument's
        // values.
        QCOMPARE(this->sent(), QStringList{sent});
        // A second message of the family that nobody asked for is no answer: nothing changes.
        reply(window, DeviceMessage::parse(kind == QLatin1String("cycle") ? R"({"boost":3.0})" : R"({"current":2.0})"));
        QCOMPARE(field_values(window), shown);
        QCOMPARE(this->sent(), QStringList{sent});
    }

    void reset_sends_the_defaults_once_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("changed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cycle") << "cycle"
                               << R"({"boost":20.0,"ppm":600})" << CYCLE_DEFAULTS;
        QTest::newRow("AHE") << "ahe"
                             << R"({"current":9.0,"length":0.3})" << AHE_DEFAULTS;
    }
    void reset_sends_the_defaults_once()
    {
        QFETCH(QString, kind);
        QFETCH(QString, changed);
        QFETCH(QString, expected);
        ScreenTestWindow *window = open_on_screen(kind);
        // The reply changes some fields, so a reset that sent the shown values instead of the
        // defaults would fail.
        reply(window, DeviceMessage::parse(changed.toStdString()));
        QTest::mouseClick(window->ui().btn_reset, Qt::LeftButton);
        // A single click must produce exactly one message holding every default.
        QCOMPARE(sent(), QStringList{expected});
    }

    void start_or_stop_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("running");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<QString>("screen");
        QTest::addColumn<QString>("expected");
        QTest::newRow("cycle, Start on its screen") << "cycle" << false << true << "Cycle Test"
                                                    << R"({"cycle_test":"start"})";
        QTest::newRow("cycle, STOP") << "cycle" << true << true << "Cycle Test" << STOP_COMMAND;
        QTest::newRow("cycle, Start elsewhere") << "cycle" << false << true << "main" << STOP_COMMAND;
        QTest::newRow("AHE, Start on its screen") << "ahe" << false << true << "AHE"
                                                  << R"({"ahe":"start"})";
        QTest::newRow("AHE, STOP") << "ahe" << true << true << "AHE" << STOP_COMMAND;
        QTest::newRow("AHE, Start without link") << "ahe" << false << false << "AHE" << STOP_COMMAND;
    }
    void start_or_stop()
    {
        QFETCH(QString, kind);
        QFETCH(bool, running);
        QFETCH(bool, connected);
        QFETCH(QString, screen);
        QFETCH(QString, expected);
        ScreenTestWindow *window = open_on_screen(kind);
        // Sets the button look directly, without a pulse status message.
        window->refresh_ui(running);
        const QString look = window->ui().btn_start_stop->text();
        // Reported after opening, so the "Start elsewhere" row opens on Cycle Test and then sees
        // the instrument on main.
        session_play::report_screen(mw->session(), screen);
        if (!connected)
            set_link(false);
        QTest::mouseClick(window->ui().btn_start_stop, Qt::LeftButton);
        QCOMPARE(sent(), QStringList{expected});
        // The click sends a command but leaves the text alone.
        QCOMPARE(window->ui().btn_start_stop->text(), look); // only the next status changes it
    }

    // Rows: "not_started" and "failed" give the Start look, while "in_progress" and an empty state
    // give STOP.
    void button_look_follows_the_pulse_status_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("running");
        for (const char *kind : {"cycle", "ahe"}) {
            QTest::addRow("%s, not started", kind) << kind << "not_started" << false;
            QTest::addRow("%s, in progress", kind) << kind << "in_progress" << true;
            QTest::addRow("%s, no state", kind) << kind << "" << true;
            QTest::addRow("%s, failed", kind) << kind << "failed" << false;
        }
    }
    void button_look_follows_the_pulse_status()
    {
        QFETCH(QString, kind);
        QFETCH(QString, state);
        QFETCH(bool, running);
        // The status is set before the window opens, so the window must take its look from the
        // status current at opening.
        set_pulse_state(state);
        ScreenTestWindow *window = open_on_screen(kind);
        QCOMPARE(window->ui().btn_start_stop->text(), running ? QStringLiteral("STOP") : QStringLiteral("Start"));
        // The running look is marked by a stylesheet containing #d32f2f; the Start look has an
        // empty stylesheet.
        QCOMPARE(window->ui().btn_start_stop->styleSheet().contains(QLatin1String("#d32f2f")), running);

        // Flips the look by hand, proving refresh_ui alone sets both the text and the style
        // without sending anything.
        window->refresh_ui(!running);
        QCOMPARE(window->ui().btn_start_stop->text(), running ? QStringLiteral("Start") : QStringLiteral("STOP"));
        QCOMPARE(window->ui().btn_start_stop->styleSheet().isEmpty(), running);
        QCOMPARE(sent(), QStringList());
    }

    void pulse_status_reaches_both_windows_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("look");
        // One status delivered to the session updates both open windows. A status without a state
        // key, {"success":2}, leaves them showing STOP.
        QTest::newRow("in progress") << R"({"state":"in_progress","success":1,"total":5})"
                                     << "STOP";
        QTest::newRow("finished") << R"({"state":"success"})"
                                  << "Start";
        QTest::newRow("no state") << R"({"success":2})"
                                  << "STOP";
    }
    void pulse_status_reaches_both_windows()
    {
        QFETCH(QString, status);
        QFETCH(QString, look);
        set_state(true, QStringLiteral("main"), true);
        ScreenTestWindow *cycle = request(QStringLiteral("cycle"));
        ScreenTestWindow *ahe = request(QStringLiteral("ahe"));
        DeviceMessage payload = DeviceMessage::object();
        payload["status"] = DeviceMessage::parse(status.toStdString());
        mw->session()->deliver(DeviceMessage{{"pulse", payload}});
        QCOMPARE(cycle->ui().btn_start_stop->text(), look);
        QCOMPARE(ahe->ui().btn_start_stop->text(), look);
    }

    void ahe_reply_with_pulse_status_sets_the_button_data()
    {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<QString>("look");
        QTest::addColumn<double>("current");
        // An AHE reply may carry a nested pulse status that sets the button. Its fields, such as
        // current 7.0, are applied as well.
        QTest::newRow("in progress") << R"({"current":7.0,"pulse":{"status":{"state":"in_progress"}}})"
                                     << "STOP" << 7.0;
        QTest::newRow("finished") << R"({"pulse":{"status":{"state":"success"}}})"
                                  << "Start" << 6.0;
        // An empty status object leaves the Start look from opening.
        QTest::newRow("status without state") << R"({"pulse":{"status":{}}})"
                                              << "Start" << 6.0;
        // A state placed directly under "pulse", outside a status object, does not change the
        // look.
        QTest::newRow("pulse without status keeps the look") << R"({"pulse":{"state":"in_progress"}})"
                                                             << "Start" << 6.0;
    }
    void ahe_reply_with_pulse_status_sets_the_button()
    {
        QFETCH(QString, reply);
        QFETCH(QString, look);
        QFETCH(double, current);
        auto *window = qobject_cast<AheWindow *>(open_on_screen(QStringLiteral("ahe")));
        // this-> is needed because the QString named reply hides the helper of the same name.
        this->reply(window, DeviceMessage::parse(reply.toStdString()));
        QCOMPARE(window->ui().btn_start_stop->text(), look);
        QCOMPARE(window->fields().spin_current->value(), current);
        QCOMPARE(sent(), QStringList());
    }

    void closing_returns_the_instrument_to_main_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("state");
        QTest::addColumn<bool>("by_escape");
        QTest::addColumn<QStringList>("expected");
        // Rows: AHE sends MAIN_SCREEN only when no test is in progress, while cycle sends it even
        // during a test. Escape closes the window like close().
        QTest::newRow("AHE during a test") << "ahe"
                                           << "in_progress" << false << QStringList{};
        QTest::newRow("AHE after the test") << "ahe"
                                            << "success" << false << QStringList{MAIN_SCREEN};
        QTest::newRow("AHE by Escape during a test") << "ahe"
                                                     << "in_progress" << true << QStringList{};
        QTest::newRow("cycle during a test") << "cycle"
                                             << "in_progress" << false << QStringList{MAIN_SCREEN};
        QTest::newRow("cycle by Escape") << "cycle"
                                         << "not_started" << true << QStringList{MAIN_SCREEN};
    }
    void closing_returns_the_instrument_to_main()
    {
        QFETCH(QString, kind);
        QFETCH(QString, state);
        QFETCH(bool, by_escape);
        QFETCH(QStringList, expected);
        QPointer<ScreenTestWindow> window = open_on_screen(kind);
        // Set after opening, so only the pulse state at closing decides what is sent.
        set_pulse_state(state);
        if (by_escape)
            QTest::keyClick(window, Qt::Key_Escape);
        else
            window->close();
        QVERIFY(!window || !window->isVisible());
        QCOMPARE(sent(), expected);
        // The main window must forget the closed window, so the next request builds a new one.
        QVERIFY(kind == QLatin1String("cycle") ? (mw->cycle_test_window() == nullptr) : (mw->ahe_window() == nullptr));
    }

    void screen_report_elsewhere_closes_without_a_screen_command_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("own_screen");
        QTest::newRow("cycle") << "cycle"
                               << "Cycle Test";
        QTest::newRow("AHE") << "ahe"
                             << "AHE";
    }
    void screen_report_elsewhere_closes_without_a_screen_command()
    {
        QFETCH(QString, kind);
        QFETCH(QString, own_screen);
        // Right after opening from "main", before the instrument has switched.
        set_state(true, QStringLiteral("main"), true);
        QPointer<ScreenTestWindow> window = request(kind);
        worker->clear_sent();
        // A report of the window's own screen keeps it open.
        window->on_parent_screen_changed(own_screen);
        QVERIFY(window->isVisible());
        // A report of any other screen closes the window without sending a screen command.
        window->on_parent_screen_changed(QStringLiteral("main"));
        QVERIFY(!window || !window->isVisible());
        QCOMPARE(sent(), QStringList());
    }
};

// Creates the application object and runs each private slot as a test, with init and cleanup
// around every test function and data row.
QTEST_MAIN(TestToolWindows)
#include "test_tool_windows.moc"
