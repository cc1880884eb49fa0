#pragma once

#include <QMap>
#include <QSet>
#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <utility>

#include "core/device_message.h"

// The instrument's own settings as the preferences show and send them. The instrument reports and
// takes whole numbers in its units (seconds, parts per million); the fields show minutes and a
// factor, each within the range the field offers.
namespace instrument_settings {

inline constexpr const char *kBrightness = "brightness";
inline constexpr const char *kSleepTimer = "sleep_timer";
inline constexpr const char *kReferenceVoltage = "reference_voltage";
inline constexpr const char *kDcrCalibration = "dcr_calibration";
inline constexpr const char *kCalibrationRise = "calibration_rise";
inline constexpr const char *kCalibrationOffset = "calibration_offset";
inline constexpr std::array<const char *, 6> kKeys = {kBrightness,     kSleepTimer,      kReferenceVoltage,
                                                      kDcrCalibration, kCalibrationRise, kCalibrationOffset};

// The range a field offers, in the field's own unit.
struct FieldRange
{
    double low = 0;
    double high = 0;
};
FieldRange field_range(const QString &key);

// The instrument sends numbers; a number written as text is read too, anything else is ignored.
std::optional<double> read_number(const DeviceMessage &value);

// What a field shows for a reported value: converted to the field's unit, truncated to a whole
// number (the rise factor excepted) and held within the field's range.
double to_field(const QString &key, double reported);

// What the instrument is sent for a field's value. The rise factor is shown with four decimals,
// so its exact value is a whole number of ten-thousandths; going through that number avoids
// 1.0001 * 1e6 truncating to 1000099.
qint64 to_wire(const QString &key, double field_value);

// What was last reported, and which keys the user has seen (reported) or set (edited). A value is
// only ever sent for one of those, so nothing the user never saw or set reaches the instrument.
struct Baseline
{
    QMap<QString, double> reported; // exactly as received, before conversion or clamping
    QSet<QString> received;
    QSet<QString> edited;

    // Takes the numeric settings of a report (protocol::SettingsReport: name and number); returns
    // their names.
    QList<QString> take_report(const QList<std::pair<QString, double>> &values);
    // The settings object to send for the fields' values now (key to value in the field's unit):
    // each known key whose wire value differs from the one last reported.
    DeviceMessage changes(const QList<QPair<QString, double>> &field_values) const;
};

} // namespace instrument_settings
