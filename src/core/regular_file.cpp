/*
 * Wraps platform::open_regular_file so callers get a plain true or false, with a translated reason
 * that names the path in native separators when the file under that name is not a regular file.
 */
#include "core/regular_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include "platform/files.h"

namespace regular_file {

QString not_regular_text(const QString &path)
{
    return QCoreApplication::translate("RegularFile", "%1 is not a regular file.").arg(QDir::toNativeSeparators(path));
}

bool is_refused(const QString &path)
{
    const QFileInfo info(path);
    // A missing path gives false, so a file that is yet to be created is not refused; QFileInfo
    // follows a symbolic link, so a link to a folder is refused.
    return info.exists() && !info.isFile();
}

bool open(QFile &file, QIODevice::OpenMode mode, QString *error)
{
    QString why;
    switch (platform::open_regular_file(file, mode, &why)) {
    case platform::FileOpening::Opened:
        return true;
    case platform::FileOpening::NotRegular:
        // The platform's own text is replaced here by the translated one; on Failed the platform's
        // reason is passed on unchanged.
        why = not_regular_text(file.fileName());
        break;
    case platform::FileOpening::Failed:
        break;
    }
    // `error` is left untouched when the open succeeds.
    if (error)
        *error = why;
    return false;
}

} // namespace regular_file
