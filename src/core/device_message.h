#pragma once

#include <QMetaType>
#include <nlohmann/json.hpp>

QT_BEGIN_NAMESPACE
class QDebug;
QT_END_NAMESPACE

// One JSON object per line on the wire. Member order matters (the instrument, config.json,
// raw data and pulse files all keep it), so every JSON value in the program is ordered_json.
using DeviceMessage = nlohmann::ordered_json;

// A JSON value converts implicitly to almost anything, so asking whether QDebug can print one
// would weigh every operator<< QDebug has against that conversion; on Windows one of them takes
// a Win32 MSG that Qt leaves incomplete, and weighing it fails the build. No QDebug operator
// takes a JSON value, so the metatype is told so and never asks.
QT_BEGIN_NAMESPACE
template <> struct QTypeTraits::has_ostream_operator<QDebug, DeviceMessage> : std::false_type
{
};
QT_END_NAMESPACE

Q_DECLARE_METATYPE(DeviceMessage)

// Registers DeviceMessage for queued signals; call once at start-up (idempotent).
void register_device_message_metatype();
