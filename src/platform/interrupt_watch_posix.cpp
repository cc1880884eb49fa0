/*
 * Turns SIGINT into a call on the event loop by the self-pipe pattern: the signal handler writes
 * one byte into a socket pair, and a QSocketNotifier on the other end reads it and calls the
 * callback. The socket pair is shared file-level state, so only the first watch while it is open
 * installs anything; a later one stays inert and reports not watching.
 */
#include "platform/interrupt_watch.h"

#include <QSocketNotifier>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace platform {
namespace {
// The socket pair of the one watch there may be: the handler writes into [0], the event loop
// reads [1].
int interrupt_fds[2] = {-1, -1};

// Only write() is done here, as it is allowed inside a signal handler; a failed write is ignored.
extern "C" void on_interrupt_signal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(interrupt_fds[0], &byte, 1);
}
} // namespace

struct InterruptWatch::State
{
    std::function<bool()> on_interrupt;
    std::unique_ptr<QSocketNotifier> notifier;
    struct sigaction previous
    {
    };
    bool handler_installed = false;
};

InterruptWatch::InterruptWatch(std::function<bool()> on_interrupt) : state_(std::make_unique<State>())
{
    state_->on_interrupt = std::move(on_interrupt);
    // A second watch, or a failed socketpair, leaves the notifier null and no handler installed.
    if (interrupt_fds[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM, 0, interrupt_fds) != 0)
        return;
    state_->notifier = std::make_unique<QSocketNotifier>(interrupt_fds[1], QSocketNotifier::Read);
    State *state = state_.get();
    // The notifier is the connection's context, so the slot cannot run after the notifier is
    // reset.
    QObject::connect(state->notifier.get(), &QSocketNotifier::activated, state->notifier.get(), [state] {
        char byte = 0;
        [[maybe_unused]] const auto got = ::read(interrupt_fds[1], &byte, 1);
        // Once the callback accepts, the notifier is disabled and later bytes are never read.
        if (state->on_interrupt())
            state->notifier->setEnabled(false);
    });
    struct sigaction action
    {
    };
    action.sa_handler = on_interrupt_signal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume rather than fail with EINTR.
    action.sa_flags = SA_RESTART;
    state_->handler_installed = ::sigaction(SIGINT, &action, &state_->previous) == 0;
}

InterruptWatch::~InterruptWatch()
{
    // The previous handling is restored before the sockets close, so the handler never writes to a
    // closed descriptor.
    if (state_->handler_installed)
        ::sigaction(SIGINT, &state_->previous, nullptr);
    // An inert watch never opened the sockets, so it leaves those of the active watch alone.
    if (!state_->notifier)
        return;
    state_->notifier.reset();
    for (int &fd : interrupt_fds) {
        ::close(fd);
        fd = -1;
    }
}

bool InterruptWatch::watching() const
{
    return state_->handler_installed && state_->notifier->isEnabled();
}

} // namespace platform
