#pragma once

#include <deque>
#include <optional>

#include "core/device_message.h"

// The messages waiting to be written to the instrument, oldest first, with the keep-alive rule:
// the queue holds nothing, or one tick message, or only other messages in the order they were
// handed over. A tick is only worth sending when nothing else is waiting, and any real command
// makes a waiting tick pointless, so commands are never delayed by ticks.
// Not thread-safe by itself; UsbWorker guards it with its queue mutex.
class SendQueue
{
public:
    // A message with a top-level `tick` member.
    static bool is_tick(const DeviceMessage &message);

    // Appends the message under the tick rule.
    void push(const DeviceMessage &message);
    // Removes and returns the oldest message.
    std::optional<DeviceMessage> take();

    void clear() { messages_.clear(); }
    bool empty() const { return messages_.empty(); }
    std::size_t size() const { return messages_.size(); }
    const std::deque<DeviceMessage> &messages() const { return messages_; }

private:
    std::deque<DeviceMessage> messages_;
};
