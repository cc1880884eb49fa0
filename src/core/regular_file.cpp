#include "core/regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace regular_file {

QString not_regular_text(const QString &path)
{
    return QCoreApplication::translate("RegularFile", "%1 is not a regular file.").arg(QDir::toNativeSeparators(path));
}

bool is_refused(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isFile();
}

bool open(QFile &file, QIODevice::OpenMode mode, QString *error)
{
    const QString path = file.fileName();
    const auto fail = [error](const QString &why) {
        if (error)
            *error = why;
        return false;
    };
#ifdef Q_OS_WIN
    // Windows keeps no FIFOs or devices among the files of a folder; a folder is refused here.
    if (is_refused(path))
        return fail(not_regular_text(path));
    if (!file.open(mode))
        return fail(file.errorString());
    return true;
#else
    int flags = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    if (mode.testFlag(QIODevice::ReadOnly) && mode.testFlag(QIODevice::WriteOnly))
        flags |= O_RDWR;
    else if (mode.testFlag(QIODevice::WriteOnly) || mode.testFlag(QIODevice::Append))
        flags |= O_WRONLY;
    else
        flags |= O_RDONLY;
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
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), flags & ~O_TRUNC, 0666);
    if (fd < 0) {
        if (errno == ENXIO || errno == EISDIR)
            return fail(not_regular_text(path));
        return fail(QString::fromLocal8Bit(std::strerror(errno)));
    }
    struct stat status
    {
    };
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return fail(not_regular_text(path));
    }
    const int fd_flags = ::fcntl(fd, F_GETFL);
    if (fd_flags < 0 || ::fcntl(fd, F_SETFL, fd_flags & ~O_NONBLOCK) != 0 || (truncate && ::ftruncate(fd, 0) != 0)) {
        const int saved = errno;
        ::close(fd);
        return fail(QString::fromLocal8Bit(std::strerror(saved)));
    }
    if (!file.open(fd, mode, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return fail(file.errorString());
    }
    return true;
#endif
}

} // namespace regular_file
