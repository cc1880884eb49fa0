/*
 * Times how the instrument's screen frame text becomes a picture, both the whole path to the
 * scaled image and the hex decoding alone. Both benchmarks use the same seeded random frame, so
 * each run gets identical input.
 */
#include <benchmark/benchmark.h>

#include <random>
#include <string>

#include "mirror/screen_frame.h"

namespace {
// Writes kScreenFrameBytes random bytes as two lowercase hex digits each, high nibble first, so
// the text is twice that length. For example, a byte of 167 gives "a" then "7". The fixed seed
// makes the frame the same on every run.
std::string random_frame_hex()
{
    std::mt19937 generator(42);
    std::uniform_int_distribution<int> byte(0, 255);
    static const char digits[] = "0123456789abcdef";
    std::string hex;
    for (int i = 0; i < kScreenFrameBytes; ++i) {
        const int value = byte(generator);
        hex.push_back(digits[value >> 4]);
        hex.push_back(digits[value & 0x0F]);
    }
    return hex;
}

// From the frame text as it arrives to the 256 x 128 picture handed to the screen label.
void BM_FrameHexToScaledPicture(benchmark::State &state)
{
    const std::string hex = random_frame_hex();
    for (auto _ : state) {
        QImage picture = screen_frame_from_hex(hex);
        benchmark::DoNotOptimize(picture.constBits());
    }
}
BENCHMARK(BM_FrameHexToScaledPicture);

void BM_FrameHexDecodeOnly(benchmark::State &state)
{
    const std::string hex = random_frame_hex();
    std::uint8_t bytes[kScreenFrameBytes];
    for (auto _ : state) {
        benchmark::DoNotOptimize(decode_frame_hex(hex, bytes, nullptr));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_FrameHexDecodeOnly);
} // namespace

BENCHMARK_MAIN();
