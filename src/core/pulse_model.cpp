/*
 * Converts pulse steps between the instrument's JSON messages and the editor's EditorStep form,
 * and tracks each PulseRecord's save and rename state. Received steps pass through read_int,
 * read_real and device_step_to_ui. A step the editor cannot reproduce exactly keeps its received
 * message in original, which ui_step_to_device and step_for_run send back. A received steps list
 * that does not fit is stored in whole_steps, and device_steps returns it unchanged.
 * merge_shown_steps folds editor values back into a record, ignoring differences that display
 * rounding hides.
 */
#include "core/pulse_model.h"

#include <QLocale>
#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <limits>

// A record for a name the instrument lists. Steps stay empty and loaded_from_device stays false:
// the instrument holds the pulse, but this record has not taken its steps in yet.
PulseRecord PulseRecord::from_device_name(const QString &name)
{
    PulseRecord r;
    r.name = name;
    r.ever_saved_to_device = true;
    return r;
}

PulseRecord PulseRecord::added_in_window(const QString &name)
{
    PulseRecord r;
    r.name = name;
    // A pulse made here starts with one step, default_step(0). It counts as loaded because there
    // is nothing on the instrument to read for it. is_new keeps rename from recording an
    // instrument name for it.
    r.steps = {default_step(0)};
    r.loaded_from_device = true;
    r.is_modified = true;
    r.is_new = true;
    return r;
}

PulseRecord PulseRecord::imported(const QString &name, const QList<EditorStep> &steps, bool name_was_new)
{
    PulseRecord r;
    r.name = name;
    r.steps = steps;
    r.loaded_from_device = true;
    r.is_modified = true;
    // An import over a name already in use is not new, so rename treats the instrument as holding
    // that pulse.
    r.is_new = name_was_new;
    return r;
}

// Called once the instrument holds the pulse under its current name, so no rename is pending and
// the flags describe a saved pulse.
void PulseRecord::mark_clean()
{
    loaded_from_device = true;
    ever_saved_to_device = true;
    is_modified = false;
    is_new = false;
    old_name.clear();
}

// Example: a pulse "A" read from the instrument, renamed to "B", gets old_name "A". Renamed again
// to "C", it keeps "A", because old_name is only set while empty. Renamed back to "A", old_name is
// cleared.
void PulseRecord::rename(const QString &new_name)
{
    // The instrument holds a pulse that came from it or was saved to it, and one imported over
    // such a pulse (not new, though not saved since).
    if (old_name.isEmpty() && (ever_saved_to_device || !is_new))
        old_name = name;
    name = new_name;
    // Back under the name the instrument holds: no rename is pending any more.
    if (old_name == name)
        old_name.clear();
    // Set even when the name returns to the one the instrument holds.
    is_modified = true;
}

// Booleans read as 1 or 0 and numbers as they are. Strings are parsed with the C locale, so "2.5"
// reads the same whatever the user's locale. Any result that is not finite gives nothing.
std::optional<double> read_real(const DeviceMessage &value)
{
    double v = 0.0;
    if (value.is_boolean())
        v = value.get<bool>() ? 1.0 : 0.0;
    else if (value.is_number())
        v = value.get<double>();
    else if (value.is_string()) {
        bool ok = false;
        v = QLocale::c().toDouble(QString::fromStdString(value.get<std::string>()).trimmed(), &ok);
        if (!ok)
            return std::nullopt;
    } else
        return std::nullopt;
    if (!std::isfinite(v))
        return std::nullopt;
    return v;
}

// Never wraps: a value outside int gives nothing. A float is truncated toward zero, so 2.9 gives 2
// and -2.9 gives -2. A string must be a base-10 whole number, so "2.5" gives nothing.
std::optional<int> read_int(const DeviceMessage &value)
{
    constexpr auto lo = static_cast<double>(std::numeric_limits<int>::min());
    constexpr auto hi = static_cast<double>(std::numeric_limits<int>::max());
    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;
    if (value.is_number_integer()) {
        // Unsigned values are compared as unsigned before any conversion to a signed type.
        if (value.is_number_unsigned()) {
            const auto u = value.get<std::uint64_t>();
            if (u > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
                return std::nullopt;
            return static_cast<int>(u);
        }
        const auto i = value.get<std::int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max())
            return std::nullopt;
        return static_cast<int>(i);
    }
    if (value.is_number_float()) {
        const double d = std::trunc(value.get<double>());
        // The range is checked on the truncated double before the cast, because casting an
        // out-of-range double to int is undefined.
        if (!std::isfinite(d) || d < lo || d > hi)
            return std::nullopt;
        return static_cast<int>(d);
    }
    if (value.is_string()) {
        bool ok = false;
        const int i = QString::fromStdString(value.get<std::string>()).trimmed().toInt(&ok, 10);
        if (!ok)
            return std::nullopt;
        return i;
    }
    return std::nullopt;
}

// A number keeps its JSON spelling, so 7 gives "7". Booleans, null, arrays and objects give an
// empty string.
QString json_to_text(const DeviceMessage &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_number())
        return QString::fromStdString(value.dump());
    return {};
}

bool is_pwm_mode(int mode)
{
    return kPwmModes.contains(mode);
}

bool is_pwm_mode(const DeviceMessage &mode)
{
    const auto m = read_int(mode);
    return m && is_pwm_mode(*m);
}

bool editor_offers_mode(int mode, bool allow_debug)
{
    // Modes 0..7 are the single-channel ones; 16 is accepted only when allow_debug is set.
    return (mode >= kHighVoltagePwm && mode <= kLowVoltageLinearSlope) || (allow_debug && mode == kMeasureHighVoltage);
}

bool editor_can_show(const EditorStep &step, bool allow_debug)
{
    // The mode is mapped to its single-channel form first, so a step in mode 14 is judged as mode
    // 6.
    return editor_offers_mode(to_single_channel_mode(step.mode), allow_debug) && step.length >= 1 &&
           step.length <= kMaxStepTimeUs;
}

int to_2ch_mode(int mode)
{
    // Modes without a two-channel variant come back unchanged: 6 gives 14, while 16 gives 16.
    return kTo2chMode.value(mode, mode);
}

int to_single_channel_mode(int mode)
{
    return kFrom2chMode.value(mode, mode);
}

// A value above 100 is taken as a raw duty count: 31250 gives 50.0. Anything above 62500 ends at
// 100 after the clamp. An unreadable value gives 0, and a negative one is clamped to 0.
double coerce_percent_from_device(const DeviceMessage &value)
{
    double v = read_real(value).value_or(0.0);
    if (v > kMaxPwmPercent)
        v = v / kPwmRawFullScale * 100.0;
    return std::clamp(v, 0.0, kMaxPwmPercent);
}

// A value above 30 is taken as milliamps: 1500 gives 1.5 A, while 40000 gives 40, which is clamped
// to 30. An unreadable value gives 0.
double coerce_current_from_device(const DeviceMessage &value)
{
    double v = read_real(value).value_or(0.0);
    if (v > kMaxCurrentA)
        v = v / 1000.0;
    return std::clamp(v, 0.0, kMaxCurrentA);
}

DeviceMessage ui_step_to_device(const EditorStep &step, bool voltage_graph)
{
    // A kept step goes back exactly as it came. The one exception is a Voltage Graph send of a
    // step the editor can show: there only mode is replaced by its two-channel variant, and every
    // other member survives.
    if (!step.original.is_null()) {
        if (!voltage_graph || !editor_can_show(step, false))
            return step.original;
        DeviceMessage out = step.original;
        out["mode"] = to_2ch_mode(step.mode);
        return out;
    }
    // A step built here carries mode, length and only the value member its mode uses: pwm for the
    // PWM modes, current for the rest.
    const int mode = voltage_graph ? to_2ch_mode(step.mode) : step.mode;
    DeviceMessage out = DeviceMessage::object();
    out["mode"] = mode;
    out["length"] = step.length;
    // Always written as reals, so the files and messages keep "50.0" rather than "50".
    if (is_pwm_mode(mode))
        out["pwm"] = std::clamp(step.pwm, 0.0, kMaxPwmPercent);
    else
        out["current"] = std::clamp(step.current, 0.0, kMaxCurrentA);
    return out;
}

DeviceMessage step_for_run(const EditorStep &step, std::optional<bool> two_channel)
{
    if (!two_channel)
        return ui_step_to_device(step, false);
    // A kept step that the editor cannot show is returned as its original by ui_step_to_device,
    // whatever the channel choice.
    if (*two_channel || step.original.is_null() || !editor_can_show(step, false))
        return ui_step_to_device(step, *two_channel);
    // Voltage Graph off for a kept, showable step: its original goes out with the single-channel
    // mode, so a received two-channel step is run as single-channel.
    DeviceMessage out = step.original;
    out["mode"] = step.mode;
    return out;
}

namespace {
// Members the editor shows; any other member of a step is the instrument's and must survive.
bool has_only_known_members(const DeviceMessage &step)
{
    // Any other key makes device_step_to_ui keep the step's original.
    for (const auto &member : step.items())
        if (member.key() != "mode" && member.key() != "length" && member.key() != "pwm" && member.key() != "current")
            return false;
    return true;
}
} // namespace

// A missing mode defaults to 6 and a missing length to 100. A present mode or length that read_int
// rejects drops the whole step. pwm and current are each read when present and are 0 otherwise.
std::optional<EditorStep> device_step_to_ui(const DeviceMessage &step)
{
    if (!step.is_object())
        return std::nullopt;
    EditorStep out;
    out.mode = kLowVoltageConstantCurrent;
    out.length = 100;
    if (step.contains("mode")) {
        const auto m = read_int(step["mode"]);
        if (!m)
            return std::nullopt;
        out.mode = *m;
    }
    // Decided before the mode is mapped down. Example: mode 13 sets two_channel and becomes mode
    // 5.
    const bool two_channel = out.mode != to_single_channel_mode(out.mode);
    out.mode = to_single_channel_mode(out.mode);
    if (step.contains("length")) {
        const auto l = read_int(step["length"]);
        if (!l)
            return std::nullopt;
        out.length = *l;
    }
    out.pwm = step.contains("pwm") ? coerce_percent_from_device(step["pwm"]) : 0.0;
    out.current = step.contains("current") ? coerce_current_from_device(step["current"]) : 0.0;
    // Outside service mode a Debug step cannot be edited either, and the mode list follows the
    // service mode of the moment, so Debug steps keep their original too; while one is shown in
    // an editor and left alone, sending the original is sending what it shows.
    const bool ordinary = editor_offers_mode(out.mode, false) && out.length >= 1 && out.length <= kMaxStepTimeUs;
    if (!ordinary || two_channel || !has_only_known_members(step))
        out.original = step;
    return out;
}

// Unreadable steps are skipped and do not count toward kMaxSteps, so a readable seventh element
// can still be taken. A non-array gives an empty list.
QList<EditorStep> steps_from_device(const DeviceMessage &steps)
{
    QList<EditorStep> out;
    if (!steps.is_array())
        return out;
    for (const auto &s : steps) {
        if (out.size() >= kMaxSteps)
            break;
        if (const auto converted = device_step_to_ui(s))
            out.append(*converted);
    }
    return out;
}

StepsFit steps_fit(const DeviceMessage &steps)
{
    // The order of the checks decides the answer. A non-array, null included, is Unreadable; an
    // empty array is None. Any unreadable step, even one past the sixth, makes the list
    // Unreadable. Only after that does the count matter: seven readable steps give TooMany.
    if (!steps.is_array())
        return StepsFit::Unreadable;
    if (steps.empty())
        return StepsFit::None;
    for (const auto &s : steps)
        if (!device_step_to_ui(s))
            return StepsFit::Unreadable;
    return steps.size() > std::size_t(kMaxSteps) ? StepsFit::TooMany : StepsFit::Whole;
}

void take_received_steps(PulseRecord &record, const DeviceMessage &steps)
{
    // Filled from the readable steps even when the list is kept whole.
    record.steps = steps_from_device(steps);
    // A null member says as much as an empty list: the instrument keeps an empty list for it.
    if (steps_fit(steps) == StepsFit::Whole)
        record.whole_steps = DeviceMessage();
    else
        record.whole_steps = steps.is_null() ? DeviceMessage::array() : steps;
}

DeviceMessage device_steps(const PulseRecord &record)
{
    // A list kept whole is returned as received. Otherwise each step goes through
    // ui_step_to_device, so kept steps are written as their originals.
    if (record.kept_whole())
        return record.whole_steps;
    DeviceMessage steps = DeviceMessage::array();
    for (const EditorStep &s : record.steps)
        steps.push_back(ui_step_to_device(s, false));
    return steps;
}

EditorStep default_step(int index)
{
    // The first step uses mode 1 with zero current; every later step uses mode 6 at 1.0 A.
    if (index == 0)
        return EditorStep{kHighVoltageBoostCurrent, 100, 0.0, 0.0};
    return EditorStep{kLowVoltageConstantCurrent, 100, 0.0, 1.0};
}

bool pulse_name_taken(const PulseMap &pulses, const QString &name, const QSet<QString> &reserved)
{
    if (pulses.contains(name) || reserved.contains(name))
        return true;
    // Example: a record renamed from "A" to "B" and not yet saved still blocks "A".
    for (const PulseRecord &r : pulses)
        if (r.old_name == name)
            return true;
    return false;
}

std::optional<QString> next_available_pulse_name(const PulseMap &pulses, const QSet<QString> &reserved)
{
    // Tries "pulse 1" through "pulse 30" and gives nothing when all of them are taken.
    for (int n = 1; n <= kMaxPulses; ++n) {
        const QString candidate = QStringLiteral("pulse %1").arg(n);
        if (!pulse_name_taken(pulses, candidate, reserved))
            return candidate;
    }
    return std::nullopt;
}

std::int64_t max_total_time_us(std::optional<int> ppm)
{
    // Integer division. At 600 ppm: 60000000 / 600 = 100000, minus 1200, gives 98800 µs. A rate
    // that is unset or outside 60..5000 falls back to kMaxTotalTimeUs.
    if (ppm && *ppm >= kMinPpm && *ppm <= kMaxPpm)
        return 60000000 / *ppm - kPulseProcessingTimeUs;
    return kMaxTotalTimeUs;
}

bool pulse_is_valid(const PulseRecord &record, std::optional<int> ppm)
{
    // A pulse kept whole fails here even though it can still be saved.
    if (record.steps.isEmpty() || record.kept_whole())
        return false;
    std::int64_t total = 0;
    for (const EditorStep &s : record.steps) {
        if (s.length < 1 || s.length > kMaxStepTimeUs)
            return false;
        if (is_pwm_mode(s.mode)) {
            // Written as a negated in-range test so that NaN also fails. Only the member that the
            // step's mode uses is checked.
            if (!(s.pwm >= 0.0 && s.pwm <= kMaxPwmPercent))
                return false;
        } else if (!(s.current >= 0.0 && s.current <= kMaxCurrentA)) {
            return false;
        }
        // The total is 64-bit and is compared against the rate's limit only after every step has
        // passed.
        total += s.length;
    }
    return total <= max_total_time_us(ppm);
}

bool pulse_can_be_saved(const PulseRecord &record)
{
    return record.kept_whole() || pulse_is_valid(record);
}

bool is_listable_name(const QString &name)
{
    // Checked per code point, so a character outside the Basic Multilingual Plane counts once. A
    // name of only whitespace is refused.
    const QList<uint> characters = name.toUcs4();
    return !name.trimmed().isEmpty() &&
           std::all_of(characters.cbegin(), characters.cend(), [](uint c) { return QChar::isPrint(char32_t(c)); });
}

bool has_only_name_characters(const QString &text)
{
    // Anchored at both ends, so the empty string does not match.
    static const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9 ]+$"));
    return allowed.match(text).hasMatch();
}

bool is_valid_pulse_name(const QString &trimmed_name)
{
    return !trimmed_name.isEmpty() && trimmed_name.size() <= kMaxPulseNameLength &&
           has_only_name_characters(trimmed_name);
}

QString free_name_like(const QString &name, const QSet<QString> &taken)
{
    static const QRegularExpression default_name(QStringLiteral("^pulse \\d+$"));
    // When every default name is taken, a default-style name falls through to the suffix loop.
    if (default_name.match(name).hasMatch())
        if (const auto next = next_available_pulse_name({}, taken))
            return *next;
    // One of the first taken.size() + 1 numbers is always free.
    for (int n = 2; n <= taken.size() + 2; ++n) {
        const QString suffix = QStringLiteral(" %1").arg(n);
        // The base is shortened to leave room for the suffix. Example: "Cooling Run 12" with " 2"
        // keeps 12 characters, "Cooling Run ", which trims to "Cooling Run" and gives "Cooling Run
        // 2".
        const QString candidate = name.left(kMaxPulseNameLength - suffix.size()).trimmed() + suffix;
        if (!taken.contains(candidate))
            return candidate;
    }
    return {};
}

// Example: 49.96 at one decimal gives "50.0", which reads back as 50.0.
double round_to_decimals(double value, int decimals)
{
    // The same rounding a QDoubleSpinBox applies to what it shows.
    return QString::number(value, 'f', decimals).toDouble();
}

bool shown_step_matches(const EditorStep &shown, const EditorStep &stored)
{
    // Stored values are clamped before rounding, like the editor's display. A stored pwm of 12.34
    // therefore matches a shown 12.3. original is not compared.
    return shown.mode == stored.mode && shown.length == stored.length &&
           round_to_decimals(shown.pwm, kPwmDecimals) ==
               round_to_decimals(std::clamp(stored.pwm, 0.0, kMaxPwmPercent), kPwmDecimals) &&
           round_to_decimals(shown.current, kCurrentDecimals) ==
               round_to_decimals(std::clamp(stored.current, 0.0, kMaxCurrentA), kCurrentDecimals);
}

EditorStep with_kept_members(const EditorStep &stored, const EditorStep &shown)
{
    EditorStep out = shown;
    // A step that was not kept has nothing to preserve, and out.original comes from shown.
    if (stored.original.is_null() || !stored.original.is_object())
        return out;
    // The editor changed what it shows; the rest of the step stays as it came: its channel, and
    // members this program does not know.
    DeviceMessage kept = stored.original;
    const auto mode = read_int(kept.value("mode", DeviceMessage()));
    // The channel is read from the original's mode member. Example: an original in mode 13 with
    // shown mode 4 is stored as mode 12.
    const bool two_channel = mode && *mode != to_single_channel_mode(*mode);
    kept["mode"] = two_channel ? to_2ch_mode(shown.mode) : shown.mode;
    kept["length"] = shown.length;
    // The member the new mode does not use is erased, so no stale pwm or current stays in the kept
    // message.
    if (is_pwm_mode(shown.mode)) {
        kept["pwm"] = std::clamp(shown.pwm, 0.0, kMaxPwmPercent);
        kept.erase("current");
    } else {
        kept["current"] = std::clamp(shown.current, 0.0, kMaxCurrentA);
        kept.erase("pwm");
    }
    out.original = kept;
    return out;
}

bool merge_shown_steps(QList<EditorStep> &stored, const QList<EditorStep> &shown)
{
    // A different count replaces the list wholesale, which drops every kept original.
    if (shown.size() != stored.size()) {
        stored = shown;
        return true;
    }
    bool changed = false;
    for (qsizetype i = 0; i < shown.size(); ++i) {
        // Steps that match at display precision keep their stored, finer values and their
        // originals.
        if (!shown_step_matches(shown[i], stored[i])) {
            stored[i] = with_kept_members(stored[i], shown[i]);
            changed = true;
        }
    }
    return changed;
}

bool swap_steps(QList<EditorStep> &steps, int from, int to)
{
    // from equal to to is accepted and returns true without changing anything.
    if (from < 0 || to < 0 || from >= steps.size() || to >= steps.size())
        return false;
    steps.swapItemsAt(from, to);
    return true;
}
