#pragma once

#include <QMetaType>
#include <nlohmann/json.hpp>
#ifdef Q_OS_WIN
// QDebug declares its operator<< for the Win32 MSG with MSG left incomplete; registering the
// metatype asks whether a JSON value converts to MSG, which needs the complete type.
#include <windows.h>
#endif

// One JSON object per line on the wire. Member order matters (the instrument, config.json,
// raw data and pulse files all keep it), so every JSON value in the program is ordered_json.
using DeviceMessage = nlohmann::ordered_json;

Q_DECLARE_METATYPE(DeviceMessage)

// Registers DeviceMessage for queued signals; call once at start-up (idempotent).
void register_device_message_metatype();
