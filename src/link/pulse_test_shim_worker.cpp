/*
 * Plays the instrument in memory. start() announces a connection after a delay, then sends a
 * USB-mode screen report and a failed pulse test status. send_command() answers screen and pulse
 * commands with delayed replies. Every reply is emitted as data_received() from a single-shot
 * timer, so it arrives on a later event loop pass. A small pulse library is kept in pulses_, keyed
 * by name; the list, get, save and delete actions read and change it. running_ gates both the
 * connection announcement and the acceptance of new commands.
 */
#include "link/pulse_test_shim_worker.h"

#include <QTimer>

namespace {

// How the simulator introduces itself, and the fault keys it reports at start-up.
const QString kPortName = QStringLiteral("COM-SHIM");
const QString kSerialNumber = QStringLiteral("PULSE_SHIM");
const QStringList kErrorKeys{QStringLiteral("60V"),     QStringLiteral("14V"),        QStringLiteral("S60V"),
                             QStringLiteral("S14V"),    QStringLiteral("short"),      QStringLiteral("OCP"),
                             QStringLiteral("target"),  QStringLiteral("bad_config"), QStringLiteral("HiZ"),
                             QStringLiteral("ADC"),     QStringLiteral("DMA"),        QStringLiteral("timing"),
                             QStringLiteral("internal")};

// A received value as the text the replies carry: texts as they are, anything else as its JSON
// form (5 -> "5", true -> "true"); an absent value is the empty text.
std::string as_text(const DeviceMessage &value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return {};
    // Compact JSON with no indent. Invalid UTF-8 is replaced rather than thrown on, so any value
    // yields a text.
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

std::string member_text(const DeviceMessage &object, const char *key)
{
    const auto it = object.find(key);
    // A missing key and a null value both give the empty text.
    return it == object.end() ? std::string() : as_text(*it);
}

DeviceMessage pulse_reply(DeviceMessage payload)
{
    DeviceMessage reply = DeviceMessage::object();
    reply["pulse"] = std::move(payload);
    return reply;
}

DeviceMessage error_reply(const char *error, const std::string &name)
{
    DeviceMessage payload = DeviceMessage::object();
    payload["action"] = "error";
    payload["error"] = error;
    payload["name"] = name;
    return pulse_reply(std::move(payload));
}

DeviceMessage usb_mode_screen(bool screen_first)
{
    DeviceMessage ui = DeviceMessage::object();
    // Both branches set the same three members with the same values; only the order differs.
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

DeviceMessage make_record(const std::string &name, DeviceMessage steps)
{
    DeviceMessage record = DeviceMessage::object();
    record["name"] = name;
    record["steps"] = std::move(steps);
    return record;
}

} // namespace

PulseTestShimWorker::PulseTestShimWorker(QObject *parent) : DeviceWorker(parent), pulses_(DeviceMessage::object())
{
    register_device_message_metatype();
    // Two seeded pulses give the list and get actions something to return before any save.
    pulses_["pulse 1"] = make_record("pulse 1", DeviceMessage::parse(R"([{"mode":2,"length":200,"boost":6000},
                                                                     {"mode":1,"length":300,"current":2500}])"));
    pulses_["pulse 2"] = make_record("pulse 2", DeviceMessage::parse(R"([{"mode":0,"length":400,"pwm":32767}])"));
}

DeviceMessage PulseTestShimWorker::startup_status_payload() const
{
    DeviceMessage errors = DeviceMessage::object();
    // Each of the 13 keys gets a distinct count, 3 through 15, so every fault badge shows a
    // different number.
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
        // The timer itself is not cancelled, so this check is what makes a stop() during the delay
        // suppress the announcement.
        if (!running_)
            return;
        Q_EMIT connection_status_changed(true, kPortName, kSerialNumber);
        Q_EMIT data_received(usb_mode_screen(/*screen_first=*/false));
        // The start-up status goes out inside the pulse family, where the instrument reports test
        // status and where the main window looks for it, so the status display shows a failed test
        // with every fault badge. A message whose only member is `status` would reach nothing.
        DeviceMessage status = DeviceMessage::object();
        status["status"] = startup_status_payload();
        Q_EMIT data_received(pulse_reply(std::move(status)));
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
    // A ui member with the text usb_mode is answered with the screen report. A command may carry
    // both ui and pulse members and then gets both replies.
    if (ui != command_dict.end() && ui->is_string() && ui->get<std::string>() == "usb_mode")
        emit_later(kUiReplyDelayMs, usb_mode_screen(/*screen_first=*/true));
    const auto pulse = command_dict.find("pulse");
    if (pulse != command_dict.end() && !pulse->is_null()) {
        // The pulse member is copied into the timer, so the reply is computed when the timer
        // fires, against pulses_ as it is at that moment.
        QTimer::singleShot(kPulseReplyDelayMs, this, [this, command = *pulse] {
            const DeviceMessage reply = handle_pulse_command(command);
            // Unknown actions and malformed commands return null, and no message is sent for them.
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
    // An array is echoed back as its elements' texts; for example, [5,"a",true] becomes
    // ["5","a","true"].
    if (command.is_array()) {
        DeviceMessage texts = DeviceMessage::array();
        for (const auto &element : command)
            texts.push_back(as_text(element));
        return pulse_reply(std::move(texts));
    }
    if (!command.is_object())
        return nullptr;
    const auto action_it = command.find("action");
    if (action_it == command.end() || !action_it->is_string())
        return nullptr;
    const std::string action = action_it->get<std::string>();
    const std::string name = member_text(command, "name");

    if (action == "list") {
        DeviceMessage names = DeviceMessage::array();
        for (const auto &entry : pulses_.items())
            names.push_back(entry.key());
        return pulse_reply(std::move(names));
    }
    if (action == "get") {
        // A missing name looks up the empty key. Save refuses that name, so the lookup gives Pulse
        // not found with an empty name.
        if (!pulses_.contains(name))
            return error_reply("Pulse not found", name);
        return pulse_reply(pulses_[name]);
    }
    if (action == "save") {
        if (name.empty())
            return error_reply("Missing pulse name", "");
        const auto steps_it = command.find("steps");
        // Steps that are absent or not an array are stored as an empty list.
        DeviceMessage steps = (steps_it != command.end() && steps_it->is_array()) ? *steps_it : DeviceMessage::array();
        const std::string new_name = member_text(command, "new_name");
        // With new_name, the record moves: the old key is erased and the record is stored under
        // the new name, replacing any pulse already there. The reply still carries the old name.
        if (new_name.empty()) {
            pulses_[name] = make_record(name, std::move(steps));
        } else {
            pulses_.erase(name);
            pulses_[new_name] = make_record(new_name, std::move(steps));
        }
        DeviceMessage saved = DeviceMessage::object();
        saved["action"] = "saved";
        saved["name"] = name;
        return pulse_reply(std::move(saved));
    }
    if (action == "delete") {
        if (!pulses_.contains(name))
            return error_reply("Pulse not found", name);
        pulses_.erase(name);
        DeviceMessage deleted = DeviceMessage::object();
        deleted["action"] = "deleted";
        deleted["name"] = name;
        return pulse_reply(std::move(deleted));
    }
    // The pulse library window runs a pulse with `cycle`; it is answered like `run`.
    if (action == "run" || action == "cycle") {
        // Run and cycle leave the library unchanged and answer in the log family, not the pulse
        // family.
        DeviceMessage log = DeviceMessage::object();
        log["level"] = "info";
        log["message"] = "Pulse run command accepted by shim";
        DeviceMessage reply = DeviceMessage::object();
        reply["log"] = std::move(log);
        return reply;
    }
    return nullptr;
}
