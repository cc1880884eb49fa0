/*
 * Checks how device pulse status payloads become the main window's status badge and fault badges:
 * their text, colour, tooltips and visibility. Each test builds a MainWindow with a
 * FakeDeviceWorker in init, and cleanup destroys it. send_status wraps a payload as a
 * "pulse"/"status" message and delivers it through the window's session, as if the instrument had
 * sent it. Data rows often send several payloads in order, so a later payload is checked against
 * the state the earlier one left. The remaining tests cover the library window's copy of the
 * result, mode-dependent tooltips, translation, disconnection, reset and the coerce_int helper.
 */
#include <QApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QProcess>
#include <QScrollArea>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTranslator>
#include <QVBoxLayout>
#include <memory>

#include "app/main_window.h"
#include "core/config_manager.h"
#include "core/pulse_status_model.h"
#include "fake_device_worker.h"
#include "link/instrument_session.h"
#include "pulses/manage_pulses_window.h"
#include "pulses/pulse_result_line.h"
#include "pulses/pulse_status_controller.h"

namespace {

// Finds "background-color: " (18 characters) and returns the 7 characters after it, a "#rrggbb"
// value such as "#c62828". Returns an empty string when the style sheet sets no background colour.
QString colour_of(const QLabel *label)
{
    const QString style = label->styleSheet();
    const qsizetype at = style.indexOf(QStringLiteral("background-color: "));
    return at < 0 ? QString() : style.mid(at + 18, 7);
}

// Visible fault badges as key -> text.
QMap<QString, QString> visible_faults(const MainWindow &window)
{
    // Collects only badges that are not hidden. QMap orders its entries by key, so comparisons
    // built on this check which badges show and their text, not their order on screen.
    QMap<QString, QString> shown;
    for (auto it = window.ui().pulse_error_labels.cbegin(); it != window.ui().pulse_error_labels.cend(); ++it)
        if (!it.value()->isHidden())
            shown.insert(it.key(), it.value()->text());
    return shown;
}

} // namespace

// One test object runs every slot, so dir and translator live for the whole run, while config and
// window are rebuilt around each test by init and cleanup.
class TestPulseStatus : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // The window gets a raw pointer to this config. cleanup drops the window first, so the next
    // init replaces the config only after nothing points at it.
    std::unique_ptr<ConfigManager> config;
    // Passed to MainWindow by address, so it must outlive every window built in init.
    QTranslator translator;
    std::unique_ptr<MainWindow> window;

    // Builds {"pulse": {"status": <payload>}} and hands it to the session's delivery path, the
    // same path a device reply takes.
    void send_status(const char *status_json)
    {
        window->session()->deliver(DeviceMessage{{"pulse", {{"status", DeviceMessage::parse(status_json)}}}});
    }

private Q_SLOTS:
    // The refresh draws the badges once from the session's empty record, giving the starting state
    // that the first test checks.
    void init()
    {
        config = std::make_unique<ConfigManager>(dir.filePath(QStringLiteral("config.json")));
        window = std::make_unique<MainWindow>(&translator, config.get(), new FakeDeviceWorker);
        window->refresh_pulse_status_ui();
    }
    // Destroys the window after each test, so no badge state carries over into the next test.
    void cleanup() { window.reset(); }

    void starts_ready_with_persistent_fault_badges()
    {
        QCOMPARE(window->ui().lbl_pulse_status->text(), QStringLiteral("Ready To Test"));
        QCOMPARE(window->ui().lbl_pulse_status->styleSheet(),
                 QStringLiteral("QLabel { background-color: #808080; color: white; padding: 2px 6px; "
                                "border-radius: 3px; }"));
        // The status badge has a fixed width of 300.
        QCOMPARE(window->ui().lbl_pulse_status->width(), 300);
        // There is one badge per known error key, whether or not it is shown; none are visible
        // until a payload reports that fault.
        QCOMPARE(window->ui().pulse_error_labels.keys().size(), PulseStatusController::error_keys().size());
        QVERIFY(visible_faults(*window).isEmpty());
        QLabel *badge = window->ui().pulse_error_labels.value(QStringLiteral("60V"));
        // The tooltip stays up for 120000 ms, two minutes. Mouse tracking lets hovering show it.
        QCOMPARE(badge->toolTipDuration(), 120000);
        QVERIFY(badge->hasMouseTracking());
        // Fault badges stand above the status badge, in their own area (it scrolls on a low screen).
        QScrollArea *area = window->ui().pulse_status->fault_area();
        QVERIFY(area->isAncestorOf(badge));
        auto *layout = area->parentWidget()->layout();
        QVERIFY(layout->indexOf(area) < layout->indexOf(window->ui().lbl_pulse_status));
    }

    // Finished states show success/(success+failed), and only when that sum is above one. In
    // progress shows (success+failed)/total, and only when total is above one. A state that is not
    // a string or is not recognised shows "Unknown" in red.
    void status_badge_data()
    {
        QTest::addColumn<QStringList>("payloads");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("colour");
        // 3 successes plus 1 failure give the counter 3/4.
        QTest::newRow("failed 3/4") << QStringList{R"({"state":"failed","success":3,"failed":1})"} << "Test Failed 3/4"
                                    << "#c62828";
        QTest::newRow("one success has no counter")
            << QStringList{R"({"state":"success","success":1,"failed":0})"} << "Test Successful"
            << "#2e7d32";
        // A finished state ignores "total": 48 + 2 gives 50, not the 60 sent.
        QTest::newRow("finished ignores total")
            << QStringList{R"({"state":"success","success":48,"failed":2,"total":60})"} << "Test Successful 48/50"
            << "#2e7d32";
        QTest::newRow("canceled") << QStringList{R"({"state":"canceled","success":1,"failed":1})"}
                                  << "Test Canceled 1/2"
                                  << "#1565c0";
        // While in progress the counter is 2 + 1 = 3, out of the sent total 10.
        QTest::newRow("in progress 3/10")
            << QStringList{R"({"state":"in_progress","success":2,"failed":1,"total":10})"} << "Test In Progress 3/10"
            << "#d97706";
        // A total of 1 or 0 drops the counter, even though "success" is set.
        QTest::newRow("in progress total 1")
            << QStringList{R"({"state":"in_progress","success":1,"total":1})"} << "Test In Progress"
            << "#d97706";
        QTest::newRow("in progress total 0")
            << QStringList{R"({"state":"in_progress","success":4,"total":0})"} << "Test In Progress"
            << "#d97706";
        QTest::newRow("not started ignores counters")
            << QStringList{R"({"state":"not_started","success":4})"} << "Ready To Test"
            << "#808080";
        QTest::newRow("numeric state") << QStringList{R"({"state":5,"success":3,"failed":1})"} << "Unknown"
                                       << "#c62828";
        QTest::newRow("unrecognised state") << QStringList{R"({"state":"paused"})"} << "Unknown"
                                            << "#c62828";
        // The second payload has no "state", so "in_progress" is kept. Its missing "success"
        // counts as 0 rather than the earlier 2, giving 0 + 1 = 1 out of 5.
        QTest::newRow("missing state keeps the previous one, counters reset")
            << QStringList{R"({"state":"in_progress","success":2,"failed":1,"total":10})", R"({"failed":1,"total":5})"}
            << "Test In Progress 1/5"
            << "#d97706";
        // The state "failed" is kept, and the new counters replace the old ones: 5 + 2 = 7.
        QTest::newRow("missing state after failed")
            << QStringList{R"({"state":"failed","success":3,"failed":1})", R"({"success":5,"failed":2})"}
            << "Test Failed 5/7"
            << "#c62828";
        // An array payload and a bare string are both skipped, so the display stays at the first
        // payload's 3/4.
        QTest::newRow("non-object payload ignored")
            << QStringList{R"({"state":"failed","success":3,"failed":1})", R"([1,2])", R"("success")"}
            << "Test Failed 3/4"
            << "#c62828";
        // " 7 " is trimmed to 7 and 2.9 is cut to 2, so 7 + 2 = 9. The text "x" in total does not
        // matter in a finished state.
        QTest::newRow("counters read from texts and reals")
            << QStringList{R"({"state":"failed","success":" 7 ","failed":2.9,"total":"x"})"} << "Test Failed 7/9"
            << "#c62828";
        // The fractional text "2.5" and the object both count as 0. A sum of 0 shows no counter.
        QTest::newRow("unreadable counters count as 0")
            << QStringList{R"({"state":"failed","success":"2.5","failed":{"n":1},"total":null})"} << "Test Failed"
            << "#c62828";
    }
    // Every payload of the row is delivered in order before the badge is read once.
    void status_badge()
    {
        QFETCH(QStringList, payloads);
        QFETCH(QString, text);
        QFETCH(QString, colour);
        for (const QString &payload : payloads)
            send_status(payload.toUtf8().constData());
        QCOMPARE(window->ui().lbl_pulse_status->text(), text);
        QCOMPARE(colour_of(window->ui().lbl_pulse_status), colour);
    }

    // A count of 1 shows the bare fault name, and a larger count appends it in brackets. A count
    // of zero or below hides the badge. Unknown keys, and an "error" value that is not an object,
    // show nothing.
    void fault_badges_data()
    {
        QTest::addColumn<QString>("error_json");
        QTest::addColumn<QStringList>("shown"); // key=text pairs in display order
        QTest::newRow("one short") << R"({"short":1})" << QStringList{"short=Short Circuit"};
        QTest::newRow("five shorts") << R"({"short":5})" << QStringList{"short=Short Circuit (5)"};
        QTest::newRow("zero count") << R"({"short":0})" << QStringList{};
        QTest::newRow("negative count") << R"({"OCP":-2})" << QStringList{};
        QTest::newRow("unknown key") << R"({"bogus":3})" << QStringList{};
        QTest::newRow("error not an object") << R"([{"short":1}])" << QStringList{};
        // The counts are read like coerce_int: 1.9 becomes 1 and shows no count, true becomes 1,
        // "2" becomes 2, and "lots" becomes 0, which hides HiZ.
        QTest::newRow("several, display order, loose counts")
            << R"({"OCP":1.9,"internal":true,"60V":"2","HiZ":"lots"})"
            << QStringList{"60V=60 V Power Fault (2)", "OCP=Overcurrent", "internal=Hardware Error (FW)"};
    }
    // The fault object is placed inside a failed status, so only the "error" member differs
    // between rows.
    void fault_badges()
    {
        QFETCH(QString, error_json);
        QFETCH(QStringList, shown);
        const QString status =
            QStringLiteral(R"({"state":"failed","success":0,"failed":3,"error":%1})").arg(error_json);
        send_status(status.toUtf8().constData());
        QMap<QString, QString> expected;
        // section(u'=', 1) takes everything after the first '='. This works because none of the
        // expected texts contain '='.
        for (const QString &pair : shown)
            expected.insert(pair.section(u'=', 0, 0), pair.section(u'=', 1));
        QCOMPARE(visible_faults(*window), expected);
        // A shown badge's tooltip starts with its own text in bold. A hidden badge has no tooltip
        // at all.
        for (auto it = window->ui().pulse_error_labels.cbegin(); it != window->ui().pulse_error_labels.cend(); ++it) {
            const QString tooltip = it.value()->toolTip();
            if (expected.contains(it.key()))
                QVERIFY(tooltip.startsWith(QStringLiteral("<html><body><b>") + expected.value(it.key()) + "</b>"));
            else
                QVERIFY(tooltip.isEmpty());
        }
    }

    // The library window covers the main window's badges on a laptop screen, so it shows the same
    // result itself: from the moment it opens, and as the test goes on.
    void pulse_library_shows_the_result()
    {
        // "running" is not one of the states checked above; this test only needs the two labels to
        // agree, whatever the text is.
        send_status(R"({"state":"running","success":4,"failed":1,"total":10})");
        window->open_manage_pulses_window({});
        const QLabel *shown = window->manage_pulses_window()->ui().lbl_test_result;
        QCOMPARE(shown->text(), window->ui().lbl_pulse_status->text());
        QCOMPARE(colour_of(shown), colour_of(window->ui().lbl_pulse_status));

        // The payload lists OCP before 60V, yet the library label joins the fault texts in display
        // order after " · ", separated by ", ".
        send_status(R"({"state":"failed","success":8,"failed":2,"error":{"OCP":1,"60V":2}})");
        QCOMPARE(shown->text(), window->ui().lbl_pulse_status->text() +
                                    QStringLiteral(" · 60 V Power Fault (2), Overcurrent"));
        QCOMPARE(colour_of(shown), QStringLiteral("#c62828"));

        // A reset reaches the library window's label as well as the main badge.
        window->reset_pulse_status_ui();
        QCOMPARE(shown->text(), QStringLiteral("Ready To Test"));
    }

    void record_keeps_only_known_faults_in_display_order()
    {
        // "bogus" is dropped. "short" with a count of 0 stays in the record, even though its badge
        // is hidden.
        send_status(R"({"state":"failed","error":{"OCP":1,"bogus":4,"60V":2,"short":0}})");
        const std::vector<std::pair<QString, int>> expected{
            {QStringLiteral("60V"), 2}, {QStringLiteral("short"), 0}, {QStringLiteral("OCP"), 1}};
        // The record keeps 60V, short, OCP in display order, not in the payload's order.
        QCOMPARE(window->session()->pulse_status().errors, expected);
        // A later payload without faults hides the badges again.
        send_status(R"({"state":"failed"})");
        // Fault badges follow each payload's "error" member rather than adding up over payloads.
        QVERIFY(visible_faults(*window).isEmpty());
        QVERIFY(window->session()->pulse_status().errors.empty());
    }

    void tooltips_follow_the_mode()
    {
        send_status(R"({"state":"failed","error":{"60V":1}})");
        QLabel *badge = window->ui().pulse_error_labels.value(QStringLiteral("60V"));
        QVERIFY(!badge->toolTip().contains(QStringLiteral("Expert mode")));
        // Tooltips are only rebuilt by a refresh, so each mode change below is followed by one.
        window->set_modes(true, false);
        window->refresh_pulse_status_ui();
        QVERIFY(badge->toolTip().contains(QStringLiteral("<b>Expert mode</b>")));
        QVERIFY(!badge->toolTip().contains(QStringLiteral("Service mode")));
        window->set_modes(true, true);
        window->refresh_pulse_status_ui();
        // With both flags set, the tooltip ends with the service section. The expert section is
        // not checked here.
        QVERIFY(badge->toolTip().endsWith(
            QStringLiteral("<b>Service mode</b><ul><li>Run diagnostics to verify 60 V power supply "
                           "functionality.</li></ul></body></html>")));
        QCOMPARE(window->ui().pulse_status->tooltip_mode(), QStringLiteral("service"));
        window->set_modes(false, false);
        window->refresh_pulse_status_ui();
        QVERIFY(!badge->toolTip().contains(QStringLiteral("Expert mode")));
        // A controller that was never given modes reports "normal".
        QCOMPARE(PulseStatusController().tooltip_mode(), QStringLiteral("normal"));
    }

    void texts_follow_the_current_language()
    {
        // The real Estonian translation of this area, built by the real lrelease.
        const QString qm = dir.filePath(QStringLiteral("pstatus_et.qm"));
        // lrelease is looked up in Qt's binaries folder; findExecutable returns the first match
        // found.
        const QString lrelease = QStandardPaths::findExecutable(QStringLiteral("lrelease"),
                                                                {QLibraryInfo::path(QLibraryInfo::BinariesPath)});
        // Builds the .qm file from the source tree's .ts file into the temporary directory. An
        // exit code of 0 means the build succeeded.
        QCOMPARE(QProcess::execute(lrelease, {QStringLiteral(VELORA_SOURCE_DIR "/translations/pstatus_et.ts"),
                                              QStringLiteral("-qm"), qm}),
                 0);
        QTranslator estonian;
        QVERIFY(estonian.load(qm));
        send_status(R"({"state":"failed","success":3,"failed":1,"error":{"short":2}})");
        // The translator is installed only for this one refresh. The texts set during it must stay
        // in place after removal.
        QCoreApplication::installTranslator(&estonian);
        window->refresh_pulse_status_ui();
        QCoreApplication::removeTranslator(&estonian);
        QCOMPARE(window->ui().lbl_pulse_status->text(), QStringLiteral("Test ebaõnnestus 3/4"));
        QLabel *badge = window->ui().pulse_error_labels.value(QStringLiteral("short"));
        QCOMPARE(badge->text(), QStringLiteral("Lühis (2)"));
        QVERIFY(badge->toolTip().startsWith(
            QStringLiteral("<html><body><b>Lühis (2)</b><br/><br/>Pihustil tuvastati lühis.<br/><br/>")));
        // A refresh with the translator removed brings back the English texts. This shows the
        // texts are translated anew on every refresh.
        window->refresh_pulse_status_ui();
        QCOMPARE(badge->text(), QStringLiteral("Short Circuit (2)"));
    }

    // A test in progress when the link goes down was cut short and says so, with its counters
    // and faults; any other state starts again from ready.
    void disconnection_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("faults");
        QTest::newRow("in progress")
            << R"({"state":"in_progress","success":3,"failed":1,"total":10,"error":{"short":1}})"
            << "Test Interrupted 4/10" << 1;
        QTest::newRow("finished") << R"({"state":"success","success":10,"total":10})"
                                  << "Ready To Test" << 0;
    }
    // The link is opened before the status arrives and closed after it, so the check sees the
    // display right after a disconnection. The in-progress row shows 3 + 1 = 4 of 10 and keeps its
    // one fault badge.
    void disconnection()
    {
        QFETCH(QString, status);
        QFETCH(QString, shown);
        QFETCH(int, faults);
        window->session()->update_connection(true, QStringLiteral("ttyACM0"), QStringLiteral("S1"));
        send_status(status.toUtf8().constData());
        window->session()->update_connection(false, QString(), QString());
        QCOMPARE(window->ui().lbl_pulse_status->text(), shown);
        QCOMPARE(visible_faults(*window).size(), faults);
    }

    void reset_returns_to_ready()
    {
        send_status(R"({"state":"failed","success":3,"failed":1,"total":4,"error":{"short":5,"ADC":1}})");
        QCOMPARE(visible_faults(*window).size(), 2);
        window->reset_pulse_status_ui();
        // A reset also clears the session's record back to a default PulseStatusRecord, not just
        // the widgets.
        QCOMPARE(window->session()->pulse_status(), PulseStatusRecord());
        QCOMPARE(window->ui().lbl_pulse_status->text(), QStringLiteral("Ready To Test"));
        QCOMPARE(colour_of(window->ui().lbl_pulse_status), QStringLiteral("#808080"));
        QVERIFY(visible_faults(*window).isEmpty());
    }

    void pulse_payload_without_status_leaves_the_display()
    {
        send_status(R"({"state":"failed","success":3,"failed":1})");
        // A status of null, a pulse object without a status, and a "pulse" value that is not an
        // object each leave the earlier 3/4 display in place.
        window->session()->deliver(DeviceMessage::parse(R"({"pulse":{"names":["a"],"status":null}})"));
        window->session()->deliver(DeviceMessage::parse(R"({"pulse":{"names":["a"]}})"));
        window->session()->deliver(DeviceMessage::parse(R"({"pulse":"status"})"));
        QCOMPARE(window->ui().lbl_pulse_status->text(), QStringLiteral("Test Failed 3/4"));
    }

    void refresh_before_widgets_does_nothing()
    {
        // A controller with no widgets attached: refresh and reset must do nothing and must not
        // crash.
        PulseStatusController controller;
        controller.refresh(PulseStatusRecord{QStringLiteral("failed"), 1, 2, 3, {}});
        controller.reset();
        QVERIFY(controller.status_label() == nullptr);
    }

    // Integers pass through unchanged. Reals are cut toward zero. true and false become 1 and 0.
    // Text is trimmed and read as a signed integer. Anything else gives the default.
    void coerce_int_data()
    {
        QTest::addColumn<QString>("json");
        QTest::addColumn<int>("default_value");
        QTest::addColumn<int>("expected");
        QTest::newRow("integer") << "42" << 0 << 42;
        QTest::newRow("negative integer") << "-7" << 0 << -7;
        QTest::newRow("real truncated toward zero") << "3.99" << 0 << 3;
        QTest::newRow("negative real toward zero") << "-3.99" << 0 << -3;
        QTest::newRow("true") << "true" << 9 << 1;
        QTest::newRow("false") << "false" << 9 << 0;
        QTest::newRow("text") << R"("12")" << 0 << 12;
        QTest::newRow("text with sign and spaces") << R"("  -5 ")" << 0 << -5;
        QTest::newRow("plus sign") << R"("+8")" << 0 << 8;
        QTest::newRow("fractional text") << R"("2.5")" << 4 << 4;
        QTest::newRow("word") << R"("ten")" << 4 << 4;
        QTest::newRow("empty text") << R"("")" << 4 << 4;
        QTest::newRow("null") << "null" << 4 << 4;
        QTest::newRow("object") << R"({"a":1})" << 4 << 4;
        QTest::newRow("array") << "[1]" << 4 << 4;
        // 99999999999 is above the int maximum of 2147483647, so this row, and the real and text
        // rows after it, return the default 4.
        QTest::newRow("too large integer") << "99999999999" << 4 << 4;
        QTest::newRow("too large real") << "1e300" << 4 << 4;
        QTest::newRow("too large text") << R"("99999999999")" << 4 << 4;
    }
    void coerce_int()
    {
        QFETCH(QString, json);
        QFETCH(int, default_value);
        QFETCH(int, expected);
        // The leading :: is needed because the slot coerce_int would otherwise hide the free
        // function of the same name.
        QCOMPARE(::coerce_int(DeviceMessage::parse(json.toStdString()), default_value), expected);
    }
};

QTEST_MAIN(TestPulseStatus)
#include "test_pulse_status.moc"
