/*
 * Opens files on a POSIX system with open() and fstat() before handing the descriptor to QFile, so
 * a FIFO, device or folder is refused without blocking or truncating anything. The descriptor only
 * becomes the QFile's once it is known to be a regular file, with blocking restored and any
 * truncation done. Errors are turned into text through strerror.
 */
#include "platform/files.h"

#include <QStandardPaths>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {
QString error_text(int number)
{
    return QString::fromLocal8Bit(std::strerror(number));
}
} // namespace

FileOpening open_regular_file(QFile &file, QIODevice::OpenMode mode, QString *error)
{
    const auto fail = [error](FileOpening outcome, const QString &why = {}) {
        if (error)
            *error = why;
        return outcome;
    };
    int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (mode.testFlag(QIODevice::ReadOnly) && mode.testFlag(QIODevice::WriteOnly))
        flags |= O_RDWR;
    else if (mode.testFlag(QIODevice::WriteOnly) || mode.testFlag(QIODevice::Append))
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
    // Creation and truncation apply only to writing modes; Truncate is implied for write-only
    // without Append.
    if (mode.testFlag(QIODevice::WriteOnly) || mode.testFlag(QIODevice::Append)) {
        if (!mode.testFlag(QIODevice::ExistingOnly))
            flags |= O_CREAT;
        if (mode.testFlag(QIODevice::Append))
            flags |= O_APPEND;
        else if (mode.testFlag(QIODevice::Truncate) || !mode.testFlag(QIODevice::ReadOnly))
            flags |= O_TRUNC;
    }
    // O_NONBLOCK makes opening a FIFO return at once (for writing with ENXIO when it has no
    // reader); nothing is truncated before the kind is known, as O_TRUNC would do, so that is
    // done only after the check.
    const int truncate = flags & O_TRUNC;
    const QByteArray native = QFile::encodeName(file.fileName());
    // O_TRUNC is held back here and applied with ftruncate only after the kind check.
    const int fd = ::open(native.constData(), flags & ~O_TRUNC, 0666);
    if (fd < 0) {
        // ENXIO is a FIFO with no reader opened for writing, and EISDIR a folder opened for
        // writing; neither has a system reason recorded.
        if (errno == ENXIO || errno == EISDIR)
            return fail(FileOpening::NotRegular);
        return fail(FileOpening::Failed, error_text(errno));
    }
    struct stat status
    {
    };
    // A failed fstat also counts as not regular, with no reason given.
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(FileOpening::NotRegular);
    }
    const int fd_flags = ::fcntl(fd, F_GETFL);
    // O_NONBLOCK is cleared so QFile reads and writes on a regular file behave as usual.
    if (fd_flags < 0 || ::fcntl(fd, F_SETFL, fd_flags & ~O_NONBLOCK) != 0 || (truncate && ::ftruncate(fd, 0) != 0)) {
        // errno is saved because close() may overwrite it.
        const int saved = errno;
        ::close(fd);
        return fail(FileOpening::Failed, error_text(saved));
    }
    // With AutoCloseHandle the QFile owns the descriptor from here on and closes it itself; only a
    // refused open leaves it to be closed here.
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(FileOpening::Failed, file.errorString());
    }
    return FileOpening::Opened;
}

bool flush_to_medium(QFile &file, QString *error)
{
    // handle() is the descriptor QFile holds, the one opened above.
    if (::fsync(file.handle()) == 0)
        return true;
    if (error)
        *error = error_text(errno);
    return false;
}

QString user_config_folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

} // namespace platform
