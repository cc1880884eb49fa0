/*
 * Draws one graph per entry from its shown trace, with times turned from seconds into
 * milliseconds, colours chosen by the entry's index and dashes from the ninth entry on. The axis
 * titles follow the kind and unit of the first drawn trace and fall back to a plain title when the
 * kinds differ. fit_legend is run on every show_set and resize, so the legend wraps into columns
 * that fit the height. text_colour darkens an entry's colour until its names read on white, and an
 * empty set gets fixed ranges and a centred message instead of graphs.
 */
#include "report/trace_overlay_plot.h"

#include <QResizeEvent>
#include <algorithm>
#include <array>
#include <cmath>

#include "core/measurement_format.h"
#include "report/report_texts.h"

namespace {

// Time is drawn in milliseconds: the instrument's captures last a few of them.
constexpr double kMsPerS = 1000.0;

// Any unknown kind, or the empty kind of a set without traces, gets the plain title.
QString kind_title(const QString &kind)
{
    if (kind == QLatin1String("current"))
        return TraceOverlayPlot::tr("Current");
    if (kind == QLatin1String("voltage"))
        return TraceOverlayPlot::tr("Voltage");
    if (kind == QLatin1String("battery"))
        return TraceOverlayPlot::tr("Battery voltage");
    if (kind == QLatin1String("resistance"))
        return TraceOverlayPlot::tr("Resistance");
    return TraceOverlayPlot::tr("Value");
}

} // namespace

TraceOverlayPlot::TraceOverlayPlot(QWidget *parent) : QCustomPlot(parent)
{
    setBackground(Qt::white);
    legend->setVisible(true);
    legend->setBrush(QColor(255, 255, 255, 230));
    legend->setFont(QFont(font().family(), 8));
    axisRect()->insetLayout()->setInsetAlignment(0, Qt::AlignTop | Qt::AlignRight);
    xAxis->grid()->setSubGridVisible(false);
    // Placed by axis-rect ratio, so (0.5, 0.5) keeps the message centred at any size.
    empty_text_ = new QCPItemText(this);
    empty_text_->position->setType(QCPItemPosition::ptAxisRectRatio);
    empty_text_->position->setCoords(0.5, 0.5);
    empty_text_->setClipToAxisRect(true);
    setAccessibleName(tr("Traces of the injectors"));
}

const TraceSeries *TraceOverlayPlot::shown_trace(const InjectorEntry &entry)
{
    if (const TraceSeries *current = entry.trace(QStringLiteral("current")))
        return current;
    return entry.traces.empty() ? nullptr : &entry.traces.front();
}

QColor TraceOverlayPlot::entry_colour(std::size_t index)
{
    static constexpr std::array<QRgb, 8> kColours = {0x0072B2, 0xD55E00, 0x009E73, 0xCC79A7,
                                                     0xE69F00, 0x56B4E9, 0x000000, 0x8C564B};
    // The index wraps modulo 8, so the ninth entry reuses the first colour; show_set dashes those
    // lines.
    return QColor(kColours[index % kColours.size()]);
}

double TraceOverlayPlot::contrast_to_white(const QColor &colour)
{
    // sRGB relative luminance; since white has luminance 1, the ratio is 1.05 / (L + 0.05): white
    // gives 1 and black gives 21.
    const auto linear = [](double c) { return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    const double luminance =
        0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) + 0.0722 * linear(colour.blueF());
    return 1.05 / (luminance + 0.05);
}

QColor TraceOverlayPlot::text_colour(std::size_t index)
{
    QColor colour = entry_colour(index);
    // Each step lowers the brightness by about a tenth; as the colour nears black the ratio
    // approaches 21, so the loop ends.
    while (contrast_to_white(colour) < 4.5)
        colour = colour.darker(110);
    return colour;
}

void TraceOverlayPlot::show_set(const TestSet &set, const QString &language)
{
    clearGraphs();
    QString kind;
    bool mixed = false;
    QString unit;
    bool any = false;
    for (std::size_t i = 0; i < set.entries.size(); ++i) {
        const InjectorEntry &entry = set.entries[i];
        const TraceSeries *trace = shown_trace(entry);
        // Skipped entries still use up their index, so each graph's colour stays tied to the
        // entry's position, as text_colour(index) expects.
        if (!trace || trace->xs.empty())
            continue;
        if (!any) {
            // The unit is taken from the first drawn trace only; later traces only decide whether
            // the kinds are mixed.
            kind = trace->kind;
            unit = trace->unit;
        } else if (trace->kind != kind) {
            mixed = true;
        }
        any = true;
        QCPGraph *graph = addGraph();
        QPen pen(entry_colour(i), 1.5);
        // Past the eighth colour the lines are told apart by dashes.
        if (i >= 8)
            pen.setStyle(Qt::DashLine);
        graph->setPen(pen);
        graph->setName(ReportTexts::short_name(entry.name));
        graph->setAdaptiveSampling(true);
        QVector<double> xs(static_cast<qsizetype>(trace->xs.size()));
        for (std::size_t k = 0; k < trace->xs.size(); ++k)
            xs[static_cast<qsizetype>(k)] = trace->xs[k] * kMsPerS;
        const QVector<double> ys(trace->ys.begin(), trace->ys.end());
        // The true tells the graph the times are already in ascending order, so each trace must be
        // stored in time order.
        graph->setData(xs, ys, true);
    }
    xAxis->setLabel(tr("Time (%1)").arg(format_unit(QStringLiteral("s"), QStringLiteral("m"), language)));
    const QString title = mixed ? tr("Value") : kind_title(kind);
    yAxis->setLabel(
        unit.isEmpty() || mixed ? title : QStringLiteral("%1 (%2)").arg(title, format_unit(unit, QString(), language)));
    empty_text_->setText(any ? QString() : tr("No traces in this set"));
    legend->setVisible(any);
    fit_legend(height());
    // With no data the ranges are fixed, so empty axes are still drawn around the message.
    if (any)
        rescaleAxes();
    else {
        xAxis->setRange(0, 10);
        yAxis->setRange(0, 1);
    }
    replot();
}

void TraceOverlayPlot::fit_legend(int plot_height)
{
    // The axes' numbers and titles below and above take about three lines of the plot's font;
    // each entry is as tall as its icon or its name, with the legend's spacing.
    const int axes = 3 * QFontMetrics(font()).height();
    const QMargins around = legend->margins();
    // Example: a 300-pixel plot with a 15-pixel font leaves 300 - 45 - margins; with 14 pixels of
    // margins, 241 / 20-pixel entries gives 12 rows, so 20 entries wrap into two columns.
    const int available = plot_height - axes - around.top() - around.bottom();
    const int entry =
        std::max(QFontMetrics(legend->font()).height(), legend->iconSize().height()) + legend->rowSpacing();
    const int rows = std::max(1, available / std::max(1, entry));
    if (legend->fillOrder() != QCPLayoutGrid::foRowsFirst)
        legend->setFillOrder(QCPLayoutGrid::foRowsFirst, false);
    // A wrap of 0 means no wrapping, so a set that fits stays in one column.
    legend->setWrap(legend->itemCount() > rows ? rows : 0);
    legend->setFillOrder(QCPLayoutGrid::foRowsFirst, true); // puts the entries in their new places
}

void TraceOverlayPlot::resizeEvent(QResizeEvent *event)
{
    // The legend is fitted to the new height before the base class handles the resize.
    fit_legend(event->size().height());
    QCustomPlot::resizeEvent(event);
}
