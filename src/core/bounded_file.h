#pragma once

#include <QByteArray>
#include <QString>

// Reading a file the user chose, whose content is outside input: never more than a limit, and
// only from a regular file (a FIFO or a device could be read until memory runs out, or block).
namespace bounded_file {

struct Read
{
    enum class Status
    {
        Ok,
        NotRegular, // a FIFO, socket, device or folder: not opened at all
        TooLarge,   // more than the limit, by its size or by what could be read
        Failed,     // not readable: `error` says why
    };
    Status status = Status::Ok;
    QByteArray bytes; // the whole file when Ok
    QString error;
};

// Reads at most `max_bytes` + 1 bytes, so a file that grows while it is read is still refused
// without reading it whole.
Read read(const QString &path, qint64 max_bytes);

} // namespace bounded_file
