// Capture graph: decoding and plotting of the four trace kinds plus a full repaint of an
// 880 x 760 graph, and the cursor readout over a long current trace.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <cmath>
#include <random>

#include "measurement/graph_widget.h"

namespace {
// Builds a capture whose data holds one three-digit hex reading per sample, high nibble first, so
// the text is 3 × samples characters. With noise, each level is uniform in [0, 1). For example, a
// level of 0.5 becomes reading 2047, written "7ff".
DeviceMessage make_capture(const char *type, int samples, bool noise, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> unit(0.0, 1.0);
    static const char digits[] = "0123456789abcdef";
    std::string data;
    data.reserve(static_cast<std::size_t>(samples) * 3);
    for (int i = 0; i < samples; ++i) {
        double level = 0.0;
        if (noise)
            level = unit(random);
        else // a sine over five periods with 1 % noise
            level = 0.5 + 0.45 * std::sin(2.0 * M_PI * 5.0 * i / samples) + 0.01 * (unit(random) - 0.5);
        // The clamp keeps each reading inside the 0..4095 range that three hex digits can hold.
        const int reading = std::clamp(static_cast<int>(level * 4095.0), 0, 4095);
        data += digits[(reading >> 8) & 0xF];
        data += digits[(reading >> 4) & 0xF];
        data += digits[reading & 0xF];
    }
    DeviceMessage m = DeviceMessage::object();
    m["type"] = type;
    m["samples"] = samples;
    m["data"] = data;
    m["rise"] = 20000;
    m["offset"] = 0;
    m["frequency"] = 1000000;
    return m;
}

// Holds a shown 880 × 760 graph with immediate refresh and counts its afterReplot signals, so a
// benchmark can check how many replots an update caused. The final processEvents lets the first
// show and paint finish before any timing starts.
struct Plot
{
    GraphWidget graph;
    int replots = 0;
    Plot()
    {
        graph.resize(880, 760);
        graph.setPlottingHint(QCP::phImmediateRefresh, true);
        graph.show();
        QObject::connect(&graph, &QCustomPlot::afterReplot, [this] { ++replots; });
        QCoreApplication::processEvents();
    }
};

// The arguments give four runs: 10,000 or 100,000 samples, each with the sine or with pure noise.
// Each iteration clears the graph, feeds all four captures and then lets the event loop replot and
// paint.
void BM_UpdateGraphAndRepaint(benchmark::State &state)
{
    const int samples = static_cast<int>(state.range(0));
    const bool noise = state.range(1) != 0;
    const std::vector<DeviceMessage> captures = {
        make_capture("adc_current", samples, noise, 1), make_capture("adc_voltage", samples, noise, 2),
        make_capture("adc_battery", samples, noise, 3), make_capture("adc_resistance", samples, noise, 4)};
    Plot plot;
    for (auto _ : state) {
        plot.graph.reset_graph();
        for (const DeviceMessage &capture : captures)
            plot.graph.update_graph(capture);
        const int before = plot.replots;
        QCoreApplication::processEvents(); // runs the queued replot and paints at once
        // If the count is anything other than one, the four updates were not merged into a single
        // replot, or none ran, so the run stops with an error instead of reporting that time.
        if (plot.replots != before + 1) {
            state.SkipWithError("expected exactly one replot per update");
            break;
        }
    }
    state.SetLabel(noise ? "pure noise" : "sine + 1% noise");
}
BENCHMARK(BM_UpdateGraphAndRepaint)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"samples", "noise"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Moves the mouse across the axis rect over two 100,000-sample traces, in steps of 37 pixels. The
// position wraps within the width minus two, so the point stays strictly inside the rect. Each
// move's label text is read.
void BM_CursorReadout(benchmark::State &state)
{
    Plot plot;
    plot.graph.update_graph(make_capture("adc_current", 100000, false, 1));
    plot.graph.update_graph(make_capture("adc_voltage", 100000, false, 2));
    QCoreApplication::processEvents();
    const QRect area = plot.graph.axisRect()->rect();
    int step = 0;
    for (auto _ : state) {
        const QPointF pos(area.left() + 1 + (step * 37) % (area.width() - 2), area.center().y());
        plot.graph.on_mouse_moved(pos);
        benchmark::DoNotOptimize(plot.graph.cursor_label()->text());
        ++step;
    }
    // If the label is hidden after all the moves, no readout was ever produced and the timings
    // measured nothing useful.
    if (!plot.graph.cursor_label()->visible())
        state.SkipWithError("readout not shown");
}
BENCHMARK(BM_CursorReadout)->Unit(benchmark::kMicrosecond);
} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform must be set before QApplication is constructed, so that widgets can
    // be shown and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
