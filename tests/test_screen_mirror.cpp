/*
 * Tests the screen mirror and keypad side of the main window: decoding hex frame texts into a
 * doubled green-on-black image, showing frames and UI state, the keep-alive requests, the Ctrl and
 * Alt letter sequences that switch expert and service mode, and how keyboard and button presses
 * become keypad commands with a repeat timer. Small helpers build frame texts, collect lit pixels
 * and send key events. Most tests build a MainWindowFixture, push messages in through its fake
 * worker, and read back what the window sent as compact JSON texts. Key tests either send events
 * straight to a widget or type them through the platform window so that focus and shortcut
 * handling take part.
 */
#include <QKeyEvent>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include "log_capture.h"
#include "main_window_fixture.h"
#include "measurement/graph_widget.h"
#include "mirror/keypad.h"
#include "mirror/screen_frame.h"
#include "report/report_window.h"

namespace {
// A frame text with the given bytes set and all others zero.
std::string frame_hex(const QList<QPair<int, int>> &bytes, int fill = 0)
{
    std::string hex;
    // Every byte starts as fill, and only the listed indexes are overwritten. toHex then gives two
    // lower-case digits per byte, so the text is twice kScreenFrameBytes long.
    QByteArray raw(kScreenFrameBytes, char(fill));
    for (const auto &[index, value] : bytes)
        raw[index] = char(value);
    return raw.toHex().toStdString();
}

// A pixel counts as lit only when it is exactly pure green. Any other colour, including black, is
// treated as dark.
QSet<QPoint> lit_pixels(const QImage &image)
{
    QSet<QPoint> lit;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == qRgb(0, 255, 0))
                lit.insert(QPoint(x, y));
    return lit;
}

// The 2 x 2 blocks of the given screen pixels.
QSet<QPoint> doubled(const QList<QPoint> &pixels)
{
    // Each screen pixel (x, y) becomes the four image pixels from (2x, 2y) to (2x+1, 2y+1). For
    // example, (9, 28) gives (18, 56), (19, 56), (18, 57) and (19, 57).
    QSet<QPoint> out;
    for (const QPoint &p : pixels)
        for (int dy = 0; dy < 2; ++dy)
            for (int dx = 0; dx < 2; ++dx)
                out.insert(QPoint(p.x() * 2 + dx, p.y() * 2 + dy));
    return out;
}

// Wraps the fields under a top-level "ui" key, the shape the window expects for screen and keypad
// state from the instrument.
DeviceMessage ui_message(DeviceMessage ui)
{
    return DeviceMessage{{"ui", std::move(ui)}};
}

// sendEvent delivers the event synchronously to the given widget only, so it skips platform and
// shortcut handling. The timestamp lets a test make a release and a press look simultaneous.
void press(QWidget *target, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool autorepeat = false,
           quint64 timestamp = 0)
{
    QKeyEvent event(QEvent::KeyPress, key, modifiers, QString(), autorepeat);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(target, &event);
}
void release(QWidget *target, int key, bool autorepeat = false, quint64 timestamp = 0)
{
    QKeyEvent event(QEvent::KeyRelease, key, Qt::NoModifier, QString(), autorepeat);
    event.setTimestamp(timestamp);
    QApplication::sendEvent(target, &event);
}
} // namespace

using PixelList = QList<QPoint>;
using ByteList = QList<QPair<int, int>>;

// QTest runs each private slot as a test function. A slot ending in _data supplies the rows that
// the slot of the same base name fetches with QFETCH.
class TestScreenMirror : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void conversion_data()
    {
        QTest::addColumn<ByteList>("bytes");
        QTest::addColumn<PixelList>("lit");
        // Each byte is one column of eight rows, bit 0 at the top, and every 128 bytes start the
        // next band of eight rows. Byte 3*128+9 = 393 with 0x10 (bit 4) lands at column 9, row
        // 3*8+4 = 28. Byte 1023 with bit 7 lands at column 127, row 7*8+7 = 63.
        QTest::newRow("first byte 01: top-left pixel") << ByteList{{0, 0x01}} << PixelList{{0, 0}};
        QTest::newRow("first byte 80: column 0 row 7") << ByteList{{0, 0x80}} << PixelList{{0, 7}};
        QTest::newRow("byte 128 is the second page") << ByteList{{128, 0x01}} << PixelList{{0, 8}};
        QTest::newRow("next byte is the next column") << ByteList{{1, 0x03}} << PixelList{{1, 0}, {1, 1}};
        QTest::newRow("column 9 of page 3") << ByteList{{3 * 128 + 9, 0x10}} << PixelList{{9, 28}};
        QTest::newRow("last byte top bit: bottom-right") << ByteList{{1023, 0x80}} << PixelList{{127, 63}};
    }
    void conversion()
    {
        QFETCH(ByteList, bytes);
        QFETCH(PixelList, lit);
        QString error;
        // On failure the function returns a null image and writes the reason into error, which
        // QVERIFY2 prints.
        const QImage image = screen_frame_from_hex(frame_hex(bytes), &error);
        QVERIFY2(!image.isNull(), qPrintable(error));
        // The 128 x 64 screen is shown at twice its size.
        QCOMPARE(image.size(), QSize(256, 128));
        QCOMPARE(lit_pixels(image), doubled(lit));
        // The top-right corner stays black, so no row shows a lit pixel outside the block given in
        // the data.
        QCOMPARE(image.pixel(255, 0), qRgb(0, 0, 0));
    }

    void all_lit_and_upper_case_digits()
    {
        // All 'F' digits set every bit of every byte and also check that upper-case digits are
        // accepted. 256 * 128 = 32768 pixels must all be lit.
        std::string hex(kScreenFrameHexDigits, 'F');
        const QImage image = screen_frame_from_hex(hex);
        QCOMPARE(lit_pixels(image).size(), 256 * 128);
    }

    void rejected_texts_data()
    {
        QTest::addColumn<QByteArray>("hex");
        QTest::addColumn<QString>("error_part");
        // The error text names the received length, here two below kScreenFrameHexDigits.
        QTest::newRow("two digits short") << QByteArray(kScreenFrameHexDigits - 2, '0') << "2046";
        QByteArray bad(kScreenFrameHexDigits, '0');
        // 'g' is not a hex digit, and the error is expected to name its position, 1001.
        bad[1001] = 'g';
        QTest::newRow("bad digit") << bad << "1001";
    }
    void rejected_texts()
    {
        QFETCH(QByteArray, hex);
        QFETCH(QString, error_part);
        QString error;
        // The size is passed explicitly, so the view covers exactly the bytes of hex.
        QVERIFY(screen_frame_from_hex(std::string_view(hex.constData(), hex.size()), &error).isNull());
        QVERIFY2(error.contains(error_part), qPrintable(error));
    }

    void window_shows_frames_and_keeps_the_picture_on_faults()
    {
        // The fixture holds the window, a fake worker whose inject delivers messages as if the
        // instrument sent them, a clock in now, and a directory.
        MainWindowFixture f;
        QLabel *label = f.window->ui().screen_label;
        f.worker->inject(ui_message({{"frame", frame_hex({{0, 0x01}})}}));
        // Only the image pixels for screen pixel (0, 0) are green; (2, 0) belongs to screen pixel
        // (1, 0).
        QImage shown = label->pixmap().toImage();
        QCOMPARE(shown.size(), QSize(256, 128));
        QCOMPARE(shown.pixel(0, 0), qRgb(0, 255, 0));
        QCOMPARE(shown.pixel(2, 0), qRgb(0, 0, 0));

        // Wrong length: ignored, but it still counts as a frame.
        f.advance(5);
        f.worker->inject(ui_message({{"frame", std::string(kScreenFrameHexDigits - 2, 'f')}}));
        // After advancing 5 s, the frame clock equals now, so the rejected text still refreshed
        // it.
        QCOMPARE(f.window->session()->last_frame_time(), f.now);
        // An all-'f' frame would have lit (2, 0), so black here shows the earlier picture is still
        // on screen.
        QCOMPARE(label->pixmap().toImage().pixel(2, 0), qRgb(0, 0, 0));

        // Bad digits: reported, picture kept.
        std::string bad(kScreenFrameHexDigits, 'f');
        bad[10] = 'x';
        // Only log lines written while the capture exists are collected, so just the bad frame's
        // report is counted.
        LogCapture log;
        f.worker->inject(ui_message({{"frame", bad}}));
        const QStringList said = log.texts("velora.app");
        QCOMPARE(said.size(), 1);
        QVERIFY2(said.front().startsWith("Frame error: "), qPrintable(said.front()));
        QCOMPARE(label->pixmap().toImage().pixel(2, 0), qRgb(0, 0, 0));
    }

    void ui_state_and_button_highlights()
    {
        MainWindowFixture f;
        // mode, safe and screen go into the session's screen state, and each true button flag
        // turns its keypad button green.
        f.worker->inject(ui_message({{"mode", "auto"}, {"safe", true}, {"screen", "Cycle Test"}, {"up", true}}));
        QCOMPARE(f.window->session()->screen().mode, QStringLiteral("auto"));
        QVERIFY(f.window->session()->screen().safe_to_switch);
        QCOMPARE(f.window->session()->screen().active_screen, QStringLiteral("Cycle Test"));
        QCOMPARE(f.window->ui().btn_up->styleSheet(), QStringLiteral("background-color: green;"));
        // Here "back" highlights btn_left, "start" highlights btn_start, a false flag clears the
        // colour, and btn_right stays clear because "enter" was never set.
        f.worker->inject(ui_message({{"up", false}, {"start", true}, {"back", true}}));
        QCOMPARE(f.window->ui().btn_up->styleSheet(), QString());
        QCOMPARE(f.window->ui().btn_start->styleSheet(), QStringLiteral("background-color: green;"));
        QCOMPARE(f.window->ui().btn_left->styleSheet(), QStringLiteral("background-color: green;"));
        QCOMPARE(f.window->ui().btn_right->styleSheet(), QString());
    }

    void periodic_pass_asks_until_the_instrument_is_known()
    {
        MainWindowFixture f;
        // With no instrument connected, keep_alive sends nothing at all.
        f.window->session()->keep_alive();
        QVERIFY(f.worker->sent.isEmpty()); // nothing while disconnected

        f.worker->connect_instrument();
        f.window->session()->keep_alive();
        // Each pass sends a tick first. Automatic mode is asked for, then the status, while the
        // firmware and hardware are still unknown.
        QCOMPARE(f.worker->sent_texts(),
                 (QStringList{R"({"tick":true})", R"({"ui":"auto"})", R"({"system":"status"})"}));

        f.worker->clear_sent();
        // Only 0.25 s has passed since the last automatic-mode request, so it is left out, but the
        // status request repeats.
        f.advance(0.25);
        f.window->session()->keep_alive(); // automatic mode asked at most once a second
        QCOMPARE(f.worker->sent_texts(), (QStringList{R"({"tick":true})", R"({"system":"status"})"}));

        f.worker->clear_sent();
        // A full second has now passed since the last request (0.25 + 0.75), so automatic mode is
        // asked for again.
        f.advance(0.75);
        f.window->session()->keep_alive();
        QCOMPARE(f.worker->sent_texts(),
                 (QStringList{R"({"tick":true})", R"({"ui":"auto"})", R"({"system":"status"})"}));

        // Identity known, automatic mode on and frames arriving: only the tick.
        f.worker->inject_json(R"({"system": {"firmware": "1.2.3", "hardware": "C"}})");
        // Once the system reply names firmware and hardware, the status request stops. A frame in
        // automatic mode marks frames as arriving.
        f.worker->inject(ui_message({{"mode", "auto"}, {"frame", frame_hex({})}}));
        f.worker->clear_sent();
        // The frame is now 1.0 s old, still within 1.5 s, so only the tick is sent.
        f.advance(1.0);
        f.window->session()->keep_alive();
        QCOMPARE(f.worker->sent_texts(), QStringList{R"({"tick":true})"});

        // Frames stop for more than 1.5 s: automatic mode is asked for again.
        f.worker->clear_sent();
        // A further 0.6 s makes the last frame 1.6 s old, past 1.5 s. The status request stays off
        // because the identity is known.
        f.advance(0.6);
        f.window->session()->keep_alive();
        QCOMPARE(f.worker->sent_texts(), (QStringList{R"({"tick":true})", R"({"ui":"auto"})"}));
    }

    void chord_sequences_data()
    {
        // Each step: optional modifiers ("C" Ctrl, "A" Alt, "S" Shift) and a letter, then
        // "@" and the seconds since the start.
        QTest::addColumn<QString>("script");
        QTest::addColumn<bool>("expert");
        QTest::addColumn<bool>("service");
        // Ctrl+M, Ctrl+G, Ctrl+O toggles expert mode and Alt+K, R, Y, B toggles service mode. The
        // rows check timing within 2 s, unrelated letters in between, the toggling, and that
        // service pulls expert on while turning either off clears both.
        QTest::newRow("expert on") << "C-M@0 C-G@1 C-O@2" << true << false;
        QTest::newRow("expert twice is off") << "C-M@0 C-G@1 C-O@2 C-M@3 C-G@4 C-O@5" << false << false;
        QTest::newRow("gap over 2 s before the last chord") << "C-M@0 C-G@1 C-O@3.1" << false << false;
        QTest::newRow("other letters between chords") << "C-M@0 X@0.5 C-G@1 Y@1.5 C-O@2" << true << false;
        QTest::newRow("shift held is no chord, order broken") << "C-M@0 CS-G@0.5 C-O@1" << false << false;
        QTest::newRow("alt letters do not drive the expert sequence") << "A-M@0 A-G@0.5 A-O@1" << false << false;
        QTest::newRow("first chord restarts") << "C-M@0 C-M@0.5 C-G@1 C-O@1.5" << true << false;
        QTest::newRow("service from off") << "A-K@0 A-R@1 A-Y@2 A-B@3" << true << true;
        QTest::newRow("service sequence out of order") << "A-R@0 A-K@0.5 A-Y@1 A-B@1.5" << false << false;
        QTest::newRow("expert then service") << "C-M@0 C-G@1 C-O@2 A-K@3 A-R@4 A-Y@5 A-B@6" << true << true;
        QTest::newRow("service then expert is off") << "A-K@0 A-R@1 A-Y@2 A-B@3 C-M@4 C-G@5 C-O@6" << false << false;
        QTest::newRow("service twice is off") << "A-K@0 A-R@1 A-Y@2 A-B@3 A-K@4 A-R@5 A-Y@6 A-B@7" << false << false;
        QTest::newRow("sequences keep separate progress") << "C-M@0 A-K@0.3 C-G@0.6 A-R@0.9 C-O@1.2" << true << false;
    }
    void chord_sequences()
    {
        QFETCH(QString, script);
        QFETCH(bool, expert);
        QFETCH(bool, service);
        MainWindowFixture f;
        const double start = f.now;
        for (const QString &step : script.split(' ')) {
            const QString chord = step.section('@', 0, 0);
            // Setting now before the press lets the window's sequence timing see the step's time.
            f.now = start + step.section('@', 1).toDouble();
            // A step without '-' has no modifiers and is a plain letter.
            const QString mods = chord.contains('-') ? chord.section('-', 0, 0) : QString();
            Qt::KeyboardModifiers modifiers;
            if (mods.contains('C'))
                modifiers |= Qt::ControlModifier;
            if (mods.contains('A'))
                modifiers |= Qt::AltModifier;
            if (mods.contains('S'))
                modifiers |= Qt::ShiftModifier;
            const QChar letter = chord.back();
            // Qt's letter key codes run in order from Key_A, so the letter's offset from 'A'
            // selects the key.
            press(f.window.get(), Qt::Key_A + (letter.unicode() - 'A'), modifiers);
        }
        QCOMPARE(f.window->expert_mode(), expert);
        QCOMPARE(f.window->service_mode(), service);
    }

    void mode_visibility()
    {
        MainWindowFixture f;
        MainWindow *w = f.window.get();
        // isHidden reads the widget's own flag. isVisible would be false for every child, because
        // the window is never shown here.
        auto shown = [](QWidget *widget) { return !widget->isHidden(); };
        QVERIFY(!shown(w->ui().btn_save_raw) && !shown(w->ui().btn_manage_pulses) && !shown(w->ui().btn_save_screen));
        QVERIFY(!w->ui().action_log_window->isVisible() && !w->ui().action_diagnostics->isVisible());
        QVERIFY(w->ui().action_preferences->isVisible() && w->ui().action_about->isVisible() &&
                w->ui().action_fw_update->isVisible());

        // Expert mode alone reveals only the raw-save button and asks the instrument for no log.
        w->toggle_expert_mode();
        QVERIFY(shown(w->ui().btn_save_raw) && !shown(w->ui().btn_manage_pulses) && !shown(w->ui().btn_save_screen));
        QVERIFY(!w->ui().action_log_window->isVisible());
        QVERIFY(f.worker->sent_with("log").isEmpty());

        // Switching service on while expert is on keeps both on, reveals every extra control, and
        // sends one log status request.
        w->toggle_service_mode();
        QVERIFY(w->expert_mode() && w->service_mode());
        QVERIFY(shown(w->ui().btn_save_raw) && shown(w->ui().btn_manage_pulses) && shown(w->ui().btn_save_screen));
        QVERIFY(w->ui().action_log_window->isVisible() && w->ui().action_diagnostics->isVisible());
        QCOMPARE(f.worker->sent_texts(), QStringList{R"({"log":"status"})"});

        // Turning service off here clears expert as well.
        w->toggle_service_mode();
        QVERIFY(!w->expert_mode() && !w->service_mode());
        QVERIFY(!shown(w->ui().btn_save_raw) && !shown(w->ui().btn_manage_pulses) && !shown(w->ui().btn_save_screen));
        QVERIFY(!w->ui().action_log_window->isVisible() && !w->ui().action_diagnostics->isVisible());

        w->toggle_service_mode();
        // Service is back on before this toggle, yet turning expert off clears both.
        w->toggle_expert_mode(); // expert off takes service with it
        QVERIFY(!w->expert_mode() && !w->service_mode());
    }

    void keypad_keys()
    {
        MainWindowFixture f;
        MainWindow *w = f.window.get();
        // Return and keypad Enter both send start, Left sends back and Right sends enter. The
        // auto-repeat Right, Ctrl+Up and auto-repeat S send nothing, while S with Ctrl or Alt
        // sends stop, six messages in all.
        press(w, Qt::Key_Return);
        press(w, Qt::Key_Enter, Qt::KeypadModifier);
        press(w, Qt::Key_Left);
        press(w, Qt::Key_Right);
        press(w, Qt::Key_Right, Qt::NoModifier, true); // the system's own repeat is not used
        press(w, Qt::Key_Up, Qt::ControlModifier);     // with a modifier: not a keypad key
        press(w, Qt::Key_S, Qt::ControlModifier);      // stop works with any modifier
        press(w, Qt::Key_S, Qt::AltModifier);
        press(w, Qt::Key_S, Qt::NoModifier, true);
        QCOMPARE(f.worker->sent_texts(),
                 (QStringList{R"({"ui":"start"})", R"({"ui":"start"})", R"({"ui":"back"})", R"({"ui":"enter"})",
                              R"({"pulse":{"action":"stop"}})", R"({"pulse":{"action":"stop"}})"}));
        // None of these presses leaves the repeat timer running.
        QVERIFY(!w->keypad()->repeat_timer()->isActive());
    }

    void held_arrow_repeats_and_the_other_arrow_takes_over()
    {
        MainWindowFixture f;
        MainWindow *w = f.window.get();
        // handle_key_repeat is called directly in place of a timer expiry, so the test needs no
        // real waiting.
        const QTimer *timer = w->keypad()->repeat_timer();
        press(w, Qt::Key_Up);
        QCOMPARE(f.worker->sent_texts(), QStringList{R"({"ui":"up"})"});
        QVERIFY(timer->isActive());
        // The first repeat waits 500 ms after the press.
        QCOMPARE(timer->interval(), 500);
        press(w, Qt::Key_Up, Qt::NoModifier, true); // system repeat: nothing
        w->keypad()->handle_key_repeat();
        // After the first repeat the pace shortens to 150 ms.
        QCOMPARE(timer->interval(), 150);
        w->keypad()->handle_key_repeat();
        // One up for the press and one for each of the two repeats; the system repeat added none.
        QCOMPARE(f.worker->sent_texts(), (QStringList{R"({"ui":"up"})", R"({"ui":"up"})", R"({"ui":"up"})"}));

        f.worker->clear_sent();
        press(w, Qt::Key_Down); // takes over, with a fresh first delay
        QCOMPARE(timer->interval(), 500);
        release(w, Qt::Key_Up); // releasing the first arrow changes nothing
        QVERIFY(timer->isActive());
        w->keypad()->handle_key_repeat();
        QCOMPARE(f.worker->sent_texts(), (QStringList{R"({"ui":"down"})", R"({"ui":"down"})"}));
        release(w, Qt::Key_Down, true); // a system repeat's release does not stop it
        QVERIFY(timer->isActive());
        release(w, Qt::Key_Down);
        QVERIFY(!timer->isActive());
        // A real release clears both the held command and the held key as well as stopping the
        // timer.
        QVERIFY(!w->keypad()->repeating_command() && !w->keypad()->repeating_key());
    }

    // An X server repeats a held key as a release and a press with one timestamp, which Qt does
    // not always flag as a repeat: the pair neither sends nor changes the pace.
    void system_repeat_seen_as_release_and_press()
    {
        MainWindowFixture f;
        MainWindow *w = f.window.get();
        // Events go straight to a child button, not to the window, and are still handled as keypad
        // keys.
        QWidget *focus = w->ui().btn_stop_pulse;
        press(focus, Qt::Key_Up, Qt::NoModifier, false, 1000);
        w->keypad()->handle_key_repeat();
        // The press sends one up, and the forced repeat sends the second.
        QCOMPARE(f.worker->sent_texts(), (QStringList{R"({"ui":"up"})", R"({"ui":"up"})"}));
        f.worker->clear_sent();

        release(focus, Qt::Key_Up, false, 1660);
        // The release and the press share timestamp 1660, so the pair is taken as a system repeat.
        // Nothing is sent and the timer keeps its fast pace.
        press(focus, Qt::Key_Up, Qt::NoModifier, false, 1660);
        QVERIFY(f.worker->sent.isEmpty());
        QVERIFY(w->keypad()->repeat_timer()->isActive());
        QVERIFY(w->keypad()->repeat_timer()->interval() <= 150);
        w->keypad()->handle_key_repeat();
        QCOMPARE(f.worker->sent_texts(), QStringList{R"({"ui":"up"})"});

        // A real release, then a new press: sent at once.
        f.worker->clear_sent();
        // Timestamp 1700 is matched by no press, so this release ends the hold. The press at 1750
        // starts a new one.
        release(focus, Qt::Key_Up, false, 1700);
        QVERIFY(!w->keypad()->repeat_timer()->isActive());
        press(focus, Qt::Key_Up, Qt::NoModifier, false, 1750);
        QCOMPARE(f.worker->sent_texts(), QStringList{R"({"ui":"up"})"});
    }

    // Keys typed on the real keyboard path (the platform window, shortcuts, the focused widget
    // first), whichever widget of the window has the focus.
    void keypad_keys_reach_the_window_from_the_focused_widget_data()
    {
        // Each row names the focused widget, the key and modifiers typed, and the one message
        // expected.
        QTest::addColumn<QString>("focus"); // the widget holding the focus
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("expected");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        QTest::newRow("STOP, Up") << "stop" << int(Qt::Key_Up) << none << R"({"ui":"up"})";
        QTest::newRow("column button, Left") << "reset graph" << int(Qt::Key_Left) << none << R"({"ui":"back"})";
        QTest::newRow("column button, Right") << "save image" << int(Qt::Key_Right) << none << R"({"ui":"enter"})";
        QTest::newRow("graph, Down") << "graph" << int(Qt::Key_Down) << none << R"({"ui":"down"})";
        QTest::newRow("graph, S") << "graph" << int(Qt::Key_S) << none << R"({"pulse":{"action":"stop"}})";
        QTest::newRow("screen picture, Up") << "screen" << int(Qt::Key_Up) << none << R"({"ui":"up"})";
        QTest::newRow("screen picture, Alt+S")
            << "screen" << int(Qt::Key_S) << Qt::KeyboardModifiers(Qt::AltModifier) << R"({"pulse":{"action":"stop"}})";
    }
    void keypad_keys_reach_the_window_from_the_focused_widget()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, expected);
        MainWindowFixture f;
        MainWindow *w = f.window.get();
        const QMap<QString, QWidget *> targets{{"stop", w->ui().btn_stop_pulse},
                                               {"reset graph", w->ui().btn_reset_graph},
                                               {"save image", w->ui().btn_save_img},
                                               {"graph", static_cast<QWidget *>(w->ui().plot_widget)},
                                               {"screen", w->ui().screen_label}};
        QWidget *target = targets.value(focus);
        w->show();
        // The window must be active before setFocus can make the target the application's focus
        // widget.
        QVERIFY(QTest::qWaitForWindowActive(w));
        target->setFocus();
        QCOMPARE(QApplication::focusWidget(), target);

        // keyClick sends both the press and the release through the window handle, the same route
        // real typing takes.
        QTest::keyClick(w->windowHandle(), Qt::Key(key), modifiers);
        QCOMPARE(f.worker->sent_texts(), QStringList{expected});
        QCOMPARE(QApplication::focusWidget(), target);     // no arrow moved the focus
        QVERIFY(!w->keypad()->repeat_timer()->isActive()); // the release came through as well
    }

    // Return and Enter are START only where no control of its own takes them: START runs a pulse
    // test on whatever is connected.
    void return_presses_the_focused_button_and_starts_only_elsewhere_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        // report_opened tells whether the key should open the test report window instead of
        // sending anything.
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<bool>("report_opened");
        const Qt::KeyboardModifiers none = Qt::NoModifier;
        const Qt::KeyboardModifiers keypad = Qt::KeypadModifier;
        const QStringList start{R"({"ui":"start"})"};
        const QStringList stop{R"({"pulse":{"action":"stop"}})"};
        QTest::newRow("graph, Return") << "graph" << int(Qt::Key_Return) << none << start << false;
        QTest::newRow("screen picture, keypad Enter") << "screen" << int(Qt::Key_Enter) << keypad << start << false;
        QTest::newRow("START button, Return") << "start" << int(Qt::Key_Return) << none << start << false;
        QTest::newRow("STOP button, Return") << "stop" << int(Qt::Key_Return) << none << stop << false;
        QTest::newRow("STOP button, keypad Enter") << "stop" << int(Qt::Key_Enter) << keypad << stop << false;
        QTest::newRow("Test Report button, Return") << "report" << int(Qt::Key_Return) << none << QStringList{} << true;
        QTest::newRow("Test Report button, Space") << "report" << int(Qt::Key_Space) << none << QStringList{} << true;
    }
    void return_presses_the_focused_button_and_starts_only_elsewhere()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QStringList, expected);
        QFETCH(bool, report_opened);
        MainWindowFixture f;
        MainWindow *w = f.window.get();
        const QMap<QString, QWidget *> targets{{"stop", w->ui().btn_stop_pulse},
                                               {"start", w->ui().btn_start},
                                               {"report", w->ui().btn_report},
                                               {"graph", static_cast<QWidget *>(w->ui().plot_widget)},
                                               {"screen", w->ui().screen_label}};
        // The test set file is placed in the fixture's directory for the report window.
        w->set_test_set_path(f.dir.filePath(QStringLiteral("test_set.json")));
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        targets.value(focus)->setFocus();
        QTest::keyClick(w->windowHandle(), Qt::Key(key), modifiers);
        // A button pressed from the keyboard clicks when its short press animation ends.
        if (!expected.isEmpty())
            QTRY_COMPARE(f.worker->sent_texts(), expected);
        // QTRY_COMPARE polls while the event loop runs, giving the button's press animation time
        // to finish.
        QTRY_COMPARE(w->report_window() != nullptr, report_opened);
        // Checked again after the wait, so a late extra message would fail the row.
        QCOMPARE(f.worker->sent_texts(), expected);
        if (w->report_window())
            w->report_window()->close();
    }

    void tab_space_and_chords_from_a_focused_button()
    {
        MainWindowFixture f;
        MainWindow *w = f.window.get();
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->ui().btn_stop_pulse->setFocus();
        // Tab moves the focus away from STOP and sends nothing.
        QTest::keyClick(w->windowHandle(), Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() && QApplication::focusWidget() != w->ui().btn_stop_pulse);
        QVERIFY(f.worker->sent.isEmpty());

        w->ui().btn_stop_pulse->setFocus();
        QTest::keyClick(w->windowHandle(), Qt::Key_Space); // presses the focused STOP button
        QCOMPARE(f.worker->sent_texts(), QStringList{R"({"pulse":{"action":"stop"}})"});

        // Each chord counts once, though it passes the button and its parents on its way.
        for (const Qt::Key key : {Qt::Key_M, Qt::Key_G, Qt::Key_O})
            QTest::keyClick(w->windowHandle(), key, Qt::ControlModifier);
        QVERIFY(w->expert_mode());
    }

    void held_arrow_stops_when_the_window_lets_go_data()
    {
        QTest::addColumn<QString>("event");
        QTest::newRow("another window activated") << "deactivate";
        QTest::newRow("window hidden") << "hide";
        QTest::newRow("window minimised") << "minimise";
        QTest::newRow("released over another window") << "release elsewhere";
    }
    // In each case the window loses the held key without the release reaching it, and the repeat
    // must still stop.
    void held_arrow_stops_when_the_window_lets_go()
    {
        QFETCH(QString, event);
        MainWindowFixture f;
        MainWindow *w = f.window.get();
        QWidget other;
        other.resize(200, 100);
        w->show();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->ui().btn_stop_pulse->setFocus();
        // Only a press is sent, so Up stays held and the repeat timer runs.
        QTest::keyPress(w->windowHandle(), Qt::Key_Up);
        QCOMPARE(f.worker->sent_texts(), QStringList{R"({"ui":"up"})"});
        QVERIFY(w->keypad()->repeat_timer()->isActive());

        if (event == "deactivate") {
            other.show();
            other.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&other));
        } else if (event == "hide") {
            w->hide();
        } else if (event == "minimise") {
            w->showMinimized();
        } else {
            other.show();
            QVERIFY(QTest::qWaitForWindowExposed(&other));
            // The release goes to the other window, so this window never receives it.
            QTest::keyRelease(other.windowHandle(), Qt::Key_Up);
        }
        QVERIFY(!w->keypad()->repeat_timer()->isActive());
        QVERIFY(!w->keypad()->repeating_command() && !w->keypad()->repeating_key());
        f.worker->clear_sent();
        w->keypad()->handle_key_repeat(); // a timer expiry already on its way sends nothing either
        QVERIFY(f.worker->sent.isEmpty());
    }

    void keypad_buttons_send_and_up_repeats_while_held()
    {
        MainWindowFixture f;
        MainWindow *w = f.window.get();
        // Each keypad button is paired with the command it sends; the left and right buttons map
        // to back and enter.
        const QList<QPair<QPushButton *, QString>> buttons{{w->ui().btn_up, "up"},
                                                           {w->ui().btn_down, "down"},
                                                           {w->ui().btn_left, "back"},
                                                           {w->ui().btn_right, "enter"},
                                                           {w->ui().btn_start, "start"}};
        for (const auto &[button, command] : buttons) {
            f.worker->clear_sent();
            // A click, which is a press followed by a release, sends exactly one command.
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(f.worker->sent_texts(), QStringList{QStringLiteral(R"({"ui":"%1"})").arg(command)});
        }
        f.worker->clear_sent();
        QTest::mousePress(w->ui().btn_up, Qt::LeftButton);
        // Holding 800 ms passes the 500 ms first delay, so at least one repeat follows the send at
        // press time.
        QTest::qWait(800);
        QTest::mouseRelease(w->ui().btn_up, Qt::LeftButton);
        QVERIFY2(f.worker->sent.size() >= 2, qPrintable(f.worker->sent_texts().join(' ')));
        for (const auto &message : f.worker->sent)
            QCOMPARE(QString::fromStdString(message.dump()), QStringLiteral(R"({"ui":"up"})"));
    }
};

// QTEST_MAIN creates the application and runs the slots. The .moc include is needed because the
// Q_OBJECT class is defined in this .cpp file.
QTEST_MAIN(TestScreenMirror)
#include "test_screen_mirror.moc"
