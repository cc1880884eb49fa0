/*
 * Finds the data folder in a fixed order: a test override, the executable's folder, then the
 * installed share folder.
 */
#include "core/app_paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString &override_dir()
{
    static QString dir;
    return dir;
}
} // namespace

void set_app_base_dir_for_tests(const QString &dir)
{
    override_dir() = dir;
}

QString app_base_dir()
{
    // An empty override means none was set; the last fallback returns the executable's folder even
    // when nothing is there.
    if (!override_dir().isEmpty())
        return override_dir();
    const QString exe_dir = QCoreApplication::applicationDirPath();
    const QDir beside(exe_dir);
    if (beside.exists(QStringLiteral("image")) || beside.exists(QStringLiteral("translations")))
        return beside.absolutePath();
    const QString installed = QDir::cleanPath(exe_dir + QStringLiteral("/../share/velora-ii"));
    if (QFileInfo::exists(installed))
        return installed;
    return beside.absolutePath();
}
