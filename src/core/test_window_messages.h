#pragma once

#include <QString>
#include <optional>

#include "core/device_message.h"
#include "core/pulse_status_record.h"
#include "core/runtime_settings.h"

// The device messages of the cycle_test and ahe families and the rules that pick them, free of
// widgets so they are tested without a window.
namespace test_window_messages {

// Reals on the wire carry one decimal.
double round_one_decimal(double value);

// {"cycle_test": {"boost", "hold", "length", "count", "ppm"}}
DeviceMessage cycle_test_parameter_message(const CycleTestParameters &parameters);
// {"ahe": {"current", "slope", "length"}}
DeviceMessage ahe_parameter_message(const AheTestParameters &parameters);

// The instrument's reply (the value of the family's key); a member that is missing or not a
// number takes its default. Values are not clamped here: the fields do that.
CycleTestParameters cycle_test_parameters_from_reply(const DeviceMessage &reply);
AheTestParameters ahe_parameters_from_reply(const DeviceMessage &reply);

// What to send when a test window is shown: {family: "status"} when the instrument already shows
// the test's screen, {"ui": {"screen": screen}, family: "status"} when it may be switched, and
// nothing otherwise (also nothing without a connection).
std::optional<DeviceMessage> opening_request(const char *family, const QString &screen, bool connected,
                                             const QString &active_screen, bool safe_to_switch);

DeviceMessage start_message(const char *family);
DeviceMessage pulse_stop_message();
DeviceMessage main_screen_message();

// The start/stop button's look on building and retranslating: running unless the last status
// names a state other than "in_progress".
bool status_shows_running(const PulseStatusRecord &status);
// A test counts as in progress only when the state says so (AHE closing rule).
bool status_in_progress(const PulseStatusRecord &status);

// The pulse status that an `ahe` reply may carry ({"pulse": {"status": {...}}}): running exactly
// when its state is "in_progress"; nothing when the reply carries no such status.
std::optional<bool> running_from_embedded_status(const DeviceMessage &reply);

} // namespace test_window_messages
