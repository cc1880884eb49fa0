#pragma once

#include <QString>
#include <optional>
#include <string>

#include "core/device_message.h"

// The message families the instrument sends unasked, and the typed values they decode to. Their
// names and members are written here and nowhere else, so a renamed member is one edit. Each
// decoder reads a member only when it has the type the area used to accept, and falls back the
// same way: a family that is not an object decodes to nothing.
namespace protocol {

inline constexpr const char *kScreenFamily = "ui";
inline constexpr const char *kCaptureFamily = "capture";
inline constexpr const char *kSystemFamily = "system";
inline constexpr const char *kLogFamily = "log";
inline constexpr const char *kSettingsFamily = "settings";
inline constexpr const char *kPulseFamily = "pulse";

// The instrument's values are shown as it sent them: texts as they are, anything else in its
// compact JSON form.
QString value_text(const DeviceMessage &value);

// Which of the keypad's keys the instrument shows pressed; a key it did not mention keeps its look.
struct KeyHighlights
{
    std::optional<bool> up;
    std::optional<bool> down;
    std::optional<bool> back;
    std::optional<bool> enter;
    std::optional<bool> start;
};

// A screen report, with or without a frame.
struct ScreenUpdate
{
    std::optional<QString> mode;
    std::optional<bool> safe_to_switch;
    std::optional<QString> screen;
    KeyHighlights keys;
    // A frame member of any type shows that frames are coming, even one that cannot be drawn.
    bool frame_announced = false;
    // The frame's hex text, when it is text; its length is the mirror's to judge.
    std::optional<std::string> frame_hex;
};

struct SystemStatus
{
    std::optional<QString> firmware;
    std::optional<QString> hardware;
};

struct LogEntry
{
    QString level;
    QString message;
};

std::optional<ScreenUpdate> decode_screen(const DeviceMessage &family);
std::optional<SystemStatus> decode_system_status(const DeviceMessage &family);
// Only an entry with both a level and a message.
std::optional<LogEntry> decode_log_entry(const DeviceMessage &family);
std::optional<QString> decode_logging_level(const DeviceMessage &family);
// The pulse status inside a pulse message, as the status model reads it; a pulse message without
// one (a library answer) has none.
std::optional<DeviceMessage> decode_pulse_status(const DeviceMessage &family);

} // namespace protocol
