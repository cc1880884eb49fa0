#pragma once

#include <QList>
#include <QString>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/device_message.h"
#include "core/measurement_state.h"
#include "core/runtime_settings.h"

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
inline constexpr const char *kMeasurementFamily = "injector";
inline constexpr const char *kCycleTestFamily = "cycle_test";
inline constexpr const char *kAheFamily = "ahe";
inline constexpr const char *kResistanceFamily = "dcr";
// The power rails; each name is both the measurement asked for and the family of its answer.
inline constexpr const char *kRailFamilies[] = {"14v_rail", "60v_rail"};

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

// The values one measurement message reported, each as the instrument sent it (an opening of
// zero already read as unknown); a value it did not mention is not in the list.
struct MeasurementUpdate
{
    std::vector<std::pair<std::string, DeviceMessage>> values; // device key, value
    // The state once these values are taken in.
    MeasurementState applied_to(MeasurementState state) const;
};

// A power rail's measurement. A reply whose voltage or time is not a number is of no use and is
// not decoded at all.
struct RailReading
{
    bool valid = false; // only an explicit true is the instrument's pass
    std::optional<double> millivolts;
    std::optional<QString> time_us; // as the instrument wrote the number
};

// The resistance detector's reading.
struct ResistanceReading
{
    std::optional<std::string> state; // when it is a text: "injector", "open", "short", ...
    std::optional<double> ohms;       // when it is a number
    QString ohms_text;                // the number as the instrument wrote it
};

// What the self-diagnosis listens to in one message: the keys the instrument reports (any value,
// read as the instrument's flags are meant), the power rails' measurements and the resistance
// detector's reading.
struct DiagnosticReport
{
    std::map<std::string, bool> keys; // "up", "down", "back", "enter", "start" -> pressed
    std::map<std::string, RailReading> rails;
    std::optional<ResistanceReading> resistance;
};

// The instrument's settings as one answer reported them: each known setting that came as a
// number (or a numeric text), by its name. An answer with none of them is still an answer.
struct SettingsReport
{
    QList<std::pair<QString, double>> values;
};

// An AHE answer: its parameters, and whether a test runs when it says so.
struct AheReport
{
    AheTestParameters parameters;
    std::optional<bool> running;
};

std::optional<ScreenUpdate> decode_screen(const DeviceMessage &family);
std::optional<SystemStatus> decode_system_status(const DeviceMessage &family);
// Only an entry with both a level and a message.
std::optional<LogEntry> decode_log_entry(const DeviceMessage &family);
std::optional<QString> decode_logging_level(const DeviceMessage &family);
// The pulse status inside a pulse message, as the status model reads it; a pulse message without
// one (a library answer) has none.
std::optional<DeviceMessage> decode_pulse_status(const DeviceMessage &family);
// Only an object; it may report no value at all.
std::optional<MeasurementUpdate> decode_measurement(const DeviceMessage &family);
// The whole message; a message without any of these families gives an empty report.
DiagnosticReport decode_diagnostic_report(const DeviceMessage &message);
// Answers to "status" and "get": the family's member of the whole message, when it is an object
// (a member missing from it, or not a number, takes its default; settings that are not numbers
// are left out).
std::optional<CycleTestParameters> decode_cycle_test_parameters(const DeviceMessage &message);
std::optional<AheReport> decode_ahe_parameters(const DeviceMessage &message);
std::optional<SettingsReport> decode_settings_report(const DeviceMessage &message);

} // namespace protocol
