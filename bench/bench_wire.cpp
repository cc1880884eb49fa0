// Cost of the wire format: encoding a command, decoding a received line, and a 2 KB screen frame.
#include <benchmark/benchmark.h>

#include "core/wire_codec.h"

namespace {

// A save command holding three pulse steps, alongside a ui entry, both in one message.
DeviceMessage typical_command()
{
    return DeviceMessage::parse(R"({"pulse":{"action":"save","name":"Injector Bosch 0445","steps":[
        {"mode":2,"length":200,"boost":6000},{"mode":1,"length":300,"current":2500.5},
        {"mode":0,"length":400,"pwm":32767}]},"ui":"usb_mode"})");
}

// The line ends in a carriage return and a newline, so decoding meets both line-end characters.
std::string typical_status_line()
{
    return R"({"pulse":{"status":{"state":"in_progress","success":12,"failed":1,"total":100,)"
           R"("error":{"60V":0,"short":1,"OCP":0}}},"injector":{"resistance":1.234,"inductance":0.000321}})"
           "\r\n";
}

// A screen frame as the instrument sends it: 1024 bytes of pixels in hex, about 2 KB per line.
std::string frame_line()
{
    // A repeatable digit pattern fills 2,048 hex characters. For example, i = 3 gives the digits 5
    // and 7.
    std::string hex;
    for (int i = 0; i < 1024; ++i) {
        static const char digits[] = "0123456789abcdef";
        hex += digits[(i * 7) & 15];
        hex += digits[(i * 13) & 15];
    }
    return R"({"ui":{"frame":")" + hex +
           R"(","mode":"auto","safe":true,"screen":"main"}})"
           "\n";
}

// The size of each encoded frame is added up, so the reported throughput counts the bytes actually
// produced.
void BM_EncodeCommand(benchmark::State &state)
{
    const DeviceMessage command = typical_command();
    std::size_t bytes = 0;
    for (auto _ : state) {
        const QByteArray frame = wire::encode_frame(command);
        bytes += std::size_t(frame.size());
        benchmark::DoNotOptimize(frame.constData());
    }
    state.SetBytesProcessed(int64_t(bytes));
}
BENCHMARK(BM_EncodeCommand);

void BM_DecodeStatusLine(benchmark::State &state)
{
    const std::string line = typical_status_line();
    for (auto _ : state) {
        auto message = wire::decode_line(line);
        benchmark::DoNotOptimize(message);
    }
    // Each iteration decodes the whole line once, so the bytes processed are the iterations times
    // the line length.
    state.SetBytesProcessed(int64_t(state.iterations() * line.size()));
}
BENCHMARK(BM_DecodeStatusLine);

void BM_DecodeFrameLine2KB(benchmark::State &state)
{
    const std::string line = frame_line();
    for (auto _ : state) {
        auto message = wire::decode_line(line);
        benchmark::DoNotOptimize(message);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * line.size()));
    state.counters["line_bytes"] = double(line.size());
}
BENCHMARK(BM_DecodeFrameLine2KB);

// Splitting a received stream of frame lines and decoding each, as the link does per pass.
void BM_SplitAndDecodeStream(benchmark::State &state)
{
    // Thirty-two copies of the frame line are fed as one chunk. Every complete line reaches the
    // callback, and only lines that decode are counted, which gives the messages-per-second rate.
    const std::string line = frame_line();
    QByteArray chunk;
    for (int i = 0; i < 32; ++i)
        chunk += QByteArray::fromStdString(line);
    wire::IncomingLineBuffer buffer;
    int64_t messages = 0;
    for (auto _ : state) {
        buffer.feed(chunk, 0, [&](std::string_view l) {
            if (wire::decode_line(l))
                ++messages;
        });
    }
    state.SetBytesProcessed(int64_t(state.iterations() * chunk.size()));
    state.counters["messages_per_s"] = benchmark::Counter(double(messages), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SplitAndDecodeStream);

} // namespace

BENCHMARK_MAIN();
