#pragma once

#include <optional>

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
