#pragma once

#include <QString>
#include <cstddef>
#include <string_view>
#include <vector>

#include "core/device_message.h"

// Pure decoding of one `capture` payload into a plottable series and the ranges it asks for.
// The graph widget only places what this unit computes.

enum class CaptureView
{
    Current,    // left axis
    Voltage,    // right axis ax2 (injector and battery voltage, unknown kinds)
    Resistance, // second right axis ax3
};

// A series colour as 8-bit red, green and blue; the graph makes its pen from it.
struct RgbColour
{
    int red = 255;
    int green = 255;
    int blue = 255;
    bool operator==(const RgbColour &) const = default;
};

// How a kind of series is shown; `legend_source` is the untranslated legend text (context GraphWidget).
struct CaptureStyle
{
    QString kind; // "current", "voltage", "battery", "resistance" or the unrecognised kind itself
    QString key;  // the kind, or "unknown" when it is empty
    CaptureView view = CaptureView::Voltage;
    const char *legend_source = "Unknown";
    RgbColour colour;  // white unless the kind names another
    bool known = true; // one of the four kinds above
};

struct AxisLimits
{
    double lower = 0.0;
    double upper = 0.0;
    double min_span = 0.0;
    double max_span = 0.0;
    bool operator==(const AxisLimits &) const = default;
};

struct DecodedCapture
{
    bool no_data = false;  // `type` "zero" or `samples` 0: clear the graph and say so
    bool has_data = false; // a `data` member is present
    CaptureStyle style;
    double span = 1.0;   // full scale of a 4096 reading, in the series' unit
    double offset = 0.0; // in the series' unit
    double frequency = 0.0;
    std::vector<double> xs; // time in s (or sample index without a frequency), strictly increasing
    std::vector<double> ys;
    AxisLimits x; // time window 0..max with its zoom spans
    AxisLimits y; // value range of the series' view
};

inline constexpr double kDefaultXMaxS = 0.01;
inline constexpr double kMinXRangeS = 1e-06;
inline constexpr double kDefaultCurrentMaxA = 1.0;
inline constexpr double kDefaultVoltageMaxV = 20.0;
inline constexpr double kDefaultResistanceMaxOhm = 200.0;
inline constexpr double kMinXSpanS = 0.0001;
inline constexpr double kMinYSpan = 0.001;
// The most points a series keeps (the leading 0.0 included); the groups of a longer `data` are
// dropped. Three-quarters of what one line of the link can carry, so a hostile instrument cannot
// grow a series past about 4 MiB.
inline constexpr std::size_t kMaxCaptureSamples = std::size_t(1) << 18;

CaptureStyle capture_style(const DeviceMessage &type_value);

// Values of the three-hex-digit groups of `data`: a leading 0.0, then r / 4096 * span + offset
// per valid group, at most kMaxCaptureSamples values in all. Invalid groups and a trailing
// partial group are skipped.
std::vector<double> decode_capture_samples(std::string_view data, double span, double offset);
// The same into `values`, whose capacity is reused.
void decode_capture_samples(std::string_view data, double span, double offset, std::vector<double> &values);

AxisLimits capture_time_window(const std::vector<double> &xs, double frequency);
AxisLimits capture_value_range(const QString &kind, const std::vector<double> &ys, double span);

// Default limits of a view when nothing is plotted.
AxisLimits default_x_limits();
AxisLimits default_y_limits(CaptureView view);

// `xs_buffer` and `ys_buffer` lend their capacity to the result's series: a long trace decoded
// into fresh memory spends most of its time faulting the pages in.
DecodedCapture decode_capture(const DeviceMessage &capture, std::vector<double> xs_buffer = {},
                              std::vector<double> ys_buffer = {});
