#include "core/protocol.h"

namespace protocol {
namespace {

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

} // namespace protocol
