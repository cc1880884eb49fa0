#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "core/device_message.h"
#include "sim/demo_injector.h"
#include "sim/demo_screen.h"
#include "sim/pulse_store.h"

// The demo instrument: everything the real instrument answers, without hardware. It is pure and
// runs on a clock it is given (milliseconds since it was made), so the same seed and the same
// commands at the same times give the same messages at the same times. Its worker (DemoWorker)
// feeds it commands, asks when it next has something to say, and takes what is due.
//
// The instrument's own behaviour lives in two files: demo_instrument.cpp (link, screens, keypad,
// settings, diagnostics measurements, log) and demo_instrument_runs.cpp (the pulse library and
// the pulse, cycle and AHE test runs).

struct DemoEvent
{
    enum class Kind
    {
        Message,
        Connected,
        Disconnected,
    };
    std::int64_t at_ms = 0;
    Kind kind = Kind::Message;
    DeviceMessage message;
};

// What is connected to the instrument's outputs.
struct DemoLoad
{
    enum class Kind
    {
        Injector,
        Open,
        Short,
        Resistor,
    };
    Kind kind = Kind::Injector;
    double ohms = 0.0; // for a resistor
};

class DemoInstrument
{
public:
    static constexpr const char *kPortName = "DEMO";
    static constexpr const char *kFirmware = "2.1.0";
    static constexpr const char *kHardware = "C (demo)";
    static constexpr std::int64_t kConnectDelayMs = 50;
    static constexpr std::int64_t kReplyDelayMs = 8;
    static constexpr std::int64_t kSlowReplyMs = 2500;
    static constexpr std::int64_t kReconnectMs = 3000;
    static constexpr std::int64_t kFrameKeepAliveMs = 1000;

    explicit DemoInstrument(std::uint32_t seed = 1);

    std::string serial_number() const;
    std::uint32_t seed() const { return seed_; }
    bool connected() const { return connected_; }

    // The link: plugged in at start, a command from the host, and the pulled cable.
    void plug_in(std::int64_t now);
    void receive(const DeviceMessage &command, std::int64_t now);
    void pull_cable(std::int64_t now, std::int64_t reconnect_after_ms = kReconnectMs);

    // When something is next due (nothing when idle), and everything due up to `now`, in order.
    std::optional<std::int64_t> next_due() const;
    std::vector<DemoEvent> take_due(std::int64_t now);

    // Faults and hands on demand (the Demo menu).
    void fault_next_test(const std::string &error_key) { next_fault_ = error_key; }
    void out_of_line_next_injector() { next_out_of_line_ = true; }
    void slow_next_reply() { next_reply_ = ReplyFault::Slow; }
    void drop_next_reply() { next_reply_ = ReplyFault::Lost; }
    void set_load(DemoLoad load) { load_ = load; }
    const DemoLoad &load() const { return load_; }
    void set_diagnostics_out_of_line(bool on) { diagnostics_out_of_line_ = on; }
    // A technician's finger on a button: released, a short press, then held for about 2.5 s.
    void press_and_hold_button(const std::string &key, std::int64_t now);

    // What tests and the benchmark look at.
    const std::string &screen() const { return screen_; }
    bool test_running() const { return run_.has_value(); }
    const DeviceMessage &library() const { return library_.records(); }
    const DeviceMessage &settings() const { return settings_; }
    const DemoInjector &base_injector() const { return base_injector_; }
    DeviceMessage cycle_parameters() const;
    DeviceMessage ahe_parameters() const;

private:
    enum class ReplyFault
    {
        Normal,
        Slow,
        Lost,
    };
    struct Pending
    {
        std::int64_t at_ms = 0;
        std::uint64_t order = 0;
        DemoEvent::Kind kind = DemoEvent::Kind::Message;
        DeviceMessage message;
        std::function<void(std::int64_t)> action; // runs at its time instead of a message
        bool operator>(const Pending &other) const
        {
            return at_ms != other.at_ms ? at_ms > other.at_ms : order > other.order;
        }
    };
    struct TestRun
    {
        std::string kind; // "pulse", "cycle_test" or "ahe"
        std::vector<DemoStep> steps;
        int count = 1;
        int ppm = 60;
        int index = 0;
        int success = 0;
        int failed = 0;
        std::map<std::string, int> errors;
        std::string fault; // the chosen fault, empty for none
        DemoInjector injector;
        std::int64_t started_ms = 0;
        std::int64_t last_status_ms = -1000000;
        std::int64_t last_capture_ms = -1000000;
        std::uint64_t generation = 0;
    };

    // ---- demo_instrument.cpp ----
    void schedule(std::int64_t at, DeviceMessage message);
    void schedule_action(std::int64_t at, std::function<void(std::int64_t)> action);
    void schedule_link(std::int64_t at, DemoEvent::Kind kind);
    // A reply to a request: normally after a few milliseconds, or slow, or lost, as chosen.
    void reply(std::int64_t now, DeviceMessage message);
    void log(std::int64_t at, const std::string &level, const std::string &text);
    void on_connected(std::int64_t now);
    void handle_ui(const DeviceMessage &value, std::int64_t now);
    void press(const std::string &key, std::int64_t now);
    void handle_ui_start(std::int64_t now);
    void show_screen(const std::string &screen, std::int64_t now);
    void screen_changed(std::int64_t now);
    void send_frame(std::int64_t now);
    void keep_frames_alive(std::int64_t now);
    void frame_beat(std::int64_t now);
    DeviceMessage screen_report() const;
    DemoScreenView screen_view() const;
    void handle_settings(const DeviceMessage &value, std::int64_t now);
    void handle_dcr(const DeviceMessage &value, std::int64_t now);
    void handle_measurement(const DeviceMessage &value, std::int64_t now);
    double noise(double sigma);

    // ---- demo_instrument_runs.cpp ----
    void handle_pulse(const DeviceMessage &value, std::int64_t now);
    void handle_cycle_test(const DeviceMessage &value, std::int64_t now);
    void handle_ahe(const DeviceMessage &value, std::int64_t now);
    void start_run(const std::string &kind, std::vector<DemoStep> steps, int count, int ppm, std::int64_t now);
    void play_next_pulse(std::uint64_t generation, std::int64_t now);
    void finish_run(const std::string &state, std::int64_t now);
    DeviceMessage status_message(const std::string &state) const;
    DemoInjector next_injector();

    std::uint32_t seed_;
    std::mt19937 random_;
    std::priority_queue<Pending, std::vector<Pending>, std::greater<>> pending_;
    std::uint64_t order_ = 0;
    bool connected_ = false;
    std::uint64_t link_generation_ = 0; // a pulled cable forgets what the old link had scheduled

    std::string screen_ = "main";
    int cursor_ = 0;
    bool auto_mode_ = false;
    bool frame_due_ = false;
    bool keep_alive_running_ = false;
    std::int64_t last_frame_ms_ = -1000000;

    DeviceMessage settings_;
    sim::PulseStore library_;
    double boost_a_ = 10.0, hold_a_ = 5.0;
    int length_us_ = 500, count_ = 50, ppm_ = 300;
    double ahe_current_a_ = 6.0, ahe_time_s_ = 1.0, ahe_slope_pct_ = 10.0;

    DemoLoad load_;
    DemoInjector base_injector_;
    std::optional<TestRun> run_;
    std::uint64_t run_generation_ = 0;
    int pulses_played_ = 0;
    std::string last_result_;
    int last_success_ = 0, last_failed_ = 0, last_total_ = 0;

    std::string next_fault_;
    bool next_out_of_line_ = false;
    ReplyFault next_reply_ = ReplyFault::Normal;
    bool diagnostics_out_of_line_ = false;
    int log_entries_ = 0;
};
