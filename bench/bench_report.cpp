// Writing the customer's report: eight injectors with 10,000-sample current traces, the faults
// of two of them explained, drawn into an A4 PDF (table, vector graph, details, page numbers).
#include <QApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cmath>

#include "core/csv_table.h"
#include "report/report_document.h"
#include "report/report_texts.h"

namespace {

// Builds eight injectors whose values climb with i; for example, i = 1 gives resistance 1507,
// opening current 803 and opening time 401. Each trace has x running from 0 up to 0.005, and y
// rising as 1 − exp(−x / 0.0008), scaled by 1 + 0.02i, with a small sine ripple added.
TestSet eight_injectors(int samples)
{
    TestSet set;
    set.job = {QStringLiteral("Workshop"), QStringLiteral("Vehicle 123 ABC"), QStringLiteral("Note")};
    for (int i = 0; i < 8; ++i) {
        InjectorEntry e;
        e.name = QStringLiteral("Injector %1").arg(i + 1);
        e.measurement.type = "coil";
        e.measurement.resistance = 1500 + 7 * i;
        e.measurement.opening_current = 800 + 3 * i;
        e.measurement.opening_time = 400.0 + i;
        e.pulse.state = QStringLiteral("success");
        e.pulse.success = 100;
        // Only i = 3 and i = 7 pass this test, so exactly two injectors carry faults, and those
        // faults get explained.
        if (i % 4 == 3)
            e.pulse.errors = {{QStringLiteral("short"), 2}, {QStringLiteral("OCP"), 1}};
        TraceSeries t{QStringLiteral("current"), QStringLiteral("A"), {}, {}};
        for (int k = 0; k < samples; ++k) {
            const double x = 0.005 * k / samples;
            t.xs.push_back(x);
            // At x = 0.0008 the rising term reaches about 0.63 of its final level.
            t.ys.push_back((1.0 + 0.02 * i) * (1.0 - std::exp(-x / 0.0008)) + 0.03 * std::sin(x * 9000.0 + i));
        }
        e.traces = {t};
        e.instrument = {QStringLiteral("VL2-00417"), QStringLiteral("2.3.1"), QStringLiteral("B")};
        e.time = QDateTime::currentDateTimeUtc();
        set.entries.push_back(e);
    }
    return set;
}

// The document is rebuilt on every iteration with the current time and written to the same file.
// Process CPU time is measured across all threads, next to wall-clock time.
void BM_ReportPdfEightInjectors10k(benchmark::State &state)
{
    const TestSet set = eight_injectors(10000);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("report.pdf"));
    for (auto _ : state) {
        ReportDocument document(set, QStringLiteral("en"), QDateTime::currentDateTimeUtc());
        if (document.write_pdf(path, QPageSize(QPageSize::A4)))
            state.SkipWithError("report not written");
    }
}
BENCHMARK(BM_ReportPdfEightInjectors10k)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

// Times the summary table alone as CSV text, built from the eight injectors.
void BM_TableCsvEightInjectors(benchmark::State &state)
{
    const TestSet set = eight_injectors(10);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReportTexts::table_csv(set, QStringLiteral("en")));
}
BENCHMARK(BM_TableCsvEightInjectors)->Unit(benchmark::kMicrosecond);

// Takes the current traces of the first four injectors, 10,000 points each, and writes them as one
// CSV. The columns are labelled a to d, and the time headers come from the "Time of %1" pattern.
void BM_RawDataCsv4x10k(benchmark::State &state)
{
    const TestSet set = eight_injectors(10000);
    std::vector<TraceSeries> traces;
    for (int i = 0; i < 4; ++i)
        traces.push_back(set.entries[std::size_t(i)].traces.front());
    for (auto _ : state)
        benchmark::DoNotOptimize(traces_csv(traces, {"a", "b", "c", "d"}, "Time", "Time of %1"));
}
BENCHMARK(BM_RawDataCsv4x10k)->Unit(benchmark::kMillisecond);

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
