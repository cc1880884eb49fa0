// The link end to end: a writer thread plays an instrument that sends 2 KB lines (and short
// 64-byte ones) into a pseudo-terminal as fast as it can; the real UsbWorker reads them with
// QSerialPort on its thread and a receiver on the main (user-interface) thread counts
// data_received and checks the order. Each runs with the worker's bound on undelivered messages
// (bounded:1, as the program runs) and without it (bounded:0), to weigh what the bound costs.
// Also: the CPU the connected worker uses while the line is idle.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QTimer>
#include <algorithm>
#include <memory>
#include <sys/resource.h>
#include <thread>

#include "link/pseudo_terminal.h"
#include "link/usb_worker.h"

namespace {

class NoVolumes : public VolumeLister
{
public:
    QList<VolumeInfo> mounted_volumes() const override { return {}; }
};

QByteArray numbered_frame_line(int n, int size)
{
    QByteArray head = "{\"ui\":{\"n\":" + QByteArray::number(n) + ",\"frame\":\"";
    const QByteArray tail = "\",\"mode\":\"auto\",\"safe\":true,\"screen\":\"main\"}}\n";
    return head + QByteArray(std::max<qsizetype>(1, size - head.size() - tail.size()), 'f') + tail;
}

// One connected link shared by the benchmarks.
struct Link
{
    PseudoTerminal pty;
    UsbWorker worker;
    int received = 0;
    int expected_next = 0;
    bool order_broken = false;
    int target = -1;
    QEventLoop *waiting = nullptr;

    explicit Link(bool bounded)
    {
        if (!bounded)
            worker.set_delivery_limits(0, 0);
        SerialPortInfo port;
        port.name = pty.slave_path();
        port.vendor_id = UsbWorker::kVendorId;
        port.product_id = UsbWorker::kProductId;
        port.serial_number = QStringLiteral("VELORA_II_BENCH");
        worker.set_port_backend(std::make_unique<FixedPortListBackend>(QList<SerialPortInfo>{port}));
        worker.set_volume_lister(std::make_unique<NoVolumes>());
        QObject::connect(&worker, &UsbWorker::data_received, &worker, [this](const DeviceMessage &m) {
            const int n = m["ui"]["n"].get<int>();
            if (n != expected_next)
                order_broken = true;
            expected_next = n + 1;
            if (++received == target && waiting)
                waiting->quit();
        });
        worker.start();
        QElapsedTimer waited;
        waited.start();
        while (!worker.is_port_open() && waited.elapsed() < 5000)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    ~Link() { worker.stop(); }
};

std::unique_ptr<Link> &link_slot(bool bounded)
{
    static std::unique_ptr<Link> with_bound;
    static std::unique_ptr<Link> without_bound;
    return bounded ? with_bound : without_bound;
}

Link &link(bool bounded = true)
{
    std::unique_ptr<Link> &slot = link_slot(bounded);
    if (!slot)
        slot = std::make_unique<Link>(bounded);
    return *slot;
}

double process_cpu_seconds()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

// Arguments: lines per round, line size in bytes, bounded (1) or not (0). Besides the rate, the
// CPU time of the whole process (writer, worker and receiver) per line: it shows what the bound
// costs even where a busy machine makes the rate vary from run to run.
void BM_LinkThroughput(benchmark::State &state)
{
    Link &l = link(state.range(2) != 0);
    if (!l.worker.is_port_open()) {
        state.SkipWithError("the link did not open the pseudo-terminal");
        return;
    }
    const int lines_per_round = int(state.range(0));
    QByteArray batch;
    int64_t total_bytes = 0;
    const double cpu_before = process_cpu_seconds();
    for (auto _ : state) {
        const int first = l.expected_next;
        batch.clear();
        for (int i = 0; i < lines_per_round; ++i)
            batch += numbered_frame_line(first + i, int(state.range(1)));
        l.received = 0;
        l.target = lines_per_round;
        QEventLoop waiting;
        l.waiting = &waiting;
        std::thread writer([&] { l.pty.write_all(batch); });
        waiting.exec();
        l.waiting = nullptr;
        writer.join();
        total_bytes += batch.size();
    }
    if (l.order_broken)
        state.SkipWithError("lines arrived out of order");
    state.SetBytesProcessed(total_bytes);
    const double lines = double(state.iterations()) * lines_per_round;
    state.counters["lines_per_s"] = benchmark::Counter(lines, benchmark::Counter::kIsRate);
    state.counters["cpu_us_per_line"] = (process_cpu_seconds() - cpu_before) * 1e6 / lines;
}
BENCHMARK(BM_LinkThroughput)
    ->ArgNames({"lines", "size", "bounded"})
    ->Args({2500, 2048, 1})
    ->Args({2500, 2048, 0})
    ->Args({20000, 64, 1})
    ->Args({20000, 64, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(3.0);

// CPU used by the whole process while connected and nothing is sent, as a share of one core.
void BM_ConnectedIdleCpu(benchmark::State &state)
{
    link_slot(false).reset(); // only the program's own link idles here
    Link &l = link();
    if (!l.worker.is_port_open()) {
        state.SkipWithError("the link did not open the pseudo-terminal");
        return;
    }
    double cpu = 0;
    double wall = 0;
    for (auto _ : state) {
        const double cpu_before = process_cpu_seconds();
        QElapsedTimer elapsed;
        elapsed.start();
        QEventLoop idle;
        QTimer::singleShot(2000, &idle, &QEventLoop::quit);
        idle.exec();
        wall += elapsed.nsecsElapsed() / 1e9;
        cpu += process_cpu_seconds() - cpu_before;
    }
    state.counters["idle_cpu_percent_of_core"] = 100.0 * cpu / wall;
}
BENCHMARK(BM_ConnectedIdleCpu)->Iterations(2)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    link_slot(true).reset();
    link_slot(false).reset();
    return 0;
}
