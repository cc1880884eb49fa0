#include "platform/interrupt_watch.h"

namespace platform {

// A window program on Windows has no console to be interrupted from.
struct InterruptWatch::State
{
};

InterruptWatch::InterruptWatch(std::function<bool()>) : state_(std::make_unique<State>()) {}

InterruptWatch::~InterruptWatch() = default;

bool InterruptWatch::watching() const
{
    return false;
}

} // namespace platform
