// The pulse reply handling: any JSON value as a `pulse` payload, classified and applied to a
// small library the way the pulse library window does.
#include <cstddef>
#include <cstdint>

#include "ui/pulse_model.h"
#include "ui/pulse_sync.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto payload = DeviceMessage::parse(data, data + size, nullptr, false);
    if (payload.is_discarded())
        return 0;
    (void)pulse_sync::classify_reply(payload);
    PulseMap pulses;
    QStringList order;
    if (const auto names = pulse_sync::extract_list_names(payload)) {
        pulse_sync::apply_name_list(pulses, order, *names);
        (void)pulse_sync::missing_pulse_names(pulses, order);
    }
    if (payload.is_object() && payload.contains("steps"))
        (void)steps_from_device_or_default(payload["steps"]);
    return 0;
}
