#pragma once

#include <cmath>
#include <optional>
#include <string>

#include "core/core_log.h"
#include "core/device_message.h"

// The last measured values, stored exactly as the instrument sent them (a number, a numeric text
// or anything else), or "-" while nothing is known. The instrument's keys carry spaces
// ("opening current"); field() maps them to the members.
struct MeasurementState
{
    DeviceMessage resistance = "-";
    DeviceMessage inductance = "-";
    DeviceMessage type = "-";
    DeviceMessage opening_current = "-";
    DeviceMessage opening_time = "-";

    DeviceMessage *field(const std::string &device_key)
    {
        if (device_key == "resistance")
            return &resistance;
        if (device_key == "inductance")
            return &inductance;
        if (device_key == "type")
            return &type;
        if (device_key == "opening current")
            return &opening_current;
        if (device_key == "opening time")
            return &opening_time;
        return nullptr;
    }
};

// The value to keep for a field the instrument reported. An opening current or time of zero says
// that no opening was seen (an AHE run, a resistor, a coil that does not open), not that the
// injector opened at once: nothing is known then, and no zero may pass for a measurement.
inline DeviceMessage reported_measurement(const std::string &device_key, const DeviceMessage &value)
{
    if (device_key != "opening current" && device_key != "opening time")
        return value;
    double number = std::nan("");
    if (value.is_number())
        number = value.get<double>();
    else if (value.is_string())
        try {
            std::size_t used = 0;
            const std::string text = value.get<std::string>();
            number = std::stod(text, &used);
            if (text.find_first_not_of(" \t", used) != std::string::npos)
                number = std::nan("");
        } catch (const std::exception &error) {
            // Not a number (or out of range): kept as the instrument sent it, which is no zero.
            qCDebug(lcCore, "The %s \"%s\" is no number (%s); it is kept as it came", device_key.c_str(),
                    value.get_ref<const std::string &>().c_str(), error.what());
        }
    return number == 0.0 ? DeviceMessage("-") : value;
}
