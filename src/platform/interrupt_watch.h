#pragma once

#include <functional>
#include <memory>

// Brings the user's interrupt from the terminal (Ctrl+C, SIGINT) into the event loop, where the
// program can close as it does from its window. The signal may arrive at any instruction, so its
// handler only writes one byte to a socket, which the event loop of the thread that made the
// watch reads (the self-pipe pattern). A Windows window program has no terminal to be
// interrupted from: there the watch does nothing. One watch at a time; the signal's earlier
// handling comes back when the watch ends.
namespace platform {

class InterruptWatch
{
public:
    // `on_interrupt` runs on the event loop once per interrupt; when it returns false (the
    // interrupt was declined, say the user kept the window), later interrupts call it again;
    // once it returns true, the watch takes no more.
    explicit InterruptWatch(std::function<bool()> on_interrupt);
    ~InterruptWatch();
    InterruptWatch(const InterruptWatch &) = delete;
    InterruptWatch &operator=(const InterruptWatch &) = delete;

    // Whether interrupts reach `on_interrupt` (false where there is no terminal, or the system
    // refused the socket or the handler).
    bool watching() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace platform
