/*
 * Windows side of the serial link: waiting is never offered, and the DSR/DTR handshake is set only
 * on a port that first answers a modem-status query.
 */
#include "platform/serial_line.h"

#include <windows.h>

namespace platform {

PortWait wait_for_incoming(qintptr, int)
{
    return PortWait::NotOffered;
}

bool enable_dsr_dtr_handshake(qintptr handle)
{
    const HANDLE port = reinterpret_cast<HANDLE>(handle);
    DWORD modem_status = 0;
    if (!GetCommModemStatus(port, &modem_status))
        return false;
    DCB dcb;
    ZeroMemory(&dcb, sizeof(dcb));
    dcb.DCBlength = sizeof(dcb);
    if (!GetCommState(port, &dcb))
        return false;
    dcb.fOutxDsrFlow = TRUE;
    dcb.fDtrControl = DTR_CONTROL_HANDSHAKE;
    return SetCommState(port, &dcb) != FALSE;
}

} // namespace platform
