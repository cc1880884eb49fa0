#include "platform/serial_line.h"

#include <poll.h>

namespace platform {

PortWait wait_for_incoming(qintptr handle, int msecs)
{
    pollfd pfd{int(handle), POLLIN, 0};
    return ::poll(&pfd, 1, msecs) == 0 ? PortWait::TimedOut : PortWait::Woken;
}

bool enable_dsr_dtr_handshake(qintptr)
{
    // A POSIX serial driver has no DSR/DTR handshake; DTR asserted by the caller is what it
    // would amount to on the instrument.
    return false;
}

} // namespace platform
