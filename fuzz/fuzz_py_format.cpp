// The tooltip formatter: any text as a (translated) template.
#include <cstddef>
#include <cstdint>

#include "core/py_format.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString format = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    // A text and a number are offered both by position and by name, so fields of either kind and
    // either value type have something to resolve against.
    const QList<PyFormatValue> positional{QStringLiteral("60 V Power Fault"), qint64(3)};
    const QMap<QString, PyFormatValue> named{{QStringLiteral("label"), QStringLiteral("Short Circuit")},
                                             {QStringLiteral("count"), qint64(7)}};
    (void)py_format(format, positional, named);
    // Each parsed piece is also turned back into field text on its own, apart from the full
    // formatting above.
    for (const auto &piece : py_format_parse(format))
        (void)py_format_field_text(piece);
    return 0;
}
