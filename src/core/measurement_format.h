#pragma once

#include <QString>
#include <optional>

#include "core/device_message.h"

// Pure rules of the measurement panel: unit symbols (Cyrillic in Russian) and the
// magnitude-dependent value texts. No widgets, so they are tested on their own.

// The unit symbol: prefix + unit, or their Cyrillic forms when `language` is "ru".
QString format_unit(const QString &unit, const QString &prefix = QString(),
                    const QString &language = QStringLiteral("en"));

// A raw instrument value as a finite number: numbers and numeric texts; anything else is empty.
std::optional<double> measurement_number(const DeviceMessage &raw);

struct MeasurementText
{
    QString value;
    QString unit;
    bool operator==(const MeasurementText &) const = default;
};

// Magnitudes from here on, in the instrument's unit (1 MΩ, 1000 H, 1 MA, 1000 s), are no
// measurement of an injector: the instrument cannot have measured them, and written out they could
// run to hundreds of digits.
inline constexpr double kMaxMeasurableRaw = 1e9;

// Each takes the raw value in the instrument's unit (mΩ, µH, mA, µs) and gives "-" with an
// empty unit when the value is not a number, and "out of range" (translated, context MainWindow)
// with an empty unit when its magnitude reaches kMaxMeasurableRaw.
MeasurementText format_resistance(const DeviceMessage &raw, const QString &language);
MeasurementText format_inductance(const DeviceMessage &raw, const QString &language);
MeasurementText format_opening_current(const DeviceMessage &raw, const QString &language);
MeasurementText format_opening_time(const DeviceMessage &raw, const QString &language);

// The untranslated source text shown for the injector type (translation context MainWindow).
const char *injector_type_source_text(const DeviceMessage &raw);
