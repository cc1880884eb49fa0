/*
 * Applies the keep-alive rule on push. A tick is kept only when the queue is empty, and any
 * waiting tick is removed before a command is appended; take() pops the front.
 */
#include "core/send_queue.h"

#include <algorithm>

bool SendQueue::is_tick(const DeviceMessage &message)
{
    return message.is_object() && message.contains("tick");
}

void SendQueue::push(const DeviceMessage &message)
{
    if (is_tick(message)) {
        if (messages_.empty())
            messages_.push_back(message);
        return;
    }
    // At most one tick can be waiting, and only when it is alone, so this removes either nothing
    // or that single tick.
    std::erase_if(messages_, [](const DeviceMessage &waiting) { return is_tick(waiting); });
    messages_.push_back(message);
}

std::optional<DeviceMessage> SendQueue::take()
{
    if (messages_.empty())
        return std::nullopt;
    DeviceMessage oldest = std::move(messages_.front());
    messages_.pop_front();
    return oldest;
}
