// Cost on the user-interface thread of the instrument's log entries reaching the log window: the
// payload's texts converted as the main window's routing does, the entry added, and the shown
// window brought up to date (events processed, so the repaint is counted too). One iteration is
// one entry; a run of 1,000 iterations is a burst of 1,000 entries.
#include <QApplication>
#include <benchmark/benchmark.h>
#include <string>

#include "comms/device_message.h"
#include "ui/log_window.h"

namespace {

// A megabyte of log text with spaces and the odd line break, as a chatty instrument might send.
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

void add_entries(benchmark::State &state, std::size_t message_bytes)
{
    const DeviceMessage payload = log_payload(message_bytes);
    LogWindow window(nullptr, nullptr);
    window.resize(600, 400);
    window.show();
    QCoreApplication::processEvents();
    for (auto _ : state) {
        window.add_log_message(QString::fromStdString(payload["level"].get<std::string>()),
                               QString::fromStdString(payload["message"].get<std::string>()));
        QCoreApplication::processEvents();
    }
    state.counters["entries_shown"] = double(window.messages.size());
}

void BM_LogBurst1MiBEntries(benchmark::State &state)
{
    add_entries(state, std::size_t(1) << 20);
}
BENCHMARK(BM_LogBurst1MiBEntries)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

void BM_LogBurstShortEntries(benchmark::State &state)
{
    add_entries(state, 80);
}
BENCHMARK(BM_LogBurstShortEntries)->Iterations(1000)->UseRealTime()->Unit(benchmark::kMillisecond);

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
