/*
 * Drives the demo instrument on a simulated millisecond clock with no widgets, checking what it
 * says and when. The run helper plugs the instrument in at time zero, hands it scripted commands
 * at their times and records every event it emits with its own timestamp. The messages_with helper
 * then picks out the payloads under one top-level key, so each test can check replies, pulse
 * statuses, captured traces against reported results, faults, slow or lost replies, cable pulls
 * and button holds. Some tests go on after run by calling receive and take_due directly at later
 * times. The screen tests draw patterns and status lines without any instrument.
 */
#include <QtTest>

#include <cmath>

#include "core/capture_decoder.h"
#include "core/screen_bitmap.h"
#include "sim/demo_instrument.h"
#include "sim/demo_screen.h"

// The demo instrument on its own clock: what it answers, how its pulse tests report, that its
// traces and results agree, the faults on demand, and that a seed makes it repeat itself.
class TestDemoInstrument : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void same_seed_same_messages_at_same_times();
    void start_up_and_screen_menu();
    void pulse_test_reports_and_agrees_with_its_trace_data();
    void pulse_test_reports_and_agrees_with_its_trace();
    void faults_on_demand();
    void slow_and_lost_replies();
    void pulled_cable_reconnects();
    void parameters_settings_and_diagnostics_data();
    void parameters_settings_and_diagnostics();
    void button_hold_is_reported_while_held();
    void screen_patterns();
    void main_status_line_fits_data();
    void main_status_line_fits();
};

namespace {

using Script = std::vector<std::pair<std::int64_t, DeviceMessage>>;

// One emitted event reduced to its time, kind and the message's JSON text, so that two whole runs
// can be compared with the defaulted ==.
struct Timed
{
    std::int64_t at;
    DemoEvent::Kind kind;
    std::string text;
    bool operator==(const Timed &) const = default;
};

// Runs the instrument from plug-in to `until` ms, handing it the script's commands at their times,
// and returns everything it said with its time.
std::vector<Timed> run(DemoInstrument &instrument, const Script &script, std::int64_t until)
{
    std::vector<Timed> out;
    // Time zero is the plug-in; the first recorded event is Connected at kConnectDelayMs, as
    // start_up_and_screen_menu checks.
    instrument.plug_in(0);
    std::size_t next = 0;
    // Time moves in jumps, not one millisecond at a time: each pass drains what is due, delivers
    // the commands whose time has come, then jumps to whichever comes first, the instrument's next
    // due event or the next command.
    for (std::int64_t now = 0; now <= until;) {
        // The recorded time is the event's own at_ms, not now, so an event taken one millisecond
        // late still carries its due time.
        for (DemoEvent &event : instrument.take_due(now))
            out.push_back({event.at_ms, event.kind, event.message.dump()});
        while (next < script.size() && script[next].first <= now)
            instrument.receive(script[next++].second, now);
        // With nothing pending, the step lands past `until` and the loop ends.
        std::int64_t step = until + 1;
        // The max keeps time from going backwards if the instrument reports an overdue event.
        if (const auto due = instrument.next_due())
            step = std::max(now, *due);
        if (next < script.size())
            step = std::min(step, std::max(now, script[next].first));
        // A step equal to now, for example a reply scheduled at the very millisecond a command
        // arrived, advances by one ms so the loop always makes progress; command at 100 with
        // next_due 100 gives now = 101.
        now = step == now ? now + 1 : step;
    }
    return out;
}

// Parses each Message event back from its text and keeps the value under `family`, in time order;
// Connected and Disconnected events are skipped.
std::vector<DeviceMessage> messages_with(const std::vector<Timed> &events, const char *family)
{
    std::vector<DeviceMessage> out;
    for (const Timed &event : events)
        if (event.kind == DemoEvent::Kind::Message) {
            DeviceMessage message = DeviceMessage::parse(event.text);
            if (message.contains(family))
                out.push_back(message[family]);
        }
    return out;
}

DeviceMessage msg(const char *json)
{
    return DeviceMessage::parse(json);
}

// Two steps per pulse, mode 9 at 20 A then mode 14 at 12 A, twenty pulses at 600 per minute; tests
// overwrite count and ppm where needed.
const char *kCycle = R"({"pulse":{"action":"cycle","count":20,"ppm":600,"steps":[{"mode":9,"length":300,)"
                     R"("current":20.0},{"mode":14,"length":700,"current":12.0}],"buffer":"full"}})";

} // namespace

void TestDemoInstrument::same_seed_same_messages_at_same_times()
{
    const Script script{{100, msg(R"({"ui":"auto"})")},
                        {150, msg(R"({"system":"status"})")},
                        {400, msg(R"({"ui":"down"})")},
                        {500, msg(kCycle)},
                        {900, msg(R"({"dcr":"resistance"})")}};
    // Two instruments share seed 7 and one has seed 8, all fed the same script.
    DemoInstrument first(7), second(7), other(8);
    const auto a = run(first, script, 4000);
    const auto b = run(second, script, 4000);
    QVERIFY(a.size() > 20);
    // Equality covers every event's time, kind and full JSON text.
    QVERIFY(a == b);
    // Another seed is another injector: the traces and readings differ.
    QVERIFY(run(other, script, 4000) != a);
    // The serial is taken from the seed: seed 7 gives DEMO-0007.
    QCOMPARE(QString::fromStdString(first.serial_number()), QStringLiteral("DEMO-0007"));
}

void TestDemoInstrument::start_up_and_screen_menu()
{
    DemoInstrument instrument(1);
    const auto events = run(instrument,
                            {{100, msg(R"({"ui":"auto","tick":true})")},
                             {200, msg(R"({"system":"status"})")},
                             {300, msg(R"({"ui":"down"})")},
                             {400, msg(R"({"ui":"enter"})")}},
                            3000);
    QCOMPARE(events.front().kind, DemoEvent::Kind::Connected);
    QCOMPARE(events.front().at, DemoInstrument::kConnectDelayMs);
    const auto status = messages_with(events, "pulse");
    QCOMPARE(status.front()["status"]["state"], "not_started");
    const auto system = messages_with(events, "system");
    // One status request gives exactly one system reply.
    QCOMPARE(system.size(), 1u);
    QCOMPARE(system[0]["firmware"], DemoInstrument::kFirmware);
    QVERIFY(system[0].contains("hardware"));

    const auto ui = messages_with(events, "ui");
    // Before the "auto" command is handled, the first ui report says the mode is manual.
    QCOMPARE(ui.front()["mode"], "manual");
    // After "auto" every report carries a frame, at least once a second.
    std::vector<std::int64_t> frame_times;
    for (const Timed &event : events)
        if (event.text.find("\"frame\"") != std::string::npos)
            frame_times.push_back(event.at);
    QVERIFY(frame_times.size() >= 3);
    // No gap between two consecutive frames may exceed 1000 ms.
    for (std::size_t i = 1; i < frame_times.size(); ++i)
        QVERIFY2(frame_times[i] - frame_times[i - 1] <= 1000,
                 qPrintable(QString::number(frame_times[i - 1]) + " " + QString::number(frame_times[i])));
    for (const DeviceMessage &report : ui)
        if (report.contains("frame")) {
            // Every frame's hex must decode into a buffer of kScreenFrameBytes bytes without
            // error.
            std::uint8_t bytes[kScreenFrameBytes];
            QString error;
            QVERIFY(decode_frame_hex(report["frame"].get<std::string>(), bytes, &error));
        }
    // Down then enter opens the second entry of the main menu.
    QCOMPARE(ui.back()["screen"], "Cycle Test");
    QCOMPARE(instrument.screen(), std::string("Cycle Test"));
}

void TestDemoInstrument::pulse_test_reports_and_agrees_with_its_trace_data()
{
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("ppm");
    // A single pulse at 60 per minute, and twenty at 600 per minute.
    QTest::newRow("single") << 1 << 60;
    QTest::newRow("twenty at 600 per minute") << 20 << 600;
}

void TestDemoInstrument::pulse_test_reports_and_agrees_with_its_trace()
{
    QFETCH(int, count);
    QFETCH(int, ppm);
    DeviceMessage command = msg(kCycle);
    command["pulse"]["count"] = count;
    command["pulse"]["ppm"] = ppm;
    DemoInstrument instrument(3);
    // The run lasts long enough for every pulse: command at 100, 20 ms more, count × 60000 / ppm
    // ms of pulses, and 500 ms of margin. Twenty at 600 gives 100 + 20 + 2000 + 500 = 2620 ms; a
    // single pulse at 60 gives 1620 ms.
    const auto events = run(instrument, {{100, command}}, 100 + 20 + count * 60000 / ppm + 500);

    const auto statuses = messages_with(events, "pulse");
    // Index 0 is the not_started report sent at start-up, so the second pulse status is the one
    // that answers the command.
    QCOMPARE(statuses[1]["status"]["state"], "in_progress");
    const DeviceMessage final_status = statuses.back()["status"];
    QCOMPARE(final_status["state"], "success");
    QCOMPARE(final_status["success"], count);
    QCOMPARE(final_status["total"], count);
    QVERIFY(!instrument.test_running());

    const auto captures = messages_with(events, "capture");
    const auto results = messages_with(events, "injector");
    QVERIFY(!results.empty());
    // Mode 9 and 14 are two-channel: each shown pulse has current and voltage.
    QCOMPARE(captures.size(), 2 * results.size());
    // The first two captures belong to the first shown pulse: current first, then voltage.
    const DecodedCapture current = decode_capture(captures[0]);
    const DecodedCapture voltage = decode_capture(captures[1]);
    QCOMPARE(current.style.kind, QStringLiteral("current"));
    QCOMPARE(voltage.style.kind, QStringLiteral("voltage"));
    QVERIFY(!current.ys.empty());

    // The peak is the boost target; the hold follows at its own level.
    const double peak = *std::max_element(current.ys.begin(), current.ys.end());
    QVERIFY2(peak > 19.0 && peak < 21.5, qPrintable(QString::number(peak)));
    // The result agrees with the trace: at the reported opening time the trace carries the
    // reported opening current, and there the rise bends (it is slower than just before).
    const DeviceMessage &result = results[0];
    QCOMPARE(result["type"], "coil");
    // Results are in µs and mA; the trace is in seconds and amperes, so both are converted before
    // the lookup.
    const double opening_s = result["opening time"].get<double>() * 1e-6;
    const double opening_a = result["opening current"].get<double>() / 1000.0;
    // lower_bound on the sorted x values gives the first sample at or after t.
    const auto index_at = [&](double t) {
        return std::size_t(std::lower_bound(current.xs.begin(), current.xs.end(), t) - current.xs.begin());
    };
    const std::size_t at = index_at(opening_s);
    // Requiring more than 10 samples before the opening leaves room for the slope windows below.
    QVERIFY(at > 10 && at < current.ys.size());
    QVERIFY2(std::abs(current.ys[at] - opening_a) < 0.6,
             qPrintable(QStringLiteral("%1 A vs %2 A").arg(current.ys[at]).arg(opening_a)));
    // Both slopes are taken over windows 10 µs wide, one from 40 µs to 30 µs before the opening
    // and one centred on it, so they compare directly; the rise at the opening must be under half
    // the earlier one.
    const double slope_before = (current.ys[index_at(opening_s - 30e-6)] - current.ys[index_at(opening_s - 40e-6)]);
    const double slope_at = (current.ys[index_at(opening_s + 5e-6)] - current.ys[index_at(opening_s - 5e-6)]);
    QVERIFY2(slope_at < 0.5 * slope_before, qPrintable(QStringLiteral("%1 %2").arg(slope_at).arg(slope_before)));
    // The resistance reads what the injector has, within the spread of a set.
    QVERIFY(std::abs(result["resistance"].get<double>() - instrument.base_injector().resistance_ohm * 1000.0) < 15.0);
}

void TestDemoInstrument::faults_on_demand()
{
    DemoInstrument instrument(1);
    // Only the next test is faulted; its status must count OCP errors, and success plus failed
    // must still make up the 20 pulses of kCycle.
    instrument.fault_next_test("OCP");
    auto events = run(instrument, {{100, msg(kCycle)}}, 3000);
    DeviceMessage status = messages_with(events, "pulse").back()["status"];
    QCOMPARE(status["state"], "failed");
    QVERIFY(status["error"]["OCP"].get<int>() > 0);
    QCOMPARE(status["success"].get<int>() + status["failed"].get<int>(), 20);

    // The fault is for one test only; an open output fails every pulse as an open circuit.
    DemoInstrument open(1);
    // With an open load, every one of the 20 pulses is counted as HiZ and the injector type reads
    // "open".
    open.set_load({DemoLoad::Kind::Open, 0.0});
    events = run(open, {{100, msg(kCycle)}}, 3000);
    status = messages_with(events, "pulse").back()["status"];
    QCOMPARE(status["error"]["HiZ"], 20);
    QCOMPARE(messages_with(events, "injector").front()["type"], "open");

    // One injector of the set reads out of line: its resistance and opening time stand out.
    DemoInstrument set(1);
    // The first test on this instrument gives the baseline reading that the out-of-line injector
    // is compared against.
    const auto normal = messages_with(run(set, {{100, msg(kCycle)}}, 3000), "injector").front();
    set.out_of_line_next_injector();
    std::vector<DemoEvent> later;
    // The earlier run stopped at 3000, so the second test is started by hand at 4000 and its
    // events are collected one millisecond at a time.
    set.receive(msg(kCycle), 4000);
    for (std::int64_t now = 4000; now < 7000; ++now)
        for (DemoEvent &event : set.take_due(now))
            later.push_back(event);
    DeviceMessage odd;
    for (const DemoEvent &event : later)
        if (event.message.contains("injector")) {
            odd = event.message["injector"];
            break;
        }
    QVERIFY(odd.is_object());
    // The out-of-line injector must read more than 25 % above the baseline resistance.
    QVERIFY(odd["resistance"].get<double>() > 1.25 * normal["resistance"].get<double>());
    QVERIFY(odd["opening time"].get<double>() > normal["opening time"].get<double>());
}

void TestDemoInstrument::slow_and_lost_replies()
{
    DemoInstrument slow(1);
    // Only the next reply is delayed, so the request at 200 is answered after kReplyDelayMs while
    // the one at 100 waits kSlowReplyMs; the expected order has the later request's answer first.
    slow.slow_next_reply();
    auto events = run(slow, {{100, msg(R"({"system":"status"})")}, {200, msg(R"({"system":"status"})")}}, 3000);
    std::vector<std::int64_t> times;
    for (const Timed &event : events)
        if (event.text.find("firmware") != std::string::npos)
            times.push_back(event.at);
    // The second request is answered at once, the first one late.
    QCOMPARE(times,
             (std::vector<std::int64_t>{200 + DemoInstrument::kReplyDelayMs, 100 + DemoInstrument::kSlowReplyMs}));

    DemoInstrument lost(1);
    // Of the two settings requests, only the second gets an answer.
    lost.drop_next_reply();
    events = run(lost, {{100, msg(R"({"settings":"get"})")}, {350, msg(R"({"settings":"get"})")}}, 1000);
    const auto settings = messages_with(events, "settings");
    QCOMPARE(settings.size(), 1u);
}

void TestDemoInstrument::pulled_cable_reconnects()
{
    DemoInstrument instrument(1);
    // The run stops at 500 with the test started at 200 still going, so the pull cuts it short.
    run(instrument, {{100, msg(R"({"ui":"auto"})")}, {200, msg(kCycle)}}, 500);
    QVERIFY(instrument.test_running());
    instrument.pull_cable(500);
    std::vector<DemoEvent> events;
    // A request sent while unplugged is never answered; the loop below checks that no system reply
    // appears.
    instrument.receive(msg(R"({"system":"status"})"), 600); // nobody hears it
    for (std::int64_t now = 500; now <= 4000; now += 10)
        for (DemoEvent &event : instrument.take_due(now))
            events.push_back(event);
    QVERIFY(!events.empty());
    QCOMPARE(events[0].kind, DemoEvent::Kind::Disconnected);
    QCOMPARE(events[0].at_ms, 500);
    // Reconnection comes kReconnectMs after the pull, and the running test does not survive it.
    QCOMPARE(events[1].kind, DemoEvent::Kind::Connected);
    QCOMPARE(events[1].at_ms, 500 + DemoInstrument::kReconnectMs);
    QVERIFY(!instrument.test_running());
    for (const DemoEvent &event : events)
        QVERIFY(!event.message.contains("system"));
    // The first report after reconnecting shows the main screen.
    QCOMPARE(events[2].message["ui"]["screen"], "main");
}

void TestDemoInstrument::parameters_settings_and_diagnostics_data()
{
    // The load column is a DemoLoad::Kind given as an int; it is cast back at set_load.
    QTest::addColumn<int>("load");
    QTest::addColumn<double>("ohms");
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("reply_key");
    QTest::addColumn<QString>("expected"); // compact JSON, or a number for a resistance
    // The replies show the limits: hold 20 goes down to 15.0 and length 6000 to 5000; in the AHE
    // row slope 60 goes down to 45.0; in the settings row a reference voltage of 3000 comes back
    // as 3150, and settings that were not sent come back with their stored values.
    QTest::newRow("cycle parameters clamped")
        << 0 << 0.0 << R"({"cycle_test":{"boost":12.5,"hold":20,"length":6000,"count":5,"ppm":120}})"
        << "cycle_test"
        << R"({"boost":12.5,"hold":15.0,"length":5000,"count":5,"ppm":120})";
    QTest::newRow("ahe parameters") << 0 << 0.0 << R"({"ahe":{"current":7.5,"slope":60,"length":1.5}})"
                                    << "ahe"
                                    << R"({"current":7.5,"slope":45.0,"length":1.5})";
    QTest::newRow("settings stored and clamped")
        << 0 << 0.0 << R"({"settings":{"brightness":120,"reference_voltage":3000}})"
        << "settings"
        << R"({"brightness":120,"sleep_timer":600,"reference_voltage":3150,"dcr_calibration":1000,)"
           R"("calibration_rise":1000000,"calibration_offset":50,"logging_level":"info","language":"en"})";
    QTest::newRow("open outputs") << 1 << 0.0 << R"({"dcr":"detection"})"
                                  << "dcr"
                                  << R"({"state":"open"})";
    QTest::newRow("shunt") << 2 << 0.0 << R"({"dcr":"detection"})"
                           << "dcr"
                           << R"({"state":"short"})";
    QTest::newRow("0.05 ohm resistor") << 3 << 0.05 << R"({"dcr":"resistance"})"
                                       << "dcr"
                                       << "0.05";
    QTest::newRow("8 ohm resistor") << 3 << 8.0 << R"({"dcr":"resistance"})"
                                    << "dcr"
                                    << "8";
}

void TestDemoInstrument::parameters_settings_and_diagnostics()
{
    QFETCH(int, load);
    QFETCH(double, ohms);
    QFETCH(QString, command);
    QFETCH(QString, reply_key);
    QFETCH(QString, expected);
    DemoInstrument instrument(1);
    instrument.set_load({static_cast<DemoLoad::Kind>(load), ohms});
    const std::string key = reply_key.toStdString();
    // A parameter or setting change is followed by a status request, as the windows do.
    const DeviceMessage ask = key == "cycle_test" ? msg(R"({"cycle_test":"status"})")
                              : key == "ahe"      ? msg(R"({"ahe":"status"})")
                              : key == "settings" ? msg(R"({"settings":"get"})")
                                                  : msg(command.toStdString().c_str());
    const auto events = run(instrument, {{100, msg(command.toStdString().c_str())}, {200, ask}}, 400);
    const auto replies = messages_with(events, key.c_str());
    QVERIFY(!replies.empty());
    const DeviceMessage &reply = replies.back();
    // The compare is on the exact dumped text, so key order and number format (15.0 against 5)
    // must match.
    if (expected.startsWith(QLatin1Char('{'))) {
        QCOMPARE(QString::fromStdString(reply.dump()), expected);
    } else {
        QCOMPARE(reply["state"], "injector");
        // Resistances must be within 0.5 %: ±0.00025 Ω for 0.05 Ω, ±0.04 Ω for 8 Ω.
        QVERIFY(std::abs(reply["resistance"].get<double>() - expected.toDouble()) <= expected.toDouble() * 0.005);
    }

    // Rails: the instrument's own verdict, and out of line on demand.
    instrument.set_diagnostics_out_of_line(true);
    // Sent after the run ended at 400; the single rail reply must be due by 1100 and must report
    // the rail as not valid.
    instrument.receive(msg(R"({"measurement":"60v_rail"})"), 1000);
    const auto rail = instrument.take_due(1100);
    QCOMPARE(rail.size(), 1u);
    QCOMPARE(rail[0].message["60v_rail"]["valid"], false);
}

void TestDemoInstrument::button_hold_is_reported_while_held()
{
    DemoInstrument instrument(1);
    run(instrument, {}, 100);
    // The run up to 100 plugs the instrument in before the hold starts at 200.
    instrument.press_and_hold_button("enter", 200);
    std::vector<std::pair<std::int64_t, bool>> states;
    for (std::int64_t now = 200; now <= 4000; now += 10)
        for (DemoEvent &event : instrument.take_due(now))
            if (event.message.contains("ui") && event.message["ui"].contains("enter"))
                states.emplace_back(event.at_ms, event.message["ui"]["enter"].get<bool>());
    // Released, a short press, then held with a report at least every 100 ms for over 2 s.
    QCOMPARE(states.front(), std::make_pair(std::int64_t(200), false));
    // The expected sequence is: released at 200, then a short press and release within a second,
    // then the hold from states[3] to states[size - 2], then a final release.
    QCOMPARE(states[1].second, true);
    QCOMPARE(states[2].second, false);
    QVERIFY(states[2].first - states[1].first < 1000);
    QCOMPARE(states.back().second, false);
    const std::int64_t hold_start = states[3].first;
    const std::int64_t hold_end = states[states.size() - 2].first;
    QVERIFY(hold_end - hold_start >= 2000);
    // Every report during the hold must say pressed and follow the previous one by at most 100 ms.
    for (std::size_t i = 4; i + 1 < states.size(); ++i) {
        QVERIFY(states[i].second);
        QVERIFY(states[i].first - states[i - 1].first <= 100);
    }
}

void TestDemoInstrument::screen_patterns()
{
    DemoCanvas canvas;
    DemoScreenView view;
    // All pixels lit gives 8192, so the canvas holds 8192 pixels; each stripe pattern lights
    // exactly half of them.
    const std::pair<const char *, int> patterns[] = {
        {"all_pixels", 8192}, {"no_pixels", 0}, {"horizontal1st", 4096}, {"vertical2nd", 4096}};
    for (const auto &[name, lit] : patterns) {
        view.screen = name;
        draw_demo_screen(view, canvas);
        int count = 0;
        for (int y = 0; y < DemoCanvas::kHeight; ++y)
            for (int x = 0; x < DemoCanvas::kWidth; ++x)
                count += canvas.lit(x, y);
        QCOMPARE(count, lit);
    }
    view.screen = "horizontal1st";
    draw_demo_screen(view, canvas);
    // The horizontal stripes start with row 0 lit and row 1 dark; the vertical ones start with
    // column 0 dark and column 1 lit.
    QVERIFY(canvas.lit(5, 0) && !canvas.lit(5, 1));
    view.screen = "vertical2nd";
    draw_demo_screen(view, canvas);
    QVERIFY(!canvas.lit(0, 5) && canvas.lit(1, 5));
    // The top-left pixel is bit 0 of the first byte.
    view.screen = "all_pixels";
    draw_demo_screen(view, canvas);
    // With every pixel lit, the first byte of the frame hex must be ff.
    QCOMPARE(canvas.frame_hex().substr(0, 2), std::string("ff"));
}

// The main screen's last line keeps the result's unit: what does not fit its 128 pixels is left out.
void TestDemoInstrument::main_status_line_fits_data()
{
    QTest::addColumn<QString>("load");
    QTest::addColumn<QString>("result");
    QTest::addColumn<QString>("line");
    // An injector load with a result shows only the result, because adding the load part would not
    // fit.
    QTest::newRow("injector and a result: the result") << "INJECTOR"
                                                       << "1502 MOHM OPEN 580 US"
                                                       << "1502 MOHM OPEN 580 US";
    // A short load part and a short result fit together, with two spaces between them.
    QTest::newRow("short load and result: both") << "NONE"
                                                 << "NO INJECTOR"
                                                 << "LOAD NONE  NO INJECTOR";
    QTest::newRow("no result yet") << "INJECTOR"
                                   << ""
                                   << "LOAD INJECTOR";
}

void TestDemoInstrument::main_status_line_fits()
{
    QFETCH(QString, load);
    QFETCH(QString, result);
    QFETCH(QString, line);
    DemoScreenView view;
    view.load = load.toStdString();
    view.last_result = result.toStdString();
    const std::string shown = demo_main_status_line(view);
    QCOMPARE(QString::fromStdString(shown), line);
    // Besides the exact text, the measured width of the line must leave 4 pixels spare on the
    // canvas.
    QVERIFY(DemoCanvas::text_width(shown, 1) <= DemoCanvas::kWidth - 4);
}

// No widgets are used, so the test runs under a non-GUI application.
QTEST_GUILESS_MAIN(TestDemoInstrument)
#include "test_demo_instrument.moc"
