#pragma once

#include <QObject>
#include <QString>
#include <QTimer>
#include <optional>

#include "core/capture_store.h"
#include "core/device_message.h"
#include "core/instrument_requests.h"
#include "core/measurement_state.h"
#include "core/protocol.h"
#include "core/pulse_status_record.h"
#include "core/request_ledger.h"

class DeviceWorker;
class FirmwareUpdateTarget;

// What the instrument last said about its screen: its mode ("auto" while it sends frames by
// itself), the screen it shows, and whether it may be switched to another screen now.
struct ScreenReport
{
    QString mode = QStringLiteral("manual");
    QString active_screen;
    bool safe_to_switch = false;
};

// The instrument as the windows see it: whether one is connected, what it reported about itself,
// its last measurement, captures and pulse test, and the way to send it a command. The session
// owns the link's worker (start-up chooses which) and keeps it alive: while connected it ticks,
// keeps the screen mirror in automatic mode and asks for the versions until they are known. It
// takes every message the worker receives and decodes each family once (core/protocol) into its
// own state and a typed signal, so every area subscribes to what it shows and nothing routes
// messages by hand. A subscriber that throws is logged and does not keep the other families or
// areas from their message.
//
// Requests that expect an answer go through request() and follow one set of rules (kept by a
// RequestLedger): an answer belongs to the oldest open request of its kind; a request whose
// timeout runs out is reported by timed_out() and stays open, so that its answer, if it still
// comes, arrives as answered(..., late = true) and is never taken for the answer to a newer
// request; after its keep time without an answer it ends as lost; a disconnection ends every
// open request. An answer that no open request asked for comes as unasked_answer() and never as
// answered(). Every message still comes whole as data_received() afterwards.
class InstrumentSession : public QObject
{
    Q_OBJECT
public:
    // The session takes the worker as its child; it may be null (a build without a link, or a
    // test), and then nothing is sent. Nothing runs until start().
    explicit InstrumentSession(DeviceWorker *worker, QObject *parent = nullptr);
    ~InstrumentSession() override;

    // Starts the worker and the keep-alive; stop() ends both once (and so does destruction), so
    // that no link thread outlives the program's windows.
    void start();
    void stop();

    DeviceWorker *worker() const { return worker_; }
    // What a firmware update is started through: the worker's, when it has one.
    FirmwareUpdateTarget *firmware_update_target() const;
    // Connected means a port is known and has a name.
    bool is_connected() const { return port_name_.has_value() && !port_name_->isEmpty(); }
    const std::optional<QString> &port_name() const { return port_name_; }
    const std::optional<QString> &serial_number() const { return serial_number_; }
    const std::optional<QString> &firmware_version() const { return firmware_version_; }
    const std::optional<QString> &hardware_revision() const { return hardware_revision_; }
    const ScreenReport &screen() const { return screen_; }
    // The last measured values ("-" where nothing is known); forgotten on disconnection.
    const MeasurementState &measurement() const { return measurement_; }
    // The pulse test as its status messages left it; after a disconnection a test that was in
    // progress reads "interrupted".
    const PulseStatusRecord &pulse_status() const { return pulse_status_; }
    void reset_pulse_status();
    // The captured series the graph shows, each with the payload it came in.
    CaptureStore *captures() { return &captures_; }
    const CaptureStore *captures() const { return &captures_; }

    // ---- keep-alive ----
    static constexpr int kKeepAliveIntervalMs = 250;
    // One pass of the keep-alive (the timer calls it; tests stop the timer and call it).
    void keep_alive();
    QTimer *keep_alive_timer() { return &keep_alive_timer_; }
    // When the last frame was announced (wall-clock seconds).
    double last_frame_time() const { return last_frame_time_; }

    // Hands the command to the worker, whether connected or not; the caller decides when to send.
    void send(const DeviceMessage &command) const;

    // ---- requests that expect an answer ----
    using RequestId = RequestLedger::Id; // never 0
    static constexpr int kDefaultTimeoutMs = 1500;
    static constexpr int kDefaultKeepMs = 10000;
    // Sends `command` as a request of `kind` and returns its id. It times out after `timeout_ms`
    // and is given up as lost `keep_ms` later. Without a connection nothing is sent and the
    // request ends with NotConnected from the event loop (after the caller has its id).
    RequestId request(RequestKind kind, const DeviceMessage &command, int timeout_ms = kDefaultTimeoutMs,
                      int keep_ms = kDefaultKeepMs);
    // Whether the request is still waiting for its answer (also after its timeout).
    bool is_open(RequestId id) const { return requests_.is_open(id); }
    int open_requests(RequestKind kind) const { return requests_.open_count(static_cast<int>(kind)); }

    // ---- the link's side: the worker's reports come here; tests call these to play a link ----
    // A connection takes the port and serial number and forgets the versions and the screen of the
    // previous instrument until the new one reports them; a disconnection forgets everything, ends
    // the open requests and marks a pulse test in progress as interrupted.
    void update_connection(bool connected, const QString &port, const QString &serial_number);
    // The one entry for a message from the instrument: the typed state and signals of each
    // family, then what it answers, then the whole message. A message that is not an object is
    // not taken at all.
    void deliver(const DeviceMessage &data);

Q_SIGNALS:
    void connection_changed(bool connected);
    void data_received(const DeviceMessage &data);

    // ---- one signal per family, decoded; the session's own state is already updated ----
    void screen_frame(const protocol::ScreenUpdate &update);
    void system_status(const protocol::SystemStatus &status);
    void log_entry(const protocol::LogEntry &entry);
    void logging_level(const QString &level);
    // The worker's firmware update and boot drive reports, passed on.
    void firmware_update_status(const QString &message, bool is_error, bool is_complete);
    void boot_drive_detected(bool present);
    // Every message, as far as the self-diagnosis listens (keys, power rails, resistance).
    void diagnostic_report(const protocol::DiagnosticReport &report);
    // The measurement after a message that reported some of its values, or after it was forgotten.
    void measurement_changed(const MeasurementState &measurement);
    // The pulse test's record after a status message (`running`: the message says a test runs),
    // a disconnection or a reset.
    void pulse_status_changed(const PulseStatusRecord &status, bool running);

    // `answer` is the whole message; `late` when it came after the request's timeout.
    void answered(InstrumentSession::RequestId id, RequestKind kind, const DeviceMessage &answer, bool late);
    // The same answers, decoded, for the requests of these kinds (an answer without its family's
    // object is none of these).
    void cycle_test_answered(InstrumentSession::RequestId id, const CycleTestParameters &values, bool late);
    void ahe_answered(InstrumentSession::RequestId id, const protocol::AheReport &report, bool late);
    void settings_answered(InstrumentSession::RequestId id, const protocol::SettingsReport &report, bool late);
    // Reported once; the request stays open for its keep time.
    void timed_out(InstrumentSession::RequestId id, RequestKind kind);
    // The request is closed without an answer.
    void request_ended(InstrumentSession::RequestId id, RequestKind kind, RequestEndReason reason);
    // An answer of `kind` that no open request asked for; it is not an answer to anything. (A
    // pulse library refusal that nobody waits for is not reported here: it names no kind.)
    void unasked_answer(RequestKind kind, const DeviceMessage &message);

private:
    std::int64_t now_ms() const;
    void check_requests();
    void arm_request_timer();
    void end_requests(RequestEndReason reason);
    void decode_families(const DeviceMessage &data);
    void take_answers(const DeviceMessage &data);
    void set_pulse_status(const PulseStatusRecord &status, bool running);
    void emit_typed_answer(RequestId id, RequestKind kind, const DeviceMessage &answer, bool late);

    DeviceWorker *worker_ = nullptr;
    bool started_ = false;
    bool stopped_ = false;
    QTimer keep_alive_timer_;
    double last_frame_time_ = 0.0;
    double last_auto_screen_request_time_ = 0.0;
    RequestLedger requests_;
    QTimer request_timer_;
    std::optional<QString> port_name_;
    std::optional<QString> serial_number_;
    std::optional<QString> firmware_version_;
    std::optional<QString> hardware_revision_;
    ScreenReport screen_;
    MeasurementState measurement_;
    PulseStatusRecord pulse_status_;
    CaptureStore captures_;
};
