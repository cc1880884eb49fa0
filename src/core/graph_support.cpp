/*
 * Stateless numeric helpers for plotting. They pick SI prefixes for values and axis titles, place
 * a cursor's text label inside the plot, look up the nearest sample, clamp a visible range to
 * limits, and reduce a trace to its minimum and maximum per pixel column. The lookup and the
 * reduction binary-search xs, so they expect it sorted ascending.
 */
#include "core/graph_support.h"

#include <algorithm>
#include <cmath>

#include "core/measurement_format.h"

namespace {
// Indexed by power + 8, where power is the exponent of 1000: index 8 is no prefix, 0 is the
// smallest and 16 the largest.
const char16_t *const kPrefixes[] = {u"y", u"z", u"a", u"f", u"p", u"n", u"\u00B5", u"m", u"",
                                     u"k", u"M", u"G", u"T", u"P", u"E", u"Z",      u"Y"};

int prefix_power(double magnitude)
{
    if (!std::isfinite(magnitude) || magnitude == 0.0)
        return 0;
    // The power is the exponent of 1000, rounded down. For 0.0042, log10 is about -2.38, and
    // dividing by 3 and flooring gives -1, which is milli. The clamp keeps the index within the 17
    // table entries.
    const int power = static_cast<int>(std::floor(std::log10(std::abs(magnitude)) / 3.0));
    return std::clamp(power, -8, 8);
}

SiPrefix prefix_of_power(int power)
{
    // scale converts a value into the prefixed unit: power -1 gives a scale of 1000, so 0.0042
    // becomes 4.2 with m.
    return {std::pow(1000.0, -power), QString::fromUtf16(kPrefixes[power + 8])};
}

double round_significant(double value, int digits)
{
    if (value == 0.0 || !std::isfinite(value))
        return value;
    // For 999.96 at 3 digits, the exponent is 2 and the factor is 1, giving 1000.
    const int exponent = static_cast<int>(std::floor(std::log10(std::abs(value))));
    const double factor = std::pow(10.0, digits - 1 - exponent);
    return std::round(value * factor) / factor;
}
} // namespace

SiPrefix si_prefix_for(double magnitude)
{
    return prefix_of_power(prefix_power(magnitude));
}

QString format_engineering(double value, const QString &unit, bool russian_units)
{
    // Round first, so 999.96 mA is written 1 A rather than 1e+03 mA.
    const double rounded = round_significant(value, 3);
    const SiPrefix prefix = si_prefix_for(rounded);
    const QString number = QString::number(rounded * prefix.scale, 'g', 3);
    const QString symbol =
        russian_units ? format_unit(unit, prefix.prefix, QStringLiteral("ru")) : prefix.prefix + unit;
    return number + QLatin1Char(' ') + symbol;
}

AxisTitle axis_title(const QString &title, const QString &unit, double lower, double upper, bool russian_units)
{
    if (unit.isEmpty())
        return {title, 1.0};
    // The prefix follows the larger end's magnitude, so a -2000..500 axis gets k and a scale of
    // 0.001.
    const SiPrefix prefix = si_prefix_for(std::max(std::abs(lower), std::abs(upper)));
    const QString symbol =
        russian_units ? format_unit(unit, prefix.prefix, QStringLiteral("ru")) : prefix.prefix + unit;
    return {title + QStringLiteral(" (") + symbol + QLatin1Char(')'), prefix.scale};
}

CursorPlacement place_cursor_text(double mx, double my, double x_min, double x_max, double y_min, double y_max)
{
    const double x_span = std::max(x_max - x_min, 1e-06);
    const double y_span = std::max(y_max - y_min, 1e-06);
    CursorPlacement p;
    // In the right or top quarter, the anchor flips to 1 and the text is offset back toward the
    // plot's middle rather than outward.
    p.anchor_x = mx > x_min + 0.75 * x_span ? 1 : 0;
    p.anchor_y = my > y_min + 0.75 * y_span ? 1 : 0;
    p.x = p.anchor_x == 1 ? mx - 0.02 * x_span : mx + 0.02 * x_span;
    p.y = p.anchor_y == 1 ? my - 0.05 * y_span : my + 0.05 * y_span;
    // The max keeps the clamp's upper bound from falling below its lower bound, as std::clamp
    // requires.
    p.x = std::clamp(p.x, x_min + 0.01 * x_span, std::max(x_min + 0.01 * x_span, x_max - 0.01 * x_span));
    p.y = std::clamp(p.y, y_min + 0.02 * y_span, std::max(y_min + 0.02 * y_span, y_max - 0.02 * y_span));
    return p;
}

std::size_t nearest_sample_index(const std::vector<double> &xs, double x)
{
    const auto it = std::lower_bound(xs.begin(), xs.end(), x);
    if (it == xs.begin())
        return 0;
    if (it == xs.end())
        return xs.size() - 1;
    const std::size_t after = static_cast<std::size_t>(it - xs.begin());
    const std::size_t before = after - 1;
    // Ties go to the earlier sample, and an x outside the data snaps to the first or last index.
    return (x - xs[before]) <= (xs[after] - x) ? before : after;
}

Range clamp_range(Range range, double minimum, double maximum, double min_span, double max_span)
{
    double span = range.upper - range.lower;
    const double limit_span = maximum - minimum;
    // A span outside the limits is resized about its centre. For example, 0..0.5 with a minimum
    // span of 1 becomes -0.25..0.75.
    const double wanted = std::clamp(span, std::min(min_span, max_span), max_span);
    if (wanted != span) {
        const double centre = 0.5 * (range.lower + range.upper);
        range = {centre - 0.5 * wanted, centre + 0.5 * wanted};
        span = wanted;
    }
    // A span at least as wide as the limits shows them whole. Otherwise the range is shifted back
    // inside, not shrunk.
    if (span >= limit_span)
        return {minimum, maximum};
    if (range.lower < minimum)
        range = {minimum, minimum + span};
    if (range.upper > maximum)
        range = {maximum - span, maximum};
    return range;
}

void reduce_min_max(const std::vector<double> &xs, const std::vector<double> &ys, double lower, double upper,
                    int columns, std::vector<double> &out_x, std::vector<double> &out_y)
{
    out_x.clear();
    out_y.clear();
    const std::size_t n = std::min(xs.size(), ys.size());
    if (n == 0)
        return;
    columns = std::max(columns, 1);
    // first and last delimit the samples in [lower, upper], widened by one neighbour on each side
    // so the line continues past the edges.
    std::size_t first = static_cast<std::size_t>(std::lower_bound(xs.begin(), xs.begin() + n, lower) - xs.begin());
    std::size_t last = static_cast<std::size_t>(std::upper_bound(xs.begin(), xs.begin() + n, upper) - xs.begin());
    if (first > 0)
        --first; // the neighbour left of the range
    if (last < n)
        ++last; // and the one right of it
    out_x.reserve(2 * static_cast<std::size_t>(columns) + 4);
    out_y.reserve(2 * static_cast<std::size_t>(columns) + 4);

    // Few samples: every one is drawn as it is.
    if (last - first <= 2 * static_cast<std::size_t>(columns)) {
        out_x.assign(xs.begin() + first, xs.begin() + last);
        out_y.assign(ys.begin() + first, ys.begin() + last);
        return;
    }

    const double width = upper - lower;
    // A zero-width view puts every sample in column 0.
    const double per_x = width > 0.0 ? columns / width : 0.0;
    auto column_of = [&](double x) {
        const double c = std::floor((x - lower) * per_x);
        // Samples left of lower fall in column -1 and those right of upper in column columns, so
        // the outside neighbours get their own columns.
        return c < 0.0 ? -1L : (c >= columns ? static_cast<long>(columns) : static_cast<long>(c));
    };
    // A column's two points keep their x order, but the extreme nearer to the point before goes
    // first: the line then sweeps each column once and steps to the next one, instead of
    // crossing the whole band diagonally between columns. Drawn, the two differ by less than
    // a pixel; on noise the zigzag costs twice the pixels.
    auto flush = [&](std::size_t i_min, std::size_t i_max) {
        const std::size_t a = std::min(i_min, i_max);
        const std::size_t b = std::max(i_min, i_max);
        if (b == a) {
            out_x.push_back(xs[a]);
            out_y.push_back(ys[a]);
            return;
        }
        double first_y = ys[a], second_y = ys[b];
        // For example, if the previous point is at y 5 and the column's earlier and later extremes
        // are 1 and 4, then 4 is nearer and goes first at the earlier x.
        if (!out_y.empty() && std::abs(second_y - out_y.back()) < std::abs(first_y - out_y.back()))
            std::swap(first_y, second_y);
        out_x.push_back(xs[a]);
        out_y.push_back(first_y);
        out_x.push_back(xs[b]);
        out_y.push_back(second_y);
    };

    std::size_t i = first;
    long column = column_of(xs[i]);
    std::size_t i_min = i, i_max = i;
    // Each sample either updates the current column's extremes or starts a new column, which
    // flushes the previous one; the last column is flushed after the loop.
    for (++i; i < last; ++i) {
        const long c = column_of(xs[i]);
        if (c != column) {
            flush(i_min, i_max);
            column = c;
            i_min = i_max = i;
            continue;
        }
        const double y = ys[i];
        if (y < ys[i_min])
            i_min = i;
        else if (y > ys[i_max])
            i_max = i;
    }
    flush(i_min, i_max);
}
