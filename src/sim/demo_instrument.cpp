/*
 * Plays the demo instrument's link, screens, keypad, settings, diagnostics and log on a supplied
 * clock. Every outgoing message, link event and delayed action goes into one priority queue
 * ordered by due time, then by insertion order. take_due drains that queue: it runs each action at
 * its own due time and drops plain messages while the link is down. Commands arrive through
 * receive and are sent to a handler by family. Screen changes are merged into one pending frame
 * action, and automatic mode keeps a frame beat going at least once a second.
 */
#include "sim/demo_instrument.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "sim/sim_replies.h"

namespace {

// The position in this list is the level's rank, so "trace" is 0 and "critical" is 5.
const std::array<std::string, 6> kLogLevels{"trace", "debug", "info", "warning", "error", "critical"};

// An unknown level ranks 2, the same as "info", so a stray level name filters like the default.
int level_rank(const std::string &level)
{
    const auto it = std::find(kLogLevels.begin(), kLogLevels.end(), level);
    return it == kLogLevels.end() ? 2 : static_cast<int>(it - kLogLevels.begin());
}

// Only these screens can be entered; show_screen keeps the current screen for any other name, but
// still sends a report.
bool is_known_screen(const std::string &screen)
{
    return screen == "main" || screen == "USB Mode" || screen == "Cycle Test" || screen == "AHE" ||
           screen == "Settings" || is_demo_pattern_screen(screen);
}

// A setting the host may change, and the range the instrument keeps it in.
struct SettingRange
{
    const char *key;
    std::int64_t least;
    std::int64_t greatest;
};
// Values outside a range are clamped, not rejected: a brightness of 300 is stored as 255, and a
// sleep_timer of 10 is stored as 60.
constexpr SettingRange kSettingRanges[] = {
    {"brightness", 0, 255},
    {"sleep_timer", 60, 3600},
    {"reference_voltage", 3150, 3350},
    {"dcr_calibration", 0, 2000},
    {"calibration_rise", 900000, 1100000},
    {"calibration_offset", 0, 100},
};

// Rounds to the nearest multiple of `step`: 60050.37 with a step of 0.1 becomes about 60050.4.
double round_to(double value, double step)
{
    return std::round(value / step) * step;
}

} // namespace

// Every setting gets its default before the host can read it. The spread below uses the
// generator's first three draws, so the injector's values and all later seeded noise depend on the
// order of these calls.
DemoInstrument::DemoInstrument(std::uint32_t seed) : seed_(seed), random_(seed)
{
    settings_ = DeviceMessage::object();
    settings_["brightness"] = 200;
    settings_["sleep_timer"] = 600;
    settings_["reference_voltage"] = 3300;
    settings_["dcr_calibration"] = 1000;
    settings_["calibration_rise"] = 1000000;
    settings_["calibration_offset"] = 50;
    settings_["logging_level"] = "info";
    settings_["language"] = "en";

    // The injector on the bench: a common-rail solenoid, a little different for every seed.
    std::uniform_real_distribution<double> spread(-0.02, 0.02);
    // Each factor lies within ±2 %, so a 0.452 Ω coil ends up between about 0.443 and 0.461 Ω.
    base_injector_.resistance_ohm *= 1.0 + spread(random_);
    base_injector_.inductance_uh *= 1.0 + spread(random_);
    base_injector_.opening_threshold_a *= 1.0 + spread(random_);

    // Parses each step list and stores it under its name in the pulse library.
    const auto add = [this](const char *name, const char *steps) { library_.put(name, DeviceMessage::parse(steps)); };
    add("CR Bosch", R"([{"mode":1,"length":300,"current":20.0},{"mode":6,"length":700,"current":12.0}])");
    add("CR Denso", R"([{"mode":1,"length":250,"current":18.0},{"mode":6,"length":500,"current":10.0}])");
    add("GDI 60V", R"([{"mode":1,"length":400,"current":11.0},{"mode":6,"length":1500,"current":3.5}])");
    add("Slope check", R"([{"mode":1,"length":200,"current":16.0},{"mode":7,"length":800,"current":6.0}])");
    add("PWM 14V", R"([{"mode":4,"length":2000,"pwm":30.0}])");
}

std::string DemoInstrument::serial_number() const
{
    char buffer[24];
    // Only the last four digits of the seed appear, zero-padded: seed 123456 gives "DEMO-3456",
    // and seed 7 gives "DEMO-0007".
    std::snprintf(buffer, sizeof buffer, "DEMO-%04u", static_cast<unsigned>(seed_ % 10000u));
    return buffer;
}

// ---- scheduling ----

void DemoInstrument::schedule(std::int64_t at, DeviceMessage message)
{
    // The increasing `order` breaks ties between items due at the same millisecond.
    // Pending::operator> together with std::greater makes the queue a min-heap, so items due
    // together come out in the order they were scheduled.
    Pending pending;
    pending.at_ms = at;
    pending.order = order_++;
    pending.message = std::move(message);
    pending_.push(std::move(pending));
}

void DemoInstrument::schedule_action(std::int64_t at, std::function<void(std::int64_t)> action)
{
    Pending pending;
    pending.at_ms = at;
    pending.order = order_++;
    pending.action = std::move(action);
    pending_.push(std::move(pending));
}

void DemoInstrument::schedule_link(std::int64_t at, DemoEvent::Kind kind)
{
    Pending pending;
    pending.at_ms = at;
    pending.order = order_++;
    pending.kind = kind;
    pending_.push(std::move(pending));
}

// The earliest due time in the queue, which may already be in the past if the worker is late.
std::optional<std::int64_t> DemoInstrument::next_due() const
{
    if (pending_.empty())
        return std::nullopt;
    return pending_.top().at_ms;
}

std::vector<DemoEvent> DemoInstrument::take_due(std::int64_t now)
{
    std::vector<DemoEvent> out;
    // The queue's top is checked again after every action, so anything an action schedules at or
    // before `now` comes out in this same call.
    while (!pending_.empty() && pending_.top().at_ms <= now) {
        Pending pending = pending_.top();
        pending_.pop();
        if (pending.action) {
            // An action runs at its own time, not at the moment it is taken, so a late worker
            // changes nothing in what follows.
            pending.action(pending.at_ms);
            continue;
        }
        // Messages due while the cable is out are dropped. Connected and Disconnected events still
        // pass, so the host sees the link change.
        if (pending.kind == DemoEvent::Kind::Message && !connected_)
            continue;
        out.push_back({pending.at_ms, pending.kind, std::move(pending.message)});
    }
    return out;
}

// A chosen fault applies to one reply only. It is cleared here even when that reply is lost.
void DemoInstrument::reply(std::int64_t now, DeviceMessage message)
{
    const ReplyFault fault = next_reply_;
    next_reply_ = ReplyFault::Normal;
    if (fault == ReplyFault::Lost)
        return;
    // A slow reply arrives 2500 ms after the request instead of 8 ms.
    schedule(now + (fault == ReplyFault::Slow ? kSlowReplyMs : kReplyDelayMs), std::move(message));
}

void DemoInstrument::log(std::int64_t at, const std::string &level, const std::string &text)
{
    // With the default "info" level, a "debug" entry (rank 1) is dropped. Only entries actually
    // sent add to the count that "log status" reports.
    if (level_rank(level) < level_rank(settings_.value("logging_level", std::string("info"))))
        return;
    ++log_entries_;
    schedule(at, sim::log_message(level, text));
}

// A new distribution is made on each call, but it draws from the shared generator, so each call
// shifts every later seeded value.
double DemoInstrument::noise(double sigma)
{
    std::normal_distribution<double> distribution(0.0, sigma);
    return distribution(random_);
}

// ---- the link ----

void DemoInstrument::plug_in(std::int64_t now)
{
    // The connection comes up 50 ms after plug-in, when on_connected runs as an action.
    schedule_action(now + kConnectDelayMs, [this](std::int64_t at) { on_connected(at); });
}

// Each connection starts on the main menu in manual mode. The Connected event, the screen report,
// the idle pulse status and the self-test log all share one due time and come out in that order.
void DemoInstrument::on_connected(std::int64_t now)
{
    connected_ = true;
    screen_ = "main";
    cursor_ = 0;
    auto_mode_ = false;
    schedule_link(now, DemoEvent::Kind::Connected);
    schedule(now, {{"ui", screen_report()}});
    // The start-up fault report: the power-on self test found nothing.
    schedule(now, {{"pulse",
                    {{"status",
                      {{"state", "not_started"},
                       {"success", 0},
                       {"failed", 0},
                       {"total", 0},
                       {"error", DeviceMessage::object()}}}}}});
    log(now, "info", "Self test passed: 60 V and 14 V supplies in range");
}

void DemoInstrument::pull_cable(std::int64_t now, std::int64_t reconnect_after_ms)
{
    if (!connected_)
        return;
    // Clearing the queue also drops any pending frame or beat action. That is why frame_due_ and
    // keep_alive_running_ are reset here; otherwise screen_changed and keep_frames_alive would
    // never schedule again.
    pending_ = {};
    connected_ = false;
    run_.reset();
    auto_mode_ = false;
    frame_due_ = false;
    keep_alive_running_ = false;
    schedule_link(now, DemoEvent::Kind::Disconnected);
    schedule_action(now + reconnect_after_ms, [this](std::int64_t at) { on_connected(at); });
}

// Each key of the command object is handled in the object's item order. Unknown families and
// unmatched values are ignored without a reply.
void DemoInstrument::receive(const DeviceMessage &command, std::int64_t now)
{
    if (!connected_ || !command.is_object())
        return;
    for (const auto &[family, value] : command.items()) {
        if (family == "ui")
            handle_ui(value, now);
        else if (family == "system" && value == "status")
            reply(now, {{"system", {{"firmware", kFirmware}, {"hardware", kHardware}}}});
        else if (family == "system" && value == "bootloader")
            log(now + kReplyDelayMs, "warning", "Demo instrument: no boot loader, the firmware cannot be replaced");
        else if (family == "settings")
            handle_settings(value, now);
        else if (family == "log" && value == "status")
            reply(now, {{"log",
                         {{"level", "info"},
                          {"message", "Logging level " + settings_.value("logging_level", std::string("info")) + ", " +
                                          std::to_string(log_entries_) + " entries since start"}}}});
        else if (family == "pulse")
            handle_pulse(value, now);
        else if (family == "cycle_test")
            handle_cycle_test(value, now);
        else if (family == "ahe")
            handle_ahe(value, now);
        else if (family == "measurement")
            handle_measurement(value, now);
        else if (family == "dcr")
            handle_dcr(value, now);
        // `tick` keeps the link alive and needs no answer.
    }
}

// ---- screens and keypad ----

void DemoInstrument::handle_ui(const DeviceMessage &value, std::int64_t now)
{
    if (value.is_string()) {
        const std::string command = value.get<std::string>();
        if (command == "auto") {
            auto_mode_ = true;
            screen_changed(now);
            // Entering auto mode sends a frame soon and starts the once-a-second beat.
            keep_frames_alive(now);
        } else if (command == "usb_mode") {
            show_screen("USB Mode", now);
        } else if (command == "usb_exit") {
            show_screen("main", now);
        } else if (command == "up" || command == "down" || command == "back" || command == "enter" ||
                   command == "start") {
            press(command, now);
        }
        return;
    }
    // An object form selects a screen directly, for example {"screen":"Settings"}.
    if (value.is_object() && value.contains("screen") && value["screen"].is_string())
        show_screen(value["screen"].get<std::string>(), now);
}

void DemoInstrument::show_screen(const std::string &screen, std::int64_t now)
{
    // A running test keeps its screen; the host hears the unchanged report.
    if (is_known_screen(screen) && (!run_ || screen == screen_)) {
        // The cursor resets only when the screen really changes, so reselecting the same screen
        // keeps the highlighted row.
        if (screen != screen_)
            cursor_ = 0;
        screen_ = screen;
    }
    screen_changed(now);
}

void DemoInstrument::press(const std::string &key, std::int64_t now)
{
    const int menu_size = static_cast<int>(kDemoMainMenu.size());
    if (screen_ == "main") {
        if (key == "up")
            cursor_ = (cursor_ + menu_size - 1) % menu_size;
        else if (key == "down")
            cursor_ = (cursor_ + 1) % menu_size;
        else if (key == "enter")
            show_screen(std::string(kDemoMainMenu[static_cast<std::size_t>(cursor_)]), now);
    } else if (screen_ == "Settings") {
        if (key == "up")
            cursor_ = (cursor_ + 2) % 3;
        else if (key == "down")
            cursor_ = (cursor_ + 1) % 3;
        else if (key == "back")
            show_screen("main", now);
    } else if (screen_ == "Cycle Test" || screen_ == "AHE") {
        // Start toggles: it cancels a test that is running, or otherwise starts the test that
        // belongs to this screen.
        if (key == "start")
            run_ ? finish_run("canceled", now) : handle_ui_start(now);
        else if (key == "back")
            show_screen("main", now);
    } else if (key == "back") {
        show_screen("main", now);
    }
    // Every key asks for a frame even when nothing moved. The frame_due_ flag in screen_changed
    // merges this request with the one from show_screen.
    screen_changed(now);
}

void DemoInstrument::handle_ui_start(std::int64_t now)
{
    if (screen_ == "Cycle Test")
        handle_cycle_test("start", now);
    else
        handle_ahe("start", now);
}

void DemoInstrument::press_and_hold_button(const std::string &key, std::int64_t now)
{
    // The timeline: released at 0 ms, pressed and acted on at 300 ms, released at 500 ms, acted on
    // again at 1000 ms, then "held" reports every 100 ms from 1000 to 3300 ms (24 reports), and
    // released at 3400 ms.
    const auto state = [&key](bool held) { return DeviceMessage{{"ui", {{key, held}}}}; };
    schedule(now, state(false));
    schedule(now + 300, state(true));
    schedule_action(now + 300, [this, key](std::int64_t at) { press(key, at); });
    schedule(now + 500, state(false));
    schedule_action(now + 1000, [this, key](std::int64_t at) { press(key, at); });
    // While it is held the instrument repeats the report.
    for (std::int64_t at = now + 1000; at <= now + 3300; at += 100)
        schedule(at, state(true));
    schedule(now + 3400, state(false));
}

DemoScreenView DemoInstrument::screen_view() const
{
    DemoScreenView view;
    view.screen = screen_;
    view.cursor = cursor_;
    view.test_running = run_.has_value();
    // While a run exists, the counters come from it; otherwise they come from the last finished
    // run.
    view.success = run_ ? run_->success : last_success_;
    view.failed = run_ ? run_->failed : last_failed_;
    view.total = run_ ? run_->count : last_total_;
    view.last_result = last_result_;
    switch (load_.kind) {
    case DemoLoad::Kind::Injector:
        view.load = "INJECTOR";
        break;
    case DemoLoad::Kind::Open:
        view.load = "NONE";
        break;
    case DemoLoad::Kind::Short:
        view.load = "SHUNT";
        break;
    case DemoLoad::Kind::Resistor: {
        char buffer[24];
        // %g drops trailing zeros, so 2.2 Ω shows as "2.2 OHM".
        std::snprintf(buffer, sizeof buffer, "%g OHM", load_.ohms);
        view.load = buffer;
        break;
    }
    }
    view.boost_a = boost_a_;
    view.hold_a = hold_a_;
    view.length_us = length_us_;
    view.count = count_;
    view.ppm = ppm_;
    view.ahe_current_a = ahe_current_a_;
    view.ahe_time_s = ahe_time_s_;
    view.ahe_slope_pct = ahe_slope_pct_;
    view.brightness = settings_.value("brightness", 0);
    // The setting is stored in seconds; 600 shows as 10 minutes.
    view.sleep_minutes = settings_.value("sleep_timer", 0) / 60;
    view.language = settings_.value("language", std::string("en"));
    return view;
}

DeviceMessage DemoInstrument::screen_report() const
{
    DeviceMessage ui = DeviceMessage::object();
    ui["mode"] = auto_mode_ ? "auto" : "manual";
    // "safe" is true only while no test run exists.
    ui["safe"] = !run_.has_value();
    ui["screen"] = screen_;
    return ui;
}

void DemoInstrument::screen_changed(std::int64_t now)
{
    // Only one frame action is pending at a time; later changes ride on it.
    if (frame_due_)
        return;
    frame_due_ = true;
    // A test updates its screen at most four times a second, however fast its pulses come.
    const std::int64_t at = run_ ? std::max(now + 15, last_frame_ms_ + 250) : now + 15;
    schedule_action(at, [this](std::int64_t when) { send_frame(when); });
}

void DemoInstrument::send_frame(std::int64_t now)
{
    // Clearing the flag first lets a later change schedule a fresh frame. Only frames carrying a
    // drawn picture move last_frame_ms_.
    frame_due_ = false;
    if (!connected_)
        return;
    DeviceMessage ui = screen_report();
    if (auto_mode_) {
        DemoCanvas canvas;
        draw_demo_screen(screen_view(), canvas);
        ui["frame"] = canvas.frame_hex();
        last_frame_ms_ = now;
    }
    schedule(now, {{"ui", std::move(ui)}});
}

void DemoInstrument::keep_frames_alive(std::int64_t now)
{
    if (keep_alive_running_)
        return;
    keep_alive_running_ = true;
    // The first beat comes one second after the later of now and the last frame.
    schedule_action(std::max(now, last_frame_ms_) + kFrameKeepAliveMs, [this](std::int64_t at) { frame_beat(at); });
}

void DemoInstrument::frame_beat(std::int64_t now)
{
    // In automatic mode a frame goes out at least once a second, also when nothing changes.
    if (!connected_ || !auto_mode_) {
        keep_alive_running_ = false;
        return;
    }
    // A beat sends only if no frame went out in the last second, and the next beat follows the
    // last frame. With a frame at 1400 ms, the beat at 2000 ms sends nothing, and the next beat at
    // 2400 ms sends one.
    if (now - last_frame_ms_ >= kFrameKeepAliveMs)
        send_frame(now);
    schedule_action(last_frame_ms_ + kFrameKeepAliveMs, [this](std::int64_t at) { frame_beat(at); });
}

// ---- settings ----

void DemoInstrument::handle_settings(const DeviceMessage &value, std::int64_t now)
{
    if (value == "get") {
        reply(now, {{"settings", settings_}});
        return;
    }
    if (value == "logging_level") {
        reply(now, {{"settings", {{"logging_level", settings_["logging_level"]}}}});
        return;
    }
    // Any other non-object value is ignored without a reply.
    if (!value.is_object())
        return;
    DeviceMessage changed = DeviceMessage::object();
    for (const SettingRange &range : kSettingRanges)
        if (value.contains(range.key) && value[range.key].is_number()) {
            // The cast truncates toward zero before clamping, so 3300.9 is stored as 3300.
            const auto number = static_cast<std::int64_t>(value[range.key].get<double>());
            settings_[range.key] = std::clamp(number, range.least, range.greatest);
            changed[range.key] = settings_[range.key];
        }
    if (value.contains("logging_level") && value["logging_level"].is_string()) {
        const std::string level = value["logging_level"].get<std::string>();
        // Unknown level names are ignored rather than stored.
        if (std::find(kLogLevels.begin(), kLogLevels.end(), level) != kLogLevels.end()) {
            settings_["logging_level"] = level;
            changed["logging_level"] = level;
        }
    }
    if (value.contains("language") && value["language"].is_string()) {
        const std::string language = value["language"].get<std::string>();
        if (language == "en" || language == "et" || language == "ru") {
            settings_["language"] = language;
            changed["language"] = language;
        }
    }
    // A request with no accepted key gets no reply and no log entry.
    if (changed.empty())
        return;
    reply(now, {{"settings", changed}});
    // The log entry follows the reply by the reply delay. The screen is redrawn because
    // brightness, sleep time and language appear on it.
    log(now + kReplyDelayMs, "info", "Settings stored: " + changed.dump());
    screen_changed(now);
}

// ---- diagnostics measurements ----

void DemoInstrument::handle_measurement(const DeviceMessage &value, std::int64_t now)
{
    if (value != "14v_rail" && value != "60v_rail")
        return;
    const bool high = value == "60v_rail";
    // Readings are the nominal rail plus seeded noise. Out of line, the 60 V rail reads about
    // 60050 × 0.87 ≈ 52244 mV and is marked invalid.
    double millivolts = (high ? 60050.0 : 14020.0) + noise(high ? 40.0 : 15.0);
    if (diagnostics_out_of_line_)
        millivolts *= high ? 0.87 : 0.84;
    DeviceMessage rail = DeviceMessage::object();
    rail["valid"] = !diagnostics_out_of_line_;
    rail["voltage"] = round_to(millivolts, 0.1);
    // The time_us values also carry seeded noise, so each request gives slightly different
    // numbers.
    rail["time_us"] =
        high ? 1840 + static_cast<int>(std::lround(noise(20.0))) : 210 + static_cast<int>(std::lround(noise(5.0)));
    reply(now, {{value.get<std::string>(), std::move(rail)}});
}

void DemoInstrument::handle_dcr(const DeviceMessage &value, std::int64_t now)
{
    if (value != "resistance" && value != "detection")
        return;
    DeviceMessage dcr = DeviceMessage::object();
    switch (load_.kind) {
    case DemoLoad::Kind::Open:
        dcr["state"] = "open";
        break;
    case DemoLoad::Kind::Short:
        dcr["state"] = "short";
        break;
    case DemoLoad::Kind::Injector:
    case DemoLoad::Kind::Resistor: {
        // An open output or a shorted one reports only its state, while an injector or resistor
        // also reports a resistance. The injector uses the seeded coil: 0.452 Ω out of line reads
        // about 0.452 × 1.03 ≈ 0.4656 Ω.
        double ohms = load_.kind == DemoLoad::Kind::Injector ? base_injector_.resistance_ohm : load_.ohms;
        ohms *= 1.0 + noise(0.0004);
        if (diagnostics_out_of_line_)
            ohms *= 1.03;
        dcr["state"] = "injector";
        // The resistance is rounded to six decimal places, that is to the micro-ohm.
        dcr["resistance"] = std::round(ohms * 1e6) / 1e6;
        break;
    }
    }
    reply(now, {{"dcr", std::move(dcr)}});
}
