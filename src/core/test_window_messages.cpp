/*
 * Builds the JSON messages the cycle-test and AHE windows send, and reads test parameters back
 * from the instrument's replies. Outgoing reals pass through round_one_decimal before they are
 * stored. Incoming members go through real_member or integer_member, which give the caller's
 * default for anything missing or not a number. opening_request chooses between a plain status
 * query, a screen switch with a query, or nothing. The status helpers then read the pulse state
 * that comes back.
 */
#include "core/test_window_messages.h"

#include <cmath>
#include <limits>

namespace test_window_messages {

namespace {

// Accepts any JSON number, integer or real. A missing key, or a string, bool, null or object,
// gives the fallback.
double real_member(const DeviceMessage &reply, const char *key, double fallback)
{
    const auto it = reply.find(key);
    if (it == reply.end() || !it->is_number())
        return fallback;
    return it->get<double>();
}

// Integers from the instrument are rounded and kept inside int so that a wild value cannot
// overflow; the field clamps to its own range afterwards.
int integer_member(const DeviceMessage &reply, const char *key, int fallback)
{
    const auto it = reply.find(key);
    if (it == reply.end() || !it->is_number())
        return fallback;
    // Integers are read at their own width rather than through double, so large 64-bit values
    // clamp exactly instead of losing precision first.
    if (it->is_number_integer()) {
        // An unsigned value cannot be below zero, so only the upper bound is checked; for example,
        // 5000000000 becomes INT_MAX.
        if (it->is_number_unsigned()) {
            const auto value = it->get<std::uint64_t>();
            return value > static_cast<std::uint64_t>(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max()
                                                                                       : static_cast<int>(value);
        }
        const auto value = it->get<std::int64_t>();
        if (value > std::numeric_limits<int>::max())
            return std::numeric_limits<int>::max();
        if (value < std::numeric_limits<int>::min())
            return std::numeric_limits<int>::min();
        return static_cast<int>(value);
    }
    // A real is rounded half away from zero before it is clamped, so 2.5 gives 3 and -2.5 gives
    // -3.
    const double value = std::round(it->get<double>());
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

} // namespace

double round_one_decimal(double value)
{
    // Scales by ten, rounds half away from zero and scales back: 1.25 becomes 12.5, then 13, then
    // 1.3, and -1.25 becomes -1.3. The result is the nearest double, not an exact decimal.
    return std::round(value * 10.0) / 10.0;
}

DeviceMessage cycle_test_parameter_message(const CycleTestParameters &parameters)
{
    DeviceMessage values = DeviceMessage::object();
    // The currents are rounded to one decimal, while the integer length, count and ppm are sent
    // unchanged.
    values["boost"] = round_one_decimal(parameters.boost_current);
    values["hold"] = round_one_decimal(parameters.hold_current);
    values["length"] = parameters.time_us;
    values["count"] = parameters.pulse_count;
    values["ppm"] = parameters.ppm;
    DeviceMessage message = DeviceMessage::object();
    message["cycle_test"] = std::move(values);
    return message;
}

DeviceMessage ahe_parameter_message(const AheTestParameters &parameters)
{
    DeviceMessage values = DeviceMessage::object();
    values["current"] = round_one_decimal(parameters.current);
    values["slope"] = round_one_decimal(parameters.slope_pct);
    // Unlike the cycle test's length, the AHE length is a real in seconds, so it is rounded too.
    values["length"] = round_one_decimal(parameters.time_s);
    DeviceMessage message = DeviceMessage::object();
    message["ahe"] = std::move(values);
    return message;
}

CycleTestParameters cycle_test_parameters_from_reply(const DeviceMessage &reply)
{
    // A reply that is not an object gives a default-constructed struct rather than going through
    // the per-member defaults below.
    if (!reply.is_object())
        return {};
    return CycleTestParameters{
        real_member(reply, "boost", kDefaultBoostCurrentA), real_member(reply, "hold", kDefaultHoldCurrentA),
        integer_member(reply, "length", kDefaultTimeUs),    integer_member(reply, "count", kDefaultPulseCount),
        integer_member(reply, "ppm", kDefaultPpm),
    };
}

AheTestParameters ahe_parameters_from_reply(const DeviceMessage &reply)
{
    if (!reply.is_object())
        return {};
    // The struct is filled in its declaration order (current, time, slope), not in the wire's key
    // order; the wire key "length" fills the time.
    return AheTestParameters{
        real_member(reply, "current", kDefaultAheCurrentA),
        real_member(reply, "length", kDefaultAheTimeS),
        real_member(reply, "slope", kDefaultAheSlopePct),
    };
}

std::optional<DeviceMessage> opening_request(const char *family, const QString &screen, bool connected,
                                             const QString &active_screen, bool safe_to_switch)
{
    // Without a connection nothing is sent, even when the screens already match.
    if (!connected)
        return std::nullopt;
    DeviceMessage message = DeviceMessage::object();
    // When the instrument already shows this screen, a status query is enough, so safe_to_switch
    // is not consulted.
    if (active_screen == screen) {
        message[family] = "status";
        return message;
    }
    // When switching is not allowed, the result is empty rather than a status query aimed at
    // another screen.
    if (!safe_to_switch)
        return std::nullopt;
    // The screen switch and the status query go in one object, so they travel as a single message.
    message["ui"] = {{"screen", screen.toStdString()}};
    message[family] = "status";
    return message;
}

DeviceMessage start_message(const char *family)
{
    DeviceMessage message = DeviceMessage::object();
    message[family] = "start";
    return message;
}

DeviceMessage pulse_stop_message()
{
    DeviceMessage message = DeviceMessage::object();
    message["pulse"] = {{"action", "stop"}};
    return message;
}

DeviceMessage main_screen_message()
{
    DeviceMessage message = DeviceMessage::object();
    message["ui"] = {{"screen", "main"}};
    return message;
}

bool status_shows_running(const PulseStatusRecord &status)
{
    // An empty state counts as running here. status_in_progress below treats the same empty state
    // as not running.
    return status.state.isEmpty() || status.state == QLatin1String("in_progress");
}

bool status_in_progress(const PulseStatusRecord &status)
{
    return status.state == QLatin1String("in_progress");
}

std::optional<bool> running_from_embedded_status(const DeviceMessage &reply)
{
    if (!reply.is_object())
        return std::nullopt;
    const auto pulse = reply.find("pulse");
    if (pulse == reply.end() || !pulse->is_object())
        return std::nullopt;
    const auto status = pulse->find("status");
    if (status == pulse->end())
        return std::nullopt;
    // A status member that exists but is not an object reports not running. A missing status gives
    // empty.
    if (!status->is_object())
        return false;
    const auto state = status->find("state");
    // A missing state, a state that is not a string, or any state other than the exact
    // "in_progress" gives false.
    return state != status->end() && state->is_string() && state->get<std::string>() == "in_progress";
}

} // namespace test_window_messages
