/*
 * Helpers that read values out of a received command and word the simulators' replies. The readers
 * return empty text or a caller-given fallback for absent members instead of throwing. Each reply
 * builder wraps its payload in a one-member object named after its message family.
 */
#include "sim/sim_replies.h"

namespace sim {

std::string as_text(const DeviceMessage &value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return {};
    // Other values are dumped compact, with no indentation. With the replace handler, invalid
    // UTF-8 inside strings becomes a replacement character instead of throwing.
    return value.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

std::string member_text(const DeviceMessage &object, const char *key)
{
    const auto it = object.find(key);
    return it == object.end() ? std::string() : as_text(*it);
}

int int_member(const DeviceMessage &object, const char *key, int fallback)
{
    const auto it = object.find(key);
    // The value is read as a double and then cut: 2.9 gives 2 and -2.9 gives -2. A text such as
    // "5" is not a number, so it yields the fallback.
    return it != object.end() && it->is_number() ? static_cast<int>(it->get<double>()) : fallback;
}

double real_member(const DeviceMessage &object, const char *key, double fallback)
{
    const auto it = object.find(key);
    return it != object.end() && it->is_number() ? it->get<double>() : fallback;
}

DeviceMessage pulse_reply(DeviceMessage payload)
{
    DeviceMessage reply = DeviceMessage::object();
    reply["pulse"] = std::move(payload);
    return reply;
}

DeviceMessage pulse_error_reply(const std::string &error, const std::string &name)
{
    DeviceMessage payload = DeviceMessage::object();
    payload["action"] = "error";
    payload["error"] = error;
    payload["name"] = name;
    return pulse_reply(std::move(payload));
}

DeviceMessage log_message(const std::string &level, const std::string &text)
{
    DeviceMessage entry = DeviceMessage::object();
    entry["level"] = level;
    entry["message"] = text;
    DeviceMessage message = DeviceMessage::object();
    message["log"] = std::move(entry);
    return message;
}

} // namespace sim
