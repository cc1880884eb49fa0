// The screen frame conversion: any text in the `frame` member of a `ui` message.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "mirror/screen_frame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    QString error;
    const QImage image = screen_frame_from_hex(std::string_view(reinterpret_cast<const char *>(data), size), &error);
    (void)image.isNull();
    return 0;
}
