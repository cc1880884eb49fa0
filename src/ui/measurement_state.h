#pragma once

#include "comms/device_message.h"

// The last measured values, stored exactly as the instrument sent them (a number, a numeric text
// or anything else), or "-" while nothing is known.
struct MeasurementState
{
    DeviceMessage resistance = "-";
    DeviceMessage inductance = "-";
    DeviceMessage type = "-";
    DeviceMessage opening_current = "-";
    DeviceMessage opening_time = "-";
};
