// The capture decoder: any JSON value as a `capture` payload.
#include <cstddef>
#include <cstdint>

#include "ui/capture_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto capture = DeviceMessage::parse(data, data + size, nullptr, false);
    if (capture.is_discarded())
        return 0;
    (void)decode_capture(capture);
    return 0;
}
