#pragma once

#include <QtGlobal>

// What the serial link does with an open port's system handle where the systems differ.
namespace platform {

enum class PortWait
{
    Woken,      // bytes arrived, or the port failed (the next read tells which)
    TimedOut,   // nothing arrived within the time
    NotOffered, // the handle cannot be waited on here: wait through the port's own class
};

// Waits up to `msecs` on the port whose system handle is `handle`. On a POSIX system the handle
// is polled directly, so an idle link costs one system call per pass. Windows ports are opened
// by Qt for overlapped I/O, which only QSerialPort itself can wait on: NotOffered there.
PortWait wait_for_incoming(qintptr handle, int msecs);

// Hands the port's DTR line to the serial driver's DSR/DTR handshake, where the driver has one
// (Windows). The instrument's USB serial port only sends while the host asserts DTR, which is
// what the handshake amounts to on it. A port that cannot report its modem lines (a
// pseudo-terminal under Wine) would never see DSR and hold every write back, so it is left as it
// is. False when the handshake is not set (not offered, not possible, refused): the caller then
// asserts DTR itself.
bool enable_dsr_dtr_handshake(qintptr handle);

} // namespace platform
