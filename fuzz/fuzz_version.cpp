// The version parser and comparison: two texts separated by the first newline.
#include <cstddef>
#include <cstdint>

#include "core/version.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qsizetype split = text.indexOf(QLatin1Char('\n'));
    const QString a = split < 0 ? text : text.left(split);
    const QString b = split < 0 ? QStringLiteral("1.0.34") : text.mid(split + 1);
    (void)version::is_valid(a);
    (void)version::compare(a, b);
    // Newer must never hold both ways.
    if (version::is_newer(a, b) && version::is_newer(b, a))
        __builtin_trap();
    return 0;
}
