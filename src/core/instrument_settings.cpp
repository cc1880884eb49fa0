/*
 * Converts the instrument's settings between the units on the wire and the units the fields show,
 * and works out what to send back. to_field turns a reported value into a field value within
 * field_range, and to_wire reverses it. Baseline keeps the last report along with the keys that
 * were reported or edited, and changes sends only those of them whose wire value differs from the
 * report.
 */
#include "core/instrument_settings.h"

#include <algorithm>
#include <cmath>

namespace instrument_settings {

namespace {

bool is(const QString &key, const char *name)
{
    return key == QLatin1String(name);
}

// Truncates toward zero before clamping, so a reported 3349.7 becomes 3349 and 9999 becomes the
// high end.
double clamp_truncated(double value, double low, double high)
{
    const double truncated = std::trunc(value);
    // NaN compares false with everything, so the negated test sends NaN to the low end instead of
    // letting it pass through std::min.
    if (!(truncated >= low)) // also catches NaN
        return low;
    return std::min(truncated, high);
}

} // namespace

FieldRange field_range(const QString &key)
{
    if (is(key, kBrightness))
        return {0, 255};
    if (is(key, kSleepTimer))
        return {1, 60};
    if (is(key, kReferenceVoltage))
        return {3150, 3350};
    if (is(key, kDcrCalibration))
        return {0, 2000};
    if (is(key, kCalibrationRise))
        return {0.9, 1.1};
    if (is(key, kCalibrationOffset))
        return {0, 100};
    // An unknown key gets {0, 0}, so to_field turns any value for it into 0.
    return {};
}

std::optional<double> read_number(const DeviceMessage &value)
{
    if (value.is_number())
        return value.get<double>();
    if (value.is_string()) {
        bool ok = false;
        // The text is trimmed first, so " 42 " reads as 42; texts that parse to an infinity or NaN
        // fail the isfinite check and are ignored.
        const double parsed = QString::fromStdString(value.get<std::string>()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(parsed))
            return parsed;
    }
    return std::nullopt;
}

double to_field(const QString &key, double reported)
{
    const FieldRange range = field_range(key);
    if (is(key, kCalibrationRise))
        return std::clamp(reported / 1000000.0, range.low, range.high);
    if (is(key, kSleepTimer))
        return clamp_truncated(std::trunc(reported / 60.0), range.low, range.high);
    return clamp_truncated(reported, range.low, range.high);
}

qint64 to_wire(const QString &key, double field_value)
{
    if (is(key, kCalibrationRise))
        return std::llround(field_value * 10000.0) * 100;
    if (is(key, kSleepTimer))
        return static_cast<qint64>(field_value) * 60;
    return static_cast<qint64>(field_value);
}

QList<QString> Baseline::take_report(const QList<std::pair<QString, double>> &values)
{
    QList<QString> taken;
    for (const auto &[name, value] : values) {
        // A name that repeats keeps its last value but appears in taken each time.
        reported[name] = value;
        received.insert(name);
        taken.append(name);
    }
    return taken;
}

DeviceMessage Baseline::changes(const QList<QPair<QString, double>> &field_values) const
{
    DeviceMessage changed = DeviceMessage::object();
    for (const auto &[name, field_value] : field_values) {
        // A key the user neither saw reported nor edited is never sent, whatever the field holds.
        if (!received.contains(name) && !edited.contains(name))
            continue;
        const qint64 wire = to_wire(name, field_value);
        // Before the first report the baseline is zero.
        if (static_cast<double>(wire) != reported.value(name, 0.0))
            changed[name.toStdString()] = wire;
    }
    return changed;
}

} // namespace instrument_settings
