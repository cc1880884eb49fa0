/*
 * Turns raw instrument readings into the value and unit texts of the measurement panel. Each
 * format_ function first passes the raw message through measurement_number. It returns "-" for
 * anything that is not a finite number, and the translated "out of range" once the magnitude
 * reaches kMaxMeasurableRaw. Otherwise it picks a scale by magnitude and builds the unit with
 * format_unit, which swaps in Cyrillic prefix and unit symbols only for "ru".
 * injector_type_source_text maps the instrument's type word to a source text that the caller
 * translates in context MainWindow.
 */
#include "core/measurement_format.h"

#include <QCoreApplication>
#include <QHash>
#include <cmath>

namespace {
// Both micro signs map to the same Cyrillic prefix: the graph uses U+00B5, the panel U+03BC.
const QHash<QString, QString> &russian_prefixes()
{
    // Built once, on first use, as a function-local static, and shared by every later call.
    static const QHash<QString, QString> table{
        {QStringLiteral("y"), QStringLiteral("й")},       {QStringLiteral("z"), QStringLiteral("з")},
        {QStringLiteral("a"), QStringLiteral("а")},       {QStringLiteral("f"), QStringLiteral("ф")},
        {QStringLiteral("p"), QStringLiteral("п")},       {QStringLiteral("n"), QStringLiteral("н")},
        {QStringLiteral("\u00B5"), QStringLiteral("мк")}, {QStringLiteral("\u03BC"), QStringLiteral("мк")},
        {QStringLiteral("m"), QStringLiteral("м")},       {QStringLiteral("k"), QStringLiteral("к")},
        {QStringLiteral("M"), QStringLiteral("М")},       {QStringLiteral("G"), QStringLiteral("Г")},
        {QStringLiteral("T"), QStringLiteral("Т")},       {QStringLiteral("P"), QStringLiteral("П")},
        {QStringLiteral("E"), QStringLiteral("Э")},       {QStringLiteral("Z"), QStringLiteral("З")},
        {QStringLiteral("Y"), QStringLiteral("И")},
    };
    return table;
}

const QHash<QString, QString> &russian_units()
{
    static const QHash<QString, QString> table{
        {QStringLiteral("A"), QStringLiteral("А")},  {QStringLiteral("V"), QStringLiteral("В")},
        {QStringLiteral("s"), QStringLiteral("с")},  {QStringLiteral("\u03A9"), QStringLiteral("Ом")},
        {QStringLiteral("H"), QStringLiteral("Гн")},
    };
    return table;
}

const QString kMicro = QStringLiteral("\u03BC");
const QString kMilli = QStringLiteral("m");

QString fixed(double value, int decimals)
{
    // QString::number always writes "." whatever the locale, which the panel needs in every language.
    return QString::number(value, 'f', decimals);
}

const MeasurementText kNotANumber{QStringLiteral("-"), QString()};

MeasurementText out_of_range()
{
    return {QCoreApplication::translate("MainWindow", "out of range"), QString()};
}
} // namespace

QString format_unit(const QString &unit, const QString &prefix, const QString &language)
{
    // Only exactly "ru" is converted; any other code, "ru_RU" included, gets the Latin form, e.g.
    // "m" + "Ω" gives "mΩ".
    if (language != QLatin1String("ru"))
        return prefix + unit;
    // A prefix or unit missing from its table is kept as given, so the empty prefix stays empty:
    // in Russian, "" + "Ω" gives "Ом" and "m" + "A" gives "мА".
    return russian_prefixes().value(prefix, prefix) + russian_units().value(unit, unit);
}

std::optional<double> measurement_number(const DeviceMessage &raw)
{
    double value = 0.0;
    // A JSON number is read as a double whether it was sent as an integer or as a float.
    if (raw.is_number())
        value = raw.get<double>();
    else if (raw.is_string()) {
        bool ok = false;
        // Surrounding whitespace is dropped, but any other extra text makes the conversion fail,
        // so "12 mA" gives nothing.
        value = QString::fromStdString(raw.get<std::string>()).trimmed().toDouble(&ok);
        if (!ok)
            return std::nullopt;
    } else
        return std::nullopt;
    // "nan" and "inf" parse as numbers but mean nothing on a panel.
    if (!std::isfinite(value))
        return std::nullopt;
    return value;
}

MeasurementText format_resistance(const DeviceMessage &raw, const QString &language)
{
    const auto v = measurement_number(raw);
    if (!v)
        return kNotANumber;
    // Tested before any scaling, so a huge value never reaches fixed() and never turns into a long
    // run of digits.
    if (std::abs(*v) >= kMaxMeasurableRaw)
        return out_of_range();
    // From 1000 mΩ on, the value is shown in ohms with two decimals, e.g. 1234 gives "1.23" and
    // "Ω"; below that it stays in mΩ with no decimals, e.g. 999 gives "999" and "mΩ".
    if (std::abs(*v) >= 1000.0)
        return {fixed(*v / 1000.0, 2), format_unit(QStringLiteral("\u03A9"), QString(), language)};
    return {fixed(*v, 0), format_unit(QStringLiteral("\u03A9"), kMilli, language)};
}

MeasurementText format_inductance(const DeviceMessage &raw, const QString &language)
{
    const auto v = measurement_number(raw);
    if (!v)
        return kNotANumber;
    if (std::abs(*v) >= kMaxMeasurableRaw)
        return out_of_range();
    // 2500 µH gives "2.5" mH, and 12.34 µH gives "12.3" µH; the micro sign used is U+03BC, which
    // the Russian table maps as well.
    if (std::abs(*v) >= 1000.0)
        return {fixed(*v / 1000.0, 1), format_unit(QStringLiteral("H"), kMilli, language)};
    return {fixed(*v, 1), format_unit(QStringLiteral("H"), kMicro, language)};
}

MeasurementText format_opening_current(const DeviceMessage &raw, const QString &language)
{
    const auto v = measurement_number(raw);
    if (!v)
        return kNotANumber;
    if (std::abs(*v) >= kMaxMeasurableRaw)
        return out_of_range();
    // The test is written the other way round from the other formatters, but the split is the
    // same: 850 mA stays "850.0" mA, and 1500 mA gives "1.5" A.
    if (std::abs(*v) < 1000.0)
        return {fixed(*v, 1), format_unit(QStringLiteral("A"), kMilli, language)};
    return {fixed(*v / 1000.0, 1), format_unit(QStringLiteral("A"), QString(), language)};
}

MeasurementText format_opening_time(const DeviceMessage &raw, const QString &language)
{
    const auto v = measurement_number(raw);
    if (!v)
        return kNotANumber;
    if (std::abs(*v) >= kMaxMeasurableRaw)
        return out_of_range();
    // 1500 µs gives "1.5" ms, and 420 µs gives "420.0" µs.
    if (std::abs(*v) >= 1000.0)
        return {fixed(*v / 1000.0, 1), format_unit(QStringLiteral("s"), kMilli, language)};
    return {fixed(*v, 1), format_unit(QStringLiteral("s"), kMicro, language)};
}

const char *injector_type_source_text(const DeviceMessage &raw)
{
    // Non-string values and any unknown word fall through to "Error"; "-" is the placeholder that
    // MeasurementState holds while nothing is known, and it is passed through unmarked for
    // translation.
    if (raw.is_string()) {
        const std::string &text = raw.get_ref<const std::string &>();
        if (text == "-")
            return "-";
        if (text == "open")
            return QT_TRANSLATE_NOOP("MainWindow", "Not Detected");
        if (text == "short")
            return QT_TRANSLATE_NOOP("MainWindow", "Short Circuit");
        if (text == "coil")
            return QT_TRANSLATE_NOOP("MainWindow", "Coil");
    }
    return QT_TRANSLATE_NOOP("MainWindow", "Error");
}
