// The pulse reply handling: any JSON value as a `pulse` payload, classified and applied to a
// small library the way the pulse library window does.
#include <cstddef>
#include <cstdint>

#include "core/json_input.h"
#include "core/pulse_model.h"
#include "core/pulse_sync.h"
#include "core/wire_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    // A payload reaches its handler one level inside a message read from the serial line.
    const auto parsed = json_input::parse(std::string_view(reinterpret_cast<const char *>(data), size),
                                          wire::kMaxLineBytes, wire::kMaxIncomingDepth - 1);
    if (!parsed.value)
        return 0;
    const DeviceMessage &payload = *parsed.value;
    (void)pulse_sync::classify_reply(payload);
    PulseMap pulses;
    QStringList order;
    if (const auto names = pulse_sync::extract_list_names(payload)) {
        pulse_sync::apply_name_list(pulses, order, *names);
        (void)pulse_sync::missing_pulse_names(pulses, order);
    }
    if (payload.is_object() && payload.contains("steps")) {
        PulseRecord record;
        take_received_steps(record, payload["steps"]);
        (void)device_steps(record);
    }
    return 0;
}
