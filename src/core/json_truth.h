#pragma once

#include "core/device_message.h"

// Whether a JSON value counts as "true" the way the instrument's flags are meant: true, a non-zero
// number, a non-empty text (or array, or object). false, 0, null and "" are false.
inline bool json_truth(const DeviceMessage &value)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number_integer())
        return value.get<long long>() != 0;
    if (value.is_number_unsigned())
        return value.get<unsigned long long>() != 0;
    if (value.is_number_float())
        return value.get<double>() != 0.0;
    if (value.is_string() || value.is_array() || value.is_object())
        return !value.empty() && !(value.is_string() && value.get_ref<const std::string &>().empty());
    return false;
}
