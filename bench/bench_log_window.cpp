// Cost on the user-interface thread of the instrument's log entries reaching the shown log window:
// each payload's texts converted as the main window's routing does, the entry added, and the
// window brought up to date and repainted.
//
// A burst: 1,000 entries handed over as queued calls, as the link's thread delivers them, and the
// event loop run until all are handled. Figures are per entry (time for the burst / 1,000).
// One at a time: an entry, then the event loop until idle, a thousand times (an instrument that
// logs slowly; every entry is laid out and painted on its own).
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QMetaObject>
#include <benchmark/benchmark.h>
#include <string>

#include "core/device_message.h"
#include "settings/log_window.h"

namespace {

constexpr int kBurst = 1000;

// Log text with spaces and the odd line break, as a chatty instrument might send.
DeviceMessage log_payload(std::size_t message_bytes)
{
    std::string message;
    message.reserve(message_bytes);
    const std::string words = "coil current sample 12.5 A within window; ";
    while (message.size() < message_bytes)
        message += words;
    message.resize(message_bytes);
    for (std::size_t i = 4000; i < message.size(); i += 65536)
        message[i] = '\n';
    return DeviceMessage{{"level", "debug"}, {"message", message}};
}

void add_entry(LogWindow &window, const DeviceMessage &payload)
{
    window.add_log_message(QString::fromStdString(payload["level"].get_ref<const std::string &>()),
                           QString::fromStdString(payload["message"].get_ref<const std::string &>()));
}

// Runs the event loop until it has nothing left to do: queued calls, the view's catch-up, repaint.
void drain()
{
    for (int pass = 0; pass < 10 && QCoreApplication::eventDispatcher()->processEvents(QEventLoop::AllEvents); ++pass) {
    }
}

struct ShownWindow
{
    LogWindow window{nullptr, nullptr};
    ShownWindow()
    {
        window.resize(600, 400);
        window.show();
        drain();
    }
};

void per_entry(benchmark::State &state)
{
    state.counters["per_entry"] =
        benchmark::Counter(kBurst, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void burst(benchmark::State &state, std::size_t message_bytes)
{
    const DeviceMessage payload = log_payload(message_bytes);
    ShownWindow shown;
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i)
            QMetaObject::invokeMethod(
                &shown.window, [&] { add_entry(shown.window, payload); }, Qt::QueuedConnection);
        drain();
    }
    per_entry(state);
}

void one_at_a_time(benchmark::State &state, std::size_t message_bytes)
{
    const DeviceMessage payload = log_payload(message_bytes);
    ShownWindow shown;
    for (auto _ : state) {
        for (int i = 0; i < kBurst; ++i) {
            add_entry(shown.window, payload);
            drain();
        }
    }
    per_entry(state);
}

void BM_LogBurst1MiBEntries(benchmark::State &state)
{
    burst(state, std::size_t(1) << 20);
}
BENCHMARK(BM_LogBurst1MiBEntries)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LogOneAtATime1MiBEntries(benchmark::State &state)
{
    one_at_a_time(state, std::size_t(1) << 20);
}
BENCHMARK(BM_LogOneAtATime1MiBEntries)->Iterations(2)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LogBurstShortEntries(benchmark::State &state)
{
    burst(state, 80);
}
BENCHMARK(BM_LogBurstShortEntries)->Iterations(5)->UseRealTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
