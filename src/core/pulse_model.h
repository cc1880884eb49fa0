#pragma once

// The pulse and step model shared by the step editor, the pulse library window, the pulse
// messages to and from the instrument and the pulse files. Pure logic: no widgets.

#include <QHash>
#include <QList>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

#include "core/device_message.h"

// Step modes as the instrument numbers them. 8..15 are the two-channel variants of 0..7.
enum StepModeValue : int
{
    kHighVoltagePwm = 0,
    kHighVoltageBoostCurrent = 1,
    kHighVoltageConstantCurrent = 2,
    kHighVoltageLinearSlope = 3,
    kLowVoltagePwm = 4,
    kLowVoltageBoostCurrent = 5,
    kLowVoltageConstantCurrent = 6,
    kLowVoltageLinearSlope = 7,
    kHighVoltagePwm2ch = 8,
    kHighVoltageBoostCurrent2ch = 9,
    kHighVoltageConstantCurrent2ch = 10,
    kHighVoltageLinearSlope2ch = 11,
    kLowVoltagePwm2ch = 12,
    kLowVoltageBoostCurrent2ch = 13,
    kLowVoltageConstantCurrent2ch = 14,
    kLowVoltageLinearSlope2ch = 15,
    kMeasureHighVoltage = 16,
    kMeasureLowVoltage = 17,
};

inline constexpr int kModePwm = 0;
inline constexpr int kModeHighVoltageBoost = 1;
inline constexpr int kModeHighVoltageConstantCurrent = 2;
inline constexpr int kModeLowVoltageBoost = 5;
inline constexpr int kModeLowVoltageConstantCurrent = 6;
inline constexpr int kModeDebug = 16;

inline const QSet<int> kPwmModes = {kHighVoltagePwm, kLowVoltagePwm, kHighVoltagePwm2ch, kLowVoltagePwm2ch};
inline const QMap<int, int> kTo2chMode = {{0, 8}, {1, 9}, {2, 10}, {3, 11}, {4, 12}, {5, 13}, {6, 14}, {7, 15}};
inline const QMap<int, int> kFrom2chMode = {{8, 0}, {9, 1}, {10, 2}, {11, 3}, {12, 4}, {13, 5}, {14, 6}, {15, 7}};

inline constexpr int kMaxPulses = 30;
inline constexpr int kMaxPulseNameLength = 14;
inline constexpr int kMaxSteps = 6;
inline constexpr int kMaxStepTimeUs = 130000;
inline constexpr int kMaxTotalTimeUs = 130000;
inline constexpr int kPulseProcessingTimeUs = 1200;
inline constexpr double kMaxCurrentA = 30.0;
inline constexpr double kMaxPwmPercent = 100.0;
// A raw duty count of this value is 100 %.
inline constexpr double kPwmRawFullScale = 62500.0;
inline constexpr int kMinPpm = 60;
inline constexpr int kMaxPpm = 5000;

// The step as the editor and the in-memory record hold it: all four members, whatever the mode.
struct EditorStep
{
    int mode = kLowVoltageConstantCurrent;
    int length = 100;
    double pwm = 0.0;
    double current = 0.0;
    // The step exactly as the instrument (or a pulse file) gave it, kept for a step the editor
    // cannot show (a mode it does not offer, a length outside its range), for one in a
    // two-channel mode and for one with members the editor does not know. Such a step is sent
    // and written back in this form until the user changes it. Null for every other step.
    DeviceMessage original;

    bool operator==(const EditorStep &) const = default;
};

// One pulse of the library window's working copy.
struct PulseRecord
{
    using Id = std::uint64_t;

    // Who the record is while the library holds it, whatever its name becomes: what is on its way
    // for it follows this, never the name. 0 until the library takes the record in.
    Id id = 0;
    QString name;
    QList<EditorStep> steps;
    bool loaded_from_device = false;
    bool ever_saved_to_device = false;
    bool is_modified = false;
    bool is_new = false;
    QString old_name;
    // The steps exactly as they came, when the editor cannot hold all of them (more than it
    // shows, one it cannot read, or none): such a pulse is shown read-only and is saved and
    // exported in this form, never cut short nor filled with made-up steps. Null otherwise.
    DeviceMessage whole_steps;

    bool operator==(const PulseRecord &) const = default;
    bool kept_whole() const { return !whole_steps.is_null(); }

    // The flag sets of the events that create or settle a record.
    static PulseRecord from_device_name(const QString &name);
    static PulseRecord added_in_window(const QString &name);
    static PulseRecord imported(const QString &name, const QList<EditorStep> &steps, bool name_was_new);
    void mark_clean();
    void mark_edited() { is_modified = true; }
    // Renames. A pulse the instrument holds remembers the name it holds it under, so that its
    // save renames that pulse; one the instrument has never stored has no such name, or its first
    // save would rename whatever other pulse happens to carry its former name.
    void rename(const QString &new_name);
    // The name the instrument holds this pulse under, if it holds it at all.
    QString instrument_name() const { return old_name.isEmpty() ? name : old_name; }
};

using PulseMap = QHash<QString, PulseRecord>;

// Reading values received from the instrument or a file. A value that cannot be read gives
// nothing; callers decide the fallback.
std::optional<double> read_real(const DeviceMessage &value);
std::optional<int> read_int(const DeviceMessage &value);
// A name member as text: a string as it is, a number in its decimal form, anything else empty.
QString json_to_text(const DeviceMessage &value);

bool is_pwm_mode(int mode);
// Whether the step editor offers a mode (the single-channel modes, Debug only in service mode),
// and whether it can show a step at all; a step it cannot show is shown read-only and kept.
bool editor_offers_mode(int mode, bool allow_debug);
bool editor_can_show(const EditorStep &step, bool allow_debug);
bool is_pwm_mode(const DeviceMessage &mode);
int to_2ch_mode(int mode);
int to_single_channel_mode(int mode);
double coerce_percent_from_device(const DeviceMessage &value);
double coerce_current_from_device(const DeviceMessage &value);

DeviceMessage ui_step_to_device(const EditorStep &step, bool voltage_graph = false);
// A step as a run sends it. `two_channel` unset: as it came (a kept step as kept, any other in its
// single-channel mode); true or false: the "Voltage Graph" choice, which sets the channel variant
// of every step the editor can show and keeps the rest of a kept step.
DeviceMessage step_for_run(const EditorStep &step, std::optional<bool> two_channel);
// A device step whose mode or length is present but not a whole number, or which is not an
// object at all, cannot be trusted and gives nothing: the caller skips it.
std::optional<EditorStep> device_step_to_ui(const DeviceMessage &step);
// The first kMaxSteps readable steps of a received `steps` array (unreadable ones skipped).
QList<EditorStep> steps_from_device(const DeviceMessage &steps);

// Whether the editor can hold all of a received `steps` member, and if not, why.
enum class StepsFit
{
    Whole,
    TooMany,
    Unreadable, // a step, or the member itself, is not what a step list holds
    None,
};
StepsFit steps_fit(const DeviceMessage &steps);
// Fills a record's steps from a received `steps` member, keeping it whole where it does not fit.
void take_received_steps(PulseRecord &record, const DeviceMessage &steps);
// The steps as a save or a pulse file carries them.
DeviceMessage device_steps(const PulseRecord &record);

EditorStep default_step(int index);
// A name is taken while a record carries it, while a record renamed here and not yet saved is
// still held by the instrument under it, or while it is `reserved` (a save under it is on its
// way): a new pulse under that name would overwrite another one on the instrument.
bool pulse_name_taken(const PulseMap &pulses, const QString &name, const QSet<QString> &reserved = {});
std::optional<QString> next_available_pulse_name(const PulseMap &pulses, const QSet<QString> &reserved = {});
// A free name for a pulse of this program that has to give its name up: the next free default
// name for a default one, else the name with " 2", " 3", ... (shortened to fit).
QString free_name_like(const QString &name, const QSet<QString> &taken);
// Whether a pulse may be run or saved as the editor holds it. A pulse kept whole is not: what
// the editor cannot read cannot be checked.
bool pulse_is_valid(const PulseRecord &record, std::optional<int> ppm = std::nullopt);
// Valid, or kept whole: a pulse kept whole is saved as it came (to be renamed, for one).
bool pulse_can_be_saved(const PulseRecord &record);
// The longest pulse (sum of step lengths) allowed at a rate, or without one.
std::int64_t max_total_time_us(std::optional<int> ppm);

// A pulse name a technician may give: after trimming, 1..14 ASCII letters, digits or spaces.
bool is_valid_pulse_name(const QString &trimmed_name);
bool has_only_name_characters(const QString &text);
// A name as the instrument may list it: anything printable, in any alphabet, spaces included.
bool is_listable_name(const QString &name);

// The editors show a duty with one decimal and a current with two. A shown step that equals the
// record's step at that precision is the record's step, merely displayed: keeping the record's
// finer values stops a pulse from changing just because it was looked at.
inline constexpr int kPwmDecimals = 1;
inline constexpr int kCurrentDecimals = 2;
double round_to_decimals(double value, int decimals);
bool shown_step_matches(const EditorStep &shown, const EditorStep &stored);
// A changed step as the editor shows it, keeping of a step kept as it came what the editor does
// not show (its channel, members this program does not know).
EditorStep with_kept_members(const EditorStep &stored, const EditorStep &shown);
// Merges the steps the editors show into the record's steps; true when anything really changed.
bool merge_shown_steps(QList<EditorStep> &stored, const QList<EditorStep> &shown);

// Moves a step; false (nothing done) when either index lies outside the steps.
bool swap_steps(QList<EditorStep> &steps, int from, int to);
