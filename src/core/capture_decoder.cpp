/*
 * Turns one capture payload into a plottable series: the type picks a style, the data string
 * yields one value per three hex digits, the frequency turns indices into seconds, and the axis
 * limits follow from the values. decode_capture chains these steps and lends caller vectors to the
 * samples.
 */
#include "core/capture_decoder.h"

#include <QtGlobal>
#include <algorithm>

namespace {
// Falls back when the key is absent or not a number, so a string "5000" gives the default.
double number_or(const DeviceMessage &object, const char *key, double fallback)
{
    const auto it = object.find(key);
    if (it == object.end() || !it->is_number())
        return fallback;
    return it->get<double>();
}

// Value of each byte as a hex digit, or -1: one table look-up per character keeps decoding of a
// 100,000-sample trace well under a millisecond.
struct HexTable
{
    signed char value[256];
    // Only 0-9, a-f and A-F get values, so case does not matter and any other byte reads -1.
    constexpr HexTable() : value()
    {
        for (int i = 0; i < 256; ++i)
            value[i] = -1;
        for (int i = 0; i < 10; ++i)
            value['0' + i] = static_cast<signed char>(i);
        for (int i = 0; i < 6; ++i) {
            value['a' + i] = static_cast<signed char>(10 + i);
            value['A' + i] = static_cast<signed char>(10 + i);
        }
    }
};
constexpr HexTable kHex;

// Cast to unsigned char so bytes above 127 never index a negative slot.
int hex_digit(char c)
{
    return kHex.value[static_cast<unsigned char>(c)];
}
} // namespace

CaptureStyle capture_style(const DeviceMessage &type_value)
{
    QString kind;
    // A non-string type such as the number 3 matches by its dumped text; null gives the empty
    // kind.
    if (type_value.is_string())
        kind = QString::fromStdString(type_value.get<std::string>());
    else if (!type_value.is_null())
        kind = QString::fromStdString(type_value.dump());
    kind = kind.trimmed().toLower();

    if (kind == QLatin1String("adc_current") || kind == QLatin1String("current"))
        return {QStringLiteral("current"), QStringLiteral("current"), CaptureView::Current,
                QT_TRANSLATE_NOOP("GraphWidget", "Injector Current"), RgbColour{255, 0, 0}};
    if (kind == QLatin1String("adc_voltage") || kind == QLatin1String("voltage"))
        return {QStringLiteral("voltage"), QStringLiteral("voltage"), CaptureView::Voltage,
                QT_TRANSLATE_NOOP("GraphWidget", "Injector Voltage"), RgbColour{0, 255, 0}};
    if (kind == QLatin1String("adc_battery") || kind == QLatin1String("battery"))
        return {QStringLiteral("battery"), QStringLiteral("battery"), CaptureView::Voltage,
                QT_TRANSLATE_NOOP("GraphWidget", "Battery Voltage"), RgbColour{0, 255, 255}};
    if (kind == QLatin1String("adc_resistance") || kind == QLatin1String("adc_resistance_coil") ||
        kind == QLatin1String("adc_resistance_piezo") || kind == QLatin1String("resistance"))
        return {QStringLiteral("resistance"), QStringLiteral("resistance"), CaptureView::Resistance,
                QT_TRANSLATE_NOOP("GraphWidget", "Injector Resistance"), RgbColour{255, 0, 0}};
    // An unrecognised kind keeps its own name, takes key "unknown" only when empty, and is plotted
    // white with known false.
    return {kind,
            kind.isEmpty() ? QStringLiteral("unknown") : kind,
            CaptureView::Voltage,
            QT_TRANSLATE_NOOP("GraphWidget", "Unknown"),
            RgbColour{255, 255, 255},
            false};
}

std::vector<double> decode_capture_samples(std::string_view data, double span, double offset)
{
    std::vector<double> values;
    decode_capture_samples(data, span, offset, values);
    return values;
}

void decode_capture_samples(std::string_view data, double span, double offset, std::vector<double> &values)
{
    // One slot for the leading 0.0 plus one per full group, capped: 7 characters give 3 slots and
    // the seventh is never read.
    values.resize(std::min(data.size() / 3 + 1, kMaxCaptureSamples));
    double *out = values.data();
    double *const end = out + values.size();
    *out++ = 0.0;
    const double scale = span / 4096.0;
    for (std::size_t i = 0; i + 3 <= data.size() && out != end; i += 3) {
        const int a = hex_digit(data[i]);
        const int b = hex_digit(data[i + 1]);
        const int c = hex_digit(data[i + 2]);
        // The OR is negative if any digit is -1, since OR keeps the sign bit.
        if ((a | b | c) < 0)
            continue; // a damaged group is dropped, not replaced by a made-up value
        // "1A3" gives 1*256 + 10*16 + 3 = 419; with span 5 and offset 0 that is 419 * 5 / 4096 ≈
        // 0.5115.
        const int reading = (a << 8) | (b << 4) | c;
        *out++ = reading * scale + offset;
    }
    // Drops the slots that skipped groups left unfilled.
    values.resize(static_cast<std::size_t>(out - values.data()));
}

AxisLimits capture_time_window(const std::vector<double> &xs, double frequency)
{
    // The last x when two points exist, else one period, else 0.01 s; frequency 1000 with a single
    // point gives 0.001.
    double window_max = kDefaultXMaxS;
    if (xs.size() >= 2)
        window_max = std::max(xs.back(), kMinXRangeS);
    else if (frequency > 0.0)
        window_max = std::max(1.0 / frequency, kMinXRangeS);
    // The zoom floor never exceeds the window: a 0.00005 s window gets min_span 0.00005.
    const double min_span = std::min(kMinXSpanS, window_max);
    return {0.0, window_max, min_span, std::max(window_max, min_span)};
}

AxisLimits capture_value_range(const QString &kind, const std::vector<double> &ys, double span)
{
    const double largest = ys.empty() ? 0.0 : *std::max_element(ys.begin(), ys.end());
    const double least = 0.0;
    double greatest = 0.0;
    // Current starts at 1 A at least: a peak of 0.4 gives 1.0 + 0.05 = 1.05.
    if (kind == QLatin1String("current")) {
        greatest = std::max(largest, kDefaultCurrentMaxA);
        greatest += std::max(0.05 * greatest, kMinYSpan);
    } else if (kind == QLatin1String("voltage") || kind == QLatin1String("battery")) {
        // Voltage and battery add 5% headroom to the peak: 14 gives 14.7; a peak of zero or below
        // starts from 0.001.
        greatest = largest > 0.0 ? largest : kMinYSpan;
        greatest += std::max(0.05 * (greatest - least), kMinYSpan);
    } else {
        // A zero or negative `rise` would collapse the axis; keep the smallest span instead.
        greatest = std::max(span, least + kMinYSpan);
    }
    const double extent = greatest - least;
    // Zoom spans follow the range: at least 5% of it, at most all of it, never below 0.001.
    return {least, greatest, std::max(0.05 * extent, kMinYSpan), std::max(extent, kMinYSpan)};
}

AxisLimits default_x_limits()
{
    return {0.0, kDefaultXMaxS, kMinXSpanS, kDefaultXMaxS};
}

AxisLimits default_y_limits(CaptureView view)
{
    double maximum = kDefaultCurrentMaxA;
    if (view == CaptureView::Voltage)
        maximum = kDefaultVoltageMaxV;
    else if (view == CaptureView::Resistance)
        maximum = kDefaultResistanceMaxOhm;
    return {0.0, maximum, kMinYSpan, maximum};
}

DecodedCapture decode_capture(const DeviceMessage &capture, std::vector<double> xs_buffer,
                              std::vector<double> ys_buffer)
{
    DecodedCapture out;
    if (!capture.is_object())
        return out;

    const auto type = capture.find("type");
    if (type != capture.end() && type->is_string() && type->get<std::string>() == "zero")
        out.no_data = true;
    const auto samples = capture.find("samples");
    if (samples != capture.end() && samples->is_number() && samples->get<double>() == 0.0)
        out.no_data = true;
    // No-data returns before data is read, so data beside type "zero" is ignored.
    if (out.no_data)
        return out;

    const auto data = capture.find("data");
    if (data == capture.end())
        return out;
    out.has_data = true;
    out.style = capture_style(type != capture.end() ? *type : DeviceMessage());
    // rise and offset arrive in thousandths: rise 5000 becomes span 5.0, a missing rise 1.0.
    out.span = number_or(capture, "rise", 1000.0) / 1000.0;
    out.offset = number_or(capture, "offset", 0.0) / 1000.0;
    out.frequency = number_or(capture, "frequency", 0.0);

    // A non-string data decodes to the leading 0.0 alone.
    const std::string_view text =
        data->is_string() ? std::string_view(data->get_ref<const std::string &>()) : std::string_view();
    out.ys = std::move(ys_buffer);
    decode_capture_samples(text, out.span, out.offset, out.ys);
    out.xs = std::move(xs_buffer);
    out.xs.resize(out.ys.size());
    // With frequency 1000 the points sit at 0, 0.001, 0.002 s; without it, at their indices, which
    // then bound the time window.
    if (out.frequency > 0.0) {
        for (std::size_t i = 0; i < out.xs.size(); ++i)
            out.xs[i] = static_cast<double>(i) / out.frequency;
    } else {
        for (std::size_t i = 0; i < out.xs.size(); ++i)
            out.xs[i] = static_cast<double>(i);
    }

    out.x = capture_time_window(out.xs, out.frequency);
    out.y = capture_value_range(out.style.kind, out.ys, out.span);
    return out;
}
