/*
 * Decodes the instrument's JSON messages into typed updates. Each decoder takes either a family's
 * object or a whole message. When the expected object is absent, most decoders return nothing and
 * decode_diagnostic_report returns an empty report. Members of the wrong type are usually left
 * empty rather than failing the decode. Measurement values go through reported_measurement, so a
 * zero opening current or time becomes "-", and applied_to copies them onto a state. The
 * cycle-test, AHE and settings decoders hand their family to test_window_messages or
 * instrument_settings.
 */
#include "core/protocol.h"

#include "core/json_truth.h"
#include "core/instrument_settings.h"
#include "core/number_text.h"
#include "core/test_window_messages.h"

namespace protocol {
namespace {

// A missing member and a non-boolean one both give nothing, so a text such as "true" is not read
// as a flag.
std::optional<bool> flag(const DeviceMessage &object, const char *member)
{
    const auto found = object.find(member);
    if (found == object.end() || !found->is_boolean())
        return std::nullopt;
    return found->get<bool>();
}

std::optional<QString> text(const DeviceMessage &object, const char *member)
{
    const auto found = object.find(member);
    if (found == object.end() || !found->is_string())
        return std::nullopt;
    return QString::fromStdString(found->get_ref<const std::string &>());
}

// The family's member of a whole message, when it is an object.
const DeviceMessage *object_member(const DeviceMessage &message, const char *family)
{
    if (!message.is_object())
        return nullptr;
    const auto member = message.find(family);
    // The returned pointer points into `message` and is valid only as long as that message lives
    // and is not changed.
    return member != message.end() && member->is_object() ? &*member : nullptr;
}

// Any value the member holds, in its shown form.
std::optional<QString> any_text(const DeviceMessage &object, const char *member)
{
    const auto found = object.find(member);
    if (found == object.end())
        return std::nullopt;
    return value_text(*found);
}

} // namespace

QString value_text(const DeviceMessage &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get_ref<const std::string &>());
    // Strings are taken without their quotes; any other value is written as its dumped JSON text
    // without indentation, e.g. 12 gives "12" and true gives "true".
    return QString::fromStdString(value.dump(-1, ' ', true));
}

std::optional<ScreenUpdate> decode_screen(const DeviceMessage &family)
{
    if (!family.is_object())
        return std::nullopt;
    ScreenUpdate update;
    update.mode = text(family, "mode");
    update.safe_to_switch = flag(family, "safe");
    update.screen = text(family, "screen");
    update.keys = {flag(family, "up"), flag(family, "down"), flag(family, "back"), flag(family, "enter"),
                   flag(family, "start")};
    const auto frame = family.find("frame");
    // Set whenever the member exists, even when it is not a string, while frame_hex is filled only
    // for a string; a caller can thus tell a missing frame from one that is present but unusable.
    update.frame_announced = frame != family.end();
    if (update.frame_announced && frame->is_string())
        update.frame_hex = frame->get<std::string>();
    return update;
}

std::optional<SystemStatus> decode_system_status(const DeviceMessage &family)
{
    if (!family.is_object())
        return std::nullopt;
    return SystemStatus{any_text(family, "firmware"), any_text(family, "hardware")};
}

std::optional<LogEntry> decode_log_entry(const DeviceMessage &family)
{
    if (!family.is_object())
        return std::nullopt;
    const auto level = any_text(family, "level");
    const auto message = any_text(family, "message");
    if (!level || !message)
        return std::nullopt;
    return LogEntry{*level, *message};
}

std::optional<QString> decode_logging_level(const DeviceMessage &family)
{
    if (!family.is_object())
        return std::nullopt;
    return any_text(family, "logging_level");
}

std::optional<DeviceMessage> decode_pulse_status(const DeviceMessage &family)
{
    if (!family.is_object())
        return std::nullopt;
    const auto status = family.find("status");
    if (status == family.end() || !status->is_object())
        return std::nullopt;
    return *status;
}

std::optional<MeasurementUpdate> decode_measurement(const DeviceMessage &family)
{
    if (!family.is_object())
        return std::nullopt;
    MeasurementUpdate update;
    // Only these five keys are read, so every stored key is one that MeasurementState::field
    // knows; other members are ignored.
    for (const char *key : {"resistance", "inductance", "type", "opening current", "opening time"}) {
        const auto value = family.find(key);
        if (value != family.end())
            update.values.emplace_back(key, reported_measurement(key, *value));
    }
    return update;
}

MeasurementState MeasurementUpdate::applied_to(MeasurementState state) const
{
    // Keys without a matching field are skipped, and fields the update does not mention keep their
    // earlier values.
    for (const auto &[key, value] : values)
        if (DeviceMessage *field = state.field(key))
            *field = value;
    return state;
}

DiagnosticReport decode_diagnostic_report(const DeviceMessage &message)
{
    DiagnosticReport report;
    if (!message.is_object())
        return report;
    // Each key present is recorded even when it is not a boolean; its truth is decided by
    // json_truth.
    if (const auto screen = message.find(kScreenFamily); screen != message.end() && screen->is_object())
        for (const char *key : {"up", "down", "back", "enter", "start"})
            if (const auto value = screen->find(key); value != screen->end())
                report.keys[key] = json_truth(*value);
    for (const char *rail : kRailFamilies) {
        const auto reply = message.find(rail);
        if (reply == message.end() || !reply->is_object())
            continue;
        const auto valid = reply->find("valid");
        const auto voltage = reply->find("voltage");
        const auto time = reply->find("time_us");
        // A rail whose voltage or time_us is present but not a number is dropped entirely; a
        // missing one only leaves that field at its default.
        if ((voltage != reply->end() && !voltage->is_number()) || (time != reply->end() && !time->is_number()))
            continue;
        RailReading reading;
        // Counts as valid only when "valid" is the boolean true.
        reading.valid = valid != reply->end() && valid->is_boolean() && valid->get<bool>();
        if (voltage != reply->end())
            reading.millivolts = voltage->get<double>();
        // Kept as text, so an integer time such as 250 is shown as "250" rather than "250.0".
        if (time != reply->end())
            reading.time_us = json_number_text(*time);
        report.rails[rail] = reading;
    }
    if (const auto dcr = message.find(kResistanceFamily); dcr != message.end() && dcr->is_object()) {
        ResistanceReading reading;
        if (const auto state = dcr->find("state"); state != dcr->end() && state->is_string())
            reading.state = state->get<std::string>();
        // The ohms value and its text are set only for a number; the state is set only for a
        // string.
        if (const auto ohms = dcr->find("resistance"); ohms != dcr->end() && ohms->is_number()) {
            reading.ohms = ohms->get<double>();
            reading.ohms_text = json_number_text(*ohms);
        }
        report.resistance = reading;
    }
    return report;
}

std::optional<CycleTestParameters> decode_cycle_test_parameters(const DeviceMessage &message)
{
    // object_member requires both the message and its family member to be objects.
    if (const DeviceMessage *family = object_member(message, kCycleTestFamily))
        return test_window_messages::cycle_test_parameters_from_reply(*family);
    return std::nullopt;
}

std::optional<AheReport> decode_ahe_parameters(const DeviceMessage &message)
{
    if (const DeviceMessage *family = object_member(message, kAheFamily))
        return AheReport{test_window_messages::ahe_parameters_from_reply(*family),
                         test_window_messages::running_from_embedded_status(*family)};
    return std::nullopt;
}

std::optional<SettingsReport> decode_settings_report(const DeviceMessage &message)
{
    const DeviceMessage *family = object_member(message, kSettingsFamily);
    if (!family)
        return std::nullopt;
    SettingsReport report;
    for (const char *key : instrument_settings::kKeys)
        if (const auto value = family->find(key); value != family->end())
            if (const auto number = instrument_settings::read_number(*value))
                report.values.append({QString::fromLatin1(key), *number});
    return report;
}

} // namespace protocol
