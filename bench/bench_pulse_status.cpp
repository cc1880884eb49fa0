// Cost of one pulse status payload on the user-interface thread: turning it into a record,
// building a fault tooltip, and re-rendering every badge with all faults showing.
#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>
#include <benchmark/benchmark.h>

#include "core/fault_tooltips.h"
#include "core/pulse_status_model.h"
#include "core/py_format.h"
#include "pulses/pulse_status_controller.h"

namespace {

// A status payload with a nonzero count for every fault the controller lists. It is parsed once at
// start-up and shared by the benchmarks.
const DeviceMessage ALL_FAULTS = DeviceMessage::parse(
    R"({"state":"in_progress","success":120,"failed":3,"total":500,"error":{"60V":1,"14V":2,"S60V":3,"S14V":1,
        "P14V":1,"short":4,"HiZ":1,"OCP":2,"target":1,"timing":1,"bad_config":1,"ADC":1,"DMA":1,"internal":1}})");

// The record is fed back into each call, so every step starts from the previous result, as
// successive payloads would.
void BM_status_ingest(benchmark::State &state)
{
    const QStringList keys = pulse_error_keys();
    PulseStatusRecord record;
    for (auto _ : state) {
        record = next_pulse_status(record, ALL_FAULTS, keys);
        benchmark::DoNotOptimize(record);
    }
}
BENCHMARK(BM_status_ingest);

// Times one tooltip for the short fault, built in service mode.
void BM_build_tooltip_service(benchmark::State &state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            build_fault_tooltip(QStringLiteral("short"), 3, QStringLiteral("Short Circuit (3)"), kTooltipModeService));
}
BENCHMARK(BM_build_tooltip_service);

// The format has nine positional placeholders, {0} to {8}, each used once. They are filled from
// nine long strings.
void BM_py_format(benchmark::State &state)
{
    const QString format = QStringLiteral("<b>{0}</b><br/><br/>{1}<br/><br/><b>{2}</b><ul><li>{3}</li><li>{4}</li>"
                                          "<li>{5}</li></ul><b>{6}</b><ul><li>{7}</li><li>{8}</li></ul>");
    QList<PyFormatValue> args;
    for (int i = 0; i < 9; ++i)
        args.append(QStringLiteral("Some fairly long guidance sentence number %1.").arg(i));
    for (auto _ : state)
        benchmark::DoNotOptimize(py_format(format, args));
}
BENCHMARK(BM_py_format);

// The badges are built once into a layout on a panel that is never shown. The same record is then
// applied on every iteration, so only the refresh is timed.
void BM_refresh_all_faults_visible(benchmark::State &state)
{
    QWidget panel;
    auto *layout = new QVBoxLayout(&panel);
    PulseStatusController controller;
    controller.create_widgets(layout);
    const PulseStatusRecord record = next_pulse_status(PulseStatusRecord(), ALL_FAULTS, pulse_error_keys());
    for (auto _ : state)
        controller.refresh(record);
}
BENCHMARK(BM_refresh_all_faults_visible)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform must be set before QApplication is constructed, so the badges can be
    // created without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
