#include "platform/files.h"

#include <QDir>
#include <QFileInfo>
#include <cerrno>
#include <cstring>
#include <io.h>

namespace platform {

FileOpening open_regular_file(QFile &file, QIODevice::OpenMode mode, QString *error)
{
    // Windows keeps no FIFOs or devices among the files of a folder; a folder is refused here.
    const QFileInfo info(file.fileName());
    if (info.exists() && !info.isFile())
        return FileOpening::NotRegular;
    if (!file.open(mode)) {
        if (error)
            *error = file.errorString();
        return FileOpening::Failed;
    }
    return FileOpening::Opened;
}

bool flush_to_medium(QFile &file, QString *error)
{
    // Qt's handle() is a C runtime descriptor here, and the C runtime's fsync is named _commit
    // (FlushFileBuffers on its file).
    if (::_commit(file.handle()) == 0)
        return true;
    if (error)
        *error = QString::fromLocal8Bit(std::strerror(errno));
    return false;
}

QString user_config_folder()
{
    // %APPDATA%\Marrowfell\Velora II, where the program has always kept it on Windows.
    const QString appdata = qEnvironmentVariable("APPDATA");
    if (appdata.isEmpty())
        return {};
    return QDir(appdata).filePath(QStringLiteral("Marrowfell/Velora II"));
}

} // namespace platform
