// The incoming line handler: arbitrary bytes from the instrument, split into lines, each decoded.
#include <cstddef>
#include <cstdint>

#include "core/wire_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    using Buffer = wire::IncomingLineBuffer;
    Buffer buffer;
    // Fed in two pieces so a line split across reads is exercised too; an odd length lets the
    // second piece come after the first has gone stale.
    const size_t half = size / 2;
    const qint64 later = (size & 1) ? Buffer::kStaleAfterMs : 1;
    auto handle = [](std::string_view line) {
        if (auto message = wire::decode_line(line))
            (void)wire::encode_frame(*message);
    };
    buffer.feed(QByteArrayView(reinterpret_cast<const char *>(data), qsizetype(half)), 0, handle);
    buffer.feed(QByteArrayView(reinterpret_cast<const char *>(data + half), qsizetype(size - half)), later, handle);
    buffer.expire(later + Buffer::kStaleAfterMs, handle);
    return 0;
}
