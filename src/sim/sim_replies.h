#pragma once

#include <string>

#include "core/device_message.h"

// How the simulators read a command and word an answer, so that the demo instrument and the
// small pulse simulator answer alike where the instrument does.
namespace sim {

// A received value as the text the answers carry: texts as they are, anything else as its JSON
// form (5 -> "5", true -> "true"); an absent value is the empty text.
std::string as_text(const DeviceMessage &value);
// A member as such a text; the empty text when the member is absent.
std::string member_text(const DeviceMessage &object, const char *key);
// A number member (a whole number is cut towards zero), or the fallback when it is absent or not
// a number.
int int_member(const DeviceMessage &object, const char *key, int fallback);
double real_member(const DeviceMessage &object, const char *key, double fallback);

// {"pulse": payload}, and the library's refusal {"pulse": {"action": "error", ...}}.
DeviceMessage pulse_reply(DeviceMessage payload);
DeviceMessage pulse_error_reply(const std::string &error, const std::string &name);
// {"log": {"level": ..., "message": ...}}.
DeviceMessage log_message(const std::string &level, const std::string &text);

} // namespace sim
