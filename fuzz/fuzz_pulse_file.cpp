// The pulse file import: any bytes as the content of a pulse file.
#include <cstddef>
#include <cstdint>

#include "core/pulse_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto parsed = pulse_files::parse_bytes(QByteArray(reinterpret_cast<const char *>(data), qsizetype(size)));
    PulseMap pulses;
    QStringList order;
    (void)pulse_files::has_name_conflict(pulses, parsed.entries);
    return 0;
}
