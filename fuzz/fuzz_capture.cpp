// The capture decoder: any JSON value as a `capture` payload.
#include <cstddef>
#include <cstdint>

#include "core/capture_decoder.h"
#include "core/json_input.h"
#include "core/wire_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A payload reaches its handler one level inside a message read from the serial line.
    const auto parsed = json_input::parse(std::string_view(reinterpret_cast<const char *>(data), size),
                                          wire::kMaxLineBytes, wire::kMaxIncomingDepth - 1);
    if (!parsed.value)
        return 0;
    const DeviceMessage &capture = *parsed.value;
    const DecodedCapture decoded = decode_capture(capture);
    // The bound on what a series keeps, whatever the payload.
    if (decoded.xs.size() != decoded.ys.size() || decoded.ys.size() > kMaxCaptureSamples)
        __builtin_trap();
    return 0;
}
