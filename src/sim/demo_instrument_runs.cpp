// The demo instrument's pulse library and its test runs (pulse programs, cycle test, AHE).
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "core/pulse_model.h"
#include "sim/demo_instrument.h"
#include "sim/sim_replies.h"

namespace {

// Compared in play_next_pulse with the gap since the run's last_status_ms; the first pulse always
// sends a status, while the last pulse leaves its final status to finish_run.
constexpr std::int64_t kStatusEveryMs = 100;  // counters at most ten times a second
// Compared with the gap since the run's last_capture_ms; the first and last pulses always send
// traces, and only pulses that send one are simulated, so this also limits simulation work.
constexpr std::int64_t kCaptureEveryMs = 300; // traces at most about three times a second

using sim::int_member;
using sim::member_text;
using sim::pulse_reply;
using sim::real_member;

// Rounds to one decimal place, halfway cases away from zero, e.g. 10.26 becomes 102.6, then 103,
// then 10.3.
double round1(double value)
{
    return std::round(value * 10.0) / 10.0;
}

// Step lengths are in microseconds, e.g. steps of 200 and 300 us give 0.5 ms; play_next_pulse
// rounds this up to find when a pulse's results are due.
double drive_time_ms(const std::vector<DemoStep> &steps)
{
    double total = 0.0;
    for (const DemoStep &step : steps)
        total += step.length_us;
    return total / 1000.0;
}

} // namespace

// ---- the pulse library and pulse programs ----

void DemoInstrument::handle_pulse(const DeviceMessage &value, std::int64_t now)
{
    // Only an object with a string action of "cycle", "run" or "stop" is handled here; arrays,
    // other actions and anything else go to the pulse library below.
    if (value.is_object() && value.contains("action") && value["action"].is_string()) {
        const std::string action = value["action"].get<std::string>();
        if (action == "cycle" || action == "run") {
            // A command without "steps" gets an empty list and therefore the error reply.
            std::vector<DemoStep> steps = demo_steps_from_device(value.value("steps", DeviceMessage::array()));
            if (steps.empty()) {
                reply(now, sim::pulse_error_reply("Pulse has no steps", member_text(value, "name")));
                return;
            }
            // A missing count or ppm gives one pulse at 60 per minute; the values are clamped to
            // 1..9999 pulses and 1..6000 pulses per minute.
            const int count = std::clamp(int_member(value, "count", 1), 1, 9999);
            const int ppm = std::clamp(int_member(value, "ppm", 60), 1, 6000);
            start_run("pulse", std::move(steps), count, ppm, now);
            return;
        }
        // With no run active, stop is ignored; with one, finish_run sends the "canceled" status.
        if (action == "stop") {
            if (run_)
                finish_run("canceled", now);
            return;
        }
    }
    // A null answer from the library means the command gets no reply at all.
    const DeviceMessage answer = library_.answer(value);
    if (!answer.is_null())
        reply(now, answer);
}

// ---- cycle test and AHE ----

DeviceMessage DemoInstrument::cycle_parameters() const
{
    // The currents are rounded to one decimal place for the reply; length, count and ppm are
    // already whole numbers.
    return {{"boost", round1(boost_a_)},
            {"hold", round1(hold_a_)},
            {"length", length_us_},
            {"count", count_},
            {"ppm", ppm_}};
}

DeviceMessage DemoInstrument::ahe_parameters() const
{
    // "length" is the AHE time in seconds, rounded like the current and slope.
    return {{"current", round1(ahe_current_a_)}, {"slope", round1(ahe_slope_pct_)}, {"length", round1(ahe_time_s_)}};
}

void DemoInstrument::handle_cycle_test(const DeviceMessage &value, std::int64_t now)
{
    if (value == "status") {
        reply(now, {{"cycle_test", cycle_parameters()}});
    } else if (value == "start") {
        // A refused start is only logged as a warning, with no reply, unless the Cycle Test screen
        // is shown and no run is active.
        if (screen_ != "Cycle Test" || run_) {
            log(now + kReplyDelayMs, "warning", "Cycle test not started: the instrument is not ready on its screen");
            return;
        }
        // A boost to the peak from the 60 V supply, then the hold from the 14 V supply.
        const int boost_us = std::max(1, length_us_ * 2 / 5);
        // The boost takes 40% of the length, at least 1 us: 500 us gives a 200 us boost and a 300
        // us hold.
        std::vector<DemoStep> steps{{kModeHighVoltageBoost, boost_us, boost_a_}};
        // With a length of 1 us the boost already takes the whole pulse, so no hold step is added.
        if (length_us_ > boost_us)
            steps.push_back({kModeLowVoltageConstantCurrent, length_us_ - boost_us, hold_a_});
        start_run("cycle_test", std::move(steps), count_, ppm_, now);
    } else if (value.is_object()) {
        // The instrument keeps what it is given within its own limits and answers only "status",
        // so that values being typed on the host are never overwritten by an echo.
        boost_a_ = std::clamp(real_member(value, "boost", boost_a_), 1.0, 25.0);
        // The current value is passed as each member's fallback, and each value is clamped to the
        // instrument's range.
        hold_a_ = std::clamp(real_member(value, "hold", hold_a_), 1.0, 15.0);
        length_us_ = std::clamp(int_member(value, "length", length_us_), 1, 5000);
        count_ = std::clamp(int_member(value, "count", count_), 1, 9999);
        ppm_ = std::clamp(int_member(value, "ppm", ppm_), kMinPpm, kMaxPpm);
        // Redraws the screen so that it shows the values just stored, even though no reply is
        // sent.
        screen_changed(now);
    }
}

void DemoInstrument::handle_ahe(const DeviceMessage &value, std::int64_t now)
{
    if (value == "status") {
        reply(now, {{"ahe", ahe_parameters()}});
    } else if (value == "start") {
        // Refused with only a log warning, like the cycle test, unless the AHE screen is shown and
        // no run is active.
        if (screen_ != "AHE" || run_) {
            log(now + kReplyDelayMs, "warning", "AHE test not started: the instrument is not ready on its screen");
            return;
        }
        // The current is reached with a boost, then held for the length while rising by the slope.
        const int hold_us = std::max(1, static_cast<int>(std::lround(ahe_time_s_ * 1e6)) - 150);
        // The hold lasts the AHE time less the 150 us boost: 1.0 s gives 999850 us. The end
        // current is raised by the slope: 6 A at 10% gives 6.6 A, capped at kMaxCurrentA.
        std::vector<DemoStep> steps{
            {kModeHighVoltageBoost, 150, ahe_current_a_},
            {kLowVoltageLinearSlope, hold_us, std::min(kMaxCurrentA, ahe_current_a_ * (1.0 + ahe_slope_pct_ / 100.0))}};
        // AHE is always a single pulse, so the rate of 60 per minute never spaces out a second
        // one.
        start_run("ahe", std::move(steps), 1, 60, now);
    } else if (value.is_object()) {
        ahe_current_a_ = std::clamp(real_member(value, "current", ahe_current_a_), 1.0, 10.0);
        ahe_slope_pct_ = std::clamp(real_member(value, "slope", ahe_slope_pct_), 1.0, 45.0);
        ahe_time_s_ = std::clamp(real_member(value, "length", ahe_time_s_), 0.1, 2.0);
        screen_changed(now);
    }
}

// ---- test runs ----

DemoInjector DemoInstrument::next_injector()
{
    // Each test is the next injector of a set: close to the one before, unless one was asked to
    // read out of line.
    std::uniform_real_distribution<double> spread(-0.015, 0.015);
    // Starts from the base injector and scales resistance, inductance and opening threshold each
    // by its own random factor in [-1.5%, +1.5%); motion_us is left unchanged unless the
    // out-of-line request applies.
    DemoInjector injector = base_injector_;
    injector.resistance_ohm *= 1.0 + spread(random_);
    injector.inductance_uh *= 1.0 + spread(random_);
    injector.opening_threshold_a *= 1.0 + spread(random_);
    if (next_out_of_line_) {
        // The request is cleared as soon as it is used, so only one injector reads out of line.
        next_out_of_line_ = false;
        injector.resistance_ohm *= 1.35;
        injector.inductance_uh *= 1.15;
        injector.opening_threshold_a *= 1.3;
        injector.motion_us *= 1.4;
    }
    return injector;
}

// Any active run is canceled first, so its "canceled" status is queued before the new run's
// "in_progress".
void DemoInstrument::start_run(const std::string &kind, std::vector<DemoStep> steps, int count, int ppm,
                               std::int64_t now)
{
    if (run_)
        finish_run("canceled", now);
    TestRun run;
    run.kind = kind;
    run.steps = std::move(steps);
    run.count = count;
    run.ppm = ppm;
    // The pending fault moves into this run and is cleared, so it affects this run only.
    run.fault = next_fault_;
    next_fault_.clear();
    run.injector = next_injector();
    // The first pulse starts 20 ms later, and later pulses are timed from this moment.
    run.started_ms = now + 20;
    // Callbacks already scheduled keep the old generation, so they see a mismatch and do nothing
    // once this run replaces theirs.
    run.generation = ++run_generation_;
    run_ = std::move(run);
    schedule(now + kReplyDelayMs, status_message("in_progress"));
    char text[96];
    std::snprintf(text, sizeof text, "%s started: %d pulse(s) at %d per minute",
                  kind == "ahe"          ? "AHE test"
                  : kind == "cycle_test" ? "Cycle test"
                                         : "Pulse test",
                  count, ppm);
    log(now + kReplyDelayMs, "info", text);
    screen_changed(now);
    const std::uint64_t generation = run_->generation;
    // Only the generation is captured, never the run itself, so a stale callback just checks it
    // and returns.
    schedule_action(run_->started_ms, [this, generation](std::int64_t at) { play_next_pulse(generation, at); });
}

void DemoInstrument::play_next_pulse(std::uint64_t generation, std::int64_t now)
{
    // Ignores a callback from a run that was finished, canceled or replaced.
    if (!run_ || run_->generation != generation)
        return;
    TestRun &run = *run_;
    const int index = run.index++;
    const bool first = index == 0;
    // run.index now counts this pulse, so with a count of 1 the pulse is both first and last.
    const bool last = run.index >= run.count;
    // Results are due 1 ms after the drive time rounded up: 0.5 ms of steps gives now + 2.
    const auto done_at = now + 1 + static_cast<std::int64_t>(std::ceil(drive_time_ms(run.steps)));

    std::string fault;
    // An open or shorted load fails every pulse; an injected fault hits a single-pulse run, every
    // pulse whose index % 3 is 1 (the 2nd, 5th, 8th and so on), and the last pulse if nothing has
    // failed yet.
    if (load_.kind == DemoLoad::Kind::Open)
        fault = "HiZ";
    else if (load_.kind == DemoLoad::Kind::Short)
        fault = "short";
    else if (!run.fault.empty() && (run.count == 1 || index % 3 == 1 || (last && run.failed == 0)))
        fault = run.fault;

    const bool send_trace = first || last || done_at - run.last_capture_ms >= kCaptureEveryMs;
    // Load faults are never simulated: a shown pulse sends an empty capture and an open or short
    // report, and the last result text is updated on every such pulse.
    if (fault == "HiZ" || fault == "short") {
        if (send_trace) {
            schedule(done_at, {{"capture", {{"type", "zero"}, {"samples", 0}}}});
            schedule(done_at, {{"injector", {{"type", fault == "HiZ" ? "open" : "short"}}}});
            run.last_capture_ms = done_at;
        }
        last_result_ = fault == "HiZ" ? "NO INJECTOR" : "SHORT CIRCUIT";
    } else if (send_trace) {
        // Only the pulses that are shown are computed; the others count like them.
        DemoInjector injector = run.injector;
        // A resistor load replaces the injector model with its resistance (at least 0.01 ohm), 5
        // uH, and a threshold that is never reached.
        if (load_.kind == DemoLoad::Kind::Resistor) {
            injector.resistance_ohm = std::max(0.01, load_.ohms);
            injector.inductance_uh = 5.0;
            injector.opening_threshold_a = 1e9; // nothing to open
        }
        // The seed also depends on the count of pulses played, so each pulse gets its own seed.
        const DemoPulseTrace trace =
            simulate_demo_pulse(run.steps, injector, seed_ * 2654435761u + static_cast<std::uint32_t>(pulses_played_));
        schedule(done_at, {{"capture", demo_current_capture(trace)}});
        // A voltage trace is sent only when some step drives two channels.
        if (std::any_of(run.steps.begin(), run.steps.end(), demo_step_is_two_channel))
            schedule(done_at, {{"capture", demo_voltage_capture(trace)}});
        const DeviceMessage result = demo_injector_result(trace, injector);
        schedule(done_at, {{"injector", result}});
        run.last_capture_ms = done_at;
        char text[64];
        // e.g. a resistance of 452 and an opening time of 96.4 us give "452 MOHM OPEN 96 US".
        std::snprintf(text, sizeof text, "%ld MOHM OPEN %.0f US", static_cast<long>(result["resistance"].get<long>()),
                      result["opening time"].get<double>());
        last_result_ = text;
    }
    // Counts every pulse played, shown or not, faulted or not.
    ++pulses_played_;

    // Each fault kind is logged only the first time it occurs in a run, with the pulse numbered
    // from 1.
    if (fault.empty()) {
        ++run.success;
    } else {
        ++run.failed;
        ++run.errors[fault];
        if (run.errors[fault] == 1)
            log(done_at, "warning", "Fault " + fault + " during pulse " + std::to_string(index + 1));
    }

    // The finish is scheduled 1 ms after the last results and checks the generation again, so a
    // run canceled or replaced in between is never finished twice.
    if (last) {
        const std::string state = run.failed > 0 ? "failed" : "success";
        schedule_action(done_at + 1, [this, generation, state](std::int64_t at) {
            if (run_ && run_->generation == generation)
                finish_run(state, at);
        });
        return;
    }
    if (first || done_at - run.last_status_ms >= kStatusEveryMs) {
        schedule(done_at, status_message("in_progress"));
        run.last_status_ms = done_at;
    }
    screen_changed(done_at);
    // e.g. 300 pulses per minute gives a 200 ms period; each pulse is due at started_ms + 200 *
    // index, counted from the start so rounding never adds up, or at done_at if the previous pulse
    // has not finished by then.
    const double period_ms = 60000.0 / run.ppm;
    const auto next_at = run.started_ms + static_cast<std::int64_t>(std::llround(period_ms * run.index));
    schedule_action(std::max(next_at, done_at),
                    [this, generation](std::int64_t at) { play_next_pulse(generation, at); });
}

void DemoInstrument::finish_run(const std::string &state, std::int64_t now)
{
    // With no run active there is nothing to report, so this returns without sending anything.
    if (!run_)
        return;
    // The final status is built before run_ is reset, because status_message reads the run's
    // counters.
    schedule(now, status_message(state));
    // The last counters are kept for the screen after the run is gone.
    last_success_ = run_->success;
    last_failed_ = run_->failed;
    last_total_ = run_->count;
    log(now, state == "failed" ? "warning" : "info",
        "Test " + state + ": " + std::to_string(run_->success) + " passed, " + std::to_string(run_->failed) +
            " failed");
    run_.reset();
    screen_changed(now);
}

DeviceMessage DemoInstrument::status_message(const std::string &state) const
{
    // Without a run the counters are all 0 and the error object is empty; during a run it holds
    // each fault's count.
    DeviceMessage errors = DeviceMessage::object();
    if (run_)
        for (const auto &[key, count] : run_->errors)
            errors[key] = count;
    DeviceMessage status = DeviceMessage::object();
    status["state"] = state;
    status["success"] = run_ ? run_->success : 0;
    status["failed"] = run_ ? run_->failed : 0;
    status["total"] = run_ ? run_->count : 0;
    status["error"] = std::move(errors);
    return pulse_reply({{"status", std::move(status)}});
}
