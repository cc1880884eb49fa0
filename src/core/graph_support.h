#pragma once

#include <QString>
#include <cstddef>
#include <vector>

// Pure helpers of the capture graph: SI prefixes, readout texts, cursor placement, the
// nearest-sample search and the per-pixel reduction used for drawing.

struct SiPrefix
{
    double scale = 1.0; // multiply a value by this to write it with `prefix`
    QString prefix;     // "" or one of y z a f p n µ m k M G T P E Z Y (µ is U+00B5)
};

// The prefix that brings `magnitude` into [1, 1000); 0 and non-finite values get none.
SiPrefix si_prefix_for(double magnitude);

// "12.3 mA": engineering notation with 3 significant digits and no trailing zeros; with
// `russian_units` the unit symbol is the Cyrillic one ("12.3 мА").
QString format_engineering(double value, const QString &unit, bool russian_units);

// "Current (mA)" for the visible range lower..upper; `title` is already translated.
struct AxisTitle
{
    QString text;
    double tick_scale = 1.0;
};
AxisTitle axis_title(const QString &title, const QString &unit, double lower, double upper, bool russian_units);

// Where the readout text goes for a mouse at (mx, my) in a view showing the given ranges.
struct CursorPlacement
{
    int anchor_x = 0; // 0: the text's left edge at x, 1: its right edge
    int anchor_y = 0; // 0: its top edge at y, 1: its bottom edge
    double x = 0.0;
    double y = 0.0;
};
CursorPlacement place_cursor_text(double mx, double my, double x_min, double x_max, double y_min, double y_max);

// Index of the sample nearest to x in ascending xs (the first one on ties); xs must not be empty.
std::size_t nearest_sample_index(const std::vector<double> &xs, double x);

// A lower..upper range brought within [minimum, maximum] with a span in [min_span, max_span].
struct Range
{
    double lower = 0.0;
    double upper = 0.0;
};
Range clamp_range(Range range, double minimum, double maximum, double min_span, double max_span);

// The samples of ascending xs that a line through lower..upper drawn `columns` pixels wide needs:
// per pixel column the minimum and the maximum, in sample order, plus the neighbours just outside
// the range so the line runs on to the edges. Output is ascending in x.
void reduce_min_max(const std::vector<double> &xs, const std::vector<double> &ys, double lower, double upper,
                    int columns, std::vector<double> &out_x, std::vector<double> &out_y);
