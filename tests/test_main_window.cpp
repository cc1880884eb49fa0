/*
 * Drives the main window through the fake device worker that MainWindowFixture supplies. Each test
 * injects instrument JSON, connects or disconnects, changes the language or asks the window to
 * close. It then reads the window's ui() widgets, its session() state and the commands the worker
 * recorded as sent. ScriptedPrompts records every message box shown and answers choice boxes from
 * a preset list, so the prompts can be counted and checked. Data-driven cases pair a _data slot
 * that fills QTest columns with a slot that fetches one row at a time. The last test replaces the
 * fake with a UsbWorker talking to a VirtualInstrument, so the final command is checked on a real
 * link.
 */
#include <QAccessible>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

#include "app/device_worker_factory.h"
#include "core/app_paths.h"
#include "diagnostics/diagnostic_window.h"
#include "diagnostics/usb_connection_test.h"
#include "link/usb_worker.h"
#include "link_harness.h"
#include "log_capture.h"
#include "main_window_fixture.h"
#include "mirror/keypad.h"
#include "mirror/screen_frame.h"
#include "pulses/manage_pulses_window.h"
#include "scripted_prompts.h"
#include "settings/log_window.h"
#include "settings/preferences_dialog.h"
#include "updates/firmware_update_dialog.h"
#include "widgets/window_placement.h"

namespace {
// The text a label presents, as Qt's accessibility layer reads it off the label: markup the label
// interprets is gone from it, characters it shows as text are still there.
QString presented(QLabel *label)
{
    // A null interface gives an empty string, so a label without one fails the comparison instead
    // of crashing the test.
    QAccessibleInterface *face = QAccessible::queryAccessibleInterface(label);
    return face ? face->text(QAccessible::Name) : QString();
}
} // namespace

// Each private slot is a Qt Test case, run in declaration order; a slot with a _data companion
// runs once per row that the companion adds.
class TestMainWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void worker_choice_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<bool>("simulator");
        // Only the exact bytes "1" select the shim. "true", "0", a leading space and an unset
        // variable all leave it off.
        QTest::newRow("exactly 1") << QByteArray("1") << true;
        QTest::newRow("the word true") << QByteArray("true") << false;
        QTest::newRow("zero") << QByteArray("0") << false;
        QTest::newRow("1 with a space") << QByteArray(" 1") << false;
        // A null QByteArray marks the unset case, which worker_choice detects with isNull() and
        // handles with qunsetenv instead of setting an empty value.
        QTest::newRow("not set") << QByteArray() << false;
    }
    void worker_choice()
    {
        QFETCH(QByteArray, value);
        QFETCH(bool, simulator);
        if (value.isNull())
            qunsetenv("VELORA_PULSE_SHIM");
        else
            qputenv("VELORA_PULSE_SHIM", value);
        QCOMPARE(pulse_shim_selected(), simulator);
        // Unsetting afterwards keeps this row's value from reaching later rows and later tests.
        qunsetenv("VELORA_PULSE_SHIM");
    }

    void placement_clamps_into_the_area_data()
    {
        QTest::addColumn<QPoint>("preferred");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<QPoint>("expected");
        // The area spans x 100 to 900 and y 50 to 650.
        const QRect area(100, 50, 800, 600); // as clamp_top_left gets it below
        QTest::newRow("inside stays") << QPoint(200, 100) << QSize(300, 200) << QPoint(200, 100);
        // At x 1500 the 300-wide window lies beyond the right edge at 900, so x becomes 900 − 300
        // = 600. The y of 100 already fits and is kept.
        QTest::newRow("right of the area: right edges meet")
            << QPoint(1500, 100) << QSize(300, 200) << QPoint(600, 100);
        // Both coordinates lie before the area's origin, so they are raised to its top-left corner
        // at (100, 50).
        QTest::newRow("above and left: raised to the corner") << QPoint(-40, 0) << QSize(300, 200) << QPoint(100, 50);
        // A 900×700 window cannot fit an 800×600 area on either axis. The expected result pins it
        // to the area's corner rather than pushing it past the left or top edge.
        QTest::newRow("wider and taller than the area") << QPoint(400, 300) << QSize(900, 700) << QPoint(100, 50);
    }
    void placement_clamps_into_the_area()
    {
        QFETCH(QPoint, preferred);
        QFETCH(QSize, window);
        QFETCH(QPoint, expected);
        // This area repeats the one in the data slot, because that constant is local there; the
        // two must stay equal for the rows to hold.
        QCOMPARE(clamp_top_left(preferred, window, QRect(100, 50, 800, 600)), expected);
    }

    void starts_disconnected_with_the_worker_running()
    {
        MainWindowFixture f;
        // The fixture's worker has already been started by the time the window is constructed.
        QVERIFY(f.worker->started);
        QCOMPARE(f.window->session()->keep_alive_timer()->interval(), 250);
        QCOMPARE(f.window->windowTitle(), QStringLiteral("Velora II"));
        // With no instrument the status label reads Disconnected, and the firmware and serial
        // labels are empty rather than showing a placeholder.
        QCOMPARE(f.window->ui().lbl_com->text(), QStringLiteral("USB: Disconnected"));
        QVERIFY(f.window->ui().lbl_fw->text().isEmpty() && f.window->ui().lbl_serial->text().isEmpty());
        QCOMPARE(f.window->ui().screen_label->size(), QSize(266, 138));
    }

    void connection_and_disconnection()
    {
        MainWindowFixture f;
        MainWindow *w = f.window.get();
        // connect_instrument on the fake worker makes the session record the port, and the labels
        // show both the port and the serial.
        f.worker->connect_instrument(QStringLiteral("COM-SHIM"), QStringLiteral("PULSE_SHIM"));
        QCOMPARE(w->session()->port_name(), std::optional<QString>("COM-SHIM"));
        QCOMPARE(w->ui().lbl_com->text(), QStringLiteral("USB: COM-SHIM"));
        QCOMPARE(w->ui().lbl_serial->text(), QStringLiteral("Serial: PULSE_SHIM"));

        // System fields arrive one at a time. A hardware-only message leaves the firmware label
        // blank, and a later firmware-only message leaves the hardware text in place.
        f.worker->inject_json(R"({"system": {"hardware": "C"}})");
        QVERIFY(w->ui().lbl_fw->text().isEmpty());
        QCOMPARE(w->ui().lbl_hw->text(), QStringLiteral("Hardware: C"));
        f.worker->inject_json(R"({"system": {"firmware": "1.4.0"}})");
        QCOMPARE(w->ui().lbl_fw->text(), QStringLiteral("Firmware: 1.4.0"));
        QCOMPARE(w->ui().lbl_hw->text(), QStringLiteral("Hardware: C"));

        f.worker->inject_json(R"({"ui": {"mode": "auto", "safe": true, "screen": "AHE", "up": true}})");
        // A frame of exactly kScreenFrameHexDigits characters, all 'f', is enough for the screen
        // label to receive a non-null pixmap.
        f.worker->inject(DeviceMessage{{"ui", {{"frame", std::string(kScreenFrameHexDigits, 'f')}}}});
        QVERIFY(!w->ui().screen_label->pixmap().isNull());

        // A new connection starts from a clean screen state and an unknown identity.
        f.worker->connect_instrument(QStringLiteral("ttyACM1"), QString());
        QCOMPARE(w->session()->screen().mode, QStringLiteral("manual"));
        QCOMPARE(w->session()->screen().active_screen, QString());
        QVERIFY(!w->session()->screen().safe_to_switch && !w->session()->firmware_version() &&
                !w->session()->hardware_revision());
        QCOMPARE(w->ui().lbl_fw->text(), QString());
        // An empty serial given on connection is stored as an empty string. This differs from the
        // empty optional that a disconnection leaves.
        QCOMPARE(w->session()->serial_number(), std::optional<QString>(QString()));

        // Screen and key state reported just before the link drops must not survive it. The checks
        // below expect manual mode, no active screen, no pixmap and keypad buttons with no style
        // sheet.
        f.worker->inject_json(R"({"ui": {"mode": "auto", "screen": "AHE", "down": true}})");
        f.worker->disconnect_instrument();
        QVERIFY(!w->session()->port_name() && !w->session()->serial_number() && !w->session()->firmware_version() &&
                !w->session()->hardware_revision());
        QCOMPARE(w->session()->screen().mode, QStringLiteral("manual"));
        QCOMPARE(w->session()->screen().active_screen, QString());
        QCOMPARE(w->ui().lbl_com->text(), QStringLiteral("USB: Disconnected"));
        QVERIFY(w->ui().lbl_fw->text().isEmpty() && w->ui().lbl_hw->text().isEmpty() &&
                w->ui().lbl_serial->text().isEmpty());
        QVERIFY(w->ui().screen_label->pixmap().isNull());
        for (QPushButton *button :
             {w->ui().btn_up, w->ui().btn_down, w->ui().btn_left, w->ui().btn_right, w->ui().btn_start})
            QCOMPARE(button->styleSheet(), QString());
    }

    // A damaged config.json set aside at start-up is told once, after the window is up; a
    // missing one (a first start) and a sound one are not.
    void damaged_config_is_told_once_data()
    {
        // The exists column decides whether a config file is written at all; told is the expected
        // number of warnings, one or zero.
        QTest::addColumn<bool>("exists");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("told");
        // The trailing comma leaves the JSON unfinished, so the file fails to parse and counts as
        // damaged.
        QTest::newRow("damaged") << true << QByteArray(R"({"language": "en", )") << true;
        QTest::newRow("missing") << false << QByteArray() << false;
        QTest::newRow("sound") << true << QByteArray(R"({"language": "en"})") << false;
    }
    void damaged_config_is_told_once()
    {
        QFETCH(bool, exists);
        QFETCH(QByteArray, content);
        QFETCH(bool, told);
        // QTemporaryDir removes both the config and any set-aside copy when the test ends.
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("config.json"));
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        ScriptedPrompts prompts;
        ConfigManager config(path);
        mark_update_checks_done(config);
        QTranslator translator;
        MainWindow window(&translator, &config, new FakeDeviceWorker);
        // Construction alone must show nothing; the notice may appear only once the window is up.
        QVERIFY(prompts.shown.isEmpty()); // not while the window is being built
        window.show();
        // Two passes of the event loop let a notice queued after show() run before the count is
        // taken.
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        QCOMPARE(prompts.shown.size(), told ? 1 : 0);
        if (!told)
            return;
        QCOMPARE(prompts.shown[0].icon, QMessageBox::Warning);
        QCOMPARE(prompts.shown[0].title, QStringLiteral("Settings Damaged"));
        const QString &text = prompts.shown[0].text;
        QVERIFY2(text.contains(QStringLiteral("it is not written in JSON")), qPrintable(text));
        // The message names the set-aside path in native separators, and the next check confirms
        // that a file really exists there.
        QVERIFY2(text.contains(QDir::toNativeSeparators(config.damaged()->set_aside_path)), qPrintable(text));
        QVERIFY(QFile::exists(config.damaged()->set_aside_path));
    }

    void routing_feeds_every_step_of_one_message()
    {
        MainWindowFixture f;
        MainWindow *w = f.window.get();
        // One message carries ui, capture and system keys plus an unknown key. Each known key
        // reaches its own step, and the unknown key is ignored.
        f.worker->inject_json(R"({"ui": {"screen": "USB Mode"}, "capture": {"type": "adc_current", "data": "fff"},
                                  "system": {"firmware": "2.0"}, "unknown": 1})");
        QCOMPARE(w->session()->screen().active_screen, QStringLiteral("USB Mode"));
        // The capture is kept as the raw object and is compared in its compact dumped form.
        QCOMPARE(w->session()->captures()->raw_data().dump(), std::string(R"({"type":"adc_current","data":"fff"})"));
        QCOMPARE(w->session()->firmware_version(), std::optional<QString>("2.0"));

        // A payload a step cannot use does not keep the later steps from the message.
        f.worker->inject_json(
            R"({"ui": [1], "system": "odd", "log": {"message": "m"}, "capture": {"type": "adc_current", "data": "800"}})");
        // "ui" as an array and "system" as a string are skipped. The capture in the same message
        // still replaces the earlier one, and the firmware keeps its earlier "2.0".
        QCOMPARE(w->session()->captures()->raw_data().dump(), std::string(R"({"type":"adc_current","data":"800"})"));
        QCOMPARE(w->session()->firmware_version(), std::optional<QString>("2.0"));
        f.worker->inject_json(R"([1, 2])"); // not an object: nothing happens
    }

    void language_change_renews_texts_and_tells_the_instrument()
    {
        QTemporaryDir data;
        // The Russian catalogue is compiled at test time from the source tree's .ts file into a
        // temporary translations folder. A nonzero lrelease status fails the test before any
        // window exists.
        QVERIFY(QDir(data.path()).mkpath("translations"));
        const QString qm = data.filePath("translations/velora_ru.qm");
        const int status =
            QProcess::execute(QStringLiteral("/usr/lib/qt6/bin/lrelease"),
                              {QStringLiteral("-silent"), QStringLiteral(VELORA_SOURCE_DIR "/translations/core_ru.ts"),
                               QStringLiteral("-qm"), qm});
        QCOMPARE(status, 0);
        // The app is pointed at the temporary folder before the fixture builds the window. The
        // last line of this test resets the folder so later tests use the default.
        set_app_base_dir_for_tests(data.path());

        MainWindowFixture f;
        MainWindow *w = f.window.get();
        w->change_language(QStringLiteral("ru"));
        QCoreApplication::processEvents(); // the language change reaches the windows as an event
        QCOMPARE(w->ui().settings_menu->title(), QString::fromUtf8("&Настройки"));
        QCOMPARE(w->ui().btn_stop_pulse->text(), QString::fromUtf8("СТОП"));
        // "START" stays the same under Russian, and the language menu keeps each language in its
        // own name, so these texts are expected untranslated.
        QCOMPARE(w->ui().btn_start->text(), QStringLiteral("START"));
        QCOMPARE(w->ui().lang_menu->actions().at(0)->text(), QStringLiteral("&Eesti"));
        QCOMPARE(w->ui().lbl_com->text(), QString::fromUtf8("USB: Отключено"));
        QCOMPARE(f.config->get_language(), std::optional<QString>("ru"));
        QVERIFY(f.worker->sent.isEmpty()); // disconnected: nothing sent

        // Once connected, each language change is also sent to the instrument as a settings
        // command carrying the language code.
        f.worker->connect_instrument();
        w->change_language(QStringLiteral("en"));
        QCoreApplication::processEvents();
        QCOMPARE(w->ui().settings_menu->title(), QStringLiteral("S&ettings"));
        QCOMPARE(f.config->get_language(), std::optional<QString>("en"));
        QCOMPARE(f.worker->sent_texts(), QStringList{R"({"settings":{"language":"en"}})"});

        // A missing translation is reported, stored anyway, and the texts stay English.
        LogCapture log;
        w->change_language(QStringLiteral("et"));
        QCoreApplication::processEvents();
        // No catalogue exists for "et". The log line names the code and the folder that was
        // searched, the setting is still stored, and the menus stay English.
        QCOMPARE(log.texts("velora.core"), QStringList{QStringLiteral("Failed to load translation for et from ") +
                                                       data.filePath("translations")});
        QCOMPARE(w->ui().settings_menu->title(), QStringLiteral("S&ettings"));
        QCOMPARE(f.config->get_language(), std::optional<QString>("et"));
        set_app_base_dir_for_tests(QString());
    }

    // Every menu and entry has its own Alt letter among its neighbours, and the letter opens it.
    void menus_have_distinct_mnemonics()
    {
        MainWindowFixture f;
        MainWindow *w = f.window.get();
        // Service mode is switched on before the walk, so the menus are checked in that state.
        w->toggle_service_mode();
        // check is a std::function so it can call itself for submenus. Each call has its own set
        // of marks, so letters need differ only among siblings.
        std::function<void(const QList<QAction *> &)> check = [&](const QList<QAction *> &actions) {
            QSet<QChar> marks;
            for (QAction *action : actions) {
                if (action->isSeparator())
                    continue;
                const QString text = action->text();
                // For "S&ettings" the match is at 1 and the mark is 'e'. Case folding makes "&E"
                // and "&e" collide.
                const qsizetype at = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
                QVERIFY2(at >= 0, qPrintable(text));
                const QChar mark = text[at + 1].toCaseFolded();
                QVERIFY2(!marks.contains(mark), qPrintable(text));
                marks.insert(mark);
                if (action->menu())
                    check(action->menu()->actions());
            }
        };
        // The walk starts at the menu bar, so every top menu and every nested entry is checked.
        check(w->menuBar()->actions());
        QCOMPARE(w->ui().help_menu->title(), QStringLiteral("&Help"));
        // Alt+S stops a pulse, and Alt+K, R, Y, B are the service chord: the bar leaves them.
        for (QAction *menu : w->menuBar()->actions())
            for (const QChar letter : Keypad::alt_letters())
                QVERIFY2(!menu->text().contains(QLatin1Char('&') + letter, Qt::CaseInsensitive),
                         qPrintable(menu->text()));

        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // Alt+E must make the settings menu the active popup. QTRY polls because the popup opens
        // through the event loop.
        QTest::keyClick(w->windowHandle(), Qt::Key_E, Qt::AltModifier);
        QTRY_COMPARE(QApplication::activePopupWidget(), static_cast<QWidget *>(w->ui().settings_menu));
        // Closing the popup leaves no open menu behind for later tests.
        w->ui().settings_menu->close();
    }

    void stop_button_and_serial_label()
    {
        MainWindowFixture f;
        MainWindow *w = f.window.get();
        // The stop button sends the stop command even though no instrument is connected.
        QTest::mouseClick(w->ui().btn_stop_pulse, Qt::LeftButton);
        QCOMPARE(f.worker->sent_texts(), QStringList{R"({"pulse":{"action":"stop"}})"});

        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        // With no serial known, a click leaves the clipboard as it was. After connecting, a click
        // copies just the serial, without the "Serial: " prefix.
        QTest::mouseClick(w->ui().lbl_serial, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("before"));
        f.worker->connect_instrument(QStringLiteral("ttyACM0"), QStringLiteral("VX-0042"));
        QTest::mouseClick(w->ui().lbl_serial, Qt::LeftButton);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("VX-0042"));
    }

    void instrument_text_is_shown_as_text_data()
    {
        QTest::addColumn<QString>("text");
        // Each row is markup that rich text would render as an image, formatting, a link or a line
        // break. The tests require the raw tags to remain visible as characters.
        QTest::newRow("picture") << R"(<img src="/tmp/x.png">1.0)";
        QTest::newRow("bold and a link") << R"(<b>B</b> <a href="http://example.com/">here</a>)";
        QTest::newRow("a lone tag") << "<br>";
    }
    void instrument_text_is_shown_as_text()
    {
        QFETCH(QString, text);
        MainWindowFixture f;
        MainWindow *w = f.window.get();
        // The firmware dialog exists before the message arrives, so its current-version label must
        // take the value from the injected message.
        FirmwareUpdateDialog firmware(w->session(), w);
        // The log window is opened so its level label and text view receive the settings and log
        // payloads.
        w->show_log_window();
        f.worker->connect_instrument(QStringLiteral("ttyACM0"), text);
        DeviceMessage message = DeviceMessage::object();
        message["system"] = {{"firmware", text.toStdString()}, {"hardware", text.toStdString()}};
        message["settings"] = {{"logging_level", text.toStdString()}};
        message["log"] = {{"level", text.toStdString()}, {"message", text.toStdString()}};
        f.worker->inject(message);

        QCOMPARE(presented(w->ui().lbl_fw), "Firmware: " + text);
        QCOMPARE(presented(w->ui().lbl_hw), "Hardware: " + text);
        QCOMPARE(presented(w->ui().lbl_serial), "Serial: " + text);
        QCOMPARE(presented(firmware.ui().lbl_current_version), text);
        QLabel *level = w->log_window()->ui().lbl_current_level;
        // The level label's text contains '<' and is presented unchanged, so the tags it holds are
        // shown as plain characters.
        QVERIFY(level->text().contains('<'));
        QCOMPARE(presented(level), level->text());
        // Running the event loop lets the log view append the entry. The line ends with the
        // upper-cased level and then the message, each after a space; for "<br>" that is " <BR>
        // <br>".
        QCoreApplication::processEvents();
        QVERIFY(w->log_window()->ui().text_view->toPlainText().endsWith(' ' + text.toUpper() + ' ' + text));

        // The USB connection check of the diagnostics shows the same identity.
        QWidget panel;
        // The layout is parented to panel, so findChildren below reaches the labels that the check
        // renders into it.
        auto *layout = new QVBoxLayout(&panel);
        UsbConnectionTest check(w->session());
        check.render(layout);
        check.start();
        // The diagnostic shows serial, firmware and hardware in that order, one per line, in a
        // single label.
        const QString identity = QStringList{"Serial: " + text, "Firmware: " + text, "Hardware: " + text}.join('\n');
        QStringList shown;
        for (QLabel *label : panel.findChildren<QLabel *>())
            shown << presented(label);
        QVERIFY2(shown.contains(identity), qPrintable(shown.join(" | ")));
    }

    void tool_windows_are_kept_once()
    {
        MainWindowFixture f;
        MainWindow *w = f.window.get();
        w->show_preferences_dialog();
        // QPointer follows the dialog's lifetime, so the test can still compare against it after
        // the window drops its own reference.
        QPointer<PreferencesDialog> first = w->preferences_dialog();
        QVERIFY(first);
        w->show_preferences_dialog();
        QCOMPARE(w->preferences_dialog(), first.data());
        first->reject(); // finished: forgotten, the next opening makes a new one
        QVERIFY(!w->preferences_dialog());
        w->show_preferences_dialog();
        QVERIFY(w->preferences_dialog());

        w->show_log_window();
        LogWindow *log = w->log_window();
        // The log window outlives close(). Reopening returns the same object, unlike the
        // preferences dialog.
        log->close();
        w->show_log_window();
        QCOMPARE(w->log_window(), log);

        QStringList modal;
        bool diagnostics_held = false;
        // The runner stands in for modal execution. Each call records the dialog's class name and
        // returns Rejected at once, so the triggered actions do not block.
        w->set_dialog_runner([&](QDialog *dialog) {
            modal.append(QString::fromLatin1(dialog->metaObject()->className()));
            // While the diagnostics dialog runs, the window holds it as diagnostics_window(); once
            // the runner returns, that reference is cleared.
            if (qobject_cast<DiagnosticWindow *>(dialog))
                diagnostics_held = w->diagnostics_window() == dialog;
            return int(QDialog::Rejected);
        });
        w->ui().action_about->trigger();
        w->ui().action_fw_update->trigger();
        w->ui().action_diagnostics->trigger();
        QCOMPARE(modal, (QStringList{"AboutDialog", "FirmwareUpdateDialog", "DiagnosticWindow"}));
        QVERIFY(diagnostics_held);
        QVERIFY(!w->diagnostics_window());
    }

    void closing_stops_the_worker()
    {
        MainWindowFixture f;
        f.window->show();
        f.window->show_log_window();
        // A successful close stops the worker and also hides the open log window.
        QVERIFY(f.window->close());
        QVERIFY(f.worker->stopped);
        QVERIFY(!f.window->log_window()->isVisible());
    }

    void closing_asks_the_pulse_library_first_data()
    {
        QTest::addColumn<bool>("unsaved");
        QTest::addColumn<int>("answer"); // to "Unsaved Changes": 0 Discard, 1 Cancel
        QTest::addColumn<bool>("closed");
        QTest::newRow("unsaved, Cancel") << true << 1 << false;
        QTest::newRow("unsaved, Discard") << true << 0 << true;
        // With nothing unsaved no prompt appears, so the -1 answer is never reached.
        QTest::newRow("nothing unsaved") << false << -1 << true;
    }
    void closing_asks_the_pulse_library_first()
    {
        QFETCH(bool, unsaved);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        MainWindowFixture f;
        ScriptedPrompts prompts;
        // The prompts are scripted before the close, so the library's Unsaved Changes box receives
        // the row's answer.
        prompts.choice_answers = {answer};
        MainWindow *w = f.window.get();
        w->show();
        w->show_log_window();
        // For the unsaved rows a new, never-saved pulse is added to the library window.
        w->open_manage_pulses_window({});
        QPointer<ManagePulsesWindow> library = w->manage_pulses_window();
        if (unsaved)
            library->add_pulse();
        // Clearing the record leaves only what the close itself sends.
        f.worker->clear_sent();

        QCOMPARE(w->close(), closed);
        QCOMPARE(prompts.shown.size(), unsaved ? 1 : 0);
        QCOMPARE(f.worker->stopped, closed);
        if (closed) {
            // The library's farewell went out before the link stopped, and nothing after it.
            QCOMPARE(f.worker->sent_texts(), QStringList{R"({"ui":"usb_exit"})"});
            QVERIFY(!library || !library->isVisible());
            QVERIFY(!w->log_window()->isVisible());
        } else {
            QVERIFY(f.worker->sent.isEmpty());
            QVERIFY(w->isVisible() && library && library->isVisible() && w->log_window()->isVisible());
            // After Cancel the library keeps its screen guard timer running along with its window.
            QVERIFY(library->screen_guard_timer()->isActive());
        }
    }

    // The same on the real link: the instrument is left off its USB screen when the program ends.
    void usb_exit_is_the_last_command_on_the_real_link()
    {
        QTemporaryDir dir;
        ConfigManager config(dir.filePath("config.json"));
        mark_update_checks_done(config);
        QTranslator translator;
        VirtualInstrument instrument;
        // The worker is given a fixed one-port list that names the virtual instrument's port, and
        // it logs into the temporary folder.
        auto *worker = new UsbWorker;
        worker->set_port_backend(
            std::make_unique<FixedPortListBackend>(QList<SerialPortInfo>{instrument_port(instrument.port_path())}));
        worker->set_log_file_path(dir.filePath("log.txt"));
        MainWindow w(&translator, &config, worker);
        // The link connects asynchronously, so up to five seconds are allowed.
        QTRY_VERIFY_WITH_TIMEOUT(w.is_connected(), 5000);
        ScriptedPrompts prompts;
        prompts.choice_answers = {0}; // Discard
        w.show();
        w.open_manage_pulses_window({});
        w.manage_pulses_window()->add_pulse();
        // Waiting for received lines shows the link is writing before the close begins.
        QTRY_VERIFY_WITH_TIMEOUT(!instrument.lines().isEmpty(), 5000); // the link is writing

        QVERIFY(w.close());
        QCOMPARE(prompts.shown.size(), 1);
        // The final line the instrument received must be the usb_exit command. QTRY allows two
        // seconds for it to arrive.
        QTRY_COMPARE_WITH_TIMEOUT(instrument.lines().last().text, QByteArray(R"({"ui":"usb_exit"})"), 2000);
    }
};

// QTEST_MAIN creates the application and runs every slot. The .moc include is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestMainWindow)
#include "test_main_window.moc"
