// The incoming line handler: arbitrary bytes from the instrument, split into lines, each decoded.
#include <cstddef>
#include <cstdint>

#include "comms/wire_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    wire::IncomingLineBuffer buffer;
    // Feed in two pieces so a line split across reads is exercised too.
    const size_t half = size / 2;
    auto handle = [](std::string_view line) {
        if (auto message = wire::decode_line(line))
            (void)wire::encode_frame(*message);
    };
    buffer.feed(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(half)), handle);
    buffer.feed(QByteArrayView(reinterpret_cast<const char *>(data + half), qsizetype(size - half)), handle);
    return 0;
}
