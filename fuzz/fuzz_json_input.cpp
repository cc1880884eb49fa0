// The one entry point for outside JSON: any bytes, with the limits a pulse file gets. Whatever it
// accepts must be safe to copy and write out again, which is what the program does with it.
#include <cstddef>
#include <cstdint>

#include "core/json_input.h"

namespace {
int depth_of(const DeviceMessage &value)
{
    int deepest = 0;
    if (value.is_structured())
        for (const auto &element : value)
            deepest = std::max(deepest, depth_of(element));
    return value.is_structured() ? deepest + 1 : 0;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto parsed =
        json_input::parse(std::string_view(reinterpret_cast<const char *>(data), size), std::size_t(16) << 20);
    if (parsed.value.has_value() == parsed.refusal.has_value())
        __builtin_trap();
    if (!parsed.value)
        return 0;
    if (depth_of(*parsed.value) > json_input::kMaxDepth)
        __builtin_trap();
    const DeviceMessage copy = *parsed.value;
    (void)copy.dump(2, ' ', true);
    return 0;
}
