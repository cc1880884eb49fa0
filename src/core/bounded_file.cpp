#include "core/bounded_file.h"

#include <QFile>
#include <QFileInfo>

namespace bounded_file {

Read read(const QString &path, qint64 max_bytes)
{
    Read out;
    const QFileInfo info(path);
    // Asked before opening: opening a FIFO for reading waits for a writer.
    if (info.exists() && !info.isFile()) {
        out.status = Read::Status::NotRegular;
        return out;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        out.status = Read::Status::Failed;
        out.error = file.errorString();
        return out;
    }
    // Something else may have been put under the name in between.
    if (file.isSequential()) {
        out.status = Read::Status::NotRegular;
        return out;
    }
    if (file.size() > max_bytes) {
        out.status = Read::Status::TooLarge;
        return out;
    }
    out.bytes = file.read(max_bytes + 1);
    if (file.error() != QFileDevice::NoError) {
        out.status = Read::Status::Failed;
        out.error = file.errorString();
        out.bytes.clear();
        return out;
    }
    if (out.bytes.size() > max_bytes) {
        out.status = Read::Status::TooLarge;
        out.bytes.clear();
    }
    return out;
}

} // namespace bounded_file
