/*
 * Turns the worker's signals into session state and typed signals, and runs the request deadlines
 * and the keep-alive. Each incoming message goes through deliver(). decode_families() updates the
 * session's own fields and emits one signal per family, take_answers() matches the message against
 * the RequestLedger, and data_received() passes it on whole. The keep-alive timer ticks while
 * connected. The single-shot request timer is re-armed after every change to the ledger, so it
 * fires at the next deadline. update_connection() ends every open request on any connection
 * change, so no request outlives the link it was sent on.
 */
#include "link/instrument_session.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "core/clock.h"
#include "core/exception_text.h"
#include "core/pulse_status_model.h"
#include "link/device_worker.h"
#include "link/link_log.h"

namespace {
// One family's subscribers must not keep the others from the message: what one of them cannot
// take is dropped by it alone, and the log says which family and why.
template <typename Step> void run_step(const char *family, Step &&step)
{
    try {
        step();
    } catch (...) {
        qCWarning(lcLink, "A message from the instrument was not taken for \"%s\": %s", family,
                  qUtf8Printable(current_exception_text()));
    }
}

// The screen mirror asks for automatic frames again when none came for this long, at most once
// per interval.
constexpr double kFrameStaleS = 1.5;
constexpr double kAutoRequestIntervalS = 1.0;
} // namespace

InstrumentSession::InstrumentSession(DeviceWorker *worker, QObject *parent)
    : QObject(parent), worker_(worker), captures_(this)
{
    instrument_requests::register_metatypes();
    // Single-shot: arm_request_timer() restarts it for whichever deadline comes next, so no
    // periodic polling of the ledger is needed.
    request_timer_.setSingleShot(true);
    connect(&request_timer_, &QTimer::timeout, this, &InstrumentSession::check_requests);
    keep_alive_timer_.setInterval(kKeepAliveIntervalMs);
    connect(&keep_alive_timer_, &QTimer::timeout, this, &InstrumentSession::keep_alive);
    // With a null worker the session still keeps state, and send() does nothing. Otherwise the
    // worker becomes a child and is deleted with the session, after the destructor's stop() has
    // run.
    if (worker_) {
        worker_->setParent(this);
        connect(worker_, &DeviceWorker::data_received, this, &InstrumentSession::deliver);
        connect(worker_, &DeviceWorker::connection_status_changed, this, &InstrumentSession::update_connection);
        connect(worker_, &DeviceWorker::firmware_update_status, this, &InstrumentSession::firmware_update_status);
        connect(worker_, &DeviceWorker::boot_drive_detected, this, &InstrumentSession::boot_drive_detected);
    }
}

InstrumentSession::~InstrumentSession()
{
    stop();
}

void InstrumentSession::start()
{
    // The two flags make the session one-shot: after stop(), another start() does nothing, so the
    // worker is never restarted.
    if (started_ || stopped_)
        return;
    started_ = true;
    // Starting the frame clock here gives an automatic mirror 1.5 s before its frames count as
    // stale.
    last_frame_time_ = clock_source::wall_seconds();
    keep_alive_timer_.start();
    if (worker_)
        worker_->start();
}

void InstrumentSession::stop()
{
    // The timer is stopped even when start() never ran, so stop() and the destructor can be called
    // on a session that was never started.
    keep_alive_timer_.stop();
    if (!started_ || stopped_)
        return;
    stopped_ = true;
    if (worker_)
        worker_->stop();
}

void InstrumentSession::keep_alive()
{
    // Nothing is ticked or asked while disconnected. The screen and version requests begin with
    // the first pass after a connection.
    if (!is_connected())
        return;
    send({{"tick", true}});
    const double now = clock_source::wall_seconds();
    // Worked case: in auto mode, with the last frame at 8.0 s and now at 10.0 s, 2.0 > 1.5 makes a
    // request needed. If the last request went out at 9.2 s, 0.8 < 1.0 holds it back, and the pass
    // at 10.25 s (1.05) sends it. In any other mode a request is always needed, but it still goes
    // out at most once a second.
    const bool auto_needed = screen_.mode != QStringLiteral("auto") || now - last_frame_time_ > kFrameStaleS;
    if (auto_needed && now - last_auto_screen_request_time_ >= kAutoRequestIntervalS) {
        send({{protocol::kScreenFamily, "auto"}});
        last_auto_screen_request_time_ = now;
    }
    // The status query repeats on every 250 ms pass until both the firmware version and the
    // hardware revision have arrived. update_connection() clears them, which starts the queries
    // again.
    if (!firmware_version_ || !hardware_revision_)
        send({{protocol::kSystemFamily, "status"}});
}

void InstrumentSession::reset_pulse_status()
{
    set_pulse_status(PulseStatusRecord(), false);
}

void InstrumentSession::set_pulse_status(const PulseStatusRecord &status, bool running)
{
    pulse_status_ = status;
    Q_EMIT pulse_status_changed(pulse_status_, running);
}

FirmwareUpdateTarget *InstrumentSession::firmware_update_target() const
{
    return worker_ ? worker_->firmware_update_target() : nullptr;
}

void InstrumentSession::send(const DeviceMessage &command) const
{
    if (worker_)
        worker_->send_command(command);
}

std::int64_t InstrumentSession::now_ms() const
{
    return static_cast<std::int64_t>(std::llround(clock_source::monotonic_seconds() * 1000.0));
}

InstrumentSession::RequestId InstrumentSession::request(RequestKind kind, const DeviceMessage &command, int timeout_ms,
                                                        int keep_ms)
{
    // The ledger entry is opened before the connection check, so even a refused request gets a
    // real id.
    const RequestId id = requests_.open(static_cast<int>(kind), now_ms(), timeout_ms, keep_ms);
    if (!is_connected() || !worker_) {
        // Ended from the event loop, so the caller already knows the id it is told about.
        requests_.end(id, RequestLedger::EndReason::NotConnected);
        // Because the emit is queued, listeners get it only after request() has returned the id to
        // the caller.
        QMetaObject::invokeMethod(
            this, [this, id, kind] { Q_EMIT request_ended(id, kind, RequestEndReason::NotConnected); },
            Qt::QueuedConnection);
        return id;
    }
    send(command);
    arm_request_timer();
    return id;
}

void InstrumentSession::deliver(const DeviceMessage &data)
{
    // Arrays, texts and other non-objects carry no families, so they neither change state nor
    // reach data_received().
    if (!data.is_object())
        return;
    // Families go first, so the session's state is already current when subscribers to answered()
    // and data_received() read it.
    decode_families(data);
    run_step("the requests", [&] { take_answers(data); });
    run_step("the whole message", [&] { Q_EMIT data_received(data); });
}

void InstrumentSession::decode_families(const DeviceMessage &data)
{
    using namespace protocol;
    if (const auto family = data.find(kScreenFamily); family != data.end())
        run_step(kScreenFamily, [&] {
            // Only the members the message carries overwrite the screen report; for example, a
            // frame without a mode keeps the last mode.
            const auto update = decode_screen(*family);
            if (!update)
                return;
            if (update->mode)
                screen_.mode = *update->mode;
            if (update->safe_to_switch)
                screen_.safe_to_switch = *update->safe_to_switch;
            if (update->screen)
                screen_.active_screen = *update->screen;
            if (update->frame_announced)
                last_frame_time_ = clock_source::wall_seconds();
            Q_EMIT screen_frame(*update);
        });
    if (const auto family = data.find(kCaptureFamily); family != data.end())
        run_step(kCaptureFamily, [&] { captures_.take(*family); });
    if (const auto family = data.find(kSystemFamily); family != data.end())
        run_step(kSystemFamily, [&] {
            const auto status = decode_system_status(*family);
            if (!status)
                return;
            if (status->firmware)
                firmware_version_ = status->firmware;
            if (status->hardware)
                hardware_revision_ = status->hardware;
            Q_EMIT system_status(*status);
        });
    if (const auto family = data.find(kLogFamily); family != data.end())
        run_step(kLogFamily, [&] {
            if (const auto entry = decode_log_entry(*family))
                Q_EMIT log_entry(*entry);
        });
    if (const auto family = data.find(kSettingsFamily); family != data.end())
        run_step(kSettingsFamily, [&] {
            if (const auto level = decode_logging_level(*family))
                Q_EMIT logging_level(*level);
        });
    if (const auto family = data.find(kPulseFamily); family != data.end())
        run_step(kPulseFamily, [&] {
            if (const auto status = decode_pulse_status(*family))
                set_pulse_status(next_pulse_status(pulse_status_, *status, pulse_error_keys()),
                                 pulse_payload_running(*status));
        });
    // Emitted for every object message, whether or not it has a family, because the diagnosis
    // reads keys from the whole message.
    run_step("the diagnosis", [&] { Q_EMIT diagnostic_report(decode_diagnostic_report(data)); });
    if (const auto family = data.find(kMeasurementFamily); family != data.end())
        run_step(kMeasurementFamily, [&] {
            if (const auto update = decode_measurement(*family)) {
                measurement_ = update->applied_to(measurement_);
                Q_EMIT measurement_changed(measurement_);
            }
        });
}

void InstrumentSession::take_answers(const DeviceMessage &data)
{
    // Timeouts that are due go out first, so an answer after its deadline is reported late even
    // when the timer has not fired yet.
    check_requests();
    // Each group lists the kinds that one part of the message may answer. A group closes at most
    // one request: the oldest open one of any of its kinds.
    for (const std::vector<RequestKind> &kinds : instrument_requests::answers_in(data)) {
        std::vector<int> ledger_kinds;
        for (const RequestKind kind : kinds)
            ledger_kinds.push_back(static_cast<int>(kind));
        const auto answer = requests_.answer_any(ledger_kinds, now_ms());
        // An unmatched group with a single kind becomes unasked_answer(). An unmatched group of
        // several kinds is not reported.
        if (answer) {
            const auto kind = static_cast<RequestKind>(answer->request.kind);
            Q_EMIT answered(answer->request.id, kind, data, answer->late);
            // The typed decode runs in its own step, so a malformed answer still leaves answered()
            // sent and the remaining groups handled.
            run_step("a typed answer", [&] { emit_typed_answer(answer->request.id, kind, data, answer->late); });
        }
        else if (kinds.size() == 1)
            Q_EMIT unasked_answer(kinds.front(), data);
    }
    // The answered requests are now closed, so the next deadline may be later or gone.
    arm_request_timer();
}

void InstrumentSession::emit_typed_answer(RequestId id, RequestKind kind, const DeviceMessage &answer, bool late)
{
    switch (kind) {
    case RequestKind::CycleTestParameters:
        if (const auto values = protocol::decode_cycle_test_parameters(answer))
            Q_EMIT cycle_test_answered(id, *values, late);
        break;
    case RequestKind::AheParameters:
        if (const auto values = protocol::decode_ahe_parameters(answer))
            Q_EMIT ahe_answered(id, *values, late);
        break;
    case RequestKind::Settings:
        if (const auto report = protocol::decode_settings_report(answer))
            Q_EMIT settings_answered(id, *report, late);
        break;
    default:
        break;
    }
}

void InstrumentSession::check_requests()
{
    const RequestLedger::Due due = requests_.advance(now_ms());
    for (const RequestLedger::Request &request : due.timed_out)
        Q_EMIT timed_out(request.id, static_cast<RequestKind>(request.kind));
    for (const RequestLedger::Ended &ended : due.ended)
        Q_EMIT request_ended(ended.request.id, static_cast<RequestKind>(ended.request.kind), RequestEndReason::Lost);
    arm_request_timer();
}

void InstrumentSession::arm_request_timer()
{
    const std::optional<std::int64_t> next = requests_.next_due_ms();
    if (!next) {
        request_timer_.stop();
        return;
    }
    // Worked case: a next deadline at 5000 ms with now at 4200 ms arms 801 ms, and the extra
    // millisecond makes the timer fire after the deadline rather than at it. A deadline already
    // past gives 0, which fires on the next event loop pass. The clamp at one day keeps the value
    // within int.
    request_timer_.start(static_cast<int>(std::clamp<std::int64_t>(*next - now_ms() + 1, 0, 24 * 3600 * 1000)));
}

void InstrumentSession::end_requests(RequestEndReason reason)
{
    // Lost and Disconnected map by name; any other reason ends the ledger entries as NotConnected.
    const RequestLedger::EndReason ledger_reason = reason == RequestEndReason::Lost ? RequestLedger::EndReason::Lost
                                                   : reason == RequestEndReason::Disconnected
                                                       ? RequestLedger::EndReason::Disconnected
                                                       : RequestLedger::EndReason::NotConnected;
    for (const RequestLedger::Ended &ended : requests_.end_all(ledger_reason))
        Q_EMIT request_ended(ended.request.id, static_cast<RequestKind>(ended.request.kind), reason);
    arm_request_timer();
}

void InstrumentSession::update_connection(bool connected, const QString &port, const QString &serial_number)
{
    // Whatever was open belonged to the link that is gone (or to the instrument before this one).
    end_requests(RequestEndReason::Disconnected);
    // The versions are cleared on connect as well as on disconnect, so keep_alive() asks the new
    // instrument for its own.
    firmware_version_.reset();
    hardware_revision_.reset();
    // The default report reads manual mode, so the first keep-alive pass after connecting asks for
    // automatic frames.
    screen_ = ScreenReport{};
    if (connected) {
        port_name_ = port;
        serial_number_ = serial_number;
    } else {
        port_name_.reset();
        serial_number_.reset();
    }
    // Emitted after the port is stored, so a listener calling is_connected() sees the new state.
    Q_EMIT connection_changed(connected);
    if (!connected) {
        measurement_ = MeasurementState{};
        run_step("the measurement", [&] { Q_EMIT measurement_changed(measurement_); });
        run_step("the pulse status",
                 [&] { set_pulse_status(pulse_status_after_disconnection(pulse_status_), false); });
    }
}
