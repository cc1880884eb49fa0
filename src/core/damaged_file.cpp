/*
 * Renames a file beside itself under a timestamped name, taking the first name not yet taken, and
 * returns the new path.
 */
#include "core/damaged_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/clock.h"

namespace damaged_file {

QString set_aside(const QString &path)
{
    const QFileInfo info(path);
    // Wall-clock seconds become milliseconds for QDateTime, shown in local time.
    const QString stamp = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(clock_source::wall_seconds() * 1000.0))
                              .toString(QStringLiteral("yyyyMMdd-HHmmss"));
    // A file without a suffix gets no trailing dot.
    const QString suffix = info.suffix().isEmpty() ? QString() : QLatin1Char('.') + info.suffix();
    const QString base = info.completeBaseName() + QStringLiteral(".damaged-") + stamp;
    QString target = info.dir().filePath(base + suffix);
    // Two damaged files within one second each keep their own copy.
    for (int n = 2; QFileInfo::exists(target); ++n)
        target = info.dir().filePath(base + QLatin1Char('-') + QString::number(n) + suffix);
    // When the rename fails the file stays where it was and the result is empty.
    return QFile::rename(path, target) ? target : QString();
}

} // namespace damaged_file
