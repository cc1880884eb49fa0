#include "platform/installer.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

namespace {
// The translation context of the reasons below.
struct PackageHandover
{
    Q_DECLARE_TR_FUNCTIONS(PackageHandover)
};

// Why the desktop cannot install Debian packages as far as its own settings tell; empty when it
// can or when it cannot be asked (xdg-mime missing: the opener then has the last word).
QString refusal_of_desktop_handler(platform::InstallsNothing installs_nothing)
{
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QStringLiteral("application/vnd.debian.binary-package")});
    if (!query.waitForStarted(2000))
        return {};
    if (!query.waitForFinished(5000)) {
        query.kill();
        query.waitForFinished();
        return {};
    }
    const QString handler = QString::fromLocal8Bit(query.readAllStandardOutput()).trimmed();
    if (handler.isEmpty())
        return PackageHandover::tr("no program on this computer is set to install Debian packages");
    const QString entry_path = QStandardPaths::locate(QStandardPaths::ApplicationsLocation, handler);
    QFile entry(entry_path);
    if (entry_path.isEmpty() || !entry.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromUtf8(entry.read(256 * 1024));
    if (installs_nothing(text))
        return PackageHandover::tr(
                   "Debian packages open in an archive manager here (%1), which shows their files but installs "
                   "nothing")
            .arg(handler);
    return {};
}

QString meaning_of_opener_status(int status)
{
    switch (status) {
    case 2:
        return PackageHandover::tr("the package file was not found");
    case 3:
        return PackageHandover::tr("a program the desktop needs to open it is missing");
    case 4:
        return PackageHandover::tr("the desktop could not open it");
    case 127:
        return PackageHandover::tr("xdg-open is not installed");
    default:
        return PackageHandover::tr("xdg-open ended with status %1").arg(status);
    }
}
} // namespace

namespace platform {

bool open_with_installer(const QString &package, InstallsNothing installs_nothing, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (const QString refusal = refusal_of_desktop_handler(installs_nothing); !refusal.isEmpty())
        return fail(refusal);

    // The opener must outlive the program, so it is started detached; a small shell beside it
    // writes down its exit status, which tells a failed start from a running installer.
    QTemporaryDir status_dir;
    if (!status_dir.isValid())
        return fail(status_dir.errorString());
    status_dir.setAutoRemove(false);
    const QString status_path = status_dir.filePath(QStringLiteral("status"));
    QProcess opener;
    opener.setProgram(QStringLiteral("/bin/sh"));
    opener.setArguments({QStringLiteral("-c"), QStringLiteral("xdg-open \"$1\"; echo $? > \"$2\""),
                         QStringLiteral("sh"), package, status_path});
    opener.setStandardInputFile(QProcess::nullDevice());
    if (!opener.startDetached())
        return fail(opener.errorString());

    QElapsedTimer waited;
    waited.start();
    // The status is one short write; a file still empty has been created but not yet written.
    while (waited.elapsed() < kInstallerStartWaitMs && QFileInfo(status_path).size() == 0)
        QThread::msleep(50);
    QFile status_file(status_path);
    if (QFileInfo(status_path).size() == 0 || !status_file.open(QIODevice::ReadOnly))
        return true; // still running: the installer is up in front of the user
    bool number = false;
    const int status = QString::fromLatin1(status_file.readAll()).trimmed().toInt(&number);
    status_file.close();
    QDir(status_dir.path()).removeRecursively();
    if (number && status == 0)
        return true;
    return fail(meaning_of_opener_status(number ? status : -1));
}

} // namespace platform
