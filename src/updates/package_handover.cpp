#include "updates/package_handover.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#ifdef Q_OS_WIN
#include <windows.h>

#include <shellapi.h>
#endif

#include "core/installer_check.h"

namespace {
// The translation context of the reasons below.
struct PackageHandover
{
    Q_DECLARE_TR_FUNCTIONS(PackageHandover)
};

#ifndef Q_OS_WIN

// Why the desktop cannot install Debian packages as far as its own settings tell; empty when it
// can or when it cannot be asked (xdg-mime missing: the opener then has the last word).
QString refusal_of_desktop_handler()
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
    if (installer_check::is_archive_manager(text))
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
#endif
} // namespace

#ifdef Q_OS_WIN
// On Windows the package is the installer itself. It is started through the shell rather than
// CreateProcess, because an installer that needs the administrator gets its elevation prompt only
// that way. ShellExecuteEx returns once the installer runs, or once the start failed or the user
// declined the elevation, so the program never exits on an installer that did not start.
bool package_handover::open_with_installer(const QString &package, QString *error)
{
    const std::wstring file = QDir::toNativeSeparators(QFileInfo(package).absoluteFilePath()).toStdWString();
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"open";
    info.lpFile = file.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (ShellExecuteExW(&info)) {
        if (info.hProcess)
            CloseHandle(info.hProcess);
        return true;
    }
    const DWORD failure = GetLastError();
    if (error)
        *error = failure == ERROR_CANCELLED
                     ? PackageHandover::tr("the installer was not allowed to make changes to this computer")
                     : PackageHandover::tr("the installer could not be started: %1").arg(qt_error_string(int(failure)));
    return false;
}
#else
bool package_handover::open_with_installer(const QString &package, QString *error)
{
    auto fail = [error](const QString &reason) {
        if (error)
            *error = reason;
        return false;
    };
    if (const QString refusal = refusal_of_desktop_handler(); !refusal.isEmpty())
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
    while (waited.elapsed() < kStartWaitMs && QFileInfo(status_path).size() == 0)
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
#endif
