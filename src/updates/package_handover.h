#pragma once

#include <QString>

// Hands a verified package to the system's package installer, which shows what will change and
// asks for the administrator's password itself. On Linux nothing downloaded is run by the
// program; on Windows the package is the installer, started through the shell.
namespace package_handover {

// How long the desktop's opener is given to fail before it counts as running the installer.
constexpr int kStartWaitMs = 3000;

// Opens `package` with the program the desktop has chosen for its type (`xdg-open`), once the
// desktop names a program for Debian packages that is not an archive manager. True when the
// opener either ended well or is still running (it runs some installers in the foreground) after
// kStartWaitMs; otherwise false with the reason in `error`. The opener outlives the program.
// On Windows the installer `package` is started through the shell (so it may ask for elevation);
// true once it runs, false with the reason when it could not start or was refused elevation.
bool open_with_installer(const QString &package, QString *error);

} // namespace package_handover
