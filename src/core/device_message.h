#pragma once

#include <QMetaType>
#include <nlohmann/json.hpp>

// One JSON object per line on the wire. Member order matters (the instrument, config.json,
// raw data and pulse files all keep it), so every JSON value in the program is ordered_json.
using DeviceMessage = nlohmann::ordered_json;

Q_DECLARE_METATYPE(DeviceMessage)

// Registers DeviceMessage for queued signals; call once at start-up (idempotent).
void register_device_message_metatype();
