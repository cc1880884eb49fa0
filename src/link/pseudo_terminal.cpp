/*
 * Opens a raw pseudo-terminal pair and gives blocking byte access to its master side. A failed
 * open leaves both descriptors at -1, which every method checks before touching them.
 */
#include "link/pseudo_terminal.h"

#include <cerrno>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <termios.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal()
{
    // Raw from the start: a terminal in its default mode echoes what the master writes before the
    // link has opened its side, which a real serial line never does.
    termios raw{};
    cfmakeraw(&raw);
    char name[256] = {};
    // On failure both descriptors become -1 and the slave path stays empty. On success both ends
    // get close-on-exec, so child processes do not hold the pair open.
    if (openpty(&master_, &slave_, name, &raw, nullptr) != 0) {
        master_ = slave_ = -1;
        return;
    }
    ::fcntl(master_, F_SETFD, FD_CLOEXEC);
    ::fcntl(slave_, F_SETFD, FD_CLOEXEC);
    slave_path_ = QString::fromLocal8Bit(name);
}

PseudoTerminal::~PseudoTerminal()
{
    close_master();
    if (slave_ >= 0)
        ::close(slave_);
}

bool PseudoTerminal::write_all(QByteArrayView bytes)
{
    const char *data = bytes.data();
    qsizetype left = bytes.size();
    while (left > 0) {
        if (master_ < 0)
            return false;
        // write() may take fewer bytes than asked, so the loop advances by what it took; an
        // interrupted call is retried.
        const ssize_t written = ::write(master_, data, size_t(left));
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        left -= written;
    }
    return true;
}

QByteArray PseudoTerminal::read_some(int timeout_ms)
{
    if (master_ < 0)
        return {};
    pollfd pfd{master_, POLLIN, 0};
    if (::poll(&pfd, 1, timeout_ms) <= 0 || !(pfd.revents & POLLIN))
        return {};
    char buffer[65536];
    // Reads at most 64 KiB per call. End of file or an error gives an empty array, the same as a
    // time-out.
    const ssize_t got = ::read(master_, buffer, sizeof buffer);
    return got > 0 ? QByteArray(buffer, got) : QByteArray();
}

void PseudoTerminal::close_master()
{
    if (master_ >= 0) {
        ::close(master_);
        master_ = -1;
    }
}
