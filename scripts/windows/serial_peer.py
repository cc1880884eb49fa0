#!/usr/bin/env python3
"""The far end of a serial port for test_system_serial_port under Wine: opens a pseudo-terminal,
prints the name of its slave side (which scripts/windows/test.sh gives Wine as a COM port) and
answers each line it receives with the line in capitals until it is killed."""
import os
import pty
import termios
import tty

master, slave = pty.openpty()
tty.setraw(slave)
attrs = termios.tcgetattr(slave)
attrs[3] &= ~termios.ECHO
termios.tcsetattr(slave, termios.TCSANOW, attrs)
print(os.ttyname(slave), flush=True)
pending = b""
while True:
    data = os.read(master, 65536)
    if not data:
        break
    pending += data
    while b"\n" in pending:
        line, pending = pending.split(b"\n", 1)
        reply = line.upper() + b"\n"
        while reply:
            reply = reply[os.write(master, reply):]
