#include "sim/pulse_test_shim_worker.h"

#include <QTimer>

#include "sim/sim_replies.h"

namespace {

// How the simulator introduces itself, and the fault keys it reports at start-up.
const QString kPortName = QStringLiteral("COM-SHIM");
const QString kSerialNumber = QStringLiteral("PULSE_SHIM");
const QStringList kErrorKeys{QStringLiteral("60V"),     QStringLiteral("14V"),        QStringLiteral("S60V"),
                             QStringLiteral("S14V"),    QStringLiteral("short"),      QStringLiteral("OCP"),
                             QStringLiteral("target"),  QStringLiteral("bad_config"), QStringLiteral("HiZ"),
                             QStringLiteral("ADC"),     QStringLiteral("DMA"),        QStringLiteral("timing"),
                             QStringLiteral("internal")};

DeviceMessage usb_mode_screen(bool screen_first)
{
    DeviceMessage ui = DeviceMessage::object();
    if (screen_first) {
        ui["screen"] = "USB Mode";
        ui["mode"] = "auto";
        ui["safe"] = true;
    } else {
        ui["mode"] = "auto";
        ui["safe"] = true;
        ui["screen"] = "USB Mode";
    }
    DeviceMessage message = DeviceMessage::object();
    message["ui"] = std::move(ui);
    return message;
}

} // namespace

PulseTestShimWorker::PulseTestShimWorker(QObject *parent) : DeviceWorker(parent)
{
    register_device_message_metatype();
    pulses_.put("pulse 1", DeviceMessage::parse(R"([{"mode":2,"length":200,"boost":6000},
                                                   {"mode":1,"length":300,"current":2500}])"));
    pulses_.put("pulse 2", DeviceMessage::parse(R"([{"mode":0,"length":400,"pwm":32767}])"));
}

DeviceMessage PulseTestShimWorker::startup_status_payload() const
{
    DeviceMessage errors = DeviceMessage::object();
    int count = 3;
    for (const QString &key : kErrorKeys)
        errors[key.toStdString()] = count++;
    DeviceMessage status = DeviceMessage::object();
    status["state"] = "failed";
    status["success"] = 0;
    status["failed"] = 1;
    status["total"] = 1;
    status["error"] = std::move(errors);
    return status;
}

void PulseTestShimWorker::start()
{
    running_ = true;
    QTimer::singleShot(kConnectDelayMs, this, [this] {
        if (!running_)
            return;
        Q_EMIT connection_status_changed(true, kPortName, kSerialNumber);
        Q_EMIT data_received(usb_mode_screen(/*screen_first=*/false));
        // The start-up status goes out inside the pulse family, where the instrument reports test
        // status and where the main window looks for it, so the status display shows a failed test
        // with every fault badge. A message whose only member is `status` would reach nothing.
        DeviceMessage status = DeviceMessage::object();
        status["status"] = startup_status_payload();
        Q_EMIT data_received(sim::pulse_reply(std::move(status)));
    });
}

void PulseTestShimWorker::stop()
{
    running_ = false;
}

void PulseTestShimWorker::send_command(const DeviceMessage &command_dict)
{
    if (!running_ || !command_dict.is_object())
        return;
    const auto ui = command_dict.find("ui");
    if (ui != command_dict.end() && ui->is_string() && ui->get<std::string>() == "usb_mode")
        emit_later(kUiReplyDelayMs, usb_mode_screen(/*screen_first=*/true));
    const auto pulse = command_dict.find("pulse");
    if (pulse != command_dict.end() && !pulse->is_null()) {
        QTimer::singleShot(kPulseReplyDelayMs, this, [this, command = *pulse] {
            const DeviceMessage reply = handle_pulse_command(command);
            if (!reply.is_null())
                Q_EMIT data_received(reply);
        });
    }
}

void PulseTestShimWorker::emit_later(int delay_ms, const DeviceMessage &message)
{
    QTimer::singleShot(delay_ms, this, [this, message] { Q_EMIT data_received(message); });
}

DeviceMessage PulseTestShimWorker::handle_pulse_command(const DeviceMessage &command)
{
    // The pulse library window runs a pulse with `cycle`; it is answered like `run`, and neither
    // plays anything here.
    const auto action = command.find("action");
    if (action != command.end() && (*action == "run" || *action == "cycle"))
        return sim::log_message("info", "Pulse run command accepted by shim");
    return pulses_.answer(command);
}
