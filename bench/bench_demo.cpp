// Cost of the demo instrument: one pulse played into the injector model and encoded as the
// current and voltage captures with its result, one screen frame, and a second of idle.
#include <benchmark/benchmark.h>

#include "sim/demo_injector.h"
#include "sim/demo_instrument.h"
#include "sim/demo_screen.h"

namespace {

std::vector<DemoStep> bosch_program()
{
    return demo_steps_from_device(
        DeviceMessage::parse(R"([{"mode":9,"length":300,"current":20.0},{"mode":14,"length":700,"current":12.0}])"));
}

// The work behind one shown pulse: the simulation, both captures and the injector result.
void BM_DemoPulseCapture(benchmark::State &state)
{
    const std::vector<DemoStep> steps = bosch_program();
    const DemoInjector injector;
    std::uint32_t seed = 1;
    for (auto _ : state) {
        const DemoPulseTrace trace = simulate_demo_pulse(steps, injector, seed++);
        DeviceMessage current = demo_current_capture(trace);
        DeviceMessage voltage = demo_voltage_capture(trace);
        DeviceMessage result = demo_injector_result(trace, injector);
        benchmark::DoNotOptimize(current);
        benchmark::DoNotOptimize(voltage);
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK(BM_DemoPulseCapture)->Unit(benchmark::kMicrosecond);

// The longest pulse the library allows (130 ms), still 1500 samples.
void BM_DemoLongPulseCapture(benchmark::State &state)
{
    const std::vector<DemoStep> steps = demo_steps_from_device(
        DeviceMessage::parse(R"([{"mode":1,"length":200,"current":15.0},{"mode":6,"length":129800,"current":5.0}])"));
    const DemoInjector injector;
    for (auto _ : state) {
        DeviceMessage current = demo_current_capture(simulate_demo_pulse(steps, injector, 1));
        benchmark::DoNotOptimize(current);
    }
}
BENCHMARK(BM_DemoLongPulseCapture)->Unit(benchmark::kMicrosecond);

void BM_DemoScreenFrame(benchmark::State &state)
{
    DemoScreenView view;
    view.screen = "Cycle Test";
    view.last_result = "452 MOHM  OPEN 96 US";
    DemoCanvas canvas;
    for (auto _ : state) {
        draw_demo_screen(view, canvas);
        std::string hex = canvas.frame_hex();
        benchmark::DoNotOptimize(hex);
    }
}
BENCHMARK(BM_DemoScreenFrame)->Unit(benchmark::kMicrosecond);

// One second of an idle, connected instrument in automatic mode with the host's ticks every
// 250 ms: what the worker has to do between the timer wake-ups.
void BM_DemoIdleSecond(benchmark::State &state)
{
    DemoInstrument instrument(1);
    instrument.plug_in(0);
    instrument.take_due(100);
    instrument.receive(DeviceMessage::parse(R"({"ui":"auto"})"), 100);
    std::int64_t now = 200;
    std::size_t messages = 0;
    const DeviceMessage tick = DeviceMessage::parse(R"({"tick":true})");
    for (auto _ : state) {
        for (int quarter = 0; quarter < 4; ++quarter, now += 250) {
            instrument.receive(tick, now);
            messages += instrument.take_due(now).size();
        }
    }
    state.counters["messages/s"] = benchmark::Counter(double(messages) / double(state.iterations()));
}
BENCHMARK(BM_DemoIdleSecond)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
