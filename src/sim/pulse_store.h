#pragma once

#include <cstddef>
#include <string>

#include "core/device_message.h"
#include "core/pulse_model.h"

namespace sim {

// The pulse library a simulated instrument keeps, and its answers to the library commands
// (an echoed array, list, get, save, delete) as the instrument words them. Running a pulse is
// the simulator's own business and is not answered here.
class PulseStore
{
public:
    explicit PulseStore(std::size_t capacity = kMaxPulses);

    // Puts a pulse in (or replaces it) without a command; `steps` is the device's step array.
    void put(const std::string &name, DeviceMessage steps);
    // Pulse name -> {"name": ..., "steps": [...]}, in library order.
    const DeviceMessage &records() const { return records_; }
    std::size_t capacity() const { return capacity_; }

    // The answer to one `pulse` command, applied to the library; null when it is not a library
    // command.
    DeviceMessage answer(const DeviceMessage &command);

private:
    std::size_t capacity_;
    DeviceMessage records_;
};

} // namespace sim
