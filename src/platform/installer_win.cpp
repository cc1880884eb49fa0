#include "platform/installer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <string>

#include <windows.h>

#include <shellapi.h>

namespace {
// The translation context of the reasons below.
struct PackageHandover
{
    Q_DECLARE_TR_FUNCTIONS(PackageHandover)
};
} // namespace

namespace platform {

// On Windows the package is the installer itself. It is started through the shell rather than
// CreateProcess, because an installer that needs the administrator gets its elevation prompt only
// that way. ShellExecuteEx returns once the installer runs, or once the start failed or the user
// declined the elevation, so the program never exits on an installer that did not start.
bool open_with_installer(const QString &package, InstallsNothing, QString *error)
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

} // namespace platform
